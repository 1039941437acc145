#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "support/TestSupport.h"

// The envelope the shop answers a form post with, as a client on loopback gets it (empty when the
// answer is not a JSON object or does not come).
inline QJsonObject postForm(QNetworkAccessManager &manager, const QString &url,
                            const QList<QPair<QString, QString>> &fields) {
    QUrlQuery form;
    for (const auto &[name, value] : fields) form.addQueryItem(name, value);
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return envelope;
}
