#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

#include "partners/OAuth1.h"
#include "platform/Error.h"

// What the Kaixin and the Sina Weibo OAuth 1.0 engines share: the consumer, both tokens, the
// pin, the three addresses and the synchronous token requests. Each engine reads its own
// answers and talks to its own delegate.
class OAuthEngineCore {
public:
    virtual ~OAuthEngineCore() = default;

    // Not owned: a delegate that has gone away is never asked.
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    QString consumerKey() const { return m_consumerKey; }
    void setConsumerKey(const QString &key) { m_consumerKey = key; }
    QString consumerSecret() const { return m_consumerSecret; }
    void setConsumerSecret(const QString &secret) { m_consumerSecret = secret; }
    QUrl requestTokenURL() const { return m_requestTokenURL; }
    void setRequestTokenURL(const QUrl &url) { m_requestTokenURL = url; }
    QUrl accessTokenURL() const { return m_accessTokenURL; }
    void setAccessTokenURL(const QUrl &url) { m_accessTokenURL = url; }
    QUrl authorizeURL() const { return m_authorizeURL; }
    void setAuthorizeURL(const QUrl &url) { m_authorizeURL = url; }
    QString username() const { return m_username; }
    void setUsername(const QString &name) { m_username = name; }

    bool OAuthSetup() const { return m_consumer.has_value(); }
    // Made from the key and secret on first use, then kept until the access token is cleared.
    OAuth1::Consumer consumer();
    const OAuth1::Token &requestToken() const { return m_requestToken; }
    const OAuth1::Token &accessToken() const { return m_accessToken; }

    // The verifier the shopper obtained; also set on both tokens.
    void setPin(const QString &pin);
    QString pin() const { return m_pin; }

    bool isAuthorized();
    // The authorisation page with the request token, unsigned; nothing for a token that has a
    // secret but no key.
    std::optional<QUrl> authorizeURLRequest() const;
    // Both return once the answer or the failure has been handled.
    void requestRequestToken();
    void requestAccessToken();
    void signOut() { clearAccessToken(); }
    void clearAccessToken();

    // "screen_name" or "user_id" of a token answer: the first piece "name=value" that has one.
    static QString extractUsernameFromHTTPBody(const QString &body);

protected:
    virtual QByteArray tokenMethod() const = 0;
    virtual OAuth1::Parameters authorizeParameters() const = 0;
    // Whether the delegate answers, and what.
    virtual std::optional<QString> cachedOAuthData(const QString &username) = 0;
    virtual void storeCachedOAuthData(const QString &text, const QString &username) = 0;
    virtual void connectionFailed(const Error &error) = 0;
    virtual void setRequestToken(const OAuth1::Ticket &ticket, const QByteArray &data) = 0;
    virtual void setAccessToken(const OAuth1::Ticket &ticket, const QByteArray &data) = 0;

    // The answer text of a usable ticket, or nothing.
    static std::optional<QString> answerText(const OAuth1::Ticket &ticket, const QByteArray &data);
    // The text with "&oauth_verifier=<pin>" when a pin is set and the text carries none.
    QString withPin(const QString &text) const;

    void requestURL(const QUrl &url, OAuth1::Token *token, bool accessStep);
    void outhTicketFailed(const OAuth1::Ticket &ticket, const Error &error);

    QPointer<QObject> m_delegate;
    QString m_consumerKey;
    QString m_consumerSecret;
    QUrl m_requestTokenURL;
    QUrl m_accessTokenURL;
    QUrl m_authorizeURL;
    QString m_username;
    QString m_pin;
    std::optional<OAuth1::Consumer> m_consumer;
    OAuth1::Token m_requestToken;
    OAuth1::Token m_accessToken;
};

// The three delegate calls of an engine, each made only when the delegate implements the
// interface that declares it (the delegate operations are optional).
template <auto Cached, auto Store, auto Failed>
class OAuthEngineDelegating : public OAuthEngineCore {
    template <class Member>
    struct InterfaceOf;
    template <class Interface, class Result, class... Args>
    struct InterfaceOf<Result (Interface::*)(Args...)> {
        using Type = Interface;
    };
    template <auto Member>
    using Interface = typename InterfaceOf<decltype(Member)>::Type;

protected:
    std::optional<QString> cachedOAuthData(const QString &username) override {
        if (auto *cache = dynamic_cast<Interface<Cached> *>(m_delegate.data())) return (cache->*Cached)(username);
        return std::nullopt;
    }
    void storeCachedOAuthData(const QString &text, const QString &username) override {
        if (auto *store = dynamic_cast<Interface<Store> *>(m_delegate.data())) (store->*Store)(text, username);
    }
    void connectionFailed(const Error &error) override {
        if (auto *failure = dynamic_cast<Interface<Failed> *>(m_delegate.data())) (failure->*Failed)(error);
    }
};
