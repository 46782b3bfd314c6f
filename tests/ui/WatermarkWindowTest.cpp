/*
 * Tests drive WatermarkWindow only through its named child widgets and its scan(). A
 * RecordingPrompts object answers the window's open and save dialogs with preset paths and records
 * every message and dialog, and a callback records each path the window hands on for opening. Each
 * test follows one order: write a scan with scanFile, load it with importFile, then press Command8
 * to stamp and Command6 to save. Results are read back from the recorded prompts, the saved file
 * and the geometry of the viewer's controls.
 */
#include "ui/WatermarkWindow.h"

#include "tools/Watermark.h"
#include "ui/Prompts.h"
#include "ToolDialogPrompts.h"

#include <QDate>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

using namespace tooldialogtest;

// Each test gets a fresh window, temporary folder and prompts. window is declared last, so it is
// destroyed first, while the prompts and the opened list it was given still exist.
class WatermarkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument collects every path the window asks to open; the double-click test
        // reads them from opened.
        window = std::make_unique<WatermarkWindow>(testSession(), prompts, nullptr,
                                                   [this](const QString& path) { opened << path; });
        window->show();
    }
    QString scanFile(const QString& name, QSize size)
    {
        // The image is one flat light colour. QImage::save picks the format from the file's
        // suffix, so scan01.bmp is written as BMP and scan.jpg as JPEG.
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(230, 240, 250));
        const QString file = dir.filePath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(image.save(file));
        return file;
    }
    void importFile(const QString& path)
    {
        // The next open dialog is answered with this path; an empty path stands for the user
        // cancelling.
        prompts.openPath = path;
        press("Command7");
    }
    void press(const char* name) { child<QPushButton>(window.get(), name)->click(); }
    QWidget* control(const char* name) { return child<QWidget>(window.get(), name); }
    QScrollBar* bar(const char* name) { return child<QScrollBar>(window.get(), name); }

    QTemporaryDir dir;
    RecordingPrompts prompts;
    QStringList opened;
    std::unique_ptr<WatermarkWindow> window;
};

TEST_F(WatermarkWindowTest, HasItsControlsAndStatusPanels)
{
    EXPECT_EQ(window->objectName(), "frm图片加水印");
    EXPECT_EQ(window->windowTitle(), "图片加水印");
    const std::pair<const char*, const char*> buttons[] = {
        {"Command7", "导入扫描件图片"}, {"Command8", "扫描件加水印"}, {"Command6", "保存水印扫描件图片"}, {"Command1", "退出"}};
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(child<QPushButton>(window.get(), name)->text(), text);
    EXPECT_EQ(child<QLabel>(window.get(), "Label1")->text(), "图片加水印");
    for (const char* name : {"Picture1", "Picture4", "Picture7", "Picture9", "Picture10", "Picture11", "Picture12", "Image4"})
        control(name);
    EXPECT_EQ(child<QLabel>(window.get(), "Picture11")->pixmap().size(), QSize(254, 81));
    auto* status = child<QStatusBar>(window.get(), "StatusBar1");
    QStringList panels;
    for (int number = 1; number <= 6; ++number)
        panels << child<QLabel>(status, QStringLiteral("Panel%1").arg(number))->text();
    EXPECT_EQ(panels, (QStringList{"操作员", "张三", "部门", "财务部", "岗位", "会计"}));
    EXPECT_EQ(child<QLabel>(status, "Panel7")->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
        << "the date as every status bar shows it";
    EXPECT_NE(child<QLabel>(status, "Panel8"), nullptr);
}

TEST_F(WatermarkWindowTest, ImportStampAndSave)
{
    const QString file = scanFile("scan01.bmp", {400, 300});
    // With nothing imported, saving and stamping must both do nothing: no message and no save
    // dialog.
    press("Command6");   // nothing imported: nothing happens
    press("Command8");
    EXPECT_TRUE(prompts.informed.isEmpty());
    EXPECT_TRUE(prompts.saveDialogs.isEmpty());

    importFile(file);
    // The second argument of the first recorded open dialog is the filter text; qtFileFilter turns
    // it into Qt's ";;"-separated form, and three filters are expected.
    const QStringList filters = qtFileFilter(prompts.openDialogs.value(0).value(1)).split(";;");
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0], "图片文件 (*.Jpg *.jpeg *.Bmp)");
    EXPECT_EQ(filters[2], "所有图片 (*.png *.jpg *.jpeg *.bmp)");
    EXPECT_TRUE(filters[1].startsWith("其他图片文件 (*.png ")) << filters[1].toStdString();
    // The middle filter must name every format the installed Qt image readers support apart from
    // jpg, jpeg and bmp, so its exact text depends on the Qt installation.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (format != "jpg" && format != "jpeg" && format != "bmp")
            EXPECT_TRUE(filters[1].contains("*." + QString::fromLatin1(format))) << "every other format the readers take: " << format.data();
    }
    // Picture12 takes the imported image's own size, 400×300.
    EXPECT_EQ(control("Picture12")->size(), QSize(400, 300));
    press("Command6");
    // Saving an unstamped scan shows exactly one message and opens no dialog.
    EXPECT_EQ(prompts.informed, QList<Message>{systemMessage("图片未加水印,不能保存!")});

    press("Command8");
    EXPECT_TRUE(window->scan().isWatermarked());
    prompts.savePath = dir.filePath("加水印_scan01.jpg");
    press("Command6");
    ASSERT_EQ(prompts.saveDialogs.size(), 1);
    // The suggested name keeps the imported file's .bmp suffix, prefixed with 加水印_, while the only
    // filter offered is JPEG.
    EXPECT_EQ(prompts.saveDialogs[0][1], dir.filePath("加水印_scan01.bmp"));
    EXPECT_EQ(prompts.saveDialogs[0][2], "图片文件(Jpg)|*.Jpg;*.Jpeg");
    QImageReader saved(prompts.savePath);
    EXPECT_EQ(saved.format(), "jpeg");
    EXPECT_EQ(saved.size(), QSize(400, 300));
    EXPECT_EQ(prompts.informed.size(), 1) << "no message on success";

    // An empty save path is a cancelled dialog, which is reported.
    prompts.savePath.clear();
    press("Command6");
    EXPECT_EQ(prompts.informed.last(), systemMessage("您取消了图片保存！"));
}

