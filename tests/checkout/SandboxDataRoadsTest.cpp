// The sandbox shop's own data through the screens a shopper uses: the cart's exchange line and
// free gift, its recommendations, the pay centre reached by the cart's "去结算" with addresses
// of each delivery region, a brand-sale order, an account with web payment second, the cart
// coupons applied from the pay centre, and a submission whose answer comes after the time-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>

#include "CartShellTest.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/cart/CartRequests.h"
#include "checkout/AddressScreens.h"
#include "checkout/CheckoutRowScreens.h"
#include "checkout/DiliveryAddressViewController.h"
#include "partners/PartnerFakes.h"
#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/LanQiUseCouponViewController.h"
#include "checkout/LanqiOrderRepayViewController.h"
#include "checkout/PayCenterScreens.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "views/FormCells.h"

namespace {

// Hears one request's end.
class RequestWaiter : public QObject,
                      public LanqiCartAddActionDelegate,
                      public LanqiCartUpdateActionDelegate,
                      public LanqiUserLoginActionDelegate,
                      public LanqiBaseActionDelegate {
public:
    void onCartUpdateActionSuccessWithData(const LQ_CartData &) override {
        added = true;
        done = true;
    }
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override {
        added = data.result() == QLatin1String("success");
        done = true;
    }
    void loginSuccessWithUserInfo(const LQ_UserData &) override {
        added = true;
        done = true;
    }
    void onRequestError(const Error &) override { done = true; }
    bool done = false;
    bool added = false;
};

class SandboxDataRoadsTest : public CartShellTest {
protected:
    // An Alipay client is there, so its road is the one preselected where it comes first.
    FakePartners m_partners;

    void SetUp() override {
        PayCenterScreens::registerScreens();
        CheckoutRowScreens::registerScreens();
        AddressScreens::registerScreens();  // before the launch: the address store is made with it
        CartShellTest::SetUp();
        // The token ShellTest::logIn() hands the client ("token") is the fixtures' shopper's.
        m_state = m_shop;
        std::lock_guard lock(m_state->mutex());
        m_state->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopAccountRoad::kGuest));
    }
    void TearDown() override {
        CartShellTest::TearDown();
        for (const char *name : {"LanQiPayCenterViewController", "LanQiUseCouponViewController",
                                 "LanqiOrderRepayViewController", "ShopCartGiftItemsViewController",
                                 "DiliveryAddressViewController", "AddAddressViewController",
                                 "AddressDetailViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }

    // The fixtures' shopper, as the pay centre's local address store knows it.
    static void logInAsFixtureShopper() {
        logIn();
        YKUserInfoUtility::shareData()->m_userDataInfo()->setMid("10086");
    }
    // Logs in through "account/login.json": the requests carry that account's cookies.
    static void loginAs(const char *account) {
        RequestWaiter waiter;
        LanqiUserLoginAction login(&waiter);
        login.setBaseActionDelegate(&waiter);
        login.startLoginActionWithname(LanqiCredentials::encipher(QString::fromLatin1(account)),
                                       LanqiCredentials::encipher(QString::fromLatin1(ShopAddressBook::kPassword)));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.done; }));
        ASSERT_TRUE(waiter.added);
    }
    // What the cart's removal sends.
    static void removeFromCart(const QString &itemKey) {
        RequestWaiter waiter;
        LanqiCartUpdateAction update(&waiter);
        update.setBaseActionDelegate(&waiter);
        update.startCartUpdateActionWithItemKey(itemKey, QStringLiteral("0"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.done; }));
        ASSERT_TRUE(waiter.added);
    }
    QStringList cartKeys() const {
        QStringList keys;
        for (const LQ_CartShowProductData &line : cart()->cartProducts()) keys << line.item_key();
        return keys;
    }
    // What a product detail's buy button sends.
    static void addToCart(const QString &items) {
        RequestWaiter waiter;
        LanqiCartAddAction add(&waiter);
        add.setBaseActionDelegate(&waiter);
        add.startCartAddActionWithItems(items, QStringLiteral("detail"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.done; }));
        ASSERT_TRUE(waiter.added);
    }

    LanQiPayCenterViewController *payCenter() const {
        return dynamic_cast<LanQiPayCenterViewController *>(tab(3)->topViewController());
    }
    bool payCenterIdle() const {
        return TestSupport::waitUntil([this] {
            return payCenter() && payCenter()->isTableShown() && payCenter()->g_loadingViewRetainCount() == 0;
        });
    }
    // The cart's "去结算", then the pay centre with its first answer drawn.
    LanQiPayCenterViewController *checkOut() {
        openCart();
        tap(rightBarButton());
        EXPECT_TRUE(payCenterIdle());
        return payCenter();
    }
    static TableViewCell *cellAt(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }
    static void tapRow(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        Finger(table).tap((table->rectForRowAtIndexPath(path).center() - table->contentOffset()).toPoint());
        TestSupport::processEvents();
    }
    // The address row, the list, a finger on the address with this id; back in the pay centre
    // once it has asked for the confirmation again.
    void chooseAddress(const QString &addressID) {
        const qsizetype confirmations = requestsTo("cart/confirmation.json").size();
        tapRow(payCenter()->m_tableView(), {0, 0});
        auto *list = dynamic_cast<DiliveryAddressViewController *>(tab(3)->topViewController());
        ASSERT_TRUE(list);
        ASSERT_TRUE(TestSupport::waitUntil(
            [list] { return !list->deliveryArray().isEmpty() && list->g_loadingViewRetainCount() == 0; }));
        TestSupport::processEvents();
        int index = -1;
        for (int i = 0; i < list->deliveryArray().size(); ++i)
            if (list->deliveryArray().at(i).address_id() == addressID) index = i;
        ASSERT_GE(index, 0) << addressID.toStdString();
        tapRow(list->diliveryAddressTableView(), {index + 1, 0});
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return payCenter() && requestsTo("cart/confirmation.json").size() > confirmations;
        }));
        ASSERT_TRUE(payCenterIdle());
        TestSupport::processEvents();
    }
    // The order's delivery row text ("快递：…").
    QString deliveryText(int order) {
        LanQiPayCenterViewController *screen = payCenter();
        const LQ_CartDetailData cart = screen->cartConfirmData()->carts().at(order);
        for (int row = 0; row < LanQiPayCenterViewController::getOrderRowsNumber(cart); ++row)
            if (LanQiPayCenterViewController::orderRowKind(cart, row) == LanQiPayCenterViewController::OrderRow::Delivery) {
                auto *cell = qobject_cast<LanQiDoubleTextViewCell *>(cellAt(screen->m_tableView(), {order + 1, row}));
                return cell ? cell->mRightLabel()->text() : QString();
            }
        return QString();
    }
    int orderIndex(const QString &cartKey) const {
        const QList<LQ_CartDetailData> carts = payCenter()->cartConfirmData()->carts();
        for (int i = 0; i < carts.size(); ++i)
            if (carts.at(i).cart_key() == cartKey) return i;
        return -1;
    }

    std::shared_ptr<ShopState> m_state;
};

