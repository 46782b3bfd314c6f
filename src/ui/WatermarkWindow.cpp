/*
 * A tool window that imports a scanned image into a StampedScan, stamps the watermark on it and
 * saves the stamped copy, showing the image in a hand-made scroll viewer. Widgets are placed by
 * hand: each resize runs layOut, which sizes the header, tool strip, frame, viewport and scroll
 * bars and then runs fitViewer, which resets the bars and image boxes to the current image. The
 * scroll bars count kTwipsPerPixel units per pixel, and scrolled turns their values back into a
 * pixel offset for the canvas. Double-clicking either image box opens the imported file through
 * the FileOpener.
 */
#include "ui/WatermarkWindow.h"

#include "tools/ScanImage.h"
#include "tools/Watermark.h"
#include "ui/WaitCursor.h"
#include "ui/Prompts.h"
#include "ui/PanelStatusBar.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

namespace {

constexpr int kTwipsPerPixel = watermark::kTwipsPerPixel;
// Lengths of the layout, in pixels (twips ÷ 15 where the layout gives twips).
constexpr int kHeaderHeight = 40;
constexpr int kToolStripHeight = 40;
constexpr int kFrameGap = 1;        // 10 twips below the header
constexpr int kFrameMargin = 4;
constexpr int kViewportInset = 1;   // 15 twips
constexpr int kImageInset = 3;      // 50 twips
// The scroll bars count in twips, as the viewer's positions do.
constexpr int kLargeChange = 100;
constexpr int kSmallChange = 50;

const QString kSaveFilter = QStringLiteral("图片文件(Jpg)|*.Jpg;*.Jpeg");

// Shows an image at its natural size, painting only what is exposed, so that scans of any
// size scroll without copies.
class ImageCanvas : public QWidget {
public:
    // Only a pointer to the image is kept, so the canvas shows every change its owner makes to it;
    // the image must outlive the widget.
    ImageCanvas(const QImage* image, std::function<void()> doubleClicked, QWidget* parent)
        : QWidget(parent), m_image(image), m_doubleClicked(std::move(doubleClicked))
    {
        // Opaque painting is claimed only when there is an image; paintEvent fills the exposed
        // area with the window colour first either way.
        setAttribute(Qt::WA_OpaquePaintEvent, image != nullptr);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().window());
        // Draws just the exposed part: source and target rectangles are the same, so widget
        // coordinates are image pixels. A null image leaves only the fill.
        if (m_image && !m_image->isNull())
            painter.drawImage(event->rect().topLeft(), *m_image, event->rect());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_doubleClicked(); }

private:
    const QImage* m_image;
    std::function<void()> m_doubleClicked;
};

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    return result;
}

