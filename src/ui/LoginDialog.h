#pragma once
// frmLogin: the employee logs in and picks one of the positions held. The same dialog serves
// the switch of user (注销) from the main window.
#include "session/Login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct AppSession;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(AppSession& app, QWidget* parent = nullptr);

    // 注销: the list hidden again, the password emptied; a successful login only closes the dialog.
    void prepareSwitch();
    bool switchMode() const { return m_switchMode; }

signals:
    // The session is filled; outside switch mode the main window is to be shown.
    void loggedIn();
    // 取消, or a connection that can't be opened: the program is to end at once.
    void endProgramRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void logIn();
    void showPositions(const QList<PositionChoice>& positions);
    void hidePositions();
    void applySelectedPosition();
    void finish();
    void endProgram();

    AppSession& m_app;
    QPixmap m_background;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_listHeading = nullptr;
    QListWidget* m_list = nullptr;
    QList<PositionChoice> m_positions;   // one per line of the list
    bool m_switchMode = false;
};