// ---- The cart

TEST_F(SandboxDataRoadsTest, TheCartHoldsAnExchangeLineAndTheFreeGiftFollowsThe199Threshold) {
    openCart();
    // The exchange line of the 9.9 offer: labelled "满换", no quantity controls.
    LanQiCartProductCell *exchange = row(rowOfKey("k_hg8001"));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->orangeLabel()->text(), QStringLiteral("满换"));
    EXPECT_TRUE(exchange->orangeLabel()->isVisible());
    EXPECT_FALSE(exchange->plus_button()->isVisible());
    EXPECT_FALSE(exchange->minus_button()->isVisible());
    LanQiCartProductCell *gift = row(rowOfKey("k_free_gift"));
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->orangeLabel()->text(), QStringLiteral("赠品"));
    // One line limited to 3, one without a limit.
    QStringList limits;
    for (const LQ_CartShowProductData &line : cart()->cartProducts()) limits << line.user_purchase_limit();
    EXPECT_TRUE(limits.contains("3"));
    EXPECT_TRUE(limits.contains(""));
    TestSupport::saveScreenshot(m_window.get(), "sandboxdata_cart_exchange_line");

    // Goods 426: the mall line goes (237 left, the gift stays), one mask less (148: gone),
    // one mask more (237: back). The exchange line never counts towards the threshold.
    tap(row(rowOfKey("k_3002"))->minus_button());
    ASSERT_TRUE(waitAlert(QStringLiteral("确定删除此商品?")));
    answerAlert(QStringLiteral("确定"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowOfKey("k_3002") < 0; }));
    ASSERT_TRUE(waitIdle());
    EXPECT_GE(rowOfKey("k_free_gift"), 0);

    tap(row(rowOfKey("k_hd1001"))->minus_button());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowOfKey("k_free_gift") < 0; }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(cart()->parsedCartData()->total_items_amount(), "157.90");

    tap(row(rowOfKey("k_hd1001"))->plus_button());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowOfKey("k_free_gift") >= 0; }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(cart()->parsedCartData()->total_items_amount(), "246.90");
}

struct RecommendationCase {
    const char *name;
    const char *productID;
    int sizes;       // sizes offered by the picker; 0 when refused
    QString refusal;  // the alert of a refusal
};

class SandboxDataRecommendationTest : public SandboxDataRoadsTest,
                                      public testing::WithParamInterface<RecommendationCase> {};

