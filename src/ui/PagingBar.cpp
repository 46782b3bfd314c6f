#include "ui/PagingBar.h"

#include "filing/Paging.h"
#include "ui/ControlNames.h"
#include "ui/ResultImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// Lays out a right-aligned page label followed by four flat image buttons, and turns a click on
// the n-th button into navigate(n). The caller gives the object names, so each tab's bar and its
// buttons can be told apart. Only previous and next have keyboard shortcuts, and the label's tool
// tip names them.
PagingBar::PagingBar(const QString& barName, const QString& labelName, const QString& imagesName, QWidget* parent)
    : QFrame(parent), m_label(new QLabel(kEmptyPageLabel, this))
{
    setObjectName(barName);
    m_label->setObjectName(labelName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label, 1, Qt::AlignRight | Qt::AlignVCenter);
    struct Image {
        const char* picture;
        QString tip;
        QKeySequence shortcut;
    };
    // Only the shown tab's bar is visible, so its images alone answer the keys.
    const Image images[] = {{"result_first", QStringLiteral("首页"), {}},
                            {"result_previous", QStringLiteral("上一页"), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                            {"result_next", QStringLiteral("下一页"), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                            {"result_last", QStringLiteral("尾页"), {}}};
    // The images keep their own tool tips; the label tells the keys.
    m_label->setToolTip(QStringLiteral("上一页 Ctrl+PageUp，下一页 Ctrl+PageDown"));
    // index is both the position in images and the value navigate sends, so the table's order must
    // match the signal's meaning of 0 to 3.
    for (int index = 0; index < 4; ++index) {
        auto* image = new QToolButton(this);
        // Each button is named as member index of the imagesName array.
        image->setObjectName(arrayMember(imagesName, index));
        image->setAutoRaise(true);
        image->setIcon(resultIcon(QString::fromLatin1(images[index].picture)));
        image->setToolTip(images[index].tip);
        image->setShortcut(images[index].shortcut);
        image->setCursor(Qt::PointingHandCursor);
        // The buttons never take focus, so a click leaves keyboard focus where it was.
        image->setFocusPolicy(Qt::NoFocus);
        // Fixed at the icon size plus 2 pixels on each side.
        image->setFixedSize(image->iconSize() + QSize(4, 4));
        connect(image, &QToolButton::clicked, this, [this, index] { emit navigate(index); });
        layout->addWidget(image);
    }
}

void PagingBar::setLabel(const QString& text)
{
    m_label->setText(text);
}

QString PagingBar::label() const
{
    return m_label->text();
}