TEST_F(WatermarkWindowTest, AFailedImportKeepsTheCurrentScan)
{
    const QString good = scanFile("good.png", {120, 90});
    importFile(good);
    press("Command8");
    QFile junk(dir.filePath("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A .jpg file whose contents are not a valid image.
    junk.write("\xff\xd8\xff garbage");
    junk.close();
    importFile(junk.fileName());
    importFile(QString());   // cancelled
    // The unreadable file and the cancelled dialog give the same message, and neither replaces the
    // stamped good scan.
    EXPECT_EQ(prompts.informed, (QList<Message>{systemMessage("您取消了图片导入！"), systemMessage("您取消了图片导入！")}));
    EXPECT_EQ(window->scan().importedPath(), good);
    EXPECT_TRUE(window->scan().isWatermarked());
}

TEST_F(WatermarkWindowTest, BigScansScrollBeyondSixteenBits)
{
    // At 300×4000 the image fits the width but not the height, so only the vertical bar is
    // enabled.
    importFile(scanFile("tall.png", {300, 4000}));
    QScrollBar* vertical = bar("VScroll1");
    QScrollBar* horizontal = bar("HScroll1");
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_FALSE(horizontal->isEnabled());
    // The visible height excludes the horizontal bar even while it is disabled.
    const int visibleHeight = control("Picture9")->height() - horizontal->height();
    // Each pixel of scroll is 15 bar units, so the range passes 32767, the largest signed 16-bit
    // value.
    EXPECT_EQ(vertical->maximum(), (4000 - visibleHeight) * 15);
    EXPECT_GT(vertical->maximum(), 32767);
    EXPECT_EQ(vertical->pageStep(), 100);
    EXPECT_EQ(vertical->singleStep(), 50);

    // 45000 / 15 = 3000 pixels, so Picture12 moves up by 3000 while Image4 keeps its place.
    vertical->setValue(45000);
    EXPECT_EQ(control("Picture12")->pos(), QPoint(0, -3000));
    EXPECT_EQ(control("Image4")->pos(), QPoint(0, 0));

    // A scan that fits turns the bar off and puts the picture back at the origin.
    importFile(scanFile("small.png", {50, 40}));
    EXPECT_FALSE(vertical->isEnabled());
    EXPECT_EQ(control("Picture12")->pos(), QPoint(0, 0));
}

TEST_F(WatermarkWindowTest, ResizingLaysOutThePanelsAndResetsTheViewer)
{
    importFile(scanFile("wide.png", {3000, 200}));
    // The viewer is scrolled first so the test can check that a resize resets it.
    bar("HScroll1")->setValue(3000);
    window->resize(800, 600);
    QWidget* header = control("Picture1");
    QWidget* strip = control("Picture4");
    QWidget* frame = control("Picture7");
    QWidget* viewport = control("Picture9");
    QWidget* buttons = control("Picture10");
    auto* status = child<QWidget>(window.get(), "StatusBar1");
    EXPECT_EQ(strip->x(), header->x());
    EXPECT_EQ(strip->width(), header->width());
    EXPECT_EQ(strip->y(), header->geometry().bottom() + 1);
    EXPECT_GT(frame->y(), strip->geometry().bottom());
    EXPECT_EQ(frame->geometry().bottom() + 1, status->y());
    // Left margin equals right margin: x = 800 − (right + 1).
    EXPECT_EQ(frame->x(), 800 - frame->geometry().right() - 1) << "centred";
    EXPECT_EQ(buttons->x(), (800 - buttons->width()) / 2) << "centred";
    EXPECT_EQ(viewport->width(), frame->width() - 1);
    EXPECT_EQ(viewport->height(), frame->height());
    QScrollBar* vertical = bar("VScroll1");
    QScrollBar* horizontal = bar("HScroll1");
    // Each bar stops one pixel short of the viewport's far edge and leaves room for the other bar.
    EXPECT_EQ(vertical->geometry().right(), viewport->width() - 2);
    EXPECT_EQ(vertical->height(), viewport->height() - horizontal->height());
    EXPECT_EQ(horizontal->geometry().bottom(), viewport->height() - 2);
    EXPECT_EQ(horizontal->width(), viewport->width() - vertical->width());
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(control("Picture12")->pos(), QPoint(0, 0));
}

// Double-clicks on the picture and on Image4 both hand over the imported file, not a stamped copy;
// before any import nothing is opened.
TEST_F(WatermarkWindowTest, DoubleClickOpensTheImportedFileNotTheStampedOne)
{
    doubleClick(control("Picture12"), {5, 5});
    EXPECT_TRUE(opened.isEmpty()) << "nothing imported";
    const QString file = scanFile("scan.jpg", {200, 150});
    importFile(file);
    press("Command8");
    doubleClick(control("Picture12"), {10, 10});
    doubleClick(control("Image4"), {10, 10});
    EXPECT_EQ(opened, (QStringList{file, file}));
}

} // namespace
