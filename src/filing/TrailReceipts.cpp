/*
 * Reads the receipts of an exchange trail with one shared column list and a where clause chosen by
 * each finder. complete() then finishes them in two passes: first each receipt's taxed lines and
 * their tax, then its listings. A replacement's listings depend on the other receipts of the same
 * trail. Department names are read once, when the reader is built. POS group membership is read
 * the first time a receipt of a device-filtered department is listed, and then kept. A receipt
 * that no category lists gets a note giving the first reason that applies.
 */
#include "filing/TrailReceipts.h"

#include "filing/CriteriaSources.h"
#include "filing/RowValues.h"
#include "filing/TrendStatements.h"

namespace {

// A date-time as read: a QDateTime from SQL Server, ISO text from SQLite.
QString dateTimeText(const QVariant& value)
{
    // SQL Server returns a QDateTime and SQLite returns ISO text. The 'T' separator of the text
    // becomes a space, so both forms read with a space between date and time.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString().replace(QLatin1Char('T'), QLatin1Char(' '));
}

SqlText receiptColumns()
{
    // The first subquery gives the batch's type, the smallest name when several match. The second
    // gives 1 when that type is listed in 票据类型报税. The text ends in a comma because
    // appendReceiptFactColumns adds further columns, and the final " Where " lets each caller
    // append only its condition.
    SqlText s(QStringLiteral(
        "Select 票据.ID, 票据.开票部门编号, 票据.入库单编号, 票据.票据编号, 票据.开票日期, 票据.内换日期,"
        " 票据.对应调换票据入库单, 票据.内换票据编号, 票据.被换票入库单编号, 票据.被换票票据编号, 票据.收款设备编号,"
        " 票据.报税日期, 票据.报税人, 票据.报税年月,"
        " (Select Min(票据类型.票据类型) From 票据入库单 Inner Join 票据类型 On 票据入库单.票据类型编号 = 票据类型.票据类型代号"
        " Where 票据入库单.入库单编号 = 票据.入库单编号) As 类型,"
        " Case When Exists (Select 1 From 票据入库单 Inner Join 票据类型 On 票据入库单.票据类型编号 = 票据类型.票据类型代号"
        " Inner Join 票据类型报税 On 票据类型报税.票据类型名称 = 票据类型.票据类型"
        " Where 票据入库单.入库单编号 = 票据.入库单编号) Then 1 Else 0 End As 报税类型, "));
    appendReceiptFactColumns(s);
    s.sql(QStringLiteral(" From 票据 Where "));
    return s;
}

SqlText keyTest(const QString& batchColumn, const QString& numberColumn, const ReplacedKey& key)
{
    SqlText s;
    // Both key parts are bound as text values; only the column names go into the SQL text.
    s.sql(numberColumn + QStringLiteral(" = ")).text(key.receiptNo);
    s.sql(QStringLiteral(" And ") + batchColumn + QStringLiteral(" = ")).text(key.batchNo);
    return s;
}

TrailReceipt receiptOf(Rows& rows)
{
    TrailReceipt r;
    r.id = receiptIdValue(rows.value(QStringLiteral("ID")));
    r.deptCode = rows.text(QStringLiteral("开票部门编号"));
    r.batchNo = rows.text(QStringLiteral("入库单编号"));
    r.receiptNo = rows.text(QStringLiteral("票据编号"));
    r.typeName = rows.text(QStringLiteral("类型"));
    r.typeFiled = rows.value(QStringLiteral("报税类型")).toInt() != 0;
    r.device = rows.text(QStringLiteral("收款设备编号"));
    r.issuedOn = dateText(rows.value(QStringLiteral("开票日期")));
    r.exchangedOn = dateText(rows.value(QStringLiteral("内换日期")));
    r.exchangedFor = {rows.text(QStringLiteral("对应调换票据入库单")), rows.text(QStringLiteral("内换票据编号"))};
    r.replaces = {rows.text(QStringLiteral("被换票入库单编号")), rows.text(QStringLiteral("被换票票据编号"))};
    r.filedMonth = rows.text(QStringLiteral("报税年月"));
    r.filer = rows.text(QStringLiteral("报税人"));
    r.filedOn = dateTimeText(rows.value(QStringLiteral("报税日期")));
    r.facts = readReceiptFacts(rows);
    return r;
}

// The replacement statements find the replaced receipt among the taxed receipts of the
// replacement's own department.
ReplacementFacts replacementFacts(const TrailReceipt& r, const std::vector<TrailReceipt>& all)
{
    ReplacementFacts facts;
    facts.namesReplacedBatch = !r.replaces.batchNo.isEmpty();
    facts.exchanged = r.facts.exchanged;
    facts.issueMonth = r.facts.issueMonth;
    facts.filed = r.facts.filed;
    facts.filedForIssueMonth = r.facts.filedForIssueMonth;
    // A receipt counts as the replaced one only when it is in the same department, has taxed lines
    // and has a readable issue month. Its taxedLines must already be read, which complete()
    // ensures. Same or earlier is decided by comparing the issueMonth strings.
    for (const TrailReceipt& replaced : all) {
        if (replaced.key() != r.replaces || replaced.deptCode != r.deptCode || replaced.taxedLines == 0
            || replaced.facts.issueMonth.isEmpty())
            continue;
        facts.replacedSameMonth = facts.replacedSameMonth || replaced.facts.issueMonth == r.facts.issueMonth;
        facts.replacedEarlier = facts.replacedEarlier || replaced.facts.issueMonth < r.facts.issueMonth;
    }
    return facts;
}

// The month check's reasons, as far as one receipt shows them.
QString whyNotListed(const TrailReceipt& r)
{
    // Tests run in order and the first match wins. For example, a receipt that names a replaced
    // receipt and was itself exchanged gets the second note, even if it was also filed.
    if (r.facts.issueMonth.isEmpty() || (r.facts.exchanged && r.facts.exchangeMonth.isEmpty()))
        return QStringLiteral("开票日期或内换日期不是可读的日期，不在任何月份的统计中");
    if (r.facts.namesReplaced && r.facts.exchanged)
        return QStringLiteral("换开的票据本身又被内换，不列入统计");
    if (r.facts.namesReplaced)
        return QStringLiteral("被换票据不是本部门本月或以前月份的含税票据，不列入统计");
    if (r.facts.exchanged && !r.facts.hasExchangeNo)
        return QStringLiteral("内换缺少内换票据编号，不列入统计");
    if (r.facts.filed)
        return QStringLiteral("已按 %1 报税，但不在该月报税查询的任何类别中").arg(r.filedMonth);
    return QStringLiteral("不列入任何月份的统计");
}

} // namespace

