#include "ui/FilingStatusWindow.h"

#include "db/Database.h"
#include "ui/MonthRangeBar.h"
#include "ui/Prompts.h"
#include "ui/ResultWindow.h"
#include "ui/WaitCursor.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kDeptColumn = 0;

QString monthHeader(const QString& period)
{
    return period.left(4) + QLatin1Char('-') + period.mid(4);
}

} // namespace

QColor filingStateColour(FilingState state)
{
    switch (state) {
    case FilingState::Filed:
        return QColor(198, 239, 206);
    case FilingState::Partly:
        return QColor(255, 235, 156);
    case FilingState::Unfiled:
        return QColor(255, 199, 206);
    case FilingState::Empty:
        break;
    }
    return QColor();
}

QString statusCellToolTip(const StatusCell& cell)
{
    if (cell.state() == FilingState::Empty)
        return QStringLiteral("本月没有含税票据");
    QString text = QStringLiteral("含税票据 %1 张，已报 %2 张\n税额 %3，已报 %4")
                       .arg(cell.receipts).arg(cell.filed).arg(cell.tax.toString(), cell.filedTax.toString());
    if (!cell.lastFiledOn.isEmpty())
        text += QStringLiteral("\n最后报税：%1 %2").arg(cell.lastFiler, cell.lastFiledOn);
    return text;
}

FilingStatusWindow::FilingStatusWindow(Database& db, Prompts& prompts, StatisticsOpener openStatistics,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_prompts(prompts), m_openStatistics(std::move(openStatistics)),
      m_range(new MonthRangeBar(this)), m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("frm报税进度"));
    setWindowTitle(QStringLiteral("报税进度"));
    auto* refreshButton = new QPushButton(QStringLiteral("刷新"), this);
    refreshButton->setObjectName(QStringLiteral("CommandRefresh"));
    m_grid->setObjectName(QStringLiteral("GridStatus"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(m_range);
    criteria->addWidget(refreshButton);
    criteria->addStretch(1);
    criteria->addWidget(new QLabel(QStringLiteral("已报：全部报税  部分：部分报税  待报：均未报税  双击打开报税统计"), this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(m_grid, 1);
    resize(1100, 640);

    connect(refreshButton, &QPushButton::clicked, this, &FilingStatusWindow::refresh);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &FilingStatusWindow::openCell);
    setRange(defaultStatusRange(QDate::currentDate()));
}

void FilingStatusWindow::setRange(const StatusRange& range)
{
    m_range->setRange(range);
    refresh();
}

void FilingStatusWindow::refresh()
{
    const std::optional<StatusRange> range = m_range->range();
    if (!range)
        return;
    const bool loaded = tellFailures(m_prompts, this, [&] {
        const WaitCursor hourglass;
        m_board = loadFilingStatus(m_db, *range);
    });
    if (!loaded)
        m_board = {};
    showBoard();
}

void FilingStatusWindow::showBoard()
{
    m_grid->clear();
    m_grid->setColumnCount(int(m_board.periods.size()) + 1);
    m_grid->setRowCount(int(m_board.rows.size()));
    QStringList headers{QStringLiteral("部门")};
    for (const QString& period : m_board.periods)
        headers << monthHeader(period);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < int(m_board.rows.size()); ++r) {
        const StatusRow& row = m_board.rows[std::size_t(r)];
        m_grid->setItem(r, kDeptColumn, new QTableWidgetItem(row.deptCode + QLatin1Char(' ') + row.deptName));
        for (int c = 0; c < int(row.cells.size()); ++c) {
            const StatusCell& cell = row.cells[std::size_t(c)];
            auto* item = new QTableWidgetItem(filingStateText(cell.state()));
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(statusCellToolTip(cell));
            if (const QColor colour = filingStateColour(cell.state()); colour.isValid())
                item->setBackground(colour);
            m_grid->setItem(r, c + 1, item);
        }
    }
    m_grid->resizeColumnsToContents();
}

void FilingStatusWindow::openCell(int row, int column)
{
    if (column == kDeptColumn || row < 0 || row >= int(m_board.rows.size()) || !m_openStatistics)
        return;
    const QString period = m_board.periods.value(column - 1);
    m_openStatistics(m_board.rows[std::size_t(row)].deptCode, ReportPeriod{period.left(4), period.mid(4)});
}
