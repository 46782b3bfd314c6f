#pragma once
// What the statistics window and the filed-report window share: the top band, the criteria
// panel, the result tabs, the button bar, the POS group panel and the status bar, laid out by
// ResultLayout; the load of the criteria; the run button's checks and the POS panel's flow.
// Background work, find and 导出Excel are parts of their own (WorkRunner, FindController,
// ExportFlow); whether the criteria changed since the run is RunCurrency's decision. Each
// window adds what its run does.
#include "filing/Criteria.h"
#include "filing/RunCurrency.h"
#include "ui/ResultLayout.h"
#include "ui/ResultMemory.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class ButtonBar;
class CriteriaPanel;
class Database;
class ExportFlow;
class FindBar;
class FindController;
class GridModel;
class PosGroupPanel;
class Prompts;
class ResultTabs;
class PanelStatusBar;
class SummaryBand;
struct Message;
struct SessionInfo;
class WaitPanel;
class WorkProgress;
class WorkRunner;
enum class WorkEnd;

struct ResultWindowTexts {
    QString objectName;
    QString title;          // window title and the title label
    QString periodLabel;    // Label1 index 0
    QString typeLabel;      // Label3
    QString runCaption;     // Command5 and Command6
    QString posCloseImage;  // "Image1" or "Image2"
    QueryMode mode = QueryMode::Pending;
    QString waitPanelName;  // "Picture13" in the statistics window
};

class ResultWindow : public QWidget {
    Q_OBJECT
public:
    ResultWindow(Database& db, const SessionInfo& session, Prompts& prompts, const ResultWindowTexts& texts,
                 const std::array<GridModel*, 3>& grids, QWidget* parent);

    CriteriaPanel* criteriaPanel() const { return m_criteria; }
    ResultTabs* tabs() const { return m_tabs; }
    ButtonBar* buttonBar() const { return m_buttons; }
    PosGroupPanel* posPanel() const { return m_posPanel; }
    FindBar* findBar() const { return m_findBar; }
    // Ctrl+F opens the find bar; F3 and its Enter go to the next row of the shown category that
    // holds the text, on whatever page it is.
    void openFind();
    void findNext();
    // Remembers, for the user, the department, period and POS group of the last run and the
    // grids' column widths in the store's own group, and restores them now; a remembered
    // department that is gone, or a period off the lists, is ignored.
    void remember(QSettings& store, const QString& user);
    const ResultGeometry& geometryTwips() const { return m_geometry; }
    // A department and month chosen elsewhere (the status board), as if the user picked them.
    void chooseCriteria(const QString& deptCode, const ReportPeriod& period);
    WaitPanel* waitPanel() const { return m_waitPanel; }
    // Work started by the window runs on its worker; until it ends only 取消 and Esc answer.
    virtual bool isWorking() const;
    void cancelWork();

protected:
    enum class RunOrigin { RunButton, PosPanel };
    // The window's own run, after every check passed.
    virtual void runQueries(const Criteria& criteria, RunOrigin origin) = 0;
    // The criteria the lists on show were run with; nothing before the first run.
    virtual const std::optional<Criteria>& ranCriteria() const = 0;
    // What acts on the run on show (导出Excel, 报税确认) is enabled only while the controls still
    // pick that run's lists; called whenever either may have changed.
    virtual void updateRunActions();
    // Elements only one window has, placed after the shared ones.
    virtual void arrangeOwn(const ResultGeometry&, const TwipsScale&) {}

    Criteria criteria() const;
    // The captions as they stood when the lists on show were run: the tabs' titles and the
    // department label (with the group after a POS-group run).
    struct RunCaptions {
        std::array<QString, 3> titles;
        QString dept;
    };
    const RunCaptions& runCaptions() const { return m_runCaptions; }
    // False while the department, period, types or POS group differ from the run's.
    bool runIsCurrent() const { return m_currency.current(); }
    Database& db() const { return m_db; }
    const SessionInfo& session() const { return m_session; }
    Prompts& prompts() const { return m_prompts; }
    SummaryBand* summaryBand() const { return m_summary; }
    void inform(const Message& message);
    // Where each window's find looks and how it shows a found row.
    FindController& finder() const { return *m_find; }
    ExportFlow& exportFlow() const { return *m_export; }

    using DatabaseWork = std::function<void(Database& db, WorkProgress& progress)>;
    using WorkEnded = std::function<void(WorkEnd end)>;
    // Runs work off the window's thread, on a connection of its own opened from the window's
    // connection parameters, with the wait panel showing step and progress. ended runs on the
    // window's thread when the work is over, the window usable again.
    void startWork(const QString& step, DatabaseWork work, WorkEnded ended);
    // Work that did not finish: a cancel says cancelText, a failure the database's text.
    void tellUnfinished(WorkEnd end, const QString& cancelText);
    // Cancels running work and waits for its end, telling the user nothing (closing).
    void stopWork();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadCriteria();
    void arrange();
    void pickPeriod(PeriodPick pick);
    void chooseDepartment();
    void startRun();
    void openPosPanel();
    void listGroupDevices(const QString& group);
    void runFromPosPanel();
    void closePosPanel();
    void runChecked(const Criteria& criteria, RunOrigin origin);
    void updateRunCurrency();
    void addShortcuts();
    void rememberCriteria();

    Database& m_db;
    const SessionInfo& m_session;
    Prompts& m_prompts;
    SummaryBand* m_summary;
    CriteriaPanel* m_criteria;
    ResultTabs* m_tabs;
    ButtonBar* m_buttons;
    PosGroupPanel* m_posPanel;
    PanelStatusBar* m_statusBar;
    WaitPanel* m_waitPanel;
    WorkRunner* m_runner;
    bool m_closing = false;
    FindBar* m_findBar;
    FindController* m_find;
    ExportFlow* m_export;
    std::optional<ResultMemory> m_memory;
    QStringList m_deviceSerials;   // DeviceFilter, set by the POS panel's run
    QString m_posGroup;            // the group of the POS panel's run
    RunCaptions m_runCaptions;
    RunCurrency m_currency;
    ResultGeometry m_geometry;
};

