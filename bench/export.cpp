// The category workbook end to end (rows read from SQLite, workbook written and in place) for a
// 25,000-row and a 100,000-row (4 sheets) invoiced list, against the same job in Python (sqlite3
// and XlsxWriter, the same layout), and the memory the writer adds to the rows in memory.
#include "BenchSupport.h"

#include "export/CategoryWorkbook.h"
#include "filing/CategoryCells.h"
#include "filing/CategoryQuery.h"
#include "filing/Paging.h"
#include "grid/GridModel.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <ctime>
#include <xlsxwriter.h>

namespace {

// Name of the table that rowsDatabase creates in its copy of the demo database; readRows and the
// Python job both read their rows from it.
const QString kRowsTable = QStringLiteral("导出行");
// The order here is the order of the values everywhere: rowsDatabase inserts nine texts, four
// amounts and ID in this order, readRows reads them back by position, and the Python job selects
// the same first thirteen columns without ID.
const QString kColumns = QStringLiteral("入库单编号, 票据编号, 开票日期, 收款日期, 付款人, 项目, 内换日期, "
                                        "对应调换票据入库单, 内换票据编号, 金额, 税率, 税额, 收入, ID");
// rowsDatabase stores kMaxRows − 1 = 99,999 data rows, and readRows appends the totals row, so the
// largest list holds exactly 100,000 rows.
constexpr int kMaxRows = 100000;   // totals row included

// The same job in Python: read the rows with sqlite3, write the same layout with XlsxWriter in
// its constant-memory mode; prints its own time (interpreter start left out) and peak memory.
const char* const kPythonJob = R"PY(
import datetime, json, re, resource, sqlite3, sys, time
import xlsxwriter

db_path, out_path, count, page_size, job = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), json.loads(sys.argv[5])
start, cpu_start = time.perf_counter(), time.process_time()
connection = sqlite3.connect(db_path)
rows = connection.execute(
    'Select 入库单编号, 票据编号, 开票日期, 收款日期, 付款人, 项目, 内换日期, 对应调换票据入库单, 内换票据编号, '
    '金额, 税率, 税额, 收入 From 导出行 Where 序 <= ? Order by 序', (count - 1,)).fetchall()
rows = [list(r[:9]) + [float(v or 0) for v in r[9:]] for r in rows]
totals = ['合计'] + [''] * 8 + [round(sum(r[9] for r in rows), 2), 0.0,
                               round(sum(r[11] for r in rows), 2), round(sum(r[12] for r in rows), 2)]
rows.append(totals)

number = re.compile(r'^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$')
iso = re.compile(r'^\d{4}-\d{2}-\d{2}$')
book = xlsxwriter.Workbook(out_path, {'constant_memory': True})
font = '微软雅黑'
def fmt(**k):
    return book.add_format(dict(font_name=font, **k))
title_row, title = fmt(bold=True), fmt(bold=True, align='center')
body_row, left = fmt(font_size=10), fmt(font_size=10, align='left')
fill = dict(bg_color='#C0C0FF', pattern=1)
header_row, header = fmt(font_size=10, align='center', **fill), fmt(font_size=10, align='center', border=1, **fill)
plain, centre = fmt(font_size=10, border=1), fmt(font_size=10, border=1, align='center')
date = fmt(font_size=10, border=1, align='center', num_format='yyyy-mm-dd')
money = fmt(font_size=10, border=1, align='right', num_format='#0.00')

def write_date(sheet, r, c, text):
    if not text:
        return sheet.write_blank(r, c, None, date)
    if iso.match(text):
        try:
            return sheet.write_datetime(r, c, datetime.datetime.strptime(text, '%Y-%m-%d'), date)
        except ValueError:
            pass
    sheet.write_string(r, c, text, date)

def write_entered(sheet, r, c, text):
    if not text:
        sheet.write_blank(r, c, None, plain)
    elif number.match(text):
        sheet.write_number(r, c, float(text), plain)
    elif iso.match(text):
        write_date(sheet, r, c, text)
    else:
        sheet.write_string(r, c, text, plain)

def write_text(sheet, r, c, text):
    if text:
        sheet.write_string(r, c, text, plain)
    else:
        sheet.write_blank(r, c, None, plain)

