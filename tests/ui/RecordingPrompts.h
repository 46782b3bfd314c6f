#pragma once
// Prompts for the window tests: they record every message and file dialog and answer as told,
// so that a test can read what the user would have seen.
#include "ui/Prompts.h"

#include <QStringList>

class RecordingPrompts : public Prompts {
public:
    void inform(QWidget*, const Message& message) override { informed << message; }
    void informExported(QWidget*, const Message& message, const QString& path) override
    {
        informed << message;
        exportedPaths << path;
    }
    bool ask(QWidget*, const Message& message) override
    {
        asked << message;
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    QString saveFileName(QWidget*, const QString& title, const QString& proposedName, const QString& filter) override
    {
        saveDialogs << QStringList{title, proposedName, filter};
        return savePath;
    }
    QString folder(QWidget*, const QString&) override { return folderPath; }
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
    QStringList exportedPaths;   // the files a success message named
    QList<Message> asked;
    QList<QStringList> saveDialogs;   // title, proposed name, filter
    QList<QStringList> openDialogs;   // title, filter
    QList<bool> answers;              // 是 = true, taken in order
    bool answer = false;              // once the answers run out
    QString savePath;                 // "" is a cancelled dialog
    QString openPath;
    QString folderPath;
};
