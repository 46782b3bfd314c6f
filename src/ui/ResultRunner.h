#pragma once
// Opening a result window on a department and month and running it, as the user would: the
// criteria chosen, 开始统计 (开始查询) clicked and, for the POS-group department, the group picked
// in the POS panel and its run button clicked. The trend chart's click does it.
#include "filing/Criteria.h"

class MainWindow;
class Prompts;
class ResultWindow;

void runResultWindow(ResultWindow& window, const QString& deptCode, const ReportPeriod& period, const QString& posGroup);

// The statistics window (Pending) or the filed-report window (Filed) of the main window, opened
// and run; a window whose menu is switched off is not opened (the user is told).
void openResultWindow(MainWindow& main, Prompts& prompts, QueryMode mode, const QString& deptCode,
                      const ReportPeriod& period, const QString& posGroup);
