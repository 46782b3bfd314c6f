/*
 * Edits which device serials belong to which group of the department shown in the read-only Text1
 * box, writing every change to the database at once. The constructor builds the controls and then
 * fills List1 with every device serial, each line naming the groups the serial is already in.
 * Choosing a group in Combo1 unticks List1 and fills List2 with that group's members. The add and
 * remove buttons write the ticked serials and then reload List2 and refresh the group names on
 * List1. Every database step goes through guarded, so a failure is shown in a prompt rather than
 * escaping the slot.
 */
#include "ui/PosGroupsDialog.h"

#include "db/Database.h"
#include "settings/PosGroups.h"
#include "ui/CenterInMainWindow.h"
#include "ui/ControlNames.h"
#include "ui/Prompts.h"
#include "ui/PanelStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, int index, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(arrayMember(QStringLiteral("Label1"), index));
    return result;
}

void setAllTicks(QListWidget* list, Qt::CheckState state)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(state);
}

// A device line's serial (its text names its groups too).
constexpr int kSerialRole = Qt::UserRole + 1;

// Lines in List1 keep the bare serial under kSerialRole because their text may carry groups, as in
// "A01（东区、西区）". Lines in List2 have no such data, so their text is the serial itself.
QString serialOf(const QListWidgetItem* item)
{
    const QVariant serial = item->data(kSerialRole);
    return serial.isValid() ? serial.toString() : item->text();
}

// Only the tick counts here; a highlighted but unticked line is left out. The result is in list
// order.
QStringList tickedTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            texts << serialOf(list->item(row));
    }
    return texts;
}

QString deviceLineText(const QString& serial, const QStringList& groups)
{
    // Example: serial "A01" in groups {"东区", "西区"} gives "A01（东区、西区）". A serial in no group shows
    // as plain "A01".
    return groups.isEmpty() ? serial : QStringLiteral("%1（%2）").arg(serial, groups.join(QStringLiteral("、")));
}

QListWidgetItem* addTickableLine(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

// 全选 over a list: ticks or unticks every line; over an empty list it stays unticked.
void connectSelectAll(QCheckBox* box, QListWidget* list)
{
    // QCheckBox::clicked comes from user clicks, not from setChecked, so unticking the box over an
    // empty list does not call this handler again.
    QObject::connect(box, &QCheckBox::clicked, box, [box, list](bool ticked) {
        if (list->count() == 0) {
            box->setChecked(false);
            return;
        }
        setAllTicks(list, ticked ? Qt::Checked : Qt::Unchecked);
    });
}

} // namespace

PosGroupsDialog::PosGroupsDialog(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* mainWindow)
    : QDialog(mainWindow), m_db(db), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmPOS机分组设置"));
    setWindowTitle(QStringLiteral("POS机分组设置设置"));
    buildControls(session);
    resize(640, 480);
    centerInMainWindow(this, mainWindow);
    loadDevices();
}

