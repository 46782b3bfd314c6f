#include "export/StagedFile.h"

#include "export/InterruptCleanup.h"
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

} // namespace

StagedFile::StagedFile(const QString& targetPath) : m_target(targetPath)
{
    const QFileInfo target(targetPath);
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!target.dir().exists())
        throw WorkbookError(int(QFileDevice::OpenError), QStringLiteral("文件夹“%1”不存在").arg(folder));
    // NewOnly: a name nobody else holds, created with the usual permissions of a new file.
    for (int attempt = 0; attempt < 16; ++attempt) {
        QFile file(temporaryName(target));
        const interruptCleanup::HeldInterrupts held;   // an interrupt finds the file listed
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = file.fileName();
            m_interruptSlot = interruptCleanup::add(m_temporary);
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
    interruptCleanup::remove(m_interruptSlot);
    if (!m_committed && !m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

QString StagedFile::folder() const
{
    return QFileInfo(m_temporary).absolutePath();
}

void StagedFile::commit()
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target (MoveFileEx with REPLACE_EXISTING on Windows).
    std::filesystem::rename(QFile(m_temporary).filesystemFileName(), QFile(m_target).filesystemFileName(), error);
    if (error)
        throw WorkbookError(error.value(), QStringLiteral("无法保存文件“%1”（%2）")
                                               .arg(QDir::toNativeSeparators(m_target),
                                                    QString::fromLocal8Bit(error.message())));
    m_committed = true;
    interruptCleanup::remove(m_interruptSlot);
    m_interruptSlot = -1;
}
