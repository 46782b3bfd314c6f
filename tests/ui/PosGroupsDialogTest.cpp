/*
 * Exercises the dialog that puts devices, known by their serials, into named groups. It runs over
 * a fixture database seeded in SetUp with four serials for department 210002 and one for
 * department 100. Helpers read a list's serials (optionally only the ticked ones), tick lines by
 * serial, press buttons by object name, and count stored rows per group name. Tests pick a group
 * in Combo1, tick lines in the device list List1 or the member list List2, and press Command1 to
 * add or Command2 to remove. They then check the recorded prompts, the stored rows and both lists.
 */
#include "ui/PosGroupsDialog.h"

#include "db/Schema.h"
#include "support/FixtureDb.h"
#include "ToolDialogPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace {

using namespace schema;
using namespace tooldialogtest;

class PosGroupsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The serials cover ordering (9 must come before 10), a null serial shown as 空, and a
        // quote mark the dialog's queries must handle. The department-100 device must stay out of
        // the list, which holds only these four.
        for (const QVariant& serial : {QVariant("10"), QVariant("9"), QVariant(), QVariant("A'1")})
            fixture.insert(receipt::table, {{receipt::dept, "210002"}, {receipt::deviceSerial, serial}});
        fixture.insert(receipt::table, {{receipt::dept, "100"}, {receipt::deviceSerial, "X"}});
        // Built after the inserts, so the device list it loads holds these rows.
        dialog = std::make_unique<PosGroupsDialog>(fixture.db(), testSession(), prompts, nullptr);
        dialog->show();
        groups = child<QComboBox>(dialog.get(), "Combo1");
        devices = child<QListWidget>(dialog.get(), "List1");
        members = child<QListWidget>(dialog.get(), "List2");
    }
    // Rows are read in list order. With tickedOnly set, only fully Checked lines count.
    static QStringList lines(const QListWidget* list, bool tickedOnly = false)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) {
            if (!tickedOnly || list->item(row)->checkState() == Qt::Checked)
                texts << serial(list->item(row));
        }
        return texts;
    }
    // A device line's text names its groups after the serial; a member line is the serial.
    static QString serial(const QListWidgetItem* item)
    {
        // Falls back to the text when no UserRole + 1 value is set, which is how member lines are
        // read.
        const QVariant role = item->data(Qt::UserRole + 1);
        return role.isValid() ? role.toString() : item->text();
    }
    // Each text must match exactly one line by serial, or the helper fails. A fatal assertion here
    // ends only this helper, so texts ticked before it stay ticked and the test goes on.
    void tick(QListWidget* list, const QStringList& texts)
    {
        for (const QString& text : texts) {
            QListWidgetItem* found = nullptr;
            for (int row = 0; row < list->count(); ++row) {
                if (serial(list->item(row)) == text) {
                    ASSERT_EQ(found, nullptr) << text.toStdString();
                    found = list->item(row);
                }
            }
            ASSERT_NE(found, nullptr) << text.toStdString();
            found->setCheckState(Qt::Checked);
        }
    }
    void press(const char* name) { child<QPushButton>(dialog.get(), name)->click(); }
    // Counts the stored rows of one group by its name.
    int stored(const QString& group) { return fixture.count(posGroup::table, QStringLiteral("POS机组名称 = '%1'").arg(group)); }

    FixtureDb fixture;
    RecordingPrompts prompts;
    std::unique_ptr<PosGroupsDialog> dialog;
    QComboBox* groups = nullptr;
    QListWidget* devices = nullptr;
    QListWidget* members = nullptr;
};

