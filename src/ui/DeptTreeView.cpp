#include "ui/DeptTreeView.h"

#include <QKeyEvent>

DeptTreeView::DeptTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QTreeWidget::itemClicked, this, &DeptTreeView::nodeChosen);
}

void DeptTreeView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentItem()) {
        emit nodeChosen(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
