/*
 * Runs the 核对 tab: a tree of check lines built from a MonthCheckReport, and a table of example
 * receipts for the tree's current line. showReport rebuilds the tree through addLine. addLine
 * keeps each line's examples in m_lineExamples and tags the tree item with their index under
 * kLineExamplesRole. showExamples reads that index back whenever the current item changes.
 * clearLines empties the tree and the vector together so no stored index outlives its entry. A
 * double-click on an example row emits trailRequested with the receipt ID kept on that row.
 */
#include "ui/CheckPanel.h"

#include "filing/MonthCheck.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Foregrounds for lines that name receipts: kProblemColour for problem reasons and the backlog,
// kInformationColour for information lines.
const QColor kProblemColour(192, 0, 0);
const QColor kInformationColour(128, 96, 0);

// Columns of the lines tree in header order; Advice is last and takes the stretch.
enum Column { Title, Receipts, Lines, Tax, Advice };
// Columns of the examples table in header order; ExampleColumns is their count and sizes both the
// table and each row's text array.
enum ExampleColumn { Batch, Number, Issued, Payer, ExampleTax, Device, Other, ExampleColumns };
// Item data on a line's Title column holding its index into m_lineExamples; it sits one role above
// kExampleIdRole, which the table uses.
constexpr int kLineExamplesRole = Qt::UserRole + 1;

void colour(QTreeWidgetItem* item, const QColor& colour)
{
    // Every column is coloured, so the whole row reads as one state.
    for (int column = 0; column < item->columnCount(); ++column)
        item->setForeground(column, colour);
}

// The two POS-device reasons; only their lines get device names in the advice and the Device
// column in the examples.
bool isDeviceLine(CheckLine line)
{
    return line == CheckLine::DeviceInOtherGroup || line == CheckLine::DeviceInNoGroup;
}

// The advice, naming the devices its examples were taken on.
QString adviceFor(CheckLine line, const CheckLineResult& result)
{
    QString advice = checkLineAdvice(line);
    if (!isDeviceLine(line))
        return advice;
    // Devices are listed in the order their examples first name them, with duplicates dropped:
    // examples on A, B, A give "A、B".
    QStringList devices;
    for (const CheckExample& example : result.examples) {
        if (!devices.contains(example.device))
            devices << example.device;
    }
    // Empty codes are replaced after de-duplication, so any number of examples without a device
    // yield a single placeholder entry.
    for (QString& device : devices) {
        if (device.isEmpty())
            device = QStringLiteral("（无设备编号）");
    }
    return advice + QStringLiteral("涉及的 POS机：%1。").arg(devices.join(QStringLiteral("、")));
}

QString otherText(const CheckExample& example)
{
    // No other receipt gives an empty cell; the Other column shows only if some row of the line
    // has one.
    if (!example.other)
        return QString();
    return QStringLiteral("%1 %2（部门 %3）").arg(example.other->batchNo, example.other->receiptNo, example.other->deptCode);
}

} // namespace

namespace {

// What 核对 found to solve, each part with its count and, with taxes, its tax.
QString findings(const MonthCheckReport& report, bool taxes)
{
    // Only the confirmation wants tax amounts; the summary mark passes false and gets bare counts.
    const auto taxNote = [taxes](Money tax) {
        return taxes ? QStringLiteral("（税额 %1）").arg(tax.toGroupedString()) : QString();
    };
    QStringList parts;
    // A part appears only when its count is non-zero; with both zero the result is empty, which
    // checkMarkText turns into no mark at all.
    if (const qint64 problems = report.problemReceipts())
        parts << QStringLiteral("%1 张票据未列入统计").arg(problems) + taxNote(report.problemTax());
    if (report.backlog.receipts > 0)
        parts << QStringLiteral("以前月份 %1 张未报税").arg(report.backlog.receipts) + taxNote(report.backlog.tax);
    return parts.join(QStringLiteral("，"));
}

} // namespace

QString checkMarkText(const MonthCheckReport& report)
{
    const QString found = findings(report, false);
    // An empty mark signals that the check left nothing to solve.
    return found.isEmpty() ? QString() : QStringLiteral("⚠ 核对：") + found;
}

QString confirmationWarningText(const MonthCheckReport& report)
{
    // The same findings as the mark, but each part carries its tax, followed by the question of
    // whether to confirm anyway.
    return QStringLiteral("核对发现：%1，详见“核对”页。\n仍要报税确认吗？").arg(findings(report, true));
}

