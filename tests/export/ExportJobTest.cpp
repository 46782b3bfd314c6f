/*
 * Tests the export flow around the workbook writers. The naming helpers take the department from a
 * caption, propose file names and force an .xlsx extension. categoryExportJob and monthlyExportJob
 * build an ExportJob that runExport carries out by asking a chooser callback for a path given the
 * proposed name; beginExport and writeExport split that into choosing and writing, and job.write
 * runs it on a BackgroundJob whose error failedExport turns into an outcome. The tests check
 * ExportOutcome status, message and path, and that failures and cancels leave no new file while an
 * earlier workbook keeps its bytes and permission bits.
 */
#include "export/ExportJob.h"
#include "export/ExportNaming.h"
#include "export/SampleRows.h"
#include "db/Cancel.h"
#include "filing/BackgroundJob.h"
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CaptionCase {
    std::string_view name;
    QString caption;
    QString department;
};
// Only the full-width colon counts: the text after the first one is kept even when it holds
// another colon, and a caption without one is taken whole.
const CaptionCase kCaptionCases[] = {
    {"full_width_colon", QStringLiteral("部门：财务部"), QStringLiteral("财务部")},
    {"blank_in_the_name", QStringLiteral("部门：财务部 商务中心"), QStringLiteral("财务部 商务中心")},
    {"second_colon", QStringLiteral("部门：甲：乙"), QStringLiteral("甲：乙")},
    {"no_colon", QStringLiteral("财务部"), QStringLiteral("财务部")},
    {"ascii_colon", QStringLiteral("部门:财务部"), QStringLiteral("部门:财务部")},   // only the full-width colon counts
};

class ExportNamingCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ExportNamingCaption, DepartmentNameIsWhatFollowsTheFirstColon)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(departmentNameFromCaption(c.caption), c.department) << c.caption.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportNamingCaption, ::testing::ValuesIn(kCaptionCases), CaseNamed());

// Proposed names join department, the category's term and the period with an underscore; the
// monthly name uses its own term.
TEST(ExportNaming, ProposedFileNames)
{
    const QString period = QStringLiteral("202004");
    EXPECT_EQ(categoryExportName(QStringLiteral("财务部"), TicketCategory::Uninvoiced, period),
              QStringLiteral("财务部本月未开票_202004"));
    EXPECT_EQ(categoryExportName(QStringLiteral("财务部"), TicketCategory::Invoiced, period),
              QStringLiteral("财务部本月已开票_202004"));
    EXPECT_EQ(categoryExportName(QStringLiteral("财务部"), TicketCategory::Supplementary, period),
              QStringLiteral("财务部本月补开票_202004"));
    EXPECT_EQ(monthlyExportName(QStringLiteral("财务部"), period), QStringLiteral("财务部报税月报_202004"));
}

struct ExtensionCase {
    std::string_view name;
    QString chosen;
    QString path;
};
// Only an extension of the file name itself is replaced. A dot inside the folder, a dot followed
// by Chinese text or a five-letter suffix is not an extension, an upper-case extension comes back
// lower-case, and a path without a file name gives an empty QString.
const ExtensionCase kExtensionCases[] = {
    {"no_extension", QStringLiteral("/home/u/财务部本月已开票_202004"), QStringLiteral("/home/u/财务部本月已开票_202004.xlsx")},
    {"xls", QStringLiteral("/home/u/报表.xls"), QStringLiteral("/home/u/报表.xlsx")},
    {"xlsx", QStringLiteral("/home/u/报表.xlsx"), QStringLiteral("/home/u/报表.xlsx")},
    {"dot_in_the_folder", QStringLiteral("/home/u.v/报表"), QStringLiteral("/home/u.v/报表.xlsx")},
    {"dot_in_the_name", QStringLiteral("/home/u.v/报表.2020.xls"), QStringLiteral("/home/u.v/报表.2020.xlsx")},
    {"trailing_dot", QStringLiteral("/home/u/报表."), QStringLiteral("/home/u/报表.xlsx")},
    {"bare_name", QStringLiteral("报表"), QStringLiteral("报表.xlsx")},
    {"upper_case_extension", QStringLiteral("/home/u/报表.XLSX"), QStringLiteral("/home/u/报表.xlsx")},
    {"a_dot_before_chinese_is_no_extension", QStringLiteral("/home/u/1.5期管理处本月已开票_202612"),
     QStringLiteral("/home/u/1.5期管理处本月已开票_202612.xlsx")},
    {"only_the_last_extension", QStringLiteral("/home/u/a.b.c"), QStringLiteral("/home/u/a.b.xlsx")},
    {"chinese_without_extension", QStringLiteral("/home/u/无扩展名"), QStringLiteral("/home/u/无扩展名.xlsx")},
    {"double_extension", QStringLiteral("/home/u/名.tar.gz"), QStringLiteral("/home/u/名.tar.xlsx")},
    {"five_letters_are_no_extension", QStringLiteral("/home/u/报表.draft"), QStringLiteral("/home/u/报表.draft.xlsx")},
    {"folder_only", QStringLiteral("/home/u/"), QString()},
    {"extension_only", QStringLiteral("/home/u/.xls"), QString()},
};

class ExportNamingExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExportNamingExtension, OnlyTheFileNamesExtensionIsReplaced)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(workbookPathFor(c.chosen), c.path) << c.chosen.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportNamingExtension, ::testing::ValuesIn(kExtensionCases), CaseNamed());

class ExportJobTest : public ::testing::Test {
protected:
    ExportJobTest() : m_rows(sampleRows(TicketCategory::Invoiced)) {}

    // Fills the member m_input with rows pointing at m_rows, so a test that replaces m_rows before
    // calling exports its own rows.
    ExportJob categoryJob(const WorkbookProgress& progress = {})
    {
        GridModel grid(categoryGridFormat(TicketCategory::Invoiced));
        m_input.rows = &m_rows;
        m_input.titleCaption = QStringLiteral("2020年04月已开票税额");
        m_input.departmentCaption = QStringLiteral("部门：财务部");
        m_input.reportDeptName = QStringLiteral("财务部");
        m_input.columns = report::gridColumns(grid);
        m_input.reportDate = QDate(2020, 5, 6);
        return categoryExportJob(m_input, QStringLiteral("202004"), progress);
    }
    // The filed-report window's export of one supplementary row.
    ExportJob monthlyJob()
    {
        m_lists[TicketCategory::Supplementary] = sampleRows(TicketCategory::Supplementary, 1);
        for (TicketCategory category : kAllCategories) {
            m_monthly.lists[std::size_t(category)] = &m_lists[category];
            m_monthly.columns[std::size_t(category)] = report::gridColumns(GridModel(categoryGridFormat(category)));
        }
        m_monthly.departmentCaption = QStringLiteral("部门：财务部");
        m_monthly.today = QDate(2020, 5, 6);
        return monthlyExportJob(m_monthly, QStringLiteral("202004"));
    }
    // Hidden and system files are listed too, so a leftover temporary file would be seen.
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    CategoryRows m_rows;
    CategoryWorkbookInput m_input;
    CategoryLists m_lists;
    MonthlyWorkbookInput m_monthly;
    QTemporaryDir m_dir;
};

TEST_F(ExportJobTest, NothingToExportAsksNothing)
{
    m_rows = CategoryRows{};
    bool asked = false;
    // An empty list ends the export before the chooser is asked, with no message and no file.
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString&) {
        asked = true;
        return m_dir.filePath(QStringLiteral("x"));
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(outcome.status, ExportStatus::NothingToExport);
    EXPECT_FALSE(outcome.message.has_value());
    EXPECT_TRUE(filesIn(m_dir.path()).isEmpty());
}

TEST_F(ExportJobTest, ACancelledDialogIsNotAFailure)
{
    // An empty path from the chooser counts as a cancelled dialog, which has its own message and
    // status.
    const ExportOutcome outcome = runExport(categoryJob(), [](const QString&) { return QString(); });
    EXPECT_EQ(outcome.status, ExportStatus::Cancelled);
    EXPECT_EQ(outcome.message, systemMessage(QStringLiteral("您取消了导出操作！")));
}

TEST_F(ExportJobTest, ANameWithoutExtensionInAFolderWithADot)
{
    const QString folder = m_dir.filePath(QStringLiteral("报表.2020"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString proposed;
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString& name) {
        proposed = name;
        // The chooser returns the proposed name inside a folder whose name has a dot, so only
        // .xlsx may be appended.
        return folder + QLatin1Char('/') + name;
    });
    EXPECT_EQ(proposed, QStringLiteral("财务部本月已开票_202004"));
    ASSERT_EQ(outcome.status, ExportStatus::Written);
    EXPECT_EQ(outcome.path, folder + QStringLiteral("/财务部本月已开票_202004.xlsx"));
    EXPECT_EQ(outcome.message, systemMessage(QStringLiteral("财务部本月已开票税额报表导出成功！")));
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("财务部本月已开票_202004.xlsx")});
    EXPECT_EQ(readWorkbook(outcome.path).sheetNames(), QStringList{QStringLiteral("已开票 第1页")});
}

