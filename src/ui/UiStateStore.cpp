/*
 * Reads and writes keys under the UiState group of the shared settings store, syncing after each
 * write and logging the path only at the first failed write.
 */
#include "ui/UiStateStore.h"

#include <QDebug>

QVariant UiStateStore::value(const QString& key) const
{
    return m_store.value(kGroup + QLatin1Char('/') + key);
}

void UiStateStore::setValue(const QString& key, const QVariant& value)
{
    m_store.setValue(kGroup + QLatin1Char('/') + key, value);
    m_store.sync();
    m_failed = m_store.status() != QSettings::NoError;
    if (m_failed && !m_failureLogged) {
        m_failureLogged = true;
        qWarning().noquote() << "Window state not remembered: the settings store cannot be written"
                             << m_store.fileName();
    }
}
