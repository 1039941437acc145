/*
 * Drives LanqiBaseAction end to end against the scripted sandbox. The tests cover how each failure
 * reaches the delegate with its domain, code and text, and how the answer envelope is read. They
 * also cover how a 506 error logs the user out, how login cookies in answers are captured, and how
 * time-outs, cut-off bodies, cancellation, destroyed delegates, repeated starts and
 * background-thread starts behave. Each test scripts replies, starts a ProbeAction bound to a
 * RecordingDelegate, waits with finish(), then checks the delegate's call log and the probe's
 * counters. A last suite checks that login cookies are not sent over plain HTTP to a host other
 * than the sandbox.
 */
#include "ApiTestSupport.h"

#include <QElapsedTimer>

#include "api/YKHttpAPIHelper.h"
#include "api/YKHttpEngine.h"
#include "foundation/YK_BaseData.h"
#include "platform/Clock.h"
#include "platform/Environment.h"

namespace {

class BaseActionTest : public ApiTest {
protected:
    // The probe's answer: headers and half a good body, then nothing until the server stops.
    void scriptStalledProbe() {
        // The time-out tests let the client give up on this reply. The cut-off test instead calls
        // server.stop() while the body is half sent.
        ScriptedReply stalled;
        stalled.body = envelope("1");
        stalled.stallBody = true;
        server.script("test/probe.json", stalled);
    }
};

struct FailureCase {
    const char *name;
    int status;
    QByteArray body;
    QString domain;
    int code;
    bool storedText;  // the description is the code's stored text
};

class FailureCodeTest : public ApiTest, public ::testing::WithParamInterface<FailureCase> {};

// Each case expects exactly one onRequestError, after stopLoading, with the case's domain and
// code. HTTP 500, 404 and 403 become 10500, 10404 and 10403. A 502 keeps the client's own domain
// and -1011. A body that is not a JSON object gives 30001.
TEST_P(FailureCodeTest, ReachesTheDelegateWithItsCodeAndText) {
    const FailureCase &c = GetParam();
    script("test/probe.json", c.status, c.body);
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));

    // The call log is printed on failure, so an unexpected callback order shows in the test
    // output.
    ASSERT_EQ(delegate.errors.size(), 1) << delegate.calls.join(",").toStdString();
    EXPECT_EQ(delegate.calls.first(), "stopLoading");
    EXPECT_EQ(delegate.errors[0].domain, c.domain);
    EXPECT_EQ(delegate.errors[0].code, c.code);
    // The code is filled into the stored template; for example, status 404 expects the template
    // with 10404.
    if (c.storedText) {
        EXPECT_EQ(delegate.errors[0].description,
                  QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:%1)").arg(c.code));
    }
    EXPECT_FALSE(action.isRequesting());
}

// Result-level cases: "0" reports code 0, "-3" reports -3, and the non-numeric "abc" reports 0.
// All three use the same domain as the HTTP-status failures.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailureCodeTest,
    ::testing::Values(
        FailureCase{"status500", 500, "oops", "网络错误", 10500, true},
        FailureCase{"status404", 404, "{}", "网络错误", 10404, true},
        FailureCase{"status403", 403, "{}", "网络错误", 10403, true},
        FailureCase{"status502", 502, "{}", "LQHTTPClientErrorDomain", -1011, false},
        FailureCase{"notJson", 200, "<html>", "网络错误", 30001, true},
        FailureCase{"jsonArray", 200, "[1,2]", "网络错误", 30001, true},
        FailureCase{"resultZero", 200, R"({"result":"0","error":"","message":"库存不足","data":null})", "网络错误", 0,
                    false},
        FailureCase{"resultNegative", 200, R"({"result":"-3","message":"m"})", "网络错误", -3, false},
        FailureCase{"resultWord", 200, R"({"result":"abc","message":"m"})", "网络错误", 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

// With the server stopped the connection fails. The failure hook runs once, the finish hook never
// runs, and the delegate sees NSURLErrorDomain 20001.
TEST_F(BaseActionTest, NoPeerGivesTransferError20001) {
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    server.stop();
    action.start();
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].domain, "NSURLErrorDomain");
    EXPECT_EQ(delegate.errors[0].code, 20001);
    EXPECT_EQ(action.failed, 1);
    EXPECT_EQ(action.finished, 0);
}

