#pragma once
// What the program remembers between sessions (criteria, window places, column widths): the
// group "UiState" of the settings store, the only group the program ever writes. Remembering
// is a convenience: a store that cannot be written costs one line in the log, nothing more.
#include <QSettings>
#include <QString>
#include <QVariant>

class UiStateStore {
public:
    explicit UiStateStore(QSettings& store) : m_store(store) {}

    // key may hold "/" for subgroups: "frm报税统计月报/Geometry".
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // Whether the last write reached the store.
    bool lastWriteFailed() const { return m_failed; }

    static inline const QString kGroup = QStringLiteral("UiState");

private:
    QSettings& m_store;
    bool m_failed = false;
    bool m_failureLogged = false;
};
