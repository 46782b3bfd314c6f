/*
 * A dialog with two ways to get a PDF: finding and starting a word processor so the user builds
 * one by hand, or assembling the listed images straight into a PDF file. Finding and starting go
 * through the Launcher, and any part left empty is filled with the wordProcessor default, so a
 * caller can replace either part. The image list shows each file's name but keeps the full path in
 * the item's user data. makePdf reads the paths back in list order and hands them to
 * pdf::assemble.
 */
#include "ui/PdfWindow.h"

#include "tools/PdfAssembly.h"
#include "ui/CenterInMainWindow.h"
#include "ui/WaitCursor.h"
#include "ui/Prompts.h"
#include "ui/PanelStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString PdfWindow::kInstructions = QStringLiteral(
    "        软件自动运行PC机上已安装的Microsoft Office Word程序，你只需要在空白的Word文档中按顺序插入已添加水印的图片，"
    "同时你也可以添加文字描述。然后将该Word文档另存为PDF格式的文件，并关闭Microsoft Office Word程序！");

namespace {

const QString kSearching = QStringLiteral(" 正在查找WORD程序启动位置, 请稍等...");
const QString kImageFilter = QStringLiteral("图片文件|*.Jpg;*.jpeg;*.Bmp;*.png");
const QString kPdfFilter = QStringLiteral("PDF文件|*.pdf");

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    // With autoDefault off, no button becomes the default just by taking focus, so Enter does not
    // press it.
    result->setAutoDefault(false);
    return result;
}

} // namespace

PdfWindow::PdfWindow(Prompts& prompts, QWidget* mainWindow, Launcher launcher)
    : QDialog(mainWindow), m_prompts(prompts), m_launcher(std::move(launcher))
{
    // Each part left empty falls back to the wordProcessor function.
    if (!m_launcher.find)
        m_launcher.find = [] { return wordProcessor::find(); };
    if (!m_launcher.start)
        m_launcher.start = [](const WordProcessor& program) { wordProcessor::start(program); };
    setObjectName(QStringLiteral("frm制作PDF文件"));
    setWindowTitle(QStringLiteral("制作PDF文件"));
    buildControls();
    resize(560, 460);
    // Centered after resize, so the final size is used.
    centerInMainWindow(this, mainWindow);
}

void PdfWindow::buildControls()
{
    auto* heading = new QLabel(QStringLiteral("PDF文件制作方法："), this);
    heading->setObjectName(QStringLiteral("Label1"));
    auto* instructions = new QPlainTextEdit(kInstructions, this);
    instructions->setObjectName(QStringLiteral("Text1"));
    instructions->setReadOnly(true);
    auto* ok = button(QStringLiteral("确定"), QStringLiteral("Command2"), this);
    auto* close = button(QStringLiteral("关闭"), QStringLiteral("Command1"), this);

    auto* imagesHeading = new QLabel(QStringLiteral("不用Word: 按顺序添加已加水印的图片，每张一页A4，直接生成PDF"), this);
    imagesHeading->setObjectName(QStringLiteral("Label2"));
    m_images = new QListWidget(this);
    m_images->setObjectName(QStringLiteral("List1"));
    auto* add = button(QStringLiteral("添加图片"), QStringLiteral("Command3"), this);
    auto* remove = button(QStringLiteral("移除图片"), QStringLiteral("Command4"), this);
    auto* make = button(QStringLiteral("直接生成PDF"), QStringLiteral("Command5"), this);
    // A single empty panel, Panel1, used to show that the search is running.
    m_statusBar = new PanelStatusBar({QString()}, PanelStatusBar::Clock::None, this);

    auto* wordButtons = new QHBoxLayout;
    wordButtons->addStretch();
    wordButtons->addWidget(ok);
    wordButtons->addWidget(close);
    auto* imageButtons = new QHBoxLayout;
    imageButtons->addWidget(add);
    imageButtons->addWidget(remove);
    imageButtons->addStretch();
    imageButtons->addWidget(make);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(instructions, 1);
    layout->addLayout(wordButtons);
    layout->addWidget(imagesHeading);
    layout->addWidget(m_images, 1);
    layout->addLayout(imageButtons);
    layout->addWidget(m_statusBar);

    connect(ok, &QPushButton::clicked, this, &PdfWindow::startWordProcessor);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &PdfWindow::addImage);
    connect(remove, &QPushButton::clicked, this, &PdfWindow::removeImage);
    connect(make, &QPushButton::clicked, this, &PdfWindow::makePdf);
}

void PdfWindow::startWordProcessor()
{
    WordProcessor found;
    {
        const WaitCursor hourglass;
        // repaint() draws the text at once, because the search below blocks the event loop until
        // it returns.
        m_statusBar->panel(1)->setText(kSearching);
        m_statusBar->repaint();
        // The hourglass ends with this block, before any message or the start of the program.
        found = m_launcher.find();
    }
    if (found.found()) {
        // The dialog closes before the word processor starts, and also after the not-found
        // message.
        reject();
        m_launcher.start(found);
        return;
    }
    m_prompts.inform(this, systemMessage(wordProcessor::notFoundText()));
    reject();
}

void PdfWindow::addImage()
{
    const QString path = m_prompts.openFileName(this, QStringLiteral("添加图片"), kImageFilter);
    if (path.isEmpty())
        return;
    // The list shows the file name; the full path goes in the user role for makePdf, and the tool
    // tip shows it with native separators.
    auto* item = new QListWidgetItem(QFileInfo(path).fileName(), m_images);
    item->setData(Qt::UserRole, path);
    item->setToolTip(QDir::toNativeSeparators(path));
}

void PdfWindow::removeImage()
{
    // Deleting the current item removes it from the list; with no current item this deletes
    // nullptr and does nothing.
    delete m_images->currentItem();
}

void PdfWindow::makePdf()
{
    if (m_images->count() == 0) {
        m_prompts.inform(this, systemMessage(QStringLiteral("请先添加要制作PDF的图片!")));
        return;
    }
    QStringList images;
    for (int row = 0; row < m_images->count(); ++row)
        images << m_images->item(row)->data(Qt::UserRole).toString();
    // Proposes 扫描件.pdf in the folder of the first image.
    const QString proposed = QFileInfo(images.first()).dir().filePath(QStringLiteral("扫描件.pdf"));
    const QString out = m_prompts.saveFileName(this, QStringLiteral("直接生成PDF"), proposed, kPdfFilter);
    if (out.isEmpty())
        return;
    // The hourglass covers only the assembly, not the messages.
    const bool made = tellFailures(m_prompts, this, [&] {
        const WaitCursor hourglass;
        pdf::assemble(images, out);
    });
    // When made is false, the success message is skipped.
    if (!made)
        return;
    // With its path and 打开文件 / 打开所在文件夹, as an exported workbook.
    m_prompts.informExported(this, systemMessage(QStringLiteral("PDF文件已生成!")), out);
}
