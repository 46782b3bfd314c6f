#pragma once
// Qt's own texts in Chinese: the standard buttons, the file dialogs, the context menus of the
// edit boxes, and dates in the file dialogs.
class QTranslator;

// Installs Qt's zh_CN translations (from Qt's translation folder, or a "translations" folder
// beside the program, as windeployqt leaves it) and makes Chinese the default locale.
// The translator, owned by the application; null when no translation file was found.
QTranslator* installQtTranslations();