void defaultOpener(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// An empty opener falls back to defaultOpener, which hands the path to QDesktopServices as a local
// file URL.
WatermarkWindow::WatermarkWindow(const SessionInfo& session, Prompts& prompts, QWidget* parent, FileOpener opener)
    : QWidget(parent, Qt::Window), m_prompts(prompts), m_opener(opener ? std::move(opener) : FileOpener(defaultOpener))
{
    setObjectName(QStringLiteral("frm图片加水印"));
    setWindowTitle(QStringLiteral("图片加水印"));
    buildControls(session);
    // layOut isn't called here; it runs from resizeEvent.
    resize(960, 680);
}

void WatermarkWindow::buildControls(const SessionInfo& session)
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Picture1"));
    auto* title = new QLabel(QStringLiteral("图片加水印"), m_header);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    title->setFont(titleFont);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->addWidget(title);
    // The mark the window carries, kept out of sight as in the design.
    auto* mark = new QLabel(m_header);
    mark->setObjectName(QStringLiteral("Picture11"));
    mark->setPixmap(QPixmap::fromImage(watermark::bitmap()));
    mark->hide();

    m_toolStrip = new QWidget(this);
    m_toolStrip->setObjectName(QStringLiteral("Picture4"));
    m_buttons = new QWidget(m_toolStrip);
    m_buttons->setObjectName(QStringLiteral("Picture10"));
    auto* importButton = button(QStringLiteral("导入扫描件图片"), QStringLiteral("Command7"), m_buttons);
    auto* stampButton = button(QStringLiteral("扫描件加水印"), QStringLiteral("Command8"), m_buttons);
    auto* saveButton = button(QStringLiteral("保存水印扫描件图片"), QStringLiteral("Command6"), m_buttons);
    auto* quitButton = button(QStringLiteral("退出"), QStringLiteral("Command1"), m_buttons);
    auto* buttonLayout = new QHBoxLayout(m_buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* each : {importButton, stampButton, saveButton, quitButton})
        buttonLayout->addWidget(each);
    // Sized to its buttons now because layOut centres it by this width and never resizes it.
    m_buttons->adjustSize();

    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("Picture7"));
    m_viewport = new QWidget(m_frame);
    m_viewport->setObjectName(QStringLiteral("Picture9"));
    // Image4 is given no image, so it paints only the window colour; both boxes open the imported
    // file on a double-click.
    m_imageBox = new ImageCanvas(nullptr, [this] { openImported(); }, m_viewport);
    m_imageBox->setObjectName(QStringLiteral("Image4"));
    // The canvas points at the scan's own image, so imports and stamps show without handing it a
    // new one.
    m_canvas = new ImageCanvas(&m_scan.image(), [this] { openImported(); }, m_viewport);
    m_canvas->setObjectName(QStringLiteral("Picture12"));
    m_vertical = new QScrollBar(Qt::Vertical, m_viewport);
    m_vertical->setObjectName(QStringLiteral("VScroll1"));
    m_horizontal = new QScrollBar(Qt::Horizontal, m_viewport);
    m_horizontal->setObjectName(QStringLiteral("HScroll1"));

    m_statusBar = new PanelStatusBar(sessionPanelTexts(session), PanelStatusBar::Clock::Iso, this);

    connect(importButton, &QPushButton::clicked, this, &WatermarkWindow::importScan);
    connect(stampButton, &QPushButton::clicked, this, &WatermarkWindow::stampScan);
    connect(saveButton, &QPushButton::clicked, this, &WatermarkWindow::saveScan);
    connect(quitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_vertical, &QScrollBar::valueChanged, this, &WatermarkWindow::scrolled);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &WatermarkWindow::scrolled);
}

void WatermarkWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void WatermarkWindow::layOut()
{
    const int width = this->width();
    const int statusHeight = m_statusBar->sizeHint().height();
    const int statusTop = height() - statusHeight;
    m_statusBar->setGeometry(0, statusTop, width, statusHeight);
    m_header->setGeometry(0, 0, width, kHeaderHeight);
    // geometry().bottom() is the header's last pixel row, so + 1 puts the tool strip directly
    // under it.
    m_toolStrip->setGeometry(m_header->x(), m_header->geometry().bottom() + 1, m_header->width(), kToolStripHeight);
    // Centres the button row in the strip: a 960-wide window with a 400-wide row puts it at x =
    // 280.
    m_buttons->move((width - m_buttons->width()) / 2, (kToolStripHeight - m_buttons->height()) / 2);

    const int frameTop = m_toolStrip->geometry().bottom() + 1 + kFrameGap;
    const int frameWidth = std::max(width - 2 * kFrameMargin, 0);
    // kFrameMargin pixels stay free on each side; the max with 0 keeps sizes from going negative
    // when the window is smaller than header, strip and status bar.
    m_frame->setGeometry((width - frameWidth) / 2, frameTop, frameWidth, std::max(statusTop - frameTop, 0));
    // The viewport fills the frame less kViewportInset on the right.
    m_viewport->setGeometry(0, 0, std::max(m_frame->width() - kViewportInset, 0), m_frame->height());

    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    // The vertical bar stops above the horizontal one and the horizontal stops left of the
    // vertical, so they don't overlap in the corner; both sit kViewportInset in from the far edge.
    m_vertical->setGeometry(m_viewport->width() - kViewportInset - barWidth, 0, barWidth,
                            std::max(m_viewport->height() - barHeight, 0));
    m_horizontal->setGeometry(0, m_viewport->height() - kViewportInset - barHeight,
                              std::max(m_viewport->width() - barWidth, 0), barHeight);
    // The scroll bars stay usable for the image after a resize: shrinking the working image to
    // the viewport, as the classic window did, would change the image that gets saved.
    fitViewer();
}

