/*
 * Lists a department's filing confirmations for one period in a four-column table and, under it,
 * the reversals already logged for that department and period. The constructor builds the widgets
 * and calls reload, which reads both again from the database and the reversal log. reverseChosen
 * checks the chosen row, the session's right and the user's answer, reverses the confirmation,
 * appends a log record, reports the outcome and reloads. m_reversed then tells the caller that a
 * reversal went through.
 */
#include "ui/UnfileDialog.h"

#include "db/SettingsStore.h"
#include "filing/Criteria.h"
#include "ui/Prompts.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

UnfileDialog::UnfileDialog(Database& db, const SessionInfo& session, Prompts& prompts, const QString& deptCode,
                           const QString& deptName, const QString& period, QWidget* parent)
    : QDialog(parent), m_db(db), m_session(session), m_prompts(prompts), m_deptCode(deptCode), m_deptName(deptName),
      m_period(period), m_table(new QTableWidget(this)), m_reversals(new QLabel(this))
{
    setObjectName(QStringLiteral("UnfileDialog"));
    // period is read as YYYYMM: "202004" gives the year 2020 and the month 04 in the title.
    setWindowTitle(QStringLiteral("撤销报税 %1 %2 %3年%4月").arg(deptCode, deptName, period.left(4), period.mid(4)));
    m_table->setObjectName(QStringLiteral("ConfirmationTable"));
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("报税日期"), QStringLiteral("报税人"), QStringLiteral("张数"), QStringLiteral("税额")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_reversals->setObjectName(QStringLiteral("LabelReversals"));
    m_reversals->setWordWrap(true);
    auto* reverse = new QPushButton(QStringLiteral("撤销所选报税(&R)"), this);
    reverse->setObjectName(QStringLiteral("CommandReverse"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(reverse, &QPushButton::clicked, this, &UnfileDialog::reverseChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reverse);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("本月的各次报税（每次报税的票据共用一个报税日期）："), this));
    layout->addWidget(m_table, 1);
    layout->addWidget(m_reversals);
    layout->addLayout(buttons);
    resize(680, 380);
    reload();
}

void UnfileDialog::reload()
{
    // Cleared first so that a failed listing, which tellFailures reports, leaves an empty table
    // instead of the previous rows.
    m_confirmations.clear();
    tellFailures(m_prompts, this, [&] { m_confirmations = listConfirmations(m_db, m_deptCode, m_period); });
    m_table->setRowCount(int(m_confirmations.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const FiledConfirmation& c = m_confirmations[std::size_t(row)];
        const QStringList texts{c.filedAt, c.filer, QString::number(c.receipts), c.tax.toGroupedString()};
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Columns 2 and 3, the count and the tax, are right-aligned as numbers.
            if (column >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    // The first confirmation is selected from the start, so it is the current row without a click.
    if (m_table->rowCount() > 0)
        m_table->selectRow(0);
    QStringList lines;
    for (const ReversalRecord& r : readReversalLog(reversalLogPath(), m_deptCode, m_period)) {
        lines << QStringLiteral("已撤销：%1 由 %2 撤销了 %3 于 %4 的报税，%5 张，税额 %6")
                     .arg(r.at, r.by, r.reversed.filer, r.reversed.filedAt)
                     .arg(r.reversed.receipts)
                     .arg(r.reversed.tax.toGroupedString());
    }
    m_reversals->setText(lines.join(QLatin1Char('\n')));
    // With no reversals logged the label is hidden and the table takes its room.
    m_reversals->setVisible(!lines.isEmpty());
}

void UnfileDialog::reverseChosen()
{
    const int row = m_table->currentRow();
    // Also catches a current row of -1, as on an empty table, and a row beyond the list.
    if (row < 0 || row >= int(m_confirmations.size())) {
        m_prompts.inform(this, systemMessage(QStringLiteral("请先选择要撤销的那次报税。")));
        return;
    }
    // Copied rather than referenced because reload below replaces m_confirmations.
    const FiledConfirmation chosen = m_confirmations[std::size_t(row)];
    if (const std::optional<Message> refusal = checkReversalRight(chosen, m_session)) {
        m_prompts.inform(this, *refusal);
        return;
    }
    const Message question{kSystemTitle, reversalQuestion(deptLabelText(m_deptName), m_period, chosen), MessageIcon::Question};
    if (!m_prompts.ask(this, question))
        return;
    qint64 cleared = 0;
    // On failure tellFailures has already told the user; the dialog reloads to show what the
    // database now holds, and m_reversed stays false.
    if (!tellFailures(m_prompts, this, [&] { cleared = reverseConfirmation(m_db, m_deptCode, m_period, chosen); })) {
        reload();
        return;
    }
    // Set before the log is written: the database has changed even if the log append fails.
    m_reversed = true;
    const ReversalRecord record{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                m_session.filer(), m_deptCode, m_period, chosen};
    QString text = QStringLiteral("已撤销 %1 张票据的报税。").arg(cleared);
    // A failed log write doesn't undo the reversal; it only adds the log path to the message.
    if (!appendReversalLog(reversalLogPath(), record))
        text += QStringLiteral("\n撤销记录未能写入 %1").arg(reversalLogPath());
    m_prompts.inform(this, systemMessage(text));
    reload();
}
