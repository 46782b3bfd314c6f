#include "filing/FilingStatus.h"

#include "filing/Criteria.h"
#include "filing/CriteriaSources.h"

#include <QHash>

namespace {

const QString kIssueMonth = QStringLiteral("Convert(Char(6),票据.开票日期,112)");

QDate monthStart(const QString& yyyymm)
{
    return QDate(yyyymm.left(4).toInt(), yyyymm.mid(4).toInt(), 1);
}

QString monthText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

// A date-time as read: a QDateTime from SQL Server, ISO text from SQLite.
QString dateTimeText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString().replace(QLatin1Char('T'), QLatin1Char(' '));
}

void addGroup(StatusCell& cell, Rows& rows)
{
    const qint64 receipts = rows.value(QStringLiteral("张数")).toLongLong();
    const std::optional<Money> read = Money::read(rows.value(QStringLiteral("税额合计")));
    if (!read)   // the run and the month check stop on such a sum too
        throw DbError(QString::fromUtf8(Money::kOverflow));
    const Money tax = *read;
    cell.receipts += receipts;
    cell.tax += tax;
    if (rows.value(QStringLiteral("已报")).toInt() == 0)
        return;
    cell.filed += receipts;
    cell.filedTax += tax;
    const QString filedOn = dateTimeText(rows.value(QStringLiteral("最后报税")));
    if (filedOn >= cell.lastFiledOn) {
        cell.lastFiledOn = filedOn;
        cell.lastFiler = rows.text(QStringLiteral("报税人"));
    }
}

} // namespace

QString filingStateKey(FilingState state)
{
    static const char* const keys[] = {"empty", "filed", "partly", "unfiled"};
    return QString::fromLatin1(keys[int(state)]);
}

QString filingStateText(FilingState state)
{
    static const char* const texts[] = {"", "已报", "部分", "待报"};
    return QString::fromUtf8(texts[int(state)]);
}

FilingState StatusCell::state() const
{
    if (receipts == 0)
        return FilingState::Empty;
    if (filed == receipts)
        return FilingState::Filed;
    return filed == 0 ? FilingState::Unfiled : FilingState::Partly;
}

QStringList StatusRange::periods() const
{
    QStringList result;
    const QDate end = monthStart(endMonth);
    for (int i = months - 1; i >= 0; --i)
        result << monthText(end.addMonths(-i));
    return result;
}

std::optional<StatusRange> statusRange(const QString& endMonth, int months)
{
    if (!parsePeriod(endMonth) || months < 1 || months > 120)
        return std::nullopt;
    return StatusRange{endMonth, months};
}

StatusRange defaultStatusRange(const QDate& today)
{
    return StatusRange{defaultPeriod(today).text(), 12};
}

// Grouped twice: the taxed lines by receipt, then the receipts by department, month, filed or
// not and filer (counting distinct receipts over lines costs far more).
SqlText filingStatusStatement(const StatusRange& range, const QString& deptCode)
{
    const QStringList periods = range.periods();
    SqlText s(QStringLiteral("Select 部门, 月份, Case When 报税日期 Is Null Then 0 Else 1 End As 已报, 报税人,"
                             " Count(*) As 张数, Sum(税额) As 税额合计, Max(报税日期) As 最后报税 From ("
                             "Select 票据.ID, 票据.开票部门编号 As 部门, "));
    s.yearMonth(kIssueMonth)
        .sql(QStringLiteral(" As 月份, 票据.报税人, 票据.报税日期, Sum(票据开票数据.税额) As 税额"
                            " From 票据 Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号"
                            " And 票据.入库单编号 = 票据开票数据.入库单编号"
                            " Where 票据开票数据.税率<>0 And "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(" Between "))
        .text(periods.first())
        .sql(QStringLiteral(" And "))
        .text(periods.last());
    if (!deptCode.isEmpty())
        s.sql(QStringLiteral(" And 票据.开票部门编号 = ")).text(deptCode);
    // Only the types configured for filing (receipts of other types are never filed); the
    // batches of those types are one set, read once.
    s.sql(QStringLiteral(" And 票据.入库单编号 In (Select 票据入库单.入库单编号 From 票据入库单 Inner Join 票据类型"
                         " On 票据入库单.票据类型编号 = 票据类型.票据类型代号"
                         " Where 票据类型.票据类型 In (Select 票据类型名称 From 票据类型报税))"
                         " Group By 票据.ID, 票据.开票部门编号, "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(", 票据.报税人, 票据.报税日期) 票据月份"
                            " Group By 部门, 月份, Case When 报税日期 Is Null Then 0 Else 1 End, 报税人"));
    return s;
}

StatusBoard buildStatusBoard(const std::vector<DeptTreeEntry>& departments, const StatusRange& range, Rows& rows)
{
    StatusBoard board;
    board.periods = range.periods();
    QHash<QString, std::size_t> rowOf;
    for (const DeptTreeEntry& dept : departments) {
        rowOf.insert(dept.code, board.rows.size());
        board.rows.push_back({dept.code, dept.name, std::vector<StatusCell>(std::size_t(board.periods.size()))});
    }
    while (rows.next()) {
        const auto row = rowOf.constFind(rows.text(QStringLiteral("部门")));
        const qsizetype column = board.periods.indexOf(rows.text(QStringLiteral("月份")));
        if (row == rowOf.cend() || column < 0)
            continue;   // a department outside the tree
        addGroup(board.rows[*row].cells[std::size_t(column)], rows);
    }
    return board;
}

StatusBoard loadFilingStatus(Database& db, const StatusRange& range, const QString& deptCode)
{
    std::vector<DeptTreeEntry> departments;
    for (const DeptTreeNode& node : buildDeptTree(loadDepartments(db)).nodes) {
        const DeptChoice choice = chooseDepartment(node.text);
        if (deptCode.isEmpty() || choice.code == deptCode)
            departments.push_back({choice.code, choice.name, QString()});
    }
    Rows rows = db.select(filingStatusStatement(range, deptCode));
    return buildStatusBoard(departments, range, rows);
}
