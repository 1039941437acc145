#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "partners/OAuth1.h"
#include "platform/Error.h"

#include <QNetworkReply>

// One HTTP exchange with a partner's open API at a time: the transfer's four events (answer,
// data, failure, finish), the answer's status and bytes, and two hooks for the API clients.
// The Kaixin and the Sina connections build their requests on it.
class ShareConnection : public QObject {
    Q_OBJECT
public:
    explicit ShareConnection(QObject *delegate, QObject *parent = nullptr);
    ~ShareConnection() override;

    // The receiver of the API client's results; not owned.
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    const QByteArray &buf() const { return m_buf; }
    int statusCode() const { return m_statusCode; }
    void setStatusCode(int status) { m_statusCode = status; }
    QString requestURL() const { return m_requestURL; }
    void setRequestURL(const QString &url) { m_requestURL = url; }
    bool needAuth() const { return m_needAuth; }
    void setNeedAuth(bool needAuth) { m_needAuth = needAuth; }
    bool isLoading() const { return m_connection != nullptr; }

    // Stops the transfer in flight; no hook is called.
    void cancel();

    // Every character that may not stand in an address is escaped as UTF-8; "%" stays, so
    // escapes already present pass unchanged.
    static QString escapeAddress(const QString &address);

    static constexpr const char *Boundary = "1050449173316";

protected:
    // The answer as UTF-8 text (nothing when it is not), whatever its status.
    virtual void URLConnectionDidFinishLoading(const std::optional<QString> &text) { Q_UNUSED(text) }
    // No answer came.
    virtual void URLConnectionDidFailWithError(const Error &error) { Q_UNUSED(error) }

    // The common start: forgets the previous transfer, keeps the caller's address.
    void begin(const QString &address);
    // A plain request (60 s, no cache) or, when signing, one the caller signs later.
    QNetworkRequest makeRequest(const QUrl &url) const;
    // The OAuth header over the request's method, address and form pairs.
    static void sign(QNetworkRequest &request, const QByteArray &method,
                     const OAuth1::Parameters &formPairs, const OAuth1::Consumer &consumer,
                     const OAuth1::Token &token, const OAuth1::Parameters &extraOAuth = {});
    // Starts the transfer at once and shows the network activity.
    void start(const QNetworkRequest &request, const QByteArray &method,
               const QByteArray &body = {});

private:
    void responseReceived();
    void dataReceived();
    void finished();
    void dropConnection();
    void failTooLarge();
    void hideActivity();

    QPointer<QObject> m_delegate;
    QString m_requestURL;
    QPointer<QNetworkReply> m_connection;
    QByteArray m_buf;
    int m_statusCode = 0;
    bool m_needAuth = false;
    bool m_activityShown = false;
};
