/*
 * Drives the cart tab against the sandbox server through two flows: paying, where a tap on the bar
 * button or the large button asks cart/confirmation.json and pushes the pay centre, and adding
 * recommendations, which post cart/add.json, reload cart/show.json and fly a picture to the tab
 * badge. The fixture registers GateLogin under the login screen's name before the shell launches,
 * so a logged-out pay tap builds a GateLogin that the test finishes by hand. SandboxGate replies
 * hold an answer open so a test can check what the screen does meanwhile. Animations and the
 * virtual clock let the flight tests land the picture at a chosen moment.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "CartShellTest.h"
#include "support/BadAnswers.h"
#include "checkout/CheckoutRowScreens.h"
#include "checkout/ShopCartGiftItemsViewController.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "shell/LoginGate.h"
#include "ui/SoundEffects.h"
#include "ui/ProgressHUD.h"

namespace {

// The login container as far as the gate needs it: a test finishes the login.
class GateLogin : public ViewController, public LoginGateScreen {
public:
    void setCurrentLoginAndRegistType(bool) override {}
    // Keeps the source the gate passes, so a test can check where the login was asked from.
    void setControllerFromSource(int source) override { m_source = source; }
    // Kept so finishLogin can run the interrupted action once the login is done.
    void setTarget(const GateAction &resume) override { m_resume = resume; }
    void setFromController(ViewController *, ViewController *) override {}
    int source() const { return m_source; }
    // The resumed action runs last, after the user record says logged in and the modal is gone, so
    // it meets a logged-in shopper on the cart screen.
    void finishLogin() {
        ShellTest_logIn();
        dismissModal(false);
        m_resume.runOnce();
    }
    // Writes the account, the token and the status. "token" is the token CartShellTest maps to the
    // fixtures' shopper.
    static void ShellTest_logIn() {
        auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMaccount("shopper");
        record->setMtk("token");
        record->setMuserstatus(true);
    }
    // The GateLogin the registered factory built most recently. As a QPointer it reads null once
    // that screen is destroyed, which lets a test wait for a new one to appear.
    static inline QPointer<GateLogin> last;

private:
    // Stays -1 until the gate calls setControllerFromSource, so an unset source can be told from
    // source 0.
    int m_source = -1;
    GateAction m_resume;
};

class CartPayAndAddTest : public CartShellTest {
protected:
    void SetUp() override {
        // Registered before the base SetUp, because that SetUp launches the shell. The factory
        // records each screen it builds in GateLogin::last.
        ScreenRegistry::registerScreen("LQLoginAndRegisterViewController", [](const QVariantMap &) {
            GateLogin::last = new GateLogin;
            return static_cast<ViewController *>(GateLogin::last.data());
        });
        CartShellTest::SetUp();
    }
    void TearDown() override {
        CartShellTest::TearDown();
        // Removed after the base teardown, so the login name does not carry over into other
        // fixtures.
        ScreenRegistry::unregisterScreen("LQLoginAndRegisterViewController");
    }
    // The large pay button lives in the last row of section 0. Scrolling that row to the top and
    // processing events makes the table build it, so findChild can reach it. Returns null when no
    // such child exists.
    Button *largePayButton() const {
        cart()->m_tableView()->scrollToRowAtIndexPath(IndexPath{0, cart()->m_tableView()->numberOfRowsInSection(0) - 1},
                                                      TableView::ScrollPosition::Top, false);
        TestSupport::processEvents();
        return cart()->m_tableView()->findChild<Button *>(QStringLiteral("largeGotoPayButton"));
    }
    // Polls until tab 3's top screen is a PlaceholderViewController of that class name. Returns
    // null when waitUntil gives up, and callers assert on that.
    PlaceholderViewController *waitForTop(const QString &className) const {
        PlaceholderViewController *found = nullptr;
        TestSupport::waitUntil([&] {
            auto *top = dynamic_cast<PlaceholderViewController *>(tab(3)->topViewController());
            found = top && top->className() == className ? top : nullptr;
            return found != nullptr;
        });
        return found;
    }
    // The data object of the confirmation fixture, for a test to wrap in an envelope with a
    // message of its own.
    QJsonObject confirmationWithMessage(const QString &message) const {
        return QJsonDocument::fromJson(*m_server.fixture("cart/confirmation.json")).object().value("data").toObject();
    }
};

}  // namespace

// A logged-in pay tap sends one confirmation request with no form fields and hands its data to the
// pay centre under cartConfirmData. It records both the bar button's event and the buy-all event.
TEST_F(CartPayAndAddTest, PayOpensThePayCentreWithTheConfirmation) {
    logIn();
    openCart();
    tap(rightBarButton());
    PlaceholderViewController *pay = waitForTop("LanQiPayCenterViewController");
    ASSERT_TRUE(pay);
    const QList<SandboxRequest> sent = requestsTo("cart/confirmation.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().fields.isEmpty());
    const QJsonObject handed = pay->values().value("cartConfirmData").toJsonObject();
    EXPECT_FALSE(handed.value("cart").toArray().isEmpty());
    EXPECT_TRUE(recorded("event shopCar_buy_rightbaritem_click"));
    EXPECT_TRUE(recorded("event shopCar_buy_all_click"));
}

// While an update is held open, a tap on the large button only marks the cart to go to the pay
// centre by itself and shows a wait HUD. Opening the gate lets the update finish; then exactly one
// confirmation goes out, and the flag and the HUD clear.
TEST_F(CartPayAndAddTest, TheLargeButtonWaitsForARunningUpdate) {
    logIn();
    openCart();
    // The held reply answers with the unchanged cart, so releasing it leaves the lines as they
    // were.
    ScriptedReply held{200, envelope(cartData())};
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("cart/update.json", held);
    // The plus tap starts the cart/update.json request that the gate keeps open.
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    Button *large = largePayButton();
    ASSERT_TRUE(large);
    tap(large);
    EXPECT_TRUE(cart()->isAutoGotoPayCenter());
    ASSERT_TRUE(ProgressHUD::HUDForView(cart()));
    EXPECT_EQ(ProgressHUD::HUDForView(cart())->labelText(), "请稍候");
    tap(rightBarButton());  // a second tap meanwhile changes nothing
    // The bar tap was swallowed, so later exactly one confirmation request is sent, not two.
    EXPECT_TRUE(requestsTo("cart/confirmation.json").isEmpty());
    held.gate->open();
    ASSERT_TRUE(waitForTop("LanQiPayCenterViewController"));
    EXPECT_EQ(requestsTo("cart/confirmation.json").size(), 1);
    EXPECT_FALSE(cart()->isAutoGotoPayCenter());
    EXPECT_TRUE(ProgressHUD::allHUDsForView(cart()).isEmpty());
    EXPECT_TRUE(recorded("event shopCar_buy_centerBtn_click"));
}

// Logged out, the pay tap opens the login gate with source 0 and sends nothing. Finishing the
// login runs the kept action, which sends the single confirmation and pushes the pay centre.
TEST_F(CartPayAndAddTest, TheLoginGateResumesTheConfirmation) {
    openCart();
    tap(rightBarButton());
    // Waits on the QPointer, which turns non-null once the registered factory has built the
    // screen.
    ASSERT_TRUE(TestSupport::waitUntil([] { return GateLogin::last; }));
    EXPECT_EQ(GateLogin::last->source(), 0);
    EXPECT_TRUE(requestsTo("cart/confirmation.json").isEmpty());
    GateLogin::last->finishLogin();
    ASSERT_TRUE(waitForTop("LanQiPayCenterViewController"));
    EXPECT_EQ(requestsTo("cart/confirmation.json").size(), 1);
}

// Each confirmation message is shown as an alert carrying the tag listed beside it, before
// anything is pushed. Only after the alert is answered does the pay centre open.
TEST_F(CartPayAndAddTest, TheConfirmationsMessageComesFirst) {
    logIn();
    openCart();
    const QJsonObject confirmation = confirmationWithMessage({});
    struct Case {
        QString message;
        int tag;
    } cases[] = {{"部分赠品已送完", 101}, {"有商品被抢光了", 101}, {"运费已调整", 10221}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        m_server.script("cart/confirmation.json", ScriptedReply{200, envelope(confirmation, c.message)});
        tap(rightBarButton());
        ASSERT_TRUE(waitAlert(c.message));
        EXPECT_EQ(topAlert()->tag(), c.tag);
        EXPECT_EQ(tab(3)->viewControllers().size(), 1);
        answerAlert("确定");
        ASSERT_TRUE(waitForTop("LanQiPayCenterViewController"));
        // Popping back and waiting idle returns the tab to the cart alone, so each case starts
        // alike.
        tab(3)->popToRootViewController(false);
        TestSupport::processEvents();
        ASSERT_TRUE(waitIdle());
    }
}

// A blank message is no message: the pay centre opens at once, with no empty alert.
TEST_F(CartPayAndAddTest, ABlankConfirmationMessageIsNoMessage) {
    logIn();
    openCart();
    m_server.script("cart/confirmation.json", ScriptedReply{200, envelope(confirmationWithMessage({}), "  ")});
    tap(rightBarButton());
    ASSERT_TRUE(waitForTop("LanQiPayCenterViewController"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// A refused confirmation (result "0", null data) shows its message and asks cart/show.json once
// more. The requesting flag clears, and nothing is pushed.
TEST_F(CartPayAndAddTest, AFailedConfirmationReloadsTheCart) {
    logIn();
    openCart();
    // Counted before the tap, so the reload shows up as exactly one more request.
    const int shows = int(requestsTo("cart/show.json").size());
    m_server.script("cart/confirmation.json", ScriptedReply{200, envelope(QJsonValue::Null, "购物车已过期", "0")});
    tap(rightBarButton());
    ASSERT_TRUE(waitAlert("购物车已过期"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/show.json").size()) == shows + 1; }));
    EXPECT_FALSE(cart()->isRequestingCartConfirmation());
    EXPECT_EQ(tab(3)->viewControllers().size(), 1);
}

// Three recommendations take three paths. A one-size deal posts cart/add.json at once, with items
// as "SKU,hash,quantity" ("SKU2010,hd1010,1"). A multi-size product opens the size picker and
// posts the chosen SKU with an empty hash ("SKU3005S,,1"). A brand-sale item is refused with an
// alert and sends no request.
TEST_F(CartPayAndAddTest, RecommendationsGoIntoTheCartWithAFlight) {
    openCart();
    // A deal with one size in stock goes in at once.
    LQShopCartRecommendationProductCell *deal = recommendationRow(0);
    ASSERT_TRUE(deal);
    const int shows = int(requestsTo("cart/show.json").size());
    const int before = badge();
    tap(deal->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").last().field("items"), "SKU2010,hd1010,1");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/show.json").size()) > shows; }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(badge(), before + 1);
    // The add's count and the reload's are the same pieces, the shop's free gift included.
    EXPECT_EQ(int(cart()->shopCartBadgeCount()), badge());
    EXPECT_EQ(rowOfKey("k_hd1010") > 0, true);
    EXPECT_TRUE(recorded("event shopcar_Recommendation_addToShopCar_click"));

    // A mall product with three sizes asks for one.
    LQShopCartRecommendationProductCell *mall = recommendationRow(1);
    tap(mall->buyButton());
    LanqiCommonPickerView *picker = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        picker = cart()->visiblePicker(LanQiShopCarViewController::kSizePickerTag);
        return picker != nullptr;
    }));
    // One picker row per size, and no loading indicator is held while the picker waits for a
    // choice.
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(cart()->g_loadingViewRetainCount(), 0);
    TestSupport::saveScreenshot(m_window.get(), "cart_size_picker");
    // A drag of two rows selects the size whose SKU the add below carries.
    turnWheel(picker, 2);
    tap(picker->okButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/add.json").size() == 2; }));
    EXPECT_EQ(requestsTo("cart/add.json").last().field("items"), "SKU3005S,,1");
    ASSERT_TRUE(waitIdle());

    // A brand-sale recommendation cannot be added from here.
    tap(recommendationRow(2)->buyButton());
    ASSERT_TRUE(waitAlert("商品类型不正确"));
    answerAlert("确定");
    EXPECT_EQ(cart()->g_loadingViewRetainCount(), 0);
    // Still two: the refused item posted nothing and released the loading indicator.
    EXPECT_EQ(requestsTo("cart/add.json").size(), 2);
}

// Both rows are copies of the first recommendation: one with hash hd1009, answered with the
// sold-out alert, and one with an empty hash, answered with the missing-product alert. No add is
// posted for either.
TEST_F(CartPayAndAddTest, SoldOutAndMissingProductsAreRefused) {
    QJsonObject data = cartData();
    QJsonArray recommendations = data.value("recommendation_product").toArray();
    QJsonObject soldOut = recommendations.at(0).toObject();
    soldOut.insert("hash_id", "hd1009");
    QJsonObject missing = recommendations.at(0).toObject();
    missing.insert("hash_id", "");
    data.insert("recommendation_product", QJsonArray{soldOut, missing});
    answerShowOnce(data);
    openCart();
    tap(recommendationRow(0)->buyButton());
    ASSERT_TRUE(waitAlert("该商品已抢光"));
    answerAlert("确定");
    tap(recommendationRow(1)->buyButton());
    ASSERT_TRUE(waitAlert("此商品不存在"));
    // Only one alert, because the first was answered before the second tap.
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    answerAlert("确定");
    EXPECT_EQ(cart()->g_loadingViewRetainCount(), 0);
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

// Tapping a recommendation's name opens the product detail with these strings among its values.
// The gift entry then opens ShopCartGiftItemsViewController in a modal navigation controller.
TEST_F(CartPayAndAddTest, RowsAndTheExchangeEntryOpenTheirScreens) {
    openCart();
    LQShopCartRecommendationProductCell *media = recommendationRow(2);
    Finger(media).tap(QPoint(200, 30));  // on the row's name
    PlaceholderViewController *detail = waitForTop("LanQiProductDetailViewController");
    ASSERT_TRUE(detail);
    EXPECT_TRUE(recorded("event shopcar_Recommendation_detail_click"));
    // The values are turned into compact JSON, so contains finds the strings however deeply they
    // are nested.
    const QString values = QJsonDocument(QJsonObject::fromVariantMap(detail->values())).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(values.contains("app_shopcar_desc_recommend_2")) << values.toStdString();
    EXPECT_TRUE(values.contains("hp5011")) << values.toStdString();
    tab(3)->popToRootViewController(false);
    ASSERT_TRUE(waitIdle());  // the cart loads again on its appearance
    TestSupport::processEvents();

    CheckoutRowScreens::registerScreens();
    // The guard's destructor removes the three names on any exit, including an ASSERT's early
    // return.
    struct Unregister {
        ~Unregister() {
            for (const char *name : {"LanQiUseCouponViewController", "LanqiOrderRepayViewController",
                                     "ShopCartGiftItemsViewController"})
                ScreenRegistry::unregisterScreen(name);
        }
    } unregister;
    Button *entry = nullptr;
    // Called only for its scroll, which brings the last row into view so its buttons get built.
    largePayButton();
    // Several cells can carry a button of this name. The last visible one is taken.
    for (Button *button : cart()->m_tableView()->findChildren<Button *>(QStringLiteral("giftEntryButton")))
        if (button->isVisible()) entry = button;
    ASSERT_TRUE(entry);
    tap(entry);
    // The gift screen is presented modally in its own navigation controller, not pushed on tab 3.
    auto *nav = qobject_cast<NavigationController *>(m_window->rootViewController()->modalViewController());
    ASSERT_TRUE(nav);
    auto *gifts = dynamic_cast<ShopCartGiftItemsViewController *>(nav->topViewController());
    ASSERT_TRUE(gifts);
    EXPECT_EQ(ScreenRegistry::classNameOf(gifts), "ShopCartGiftItemsViewController");
    // As many gift items as the fixture's gift_items array has entries.
    EXPECT_EQ(gifts->giftItems().size(), cartData().value("gift_items").toArray().size());
}

// One flight at a time: a second add while the picture flies plays the sound and reloads; the
// landing puts the last add's count on the badge.
TEST_F(CartPayAndAddTest, OneFlightAtATimeLandsOnTheBadge) {
    openCart();
    // Animations are on for this test only; the AnimationsOff guard turns them off on any exit.
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } off;
    // With the virtual clock, the flight is landed by advancing time rather than by waiting.
    VirtualClock &clock = TestSupport::useVirtualClock();
    LQAudioManagement &audio = LQAudioManagement::sharedManager();
    const int sounds = audio.playCount("addShopCarAudio");
    const int before = badge();

    tap(recommendationRow(0)->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cart()->addToCartAnimationImageView() != nullptr; }));
    // Kept as a QPointer, so the second add can be shown not to replace the flight, and a deleted
    // view reads null.
    QPointer<QWidget> flight = cart()->addToCartAnimationImageView();
    EXPECT_EQ(audio.playCount("addShopCarAudio"), sounds + 1);

    ASSERT_TRUE(waitIdle());  // the loading indicator takes touches until the reload is in
    tap(recommendationRow(0)->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/add.json").size() == 2; }));
    ASSERT_TRUE(waitIdle());
    // The second add plays the sound again while the first flight is still in the air.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return audio.playCount("addShopCarAudio") == sounds + 2; }));
    EXPECT_EQ(cart()->addToCartAnimationImageView(), flight.data());  // still the first
    EXPECT_EQ(badge(), before + 2);  // the reload's count, free gift included

    // 1.5 seconds of virtual time is enough for the flight to land. Afterwards the view is gone,
    // and the badge and the screen's count agree on the two extra pieces.
    clock.advance(1.5);
    TestSupport::processEvents();
    EXPECT_FALSE(cart()->addToCartAnimationImageView());
    EXPECT_EQ(int(cart()->shopCartBadgeCount()), before + 2);
    EXPECT_EQ(badge(), int(cart()->shopCartBadgeCount()));
}

// An add that answers a count the cart cannot hold lands its flight on the badge the reload
// set, instead of on the answer's number.
TEST_F(CartPayAndAddTest, AFlightLandsOnTheReloadsCountWhenTheAddsCountIsNoCount) {
    openCart();
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } off;
    VirtualClock &clock = TestSupport::useVirtualClock();
    // Each impossible count from BadAnswers is tried in turn on the same screen, so each case
    // reads the badge after its own reload.
    for (const auto &[name, value] : BadAnswers::impossibleValues(BadAnswers::NumberKind::Count)) {
        SCOPED_TRACE(name.toStdString());
        // A success whose cart_total_quantity is the bad value; the reload after it still yields
        // the real count.
        const QJsonObject added{{"result", "success"}, {"cart_total_quantity", value}};
        m_server.script("cart/add.json", ScriptedReply{200, envelope(added)});
        const int shows = int(requestsTo("cart/show.json").size());
        tap(recommendationRow(0)->buyButton());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/show.json").size()) > shows; }));
        ASSERT_TRUE(waitIdle());
        const int reloaded = badge();
        // The reload must have given a real count, or equality with the badge below would prove
        // nothing.
        ASSERT_GT(reloaded, 0);
        clock.advance(1.5);
        TestSupport::processEvents();
        EXPECT_FALSE(cart()->addToCartAnimationImageView());
        EXPECT_EQ(badge(), reloaded);
    }
}

