#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The phone's keychain, here: one owner-only property list ("Library/Keychain/items.plist",
// folder 0700, file 0600) in the app container. Items are small dictionaries under a service
// and an account. Nothing here logs a value.
class Keychain {
public:
    static std::optional<QVariantMap> item(const QString &service, const QString &account);
    static bool setItem(const QString &service, const QString &account, const QVariantMap &item);
    // Answers true when no item is left under service and account.
    static bool removeItem(const QString &service, const QString &account);

    static QString filePath();
};