struct FailureCase {
    std::string_view name;
    // Relative names are made inside the test's temporary folder.
    const char* folder;   // in the test's folder unless absolute
    bool readOnly;        // made, without write permission
};
// /sys refuses new files even to the superuser, who may write into the read-only folder.
const FailureCase kFailureCases[] = {
    {"read_only_folder", "只读", true},
    {"sys", "/sys", false},
    {"missing_folder", "missing", false},
};

class ExportJobFailure : public ExportJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportJobFailure, AFailureSaysWhyAndLeavesNoFile)
{
    const FailureCase& c = GetParam();
    const QString named = QString::fromUtf8(c.folder);
    const QString folder = QDir::isAbsolutePath(named) ? named : m_dir.filePath(named);
    if (c.readOnly) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Owner read and search only, so no file can be created inside.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString&) { return folder + "/报表.xls"; });
    if (c.readOnly)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // When the read-only folder was written anyway, the user bypasses permissions, so the case
    // proves nothing and is skipped.
    if (c.readOnly && outcome.status == ExportStatus::Written)
        GTEST_SKIP() << "running as root";
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_EQ(outcome.message->title, QStringLiteral("系统提示"));
    EXPECT_TRUE(outcome.message->text.startsWith(QStringLiteral("导出失败：")));
    // The prefix must be followed by a reason.
    EXPECT_GT(outcome.message->text.size(), QStringLiteral("导出失败：").size());
    EXPECT_FALSE(QFile::exists(folder + "/报表.xlsx"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportJobFailure, ::testing::ValuesIn(kFailureCases), CaseNamed());

// A failure in the middle of writing (the disk full) leaves neither the workbook nor its
// temporary file.
TEST_F(ExportJobTest, AFailureWhileWritingLeavesNoFile)
{
    const ExportOutcome outcome = [&] {
        // The limit lives only inside the lambda, so it is lifted before the folder is listed.
        const FileSizeLimit full(1024);
        return runExport(categoryJob(), [&](const QString&) { return m_dir.filePath("报表"); });
    }();
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    EXPECT_EQ(filesIn(m_dir.path()), QStringList{});
}

TEST_F(ExportJobTest, ALongTextIsCutAndTheExportGoesOn)
{
    // 40000 characters exceed the 32767 a cell may hold; the text is cut and the message counts
    // the cut cells.
    m_rows.rows[0].payer = QString(40000, QLatin1Char('x'));
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString&) { return m_dir.filePath("报表"); });
    ASSERT_EQ(outcome.status, ExportStatus::Written);
    EXPECT_TRUE(outcome.message->text.endsWith(QStringLiteral("导出成功！（1 个单元格的文字超过 32767 个字符，已截断）")))
        << outcome.message->text.toStdString();
}

TEST_F(ExportJobTest, APathWithoutFileNameFails)
{
    // A path ending in a slash names no file, so the export fails and nothing is written.
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString&) { return m_dir.path() + "/"; });
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    EXPECT_TRUE(filesIn(m_dir.path()).isEmpty());
}

TEST_F(ExportJobTest, TheMonthlyExportGoesOnWhenAnyListHasRows)
{
    CategoryLists lists;
    MonthlyWorkbookInput input;
    for (TicketCategory category : kAllCategories) {
        input.lists[std::size_t(category)] = &lists[category];
        input.columns[std::size_t(category)] = report::gridColumns(GridModel(categoryGridFormat(category)));
    }
    input.departmentCaption = QStringLiteral("部门：财务部");
    input.today = QDate(2020, 5, 6);

    // With all three lists empty there is nothing to export; one row in any list is enough.
    EXPECT_FALSE(monthlyExportJob(input, QStringLiteral("202004")).hasRows);
    lists[TicketCategory::Supplementary] = sampleRows(TicketCategory::Supplementary, 1);
    const ExportJob job = monthlyExportJob(input, QStringLiteral("202004"));
    EXPECT_TRUE(job.hasRows);
    EXPECT_EQ(job.proposedName, QStringLiteral("财务部报税月报_202004"));

    // The chooser's .xls becomes .xlsx, as for the category export.
    const ExportOutcome written = runExport(job, [&](const QString& name) { return m_dir.filePath(name + ".xls"); });
    ASSERT_EQ(written.status, ExportStatus::Written);
    EXPECT_EQ(written.message, systemMessage(QStringLiteral("报税月报导出成功!")));
    EXPECT_EQ(readWorkbook(written.path).sheets.size(), 3);

    // The monthly writer reports its own failures with the error's number and description.
    const ExportOutcome failed = runExport(job, [](const QString&) { return QStringLiteral("/sys/月报"); });
    EXPECT_EQ(failed.status, ExportStatus::Failed);
    ASSERT_TRUE(failed.message.has_value());
    EXPECT_TRUE(failed.message->text.startsWith(QStringLiteral("错误码: "))) << failed.message->text.toStdString();
    EXPECT_TRUE(failed.message->text.contains(QStringLiteral(" 错误描述: ")));
}

