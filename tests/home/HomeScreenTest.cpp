#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/HJImageUtility.h"
#include "api/LQNetworkingImageView.h"
#include <QFile>
#include "foundation/LanQiStatusUtility.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "sandbox/SandboxServer.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ShellTestSupport.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/ImageView.h"
#include "ui/PickerView.h"
#include "ui/Popover.h"

namespace {
QByteArray envelope(const QJsonValue &data) {
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}
}  // namespace

class HomeScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        HomeScreens::registerScreens();
        ASSERT_NE(m_server.start(), 0);
        // The deal's detail by its hash id, as the shop answers it.
        m_server.handle("deal/detail.json", [this](const SandboxRequest &request) {
            if (m_detail) return SandboxReply{200, *m_detail};
            const auto body = m_server.fixture("deal/detail." + request.field("hash_id") + ".json");
            return body ? SandboxReply{200, *body} : SandboxReply{200, envelope(QJsonValue::Null)};
        });
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        launch();
        m_window->show();
        ASSERT_TRUE(home());
        ASSERT_TRUE(TestSupport::waitUntil([this] { return home()->isRequestSuccess() && !home()->isRequestingHome(); }));
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
    void TearDown() override {
        for (Popover *popover : Popover::visiblePopovers()) popover->dismiss(false);
        ShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiLimitBuyViewController");
        m_server.stop();
    }

    LanQiLimitBuyViewController *home() const {
        return dynamic_cast<LanQiLimitBuyViewController *>(tab(0)->viewControllers().value(0));
    }
    QStringList shownIds() const {
        QStringList out;
        for (const auto &deal : home()->m_homeDealArray()) out << deal.hash_id();
        return out;
    }
    int rowOf(const QString &hashId) const { return home()->m_barAdsNumber() + int(shownIds().indexOf(hashId)); }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    int badge() const { return tabs()->m_badgeView()->badgeValue(); }
    bool waitIdle() {
        return TestSupport::waitUntil([this] { return home()->g_loadingViewRetainCount() == 0; });
    }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }

    SandboxServer m_server;
    std::optional<QByteArray> m_detail;
};

TEST_F(HomeScreenTest, ShowsTheSandboxDealsWithPicturesHeaderAndBadge) {
    LanQiLimitBuyViewController *screen = home();
    const SandboxRequest sent = requestsTo("deal/home_deals_v2.json").first();
    EXPECT_EQ(sent.field("page"), "1");
    EXPECT_EQ(sent.field("rows_per_page"), "1000");

    EXPECT_EQ(screen->m_homeDealArray().size(), 12);
    EXPECT_EQ(shownIds().last(), "hd1009");  // sold out comes last
    EXPECT_EQ(screen->m_barAdsNumber(), 1);
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(0), 13);
    EXPECT_EQ(badge(), 4);
    EXPECT_EQ(screen->advertisementfocustView()->activitys().size(), 3);
    ASSERT_TRUE(screen->metroView());
    EXPECT_EQ(screen->metroView()->tiles().size(), 3);
    EXPECT_EQ(View::frame(screen->m_tableView()->tableHeaderView()).height(), 134 + 160);
    ASSERT_TRUE(screen->m_bottomAdView());
    EXPECT_TRUE(screen->m_bottomAdView()->isVisible());

    // Pictures arrive for the rows in view.
    const auto visible = screen->m_tableView()->visibleCells();
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (TableViewCell *cell : screen->m_tableView()->visibleCells())
            if (auto *deal = dynamic_cast<LanQi_HomeDealCell *>(cell))
                if (LQNetworking::hasPendingLoad(deal->m_imageview_info())) return false;
        return true;
    }));
    TestSupport::processEvents(700);
    TestSupport::saveScreenshot(m_window.get(), "home_loaded");
}

TEST_F(HomeScreenTest, FirstOpenShowsAppFirstDealsOnTop) {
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
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome(); }));
    EXPECT_EQ(shownIds(), before);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(HomeScreenTest, FailureWithoutCacheAlertsAndAllowsTheNextReload) {
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    m_server.script("deal/home_deals_v2.json", ScriptedReply{500, "{}"});
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_TRUE(alertMessage().startsWith(QStringLiteral("当前网络异常，请稍后刷新!"))) << alertMessage().toStdString();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_FALSE(home()->isRequestingHome());
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return shownIds().size() == 12; }));
}

TEST_F(HomeScreenTest, PullToRefreshKeepsTheListUntilTheAnswer) {
    TableView *table = home()->m_tableView();
    const int requests = int(requestsTo("deal/home_deals_v2.json").size());
    table->beginDragging();
    table->dragToOffset(QPointF(0, -120));
    table->endDragging();
    EXPECT_TRUE(home()->isReloading());
    EXPECT_EQ(shownIds().size(), 12);  // the old list stays while loading
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isReloading(); }));
    EXPECT_EQ(int(requestsTo("deal/home_deals_v2.json").size()), requests + 1);
    EXPECT_EQ(shownIds().size(), 12);
}

TEST_F(HomeScreenTest, SortPopoverReordersTheDealsOnSale) {
    home()->showDealsSortView();  // the sort button's action
    TestSupport::processEvents();
    ASSERT_TRUE(home()->dealSortView());
    auto *content = qobject_cast<HomeSortItemSelectedView *>(home()->dealSortView()->contentView());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rowButtons().size(), 5);
    TestSupport::saveScreenshot(m_window.get(), "home_sort_popover");

    // The magic wand does nothing while the sort popover is open.
    home()->showMagicMenuView();
    EXPECT_FALSE(home()->magicMenuView());

    content->selectRow(1);  // 价格最低
    EXPECT_EQ(home()->m_int_sorttype(), 5);
    QList<float> prices;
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
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU2002,hd1002,1");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return badge() == 5; }));
    EXPECT_TRUE(waitIdle());
}