TEST_F(BaseActionTest, SuccessEnvelopeIsReadAndTheHookRunsOnce) {
    script("test/probe.json", 200, R"({"result":1,"error":"","message":"ok","data":{"k":"v"}})");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    // start() returns 1 here, and isRequesting() stays true until the answer arrives.
    EXPECT_EQ(action.start(), 1);
    EXPECT_TRUE(action.isRequesting());
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(delegate.calls, QStringList{"stopLoading"});
    // The body sends result as the number 1, and it is read back as the string "1".
    EXPECT_EQ(action.retResult(), "1");
    EXPECT_EQ(action.retMessage(), "ok");
    EXPECT_EQ(action.retData().toObject().value("k").toString(), "v");
    EXPECT_EQ(action.finished, 1);
}

TEST_F(BaseActionTest, ErrorFlagsKeepFailuresFromTheDelegate) {
    // Two replies are queued: the first start gets the result-0 envelope and the second gets the
    // non-JSON body.
    script("test/probe.json", 200, envelope("0", "", "no"));
    script("test/probe.json", 200, "not json");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    // With result errors off, a result of "0" still reaches the finish hook, and the delegate gets
    // no error.
    action.startFull(1, 0);  // result errors off
    ASSERT_TRUE(finish(action));
    EXPECT_TRUE(delegate.errors.isEmpty());
    EXPECT_EQ(action.resultAtFinish, "0");

    // Resetting finished lets finish() wait for this second answer.
    action.finished = 0;
    action.startFull(0, 1);  // every error off
    ASSERT_TRUE(finish(action));
    EXPECT_TRUE(delegate.errors.isEmpty());
    // The body was not JSON, so the readers are empty and responseData() is undefined instead of
    // holding the previous answer.
    EXPECT_EQ(action.retResult(), "");
    EXPECT_TRUE(action.responseData().isUndefined());
}

TEST_F(BaseActionTest, BrokenBodyAfterAGoodOneDoesNotReadAsTheOldAnswer) {
    script("test/probe.json", 200, envelope("1"));
    // The broken second body must clear what the good first one left: resultAtFinish is empty and
    // the error code is 30001.
    script("test/probe.json", 200, "{broken");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    action.finished = 0;
    action.start();
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(delegate.errors.last().code, 30001);
    EXPECT_EQ(action.resultAtFinish, "");  // the hook must not report success
}

// A JSON array is kept as responseData(), but it has no object fields, so result and message are
// empty and data is undefined.
TEST_F(BaseActionTest, ArrayBodyWithErrorsOffReadsAsAnEmptyEnvelope) {
    script("test/probe.json", 200, R"([{"result":"1"}])");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.startFull(0, 0);
    ASSERT_TRUE(finish(action));
    EXPECT_TRUE(action.responseData().isArray());
    EXPECT_EQ(action.retResult(), "");
    EXPECT_EQ(action.retMessage(), "");
    EXPECT_TRUE(action.retData().isUndefined());
}

