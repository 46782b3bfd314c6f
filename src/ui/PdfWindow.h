#pragma once
// frm制作PDF文件: the guide for making a PDF of stamped scans in a word processor, which it
// finds and starts; and, without one, "直接生成PDF" from a list of images.
#include "tools/WordProcessorFinder.h"

#include <QDialog>
#include <functional>

class Prompts;
class QListWidget;
class PanelStatusBar;

class PdfWindow : public QDialog {
    Q_OBJECT
public:
    // How the word processor is found and started (the platform's ways by default).
    struct Launcher {
        std::function<WordProcessor()> find;
        std::function<void(const WordProcessor&)> start;
    };
    static const QString kInstructions;

    PdfWindow(Prompts& prompts, QWidget* mainWindow, Launcher launcher = {});

private:
    void buildControls();
    void startWordProcessor();
    void addImage();
    void removeImage();
    void makePdf();

    Prompts& m_prompts;
    Launcher m_launcher;
    QListWidget* m_images = nullptr;   // List1
    PanelStatusBar* m_statusBar = nullptr;
};
