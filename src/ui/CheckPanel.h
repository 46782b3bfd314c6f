#pragma once
// The 核对 tab of the statistics window: the month check of the last run, line by line, with
// examples of the receipts left out and what to do about each reason.
#include "filing/MonthCheck.h"

#include <QWidget>
#include <vector>

// The receipt ID an example row carries (item data of its first column).
inline constexpr int kExampleIdRole = Qt::UserRole;

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CheckPanel : public QWidget {
    Q_OBJECT
public:
    explicit CheckPanel(QWidget* parent = nullptr);

    void showReport(const MonthCheckReport& report);
    // The check could not be made: the reason instead of the lines.
    void showFailure(const QString& text);
    void clear();
    // While the check runs beside the statistics.
    void showWorking();

    QLabel* summaryLabel() const { return m_summary; }
    QTreeWidget* lines() const { return m_lines; }
    // The example receipts of the line chosen in lines(), a column for each of their values.
    QTableWidget* examples() const { return m_examples; }

signals:
    // A double-click on an example receipt: its exchange trail is wanted.
    void trailRequested(qint64 receiptId);

private:
    struct LineExamples {
        std::vector<CheckExample> examples;
        bool devices = false;   // a reason about the receipts' POS devices
    };

    QTreeWidgetItem* addLine(const QString& title, const CheckTally& tally, const QString& advice,
                             const CheckLineResult* examples, bool devices = false);
    void showExamples(const QTreeWidgetItem* line);
    void clearLines();

    QLabel* m_summary;
    QTreeWidget* m_lines;
    QTableWidget* m_examples;
    std::vector<LineExamples> m_lineExamples;
};

// The summary band's mark after a run: empty when there is nothing to solve.
QString checkMarkText(const MonthCheckReport& report);
// Asked before the confirmation's own question when the check found something to solve.
QString confirmationWarningText(const MonthCheckReport& report);
