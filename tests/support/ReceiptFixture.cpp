#include "support/ReceiptFixture.h"

#include "db/Schema.h"

using namespace schema;

ReceiptFixture::ReceiptFixture(FixtureDb& db) : m_db(db)
{
    addType(QStringLiteral("T1"), QStringLiteral("收据"));
    addBatch(QStringLiteral("B1"), QStringLiteral("T1"));
    addBatch(QStringLiteral("B2"), QStringLiteral("T1"));
}

void ReceiptFixture::addType(const QString& code, const QString& name, bool fixedAmount)
{
    m_db.insert(ticketType::table, {{ticketType::code, code}, {ticketType::name, name},
                                    {ticketType::category, QStringLiteral("普通")}, {ticketType::fixedAmount, fixedAmount ? 1 : 0}});
}

void ReceiptFixture::addBatch(const QString& batchNo, const QString& typeCode)
{
    m_db.insert(batch::table, {{batch::batchNo, batchNo}, {batch::ticketType, typeCode}});
}

void ReceiptFixture::chooseType(const QString& code, const QString& name)
{
    m_db.insert(filingType::table, {{filingType::code, code}, {filingType::name, name},
                                    {filingType::category, QStringLiteral("普通")}, {filingType::fixedAmount, 0}});
}

qint64 ReceiptFixture::addReceipt(const ReceiptSpec& s)
{
    QVariantMap row = {
        {receipt::dept, s.dept}, {receipt::batchNo, s.batch}, {receipt::receiptNo, s.number},
        {receipt::issuedOn, s.issued}, {receipt::paidOn, s.paid}, {receipt::payer, s.payer},
        {receipt::exchangedOn, s.exchanged}, {receipt::exchangeReceiptNo, s.exchangeNo},
        {receipt::exchangeBatchNo, s.exchangeBatch}, {receipt::replacedBatchNo, s.replacedBatch},
        {receipt::replacedReceiptNo, s.replacedNo}, {receipt::deviceSerial, s.device},
        {receipt::filedOn, s.filedOn}, {receipt::filedPeriod, s.filedPeriod},
    };
    if (s.id.isValid())
        row.insert(receipt::id, s.id);
    const qint64 id = m_db.insert(receipt::table, row);
    for (const LineSpec& line : s.lines) {
        m_db.insert(billingLine::table, {{billingLine::receiptNo, s.number}, {billingLine::batchNo, s.batch},
                                         {billingLine::item, line.item}, {billingLine::amount, line.amount},
                                         {billingLine::rate, line.rate}, {billingLine::tax, line.tax}});
    }
    return id;
}

void insertTicketTypeChoices(FixtureDb& db)
{
    using namespace schema;
    db.insert(ticketType::table, {{ticketType::code, "01"}, {ticketType::name, "收据"}, {ticketType::category, "普通"},
                                  {ticketType::fixedAmount, 0}});
    db.insert(ticketType::table, {{ticketType::code, "02"}, {ticketType::name, "定额发票"},
                                  {ticketType::category, "定额"}, {ticketType::fixedAmount, 1}});
    db.insert(customFormat::table,
              {{customFormat::code, "ZD1"}, {customFormat::name, "物业收据"}, {customFormat::forReceipts, 1}});
}
