/*
 * Feeds fuzz bytes to the shell's link handling: raw link text, push payloads given as JSON
 * objects, and instance-message lines. Each path ends in route, which parses a link and hands its
 * page and path on to the other readers. Push payloads go through a DeepLinkRouter whose openURL
 * is pointed back at route, so the link it opens and the link it returns are both read like any
 * other link. Results are dropped; only a crash or a failed check inside the called code stops a
 * run.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "shell/DeepLinks.h"
#include "shell/InstanceMessages.h"
#include "support/FuzzTargets.h"

namespace {

void route(const QString &url) {
    const DeepLinks::Route route = DeepLinks::parse(url);
    DeepLinks::toastText(route.page);
    DeepLinks::parsePath(route.path);
}

// The router's push step with no main screens: the link it builds is read like any link.
void push(const QVariantMap &payload) {
    // With no parent and a screen factory that gives null, handlePush can only build and pass on a
    // link.
    DeepLinkRouter router(nullptr, [] { return nullptr; });
    router.openURL = [](const QString &url, const QString &) { route(url); };
    route(router.handlePush(payload));
}

}  // namespace

namespace FuzzTargets {

void deepLink(const QByteArray &bytes) {
    const QString text = QString::fromUtf8(bytes);
    route(text);
    // The same bytes behind a page link's prefix, so they also reach the path reader inside a link
    // that parses.
    route(QStringLiteral("riziduriv://page/") + text);
    DeepLinks::parsePath(text);
    DeepLinks::getStringFromUrl(text, QStringLiteral("hashid="));
    DeepLinks::getStringFromUrl(text, QStringLiteral("platform="));
    DeepLinks::creatUrlString(text);
}

void pushPayload(const QByteArray &bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) push(document.object().toVariantMap());
}

void instanceMessage(const QByteArray &bytes) {
    const InstanceMessages::Message message = InstanceMessages::parse(InstanceMessages::textOfLine(bytes));
    switch (message.kind) {
        case InstanceMessages::Message::Kind::Url:
            route(message.url);
            break;
        case InstanceMessages::Message::Kind::Push:
            push(message.payload);
            break;
        case InstanceMessages::Message::Kind::None:
            break;
    }
}

}  // namespace FuzzTargets
