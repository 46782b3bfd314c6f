/*
 * Tests createDemoDatabase, which writes a new SQLite file of generated receipts, departments,
 * employees and related tables from DemoOptions and returns a DemoSummary of counts.
 * SetUpTestSuite builds one small database per suite for the fixture tests and the parameterised
 * situations. Each check opens its own Reader connection, runs a query returning one number and
 * compares it with an expected value or range. Other tests build their own files to check that one
 * seed gives one content, that an existing file is never overwritten, and that the hot month is
 * heavy enough. The demo-db command is run through runCli for exit codes, output and help.
 */
#include "db/Connection.h"
#include "demo/DemoDatabase.h"
#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/RunCli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The last month generated; the summary and the latest issue month must both equal it.
const QString endMonth = QStringLiteral("202311");

// Gives 2000 receipts plus 300 hot ones: SummaryCountsWhatTheFileHolds expects 2300, so hot
// receipts come on top of receipts. Another seed must give different content.
DemoOptions smallDemo(quint64 seed = 1)
{
    DemoOptions options;
    options.receipts = 2000;
    options.seed = seed;
    options.endMonth = endMonth;
    options.hot = 300;
    return options;
}

// The test's own connection to a demo file, for checks.
class Reader {
public:
    // A fresh UUID names each connection, so several Readers can be open at once without clashing
    // with each other or with the program's connections. A failed open throws.
    explicit Reader(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    // db() hands out short-lived handles and the queries are local, so no handle is still held
    // when the connection is removed.
    ~Reader()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // false asks Qt for the existing connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // Binds values by position and returns the first column of the first row, or an invalid
    // QVariant when no row comes back. A failed prepare or exec throws with the driver's text.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery query(db());
        if (!query.prepare(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i]);
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        return query.next() ? query.value(0) : QVariant();
    }

    // Every table's rows, each value quoted with its type, ordered by all columns.
    QString dump() const
    {
        // quote() keeps each value's SQL type visible, so integer 1 and text '1' dump differently.
        // Ordering by every column makes the text independent of the row order in the file.
        QString text;
        for (const schema::Table& table : schema::allTables()) {
            QStringList quoted, order;
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                // Column names are double-quoted so that names with non-ASCII characters or odd
                // spellings stay identifiers.
                quoted << QStringLiteral("quote(\"%1\")").arg(table.columns[i].name);
                order << QString::number(i + 1);
            }
            QSqlQuery query(db());
            query.setForwardOnly(true);
            // ORDER BY uses column positions 1..n, which avoids quoting each name a second time.
            if (!query.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                .arg(quoted.join(QLatin1Char(',')), table.name, order.join(QLatin1Char(',')))))
                throw std::runtime_error(query.lastError().text().toStdString());
            text += table.name + QLatin1Char('\n');
            while (query.next()) {
                for (std::size_t i = 0; i < table.columns.size(); ++i)
                    text += query.value(int(i)).toString() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

private:
    QString m_name;
};

// The three static members are shared by every test of the suite and of the derived
// DemoDatabaseSituations, so the database is generated once.
class DemoDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        path = folder->filePath(QStringLiteral("demo.sqlite"));
        summary = createDemoDatabase(path, smallDemo());
    }
    // Removing the folder deletes the demo file after the suite's last test.
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<QTemporaryDir> folder;
    static QString path;
    static DemoSummary summary;
};

// Out-of-class definitions of the static members the fixture declares.
std::unique_ptr<QTemporaryDir> DemoDatabaseTest::folder;
QString DemoDatabaseTest::path;
DemoSummary DemoDatabaseTest::summary;

} // namespace

TEST_F(DemoDatabaseTest, HasEveryTableAndColumn)
{
    Reader reader(path);
    for (const schema::Table& table : schema::allTables()) {
        const QSqlRecord record = reader.db().record(table.name);
        // An empty record means the table does not exist.
        ASSERT_FALSE(record.isEmpty()) << table.name.toStdString();
        for (const schema::Column& column : table.columns)
            EXPECT_TRUE(record.contains(column.name)) << (table.name + QLatin1Char('.') + column.name).toStdString();
    }
}

