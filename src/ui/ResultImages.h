#pragma once
// The pictures of the result windows (":/windows/images/result_*.png", with @2x twins).
#include <QIcon>
#include <QString>

// name: "result_first", "result_root", …
QIcon resultIcon(const QString& name);
