/*
 * Checks how result windows turn twips into pixels and where ResultLayout::arrange places each
 * band, panel and button for a client size given in twips. The pure layout cases call arrange in
 * sequence, each time passing in the geometry it returned last, because a size that cannot be
 * applied keeps the earlier rectangles. The fixture cases then resize a real StatisticsWindow and
 * FiledReportWindow and check the same rules in pixels, through a TwipsScale taken from the
 * window.
 */
#include "ui/FiledReportWindow.h"
#include "ui/ResultLayout.h"
#include "ui/StatisticsWindow.h"
#include "ResultWindowFixture.h"
#include "support/CaseName.h"

#include <QCoreApplication>
#include <QPushButton>

using namespace resultwindowtest;

namespace {

// One conversion case: at `dpi`, `twips` and `pixels` must convert into each other both ways.
struct TwipsCase {
    const char* name;
    qreal dpi;
    int twips;
    int pixels;
};
// With 1440 twips an inch, a pixel is 1440/dpi twips: 15 at 96, 10 at 144, 7.5 at 192 and 12 at
// 120. So 3990/15 = 266, 3990/10 = 399, 630/7.5 = 84 and 1200/12 = 100.
const TwipsCase kTwipsCases[] = {
    {"left_band_at_96", 96, 3990, 266},
    {"one_pixel_at_96", 96, 15, 1},
    {"left_band_at_144", 144, 3990, 399},
    {"top_band_at_192", 192, 630, 84},
    {"at_120", 120, 1200, 100},
};
class TwipsScaleConversion : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsScaleConversion, FifteenTwipsAPixelAt96DpiScaledWithTheDpi)
{
    const TwipsCase& c = GetParam();
    const TwipsScale scale(c.dpi);
    EXPECT_EQ(scale.toPixels(c.twips), c.pixels);
    // The reverse check only holds because every case divides evenly; an uneven case would round
    // and fail here.
    EXPECT_EQ(scale.toTwips(c.pixels), c.twips);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwipsScaleConversion, ::testing::ValuesIn(kTwipsCases), CaseNamed());

// 1005 twips at 120 dpi is 83.75 pixels. The right rectangle must start exactly where the left one
// ends, with no one-pixel gap or overlap from rounding.
TEST(TwipsScale, EdgesAreConvertedSoThatNeighboursStayNeighbours)
{
    const TwipsScale scale(120);
    const QRect left = scale.toPixels(QRect(0, 0, 1005, 10));
    const QRect right = scale.toPixels(QRect(1005, 0, 1005, 10));
    EXPECT_EQ(left.x() + left.width(), right.x());
}

TEST(ResultLayout, TheBandsStayAndTheTabsTakeTheRest)
{
    // Wide, wider and narrower sizes are given in turn to the same geometry. Every rule must hold
    // after growing and after shrinking.
    const QSize sizes[] = {{18000, 11400}, {24000, 15000}, {12000, 8000}};
    ResultGeometry g;
    for (const QSize& client : sizes) {
        g = ResultLayout::arrange(client, g);
        EXPECT_EQ(g.leftBand.width(), 3990);
        EXPECT_EQ(g.topBand, QRect(0, 0, client.width(), 630));
        EXPECT_EQ(g.statusBar.y() + g.statusBar.height(), client.height());
        // For 18000x11400 the tabs are 13980x9810: the 3990 left band and a 30 right margin are
        // taken off the width, and the 630 top band, 585 button bar and 375 status bar off the
        // height.
        EXPECT_EQ(g.tabs, QRect(3990, 630, client.width() - 3990 - 30, client.height() - 630 - 585 - 375));
        EXPECT_EQ(g.tabPanel, QRect(30, 420, g.tabs.width() - 90, g.tabs.height() - 420 - 90));
        // The button bar sits directly under the tabs at the same width. At 18000x11400 it starts
        // at y 10440, and 10440 + 585 + 375 = 11400.
        EXPECT_EQ(g.buttonBar, QRect(3990, 630 + g.tabs.height(), g.tabs.width(), 585));
        EXPECT_EQ(g.grid.x() + g.grid.width() + 60, g.tabPanel.width());
        EXPECT_EQ(g.grid.y() + g.grid.height() + 60, g.tabPanel.height());
        EXPECT_EQ(g.captionStrip.x(), (g.tabPanel.width() - g.captionStrip.width()) / 2);
        EXPECT_EQ(g.pagingBar.x() + g.pagingBar.width(), g.tabPanel.width());
        EXPECT_EQ(g.progressBar.x() * 2 + g.progressBar.width(), g.buttonBar.width());
        // 退出 keeps the same distance from the bar's right edge as 开始统计 keeps from its left edge.
        EXPECT_EQ(g.buttonBar.width() - g.exitButton.x() - g.exitButton.width(), twips::runButton.x());
        EXPECT_EQ(g.waitPanel.center(), QRect(QPoint(0, 0), client).center());
        EXPECT_EQ(g.tree.y() + g.tree.height(), g.leftBand.height() - 375);
    }
}

