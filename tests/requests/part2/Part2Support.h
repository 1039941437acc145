/*
 * Runs member requests against a loopback sandbox and records what each request's screen is told.
 * Screen implements every delegate interface the requests take. Each of its callbacks appends its
 * name to the inherited call list. Success callbacks go through record, which also stores a short
 * summary, so a test can compare the exact callback order and the data each callback received.
 * MemberRequestTest starts the sandbox, points the development-environment default at it, and
 * installs a fresh client and cache. Tests script a reply, start a request, wait with finish, then
 * inspect the sent fields with fieldsOf or countOf, and the screen's Calls.
 */
#pragma once

// A loopback sandbox as the API, a fresh client and response cache, and a screen that records
// every callback of the account, order and address, support, subscription, lottery and like
// requests, each with a short summary of what it received.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
#include "api/LanqiBaseAction.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/order/OrderRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "api/requests/support/SupportRequests.h"
#include "foundation/DESOBJ.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

namespace Part2Test {

// Turns a JSON value into short text. An undefined value gives "none" and null gives "null".
// Strings are returned unchanged. Numbers use up to 15 significant digits, so 9000301 prints as
// "9000301" rather than in exponent form. Arrays and objects become compact JSON.
inline QString describe(const QJsonValue &value) {
    if (value.isUndefined()) return QStringLiteral("none");
    if (value.isNull()) return QStringLiteral("null");
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
    return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
}

// What a screen was told, in order; copyable.
struct Calls {
    QStringList calls;      // every callback, in order
    QStringList summaries;  // for each success callback, what it received, in short
    // Each error passed to onRequestError, in the order received; reLogins holds the same for
    // reLogInWithError.
    QList<Error> errors;
    QList<Error> reLogins;

