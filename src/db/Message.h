#pragma once
// A message for the user, as a value: the logic returns it, a window shows it in a box and the
// command-line tool prints it.
#include <QString>
#include <QList>

enum class MessageIcon { Information, Question, None };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;

    bool operator==(const Message&) const = default;
};

inline const QString kSystemTitle = QStringLiteral("系统提示");

inline Message systemMessage(const QString& text)
{
    return Message{kSystemTitle, text, MessageIcon::Information};
}

using Messages = QList<Message>;
