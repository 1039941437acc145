/*
 * Stores and reads API answers as property-list files, one per key built from the URL, header part
 * and parameter part. SaveHttpResponse writes a map holding the key, a UTC save time and the
 * content, then records the key in an in-memory map under the mutex. LoadHttpResponse reads the
 * file back, checks that the stored key matches, and checks the age against the Clock when a
 * positive maximum is given. The file path is derived from the key on each call, so no table of
 * files is kept.
 */
#include "api/HttpResponseCacheManager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/PropertyList.h"

HttpResponseCacheManager::HttpResponseCacheManager() = default;

// Function-local static: created on the first call, with initialisation that C++ makes
// thread-safe.
HttpResponseCacheManager &HttpResponseCacheManager::GetInstance() {
    static HttpResponseCacheManager instance;
    return instance;
}

QString HttpResponseCacheManager::getRootCachePath() const {
    // Made from the current container each time: tests and several users change it.
    const QString root = AppPaths::root() + QStringLiteral("/Library/Caches/httprespcache/");
    AppPaths::ensureDir(root);
    return root;
}

int HttpResponseCacheManager::isExistInMem(const QString &key) const {
    QMutexLocker lock(&m_mutex);
    // 1 when this process saved the key since start, else 0 (an absent key gives an invalid
    // QVariant, whose toInt is 0); RemoveHttpResponse does not clear it.
    return m_marks.value(key).toInt();
}

QString HttpResponseCacheManager::GetHashKey(const QString &url, const QString &httpHead, const QString &httpParms) {
    // Example: url "a", head "h", parms "p" give "a|h|p".
    return QStringLiteral("%1|%2|%3").arg(url, httpHead, httpParms);
}

QString HttpResponseCacheManager::getPartKeyForHttpHead(const QVariantMap &head) {
    // Only the postcode entry counts; without one the part is "httphead:postcode=".
    return QStringLiteral("httphead:postcode=%1").arg(head.value(QStringLiteral("postcode")).toString());
}

QString HttpResponseCacheManager::getPartKeyForHttpParm(const QVariantMap &parms) {
    QString text;
    // Example: {b:2, a:1} builds ",a=1" then ",a=1,b=2", giving "httpparm:,a=1,b=2" whatever order
    // the entries were inserted in.
    for (auto it = parms.cbegin(); it != parms.cend(); ++it)  // ascending key order
        text = QStringLiteral("%1,%2=%3").arg(text, it.key(), it.value().toString());
    return QStringLiteral("httpparm:%1").arg(text);
}

QString HttpResponseCacheManager::filenameForKey(const QString &key) {
    QString name = key;
    // With slashes mapped to "_", keys "a/b" and "a_b" share a file; the stored "filekey" check in
    // LoadHttpResponse tells them apart.
    name.replace('/', '_');
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString HttpResponseCacheManager::readyFilePathForKey(const QString &key) const {
    return getRootCachePath() + filenameForKey(key);
}

void HttpResponseCacheManager::SaveHttpResponse(const QString &url, const QString &httpHead,
                                                const QString &httpParms, const QVariant &response) {
    const QString key = GetHashKey(url, httpHead, httpParms);
    QVariantMap file;
    file.insert(QStringLiteral("filekey"), key);
    file.insert(QStringLiteral("filesavetime"),
                QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000), Qt::UTC));
    file.insert(QStringLiteral("filecontent"), response);
    PropertyList::writeFile(readyFilePathForKey(key), file);
    QMutexLocker lock(&m_mutex);
    m_marks.insert(key, 1);
}

QVariant HttpResponseCacheManager::LoadHttpResponse(const QString &url, const QString &httpHead,
                                                    const QString &httpParms, double maxCacheTimeSecond) {
    const QString key = GetHashKey(url, httpHead, httpParms);
    const auto root = PropertyList::readFile(readyFilePathForKey(key));
    // Absence is an empty QString, not an invalid QVariant.
    if (!root) return QString();
    const QVariantMap file = root->toMap();
    if (file.value(QStringLiteral("filekey")).toString() != key) return QString();
    if (maxCacheTimeSecond > 0) {
        const QDateTime saved = file.value(QStringLiteral("filesavetime")).toDateTime();
        // Example: saved at now minus 100 s with a maximum of 60 gives age 100 > 60, so "" is
        // returned.
        const double age = Clock::current().now() - saved.toMSecsSinceEpoch() / 1000.0;
        if (!saved.isValid() || age > maxCacheTimeSecond) return QString();
    }
    return file.value(QStringLiteral("filecontent"));
}

void HttpResponseCacheManager::RemoveHttpResponse(const QString &url, const QString &httpHead,
                                                  const QString &httpParms) {
    // Only the file goes; the in-memory mark stays.
    QFile::remove(readyFilePathForKey(GetHashKey(url, httpHead, httpParms)));
}