    bool called(const QString &name) const { return calls.contains(name); }
    // Walks the calls, skipping the three reporting names and counting every other entry, so the
    // count is the position in summaries. Example: calls
    // {"stopLoading","onRequestError","requestSuccess"} with summaries {"time"} skips two entries
    // and reads index 0, giving "time". The first matching entry wins. A missing summary gives an
    // empty string through value(), and a name never called gives "<not called>".
    QString summaryOf(const QString &name) const {
        int index = 0;
        for (const QString &call : calls) {
            if (call == "stopLoading" || call == "onRequestError" || call == "reLogInWithError") continue;
            if (call == name) return summaries.value(index);
            ++index;
        }
        return QStringLiteral("<not called>");
    }
    // The success callbacks only.
    QStringList successCalls() const {
        // Keeps the original order and filters the same three names summaryOf skips, so fail
        // callbacks such as onPayActionFailWithMassage also count here.
        QStringList names;
        for (const QString &call : calls)
            if (call != "stopLoading" && call != "onRequestError" && call != "reLogInWithError") names << call;
        return names;
    }
};

// A single object serves as delegate for every request under test, so any request can be built
// with &screen. Overloads that share a name are recorded under distinct names:
// registerSuccessWithUserInfo with a message and result becomes
// "registerSuccessWithUserInfo:withResult", and the parameterless requestSuccess becomes
// "requestSuccess()". This keeps the entries in calls unambiguous.
class Screen : public QObject,
               public Calls,
               public LanqiBaseActionDelegate,
               public LanqiUserRegisterActionDelegate,
               public LanqiUserLoginActionDelegate,
               public LanqiUserInfoActionDelegate,
               public LanqiUserLevelInfoActionDelegate,
               public LanQiSinaActionDelegate,
               public LanQiSinaLoginActionDelegate,
               public LanqiUnbindActionDelegate,
               public LQRetrievePasswordRequestDelegate,
               public LQVerificationCodeRequestDelegate,
               public LanqiOrderListActionDelegate,
               public LanqiOrderDetailActionDelegate,
               public LanqiCacelOrderActionDelegate,
               public LanqiCommentOrderActionDelegate,
               public LanqiLogisticsActionDelegate,
               public LanqiAddressListActionDelegate,
               public LanqiAddressDetailActionDelegate,
               public LanqiAddAddressActionDelegate,
               public LanqiDeleteAddressActionDelegate,
               public LanqiUpdateAddressActionDelegate,
               public LanqiGetHelpActionDelegate,
               public LanqiGetAboutActionDelegate,
               public LanqiGetSeverActionDelegate,
               public LanqiUpdateActionDelegate,
               public LanqiDeviceTokenActionDelegate,
               public LanQiUserFeedBackActionDelegate,
               public LanqiStartLogActionDelegate,
               public LanqiStartSoftActionDelegate,
               public LanqiBindInfoActionDelegate,
               public LanqiSendConfirmCodeActionDelegate,
               public LanqiBindMobileActionDelegate,
               public LanqiForceBindMobileActionDelegate,
               public LanqiChangeMessageTimeActionDelegate,
               public LanqiSubscribeActionDelegate,
               public LanqiSubscribeListActionDelegate,
               public LanqiSubscribeCancelActionDelegate,
               public LQGetCheckCodeRequestDelegate,
               public LQMoneyVerificationRequestDelegate,
               public LQAlreadyBoundPhoneRequestDelegate,
               public LanqiLotteryStatusActionDelegate,
               public LanqiSendLotteryVerifyCodeActionDelegate,
               public LanqiJoinLotteryActionDelegate,
               public LanqiStartMagicPrizeActionDelegate,
               public LanqiStartMagicToShowActionDelegate,
               public LanqiStartLotteryActionDelegate,
               public LanqiStartMyPrizeActionDelegate,
               public LanqiStartMagicGetPrizeActionDelegate,
               public LQZxingRequestDelegate,
               public LQSendLocationActionsDelegate,
               public LQAddToMyLikeRequestDelegate,
               public LQMyLikeListRequestDelegate {
public:
    void startLoading() override { calls << "startLoading"; }
    void stopLoading() override { calls << "stopLoading"; }
    void onRequestError(const Error &error) override {
        // Only the name and the error are stored, with no summary, which is why summaryOf must
        // skip this name when counting.
        calls << "onRequestError";
        errors << error;
    }
    void reLogInWithError(const Error &error) override {
        calls << "reLogInWithError";
        reLogins << error;
    }

    void record(const char *name, const QString &summary) {
        // Name and summary are always appended together, keeping one summary for each recorded
        // success callback.
        calls << QString::fromLatin1(name);
        summaries << summary;
    }

    // Account
    void registerSuccessWithUserInfo(const LQ_UserData &d) override { record("registerSuccessWithUserInfo", d.message()); }
    void loginSuccessWithUserInfo(const LQ_UserData &d) override { record("loginSuccessWithUserInfo", d.result()); }
    void successWithUserInfo(const LQ_UserAccountInfoData &d) override { record("successWithUserInfo", d.uid()); }
    void successWithUserLevelInfo(const LQ_UserAccountInfoData &d) override {
        record("successWithUserLevelInfo", d.privilegeGroupName());
    }
    void onSinaBindActionSuccessWithData(const LQ_SinaBindData &d) override {
        // The status is a JSON value, so describe gives "none" or "null" when it is absent or
        // null.
        record("onSinaBindActionSuccessWithData", describe(d.status()));
    }
    void onSinaActionSuccessWithData(const LQ_ResBaseData &d) override {
        record("onSinaActionSuccessWithData", d.result());
    }
    void onUnbindActionSuccessWithData(const LQ_ResBaseData &d) override {
        record("onUnbindActionSuccessWithData", d.message());
    }
    void registerSuccessWithUserInfo(const QJsonValue &message, int result) override {
        // The summary is the described message, then "|", then the number; for example "ok" with 1
        // gives "ok|1".
        record("registerSuccessWithUserInfo:withResult", describe(message) + "|" + QString::number(result));
    }
    void requestSuccessWithUrl(const QJsonValue &data) override {
        // Only the first 8 characters of the described data are kept.
        record("requestSuccessWithUrl", describe(data).left(8));
    }
    // Orders and addresses
    void onOrderListActionSuccessWithData(const LQ_OrderListData &d) override {
        record("onOrderListActionSuccessWithData", QString::number(d.rows().size()));
    }
    void onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &d) override {
        record("onOrderDetailActionSuccessWithData", d.order_id());
    }
    void onCancelOrderActionSuccess() override { record("onCancelOrderActionSuccess", {}); }
    void onCommentOrderActionSuccess() override { record("onCommentOrderActionSuccess", {}); }
    void onLogisticsActionSuccessWithData(const LQ_LogisticsData &d) override {
        // The tracking number is optional; "none" stands in when it is absent.
        record("onLogisticsActionSuccessWithData", d.logistic_track_no().value_or("none"));
    }
    void onAddressListActionSuccessWithData(const LQ_AddressListData &d) override {
        QStringList ids;
        // The address ids are joined with commas, so an empty list records an empty summary.
        for (const LQ_AddressItemData &a : d.addressList()) ids << a.address_id();
        record("onAddressListActionSuccessWithData", ids.join(','));
    }
    void onAddressDetailActionSuccessWithData(const LQ_AddressItemData &d) override {
        record("onAddressDetailActionSuccessWithData", d.receiver_name());
    }
    void onAddAddressActionSuccess() override { record("onAddAddressActionSuccess", {}); }
    void onDeleteAddressActionSuccess() override { record("onDeleteAddressActionSuccess", {}); }
    void onUpdateAddressActionSuccess() override { record("onUpdateAddressActionSuccess", {}); }
    // Support
    void onGetHelpActionSuccessWithData(const LQ_GetHelpData &d) override {
        record("onGetHelpActionSuccessWithData", describe(d.title()));
    }
    void onGetAboutActionSuccessWithData(const LQ_GetHelpData &d) override {
        record("onGetAboutActionSuccessWithData", describe(d.title()));
    }
    void onGetSeverActionSuccessWithData(const LQ_GetHelpData &d) override {
        record("onGetSeverActionSuccessWithData", describe(d.title()));
    }
    void onUpdateActionSuccessWithData(const LQ_UpdateData &d, const QString &message) override {
        // The summary is the update flag and the message, joined by "|".
        record("onUpdateActionSuccessWithData", d.has_update() + "|" + message);
    }
    void onDeviceTokenActionSuccess() override { record("onDeviceTokenActionSuccess", {}); }
    void OnSuccessUserFeedBack() override { record("OnSuccessUserFeedBack", {}); }
    void onStartLogActionSuccessWithData(const LQ_ResBaseData &d) override {
        record("onStartLogActionSuccessWithData", d.result());
    }
    void onStartSoftActionSuccessWithData(const LQ_OtherSoft &d) override {
        record("onStartSoftActionSuccessWithData", QString::number(d.rows().size()));
    }
    // Subscriptions and phone checks
    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &d) override {
        // The summary is the phone number and the send hour, joined by "|".
        record("onBindInfoActionSuccessWithData", d.phone_number() + "|" + d.send_hour());
    }
    void onSendConfirmCodeActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onSendConfirmCodeActionSuccessWithData", d.retResult());
    }
    void onBindMobileActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onBindMobileActionSuccessWithData", d.retResult());
    }
    void onForceBindMobileActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onForceBindMobileActionSuccessWithData", d.retResult());
    }
    void onSuccessChangeMessageTime() override { record("onSuccessChangeMessageTime", {}); }
    void onSubscribeActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onSubscribeActionSuccessWithData", d.retResult());
    }
    void onSubscribeListActionSuccessWithData(const LQ_SubscribeListData &d) override {
        record("onSubscribeListActionSuccessWithData", QString::number(d.rows().size()));
    }
    void onSubscribeCancelActionSuccessWithData(const QString &message) override {
        record("onSubscribeCancelActionSuccessWithData", message);
    }
    void requestSuccess(const QJsonObject &envelope) override {
        // Reads data.status from the raw envelope; a status missing from a data object is recorded
        // as "none".
        record("requestSuccess", describe(envelope.value("data").toObject().value("status")));
    }
    void onMoneyVerificationRequestSuccess(const QJsonObject &envelope) override {
        record("onMoneyVerificationRequestSuccess", envelope.value("message").toString());
    }
    void requestSuccess() override { record("requestSuccess()", {}); }
    // Lottery, magic box, likes
    void onLotteryStatusActionSuccessWithData(const LQ_LotteryStatusData &d) override {
        record("onLotteryStatusActionSuccessWithData", d.result());
    }
    void onSendLotteryVerifyCodeActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onSendLotteryVerifyCodeActionSuccessWithData", d.retResult());
    }
    void onJoinLotteryActionSuccessWithData(const LQ_CommonResultData &d) override {
        record("onJoinLotteryActionSuccessWithData", d.retResult());
    }
    void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                const QJsonValue &moment) override {
        // The winners part is the count, a colon, then the winners joined by "/": {"a","b"} gives
        // "2:a/b", an empty list gives "0:", and no list gives "none". The described moment
        // follows after "|", for example "none|normal".
        record("onStartMagicPrizeActionSuccessWithData",
               (winners ? QString::number(winners->size()) + ":" + winners->join('/') : QStringLiteral("none")) + "|" +
                   describe(moment));
    }
    void onStartMagicPrizeActionFailWithData() override { record("onStartMagicPrizeActionFailWithData", {}); }
    void onStartMagicToShowActionSuccessWithData(const QJsonValue &data) override {
        record("onStartMagicToShowActionSuccessWithData", describe(data));
    }
    void onStartLotteryActionSuccessWithData(const LQ_GetLottryData &d) override {
        record("onStartLotteryActionSuccessWithData", d.status());
    }
    void onStartMyPrizeActionSuccessWithData(const QJsonValue &data) override {
        // Records the number of array elements; any non-array value reads as an empty array and
        // records "0".
        record("onStartMyPrizeActionSuccessWithData", QString::number(data.toArray().size()));
    }
    void onStartMagicGetPrizeActionSuccessWithData(const QJsonValue &data) override {
        record("onStartMagicGetPrizeActionSuccessWithData", describe(data));
    }
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override {
        record("onPayActionFailWithNeedVerifyMobile", message);
    }
    void onPayActionFailWithMassage(const QString &message) override { record("onPayActionFailWithMassage", message); }
    void requestZxingSuccess(const LQ_GetLottryData &d) override { record("requestZxingSuccess", d.status()); }
    void requestZxingFailed(const QString &message) override { record("requestZxingFailed", message); }
    void requestSendLocationActionsSuccess(const QJsonObject &envelope) override {
        // Records the envelope's result field as text.
        record("requestSendLocationActionsSuccess", envelope.value("result").toString());
    }
    void requestAddToMyLikeSuccess(const QJsonObject &envelope) override {
        record("requestAddToMyLikeSuccess", envelope.value("message").toString());
    }
    void requestMyLikeListSuccess(const LQMyLike &d) override {
        // Records the number of rows in the like list.
        record("requestMyLikeListSuccess", QString::number(d.rows().size()));
    }
};