// Two files built with equal options must dump the same. The reseeded one must differ, which shows
// the dump really includes the generated data.
TEST_F(DemoDatabaseTest, OneSeedGivesTheSameContent)
{
    QTemporaryDir other;
    const QString same = other.filePath(QStringLiteral("same.sqlite"));
    const QString reseeded = other.filePath(QStringLiteral("reseeded.sqlite"));
    createDemoDatabase(same, smallDemo());
    createDemoDatabase(reseeded, smallDemo(2));

    const QString original = Reader(path).dump();
    EXPECT_EQ(original, Reader(same).dump());
    EXPECT_NE(original, Reader(reseeded).dump()) << "the comparison sees the receipts";
}

TEST_F(DemoDatabaseTest, SummaryCountsWhatTheFileHolds)
{
    Reader reader(path);
    const QString receipts = QStringLiteral("SELECT count(*) FROM 票据");
    EXPECT_EQ(summary.receipts, reader.scalar(receipts).toLongLong());
    EXPECT_EQ(summary.billingLines, reader.scalar(QStringLiteral("SELECT count(*) FROM 票据开票数据")).toLongLong());
    // Replacements count receipts with 被换票票据编号 set, exchanged ones count 内换日期 set, and filed ones
    // count 报税日期 set.
    EXPECT_EQ(summary.replacements, reader.scalar(receipts + QStringLiteral(" WHERE 被换票票据编号 IS NOT NULL")).toLongLong());
    EXPECT_EQ(summary.exchanged, reader.scalar(receipts + QStringLiteral(" WHERE 内换日期 IS NOT NULL")).toLongLong());
    EXPECT_EQ(summary.filed, reader.scalar(receipts + QStringLiteral(" WHERE 报税日期 IS NOT NULL")).toLongLong());
    EXPECT_EQ(summary.departments, reader.scalar(QStringLiteral("SELECT count(*) FROM 职能部门new")).toInt());
    EXPECT_EQ(summary.employees, reader.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt());
    EXPECT_EQ(summary.receipts, 2000 + 300);
    EXPECT_EQ(summary.hotReceipts, 300);
    // Twenty-four months ending at 202311 start at 202112: one month of 2021, twelve of 2022 and
    // eleven of 2023.
    EXPECT_EQ(summary.firstMonth, QStringLiteral("202112"));
    EXPECT_EQ(summary.endMonth, endMonth);
}

// One check on the shared database: the query's single number must lie in [low, high], both
// inclusive.
struct Situation {
    std::string_view name;
    QString sql;   // returns one number
    QVariantList values;
    qint64 low, high;
};