CheckPanel::CheckPanel(QWidget* parent)
    : QWidget(parent), m_summary(new QLabel(this)), m_lines(new QTreeWidget(this)), m_examples(new QTableWidget(this))
{
    setObjectName(QStringLiteral("PictureCheck"));
    m_summary->setObjectName(QStringLiteral("LabelCheck"));
    m_summary->setWordWrap(true);
    m_lines->setObjectName(QStringLiteral("TreeCheck"));
    m_lines->setHeaderLabels({QStringLiteral("项目"), QStringLiteral("张数"), QStringLiteral("行数"),
                              QStringLiteral("税额"), QStringLiteral("处理")});
    m_lines->setRootIsDecorated(false);
    m_lines->setUniformRowHeights(true);
    m_lines->header()->setStretchLastSection(true);
    m_examples->setObjectName(QStringLiteral("TableCheckExamples"));
    m_examples->setColumnCount(ExampleColumns);
    m_examples->setHorizontalHeaderLabels({QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("开票日期"),
                                           QStringLiteral("付款人"), QStringLiteral("税额"), QStringLiteral("收款设备编号"),
                                           QStringLiteral("另一张票据")});
    m_examples->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_examples->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_examples->verticalHeader()->hide();
    m_examples->horizontalHeader()->setStretchLastSection(true);
    // Device and Other start hidden; showExamples reveals them only for a line that needs them.
    m_examples->setColumnHidden(Device, true);
    m_examples->setColumnHidden(Other, true);
    m_examples->setToolTip(QStringLiteral("所选项目的票据（最多 %1 张）；双击查看换票链条").arg(kCheckExamples));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_summary);
    layout->addWidget(m_lines, 3);
    layout->addWidget(m_examples, 2);
    // A null current item, as after clearing the tree, leaves the examples table empty.
    connect(m_lines, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* line) { showExamples(line); });
    connect(m_examples, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The receipt ID lives on the Batch cell of each row, so any cell of the row leads to it;
        // a row without that cell emits nothing.
        if (const QTableWidgetItem* item = m_examples->item(row, Batch))
            emit trailRequested(item->data(kExampleIdRole).toLongLong());
    });
    // Starts in the empty state with the hint to run the statistics first.
    clear();
}

QTreeWidgetItem* CheckPanel::addLine(const QString& title, const CheckTally& tally, const QString& advice,
                                     const CheckLineResult* examples, bool devices)
{
    // The texts follow the Column enum: title, receipts, lines, tax, advice.
    auto* item = new QTreeWidgetItem(m_lines, {title, QString::number(tally.receipts), QString::number(tally.lines),
                                               tally.tax.toGroupedString(), advice});
    for (int column : {Receipts, Lines, Tax})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(Advice, advice);
    // A line without examples gets no role data, so selecting it shows an empty table and
    // showReport's first-line selection passes over it.
    if (examples && !examples->examples.empty()) {
        // The index is the vector's size before the push, so it names the entry pushed on the next
        // line.
        item->setData(Title, kLineExamplesRole, qulonglong(m_lineExamples.size()));
        m_lineExamples.push_back({examples->examples, devices});
    }
    return item;
}

void CheckPanel::showExamples(const QTreeWidgetItem* line)
{
    // Dropping all rows first discards the previous line's items before the new rows are made.
    m_examples->setRowCount(0);
    const QVariant index = line ? line->data(Title, kLineExamplesRole) : QVariant();
    // An item without role data, or no item at all, selects nothing.
    const LineExamples* chosen = index.isValid() ? &m_lineExamples[index.toULongLong()] : nullptr;
    // An empty fallback lets the same loop run with zero rows.
    const std::vector<CheckExample> none;
    const std::vector<CheckExample>& examples = chosen ? chosen->examples : none;
    m_examples->setRowCount(int(examples.size()));
    bool others = false;
    for (int row = 0; row < int(examples.size()); ++row) {
        const CheckExample& example = examples[std::size_t(row)];
        const QString texts[ExampleColumns] = {example.batchNo, example.receiptNo, example.issuedOn, example.payer,
                                               example.tax.toGroupedString(), example.device, otherText(example)};
        for (int column = 0; column < ExampleColumns; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            cell->setToolTip(texts[column]);
            if (column == ExampleTax)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_examples->setItem(row, column, cell);
        }
        m_examples->item(row, Batch)->setData(kExampleIdRole, example.id);
        // Set once any row has another receipt, deciding below whether the Other column shows.
        others = others || example.other.has_value();
    }
    // The Device column shows only for a chosen line flagged as a device reason.
    m_examples->setColumnHidden(Device, !(chosen && chosen->devices));
    m_examples->setColumnHidden(Other, !others);
    m_examples->resizeColumnsToContents();
}

