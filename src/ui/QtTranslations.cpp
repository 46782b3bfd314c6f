/*
 * Makes Chinese (China) the default locale and loads Qt's own zh_CN catalog. It tries Qt's
 * translations path first and then a translations folder beside the executable. The first catalog
 * that loads is installed and returned, owned by the application object. When none loads, a
 * warning is logged and null is returned.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* installQtTranslations()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" is the catalog windeployqt writes (and Debian's file that loads the module ones);
    // "qtbase" holds the texts the program shows.
    for (const QString& folder : folders) {
        for (const QString& catalog : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
            // The file name is built from the catalog, "_" and the locale, as in qt_zh_CN.qm. The
            // first success ends the search, so qtbase is tried in a folder only when qt is
            // missing there.
            if (translator->load(chinese, catalog, QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(translator);
                return translator;
            }
        }
    }
    qWarning().noquote() << "Qt's Chinese translations (qt_zh_CN.qm) were not found in" << folders.join(", ");
    // Nothing loaded, so the translator is deleted instead of staying attached to the application.
    delete translator;
    return nullptr;
}
