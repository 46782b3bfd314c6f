/*
 * Shows the program's prompts with QMessageBox and QFileDialog. messageBox is the common builder:
 * it maps the icon, uses the application display name when the title is empty, relabels 确定/是/否 and
 * keeps the box wide enough for its title. inform, informExported and ask all build on it. The
 * save dialog remembers its last folder only when rememberFoldersIn was given a store. The free
 * functions convert classic filter strings and turn exceptions into the messages that tellFailures
 * shows.
 */
#include "ui/Prompts.h"

#include "db/Database.h"
#include "db/UiStateStore.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>

// The folder the save dialog last saved into, in the program's own store.
static const QString kLastSaveFolder = QStringLiteral("LastSaveFolder");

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
    // Reached only for a value outside the listed enumerators.
    return QMessageBox::NoIcon;
}

static QString boxTitle(const Message& message)
{
    return message.title.isEmpty() ? QApplication::applicationDisplayName() : message.title;
}

int titleRoom(const QString& title)
{
    // Title bars often use a larger, bold font; the icon and the close button need room too.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // Example: a 9-point application font is measured as bold at 11.25 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    constexpr int kIconAndButtons = 120;   // pixels
    // Example: a title 200 pixels wide in that font reserves 320 pixels.
    return QFontMetrics(titleFont).horizontalAdvance(title) + kIconAndButtons;
}

std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const Message& message, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(boxIcon(message.icon), boxTitle(message), text, buttons, parent);
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    // button() returns null for a standard button not in the box, so only the buttons present are
    // relabelled.
    for (const auto& [standard, caption] : captions)
        if (QAbstractButton* button = box->button(standard))
            button->setText(QString::fromUtf8(caption));
    // QMessageBox sizes itself by its text; a spacer across its grid holds the title's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleRoom(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void Prompts::inform(QWidget* parent, const Message& message)
{
    messageBox(parent, message, message.text, QMessageBox::Ok)->exec();
}

void Prompts::informExported(QWidget* parent, const Message& message, const QString& path)
{
    const auto box = messageBox(parent, message, exportedText(message, path), QMessageBox::Ok);
    QPushButton* openFile = box->addButton(QStringLiteral("打开文件"), QMessageBox::ActionRole);
    QPushButton* openFolder = box->addButton(QStringLiteral("打开所在文件夹"), QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    box->exec();
    const QFileInfo file(path);
    // clickedButton reports what ended exec. 确定 or closing the box does nothing more. 打开文件 opens
    // the file itself, and 打开所在文件夹 opens the folder that contains it.
    if (box->clickedButton() == openFile)
        openOrTell(parent, file.absoluteFilePath());
    else if (box->clickedButton() == openFolder)
        openOrTell(parent, file.absolutePath());
}

// A desktop without a program for the file (or a file manager) opens nothing: say so.
void Prompts::openOrTell(QWidget* parent, const QString& path)
{
    // openUrl returns false when the desktop has nothing to handle the path. The message then
    // shows the path with native separators.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        inform(parent, Message{QString(), QStringLiteral("无法打开：系统中没有与之关联的程序。\n%1").arg(QDir::toNativeSeparators(path)),
                               MessageIcon::Information});
}

QString exportedText(const Message& message, const QString& path)
{
    // A relative path is made absolute, so the message always shows the full path after a blank
    // line.
    return message.text + QStringLiteral("\n\n文件：") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool Prompts::ask(QWidget* parent, const Message& message)
{
    const auto box = messageBox(parent, message, message.text, QMessageBox::Yes | QMessageBox::No);
    // Any answer other than 是, including closing the box, gives false.
    box->setDefaultButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

QString Prompts::saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                              const QString& filter)
{
    // With no store, or when the stored folder no longer exists, the dialog starts from the bare
    // proposed name.
    const QString lastFolder = m_uiState ? UiStateStore(*m_uiState).value(kLastSaveFolder).toString() : QString();
    const QString start = !lastFolder.isEmpty() && QDir(lastFolder).exists() ? QDir(lastFolder).filePath(proposedName)
                                                                              : proposedName;
    QFileDialog dialog(parent, title, start, qtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Wide enough for Chinese file names and the date column, never beyond the screen.
    dialog.resize(960, 600);
    fitToScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when no file was returned.
    const QString chosen = dialog.selectedFiles().value(0);
    // Only an accepted, non-empty choice updates the remembered folder. A cancel leaves it as it
    // was.
    if (m_uiState && !chosen.isEmpty())
        UiStateStore(*m_uiState).setValue(kLastSaveFolder, QFileInfo(chosen).absolutePath());
    return chosen;
}

QString Prompts::openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFileFilter(filter));
}

QString Prompts::folder(QWidget* parent, const QString& title)
{
    return QFileDialog::getExistingDirectory(parent, title);
}

QString qtFileFilter(const QString& classicFilter)
{
    // Example: "表格|*.xls;*.xlsx|全部|*.*" becomes "表格 (*.xls *.xlsx);;全部 (*.*)". A string without
    // '|' is returned unchanged. A last description without a pattern is dropped because each step
    // needs a pair.
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return classicFilter;
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return entries.join(QStringLiteral(";;"));
}

Message failureMessage(const std::exception& error)
{
    // A database error keeps its own code and text. Any other exception shows only its what()
    // text.
    if (const auto* database = dynamic_cast<const DbError*>(&error))
        return databaseErrorMessage(*database);
    return systemMessage(QStringLiteral("错误描述: ") + QString::fromStdString(error.what()));
}

Message databaseErrorMessage(const DbError& error)
{
    // When the error has no code, the 错误码 part is left out.
    if (error.code().isEmpty())
        return systemMessage(QStringLiteral("错误描述: ") + error.text());
    return systemMessage(QStringLiteral("错误码: ") + error.code() + QStringLiteral(" 错误描述: ") + error.text());
}
