/*
 * Turns share requests and answers into URLs on the WeChat client's scheme, decodes such URLs
 * back, and parses WeChat's return URLs into response or request objects for a delegate. The
 * registered app id is shared process-wide under a mutex. Outgoing URLs embed it, and incoming
 * URLs must use it as their scheme. So registerApp has to succeed first: before that, sendReq,
 * sendResp and handleOpenURL all return false.
 */
#include "partners/WeChat.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QUrlQuery>

#include "partners/PartnerKeys.h"
#include "platform/Settings.h"

namespace {

// Guards appIdRegistered, which any thread may read or set.
QMutex appIdMutex;
QString appIdRegistered;

// Binary fields travel as Base64 text. A message with no media object gets neither "webpageUrl"
// nor "imageData".
QJsonObject messageJson(const WeChatMediaMessage &message) {
    QJsonObject json{{"title", message.title},
                     {"description", message.description},
                     {"thumbData", QString::fromLatin1(message.thumbData.toBase64())}};
    if (const auto *page = std::get_if<WeChatWebPageObject>(&message.mediaObject))
        json.insert("webpageUrl", page->webpageUrl);
    else if (const auto *image = std::get_if<WeChatImageObject>(&message.mediaObject))
        json.insert("imageData", QString::fromLatin1(image->imageData.toBase64()));
    return json;
}

WeChatMediaMessage messageFromJson(const QJsonObject &json) {
    WeChatMediaMessage message;
    message.title = json.value("title").toString();
    message.description = json.value("description").toString();
    message.thumbData = QByteArray::fromBase64(json.value("thumbData").toString().toLatin1());
    // If both keys are present, the web page wins. With neither, mediaObject stays empty.
    if (json.contains("webpageUrl"))
        message.mediaObject = WeChatWebPageObject{json.value("webpageUrl").toString()};
    else if (json.contains("imageData"))
        message.mediaObject = WeChatImageObject{
            QByteArray::fromBase64(json.value("imageData").toString().toLatin1())};
    return message;
}

// The app id and the compact JSON are both percent-encoded, so braces, quotes and "&" in the
// payload cannot break the URL. decodeRequestUrl reverses the encoding of the query.
QUrl outgoing(const QString &kind, const QJsonObject &payload) {
    const QString scheme =
        Settings::current().value(PartnerKeys::WeChatClientScheme, QStringLiteral("weixin"));
    const QByteArray json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    return QUrl(
        QString("%1://app/%2/%3/?%4")
            .arg(scheme, QString::fromLatin1(QUrl::toPercentEncoding(WeChatApi::registeredAppId())),
                 kind, QString::fromLatin1(QUrl::toPercentEncoding(json))),
        QUrl::StrictMode);
}

}  // namespace

void WeChatMediaMessage::setThumbImage(const QImage &image) {
    // Cleared first so an earlier thumbnail does not survive a null image. QBuffer then writes the
    // JPEG (quality 90) straight into thumbData.
    thumbData.clear();
    if (image.isNull()) return;
    QBuffer buffer(&thumbData);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
}

bool WeChatApi::registerApp(const QString &appId) {
    // Whitespace-only ids are rejected and leave any earlier registration in place. Otherwise the
    // trimmed id is kept.
    if (appId.trimmed().isEmpty()) return false;
    QMutexLocker lock(&appIdMutex);
    appIdRegistered = appId.trimmed();
    return true;
}

bool WeChatApi::registerApp() { return registerApp(PartnerKeys::weChatAppId()); }

QString WeChatApi::registeredAppId() {
    QMutexLocker lock(&appIdMutex);
    return appIdRegistered;
}

bool WeChatApi::isWXAppInstalled() {
    return Settings::current().value(PartnerKeys::WeChatInstalled) == QLatin1String("1");
}

bool WeChatApi::handleOpenURL(const QUrl &url, WeChatDelegate *delegate) {
    const QString appId = registeredAppId();
    // The scheme is compared case-insensitively with the registered id.
    if (appId.isEmpty() || !url.isValid() || url.scheme().toLower() != appId.toLower())
        return false;
    const QUrlQuery query(url);
    const auto item = [&](const char *name) {
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    const QString host = url.host().toLower();
    // Path "/SendMessage" becomes "sendmessage". Host and kind are lower-cased, so any casing is
    // accepted.
    const QString kind = url.path().mid(1).toLower();

    if (host == "resp") {
        const auto fill = [&](WeChatResponse &response) {
            bool ok = false;
            response.errCode = item("errCode").toInt(&ok);
            // A missing or non-numeric errCode becomes -1, so it can never read as success (0). A
            // missing type becomes 0.
            if (!ok) response.errCode = -1;  // a response without a code is no success
            response.errStr = item("errStr");
            response.type = item("type").toInt();
        };
        if (kind == "sendmessage") {
            WeChatSendMessageResponse response;
            fill(response);
            if (delegate) delegate->onResp(response);
            // The URL counts as handled even with a null delegate. Only unknown kinds return
            // false.
            return true;
        }
        if (kind == "auth") {
            WeChatAuthResponse response;
            fill(response);
            response.code = item("code");
            response.state = item("state");
            if (delegate) delegate->onResp(response);
            return true;
        }
        return false;
    }
    if (host == "req") {
        if (kind == "getmessage") {
            WeChatGetMessageRequest request;
            request.openID = item("openId");
            request.lang = item("lang");
            request.country = item("country");
            if (delegate) delegate->onReq(request);
            return true;
        }
        if (kind == "showmessage") {
            WeChatShowMessageRequest request;
            request.openID = item("openId");
            request.message.title = item("title");
            request.message.description = item("description");
            // Without a webpageUrl item the message keeps no media object. Title and description
            // are read from the query itself, not from JSON.
            if (query.hasQueryItem("webpageUrl"))
                request.message.mediaObject = WeChatWebPageObject{item("webpageUrl")};
            if (delegate) delegate->onReq(request);
            return true;
        }
    }
    return false;
}

QUrl WeChatApi::requestUrl(const WeChatSendMessageRequest &request) {
    return outgoing("sendreq", QJsonObject{{"bText", request.bText},
                                           {"text", request.text},
                                           {"scene", request.scene},
                                           {"message", messageJson(request.message)}});
}

QUrl WeChatApi::responseUrl(const WeChatGetMessageResponse &response) {
    return outgoing("sendresp", QJsonObject{{"bText", response.bText},
                                            {"text", response.text},
                                            {"errCode", response.errCode},
                                            {"message", messageJson(response.message)}});
}

std::optional<WeChatSendMessageRequest> WeChatApi::decodeRequestUrl(const QUrl &url) {
    // The whole query is taken as one percent-encoded JSON text. Anything that is not a JSON
    // object yields nullopt.
    const QByteArray payload =
        QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject json = document.object();
    WeChatSendMessageRequest request;
    // Missing keys fall back to false, "" and 0. For a responseUrl payload, "errCode" is ignored
    // and scene reads 0.
    request.bText = json.value("bText").toBool();
    request.text = json.value("text").toString();
    request.scene = json.value("scene").toInt();
    request.message = messageFromJson(json.value("message").toObject());
    return request;
}

bool WeChatApi::sendReq(const WeChatSendMessageRequest &request) {
    // Without a registered id nothing is opened. Otherwise the URL opener's answer decides the
    // result.
    if (registeredAppId().isEmpty()) return false;
    return PartnerServices::urlOpener()->open(requestUrl(request));
}

bool WeChatApi::sendResp(const WeChatGetMessageResponse &response) {
    if (registeredAppId().isEmpty()) return false;
    return PartnerServices::urlOpener()->open(responseUrl(response));
}