namespace {

std::vector<Situation> situations()
{
    // The demo:: constants name the particular employees and departments the generator plants for
    // these checks.
    const QString single = demo::singlePositionEmployee, multi = demo::multiPositionEmployee;
    const QString left = demo::leftEmployee, ended = demo::endedAssignmentEmployee;
    // The positions the login offers: employed, assignment not ended.
    const char* const offered = "SELECT count(*) FROM 岗位员工new a JOIN 员工档案 e ON a.员工代号 = e.工号 "
                                "WHERE a.员工代号 = ? AND e.离职日期 IS NULL AND a.离岗日期 IS NULL";
    // Joins a receipt x to the receipt r it replaced, matching both batch number and receipt
    // number.
    const QString replacedPair = QStringLiteral("FROM 票据 x JOIN 票据 r ON r.入库单编号 = x.被换票入库单编号 AND r.票据编号 = x.被换票票据编号 ");
    // The largest qint64 serves as an open upper bound, so (1, any) means at least one.
    const qint64 any = std::numeric_limits<qint64>::max();
    // Equal bounds demand an exact count, 0 to 0 demands that no row breaks the rule, and 1 to any
    // only that the planted case exists. Queries written as comparisons return 1 for true. Rates
    // must be whole percents among 0, 3, 6, 9 and 13. Tax may differ by half a cent from amount ×
    // rate ÷ (1 + rate): 113.00 at 0.13 expects 11300 × 0.13 / 1.13 = 1300 cents.
    return {
        {"20 to 40 departments", "SELECT count(*) FROM 职能部门new", {}, 20, 40},
        {"3 or 4 levels", "SELECT count(DISTINCT length(职能部门编号)) FROM 职能部门new", {}, 3, 4},
        {"ended departments", "SELECT count(*) FROM 职能部门new WHERE 终止日期 IS NOT NULL", {}, 2, 5},
        {"ended parent links", "SELECT count(*) FROM 上级部门new WHERE 终止日期 IS NOT NULL", {}, 2, 5},
        {"a department whose only parent link ended",
         "SELECT count(*) FROM 职能部门new d WHERE EXISTS (SELECT 1 FROM 上级部门new l WHERE l.职能部门编号 = d.职能部门编号) "
         "AND NOT EXISTS (SELECT 1 FROM 上级部门new l WHERE l.职能部门编号 = d.职能部门编号 AND l.终止日期 IS NULL)", {}, 1, any},
        {"a name with CR LF", "SELECT count(*) FROM 职能部门new WHERE instr(职能部门名称, char(13, 10)) > 0", {}, 1, any},
        {"210002 Brenmoor管理处", "SELECT count(*) FROM 职能部门new WHERE 职能部门编号 = ? AND 职能部门名称 = ?",
         {demo::posDept, demo::posDeptName}, 1, 1},
        {"the hot department", "SELECT count(*) FROM 职能部门new WHERE 职能部门编号 = ? AND 职能部门名称 = ?",
         {demo::hotDept, demo::hotDeptName}, 1, 1},
        {"one position", offered, {single}, 1, 1},
        {"several positions", offered, {multi}, 3, 3},
        {"main and secondary",
         "SELECT count(DISTINCT coalesce(主要岗位, 0)) FROM 岗位员工new WHERE 员工代号 = ? AND 离岗日期 IS NULL", {multi}, 2, 2},
        {"a left employee offered nothing", offered, {left}, 0, 0},
        {"who left", "SELECT count(*) FROM 员工档案 e JOIN 岗位员工new a ON a.员工代号 = e.工号 "
                     "WHERE e.工号 = ? AND e.离职日期 IS NOT NULL AND a.离岗日期 IS NULL", {left}, 1, 1},
        {"an ended assignment offers nothing", offered, {ended}, 0, 0},
        {"whose only assignment ended", "SELECT count(*) FROM 岗位员工new a JOIN 员工档案 e ON a.员工代号 = e.工号 "
                                        "WHERE a.员工代号 = ? AND e.离职日期 IS NULL AND a.离岗日期 IS NOT NULL", {ended}, 1, 1},
        {"the login passwords", "SELECT count(*) FROM 员工档案 WHERE (工号, 帐号密码) IN (VALUES (?, ?), (?, ?), (?, ?), (?, ?))",
         {single, demo::singlePositionPassword, multi, demo::multiPositionPassword, left, demo::leftPassword, ended,
          demo::endedAssignmentPassword}, 4, 4},
        {"everyone has a password", "SELECT count(*) FROM 员工档案 WHERE coalesce(帐号密码, '') = ''", {}, 0, 0},
        {"positions reach departments and categories",
         "SELECT count(*) FROM 岗位信息new p LEFT JOIN 职能部门new d ON d.职能部门编号 = p.职能部门代号 "
         "LEFT JOIN 岗位类别 c ON c.岗位类别编号 = p.岗位类别代号 LEFT JOIN 职能部门类别 k ON k.部门类别代号 = d.职能部门类别代号 "
         "WHERE d.职能部门编号 IS NULL OR c.岗位类别编号 IS NULL OR k.部门类别代号 IS NULL", {}, 0, 0},
        {"serials 9 and 10 at 210002", "SELECT count(DISTINCT 收款设备编号) FROM 票据 WHERE 开票部门编号 = ? AND 收款设备编号 IN ('9', '10')",
         {demo::posDept}, 2, 2},
        {"serial lengths at 210002", "SELECT count(DISTINCT length(收款设备编号)) FROM 票据 WHERE 开票部门编号 = ?", {demo::posDept}, 4, any},
        {"no device at 210002", "SELECT count(*) FROM 票据 WHERE 开票部门编号 = ? AND 收款设备编号 IS NULL", {demo::posDept}, 1, any},
        {"four POS groups of 210002", "SELECT count(DISTINCT POS机组名称) FROM POS机分组设置 WHERE 部门代号 = ? AND 部门名称 = ?",
         {demo::posDept, demo::posDeptName}, 4, 4},
        {"a group with 空", "SELECT count(*) FROM POS机分组设置 WHERE POS机SN = '空'", {}, 1, any},
        {"POS group IDs from the database", "SELECT count(*) FROM POS机分组设置 WHERE ID IS NULL", {}, 0, 0},
        {"fixed-amount types", "SELECT count(*) FROM 票据类型 WHERE 定额 = 1", {}, 1, any},
        {"other types", "SELECT count(*) FROM 票据类型 WHERE 定额 = 0", {}, 1, any},
        {"formats for receipts", "SELECT count(*) FROM 票据自定义格式 WHERE 票据管理 = 1", {}, 1, any},
        {"formats not for receipts", "SELECT count(*) FROM 票据自定义格式 WHERE 票据管理 = 0", {}, 1, any},
        {"filing types preset with most types",
         "SELECT 2 * count(*) > (SELECT count(*) FROM 票据类型) FROM 票据类型报税 JOIN 票据类型 ON 报税类型代号 = 票据类型代号", {}, 1, 1},
        {"some types not preset",
         "SELECT count(*) FROM 票据类型 WHERE 票据类型代号 NOT IN (SELECT 报税类型代号 FROM 票据类型报税)", {}, 1, any},
        {"a user-defined format preset", "SELECT count(*) FROM 票据类型报税 WHERE 票据类别 = '自定义' AND 定额 = 0", {}, 1, any},
        {"24 months", "SELECT count(DISTINCT strftime('%Y%m', 开票日期)) FROM 票据", {}, 24, 24},
        {"ending with the end month", "SELECT max(strftime('%Y%m', 开票日期)) = ? FROM 票据", {endMonth}, 1, 1},
        {"ISO issue dates", "SELECT count(*) FROM 票据 WHERE 开票日期 NOT GLOB "
                            "'[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'", {}, 0, 0},
        {"ISO payment dates", "SELECT count(*) FROM 票据 WHERE 收款日期 NOT GLOB '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]'", {}, 0, 0},
        {"IDs from the database", "SELECT count(*) = max(ID) AND min(ID) = 1 FROM 票据", {}, 1, 1},
        {"unique receipt keys", "SELECT count(*) - count(DISTINCT 入库单编号 || 票据编号) FROM 票据", {}, 0, 0},
        {"every batch is of a type", "SELECT count(*) FROM 票据 LEFT JOIN 票据入库单 b USING (入库单编号) "
                                     "LEFT JOIN 票据类型 t ON b.票据类型编号 = t.票据类型代号 WHERE t.票据类型代号 IS NULL", {}, 0, 0},
        {"1 to 3 lines", "SELECT count(*) FROM (SELECT count(l.项目) n FROM 票据 r LEFT JOIN 票据开票数据 l "
                         "ON l.票据编号 = r.票据编号 AND l.入库单编号 = r.入库单编号 GROUP BY r.ID) WHERE n NOT BETWEEN 1 AND 3", {}, 0, 0},
        {"receipts with 3 lines", "SELECT count(*) FROM (SELECT count(*) n FROM 票据开票数据 GROUP BY 入库单编号, 票据编号) WHERE n = 3",
         {}, 1, any},
        {"every rate", "SELECT count(DISTINCT round(税率 * 100)) FROM 票据开票数据", {}, 5, 5},
        {"only the five rates", "SELECT count(*) FROM 票据开票数据 WHERE round(税率 * 100) NOT IN (0, 3, 6, 9, 13) "
                                "OR abs(税率 * 100 - round(税率 * 100)) > 1e-9", {}, 0, 0},
        {"amounts in cents", "SELECT count(*) FROM 票据开票数据 WHERE abs(金额 * 100 - round(金额 * 100)) > 1e-6 "
                             "OR abs(税额 * 100 - round(税额 * 100)) > 1e-6 OR 金额 <= 0", {}, 0, 0},
        {"tax consistent with amount and rate",
         "SELECT count(*) FROM 票据开票数据 WHERE abs(税额 * 100 - 金额 * 100 * 税率 / (1 + 税率)) > 0.5 + 1e-6", {}, 0, 0},
        {"exchanged within the month",
         "SELECT count(*) FROM 票据 WHERE strftime('%Y%m', 内换日期) = strftime('%Y%m', 开票日期) AND 内换票据编号 IS NOT NULL", {}, 1, any},
        {"exchanged in a later month",
         "SELECT count(*) FROM 票据 WHERE strftime('%Y%m', 内换日期) > strftime('%Y%m', 开票日期) AND 内换票据编号 IS NOT NULL", {}, 1, any},
        {"exchanged before issue", "SELECT count(*) FROM 票据 WHERE 内换日期 < 开票日期", {}, 0, 0},
        {"replacing a receipt of the same month",
         QStringLiteral("SELECT count(*) ") + replacedPair + QStringLiteral("WHERE strftime('%Y%m', x.开票日期) = strftime('%Y%m', r.开票日期)"),
         {}, 1, any},
        {"replacing a receipt of an earlier month",
         QStringLiteral("SELECT count(*) ") + replacedPair + QStringLiteral("WHERE strftime('%Y%m', x.开票日期) > strftime('%Y%m', r.开票日期)"),
         {}, 1, any},
        {"replaced receipts exist", "SELECT count(*) FROM 票据 x WHERE 被换票票据编号 IS NOT NULL AND NOT EXISTS "
                                    "(SELECT 1 FROM 票据 r WHERE r.入库单编号 = x.被换票入库单编号 AND r.票据编号 = x.被换票票据编号)", {}, 0, 0},
        {"replaced receipts point at their replacement",
         QStringLiteral("SELECT count(*) ") + replacedPair +
             QStringLiteral("WHERE r.内换日期 IS NOT x.开票日期 OR r.内换票据编号 IS NOT x.票据编号 OR r.对应调换票据入库单 IS NOT x.入库单编号 "
                            "OR r.开票日期 > x.开票日期 OR x.内换日期 IS NOT NULL OR r.开票部门编号 <> x.开票部门编号"), {}, 0, 0},
        {"payers with CR LF", "SELECT count(*) FROM 票据 WHERE instr(付款人, char(13, 10)) > 0", {}, 1, any},
        {"three filed months", "SELECT count(DISTINCT 报税年月) FROM 票据", {}, 3, 3},
        {"filed before the end month", "SELECT max(报税年月) < ? FROM 票据", {endMonth}, 1, 1},
        {"filings complete", "SELECT count(*) FROM 票据 WHERE (报税日期 IS NULL) <> (报税年月 IS NULL) OR (报税日期 IS NULL) <> (报税人 IS NULL) "
                             "OR 报税人 <> ?", {demo::filer}, 0, 0},
        {"the hot month", "SELECT count(*) FROM 票据 WHERE 开票部门编号 = ? AND strftime('%Y%m', 开票日期) = ?",
         {demo::hotDept, endMonth}, 300, any},
        {"replacements in the hot month", (QStringLiteral("SELECT count(*) ") + replacedPair +
                                           QStringLiteral("WHERE x.开票部门编号 = ? AND strftime('%Y%m', x.开票日期) = ?")),
         {demo::hotDept, endMonth}, 30, any},
        {"unfiled last month", "SELECT count(*) FROM 票据 WHERE strftime('%Y%m', 开票日期) = ? AND 报税日期 IS NOT NULL", {endMonth}, 0, 0},
    };
}

// Combines the shared-database fixture with a parameter, so each situation reads the file
// SetUpTestSuite built.
class DemoDatabaseSituations : public DemoDatabaseTest, public ::testing::WithParamInterface<Situation> {};

} // namespace

