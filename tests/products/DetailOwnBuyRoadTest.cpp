/*
 * Exercises the detail screen's own buy path by calling the controller's methods directly instead
 * of pressing the bar. A deal with one size posts straight to cart/add.json. A mall product with
 * several sizes opens exactly one picker, whose OK button posts the chosen row. A lottery deal
 * moves to the lottery pay screen, and clearing the cart before re-adding posts cart/clear.json
 * ahead of cart/add.json. recorded() matches the second space-separated word of each analytics
 * entry, and pickersOn() gathers the picker views on a window that carry the controller's picker
 * tag.
 */
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "platform/Analytics.h"
#include "ui/ViewExtensions.h"

namespace {

class DetailOwnBuyRoadTest : public DetailTest {
protected:
    static bool recorded(const QString &name) {
        // The event name is taken as the second space-separated word. value(1) gives an empty
        // string for an entry with no space, so such an entry never matches a non-empty name.
        for (const QString &entry : Analytics::current().recorded())
            if (entry.split(' ').value(1) == name) return true;
        return false;
    }
    static QList<LanqiCommonPickerView *> pickersOn(QWidget *window) {
        QList<LanqiCommonPickerView *> found;
        // The whole window is searched, not only the screen, and pickers with any other tag are
        // filtered out.
        for (auto *picker : window->findChildren<LanqiCommonPickerView *>())
            if (View::tag(picker) == LanQiProductDetailViewController::kPickerTag) found << picker;
        return found;
    }
};

}  // namespace

TEST_F(DetailOwnBuyRoadTest, OneSizeGoesStraightInSeveralOpenOnePicker) {
    LanQiProductDetailViewController *deal = open("hd1001", "deal");
    ASSERT_TRUE(deal);
    deal->AddShopingCar();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    // Each cart item is one comma-joined string: the size's SKU, the hash id and the quantity 1.
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});
    EXPECT_TRUE(recorded("deal_detail_web_xiangqing_buy"));
    // With a single size there is nothing to choose, so no picker is left on the window.
    EXPECT_TRUE(pickersOn(deal->window()).isEmpty());

    // Requests from the deal screen are dropped so that the mall checks see only their own
    // traffic.
    m_server.clearRequests();
    LanQiProductDetailViewController *mall = open("3901", "mall");
    ASSERT_TRUE(mall);
    mall->AddShopingCar();
    mall->AddShopingCar();  // never a second picker over the first
    TestSupport::processEvents();
    const QList<LanqiCommonPickerView *> pickers = pickersOn(mall->window());
    ASSERT_EQ(pickers.size(), 1);
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    PickerView *wheel = pickers.first()->m_pickerView();
    ASSERT_TRUE(wheel);
    // The wheel carries tag 1000 and shows three rows in its first component.
    EXPECT_EQ(wheel->tag(), 1000);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 3);
    // Selecting row 1 without animation picks the second entry, which the request below shows as
    // SKU3901B with an empty hash-id field.
    wheel->selectRow(1, 0, false);
    tap(pickers.first()->okButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU3901B,,1"});
    EXPECT_TRUE(recorded("mall_detail_web_xiangqing_buy"));
}

TEST_F(DetailOwnBuyRoadTest, ALotteryDealGoesToTheLotteryJoinInstead) {
    logIn();
    LanQiProductDetailViewController *screen = open("hd1906", "deal", "lottery_custom");
    ASSERT_TRUE(screen);
    screen->AddShopingCar();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return ScreenRegistry::classNameOf(top()) == "LanQiLotteryPayCenterViewController";
    }));
    // The lottery branch must not also post a cart add.
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

TEST_F(DetailOwnBuyRoadTest, ClearingTheCartAddsTheSameSizeAgain) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    // The content check raises an alert with two choices, where button 0 goes to the cart and
    // button 1 clears it. The test answers 0 and then drives the clear itself.
    screen->JudgeShoppingcartContent();
    ASSERT_TRUE(waitForAlert());
    AlertView *question = AlertView::visibleAlerts().last();
    EXPECT_EQ(question->message(),
              "您购物车中的秒杀商品需要单独发货。您可以先【去购物车】进行结算或者【清空购物车】，"
              "然后再添加其他商品。");
    EXPECT_EQ(question->buttonTitleAtIndex(0), "去购物车");
    EXPECT_EQ(question->buttonTitleAtIndex(1), "清空购物车");
    answerAlert(0);

    // Calling the clear request directly must post one cart/clear.json and then re-add the same
    // size.
    screen->requestClearShoppingcart();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    ASSERT_EQ(requestsTo("cart/clear.json").size(), 1);
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});
    // The clear went first.
    const QList<SandboxRequest> all = m_server.requests();
    // These hold the index of the first request to each path; the assertions above guarantee that
    // both paths occur.
    int clearAt = -1, addAt = -1;
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].path == "cart/clear.json" && clearAt < 0) clearAt = i;
        if (all[i].path == "cart/add.json" && addAt < 0) addAt = i;
    }
    EXPECT_LT(clearAt, addAt);
}

TEST_F(DetailOwnBuyRoadTest, LoadingHooksRefuseASecondStart) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    // notifyStartLoading succeeds only when no load is running, so a second start is refused until
    // a stop re-arms it.
    EXPECT_TRUE(screen->notifyStartLoading());
    EXPECT_FALSE(screen->notifyStartLoading());
    EXPECT_TRUE(screen->notifyStopLoading());
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_TRUE(screen->notifyStartLoading());
    // The final stop leaves the screen idle before teardown.
    screen->notifyStopLoading();
}
