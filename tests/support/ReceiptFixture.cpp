/*
 * Fills a FixtureDb with receipt data through its insert helper. The constructor can add receipt
 * type T1 with batches B1 and B2. addReceipt writes one receipt row, then one billing line per
 * LineSpec. The lines are tied to the receipt by its number and batch, not by the returned ID.
 * insertReceiptTypeChoices and april2020 give the fixed type choices and criteria that tests
 * share.
 */
#include "support/ReceiptFixture.h"

#include "db/Schema.h"

using namespace schema;

ReceiptFixture::ReceiptFixture(FixtureDb& db, Types types) : m_db(db)
{
    // With Types::None nothing is inserted, and the test adds the types and batches its receipts
    // name.
    if (types == Types::None)
        return;
    addType(QStringLiteral("T1"), QStringLiteral("收据"));
    // Both batches refer to T1 by code, so the type is inserted before them.
    addBatch(QStringLiteral("B1"), QStringLiteral("T1"));
    addBatch(QStringLiteral("B2"), QStringLiteral("T1"));
}

void ReceiptFixture::addType(const QString& code, const QString& name, bool fixedAmount)
{
    // fixedAmount is stored as 1 or 0, and every type added here has category 普通.
    m_db.insert(receiptType::table, {{receiptType::code, code}, {receiptType::name, name},
                                    {receiptType::category, QStringLiteral("普通")}, {receiptType::fixedAmount, fixedAmount ? 1 : 0}});
}

void ReceiptFixture::addBatch(const QString& batchNo, const QString& typeCode)
{
    m_db.insert(batch::table, {{batch::batchNo, batchNo}, {batch::receiptType, typeCode}});
}

void ReceiptFixture::chooseType(const QString& code, const QString& name)
{
    // Writes the filing-type table, which is separate from the receipt types that addType fills.
    m_db.insert(filingType::table, {{filingType::code, code}, {filingType::name, name},
                                    {filingType::category, QStringLiteral("普通")}, {filingType::fixedAmount, 0}});
}

qint64 ReceiptFixture::addReceipt(const ReceiptSpec& s)
{
    // QVariant fields left unset are written as NULL columns on both engines.
    QVariantMap row = {
        {receipt::dept, s.dept}, {receipt::batchNo, s.batch}, {receipt::receiptNo, s.number},
        {receipt::issuedOn, s.issued}, {receipt::paidOn, s.paid}, {receipt::payer, s.payer},
        {receipt::exchangedOn, s.exchanged}, {receipt::exchangeReceiptNo, s.exchangeNo},
        {receipt::exchangeBatchNo, s.exchangeBatch}, {receipt::replacedBatchNo, s.replacedBatch},
        {receipt::replacedReceiptNo, s.replacedNo}, {receipt::deviceSerial, s.device},
        {receipt::filedOn, s.filedOn}, {receipt::filedPeriod, s.filedPeriod},
    };
    // Without an ID the row gets one from FixtureDb::insert: SQLite's rowid, or the next free ID
    // on T-SQL.
    if (s.id.isValid())
        row.insert(receipt::id, s.id);
    const qint64 id = m_db.insert(receipt::table, row);
    // A default spec holds one LineSpec, giving a single 物业费 line of 100.00; an empty list gives a
    // receipt without lines.
    for (const LineSpec& line : s.lines) {
        m_db.insert(billingLine::table, {{billingLine::receiptNo, s.number}, {billingLine::batchNo, s.batch},
                                         {billingLine::item, line.item}, {billingLine::amount, line.amount},
                                         {billingLine::rate, line.rate}, {billingLine::tax, line.tax}});
    }
    return id;
}

void insertReceiptTypeChoices(FixtureDb& db)
{
    using namespace schema;
    db.insert(receiptType::table, {{receiptType::code, "01"}, {receiptType::name, "收据"}, {receiptType::category, "普通"},
                                  {receiptType::fixedAmount, 0}});
    db.insert(receiptType::table, {{receiptType::code, "02"}, {receiptType::name, "定额发票"},
                                  {receiptType::category, "定额"}, {receiptType::fixedAmount, 1}});
    db.insert(customFormat::table,
              {{customFormat::code, "ZD1"}, {customFormat::name, "物业收据"}, {customFormat::forReceipts, 1}});
}

// Only the year, month, department and type names are set; every other Criteria field keeps its
// default.
Criteria april2020(const QString& dept)
{
    Criteria c;
    c.year = QStringLiteral("2020");
    c.month = QStringLiteral("04");
    c.deptCode = dept;
    c.deptName = QStringLiteral("财务部");
    c.typeNames = {QStringLiteral("收据")};
    return c;
}
