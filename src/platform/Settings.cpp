#include "platform/Settings.h"

#include <QFile>

#include "platform/Environment.h"
#include "platform/PropertyList.h"

Settings::Settings(QString path) : m_path(std::move(path)) {
    if (!QFile::exists(m_path)) return;
    if (auto root = PropertyList::readFile(m_path); root && root->typeId() == QMetaType::QVariantMap)
        m_stored = root->toMap();
    else
        PropertyList::moveAside(m_path);  // a later store() must not overwrite what it held
}

Settings &Settings::current() { return *Environment::current().settings; }

QString Settings::value(const QString &key, const QString &fallback) const {
    QMutexLocker lock(&m_mutex);
    if (m_overrides.contains(key)) return m_overrides.value(key).toString();
    if (m_stored.contains(key)) return m_stored.value(key).toString();
    return fallback;
}

bool Settings::contains(const QString &key) const {
    QMutexLocker lock(&m_mutex);
    return m_overrides.contains(key) || m_stored.contains(key);
}

void Settings::setOverride(const QString &key, const QString &value) {
    QMutexLocker lock(&m_mutex);
    m_overrides.insert(key, value);
}

bool Settings::store(const QString &key, const QString &value) {
    QMutexLocker lock(&m_mutex);
    m_stored.insert(key, value);
    return PropertyList::writeFile(m_path, m_stored, true);
}

void Settings::applyArguments(const QStringList &arguments) {
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--api-base") {
            setOverride(ApiBase, arguments[i + 1]);
        } else if (arguments[i] == "--set") {
            const QString pair = arguments[i + 1];
            const int eq = pair.indexOf('=');
            if (eq > 0) setOverride(pair.left(eq), pair.mid(eq + 1));
        }
    }
}
