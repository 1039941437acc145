/*
 * Holds two maps under one mutex: the values read from the property-list file when it is built,
 * and the run's overrides, which win when a key is read. store writes the whole stored map back to
 * the file, and overrides never reach it. applyArguments turns command-line options into overrides
 * without checking them; checkArguments is a separate pass that rejects unknown keys and unsafe
 * server URLs, so checking is the caller's to do before applying.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QHostAddress>
#include <QUrl>

#include "platform/Environment.h"
#include "platform/PropertyList.h"

Settings::Settings(QString path) : m_path(std::move(path)) {
    // A missing file leaves the stored map empty; a file that does not read as a dictionary is
    // renamed aside.
    if (!QFile::exists(m_path)) return;
    if (auto root = PropertyList::readFile(m_path); root && root->typeId() == QMetaType::QVariantMap)
        m_stored = root->toMap();
    else
        PropertyList::moveAside(m_path);  // a later store() must not overwrite what it held
}

Settings &Settings::current() { return *Environment::current().settings; }

QString Settings::value(const QString &key, const QString &fallback) const {
    QMutexLocker lock(&m_mutex);
    // An override hides the stored value of the same key, even when the override is empty.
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
    // The value stays in memory even when the write fails; the answer tells whether the file now
    // holds it.
    return PropertyList::writeFile(m_path, m_stored, true);
}

void Settings::applyArguments(const QStringList &arguments) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // "--api-base=URL" and "--set=k=v" are joined forms. Otherwise the value is the next
        // argument, so "--set k=v" consumes two entries, and a trailing option with nothing after
        // it ends the scan.
        const bool joined = argument.contains('=') && argument.startsWith(QLatin1String("--"));
        const QString name = joined ? argument.left(argument.indexOf('=')) : argument;
        if (name != QLatin1String("--api-base") && name != QLatin1String("--set")) continue;
        QString value;
        if (joined)
            value = argument.mid(argument.indexOf('=') + 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        else
            break;
        if (name == QLatin1String("--api-base")) {
            setOverride(ApiBase, value);
        } else {
            // The first = splits the pair, so "--set a=b=c" sets a to "b=c"; a pair with no key,
            // such as "=x", is ignored here.
            const int eq = value.indexOf('=');
            if (eq > 0) setOverride(value.left(eq), value.mid(eq + 1));
        }
    }
}

const QStringList &Settings::knownKeys() {
    static const QStringList keys = {
        ApiBase, ReviewHost, DesKey, "mobileWebBase", "positionCity", "regionsFolder", "umengAppKey",
        "wechatStoreUrl", "appStoreHost", "appStoreID", "legacyAppStoreID", "sinaWeiboAppKey", "sinaWeiboAppSecret",
        "sinaWeiboRedirectUri", "sinaWeiboApiBase", "sinaWeiboAuthorizeUrl", "sinaWeiboClientScheme",
        "tencentWeiboConsumerKey", "tencentWeiboConsumerSecret", "tencentWeiboApiBase",
        "tencentWeiboCallbackUrl", "kaixinConsumerKey", "kaixinConsumerSecret", "kaixinApiBase",
        "sinaWeiboV1ApiBase", "wechatAppId",
        "wechatInstalled", "wechatClientScheme", "alipayPublicKey", "alipayClientScheme",
        "alipayReturnScheme", "alipayClientStorePage", "appDownloadUrl", "frontCoverHold"};
    return keys;
}

namespace {

// The API and the review host carry the shopper's values: TLS, or this machine.
QString checkServerUrl(const QString &key, const QString &text) {
    // Strict mode makes malformed text an invalid URL instead of being repaired, so the error
    // reaches the user.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return QStringLiteral("%1: \"%2\" is not an http or https URL with a host").arg(key, text);
    if (url.scheme() == QLatin1String("http") && url.host() != QLatin1String("localhost") &&
        !QHostAddress(url.host()).isLoopback())
        return QStringLiteral("%1: plain http is allowed only to this machine; use https for %2")
            .arg(key, url.host());
    return {};
}

}  // namespace

QString Settings::checkArguments(const QStringList &arguments) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString key;
        QString value;
        if (argument == QLatin1String("--api-base") || argument.startsWith(QLatin1String("--api-base="))) {
            key = ApiBase;
            if (argument.contains('=')) {
                value = argument.mid(argument.indexOf('=') + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return QStringLiteral("--api-base needs a URL");
            }
        } else if (argument == QLatin1String("--set") || argument.startsWith(QLatin1String("--set="))) {
            QString pair;
            if (argument.startsWith(QLatin1String("--set="))) {
                pair = argument.mid(6);
            } else if (i + 1 < arguments.size()) {
                pair = arguments[++i];
            } else {
                return QStringLiteral("--set needs key=value");
            }
            const int eq = pair.indexOf('=');
            // eq <= 0 covers both a pair with no = at all and one with an empty key, such as "=x".
            if (eq <= 0) return QStringLiteral("--set \"%1\": expected key=value").arg(pair);
            key = pair.left(eq);
            value = pair.mid(eq + 1);
            // Only --set is held to the known keys; --api-base always names ApiBase.
            if (!knownKeys().contains(key)) return QStringLiteral("--set: unknown setting \"%1\"").arg(key);
        } else {
            continue;
        }
        // The partners' web APIs carry tokens: TLS, or this machine, as for the shop's own.
        if (key == QLatin1String(ApiBase) || key == QLatin1String(ReviewHost) ||
            key == QLatin1String("sinaWeiboApiBase") || key == QLatin1String("sinaWeiboAuthorizeUrl") ||
            key == QLatin1String("tencentWeiboApiBase")) {
            // Only these URL-valued keys are checked; the other known keys take any text. The
            // first problem found is answered, and later arguments are not looked at.
            const QString problem = checkServerUrl(key, value);
            if (!problem.isEmpty()) return problem;
        }
    }
    // Empty means every option was well formed, which includes a command line with no options at
    // all.
    return {};
}