pages = (len(rows) + page_size - 1) // page_size
for p in range(pages):
    sheet = book.add_worksheet('已开票 第%d页' % (p + 1))
    page = rows[p * page_size:(p + 1) * page_size]
    for c, width in enumerate(job['widths']):
        sheet.set_column(c, c, width)
    sheet.set_row(0, None, title_row)
    sheet.merge_range(0, 0, 0, 13, '%s (第%02d页 共%02d页)' % (job['title'], p + 1, pages), title)
    sheet.set_row(1, None, body_row)
    sheet.merge_range(1, 0, 1, 3, ' 报表日期：%s ' % job['date'], left)
    sheet.set_row(2, None, body_row)
    sheet.merge_range(2, 0, 2, 3, ' 开票' + job['department'], left)
    sheet.set_row(3, None, header_row)
    for c, text in enumerate(job['headers']):
        sheet.write_string(3, c, text, header)
    for k, row in enumerate(page):
        r = 4 + k
        sheet.set_row(r, None, body_row)
        sheet.write_number(r, 0, p * page_size + k + 1, centre)
        write_text(sheet, r, 1, row[0])
        write_text(sheet, r, 2, row[1])
        write_date(sheet, r, 3, row[2])
        write_date(sheet, r, 4, row[3])
        write_entered(sheet, r, 5, (row[4] or '').replace('\r\n', ''))
        write_entered(sheet, r, 6, row[5] or '')
        write_date(sheet, r, 7, row[6])
        write_text(sheet, r, 8, row[7])
        write_text(sheet, r, 9, row[8])
        for c in range(10, 14):
            sheet.write_number(r, c, row[c - 1], money)
    last = 4 + len(page)
    sheet.ignore_errors({'number_stored_as_text': 'B5:B%d C5:C%d I5:I%d J5:J%d' % (last, last, last, last)})
book.close()
print(json.dumps({'ms': (time.perf_counter() - start) * 1000, 'cpuMs': (time.process_time() - cpu_start) * 1000,
                  'peakKb': resource.getrusage(resource.RUSAGE_SELF).ru_maxrss}))
)PY";


// A table of kMaxRows − 1 invoiced list rows, the real rows of a demo month repeated, beside
// the demo data in a copy of the demo database (made once, kept in the benchmark cache).
QString rowsDatabase()
{
    // The hot department's extra receipts fill the month whose invoiced rows get repeated. The
    // rows file's name carries none of these options, so an existing export-rows file is returned
    // as it is.
    DemoOptions options;
    options.receipts = 20000;
    options.seed = 7;
    options.endMonth = QStringLiteral("202410");
    options.hot = 20000;
    const QString demo = bench::demoDatabase(QStringLiteral("export"), options);
    const QString path = QFileInfo(demo).absolutePath() + QStringLiteral("/export-rows.sqlite");
    if (QFileInfo::exists(path))
        return path;

    // Built in a scratch copy and renamed to its final path only after the commit, so a build that
    // stops midway leaves nothing at that path. The next run then rebuilds, and scratchCopy first
    // removes the old copy.
    const QString partial = bench::scratchCopy(demo, QStringLiteral("export-rows"));
    {
        // Opened in an inner scope so that the connection is closed before the file is renamed
        // below.
        auto db = bench::openDatabase(partial);
        Criteria criteria;
        criteria.year = QStringLiteral("2024");
        criteria.month = QStringLiteral("10");
        criteria.deptCode = demo::hotDept;
        // Every configured receipt type name is put in the criteria, read straight from the table.
        Rows types = db->select(SqlText(QStringLiteral("Select 票据类型名称 From 票据类型报税")));
        while (types.next())
            criteria.typeNames << types.value(0).toString();
        const CategoryRows found = queryCategory(*db, criteria, TicketCategory::Invoiced, QueryMode::Pending);
        // Stops here on an empty month, before the modulo below divides by zero.
        if (found.dataRowCount() == 0)
            qFatal("the demo month has no invoiced rows");
        bench::note(QStringLiteral("%1 invoiced rows in the demo month, repeated to %2").arg(found.dataRowCount()).arg(kMaxRows - 1));

        // Amounts are kept as TEXT, written from valueOf(...).toString(). ID and 序 are the only
        // integer columns, and 序 is the key that readRows and the Python job filter and sort on.
        db->execute(SqlText(QStringLiteral("Create Table %1 (序 INTEGER PRIMARY KEY, 入库单编号 TEXT, 票据编号 TEXT, "
                                           "开票日期 TEXT, 收款日期 TEXT, 付款人 TEXT, 项目 TEXT, 内换日期 TEXT, "
                                           "对应调换票据入库单 TEXT, 内换票据编号 TEXT, 金额 TEXT, 税率 TEXT, 税额 TEXT, "
                                           "收入 TEXT, ID INTEGER)").arg(kRowsTable)));
        // All 99,999 inserts go into one transaction, committed below. Without it, SQLite would
        // commit each statement on its own.
        Transaction transaction(*db);
        for (int i = 0; i < kMaxRows - 1; ++i) {
            // The month's rows are cycled. With 4,000 found rows, i = 4,000 takes rows[0] again
            // and i = 4,001 takes rows[1].
            const ListRow& row = found.rows[std::size_t(i % found.dataRowCount())];
            // 序 runs from 1 to 99,999, so a query for 序 <= n reads the first n of them in
            // insertion order.
            SqlText insert(QStringLiteral("Insert Into %1 (序, %2) Values (").arg(kRowsTable, kColumns));
            insert.integer(i + 1);
            for (const QString* text : {&row.batchNo, &row.receiptNo, &row.issuedOn, &row.paidOn, &row.payer, &row.item,
                                        &row.exchangedOn, &row.exchangeBatchNo, &row.exchangeReceiptNo})
                insert.sql(QStringLiteral(", ")).text(*text);
            for (const std::optional<Money>* money : {&row.amount, &row.rate, &row.tax, &row.income})
                insert.sql(QStringLiteral(", ")).text(valueOf(*money).toString());
            insert.sql(QStringLiteral(", ")).integer(row.receiptId).sql(QStringLiteral(")"));
            db->execute(insert);
        }
        transaction.commit();
    }
    // The final name only appears once the table is complete.
    QFile::rename(partial, path);
    return path;
}