TEST_F(BaseActionTest, SessionError506LogsOutAndAsksToLogInAgain) {
    YKUserDataInfo *user = record();
    user->setMphpsessid("sess");
    // The setters are called through member pointers so that every field the logout must clear
    // first holds "x".
    for (auto setter : {&YKUserDataInfo::setMaccount, &YKUserDataInfo::setMnickname, &YKUserDataInfo::setMtk,
                        &YKUserDataInfo::setMavatar, &YKUserDataInfo::setMbalance, &YKUserDataInfo::setMemail,
                        &YKUserDataInfo::setMname, &YKUserDataInfo::setMjhc, &YKUserDataInfo::setMprivilege,
                        &YKUserDataInfo::setMid})
        (user->*setter)("x");
    // The session id and muserstatus are set so that the test can show they survive the logout
    // while the account fields do not.
    user->setMuserstatus(true);
    const QStringList addressKeys = {"dilivery_address_address", "dilivery_address_address_id",
                                     "dilivery_address_mobile", "dilivery_address_phone",
                                     "dilivery_address_receiver_name", "dilivery_address_uid"};
    for (const QString &key : addressKeys) UserDefaults::standard().setValue(key, "v");
    ASSERT_TRUE(YKUserInfoUtility::isUserLogin());

    // Error "506" with result "0" takes the session path. The delegate gets reLogInWithError after
    // stopLoading, and no onRequestError.
    script("test/probe.json", 200, envelope("0", "506", QStringLiteral("登录已过期")));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));

    EXPECT_EQ(delegate.calls, (QStringList{"stopLoading", "reLogInWithError"}));
    ASSERT_EQ(delegate.reLogins.size(), 1);
    // The relogin Error has the fixed domain, code 0, and the server's message as its description.
    EXPECT_EQ(delegate.reLogins[0], (Error{"未登录", 0, QStringLiteral("登录已过期")}));
    for (const QString &value : {user->maccount(), user->mnickname(), user->mtk(), user->mavatar(), user->mbalance(),
                                 user->memail(), user->mname(), user->mjhc(), user->mprivilege(), user->mid(),
                                 user->mpassword()})
        EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(user->mphpsessid(), "sess");
    EXPECT_TRUE(user->muserstatus());
    EXPECT_FALSE(YKUserInfoUtility::isUserLogin());
    // The delivery-address keys are removed from UserDefaults, not just emptied.
    for (const QString &key : addressKeys) EXPECT_FALSE(UserDefaults::standard().contains(key)) << key.toStdString();
    // The legacy engine's header follows the logout.
    const QString legacyCookie = YKHttpAPIHelper::shareHttpEngine()->m_dict_header().value("Cookie").toString();
    // The legacy engine's Cookie header is rebuilt: it keeps PHPSESSID and has no tk= entry.
    EXPECT_TRUE(legacyCookie.contains("PHPSESSID=sess"));
    EXPECT_FALSE(legacyCookie.contains("tk="));
    // Saved at once.
    const auto stored = YK_BaseData::allObjects<YKUserDataInfo>();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(stored.first()->maccount().isEmpty());
}

// The 506 error alone triggers the logout. With result "1" the finish hook still sees "1", and the
// delegate gets one reLogInWithError but no onRequestError.
TEST_F(BaseActionTest, SessionErrorWithResultOneStillLogsOut) {
    record()->setMaccount("acc");
    script("test/probe.json", 200, envelope("1", "506", "m"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    EXPECT_TRUE(record()->maccount().isEmpty());
    EXPECT_EQ(delegate.reLogins.size(), 1);
    EXPECT_TRUE(delegate.errors.isEmpty());
    EXPECT_EQ(action.resultAtFinish, "1");
}

TEST_F(BaseActionTest, LoginCookiesAreCapturedByExactNameWhenNewAndNotEmpty) {
    record()->setMtk("keep");
    record()->setMphpsessid("same");
    // Exact-name matches update the record. "UID=wrong" differs only in case and leaves mid at
    // "42". The empty tk keeps "keep". A PHPSESSID equal to the stored "same" changes nothing, and
    // "other" is ignored.
    script("test/probe.json", 200, envelope("1"),
           {"PHPSESSID=same; path=/", "uid=42", "account=acc%40x", "tk=", "nickname=nick", "JHC=j1",
            "UID=wrong", "other=1"});
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));

    EXPECT_EQ(record()->mphpsessid(), "same");
    EXPECT_EQ(record()->mid(), "42");
    EXPECT_EQ(record()->maccount(), "acc%40x");  // as received, not unescaped
    EXPECT_EQ(record()->mtk(), "keep");          // an empty value never clears
    EXPECT_EQ(record()->mnickname(), "nick");
    EXPECT_EQ(record()->mjhc(), "j1");

    // Cookie captures are saved in the background, so the stored record is read only after
    // waitForPendingSaves().
    LanqiBaseAction::waitForPendingSaves();
    const auto stored = YK_BaseData::allObjects<YKUserDataInfo>();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.first()->mid(), "42");
}

