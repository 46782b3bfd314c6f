#pragma once
// The application object of quorant-cli: a core application, without display or widgets, for
// every command but `trend --format png`, whose chart Qt Charts draws with widgets; that one
// gets the widgets' application on the offscreen platform, so that no display is needed.
#include <QCoreApplication>
#include <memory>

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);
