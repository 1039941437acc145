/*
 * Drives the sale-event list through the launched shell against the sandbox server, for both kinds
 * of event. Type 0 lists deals from activity/deal.json and type 1 lists mall products from
 * activity/mall.json; the event's label is sent as the request's label field. Tests open the list
 * the way the home banners do, then check rows, titles and the description screen. They follow the
 * cart button from its detail request to a size picker, an alert or a cart request. They also
 * check how loads behave under pulls, navigation and screens that go away. Sandbox answers are
 * replaced for one request with answerOnce, or held back with a gate so a test can act while a
 * request is open.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "HomeListsTestSupport.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "home/LanQiActivityDetialViewController.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "shell/LQGlobal.h"
#include "ui/ImageView.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/SoundEffects.h"
#include "ui/WebView.h"
#include "views/ProductListCells.h"
#include "shell/CurHashidIndex.h"

namespace {

class PeriodSaleTest : public HomeListsTest {
protected:
    // The list of a sale event, opened as the home list's banners open it, loaded.
    LanQiPeriodSaleViewController *openList(int type, const QString &label) {
        // Opens the list as the home banners do; waitIdle lets the first load finish before the
        // screen is returned.
        Go2PageUtility::go2HomeProductListViewController(home(), type, label);
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        if (screen) waitIdle(screen);
        return screen;
    }
    static LanQi_ProductListTabelCell *row(LanQiPeriodSaleViewController *screen, int index) {
        // Scrolling the row to the middle makes the table build its cell, which
        // cellForRowAtIndexPath then returns.
        screen->m_tableView()->scrollToRowAtIndexPath(IndexPath{0, index},
                                                      TableView::ScrollPosition::Middle, false);
        return qobject_cast<LanQi_ProductListTabelCell *>(
            screen->m_tableView()->cellForRowAtIndexPath(IndexPath{0, index}));
    }
    // Indices follow the deals as the screen holds them and are used as table rows. The result is
    // -1 when the hash id is not listed.
    static int rowOfDeal(LanQiPeriodSaleViewController *screen, const QString &hashId) {
        const auto &deals = screen->dealRows();
        for (int i = 0; i < deals.size(); ++i)
            if (deals[i].hash_id() == hashId) return i;
        return -1;
    }
    // Same as rowOfDeal, for mall products looked up by product id.
    static int rowOfProduct(LanQiPeriodSaleViewController *screen, const QString &productId) {
        const auto &products = screen->productRows();
        for (int i = 0; i < products.size(); ++i)
            if (products[i].product_id() == productId) return i;
        return -1;
    }
    // The shopper's finger on the row's cart button.
    void pressCart(LanQiPeriodSaleViewController *screen, int index) {
        LanQi_ProductListTabelCell *cell = row(screen, index);
        ASSERT_TRUE(cell);
        // The cart button is the cell's m_btn_remind, and it must be shown before the tap.
        ASSERT_TRUE(cell->m_btn_remind()->isVisible());
        tap(cell->m_btn_remind());
    }
    QStringList cartItemsSent() const {
        // Gives one entry per cart/add.json request, in the order the sandbox heard them, each
        // being that request's items field.
        QStringList items;
        for (const SandboxRequest &request : requestsTo("cart/add.json"))
            items << request.field("items");
        return items;
    }
};

}  // namespace

TEST_F(PeriodSaleTest, DealEventListsItsDealsUnderItsTitle) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    // A deal event asks activity/deal.json once with its label and never asks the mall path.
    ASSERT_EQ(requestsTo("activity/deal.json").size(), 1);
    EXPECT_EQ(requestsTo("activity/deal.json").first().field("label"), "mask_week");
    EXPECT_TRUE(requestsTo("activity/mall.json").isEmpty());
    EXPECT_EQ(screen->rowCount(), 5);
    EXPECT_TRUE(screen->m_tableView()->isVisible());
    EXPECT_FALSE(screen->m_view_activityDetial()->isVisible());
    auto *title = qobject_cast<Label *>(screen->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "冬季补水节·面膜专场");

    // Sold out (status "2"): no cart button; a badge only where the deal has a tag picture.
    LanQi_ProductListTabelCell *soldOut = row(screen, rowOfDeal(screen, "hd1015"));
    ASSERT_TRUE(soldOut);
    EXPECT_FALSE(soldOut->m_btn_remind()->isVisible());
    EXPECT_FALSE(soldOut->m_imageview_back()->isVisible());
    LanQi_ProductListTabelCell *first = row(screen, 0);
    EXPECT_TRUE(first->m_btn_remind()->isVisible());
    EXPECT_TRUE(first->m_imageview_back()->isVisible());
    EXPECT_EQ(first->m_label_content()->text(), "水漾玻尿酸补水面膜 10片装");
    EXPECT_EQ(first->m_label_sellprice()->text(), "89");
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !LQNetworking::hasPendingLoad(first->m_imageview_info()); }));
    EXPECT_EQ(first->m_imageview_info()->image().size(), QSize(300, 300));
    TestSupport::processEvents(700);
    TestSupport::saveScreenshot(m_window.get(), "period_sale_deals");

    // "活动说明" opens the description with the event's text and picture.
    auto *descriptionButton = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(descriptionButton);
    tap(descriptionButton);
    auto *description = pushed<LanQiActivityDetialViewController>();
    ASSERT_TRUE(description);
    // The description screen gets the event's content_top as it came, and the image URL made
    // absolute on the sandbox origin.
    EXPECT_EQ(description->m_str_content(),
              fixtureData("activity/deal.json").value("content_top").toString());
    EXPECT_EQ(description->m_str_imageUrl(),
              m_server.origin() + "/img/activity_mask_week_640x268.png");
    // The description screen is told that the event does have products.
    EXPECT_FALSE(description->m_isActListEmpty());
}

TEST_F(PeriodSaleTest, RowsOpenTheirProductDetail) {
    struct Case {
        const char *name;
        int type;
        QString label;
        std::optional<QJsonObject> answer;  // none: the sandbox's event
        QString id, source, category;
    };
    // A copy of the event with a single deal, renamed and set to the media category. It shows that
    // the deal's category steers both the page source and the category type.
    QJsonObject media = fixtureData("activity/deal.json");
    QJsonObject mediaDeal = media.value("deals").toArray().first().toObject();
    mediaDeal.insert("hash_id", "hp5011");
    mediaDeal.insert("category", "media");
    media.insert("deals", QJsonArray{mediaDeal});
    // Each row opens the detail with its own id: a deal's hash id, or a mall product's product id
    // with source mall and category product.
    const Case cases[] = {
        {"deal", 0, "mask_week", std::nullopt, "hd1001", "deal", "normal"},
        {"media deal", 0, "pop_week", media, "hp5011", "media", "media"},
        {"mall product", 1, "rose_season", std::nullopt, "3001", "mall", "product"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            answerOnce(c.type == 0 ? "activity/deal.json" : "activity/mall.json", *c.answer);
        LanQiPeriodSaleViewController *screen = openList(c.type, c.label);
        ASSERT_TRUE(screen);
        screen->m_tableView()->tapRowAtIndexPath(IndexPath{0, 0});
        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
        const QVariantMap values = placeholderOnTop("LanQiProductDetailViewController")->values();
        EXPECT_EQ(values.value("hashId").toString(), c.id);
        EXPECT_EQ(values.value("pageSource").toString(), c.source);
        EXPECT_EQ(values.value("categoryType").toString(), c.category);
        // The detail is not told it came from another detail, and the current index is the tapped
        // row, 0.
        EXPECT_FALSE(values.value("fromeDetail").toBool());
        EXPECT_EQ(CurHashidIndex::getCurHashidIndex(), 0);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(PeriodSaleTest, MallEventListsItsProductsAndHidesTheCartOfUnsellableOnes) {
    // The second product is made unsellable in a one-off answer. Its cart button hides while its
    // tag picture still shows.
    QJsonObject event = fixtureData("activity/mall.json");
    QJsonArray products = event.value("products").toArray();
    QJsonObject unsellable = products.at(1).toObject();
    unsellable.insert("is_sellable", "0");
    products.replace(1, unsellable);
    event.insert("products", products);
    answerOnce("activity/mall.json", event);

    LanQiPeriodSaleViewController *screen = openList(1, "rose_season");
    ASSERT_TRUE(screen);
    EXPECT_EQ(requestsTo("activity/mall.json").first().field("label"), "rose_season");
    EXPECT_TRUE(requestsTo("activity/deal.json").isEmpty());
    ASSERT_EQ(screen->rowCount(), 3);
    EXPECT_TRUE(row(screen, 0)->m_btn_remind()->isVisible());
    EXPECT_FALSE(row(screen, 1)->m_btn_remind()->isVisible());
    EXPECT_TRUE(row(screen, 1)->m_imageview_back()->isVisible());  // its tag picture
    EXPECT_FALSE(row(screen, 0)->m_imageview_back()->isVisible());
    EXPECT_EQ(row(screen, 2)->m_label_sellprice()->text(), "109");
    TestSupport::processEvents(700);
    TestSupport::saveScreenshot(m_window.get(), "period_sale_mall");
}

TEST_F(PeriodSaleTest, AnEventWithoutProductsShowsItsDescriptionInstead) {
    struct Case {
        const char *name;
        std::optional<QJsonObject> answer;  // none: the sandbox's "new_user" event
        QString title;
        bool picture;
        QRectF web;
    };
    // The page height that the description layout is measured against.
    const qreal page = LanQiStatusUtility::getShowViewHeight();
    QJsonObject noPicture{{"title", ""},
                          {"content_top", "<p>只有文字的说明</p>"},
                          {"image", ""},
                          {"deals", QJsonArray()}};
    QJsonObject nothing{{"title", "空活动"}, {"deals", QJsonArray()}};
    // With a picture, the web view sits under it at x 10, y 146, 300 wide and page + 44 - 126 - 60
    // high. Without one, it fills the page from the top. An empty title falls back to the
    // description label.
    const Case cases[] = {
        {"picture and text", std::nullopt, "新人专享礼", true,
         QRectF(10, 146, 300, page + 44 - 126 - 60)},
        {"text only", noPicture, "活动说明", false, QRectF(0, 0, 320, page)},
        {"neither", nothing, "空活动", false, QRectF(0, 0, 320, page)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer) answerOnce("activity/deal.json", *c.answer);
        LanQiPeriodSaleViewController *screen = openList(0, "new_user");
        ASSERT_TRUE(screen);
        // With no rows the table hides and the description view shows, and there is no description
        // button.
        EXPECT_EQ(screen->rowCount(), 0);
        EXPECT_FALSE(screen->m_tableView()->isVisible());
        EXPECT_TRUE(screen->m_view_activityDetial()->isVisible());
        EXPECT_EQ(qobject_cast<Label *>(screen->navigationItem()->titleView())->text(), c.title);
        EXPECT_FALSE(screen->navigationItem()->rightBarView());
        EXPECT_EQ(screen->m_imageview_active()->isVisible(), c.picture);
        EXPECT_EQ(View::frame(screen->m_webview_content()), c.web);
        const QString content =
            c.answer ? c.answer->value("content_top").toString()
                     : fixtureData("activity/deal.new_user.json").value("content_top").toString();
        // Server HTML comes without a base address.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // The HTML loaded is exactly content_top, with about:blank as its base address.
            return screen->m_webview_content()->url() == QUrl("about:blank") &&
                   screen->m_webview_content()->html() == content;
        }));
        if (c.picture) {
            TestSupport::processEvents(700);
            TestSupport::saveScreenshot(m_window.get(), "period_sale_description");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(PeriodSaleTest, RowsWithoutADescriptionOfferNone) {
    QJsonObject event = fixtureData("activity/deal.json");
    // With content_top and title both empty the rows still show, but no description button appears
    // and the title falls back to the list's own label.
    event.insert("content_top", "");
    event.insert("title", "");
    answerOnce("activity/deal.json", event);
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    EXPECT_GT(screen->rowCount(), 0);
    EXPECT_FALSE(screen->navigationItem()->rightBarView());
    EXPECT_EQ(qobject_cast<Label *>(screen->navigationItem()->titleView())->text(), "活动列表");
}

// ---- Adding to the cart

namespace {

// One path the cart button can take, chosen entirely by the detail answer.
struct PeriodSaleCartCase {
    const char *name;
    int type;
    QString label;
    QString id;                 // the row's hash id or product id
    const char *detailChanges;  // JSON merged into the sandbox's detail
    // Takes product_id out of the detail answer.
    bool removeProductId = false;
    QString alert;  // empty: the product goes into the cart
    // Items read as sku, hash id (empty for mall products) and a count, which is 1 in every case
    // here.
    QString items;  // the cart request's items when it goes in directly
};

class PeriodSaleCartTest : public PeriodSaleTest,
                           public testing::WithParamInterface<PeriodSaleCartCase> {};

}  // namespace

TEST_P(PeriodSaleCartTest, TheDetailDecidesWhatTheCartButtonDoes) {
    const PeriodSaleCartCase &c = GetParam();
    // Sound counts start from zero for each case.
    LQAudioManagement::sharedManager().cleanUp();
    // Server time 1797062400 lies before hd1013's sale window, inside 1797000000 to 1797100000,
    // and after an end of 1797000000. That gives the before, during and after cases.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(1797062400.0));
    const bool mall = c.type == 1;
    const QString detailPath = mall ? "mall/detail.json" : "deal/detail.json";
    // The changes are top-level keys, and each replaces the detail's key of the same name.
    const QJsonObject changes = QJsonDocument::fromJson(c.detailChanges).object();
    // When nothing changes, the sandbox's own detail is used. Otherwise the changed copy answers
    // only the next detail request.
    if (!changes.isEmpty() || c.removeProductId) {
        QJsonObject detail = fixtureData((mall ? "mall/detail." : "deal/detail.") + c.id + ".json");
        for (auto it = changes.begin(); it != changes.end(); ++it)
            detail.insert(it.key(), it.value());
        if (c.removeProductId) detail.remove("product_id");
        answerOnce(detailPath, detail);
    }
    LanQiPeriodSaleViewController *screen = openList(c.type, c.label);
    ASSERT_TRUE(screen);
    const int badgeBefore = badge();
    pressCart(screen, mall ? rowOfProduct(screen, c.id) : rowOfDeal(screen, c.id));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo(detailPath).isEmpty(); }));
    // The detail is asked for by hash_id for deals and by product_id for mall products.
    EXPECT_EQ(requestsTo(detailPath).first().field(mall ? "product_id" : "hash_id"), c.id);

    // An alert path ends with no picker, no cart request, no sound and the badge as it was.
    if (!c.alert.isEmpty()) {
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), c.alert);
        EXPECT_TRUE(waitIdle(screen));
        EXPECT_FALSE(screen->sizePicker());
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
        EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 0);
        EXPECT_EQ(badge(), badgeBefore);
        return;
    }
    // The direct path sends the items, plays the sound once and raises the badge by one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{c.items});
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badge() == badgeBefore + 1; }));
    EXPECT_TRUE(waitIdle(screen));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// hd1013 sells from 1797069600 to 1797076800; the sandbox's server time is 1797062400.
INSTANTIATE_TEST_SUITE_P(
    Roads, PeriodSaleCartTest,
    testing::Values(
        PeriodSaleCartCase{
            "deal_one_size", 0, "mask_week", "hd1001", "{}", false, {}, "SKU2001,hd1001,1"},
        PeriodSaleCartCase{
            "deal_none_in_stock",
            0,
            "mask_week",
            "hd1010",
            R"({"size": [{"name": "小样", "sku": "S1", "has_stock": "0"}, {"name": "正装", "sku": "S2", "has_stock": "0"}]})",
            false,
            "该商品已抢光",
            {}},
        PeriodSaleCartCase{
            "second_kill_before", 0, "mask_week", "hd1013", "{}", false, "秒杀未开始", {}},
        PeriodSaleCartCase{"second_kill_during",
                           0,
                           "mask_week",
                           "hd1013",
                           R"({"second_kill_time": "1797000000", "end_time": "1797100000"})",
                           false,
                           {},
                           "SKU2013,hd1013,1"},
        PeriodSaleCartCase{"second_kill_after",
                           0,
                           "mask_week",
                           "hd1013",
                           R"({"second_kill_time": "1796000000", "end_time": "1797000000"})",
                           false,
                           "秒杀已结束",
                           {}},
        PeriodSaleCartCase{
            "mall_one_size", 1, "rose_season", "3002", "{}", false, {}, "SKU3002,,1"},
        PeriodSaleCartCase{"mall_not_sellable",
                           1,
                           "rose_season",
                           "3002",
                           R"({"is_sellable": "0"})",
                           false,
                           "该商品已抢光",
                           {}},
        PeriodSaleCartCase{
            "mall_none_in_stock",
            1,
            "rose_season",
            "3001",
            R"({"size": [{"name": "小样", "sku": "S1", "has_stock": "0"}, {"name": "正装", "sku": "S2", "has_stock": "0"}]})",
            false,
            "该商品已抢光",
            {}},
        PeriodSaleCartCase{"mall_without_product",
                           1,
                           "rose_season",
                           "3003",
                           "{}",
                           true,
                           "暂时没有找到该商品详情",
                           {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PeriodSaleTest, SeveralSizesAskForOneThroughThePicker) {
    struct Case {
        const char *name;
        int type;
        QString label, id;
        QStringList shown;  // the sizes in stock, in order
        QString items;      // after choosing the second
    };
    // Only sizes in stock are listed, in the detail's order. Choosing the second row gives the
    // items shown.
    const Case cases[] = {
        {"deal", 0, "mask_week", "hd1014", {"旅行装 20g", "正装 80g"}, "SKU2014-80,hd1014,1"},
        {"mall product", 1, "rose_season", "3001", {"标准装", "旅行装"}, "SKU3001T,,1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that each case counts only its own cart requests.
        m_server.clearRequests();
        LanQiPeriodSaleViewController *screen = openList(c.type, c.label);
        ASSERT_TRUE(screen);
        const int index = c.type == 1 ? rowOfProduct(screen, c.id) : rowOfDeal(screen, c.id);

        // "取消" adds nothing.
        pressCart(screen, index);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->sizePicker() != nullptr; }));
        LanqiCommonPickerView *picker = screen->sizePicker();
        // The picker and its wheel carry the screen's tags.
        EXPECT_EQ(View::tag(picker), LanQiPeriodSaleViewController::kSizePickerTag);
        EXPECT_EQ(picker->m_pickerView()->tag(), LanQiPeriodSaleViewController::kSizeWheelTag);
        ASSERT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), c.shown.size());
        for (int i = 0; i < c.shown.size(); ++i) {
            auto *label = picker->m_pickerView()->viewForRow(i, 0)->findChild<Label *>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.shown[i]);
        }
        // Until a size is chosen, the screen's sku holds its prompt text.
        EXPECT_EQ(screen->m_sku(), "请选择种类");
        TestSupport::processEvents(300);
        if (c.type == 0) TestSupport::saveScreenshot(m_window.get(), "period_sale_size_picker");
        // Cancel hides or removes the picker and sends nothing.
        picker->doPickCancle();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !screen->sizePicker() || screen->sizePicker()->isHidden(); }));
        TestSupport::processEvents(100);
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());

        // A chosen size goes into the cart.
        pressCart(screen, index);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->sizePicker() != nullptr; }));
        picker = screen->sizePicker();
        // Row 1 is the second size in stock.
        picker->m_pickerView()->selectRow(1, 0);
        picker->doPickOK();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
        EXPECT_EQ(cartItemsSent(), QStringList{c.items});
        EXPECT_TRUE(waitIdle(screen));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The confirmation of a size plays the sound once and starts one flight, which lands on the
// cart tab.
TEST_F(PeriodSaleTest, AConfirmedSizeFliesOnceWithOneSound) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    pressCart(screen, rowOfDeal(screen, "hd1014"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->sizePicker() != nullptr; }));
    // The sound count and the clock are reset only after the picker is up, so only the
    // confirmation is counted.
    LQAudioManagement::sharedManager().cleanUp();
    VirtualClock &clock = TestSupport::useVirtualClock();
    Animations::setEnabled(true);
    // Its destructor turns animations off again even when an ASSERT ends the test early.
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } animationsOff;

    // Confirming with the first row still selected picks the first size, which is why the cart
    // gets SKU2014-20.
    screen->sizePicker()->doPickOK();
    ASSERT_TRUE(screen->addToCartAnimationImageView());
    QPointer<QWidget> flight = screen->addToCartAnimationImageView();
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 1);
    clock.advance(0.3);
    // At 0.3 s the same flight is still under way and no second sound has played.
    EXPECT_EQ(screen->addToCartAnimationImageView(), flight.data());
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 1);
    clock.advance(2);
    TestSupport::processEvents();
    // By 2.3 s the flight has landed and is either gone or hidden.
    EXPECT_FALSE(screen->addToCartAnimationImageView());
    EXPECT_TRUE(!flight || flight->isHidden());
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2014-20,hd1014,1"});
}

TEST_F(PeriodSaleTest, ACartThatRefusesSaysWhyAndKeepsTheBadge) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    const int badgeBefore = badge();
    // The cart answers failed with its own message, and the alert shows that message unchanged.
    answerOnce("cart/add.json", QJsonObject{{"result", "failed"}}, "每人限购5件");
    pressCart(screen, rowOfDeal(screen, "hd1001"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "每人限购5件");
    EXPECT_EQ(badge(), badgeBefore);
    EXPECT_TRUE(waitIdle(screen));
}

TEST_F(PeriodSaleTest, ARowScrolledAwayStillGoesIntoTheCartWithoutAFlight) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    LQAudioManagement::sharedManager().cleanUp();
    TestSupport::useVirtualClock();
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } animationsOff;
    // The gate holds the detail back until the row has scrolled out of view.
    ScriptedReply detail{200, envelope(fixtureData("deal/detail.hd1001.json"))};
    detail.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/detail.json", detail);
    pressCart(screen, 0);
    // The row leaves the screen before the detail arrives.
    screen->m_tableView()->setContentOffset(screen->m_tableView()->maximumContentOffset());
    TestSupport::processEvents();
    // The first row now has no cell.
    ASSERT_FALSE(screen->m_tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    detail.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 1);
    // With no cell there is nothing to fly from, yet the item still goes in and the sound plays
    // once.
    EXPECT_FALSE(screen->addToCartAnimationImageView());
}

// ---- Loading, pulling and leaving

TEST_F(PeriodSaleTest, APullReloadsAndAPullThatLoadsNothingEndsAtOnce) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    // The drag starts from wherever the table is, so later pulls set the offset to the top first.
    auto pull = [table] {
        table->beginDragging();
        table->dragToOffset(QPointF(0, -120));
        table->endDragging();
    };
    pull();
    EXPECT_TRUE(screen->isReloading());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !screen->isReloading() &&
               screen->refreshHeaderView()->state() == EGOOPullRefreshNormal;
    }));
    // The pull made the second list request.
    EXPECT_EQ(requestsTo("activity/deal.json").size(), 2);
    EXPECT_EQ(screen->refreshHeaderView()->state(), EGOOPullRefreshNormal);
    EXPECT_EQ(screen->rowCount(), 5);

    // While the cart button's detail is on its way no list load may start; the pull ends.
    ScriptedReply detail{200, envelope(fixtureData("deal/detail.hd1001.json"))};
    detail.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/detail.json", detail);
    pressCart(screen, 0);
    // The held detail keeps the screen requesting. A pull now must not start a list load, and its
    // header returns to normal at once.
    ASSERT_TRUE(screen->isRequesting());
    table->setContentOffset(QPointF(0, 0));
    pull();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return screen->refreshHeaderView()->state() == EGOOPullRefreshNormal; }));
    EXPECT_FALSE(screen->isReloading());
    EXPECT_EQ(requestsTo("activity/deal.json").size(), 2);
    detail.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    // And the next pull loads again.
    EXPECT_TRUE(waitIdle(screen));
    table->setContentOffset(QPointF(0, 0));
    pull();
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return requestsTo("activity/deal.json").size() == 3; }));
}

TEST_F(PeriodSaleTest, LeavingWhileLoadingCancelsAndComingBackAsksAgain) {
    // The list answer is held back, so the screen is still loading when something is pushed over
    // it.
    ScriptedReply list{200, envelope(fixtureData("activity/deal.json"))};
    list.gate = std::make_shared<SandboxGate>();
    m_server.script("activity/deal.json", list);
    Go2PageUtility::go2HomeProductListViewController(home(), 0, "mask_week");
    auto *screen = pushed<LanQiPeriodSaleViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return requestsTo("activity/deal.json").size() == 1; }));
    // Something is pushed over it while it loads.
    Go2PageUtility::go2ProductDetailController(screen, "hd1010", "deal", "normal", false,
                                               QString());
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
    // The answer arrives while the screen is covered and is dropped, leaving no rows and no
    // loading indicator.
    list.gate->open();
    TestSupport::processEvents(600);
    EXPECT_EQ(screen->rowCount(), 0);
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);

    // Coming back asks for the list again, the second request, and shows its five rows.
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->rowCount() == 5; }));
    EXPECT_EQ(requestsTo("activity/deal.json").size(), 2);
    EXPECT_TRUE(screen->m_tableView()->isVisible());
    EXPECT_TRUE(waitIdle(screen));
}

TEST_F(PeriodSaleTest, AFailedLoadIsShownAndTheScreenStays) {
    // A 500 for the list shows the network alert with its title and leaves the screen in place.
    m_server.script("activity/deal.json", ScriptedReply{500, "{}"});
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_TRUE(alertMessage().startsWith(QStringLiteral("当前网络异常，请稍后刷新!")))
        << alertMessage().toStdString();
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(waitIdle(screen));
}

TEST_F(PeriodSaleTest, AnAnswerForAScreenThatWentAwayReachesNothing) {
    LanQiPeriodSaleViewController *screen = openList(0, "mask_week");
    ASSERT_TRUE(screen);
    ScriptedReply detail{200, envelope(fixtureData("deal/detail.hd1014.json"))};
    detail.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/detail.json", detail);
    pressCart(screen, rowOfDeal(screen, "hd1014"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("deal/detail.json").size() == 1; }));
    // The screen goes away while the detail is on its way.
    QPointer<LanQiPeriodSaleViewController> gone = screen;
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    delete gone.data();
    detail.gate->open();
    TestSupport::processEvents(600);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    EXPECT_TRUE(Window::keyWindow()->findChildren<LanqiCommonPickerView *>().isEmpty());
}
