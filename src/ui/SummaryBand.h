#pragma once
// Picture5, the top band: the window's title label (Label1 index 9) and the formula of the
// amount due (Label2) with its result (Label4), filled in after each statistics run.
#include <QFrame>

class Money;
class QLabel;
struct AmountDue;

inline const QString kCriteriaChangedText = QStringLiteral("条件已改变，请重新统计");

class SummaryBand : public QFrame {
    Q_OBJECT
public:
    SummaryBand(const QString& title, QWidget* parent = nullptr);

    // "=结果" until a run has computed the amount due; then the due and, beside it, the two
    // figures it comes from, the deduction a link to its receipts.
    void showResult(const AmountDue& figures);
    void clearResult();
    QLabel* figures() const { return m_figures; }
    // "条件已改变，请重新统计" while the criteria differ from the run on show.
    void showCriteriaChanged(bool changed);
    // In the same place: what a run ran when that may not be what the user looks at.
    void showRunNote(const QString& note);
    // A warning beside the result (unreadable data of the run); empty hides it.
    void setNote(const QString& note);
    QLabel* criteriaNote() const { return m_criteriaNote; }
    // The month check's mark after a run: what is left to solve; hidden for an empty text.
    void showCheckMark(const QString& text);

signals:
    void deductionClicked();

private:
    QLabel* m_result;
    QLabel* m_figures;
    QLabel* m_criteriaNote;
    QString m_runNote;   // shown in m_criteriaNote's place while the criteria stand
    QLabel* m_note;
    QLabel* m_checkMark;
};
