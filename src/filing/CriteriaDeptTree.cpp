#include "filing/CriteriaDeptTree.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

DeptTreeEntry makeDeptTreeEntry(const QString& code, const QString& name, const QString& parentCode)
{
    return {code, QString(name).remove(QStringLiteral("\r\n")), parentCode};
}

namespace {

class TreeBuilder {
public:
    explicit TreeBuilder(const std::vector<DeptTreeEntry>& entries) : m_entries(entries)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            m_children[entries[i].parentCode].push_back(i);
    }

    DeptTree build()
    {
        for (std::size_t i : m_children.value(QString()))
            addWithDescendants(i);
        m_tree.expandFirst = m_tree.nodes.size() > 1;
        return std::move(m_tree);
    }

private:
    // One level of the descent: the children of a node still to add.
    struct Level {
        const std::vector<std::size_t>* children;
        std::size_t next;
        QString key;
    };

    // Adds the node and, depth first, its descendants. The path down is a list of its own, not
    // the call stack: a tree may be deeper than any thread's stack holds calls.
    void addWithDescendants(std::size_t root)
    {
        std::vector<Level> path;
        add(root, QString(), path);
        while (!path.empty()) {
            Level& level = path.back();
            if (level.next == level.children->size()) {
                path.pop_back();
                continue;
            }
            const std::size_t child = (*level.children)[level.next++];
            const QString parentKey = level.key;
            add(child, parentKey, path);
        }
    }

    // Adds one node and, when it has children, the level that adds them. A key already in the
    // tree is not added again, which also ends the descent where parent links loop back.
    void add(std::size_t index, const QString& parentKey, std::vector<Level>& path)
    {
        const DeptTreeEntry& entry = m_entries[index];
        const QString key = QLatin1Char('$') + entry.code;
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        m_tree.nodes.push_back({key, parentKey, entry.code + QLatin1Char(' ') + entry.name});
        // The children list of an empty code are the roots, never descendants.
        if (entry.code.isEmpty())
            return;
        const auto children = m_children.constFind(entry.code);
        if (children != m_children.cend())
            path.push_back({&*children, 0, key});
    }

    const std::vector<DeptTreeEntry>& m_entries;
    QHash<QString, std::vector<std::size_t>> m_children;   // parent code -> entries in list order
    QSet<QString> m_keys;
    DeptTree m_tree;
};

} // namespace

DeptTree buildDeptTree(const std::vector<DeptTreeEntry>& entries)
{
    return TreeBuilder(entries).build();
}

bool containsDept(const DeptTree& tree, const QString& code)
{
    const QString key = QLatin1Char('$') + code;
    return std::any_of(tree.nodes.begin(), tree.nodes.end(), [&key](const DeptTreeNode& node) { return node.key == key; });
}

QString outsideTreeMessage(const std::vector<DeptTreeEntry>& entries, const QString& code)
{
    QHash<QString, QString> parentOf;   // each department's first parent link
    for (const DeptTreeEntry& entry : entries) {
        if (!parentOf.contains(entry.code))
            parentOf.insert(entry.code, entry.parentCode);
    }
    const QString message = QStringLiteral("部门 %1 不在部门树中").arg(code);
    // Up the parent links until one is missing or comes round again.
    QStringList way;
    for (QString current = code; parentOf.contains(current) && !parentOf.value(current).isEmpty();
         current = parentOf.value(current)) {
        way << current;
        const qsizetype again = way.indexOf(parentOf.value(current));
        if (again >= 0) {
            const QStringList loop = way.mid(again) << way[again];
            return message + QStringLiteral("（上级部门循环：%1）").arg(loop.join(QStringLiteral(" → ")));
        }
    }
    return message;
}

QSet<QString> matchingDeptKeys(const DeptTree& tree, const QString& text)
{
    QHash<QString, QString> parentOf;
    QMultiHash<QString, QString> childrenOf;
    for (const DeptTreeNode& node : tree.nodes) {
        parentOf.insert(node.key, node.parentKey);
        childrenOf.insert(node.parentKey, node.key);
    }
    const QString wanted = text.trimmed();
    QSet<QString> shown;
    QStringList below;   // the matches, whose departments show under them
    for (const DeptTreeNode& node : tree.nodes) {
        if (!wanted.isEmpty() && !node.text.contains(wanted, Qt::CaseInsensitive))
            continue;
        below << node.key;
        // Up to the root, stopping where an earlier match already showed the way.
        for (QString key = node.key; !key.isEmpty() && !shown.contains(key); key = parentOf.value(key))
            shown.insert(key);
    }
    // Down from the matches, a level at a time (a tree of any depth).
    QSet<QString> opened;
    while (!below.isEmpty()) {
        const QString key = below.takeLast();
        if (opened.contains(key))
            continue;
        opened.insert(key);
        for (auto it = childrenOf.constFind(key); it != childrenOf.constEnd() && it.key() == key; ++it) {
            shown.insert(it.value());
            below << it.value();
        }
    }
    return shown;
}
