#include "ui/MainMenu.h"

#include "db/SettingsStore.h"

const QList<MainMenuEntry>& mainMenuEntries()
{
    using K = MainMenuEntry::Kind;
    static const QList<MainMenuEntry> entries = {
        {QStringLiteral("报税统计"), {}, true, K::Submenu},
        {QStringLiteral("报税统计月报"), QStringLiteral("报税统计"), true, K::WaitingWindow},
        {QStringLiteral("报税进度"), QStringLiteral("报税统计"), true, K::WaitingWindow},
        {QStringLiteral("报税查询"), {}, false, K::Submenu},
        {QStringLiteral("报税月报查询"), QStringLiteral("报税查询"), true, K::WaitingWindow},
        {QStringLiteral("设置"), {}, true, K::Submenu},
        {QStringLiteral("报税票据类型设置"), QStringLiteral("设置"), true, K::ModalWindow},
        {QStringLiteral("hb20190129"), QStringLiteral("设置"), true, K::Separator},
        {QStringLiteral("POS机分组设置"), QStringLiteral("设置"), true, K::WaitingWindow},
        {QStringLiteral("PDF制作工具"), {}, false, K::Submenu},
        {QStringLiteral("图片加水印"), QStringLiteral("PDF制作工具"), true, K::Window},
        {QStringLiteral("制作PDF文件"), QStringLiteral("PDF制作工具"), true, K::ModalWindow},
        {QStringLiteral("退出系统"), {}, true, K::Submenu},
        {QStringLiteral("退出"), QStringLiteral("退出系统"), true, K::Exit},
        {QStringLiteral("注销"), QStringLiteral("退出系统"), false, K::SwitchUser},
        {QStringLiteral("关于"), {}, false, K::Submenu},
        {QStringLiteral("关于软件"), QStringLiteral("关于"), true, K::Window},
        {QStringLiteral("联系我们"), QStringLiteral("关于"), false, K::Contact},
    };
    return entries;
}

bool menuEntryOn(const MainMenuEntry& entry, QSettings& store)
{
    return entry.shippedOn || menuEntryEnabled(store, entry.name);
}