TEST(ResultLayout, ASizeThatCannotBeAppliedIsSkipped)
{
    const ResultGeometry large = ResultLayout::arrange({18000, 11400}, ResultGeometry());
    // 2000x1500 gives tabs a width of 2000 - 3990 - 30 = -2020 and a height of 1500 - 1590 = -90.
    // Those rectangles keep the ones from `large`, while the bands and the wait panel still follow
    // the new size.
    const ResultGeometry tiny = ResultLayout::arrange({2000, 1500}, large);
    EXPECT_EQ(tiny.tabs.size(), large.tabs.size()) << "a negative width keeps the last size";
    EXPECT_EQ(tiny.tabPanel.size(), large.tabPanel.size());
    EXPECT_EQ(tiny.grid.size(), large.grid.size());
    EXPECT_EQ(tiny.buttonBar.width(), large.buttonBar.width());
    EXPECT_EQ(tiny.leftBand.width(), 3990);
    EXPECT_EQ(tiny.topBand.width(), 2000) << "what can be applied still is";
    EXPECT_EQ(tiny.waitPanel.center(), QRect(0, 0, 2000, 1500).center());
}

TEST(ResultLayout, FloatingPanelsOpenWhereTheyBelong)
{
    const QRect bar(3990, 9000, 14000, 585);
    // A floating panel 3600 high opens above the button bar: y = 9000 + 585 - 3600 - 15 = 5970,
    // 1170 in from the bar's left.
    EXPECT_EQ(ResultLayout::posPanelTopLeft(bar, 3600), QPoint(3990 + 1170, 9000 + 585 - 3600 - 15));
    // A drop-down opens 15 below its control, in window coordinates: 630 + 450 + 330 + 15 = 1425.
    EXPECT_EQ(ResultLayout::dropDownTopLeft(QRect(0, 630, 3990, 9000), QRect(120, 450, 3405, 330)),
              QPoint(120, 630 + 450 + 330 + 15));
}

class LayoutAfterResize : public ResultWindowFixture {
protected:
    // processEvents lets the window lay itself out before anything is measured. The assert only
    // returns from this helper, so a refused size still lets the caller go on.
    static void resizeNow(QWidget& window, const QSize& size)
    {
        window.resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.size(), size);
    }

    // After each resize: the left band keeps 3990 twips, 退出 mirrors 开始统计's margin, the tabs
    // and grids grow with the window.
    void checkResizes(ResultWindow& window)
    {
        window.show();
        // The scale comes from the shown window, so twips expectations use that window's dpi.
        const TwipsScale scale = TwipsScale::of(window);
        QWidget* tabs = control(window, QStringLiteral("SSTab1"));
        QWidget* grid = control(window, QStringLiteral("MSFlexGrid2"));
        int lastTabsWidth = 0;
        int lastGridWidth = 0;
        for (const QSize& size : {QSize(900, 600), QSize(1300, 800), QSize(1500, 700)}) {
            resizeNow(window, size);
            EXPECT_EQ(control(window, QStringLiteral("Picture1"))->width(), scale.toPixels(3990));
            QWidget* bar = control(window, QStringLiteral("Picture3"));
            const QWidget* run = control(window, QStringLiteral("Command5"));
            const QWidget* exit = control(window, QStringLiteral("Command1"));
            // In pixels, 退出's right margin must equal 开始统计's left offset, after each size.
            EXPECT_EQ(bar->width() - exit->x() - exit->width(), run->x()) << size.width();
            EXPECT_EQ(tabs->x() + tabs->width() + scale.toPixels(30), size.width());
            EXPECT_EQ(bar->y(), tabs->y() + tabs->height());
            // The first size has nothing to compare with. After that, the grid must widen by
            // exactly as much as the tabs did.
            if (lastTabsWidth)
                EXPECT_EQ(grid->width() - lastGridWidth, tabs->width() - lastTabsWidth);
            lastTabsWidth = tabs->width();
            lastGridWidth = grid->width();
        }
        // Far too small: nothing fails and the tabs keep their last size.
        resizeNow(window, QSize(120, 90));
        // 120x90 would give negative tab sizes, so the tabs keep their width from the 1500x700
        // step.
        EXPECT_EQ(tabs->width(), lastTabsWidth);
    }
};

TEST_F(LayoutAfterResize, StatisticsWindowKeepsItsBandsAndCentresTheWaitPanel)
{
    // Runs the shared resize checks on the statistics window, then checks that its wait panel
    // stays centred.
    StatisticsWindow window(f.db(), session, prompts);
    checkResizes(window);
    for (const QSize& size : {QSize(1000, 700), QSize(1400, 900)}) {
        resizeNow(window, size);
        const QWidget* wait = control(window, QStringLiteral("Picture13"));
        // Within one pixel, because centring a rectangle an odd number of pixels narrower than the
        // window cannot be exact.
        EXPECT_LE(std::abs(wait->geometry().center().x() - window.rect().center().x()), 1);
        EXPECT_LE(std::abs(wait->geometry().center().y() - window.rect().center().y()), 1);
    }
}

TEST_F(LayoutAfterResize, FiledReportWindowKeepsItsBands)
{
    // Only the shared resize checks apply to the filed window; no wait panel is checked.
    FiledReportWindow window(f.db(), session, prompts);
    checkResizes(window);
}

} // namespace
