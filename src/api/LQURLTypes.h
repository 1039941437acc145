#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <utility>

// How a sending may use the response cache. The values are the phone's, which the request
// classes and the cache compare against.
enum class LQCachePolicy {
    UseProtocolCachePolicy = 0,                  // load; the answer is offered to the cache
    ReloadIgnoringLocalCacheData = 1,            // load; the answer is not stored
    ReturnCacheDataElseLoad = 2,                 // a stored answer if there is one, else load
    ReturnCacheDataDontLoad = 3,                 // a stored answer only, never the network
    ReloadIgnoringLocalAndRemoteCacheData = 4,
};

using LQHeaderList = QList<std::pair<QByteArray, QByteArray>>;

// Case-insensitive header access over an ordered header list.
namespace LQHeaders {
QByteArray value(const LQHeaderList &headers, QByteArrayView name);
bool contains(const LQHeaderList &headers, QByteArrayView name);
void set(LQHeaderList &headers, const QByteArray &name, const QByteArray &value);
void remove(LQHeaderList &headers, const QByteArray &name);
}  // namespace LQHeaders

// One URL request as the client sends it and the cache keys it.
struct LQURLRequest {
    QUrl url;
    QByteArray method = "GET";
    LQHeaderList headers;
    QByteArray body;
    bool hasBody = false;
    LQCachePolicy cachePolicy = LQCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval = 60.0;  // seconds
    // Oldest stored answer a ReturnCacheDataElseLoad sending accepts, in seconds; negative: any.
    double maxCacheAge = -1;

    QByteArray header(QByteArrayView name) const { return LQHeaders::value(headers, name); }
    void setHeader(const QByteArray &name, const QByteArray &value) {
        LQHeaders::set(headers, name, value);
    }
    bool isValid() const { return url.isValid() && !url.isEmpty(); }
};

// The HTTP response of a transfer or of a stored answer.
struct LQURLResponse {
    QUrl url;
    int statusCode = 0;  // 0: no HTTP response
    LQHeaderList headers;
    QString mimeType;
    QString textEncoding;  // the charset the response names, empty when none

    QByteArray header(QByteArrayView name) const { return LQHeaders::value(headers, name); }
};

// A stored answer: response, body and when it was stored (seconds since 1970, the
// environment's clock).
struct LQCachedURLResponse {
    enum StoragePolicy { Allowed = 0, AllowedInMemoryOnly = 1, NotAllowed = 2 };

    LQURLResponse response;
    QByteArray data;
    QVariantMap userInfo;
    int storagePolicy = Allowed;
    double storedAt = 0;
};
