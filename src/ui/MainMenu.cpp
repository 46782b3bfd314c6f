/*
 * Holds the fixed menu table and the two helpers that turn an entry into its shown caption and its
 * enabled state. Each submenu is listed before the entries under it, so one pass over the table
 * can build the whole tree. An entry is enabled when it is shipped on, or when the settings store
 * switches it on by name.
 */
#include "ui/MainMenu.h"

#include "db/SettingsStore.h"

// Built once on the first call as a function-local static and returned by reference, so references
// to entries stay valid for the program's life; the menu lambdas in MainWindow keep such
// references.
const QList<MainMenuEntry>& mainMenuEntries()
{
    using K = MainMenuEntry::Kind;
    static const QList<MainMenuEntry> entries = {
        {QStringLiteral("报税统计"), {}, true, K::Submenu, 'T'},
        {QStringLiteral("报税统计月报"), QStringLiteral("报税统计"), true, K::WaitingWindow, 'M'},
        {QStringLiteral("报税进度"), QStringLiteral("报税统计"), true, K::WaitingWindow, 'P'},
        {QStringLiteral("报税趋势"), QStringLiteral("报税统计"), true, K::WaitingWindow, 'Q'},
        {QStringLiteral("报税查询"), {}, false, K::Submenu, 'C'},
        {QStringLiteral("报税月报查询"), QStringLiteral("报税查询"), true, K::WaitingWindow, 'Q'},
        {QStringLiteral("设置"), {}, true, K::Submenu, 'S'},
        {QStringLiteral("报税票据类型设置"), QStringLiteral("设置"), true, K::ModalWindow, 'T'},
        {QStringLiteral("hb20190129"), QStringLiteral("设置"), true, K::Separator},
        {QStringLiteral("POS机分组设置"), QStringLiteral("设置"), true, K::WaitingWindow, 'P'},
        {QStringLiteral("PDF制作工具"), {}, false, K::Submenu, 'P'},
        {QStringLiteral("图片加水印"), QStringLiteral("PDF制作工具"), true, K::Window, 'W'},
        {QStringLiteral("制作PDF文件"), QStringLiteral("PDF制作工具"), true, K::ModalWindow, 'F'},
        {QStringLiteral("退出系统"), {}, true, K::Submenu, 'X'},
        {QStringLiteral("退出"), QStringLiteral("退出系统"), true, K::Exit, 'X'},
        {QStringLiteral("注销"), QStringLiteral("退出系统"), false, K::SwitchUser, 'L'},
        {QStringLiteral("关于"), {}, false, K::Submenu, 'A'},
        {QStringLiteral("关于软件"), QStringLiteral("关于"), true, K::Window, 'A'},
        {QStringLiteral("联系我们"), QStringLiteral("关于"), false, K::Contact, 'C'},
    };
    return entries;
}

QString menuCaption(const MainMenuEntry& entry)
{
    // A zero mnemonic, as the separator row has, gives the bare name.
    if (entry.mnemonic == 0)
        return entry.name;
    // For example, name 设置 with 'S' gives "设置(&S)", where & makes S the Alt letter.
    return QStringLiteral("%1(&%2)").arg(entry.name, QChar::fromLatin1(entry.mnemonic));
}

bool menuEntryOn(const MainMenuEntry& entry, const QSettings& store)
{
    // The store is read only for entries not shipped on, so settings can switch an entry on but
    // never off.
    return entry.shippedOn || menuEntryEnabled(store, entry.name);
}
