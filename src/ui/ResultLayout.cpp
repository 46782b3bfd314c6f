/*
 * Converts between twips and pixels at a widget's logical horizontal DPI, and computes the result
 * window's layout in twips. arrange takes the client size and the current geometry and returns a
 * copy with the docked bands, the tab area, the button bar and their contents moved and stretched
 * to fit. A size that would be negative keeps its previous value. posPanelTopLeft and
 * dropDownTopLeft give positions in twips relative to the button bar and the left band.
 */
#include "ui/ResultLayout.h"

#include <QWidget>
#include <cmath>

namespace {
constexpr qreal kTwipsPerInch = 1440.0;

// Sets a size unless it is negative, which the window cannot take: then the last one stays.
void resizeIfPossible(QRect& rect, int width, int height)
{
    if (width < 0 || height < 0)
        return;
    rect.setSize(QSize(width, height));
}
}

TwipsScale TwipsScale::of(const QWidget& widget)
{
    return TwipsScale(widget.logicalDpiX());
}

int TwipsScale::toPixels(int twips) const
{
    // Example at 96 dpi: 1440 twips give 96 pixels and 15 twips give 1 pixel. lround rounds halves
    // away from zero.
    return int(std::lround(twips * m_dpi / kTwipsPerInch));
}

int TwipsScale::toTwips(int pixels) const
{
    return int(std::lround(pixels * kTwipsPerInch / m_dpi));
}

QSize TwipsScale::toTwips(const QSize& pixels) const
{
    return {toTwips(pixels.width()), toTwips(pixels.height())};
}

QRect TwipsScale::toPixels(const QRect& twips) const
{
    const int left = toPixels(twips.x());
    const int top = toPixels(twips.y());
    // The rectangle converts its edges, not its width. Example at 96 dpi: x 10 and width 10 give
    // left lround(0.667)=1 and right lround(1.333)=1, so the width is 0. Rectangles that touch in
    // twips still touch in pixels.
    return {left, top, toPixels(twips.x() + twips.width()) - left, toPixels(twips.y() + twips.height()) - top};
}

void TwipsScale::place(QWidget& widget, const QRect& twips) const
{
    widget.setGeometry(toPixels(twips));
}

void TwipsScale::place(const DesignPlaces& places) const
{
    for (const auto& [widget, rect] : places)
        place(*widget, rect);
}

ResultGeometry ResultLayout::arrange(const QSize& client, const ResultGeometry& current)
{
    using namespace twips;
    ResultGeometry g = current;
    const int width = client.width();
    const int height = client.height();

    // The docked bands.
    resizeIfPossible(g.topBand, width, topBandHeight);
    resizeIfPossible(g.leftBand, leftBandWidth, height - topBandHeight - statusBarHeight);
    // The bar is moved to the bottom before its size is set, so it stays anchored there even when
    // the resize is skipped.
    g.statusBar.moveTop(height - statusBarHeight);
    resizeIfPossible(g.statusBar, width, statusBarHeight);

    g.tabs.moveTopLeft({leftBandWidth, topBandHeight});
    resizeIfPossible(g.tabs, width - leftBandWidth - tabsRightGap,
                     height - topBandHeight - buttonBarHeight - statusBarHeight);

    g.tabPanel.moveTopLeft({panelInset, tabHeaderHeight});
    resizeIfPossible(g.tabPanel, g.tabs.width() - panelMargin, g.tabs.height() - tabHeaderHeight - panelMargin);

    g.buttonBar.moveLeft(g.tabs.x());
    resizeIfPossible(g.buttonBar, width - leftBandWidth - tabsRightGap, g.buttonBar.height());
    // The bar sits right under the tabs' resulting height, which is the old height when the tabs
    // could not shrink.
    g.buttonBar.moveTop(g.tabs.height() + topBandHeight);

    // Centres the caption strip across the tab panel; the paging bar below is right-aligned in it.
    g.captionStrip.moveLeft((g.tabPanel.width() - g.captionStrip.width()) / 2);
    g.pagingBar.moveLeft(g.tabPanel.width() - g.pagingBar.width());

    // The progress bar keeps its left offset as the same margin on the right.
    resizeIfPossible(g.progressBar, g.buttonBar.width() - 2 * g.progressBar.x(), g.progressBar.height());
    resizeIfPossible(g.grid, g.tabPanel.width() - g.grid.x() - gridMargin,
                     g.tabPanel.height() - g.grid.y() - gridMargin);

    // 退出 keeps the same distance from the right end as 开始统计 from the left end.
    g.exitButton.moveLeft(g.buttonBar.width() - runButton.x() - g.exitButton.width());
    // Centres the wait panel in the whole client area.
    g.waitPanel.moveTopLeft({(width - g.waitPanel.width()) / 2, (height - g.waitPanel.height()) / 2});

    g.tree = treeFor(g.leftBand, g.tree);
    return g;
}

QRect ResultLayout::treeFor(const QRect& leftBand, const QRect& currentTree)
{
    QRect tree = currentTree;
    // The tree keeps its width and top. Its height runs to the left band's bottom less a status
    // bar's height.
    resizeIfPossible(tree, tree.width(), leftBand.height() - tree.y() - twips::statusBarHeight);
    return tree;
}

QPoint ResultLayout::posPanelTopLeft(const QRect& buttonBar, int panelHeight)
{
    // The panel is left-aligned with the run button, and its bottom sits 15 twips above the bar's
    // bottom. Example: a bar at y 6000 with height 600 and a 3600-high panel gives y 2985.
    return {buttonBar.x() + twips::runButton.x(), buttonBar.y() + buttonBar.height() - panelHeight - 15};
}

QPoint ResultLayout::dropDownTopLeft(const QRect& leftBand, const QRect& displayBox)
{
    // The drop-down opens 15 twips below the display box's bottom edge, measured from the left
    // band's top.
    return {displayBox.x(), leftBand.y() + displayBox.y() + displayBox.height() + 15};
}
