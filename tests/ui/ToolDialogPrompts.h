#pragma once
// What the tests of the settings and scan-tool dialogs share: prompts that record every
// message and dialog and answer as told, a session, and real mouse clicks.
#include "app/SessionInfo.h"
#include "ui/Prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace tooldialogtest {

class RecordingPrompts : public Prompts {
public:
    void inform(QWidget*, const Message& message) override { informed << message; }
    bool ask(QWidget*, const Message& message) override
    {
        asked << message;
        return answer;
    }
    QString saveFileName(QWidget*, const QString& title, const QString& proposedName, const QString& filter) override
    {
        saveDialogs << QStringList{title, proposedName, filter};
        return savePath;
    }
    QString openFileName(QWidget*, const QString& title, const QString& filter) override
    {
        openDialogs << QStringList{title, filter};
        return openPath;
    }

    QStringList informedTexts() const
    {
        QStringList texts;
        for (const Message& message : informed)
            texts << message.text;
        return texts;
    }

    QList<Message> informed;
    QList<Message> asked;
    QList<QStringList> saveDialogs;   // title, proposed name, filter
    QList<QStringList> openDialogs;   // title, filter
    bool answer = false;
    QString savePath;
    QString openPath;
};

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

// A left click in the middle of a view's cell.
inline void clickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    click(view->viewport(), view->visualRect(index).center());
}

} // namespace tooldialogtest