TEST_P(DemoDatabaseSituations, HoldsEverySituation)
{
    const Situation& situation = GetParam();
    // A fresh Reader per case keeps connections from lasting between cases.
    const qint64 found = Reader(path).scalar(situation.sql, situation.values).toLongLong();
    EXPECT_GE(found, situation.low) << situation.name;
    EXPECT_LE(found, situation.high) << situation.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoDatabaseSituations, ::testing::ValuesIn(situations()), CaseNamed());

TEST_F(DemoDatabaseTest, OpensWithTheProgramsConnection)
{
    // openConnection gets a connection string naming the SQLite provider with the path quoted, and
    // an empty second argument. The program's own Database must then read the planted department
    // name.
    ConnectOutcome outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(path), QString());
    ASSERT_TRUE(outcome.ok());
    Rows rows = outcome.db->select(SqlText(QStringLiteral("Select 职能部门名称 From 职能部门new Where 职能部门编号 = ")).text(demo::posDept));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(schema::dept::name), demo::posDeptName);
}

TEST(DemoDatabase, RefusesToOverwriteAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("taken.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();

    // The existing file must raise DbError and keep its bytes, with no companion or temporary file
    // left in the folder.
    EXPECT_THROW(createDemoDatabase(path, smallDemo()), DbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("taken.sqlite")}) << "nothing left behind";
}

