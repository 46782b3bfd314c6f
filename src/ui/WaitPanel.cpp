#include "ui/WaitPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

WaitPanel::WaitPanel(const QString& objectName, QWidget* window)
    : QFrame(window), m_text(new QLabel(QStringLiteral("正在进行票据信息统计，请稍等......"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("Label6"));
    QFont font = m_text->font();
    font.setBold(true);
    m_text->setFont(font);
    m_cancel->setObjectName(QStringLiteral("CancelWork"));
    // The pointer over the panel stays an arrow: 取消 is the one thing to click while work runs.
    setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1, Qt::AlignCenter);
    layout->addWidget(m_cancel, 0, Qt::AlignVCenter);
    connect(m_cancel, &QPushButton::clicked, this, &WaitPanel::cancelRequested);
    hide();
}

void WaitPanel::start(const QString& text)
{
    setText(text);
    show();
    raise();
}

void WaitPanel::setText(const QString& text)
{
    m_text->setText(text);
}

QString WaitPanel::text() const
{
    return m_text->text();
}
