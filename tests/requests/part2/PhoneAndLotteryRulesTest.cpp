// The phone-check forms, subscription answers, the magic box's opening and prize rules, and
// the order, address and like rules that differ from the common shape.

#include "Part2Support.h"
#include "ui/AlertView.h"

namespace Part2Test {
namespace {

// A plain fixture for the single tests; it inherits the sandbox setup and teardown.
class PhoneAndLotteryRulesTest : public MemberRequestTest {};

struct VerificationCase {
    const char *name;
    // Calls one of the three verification start methods on the given request; path and fields are
    // what that call must send.
    std::function<void(LQMoneyVerificationRequest &)> start;
    QString path;
    Fields fields;
};

class VerificationFormTest : public MemberRequestTest, public ::testing::WithParamInterface<VerificationCase> {};

TEST_P(VerificationFormTest, SendsItsFieldsAndNeverThePhone) {
    // Each form runs twice. The first request meets the sandbox's unscripted answer and must
    // succeed. The second meets a scripted refusal and must produce one error and no success
    // callback.
    const VerificationCase &c = GetParam();
    Screen screen;
    LQMoneyVerificationRequest request(&screen);
    c.start(request);
    ASSERT_TRUE(finish(request));
    // The field list is compared in order; the phone passed to every start method never appears in
    // it.
    EXPECT_EQ(fieldsOf(c.path), c.fields);
    EXPECT_TRUE(screen.called("onMoneyVerificationRequestSuccess"));

    // The refusal is scripted only after the first request, so the first request sees the default
    // answer.
    script(c.path, envelope("0", QJsonValue::Null, "验证码错误"));
    Screen refused;
    LQMoneyVerificationRequest second(&refused);
    c.start(second);
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(refused.errors.size(), 1);
    EXPECT_FALSE(refused.called("onMoneyVerificationRequestSuccess"));
}

// The rebind form sends only confirm_code, even though it is given a verify code of "ab". The
// other two forms send both codes. Test names come from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Forms, VerificationFormTest,
    ::testing::Values(
        VerificationCase{"verify",
                         [](auto &r) { r.startMoneyVerificationRequestWithPhone(QString("13800138000"), QString("111"), QString("ab")); },
                         "cart/verify.json", {{"confirm_code", "111"}, {"verify_code", "ab"}}},
        VerificationCase{"rebind",
                         [](auto &r) { r.startNewMoneyVerificationRequestWithPhone(QString("13800138000"), QString("222"), QString("ab")); },
                         "cart/try_rebind.json", {{"confirm_code", "222"}}},
        VerificationCase{"bind",
                         [](auto &r) { r.startBindVerificationRequestWithPhone(QString("13800138000"), QString("333"), QString("cd")); },
                         "cart/try_bind.json", {{"confirm_code", "333"}, {"verify_code", "cd"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PhoneAndLotteryRulesTest, CheckCodeRefusalReportsAndStillCallsBack) {
    script("cart/send_confirm_code.json", envelope("0", QJsonObject{{"status", "time"}, {"left_time", "42"}}, "稍后"));
    Screen screen;
    LQGetCheckCodeRequest request(&screen);
    EXPECT_EQ(request.isSynchronous(), 1);
    request.startGetCheckCodeRequestWithPhone(QString("13800138000"));
    ASSERT_TRUE(finish(request));
    // A refused check code still reaches requestSuccess, after the error report. Its summary
    // "time" comes from data.status.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError", "requestSuccess"}));
    EXPECT_EQ(screen.summaryOf("requestSuccess"), "time");
}

TEST_F(PhoneAndLotteryRulesTest, BindMobileFieldListEndsAtTheFirstNone) {
    Screen screen;
    LanqiBindMobileAction request(&screen);
    // A missing confirm code means no fields are sent at all, not even send_hour.
    request.startBindMobileActionWithConfirmCode(std::nullopt, QString("9"));
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(fieldsOf("subscription/bind_mobile.json").isEmpty());
    // An empty string counts as present, so both fields are sent, with confirm_code left empty.
    request.startBindMobileActionWithConfirmCode(QString(""), QString("9"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(fieldsOf("subscription/bind_mobile.json"), (Fields{{"confirm_code", ""}, {"send_hour", "9"}}));
}

TEST_F(PhoneAndLotteryRulesTest, SubscribeReachLimitIsInTheModelWhileTheEnvelopeSucceeded) {
    // The envelope's result is "1", while data carries its own result "reach_limit". The
    // callback's model reports the inner value, while request.retResult() reports the envelope's
    // "1".
    script("subscription/subscribe.json", envelope("1", QJsonObject{{"result", "reach_limit"}, {"message", "上限"}}));
    Screen screen;
    LanqiSubscribeAction request(&screen);
    request.startSubscribeActionWithProductID(QString("2005"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.summaryOf("onSubscribeActionSuccessWithData"), "reach_limit");
    EXPECT_EQ(request.retResult(), "1");
}

TEST_F(PhoneAndLotteryRulesTest, SubscriptionCancelWithoutMessageGivesTheEmptyText) {
    // A raw body with no message key; the cancel callback receives empty text.
    script("subscription/cancel.json", R"({"result":"1","data":null})");
    Screen screen;
    LanqiSubscribeCancelAction request(&screen);
    request.startSubscribeCancelActionWithProductID(QString("2005"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.summaryOf("onSubscribeCancelActionSuccessWithData"), "");
    // Cancelling after completion leaves the delegate pointing at the same screen.
    request.cancelRequest();
    EXPECT_EQ(request.delegate(), &screen);
}

struct MagicBoxCase {
    const char *name;
    QByteArray body;
    int status;
    QStringList calls;
    // An empty summary tells the test to skip the summary check, as in the transport-failure case.
    QString summary;  // of the success callback
};

class MagicBoxOpenTest : public MemberRequestTest, public ::testing::WithParamInterface<MagicBoxCase> {};

TEST_P(MagicBoxOpenTest, EveryAnswerOpensTheBoxEvenARefusalButNotAFailedTransfer) {
    const MagicBoxCase &c = GetParam();
    // Any 200 answer, even one with result "0", reaches the success callback. The 500 answer with
    // a non-JSON body reaches only the fail callback.
    script("magic_box/show.json", c.body, c.status);
    Screen screen;
    LanqiMagicPrizeAction request(&screen);
    request.startMagicPrize();
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.calls, c.calls);
    if (!c.summary.isEmpty()) {
        EXPECT_EQ(screen.summaryOf("onStartMagicPrizeActionSuccessWithData"), c.summary);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MagicBoxOpenTest,
    ::testing::Values(
        MagicBoxCase{"twoWinnersAtNight",
                     R"({"result":"1","data":{"history":[{"text":"a"},{"text":"b"}],"moment":"night"}})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "2:a/b|night"},
        MagicBoxCase{"noHistory", R"({"result":"1","data":{"moment":"normal"}})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "0:|normal"},
        MagicBoxCase{"rowWithoutTextIsSkipped", R"({"result":"1","data":{"history":[{"x":1},{"text":"c"}]}})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "1:c|none"},
        MagicBoxCase{"nullData", R"({"result":"1","data":null})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "none|normal"},
        // A refusal still opens the box: the normal moment, without winners.
        MagicBoxCase{"refused", R"({"result":"0","data":{"history":[{"text":"a"}],"moment":"night"}})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "none|normal"},
        MagicBoxCase{"refusedWithoutData", R"({"result":"0","message":"no","data":null})", 200,
                     {"stopLoading", "onStartMagicPrizeActionSuccessWithData"}, "none|normal"},
        MagicBoxCase{"transportFailure", "oops", 500, {"stopLoading", "onStartMagicPrizeActionFailWithData"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct ClaimCase {
    const char *name;
    QByteArray body;
    QString callback;
    QString summary;
};

class PrizeClaimTest : public MemberRequestTest, public ::testing::WithParamInterface<ClaimCase> {};

// successCalls also includes the fail callbacks, so each answer must produce exactly one
// non-reporting callback and no error report.
TEST_P(PrizeClaimTest, ExactlyOneCallbackPerAnswer) {
    const ClaimCase &c = GetParam();
    script("magic_box/receive.json", c.body);
    Screen screen;
    LanqiMagicGetPrizeAction request(&screen);
    request.startMagicGetPrizeHashLink(QString("h"), QString("6001"), QString(""), QString("1"), QString("Balance"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.successCalls(), QStringList{c.callback});
    EXPECT_EQ(screen.summaryOf(c.callback), c.summary);
    EXPECT_TRUE(screen.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PrizeClaimTest,
    ::testing::Values(
        ClaimCase{"orderNumber", R"({"result":"1","data":9000301})", "onStartMagicGetPrizeActionSuccessWithData",
                  "9000301"},
        ClaimCase{"expired", R"({"result":"1","data":"expired"})", "onStartMagicGetPrizeActionSuccessWithData",
                  "expired"},
        ClaimCase{"verifyMobileMixedCase", R"({"result":"0","data":"Verify_MOBILE","message":"请验证"})",
                  "onPayActionFailWithNeedVerifyMobile", "请验证"},
        ClaimCase{"refusedWithoutData", R"({"result":"0","message":"不行"})", "onPayActionFailWithMassage", "不行"},
        ClaimCase{"verifyMobileUnderOtherResult", R"({"result":"2","data":"verify_mobile","message":"m"})",
                  "onPayActionFailWithMassage", "m"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PhoneAndLotteryRulesTest, ClaimFieldsGoInTheirOrderAndExpiredLoginAlsoFails) {
    script("magic_box/receive.json", R"({"result":"0","error":"506","message":"请登录"})");
    Screen screen;
    LanqiMagicGetPrizeAction request(&screen);
    // A missing address is still sent, as an empty address_id.
    request.startMagicGetPrizeHashLink(QString("h"), std::nullopt, QString("weekday"), QString("1"), QString("Balance"));
    ASSERT_TRUE(finish(request));
    // The fields are sent in the order hash, address, delivery day, gateway, use_balance; gateway
    // comes before use_balance even though the arguments give them the other way round.
    EXPECT_EQ(fieldsOf("magic_box/receive.json"),
              (Fields{{"hash", "h"}, {"address_id", ""}, {"prefer_delivery_day", "weekday"}, {"gateway", "Balance"},
                      {"use_balance", "1"}}));
    // Error "506" produces reLogInWithError and then the plain failure callback, in that order.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "reLogInWithError", "onPayActionFailWithMassage"}));
}

TEST_F(PhoneAndLotteryRulesTest, PrizeListSendsNoFieldsAndPassesTheRowsAsReceived) {
    Screen screen;
    LanqiMyPrizeAction request(&screen);
    request.startMyPrizePage(QString("1"), QString("10"));
    ASSERT_TRUE(finish(request));
    // Exactly one request is made, the page arguments "1" and "10" are not sent as fields, and "3"
    // is the row count of the sandbox's default history answer.
    EXPECT_EQ(countOf("magic_box/history.json"), 1);
    EXPECT_TRUE(fieldsOf("magic_box/history.json").isEmpty());
    EXPECT_EQ(screen.summaryOf("onStartMyPrizeActionSuccessWithData"), "3");
}

TEST_F(PhoneAndLotteryRulesTest, JoinWithoutCodeSendsHashAndAddressOnly) {
    Screen screen;
    LanqiJoinLotteryAction request(&screen);
    // With both trailing arguments missing, only hash_id and address_id are sent.
    request.startJoinLotteryActionWithHashID(QString("hd1010"), QString("6001"), std::nullopt, std::nullopt);
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(fieldsOf("lottery/join.json"), (Fields{{"hash_id", "hd1010"}, {"address_id", "6001"}}));
}

TEST_F(PhoneAndLotteryRulesTest, ScanRefusalGivesOnlyTheErrorReport) {
    script("magic_box/surprise.json", envelope("0", QJsonValue::Null, "无效"));
    Screen screen;
    LQZxingRequest request(&screen);
    request.startZxingRequest(QString("c"), QString(""));
    ASSERT_TRUE(finish(request));
    // A refused scan produces only the error report; requestZxingFailed is not called.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError"}));
}

TEST_F(PhoneAndLotteryRulesTest, OrderListWithoutStatusSendsNoFields) {
    Screen screen;
    LanqiOrderListAction request(&screen);
    // A missing status means no fields are sent, even though page and size are given.
    request.startOrderListActionWithStatus(std::nullopt, QString("1"), QString("20"));
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(fieldsOf("order/orders.json").isEmpty());
    LanqiOrderDetailAction detail(&screen);
    detail.startOrderDetailActionWithID(std::nullopt);
    ASSERT_TRUE(finish(detail));
    // A detail request with a missing id still reaches the server once, with no fields.
    EXPECT_EQ(countOf("order/order.json"), 1);
    EXPECT_TRUE(fieldsOf("order/order.json").isEmpty());
}

TEST_F(PhoneAndLotteryRulesTest, CommentWithoutTextSendsOrderAndHashOnly) {
    Screen screen;
    LanqiCommentOrderAction request(&screen);
    // The empty second argument is still sent as hash_id. The missing third argument ends the
    // field list, so the ratings and later arguments are not sent.
    request.startCommentActionWithOrderID(QString("9000170"), QString(""), std::nullopt, QString("5"), QString("5"),
                                          QString("5"), QString("5"), QString("2004"), QString("n"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(fieldsOf("order/comment_order.json"), (Fields{{"order_id", "9000170"}, {"hash_id", ""}}));
}

TEST_F(PhoneAndLotteryRulesTest, RefusedAddressShowsOneAlertAndTheErrorReport) {
    script("address/add.json", envelope("0", QJsonValue::Null, "地址太长"));
    Screen screen;
    LanqiAddAddressAction request(&screen);
    request.startAddAddressActionWithName(QString("n"), QString("a"), QString("13800138000"), QString("13800138000"));
    ASSERT_TRUE(finish(request));
    // A refusal here raises one alert whose title is "小琪提示" and whose message is the envelope's
    // message. Pressing its first button dismisses it, and only stopLoading and onRequestError are
    // recorded.
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->title(), "小琪提示");
    EXPECT_EQ(alerts[0]->message(), "地址太长");
    alerts[0]->pressButton(0);
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError"}));
}

TEST_F(PhoneAndLotteryRulesTest, AddressListWithEmptyArrayCallsBackWithNoAddresses) {
    // An empty array still reaches the success callback, with no ids, so the summary is "".
    script("address/addresses.json", envelope("1", QJsonArray{}));
    Screen screen;
    LanqiAddressListAction request(&screen);
    request.startAddressListAction();
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.summaryOf("onAddressListActionSuccessWithData"), "");
}

TEST_F(PhoneAndLotteryRulesTest, LikeRefusalStillPassesTheEnvelopeAfterTheError) {
    script("like/add.json", envelope("0", QJsonValue::Null, "已经喜欢过了"));
    Screen screen;
    LQAddToMyLikeRequest request(&screen);
    request.startAddToMyLikeListRequestWithProductId(QString("2003"));
    ASSERT_TRUE(finish(request));
    // A refused like reports the error and then still passes the whole envelope to the success
    // callback; the summary is the envelope's message.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError", "requestAddToMyLikeSuccess"}));
    EXPECT_EQ(screen.summaryOf("requestAddToMyLikeSuccess"), "已经喜欢过了");
}

}  // namespace
}  // namespace Part2Test
