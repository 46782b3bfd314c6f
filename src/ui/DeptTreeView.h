#pragma once
// TreeView1, the department tree of the result windows. A node is chosen by a click, the
// chosen node included, or by Enter or Space on the current node; the arrow keys only move
// the focus. The chosen node shows by its background, so the view keeps no selection.
//
// Qt lays out the opened levels of a tree, and deletes an item's children, by calls nested
// once per level: a tree deeper than the stack holds would crash it. So the view takes its
// items down from the leaves, and opens the way down only to nodes within kOpenableDepth levels.
#include "filing/CriteriaDeptTree.h"

#include <QTreeWidget>

class DeptTreeView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kOpenableDepth = 500;

    explicit DeptTreeView(QWidget* parent);
    ~DeptTreeView() override;

    // Replaces the nodes; a node whose parent is not in the tree is left out.
    void setNodes(const DeptTree& tree, const QIcon& rootIcon, const QIcon& childIcon);
    // Whether the way down to the node may be opened.
    bool isOpenable(const QTreeWidgetItem* node) const;
    // Makes the node current and opens the way to it, when it is openable.
    void showNode(QTreeWidgetItem* node);

signals:
    void nodeChosen(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeDownItems();
};
