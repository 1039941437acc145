#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "platform/Settings.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/PartnerOAuthHandlers.h"
#include "share/OAuthEngine.h"
#include "share/SinaOAuthEngine.h"

// The partners' OAuth APIs of the sandbox on loopback, the client's hosts pointed at them.
class PartnerOAuthTest : public testing::Test {
protected:
    void SetUp() override {
        registerPartnerOAuthHandlers(m_server);
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(PartnerKeys::KaixinApiBase, m_server.origin() + "/kaixin/");
        Settings::current().setOverride(PartnerKeys::SinaV1ApiBase, m_server.origin() + "/sina1");
    }
    void TearDown() override { m_server.stop(); }

    // What the consent page hands the shopper for a request token (the Sina page shows the pin,
    // the Kaixin page links to the verifier address).
    QString pinFromPage(const QUrl &authorizePage) const {
        PartnerHttpRequest request;
        request.url = authorizePage;
        const PartnerHttpReply reply = PartnerServices::httpTransport()->sendSync(request);
        const QString page = QString::fromUtf8(reply.body);
        const auto match =
            QRegularExpression(R"((?:oauth_verifier=|id="pin">)(\d{6}))").match(page);
        return match.hasMatch() ? match.captured(1) : QString();
    }

    // The last request the sandbox saw for a path.
    SandboxRequest lastRequest(const QString &path) const {
        SandboxRequest found;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) found = r;
        return found;
    }
    int responsesOf(const QString &path) const {
        int n = 0;
        for (const SandboxRequest &r : m_server.requests()) n += r.path == path;
        return n;
    }

    // An engine with the client's keys, taken through the sandbox's whole exchange.
    template <class Engine>
    void authorize(Engine &engine) {
        engine.setConsumerKey(keyOf(engine));
        engine.setConsumerSecret(secretOf(engine));
        engine.requestRequestToken();
        ASSERT_FALSE(engine.requestToken().key.isEmpty());
        const auto page = engine.authorizeURLRequest();
        ASSERT_TRUE(page);
        const QString pin = pinFromPage(*page);
        ASSERT_EQ(pin.size(), 6);
        engine.setPin(pin);
        engine.requestAccessToken();
        ASSERT_TRUE(engine.isAuthorized());
    }
    static QString keyOf(const OAuthEngine &) { return PartnerKeys::kaixinConsumerKey(); }
    static QString secretOf(const OAuthEngine &) { return PartnerKeys::kaixinConsumerSecret(); }
    static QString keyOf(const SinaOAuthEngine &) { return PartnerKeys::sinaAppKey(); }
    static QString secretOf(const SinaOAuthEngine &) { return PartnerKeys::sinaAppSecret(); }

    SandboxServer m_server;
};

// Answers everything the Kaixin engine may ask, and records it.
class KaixinRecorder : public QObject,
                       public OAuthEngineCacheDelegate,
                       public OAuthEngineStoreDelegate,
                       public OAuthEngineFailureDelegate {
public:
    QString cachedOAuthDataForUsername(const QString &username) override {
        askedFor << username;
        return cache;
    }
    void storeCachedOAuthData(const QString &data, const QString &username) override {
        stored << qMakePair(data, username);
        cache = data;
    }
    void oAuthConnectionFailedWithData(const Error &error) override { failures << error; }

    QString cache;
    QStringList askedFor;
    QList<QPair<QString, QString>> stored;
    QList<Error> failures;
};

// Answers only the store and failure operations of the Sina engine.
class SinaRecorder : public QObject,
                     public SinaOAuthEngineStoreDelegate,
                     public SinaOAuthEngineFailureDelegate {
public:
    void storeCachedOAuthDataBySina(const QString &data, const QString &username) override {
        stored << qMakePair(data, username);
    }
    void oAuthConnectionFailedWithDataBySina(const Error &error) override { failures << error; }

    QList<QPair<QString, QString>> stored;
    QList<Error> failures;
};
