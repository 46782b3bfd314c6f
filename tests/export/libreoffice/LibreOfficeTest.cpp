// Every kind of workbook the program writes opens in LibreOffice: converted headless, all files
// in one call, with a profile of its own (so it runs alone: RUN_SERIAL in tests/CMakeLists.txt).
#include "export/CategoryWorkbook.h"
#include "export/MonthlyWorkbook.h"
#include "export/SampleRows.h"
#include "filing/CategoryGrid.h"
#include "grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

CategoryWorkbookInput categoryInput(const CategoryRows& rows, int pageSize)
{
    const GridModel grid(categoryGridFormat(rows.category));
    CategoryWorkbookInput input;
    input.rows = &rows;
    input.pageSize = pageSize;
    input.titleCaption = QStringLiteral("2020年04月") + categoryTerm(rows.category) + QStringLiteral("税额");
    input.departmentCaption = QStringLiteral("部门：财务部");
    input.reportDeptName = QStringLiteral("财务部");
    input.columns = report::gridColumns(grid);
    input.reportDate = QDate(2020, 5, 6);
    return input;
}

TEST(LibreOffice, OpensEveryWorkbookTheProgramWrites)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbooks were not opened in it. "
                        "Install libreoffice-calc-nogui to run this test.";

    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));

    QStringList files;
    for (TicketCategory category : kAllCategories) {
        const CategoryRows rows = sampleRows(category, 2);
        const QString path = QStringLiteral("%1/category%2.xlsx").arg(in).arg(int(category));
        writeCategoryWorkbook(categoryInput(rows, 2), path);   // two pages
        files << path;
    }
    CategoryLists lists;
    lists[TicketCategory::Uninvoiced] = sampleRows(TicketCategory::Uninvoiced, 1);   // two empty categories
    MonthlyWorkbookInput monthly;
    for (TicketCategory category : kAllCategories) {
        monthly.lists[std::size_t(category)] = &lists[category];
        monthly.columns[std::size_t(category)] = report::gridColumns(GridModel(categoryGridFormat(category)));
    }
    monthly.titles = {QStringLiteral("2020年04月未开票税额"), QStringLiteral("2020年04月已开票税额"),
                      QStringLiteral("2020年04月补开票税额")};
    monthly.departmentCaption = QStringLiteral("部门：财务部");
    monthly.lastFiledDate = QStringLiteral("2020-05-03");
    monthly.today = QDate(2020, 5, 6);
    files << in + QStringLiteral("/monthly.xlsx");
    writeMonthlyWorkbook(monthly, files.last());

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    process.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                       QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                       QStringLiteral("--outdir"), out}
                                + files);
    ASSERT_TRUE(process.waitForFinished(300000)) << "soffice did not finish";
    const QString log = QString::fromUtf8(process.readAll());
    ASSERT_EQ(process.exitCode(), 0) << log.toStdString();

    // The first sheet of each file, as LibreOffice read it.
    const QStringList expected = {
        QStringLiteral("2020年04月未开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月已开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月补开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月未开票税额"),
    };
    for (int i = 0; i < files.size(); ++i) {
        const QString csv = out + QLatin1Char('/') + QFileInfo(files[i]).completeBaseName() + QStringLiteral(".csv");
        SCOPED_TRACE(csv.toStdString());
        const QString text = readText(csv);
        ASSERT_FALSE(text.isEmpty()) << log.toStdString();
        EXPECT_TRUE(text.startsWith(expected[i])) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("00123"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2020-04-01"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("106.00"))) << text.toStdString();
    }
}

} // namespace
