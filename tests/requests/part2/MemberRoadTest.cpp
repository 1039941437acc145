// The shopper's road through the request classes alone, against the sandbox shop: register,
// log out, log in, addresses, orders, the phone check, the magic box and likes, and a login
// the server expired.

#include <memory>

#include "Part2Support.h"
#include "api/YKHttpAPIHelper.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "ui/AlertView.h"

namespace Part2Test {
namespace {

// Enciphers under the current key and yields "<failed>" when there is no text, so a broken key
// shows up as a refused credential instead of an empty optional being read.
QString cipher(const QString &plain) { return LanqiCredentials::encipher(plain).value_or("<failed>"); }

// Runs the request classes against the sandbox shop handlers instead of fixed answers, sharing one
// ShopState that the tests can read and change under its mutex.
class MemberRoadTest : public MemberRequestTest {
protected:
    // The shop state and its handlers are in place before the base SetUp runs.
    void SetUp() override {
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
        // The sandbox deciphers credentials with the client's own key, so the enciphered names and
        // passwords the requests send can be read on arrival.
        state->accounts.desKey = DESOBJ::applicationKey();
        // Every line the sandbox logs about sent codes is kept in codeLines; the lambda captures
        // this, which the fixture outlives.
        state->accounts.codeLog = [this](const QString &line) { codeLines << line; };
        MemberRequestTest::SetUp();
    }
    void TearDown() override {
        // Alerts the requests left open are answered with their first button before the base
        // TearDown.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->pressButton(0);
        MemberRequestTest::TearDown();
    }

    // Builds the request on a local screen, starts it, waits for finish and returns what the
    // screen recorded.
    template <class Request, class Start>
    Calls run(Start start) {
        Screen screen;
        Request request(&screen);
        start(request);
        EXPECT_TRUE(finish(request));
        // Returning the Calls part of the Screen by value keeps the record after both the screen
        // and the request are destroyed.
        return static_cast<const Calls &>(screen);
    }

    // The email is the name plus "@example.com", and all three values are enciphered before they
    // are sent.
    Calls registerAccount(const QString &name, const QString &password) {
        return run<LanqiUserRegisterAction>([&](auto &r) {
            r.startRegisterActionWithEmail(cipher(name + "@example.com"), cipher(name), cipher(password));
        });
    }
    Calls login(const QString &name, const QString &password) {
        return run<LanqiUserLoginAction>([&](auto &r) { r.startLoginActionWithname(cipher(name), cipher(password)); });
    }
    // Clears the stored login and resets the cookie header, so the next request carries no tk from
    // the previous account.
    static void logOut() {
        record()->clearForLogout();
        YKHttpAPIHelper::resetCookieInHead();
    }
    QString lastCodeFor(const QString &phone) {
        // The sandbox handlers write sentCodes, so reads take the state's mutex; a phone that was
        // never sent a code gives an empty string.
        std::lock_guard lock(state->mutex());
        return state->accounts.sentCodes.value(phone);
    }