// A cancel reaches the writer through its progress: the writing stops at once and leaves no
// file, neither the workbook nor its temporary file, and no earlier workbook is touched.
struct CancelCase {
    std::string_view name;
    // Progress values run up to the row count, so 0 cancels before any row and 40 cancels among
    // the last progress calls of the 40 sample rows plus totals.
    int cancelAt;   // the first progress value that cancels
};
const CancelCase kCancelCases[] = {{"at_the_start", 0}, {"after_three_rows", 3}, {"at_the_last_row", 40}};

class ExportJobCancel : public ExportJobTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ExportJobCancel, ACancelledWriterLeavesNoFile)
{
    m_rows = sampleRows(TicketCategory::Invoiced, 40);
    // An earlier workbook at the target path must survive the cancel byte for byte.
    const QString earlier = m_dir.filePath(QStringLiteral("报表.xlsx"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();
    int calls = 0;
    const ExportJob job = categoryJob([&](int value, int) {
        ++calls;
        if (value >= GetParam().cancelAt)
            throw Cancelled();
    });
    // An empty ended means the chooser gave a path and the writing should go on.
    const ExportStart start = beginExport(job, [&](const QString&) { return m_dir.filePath(QStringLiteral("报表")); });
    ASSERT_FALSE(start.ended.has_value());
    EXPECT_THROW(writeExport(job, start.path), Cancelled);
    EXPECT_GT(calls, 0);
    // Only the earlier workbook is left: no new workbook and no temporary file.
    EXPECT_EQ(filesIn(m_dir.path()), QStringList{QStringLiteral("报表.xlsx")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportJobCancel, ::testing::ValuesIn(kCancelCases), CaseNamed());

// A cancel that comes after the last row, while the workbook is closed and read back, still
// comes before the workbook replaces the earlier one: it wins, and nothing is left.
TEST_F(ExportJobTest, ACancelAfterTheLastRowKeepsTheEarlierWorkbook)
{
    m_rows = sampleRows(TicketCategory::Invoiced, 40);
    const QString earlier = m_dir.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFileBytes(earlier, "earlier"));
    CancelToken token;
    const ExportJob job = categoryJob([&](int value, int maximum) {
        // value equals maximum only on the last progress call, after every row is written.
        if (value == maximum)
            token.cancel();   // the last row is written; the writer goes on to close the workbook
    });
    const ExportStart start = beginExport(job, [&](const QString&) { return earlier; });
    ASSERT_FALSE(start.ended.has_value());
    // The token passed to writeExport is checked again after the rows, so the late cancel still
    // throws Cancelled.
    EXPECT_THROW(writeExport(job, start.path, &token), Cancelled);
    EXPECT_EQ(filesIn(m_dir.path()), QStringList{QStringLiteral("报表.xlsx")});
    EXPECT_EQ(fileBytes(earlier), QByteArray("earlier"));
}

struct TargetModeCase {
    std::string_view name;
    QFileDevice::Permissions mode;   // of the earlier workbook
    bool readOnly;
};
constexpr QFileDevice::Permissions kReadAll = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const TargetModeCase kTargetModeCases[] = {
    {"read_only", kReadAll, true},
    {"owner_only", QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
    {"group_reads", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup, false},
    {"everyone_writes", kReadAll | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther, false},
};

class ExportTargetMode : public ExportJobTest, public ::testing::WithParamInterface<TargetModeCase> {
protected:
    // Keeps only the nine owner, group and other bits, dropping the bits QFileInfo reports for the
    // current user, so the mode compares equal whoever runs the test.
    static QFileDevice::Permissions modeOf(const QString& path)
    {
        constexpr QFileDevice::Permissions bits = kReadAll | QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                | QFileDevice::WriteOther | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                | QFileDevice::ExeOther;
        return QFileInfo(path).permissions() & bits;
    }
};

// A read-only workbook is refused and kept, whoever runs the program; any other keeps its
// permission bits when the new workbook takes its place.
TEST_P(ExportTargetMode, ARefusedReadOnlyTargetOrTheTargetsPermissionsKept)
{
    const TargetModeCase& c = GetParam();
    const QString target = m_dir.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFileBytes(target, "earlier"));
    ASSERT_TRUE(QFile::setPermissions(target, c.mode));
    // The chooser returns the earlier workbook itself as the target.
    const ExportOutcome outcome = runExport(categoryJob(), [&](const QString&) { return target; });
    // The mode is unchanged in every case: a refused target keeps its own, and a replaced one
    // hands it to the new workbook.
    EXPECT_EQ(modeOf(target), c.mode);
    EXPECT_EQ(filesIn(m_dir.path()), QStringList{QStringLiteral("报表.xlsx")});
    if (c.readOnly) {
        EXPECT_EQ(outcome.status, ExportStatus::Failed);
        EXPECT_EQ(outcome.message, systemMessage(QStringLiteral("导出失败：文件只读")));
        EXPECT_EQ(fileBytes(target), QByteArray("earlier"));
    } else {
        ASSERT_EQ(outcome.status, ExportStatus::Written) << outcome.message->text.toStdString();
        EXPECT_EQ(readWorkbook(target).sheets.size(), 1);
    }
    // Gives the owner write permission back so the temporary folder can be removed.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportTargetMode, ::testing::ValuesIn(kTargetModeCases), CaseNamed());

// The windows write the workbook on a job of their own: the writer's failure keeps its kind and
// number there, and each export tells it in its own words, the filed report's with the number.
struct JobFailureWordsCase {
    std::string_view name;
    bool monthly;
    QString words;
};
// The monthly words carry the error number, here QFileDevice::PermissionsError as an int; the
// category words do not.
const JobFailureWordsCase kJobFailureWordsCases[] = {
    {"category", false, QStringLiteral("导出失败：文件只读")},
    {"monthly", true, QStringLiteral("错误码: %1 错误描述: 文件只读").arg(int(QFileDevice::PermissionsError))},
};

class ExportOnAJob : public ExportJobTest, public ::testing::WithParamInterface<JobFailureWordsCase> {};

TEST_P(ExportOnAJob, TheWritersFailureIsToldInTheExportsOwnWords)
{
    const JobFailureWordsCase& c = GetParam();
    const QString target = m_dir.filePath(QStringLiteral("报表.xlsx"));
    ASSERT_TRUE(writeFileBytes(target, "earlier"));
    // Read-only for everyone, so the write is refused.
    ASSERT_TRUE(QFile::setPermissions(target, kReadAll));
    const ExportJob job = c.monthly ? monthlyJob() : categoryJob();
    BackgroundJob worker;
    // The job writes with the worker's cancel token, as the windows do, and its failure is
    // captured as the worker's error.
    worker.start([&] { job.write(target, &worker.token()); });
    worker.wait();
    ASSERT_TRUE(worker.error().has_value());
    // The error keeps its Workbook kind after crossing the worker.
    EXPECT_EQ(worker.error()->kind(), ErrorKind::Workbook);
    const ExportOutcome outcome = failedExport(job, *worker.error());
    EXPECT_EQ(outcome.status, ExportStatus::Failed);
    EXPECT_EQ(outcome.message, systemMessage(c.words)) << outcome.message->text.toStdString();
    // The refused write leaves the earlier bytes in place.
    EXPECT_EQ(fileBytes(target), QByteArray("earlier"));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportOnAJob, ::testing::ValuesIn(kJobFailureWordsCases), CaseNamed());

TEST(ExportJob, ACancelledExportSaysSo)
{
    // Gives the same message as a cancelled dialog in ACancelledDialogIsNotAFailure.
    EXPECT_EQ(cancelledExport().message, systemMessage(QStringLiteral("您取消了导出操作！")));
    EXPECT_EQ(cancelledExport().status, ExportStatus::Cancelled);
}

} // namespace