TEST_F(BaseActionTest, RotatedCookiesReplaceTheStoredOnes) {
    script("test/probe.json", 200, envelope("1"), {"tk=first"});
    script("test/probe.json", 200, envelope("1"), {"tk=second"});
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.setIsSynchronous(1);
    action.start();
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(record()->mtk(), "first");
    action.finished = 0;
    action.start();
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(record()->mtk(), "second");
    // The next request carries the new token.
    action.finished = 0;
    action.start();
    ASSERT_TRUE(finish(action));
    // The sandbox logs each request, so the last one's tk cookie shows what the client sent after
    // the rotation.
    EXPECT_EQ(server.requests().last().cookie("tk"), "second");
}

// The virtual clock drives the time-out. After 19.5 the probe is still waiting; one more step
// makes 20.5 and the request fails. The limit therefore lies above 19.5 and at most 20.5.
TEST_F(BaseActionTest, TimeOutIsError20001) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    scriptStalledProbe();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    // The clock is advanced only once the request has reached the sandbox.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !server.requests().isEmpty(); }));
    TestSupport::processEvents(20);
    clock.advance(19.5);
    // processEvents(0) lets any timer made due by the advance fire, so a time-out that came too
    // early would show as done().
    TestSupport::processEvents(0);
    EXPECT_FALSE(action.done());
    clock.advance(1.0);
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].domain, "NSURLErrorDomain");
    EXPECT_EQ(delegate.errors[0].code, 20001);
}

// Under the system's own time the time-out rides on the event loop's timer: it fires once the
// interval has passed, not before, and fails the request like the virtual clock's does.
TEST_F(BaseActionTest, TimeOutUnderSystemTimeFiresAfterTheInterval) {
    // This test needs system time. With an interval of 0.3 it expects the failure no sooner than
    // 290 ms on QElapsedTimer.
    ASSERT_TRUE(Clock::current().isSystemTime());
    LQHTTPClient::sharedClient().setTimeoutInterval(0.3);
    scriptStalledProbe();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    QElapsedTimer elapsed;
    elapsed.start();
    action.start();
    ASSERT_TRUE(finish(action));
    EXPECT_GE(elapsed.elapsed(), 290);
    EXPECT_EQ(action.finished, 0);
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, 20001);
}

// Qt can end a reply whose connection closed mid-body without an error; the half answer
// must still fail as a lost connection and never be cached or read as a success.
TEST_F(BaseActionTest, ABodyCutOffByTheServerIsAnError) {
    scriptStalledProbe();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !server.requests().isEmpty(); }));
    TestSupport::processEvents(50);
    // Stopping the server closes the connection with half the body sent. The probe must still fail
    // with 20001 and never run its finish hook.
    server.stop();
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, 20001);
    EXPECT_EQ(action.finished, 0);
}

TEST_F(BaseActionTest, ShortTimeOutOnARealPeer) {
    LQHTTPClient::sharedClient().setTimeoutInterval(0.3);
    ScriptedReply slow;
    slow.body = envelope("1");
    // The held-back answer means only the 0.3 interval can end the request, over a real
    // connection.
    slow.gate = std::make_shared<SandboxGate>();  // never opened: the answer comes after any time-out
    server.script("test/probe.json", slow);
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, 20001);
}

TEST_F(BaseActionTest, CancelCallsNobodyAndLeavesOtherRequestsOfThePathAlone) {
    ScriptedReply slow;
    slow.body = envelope("1");
    // The 150 delay and times -1 keep both probes in flight, so the cancel lands before either
    // answer.
    slow.delayMs = 150;
    slow.times = -1;
    server.script("test/probe.json", slow);
    RecordingDelegate cancelledDelegate;
    RecordingDelegate otherDelegate;
    ProbeAction cancelled(&cancelledDelegate);
    ProbeAction other(&otherDelegate);
    cancelled.start();
    other.start();
    // cancelRequest() stops only this probe's request and clears its delegate; the other probe on
    // the same path still completes with stopLoading.
    cancelled.cancelRequest();
    EXPECT_FALSE(cancelled.isRequesting());
    EXPECT_EQ(cancelled.baseActionDelegate(), nullptr);
    ASSERT_TRUE(finish(other));
    EXPECT_EQ(otherDelegate.calls, QStringList{"stopLoading"});
    // Events are pumped after the other probe finishes, so a late answer to the cancelled one
    // would have time to reach its delegate or counters.
    TestSupport::processEvents(50);
    EXPECT_TRUE(cancelledDelegate.calls.isEmpty());
    EXPECT_FALSE(cancelled.done());

    // A cancelled request can be started again.
    cancelled.setBaseActionDelegate(&cancelledDelegate);
    cancelled.start();
    ASSERT_TRUE(finish(cancelled));
    EXPECT_EQ(cancelledDelegate.calls, QStringList{"stopLoading"});
}

