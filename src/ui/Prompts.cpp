#include "ui/Prompts.h"

#include "db/Database.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

static QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

static QString boxTitle(const Message& message)
{
    return message.title.isEmpty() ? QApplication::applicationDisplayName() : message.title;
}

void Prompts::inform(QWidget* parent, const Message& message)
{
    QMessageBox box(boxIcon(message.icon), boxTitle(message), message.text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool Prompts::ask(QWidget* parent, const Message& message)
{
    QMessageBox box(boxIcon(message.icon), boxTitle(message), message.text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Prompts::saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                              const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, proposedName, qtFileFilter(filter));
}

QString Prompts::openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFileFilter(filter));
}

QString qtFileFilter(const QString& classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return classicFilter;
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return entries.join(QStringLiteral(";;"));
}

Message databaseErrorMessage(const DbError& error)
{
    if (error.code().isEmpty())
        return systemMessage(QStringLiteral("错误描述: ") + error.text());
    return systemMessage(QStringLiteral("错误码: ") + error.code() + QStringLiteral(" 错误描述: ") + error.text());
}
