/*
 * Lays out the band across the top of a result window: a bold title, the formula and its result,
 * the figures behind the result with the deduction amount as a link, two red notes and a check
 * mark, the last three shown only when they have text. The criteria note also holds the run's own
 * note, and showCriteriaChanged swaps in the fixed changed text when told the criteria changed.
 */
#include "ui/SummaryBand.h"

#include "db/Money.h"
#include "filing/TaxDeduction.h"
#include "ui/ControlNames.h"

#include <QHBoxLayout>
#include <QLabel>

SummaryBand::SummaryBand(const QString& title, QWidget* parent)
    : QFrame(parent), m_result(new QLabel(this)), m_figures(new QLabel(this)),
      m_criteriaNote(new QLabel(kCriteriaChangedText, this)), m_note(new QLabel(this)),
      m_checkMark(new QLabel(this))
{
    setObjectName(QStringLiteral("Picture5"));
    setFrameShape(QFrame::StyledPanel);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(arrayMember(QStringLiteral("Label1"), 9));
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleLabel->setFont(titleFont);
    auto* formula = new QLabel(QStringLiteral("本月应报税额 = 本月未开票税额 - 本月换票(本月前已报税)税额 "), this);
    formula->setObjectName(QStringLiteral("Label2"));
    m_result->setObjectName(QStringLiteral("Label4"));
    // Called before the font is set, so the result starts as "=结果" with the figures hidden.
    clearResult();
    QFont resultFont = m_result->font();
    resultFont.setBold(true);
    m_result->setFont(resultFont);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(titleLabel);
    layout->addSpacing(24);
    layout->addWidget(formula);
    layout->addWidget(m_result);
    m_figures->setObjectName(QStringLiteral("LabelDueFigures"));
    m_figures->setTextFormat(Qt::RichText);
    m_figures->setToolTip(QStringLiteral("单击换票抵减税额，列出抵减的票据"));
    // The deduction amount is the only link showResult writes, so any link click means the
    // deduction list.
    connect(m_figures, &QLabel::linkActivated, this, &SummaryBand::deductionClicked);
    layout->addSpacing(8);
    layout->addWidget(m_figures);
    layout->addSpacing(24);
    for (QLabel* note : {m_criteriaNote, m_note}) {
        note->setStyleSheet(QStringLiteral("color: #b00000;"));
        note->hide();
    }
    m_criteriaNote->setObjectName(QStringLiteral("CriteriaChangedNote"));
    layout->addWidget(m_criteriaNote);
    m_note->setObjectName(QStringLiteral("UnreadableNote"));
    m_note->setWordWrap(true);
    layout->addSpacing(16);
    layout->addWidget(m_note, 1);
    m_checkMark->setObjectName(QStringLiteral("LabelCheckMark"));
    m_checkMark->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    m_checkMark->hide();
    layout->addWidget(m_checkMark);
    layout->addStretch(1);
}

void SummaryBand::showCriteriaChanged(bool changed)
{
    // Changed shows the fixed text; unchanged falls back to the run's note, and with an empty run
    // note the label hides.
    m_criteriaNote->setText(changed ? kCriteriaChangedText : m_runNote);
    m_criteriaNote->setVisible(changed || !m_runNote.isEmpty());
}

void SummaryBand::showRunNote(const QString& note)
{
    m_runNote = note;
    // A new run note is shown at once, as if the criteria had not changed.
    showCriteriaChanged(false);
}

void SummaryBand::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void SummaryBand::showResult(const AmountDue& figures)
{
    m_result->setText(QLatin1Char('=') + figures.due.toGroupedString() + QStringLiteral("元"));
    QString text = QStringLiteral("（未开票税额 %1 − 换票抵减 <a href=\"deduction\">%2</a>）")
                       .arg(figures.reportTaxTotal.toGroupedString(), figures.reportTaxDeduction.toGroupedString());
    // The earlier-deduction note is added only when the flag is set, after the closing bracket.
    if (figures.deductionTakenEarlier)
        text += QStringLiteral(" ") + kDeductionTakenEarlierNote;
    m_figures->setText(text);
    m_figures->show();
}

void SummaryBand::clearResult()
{
    m_result->setText(QStringLiteral("=结果"));
    m_figures->clear();
    m_figures->hide();
}

void SummaryBand::showCheckMark(const QString& text)
{
    m_checkMark->setText(text);
    m_checkMark->setVisible(!text.isEmpty());
}
