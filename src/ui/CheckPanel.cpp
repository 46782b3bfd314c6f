#include "ui/CheckPanel.h"

#include "filing/MonthCheck.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kProblemColour(192, 0, 0);
const QColor kInformationColour(128, 96, 0);

enum Column { Title, Receipts, Lines, Tax, Advice };

QTreeWidgetItem* addLine(QTreeWidget* tree, const QString& title, const CheckTally& tally, const QString& advice)
{
    auto* item = new QTreeWidgetItem(tree, {title, QString::number(tally.receipts), QString::number(tally.lines),
                                            tally.tax.toGroupedString(), advice});
    for (int column : {Receipts, Lines, Tax})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(Advice, advice);
    return item;
}

void addExamples(QTreeWidgetItem* item, const CheckLineResult& result)
{
    for (const CheckExample& example : result.examples) {
        QString keys = QStringLiteral("%1 %2").arg(example.batchNo, example.receiptNo);
        if (const auto& other = example.other) {
            keys += QStringLiteral("；另一张：ID %1 %2 %3（部门 %4）")
                        .arg(other->id).arg(other->batchNo, other->receiptNo, other->deptCode);
        }
        auto* line = new QTreeWidgetItem(item, {QStringLiteral("ID %1").arg(example.id), keys});
        line->setData(0, kExampleIdRole, example.id);
        line->setToolTip(0, QStringLiteral("双击查看换票链条"));
    }
}

void colour(QTreeWidgetItem* item, const QColor& colour)
{
    for (int column = 0; column < item->columnCount(); ++column)
        item->setForeground(column, colour);
}

// A line that tells, not asks: its receipts as examples.
void addInformation(QTreeWidget* tree, const QString& title, const CheckLineResult& result)
{
    addExamples(addLine(tree, title, result.tally, QString()), result);
}

} // namespace

namespace {

// What 核对 found to solve, each part with its count and, with taxes, its tax.
QString findings(const MonthCheckReport& report, bool taxes)
{
    const auto taxNote = [taxes](Money tax) {
        return taxes ? QStringLiteral("（税额 %1）").arg(tax.toGroupedString()) : QString();
    };
    QStringList parts;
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
    return found.isEmpty() ? QString() : QStringLiteral("⚠ 核对：") + found;
}

QString confirmationWarningText(const MonthCheckReport& report)
{
    return QStringLiteral("核对发现：%1，详见“核对”页。\n仍要报税确认吗？").arg(findings(report, true));
}

CheckPanel::CheckPanel(QWidget* parent) : QWidget(parent), m_summary(new QLabel(this)), m_lines(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("PictureCheck"));
    m_summary->setObjectName(QStringLiteral("LabelCheck"));
    m_summary->setWordWrap(true);
    m_lines->setObjectName(QStringLiteral("TreeCheck"));
    m_lines->setHeaderLabels({QStringLiteral("项目"), QStringLiteral("张数"), QStringLiteral("行数"),
                              QStringLiteral("税额"), QStringLiteral("处理")});
    m_lines->setRootIsDecorated(true);
    m_lines->setUniformRowHeights(true);
    m_lines->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_summary);
    layout->addWidget(m_lines, 1);
    connect(m_lines, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const QVariant id = item->data(0, kExampleIdRole); id.isValid())
            emit trailRequested(id.toLongLong());
    });
    clear();
}

void CheckPanel::clear()
{
    m_lines->clear();
    m_summary->setText(QStringLiteral("统计后在此核对本月每一张含税票据。"));
}

void CheckPanel::showWorking()
{
    m_lines->clear();
    m_summary->setText(QStringLiteral("正在核对本月每一张含税票据…"));
}

void CheckPanel::showFailure(const QString& text)
{
    m_lines->clear();
    m_summary->setText(QStringLiteral("核对未能完成：") + text);
}

void CheckPanel::showReport(const MonthCheckReport& report)
{
    m_lines->clear();
    qint64 listed = 0;
    qint64 unlisted = 0;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        const CheckLine line = CheckLine(i);
        const CheckLineResult& result = report.at(line);
        listed += isListed(line) ? result.tally.receipts : 0;
        unlisted += isUnlisted(line) ? result.tally.receipts : 0;
        const bool namesReceipts = isUnlisted(line) || isInformation(line);
        if (namesReceipts && result.tally.receipts == 0)
            continue;
        QTreeWidgetItem* item = addLine(m_lines, checkLineTitle(line), result.tally,
                                        result.tally.receipts > 0 ? checkLineAdvice(line) : QString());
        addExamples(item, result);
        if (namesReceipts)
            colour(item, isProblem(line) ? kProblemColour : kInformationColour);
    }
    addInformation(m_lines, QStringLiteral("以前月份未报税、本月换票（列入补开票，不抵减）"), report.earlierExchanged);
    addInformation(m_lines, QStringLiteral("以前月份已报税、本月换票（换票抵减）"), report.deducted);
    QTreeWidgetItem* backlog = addLine(
        m_lines, QStringLiteral("以前月份未报税"), {report.backlog.receipts, 0, report.backlog.tax},
        report.backlog.receipts > 0
            ? QStringLiteral("最早 %1；这些票据不会出现在以后任何月份的统计中：请按其开票月份统计并报税。").arg(report.backlog.oldest)
            : QString());
    backlog->setText(Lines, QString());
    if (report.backlog.receipts > 0)
        colour(backlog, kProblemColour);
    m_summary->setText(QStringLiteral("%1 %2 年 %3 月：含税票据 %4 张 = 已报 %5 张 + 列入统计 %6 张 + 未列入 %7 张。%8")
                           .arg(report.deptCode, report.period.left(4), report.period.mid(4))
                           .arg(report.scope.receipts)
                           .arg(report.at(CheckLine::FiledThisMonth).tally.receipts
                                + report.at(CheckLine::FiledOtherMonth).tally.receipts)
                           .arg(listed)
                           .arg(unlisted)
                           .arg(report.clean() ? QStringLiteral("无需处理。") : checkMarkText(report)));
    for (int column = 0; column < Advice; ++column)
        m_lines->resizeColumnToContents(column);
}