// The sandbox's recommendations through their buy buttons, with the shop's clock at the
// server's present (a deal's detail is served at the present: the flash sale begins two hours later).
TEST_P(SandboxDataRecommendationTest, EachKindOfRecommendationAnswersItsBuyButton) {
    TestSupport::useVirtualClock(double(QDateTime::currentSecsSinceEpoch()));
    openCart();
    const QJsonArray served = cartData().value("recommendation_product").toArray();
    int index = -1;
    for (int i = 0; i < served.size(); ++i)
        if (served.at(i).toObject().value("product_id").toString() == QLatin1String(GetParam().productID)) index = i;
    ASSERT_GE(index, 0);
    LQShopCartRecommendationProductCell *recommendation = recommendationRow(index);
    ASSERT_TRUE(recommendation);
    tap(recommendation->buyButton());
    if (GetParam().sizes > 0) {
        LanqiCommonPickerView *picker = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            picker = cart()->visiblePicker(LanQiShopCarViewController::kSizePickerTag);
            return picker != nullptr;
        }));
        EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), GetParam().sizes);
        tap(picker->okButton());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/add.json").size() == 1; }));
        ASSERT_TRUE(waitIdle());
    } else {
        ASSERT_TRUE(waitAlert(GetParam().refusal));
        answerAlert(QStringLiteral("确定"));
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    }
    EXPECT_EQ(cart()->g_loadingViewRetainCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sandbox, SandboxDataRecommendationTest,
    testing::Values(RecommendationCase{"TwoSizes", "3001", 2, {}},
                    RecommendationCase{"ThreeSizes", "3005", 3, {}},
                    RecommendationCase{"NoSizeInStock", "2904", 0, QStringLiteral("该商品已抢光")},
                    RecommendationCase{"SoldOutMallProduct", "3902", 0, QStringLiteral("该商品已抢光")},
                    RecommendationCase{"FlashSaleNotBegun", "2004", 0, QStringLiteral("秒杀未开始")}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The pay centre from the cart

struct SandboxDataRoadsRegionCase {
    const char *name;
    const char *addressID;
    int region;
    bool codCity;
    int paystyle;
    int plusfee;  // EMS-only surcharges
};

class SandboxDataRegionTest : public SandboxDataRoadsTest, public testing::WithParamInterface<SandboxDataRoadsRegionCase> {};

TEST_P(SandboxDataRegionTest, TheChosenAddressDecidesRegionCashOnDeliveryAndStyle) {
    logInAsFixtureShopper();
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    // The shop's own address (Shanghai) is adopted first.
    ASSERT_EQ(screen->selectedAddressItemData().value_or(LQ_AddressItemData()).address_id(), "6001");
    if (QLatin1String(GetParam().addressID) != QLatin1String("6001")) {
        ASSERT_NO_FATAL_FAILURE(chooseAddress(QString::fromLatin1(GetParam().addressID)));
    }
    EXPECT_EQ(screen->emsstate(), GetParam().region) << screen->addressstr().toStdString();
    EXPECT_EQ(screen->isCodCity(), GetParam().codCity);
    EXPECT_EQ(screen->paystyle(), GetParam().paystyle);
    // Both orders' delivery follows the region; each one shipped by EMS is charged once. Their
    // lines are 包邮, so express's 5 is waived.
    for (const char *key : {"deal_1", "mall_2"}) {
        const int order = orderIndex(QString::fromLatin1(key));
        ASSERT_GE(order, 0);
        EXPECT_EQ(deliveryText(order),
                  GetParam().region == 2 ? QStringLiteral("快递：10元（已减免5元）") : QStringLiteral("快递：0元（已减免5元）"))
            << key;
    }
    EXPECT_EQ(screen->m_total_plusfee(), GetParam().plusfee);
}

INSTANTIATE_TEST_SUITE_P(
    Sandbox, SandboxDataRegionTest,
    testing::Values(SandboxDataRoadsRegionCase{"Shanghai", "6001", 3, true, LanQiPayCenterViewController::PayCOD, 0},
                    SandboxDataRoadsRegionCase{"Beijing", "6002", 1, true, LanQiPayCenterViewController::PayCOD, 0},
                    SandboxDataRoadsRegionCase{"Baotou", "6004", 1, false, LanQiPayCenterViewController::PayAlipayApp, 0},
                    SandboxDataRoadsRegionCase{"Xinjiang", "6005", 2, false, LanQiPayCenterViewController::PayAlipayApp, 20}),
    [](const auto &info) { return std::string(info.param.name); });

// Only a "product" cart's delivery goes with the order, so only its row offers the choice; a
// "product_single" cart goes by express, whose 5 its 包邮 line has waived, as its row and its
// total say.
TEST_F(SandboxDataRoadsTest, OnlyAProductCartOffersTheDeliveryChoice) {
    logInAsFixtureShopper();
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->emsstate(), 3);  // Shanghai: express or EMS
    const auto rowOf = [screen](int order, LanQiPayCenterViewController::OrderRow kind) {
        const LQ_CartDetailData cart = screen->cartConfirmData()->carts().at(order);
        for (int row = 0; row < LanQiPayCenterViewController::getOrderRowsNumber(cart); ++row)
            if (LanQiPayCenterViewController::orderRowKind(cart, row) == kind) return IndexPath{order + 1, row};
        return IndexPath{-1, -1};
    };
    const int single = orderIndex(QStringLiteral("mall_2"));
    const int product = orderIndex(QStringLiteral("deal_1"));
    ASSERT_GE(single, 0);
    ASSERT_GE(product, 0);
    EXPECT_EQ(deliveryText(single), QStringLiteral("快递：0元（已减免5元）"));
    auto *singleRow = qobject_cast<LanQiDoubleTextViewCell *>(
        cellAt(screen->m_tableView(), rowOf(single, LanQiPayCenterViewController::OrderRow::Delivery)));
    ASSERT_TRUE(singleRow);
    QWidget *arrow = View::viewWithTag(singleRow, LanQiDoubleTextViewCell::kArrowTag);
    EXPECT_TRUE(!arrow || arrow->isHidden());
    tapRow(screen->m_tableView(), rowOf(single, LanQiPayCenterViewController::OrderRow::Delivery));
    EXPECT_FALSE(screen->pickerView());
    // 189 less the coupon's 20; express is waived.
    auto *total = qobject_cast<LQDoubleTextTableViewCell *>(
        cellAt(screen->m_tableView(), rowOf(single, LanQiPayCenterViewController::OrderRow::Total)));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->subTitleLabel()->text(), QStringLiteral("169元"));

    tapRow(screen->m_tableView(), rowOf(product, LanQiPayCenterViewController::OrderRow::Delivery));
    ASSERT_TRUE(screen->pickerView());
    EXPECT_EQ(View::tag(screen->pickerView()), LanQiPayCenterViewController::kPostTypePickerTag);
}

