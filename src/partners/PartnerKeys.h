#pragma once

#include <QString>

// Partner keys, secrets, identifiers and addresses. Every one is a setting
// (Settings::current()); where the screens name a value it is the default, so that a
// deployment can replace it without a new build. None of them is ever logged or shown.
namespace PartnerKeys {

// Setting names.
inline constexpr const char *SinaAppKey = "sinaWeiboAppKey";
inline constexpr const char *SinaAppSecret = "sinaWeiboAppSecret";
inline constexpr const char *SinaRedirectUri = "sinaWeiboRedirectUri";
inline constexpr const char *SinaApiBase = "sinaWeiboApiBase";
inline constexpr const char *SinaAuthorizeUrl = "sinaWeiboAuthorizeUrl";
inline constexpr const char *SinaClientScheme = "sinaWeiboClientScheme";
inline constexpr const char *TencentConsumerKey = "tencentWeiboConsumerKey";
inline constexpr const char *TencentConsumerSecret = "tencentWeiboConsumerSecret";
inline constexpr const char *TencentApiBase = "tencentWeiboApiBase";
inline constexpr const char *TencentCallbackUrl = "tencentWeiboCallbackUrl";
inline constexpr const char *KaixinConsumerKey = "kaixinConsumerKey";
inline constexpr const char *KaixinConsumerSecret = "kaixinConsumerSecret";
inline constexpr const char *KaixinApiBase = "kaixinApiBase";
inline constexpr const char *SinaV1ApiBase = "sinaWeiboV1ApiBase";
inline constexpr const char *WeChatAppId = "wechatAppId";
inline constexpr const char *WeChatInstalled = "wechatInstalled";
inline constexpr const char *WeChatClientScheme = "wechatClientScheme";
inline constexpr const char *AlipayPublicKey = "alipayPublicKey";
inline constexpr const char *AlipayClientScheme = "alipayClientScheme";
inline constexpr const char *AlipayReturnScheme = "alipayReturnScheme";
inline constexpr const char *AlipayClientStorePage = "alipayClientStorePage";

QString sinaAppKey();        // "482015736"
QString sinaAppSecret();     // the screens' value
QString sinaRedirectUri();   // "http://"
// The Weibo web APIs and the Sina authorisation page carry tokens: like the Kaixin and Sina
// version 1 hosts below, plain http is kept only for this machine.
QString sinaApiBase();       // "https://api.weibo.com/2/"
QString sinaAuthorizeUrl();  // "https://api.weibo.com/oauth2/authorize"
QString tencentConsumerKey();
QString tencentConsumerSecret();
QString tencentApiBase();      // "https://open.t.qq.com"
QString tencentCallbackUrl();  // "http://t.qq.com" (the site's home address)
QString kaixinConsumerKey();
QString kaixinConsumerSecret();
// The Kaixin open API (ends in "/") and the Sina Weibo version 1 open API host. Plain http is
// kept only for this machine (the sandbox); any other host is reached over https.
QString kaixinApiBase();  // "https://api.kaixin001.com/"
QString sinaV1ApiBase();  // "https://api.t.sina.com.cn"
// The address over https unless its host is this machine.
QString secureAddress(const QString &address);
QString weChatAppId();
// The Alipay public key (PEM, or the Base64 text of the X.509 key); no default.
QString alipayPublicKey();
// The scheme our Alipay returns come back on when none was handed to the client yet.
QString alipayReturnScheme();  // "LanQi"
// Where the Alipay client is installed from, offered when it is missing.
QString alipayClientStorePage();

}  // namespace PartnerKeys
