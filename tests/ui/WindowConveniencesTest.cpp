// What every window of the program does for a clerk: opens within the screen at its last
// place, speaks Qt's standard texts in Chinese, and names an exported file in full.
#include "db/Connection.h"
#include "export/ExportJob.h"
#include "ui/MainWindow.h"
#include "ui/Prompts.h"
#include "ui/QtTranslations.h"
#include "ui/ScreenFit.h"
#include "ui/WindowMemory.h"
#include "SessionFixture.h"
#include "support/CaseName.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

// Each test gets an INI store in a temporary folder, and the primary screen's available area, from
// which on-screen places are built.
class WindowMemoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("Quorant2011.conf")), QSettings::IniFormat};
    QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
};

// A second widget with the same objectName gets back the first one's size and position; attach
// overrides the 500×400 given before it.
TEST_F(WindowMemoryTest, AClosedWindowOpensAgainWhereItWas)
{
    const QRect place(screenArea.x() + 40, screenArea.y() + 30, 320, 200);
    {
        QWidget window;
        window.setObjectName(QStringLiteral("frmTest"));
        WindowMemory::attach(window, store);
        window.resize(place.size());
        window.move(place.topLeft());
        window.show();
        window.close();
    }
    QWidget window;
    window.setObjectName(QStringLiteral("frmTest"));
    window.resize(500, 400);
    WindowMemory::attach(window, store);
    EXPECT_EQ(window.size(), place.size());
    EXPECT_EQ(window.pos(), place.topLeft());
    // Everything WindowMemory writes lands under the single UiState group.
    EXPECT_EQ(store.childGroups(), QStringList{QStringLiteral("UiState")});
}

// A remembered value is made from the screen's available area.
struct RememberedPlaceCase {
    const char* name;
    // Builds the stored value from the screen area, so an off-screen case stays off-screen on any
    // test machine.
    QVariant (*remembered)(const QRect& screenArea);
};
const RememberedPlaceCase kRememberedPlaceCases[] = {
    {"right_of_every_screen", [](const QRect& area) { return QVariant(QRect(area.right() + 5000, 10, 400, 300)); }},
    {"far_above_and_left", [](const QRect&) { return QVariant(QRect(-9000, -9000, 400, 300)); }},
    {"not_a_rectangle", [](const QRect&) { return QVariant(QStringLiteral("not a rectangle")); }},
    {"negative_width", [](const QRect&) { return QVariant(QRect(0, 0, -5, 10)); }},
};
class RememberedPlace : public WindowMemoryTest, public ::testing::WithParamInterface<RememberedPlaceCase> {};

TEST_P(RememberedPlace, OffEveryScreenOrNotAPlaceIsIgnored)
{
    // Written straight under the key attach reads, bypassing WindowMemory.
    store.setValue(QStringLiteral("UiState/frmTest/Geometry"), GetParam().remembered(screenArea));
    QWidget window;
    window.setObjectName(QStringLiteral("frmTest"));
    window.resize(300, 200);
    window.move(screenArea.topLeft() + QPoint(50, 60));
    WindowMemory::attach(window, store);
    // Every bad value leaves the window with the size and position it already had.
    EXPECT_EQ(window.size(), QSize(300, 200)) << "the window's own size";
    EXPECT_EQ(window.pos(), screenArea.topLeft() + QPoint(50, 60));
}

INSTANTIATE_TEST_SUITE_P(Cases, RememberedPlace, ::testing::ValuesIn(kRememberedPlaceCases), CaseNamed());

// Side by side: the second screen starts at x = 1366 and is taller, 1080 against 768.
const QList<QRect> kTwoScreens = {QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};

struct ReachableCase {
    const char* name;
    QRect window;
    bool reachable;
};
// At x = −700 an 800-wide window still shows 100 pixels on the first screen and counts as
// reachable; at −795 only 5 show and it does not. At y = 1200 it is below both screens, whose
// heights are 768 and 1080.
const ReachableCase kReachableCases[] = {
    {"inside the first", {100, 100, 800, 600}, true},
    {"on the second", {2000, 200, 800, 600}, true},
    {"partly off the edge", {-700, 50, 800, 600}, true},
    {"only a sliver shows", {-795, 50, 800, 600}, false},
    {"below every screen", {100, 1200, 800, 600}, false},
    {"far away", {40000, 40000, 800, 600}, false},
};
class ScreenFitReach : public ::testing::TestWithParam<ReachableCase> {};