// The rows as the statistics run holds them: rowCount − 1 data rows and the totals row.
CategoryRows readRows(Database& db, int rowCount)
{
    CategoryRows list;
    list.category = TicketCategory::Invoiced;
    list.rows.reserve(std::size_t(rowCount));
    // For rowCount 25,000 this reads 序 <= 24,999, which is 24,999 data rows; the totals row added
    // below brings the list to 25,000.
    Rows rows = db.select(SqlText(QStringLiteral("Select %1 From %2 Where 序 <= ").arg(kColumns, kRowsTable))
                              .integer(rowCount - 1)
                              .sql(QStringLiteral(" Order by 序")));
    while (rows.next()) {
        ListRow row;
        // The column index follows kColumns: positions 0–8 are texts, 9–12 are amounts, and 13 is
        // ID.
        int column = 0;
        for (QString* text : {&row.batchNo, &row.receiptNo, &row.issuedOn, &row.paidOn, &row.payer, &row.item,
                              &row.exchangedOn, &row.exchangeBatchNo, &row.exchangeReceiptNo})
            *text = rows.value(column++).toString();
        for (std::optional<Money>* money : {&row.amount, &row.rate, &row.tax, &row.income})
            *money = Money::fromVariant(rows.value(column++));
        row.receiptId = rows.value(column).toLongLong();
        list.rows.push_back(std::move(row));
    }
    // Appends the totals row after the data rows, as the statistics run's lists end.
    closeWithTotals(list.rows);
    return list;
}

