/*
 * Gives each partner key, secret, identifier and address by reading the application setting of
 * that name, falling back to a built-in default when the setting is unset. Addresses that carry
 * tokens pass through secureAddress. It turns plain http into https unless the host is this
 * machine, so a changed setting can point at a local sandbox but never sends tokens unencrypted
 * elsewhere. Every getter reads Settings::current() on each call, so a changed setting takes
 * effect on the next call.
 */
#include "partners/PartnerKeys.h"

#include <QHostAddress>
#include <QUrl>

#include "platform/Settings.h"

namespace PartnerKeys {

namespace {
// The fallback defaults to an empty string, so a key without a default (such as the Alipay public
// key) comes back empty while unset.
QString setting(const char *key, const char *fallback = "") {
    return Settings::current().value(QString::fromLatin1(key), QString::fromLatin1(fallback));
}
}  // namespace

QString sinaAppKey() { return setting(SinaAppKey, "482015736"); }
QString sinaAppSecret() { return setting(SinaAppSecret, "e168fc5b713633cdd46497f01e428bf1"); }
// The redirect and callback addresses are not passed through secureAddress; they are returned as
// set.
QString sinaRedirectUri() { return setting(SinaRedirectUri, "http://"); }
QString sinaApiBase() { return secureAddress(setting(SinaApiBase, "https://api.weibo.com/2/")); }
QString sinaAuthorizeUrl() {
    return secureAddress(setting(SinaAuthorizeUrl, "https://api.weibo.com/oauth2/authorize"));
}
QString tencentConsumerKey() {
    return setting(TencentConsumerKey, "7d1e5a83f52ac6e48a07b3c9d6f214e5");
}
QString tencentConsumerSecret() {
    return setting(TencentConsumerSecret, "3cb7826b3e03c5d9beae3a535c8aff43");
}
QString tencentApiBase() { return secureAddress(setting(TencentApiBase, "https://open.t.qq.com")); }
QString tencentCallbackUrl() { return setting(TencentCallbackUrl, "http://t.qq.com"); }
QString kaixinConsumerKey() {
    return setting(KaixinConsumerKey, "a0c2e4b6d8f1a3c5e6b2d0f7a4c9e8b1");
}
QString kaixinConsumerSecret() {
    return setting(KaixinConsumerSecret, "f132f599c19cc47ea5309f81a5f66f5f");
}
QString weChatAppId() { return setting(WeChatAppId, "wx0123456789abcdef"); }
QString alipayPublicKey() { return setting(AlipayPublicKey); }
QString alipayReturnScheme() { return setting(AlipayReturnScheme, "LanQi"); }
QString alipayClientStorePage() { return setting(AlipayClientStorePage, "https://mobile.alipay.com/index.htm"); }

QString kaixinApiBase() { return secureAddress(setting(KaixinApiBase, "https://api.kaixin001.com/")); }
QString sinaV1ApiBase() { return secureAddress(setting(SinaV1ApiBase, "https://api.t.sina.com.cn")); }

QString secureAddress(const QString &address) {
    QUrl url(address);
    const bool local =
        url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
    if (url.scheme() == QLatin1String("http") && !local) url.setScheme(QStringLiteral("https"));
    return url.toString();
}

}  // namespace PartnerKeys
