/*
 * Turns one line received from another process into a Message and routes it: textOfLine decodes
 * and trims the bytes, parse picks the kind by prefix, and deliver calls the delegate method for
 * that kind.
 */
#include "shell/InstanceMessages.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "shell/VedUrEroVuzoziva.h"

namespace InstanceMessages {

QString textOfLine(const QByteArray &line) { return QString::fromUtf8(line).trimmed(); }

Message parse(const QString &text) {
    Message message;
    if (text.startsWith(QLatin1String("url:"))) {
        message.url = text.mid(4);
        // A bare "url:" leaves the kind None, so deliver ignores it.
        if (!message.url.isEmpty()) message.kind = Message::Kind::Url;
    } else if (text.startsWith(QLatin1String("push:"))) {
        const QJsonDocument payload = QJsonDocument::fromJson(text.mid(5).toUtf8());
        // Invalid JSON or a JSON array gives a non-object document, and the line is dropped.
        if (payload.isObject()) {
            message.kind = Message::Kind::Push;
            message.payload = payload.object().toVariantMap();
        }
    }
    return message;
}

void deliver(const Message &message, VedUrEroVuzoziva &delegate) {
    switch (message.kind) {
        case Message::Kind::Url:
            delegate.applicationOpenURL(message.url, QStringLiteral("lanqi"));
            break;
        case Message::Kind::Push:
            delegate.pushStartDidReceiveRemoteNotification(message.payload);
            break;
        case Message::Kind::None:
            break;
    }
}

}  // namespace InstanceMessages
