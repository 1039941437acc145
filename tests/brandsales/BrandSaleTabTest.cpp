#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"
#include "api/LQURLCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdlib>
#include <memory>

#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountCell.h"
#include "brandsales/LQPopDiscountDetailListViewController.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/ShellHooks.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/KestrelTabBarController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "support/BadAnswers.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

// The shop launched against the sandbox with the brand-sale screens registered; tab 2 is
// opened with a finger on its tab button.
class BrandSaleTabTest : public BrandSaleShellTest {
protected:
    void tapTab(int index) { tap(tabs()->tabBar()->buttons().at(index)); }
    // Brings the card into view.
    LQPopDiscountCell *card(int row) const {
        sales()->tableView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return sales()->cellAt(row);
    }
    // Opens tab 2 and waits until its list answered.
    void openSales() {
        tapTab(2);
        ASSERT_TRUE(sales());
        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return sales()->g_loadingViewRetainCount() == 0 && !sales()->popDiscountListData().rows().isEmpty(); },
            15000));
    }
};

LQPopDiscountItemData sale(const QJsonObject &fields) { return LQPopDiscountItemData(fields); }

}  // namespace

TEST(PopDiscountCardTest, DiscountTextFollowsItsFourCases) {
    struct Case {
        const char *min, *max, *text;
    } cases[] = {{"3.5", "", "3.5折"}, {"", "8", "8折"}, {"3", "8", "3-8折"}, {"5", "5", "5-5折"}, {"", "", "暂无折扣信息"},
                 // A bound left blank or beyond the scale of ten is one the sale does not give.
                 {" ", "  ", "暂无折扣信息"}, {" 3.5 ", " ", "3.5折"}, {"55", "", "暂无折扣信息"}, {"3", "55", "3折"},
                 // A bound of 0 names no discount either.
                 {"0", "8", "8折"}, {"0", "0", "暂无折扣信息"}, {"0.0", "", "暂无折扣信息"}};
    for (const Case &c : cases)
        EXPECT_EQ(LQPopDiscountCell::discountText(QString::fromUtf8(c.min), QString::fromUtf8(c.max)),
                  QString::fromUtf8(c.text))
            << c.min << "/" << c.max;
}

TEST(PopDiscountCardTest, BadgeNewTodayWinsOverEndingSoon) {
    LQPopDiscountCell cell;
    cell.setCellData(sale({{"is_new", "1"}, {"is_end", "1"}}));
    EXPECT_EQ(cell.badgeName(), "jinrishangxian");
    EXPECT_FALSE(cell.tagImageView()->isHidden());
    cell.setCellData(sale({{"is_new", "0"}, {"is_end", "1"}}));
    EXPECT_EQ(cell.badgeName(), "jijiangxiaxian");
    cell.setCellData(sale({{"is_new", "0"}, {"is_end", "0"}}));
    EXPECT_TRUE(cell.tagImageView()->isHidden());
}

TEST(PopDiscountCardTest, TimeLeftAtTheBoundariesWithTheServerOffset) {
    VirtualClock &clock = TestSupport::useVirtualClock(1.7e9);
    // The server runs 100 s ahead of the device.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(clock.now() + 100));
    const double now = LanQiStatusUtility::getNowTime();
    struct Case {
        double left;
        const char *text;
    } cases[] = {{59, "还剩小于一分钟"},          {-3600, "还剩小于一分钟"},
                 {60, "还剩00小时01分"},          {3599, "还剩00小时59分"},
                 {3600, "还剩00天01小时00分"},    {86400, "还剩01天00小时00分"},
                 {2 * 86400 + 3 * 3600 + 4 * 60, "还剩02天03小时04分"},
                 {12 * 86400 + 5 * 60, "还剩12天00小时05分"}};
    LQPopDiscountCell cell;
    for (const Case &c : cases) {
        cell.setCellData(sale({{"end_time", QString::number(qint64(now + c.left))}}));
        EXPECT_EQ(cell.timeLabel()->text(), QString::fromUtf8(c.text)) << c.left;
    }
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(clock.now()));
}

// A sale the shop gives without an end (left out, blank or "0") counts nothing down.
TEST(PopDiscountCardTest, ASaleWithoutAnEndCountsNothingDown) {
    LQPopDiscountCell cell;
    for (const auto &[what, value] : BadAnswers::blankValues(BadAnswers::NumberKind::Time)) {
        SCOPED_TRACE(what.toStdString());
        cell.setCellData(sale({{"end_time", QString::number(qint64(LanQiStatusUtility::getNowTime()) + 7200)}}));
        ASSERT_FALSE(cell.timeLabel()->text().isEmpty());
        QJsonObject fields{{"title", "a"}};
        if (!value.isUndefined()) fields.insert("end_time", value);
        cell.setCellData(sale(fields));
        EXPECT_EQ(cell.timeLabel()->text(), "");
    }
}

