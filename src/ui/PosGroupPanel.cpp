/*
 * A framed pop-up panel, hidden at first, for picking a POS group and seeing its device serial
 * numbers; its owner positions it through a TwipsScale. Choosing a group emits groupPicked with
 * the group's name, and the owner can then fill the list through setDevices. The run button, the
 * close button and the close image only forward signals. Each open() resets the choice and empties
 * the list.
 */
#include "ui/PosGroupPanel.h"

#include "filing/Criteria.h"
#include "ui/ControlNames.h"
#include "ui/ResultImages.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {
QLabel* panelLabel(int index, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Labels are named as members of the Label5 array, at the index the caller gives.
    label->setObjectName(arrayMember(QStringLiteral("Label5"), index));
    return label;
}

QPushButton* panelButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}
}

PosGroupPanel::PosGroupPanel(QueryMode mode, const QString& runCaption, const QString& closeImageName, QWidget* window)
    : QFrame(window), m_groups(new QComboBox(this)), m_devices(new QListWidget(this))
{
    setObjectName(QStringLiteral("Picture10"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    QLabel* title = panelLabel(1, QStringLiteral("按POS机SN分组统计"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* closeImage = new QToolButton(this);
    closeImage->setObjectName(arrayMember(closeImageName, 0));
    closeImage->setAutoRaise(true);
    closeImage->setIcon(resultIcon(QStringLiteral("result_close")));
    closeImage->setToolTip(QStringLiteral("关闭"));
    m_groups->setObjectName(QStringLiteral("Combo3"));
    m_groups->addItems(posGroupNames(mode));
    // No group is selected at first, so groupChosen() stays false until the user picks one.
    m_groups->setCurrentIndex(-1);
    m_devices->setObjectName(QStringLiteral("List1"));
    QPushButton* run = panelButton(QStringLiteral("Command6"), runCaption, this);
    QPushButton* close = panelButton(QStringLiteral("Command4"), QStringLiteral("关闭"), this);

    // The children's rectangles, given in the same units as kSize and scaled by open().
    m_places = {
        {title, {120, 90, 3300, 300}},
        {closeImage, {3840, 60, 300, 300}},
        {panelLabel(0, QStringLiteral("报税部门"), this), {120, 480, 3960, 300}},
        {panelLabel(2, QStringLiteral("选择分组"), this), {120, 870, 900, 300}},
        {m_groups, {1050, 825, 3030, 330}},
        {m_devices, {120, 1260, 3960, 1710}},
        {run, {1050, 3090, 1290, 345}},
        {close, {2790, 3090, 1290, 345}},
    };

    // activated fires only on the user's choice, not when code sets the index, so the resets in
    // open() emit nothing.
    connect(m_groups, &QComboBox::activated, this, [this] {
        if (groupChosen())
            emit groupPicked(groupName());
    });
    connect(run, &QPushButton::clicked, this, &PosGroupPanel::runRequested);
    connect(close, &QPushButton::clicked, this, &PosGroupPanel::closeRequested);
    connect(closeImage, &QToolButton::clicked, this, &PosGroupPanel::closeRequested);
    // Starts hidden; open() shows it.
    hide();
}

void PosGroupPanel::open(const QPoint& topLeft, const TwipsScale& scale)
{
    // The panel and its children are placed again each time open() runs, so a changed scale takes
    // effect.
    scale.place(*this, QRect(topLeft, kSize));
    scale.place(m_places);
    // The run button is pressable only while the panel is closed, so the toggle opens it.
    setVisible(!isVisible());
    raise();
    // Every call, whether it shows or hides the panel, leaves no group chosen and an empty device
    // list.
    m_groups->setCurrentIndex(-1);
    m_devices->clear();
}

void PosGroupPanel::setDevices(const QStringList& serials)
{
    m_devices->clear();
    m_devices->addItems(serials);
    // The first serial is selected when there are any.
    if (m_devices->count() > 0)
        m_devices->setCurrentRow(0);
}

bool PosGroupPanel::groupChosen() const
{
    // -1, set in the constructor and in open(), means no group is chosen.
    return m_groups->currentIndex() >= 0;
}

QString PosGroupPanel::groupName() const
{
    return m_groups->currentText();
}

QStringList PosGroupPanel::devices() const
{
    QStringList serials;
    // Serials in list order.
    for (int row = 0; row < m_devices->count(); ++row)
        serials << m_devices->item(row)->text();
    return serials;
}