TEST_F(HomeScreenTest, SoldOutDealIsRefusedWithoutACartRequest) {
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1009")});
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), QStringLiteral("该商品已抢光"));
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

struct KillCase {
    const char *name;
    double serverNow;
    QString alert;  // empty: goes into the cart
};

class HomeSecondKillTest : public HomeScreenTest, public testing::WithParamInterface<KillCase> {};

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
    QJsonObject detail = QJsonDocument::fromJson(*m_server.fixture("deal/detail.hd1002.json")).object();
    QJsonObject data = detail.value("data").toObject();
    data.insert("size", QJsonArray{QJsonObject{{"name", "30ml"}, {"sku", "S30"}, {"has_stock", "1"}},
                                   QJsonObject{{"name", "50ml"}, {"sku", "S50"}, {"has_stock", "0"}},
                                   QJsonObject{{"name", "100ml"}, {"sku", "S100"}, {"has_stock", "1"}}});
    m_detail = envelope(data);
    home()->buyButtonClickedWithIndexPath(IndexPath{0, rowOf("hd1002")});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return home()->sizePicker() != nullptr; }));
    LanqiCommonPickerView *picker = home()->sizePicker();
    EXPECT_EQ(View::tag(picker), LanQiLimitBuyViewController::kSizePickerTag);
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 2);
    TestSupport::processEvents(400);
    TestSupport::saveScreenshot(m_window.get(), "home_size_picker");
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());

    picker->m_pickerView()->selectRow(1, 0);
    picker->pickerViewDidSelectRow(picker->m_pickerView(), 1, 0);
    picker->doPickOK();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "S100,hd1002,1");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return badge() == 5; }));
}

TEST_F(HomeScreenTest, ClosedBottomStripStaysClosedAcrossReloads) {
    ASSERT_TRUE(home()->m_bottomAdView());
    home()->btn_off_bottomAd();
    TestSupport::processEvents();
    EXPECT_FALSE(home()->m_bottomAdView());
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_FALSE(home()->m_bottomAdView());
}

TEST_F(HomeScreenTest, FocusTapOpensTheEntryThePictureShows) {
    QJsonObject answer = QJsonDocument::fromJson(*m_server.fixture("deal/home_deals_v2.json")).object();
    QJsonObject data = answer.value("data").toObject();
    QJsonObject ads = data.value("ads").toObject();
    QJsonArray focus = ads.value("focus_image").toArray();
    focus.prepend(QJsonObject{{"category", "deal"}, {"link", "no_picture"}});  // skipped by the banner
    ads.insert("focus_image", focus);
    data.insert("ads", ads);
    m_server.script("deal/home_deals_v2.json", ScriptedReply{200, envelope(data)});
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    ASSERT_EQ(home()->advertisementfocustView()->activitys().size(), 3);

    home()->selectFocusImageItemAtIndex(1);  // the second picture: the "rose_season" mall entry
    TestSupport::processEvents();
    auto *opened = dynamic_cast<PlaceholderViewController *>(tab(0)->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->className(), "LanQiPeriodSaleViewController");
    EXPECT_EQ(opened->values().value("label").toString(), "rose_season");
    EXPECT_EQ(opened->values().value("type").toInt(), 1);
}

TEST_F(HomeScreenTest, RatingPromptAfterAnHourOfUseOnce) {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("appShowEvaluateView", false);
    defaults.setValue("appUseTime", 3599.0);
    home()->ifShowAppEvaluateView();
    EXPECT_FALSE(home()->appEvaluateAlertView());
    defaults.setValue("appUseTime", 3600.0);
    home()->ifShowAppEvaluateView();
    ASSERT_TRUE(home()->appEvaluateAlertView());
    EXPECT_TRUE(defaults.boolean("appShowEvaluateView"));
    TestSupport::processEvents(600);
    TestSupport::saveScreenshot(m_window.get(), "home_rating_prompt");
    home()->appEvaluateAlertView()->cancelEvaluateButtonEvent();
}

TEST_F(HomeScreenTest, LaunchCoverIsAdoptedOnceDownloadedAndRemovedWhenNoneIsNamed) {
    UserDefaults &defaults = UserDefaults::standard();
    const QString cover = m_server.origin() + "/img/front_cover_300x300.png";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return HJImageUtility::isCached(cover); }));
    EXPECT_FALSE(defaults.boolean("FrontCoverSave"));  // the first answer only downloads it
    home()->doRefreshAndShowBottomAd();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !home()->isRequestingHome() && !shownIds().isEmpty(); }));
    EXPECT_EQ(defaults.string("FrontCover"), cover);
    EXPECT_TRUE(defaults.boolean("FrontCoverSave"));
    EXPECT_TRUE(QFile::exists(LanQiLimitBuyViewController::frontCoverFile()));

    home()->handleFrontCover("abc");  // a short text keeps a stored cover only when none is stored
    EXPECT_FALSE(defaults.contains("FrontCover"));
    EXPECT_FALSE(QFile::exists(LanQiLimitBuyViewController::frontCoverFile()));
    home()->handleFrontCover("");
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
    menu->qrCodeTapped();
    TestSupport::processEvents();
    PlaceholderLoginViewController *login = PlaceholderLoginViewController::lastOpened();
    ASSERT_TRUE(login);
    login->completeLogin();
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        auto *top = dynamic_cast<PlaceholderViewController *>(tab(0)->topViewController());
        return top && top->className() == "LQZxingViewController";
    }));
}
