#pragma once
// A file written under a temporary name in its target's folder and renamed onto the target
// only when complete, so that a failed or cancelled export leaves neither a half-written
// workbook nor a temporary file behind (the destructor removes it), and an existing file stays
// as it was. A target that is read-only is refused, not replaced; any other keeps its
// permissions. A symbolic link at the target is replaced, never followed.
#include <QString>

class StagedFile {
public:
    // Reserves the temporary file; throws WorkbookError when the folder cannot take it or the
    // target is read-only ("文件只读").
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
};