TEST(PopDiscountCardTest, FilterKeepsSalesOfTheType) {
    const QList<LQPopDiscountItemData> all{sale({{"title", "a"}, {"type_id", "1"}}), sale({{"title", "b"}}),
                                           sale({{"title", "c"}, {"type_id", "2"}}),
                                           sale({{"title", "d"}, {"type_id", QJsonValue::Null}})};
    EXPECT_EQ(LQPopDiscountViewController::filterPopBrandsInArray(all, " ").size(), 4);
    const auto ones = LQPopDiscountViewController::filterPopBrandsInArray(all, "1");
    ASSERT_EQ(ones.size(), 1);
    EXPECT_EQ(ones.first().name(), "a");
    EXPECT_TRUE(LQPopDiscountViewController::filterPopBrandsInArray({}, "1").isEmpty());
}

TEST_F(BrandSaleTabTest, TabLoadsTheSalesOnceAndRowsEndTaller) {
    openSales();
    LQPopDiscountViewController *screen = sales();
    EXPECT_EQ(requestsTo("pop/home.json").size(), 1);
    const int rows = screen->tableView()->numberOfRowsInSection(0);
    ASSERT_GE(rows, 2);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {0, 0}), 190);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {0, rows - 1}), 220);
    EXPECT_TRUE(screen->tableView()->isVisible());
    LQPopDiscountCell *card = this->card(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel()->text(), screen->popDiscountListData().rows().first().name());

    // Back to tab 0 and again to tab 2: a list that holds sales is not loaded again.
    tapTab(0);
    tapTab(2);
    EXPECT_EQ(requestsTo("pop/home.json").size(), 1);
}

TEST_F(BrandSaleTabTest, FailedFirstLoadAlertsAndTheNextAppearanceAsksAgain) {
    m_server.handle("pop/home.json", [](const SandboxRequest &) {
        return SandboxReply::envelope(QJsonObject{}, "0", QStringLiteral("特卖暂不可用"));
    });
    tapTab(2);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 15000));
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
    EXPECT_TRUE(sales()->popDiscountListData().rows().isEmpty());
    EXPECT_TRUE(sales()->tableView()->isVisible());
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    tapTab(0);
    tapTab(2);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() >= 2; }, 15000));
}

// Sales whose discount bound is no sane number are all carded; the bound no answer can mean
// draws nothing of itself.
TEST_F(BrandSaleTabTest, ADiscountRangeNoAnswerCanMeanDrawsNothingAndCostsNothing) {
    const QString path = QStringLiteral("pop/home.json");
    // The fixture as the shop's handler serves it: each end ("+266400") that many seconds ahead.
    QJsonObject good = BadAnswers::fixture(path);
    QJsonArray rows = QJsonValue(good)["data"]["rows"].toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        const QString end = row.value("end_time").toString();
        if (end.startsWith(u'+')) row.insert("end_time", QString::number(qint64(Clock::current().now()) + end.mid(1).toLongLong()));
        rows.replace(i, row);
    }
    good = BadAnswers::replaced(good, {"data", "rows"}, rows).toObject();
    // One bound of each sale no answer can mean: each of the eight is carded all the same.
    const QList<std::tuple<int, const char *, QJsonValue>> bad = {
        {0, "min_discount", "abc"}, {1, "max_discount", "-12.34"}, {2, "min_discount", "1e+308"},
        {3, "max_discount", "55"},  {4, "min_discount", "-1"},     {4, "max_discount", "abc"}};
    for (const auto &[row, key, value] : bad)
        good = BadAnswers::replaced(good, {"data", "rows", QString::number(row), key}, value).toObject();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    m_server.script(path, ScriptedReply{200, BadAnswers::compact(good)});
    openSales();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    ASSERT_EQ(sales()->popDiscountListData().rows().size(), rows.size());
    QStringList ranges;
    for (const LQPopDiscountItemData &sale : sales()->popDiscountListData().rows())
        ranges << LQPopDiscountCell::discountText(sale.min_discount(), sale.max_discount());
    EXPECT_EQ(ranges.mid(0, 5), (QStringList{"6.5折", "4.2折", "暂无折扣信息", "2.9折", "暂无折扣信息"}))
        << ranges.join(u'|').toStdString();
    EXPECT_EQ(BadAnswers::impossibleTexts(sales()), QStringList());
}

