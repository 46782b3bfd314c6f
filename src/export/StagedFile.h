#pragma once
// A file written under a temporary name in its target's folder and renamed onto the target
// only when complete, so that a failed export leaves neither a half-written workbook nor a
// temporary file behind, and an existing file stays as it was. The temporary file is listed
// for interruptCleanup while it exists.
#include <QString>

class StagedFile {
public:
    // Reserves the temporary file; throws WorkbookError when the folder cannot take it.
    explicit StagedFile(const QString& targetPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& targetPath() const { return m_target; }
    const QString& temporaryPath() const { return m_temporary; }
    // The folder the temporary file is in.
    QString folder() const;
    // Renames the temporary file onto the target, replacing it; throws WorkbookError.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
    int m_interruptSlot = -1;
};