TEST_F(SandboxDataRoadsTest, TheCartsComeInTheirThreeGroups) {
    logInAsFixtureShopper();
    addToCart(QStringLiteral("SKU2511,hp5011,1"));
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    const QList<LQ_CartDetailData> carts = screen->cartConfirmData()->carts();
    ASSERT_EQ(carts.size(), 3);
    QMap<QString, LQ_CartDetailData> byGroup;
    for (const LQ_CartDetailData &c : carts) byGroup.insert(c.group(), c);
    ASSERT_EQ(byGroup.keys(), (QStringList{"media", "product", "product_single"}));
    EXPECT_EQ(byGroup["product"].order_discount_price(), "30.00");  // 满减
    EXPECT_FALSE(byGroup["product_single"].promo_cardno().isEmpty());
    EXPECT_EQ(byGroup["product_single"].promo_card_effect_params(), "20");
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 6);
    EXPECT_TRUE(screen->hasBalance());
}

// A shop keeps what a guest put in the cart (and took out) when the guest logs in.
TEST_F(SandboxDataRoadsTest, AGuestsCartIsKeptThroughTheLogin) {
    UserDefaults::standard().setValue("kCancelCart", false);
    openCart();
    const QStringList before = cartKeys();
    ASSERT_GE(before.size(), 2);
    addToCart(QStringLiteral("SKU2511,hp5011,1"));
    removeFromCart(before.first());
    revisitCart();
    const QStringList asGuest = cartKeys();
    ASSERT_FALSE(asGuest.contains(before.first()));
    ASSERT_GT(asGuest.size(), before.size() - 1);  // the added line is there

    loginAs(ShopAddressBook::kBalanceAccount);
    revisitCart();
    EXPECT_EQ(cartKeys(), asGuest);
}

// The balance-only road: an account whose balance pays the whole cart, its phone proved.
TEST_F(SandboxDataRoadsTest, OneAccountsBalancePaysTheWholeCart) {
    loginAs(ShopAddressBook::kBalanceAccount);
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hasBalance());
    EXPECT_TRUE(screen->hasEnoughBalance());

    // Its phone is proved: the balance pays the order at once, with no phone check on the way.
    screen->m_tableView()->scrollToRowAtIndexPath({int(screen->numberOrders()) + 1, 0},
                                                  TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    tap(screen->userMoneyBoxButton());
    ASSERT_TRUE(screen->isUseMoney());
    const IndexPath submitRow{int(screen->numberOrders()) + 2, 0};
    screen->m_tableView()->scrollToRowAtIndexPath(submitRow, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *submit = qobject_cast<LanQiPaySubmitCell *>(screen->m_tableView()->cellForRowAtIndexPath(submitRow));
    ASSERT_TRUE(submit);
    tap(submit->submitButton());
    const auto topClass = [this] { return ScreenRegistry::classNameOf(tab(3)->topViewController()); };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return topClass() == "LanQiPayStatusViewController"; })) << topClass().toStdString();
    ASSERT_EQ(requestsTo("cart/pay.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
    EXPECT_TRUE(requestsTo("subscription/bind_info.json").isEmpty());
}

// One brand-sale product pays its own 10 yuan delivery; from 99 the shop waives it.
TEST_F(SandboxDataRoadsTest, TheBrandSaleOrderShowsItsOwnDeliveryFee) {
    logInAsFixtureShopper();
    addToCart(QStringLiteral("SKU2511,hp5011,1"));
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    int media = orderIndex("media_3");
    ASSERT_GE(media, 0);
    EXPECT_EQ(screen->cartConfirmData()->carts().at(media).delivery_fee(), "10.00");
    EXPECT_EQ(deliveryText(media), QStringLiteral("快递：10元"));
    TestSupport::saveScreenshot(m_window.get(), "sandboxdata_paycenter_media_order");
    // Not a region choice: the media order's row opens no picker.
    EXPECT_EQ(screen->m_total_plusfee(), 0);

    tab(3)->popToRootViewController(false);
    TestSupport::processEvents();
    revisitCart();
    const int before = int(requestsTo("cart/update.json").size());
    tap(row(rowOfKey("k_hp5011"))->plus_button());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/update.json").size()) > before; }));
    ASSERT_TRUE(waitIdle());
    tap(rightBarButton());
    ASSERT_TRUE(payCenterIdle());
    screen = payCenter();
    media = orderIndex("media_3");
    ASSERT_GE(media, 0);
    EXPECT_EQ(screen->cartConfirmData()->carts().at(media).delivery_fee_reduction(), "10.00");
    EXPECT_EQ(deliveryText(media), QStringLiteral("快递：0元（已减免10元）"));
}

// An account whose confirmation lists web payment second: the pay centre remembers web
// payment as the first Alipay road and its second payment row pays on the web.
TEST_F(SandboxDataRoadsTest, WebPaymentSecondMakesItTheDefaultAlipayRoad) {
    loginAs(ShopAddressBook::kWebPaymentAccount);
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    QStringList ids;
    for (const LQ_PaymentGatewayData &g : screen->cartConfirmData()->payment_gateway_list()) ids << g.paymentGatewayID();
    EXPECT_EQ(ids, (QStringList{"COD", "AlipayMobileWap", "AlipayMobileApp"}));
    EXPECT_EQ(UserDefaults::standard().string("firstAlipay"), "AlipayMobileWap");
    EXPECT_EQ(screen->getDefaultAliPayStyle(), LanQiPayCenterViewController::PayAlipayWap);
    // Its address lies in a Beijing district: cash on delivery first.
    EXPECT_EQ(screen->addressstr(), QStringLiteral("北京市-市辖区-海淀区 中关村大街27号"));
    EXPECT_EQ(screen->emsstate(), 1);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    tapRow(screen->m_tableView(), {int(screen->numberOrders()) + 1, 2});
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayWap);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("支付宝网页支付"));
    TestSupport::saveScreenshot(m_window.get(), "sandboxdata_paycenter_web_second");
}

