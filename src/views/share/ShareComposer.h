#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// The mail and SMS composer: the desktop's mail and messaging programs stand in for the
// phone's compose sheets, reached through "mailto:" and "sms:" links.
namespace ShareComposer {

// A "mailto:" or "sms:" link with its header fields, each value percent-encoded whole as UTF-8.
QUrl composeLink(const QString &scheme, const QList<QPair<QString, QString>> &fields);

// Whether the desktop names a program for the scheme's links.
bool canSend(const QString &scheme);

// Hands the link to the partner URL opener; false when no program is named for its scheme or
// none took it.
bool send(const QString &scheme, const QList<QPair<QString, QString>> &fields);
bool openLink(const QUrl &link);

// A mail through the desktop's mail program; without one the shopper is told, as for messages.
void sendMail(const QList<QPair<QString, QString>> &fields);
// A call through the desktop's telephone program; without one the shopper is told, as the
// phone's own dial prompt does on a device that cannot dial.
void dial(const QUrl &telLink);

inline const QString NoMailMessage = QStringLiteral("此设备不支持发送邮件!");
inline const QString NoDialMessage = QStringLiteral("本设备不支持拨号功能");

}  // namespace ShareComposer
