#pragma once

#include <memory>

#include "share/SinaOAuthEngine.h"
#include "share/ShareConnection.h"

// What both Sina connections do; they differ in where the key, consumer and token come from.
class SinaConnectionBase : public ShareConnection {
    Q_OBJECT
public:
    using ShareConnection::ShareConnection;

    // "source=<key>" goes on the query.
    void get(const QString &address);
    // "source=<key>" ends the form body ("&" only after a body).
    void post(const QString &address, const std::optional<QString> &body);
    void postData(const QString &address, const QByteArray &data);

protected:
    virtual QString sourceKey() const = 0;      // for the query
    virtual QString bodySourceKey() const = 0;  // for the form body
    virtual OAuth1::Consumer signingConsumer() const = 0;
    virtual OAuth1::Token signingToken() const = 0;
};

// Signs with the consumer and access token of an engine.
class SinaURLConnection : public SinaConnectionBase {
    Q_OBJECT
public:
    SinaURLConnection(QObject *delegate, std::shared_ptr<SinaOAuthEngine> engine,
                      QObject *parent = nullptr);
    const std::shared_ptr<SinaOAuthEngine> &engine() const { return m_engine; }

protected:
    QString sourceKey() const override;
    QString bodySourceKey() const override;
    OAuth1::Consumer signingConsumer() const override;
    OAuth1::Token signingToken() const override;

private:
    std::shared_ptr<SinaOAuthEngine> m_engine;
};

// Signs with a consumer of its own, made from the application key and secret, and the access
// token its creator sets (none at first: such a call is signed without a token).
class SinaURLCustomConnection : public SinaConnectionBase {
    Q_OBJECT
public:
    explicit SinaURLCustomConnection(QObject *delegate, QObject *parent = nullptr);

    OAuth1::Consumer consumer() const { return m_consumer; }
    void setConsumer(const OAuth1::Consumer &consumer) { m_consumer = consumer; }
    OAuth1::Token accessToken() const { return m_accessToken; }
    void setAccessToken(const OAuth1::Token &token) { m_accessToken = token; }

protected:
    QString sourceKey() const override;
    QString bodySourceKey() const override { return m_consumer.key; }
    OAuth1::Consumer signingConsumer() const override { return m_consumer; }
    OAuth1::Token signingToken() const override { return m_accessToken; }

private:
    OAuth1::Consumer m_consumer;
    OAuth1::Token m_accessToken;
};
