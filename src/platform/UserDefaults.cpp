#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <cmath>
#include <limits>

#include "platform/Environment.h"
#include "platform/PropertyList.h"
#include "platform/TextNumbers.h"

Q_LOGGING_CATEGORY(lcDefaults, "lanqi.defaults")

namespace {
std::atomic<quint64> lastStamp{0};
quint64 nextStamp() { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

bool isWholeNumber(int type) {
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
           type == QMetaType::ULongLong;
}

// Equal as the file stores them (whole numbers as their 64-bit value): a number set as an int
// matches the same number read back as a long; a flag never matches a number, nor a text one.
bool sameStoredValue(const QVariant &a, const QVariant &b) {
    if (isWholeNumber(a.typeId()) && isWholeNumber(b.typeId()))
        return a.toLongLong() == b.toLongLong();
    return a.typeId() == b.typeId() && a == b;
}
}  // namespace

UserDefaults::UserDefaults(QString path) : m_path(std::move(path)), m_stamp(nextStamp()) {
    if (!QFile::exists(m_path)) return;
    auto root = PropertyList::readFile(m_path);
    if (root && root->typeId() == QMetaType::QVariantMap) {
        m_values = root->toMap();
    } else {
        // Kept beside, never overwritten: what it held may still be read by hand.
        const QString aside = PropertyList::moveAside(m_path);
        qCWarning(lcDefaults) << "defaults file unreadable, starting empty; kept as" << aside;
        m_dirty = true;
    }
}

UserDefaults::~UserDefaults() {
    if (m_dirty) synchronize();
}

UserDefaults &UserDefaults::standard() { return *Environment::current().defaults; }

bool UserDefaults::contains(const QString &key) const {
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QVariant UserDefaults::object(const QString &key) const {
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

QString UserDefaults::string(const QString &key) const {
    const QVariant v = object(key);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return TextNumbers::describe(v);
    default:
        return {};
    }
}

bool UserDefaults::boolean(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString) return TextNumbers::boolValue(v.toString());
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return v.isValid() && v.canConvert<double>() && v.toDouble() != 0;
}

qint64 UserDefaults::integer(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString) return TextNumbers::longLongValue(v.toString());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::Double) {
        // Truncates, as the phone; held at the ends of the range (and NaN is 0) instead of an
        // undefined conversion.
        const double d = v.toDouble();
        if (std::isnan(d)) return 0;
        if (d >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    return v.canConvert<qint64>() ? v.toLongLong() : 0;
}

double UserDefaults::real(const QString &key) const {
    const QVariant v = object(key);
    if (v.typeId() == QMetaType::QString) return TextNumbers::doubleValue(v.toString());
    return v.canConvert<double>() ? v.toDouble() : 0;
}

QVariantList UserDefaults::array(const QString &key) const {
    const QVariant v = object(key);
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList
               ? v.toList()
               : QVariantList{};
}

QStringList UserDefaults::stringArray(const QString &key) const {
    QStringList out;
    for (const QVariant &v : array(key)) {
        if (v.typeId() != QMetaType::QString) return {};
        out << v.toString();
    }
    return out;
}

QVariantMap UserDefaults::dictionary(const QString &key) const {
    const QVariant v = object(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap{};
}

void UserDefaults::setValue(const QString &key, const QVariant &value) {
    if (!value.isValid()) return remove(key);
    const QVariant stored =
        value.typeId() == QMetaType::QStringList ? QVariant(value.toList()) : value;
    {
        QMutexLocker lock(&m_mutex);
        // The start sets the same values on every launch: an unchanged value writes nothing.
        const auto it = m_values.constFind(key);
        if (it != m_values.constEnd() && sameStoredValue(*it, stored)) return;
        m_values.insert(key, stored);
        m_dirty = true;
        m_stamp.store(nextStamp(), std::memory_order_release);
    }
    scheduleSave();
}

void UserDefaults::remove(const QString &key) {
    {
        QMutexLocker lock(&m_mutex);
        if (m_values.remove(key) == 0) return;
        m_dirty = true;
        m_stamp.store(nextStamp(), std::memory_order_release);
    }
    scheduleSave();
}

QStringList UserDefaults::keys() const {
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

bool UserDefaults::synchronize() {
    QMutexLocker lock(&m_mutex);
    // Nothing changed since the file was read or written: it already holds these values.
    if (!m_dirty && QFile::exists(m_path)) return true;
    // A failed write (logged where it failed) keeps the file as it was and the changes pending.
    if (!PropertyList::writeFile(m_path, m_values)) return false;
    m_dirty = false;
    return true;
}

void UserDefaults::scheduleSave() {
    // One write per burst of changes, on the main thread's next turn. The environment may
    // replace this store before the call runs, so it is held weakly; a store that is not
    // the environment's writes at synchronize() and at destruction only.
    auto *app = QCoreApplication::instance();
    if (!app || Environment::current().defaults.get() != this) return;
    std::weak_ptr<UserDefaults> self = Environment::current().defaults;
    {
        QMutexLocker lock(&m_mutex);
        if (m_saveScheduled) return;
        m_saveScheduled = true;
    }
    QMetaObject::invokeMethod(
        app,
        [self] {
            auto defaults = self.lock();
            if (!defaults) return;
            {
                QMutexLocker lock(&defaults->m_mutex);
                defaults->m_saveScheduled = false;
                if (!defaults->m_dirty) return;
            }
            defaults->synchronize();
        },
        Qt::QueuedConnection);
}