// Reads a /proc/self/status line such as "VmRSS:" (the colon is part of the field) and returns its
// number, which the kernel gives in kB. Returns 0 when the file cannot be opened or has no such
// line.
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Lets the peak resident memory start again from the present one.
void resetPeakMemory()
{
    // If the file cannot be opened, the peak is left as it was, so the figure then also covers
    // memory the process used earlier.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The floor: the same rows handed straight to libxlsxwriter, one sheet per page, one format per
// column and no report layout, so that what our writer adds on top of the library shows.
double bareLibraryMs(const CategoryRows& rows, int pageSize, const QString& out)
{
    QElapsedTimer clock;
    clock.start();
    // Constant-memory mode makes libxlsxwriter write each row out as it goes, so rows must come in
    // increasing order within a sheet, as the loop below writes them.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(out).constData(), &options);
    lxw_format* text = workbook_add_format(workbook);
    format_set_border(text, LXW_BORDER_THIN);
    lxw_format* date = workbook_add_format(workbook);
    format_set_border(date, LXW_BORDER_THIN);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* money = workbook_add_format(workbook);
    format_set_border(money, LXW_BORDER_THIN);
    format_set_num_format(money, "#0.00");
    lxw_worksheet* sheet = nullptr;
    // A new sheet starts every pageSize rows. With a page size of 25,000, row i = 25,000 opens the
    // second sheet and lands at r = 4.
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        if (i % std::size_t(pageSize) == 0)
            sheet = workbook_add_worksheet(workbook, nullptr);
        const ListRow& row = rows.rows[i];
        // Rows 0–3 of each sheet stay empty, where the report puts its title, captions and header,
        // so that data rows sit at the same place.
        const auto r = lxw_row_t(4 + i % std::size_t(pageSize));
        // The row number is i + 1, so it keeps counting across sheets just as the report's first
        // column does.
        worksheet_write_number(sheet, r, 0, double(i + 1), text);
        lxw_col_t column = 1;
        for (const QString* value : {&row.batchNo, &row.receiptNo, &row.issuedOn, &row.paidOn, &row.payer, &row.item,
                                     &row.exchangedOn, &row.exchangeBatchNo, &row.exchangeReceiptNo}) {
            // Any text that parses as an ISO date becomes a date cell, whichever column it is in;
            // everything else is written as a string.
            const QDate day = QDate::fromString(*value, Qt::ISODate);
            if (day.isValid()) {
                lxw_datetime when{day.year(), day.month(), day.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, column++, &when, date);
            } else {
                worksheet_write_string(sheet, r, column++, value->toUtf8().constData(), text);
            }
        }
        for (const std::optional<Money>* value : {&row.amount, &row.rate, &row.tax, &row.income})
            worksheet_write_number(sheet, r, column++, valueOf(*value).toDouble(), money);
    }
    // Closing is what writes the file, so the time includes packaging, and a failure stops the
    // benchmark.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        qFatal("the bare library run failed");
    return double(clock.nsecsElapsed()) / 1e6;
}

struct PythonRun {
    double ms = 0;
    double cpuMs = 0;
    double peakMb = 0;
};

// The row count, the page size and the layout (widths, headers, captions, date) are handed over as
// command-line arguments. They arrive in the script as sys.argv[1] to sys.argv[5].
PythonRun runPython(const QString& rowsPath, const QString& out, int rowCount, const CategoryWorkbookInput& input)
{
    QJsonArray widths;
    // Widths are handed over already converted from twips with report::sheetColumnWidth, so the
    // script only passes them to set_column.
    for (int twips : input.columns.widthsTwips)
        widths.append(report::sheetColumnWidth(twips));
    const QJsonObject job{{QStringLiteral("widths"), widths},
                          {QStringLiteral("headers"), QJsonArray::fromStringList(input.columns.headers)},
                          {QStringLiteral("title"), input.titleCaption},
                          {QStringLiteral("department"), input.departmentCaption},
                          {QStringLiteral("date"), input.reportDate.toString(QStringLiteral("yyyy-MM-dd"))}};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kPythonJob), rowsPath, out, QString::number(rowCount),
                  QString::number(input.pageSize), QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact))});
    // Waits at most 600,000 ms (ten minutes). A timeout or a nonzero exit stops the benchmark and
    // prints the script's error output.
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        qFatal("the Python job failed: %s", python.readAllStandardError().constData());
    // The script prints one JSON object. Its peakKb is ru_maxrss, which Linux gives in KiB, so
    // dividing by 1024 gives MB.
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    return {result.value(QStringLiteral("ms")).toDouble(), result.value(QStringLiteral("cpuMs")).toDouble(),
            result.value(QStringLiteral("peakKb")).toDouble() / 1024.0};
}