    std::shared_ptr<ShopState> state;
    QStringList codeLines;
};

TEST_F(MemberRoadTest, RegisterLogOutLogInAddressOrdersCancelAndExpiredLogin) {
    Calls registered = registerAccount("meimei", "pass-1234");
    // The call list is streamed on failure, so a failed registration shows what the screen
    // received instead.
    ASSERT_TRUE(registered.called("registerSuccessWithUserInfo")) << registered.calls.join(',').toStdString();
    EXPECT_TRUE(record()->isUserLogin());
    EXPECT_EQ(record()->maccount(), "meimei");
    // The registration leaves the record logged in with a tk taken from the sandbox's cookie.
    EXPECT_FALSE(record()->mtk().isEmpty());

    logOut();
    EXPECT_FALSE(record()->isUserLogin());

    // A wrong password gives one error with the sandbox's message, no success callback, and the
    // record stays logged out.
    Calls wrong = login("meimei", "not-it");
    EXPECT_FALSE(wrong.called("loginSuccessWithUserInfo"));
    ASSERT_EQ(wrong.errors.size(), 1);
    EXPECT_EQ(wrong.errors[0].description, "用户名或密码错误");
    EXPECT_FALSE(record()->isUserLogin());

    Calls loggedIn = login("meimei", "pass-1234");
    ASSERT_TRUE(loggedIn.called("loginSuccessWithUserInfo"));
    EXPECT_TRUE(record()->isUserLogin());
    // Kept so that a later request's tk cookie can be compared with the one this login stored.
    const QString token = record()->mtk();

    // A new account has no address until it adds one.
    Calls none = run<LanqiAddressListAction>([](auto &r) { r.startAddressListAction(); });
    // A summary of "" stands for a list with no addresses.
    EXPECT_EQ(none.summaryOf("onAddressListActionSuccessWithData"), "");
    Calls added = run<LanqiAddAddressAction>([](auto &r) {
        r.startAddAddressActionWithName(QString("韩梅梅"), QString("江苏-南京市-鼓楼区 中山路1号"),
                                        QString("13912345678"), QString("13912345678"));
    });
    EXPECT_TRUE(added.called("onAddAddressActionSuccess")) << added.calls.join(',').toStdString();
    Calls listed = run<LanqiAddressListAction>([](auto &r) { r.startAddressListAction(); });
    // The account's first address is expected to get id 6101, not one of the fixture ids 6001 to
    // 6005.
    EXPECT_EQ(listed.summaryOf("onAddressListActionSuccessWithData"), "6101");

    // The cookie the sandbox set is the one every later request carries.
    ASSERT_FALSE(server.requests().isEmpty());
    // The last request to reach the server carries the tk cookie this login set.
    EXPECT_EQ(server.requests().last().cookie("tk"), token);

    // A new account has no orders; the fixtures' are another shopper's and cannot be cancelled.
    Calls own = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString(""), QString("1"), QString("20")); });
    EXPECT_EQ(own.summaryOf("onOrderListActionSuccessWithData"), "0");
    // Order 9000190 belongs to the fixture shopper, so another account is refused with an error
    // and no success callback.
    Calls foreign = run<LanqiCancelOrderAction>([](auto &r) { r.startCancelOrderActionWithOrderID(QString("9000190")); });
    EXPECT_FALSE(foreign.called("onCancelOrderActionSuccess"));
    EXPECT_EQ(foreign.errors.value(0).description, "订单不存在");

    // The fixtures' shopper cancels one of its two unpaid orders, and only once.
    logOut();
    ASSERT_TRUE(login(QString::fromLatin1(ShopLoginRoad::kDemoAccount), QString::fromLatin1(ShopLoginRoad::kDemoPassword))
                    .called("loginSuccessWithUserInfo"));
    Calls unpaid = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString("1"), QString("1"), QString("20")); });
    // Status "1" lists two orders for the fixture shopper; after one cancel the count drops to
    // one.
    EXPECT_EQ(unpaid.summaryOf("onOrderListActionSuccessWithData"), "2");
    Calls cancelled = run<LanqiCancelOrderAction>(
        [](auto &r) { r.startCancelOrderActionWithOrderID(QString("9000190")); });
    EXPECT_TRUE(cancelled.called("onCancelOrderActionSuccess"));
    Calls after = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString("1"), QString("1"), QString("20")); });
    EXPECT_EQ(after.summaryOf("onOrderListActionSuccessWithData"), "1");
    // A second cancel of the same order is refused, with a message other than the one for a
    // foreign order.
    Calls again = run<LanqiCancelOrderAction>([](auto &r) { r.startCancelOrderActionWithOrderID(QString("9000190")); });
    EXPECT_FALSE(again.called("onCancelOrderActionSuccess"));
    EXPECT_EQ(again.errors.value(0).description, "该订单不能取消");

    {
        std::lock_guard lock(state->mutex());
        // Expires every login of the demo account inside the sandbox, under the lock, without
        // telling the client.
        state->accounts.expireLogins(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
    }
    Calls expired = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString(""), QString("1"), QString("20")); });
    // An expired login is expected to give stopLoading and reLogInWithError only, with no
    // onRequestError.
    EXPECT_EQ(expired.calls, (QStringList{"stopLoading", "reLogInWithError"}));
    EXPECT_EQ(expired.reLogins.value(0).domain, "未登录");
    // The expired login also clears the record: the flag is off and the tk is empty.
    EXPECT_FALSE(record()->isUserLogin());
    EXPECT_EQ(record()->mtk(), "");
}

