#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the implementer chooses: the API base URL, the review host, partner keys and
// secrets, the DES application key. One owner-only property list in the container
// ("Library/Preferences/settings.plist"), overridden by the command line. Values are never
// logged.
class Settings {
public:
    explicit Settings(QString path);

    static Settings &current();  // the environment's settings

    // The value under key, else fallback (the built-in default its owner knows).
    QString value(const QString &key, const QString &fallback = {}) const;
    bool contains(const QString &key) const;
    // Sets for this run only (command line, tests).
    void setOverride(const QString &key, const QString &value);
    // Sets and writes the file.
    bool store(const QString &key, const QString &value);

    // Reads "--set key=value" and "--api-base URL" from a command line.
    void applyArguments(const QStringList &arguments);
    // Why the command line's settings cannot be used (an unknown key, a "--set" without "=",
    // a malformed URL, plain http to a host other than this machine), or empty when they can.
    static QString checkArguments(const QStringList &arguments);
    // The keys a setting may have.
    static const QStringList &knownKeys();

    // Well-known keys.
    static constexpr const char *ApiBase = "apiBase";
    static constexpr const char *ReviewHost = "reviewHost";
    static constexpr const char *DesKey = "desKey";

private:
    const QString m_path;
    mutable QMutex m_mutex;
    QVariantMap m_stored;
    QVariantMap m_overrides;
};