// Sales that are no list end in words and draw no card; an emptied list draws none either.
// Nothing refused is kept: each visit asks again.
TEST_F(BrandSaleTabTest, UnusableSalesEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("pop/home.json");
    QList<QPair<QString, QByteArray>> answers;
    answers.append({"data null", BadAnswers::with(path, "data", QJsonValue::Null)});
    answers.append({"emptied", BadAnswers::with(path, "data/rows", QJsonArray{})});
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        const auto asked = requestsTo(path).size();
        m_server.script(path, ScriptedReply{200, body});
        tapTab(0);
        tapTab(2);
        ASSERT_TRUE(sales());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo(path).size() == asked + 1; }, 15000));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return sales()->g_loadingViewRetainCount() == 0; }, 15000));
        if (what != QLatin1String("emptied")) {
            EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        }
        EXPECT_TRUE(sales()->popDiscountListData().rows().isEmpty());
        EXPECT_EQ(sales()->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(sales()), QStringList());
    }
}

TEST_F(BrandSaleTabTest, CardTapSendsTheEventAndOpensTheSalesProducts) {
    auto made = std::make_shared<QList<QVariantMap>>();
    ScreenRegistry::registerScreen("LQPopDiscountDetailListViewController", [made](const QVariantMap &values) {
        *made << values;
        return PlaceholderScreens::make("LQPopDiscountDetailListViewController", values);
    });
    openSales();
    const qsizetype before = Analytics::current().recorded().size();
    LQPopDiscountCell *card = this->card(0);
    ASSERT_TRUE(card);
    // On the card's white strip, below the picture (whose cover may wait for a tap of its own).
    Finger(card).tap(QPoint(150, 186));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !made->isEmpty(); }));
    const LQPopDiscountItemData first = sales()->popDiscountListData().rows().first();
    EXPECT_EQ(made->first().value("partner_id").toString(), first.partner_id());
    EXPECT_EQ(made->first().value("name").toString(), first.name());
    EXPECT_TRUE(Analytics::current().recorded().mid(before).contains("event pop_number"));
}

TEST_F(BrandSaleTabTest, SearchButtonTogglesTheSidePanel) {
    openSales();
    auto *button = sales()->navigationItem()->rightBarView();
    ASSERT_TRUE(button);
    SidePanelController *deck = m_app->deckController();
    ASSERT_TRUE(deck);
    tap(button);
    EXPECT_TRUE(TestSupport::waitUntil([deck] { return deck->isRightOpen(); }));
}

// Whichever card the shopper taps, the sale's products come, with no alert.
TEST_F(BrandSaleTabTest, EveryCardOpensItsSalesProducts) {
    openSales();
    const QList<LQPopDiscountItemData> shown = sales()->popDiscountListData().rows();
    ASSERT_GE(shown.size(), 8);
    NavigationController *nav = tab(2);
    for (int row = 0; row < shown.size(); ++row) {
        LQPopDiscountCell *card = this->card(row);
        ASSERT_TRUE(card);
        Finger(card).tap(QPoint(150, 186));
        ASSERT_TRUE(TestSupport::waitUntil([nav] {
            return dynamic_cast<LQPopDiscountDetailListViewController *>(nav->topViewController()) != nullptr;
        }));
        auto *list = dynamic_cast<LQPopDiscountDetailListViewController *>(nav->topViewController());
        EXPECT_EQ(list->partner_id(), shown.at(row).partner_id());
        ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isRequesting(); }, 15000));
        EXPECT_FALSE(list->products().isEmpty()) << shown.at(row).name().toStdString();
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << shown.at(row).name().toStdString();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        nav->popViewController(false);
        ASSERT_TRUE(TestSupport::waitUntil([this, nav] { return nav->topViewController() == sales(); }));
    }
}

// Pictures off on a cellular network: the card's big picture waits under its download button;
// a tap on the button brings the sale's own picture.
TEST_F(BrandSaleTabTest, ABigPictureWaitsForItsButtonOnACellularNetwork) {
    LQNetworking::ImageMemoryCache::clear();
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    openSales();
    LQPopDiscountCell *card = this->card(0);
    ASSERT_TRUE(card);
    Button *download = card->m_downpicBtn();
    ASSERT_TRUE(download->isVisible());
    EXPECT_NE(card->bigImage()->image().size(), QSize(300, 120));
    Finger(download).tap(download->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([card] { return card->bigImage()->image().size() == QSize(300, 120); }));
    EXPECT_TRUE(download->isHidden());
}

