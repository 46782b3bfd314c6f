#pragma once
// Picture10, the POS group panel of department 210002: a group list (Combo3), the group's
// devices (List1), the run button (Command6) and two ways to close it (Command4, the image).
#include "filing/CategoryRows.h"
#include "ui/ResultLayout.h"

#include <QFrame>
#include <QStringList>

class QComboBox;
class QListWidget;

class PosGroupPanel : public QFrame {
    Q_OBJECT
public:
    // runCaption "开始统计" or "开始查询"; closeImageName "Image1" or "Image2".
    PosGroupPanel(QueryMode mode, const QString& runCaption, const QString& closeImageName, QWidget* window);

    static constexpr QSize kSize{4200, 3600};   // twips
    // Opens at topLeft (window twips) with no group chosen and no device listed.
    void open(const QPoint& topLeft, const TwipsScale& scale);
    void setDevices(const QStringList& serials);

    bool groupChosen() const;
    QString groupName() const;
    // Every listed device, highlighted or not: the DeviceFilter of the panel's run.
    QStringList devices() const;

signals:
    void groupPicked(const QString& group);
    void runRequested();
    void closeRequested();

private:
    QComboBox* m_groups;
    QListWidget* m_devices;
    DesignPlaces m_places;   // twips
};
