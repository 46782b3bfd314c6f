#pragma once
// frmAbout: the program's name and version, and the way to the system information.
#include <QDialog>

struct AppSession;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Centred in the main window's inner area when shown.
    AboutDialog(AppSession& app, QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSystemInformation();

    AppSession& m_app;
    QWidget* m_mainWindow;
};