// A sale product's detail sets the shop's server clock from its answer. The countdowns of the
// sales read after it (here on a pull of the list) still count from the server's real present,
// and the product ends when its sale does.
TEST_F(BrandSaleTabTest, AProductDetailsServerTimeLeavesTheCountdownsRight) {
    openSales();
    const auto textOf = [this](const QString &partner) {
        const QList<LQPopDiscountItemData> rows = sales()->popDiscountListData().rows();
        for (int row = 0; row < rows.size(); ++row)
            if (rows.at(row).partner_id() == partner) {
                LQPopDiscountCell *card = this->card(row);
                return card ? card->timeLabel()->text() : QString();
            }
        return QString();
    };
    const QString before = textOf("501");
    ASSERT_TRUE(before.startsWith(QStringLiteral("还剩03天0"))) << before.toStdString();

    // As the product detail does with the answer of "pop/detail.json".
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(m_server.baseUrl() + "pop/detail.json")};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = manager.post(request, QByteArray("hash_id=hp50301"));
    ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }));
    const QJsonObject detail = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
    reply->deleteLater();
    LanQiStatusUtility::setServerTimeStamp(detail.value("server_current_time"));
    struct OffsetAgain {
        ~OffsetAgain() { LanQiStatusUtility::setServerTimeStamp(QJsonValue(Clock::current().now())); }
    } offsetAgain;
    // The product ends with its sale, 花语香氛节, within the minute.
    const qint64 left = detail.value("end_time").toString().toLongLong() - detail.value("server_current_time").toString().toLongLong();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 45);

    // The shopper pulls the list down from its top and lets go.
    TableView *table = sales()->tableView();
    table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    pullDown(table);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 2; }, 15000));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !sales()->isReloading(); }, 15000));
    // Within a minute of the first reading (the server's whole seconds against the shop's clock).
    QString after;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return minutesLeft(after = textOf("501")) >= 0; })) << after.toStdString();
    EXPECT_LE(std::abs(minutesLeft(after) - minutesLeft(before)), 1) << before.toStdString() << " / " << after.toStdString();
}

// With the server down, the shopper's pull ends in the network alert, not in the stored
// answer shown as if fresh; with the server back, the next pull loads the sales again.
TEST_F(BrandSaleTabTest, APullWithTheServerDownShowsTheNetworkAlert) {
    openSales();
    const quint16 port = m_server.port();
    m_server.stop();
    TableView *table = sales()->tableView();
    table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    pullDown(table);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 15000))
        << "the pull ended silently";
    EXPECT_TRUE(AlertView::visibleAlerts().last()->message().startsWith(QStringLiteral("当前网络异常，请稍后刷新!")));
    EXPECT_FALSE(sales()->popDiscountListData().rows().isEmpty());  // what was shown stays
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !sales()->isReloading(); }));

    ASSERT_EQ(m_server.start(port), port);
    m_server.clearRequests();
    pullDown(table);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("pop/home.json").size() == 1; }, 15000));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !sales()->isReloading() && sales()->g_loadingViewRetainCount() == 0; }));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(sales()->popDiscountListData().rows().isEmpty());
}

// A double click on a sale card opens its products once: the second click lands while the
// screen slides in, and the first back returns to the sales.
TEST_F(BrandSaleTabTest, ADoubleClickOnACardOpensItsProductsOnce) {
    openSales();
    LQPopDiscountCell *card = this->card(0);
    ASSERT_TRUE(card);
    m_server.clearRequests();
    const QPoint at = card->mapTo(m_window.get(), QPoint(150, 186));
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } animationsOff;
    QWidget *window = m_window.get();
    Finger(window).tap(at);
    Finger(window).tap(at);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(2)->viewControllers().size() >= 2 && tab(2)->topViewController()->isOnScreen(); }));
    // The screen's request reaches the sandbox at the machine's pace.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("pop/list.json").isEmpty(); }));
    TestSupport::processEvents(50);
    EXPECT_EQ(tab(2)->viewControllers().size(), 2);
    EXPECT_EQ(requestsTo("pop/list.json").size(), 1);
    tab(2)->popViewController(false);
    EXPECT_EQ(tab(2)->topViewController(), sales());
}
