// Month-end for several departments: each department's workbooks are those a single export
// writes, the index adds up what the runs listed, a failing department is named and the others
// go on, and the batch confirmation stamps exactly what each run listed.
#include "db/Cancel.h"
#include "export/MonthEnd.h"
#include "export/MonthEndIndex.h"
#include "filing/CategoryQuery.h"
#include "support/DemoCopy.h"
#include "support/FileQuery.h"
#include "support/RunCli.h"
#include "support/Workbook.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo copy is built for this period, and the same value feeds every request, every
// command-line call and the SQL in the failure test, so batch and single exports read the same
// month.
const QString kPeriod = QStringLiteral("202410");
const QDate kReportDate(2024, 11, 5);

class MonthEnd : public ::testing::Test {
protected:
    MonthEndRequest request() const { return {kPeriod, m_out.path(), kReportDate, kDefaultPageSize}; }

    // Each department is expanded into units, and the first test expects the POS department to
    // give one unit per POS group. Each unit is run in order with the same request and hooks. An
    // exception thrown by a hook leaves this loop unchanged, which the cancel test relies on.
    std::vector<MonthEndResult> runAll(const QStringList& depts, const MonthEndHooks& hooks = {})
    {
        std::vector<MonthEndResult> results;
        for (const MonthEndUnit& unit : monthEndUnits(*m_db, depts))
            results.push_back(runMonthEndUnit(*m_db, request(), unit, hooks));
        return results;
    }

    // The same category exported alone by the command-line tool, as the statistics window would.
    ReadBackWorkbook singleExport(const MonthEndResult& result, const QString& file)
    {
        // The category is recovered from the batch file's name, 本月 plus its term, and mapped to
        // the command line's --category option. If no term matches, the option is passed empty.
        static const std::pair<QString, QString> categories[] = {{QStringLiteral("未开票"), QStringLiteral("uninvoiced")},
                                                                 {QStringLiteral("已开票"), QStringLiteral("invoiced")},
                                                                 {QStringLiteral("补开票"), QStringLiteral("supplementary")}};
        QString category;
        for (const auto& [term, option] : categories)
            if (file.contains(QStringLiteral("本月") + term))
                category = option;
        // The single export goes to its own directory, so it cannot overwrite the batch file of
        // the same name that it is compared with.
        const QString out = m_single.filePath(file);
        QStringList arguments{QStringLiteral("--sqlite"), m_copy.path(), QStringLiteral("export"), QStringLiteral("--dept"),
                              result.unit.deptCode, QStringLiteral("--period"), kPeriod, QStringLiteral("--category"), category,
                              QStringLiteral("--date"), kReportDate.toString(Qt::ISODate), QStringLiteral("--out"), out};
        // --group is passed only for units that carry a POS group, matching how the batch split
        // the department.
        if (!result.unit.posGroup.isEmpty())
            arguments << QStringLiteral("--group") << result.unit.posGroup;
        // This is a non-fatal check, so a failed export still reports its stderr and the
        // comparison below then shows how the files differ.
        const CliResult exported = runCli(arguments);
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        return readWorkbook(out);
    }

    // Members are built in declaration order, so the copy exists before open() runs on it. They
    // are destroyed in reverse, so the database closes before the copy goes.
    DemoCopy m_copy{smallDemo(kPeriod)};
    std::unique_ptr<Database> m_db = m_copy.open();
    QTemporaryDir m_out;
    QTemporaryDir m_single;
};

void expectSameWorkbook(const ReadBackWorkbook& batch, const ReadBackWorkbook& single, const QString& file)
{
    // Names are compared fatally first, so the single.sheet(name) lookups below only ask for
    // sheets both books have.
    ASSERT_EQ(batch.sheetNames(), single.sheetNames()) << file.toStdString();
    for (const ReadBackSheet& sheet : batch.sheets) {
        const ReadBackSheet& other = single.sheet(sheet.name);
        EXPECT_EQ(sheet.cells, other.cells) << file.toStdString() << " " << sheet.name.toStdString();
        EXPECT_EQ(sheet.widths, other.widths) << file.toStdString();
        EXPECT_EQ(sheet.merged, other.merged) << file.toStdString();
    }
}