TEST_F(PosGroupsDialogTest, LoadsTheDevicesAndNoGroup)
{
    EXPECT_EQ(dialog->objectName(), "frmPOS机分组设置");
    EXPECT_EQ(dialog->windowTitle(), "POS机分组设置设置");
    const std::pair<const char*, const char*> captions[] = {
        {"Label1_1", "选择分组"}, {"Label1_3", "所属部门"}, {"Label1_2", "POS机组列表"}, {"Label1_0", "POS机序列号表"}};
    for (const auto& [name, text] : captions)
        EXPECT_EQ(child<QLabel>(dialog.get(), name)->text(), text);
    EXPECT_EQ(child<QPushButton>(dialog.get(), "Command1")->text(), "添加到组<< ");
    EXPECT_EQ(child<QPushButton>(dialog.get(), "Command2")->text(), "从组移除 >>");
    EXPECT_EQ(child<QPushButton>(dialog.get(), "Command3")->text(), "退出");
    EXPECT_EQ(child<QCheckBox>(dialog.get(), "Check1")->text(), "全选");
    auto* department = child<QLineEdit>(dialog.get(), "Text1");
    EXPECT_EQ(department->text(), "210002 Brenmoor管理处");
    EXPECT_TRUE(department->isReadOnly());

    // Four groups are offered but none is chosen at first, and with no group chosen the member
    // list is empty.
    EXPECT_EQ(groups->count(), 4);
    EXPECT_EQ(groups->itemText(3), "Ostrel广场");
    EXPECT_EQ(groups->currentIndex(), -1);
    // The null serial is listed as 空 and comes first; 9 comes before 10.
    EXPECT_EQ(lines(devices), (QStringList{"空", "9", "10", "A'1"}));
    EXPECT_EQ(members->count(), 0);

    auto* status = child<QStatusBar>(dialog.get(), "StatusBar1");
    QStringList panels;
    for (int number = 1; number <= 4; ++number)
        panels << child<QLabel>(status, QStringLiteral("Panel%1").arg(number))->text();
    // Panels 1 to 4 pair two captions with the test session's operator and department.
    EXPECT_EQ(panels, (QStringList{"操作员", "张三", "部门", "财务部"}));
    EXPECT_EQ(child<QLabel>(status, "Panel5")->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
        << "the date as every status bar shows it";
    EXPECT_FALSE(child<QLabel>(status, "Panel6")->text().isEmpty()) << "the time";
}

TEST_F(PosGroupsDialogTest, AddingTwiceLeavesOneRowAndKeepsTheTicks)
{
    // Pressing add twice with the same ticks must not duplicate anything: three rows stored, three
    // member lines, and the device ticks survive both adds.
    pickEntry(groups, 2);   // 停车场
    tick(devices, {"空", "10", "A'1"});
    press("Command1");
    press("Command1");
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('|').toStdString();
    EXPECT_EQ(stored("停车场"), 3);
    EXPECT_EQ(lines(members), (QStringList{"空", "10", "A'1"}));
    EXPECT_EQ(lines(devices, true), (QStringList{"空", "10", "A'1"}));
    // After adding, the first member line is current, but being current does not tick it.
    EXPECT_EQ(members->currentRow(), 0);
    EXPECT_EQ(lines(members, true), QStringList{}) << "the current line is not ticked";
    for (int row = 0; row < members->count(); ++row) {
        // Each member line keeps its stored row ID under UserRole, and that row's serial must
        // equal the line text, so the null device is stored as 空 as well.
        const qint64 id = members->item(row)->data(Qt::UserRole).toLongLong();
        EXPECT_EQ(fixture.scalar(QStringLiteral("select POS机SN from POS机分组设置 where ID = %1").arg(id)).toString(),
                  members->item(row)->text());
    }
}

TEST_F(PosGroupsDialogTest, ChoosingAGroupUnticksTheDevicesAndShowsItsMembers)
{
    // Group 0 gets 9 and 10. Switching to group 1 clears the device ticks and shows its empty
    // member list, and going back to group 0 shows 9 and 10 again.
    pickEntry(groups, 0);
    tick(devices, {"9", "10"});
    press("Command1");
    pickEntry(groups, 1);
    EXPECT_EQ(groups->currentText(), "制证中心");
    EXPECT_TRUE(lines(devices, true).isEmpty());
    EXPECT_EQ(members->count(), 0);
    pickEntry(groups, 0);
    EXPECT_EQ(lines(members), (QStringList{"9", "10"}));

    // The group already shown, picked again: the devices are unticked all the same.
    tick(devices, {"空", "A'1"});
    pickEntry(groups, 0);
    EXPECT_TRUE(lines(devices, true).isEmpty());
    EXPECT_EQ(lines(members), (QStringList{"9", "10"}));
}

// A device already in another group: its line names that group, and adding it asks first.
TEST_F(PosGroupsDialogTest, ADeviceInAnotherGroupIsNamedAndAddingItAsksFirst)
{
    // Device 9 joins group 0 while in no other group, so no question is asked.
    pickEntry(groups, 0);   // 商务中心
    tick(devices, {"9"});
    press("Command1");
    EXPECT_TRUE(prompts.asked.isEmpty()) << "a device in no group joins without a question";
    QStringList texts;
    for (int row = 0; row < devices->count(); ++row)
        texts << devices->item(row)->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("9（商务中心）"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("10")));

    pickEntry(groups, 1);   // 制证中心
    // One device already grouped (9) and one free (10): the single question names only 9, and
    // answering no stores neither device.
    tick(devices, {"9", "10"});
    prompts.answer = false;
    press("Command1");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("POS机 9 已在“商务中心”分组中。\n仍要加入“制证中心”分组吗？"));
    EXPECT_EQ(stored("制证中心"), 0) << "否 adds nothing, the device in no group neither";

    // Answering yes stores both devices, and 9's line then names both of its groups.
    prompts.answer = true;
    press("Command1");
    EXPECT_EQ(stored("制证中心"), 2);
    texts.clear();
    for (int row = 0; row < devices->count(); ++row)
        texts << devices->item(row)->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("9（商务中心、制证中心）"))) << texts.join('|').toStdString();
}

