/*
 * Tests centerInMainWindow, which moves a window so that its frame sits centred over the main
 * window's inner area: the widget itself for a plain widget, or the central widget of a
 * QMainWindow. Positions are compared in global coordinates through mapToGlobal, so where the main
 * window sits on screen does not matter.
 */
#include "ui/CenterInMainWindow.h"

#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(CenterInMainWindow, PlacesTheWindowInTheMiddleOfTheInnerArea)
{
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    main.show();
    QDialog small(&main);
    small.resize(200, 100);
    centerInMainWindow(&small, &main);
    // (800 − 200) / 2 = 300 and (600 − 100) / 2 = 250, both relative to the main widget.
    EXPECT_EQ(small.pos(), main.mapToGlobal(QPoint(300, 250)));

    QDialog wide(&main);
    wide.resize(1000, 700);
    centerInMainWindow(&wide, &main);
    // A window larger than the area gets negative offsets: (800 − 1000) / 2 = −100 and (700 − 600)
    // / 2 = 50 above.
    EXPECT_EQ(wide.pos(), main.mapToGlobal(QPoint(-100, -50)));

    // Once shown, the window's frame is part of its width and height.
    small.show();
    // The frame margins are known only after show; the position moves back by half the total
    // margin on each axis.
    const QMargins frame = small.windowHandle()->frameMargins();
    centerInMainWindow(&small, &main);
    EXPECT_EQ(small.pos(), main.mapToGlobal(QPoint(300 - (frame.left() + frame.right()) / 2,
                                                   250 - (frame.top() + frame.bottom()) / 2)));
}

TEST(CenterInMainWindow, TheInnerAreaOfAFrameIsItsCentralWidget)
{
    QMainWindow main;
    main.setMenuBar(new QMenuBar);
    main.menuBar()->addMenu(QStringLiteral("设置"));
    main.setStatusBar(new QStatusBar);
    main.setCentralWidget(new QWidget);
    main.setGeometry(20, 30, 900, 700);
    main.show();
    const QWidget* inner = main.centralWidget();
    // The menu and status bars take height, so centring must use the shorter central widget rather
    // than the whole frame.
    ASSERT_LT(inner->height(), 700);

    QDialog dialog(&main);
    dialog.resize(300, 200);
    centerInMainWindow(&dialog, &main);
    EXPECT_EQ(dialog.pos(), inner->mapToGlobal(QPoint((inner->width() - 300) / 2, (inner->height() - 200) / 2)));
}

TEST(CenterInMainWindow, WithoutAMainWindowNothingMoves)
{
    QDialog dialog;
    dialog.move(7, 9);
    // With a null main window the call leaves the dialog where it was.
    centerInMainWindow(&dialog, nullptr);
    EXPECT_EQ(dialog.pos(), QPoint(7, 9));
}

} // namespace
