#include "ui/DeptTreeView.h"

#include <QHash>
#include <QKeyEvent>
#include <vector>

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
}

DeptTreeView::DeptTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QTreeWidget::itemClicked, this, &DeptTreeView::nodeChosen);
}

DeptTreeView::~DeptTreeView()
{
    takeDownItems();
}

void DeptTreeView::setNodes(const DeptTree& tree, const QIcon& rootIcon, const QIcon& childIcon)
{
    takeDownItems();
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const DeptTreeNode& node : tree.nodes) {
        QTreeWidgetItem* parent = node.isRoot() ? nullptr : byKey.value(node.parentKey);
        if (!node.isRoot() && !parent)
            continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, node.text);
        item->setData(0, kKeyRole, node.key);
        item->setData(0, kDepthRole, parent ? parent->data(0, kDepthRole).toInt() + 1 : 0);
        item->setIcon(0, node.isRoot() ? rootIcon : childIcon);
        item->setToolTip(0, node.text);   // the band is narrow; long names are cut off
        byKey.insert(node.key, item);
    }
    if (tree.expandFirst && topLevelItemCount() > 0)
        topLevelItem(0)->setExpanded(true);
}

bool DeptTreeView::isOpenable(const QTreeWidgetItem* node) const
{
    return node->data(0, kDepthRole).toInt() < kOpenableDepth;
}

void DeptTreeView::showNode(QTreeWidgetItem* node)
{
    // Making a node current scrolls to it, which opens every level above it.
    if (!isOpenable(node))
        return;
    setCurrentItem(node);
    scrollToItem(node);
}

void DeptTreeView::takeDownItems()
{
    // Taken out of the view first, the items no longer tell the view of each change. Then each
    // item's children go while they are leaves: in reverse breadth-first order, the levels below
    // an item are gone before it is reached.
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(topLevelItemCount() - 1));
    const std::size_t roots = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (int c = 0; c < items[i]->childCount(); ++c)
            items.push_back(items[i]->child(c));
    }
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        qDeleteAll((*item)->takeChildren());
    for (std::size_t i = 0; i < roots; ++i)
        delete items[i];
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
