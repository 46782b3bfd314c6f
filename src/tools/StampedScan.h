#pragma once
// The watermark tool's working copy of one scan: imported from a file, stamped, saved under a
// new name. Empty → Imported → Watermarked; a new import starts again at Imported.
#include "db/Message.h"

#include <QImage>
#include <QString>

namespace stampedScan {
inline const QString kImportCancelled = QStringLiteral("您取消了图片导入！");
inline const QString kNotWatermarked = QStringLiteral("图片未加水印,不能保存!");
inline const QString kSaveCancelled = QStringLiteral("您取消了图片保存！");
inline const QString kSavePrefix = QStringLiteral("加水印_");
}

class StampedScan {
public:
    // Loads the file; on failure everything stays as it was and the message says so.
    bool import(const QString& path, Message* failure = nullptr);

    bool hasImage() const { return !m_image.isNull(); }
    bool isWatermarked() const { return m_watermarked; }
    const QImage& image() const { return m_image; }
    const QString& importedPath() const { return m_path; }
    QString importedFileName() const;
    // "加水印_" + the imported file's name, in the imported file's folder.
    QString proposedSavePath() const;

    // Stamps the watermark; does nothing without an image.
    void stamp();

    // What saving would refuse before a file is chosen: nothing without an image, the
    // not-watermarked message before stamping.
    enum class SaveCheck { NothingToSave, NotWatermarked, Ready };
    SaveCheck saveCheck() const;
    // Writes the stamped image in the format the path's extension names.
    bool save(const QString& path, Message* failure = nullptr) const;

private:
    QImage m_image;
    QString m_path;
    bool m_watermarked = false;
};
