#pragma once
// 导出Excel in a result window: the buttons hidden while the user names the file and the workbook
// is written on the window's runner, the progress bar moving, then the outcome told and the
// buttons back, also after a failure or a cancel. The window builds the job.
#include <QObject>
#include <functional>

class ButtonBar;
class Prompts;
class QWidget;
class WorkRunner;
struct ExportJob;
struct ExportOutcome;
struct Message;

class ExportFlow : public QObject {
    Q_OBJECT
public:
    using Tell = std::function<void(const Message&)>;

    ExportFlow(QWidget* window, ButtonBar* buttons, Prompts& prompts, WorkRunner& runner, Tell tell);

    // The writer's progress, for the progress bar; it also stops the writer on a cancel.
    std::function<void(int value, int maximum)> progress() const;
    void run(const ExportJob& job);

private:
    void ended(const ExportOutcome& outcome);

    QWidget* m_window;
    ButtonBar* m_buttons;
    Prompts& m_prompts;
    WorkRunner& m_runner;
    Tell m_tell;
    bool m_writing = false;   // the runner's progress is the writer's
};
