// Ending a window's background work from the window: the end told (or not) before the call
// returns, and the window usable again either way.
#include "ui/WaitPanel.h"
#include "ui/WorkRunner.h"
#include "support/CaseName.h"

#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

struct EndingCase {
    const char* name;
    std::function<void(WorkRunner&)> end;
    bool told;   // the ended callback ran and the runner said it is idle
};

const EndingCase kEndingCases[] = {
    {"cancel_and_wait_tells_the_cancel", [](WorkRunner& runner) { runner.cancelAndWait(); }, true},
    {"stop_tells_nothing", [](WorkRunner& runner) { runner.stop(); }, false},
};

class EndingWork : public ::testing::TestWithParam<EndingCase> {};

} // namespace

TEST_P(EndingWork, EndsBeforeTheCallReturns)
{
    const EndingCase& c = GetParam();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("开始统计"), &window);
    auto* panel = new WaitPanel(QStringLiteral("WaitPanel"), &window);
    WorkRunner runner(&window, panel);
    std::vector<WorkEnd> ends;
    int idle = 0;
    QObject::connect(&runner, &WorkRunner::idle, [&] { ++idle; });
    runner.start(
        QStringLiteral("正在统计…"),
        [job = &runner.job()](WorkProgress&) {
            for (;;) {   // until cancelled
                job->checkCancelled();
                QThread::msleep(1);
            }
        },
        [&](WorkEnd end) { ends.push_back(end); });
    ASSERT_TRUE(runner.isWorking());
    EXPECT_FALSE(button->isEnabled());

    c.end(runner);

    EXPECT_FALSE(runner.isWorking());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(ends, c.told ? std::vector<WorkEnd>{WorkEnd::Cancelled} : std::vector<WorkEnd>{});
    EXPECT_EQ(idle, c.told ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingWork, ::testing::ValuesIn(kEndingCases), CaseNamed());
