#include "export/StagedFile.h"

#include "export/WorkbookError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

// Short and of fixed length, so that any name the target's folder takes works.
QString temporaryName(const QFileInfo& target)
{
    const QString suffix = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return target.dir().filePath(QStringLiteral(".~qx%1.tmp").arg(suffix));
}

std::filesystem::path fileSystemPath(const QString& path)
{
    return QFile(path).filesystemFileName();
}

// An existing file (not a link) whose permissions say no write, or that this user may not write.
bool isReadOnly(const QString& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(fileSystemPath(path), error);
    if (error || !std::filesystem::is_regular_file(status))
        return false;
    return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none
        || !QFileInfo(path).isWritable();
}

void refuseReadOnly(const QString& path)
{
    if (isReadOnly(path))
        throw WorkbookError(int(QFileDevice::PermissionsError), QStringLiteral("文件只读"));
}

// The new file takes the permission bits of the one it replaces (a new file keeps those of a
// new file).
void keepPermissions(const QString& target, const QString& replacement)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(fileSystemPath(target), error);
    if (error || !std::filesystem::is_regular_file(status))
        return;
    std::filesystem::permissions(fileSystemPath(replacement), status.permissions(), error);
}

} // namespace

StagedFile::StagedFile(const QString& targetPath) : m_target(targetPath)
{
    const QFileInfo target(targetPath);
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!target.dir().exists())
        throw WorkbookError(int(QFileDevice::OpenError), QStringLiteral("文件夹“%1”不存在").arg(folder));
    refuseReadOnly(targetPath);
    // NewOnly: a name nobody else holds, created with the usual permissions of a new file.
    for (int attempt = 0; attempt < 16; ++attempt) {
        QFile file(temporaryName(target));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = file.fileName();
            return;
        }
        if (!file.exists())
            throw WorkbookError(int(file.error()),
                                QStringLiteral("无法在文件夹“%1”中写入文件（%2）").arg(folder, file.errorString()));
    }
    throw WorkbookError(int(QFileDevice::OpenError),
                        QStringLiteral("无法在文件夹“%1”中创建临时文件").arg(folder));
}

StagedFile::~StagedFile()
{
    if (!m_committed && !m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

QString StagedFile::folder() const
{
    return QFileInfo(m_temporary).absolutePath();
}

void StagedFile::commit()
{
    refuseReadOnly(m_target);   // made read-only while the workbook was written
    keepPermissions(m_target, m_temporary);
    std::error_code error;
    // std::filesystem::rename replaces an existing target (MoveFileEx with REPLACE_EXISTING on Windows).
    std::filesystem::rename(fileSystemPath(m_temporary), fileSystemPath(m_target), error);
    if (error)
        throw WorkbookError(error.value(), QStringLiteral("无法保存文件“%1”（%2）")
                                               .arg(QDir::toNativeSeparators(m_target),
                                                    QString::fromLocal8Bit(error.message())));
    m_committed = true;
}