// A loopback sandbox as the API with a fresh shared client and response cache.
class MemberRequestTest : public ::testing::Test {
protected:
    // A zero from start fails the test before any request is built.
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        // The default is set to the sandbox's base URL, and the shared client is reset afterwards,
        // so each test begins with a reset client and a new cache built for the current device.
        UserDefaults::standard().setValue("changeDevelopmentEnvironment", server.baseUrl());
        LQHTTPClient::resetSharedClient();
        LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
    }
    void TearDown() override {
        // Pending cache writes finish before the cache is removed, and pending saves finish before
        // the server stops, so no outstanding work outlives the sandbox.
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->waitForPendingWrites();
        LQURLCache::setSharedURLCache(nullptr);
        LQHTTPClient::resetSharedClient();
        LanqiBaseAction::waitForPendingSaves();
        server.stop();
    }

    static YKUserDataInfo *record() { return YKUserInfoUtility::shareData()->m_userDataInfo(); }

    static QByteArray envelope(const QJsonValue &result, const QJsonValue &data = QJsonValue::Null,
                               const QString &message = {}, const QString &error = {}) {
        // Builds the common answer shape, for example envelope("0", Null, "稍后") yields result "0",
        // error "", message "稍后" and data null, serialised as compact JSON.
        QJsonObject object{{"result", result}, {"error", error}, {"message", message}, {"data", data}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    // The reply uses status 200 and sets no cookies unless a test passes other values.
    void script(const QString &path, const QByteArray &body, int status = 200, QList<QByteArray> cookies = {}) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        reply.setCookies = std::move(cookies);
        server.script(path, reply);
    }
    // Waits for the request's completion; its callbacks have run when it returns.
    static bool finish(const LanqiBaseAction &action) {
        // Polls until the action is no longer requesting, for up to 10000 ms. It returns false on
        // timeout, so ASSERT_TRUE(finish(...)) ends the test.
        return TestSupport::waitUntil([&] { return !action.isRequesting(); }, 10000);
    }
    // The fields of the last request to path, in order; empty when there was none.
    QList<QPair<QString, QString>> fieldsOf(const QString &path) const {
        // Scans from the newest request backwards, so when one path is requested twice the second
        // request's fields are returned.
        const QList<SandboxRequest> all = server.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->path == path) return it->fields;
        return {};
    }
    int countOf(const QString &path) const {
        int count = 0;
        // Each recorded request to the path adds one through the bool-to-int conversion.
        for (const SandboxRequest &request : server.requests()) count += request.path == path;
        return count;
    }
    static QString decipher(const QString &text) {
        // Decrypts with triple DES under the application key; "<bad>" is returned when decryption
        // yields no value.
        return DESOBJ::DefalutDES()->TripleDES(text, DESOBJ::Decrypt, DESOBJ::applicationKey()).value_or("<bad>");
    }

    SandboxServer server;
};

using Fields = QList<QPair<QString, QString>>;

}  // namespace Part2Test