// ---- Cart coupons from the pay centre

TEST_F(SandboxDataRoadsTest, ADatedCartCouponIsAppliedFromThePayCentreAndAnExpiredOneRefused) {
    logInAsFixtureShopper();
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    const int product = orderIndex("deal_1");
    ASSERT_GE(product, 0);
    const LQ_CartDetailData order = screen->cartConfirmData()->carts().at(product);
    ASSERT_EQ(order.promo_card_effect_params(), "0");
    tapRow(screen->m_tableView(), {product + 1, LanQiPayCenterViewController::getOrderRowsNumber(order) - 2});
    LanQiUseCouponViewController *coupons = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        coupons = dynamic_cast<LanQiUseCouponViewController *>(tab(3)->topViewController());
        return coupons && coupons->couponMagicCards().has_value() && !coupons->isRequesting();
    }));
    TestSupport::processEvents();

    // The expired coupon typed in is refused with the shop's reason; the screen stays.
    cellAt(coupons->m_tableView(), {0, 0});
    TextField *field = coupons->inputCardTF();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    field->insertText(QStringLiteral("LQOLD01"));
    tap(cellAt(coupons->m_tableView(), {0, 0})->findChild<Button *>());
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("该现金券已过期"));
    EXPECT_EQ(AlertView::topAlert()->tag(), LanQiUseCouponViewController::kErrorAlertTag);
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents();
    ASSERT_EQ(tab(3)->topViewController(), coupons);

    // The one expiring tomorrow goes on the order from its row.
    const QList<LQ_CouponItemData> cards = *coupons->couponCards();
    int soon = -1;
    for (int i = 0; i < cards.size(); ++i)
        if (cards.at(i).cardno() == "LQSOON01") soon = i;
    ASSERT_GE(soon, 0);
    auto *cell = qobject_cast<LanQiCouponListCell *>(cellAt(coupons->m_tableView(), {1, soon}));
    ASSERT_TRUE(cell);
    tap(cell->useCouponBtn());
    ASSERT_TRUE(TestSupport::waitUntil([] {
        return AlertView::topAlert() && AlertView::topAlert()->message() == QStringLiteral("现金券添加成功");
    }));
    const qsizetype confirmations = requestsTo("cart/confirmation.json").size();
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() > confirmations; }));
    ASSERT_TRUE(payCenterIdle());
    const LQ_CartDetailData applied = payCenter()->cartConfirmData()->carts().at(product);
    EXPECT_EQ(applied.promo_cardno(), "LQSOON01");
    EXPECT_EQ(applied.promo_card_effect_params(), "5");  // "新客专享5元现金券"
}

// A magic-box coupon typed in by its number applies too; an unknown number does not.
TEST_F(SandboxDataRoadsTest, AMagicBoxCouponNumberIsAcceptedAndAnUnknownOneRefused) {
    logInAsFixtureShopper();
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    const int product = orderIndex("deal_1");
    const LQ_CartDetailData order = screen->cartConfirmData()->carts().at(product);
    tapRow(screen->m_tableView(), {product + 1, LanQiPayCenterViewController::getOrderRowsNumber(order) - 2});
    LanQiUseCouponViewController *coupons = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        coupons = dynamic_cast<LanQiUseCouponViewController *>(tab(3)->topViewController());
        return coupons && coupons->couponMagicCards().has_value() && !coupons->isRequesting();
    }));
    EXPECT_GE(coupons->couponMagicCards()->size(), 3);
    cellAt(coupons->m_tableView(), {0, 0});
    TextField *field = coupons->inputCardTF();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    field->insertText(QStringLiteral("NOSUCH99"));
    field->pressReturn();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("现金券不存在或不可用"));
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents();

    for (int i = 0; i < 8; ++i) field->deleteBackward();
    field->insertText(QStringLiteral("MB20261202"));
    field->pressReturn();
    ASSERT_TRUE(TestSupport::waitUntil([] {
        return AlertView::topAlert() && AlertView::topAlert()->message() == QStringLiteral("现金券添加成功");
    }));
    AlertView::topAlert()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return payCenter() && payCenter()->g_loadingViewRetainCount() == 0 &&
               payCenter()->cartConfirmData()->carts().at(product).promo_cardno() == "MB20261202";
    }));
    EXPECT_EQ(payCenter()->cartConfirmData()->carts().at(product).promo_card_effect_params(), "8");
}

