#pragma once
// Every message box and file dialog of the windows goes through here, so that tests can read
// the texts and answer 是/否 or give a path.
#include "db/Message.h"

#include <QMessageBox>
#include <QString>
#include <exception>
#include <memory>

class DbError;
class QWidget;

class QSettings;

class Prompts {
public:
    virtual ~Prompts() = default;
    // The save dialog starts in the folder last saved into, kept in the program's own store.
    void rememberFoldersIn(QSettings& uiState) { m_uiState = &uiState; }
    virtual void inform(QWidget* parent, const Message& message);
    // An export's success: the message, the file's full path, and 打开文件 / 打开所在文件夹
    // beside 确定.
    virtual void informExported(QWidget* parent, const Message& message, const QString& path);
    // A question with 是 and 否; true for 是.
    virtual bool ask(QWidget* parent, const Message& message);
    // Empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                 const QString& filter);
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter);
    // A folder; empty when cancelled.
    virtual QString folder(QWidget* parent, const QString& title);

private:
    void openOrTell(QWidget* parent, const QString& path);

    QSettings* m_uiState = nullptr;
};

// The export message's text with the file's full path on a line of its own.
QString exportedText(const Message& message, const QString& path);
// A message box as the program shows them: Chinese buttons, and wide enough that a window
// manager's title bar, with its own font, icon and buttons, shows the whole title.
std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const Message& message, const QString& text,
                                        QMessageBox::StandardButtons buttons);
// The width a box keeps free for its title.
int titleRoom(const QString& title);

// Qt's file-dialog filter from the classic "描述|*.a;*.b" form, one entry per pair
// ("描述1|*.a|描述2|*.b;*.c").
QString qtFileFilter(const QString& classicFilter);

// A database error as the windows show it: the database's own number and text.
Message databaseErrorMessage(const DbError& error);
// Any failure of the logic as the windows show it: a database error as above, else its own text.
Message failureMessage(const std::exception& error);

// Runs work of the logic from a window's slot: a failure is told, never let out of the slot (it
// would end the program). True when the work succeeded.
template <typename Work>
bool tellFailures(Prompts& prompts, QWidget* parent, Work&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        prompts.inform(parent, failureMessage(error));
        return false;
    }
}