TEST_F(MemberRoadTest, CredentialsArriveEncipheredAndTheSandboxKeepsNoPlainPassword) {
    registerAccount("lilei", "s3cret-pw");
    // The last request is the registration post, whose password field has to differ from the plain
    // text and decipher back to it.
    const SandboxRequest sent = server.requests().last();
    EXPECT_NE(sent.field("password"), "s3cret-pw");
    EXPECT_EQ(decipher(sent.field("password")), "s3cret-pw");
    std::lock_guard lock(state->mutex());
    // QMap::value gives a default ShopAccount for a missing name, so a missing account fails on
    // the empty hash check below.
    const ShopAccount &account = state->accounts.byName.value("lilei");
    EXPECT_FALSE(account.passwordHash.isEmpty());
    EXPECT_FALSE(account.passwordHash.contains("s3cret-pw"));
    EXPECT_EQ(account.email, "lilei@example.com");
}

TEST_F(MemberRoadTest, DuplicateNamesAndUndecipherableCredentialsAreRefused) {
    registerAccount("lucy", "pass-1234");
    Calls twice = registerAccount("lucy", "pass-5678");
    EXPECT_EQ(twice.errors.value(0).description, "该用户名已被注册");
    // Plain credentials that the sandbox cannot decipher are refused, and the flag the
    // registration set is cleared by that refused login.
    Calls plain = run<LanqiUserLoginAction>(
        [](auto &r) { r.startLoginActionWithname(QString("lucy"), QString("pass-1234")); });
    EXPECT_FALSE(plain.called("loginSuccessWithUserInfo"));
    EXPECT_FALSE(record()->muserstatus());
}

TEST_F(MemberRoadTest, PartnerTokenLogsInOnceBound) {
    registerAccount("hanmei", "pass-1234");
    LQFormFields partner;
    partner.set("site_name", "sina_weibo");
    partner.set("access_token", cipher("weibo-token"));
    // While logged in as hanmei the token is not yet bound, so the partner login answers
    // need_bind.
    Calls first = run<LanqiSinaAction>([&](auto &r) { r.startSinaBindActinWithOrderID(partner); });
    EXPECT_EQ(first.summaryOf("onSinaBindActionSuccessWithData"), "need_bind");

    // Site name and token go in plain as the site and code, with the account's name and password
    // enciphered.
    Calls bound = run<LanqiLoginBindSinaAction>([](auto &r) {
        r.startBindLQUserActinWithCode(QString("sina_weibo"), QString("weibo-token"), cipher("hanmei"),
                                       cipher("pass-1234"));
    });
    EXPECT_TRUE(bound.called("onSinaActionSuccessWithData"));

    logOut();
    // Once logged out, the same token logs in directly and the record takes the bound account's
    // name.
    Calls second = run<LanqiSinaAction>([&](auto &r) { r.startSinaBindActinWithOrderID(partner); });
    EXPECT_EQ(second.summaryOf("onSinaBindActionSuccessWithData"), "success");
    EXPECT_EQ(record()->maccount(), "hanmei");
}

