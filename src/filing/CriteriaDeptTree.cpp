#include "filing/CriteriaDeptTree.h"

#include <QHash>
#include <QSet>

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
            add(m_entries[i], QString());
        m_tree.expandFirst = m_tree.nodes.size() > 1;
        return std::move(m_tree);
    }

private:
    // Adds the node and, depth first, its descendants. A key already in the tree is not added
    // again, which also ends the descent where parent links loop back.
    void add(const DeptTreeEntry& entry, const QString& parentKey)
    {
        const QString key = QLatin1Char('$') + entry.code;
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        m_tree.nodes.push_back({key, parentKey, entry.code + QLatin1Char(' ') + entry.name});
        // The children list of an empty code are the roots, never descendants.
        if (entry.code.isEmpty())
            return;
        for (std::size_t i : m_children.value(entry.code))
            add(m_entries[i], key);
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

QSet<QString> matchingDeptKeys(const DeptTree& tree, const QString& text)
{
    QHash<QString, QString> parentOf;
    for (const DeptTreeNode& node : tree.nodes)
        parentOf.insert(node.key, node.parentKey);
    const QString wanted = text.trimmed();
    QSet<QString> shown;
    for (const DeptTreeNode& node : tree.nodes) {
        if (!wanted.isEmpty() && !node.text.contains(wanted, Qt::CaseInsensitive))
            continue;
        // Up to the root, stopping where an earlier match already showed the way.
        for (QString key = node.key; !key.isEmpty() && !shown.contains(key); key = parentOf.value(key))
            shown.insert(key);
    }
    return shown;
}