TEST_F(PosGroupsDialogTest, RemovingAsksFirst)
{
    // Three members are added and two are ticked in the member list. A refused question keeps all
    // three; an accepted one removes only the two ticked.
    pickEntry(groups, 0);
    tick(devices, {"9", "10", "空"});
    press("Command1");
    tick(members, {"空", "10"});

    prompts.answer = false;
    press("Command2");
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0], (Message{"系统提示", "您确定要移除勾选的POS机吗?", MessageIcon::Question}));
    EXPECT_EQ(stored("商务中心"), 3);

    prompts.answer = true;
    press("Command2");
    EXPECT_EQ(stored("商务中心"), 1);
    EXPECT_EQ(lines(members), QStringList{"9"});
}

TEST_F(PosGroupsDialogTest, EveryRefusalHasItsMessage)
{
    // Each refusal is checked in turn. Remove with no group is silent. Add with nothing ticked,
    // add with a tick but no group, and remove in group 3 with no member ticked each inform once,
    // in that order, and nothing is ever stored.
    press("Command2");   // no group chosen: nothing at all
    EXPECT_TRUE(prompts.informed.isEmpty());
    EXPECT_TRUE(prompts.asked.isEmpty());

    press("Command1");
    tick(devices, {"9"});
    press("Command1");
    pickEntry(groups, 3);
    press("Command2");
    EXPECT_EQ(prompts.informed, (QList<Message>{systemMessage("请勾选要添加的POS机SN号!"), systemMessage("请选择分组!"),
                                                systemMessage("请勾选要从组中移除的POS机!")}));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(fixture.count(posGroup::table), 0);
}

TEST_F(PosGroupsDialogTest, SelectAllTicksEveryLineAndStaysOffOnAnEmptyList)
{
    // Check1 ticks every device line and then unticks them all. Check2 on the empty member list
    // must end up unchecked.
    auto* allDevices = child<QCheckBox>(dialog.get(), "Check1");
    auto* allMembers = child<QCheckBox>(dialog.get(), "Check2");
    allDevices->click();
    EXPECT_EQ(lines(devices, true), lines(devices));
    allDevices->click();
    EXPECT_TRUE(lines(devices, true).isEmpty());

    allMembers->click();
    EXPECT_FALSE(allMembers->isChecked());
}

TEST_F(PosGroupsDialogTest, ADatabaseErrorIsShownAndTheDialogStaysUsable)
{
    // A trigger aborts any insert of serial 10, so the add fails part-way. The error text must
    // reach the prompt, and the empty store shows that 9's insert was rolled back with it.
    fixture.exec("CREATE TRIGGER refuse BEFORE INSERT ON POS机分组设置 WHEN NEW.POS机SN = '10' "
                 "BEGIN SELECT RAISE(ABORT, 'device 10 is locked'); END");
    pickEntry(groups, 0);
    tick(devices, {"9", "10"});
    press("Command1");
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_TRUE(prompts.informed[0].text.contains("device 10 is locked"));
    EXPECT_EQ(stored("商务中心"), 0) << "one transaction: 9 is not added either";

    // With 10 unticked, the same add goes through, so a failed add leaves the dialog usable.
    devices->findItems("10", Qt::MatchExactly)[0]->setCheckState(Qt::Unchecked);
    press("Command1");
    EXPECT_EQ(lines(members), QStringList{"9"});
}

} // namespace