// The heavy month the benchmarks rely on: at least 25,000 lines listed and 2,000 replacement rows.
TEST(DemoDatabase, HotMonthIsHeavyEnoughForTheBenchmarks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hot.sqlite"));
    DemoOptions options;
    // With no ordinary receipts, all 15000 come from the hot month, as the summary count confirms.
    options.receipts = 0;
    options.endMonth = endMonth;
    options.hot = 15000;
    const DemoSummary summary = createDemoDatabase(path, options);
    EXPECT_EQ(summary.receipts, 15000);

    Reader reader(path);
    // Counts lines in the hot department's end month that have a non-zero rate, are unfiled, and
    // whose batch type name appears among the filing types.
    const QString lines = QStringLiteral(
        "SELECT count(*) FROM 票据 x JOIN 票据开票数据 l ON l.票据编号 = x.票据编号 AND l.入库单编号 = x.入库单编号 "
        "JOIN 票据入库单 b ON b.入库单编号 = x.入库单编号 JOIN 票据类型 t ON t.票据类型代号 = b.票据类型编号 "
        "WHERE x.开票部门编号 = ? AND strftime('%Y%m', x.开票日期) = ? AND l.税率 <> 0 AND x.报税日期 IS NULL "
        "AND t.票据类型 IN (SELECT 票据类型名称 FROM 票据类型报税)");
    const QVariantList month = {demo::hotDept, endMonth};
    EXPECT_GE(reader.scalar(lines, month).toLongLong(), 25000);
    // Narrows to lines of receipts that replace one issued in the same end month; the extra
    // endMonth value fills the third placeholder.
    EXPECT_GE(reader.scalar(lines + QStringLiteral(" AND x.被换票票据编号 IS NOT NULL AND EXISTS (SELECT 1 FROM 票据 r "
                                                   "WHERE r.入库单编号 = x.被换票入库单编号 AND r.票据编号 = x.被换票票据编号 "
                                                   "AND strftime('%Y%m', r.开票日期) = ?)"),
                            month + QVariantList{endMonth})
                  .toLongLong(),
              2000);
    // Invoice exchanges are marked by an 'FP' prefix. Within 0.1 ± 0.01, 1350 to 1650 of the 15000
    // must carry it.
    const QString exchanged = QStringLiteral("SELECT count(*) FROM 票据 WHERE 内换票据编号 LIKE 'FP%' OR 对应调换票据入库单 LIKE 'FP%'");
    EXPECT_NEAR(reader.scalar(exchanged).toDouble() / 15000, 0.1, 0.01) << "a tenth exchanged for an invoice";
}

