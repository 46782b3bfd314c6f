// The statistics window with a 25,000-row page: the time from the rows' arrival to the page
// painted in the window, against the same cells in a QTableWidget (one item per cell); and
// how many rows a scroll makes the view read, against the rows it shows.
#include "BenchSupport.h"

#include "filing/CategoryCells.h"
#include "pages/PageModel.h"
#include "pages/StatisticsRun.h"
#include "session/SessionInfo.h"
#include "grid/GridModel.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/StatisticsWindow.h"

#include <QApplication>
#include <QIdentityProxyModel>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>

namespace {

// Notes every row the view reads, to show that painting reads only what is on screen.
class RowCounter : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        touched.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }
    mutable QSet<int> touched;
};

// A full page of the rows a month of a busy department gives: data rows and the totals row.
CategoryRows fullPage()
{
    const QString payers[] = {QStringLiteral("Harrowgate物业服务中心"), QStringLiteral("王芳"), QStringLiteral("李强"),
                              QStringLiteral("Ostrel广场商户管理委员会")};
    const QString items[] = {QStringLiteral("物业管理费"), QStringLiteral("停车费"), QStringLiteral("水费")};
    CategoryRows rows;
    rows.category = TicketCategory::Uninvoiced;
    for (int i = 0; i + 1 < kDefaultPageSize; ++i) {
        ListRow row;
        row.batchNo = QStringLiteral("RK2024%1").arg(10000 + i / 50);
        row.receiptNo = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        row.issuedOn = QStringLiteral("2024-10-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        row.paidOn = row.issuedOn;
        row.payer = payers[i % 4];
        row.item = items[i % 3];
        row.amount = Money::fromCents(10000 + i % 9000);
        row.rate = Money::fromCents(6);
        row.tax = Money::fromCents((10000 + i % 9000) * 6 / 106);
        row.income = *row.amount - *row.tax;
        row.receiptId = i + 1;
        rows.rows.push_back(row);
    }
    closeWithTotals(rows.rows);
    return rows;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Rows arrive; the page is written into the window's grid and painted.
double windowShowsPage(QWidget& window, PageModel& pages, QAbstractItemView& view, const CategoryRows& rows)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        CategoryRows arriving = rows;
        QElapsedTimer timer;
        timer.start();
        pages.setRows(std::move(arriving));
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        best = std::min(best, msSince(timer));
    }
    return best;
}

double tableWidgetShowsPage(const CategoryRows& rows, const QSize& size)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QTableWidget table;
        table.resize(size);
        table.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        table.setColumnCount(12);
        table.setRowCount(int(rows.rows.size()));
        for (int row = 0; row < int(rows.rows.size()); ++row) {
            const QStringList cells = categoryCells(rows.rows[std::size_t(row)], row + 1, TicketCategory::Uninvoiced, QueryMode::Pending);
            for (int column = 0; column < cells.size(); ++column)
                table.setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        QCoreApplication::processEvents();
        table.viewport()->repaint();
        best = std::min(best, msSince(timer));
    }
    return best;
}

// The most rows one scroll step reads, and the most rows the viewport shows at once.
std::pair<int, int> rowsTouchedByScrolling(QTableView& view, RowCounter& counter)
{
    int mostTouched = 0;
    int mostShown = 0;
    QScrollBar* bar = view.verticalScrollBar();
    for (int step = 1; step <= 40; ++step) {
        counter.touched.clear();
        bar->setValue(bar->maximum() * step / 40);
        view.viewport()->repaint();
        const int first = view.rowAt(0);
        int last = view.rowAt(view.viewport()->height() - 1);
        if (last < 0)
            last = view.model()->rowCount() - 1;
        mostShown = std::max(mostShown, last - first + 1);
        mostTouched = std::max(mostTouched, int(counter.touched.size()));
    }
    return {mostTouched, mostShown};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window loads its criteria from a small demo database; the page arrives whole.
    DemoOptions options;
    options.receipts = 500;
    const QString database = bench::demoDatabase(QStringLiteral("window"), options);
    const auto db = bench::openDatabase(database);
    const CategoryRows rows = fullPage();

    Prompts prompts;
    SessionInfo session;
    StatisticsWindow window(*db, session, prompts);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    auto* view = window.findChild<GridView*>(QStringLiteral("MSFlexGrid1"));
    RowCounter counter;
    counter.setSourceModel(&view->gridModel());
    view->setModel(&counter);
    view->setScale(TwipsScale::of(*view));

    PageModel& pages = window.statistics().pages(TicketCategory::Uninvoiced);
    const double windowMs = windowShowsPage(window, pages, *view, rows);
    const int touchedByFirstPaint = int(counter.touched.size());
    const double widgetMs = tableWidgetShowsPage(rows, view->size());
    const auto [touched, shown] = rowsTouchedByScrolling(*view, counter);

    bench::note(QStringLiteral("statistics window, page of %1 rows: shown in %2 ms (first paint read %3 rows); "
                               "QTableWidget with one item per cell: %4 ms")
                    .arg(rows.rows.size()).arg(windowMs, 0, 'f', 1).arg(touchedByFirstPaint).arg(widgetMs, 0, 'f', 1));
    bench::note(QStringLiteral("scrolling in 40 steps: at most %1 rows read per step, at most %2 rows on screen")
                    .arg(touched).arg(shown));
    bench::printFigure(QStringLiteral("window_page_shown_25000_rows"), windowMs, QStringLiteral("ms"), widgetMs,
                       widgetMs / windowMs,
                       QStringLiteral("< 300 ms from the rows' arrival to the painted page (ratio = speed-up over one item per cell)"));
    bench::printFigure(QStringLiteral("window_scroll_rows_read"), touched, QStringLiteral("rows"), shown,
                       double(touched) / shown, QStringLiteral("ratio <= 1: a scroll reads only the rows on screen"));
    return 0;
}