// Fixed captions and a fixed report date give every run the same layout. The rows pointer is left
// for the caller to set.
CategoryWorkbookInput workbookInput(const GridModel& grid)
{
    CategoryWorkbookInput input;
    input.pageSize = kDefaultPageSize;
    input.titleCaption = QStringLiteral("2024年10月已开票税额");
    input.departmentCaption = QStringLiteral("部门：") + demo::hotDeptName;
    input.reportDeptName = demo::hotDeptName;
    input.columns = report::gridColumns(grid);
    input.reportDate = QDate(2024, 11, 5);
    return input;
}

// Processor time of the whole process, all threads together, in milliseconds.
double cpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// In a process of its own, so that no earlier round's freed memory hides the writer's: the
// resident memory with the rows read, and the peak the writing adds to it, in KiB.
int measureMemory(const QString& rowsPath, int rowCount, const QString& out)
{
    // Runs in the child started by memoryInOwnProcess.
    auto db = bench::openDatabase(rowsPath);
    const GridModel grid(categoryGridFormat(TicketCategory::Invoiced));
    CategoryWorkbookInput input = workbookInput(grid);
    const CategoryRows rows = readRows(*db, rowCount);
    input.rows = &rows;
    // The peak is reset after the rows are read, so VmHWM afterwards reflects only what writing
    // pushes above the present resident size.
    resetPeakMemory();
    const qint64 beforeKb = statusKb("VmRSS:");
    writeCategoryWorkbook(input, out);
    // Prints two KiB numbers: the resident size before writing, and the peak increase during it.
    // memoryInOwnProcess reads them by position.
    std::printf("%lld %lld\n", beforeKb, statusKb("VmHWM:") - beforeKb);
    return 0;
}

