#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "views/share/QWeiboApi.h"

// Posts a text with a picture to Tencent Weibo without a screen (the pay centre's automatic
// share). Without a stored access-token pair it only fetches a request token and ends. It never
// shows a message, and deletes itself once its post has ended.
class QTencentClient : public QObject, public QWeiboConnectionDelegate {
    Q_OBJECT
public:
    QTencentClient() = default;

    void setMdes(const QString &text) { m_mdes = text; }
    QString mdes() const { return m_mdes; }
    void setJpegUrl(const QString &url) { m_jpegUrl = url; }
    QString jpegUrl() const { return m_jpegUrl; }
    QString tokenKey() const { return m_tokenKey; }
    QString tokenSecret() const { return m_tokenSecret; }
    QWeiboConnection *connection() const { return m_connection; }

    void share2Weibo();
    bool isSessionValid();
    void verifySession();
    void qqPublicShareClick();
    void parseTokenKeyWithResponse(const QString &response);
    void parseisHaveTokenKeyWithResponse(const QString &response) { parseTokenKeyWithResponse(response); }
    // Copies of the consumer key and the token pair; the consumer secret stays a setting.
    void saveDefaultKey();

    void connectionDidReceiveResponse(QWeiboConnection *connection, int status) override;
    void connectionDidReceiveData(QWeiboConnection *connection, const QByteArray &data) override;
    void connectionDidFailWithError(QWeiboConnection *connection, const Error &error) override;
    void connectionDidFinishLoading(QWeiboConnection *connection) override;

private:
    void end();

    QString m_mdes;
    QString m_jpegUrl;
    QString m_tokenKey;
    QString m_tokenSecret;
    QPointer<QWeiboConnection> m_connection;
    QByteArray m_responseData;
};
