/*
 * Builds the find bar: a label tied to the text line, the line itself and a 查找下一个 button in one
 * row, hidden until opened. Enter in the line and a click on the button both emit findNext, so the
 * owner handles them alike. Escape hides the bar; every other key goes on to QFrame.
 */
#include "ui/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindBar::FindBar(QWidget* parent) : QFrame(parent), m_edit(new QLineEdit(this)), m_next(new QPushButton(this))
{
    setObjectName(QStringLiteral("FindBar"));
    setFrameShape(QFrame::StyledPanel);
    // Fills its own background, so the widgets beneath do not show through once it is raised over
    // them.
    setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("查找(&F)："), this);
    label->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("FindText"));
    m_edit->setPlaceholderText(QStringLiteral("付款人、票据编号、项目"));
    m_edit->setToolTip(QStringLiteral("在本类全部页中查找 (Ctrl+F)，查找下一个 (F3)"));
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_next->setText(QStringLiteral("查找下一个"));
    m_next->setToolTip(QStringLiteral("查找下一个 (F3)"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_next);
    connect(m_edit, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_next, &QPushButton::clicked, this, &FindBar::findNext);
    // Starts hidden; open() shows it.
    hide();
}

QString FindBar::text() const
{
    return m_edit->text();
}

void FindBar::open()
{
    show();
    raise();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    // Escape only hides the bar; the text stays for the next open or F3.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}