// The image back at the top left, with scroll ranges for what does not fit. Without an image
// the boxes take the viewport's size less the scroll bars.
void WatermarkWindow::fitViewer()
{
    // visible is the part of the viewport the scroll bars don't cover.
    const QSize visible(m_viewport->width() - m_vertical->width(), m_viewport->height() - m_horizontal->height());
    const QSize box = m_scan.hasImage() ? m_scan.image().size()
                                        : QSize(visible.width() - kImageInset, visible.height() - kImageInset);
    // Example: a 2000×1500 image in a 900×600 visible area overflows by 1100×900, so the
    // horizontal bar runs 0 to 1100 * kTwipsPerPixel and the vertical 0 to 900 * kTwipsPerPixel.
    const QSize overflow = box - visible;
    // Blocked so that setValue(0) doesn't call scrolled; setGeometry below puts the canvas back at
    // the origin instead.
    const QSignalBlocker blockVertical(m_vertical);
    const QSignalBlocker blockHorizontal(m_horizontal);
    for (auto [bar, excess] : {std::pair{m_vertical, overflow.height()}, {m_horizontal, overflow.width()}}) {
        // A bar is enabled only with an image that overflows in its direction; otherwise its range
        // is 0 to 0.
        const bool scrolls = m_scan.hasImage() && excess > 0;
        bar->setEnabled(scrolls);
        bar->setRange(0, scrolls ? excess * kTwipsPerPixel : 0);
        bar->setValue(0);
        bar->setPageStep(kLargeChange);
        bar->setSingleStep(kSmallChange);
    }
    // expandedTo keeps a box from a negative size when the viewport is smaller than the bars and
    // the inset.
    m_imageBox->setGeometry(QRect(QPoint(0, 0), box.expandedTo(QSize(0, 0))));
    m_canvas->setGeometry(QRect(QPoint(0, 0), box.expandedTo(QSize(0, 0))));
    m_canvas->update();
}

void WatermarkWindow::scrolled()
{
    // Bar values are in twips, so dividing by kTwipsPerPixel gives the pixel offset; integer
    // division drops any remainder, and the canvas moves up and left by the result.
    m_canvas->move(-m_horizontal->value() / kTwipsPerPixel, -m_vertical->value() / kTwipsPerPixel);
}

void WatermarkWindow::importScan()
{
    const QString path = m_prompts.openFileName(this, QStringLiteral("导入扫描件图片"), scan::importFilter());
    Message failure;
    bool imported = false;
    {
        // The hourglass lives in its own block so that the pointer is back before any message
        // appears.
        const WaitCursor hourglass;
        imported = m_scan.import(path, &failure);
    }
    if (!imported)
        m_prompts.inform(this, failure);
    // Runs whether or not the import succeeded, fitting the bars and boxes to whatever image the
    // scan now holds.
    fitViewer();
}

void WatermarkWindow::stampScan()
{
    const WaitCursor hourglass;
    m_scan.stamp();
    // Repainted to show the stamped pixels; fitViewer isn't run, so scroll positions and geometry
    // stay as they were.
    m_canvas->update();
}

void WatermarkWindow::saveScan()
{
    // Decided before asking for a path: with nothing to save it returns silently, an unstamped
    // scan gets a message, and only Ready goes on.
    switch (m_scan.saveCheck()) {
    case StampedScan::SaveCheck::NothingToSave:
        return;
    case StampedScan::SaveCheck::NotWatermarked:
        m_prompts.inform(this, systemMessage(stampedScan::kNotWatermarked));
        return;
    case StampedScan::SaveCheck::Ready:
        break;
    }
    const QString path =
        m_prompts.saveFileName(this, QStringLiteral("保存水印扫描件图片"), m_scan.proposedSavePath(), kSaveFilter);
    Message failure;
    bool saved = false;
    {
        // Own block again, so the pointer is restored before a failure is shown.
        const WaitCursor hourglass;
        saved = m_scan.save(path, &failure);
    }
    if (!saved)
        m_prompts.inform(this, failure);
}

// The imported file as it came, not the stamped copy.
void WatermarkWindow::openImported()
{
    // Without an image a double-click does nothing.
    if (m_scan.hasImage())
        m_opener(m_scan.importedPath());
}
