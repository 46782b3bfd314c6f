#pragma once
// frmPOS机分组设置: which device serials of department 210002 belong to which site group.
// Every change is written at once.
#include "session/SessionInfo.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class Database;
class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class PosGroupsDialog : public QDialog {
    Q_OBJECT
public:
    PosGroupsDialog(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* mainWindow);

private:
    void buildControls(const SessionInfo& session);
    void loadDevices();
    void showDeviceGroups();
    void groupChosen(int index);
    void loadMembers();
    void addTicked();
    void removeTicked();
    bool groupIsChosen() const;
    QString group() const;
    // Runs a database action on the department's groups; a failure is shown with the
    // database's text and leaves the dialog usable.
    template <typename Action>
    void guarded(Action action);

    Database& m_db;
    Prompts& m_prompts;
    QComboBox* m_groups = nullptr;      // Combo1
    QLineEdit* m_department = nullptr;  // Text1
    QListWidget* m_devices = nullptr;   // List1
    QListWidget* m_members = nullptr;   // List2
    QCheckBox* m_allDevices = nullptr;  // Check1
    QCheckBox* m_allMembers = nullptr;  // Check2
    QHash<QString, QStringList> m_deviceGroups;   // serial → the groups it is in
};
