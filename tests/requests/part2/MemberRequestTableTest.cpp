// Every request class against the sandbox's fixtures: the path it posts, its fields in order
// (credentials deciphered back), the success callback with its model, and the error road.

#include <memory>

#include "Part2Support.h"
#include "ui/AlertView.h"

namespace Part2Test {
namespace {

using Start = std::function<std::unique_ptr<LanqiBaseAction>(Screen *)>;

// One row per request class: how to start it, where it posts, what it sends and how the screen
// should hear about both the fixture answer and a refusal.
struct RequestCase {
    const char *name;
    // Constructs the concrete request on the screen and calls its start; the caller keeps the
    // returned request alive until finish.
    Start start;
    QString path;
    // Expected name and value pairs in the order they are posted, with enciphered fields already
    // deciphered; the list comparison makes the order matter.
    Fields fields;
    QStringList enciphered;  // fields that go out as DES and Base64 text
    QString callback;        // the success callback
    QString summary;         // what the callback received from the fixture
    bool callsBackOnRefusal; // the callback follows an answer with result "0" as well
    bool reportsRefusal;     // an answer with result "0" reaches onRequestError
};

// Wraps a start lambda typed on the concrete request into a Start that builds the request, starts
// it and returns it as a base pointer, so one vector can hold rows for every class.
template <class Request>
Start make(std::function<void(Request &)> start) {
    // The start function is captured by value, so the returned lambda stays valid after make
    // returns.
    return [start](Screen *screen) {
        auto request = std::make_unique<Request>(screen);
        start(*request);
        return std::unique_ptr<LanqiBaseAction>(std::move(request));
    };
}

// Enciphers under the current key; when enciphering fails, "<failed>" goes out as the field value,
// so the deciphered comparison fails visibly instead of the optional being read empty.
QString cipherMemberRequestTable(const QString &plain) { return LanqiCredentials::encipher(plain).value_or("<failed>"); }

// The rows are rebuilt on each call; ValuesIn reads them once, when the suite is instantiated.
std::vector<RequestCase> cases() {
    return {
        // Account
        {"register",
         make<LanqiUserRegisterAction>([](auto &r) {
             // The start takes email, name and password in that order, but the fields are expected
             // as username, password, email: the posted order is not the argument order.
             r.startRegisterActionWithEmail(cipherMemberRequestTable("qi@example.com"), cipherMemberRequestTable("xiaoqi"), cipherMemberRequestTable("秘密pass"));
         }),
         "account/register.json",
         {{"username", "xiaoqi"}, {"password", "秘密pass"}, {"email", "qi@example.com"}},
         {"username", "password", "email"}, "registerSuccessWithUserInfo", "注册成功", false, true},
        {"login",
         make<LanqiUserLoginAction>([](auto &r) { r.startLoginActionWithname(cipherMemberRequestTable("xiaoqi"), cipherMemberRequestTable("pw1234")); }),
         "account/login.json", {{"username", "xiaoqi"}, {"password", "pw1234"}}, {"username", "password"},
         "loginSuccessWithUserInfo", "1", false, true},
        {"accountInfo", make<LanqiUserInfoAction>([](auto &r) { r.startUserInfoAction(); }),
         "account/account_info.json", {}, {}, "successWithUserInfo", "10086", false, true},
        {"accountLevel", make<LanqiUserLevelInfoAction>([](auto &r) { r.startUserLevelInfoAction(); }),
         "account/account_level.json", {}, {}, "successWithUserLevelInfo", "黄金会员", false, true},
        {"partnerLogin",
         make<LanqiSinaAction>([](auto &r) {
             // The expected fields list site_name and then access_token, the order in which they
             // are set here.
             LQFormFields fields;
             fields.set("site_name", "sina_weibo");
             // Only the token is enciphered, which is why the row's enciphered list names
             // access_token alone while site_name goes in plain.
             fields.set("access_token", cipherMemberRequestTable("token-42"));
             r.startSinaBindActinWithOrderID(fields);
         }),
         "account/ext_connect_v2.json", {{"site_name", "sina_weibo"}, {"access_token", "token-42"}},
         {"access_token"}, "onSinaBindActionSuccessWithData", "success", false, true},
        {"partnerBind",
         make<LanqiLoginBindSinaAction>([](auto &r) {
             // Site name and code go in plain; only username and password are enciphered and
             // deciphered back for the comparison.
             r.startBindLQUserActinWithCode(QString("qq"), QString("c0de"), cipherMemberRequestTable("xiaoqi"), cipherMemberRequestTable("pw"));
         }),
         "account/ext_connect_bind.json",
         {{"site_name", "qq"}, {"code", "c0de"}, {"username", "xiaoqi"}, {"password", "pw"}},
         {"username", "password"}, "onSinaActionSuccessWithData", "success", false, true},
        {"partnerUnbind", make<LanqiCancelBindAction>([](auto &r) { r.startUnbind(QString("alipay")); }),
         "account/ext_connect_unbind.json", {{"site_name", "alipay"}}, {}, "onUnbindActionSuccessWithData",
         "解除绑定成功", false, true},
        {"passwordReset",
         make<LQRetrievePasswordRequest>(
             [](auto &r) { r.startRegisterActionWithEmail(QString("qi@example.com"), QString("ab12")); }),
         "account/reset_password.json", {{"verify_code", "ab12"}, {"email", "qi@example.com"}}, {},
         "registerSuccessWithUserInfo:withResult", "重置密码的邮件已发送到您的邮箱|1", true, true},
        {"captchaForCart",
         make<LQVerificationCodeRequest>([](auto &r) { r.startRegisterActionWithUrl(std::nullopt, true); }),
         "cart/get_verify_code.json", {}, {}, "requestSuccessWithUrl", "iVBORw0K", true, false},
        {"captchaForAccount",
         make<LQVerificationCodeRequest>([](auto &r) { r.startRegisterActionWithUrl(std::nullopt, false); }),
         "account/get_verify_code.json", {}, {}, "requestSuccessWithUrl", "iVBORw0K", true, false},
        // Orders and addresses
        {"orderList",
         make<LanqiOrderListAction>(
             [](auto &r) { r.startOrderListActionWithStatus(QString(""), QString("1"), QString("20")); }),
         "order/orders.json", {{"status", ""}, {"page", "1"}, {"rows_per_page", "20"}}, {},
         "onOrderListActionSuccessWithData", "9", false, true},
        {"orderDetail", make<LanqiOrderDetailAction>([](auto &r) { r.startOrderDetailActionWithID(QString("9000170")); }),
         "order/order.json", {{"order_id", "9000170"}}, {}, "onOrderDetailActionSuccessWithData", "9000170", false, true},
        {"orderCancel",
         make<LanqiCancelOrderAction>([](auto &r) { r.startCancelOrderActionWithOrderID(QString("9000190")); }),
         "order/cancel.json", {{"order_id", "9000190"}}, {}, "onCancelOrderActionSuccess", "", false, true},
        {"orderComment",
         make<LanqiCommentOrderAction>([](auto &r) {
             // Here the arguments and the posted fields share one order: order id, hash id,
             // comment text, the four ratings, product id and short name.
             r.startCommentActionWithOrderID(QString("9000170"), QString("hd1004"), QString("好用"), QString("5"),
                                             QString("4"), QString("3"), QString("5"), QString("2004"),
                                             QString("洁面乳"));
         }),
         "order/comment_order.json",
         {{"order_id", "9000170"}, {"hash_id", "hd1004"}, {"comments", "好用"}, {"rating_overall", "5"},
          {"rating_product", "4"}, {"rating_logistic", "3"}, {"rating_service", "5"}, {"product_id", "2004"},
          {"short_name", "洁面乳"}},
         {}, "onCommentOrderActionSuccess", "", false, true},
        {"logistics",
         make<LanqiLogisticsAction>([](auto &r) { r.startLogisticsActionWithOrderID(QString("9000170")); }),
         "order/logistics.json", {{"order_id", "9000170"}}, {}, "onLogisticsActionSuccessWithData", "SF109000170",
         false, true},
        {"addressList", make<LanqiAddressListAction>([](auto &r) { r.startAddressListAction(); }),
         "address/addresses.json", {}, {}, "onAddressListActionSuccessWithData", "6001,6002,6003,6004,6005", false, true},
        {"addressDetail",
         make<LanqiAddressDetailAction>([](auto &r) { r.startAddressDetailActionWithID(QString("6001")); }),
         "address/address.json", {{"address_id", "6001"}}, {}, "onAddressDetailActionSuccessWithData", "王小琪", false,
         true},
        {"addressAdd",
         make<LanqiAddAddressAction>([](auto &r) {
             // Name, address, mobile and phone are posted in argument order, and the test passes
             // the same number as both mobile and phone.
             r.startAddAddressActionWithName(QString("赵雪"), QString("浙江-杭州市-西湖区 文三路1号"),
                                             QString("13755556666"), QString("13755556666"));
         }),
         "address/add.json",
         {{"receiver_name", "赵雪"}, {"address", "浙江-杭州市-西湖区 文三路1号"}, {"mobile", "13755556666"},
          {"phone", "13755556666"}},
         {}, "onAddAddressActionSuccess", "", false, true},
        {"addressRemove",
         make<LanqiDeleteAddressAction>([](auto &r) { r.startDeleteAddressActionWithID(QString("6002")); }),
         "address/remove.json", {{"address_id", "6002"}}, {}, "onDeleteAddressActionSuccess", "", false, true},
        {"addressUpdate",
         make<LanqiUpdateAddressAction>([](auto &r) {
             // The update posts address_id first and then the same four fields the add posts, in
             // the same order.
             r.startUpdateAddressActionWithID(QString("6002"), QString("李明"), QString("北京-北京市-朝阳区 建国路1号"),
                                              QString("13911112222"), QString("13911112222"));
         }),
         "address/update.json",
         {{"address_id", "6002"}, {"receiver_name", "李明"}, {"address", "北京-北京市-朝阳区 建国路1号"},
          {"mobile", "13911112222"}, {"phone", "13911112222"}},
         {}, "onUpdateAddressActionSuccess", "", false, true},
        // Support
        {"help", make<LanqiGetHelpAction>([](auto &r) { r.startGetHelper(QString("mobile_app_questions")); }),
         "help_center/get_page.json", {{"label", "mobile_app_questions"}}, {}, "onGetHelpActionSuccessWithData",
         "常见问题", false, true},
        {"about", make<lanqiAboutAction>([](auto &r) { r.startGetAbout(QString("mobile_app_about_us")); }),
         "help_center/get_page.json", {{"label", "mobile_app_about_us"}}, {}, "onGetAboutActionSuccessWithData",
         "常见问题", false, true},
        {"terms", make<LanqiSeverAction>([](auto &r) { r.startGetSever(QString("mobile_app_user_terms")); }),
         "help_center/get_page.json", {{"label", "mobile_app_user_terms"}}, {}, "onGetSeverActionSuccessWithData",
         "常见问题", false, true},
        {"versionCheck", make<LanqiUpdateAction>([](auto &r) { r.startUpdateAction(1); }),
         "account/check_for_update.json", {}, {}, "onUpdateActionSuccessWithData", "0|", false, true},
        {"deviceToken",
         make<LanqiDeviceTokenAction>([](auto &r) { r.startDeviceTokenActionWithToken(QString("a1b2c3")); }),
         "account/save_device_token.json", {{"device_token", "a1b2c3"}}, {}, "onDeviceTokenActionSuccess", "", true,
         false},
        {"feedback",
         make<LanQiUserFeedBackAction>([](auto &r) {
             // The arguments come as comments, contact, type, but the post is expected as
             // comments, type, contact.
             r.startRequestUserFeedBack(QString("太慢了"), QString("qq 12345"), QString("app_soft"));
         }),
         "account/feedback.json", {{"comments", "太慢了"}, {"type", "app_soft"}, {"contact", "qq 12345"}}, {},
         "OnSuccessUserFeedBack", "", false, true},
        {"launchReport", make<LanqiLogAction>([](auto &r) { r.startLog(QString("3")); }), "tracker/launch.json",
         {{"launch_times", "3"}}, {}, "onStartLogActionSuccessWithData", "1", false, false},
        {"recommendedApps", make<LanqiSoftAction>([](auto &r) { r.startOtherSoft(); }), "poster/friend_link.json",
         {{"page", "1"}, {"rows_per_page", "200"}}, {}, "onStartSoftActionSuccessWithData", "6", false, true},
        // Subscriptions and phone checks
        {"bindInfo", make<LanqiBindInfoAction>([](auto &r) { r.startBindInfoAction(); }),
         "subscription/bind_info.json", {}, {}, "onBindInfoActionSuccessWithData", "13800138000|9", false, true},
        {"sendConfirmCode",
         make<LanqiSendConfirmCodeAction>(
             [](auto &r) { r.startSendConfirmCodeActionWithMobile(QString("13800138000")); }),
         "subscription/send_confirm_code.json", {{"mobile", "13800138000"}}, {},
         "onSendConfirmCodeActionSuccessWithData", "success", false, true},
        {"bindMobile",
         make<LanqiBindMobileAction>(
             [](auto &r) { r.startBindMobileActionWithConfirmCode(QString("123456"), QString("0")); }),
         "subscription/bind_mobile.json", {{"confirm_code", "123456"}, {"send_hour", "0"}}, {},
         "onBindMobileActionSuccessWithData", "success", false, true},
        {"forceBindMobile",
         make<LanqiForceBindMobileAction>(
             [](auto &r) { r.startForceBindMobileActionWithConfirmCode(QString("123456"), QString("9")); }),
         "subscription/force_bind_mobile.json", {{"confirm_code", "123456"}, {"send_hour", "9"}}, {},
         "onForceBindMobileActionSuccessWithData", "success", false, true},
        {"changeSendHour",
         make<LanqiChangeMessageTimeAction>([](auto &r) { r.startChangeMessageTimeWithSendHour(QString("0")); }),
         "subscription/change_send_time.json", {{"send_hour", "0"}}, {}, "onSuccessChangeMessageTime", "", false, true},
        {"subscribe",
         make<LanqiSubscribeAction>([](auto &r) { r.startSubscribeActionWithProductID(QString("2005")); }),
         "subscription/subscribe.json", {{"product_id", "2005"}}, {}, "onSubscribeActionSuccessWithData", "success",
         false, true},
        {"subscriptionList",
         make<LanqiSubscribeListAction>(
             [](auto &r) { r.startSubscribeListActionWithPage(QString("1"), QString("1000000")); }),
         "subscription/list.json", {{"page", "1"}, {"rows_per_page", "1000000"}}, {},
         "onSubscribeListActionSuccessWithData", "8", false, true},
        {"subscriptionCancel",
         make<LanqiSubscribeCancelAction>([](auto &r) { r.startSubscribeCancelActionWithProductID(QString("2005")); }),
         "subscription/cancel.json", {{"product_id", "2005"}}, {}, "onSubscribeCancelActionSuccessWithData",
         "已取消订阅", false, true},
        {"checkCode",
         make<LQGetCheckCodeRequest>([](auto &r) { r.startGetCheckCodeRequestWithPhone(QString("13800138000")); }),
         "cart/send_confirm_code.json", {{"mobile", "13800138000"}}, {}, "requestSuccess", "success", true, true},
        {"moneyVerification",
         make<LQMoneyVerificationRequest>([](auto &r) {
             // The phone argument is not among the expected fields; only confirm_code and
             // verify_code are posted.
             r.startMoneyVerificationRequestWithPhone(QString("13800138000"), QString("246810"), QString("ab12"));
         }),
         "cart/verify.json", {{"confirm_code", "246810"}, {"verify_code", "ab12"}}, {},
         "onMoneyVerificationRequestSuccess", "验证成功", false, true},
        {"alreadyBoundPhone", make<LQAlreadyBoundPhoneRequest>([](auto &r) { r.startAlreadyBoundPhoneRequest(); }),
         "cart/try_rebind.json", {}, {}, "requestSuccess()", "", true, true},
        // Lottery, magic box, likes
        {"lotteryStage",
         make<LanqiLotteryStatusAction>([](auto &r) { r.startLotteryStatusActionWithHashID(QString("hd1010")); }),
         "lottery/user_lottery_stage.json", {{"hash_id", "hd1010"}}, {}, "onLotteryStatusActionSuccessWithData",
         "need_validation", false, true},
        {"lotteryCode",
         make<LanqiSendLotteryVerifyCodeAction>([](auto &r) {
             // Hash id and mobile are posted in argument order.
             r.startSendLotteryVerifyCodeActionWithHashID(QString("hd1010"), QString("13800138000"));
         }),
         "lottery/send_verify_code.json", {{"hash_id", "hd1010"}, {"mobile", "13800138000"}}, {},
         "onSendLotteryVerifyCodeActionSuccessWithData", "success", false, true},
        {"lotteryJoin",
         make<LanqiJoinLotteryAction>([](auto &r) {
             // The fourth argument is nullopt, and the expected fields stop after verify_code, so
             // the absent value adds no field.
             r.startJoinLotteryActionWithHashID(QString("hd1010"), QString("6001"), QString("4321"), std::nullopt);
         }),
         "lottery/join.json", {{"hash_id", "hd1010"}, {"address_id", "6001"}, {"verify_code", "4321"}}, {},
         "onJoinLotteryActionSuccessWithData", "success", false, true},
        {"magicBoxOpen", make<LanqiMagicPrizeAction>([](auto &r) { r.startMagicPrize(); }), "magic_box/show.json", {},
         {}, "onStartMagicPrizeActionSuccessWithData",
         "3:138****8000 抽中了 水漾补水面膜/139****2222 抽中了 20元现金券/136****3333 抽中了 9.9元特价口红|normal", true,
         false},
        {"magicBoxEntry", make<LanqiMagicShowAction>([](auto &r) { r.startMagicShow(); }),
         "magic_box/open_magic_box.json", {}, {}, "onStartMagicToShowActionSuccessWithData", "1", false, false},
        {"magicBoxDraw", make<LanqiMagicLotteryAction>([](auto &r) { r.startGetLotterykey(QString("")); }),
         "magic_box/play.json", {{"key", ""}}, {}, "onStartLotteryActionSuccessWithData", "success", false, true},
        {"prizeList", make<LanqiMyPrizeAction>([](auto &r) { r.startMyPrizePage(QString("1"), QString("10")); }),
         "magic_box/history.json", {}, {}, "onStartMyPrizeActionSuccessWithData", "3", false, true},
        {"prizeClaim",
         make<LanqiMagicGetPrizeAction>([](auto &r) {
             // The arguments give use_balance "0" before the empty gateway, but the post is
             // expected with gateway before use_balance; this row also expects a refusal not to
             // reach onRequestError.
             r.startMagicGetPrizeHashLink(QString("mx7f3a9c"), QString("6001"), QString("weekend"), QString("0"),
                                          QString(""));
         }),
         "magic_box/receive.json",
         {{"hash", "mx7f3a9c"}, {"address_id", "6001"}, {"prefer_delivery_day", "weekend"}, {"gateway", ""},
          {"use_balance", "0"}},
         {}, "onStartMagicGetPrizeActionSuccessWithData", "9000301", false, false},
        {"scan", make<LQZxingRequest>([](auto &r) { r.startZxingRequest(QString("http://x/q?c=1"), QString("")); }),
         "magic_box/surprise.json", {{"code", "http://x/q?c=1"}, {"key", ""}}, {}, "requestZxingSuccess", "success",
         false, true},
        {"location",
         make<LQSendLocationActions>([](auto &r) {
             // Latitude and longitude go as given, and this row expects the success callback to
             // follow even a result "0" answer.
             r.startSendLocationActionsRequestWithLatitude(QString("31.23"), QString("121.47"));
         }),
         "magic_box/submit_location.json", {{"latitude", "31.23"}, {"longitude", "121.47"}}, {},
         "requestSendLocationActionsSuccess", "1", true, true},
        {"likeAdd",
         make<LQAddToMyLikeRequest>([](auto &r) { r.startAddToMyLikeListRequestWithProductId(QString("2003")); }),
         "like/add.json", {{"product_id", "2003"}}, {}, "requestAddToMyLikeSuccess", "添加成功", true, true},
        {"likeRemove",
         make<LQAddToMyLikeRequest>([](auto &r) { r.startRemoveFromeMyLikeListRequestWithProductId(QString("2003")); }),
         "like/remove.json", {{"product_id", "2003"}}, {}, "requestAddToMyLikeSuccess", "成功删除", true, true},
        {"likeList", make<LQMyLikeListRequest>([](auto &r) { r.startMyLikeListRequestWithCurrPage(1, 1000000); }),
         "like/likes.json", {{"currPage", "1"}, {"rowsPerPage", "1000000"}}, {}, "requestMyLikeListSuccess", "3", false,
         true},
    };
}

// Runs both tests below once for every row that cases returns.
class MemberRequestTableTest : public MemberRequestTest, public ::testing::WithParamInterface<RequestCase> {};

// Starts the row's request against its fixture, then compares the path, the deciphered fields, the
// single success callback, its summary and the empty error list.
TEST_P(MemberRequestTableTest, PostsItsFieldsAndCallsBackWithItsModel) {
    const RequestCase &c = GetParam();
    Screen screen;
    auto request = c.start(&screen);
    ASSERT_TRUE(finish(*request));

    // Exactly one post to the row's path; the message names the path when there was none.
    ASSERT_EQ(countOf(c.path), 1) << "no request to " << c.path.toStdString();
    Fields sent = fieldsOf(c.path);
    // Only the fields the row lists as enciphered are deciphered; every other field is compared
    // exactly as it was sent.
    for (auto &field : sent)
        if (c.enciphered.contains(field.first)) {
            // A field equal to its own deciphered text is taken to have gone out in plain.
            EXPECT_NE(field.second, decipher(field.second)) << field.first.toStdString() << " went out in plain";
            field.second = decipher(field.second);
        }
    EXPECT_EQ(sent, c.fields);
    // successCalls has to be exactly the row's callback, so any extra success callback fails the
    // row too.
    EXPECT_EQ(screen.successCalls(), QStringList{c.callback});
    EXPECT_EQ(screen.summaryOf(c.callback), c.summary);
    EXPECT_TRUE(screen.errors.isEmpty());
}

TEST_P(MemberRequestTableTest, RefusedAnswerTakesTheErrorRoad) {
    const RequestCase &c = GetParam();
    // The scripted refusal replaces the fixture answer: result "0" with a message, which the error
    // description must then carry.
    script(c.path, envelope("0", QJsonValue::Null, QStringLiteral("不行")));
    Screen screen;
    auto request = c.start(&screen);
    ASSERT_TRUE(finish(*request));

    // Rows that report a refusal expect one error; the others expect none at all.
    EXPECT_EQ(screen.errors.size(), c.reportsRefusal ? 1 : 0);
    if (c.reportsRefusal) {
        // QList::value returns a default Error when the list is empty, so this line does not read
        // out of range after a failed size check.
        EXPECT_EQ(screen.errors.value(0).description, "不行");
    }
    // The call list is joined into the message, so a wrong callback shows the whole sequence.
    EXPECT_EQ(screen.called(c.callback), c.callsBackOnRefusal) << screen.calls.join(',').toStdString();
    // Presses the first button of every alert still shown, so no alert from this row is left for
    // the next one.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->pressButton(0);
}

// Row names become the test names, so each name must be unique and gtest-valid.
INSTANTIATE_TEST_SUITE_P(MemberRequests, MemberRequestTableTest, ::testing::ValuesIn(cases()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Part2Test
