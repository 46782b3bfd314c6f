#include "export/ExportNaming.h"

#include <QDir>

#include <algorithm>

QString departmentNameFromCaption(const QString& caption)
{
    const qsizetype colon = caption.indexOf(QStringLiteral("："));
    return colon < 0 ? caption : caption.mid(colon + 1);
}

QString categoryExportName(const QString& deptName, TicketCategory category, const QString& period)
{
    return deptName + QStringLiteral("本月") + categoryTerm(category) + QLatin1Char('_') + period;
}

QString monthlyExportName(const QString& deptName, const QString& period)
{
    return deptName + QStringLiteral("报税月报_") + period;
}

namespace {

// 1–4 ASCII letters or digits: "xls", "XLSX", "gz"; not "5期管理处本月已开票_202612".
bool isExtension(QStringView text)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber());
    });
}

} // namespace

QString workbookPathFor(const QString& chosenPath)
{
    const QString path = QDir::fromNativeSeparators(chosenPath);
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const QString name = path.mid(nameStart);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A trailing dot is no part of a file name (Windows drops it).
    const bool replaced = dot >= 0 && (dot == name.size() - 1 || isExtension(QStringView(name).mid(dot + 1)));
    const QString base = replaced ? name.left(dot) : name;
    // A name that is only an extension, such as ".xls", keeps nothing to stand before one.
    if (base.trimmed().isEmpty())
        return QString();
    return path.left(nameStart) + base + QStringLiteral(".xlsx");
}
