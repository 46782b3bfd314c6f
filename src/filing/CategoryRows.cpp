#include "filing/CategoryRows.h"

QString categoryTerm(TicketCategory category)
{
    switch (category) {
    case TicketCategory::Uninvoiced:
        return QStringLiteral("未开票");
    case TicketCategory::Invoiced:
        return QStringLiteral("已开票");
    case TicketCategory::Supplementary:
        return QStringLiteral("补开票");
    }
    return {};
}

bool isExchangeCategory(TicketCategory category)
{
    return category != TicketCategory::Uninvoiced;
}