// exitCode 2 marks usage errors and 0 success; an existing file gives 1, tested separately below.
struct CliCase {
    std::string_view name;
    QStringList arguments;   // FILE stands for a path that does not exist yet
    int exitCode;
};

// The created case asks for 60 receipts and 10 hot ones, so the output must report 70 张票据 and the
// latest month must be 202001. "1e3" is refused because counts must be plain integers.
const CliCase kCliCases[] = {
    {"no file", {}, 2},
    {"two files", {QStringLiteral("FILE"), QStringLiteral("other.sqlite")}, 2},
    {"receipts not a number", {QStringLiteral("FILE"), QStringLiteral("--receipts"), QStringLiteral("many")}, 2},
    {"negative receipts", {QStringLiteral("FILE"), QStringLiteral("--receipts"), QStringLiteral("-5")}, 2},
    {"hot not a number", {QStringLiteral("FILE"), QStringLiteral("--hot"), QStringLiteral("1e3")}, 2},
    {"seed not a number", {QStringLiteral("FILE"), QStringLiteral("--seed"), QStringLiteral("abc")}, 2},
    {"month 13", {QStringLiteral("FILE"), QStringLiteral("--end-month"), QStringLiteral("202313")}, 2},
    {"month too short", {QStringLiteral("FILE"), QStringLiteral("--end-month"), QStringLiteral("20231")}, 2},
    {"unknown option", {QStringLiteral("FILE"), QStringLiteral("--colour")}, 2},
    {"created", {QStringLiteral("FILE"), QStringLiteral("--receipts"), QStringLiteral("60"), QStringLiteral("--seed"),
                 QStringLiteral("7"), QStringLiteral("--end-month"), QStringLiteral("202001"), QStringLiteral("--hot"),
                 QStringLiteral("10")}, 0},
};