// Starts this same executable with exactly four arguments after its path, which is the
// five-argument "--memory" form that main checks first.
std::pair<double, double> memoryInOwnProcess(const QString& rowsPath, int rowCount, const QString& out)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), rowsPath, QString::number(rowCount), out});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the memory run failed: %s", child.readAllStandardError().constData());
    const QList<QByteArray> kb = child.readAllStandardOutput().trimmed().split(' ');
    // Both KiB figures are turned into MB; a missing value reads as 0.
    return {kb.value(0).toDouble() / 1024.0, kb.value(1).toDouble() / 1024.0};
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is built, since the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // In child mode, only the memory measure runs and nothing else.
    if (arguments.size() == 5 && arguments[1] == QStringLiteral("--memory"))
        return measureMemory(arguments[2], arguments[3].toInt(), arguments[4]);

    const QString rowsPath = rowsDatabase();
    auto db = bench::openDatabase(rowsPath);
    const QString folder = QFileInfo(rowsPath).absolutePath();
    const GridModel grid(categoryGridFormat(TicketCategory::Invoiced));

    // kMaxRows gives the 100,000-row case.
    for (int rowCount : {25000, kMaxRows}) {
        CategoryWorkbookInput input = workbookInput(grid);
        const QString out = QStringLiteral("%1/export-%2.xlsx").arg(folder).arg(rowCount);

        double readMs = 1e300;
        double cellsMs = 1e300;     // our cells handed to libxlsxwriter, which prints their XML
        double packageMs = 1e300;   // libxlsxwriter compressing the sheets into the file
        double ourCpuMs = 1e300;
        // The total is the best of three runs, but each part keeps its own best. The parts can
        // therefore come from different runs, and their sum need not equal ourMs.
        const double ourMs = bench::bestMs(3, [&] {
            const double cpuStart = cpuMs();
            QElapsedTimer clock;
            clock.start();
            const CategoryRows rows = readRows(*db, rowCount);
            const double read = double(clock.nsecsElapsed()) / 1e6;
            double lastRow = 0;
            input.rows = &rows;
            // Each call of the callback overwrites lastRow, so it ends holding the time of the
            // last call. That splits the write into cells (up to then) and packaging (from then
            // until close returns).
            writeCategoryWorkbook(input, out, [&](int, int) { lastRow = double(clock.nsecsElapsed()) / 1e6; });
            const double done = double(clock.nsecsElapsed()) / 1e6;
            readMs = std::min(readMs, read);
            cellsMs = std::min(cellsMs, lastRow - read);
            packageMs = std::min(packageMs, done - lastRow);
            ourCpuMs = std::min(ourCpuMs, cpuMs() - cpuStart);
        });
        double bareMs = 1e300;
        {
            // The rows are read once outside the timed loop, so the bare figure covers writing
            // only.
            const CategoryRows rows = readRows(*db, rowCount);
            for (int round = 0; round < 3; ++round)
                bareMs = std::min(bareMs, bareLibraryMs(rows, input.pageSize, folder + QStringLiteral("/export-bare.xlsx")));
        }
        // The peak starts at 0 and ends as the last round's value; only the two times keep their
        // best.
        PythonRun python{1e300, 1e300, 0};
        for (int round = 0; round < 3; ++round) {
            const PythonRun run = runPython(rowsPath, folder + QStringLiteral("/export-python.xlsx"), rowCount, input);
            python.ms = std::min(python.ms, run.ms);
            python.cpuMs = std::min(python.cpuMs, run.cpuMs);
            python.peakMb = run.peakMb;
        }
        // Measured in a separate process each time, with the same rows file and count.
        const auto [rowsMb, writerMb] = memoryInOwnProcess(rowsPath, rowCount, out);
        const int sheets = pageCountFor(rowCount, input.pageSize);

        bench::note(QStringLiteral("%1 rows, %2 sheets, %3 KiB: read + write %4 ms (read %5 ms; CPU %6 ms); Python "
                                   "sqlite3 + XlsxWriter %7 ms (CPU %8 ms, peak %9 MB)")
                        .arg(rowCount).arg(sheets).arg(QFileInfo(out).size() / 1024)
                        .arg(ourMs, 0, 'f', 0).arg(readMs, 0, 'f', 0).arg(ourCpuMs, 0, 'f', 0)
                        .arg(python.ms, 0, 'f', 0).arg(python.cpuMs, 0, 'f', 0).arg(python.peakMb, 0, 'f', 1));
        bench::note(QStringLiteral("%1 rows: read %2 ms, cells %3 ms, packaging %4 ms (best of three each)")
                        .arg(rowCount).arg(readMs, 0, 'f', 0).arg(cellsMs, 0, 'f', 0).arg(packageMs, 0, 'f', 0));
        // The ratio is our write time (cells plus packaging, without reading) over the bare
        // library's time on the same rows.
        bench::printFigure(QStringLiteral("export_writer_over_library_%1_rows").arg(rowCount), cellsMs + packageMs,
                           QStringLiteral("ms"), bareMs, (cellsMs + packageMs) / bareMs,
                           QStringLiteral("none: our write beside the same cells handed straight to libxlsxwriter "
                                          "(ratio = our time / the library's)"));
        bench::note(QStringLiteral("%1 rows: process %2 MB with the rows read; writing adds %3 MB at its peak")
                        .arg(rowCount).arg(rowsMb, 0, 'f', 1).arg(writerMb, 0, 'f', 1));
        bench::printFigure(QStringLiteral("export_invoiced_%1_rows").arg(rowCount), ourMs, QStringLiteral("ms"), python.ms,
                           python.ms / ourMs,
                           rowCount == 25000 ? QStringLiteral("< 1000 ms end to end and >= 5x faster than Python + XlsxWriter")
                                             : QStringLiteral(">= 5x faster than Python + XlsxWriter"));
        // The same comparison in processor time, which a busy machine disturbs less.
        bench::printFigure(QStringLiteral("export_invoiced_%1_rows_cpu").arg(rowCount), ourCpuMs, QStringLiteral("ms"),
                           python.cpuMs, python.cpuMs / ourCpuMs,
                           QStringLiteral(">= 5x less processor time than Python + XlsxWriter"));
        // The floor of 0.1 MB keeps the ratio finite: when the writer adds 0 MB, the Python peak
        // is divided by 0.1.
        bench::printFigure(QStringLiteral("export_writer_memory_%1_rows").arg(rowCount), writerMb, QStringLiteral("MB"),
                           python.peakMb, python.peakMb / std::max(writerMb, 0.1),
                           QStringLiteral("<= 16 MB added by the writer to the rows in memory, however many sheets"));
        // Each size's workbook is removed after its figures are printed; the Python and bare files
        // are reused and removed once at the end.
        QFile::remove(out);
    }
    QFile::remove(folder + QStringLiteral("/export-python.xlsx"));
    QFile::remove(folder + QStringLiteral("/export-bare.xlsx"));
    return 0;
}
