#pragma once
// Places a dialog in the middle of the main window's inner area: its left edge at
// (inner width − its width) ÷ 2 and its top at (inner height − its height) ÷ 2 of that area.
class QWidget;

// The inner area is the main window's central widget when it has one, else the whole window
// inside its frame. Nothing happens without a main window.
void centerInMainWindow(QWidget* window, const QWidget* mainWindow);
