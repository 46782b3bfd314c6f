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

// The range as days, for a test an index on 开票日期 can use: the first day of its first month
// up to (not including) the first day after its last month.
std::pair<QDate, QDate> rangeDays(const StatusRange& range)
{
    const QStringList periods = range.periods();
    return {monthStart(periods.first()), monthStart(periods.last()).addMonths(1)};
}

// The receipts of the range (of the types configured for filing; receipts of other types are
// never filed), optionally of one department. The month test on top of the day range leaves out
// dates that belong to no month.
void rangeConditions(SqlText& s, const StatusRange& range, const QString& deptCode)
{
    const auto [first, afterLast] = rangeDays(range);
    const QStringList periods = range.periods();
    s.sql(QStringLiteral(" Where 票据.开票日期 >= "))
        .date(first)
        .sql(QStringLiteral(" And 票据.开票日期 < "))
        .date(afterLast)
        .sql(QStringLiteral(" And "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(" Between "))
        .text(periods.first())
        .sql(QStringLiteral(" And "))
        .text(periods.last());
    if (!deptCode.isEmpty())
        s.sql(QStringLiteral(" And 票据.开票部门编号 = ")).text(deptCode);
    s.sql(QStringLiteral(" And 票据.入库单编号 In (Select 票据入库单.入库单编号 From 票据入库单 Inner Join 票据类型"
                         " On 票据入库单.票据类型编号 = 票据类型.票据类型代号"
                         " Where 票据类型.票据类型 In (Select 票据类型名称 From 票据类型报税))"));
}

const QString kFiledFlag = QStringLiteral("Case When 票据.报税日期 Is Null Then 0 Else 1 End");

StatusCell* cellOf(StatusBoard& board, const QHash<QString, std::size_t>& rowOf, Rows& rows)
{
    const auto row = rowOf.constFind(rows.text(QStringLiteral("部门")));
    const qsizetype column = board.periods.indexOf(rows.text(QStringLiteral("月份")));
    if (row == rowOf.cend() || column < 0)
        return nullptr;   // a department outside the tree
    return &board.rows[*row].cells[std::size_t(column)];
}

QHash<QString, std::size_t> rowsByDept(const StatusBoard& board)
{
    QHash<QString, std::size_t> rowOf;
    for (std::size_t i = 0; i < board.rows.size(); ++i)
        rowOf.insert(board.rows[i].deptCode, i);
    return rowOf;
}

void addStates(StatusCell& cell, Rows& rows)
{
    const qint64 receipts = rows.value(QStringLiteral("张数")).toLongLong();
    cell.receipts += receipts;
    if (rows.value(QStringLiteral("已报")).toInt() == 0)
        return;
    cell.filed += receipts;
    const QString filedOn = dateTimeText(rows.value(QStringLiteral("最后报税")));
    if (filedOn >= cell.lastFiledOn) {
        cell.lastFiledOn = filedOn;
        cell.lastFiler = rows.text(QStringLiteral("报税人"));
    }
}

// A tax as the run reads it; a value it refuses stops the board too.
Money taxValue(Rows& rows, const QString& column)
{
    const std::optional<Money> tax = Money::read(rows.value(column));
    if (!tax)
        throw DbError(QString::fromUtf8(Money::kOverflow));
    return *tax;
}

void addTax(StatusCell& cell, bool filed, Money tax)
{
    cell.tax += tax;
    if (filed)
        cell.filedTax += tax;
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

// One row per department, month, filed or not and filer, counted over receipts alone (their
// taxed lines tested for existence, not joined).
SqlText filingStatesStatement(const StatusRange& range, const QString& deptCode)
{
    SqlText s(QStringLiteral("Select 票据.开票部门编号 As 部门, "));
    s.yearMonth(kIssueMonth)
        .sql(QStringLiteral(" As 月份, ") + kFiledFlag + QStringLiteral(" As 已报, 票据.报税人 As 报税人,"
                            " Count(*) As 张数, Max(票据.报税日期) As 最后报税 From 票据"));
    rangeConditions(s, range, deptCode);
    s.sql(QStringLiteral(" And Exists (Select 1 From 票据开票数据 Where 票据开票数据.票据编号 = 票据.票据编号"
                         " And 票据开票数据.入库单编号 = 票据.入库单编号 And 票据开票数据.税率<>0)"
                         " Group By 票据.开票部门编号, "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(", ") + kFiledFlag + QStringLiteral(", 票据.报税人"));
    return s;
}

namespace {

// The taxed lines of the range: the whole-cent taxes summed by the database (exact), with the
// count of the others (more decimals, or what is not a number), which the odd statement reads one
// by one and rounds as the run rounds them.
SqlText taxStatement(const StatusRange& range, const QString& deptCode, bool wholeCents)
{
    const QString tax = QStringLiteral("票据开票数据.税额");
    const QString odd = QStringLiteral("Not (Round(%1, 2) = %1)").arg(tax);
    SqlText s(QStringLiteral("Select 票据.开票部门编号 As 部门, "));
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" As 月份, ") + kFiledFlag + QStringLiteral(" As 已报, "));
    s.sql(wholeCents ? QStringLiteral("Sum(Case When Round(%1, 2) = %1 Then %1 End) As 税额, "
                                      "Sum(Case When %1 Is Not Null And %2 Then 1 Else 0 End) As 零头行")
                           .arg(tax, odd)
                     : QStringLiteral("%1 As 税额, 0 As 零头行").arg(tax));
    s.sql(QStringLiteral(" From 票据 Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号"
                         " And 票据.入库单编号 = 票据开票数据.入库单编号"));
    rangeConditions(s, range, deptCode);
    s.sql(QStringLiteral(" And 票据开票数据.税率<>0"));
    if (wholeCents)
        s.sql(QStringLiteral(" Group By 票据.开票部门编号, ")).yearMonth(kIssueMonth).sql(QStringLiteral(", ") + kFiledFlag);
    else
        s.sql(QStringLiteral(" And ") + odd);
    return s;
}

} // namespace

SqlText filingTaxStatement(const StatusRange& range, const QString& deptCode)
{
    return taxStatement(range, deptCode, true);
}

SqlText filingOddTaxStatement(const StatusRange& range, const QString& deptCode)
{
    return taxStatement(range, deptCode, false);
}

StatusBoard emptyStatusBoard(const std::vector<DeptTreeEntry>& departments, const StatusRange& range)
{
    StatusBoard board;
    board.periods = range.periods();
    for (const DeptTreeEntry& dept : departments)
        board.rows.push_back({dept.code, dept.name, std::vector<StatusCell>(std::size_t(board.periods.size()))});
    return board;
}

void addFilingStates(StatusBoard& board, Rows& rows)
{
    const QHash<QString, std::size_t> rowOf = rowsByDept(board);
    while (rows.next()) {
        if (StatusCell* cell = cellOf(board, rowOf, rows))
            addStates(*cell, rows);
    }
}

qint64 addFilingTax(StatusBoard& board, Rows& rows)
{
    const QHash<QString, std::size_t> rowOf = rowsByDept(board);
    qint64 oddLines = 0;
    while (rows.next()) {
        oddLines += rows.value(QStringLiteral("零头行")).toLongLong();
        if (StatusCell* cell = cellOf(board, rowOf, rows))
            addTax(*cell, rows.value(QStringLiteral("已报")).toInt() != 0, taxValue(rows, QStringLiteral("税额")));
    }
    return oddLines;
}

std::vector<DeptTreeEntry> statusDepartments(Database& db, const QString& deptCode)
{
    std::vector<DeptTreeEntry> departments;
    for (const DeptTreeNode& node : buildDeptTree(loadDepartments(db)).nodes) {
        const DeptChoice choice = chooseDepartment(node.text);
        if (deptCode.isEmpty() || choice.code == deptCode)
            departments.push_back({choice.code, choice.name, QString()});
    }
    return departments;
}

StatusBoard loadFilingStates(Database& db, const StatusRange& range, const QString& deptCode)
{
    StatusBoard board = emptyStatusBoard(statusDepartments(db, deptCode), range);
    Rows rows = db.select(filingStatesStatement(range, deptCode));
    addFilingStates(board, rows);
    return board;
}

void loadFilingTax(Database& db, StatusBoard& board, const StatusRange& range, const QString& deptCode)
{
    Rows rows = db.select(filingTaxStatement(range, deptCode));
    if (addFilingTax(board, rows) == 0)
        return;   // every line whole cents: no second pass over the range
    rows.finish();
    Rows odd = db.select(filingOddTaxStatement(range, deptCode));
    addFilingTax(board, odd);
}

StatusBoard loadFilingStatus(Database& db, const StatusRange& range, const QString& deptCode)
{
    StatusBoard board = loadFilingStates(db, range, deptCode);
    loadFilingTax(db, board, range, deptCode);
    return board;
}