class DemoDbCommandUsage : public ::testing::TestWithParam<CliCase> {};

TEST_P(DemoDbCommandUsage, UsageAndExitCodes)
{
    const CliCase& c = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.sqlite"));
    // Arguments begin with the demo-db subcommand. FILE becomes a path in a fresh folder, so no
    // case finds the file already there.
    QStringList arguments{QStringLiteral("demo-db")};
    for (const QString& argument : c.arguments)
        arguments << (argument == QStringLiteral("FILE") ? file : argument);
    const CliResult result = runCli(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err.toStdString();
    // The file must exist exactly when the command succeeded, so no failed run leaves a partial
    // file.
    EXPECT_EQ(QFile::exists(file), c.exitCode == 0) << c.name;
    if (c.exitCode == 0) {
        EXPECT_EQ(result.out.count(QLatin1Char('\n')), 1) << "one line";
        EXPECT_TRUE(result.out.contains(QStringLiteral("70 张票据"))) << result.out.toStdString();
        EXPECT_EQ(Reader(file).scalar(QStringLiteral("SELECT max(strftime('%Y%m', 开票日期)) FROM 票据")).toString(),
                  QStringLiteral("202001"));
    } else {
        // Every failure must explain itself on the error output.
        EXPECT_FALSE(result.err.trimmed().isEmpty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoDbCommandUsage, ::testing::ValuesIn(kCliCases), CaseNamed());

TEST(DemoDbCommand, ExistingFileIsAFileError)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("taken.sqlite"));
    QFile taken(file);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    // An existing, empty file with otherwise valid options is a file error, distinct from usage
    // errors.
    const CliResult result = runCli({QStringLiteral("demo-db"), file, QStringLiteral("--receipts"), QStringLiteral("10")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("文件已存在"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(file));
    // Size 0 shows the file was left untouched.
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

// Help succeeds with exit code 0 and must mention each of the four options.
TEST(DemoDbCommand, HelpNamesTheOptions)
{
    const CliResult result = runCli({QStringLiteral("demo-db"), QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--receipts", "--seed", "--end-month", "--hot"})
        EXPECT_TRUE(result.out.contains(QLatin1String(option))) << option;
}
