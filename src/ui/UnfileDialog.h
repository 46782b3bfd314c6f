#pragma once
// 撤销报税: the confirmations that stamped a department's month, each with its timestamp,
// filer, count and tax, and the reversals already made below them. Its filer or the
// maintenance login may reverse the one chosen, after a question naming count and tax.
#include "filing/FilingReversal.h"

#include <QDialog>

class Database;
class Prompts;
class QLabel;
class QTableWidget;

class UnfileDialog : public QDialog {
    Q_OBJECT
public:
    UnfileDialog(Database& db, const SessionInfo& session, Prompts& prompts, const QString& deptCode,
                 const QString& deptName, const QString& period, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    // Reverses the confirmation of the table's current row (after the rights and the question).
    void reverseChosen();
    // True once a reversal was made (the caller's figures are out of date).
    bool reversed() const { return m_reversed; }

private:
    void reload();

    Database& m_db;
    const SessionInfo& m_session;
    Prompts& m_prompts;
    QString m_deptCode;
    QString m_deptName;
    QString m_period;
    std::vector<FiledConfirmation> m_confirmations;
    QTableWidget* m_table;
    QLabel* m_reversals;
    bool m_reversed = false;
};
