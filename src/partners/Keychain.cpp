/*
 * Keeps small dictionaries under a service and an account in one property-list file, reading the
 * whole file and writing it back whole on each change. A single mutex serialises item, setItem and
 * removeItem within the process, so one read-modify-write never interleaves with another here.
 */
#include "partners/Keychain.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

namespace {

QMutex keychainMutex;

QVariantMap readAll() {
    const QString path = Keychain::filePath();
    if (!QFile::exists(path)) return {};
    const auto root = PropertyList::readFile(path);
    // A file whose root is not a dictionary is moved aside and then treated as empty.
    if (root && root->typeId() == QMetaType::QVariantMap) return root->toMap();
    // Kept beside: the next write must not replace items that may still be read by hand.
    PropertyList::moveAside(path);
    return {};
}

}  // namespace

QString Keychain::filePath() {
    // ensureDir runs on every call, so callers do not make the folder first.
    const QString folder = QDir(AppPaths::library()).filePath("Keychain");
    AppPaths::ensureDir(folder);
    return QDir(folder).filePath("items.plist");
}

std::optional<QVariantMap> Keychain::item(const QString &service, const QString &account) {
    QMutexLocker lock(&keychainMutex);
    const QVariant value = readAll().value(service).toMap().value(account);
    // An absent item and one stored as anything other than a dictionary both answer nothing.
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value.toMap();
}

bool Keychain::setItem(const QString &service, const QString &account, const QVariantMap &item) {
    QMutexLocker lock(&keychainMutex);
    QVariantMap all = readAll();
    QVariantMap accounts = all.value(service).toMap();
    accounts.insert(account, item);
    all.insert(service, accounts);
    return PropertyList::writeFile(filePath(), all, true);
}

bool Keychain::removeItem(const QString &service, const QString &account) {
    QMutexLocker lock(&keychainMutex);
    QVariantMap all = readAll();
    QVariantMap accounts = all.value(service).toMap();
    // With nothing under that account there is nothing to write: the file is left untouched and
    // the answer is true.
    if (accounts.remove(account) == 0) return true;
    // A service left without accounts is removed rather than kept as an empty entry.
    if (accounts.isEmpty())
        all.remove(service);
    else
        all.insert(service, accounts);
    return PropertyList::writeFile(filePath(), all, true);
}
