/*
 * A framed panel with a bold headline, a step line and a cancel button. It starts hidden; start
 * sets the step and brings it to the front, and clicks on the button are passed on as
 * cancelRequested. The panel doesn't position itself over its window.
 */
#include "ui/WaitPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitPanel::WaitPanel(const QString& objectName, QWidget* window, const QString& headline)
    : QFrame(window), m_headline(new QLabel(headline, this)), m_text(new QLabel(this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    // Fills its own background so that the controls under it don't show through.
    setAutoFillBackground(true);
    m_headline->setObjectName(QStringLiteral("Label6"));
    m_text->setObjectName(QStringLiteral("LabelWaitStep"));
    QFont font = m_headline->font();
    font.setBold(true);
    m_headline->setFont(font);
    m_headline->setVisible(!headline.isEmpty());
    if (headline.isEmpty())
        m_text->setFont(font);   // the step is the panel's only line
    m_cancel->setObjectName(QStringLiteral("CancelWork"));
    // The pointer over the panel stays an arrow: 取消 is the one thing to click while work runs.
    setCursor(Qt::ArrowCursor);
    auto* lines = new QVBoxLayout;
    lines->addWidget(m_headline, 0, Qt::AlignCenter);
    lines->addWidget(m_text, 0, Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lines, 1);
    layout->addWidget(m_cancel, 0, Qt::AlignVCenter);
    connect(m_cancel, &QPushButton::clicked, this, &WaitPanel::cancelRequested);
    hide();
}

void WaitPanel::start(const QString& step)
{
    setText(step);
    show();
    // raise puts the panel above sibling widgets created after it.
    raise();
}

void WaitPanel::setText(const QString& step)
{
    m_text->setText(step);
}

QString WaitPanel::text() const
{
    return m_text->text();
}
