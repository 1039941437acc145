#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <memory>
#include <variant>

#include "partners/PartnerServices.h"

// The WeChat client library, as the application delegate and the share screens use it.
//
// Outgoing (we open it; the WeChat client's scheme is the setting "wechatClientScheme",
// default "weixin"):
//     weixin://app/<app id>/sendreq/?<percent-encoded JSON>    a send-message request
//     weixin://app/<app id>/sendresp/?<percent-encoded JSON>   the answer to a content request
//     JSON: {"bText": false, "text": "", "scene": 0,
//            "message": {"title": ..., "description": ..., "thumbData": "<Base64>",
//                        "webpageUrl": ... | "imageData": "<Base64>"}}
//
// Incoming (WeChat opens our scheme, which is the app id):
//     <app id>://resp/sendmessage?errCode=0&errStr=...          send-message response
//     <app id>://resp/auth?errCode=0&code=...&state=...         authorisation response
//     <app id>://req/getmessage?openId=...&lang=...&country=... WeChat asks us for content
//     <app id>://req/showmessage?openId=...&title=...&description=...&webpageUrl=...
//
// Keys: the app id is the setting "wechatAppId"; "wechatInstalled" = "1" claims an installed
// client (a desktop has none).

struct WeChatWebPageObject {
    QString webpageUrl;
};

struct WeChatImageObject {
    QByteArray imageData;
};

struct WeChatMediaMessage {
    QString title;
    QString description;
    QByteArray thumbData;  // JPEG
    std::variant<std::monostate, WeChatWebPageObject, WeChatImageObject> mediaObject;

    // The thumbnail as JPEG bytes.
    void setThumbImage(const QImage &image);
};

enum WeChatScene { WeChatSceneSession = 0, WeChatSceneTimeline = 1 };

// Requests and responses, told apart with dynamic_cast as the delegate's receivers need.
struct WeChatRequest {
    virtual ~WeChatRequest() = default;
    QString openID;
};

struct WeChatResponse {
    virtual ~WeChatResponse() = default;
    int errCode = 0;  // 0 success, -2 cancelled by the user, other values failures
    QString errStr;
    int type = 0;
};

// We ask WeChat to send a message.
struct WeChatSendMessageRequest : WeChatRequest {
    bool bText = false;
    QString text;
    WeChatMediaMessage message;
    int scene = WeChatSceneSession;
};

// WeChat reports how a send went.
struct WeChatSendMessageResponse : WeChatResponse {};

// WeChat's answer to an authorisation request.
struct WeChatAuthResponse : WeChatResponse {
    QString code;
    QString state;
};

// WeChat asks us for content to send back.
struct WeChatGetMessageRequest : WeChatRequest {
    QString lang;
    QString country;
};

// Our answer to WeChat's content request.
struct WeChatGetMessageResponse : WeChatResponse {
    bool bText = false;
    QString text;
    WeChatMediaMessage message;
};

// WeChat shows a message that came from us.
struct WeChatShowMessageRequest : WeChatRequest {
    WeChatMediaMessage message;
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onReq(const WeChatRequest &) {}
    virtual void onResp(const WeChatResponse &) {}
};

class WeChatApi {
public:
    // Keeps appId (the scheme of WeChat's returns); false for an empty id.
    static bool registerApp(const QString &appId);
    // With the app id of the setting "wechatAppId".
    static bool registerApp();
    static QString registeredAppId();
    static bool isWXAppInstalled();

    // A URL of the registered app id's scheme: parses it and tells the delegate; true when
    // it was a WeChat return of a known kind.
    static bool handleOpenURL(const QUrl &url, WeChatDelegate *delegate);

    // Hands a request, or the answer to a content request, to WeChat; true when taken.
    static bool sendReq(const WeChatSendMessageRequest &request);
    static bool sendResp(const WeChatGetMessageResponse &response);

    // The URL a request or answer travels as (tests, and the fake WeChat).
    static QUrl requestUrl(const WeChatSendMessageRequest &request);
    static QUrl responseUrl(const WeChatGetMessageResponse &response);
    // Decodes the payload of requestUrl/responseUrl (the fake WeChat's side).
    static std::optional<WeChatSendMessageRequest> decodeRequestUrl(const QUrl &url);
};
