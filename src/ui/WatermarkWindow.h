#pragma once
// frm图片加水印: import a scan, stamp the watermark on it, look at it, save the stamped copy.
#include "session/SessionInfo.h"
#include "tools/StampedScan.h"

#include <QWidget>
#include <functional>

class Prompts;
class QScrollBar;

class WatermarkWindow : public QWidget {
    Q_OBJECT
public:
    // Opens a file with the desktop's default program (the desktop's own opener by default).
    using FileOpener = std::function<void(const QString& path)>;

    WatermarkWindow(const SessionInfo& session, Prompts& prompts, QWidget* parent = nullptr, FileOpener opener = {});

    const StampedScan& scan() const { return m_scan; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(const SessionInfo& session);
    void importScan();
    void stampScan();
    void saveScan();
    void openImported();
    void layOut();
    void fitViewer();
    void scrolled();

    Prompts& m_prompts;
    FileOpener m_opener;
    StampedScan m_scan;
    QWidget* m_header = nullptr;     // Picture1
    QWidget* m_toolStrip = nullptr;  // Picture4
    QWidget* m_buttons = nullptr;    // Picture10
    QWidget* m_frame = nullptr;      // Picture7
    QWidget* m_viewport = nullptr;   // Picture9
    QWidget* m_canvas = nullptr;     // Picture12
    QWidget* m_imageBox = nullptr;   // Image4
    QScrollBar* m_vertical = nullptr;    // VScroll1
    QScrollBar* m_horizontal = nullptr;  // HScroll1
    QWidget* m_statusBar = nullptr;
};