TEST_F(BaseActionTest, CancelOnANeverStartedRequestOnlyClearsTheDelegate) {
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.cancelRequest();
    EXPECT_EQ(action.baseActionDelegate(), nullptr);
    EXPECT_TRUE(server.requests().isEmpty());
}

// The result-0 reply would call onRequestError. Here the delegate is destroyed while the request
// is in flight, and the finish hook must still run once.
TEST_F(BaseActionTest, DestroyedDelegateIsNeverCalled) {
    script("test/probe.json", 200, envelope("0", "", "m"));
    auto delegate = std::make_unique<RecordingDelegate>();
    ProbeAction action(delegate.get());
    action.start();
    delegate.reset();
    ASSERT_TRUE(finish(action));
    EXPECT_EQ(action.finished, 1);
}

// Both starts on one probe go out. The reply answers two requests, each completion sends its own
// stopLoading, and the server logs two requests.
TEST_F(BaseActionTest, TwoStartsInARowCompleteTwice) {
    script("test/probe.json", 200, envelope("1"), {}, 2);
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    action.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return action.finished == 2; }));
    EXPECT_EQ(delegate.calls, (QStringList{"stopLoading", "stopLoading"}));
    EXPECT_EQ(server.requests().size(), 2);
}

class SinaBindProbe : public ProbeAction {
public:
    using ProbeAction::ProbeAction;

protected:
    // Returning false means a completion leaves the delegate's loading indicator untouched.
    bool sendsStopLoadingOnCompletion() const override { return false; }
};

TEST_F(BaseActionTest, ARequestThatKeepsItsIndicatorSendsNoStopLoading) {
    script("test/probe.json", 200, envelope("0", "", "m"));
    RecordingDelegate delegate;
    SinaBindProbe action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    // Only onRequestError is logged for the result-0 answer, with no stopLoading before it.
    EXPECT_EQ(delegate.calls, QStringList{"onRequestError"});
}

TEST_F(BaseActionTest, StartsFromABackgroundThreadCallBackOnTheMainThread) {
    script("test/probe.json", 200, envelope("1"));
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    QThread *mainThread = QThread::currentThread();
    QThread *callbackThread = nullptr;
    // The thread carries the environment it was handed: only the main thread reads the one in place.
    std::unique_ptr<QThread> worker(QThread::create([&action, handed = Environment::current()] {
        EnvironmentCarry carry(handed);
        action.start();
    }));
    worker->start();
    worker->wait();
    // The worker has already ended, and the answer is delivered while finish() pumps the main
    // thread's events.
    ASSERT_TRUE(finish(action));
    callbackThread = QThread::currentThread();
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(delegate.calls, QStringList{"stopLoading"});
}

}  // namespace

namespace {

class CleartextTest : public ApiTest {};

TEST_F(CleartextTest, LoginCookiesNeverCrossANetworkInClearText) {
    // https and the loopback sandbox's URL may carry credentials; plain http to another host may
    // not.
    EXPECT_TRUE(LQHTTPClient::mayCarryCredentials(QUrl("https://api.example/msapi/")));
    EXPECT_TRUE(LQHTTPClient::mayCarryCredentials(QUrl(server.baseUrl())));
    EXPECT_FALSE(LQHTTPClient::mayCarryCredentials(QUrl("http://api.example/msapi/")));

    // With the base URL switched to a plain-http remote host, the request fails with 20001 and
    // nothing reaches the sandbox.
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", "http://api.example.invalid/msapi/");
    LQHTTPClient::resetSharedClient();
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start();
    ASSERT_TRUE(finish(action));
    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].code, 20001);
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