TrailReader::TrailReader(Database& db) : m_db(db)
{
    // Names are read once here; read() then looks each receipt's department up in this table.
    for (const DeptTreeEntry& dept : loadDepartments(db))
        m_deptNames.insert(dept.code, dept.name);
}

std::vector<TrailReceipt> TrailReader::read(const SqlText& where)
{
    std::vector<TrailReceipt> receipts;
    SqlText s = receiptColumns();
    s.append(where);
    Rows rows = m_db.select(s);
    while (rows.next()) {
        receipts.push_back(receiptOf(rows));
        // An unknown department code leaves deptName empty.
        receipts.back().deptName = m_deptNames.value(receipts.back().deptCode);
    }
    return receipts;
}

std::vector<TrailReceipt> TrailReader::byId(qint64 id)
{
    return read(SqlText(QStringLiteral("票据.ID = ")).integer(id));
}

std::vector<TrailReceipt> TrailReader::byKey(const ReplacedKey& key)
{
    return read(keyTest(QStringLiteral("票据.入库单编号"), QStringLiteral("票据.票据编号"), key));
}

std::vector<TrailReceipt> TrailReader::replacing(const ReplacedKey& key)
{
    return read(keyTest(QStringLiteral("票据.被换票入库单编号"), QStringLiteral("票据.被换票票据编号"), key));
}

