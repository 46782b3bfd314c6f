#pragma once
// The geometry of the two result windows (statistics, filed report), in twips: fixed bands at
// the top, left and bottom, the result tabs filling the rest and the button bar under them.
// Pure arithmetic, so that the rules can be checked without a window; the windows convert
// the rectangles to pixels with TwipsScale.
#include <QRect>
#include <QSize>
#include <utility>
#include <vector>

class QWidget;

// Controls at fixed design rectangles in their parent, twips.
using DesignPlaces = std::vector<std::pair<QWidget*, QRect>>;

// Twips (1/1440 inch) and pixels: 15 twips per pixel at 96 dpi, scaled with the screen's dpi.
class TwipsScale {
public:
    explicit TwipsScale(qreal dpi = 96.0) : m_dpi(dpi) {}
    static TwipsScale of(const QWidget& widget);

    qreal dpi() const { return m_dpi; }
    int toPixels(int twips) const;
    int toTwips(int pixels) const;
    QSize toTwips(const QSize& pixels) const;
    // Converts the edges, so that rectangles that meet in twips meet in pixels too.
    QRect toPixels(const QRect& twips) const;
    // Places a widget at a rectangle given in twips of its parent.
    void place(QWidget& widget, const QRect& twips) const;
    void place(const DesignPlaces& places) const;

private:
    qreal m_dpi;
};

namespace twips {
inline constexpr int topBandHeight = 630;
inline constexpr int leftBandWidth = 3990;
inline constexpr int statusBarHeight = 375;
inline constexpr int buttonBarHeight = 585;
inline constexpr int tabHeaderHeight = 420;
inline constexpr int tabsRightGap = 30;
inline constexpr int panelInset = 30;      // a tab panel's left inside the tabs
inline constexpr int panelMargin = 90;     // the tabs' width/height beyond a panel's
inline constexpr int gridMargin = 60;      // right and bottom of a grid in its panel

// Design rectangles: in their parent (window, left band, tab panel or button bar).
inline constexpr QRect tabs{leftBandWidth, topBandHeight, 11370, 7200};
inline constexpr QRect captionStrip{2400, 60, 5400, 420};
inline constexpr QRect deptLabel{225, 180, 3600, 300};
inline constexpr QRect pagingBar{8000, 90, 2850, 360};
inline constexpr QRect grid{60, 600, 11100, 6000};
inline constexpr QRect runButton{1170, 105, 1290, 345};      // Command5
inline constexpr QRect exportButton{3705, 105, 1290, 345};   // Command2
inline constexpr QRect confirmButton{6240, 105, 1290, 345};  // Command3
inline constexpr QRect exitButton{9000, 120, 1155, 345};     // Command1
inline constexpr QRect progressBar{1170, 150, 9000, 285};
inline constexpr QRect waitPanel{4800, 3000, 5700, 975};
inline constexpr QRect tree{120, 1770, 3750, 5000};          // TreeView1 in the left band
inline constexpr QSize window{18000, 11400};                 // first size of a window
}

// Where every re-placed element stands. Rectangles are in their parent's twips: the bands,
// the tabs, the button bar and the wait panel in the window; a tab panel in the tabs; the
// caption strip, the paging bar and the grid in a tab panel; the progress bar and the exit
// button in the button bar; the tree in the left band.
struct ResultGeometry {
    QRect topBand{0, 0, twips::window.width(), twips::topBandHeight};
    QRect leftBand{0, twips::topBandHeight, twips::leftBandWidth,
                   twips::window.height() - twips::topBandHeight - twips::statusBarHeight};
    QRect statusBar{0, twips::window.height() - twips::statusBarHeight, twips::window.width(),
                    twips::statusBarHeight};
    QRect tabs = twips::tabs;
    QRect tabPanel{twips::panelInset, twips::tabHeaderHeight, twips::tabs.width() - twips::panelMargin,
                   twips::tabs.height() - twips::tabHeaderHeight - twips::panelMargin};
    QRect captionStrip = twips::captionStrip;
    QRect pagingBar = twips::pagingBar;
    QRect grid = twips::grid;
    QRect buttonBar{twips::leftBandWidth, twips::topBandHeight + twips::tabs.height(),
                    twips::window.width() - twips::leftBandWidth - twips::tabsRightGap, twips::buttonBarHeight};
    QRect progressBar = twips::progressBar;
    QRect exitButton = twips::exitButton;
    QRect waitPanel = twips::waitPanel;
    QRect tree = twips::tree;

    bool operator==(const ResultGeometry&) const = default;
};

class ResultLayout {
public:
    // Re-places the elements for a window of that client size, in the order of the rules.
    // A step whose size would be negative is skipped: its element keeps its last geometry and
    // later steps read that one.
    static ResultGeometry arrange(const QSize& clientTwips, const ResultGeometry& current);
    // The tree follows the left band's height.
    static QRect treeFor(const QRect& leftBand, const QRect& currentTree);
    // The POS group panel opens over the bottom of the tabs: its bottom 15 above the button
    // bar's bottom, its left under the run button.
    static QPoint posPanelTopLeft(const QRect& buttonBar, int panelHeight);
    // The receipt-type drop-down opens right under the display box.
    static QPoint dropDownTopLeft(const QRect& leftBand, const QRect& displayBox);
};
