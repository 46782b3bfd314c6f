/*
 * Turns any exception into the Message a window shows. An exception of the program's own Error
 * type is worded by its kind; any other exception is worded by its what() text under the 错误描述
 * prefix.
 */
#include "ui/FailureMessages.h"

#include "db/Error.h"
#include "export/ExportJob.h"

namespace {

Message describedFailure(const QString& text)
{
    return systemMessage(QStringLiteral("错误描述: ") + text);
}

Message ownFailure(const Error& error)
{
    // The kinds with no wording of their own leave the switch and get the plain described text.
    switch (error.kind()) {
    case ErrorKind::Database:
        // A database error without a code is worded the same as an unknown error.
        if (error.code().isEmpty())
            return describedFailure(error.text());
        return systemMessage(QStringLiteral("错误码: ") + error.code() + QStringLiteral(" 错误描述: ") + error.text());
    case ErrorKind::Workbook:
        return exportFailureMessage(error);
    case ErrorKind::Pdf:
        return systemMessage(QStringLiteral("PDF生成失败：") + error.text());
    case ErrorKind::MissingReceipt:
        return systemMessage(error.text() + QStringLiteral("（可能已被删除），无法显示换票链条。"));
    case ErrorKind::Usage:
    case ErrorKind::Command:
    case ErrorKind::Cancelled:
    case ErrorKind::Other:
        break;
    }
    return describedFailure(error.text());
}

} // namespace

Message failureMessage(const std::exception& error)
{
    // A failed cast gives null, so a foreign exception falls through to its what() text, read as
    // UTF-8.
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return ownFailure(*own);
    return describedFailure(QString::fromUtf8(error.what()));
}
