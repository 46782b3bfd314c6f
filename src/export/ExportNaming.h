#pragma once
// The names around an export: the department name of a caption, the file names proposed in the
// save dialog, and the workbook path made from the path the user chose.
#include "filing/CategoryRows.h"

#include <QString>

// The part of a department caption after its first "：" (the whole caption when it has none).
QString departmentNameFromCaption(const QString& caption);

// "财务部本月已开票_202004": department name, 本月 + the category term, "_", the period.
QString categoryExportName(const QString& deptName, TicketCategory category, const QString& period);
// "财务部报税月报_202004"
QString monthlyExportName(const QString& deptName, const QString& period);

// The chosen path with its file name's extension replaced by ".xlsx" (added when it has none): an
// extension is 1–4 ASCII letters or digits after the last "." of the file name, so
// "1.5期管理处本月已开票_202612" gains ".xlsx"; a "." in a folder name changes nothing. Empty when
// the path names no file.
QString workbookPathFor(const QString& chosenPath);