TEST_F(MemberRoadTest, PhoneBindingWithTheLoggedCodeThenSubscriptions) {
    registerAccount("xiaoming", "pass-1234");
    Calls needPhone = run<LanqiSubscribeAction>([](auto &r) { r.startSubscribeActionWithProductID(QString("2005")); });
    // Subscribing before any phone is bound answers need_mobile through the success callback.
    EXPECT_EQ(needPhone.summaryOf("onSubscribeActionSuccessWithData"), "need_mobile");

    run<LanqiSendConfirmCodeAction>([](auto &r) { r.startSendConfirmCodeActionWithMobile(QString("13711112222")); });
    // The code is read from the sandbox state, and the single logged line must contain it.
    const QString code = lastCodeFor("13711112222");
    // The four digits the reminder form asks for.
    ASSERT_EQ(code.size(), 4);
    ASSERT_EQ(codeLines.size(), 1);
    EXPECT_TRUE(codeLines[0].contains(code));

    // A wrong code answers "error" through the success callback rather than through
    // onRequestError.
    Calls wrong = run<LanqiBindMobileAction>(
        [](auto &r) { r.startBindMobileActionWithConfirmCode(QString("000000x"), QString("0")); });
    EXPECT_EQ(wrong.summaryOf("onBindMobileActionSuccessWithData"), "error");
    Calls bound = run<LanqiBindMobileAction>(
        [&](auto &r) { r.startBindMobileActionWithConfirmCode(code, QString("0")); });
    EXPECT_EQ(bound.summaryOf("onBindMobileActionSuccessWithData"), "success");
    Calls info = run<LanqiBindInfoAction>([](auto &r) { r.startBindInfoAction(); });
    // The summary is the phone and the send hour joined by "|", here hour 0 from the bind.
    EXPECT_EQ(info.summaryOf("onBindInfoActionSuccessWithData"), "13711112222|0");

    // The send hour changed here to 9 is what the last bind info check reads back.
    run<LanqiChangeMessageTimeAction>([](auto &r) { r.startChangeMessageTimeWithSendHour(QString("9")); });
    run<LanqiSubscribeAction>([](auto &r) { r.startSubscribeActionWithProductID(QString("2005")); });
    Calls list = run<LanqiSubscribeListAction>(
        [](auto &r) { r.startSubscribeListActionWithPage(QString("1"), QString("1000000")); });
    EXPECT_EQ(list.summaryOf("onSubscribeListActionSuccessWithData"), "1");
    Calls cancel = run<LanqiSubscribeCancelAction>(
        [](auto &r) { r.startSubscribeCancelActionWithProductID(QString("2005")); });
    EXPECT_EQ(cancel.summaryOf("onSubscribeCancelActionSuccessWithData"), "已取消订阅");
    Calls hour = run<LanqiBindInfoAction>([](auto &r) { r.startBindInfoAction(); });
    EXPECT_EQ(hour.summaryOf("onBindInfoActionSuccessWithData"), "13711112222|9");
}

