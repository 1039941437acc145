#pragma once

#include <memory>

#include "share/OAuthEngineCore.h"

// What the Kaixin engine's delegate may answer; each is optional (a delegate implements the
// interfaces it answers).
class OAuthEngineCacheDelegate {
public:
    virtual ~OAuthEngineCacheDelegate() = default;
    // The cached access-token text for the user, or a null text.
    virtual QString cachedOAuthDataForUsername(const QString &username) = 0;
};
class OAuthEngineStoreDelegate {
public:
    virtual ~OAuthEngineStoreDelegate() = default;
    virtual void storeCachedOAuthData(const QString &data, const QString &username) = 0;
};
class OAuthEngineFailureDelegate {
public:
    virtual ~OAuthEngineFailureDelegate() = default;
    virtual void oAuthConnectionFailedWithData(const Error &error) = 0;
};

// The three-step OAuth 1.0 exchange with the Kaixin open API (GET token requests).
class OAuthEngine : public OAuthEngineDelegating<&OAuthEngineCacheDelegate::cachedOAuthDataForUsername,
                                                &OAuthEngineStoreDelegate::storeCachedOAuthData,
                                                &OAuthEngineFailureDelegate::oAuthConnectionFailedWithData> {
public:
    // The three addresses below the Kaixin API base; a scope that is not empty goes on the
    // request-token address.
    OAuthEngine(QObject *delegate, const QString &scope);
    static std::shared_ptr<OAuthEngine> initOAuthWithDelegate(QObject *delegate,
                                                              const QString &scope);

    static std::shared_ptr<OAuthEngine> currentOAuthEngine();
    static void setCurrentOAuthEngine(std::shared_ptr<OAuthEngine> engine);

protected:
    QByteArray tokenMethod() const override { return "GET"; }
    OAuth1::Parameters authorizeParameters() const override;
    void setRequestToken(const OAuth1::Ticket &ticket, const QByteArray &data) override;
    void setAccessToken(const OAuth1::Ticket &ticket, const QByteArray &data) override;
};
