#include "ui/WaitPanel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

WaitPanel::WaitPanel(QWidget* window) : QFrame(window)
{
    setObjectName(QStringLiteral("Picture13"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* text = new QLabel(QStringLiteral("正在进行票据信息统计，请稍等......"), this);
    text->setObjectName(QStringLiteral("Label6"));
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text, 0, Qt::AlignCenter);
    hide();
}

void WaitPanel::showNow()
{
    show();
    raise();
    // One pass of pending events paints the panel; the user's input waits for the run's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