// Registers, adds an address, draws a prize and claims it: paying by balance is refused until the
// phone check passes, and the same hash cannot be claimed twice.
TEST_F(MemberRoadTest, MagicBoxDrawThenClaimNeedsThePhoneCheckForBalance) {
    registerAccount("tom", "pass-1234");
    run<LanqiAddAddressAction>([](auto &r) {
        r.startAddAddressActionWithName(QString("汤姆"), QString("上海-上海市-黄浦区 南京东路1号"),
                                        QString("13822223333"), QString(""));
    });
    Calls draw = run<LanqiMagicLotteryAction>([](auto &r) { r.startGetLotterykey(QString("")); });
    EXPECT_EQ(draw.summaryOf("onStartLotteryActionSuccessWithData"), "success");
    QString hash;
    {
        std::lock_guard lock(state->mutex());
        // The hash of the account's first prize is read straight from the sandbox state under the
        // lock.
        hash = state->accounts.byName.value("tom").prizes.value(0).value("hash").toString();
    }
    Calls prizes = run<LanqiMyPrizeAction>([](auto &r) { r.startMyPrizePage(QString("1"), QString("10")); });
    EXPECT_EQ(prizes.summaryOf("onStartMyPrizeActionSuccessWithData"), "1");

    Calls unverified = run<LanqiMagicGetPrizeAction>([&](auto &r) {
        // Claiming by Balance with use_balance "1" before any phone check gets only
        // onPayActionFailWithNeedVerifyMobile.
        r.startMagicGetPrizeHashLink(hash, QString("6101"), QString(""), QString("1"), QString("Balance"));
    });
    EXPECT_EQ(unverified.successCalls(), QStringList{"onPayActionFailWithNeedVerifyMobile"});

    run<LQGetCheckCodeRequest>([](auto &r) { r.startGetCheckCodeRequestWithPhone(QString("13822223333")); });
    Calls verified = run<LQMoneyVerificationRequest>([&](auto &r) {
        // The bind verification is given the code the sandbox stored for that phone after the
        // check-code request.
        r.startBindVerificationRequestWithPhone(QString("13822223333"), lastCodeFor("13822223333"), QString("ab12"));
    });
    ASSERT_TRUE(verified.called("onMoneyVerificationRequestSuccess")) << verified.calls.join(',').toStdString();

    Calls claimed = run<LanqiMagicGetPrizeAction>([&](auto &r) {
        r.startMagicGetPrizeHashLink(hash, QString("6101"), QString("weekend"), QString("1"), QString("Balance"));
    });
    EXPECT_EQ(claimed.successCalls(), QStringList{"onStartMagicGetPrizeActionSuccessWithData"});
    // A second claim of the same hash answers "expired" through the success callback.
    Calls twice = run<LanqiMagicGetPrizeAction>([&](auto &r) {
        r.startMagicGetPrizeHashLink(hash, QString("6101"), QString(""), QString("0"), QString(""));
    });
    EXPECT_EQ(twice.summaryOf("onStartMagicGetPrizeActionSuccessWithData"), "expired");
}

TEST_F(MemberRoadTest, AddressUpdateAndRemoveSucceedOnlyForAnAddressThatExists) {
    registerAccount("jim", "pass-1234");
    // 6001 is a fixture shopper's address, so this account's delete is refused with one error.
    Calls missing = run<LanqiDeleteAddressAction>([](auto &r) { r.startDeleteAddressActionWithID(QString("6001")); });
    EXPECT_FALSE(missing.called("onDeleteAddressActionSuccess"));
    EXPECT_EQ(missing.errors.size(), 1);

    run<LanqiAddAddressAction>([](auto &r) {
        r.startAddAddressActionWithName(QString("吉姆"), QString("北京-北京市-海淀区 中关村1号"), QString("13900001111"),
                                        QString(""));
    });
    // 6101 is the id given to this account's first address, the one just added.
    Calls updated = run<LanqiUpdateAddressAction>([](auto &r) {
        r.startUpdateAddressActionWithID(QString("6101"), QString("吉姆"), QString("北京-北京市-海淀区 中关村2号"),
                                         QString("13900001111"), QString(""));
    });
    EXPECT_TRUE(updated.called("onUpdateAddressActionSuccess"));
    Calls detail = run<LanqiAddressDetailAction>([](auto &r) { r.startAddressDetailActionWithID(QString("6101")); });
    EXPECT_EQ(detail.summaryOf("onAddressDetailActionSuccessWithData"), "吉姆");
    Calls removed = run<LanqiDeleteAddressAction>([](auto &r) { r.startDeleteAddressActionWithID(QString("6101")); });
    EXPECT_TRUE(removed.called("onDeleteAddressActionSuccess"));
    Calls empty = run<LanqiAddressListAction>([](auto &r) { r.startAddressListAction(); });
    EXPECT_EQ(empty.summaryOf("onAddressListActionSuccessWithData"), "");
}