// ---- A submission answered after the client gave up

// The web-payment account's cart in the pay centre with web payment chosen, then "提交订单"
// with the shop's answer held past the client's 20 s: at once the shopper is told the order may
// stand, and the pay centre asks the confirmation again (held as well, so the test decides what
// it finds).
class LateSubmissionTest : public SandboxDataRoadsTest {
protected:
    static inline const QString kMayStand = QStringLiteral("您的订单可能已经提交成功，请到我的订单中查看");

    void submitUnanswered() {
        loginAs(ShopAddressBook::kWebPaymentAccount);
        LanQiPayCenterViewController *screen = checkOut();
        ASSERT_TRUE(screen);
        ASSERT_GT(badge(), 0);
        tapRow(screen->m_tableView(), {int(screen->numberOrders()) + 1, 2});
        ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayWap);
        VirtualClock &clock = TestSupport::useVirtualClock();
        m_server.hold("cart/pay.json", m_pay);
        m_server.hold("cart/confirmation.json", m_confirmation);
        m_server.clearRequests();
        tap(screen->navigationItem()->rightBarView());  // "提交订单"
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("cart/pay.json").size() == 1; }));
        clock.advance(LQHTTPClient::sharedClient().timeoutInterval() + 0.5);
        // Not refused by the shop: whether the order stands is not known yet, and the shopper is
        // told so in one message, with the road to my orders.
        ASSERT_TRUE(waitAlert(kMayStand));
        EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("cart/confirmation.json").size() == 1; }));
        EXPECT_TRUE(screen->submissionOutcomeUnknown());
    }
    ShopSession &session() const {
        return m_state->session(m_state->accounts.lastSessions.value(QString::fromLatin1(ShopAddressBook::kWebPaymentAccount)));
    }
    qsizetype tradesNow() const {
        std::lock_guard lock(m_state->mutex());
        return session().orders.size();
    }
    // The held submission goes through: the shop carries the order out.
    void shopCarriesItOut(qsizetype tradesBefore) {
        m_pay->open();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            std::lock_guard lock(m_state->mutex());
            return session().cart.isEmpty() && session().orders.size() == tradesBefore + 1;
        }));
    }
    // A toast or label on screen with that text.
    static bool textShown(const QString &text) {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *label = qobject_cast<Label *>(widget))
                if (label->isVisible() && label->text() == text) return true;
        return false;
    }

    std::shared_ptr<SandboxGate> m_pay = std::make_shared<SandboxGate>();
    std::shared_ptr<SandboxGate> m_confirmation = std::make_shared<SandboxGate>();
};

// The shop carried the order out before the confirmation was asked again: the confirmation is
// refused (the cart is empty), which settles it; the badge is the cart's, nothing more can be
// submitted and the one message leads to my orders.
TEST_F(LateSubmissionTest, AnOrderTheShopCarriedOutLateLeadsToMyOrders) {
    submitUnanswered();
    LanQiPayCenterViewController *screen = payCenter();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(shopCarriesItOut(tradesNow()));
    m_confirmation->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->amountsRefused() && !badgeShown(); }));
    TestSupport::saveScreenshot(m_window.get(), "paycenter_order_may_stand");
    EXPECT_FALSE(screen->submissionOutcomeUnknown());
    EXPECT_FALSE(screen->navigationItem()->rightBarView()->isVisible());
    EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->message(), kMayStand);

    answerAlert(QStringLiteral("查看订单"));
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return tabs()->selectedIndex() == 4 &&
               ScreenRegistry::classNameOf(tab(4)->topViewController()) == "LanQi_MyOrdersViewController";
    }));
    EXPECT_EQ(tab(3)->viewControllers().size(), 1);  // the pay centre is gone from the cart's tab
    m_server.hold("cart/confirmation.json", nullptr);
    openCart();
    EXPECT_TRUE(cart()->cartProducts().isEmpty());
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(requestsTo("cart/pay.json").size(), 1);
}

