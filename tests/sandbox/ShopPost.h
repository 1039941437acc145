#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "support/TestSupport.h"

// The envelope the shop answers a form post with, as a client on loopback gets it (empty when the
// answer is not a JSON object or does not come).
inline QJsonObject postForm(QNetworkAccessManager &manager, const QString &url,
                            const QList<QPair<QString, QString>> &fields) {
    // Every reserved character escaped: a query leaves "+" as it is, which a form reads as a blank.
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = manager.post(request, body);
    EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return envelope;
}
