#pragma once
// The main window's inner area: the picture file "MDI.BMP" from the program's folder, stretched
// over the whole area at every resize; plain when the file is missing or unreadable.
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class BackgroundArea : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundArea(const QString& pictureFile, QWidget* parent = nullptr);
    // "MDI.BMP" beside the program.
    static QString defaultPictureFile();
    bool showsPicture() const { return !m_stretched.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void reloadIfChanged();

    QString m_file;
    QImage m_picture;            // as read, kept while the file is unchanged
    QDateTime m_pictureTime;
    QPixmap m_stretched;         // the picture at the area's size
};
