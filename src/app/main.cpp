// quorant: the desktop program. Its whole argument text is the launcher's hand-off.
#include "startup/Handoff.h"
#include "startup/Startup.h"
#include "db/SettingsStore.h"
#include "ui/AppSession.h"
#include "ui/Launcher.h"
#include "ui/ProgramWindows.h"
#include "ui/Prompts.h"
#include "ui/QtTranslations.h"
#include "ui/UiImages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installQtTranslations();
    QApplication::setApplicationDisplayName(QStringLiteral("Quorant系统"));
    QApplication::setWindowIcon(uiIcon(QStringLiteral("logo")));

    // The UI-state store is opened from the settings store, so the settings store must exist
    // first. The startup decision also reads it.
    const auto store = openSettingsStore();
    const auto uiState = openUiStateStore(*store);
    Prompts prompts;
    prompts.rememberFoldersIn(*uiState);
    AppSession app{*store, *uiState, prompts, nullptr, SessionInfo()};
    // mid(1) drops the program path, so only the arguments after it become the hand-off text.
    StartupDecision decision = decideStartup(argumentText(application.arguments().mid(1)), *store);

    // The callback ends the event loop with code 0, which application.exec() then returns from
    // main.
    Launcher launcher(app, programWindows(app), [] { QCoreApplication::exit(0); });
    launcher.start(std::move(decision));
    return application.exec();
}
