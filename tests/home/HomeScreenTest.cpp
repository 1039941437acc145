/*
 * Drives the home tab's limit-buy screen through the whole launched shell against a sandbox
 * server. It covers loading, caching and reloading the home deals, pull-to-refresh timing, sorting
 * and category filtering, each road of a row's cart button, the banner, grid and bottom strip, the
 * launch cover, the rating prompt, update checks and side movement. The fixture starts the
 * sandbox, answers deal detail from per-hash-id fixtures or a test's own body, and postpones the
 * optional update so no alert blocks the screen. It then launches the app and waits until the
 * first home answer has loaded. Tests script one-off replies, call the screen's actions or tap its
 * widgets, and poll with TestSupport::waitUntil because every request answers asynchronously.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "HomeShellTest.h"
#include "account/AccountScreens.h"
#include "account/LoginDriver.h"
#include "api/HJImageUtility.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/ShellHooks.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "partners/PartnerFakes.h"
#include "partners/WeChat.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ShellTestSupport.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Popover.h"
#include "views/ProductListCells.h"
#include "shell/CurHashidIndex.h"

namespace {

class HomeScreenTest : public HomeShellTest {
protected:
    void SetUp() override {
        HomeShellTest::SetUp();
        HomeScreens::registerScreens();
        AccountScreens::registerScreens();
        ASSERT_NE(m_server.start(), 0);
        // The deal's detail by its hash id, as the shop answers it.
        m_server.handle("deal/detail.json", [this](const SandboxRequest &request) {
            // A body that a test put in m_detail answers every detail request, whatever hash id it
            // asks for.
            if (m_detail) return SandboxReply{200, *m_detail};
            const auto body = m_server.fixture("deal/detail." + request.field("hash_id") + ".json");
            // A hash id with no fixture gets a 200 envelope with null data rather than an HTTP
            // error.
            return body ? SandboxReply{200, *body} : SandboxReply{200, envelope(QJsonValue::Null)};
        });
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        // The shopper put off the update the sandbox offers, so no alert stands in the way.
        HomeDealRules::postponeOptionalUpdate(Clock::current().now());
        launch();
        m_window->show();
        ASSERT_TRUE(home());
        // Success alone is not enough: the request must also have ended, so the list and header
        // are built before any test starts.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return home()->isRequestSuccess() && !home()->isRequestingHome(); }));
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
    void TearDown() override {
        for (Popover *popover : Popover::visiblePopovers()) popover->dismiss(false);
        HomeShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiLimitBuyViewController");
        ScreenRegistry::unregisterScreen("LQLoginAndRegisterViewController");
    }

    QStringList shownIds() const {
        QStringList out;
        for (const auto &deal : home()->m_homeDealArray()) out << deal.hash_id();
        return out;
    }
    // Table rows start with the bar advertisement rows, followed by the deals in shown order. With
    // one bar ad, the deal at index 1 sits on row 2.
    int rowOf(const QString &hashId) const { return home()->m_barAdsNumber() + int(shownIds().indexOf(hashId)); }
    bool waitIdle() {
        return TestSupport::waitUntil([this] { return home()->g_loadingViewRetainCount() == 0; });
    }
    // The fixture's home answer, for a test to change and answer with.
    QJsonObject answerData() const {
        // The home fixture must exist, since its optional is dereferenced here.
        return QJsonDocument::fromJson(*m_server.fixture("deal/home_deals_v2.json"))
            .object()
            .value("data")
            .toObject();
    }
    bool reloadWith(const std::optional<QJsonObject> &data = std::nullopt) {
        // Given data, only the next home answer is scripted; without it, the sandbox's usual
        // handler answers.
        if (data) m_server.script("deal/home_deals_v2.json", ScriptedReply{200, envelope(*data)});
        home()->doRefreshAndShowBottomAd();
        // This waits for a non-empty list, so it cannot confirm a reload whose answer leaves the
        // list empty.
        return TestSupport::waitUntil(
            [this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); });
    }
    // The shopper's pull on the list, from its top.
    void pull() const {
        TableView *table = home()->m_tableView();
        // The offset is reset first, so the 120-point drag is measured from the top of the list.
        table->setContentOffset(QPointF(0, 0));
        table->beginDragging();
        table->dragToOffset(QPointF(0, -120));
        table->endDragging();
    }
    // The deal's row, scrolled into view.
    LanQi_ProductListTabelCell *cellOf(const QString &hashId) const {
        const IndexPath path{0, rowOf(hashId)};
        // Scrolled to the middle without animation, so the row is in view and its cell can be
        // fetched straight after.
        home()->m_tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle,
                                                      false);
        return qobject_cast<LanQi_ProductListTabelCell *>(
            home()->m_tableView()->cellForRowAtIndexPath(path));
    }
    // Returns null when no placeholder of that class reaches the top of the home tab before
    // waitUntil gives up.
    ViewController *waitForTop(const QString &className) const {
        ViewController *found = nullptr;
        TestSupport::waitUntil([&] {
            auto *top = dynamic_cast<PlaceholderViewController *>(tab(0)->topViewController());
            found = top && top->className() == className ? top : nullptr;
            return found != nullptr;
        });
        return found;
    }

    // The check the view load started has answered.
    bool versionCheckDone() const {
        return TestSupport::waitUntil([this] {
            // The update action may not exist yet, so it is null-checked. The check is done once a
            // check has been sent and the action has stopped requesting.
            LanqiUpdateAction *check = m_app->lifecycle()->updateAction();
            return !requestsTo("account/check_for_update.json").isEmpty() && check &&
                   !check->isRequesting();
        });
    }

    // Collects the URLs the app hands to the outside, read back through opener->opened.
    FakePartners m_partners;
    std::optional<QByteArray> m_detail;
};

}  // namespace

TEST_F(HomeScreenTest, ShowsTheSandboxDealsWithPicturesHeaderAndBadge) {
    LanQiLimitBuyViewController *screen = home();
    // The first home request asks for page 1 with 1000 rows per page.
    const SandboxRequest sent = requestsTo("deal/home_deals_v2.json").first();
    EXPECT_EQ(sent.field("page"), "1");
    EXPECT_EQ(sent.field("rows_per_page"), "1000");

    EXPECT_EQ(screen->m_homeDealArray().size(), 12);
    EXPECT_EQ(shownIds().last(), "hd1009");  // sold out comes last
    EXPECT_EQ(screen->m_barAdsNumber(), 1);
    // The 12 deals plus 1 bar advertisement row make the 13 rows.
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(0), 13);
    EXPECT_EQ(badge(), 5);
    EXPECT_EQ(screen->advertisementfocustView()->activitys().size(), 3);
    ASSERT_TRUE(screen->metroView());
    EXPECT_EQ(screen->metroView()->tiles().size(), 3);
    // 134 for the focus banner above 160 for the grid.
    EXPECT_EQ(View::frame(screen->m_tableView()->tableHeaderView()).height(), 134 + 160);
    ASSERT_TRUE(screen->m_bottomAdView());
    EXPECT_TRUE(screen->m_bottomAdView()->isVisible());

    // Pictures arrive for the rows in view.
    const auto visible = screen->m_tableView()->visibleCells();
    ASSERT_FALSE(visible.isEmpty());
    // Polls every visible deal row until none of their pictures has a load pending.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (TableViewCell *cell : screen->m_tableView()->visibleCells())
            if (auto *deal = qobject_cast<LanQi_ProductListTabelCell *>(cell))
                if (LQNetworking::hasPendingLoad(deal->m_imageview_info())) return false;
        return true;
    }));
    // Lets timers and animations run before the screenshot is taken.
    TestSupport::processEvents(700);
    TestSupport::saveScreenshot(m_window.get(), "home_loaded");
}

TEST_F(HomeScreenTest, FirstOpenShowsAppFirstDealsOnTop) {
    // With the first-open flag on, the fixture's app-first deals hd1001 and hd1003 lead the list.
    // With it off, hd1001 is no longer shown, as displayOrder does when its flag is false.
    UserDefaults::standard().setValue("is_first_open", "1");
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_EQ(shownIds().mid(0, 2), QStringList({"hd1001", "hd1003"}));
    UserDefaults::standard().setValue("is_first_open", "0");
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_FALSE(shownIds().contains("hd1001"));
}

TEST_F(HomeScreenTest, FailedReloadFallsBackToTheCachedAnswer) {
    const QStringList before = shownIds();
    // The 500 is scripted for the next answer only. The answer loaded in SetUp is what the screen
    // falls back to.
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome(); }));
    EXPECT_EQ(shownIds(), before);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(HomeScreenTest, FailureWithoutCacheAlertsAndAllowsTheNextReload) {
    // With the cache emptied, the failure has nothing to fall back on: the alert shows and the
    // list empties.
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_TRUE(alertMessage().startsWith(QStringLiteral("当前网络异常，请稍后刷新!"))) << alertMessage().toStdString();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_FALSE(home()->isRequestingHome());
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    // The scripted 500 has been used up, so this reload gets the fixture's 12 deals from the usual
    // handler. It can start only because isRequestingHome went false after the failure.
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return shownIds().size() == 12; }));
}

TEST_F(HomeScreenTest, PullToRefreshKeepsTheListUntilTheAnswer) {
    TableView *table = home()->m_tableView();
    const int requests = int(requestsTo("deal/home_deals_v2.json").size());
    table->beginDragging();
    table->dragToOffset(QPointF(0, -120));
    table->endDragging();
    // isReloading turns true at the end of the drag, before any answer arrives.
    EXPECT_TRUE(home()->isReloading());
    EXPECT_EQ(shownIds().size(), 12);  // the old list stays while loading
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isReloading(); }));
    EXPECT_EQ(int(requestsTo("deal/home_deals_v2.json").size()), requests + 1);
    EXPECT_EQ(shownIds().size(), 12);
}

// A pull's end comes one turn after its answer; a pull that has begun by then keeps loading
// until its own answer.
TEST_F(HomeScreenTest, AnEarlierPullsLateEndLeavesALaterPullLoading) {
    EGORefreshTableHeaderView *header = home()->refreshHeaderView();
    ASSERT_TRUE(header);
    // On the virtual clock, the end of each pull runs only when the test advances it. This holds
    // the first pull's end back until the second pull is in flight.
    VirtualClock &clock = TestSupport::useVirtualClock();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    // No cache and a 500 make the first pull fail with an alert.
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    pull();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    EXPECT_FALSE(home()->isReloading());
    EXPECT_EQ(shownIds().size(), 12);  // a failed pull keeps the list

    // The second answer is scripted to arrive after the first pull's end has run.
    m_server.script("deal/home_deals_v2.json", ScriptedReply{200, envelope(answerData()), 300});
    pull();
    ASSERT_TRUE(home()->isRequestingHome());
    clock.advance(0);  // the failed pull's end
    // The earlier end must not stop the pull now loading: reloading stays true and the header
    // stays in its loading state.
    EXPECT_TRUE(home()->isReloading());
    EXPECT_EQ(header->state(), EGOOPullRefreshLoading);

    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome(); }));
    // The answer alone does not end the pull; its own end waits for the next turn of the clock.
    EXPECT_EQ(header->state(), EGOOPullRefreshLoading);
    clock.advance(0);
    EXPECT_FALSE(home()->isReloading());
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    EXPECT_EQ(shownIds().size(), 12);
}

// A row's detail that fails while a pull loads the list leaves the pull running, and the answer
// replaces the list rather than adding to it.
TEST_F(HomeScreenTest, AnotherRequestsFailureDuringAPullLeavesThePullRunning) {
    ScriptedReply list{200, envelope(answerData())};
    // The gate holds the list answer back until it is opened, keeping the pull in flight while the
    // detail request fails.
    list.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/home_deals_v2.json", list);
    m_server.script("deal/detail.json", ScriptedReply{500, "{}"});
    pull();
    ASSERT_TRUE(home()->isReloading());
    // The cart button on hd1002 asks for the deal's detail, and the scripted 500 fails it with an
    // alert.
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    TestSupport::processEvents();
    EXPECT_TRUE(home()->isReloading());
    EXPECT_TRUE(home()->isRequestingHome());
    EXPECT_EQ(home()->refreshHeaderView()->state(), EGOOPullRefreshLoading);

    // Lets the held list answer through.
    list.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return home()->refreshHeaderView()->state() == EGOOPullRefreshNormal;
    }));
    EXPECT_FALSE(home()->isReloading());
    // 12, not 24: the answer replaced the list.
    EXPECT_EQ(shownIds().size(), 12);
}

TEST_F(HomeScreenTest, SortPopoverReordersTheDealsOnSale) {
    home()->showDealsSortView();  // the sort button's action
    TestSupport::processEvents();
    ASSERT_TRUE(home()->dealSortView());
    auto *content = qobject_cast<DealsSortItemSelectedView *>(home()->dealSortView()->contentView());
    ASSERT_TRUE(content);
    // Five entries, as many as the types popoverSortsWith accepts.
    ASSERT_EQ(content->itemViews().size(), 5);
    EXPECT_TRUE(content->itemViews().at(0)->isItemViewSelected());  // 人气最高 in force
    TestSupport::saveScreenshot(m_window.get(), "home_sort_popover");

    // The magic wand does nothing while the sort popover is open.
    home()->showMagicMenuView();
    EXPECT_FALSE(home()->magicMenuView());

    SortSelectItemView *cheapest = content->itemViews().at(1);  // 价格最低
    Finger(cheapest).tap(cheapest->rect().center());
    // Type 5 is the sort whose event name the rules test checks as deal_price.
    EXPECT_EQ(home()->m_int_sorttype(), 5);
    QList<float> prices;
    // Only the on-sale group is checked for order; the sold-out deals still follow it, with hd1009
    // last.
    for (const auto &deal : home()->groups().sale) prices << deal.discounted_price().toFloat();
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
    EXPECT_EQ(shownIds().last(), "hd1009");
    ASSERT_TRUE(TestSupport::waitUntil([] { return Popover::visiblePopovers().isEmpty(); }));
    // The chosen sort survives a reload.
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_EQ(home()->m_int_sorttype(), 5);
}

TEST_F(HomeScreenTest, AddingOneSizeInStockRaisesTheBadge) {
    // hd1002's detail leads straight to the cart with no picker: SKU, hash id and quantity 1.
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU2002,hd1002,1");
    // The cart badge goes from the fixture's 5 to 6.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return badge() == 6; }));
    // Every loading view shown along the way has also been released.
    EXPECT_TRUE(waitIdle());
}

// The deal rows are the shared product row: the cart button stands on the row's foot, a sold-out
// deal shows none, and only a picture address makes a badge.
TEST_F(HomeScreenTest, DealRowsShowTheirButtonAndBadge) {
    QJsonObject data = answerData();
    QJsonArray rows = data.value("rows").toArray();
    // Gives hd1002 a picture address as its tag and hd1001 a plain word, leaving the other rows as
    // the fixture has them.
    for (int i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        if (row.value("hash_id") == "hd1002")
            row.insert("tag", m_server.origin() + "/img/tag_new_80x80.png");
        if (row.value("hash_id") == "hd1001") row.insert("tag", QStringLiteral("包邮"));
        rows.replace(i, row);
    }
    data.insert("rows", rows);
    ASSERT_TRUE(reloadWith(data));

    LanQi_ProductListTabelCell *onSale = cellOf("hd1002");
    ASSERT_TRUE(onSale);
    EXPECT_EQ(onSale->reuseIdentifier(), ProductListCells::kProductRowIdentifier);
    // Rows are 120 high, and the cart button's bottom edge sits on that line.
    EXPECT_EQ(onSale->height(), 120);
    Button *cart = onSale->m_btn_remind();
    EXPECT_TRUE(cart->isVisible());
    EXPECT_TRUE(cart->title().isEmpty());
    EXPECT_EQ(View::frame(cart).bottom(), onSale->height());
    EXPECT_TRUE(onSale->m_imageview_back()->isVisible());
    EXPECT_FALSE(cellOf("hd1001")->m_imageview_back()->isVisible());  // its tag is a word
    EXPECT_TRUE(cellOf("hd1004")->m_imageview_back()->isVisible());   // the fixture's own badge
    EXPECT_FALSE(cellOf("hd1005")->m_imageview_back()->isVisible());  // no tag
    EXPECT_FALSE(cellOf("hd1009")->m_btn_remind()->isVisible());      // sold out

    // A finger on the cart button puts the deal into the cart.
    cart = cellOf("hd1002")->m_btn_remind();
    // A real tap on the button rather than a direct call into the screen.
    Finger(cart).tap(cart->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU2002,hd1002,1");
}

// Pictures off on a cellular network: a row shows the stand-in and loads its picture only from
// its download button.
TEST_F(HomeScreenTest, PicturesSwitchedOffWaitForTheRowsDownloadButton) {
    // Both caches are emptied, so the picture cannot come from an earlier load.
    LQNetworking::ImageMemoryCache::clear();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    // picopen "0" together with a cellular network turns automatic pictures off.
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    // Puts the network back to WiFi when the test leaves, even when an assertion returns early.
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    // Rebuilds the rows from the list already held, so they take up the new setting without a
    // request.
    home()->reloadTableWithoutRequest();
    LanQi_ProductListTabelCell *cell = cellOf("hd1002");
    ASSERT_TRUE(cell);
    ImageView *picture = cell->m_imageview_info();
    EXPECT_TRUE(cell->m_downpicBtn()->isVisible());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !LQNetworking::hasPendingLoad(picture); }));
    // Until the button is tapped, the row shows the bundled detailapp100x100 picture.
    EXPECT_EQ(picture->image().toImage(), Bundle::imageNamed("detailapp100x100").toImage());
    // Clears the log, so the request count below counts only the button's load.
    m_server.clearRequests();

    Finger(cell->m_downpicBtn()).tap(cell->m_downpicBtn()->rect().center());
    EXPECT_TRUE(cell->m_downpicBtn()->isHidden());  // at once
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !LQNetworking::hasPendingLoad(picture); }));
    // One request for the deal's 300x300 picture, which the row then shows at that size.
    EXPECT_EQ(picture->image().size(), QSize(300, 300));
    EXPECT_EQ(requestsTo("img/deal_hd1002_300x300.png").size(), 1);
    EXPECT_TRUE(cell->m_downpicBtn()->isHidden());
}

TEST_F(HomeScreenTest, SoldOutDealIsRefusedWithoutACartRequest) {
    // hd1009 is the fixture's sold-out deal, and it is refused from the row before any cart
    // request is sent.
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1009")});
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), QStringLiteral("该商品已抢光"));
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

// The product has already flown to the cart: a refusal must say why.
TEST_F(HomeScreenTest, ACartThatRefusesSaysWhyAndKeepsTheBadge) {
    const int badgeBefore = badge();
    // The cart answers 200, but with the result failed and the server's message.
    m_server.script("cart/add.json",
                    ScriptedReply{200, envelope(QJsonObject{{"result", "failed"}}, "每人限购5件")});
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), "每人限购5件");
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);  // said once
    EXPECT_TRUE(waitIdle());
    // A refused add does not raise the badge.
    EXPECT_EQ(badge(), badgeBefore);
}

namespace {

// serverNow is the server time the rule measures against, and alert is the refusal expected.
struct KillCase {
    const char *name;
    double serverNow;
    QString alert;  // empty: goes into the cart
};

class HomeSecondKillTest : public HomeScreenTest, public testing::WithParamInterface<KillCase> {};

}  // namespace

TEST_P(HomeSecondKillTest, WindowDecidesAgainstTheServerClock) {
    // hd1004 sells from 1797069600 to 1797076800.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(GetParam().serverNow));
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1004")});
    if (GetParam().alert.isEmpty()) {
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
        EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU2004,hd1004,1");
    } else {
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(alertMessage(), GetParam().alert);
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Window, HomeSecondKillTest,
                         testing::Values(KillCase{"before", 1797069590, QStringLiteral("秒杀未开始")},
                                         KillCase{"during", 1797070000, QString()},
                                         KillCase{"after", 1797076810, QStringLiteral("秒杀已结束")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, SeveralSizesOpenThePickerAndTheChoiceGoesIntoTheCart) {
    // The detail fixture keeps everything but its sizes: there are three, of which 50ml has no
    // stock.
    QJsonObject detail = QJsonDocument::fromJson(*m_server.fixture("deal/detail.hd1002.json")).object();
    QJsonObject data = detail.value("data").toObject();
    data.insert("size", QJsonArray{QJsonObject{{"name", "30ml"}, {"sku", "S30"}, {"has_stock", "1"}},
                                   QJsonObject{{"name", "50ml"}, {"sku", "S50"}, {"has_stock", "0"}},
                                   QJsonObject{{"name", "100ml"}, {"sku", "S100"}, {"has_stock", "1"}}});
    m_detail = envelope(data);
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    // Several sizes in stock open the size picker instead of adding to the cart.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return home()->sizePicker() != nullptr; }));
    LanqiCommonPickerView *picker = home()->sizePicker();
    EXPECT_EQ(View::tag(picker), LanQiLimitBuyViewController::kSizePickerTag);
    // Only the two sizes in stock are offered: 30ml on row 0 and 100ml on row 1.
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 2);
    TestSupport::processEvents(400);
    TestSupport::saveScreenshot(m_window.get(), "home_size_picker");
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());

    picker->m_pickerView()->selectRow(1, 0);
    // The wheel is moved and its delegate call is made by hand, as a shopper's spin would do,
    // before OK confirms.
    picker->pickerViewDidSelectRow(picker->m_pickerView(), 1, 0);
    picker->doPickOK();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    // Row 1 is 100ml, so its SKU S100 goes into the cart.
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "S100,hd1002,1");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return badge() == 6; }));
}

TEST_F(HomeScreenTest, ClosedBottomStripStaysClosedAcrossReloads) {
    ASSERT_TRUE(home()->m_bottomAdView());
    // Closing the strip removes its view at once.
    home()->btn_off_bottomAd();
    TestSupport::processEvents();
    EXPECT_FALSE(home()->m_bottomAdView());
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    // The reload brings the same advertisement back, and the closed strip is not shown again.
    EXPECT_FALSE(home()->m_bottomAdView());
}

TEST_F(HomeScreenTest, FocusTapOpensTheEntryThePictureShows) {
    QJsonObject data = answerData();
    QJsonObject ads = data.value("ads").toObject();
    QJsonArray focus = ads.value("focus_image").toArray();
    // The banner skips this entry, so index 1 below still means the fixture's second picture.
    focus.prepend(QJsonObject{{"category", "deal"}, {"link", "no_picture"}});  // skipped by the banner
    ads.insert("focus_image", focus);
    data.insert("ads", ads);
    ASSERT_TRUE(reloadWith(data));
    ASSERT_EQ(home()->advertisementfocustView()->activitys().size(), 3);

    home()->selectFocusImageItemAtIndex(1);  // the second picture: the "rose_season" mall entry
    TestSupport::processEvents();
    auto *opened = qobject_cast<LanQiPeriodSaleViewController *>(tab(0)->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->m_adLabel(), "rose_season");
    // The mall entry opens with its label and a list type of 1.
    EXPECT_EQ(opened->m_listType(), 1);
}

// An answer without advertisements or focus images has no banner: no empty grey box heads the
// list, the grid (when there is one) starts at the top, and without advertisements a press at
// the top of the list opens the first deal.
TEST_F(HomeScreenTest, AnAnswerWithoutFocusImagesLeavesNoEmptyBoxAtTheTop) {
    // what names the case in traces and screenshots. focus is the focus list to put into the
    // answer, where Undefined removes just that key. header is the expected header height.
    struct Case {
        const char *what;
        std::optional<QJsonValue> focus;  // none: no "ads" at all
        qreal header;
    };
    // The header is the grid's 160 without focus pictures, 134 more with them, and 0 without any
    // advertisements.
    const Case cases[] = {{"no ads", std::nullopt, 0},
                          {"no focus images", QJsonValue(QJsonValue::Undefined), 160},
                          {"an empty focus list", QJsonArray{}, 160},
                          {"focus images", answerData().value("ads").toObject().value("focus_image"), 134 + 160}};
    const QSize screenSize = DeviceInfo::current().screenSize;
    struct ScreenBack {
        QSize size;
        // Restores the screen size when the test ends, however it ends.
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screenSize};
    for (const int height : {568, 480}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(height));
            // Relaunches only when the height changes, so the screen is built at the new size.
            if (DeviceInfo::current().screenSize.height() != height) {
                DeviceInfo::current().screenSize = QSize(320, height);
                launch();
                m_window->show();
                ASSERT_TRUE(TestSupport::waitUntil([this] { return home() && home()->isRequestSuccess() && !home()->isRequestingHome(); }));
            }
            QJsonObject data = answerData();
            if (!c.focus) {
                data.remove("ads");
            } else {
                QJsonObject ads = data.value("ads").toObject();
                if (c.focus->isUndefined()) ads.remove("focus_image");
                else ads.insert("focus_image", *c.focus);
                data.insert("ads", ads);
            }
            ASSERT_TRUE(reloadWith(data));
            TableView *table = home()->m_tableView();
            table->setContentOffset(QPointF(0, 0));
            TestSupport::processEvents();
            // A banner is present exactly when the header is taller than the grid alone.
            const bool banner = c.header > 160;
            EXPECT_EQ(home()->advertisementfocustView() != nullptr, banner);
            ASSERT_TRUE(table->tableHeaderView());
            EXPECT_EQ(View::frame(table->tableHeaderView()).height(), c.header);
            if (home()->metroView()) {
                // The grid sits under the 134-point banner, or at the very top without one.
                EXPECT_EQ(View::frame(home()->metroView()).top(), banner ? 134 : 0);
            }
            // The first row begins right under the header, whatever its height.
            EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).top(), c.header);
            TestSupport::saveScreenshot(m_window.get(),
                                        QStringLiteral("home_top_%1_%2").arg(QString::fromLatin1(c.what).replace(' ', '_')).arg(height));
            if (!c.focus) {
                ASSERT_EQ(home()->m_barAdsNumber(), 0);
                // Without advertisements there are no bar rows, so a tap 20 points down lands on
                // the first deal and opens its detail.
                Finger(table).tap(QPoint(160, 20));
                auto *detail = dynamic_cast<PlaceholderViewController *>(waitForTop("LanQiProductDetailViewController"));
                ASSERT_TRUE(detail);
                EXPECT_EQ(detail->values().value("hashId").toString(), shownIds().first());
                // Back to the home list before the next case.
                tab(0)->popToRootViewController(false);
                TestSupport::processEvents();
            }
        }
    }
}

TEST_F(HomeScreenTest, RatingPromptAfterAnHourOfUseOnce) {
    UserDefaults &defaults = UserDefaults::standard();
    // Starts from a prompt never shown, then crosses the same 3600 s threshold the rules test
    // checks.
    defaults.setValue("appShowEvaluateView", false);
    defaults.setValue("appUseTime", 3599.0);
    home()->ifShowAppEvaluateView();
    EXPECT_FALSE(home()->appEvaluateAlertView());
    defaults.setValue("appUseTime", 3600.0);
    home()->ifShowAppEvaluateView();
    ASSERT_TRUE(home()->appEvaluateAlertView());
    // Showing the prompt records it, so the rule refuses it afterwards.
    EXPECT_TRUE(defaults.boolean("appShowEvaluateView"));
    TestSupport::processEvents(600);
    TestSupport::saveScreenshot(m_window.get(), "home_rating_prompt");
    home()->appEvaluateAlertView()->cancelEvaluateButtonEvent();
}

TEST_F(HomeScreenTest, LaunchCoverIsAdoptedOnceDownloadedAndRemovedWhenNoneIsNamed) {
    UserDefaults &defaults = UserDefaults::standard();
    const QString cover = m_server.origin() + "/img/front_cover_640x1136.png";
    // The answer loaded in SetUp names the cover; the wait is for its download into the image
    // cache.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return HJImageUtility::isCached(cover); }));
    EXPECT_FALSE(defaults.boolean("FrontCoverSave"));  // the first answer only downloads it
    // A second answer naming the same cover adopts it: the address is stored, the save flag is set
    // and the file is written.
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_EQ(defaults.string("FrontCover"), cover);
    EXPECT_TRUE(defaults.boolean("FrontCoverSave"));
    EXPECT_TRUE(QFile::exists(LanQiLimitBuyViewController::frontCoverFile()));

    home()->handleFrontCover("abc");  // a short text keeps a stored cover only when none is stored
    // Both the stored cover's address and its file are removed.
    EXPECT_FALSE(defaults.contains("FrontCover"));
    EXPECT_FALSE(QFile::exists(LanQiLimitBuyViewController::frontCoverFile()));
    home()->handleFrontCover("");
    // An empty name clears the save flag.
    EXPECT_FALSE(defaults.boolean("FrontCoverSave"));
}

TEST_F(HomeScreenTest, MagicWandMenuPassesTheLoginGate) {
    home()->showMagicMenuView();
    ASSERT_TRUE(home()->magicMenuView());
    auto *menu = qobject_cast<MagicMenuItemSelectView *>(home()->magicMenuView()->contentView());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->magicView() != nullptr, home()->is_showBox());  // the box entry only while it is open
    home()->showDealsSortView();      // one popover at a time
    EXPECT_FALSE(home()->dealSortView());
    // The QR code entry asks for a login first. LoginDriver logs in on the login screen shown,
    // after which the scanner screen is pushed.
    menu->qrCodeTapped();
    TestSupport::processEvents();
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        auto *top = dynamic_cast<PlaceholderViewController *>(tab(0)->topViewController());
        return top && top->className() == "LQZxingViewController";
    }));
}

// ---- The category strip and filtering

namespace {

class HomeCategoryStripTest : public HomeScreenTest {
protected:
    void SetUp() override {
        HomeScreenTest::SetUp();
        // A fatal failure in the base setup leaves no home screen to build the strip on.
        if (HasFatalFailure()) return;
        // The rows the layout's strip would be given: the answer's three lists.
        home()->categoryView()->scrollViewWidth(home()->homecCategoriesArray(), 0, 0);
    }
    LQCategoryRowView *row(int list) const { return home()->categoryView()->rowView(list); }
    void tapEntry(int list, int entry) const {
        // Entries are tagged with their position in the list, so entry is a position, not an id.
        row(list)->buttonWithTag(entry)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    }
    // The entries of a row that show the highlight.
    QList<int> highlighted(int list) const {
        QList<int> out;
        for (Button *button : row(list)->buttons())
            if (LQCategoryRowView::isHighlighted(button)) out << View::tag(button);
        return out;
    }
    static QString categoryOf(const LQ_HomeDealItemData &deal) { return deal.category_id(); }
};

}  // namespace

TEST_F(HomeCategoryStripTest, AChoiceFiltersTheListAndMovesTheHighlight) {
    ASSERT_EQ(home()->homecCategoriesArray().size(), 3);
    // At the start, each list highlights its entry 0.
    EXPECT_EQ(highlighted(0), QList<int>({0}));

    // Brand 3 (雪肌坊) has only an app-first deal: the groups are empty and the shopper is told,
    // though the app-first deals still lead the list.
    tapEntry(0, 3);
    // Choosing in one list highlights that entry and puts the other two lists back at 0.
    EXPECT_EQ(highlighted(0), QList<int>({3}));
    EXPECT_EQ(highlighted(1), QList<int>({0}));
    EXPECT_EQ(highlighted(2), QList<int>({0}));
    EXPECT_EQ(shownIds(), QStringList({"hd1001", "hd1003"}));
    EXPECT_EQ(alertMessage(), QStringLiteral("该分类暂时没有商品，您可以看看其它类别的商品!"));
    EXPECT_TRUE(AlertView::topAlert()->title().isEmpty());
    // The button shows the brand's name with a count of 0; the app-first deals are not counted.
    EXPECT_EQ(home()->categoryButton()->title(), QStringLiteral("雪肌坊[0]"));
    // Closes the empty-category alert before the next choice.
    AlertView::topAlert()->pressButton(0);

    // A category after a brand: the brand goes back to "all".
    tapEntry(1, 5);  // 面膜, id 15
    EXPECT_EQ(highlighted(0), QList<int>({0}));
    EXPECT_EQ(highlighted(1), QList<int>({5}));
    EXPECT_EQ(highlighted(2), QList<int>({0}));
    // mid(2) skips the two app-first deals that lead the filtered list.
    EXPECT_EQ(shownIds().mid(2), QStringList({"hd1010"}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    const QString title = home()->categoryButton()->title();
    EXPECT_EQ(title, QStringLiteral("面膜[1]"));
    // The button is as wide as its bold 18-point title plus 40, centred on the 320-point screen,
    // at y 6 and 32 high.
    const qreal w = TextMeasure::sizeWithFont(title, Fonts::boldSystem(18)).width();
    EXPECT_EQ(View::frame(home()->categoryButton()), QRectF((320 - (w + 40)) / 2, 6, w + 40, 32));

    // The entry already chosen changes nothing.
    const QStringList before = shownIds();
    tapEntry(1, 5);
    EXPECT_EQ(shownIds(), before);
    EXPECT_EQ(highlighted(1), QList<int>({5}));
    // The remembered last entry is still 5.
    EXPECT_EQ(home()->lastButtonTag(), 5);

    // "All" of a list shows every deal again.
    tapEntry(1, 0);
    EXPECT_EQ(shownIds().size(), 12);
    // The count of 10 leaves out the two app-first deals among the 12 shown.
    EXPECT_EQ(home()->categoryButton()->title(), QStringLiteral("全部[10]"));
}

TEST_F(HomeCategoryStripTest, AChoiceKeepsTheCurrentSort) {
    // Price ascending is chosen before the filter, and the filtered list comes out in that order.
    home()->filterItemBeSeleted(DealsSortItemSelectedView::sortItems(0).at(1));  // 价格最低
    tapEntry(2, 1);  // 补水保湿: hd1002 79.00, hd1010 59.00, hd1011 49.00 besides an app-first deal
    EXPECT_EQ(shownIds().mid(2), QStringList({"hd1011", "hd1010", "hd1002"}));
}

TEST_F(HomeCategoryStripTest, TheChoiceOutlivesReloadsAndMissingListsMeanAll) {
    tapEntry(1, 5);  // 面膜
    QJsonObject data = answerData();
    // Without filter_data the answer gives no entry, so the whole list shows while the chosen list
    // and entry stay remembered.
    data.remove("filter_data");
    ASSERT_TRUE(reloadWith(data));
    EXPECT_EQ(shownIds().size(), 12);
    // The 10 are the on-sale and sold-out groups: the 12 shown, less the two app-first deals.
    EXPECT_TRUE(home()->groups().sale.size() + home()->groups().saleOut.size() == 10);
    EXPECT_EQ(home()->arrayTag(), 1);
    EXPECT_EQ(home()->buttonTag(), 5);
    ASSERT_TRUE(reloadWith());
    // An answer that has the lists again applies the remembered choice.
    EXPECT_EQ(shownIds().mid(2), QStringList({"hd1010"}));

    // Another province starts again from all brands.
    NotificationCenter::defaultCenter().post("changeCity");
    // The changeCity notification puts both remembered positions back to 0.
    EXPECT_EQ(home()->arrayTag(), 0);
    EXPECT_EQ(home()->buttonTag(), 0);
    ASSERT_TRUE(reloadWith());
    EXPECT_EQ(shownIds().size(), 12);
}

TEST_F(HomeCategoryStripTest, OpeningAndClosingMoveTheListByTheStrip) {
    TableView *table = home()->m_tableView();
    const QRectF start = View::frame(table);
    home()->categoryButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(home()->isCategoryViewShown());
    // The strip is 115 points high and pushes the table down by as much.
    EXPECT_EQ(View::frame(table), start.translated(0, 115));
    EXPECT_EQ(View::frame(home()->categoryView()), QRectF(0, 0, 320, 115));
    EXPECT_TRUE(home()->touchCatcher()->isVisible());
    TestSupport::saveScreenshot(m_window.get(), "home_category_strip");

    // A touch below the strip closes it.
    Finger(home()).tap(QPoint(160, 200));
    // The tap at y 200 falls below the strip and closes it.
    EXPECT_FALSE(home()->isCategoryViewShown());
    EXPECT_EQ(View::frame(table), start);
    // Once closed, the strip waits just above the screen at y -115 and is hidden.
    EXPECT_EQ(View::frame(home()->categoryView()), QRectF(0, -115, 320, 115));
    EXPECT_FALSE(home()->categoryView()->isVisible());
}

TEST_F(HomeCategoryStripTest, ARepeatedSearchPanelChoiceChangesNothing) {
    FilterItemData item;
    item.setFilterType("brands");
    item.setItemID(QStringLiteral("102"));
    item.setName(QStringLiteral("花间集"));
    const QStringList before = shownIds();
    // The first search-panel choice only sets the title; the list keeps its deals.
    home()->selectFilterItem(item);
    EXPECT_EQ(home()->titleName(), QStringLiteral("花间集"));
    EXPECT_EQ(shownIds(), before);  // only remembered

    tapEntry(1, 5);
    // Repeated after a strip choice, it leaves the title at the category's name and the
    // last-chosen positions at 0.
    home()->selectFilterItem(item);
    EXPECT_EQ(home()->titleName(), QStringLiteral("面膜"));
    EXPECT_EQ(home()->lastArrayTag(), 0);
    EXPECT_EQ(home()->lastButtonTag(), 0);
}

TEST_F(HomeScreenTest, SideMovementComesBackAtATouch) {
    QWidget *nav = tab(0);
    const QRectF start = View::frame(nav);
    home()->moveToLeftSide();
    // Moving left slides the whole home tab 290 points and lays a cover over the key window.
    EXPECT_EQ(View::frame(nav), start.translated(-290, 0));
    auto *cover = qobject_cast<Control *>(
        View::viewWithTag(Window::keyWindow(), LanQiLimitBuyViewController::kSideCoverTag));
    ASSERT_TRUE(cover);
    // A touch down on the cover brings the tab back and removes the cover.
    cover->sendActionsForControlEvents(ControlEvent::TouchDown);
    EXPECT_EQ(View::frame(nav), start);
    EXPECT_FALSE(
        View::viewWithTag(Window::keyWindow(), LanQiLimitBuyViewController::kSideCoverTag));
    home()->moveToRightSide();
    EXPECT_EQ(View::frame(nav), start.translated(290, 0));
    // Leaves the tab where it started before teardown.
    home()->restoreViewLocation();
}

// ---- The duties of the view load

TEST_F(HomeScreenTest, ViewLoadSendsTheLaunchLogAndChecksForAnUpdate) {
    // The view load sends the launch log, marking sendlog, and starts the update check. Each
    // request is sent exactly once, with launch_times 1.
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        return UserDefaults::standard().string("sendlog") == "1" &&
               !requestsTo("account/check_for_update.json").isEmpty();
    }));
    ASSERT_EQ(requestsTo("tracker/launch.json").size(), 1);
    EXPECT_EQ(requestsTo("tracker/launch.json").first().field("launch_times"), "1");
    EXPECT_EQ(requestsTo("account/check_for_update.json").size(), 1);
}

TEST_F(HomeScreenTest, OptionalUpdateIsOfferedUntilPutOff) {
    ASSERT_TRUE(versionCheckDone());
    ScriptedReply offer{200, envelope(QJsonObject{{"has_update", "1"},
                                                  {"force_update", "0"},
                                                  {"url", m_server.origin() + "/download/lanqi.html"},
                                                  {"text", "1. 新增魔盒扫码抽奖\n2. 修复已知问题"}})};
    // Without -1, a scripted reply answers one check only.
    offer.times = -1;  // every check
    m_server.script("account/check_for_update.json", offer);
    // Removes the postponement made in SetUp, so the offer can show.
    UserDefaults::standard().remove("upverdate");
    home()->checkUpdate();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView *alert = AlertView::topAlert();
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("以后再说"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("立即升级"));
    EXPECT_TRUE(alert->message().startsWith(QStringLiteral("1. 新增魔盒扫码抽奖")));
    const QString address = m_server.origin() + "/download/lanqi.html";
    // The offered address is kept on the app for the upgrade button.
    EXPECT_EQ(m_app->updateAppURL(), address);
    // The first button postpones the offer and stores upverdate.
    alert->pressButton(0);
    EXPECT_TRUE(UserDefaults::standard().contains("upverdate"));

    // Within two days the next check shows nothing.
    const int checks = int(requestsTo("account/check_for_update.json").size());
    home()->checkUpdate();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return requestsTo("account/check_for_update.json").size() > checks &&
               !m_app->lifecycle()->updateAction()->isRequesting();
    }));
    // Gives any alert a chance to appear before the check that none did.
    TestSupport::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    UserDefaults::standard().remove("upverdate");
    home()->checkUpdate();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    // The upgrade button hands the address to the outside opener.
    AlertView::topAlert()->pressButton(1);
    ASSERT_FALSE(m_partners.opener->opened.isEmpty());
    EXPECT_EQ(m_partners.opener->opened.last().toString(), address);
}

TEST_F(HomeScreenTest, CompulsoryUpdateOpensTheAddressAndEnds) {
    ASSERT_TRUE(versionCheckDone());
    m_server.script("account/check_for_update.json",
                    ScriptedReply{200, envelope(QJsonObject{{"has_update", "1"},
                                                            {"force_update", "1"},
                                                            {"url", "https://example.com/lanqi"},
                                                            {"text", "必须升级"}})});
    bool ended = false;
    // exitProcess is replaced by a flag, so pressing the button does not end the test run.
    m_app->lifecycle()->exitProcess = [&ended] { ended = true; };
    home()->checkUpdate();
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
    AlertView *alert = AlertView::topAlert();
    // A forced update has a single button, so the alert cannot be put off.
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("立即升级"));
    EXPECT_EQ(alert->message(), QStringLiteral("必须升级"));
    alert->pressButton(0);
    // Pressing the button both ends the program and opens the address.
    EXPECT_TRUE(ended);
    ASSERT_FALSE(m_partners.opener->opened.isEmpty());
    EXPECT_EQ(m_partners.opener->opened.last().toString(), "https://example.com/lanqi");
}

// An address that is no web page of the right kind is never handed to the desktop; the alert
// still says what the update is, and a forced one still ends the program.
TEST_F(HomeScreenTest, AnUpdateAddressOfTheWrongKindIsNotOpened) {
    ASSERT_TRUE(versionCheckDone());
    bool ended = false;
    m_app->lifecycle()->exitProcess = [&ended] { ended = true; };
    // A file address, a custom scheme and an http address are each refused. The alert and the
    // forced end still go ahead.
    for (const char *url : {"file:///etc/passwd", "lanqi-update://install", "http://example.com/lanqi"}) {
        SCOPED_TRACE(url);
        ended = false;
        // Cleared on each pass, so the check below sees only this pass's URLs.
        m_partners.opener->opened.clear();
        m_server.script("account/check_for_update.json",
                        ScriptedReply{200, envelope(QJsonObject{{"has_update", "1"},
                                                                {"force_update", "1"},
                                                                {"url", url},
                                                                {"text", "必须升级"}})});
        home()->checkUpdate();
        ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->message(), QStringLiteral("必须升级"));
        AlertView::topAlert()->pressButton(0);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(m_partners.opener->opened.isEmpty());
        // Lets the closed alert go away before the next pass.
        TestSupport::processEvents();
    }
}

// ---- The row button's other roads

TEST_F(HomeScreenTest, WhileWeChatWaitsTheRowButtonAnswersWithTheDeal) {
    // The app id must be registered before WeChat's request URL is accepted.
    ASSERT_TRUE(WeChatApi::registerApp(QStringLiteral("wxhometest")));
    // Opening WeChat's get-message request puts the app into the waiting state that m_getWXmes
    // reports as 1.
    m_app->applicationOpenURL(PartnerReturns::weChatGetMessageRequest("wxhometest").toString(),
                              "com.tencent.xin");
    ASSERT_EQ(m_app->m_getWXmes(), 1);
    LanQi_ProductListTabelCell *cell = cellOf("hd1002");
    ASSERT_TRUE(cell);
    // While the app waits, the row button offers sharing instead of the cart.
    EXPECT_EQ(cell->m_btn_remind()->title(), QStringLiteral("分享"));
    TestSupport::saveScreenshot(m_window.get(), "home_wechat_share");

    // The tap answers WeChat with the deal as a web page, through the outside opener, without
    // fetching the deal's detail.
    cell->m_btn_remind()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    ASSERT_FALSE(m_partners.opener->opened.isEmpty());
    const QUrl sent = m_partners.opener->opened.last();
    EXPECT_TRUE(sent.toString().startsWith("weixin://app/wxhometest/sendresp/"));
    const auto message = WeChatApi::decodeRequestUrl(sent);
    ASSERT_TRUE(message);
    // The title carries the deal's price, 79.00.
    EXPECT_EQ(message->message.title, QStringLiteral("仅售79.00,这个超赞的→_→ "));
    EXPECT_FALSE(
        message->message.thumbData.isEmpty());  // the deal has no picture of its own: the stand-in
    const auto *page = std::get_if<WeChatWebPageObject>(&message->message.mediaObject);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->webpageUrl.contains("hash_id=hd1002"));
    // Answering ends the wait.
    EXPECT_EQ(m_app->m_getWXmes(), 0);
    EXPECT_TRUE(requestsTo("deal/detail.json").isEmpty());
    // The wait is over: the rows offer the cart again.
    EXPECT_TRUE(cellOf("hd1002")->m_btn_remind()->title().isEmpty());
}

TEST_F(HomeScreenTest, LotteryDealOpensTheJoinScreenBehindTheLoginGate) {
    QJsonObject data = answerData();
    QJsonArray rows = data.value("rows").toArray();
    for (int i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        // Makes hd1002 a lottery deal.
        if (row.value("hash_id") == "hd1002") row.insert("category", "lottery_custom");
        rows.replace(i, row);
    }
    data.insert("rows", rows);
    ASSERT_TRUE(reloadWith(data));
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    TestSupport::processEvents();
    // The lottery road asks for a login first.
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    auto *joined = dynamic_cast<PlaceholderViewController *>(
        waitForTop("LanQiLotteryPayCenterViewController"));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->values().value("hash_id").toString(), "hd1002");
    // The stored current index is the deal's position in the list: its row less the bar
    // advertisement rows.
    EXPECT_EQ(CurHashidIndex::getCurHashidIndex(),
              rowOf("hd1002") - home()->m_barAdsNumber());
    // The lottery road asks for no detail.
    EXPECT_TRUE(requestsTo("deal/detail.json").isEmpty());
}
