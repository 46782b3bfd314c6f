#pragma once
// The department tree of the criteria panel: the departments as read, and the nodes built
// from them (roots, then each one's descendants depth first).
#include <QSet>
#include <QString>
#include <vector>

struct DeptTreeEntry {
    QString code;
    QString name;         // every CR LF pair removed
    QString parentCode;   // empty for a department at the top
};

// An entry from the columns as read: CR LF pairs leave the name (a lone CR or LF stays).
DeptTreeEntry makeDeptTreeEntry(const QString& code, const QString& name, const QString& parentCode);

struct DeptTreeNode {
    QString key;         // "$" + code, unique in the tree
    QString parentKey;   // empty for a root
    QString text;        // code, one blank, name

    bool isRoot() const { return parentKey.isEmpty(); }   // image 1 for a root, 2 for a child
};

struct DeptTree {
    std::vector<DeptTreeNode> nodes;   // in insertion order: a parent always before its children
    bool expandFirst = false;          // only a tree of several nodes opens its first node
};

// Entries never reached from a root (missing parent, loops) are left out; a department listed
// twice keeps its first place.
DeptTree buildDeptTree(const std::vector<DeptTreeEntry>& entries);
bool containsDept(const DeptTree& tree, const QString& code);
// Why a department is not in the tree built from the entries, the one message every command
// and window gives: "部门 C1 不在部门树中", and when its parents loop, the loop to mend
// ("（上级部门循环：C1 → C2 → C1）").
QString outsideTreeMessage(const std::vector<DeptTreeEntry>& entries, const QString& code);

// The keys of the nodes a tree filter shows: those whose code or name holds the text
// (case-insensitively), every parent above them and every department below them (a company
// found by its name shows its departments). An empty text shows every node.
QSet<QString> matchingDeptKeys(const DeptTree& tree, const QString& text);
