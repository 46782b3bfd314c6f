#include "ui/ResultImages.h"

QIcon resultIcon(const QString& name)
{
    // The pictures live in a static library: register them before the first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(windows);
        return true;
    }();
    (void)registered;
    return QIcon(QStringLiteral(":/windows/images/%1.png").arg(name));
}