// The stats command's figures of a unit: category tax totals and the amount due.
QJsonObject statsOf(const QString& database, const MonthEndUnit& unit)
{
    QStringList arguments{QStringLiteral("--sqlite"), database, QStringLiteral("stats"), QStringLiteral("--dept"),
                          unit.deptCode, QStringLiteral("--period"), kPeriod};
    if (!unit.posGroup.isEmpty())
        arguments << QStringLiteral("--group") << unit.posGroup;
    // If the command prints no valid JSON, fromJson gives a null document and an empty object, so
    // every figure read from it is 0.
    return QJsonDocument::fromJson(runCli(arguments).out.toUtf8()).object();
}

} // namespace

TEST_F(MonthEnd, EachDepartmentsWorkbooksAreTheSingleExportsAndTheIndexAddsThemUp)
{
    const std::vector<MonthEndResult> results = runAll({demo::hotDept, QStringLiteral("210001"), demo::posDept});
    // With three departments given, 210002 contributes one unit per POS group, so, for example,
    // two groups give four results.
    ASSERT_EQ(results.size(), 2u + std::size_t(demo::posGroups.size())) << "210002 once per POS group";
    int written = 0;
    for (const MonthEndResult& result : results) {
        ASSERT_NE(result.status, MonthEndStatus::Failed) << result.failure.toStdString();
        for (const QString& file : result.files) {
            expectSameWorkbook(readWorkbook(QDir(m_out.path()).filePath(file)), singleExport(result, file), file);
            ++written;
        }
    }
    // Every listed file of every unit was compared above; at least six must exist for that
    // comparison to mean anything.
    EXPECT_GE(written, 6);

    const QString index = QDir(m_out.path()).filePath(monthEndIndexName(kPeriod) + QStringLiteral(".xlsx"));
    writeMonthEndIndex(results, kPeriod, kReportDate, index);
    const ReadBackSheet sheet = readWorkbook(index).sheets.first();
    // The index has three rows above the data, one row per result from row 4, and a totals row.
    // For example, four results give maxRow 3 + 4 + 1 = 8, with 合计 in row 8.
    ASSERT_EQ(sheet.maxRow, 3 + int(results.size()) + 1);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const int row = 4 + int(i);
        const QJsonObject stats = statsOf(m_copy.path(), results[i].unit);
        const QJsonObject categories = stats[QStringLiteral("categories")].toObject();
        EXPECT_EQ(sheet.cell(row, 1)[QStringLiteral("v")].toString(), results[i].unit.deptCode);
        // Columns 4, 6 and 8 hold the 税额 totals of 未开票, 已开票 and 补开票; column 10 holds the summary's
        // amount due.
        const std::pair<int, QString> taxColumns[] = {{4, QStringLiteral("uninvoiced")}, {6, QStringLiteral("invoiced")},
                                                      {8, QStringLiteral("supplementary")}};
        for (const auto& [column, key] : taxColumns) {
            const QJsonValue total = categories[key].toObject()[QStringLiteral("total")].toObject()[QStringLiteral("税额")];
            EXPECT_DOUBLE_EQ(sheet.cell(row, column)[QStringLiteral("v")].toDouble(), total.toDouble()) << row << " " << column;
        }
        EXPECT_DOUBLE_EQ(sheet.cell(row, 10)[QStringLiteral("v")].toDouble(),
                         stats[QStringLiteral("summary")].toObject()[QStringLiteral("due")].toDouble())
            << row;
    }
    EXPECT_EQ(sheet.cell(sheet.maxRow, 1)[QStringLiteral("v")].toString(), QStringLiteral("合计"));
    EXPECT_EQ(readWorkbook(index).sheets.first().printing[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
}

TEST_F(MonthEnd, ADepartmentWhoseRunFailsIsNamedAndTheOthersAreWritten)
{
    const QString broken = QStringLiteral("210001");
    // One of 210001's rows for the period with a nonzero rate gets the text 'abc' as its tax, and
    // LIMIT 1 corrupts only that row. '%Y%m' has no digit after %, so arg() fills only %1 and %2
    // and leaves it for SQLite.
    ASSERT_TRUE(execInFile(m_copy.path(), {QStringLiteral("UPDATE 票据开票数据 SET 税额 = 'abc' WHERE rowid = (SELECT 票据开票数据.rowid"
                                                          " FROM 票据开票数据 JOIN 票据 USING (入库单编号, 票据编号)"
                                                          " WHERE 票据.开票部门编号 = '%1' AND strftime('%Y%m', 票据.开票日期) = '%2'"
                                                          " AND 票据开票数据.税率 <> 0 LIMIT 1)")
                                                           .arg(broken, kPeriod)}));
    const std::vector<MonthEndResult> results = runAll({broken, demo::hotDept});
    ASSERT_EQ(results.size(), 2u);
    // The order of results is not assumed; each is picked by its department code.
    const MonthEndResult& failed = results[0].unit.deptCode == broken ? results[0] : results[1];
    const MonthEndResult& other = results[0].unit.deptCode == broken ? results[1] : results[0];
    EXPECT_EQ(failed.status, MonthEndStatus::Failed);
    EXPECT_TRUE(failed.failure.contains(QStringLiteral("abc"))) << failed.failure.toStdString();
    EXPECT_TRUE(failed.files.isEmpty());
    EXPECT_FALSE(failed.confirmable());
    EXPECT_EQ(other.status, MonthEndStatus::Written);
    EXPECT_FALSE(other.files.isEmpty());

    const QString index = QDir(m_out.path()).filePath(QStringLiteral("index.xlsx"));
    writeMonthEndIndex(results, kPeriod, kReportDate, index);
    const ReadBackSheet sheet = readWorkbook(index).sheets.first();
    // Index rows follow the results' order from row 4, so the failed unit is on row 4 or 5. Column
    // 12 carries its status text.
    const int failedRow = results[0].unit.deptCode == broken ? 4 : 5;
    EXPECT_TRUE(sheet.cell(failedRow, 12)[QStringLiteral("v")].toString().startsWith(QStringLiteral("失败：")));
}

TEST_F(MonthEnd, ACancelInsideADepartmentLeavesNoPartialFile)
{
    int rows = 0;
    // The second hook counts its calls and throws Cancelled on the 51st, partway through the
    // department.
    const MonthEndHooks hooks{{}, [&rows] {
                                  if (++rows > 50)
                                      throw Cancelled();
                              }};
    EXPECT_THROW(runAll({demo::hotDept}, hooks), Cancelled);
    // Hidden entries are listed too, so a dot-named temporary file left behind would fail the
    // check.
    const QStringList left = QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

// Another user stamps some of a department's receipts between the export and the batch
// confirmation: those keep the other's stamp and are reported; the rest is stamped.
TEST_F(MonthEnd, TheBatchConfirmationStampsWhatEachRunListed)
{
    std::vector<MonthEndResult> results = runAll({demo::hotDept, QStringLiteral("210001")});
    // These pointers point into results, which must not be resized after this or they would
    // dangle.
    std::vector<const MonthEndResult*> ticked;
    for (const MonthEndResult& result : results)
        ticked.push_back(&result);
    const MonthEndResult& hot = results[0].unit.deptCode == demo::hotDept ? results[0] : results[1];
    ASSERT_GT(hot.listedIds.size(), 2);
    const qint64 taken = hot.listedIds.first();
    // The first receipt the hot department's run listed is stamped by another user, as if filed
    // between the export and the confirmation.
    ASSERT_TRUE(execInFile(m_copy.path(), {QStringLiteral("UPDATE 票据 SET 报税日期 = '2024-11-01 08:00:00', 报税人 = '9 他人',"
                                                          " 报税年月 = '202410' WHERE ID = %1").arg(taken)}));
    const std::vector<MonthEndConfirmation> done =
        confirmMonthEnd(*m_db, ticked, QStringLiteral("8888 月末"), QDateTime(QDate(2024, 11, 6), QTime(9, 0)));
    ASSERT_EQ(done.size(), 2u);
    for (const MonthEndConfirmation& c : done) {
        ASSERT_TRUE(c.done) << c.failure.toStdString();
        const MonthEndResult& result = c.unit.deptCode == demo::hotDept ? hot : (&hot == &results[0] ? results[1] : results[0]);
        // Each listed receipt is counted once, either newly stamped or found already filed. Only
        // the hot department met the other user's stamp.
        EXPECT_EQ(c.result.stamped + c.result.alreadyFiled, result.listedIds.size());
        EXPECT_EQ(c.result.alreadyFiled, c.unit.deptCode == demo::hotDept ? 1 : 0);
    }
    EXPECT_EQ(countInFile(m_copy.path(), QStringLiteral("SELECT count(*) FROM 票据 WHERE ID = ? AND 报税人 = '9 他人'"), {taken}), 1);
    // For example, if the hot department listed 10 and 210001 listed 7, then 9 + 7 = 16 receipts
    // carry the batch stamp. The taken one keeps '9 他人'.
    EXPECT_EQ(countInFile(m_copy.path(), QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税人 = '8888 月末'")),
              int(hot.listedIds.size()) - 1 + int((&hot == &results[0] ? results[1] : results[0]).listedIds.size()));
}
