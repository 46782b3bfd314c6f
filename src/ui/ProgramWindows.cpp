#include "ui/ProgramWindows.h"

#include "ui/AppSession.h"
#include "ui/FiledReportWindow.h"
#include "ui/StatisticsWindow.h"

WindowFactories programWindows(AppSession& app)
{
    // Read at each opening: 注销 replaces the connection and the session.
    return {
        {QStringLiteral("报税统计月报"),
         [&app](QWidget* main) { return new StatisticsWindow(*app.db, app.session, app.prompts, main); }},
        {QStringLiteral("报税月报查询"),
         [&app](QWidget* main) { return new FiledReportWindow(*app.db, app.session, app.prompts, main); }},
    };
}
