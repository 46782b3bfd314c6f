#pragma once
// What the tests of the result windows share: a small receipt database with a department tree
// and POS groups, and helpers that pick criteria the way a user does.
#include "db/Schema.h"
#include "filing/Paging.h"
#include "support/ReceiptFixture.h"
#include "ui/CriteriaPanel.h"
#include "ui/ResultWindow.h"
#include "ui/StatisticsWindow.h"
#include "ToolDialogPrompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace resultwindowtest {

// The recording prompts and the session of the dialog tests serve here as they are.
using tooldialogtest::RecordingPrompts;
using tooldialogtest::testSession;

// Departments: 1 总部 with the children 100 财务部 and 210002 Brenmoor管理处; types 收据 and 发票
// count for filing; 210002's group 商务中心 holds the devices 9 and SW1.
class ResultWindowFixture : public ::testing::Test {
protected:
    ResultWindowFixture()
    {
        using namespace schema;
        receipts.addType(QStringLiteral("T2"), QStringLiteral("发票"));
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        receipts.chooseType(QStringLiteral("T2"), QStringLiteral("发票"));
        addDept(QStringLiteral("1"), QStringLiteral("总部"), QString());
        addDept(QStringLiteral("100"), QStringLiteral("财务部"), QStringLiteral("1"));
        addDept(QStringLiteral("210002"), QStringLiteral("Brenmoor管理处"), QStringLiteral("1"));
        for (const QString& serial : {QStringLiteral("9"), QStringLiteral("SW1")}) {
            f.insert(posGroup::table, {{posGroup::dept, QStringLiteral("210002")}, {posGroup::group, QStringLiteral("商务中心")},
                                       {posGroup::serial, serial}});
        }
    }

    void addDept(const QString& code, const QString& name, const QString& parent)
    {
        using namespace schema;
        f.insert(dept::table, {{dept::code, code}, {dept::name, name}});
        f.insert(deptParent::table, {{deptParent::dept, code},
                                     {deptParent::parent, parent.isEmpty() ? QVariant() : QVariant(parent)}});
    }

    // A receipt of April 2020 with one 物业费 line (tax 5.66).
    qint64 addApril(const QString& number, const QString& dept = QStringLiteral("100"), const QVariant& device = {})
    {
        ReceiptSpec spec;
        spec.dept = dept;
        spec.number = number;
        spec.issued = QStringLiteral("2020-04-10");
        spec.device = device;
        return receipts.addReceipt(spec);
    }

    // The statistics window on the fixture, shown.
    std::unique_ptr<StatisticsWindow> openStatistics(int pageSize = kDefaultPageSize)
    {
        auto window = std::make_unique<StatisticsWindow>(f.db(), session, prompts, pageSize);
        window->show();
        return window;
    }

    FixtureDb f;
    ReceiptFixture receipts{f};
    RecordingPrompts prompts;
    SessionInfo session = testSession();
};

template <typename T = QWidget>
T* control(const QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        ADD_FAILURE() << "no control " << name.toStdString();
    return found;
}

inline QString labelText(const QWidget& window, const QString& name)
{
    const QLabel* label = control<QLabel>(window, name);
    return label ? label->text() : QString();
}

// Lets the window's work run to its end, as a user waits for it.
inline void waitUntilIdle(const QWidget& window)
{
    const auto* result = qobject_cast<const ResultWindow*>(&window);
    while (result && result->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A click, and whatever work it starts run to its end.
inline void click(const QWidget& window, const QString& name)
{
    if (QAbstractButton* button = control<QAbstractButton>(window, name))
        button->click();
    waitUntilIdle(window);
}

// A pick in a list, as the user makes it.
inline void pick(const QWidget& window, const QString& comboName, const QString& text)
{
    QComboBox* combo = control<QComboBox>(window, comboName);
    if (!combo)
        return;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline QTreeWidgetItem* node(const QWidget& window, const QString& code)
{
    QTreeWidget* tree = control<QTreeWidget>(window, QStringLiteral("TreeView1"));
    for (QTreeWidgetItemIterator it(tree); tree && *it; ++it) {
        if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == code)
            return *it;
    }
    ADD_FAILURE() << "no tree node " << code.toStdString();
    return nullptr;
}

// A click on the department's node.
inline void chooseDept(const QWidget& window, const QString& code)
{
    if (QTreeWidgetItem* item = node(window, code)) {
        QTreeWidget* tree = item->treeWidget();
        tree->scrollToItem(item);
        tooldialogtest::click(tree->viewport(), tree->visualItemRect(item).center());
    }
}

inline void chooseApril(const QWidget& window, const QString& dept = QStringLiteral("100"))
{
    pick(window, QStringLiteral("Combo1"), QStringLiteral("2020"));
    pick(window, QStringLiteral("Combo2"), QStringLiteral("04"));
    chooseDept(window, dept);
}

} // namespace resultwindowtest
