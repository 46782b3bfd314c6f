#pragma once
// The windows the main window's menu opens in the program, each on the current connection and
// session (both may change with 注销).
#include "ui/MainWindow.h"

struct AppSession;

WindowFactories programWindows(AppSession& app);
