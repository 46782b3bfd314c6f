/*
 * Drives the PDF-making window through its buttons with a fake launcher and recording prompts. It
 * checks the captions, the search for a word processor, and a PDF built from listed images with no
 * word processor at all. open() builds the window with a launcher whose find callback counts
 * searches, snapshots the override cursor and the Panel1 text at the moment of the search, and
 * returns the given result; start only records the program path. Tests press buttons by object
 * name, then read what the prompts and the launcher recorded.
 */
#include "ui/PdfWindow.h"

#include "ToolDialogPrompts.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

using namespace tooldialogtest;

class PdfWindowTest : public ::testing::Test {
protected:
    // Builds and shows the window. The caller owns it through the returned pointer, while the raw
    // copy in window lets the callbacks and press() reach its children. An empty result stands for
    // no word processor found.
    std::unique_ptr<PdfWindow> open(WordProcessor result)
    {
        PdfWindow::Launcher launcher;
        // The result is captured by value, so every search returns it. The cursor and status are
        // read inside the call because the tests need their values during the search, and they
        // check the cursor separately afterwards.
        launcher.find = [this, result] {
            ++searches;
            // With no override cursor active this records ArrowCursor, so an expected WaitCursor
            // is met only if the window set one before searching.
            cursorDuringSearch = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            statusDuringSearch = child<QLabel>(window, "Panel1")->text();
            return result;
        };
        // Records the path instead of launching anything, so no process is started.
        launcher.start = [this](const WordProcessor& program) { started << program.program; };
        auto dialog = std::make_unique<PdfWindow>(prompts, nullptr, launcher);
        window = dialog.get();
        dialog->show();
        return dialog;
    }
    void press(const char* name) { child<QPushButton>(window, name)->click(); }

    RecordingPrompts prompts;
    // Set by open() and not owned here.
    QWidget* window = nullptr;
    int searches = 0;
    Qt::CursorShape cursorDuringSearch = Qt::ArrowCursor;
    QString statusDuringSearch;
    QStringList started;
};

TEST_F(PdfWindowTest, ShowsTheInstructions)
{
    auto dialog = open({});
    EXPECT_EQ(dialog->objectName(), "frm制作PDF文件");
    EXPECT_EQ(dialog->windowTitle(), "制作PDF文件");
    EXPECT_EQ(child<QLabel>(window, "Label1")->text(), "PDF文件制作方法：");
    EXPECT_EQ(child<QPlainTextEdit>(window, "Text1")->toPlainText(),
              "        软件自动运行PC机上已安装的Microsoft Office Word程序，你只需要在空白的Word文档中按顺序插入已添加水印的图片，"
              "同时你也可以添加文字描述。然后将该Word文档另存为PDF格式的文件，并关闭Microsoft Office Word程序！");
    EXPECT_EQ(child<QPushButton>(window, "Command2")->text(), "确定");
    EXPECT_EQ(child<QPushButton>(window, "Command1")->text(), "关闭");
    EXPECT_EQ(child<QPushButton>(window, "Command5")->text(), "直接生成PDF");
}

TEST_F(PdfWindowTest, NotFoundShowsTheMessageAndCloses)
{
    auto dialog = open({});
    // Command2 (确定) runs exactly one search, then informs and hides the window when nothing was
    // found.
    press("Command2");
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(cursorDuringSearch, Qt::WaitCursor);
    EXPECT_EQ(statusDuringSearch, " 正在查找WORD程序启动位置, 请稍等...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(prompts.informed,
              QList<Message>{systemMessage("未找到启动程序WINWORD.EXE,\r\n请检查是否安装了Microsoft Office Word软件!")});
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PdfWindowTest, AFoundWordProcessorIsStartedAndTheWindowCloses)
{
    // A non-empty program path counts as found; the second field is left default.
    auto dialog = open({"/opt/office/lowriter", {}});
    press("Command2");
    EXPECT_EQ(started, QStringList{"/opt/office/lowriter"});
    EXPECT_TRUE(prompts.informed.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PdfWindowTest, CloseNeverSearches)
{
    auto dialog = open({});
    press("Command1");
    EXPECT_EQ(searches, 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PdfWindowTest, MakesAPdfOfTheListedImagesWithoutAWordProcessor)
{
    auto dialog = open({});
    // Pressed first with an empty list, which only informs. Later checks use last() because this
    // first message stays in the record.
    press("Command5");
    EXPECT_EQ(prompts.informedTexts(), QStringList{"请先添加要制作PDF的图片!"});

    QTemporaryDir dir;
    // Three image formats, each saved and then added through Command3, which takes its file from
    // openPath as the open dialog's answer.
    for (const QString& name : {"加水印_1.jpg", "加水印_2.png", "加水印_3.bmp"}) {
        QImage image(300, 400, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        ASSERT_TRUE(image.save(dir.filePath(name)));
        prompts.openPath = dir.filePath(name);
        press("Command3");
    }
    auto* images = child<QListWidget>(window, "List1");
    // Removing row 1 with Command4 leaves two images, so the PDF must have two pages.
    images->setCurrentRow(1);
    press("Command4");
    EXPECT_EQ(images->count(), 2);

    prompts.savePath = dir.filePath("out.pdf");
    press("Command5");
    // Entry 1 of the recorded save dialog is the proposed name, placed in the same folder as the
    // listed images.
    EXPECT_EQ(prompts.saveDialogs.value(0).value(1), dir.filePath("扫描件.pdf"));
    EXPECT_EQ(prompts.informedTexts().last(), "PDF文件已生成!");
    EXPECT_EQ(prompts.exportedPaths, QStringList{prompts.savePath}) << "told with its path and the two open buttons";
    // Counts the pages with the external pdfinfo tool, whose output must report two pages.
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {prompts.savePath});
    pdfinfo.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    // Unlike the 确定 path, making a PDF leaves the window open.
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