void PosGroupsDialog::buildControls(const SessionInfo& session)
{
    m_groups = new QComboBox(this);
    m_groups->setObjectName(QStringLiteral("Combo1"));
    m_groups->addItems(posGroups::groupNames());
    // Index -1 leaves no group chosen. groupIsChosen stays false until the user picks one, so 添加到组
    // asks for a group first.
    m_groups->setCurrentIndex(-1);
    m_department = new QLineEdit(posGroups::kDepartmentText, this);
    m_department->setObjectName(QStringLiteral("Text1"));
    m_department->setReadOnly(true);
    m_members = new QListWidget(this);
    m_members->setObjectName(QStringLiteral("List2"));
    m_devices = new QListWidget(this);
    m_devices->setObjectName(QStringLiteral("List1"));
    m_allMembers = new QCheckBox(QStringLiteral("全选"), this);
    m_allMembers->setObjectName(QStringLiteral("Check2"));
    m_allDevices = new QCheckBox(QStringLiteral("全选"), this);
    m_allDevices->setObjectName(QStringLiteral("Check1"));
    auto* add = new QPushButton(QStringLiteral("添加到组<< "), this);
    auto* remove = new QPushButton(QStringLiteral("从组移除 >>"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    // Turning autoDefault off stops Enter from pressing whichever of these buttons has focus.
    for (auto [button, name] : {std::pair{add, "Command1"}, {remove, "Command2"}, {quit, "Command3"}}) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("选择分组"), 1, this), 0, 0);
    grid->addWidget(m_groups, 0, 1);
    grid->addWidget(label(QStringLiteral("所属部门"), 3, this), 0, 2);
    grid->addWidget(m_department, 0, 3);
    grid->addWidget(label(QStringLiteral("POS机组列表"), 2, this), 1, 0);
    grid->addWidget(m_allMembers, 1, 1);
    grid->addWidget(label(QStringLiteral("POS机序列号表"), 0, this), 1, 2);
    grid->addWidget(m_allDevices, 1, 3);
    grid->addWidget(m_members, 2, 0, 1, 2);
    grid->addWidget(m_devices, 2, 2, 1, 2);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    middle->addWidget(quit);
    auto* body = new QHBoxLayout;
    body->addLayout(grid, 1);
    body->addLayout(middle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(new PanelStatusBar(sessionPanelTexts(session, false), PanelStatusBar::Clock::Iso, this));

    connectSelectAll(m_allDevices, m_devices);
    connectSelectAll(m_allMembers, m_members);
    // Picking the group already shown unticks the devices too.
    connect(m_groups, &QComboBox::activated, this, &PosGroupsDialog::groupChosen);
    connect(add, &QPushButton::clicked, this, &PosGroupsDialog::addTicked);
    connect(remove, &QPushButton::clicked, this, &PosGroupsDialog::removeTicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

template <typename Action>
void PosGroupsDialog::guarded(Action action)
{
    // Each call builds a new PosGroups from the current Text1 text. Any exception from the action
    // becomes a prompt through tellFailures, and the dialog stays open.
    tellFailures(m_prompts, this, [&] { action(PosGroups(m_db, PosDepartment::fromText(m_department->text()))); });
}

bool PosGroupsDialog::groupIsChosen() const
{
    return m_groups->currentIndex() >= 0;
}

QString PosGroupsDialog::group() const
{
    return m_groups->currentText();
}

void PosGroupsDialog::loadDevices()
{
    // The device list is rebuilt from scratch, so old ticks are lost. If deviceSerials throws,
    // clear is never reached and the old lines remain. m_deviceGroups is filled first so that each
    // new line names its current groups.
    guarded([this](PosGroups groups) {
        const QStringList serials = groups.deviceSerials();
        m_deviceGroups = groups.groupsOfDevices();
        m_devices->clear();
        for (const QString& serial : serials)
            addTickableLine(m_devices, deviceLineText(serial, m_deviceGroups.value(serial)))->setData(kSerialRole, serial);
    });
}

void PosGroupsDialog::showDeviceGroups()
{
    // Only the line texts change here; ticks and order stay as they were. If the query fails, the
    // old m_deviceGroups is kept and the texts are rewritten from it.
    guarded([this](PosGroups groups) { m_deviceGroups = groups.groupsOfDevices(); });
    for (int row = 0; row < m_devices->count(); ++row) {
        QListWidgetItem* item = m_devices->item(row);
        item->setText(deviceLineText(serialOf(item), m_deviceGroups.value(serialOf(item))));
    }
}


void PosGroupsDialog::groupChosen(int index)
{
    // A negative index means no group was chosen; nothing is unticked or loaded.
    if (index < 0)
        return;
    setAllTicks(m_devices, Qt::Unchecked);
    loadMembers();
}

void PosGroupsDialog::loadMembers()
{
    guarded([this](PosGroups groups) {
        // Each member line keeps its member id under Qt::UserRole. Its text is the serial that
        // removeTicked reads back.
        const std::vector<PosGroupMember> members = groups.members(group());
        m_members->clear();
        for (const PosGroupMember& member : members)
            addTickableLine(m_members, member.serial)->setData(Qt::UserRole, member.id);
        // QItemSelectionModel::Current moves the current line to the first member without
        // selecting it. An empty group leaves no current line.
        if (m_members->count() > 0)
            m_members->setCurrentRow(0, QItemSelectionModel::Current);
    });
}

void PosGroupsDialog::addTicked()
{
    // The checks run in this order: at least one ticked serial, then a chosen group, then
    // confirmation for serials already in other groups.
    const QStringList serials = tickedTexts(m_devices);
    if (serials.isEmpty()) {
        m_prompts.inform(this, systemMessage(posGroups::kTickSerialToAdd));
        return;
    }
    if (!groupIsChosen()) {
        m_prompts.inform(this, systemMessage(posGroups::kChooseGroup));
        m_groups->setFocus();
        return;
    }
    // inOtherGroups works from the cached m_deviceGroups, refreshed after each change. Its notes
    // are joined with "；" and followed by a question naming this group; 否 cancels the add.
    if (const QStringList found = posGroups::inOtherGroups(m_deviceGroups, serials, group()); !found.isEmpty()) {
        const QString question = found.join(QStringLiteral("；")) + QStringLiteral("。\n仍要加入“%1”分组吗？").arg(group());
        if (!m_prompts.ask(this, Message{kSystemTitle, question, MessageIcon::Question}))
            return;
    }
    guarded([&](PosGroups groups) { groups.add(group(), serials); });
    // Reloading both lists shows the new member lines and the new group names beside each serial
    // in List1. The ticks in List1 are kept.
    loadMembers();
    showDeviceGroups();
}

void PosGroupsDialog::removeTicked()
{
    // With no group chosen, this returns without a prompt, unlike addTicked.
    if (!groupIsChosen())
        return;
    const QStringList serials = tickedTexts(m_members);
    if (serials.isEmpty()) {
        m_prompts.inform(this, systemMessage(posGroups::kTickSerialToRemove));
        return;
    }
    // The question defaults to 否, so pressing Enter cancels the removal.
    if (!m_prompts.ask(this, Message{kSystemTitle, posGroups::kConfirmRemove, MessageIcon::Question}))
        return;
    guarded([&](PosGroups groups) { groups.remove(group(), serials); });
    loadMembers();
    showDeviceGroups();
}
