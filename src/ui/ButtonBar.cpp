/*
 * Creates the bar's buttons and progress bar as its children, with the confirm button only when
 * asked for. It hides and reshows the buttons around an export, and places every child from twips
 * through the given scale.
 */
#include "ui/ButtonBar.h"

#include <QProgressBar>
#include <QPushButton>

namespace {
QPushButton* barButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}
}

ButtonBar::ButtonBar(const QString& runCaption, bool withConfirm, QWidget* parent)
    : QFrame(parent), m_run(barButton(QStringLiteral("Command5"), runCaption, this)),
      m_export(barButton(QStringLiteral("Command2"), QStringLiteral("导出Excel"), this)),
      m_exit(barButton(QStringLiteral("Command1"), QStringLiteral("退出"), this)), m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Picture3"));
    if (withConfirm) {
        m_confirm = barButton(QStringLiteral("Command3"), QStringLiteral("报税确认"), this);
        // The confirm button is created disabled; nothing in this class enables it.
        m_confirm->setEnabled(false);
    }
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    // Tab goes along the bar as it stands on screen.
    QWidget::setTabOrder(m_run, m_export);
    // Without a confirm button, the tab chain goes from export straight to exit.
    QWidget::setTabOrder(m_export, m_confirm ? m_confirm : m_exit);
    if (m_confirm)
        QWidget::setTabOrder(m_confirm, m_exit);
}

void ButtonBar::hideForExport()
{
    // The confirm pointer may be null, hence the check. Hiding leaves each button's enabled state
    // untouched, so showAfterExport brings each back as it was.
    for (QPushButton* button : {m_exit, m_export, m_confirm, m_run}) {
        if (button)
            button->hide();
    }
}

void ButtonBar::showAfterExport()
{
    for (QPushButton* button : {m_exit, m_export, m_confirm, m_run}) {
        if (button)
            button->show();
    }
}

void ButtonBar::arrange(const ResultGeometry& geometry, const TwipsScale& scale)
{
    scale.place(*this, geometry.buttonBar);
    // The run, export and confirm buttons take fixed places. The bar itself, the exit button and
    // the progress bar come from the geometry passed in.
    scale.place(*m_run, twips::runButton);
    scale.place(*m_export, twips::exportButton);
    if (m_confirm)
        scale.place(*m_confirm, twips::confirmButton);
    scale.place(*m_exit, geometry.exitButton);
    scale.place(*m_progress, geometry.progressBar);
}
