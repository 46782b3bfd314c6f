#pragma once
// TreeView1, the department tree of the result windows. A node is chosen by a click, the
// chosen node included, or by Enter or Space on the current node; the arrow keys only move
// the focus. The chosen node shows by its background, so the view keeps no selection.
#include <QTreeWidget>

class DeptTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit DeptTreeView(QWidget* parent);

signals:
    void nodeChosen(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
