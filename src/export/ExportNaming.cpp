#include "export/ExportNaming.h"

#include <QDir>

QString departmentNameFromCaption(const QString& caption)
{
    const qsizetype colon = caption.indexOf(QStringLiteral("："));
    return colon < 0 ? caption : caption.mid(colon + 1);
}

QString categoryExportName(const QString& deptName, TicketCategory category, const QString& period)
{
    return deptName + QStringLiteral("本月") + categoryTerm(category) + QLatin1Char('_') + period;
}

QString monthlyExportName(const QString& deptName, const QString& period)
{
    return deptName + QStringLiteral("报税月报_") + period;
}

QString workbookPathFor(const QString& chosenPath)
{
    const QString path = QDir::fromNativeSeparators(chosenPath);
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const QString name = path.mid(nameStart);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that is only an extension, such as ".xls", keeps nothing to stand before one.
    const QString base = dot > 0 ? name.left(dot) : dot == 0 ? QString() : name;
    if (base.trimmed().isEmpty())
        return QString();
    return path.left(nameStart) + base + QStringLiteral(".xlsx");
}
