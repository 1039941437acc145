#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

class QObject;
class YKHttpEngine;

// The common values the server expects with every call, in the order they are built.
using YKHttpHeadValues = QList<std::pair<QString, QString>>;

// Source of the common request values and keeper of the legacy engine (class operations only).
class YKHttpAPIHelper {
public:
    YKHttpAPIHelper() = delete;

    // Built anew from the user record, the user defaults and the device at every call:
    // "platform", "client_v", "model", "imei", "source", "language", "product",
    // "last_use_duration", then "postcode" when the default "startcityid" exists, then
    // "PHPSESSID", "platform_v", "JHC", "nickname", "account", "tk" each when not empty, then
    // "resolution", "idfa" and "idfv" when the device answers them.
    static YKHttpHeadValues getHttpHeadDic();
    static QString valueOf(const YKHttpHeadValues &values, const QString &key);

    // "k=v; k=v" in the values' order. A value with a line break or another control character
    // is left out with its name: it would split the header.
    static QString cookieText(const YKHttpHeadValues &values);
    static bool isSafeCookieValue(const QString &value);
    // The values without the login ones ("PHPSESSID", "JHC", "nickname", "account", "tk"):
    // what a host other than the API's may be sent.
    static YKHttpHeadValues withoutLoginValues(const YKHttpHeadValues &values);
    static bool isLoginValue(const QString &name);
    // A login value as a server sets it: refused when it holds a control character, a
    // separator that would split the cookie text, or more than MaxCookieValueLength bytes.
    static bool isAcceptableCookieValue(const QByteArray &value);
    static constexpr int MaxCookieValueLength = 512;

    // The device identifier: MD5 (lower-case hex) of the hardware address in upper-case
    // "AA:BB:CC:DD:EE:FF" form; "" when there is none.
    static QString deviceIdentifier();
    // The distribution channel: "sourceid", set (with "subsourceid") to "AppstoreI1" first
    // when missing or empty.
    static QString sourceId();

    // Stores the cookie text of fresh common values under "Cookie" in the legacy engine's
    // header dictionary, making the engine when needed. After logout and error "506".
    static void resetCookieInHead();

    // The legacy engine: made once, under a lock.
    static YKHttpEngine *shareHttpEngine();
    // Legacy entry: resetCookieInHead, then the engine's asynchronous POST. Answers the id.
    static int startLoadYK(const QString &url, const QVariantMap &extraParams, QObject *object,
                           const char *onAction, const char *failAction = nullptr);
    static void cancelRequestByID(int requestId);
    static void cancelAllRequest();
    // The legacy signing: the entries plus "authtype" = "md5" sorted by key, the values
    // joined into one text whose MD5 becomes "sign"; "weblogid" and "userid" are signed but
    // not sent. None (an empty map) for none or an empty map.
    static QVariantMap getFinalpostParams(const QVariantMap &params);
};
