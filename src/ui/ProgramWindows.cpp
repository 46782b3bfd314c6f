/*
 * Maps each menu caption to a factory that builds its window on the parent widget passed in. Each
 * factory captures app by reference and reads app.db and app.session only when it runs, so a
 * window opened after 注销 uses the new connection and session. The statistics and filed-report
 * windows go through remembered, which passes them the UI state store and the session's user code.
 */
#include "ui/ProgramWindows.h"

#include "ui/AppSession.h"
#include "ui/FiledReportWindow.h"
#include "ui/FilingStatusWindow.h"
#include "ui/MainWindow.h"
#include "ui/PdfWindow.h"
#include "ui/PosGroupsDialog.h"
#include "ui/ReceiptTypesDialog.h"
#include "ui/ResultRunner.h"
#include "ui/StatisticsWindow.h"
#include "ui/TrendWindow.h"
#include "ui/WatermarkWindow.h"

namespace {
ResultWindow* remembered(ResultWindow* window, AppSession& app)
{
    // The window is given the UI store and the current user code before the factory returns it.
    window->remember(app.uiState, app.session.userCode);
    return window;
}
}

WindowFactories programWindows(AppSession& app)
{
    // Read at each opening: 注销 replaces the connection and the session.
    return {
        {QStringLiteral("报税统计月报"),
         [&app](QWidget* main) {
             return remembered(new StatisticsWindow(*app.db, app.session, app.prompts, main), app);
         }},
        {QStringLiteral("报税进度"),
         [&app](QWidget* main) {
             // qobject_cast gives null when main is not a MainWindow. In that case the window gets
             // an empty StatisticsOpener, so the lambda that dereferences mainWindow is never
             // handed out.
             auto* mainWindow = qobject_cast<MainWindow*>(main);
             // A double-click opens the month and runs it.
             const StatisticsOpener openStatistics = [mainWindow, &app](const QString& dept, const ReportPeriod& period) {
                 // Months opened from the progress window always run in Pending mode with no
                 // group.
                 openResultWindow(*mainWindow, app.prompts, QueryMode::Pending, dept, period, QString());
             };
             return new FilingStatusWindow(*app.db, app.session, app.prompts, mainWindow ? openStatistics : StatisticsOpener(),
                                           main);
         }},
        {QStringLiteral("报税趋势"),
         [&app](QWidget* main) {
             auto* mainWindow = qobject_cast<MainWindow*>(main);
             // Unlike the progress window's opener, the trend window supplies the mode and group
             // itself. The same null guard on mainWindow applies.
             const ResultOpener openResult = [mainWindow, &app](QueryMode mode, const QString& dept,
                                                                const ReportPeriod& period, const QString& group) {
                 openResultWindow(*mainWindow, app.prompts, mode, dept, period, group);
             };
             return new TrendWindow(*app.db, app.prompts, mainWindow ? openResult : ResultOpener(), main);
         }},
        {QStringLiteral("报税月报查询"),
         [&app](QWidget* main) {
             return remembered(new FiledReportWindow(*app.db, app.session, app.prompts, main), app);
         }},
        {QStringLiteral("报税票据类型设置"),
         [&app](QWidget* main) { return new ReceiptTypesDialog(*app.db, app.prompts, main); }},
        {QStringLiteral("POS机分组设置"),
         [&app](QWidget* main) { return new PosGroupsDialog(*app.db, app.session, app.prompts, main); }},
        {QStringLiteral("图片加水印"),
         [&app](QWidget* main) { return new WatermarkWindow(app.session, app.prompts, main); }},
        {QStringLiteral("制作PDF文件"), [&app](QWidget* main) { return new PdfWindow(app.prompts, main); }},
    };
}