void CheckPanel::clearLines()
{
    m_lines->clear();
    // Cleared together with the tree, so no surviving item can hold an index past the vector's
    // end.
    m_lineExamples.clear();
    m_examples->setRowCount(0);
}

void CheckPanel::clear()
{
    clearLines();
    m_summary->setText(QStringLiteral("统计后在此核对本月每一张含税票据。"));
}

void CheckPanel::showWorking()
{
    clearLines();
    m_summary->setText(QStringLiteral("正在核对本月每一张含税票据…"));
}

void CheckPanel::showFailure(const QString& text)
{
    clearLines();
    m_summary->setText(QStringLiteral("核对未能完成：") + text);
}

void CheckPanel::showReport(const MonthCheckReport& report)
{
    clearLines();
    qint64 listed = 0;
    qint64 unlisted = 0;
    // Walks every CheckLine value from 0 up to Count in enum order, which is also the order of the
    // tree's rows.
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        const CheckLine line = CheckLine(i);
        const CheckLineResult& result = report.at(line);
        // Both sums take every line, including those skipped below; a skipped line has no
        // receipts, so it adds nothing.
        listed += isListed(line) ? result.tally.receipts : 0;
        unlisted += isUnlisted(line) ? result.tally.receipts : 0;
        const bool namesReceipts = isUnlisted(line) || isInformation(line);
        // Lines that name receipts disappear at zero, while listed and filed lines always show,
        // even with zero counts.
        if (namesReceipts && result.tally.receipts == 0)
            continue;
        QTreeWidgetItem* item = addLine(checkLineTitle(line), result.tally,
                                        result.tally.receipts > 0 ? adviceFor(line, result) : QString(), &result,
                                        isDeviceLine(line));
        if (namesReceipts)
            colour(item, isProblem(line) ? kProblemColour : kInformationColour);
    }
    addLine(QStringLiteral("以前月份未报税、本月换票（列入补开票，不抵减）"), report.earlierExchanged.tally, QString(),
            &report.earlierExchanged);
    addLine(QStringLiteral("以前月份已报税、本月换票（换票抵减）"), report.deducted.tally, QString(), &report.deducted);
    // The backlog has only a receipt count and a tax, so its line count is given as 0, then
    // blanked, and it has no examples.
    QTreeWidgetItem* backlog = addLine(
        QStringLiteral("以前月份未报税"), {report.backlog.receipts, 0, report.backlog.tax},
        report.backlog.receipts > 0
            ? QStringLiteral("最早 %1；这些票据不会出现在以后任何月份的统计中：请按其开票月份统计并报税。").arg(report.backlog.oldest)
            : QString(), nullptr);
    backlog->setText(Lines, QString());
    if (report.backlog.receipts > 0)
        colour(backlog, kProblemColour);
    // The sentence reads scope = filed this month and in other months + listed + unlisted. The
    // first arg call fills %1 to %3 with the department, the period's first four characters as the
    // year and the rest as the month; each later arg fills the lowest placeholder left.
    m_summary->setText(QStringLiteral("%1 %2 年 %3 月：含税票据 %4 张 = 已报 %5 张 + 列入统计 %6 张 + 未列入 %7 张。%8")
                           .arg(report.deptCode, report.period.left(4), report.period.mid(4))
                           .arg(report.scope.receipts)
                           .arg(report.at(CheckLine::FiledThisMonth).tally.receipts
                                + report.at(CheckLine::FiledOtherMonth).tally.receipts)
                           .arg(listed)
                           .arg(unlisted)
                           .arg(report.clean() ? QStringLiteral("无需处理。") : checkMarkText(report)));
    // Every column but Advice fits its contents; Advice takes the remaining width as the stretched
    // last section.
    for (int column = 0; column < Advice; ++column)
        m_lines->resizeColumnToContents(column);
    // The first line that names receipts shows them at once.
    for (int i = 0; i < m_lines->topLevelItemCount(); ++i) {
        // Making the line current fires currentItemChanged, which fills the examples table at
        // once.
        if (m_lines->topLevelItem(i)->data(Title, kLineExamplesRole).isValid()) {
            m_lines->setCurrentItem(m_lines->topLevelItem(i));
            break;
        }
    }
}