// The confirmation asked again finds the goods still there, and only then does the shop carry
// the order out. Goods still listed settle nothing: the mark stays, and the next "提交订单",
// refused because the cart is empty now, leads to the same road without the refusal's words;
// the badge is the cart's.
TEST_F(LateSubmissionTest, GoodsStillListedSettleNothingAndALaterRefusalLeadsToMyOrders) {
    submitUnanswered();
    LanQiPayCenterViewController *screen = payCenter();
    ASSERT_TRUE(screen);
    const qsizetype tradesBefore = tradesNow();
    m_confirmation->open();
    ASSERT_TRUE(payCenterIdle());
    TestSupport::processEvents();
    EXPECT_TRUE(screen->submissionOutcomeUnknown());
    EXPECT_FALSE(screen->amountsRefused());
    EXPECT_FALSE(screen->cartConfirmData()->carts().isEmpty());
    EXPECT_GT(badge(), 0);  // the cart still holds the goods
    ASSERT_NO_FATAL_FAILURE(shopCarriesItOut(tradesBefore));
    // The shopper stays on the pay centre and submits again.
    answerAlert(QStringLiteral("确定"));
    ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    ASSERT_TRUE(screen->navigationItem()->rightBarView()->isVisible());
    tap(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("cart/pay.json").size() == 2; }));
    ASSERT_TRUE(waitAlert(kMayStand));
    EXPECT_FALSE(textShown(QStringLiteral("购物车是空的")));
    // The confirmation asked again is refused as the cart is empty: that settles it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->amountsRefused() && !badgeShown(); }));
    EXPECT_FALSE(screen->submissionOutcomeUnknown());
    EXPECT_FALSE(screen->navigationItem()->rightBarView()->isVisible());
    EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
    EXPECT_FALSE(textShown(QStringLiteral("购物车是空的")));
    EXPECT_EQ(tradesNow(), tradesBefore + 1);
    answerAlert(QStringLiteral("查看订单"));
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return ScreenRegistry::classNameOf(tab(4)->topViewController()) == "LanQi_MyOrdersViewController";
    }));
}

// An expired login on the submission is an answer: the shop did nothing. One message, the
// expiry's, and no confirmation asked of a login that is gone; its button leaves the pay centre
// for the cart (which asks the shop again when it shows) and asks for the login.
TEST_F(LateSubmissionTest, AnExpiredLoginOnTheSubmissionIsOneMessageAndTheLoginsRoad) {
    loginAs(ShopAddressBook::kWebPaymentAccount);
    LanQiPayCenterViewController *screen = checkOut();
    ASSERT_TRUE(screen);
    m_server.script("cart/pay.json",
                    ScriptedReply{200, R"({"result":"0","error":"506","message":"登录已过期，请重新登录","data":null})"});
    m_server.clearRequests();
    tap(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(waitAlert(QStringLiteral("登录已过期，请重新登录")));
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/confirmation.json").isEmpty());
    EXPECT_FALSE(screen->submissionOutcomeUnknown());
    EXPECT_EQ(AlertView::visibleAlerts().size() + AlertView::waitingAlerts().size(), 1);
    answerAlert(QStringLiteral("确定"));
    EXPECT_FALSE(textShown(QStringLiteral("登录已过期，请重新登录")));  // no toast saying it again
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(3)->viewControllers().size() == 1; }));
    ASSERT_TRUE(TestSupport::waitUntil([] {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->isVisible() && ScreenRegistry::classNameOf(widget) == "LQLoginAndRegisterViewController") return true;
        return false;
    }));
    EXPECT_TRUE(requestsTo("cart/confirmation.json").isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// ---- Paying an order again while an earlier payment of it is unsettled

// Hears the order's placing and its pay-again data, asked as the pay centre and my orders ask.
class UnsettledPayAgainAnswers : public QObject,
                                 public LanqiPayActionDelegate,
                                 public LanqiOrderPayShowActionDelegate,
                                 public LanqiBaseActionDelegate {
public:
    void onPayActionSuccessWithData(const LQ_PaymentData &data) override { answered(data); }
    void onPayActionFailWithNeedVerifyMobile(const QString &) override { done = true; }
    void onPayActionFailWithMassage(const QString &) override { done = true; }
    void onPayShowActionSuccessWithData(const LQ_PaymentData &data) override { answered(data); }
    void onRequestError(const Error &) override { done = true; }
    void answered(const LQ_PaymentData &data) {
        answer = data;
        done = true;
    }
    std::optional<LQ_PaymentData> answer;
    bool done = false;
};

// The balance shopper's order, placed unpaid for web payment, paid again from the pay-again
// screen as my orders opens it; the first payment, by the balance, is held at the shop's door
// past the client's 20 s.
class UnsettledPayAgainTest : public SandboxDataRoadsTest {
protected:
    static inline const QString kMayHavePaid = QStringLiteral("您的订单可能已经支付成功，请到我的订单中查看");
    static inline const QString kOnItsWay = QStringLiteral("您之前的支付可能仍在处理中，请稍后到我的订单中查看");

    ShopSession &session() const {
        return m_state->session(m_state->accounts.lastSessions.value(QString::fromLatin1(ShopAddressBook::kBalanceAccount)));
    }
    QString balanceLeft() const {
        std::lock_guard lock(m_state->mutex());
        return ShopMoney::text(session().balanceCents);
    }
    bool tradePaid() const {
        std::lock_guard lock(m_state->mutex());
        const ShopOrder *trade = session().tradeNamed(m_orderID);  // paid alone: a trade of its own
        return trade && trade->paid;
    }
    // Places the cart as an unpaid web-payment order and opens its pay-again screen with the
    // data my orders would get for it.
    LanqiOrderRepayViewController *openPayAgainOfANewOrder() {
        loginAs(ShopAddressBook::kBalanceAccount);
        UnsettledPayAgainAnswers placing;
        LanqiPayAction submit(&placing);
        submit.setBaseActionDelegate(&placing);
        submit.startPayActionWithAddressID(QStringLiteral("6401"), QString(), QStringLiteral("AlipayMobile"), std::nullopt,
                                           std::nullopt, std::nullopt);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return placing.done; }));
        if (!placing.answer || placing.answer->orders().isEmpty()) return nullptr;
        m_orderID = placing.answer->orders().first().order_id();
        UnsettledPayAgainAnswers shown;
        LanqiOrderPayShowAction payShow(&shown);
        payShow.setBaseActionDelegate(&shown);
        payShow.startOrderPayShowActionWithOrderID(m_orderID);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown.done; }));
        if (!shown.answer) return nullptr;
        m_due = ShopMoney::cents(QJsonValue(shown.answer->total_price()));
        NavigationController *nav = tab(tabs()->selectedIndex());
        nav->pushViewController(ScreenRegistry::make(QStringLiteral("LanqiOrderRepayViewController"),
                                                     {{QStringLiteral("paymentData"), shown.answer->m_Dictionary()},
                                                      {QStringLiteral("orderId"), m_orderID}}),
                                false);
        TestSupport::processEvents();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        return dynamic_cast<LanqiOrderRepayViewController *>(nav->topViewController());
    }
    bool repayIdle(LanqiOrderRepayViewController *repay) const {
        return TestSupport::waitUntil([repay] { return repay->g_loadingViewRetainCount() == 0; });
    }

    QString m_orderID;
    qint64 m_due = 0;
    std::shared_ptr<SandboxGate> m_pay = std::make_shared<SandboxGate>();
};