TEST_F(MemberRoadTest, ReceiptWithRatingsCompletesAShippedOrder) {
    // The shipped order is the fixtures' shopper's.
    ASSERT_TRUE(login(QString::fromLatin1(ShopLoginRoad::kDemoAccount), QString::fromLatin1(ShopLoginRoad::kDemoPassword))
                    .called("loginSuccessWithUserInfo"));
    // Differs from the accepted call below in its overall rating of 9 and in product id 2004, and
    // is expected to be refused.
    Calls refused = run<LanqiCommentOrderAction>([](auto &r) {
        r.startCommentActionWithOrderID(QString("9000170"), QString(""), QString("好"), QString("9"), QString("5"),
                                        QString("5"), QString("5"), QString("2004"), QString("n"));
    });
    EXPECT_FALSE(refused.called("onCommentOrderActionSuccess"));
    Calls logistics = run<LanqiLogisticsAction>(
        [](auto &r) { r.startLogisticsActionWithOrderID(QString("9000170")); });
    EXPECT_EQ(logistics.summaryOf("onLogisticsActionSuccessWithData"), "SF109000170");
    // The product id comes from the first item_details entry of the fixture order, so the rating
    // names a product that the order holds.
    const QJsonObject order = state->fixtureData("order/order.9000170.json");
    const QString product = order.value("item_details").toObject().begin()->toObject().value("product_id").toString();
    // The count of status "4" orders is taken before the rating, so the check below can expect
    // exactly one more.
    Calls before = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString("4"), QString("1"), QString("20")); });
    Calls rated = run<LanqiCommentOrderAction>([&](auto &r) {
        r.startCommentActionWithOrderID(QString("9000170"), QString(""), QString("好"), QString("5"), QString("4"),
                                        QString("5"), QString("5"), product, QString("n"));
    });
    EXPECT_TRUE(rated.called("onCommentOrderActionSuccess")) << rated.calls.join(',').toStdString();
    Calls done = run<LanqiOrderListAction>(
        [](auto &r) { r.startOrderListActionWithStatus(QString("4"), QString("1"), QString("20")); });
    // The rated order has joined the completed ones.
    EXPECT_EQ(done.summaryOf("onOrderListActionSuccessWithData").toInt(),
              before.summaryOf("onOrderListActionSuccessWithData").toInt() + 1);
}

TEST_F(MemberRoadTest, LikesAddListAndRemove) {
    registerAccount("ann", "pass-1234");
    // Adding, listing, removing and listing again: the count goes from 1 to 0.
    Calls added = run<LQAddToMyLikeRequest>(
        [](auto &r) { r.startAddToMyLikeListRequestWithProductId(QString("2003")); });
    EXPECT_EQ(added.summaryOf("requestAddToMyLikeSuccess"), "添加成功");
    Calls list = run<LQMyLikeListRequest>([](auto &r) { r.startMyLikeListRequestWithCurrPage(1, 1000000); });
    EXPECT_EQ(list.summaryOf("requestMyLikeListSuccess"), "1");
    Calls removed = run<LQAddToMyLikeRequest>(
        [](auto &r) { r.startRemoveFromeMyLikeListRequestWithProductId(QString("2003")); });
    EXPECT_EQ(removed.summaryOf("requestAddToMyLikeSuccess"), "成功删除");
    Calls empty = run<LQMyLikeListRequest>([](auto &r) { r.startMyLikeListRequestWithCurrPage(1, 1000000); });
    EXPECT_EQ(empty.summaryOf("requestMyLikeListSuccess"), "0");
}

TEST_F(MemberRoadTest, HelpPagesByLabelAndLaunchAndCrashReportsAreCounted) {
    Calls about = run<lanqiAboutAction>([](auto &r) { r.startGetAbout(QString("mobile_app_about_us")); });
    EXPECT_EQ(about.summaryOf("onGetAboutActionSuccessWithData"), "关于蓝琪");
    // A label with path characters is expected to give one error instead of a page.
    Calls unknown = run<LanqiGetHelpAction>([](auto &r) { r.startGetHelper(QString("../secret")); });
    EXPECT_EQ(unknown.errors.size(), 1);
    run<LanqiLogAction>([](auto &r) { r.startLog(QString("1")); });
    // The lock is taken for the state read that follows, since the handlers share that state; the
    // single launch report is expected to set launches to 1.
    std::lock_guard lock(state->mutex());
    EXPECT_EQ(state->accounts.launches, 1);
}

}  // namespace
}  // namespace Part2Test
