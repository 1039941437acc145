#pragma once

#include <memory>

#include "share/OAuthEngineCore.h"

// What the Sina engine's delegate may answer; each is optional.
class SinaOAuthEngineCacheDelegate {
public:
    virtual ~SinaOAuthEngineCacheDelegate() = default;
    virtual QString cachedOAuthDataForUsernameBySina(const QString &username) = 0;
};
class SinaOAuthEngineStoreDelegate {
public:
    virtual ~SinaOAuthEngineStoreDelegate() = default;
    virtual void storeCachedOAuthDataBySina(const QString &data, const QString &username) = 0;
};
class SinaOAuthEngineFailureDelegate {
public:
    virtual ~SinaOAuthEngineFailureDelegate() = default;
    virtual void oAuthConnectionFailedWithDataBySina(const Error &error) = 0;
};

// The three-step OAuth 1.0 exchange with the Sina Weibo version 1 open API (POST token
// requests). The tokens it receives are also written to the user defaults, where the account
// binding reads them.
class SinaOAuthEngine
    : public OAuthEngineDelegating<&SinaOAuthEngineCacheDelegate::cachedOAuthDataForUsernameBySina,
                                   &SinaOAuthEngineStoreDelegate::storeCachedOAuthDataBySina,
                                   &SinaOAuthEngineFailureDelegate::oAuthConnectionFailedWithDataBySina> {
public:
    SinaOAuthEngine() = default;  // no delegate, no addresses, no key
    static std::shared_ptr<SinaOAuthEngine> initOAuthWithDelegate(QObject *delegate);
    static std::shared_ptr<SinaOAuthEngine> OAuthEngineWithDelegate(QObject *delegate) {
        return initOAuthWithDelegate(delegate);
    }

    // Made on first demand.
    static std::shared_ptr<SinaOAuthEngine> currentOAuthEngine();
    static void setCurrentOAuthEngine(std::shared_ptr<SinaOAuthEngine> engine);

protected:
    QByteArray tokenMethod() const override { return "POST"; }
    OAuth1::Parameters authorizeParameters() const override;
    void setRequestToken(const OAuth1::Ticket &ticket, const QByteArray &data) override;
    void setAccessToken(const OAuth1::Ticket &ticket, const QByteArray &data) override;
};
