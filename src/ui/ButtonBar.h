#pragma once
// Picture3, the button bar under the result tabs: the run button (Command5), 导出Excel
// (Command2), 报税确认 (Command3, statistics window only), 退出 (Command1) and the export's
// progress bar (ProgressBar1).
#include "ui/ResultLayout.h"

#include <QFrame>

class QProgressBar;
class QPushButton;

class ButtonBar : public QFrame {
    Q_OBJECT
public:
    ButtonBar(const QString& runCaption, bool withConfirm, QWidget* parent = nullptr);

    QPushButton* runButton() const { return m_run; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* confirmButton() const { return m_confirm; }   // null in the filed-report window
    QPushButton* exitButton() const { return m_exit; }
    QProgressBar* progressBar() const { return m_progress; }

    // While an export writes, no button can start another run, confirmation or export.
    void hideForExport();
    // After the export, whatever its outcome: every button back, each as enabled as before.
    void showAfterExport();

    void arrange(const ResultGeometry& geometry, const TwipsScale& scale);

private:
    QPushButton* m_run;
    QPushButton* m_export;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_exit;
    QProgressBar* m_progress;
};