TEST_P(ScreenFitReach, ReachableMeansAGoodPartOnOneScreen)
{
    const ReachableCase& c = GetParam();
    EXPECT_EQ(reachableOn(c.window, kTwoScreens), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitReach, ::testing::ValuesIn(kReachableCases), CaseNamed());

class MainWindowOpening : public sessiontest::SessionFixture {};

TEST_F(MainWindowOpening, AWindowTooBigForTheScreenOpensWithinIt)
{
    // The session's database is opened before MainWindow is built, because the menu needs it.
    app->db = std::move(openConnection(f.connectionString(), QString()).db);
    WindowFactories factories;
    factories.insert(QStringLiteral("报税统计月报"), [](QWidget* main) {
        auto* window = new QWidget(main);
        window->setObjectName(QStringLiteral("frmBig"));
        window->resize(5000, 4000);
        return window;
    });
    MainWindow main(*app, factories, noBackground());
    main.show();
    main.menuAction(QStringLiteral("报税统计月报"))->trigger();
    auto* opened = main.findChild<QWidget*>(QStringLiteral("frmBig"));
    ASSERT_TRUE(opened);
    const QRect area = opened->screen()->availableGeometry();
    // The size is grown by the window frame, so the title bar and borders must fit in the
    // available area too.
    EXPECT_TRUE(area.contains(QRect(opened->pos(), opened->size().grownBy(windowFrame(*opened)))));
    opened->close();
}

TEST(QtTranslations, StandardButtonsAndMenusSpeakChinese)
{
    // A default-constructed QLocale captures the current default, which is restored at the end.
    const QLocale before;
    QTranslator* translator = installQtTranslations();
    ASSERT_TRUE(translator) << "qt6-translations-l10n (qtbase_zh_CN.qm) is missing";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("复制"))) << texts.join(' ').toStdString();
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    // The translator is removed and the locale restored, so later tests in the same process see
    // Qt's untranslated texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(before);
}

TEST(ExportMessage, KeepsItsTextAndAddsTheFullPath)
{
    const Message done = systemMessage(QStringLiteral("财务部本月未开票税额报表导出成功！"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("四月.xlsx"));
    // The message keeps its text, then a blank line, then 文件： and the path with native separators.
    EXPECT_EQ(exportedText(done, path),
              QStringLiteral("财务部本月未开票税额报表导出成功！\n\n文件：") + QDir::toNativeSeparators(path));
}

// A window manager draws the title in its own, often larger font beside its buttons: a box with
// a short text still leaves the title room.
TEST(MessageBoxes, LeaveTheirTitleRoomAndSpeakChinese)
{
    struct Case {
        const char* title;
        const char* text;
        QMessageBox::StandardButtons buttons;
    };
    // The cases cover a short text under a short title, a long title over a short question, and a
    // text much longer than its title.
    const Case cases[] = {
        {"系统提示", "好", QMessageBox::Ok},
        {"Quorant系统：报税确认前的核对", "仍要报税确认吗？", QMessageBox::Yes | QMessageBox::No},
        {"系统", "一行很长的说明文字，比标题长得多，用来确认宽度仍由正文决定而不是被标题的空间缩小。", QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        const Message message{QString::fromUtf8(c.title), QString::fromUtf8(c.text), MessageIcon::Information};
        const auto box = messageBox(nullptr, message, message.text, c.buttons);
        box->show();
        QApplication::processEvents();
        // However short the text, the box is at least as wide as titleRoom gives for its title.
        EXPECT_GE(box->width(), titleRoom(message.title)) << c.title;
        EXPECT_EQ(box->windowTitle(), message.title);
        for (QAbstractButton* button : box->buttons())
            EXPECT_TRUE(QStringList({QStringLiteral("确定"), QStringLiteral("是"), QStringLiteral("否")}).contains(button->text()))
                << button->text().toStdString();
        box->close();
    }
}

// The real save dialog, answered by a timer: it starts in the folder last saved into.
TEST(SaveDialog, StartsInTheFolderLastSavedInto)
{
    QTemporaryDir dir;
    QSettings uiState(dir.filePath(QStringLiteral("UiState.conf")), QSettings::IniFormat);
    Prompts prompts;
    prompts.rememberFoldersIn(uiState);
    const QString folder = dir.filePath(QStringLiteral("报表"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString shownFolder;
    // Schedules an answer to the next dialog. A zero timer runs once the modal dialog's event loop
    // is turning, when activeModalWidget is that dialog. The answer records the folder the dialog
    // opened in, then rejects it for an empty file or accepts the given one.
    const auto answer = [&shownFolder](const QString& file) {
        QTimer::singleShot(0, [&shownFolder, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            shownFolder = dialog->directory().absolutePath();
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    const QString chosen = QDir(folder).filePath(QStringLiteral("四月.xlsx"));
    // The first save picks a file in 报表, which rememberFoldersIn stores in uiState.
    answer(chosen);
    EXPECT_EQ(prompts.saveFileName(nullptr, QStringLiteral("导出Excel"), QStringLiteral("四月"), kExportFileFilter), chosen);

    answer(QString());
    EXPECT_TRUE(prompts.saveFileName(nullptr, QStringLiteral("导出Excel"), QStringLiteral("五月"), kExportFileFilter).isEmpty());
    // shownFolder is overwritten on each answer, so it holds the folder of the second, cancelled
    // dialog.
    EXPECT_EQ(shownFolder, folder);
}

} // namespace
