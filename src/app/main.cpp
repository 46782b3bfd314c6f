// quorant: the desktop program. Its whole argument text is the launcher's hand-off.
#include "app/Handoff.h"
#include "app/Startup.h"
#include "db/SettingsStore.h"
#include "ui/Prompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorant系统"));
    auto store = openSettingsStore();
    StartupDecision decision = decideStartup(argumentText(app.arguments().mid(1)), *store);
    Prompts prompts;
    for (const Message& message : decision.messages)
        prompts.inform(nullptr, message);
    return 0;
}