std::vector<TrailReceipt> TrailReader::exchangedInto(const ReplacedKey& key)
{
    return read(keyTest(QStringLiteral("票据.对应调换票据入库单"), QStringLiteral("票据.内换票据编号"), key));
}

void TrailReader::readLines(TrailReceipt& receipt)
{
    SqlText s(QStringLiteral("Select 税额 From 票据开票数据 Where "));
    s.append(keyTest(QStringLiteral("入库单编号"), QStringLiteral("票据编号"), receipt.key()));
    // Only lines with a nonzero 税率 count as taxed lines.
    s.sql(QStringLiteral(" And 税率<>0"));
    Rows rows = m_db.select(s);
    Money sum;
    bool readable = true;
    while (rows.next()) {
        receipt.taxedLines += 1;
        const std::optional<Money> tax = Money::read(rows.value(0));
        // One unreadable 税额 leaves receipt.tax unset, while taxedLines still counts every line, so
        // a partial sum is never stored.
        readable = readable && tax.has_value();
        sum += tax.value_or(Money());
    }
    if (readable)
        receipt.tax = sum;
}

QStringList TrailReader::groupsOf(const TrailReceipt& receipt)
{
    // Built on first use from every pending-mode POS group of the POS-group department. A device
    // that sits in several groups maps to all of them.
    if (!m_deviceGroups) {
        m_deviceGroups.emplace();
        for (const QString& group : posGroupNames(QueryMode::Pending)) {
            for (const QString& serial : loadGroupDevices(m_db, posGroups::kDeptCode, group))
                (*m_deviceGroups)[serial] << group;
        }
    }
    // A receipt without a device is looked up under posGroups::kNoDevice.
    return m_deviceGroups->value(receipt.device.isEmpty() ? posGroups::kNoDevice : receipt.device);
}

void TrailReader::list(TrailReceipt& receipt, const std::vector<TrailReceipt>& all)
{
    // The three early exits each leave listings empty and set a note: no taxed lines, a type not
    // filed, or a device in no POS group. Only a receipt that passes all three gets listings and a
    // deduction month.
    if (receipt.taxedLines == 0) {
        receipt.notListedBecause = QStringLiteral("没有含税的开票行（税率都为 0），不列入统计");
        return;
    }
    if (!receipt.typeFiled) {
        receipt.notListedBecause = receipt.typeName.isEmpty()
                                       ? QStringLiteral("入库单没有票据类型，不列入统计")
                                       : QStringLiteral("票据类型“%1”不在报税票据类型中，不列入统计").arg(receipt.typeName);
        return;
    }
    if (posGroups::usesDeviceFilter(receipt.deptCode)) {
        receipt.listingGroups = groupsOf(receipt);
        if (receipt.listingGroups.isEmpty()) {
            receipt.notListedBecause = QStringLiteral("POS机不在任何分组中，不列入统计");
            return;
        }
    }
    receipt.listings = mainListings(receipt.facts);
    for (const Listing& listing : replacementListings(replacementFacts(receipt, all)))
        receipt.listings.push_back(listing);
    // deductedIn is set even when no listing follows, because it depends only on the receipt's own
    // facts.
    receipt.deductedIn = deductionMonth(receipt.facts);
    if (receipt.listings.empty())
        receipt.notListedBecause = whyNotListed(receipt);
}

void TrailReader::complete(std::vector<TrailReceipt>& receipts)
{
    // Two loops rather than one: list() reads the taxedLines of other receipts through
    // replacementFacts, so every receipt's lines must be read before any receipt is listed.
    for (TrailReceipt& receipt : receipts)
        readLines(receipt);
    for (TrailReceipt& receipt : receipts)
        list(receipt, receipts);
}