// The probe: the first "提交订单" by the balance gets no answer in time; the second, with the
// balance switched off, starts no payment of its own (no web payment page for a second trade)
// but asks the order, still unpaid, and says the earlier payment may still be on its way. The
// held first then pays the order from the balance, once; closing the words asks the order again,
// which now shows it paid.
TEST_F(UnsettledPayAgainTest, ASubmitWhileAPaymentIsUnknownAsksTheOrderInsteadOfPayingAgain) {
    LanqiOrderRepayViewController *repay = openPayAgainOfANewOrder();
    ASSERT_TRUE(repay);
    ASSERT_TRUE(repay->isUseBalance());
    ASSERT_TRUE(repay->isHaveEnoughBalance());
    const QString before = balanceLeft();
    const qint64 beforeCents = ShopMoney::cents(QJsonValue(before));
    VirtualClock &clock = TestSupport::useVirtualClock();
    m_server.hold("cart/pay.json", m_pay);
    m_server.clearRequests();
    tap(repay->submitButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("cart/pay.json").size() == 1; }));
    EXPECT_EQ(requestsTo("cart/pay.json").first().field("gateway"), "Balance");
    clock.advance(LQHTTPClient::sharedClient().timeoutInterval() + 0.5);
    ASSERT_TRUE(waitAlert(kMayHavePaid));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("order/order.json").size() == 1; }));
    ASSERT_TRUE(repayIdle(repay));
    EXPECT_TRUE(repay->payOutcomeUnknown());
    answerAlert(QStringLiteral("确定"));
    ASSERT_TRUE(repayIdle(repay));

    // The balance off: the web road would pay the whole amount as a trade of its own.
    auto *balanceRow = qobject_cast<LQUseLanqiBalanceCell *>(repay->m_tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(balanceRow);
    tap(balanceRow->customSwitch());
    ASSERT_FALSE(repay->isUseBalance());
    m_server.clearRequests();
    tap(repay->submitButton());
    ASSERT_TRUE(waitAlert(kOnItsWay));
    EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(AlertView::topAlert()->firstOtherButtonIndex()),
              QStringLiteral("查看订单"));
    EXPECT_EQ(requestsTo("order/order.json").size(), 1);
    EXPECT_TRUE(requestsTo("cart/pay.json").isEmpty());
    EXPECT_TRUE(requestsTo("cart/wap_pay.json").isEmpty());
    EXPECT_TRUE(requestsTo("cart/alipay_ms_sign.json").isEmpty());
    EXPECT_TRUE(repay->payOutcomeUnknown());
    EXPECT_EQ(tab(tabs()->selectedIndex())->topViewController(), repay);

    // The held payment goes through: the balance pays the order, once.
    m_pay->open();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tradePaid(); }));
    EXPECT_EQ(balanceLeft(), ShopMoney::text(beforeCents - m_due));
    answerAlert(QStringLiteral("确定"));
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return ScreenRegistry::classNameOf(tab(tabs()->selectedIndex())->topViewController()) == "LanQiPayStatusViewController";
    }));
    EXPECT_EQ(requestsTo("order/order.json").last().field("order_id"), m_orderID);
    EXPECT_TRUE(requestsTo("cart/pay.json").isEmpty());
    EXPECT_EQ(balanceLeft(), ShopMoney::text(beforeCents - m_due));
}

}  // namespace
