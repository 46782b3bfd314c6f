#pragma once
// What the tests of the settings and scan-tool dialogs share: recording prompts, a session,
// and real mouse clicks.
#include "session/SessionInfo.h"
#include "RecordingPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace tooldialogtest {

using ::RecordingPrompts;

inline SessionInfo testSession()
{
    SessionInfo session;
    session.userCode = QStringLiteral("1001");
    session.userName = QStringLiteral("张三");
    session.deptName = QStringLiteral("财务部");
    session.positionName = QStringLiteral("会计");
    return session;
}

// The named child, failing the test when it is missing.
template <typename T>
T* child(const QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at)
{
    const QPointF local(at);
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPoint at)
{
    sendMouse(target, QEvent::MouseButtonPress, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

inline void doubleClick(QWidget* target, QPoint at)
{
    click(target, at);
    sendMouse(target, QEvent::MouseButtonDblClick, at);
    sendMouse(target, QEvent::MouseButtonRelease, at);
}

// A pick in a drop-down list as the user makes it: the list opens, the entry becomes current,
// Enter takes it (also when it was shown already).
inline void pickEntry(QComboBox* combo, int index)
{
    combo->showPopup();
    combo->view()->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->view(), &enter);
}

// A left click in the middle of a view's cell.
inline void clickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    click(view->viewport(), view->visualRect(index).center());
}

} // namespace tooldialogtest
