// Every kind of workbook the program writes opens in LibreOffice: converted headless, all files
// in one call, with a profile of its own (so it runs alone: RUN_SERIAL in tests/CMakeLists.txt).
#include "export/CategoryWorkbook.h"
#include "export/MonthlyWorkbook.h"
#include "export/SampleRows.h"
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty string, which the later ASSERT reports as missing output.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

CategoryWorkbookInput categoryInput(const CategoryRows& rows, int pageSize)
{
    // The input keeps only the address of rows, so rows must outlive it. Its columns come from the
    // grid format of the rows' category.
    const GridModel grid(categoryGridFormat(rows.category));
    CategoryWorkbookInput input;
    input.rows = &rows;
    input.pageSize = pageSize;
    // For example, "2020年04月" + the category term + "税额", the title the CSV check below expects on
    // the first line.
    input.titleCaption = QStringLiteral("2020年04月") + categoryTerm(rows.category) + QStringLiteral("税额");
    input.departmentCaption = QStringLiteral("部门：财务部");
    input.reportDeptName = QStringLiteral("财务部");
    input.columns = report::gridColumns(grid);
    input.reportDate = QDate(2020, 5, 6);
    return input;
}

QString findSoffice()
{
    // Empty when soffice is not on the PATH, which makes both tests skip.
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Converts files with soffice into out (one call, a profile of its own in dir); the log.
QString convert(const QString& soffice, const QString& filter, const QStringList& files, const QTemporaryDir& dir,
                const QString& out)
{
    QProcess process;
    // Merged channels put soffice's errors into the same log that the failure messages print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The profile is given as a file URL inside the temporary folder, so the conversion never
    // touches another LibreOffice profile.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    process.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                       QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                                       QStringLiteral("--outdir"), out}
                                + files);
    // Waits up to 300000 ms, five minutes, since all files go through one call.
    EXPECT_TRUE(process.waitForFinished(300000)) << "soffice did not finish";
    const QString log = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << log.toStdString();
    return log;
}

// The text of one page of a PDF (pdftotext of poppler-utils).
QString pdfPageText(const QString& pdf, int page)
{
    QProcess process;
    const QString number = QString::number(page);
    // The same number for -f and -l selects one page; "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's "Pages:" and "Page size:" lines.
QStringList pdfInfo(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
}

// Returns what follows the first line starting with key, trimmed, or an empty string when no line
// matches.
QString infoValue(const QStringList& info, const QString& key)
{
    for (const QString& line : info)
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed();
    return QString();
}

TEST(LibreOffice, AReportPrintsOnLandscapePagesWithEveryColumnTheHeaderAndThePageNumber)
{
    const QString soffice = findSoffice();
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils (pdfinfo) is not installed. "
                        "Install libreoffice-calc-nogui and poppler-utils to run this test.";
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("report.xlsx"));
    // pageSize 25000 keeps every row on one sheet, so any extra pages come from LibreOffice's
    // printing.
    const CategoryRows rows = sampleRows(TicketCategory::Invoiced, 81);   // 82 rows on one sheet
    writeCategoryWorkbook(categoryInput(rows, 25000), workbook);
    convert(soffice, QStringLiteral("pdf"), {workbook}, dir, dir.path());

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QStringList info = pdfInfo(pdf);
    const int pages = infoValue(info, QStringLiteral("Pages:")).toInt();
    // At least two pages are needed for the per-page checks to show that the title and header
    // repeat.
    ASSERT_GE(pages, 2) << info.join(QLatin1Char('\n')).toStdString();
    // The line reads like "width x height pts …", so after splitting on spaces, size[0] is the
    // width and size[2] the height, in points.
    const QStringList size = infoValue(info, QStringLiteral("Page size:")).split(QLatin1Char(' '));
    ASSERT_GE(size.size(), 3);
    EXPECT_NEAR(size[0].toDouble(), 841.9, 1.0) << "A4 landscape: the long side across";
    EXPECT_NEAR(size[2].toDouble(), 595.3, 1.0);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // pdftotext spaces the characters as it measures them: compare without blanks.
        const QString text = pdfPageText(pdf, page).remove(QRegularExpression(QStringLiteral("\\s")));
        // The one sheet is page 01 of 01 in the workbook's own title. Blanks are removed, so the
        // caption is matched without its spaces.
        EXPECT_TRUE(text.contains(QStringLiteral("(第01页共01页)"))) << "the title on every page";
        EXPECT_TRUE(text.contains(QStringLiteral("票据入库单"))) << "the header on every page";
        EXPECT_TRUE(text.contains(QStringLiteral("收入"))) << "the last column on the same page width";
        // The printed page number against the PDF's page count, for example 打印页2/3 on the second
        // of three pages.
        EXPECT_TRUE(text.contains(QStringLiteral("打印页%1/%2").arg(page).arg(pages))) << text.toStdString();
    }
}

TEST(LibreOffice, OpensEveryWorkbookTheProgramWrites)
{
    const QString soffice = findSoffice();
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
        // Two data rows plus the totals row with a page size of 2 make two sheets. That is why the
        // expected captions read 第01页 共02页.
        writeCategoryWorkbook(categoryInput(rows, 2), path);   // two pages
        files << path;
    }
    CategoryLists lists;
    // Only the uninvoiced list gets a data row; the other categories are left without one.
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

    const QString log = convert(soffice, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), files, dir, out);
    // Stops here if the conversion failed, since every CSV check below would fail after it.
    ASSERT_FALSE(HasFailure());

    // The first sheet of each file, as LibreOffice read it.
    const QStringList expected = {
        QStringLiteral("2020年04月未开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月已开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月补开票税额 (第01页 共02页)"),
        QStringLiteral("2020年04月未开票税额"),
    };
    for (int i = 0; i < files.size(); ++i) {
        // soffice names each CSV after its input's base name in the out folder, which keeps it in
        // the same order as files.
        const QString csv = out + QLatin1Char('/') + QFileInfo(files[i]).completeBaseName() + QStringLiteral(".csv");
        SCOPED_TRACE(csv.toStdString());
        const QString text = readText(csv);
        ASSERT_FALSE(text.isEmpty()) << log.toStdString();
        EXPECT_TRUE(text.startsWith(expected[i])) << text.toStdString();
        // Values from sampleRows' first data row: batch number 00123 with its leading zeros, issue
        // date 2020-04-01, and 10600 cents shown as 106.00.
        EXPECT_TRUE(text.contains(QStringLiteral("00123"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2020-04-01"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("106.00"))) << text.toStdString();
    }
}

} // namespace
