/*
 * Shared fixtures for the API tests. ApiTest starts a loopback SandboxServer and points the
 * development-environment setting at it. It then gives each test a fresh shared HTTP client, a
 * fresh response cache and an empty picture memory cache, and tears them down in the reverse
 * order. RecordingDelegate stands in for a screen and logs each callback. ProbeAction is a minimal
 * LanqiBaseAction whose finish and failure hooks count completions. A test scripts replies with
 * script() and envelope(), starts a probe, then blocks in finish() until one of the hooks has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
#include "api/LQNetworkingImageView.h"
#include "api/LanqiBaseAction.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

// A screen as the request base sees it: records every callback in order.
class RecordingDelegate : public QObject, public LanqiBaseActionDelegate {
public:
    // Callback names in the order they arrived, so a test can compare a whole sequence, such as
    // stopLoading followed by reLogInWithError.
    QStringList calls;
    QList<Error> errors;
    QList<Error> reLogins;

    void startLoading() override { calls << "startLoading"; }
    void stopLoading() override { calls << "stopLoading"; }
    void onRequestError(const Error &error) override {
        calls << "onRequestError";
        errors << error;
    }
    void reLogInWithError(const Error &error) override {
        calls << "reLogInWithError";
        reLogins << error;
    }
};

// A request class of the simplest kind: one path, fields given by the test, counts its hooks.
class ProbeAction : public LanqiBaseAction {
public:
    explicit ProbeAction(QObject *delegate, QString path = QStringLiteral("test/probe.json"))
        : LanqiBaseAction(delegate), m_path(std::move(path)) {}

    // The default is an empty field set, not std::nullopt.
    int start(const std::optional<LQFormFields> &fields = LQFormFields{}) {
        return startLoad(urlWithPath(m_path), fields);
    }
    int startFull(int requestErrorAble, int resultErrorAble) {
        return startLoad(urlWithPath(m_path), LQFormFields{}, requestErrorAble, resultErrorAble);
    }
    int startCached(int afterFailure, int firstRequest, int maxAge = 300,
                    const LQFormFields &fields = LQFormFields{{"page", "1"}}) {
        // The default field set page=1 is part of what the cache matches on, so a probe started
        // with page=2 misses an answer stored for page=1. afterFailure chooses whether the store
        // is used after a failed load, and firstRequest whether it is used before any traffic.
        // maxAge is the limit that the tests outlive by advancing the virtual clock by 301.
        return startLoadUseSDCache(urlWithPath(m_path), fields, 1, 1, afterFailure, firstRequest, maxAge);
    }

    int finished = 0;
    int failed = 0;
    QString lastText;
    // retResult() is taken inside the hook, so the test sees what the hook saw even after a later
    // start changes the probe.
    QString resultAtFinish;
    // Tests reset finished to 0 before starting the same probe again, so that finish() waits for
    // the next answer.
    bool done() const { return finished + failed > 0; }

protected:
    void onRequestFinish(const QString &text) override {
        // The base class runs first, so retResult() and the other readers already hold this answer
        // when the counters change.
        LanqiBaseAction::onRequestFinish(text);
        ++finished;
        lastText = text;
        resultAtFinish = retResult();
    }
    void onRequestFailed(const QString &text) override {
        LanqiBaseAction::onRequestFailed(text);
        ++failed;
    }

private:
    QString m_path;
};

// A loopback sandbox as the API, a fresh shared client bound to it and a fresh response cache.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A zero from start() ends the test here, before the client is pointed at the server.
        ASSERT_NE(server.start(), 0);
        // CleartextTest sets this value and then calls resetSharedClient, so the value is set
        // before the shared client is rebuilt here as well.
        UserDefaults::standard().setValue("changeDevelopmentEnvironment", server.baseUrl());
        LQHTTPClient::resetSharedClient();
        LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
        LQNetworking::ImageMemoryCache::clear();
    }
    void TearDown() override {
        // Pending cache writes are flushed before the cache is dropped, and pending saves of the
        // user record are awaited before the server stops, so no background work outlives the
        // test.
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->waitForPendingWrites();
        LQURLCache::setSharedURLCache(nullptr);
        LQHTTPClient::resetSharedClient();
        LanqiBaseAction::waitForPendingSaves();
        server.stop();
    }

    static YKUserDataInfo *record() { return YKUserInfoUtility::shareData()->m_userDataInfo(); }

    // Builds the compact JSON the API answers with. QJsonObject sorts its keys, so envelope("0",
    // "506", "m") gives {"data":null,"error":"506","message":"m","result":"0"}.
    static QByteArray envelope(const QString &result, const QString &error = {}, const QString &message = {},
                               const QJsonValue &data = QJsonValue::Null) {
        QJsonObject object{{"result", result}, {"error", error}, {"message", message}, {"data", data}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    void script(const QString &path, int status, const QByteArray &body, QList<QByteArray> cookies = {},
                int times = 1) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        reply.setCookies = std::move(cookies);
        reply.times = times;
        server.script(path, reply);
    }

    static bool finish(const ProbeAction &action) {
        // Pumps events until either hook has run, with a limit of 10000 passed to waitUntil. It
        // returns false if neither hook ran in time.
        return TestSupport::waitUntil([&] { return action.done(); }, 10000);
    }

    SandboxServer server;
};
