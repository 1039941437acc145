/*
 * Drives the past-deals list through the launched shell against the sandbox server. It covers
 * paging ten rows at a time, pull to refresh, failed pages, opening a deal, pictures held back on
 * a mobile network, keyword search and sale reminders. Each test opens the list from the home
 * screen's footer button, then reads the requests the sandbox recorded, the table's rows and the
 * alert on top. historyPage shapes a one-off answer from the first-page fixture, so a test can set
 * how many rows come back and which page numbers the list is told. Tests that loop over cases pop
 * back to the home screen after each case.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "HomeListsTestSupport.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/ShellHooks.h"
#include "home/LanQiForeActivityViewController.h"
#include "platform/Analytics.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/SearchBar.h"
#include "views/ProductListCells.h"
#include "shell/CurHashidIndex.h"

namespace {

// A page of past deals made from the sandbox's first page.
QJsonObject historyPage(const QJsonObject &firstPage, int rows, const QString &pageNumber,
                        const QString &pageCount) {
    // Starts from the whole first page so every other field keeps its fixture value. Rows are
    // taken only while the fixture has them, so asking for more than it holds gives all it has.
    QJsonObject page = firstPage;
    QJsonArray kept;
    const QJsonArray all = firstPage.value("rows").toArray();
    for (int i = 0; i < rows && i < all.size(); ++i) kept.append(all.at(i));
    page.insert("rows", kept);
    // The same page number goes in under both pageNumber and pageIndex, each as a string, next to
    // the page count.
    page.insert("pageNumber", pageNumber);
    page.insert("pageIndex", pageNumber);
    page.insert("pageCount", pageCount);
    return page;
}

class PastSalesTest : public HomeListsTest {
protected:
    // The past sales as the home list's footer button opens them, first page loaded.
    LanQiForeActivityViewController *openPastSales() {
        home()->clickForeActivityBtn();
        auto *screen = pushed<LanQiForeActivityViewController>();
        // Only a pushed screen is waited on; a null result is left to the caller's ASSERT.
        if (screen) loaded(screen);
        return screen;
    }
    static void loaded(LanQiForeActivityViewController *screen) {
        // Waits for the page request to end and then for the screen to go idle, so rows and alerts
        // are settled before any check.
        TestSupport::waitUntil([screen] { return !screen->isRequestingPage(); });
        waitIdle(screen);
    }
    QList<SandboxRequest> pagesAsked() const { return requestsTo("deal/history.json"); }
    static void scrollToEnd(LanQiForeActivityViewController *screen) {
        TableView *table = screen->m_table_foreActivity();
        // Jumping to the largest offset shows the last row, and that is what asks for the next
        // page.
        table->setContentOffset(table->maximumContentOffset());
        TestSupport::processEvents();
    }
    static LanQi_ProductListTabelCell *row(LanQiForeActivityViewController *screen, int index) {
        TableView *table = screen->m_table_foreActivity();
        // Scrolling first makes the table build the cell, because cellForRowAtIndexPath returns
        // nothing for a row that is off screen.
        table->scrollToRowAtIndexPath(IndexPath{0, index}, TableView::ScrollPosition::Middle,
                                      false);
        return qobject_cast<LanQi_ProductListTabelCell *>(
            table->cellForRowAtIndexPath(IndexPath{0, index}));
    }
    static int tableRows(LanQiForeActivityViewController *screen) {
        return screen->m_table_foreActivity()->numberOfRowsInSection(0);
    }
    void pull(LanQiForeActivityViewController *screen) {
        TableView *table = screen->m_table_foreActivity();
        table->setContentOffset(QPointF(0, 0));
        // A drag to 120 points above the top, then a release, is the gesture that starts a reload.
        table->beginDragging();
        table->dragToOffset(QPointF(0, -120));
        table->endDragging();
    }
    QJsonObject firstPage() const { return fixtureData("deal/history.1.json"); }
};

}  // namespace

TEST_F(PastSalesTest, PagesComeTenAtATimeUntilThePageCount) {
    home()->clickForeActivityBtn();
    auto *screen = pushed<LanQiForeActivityViewController>();
    ASSERT_TRUE(screen);
    // First appearance: the list waits hidden under the loading indicator.
    EXPECT_TRUE(screen->m_table_foreActivity()->isHidden());
    // A positive retain count means the loading indicator is up.
    EXPECT_GT(screen->g_loadingViewRetainCount(), 0);
    loaded(screen);
    ASSERT_EQ(pagesAsked().size(), 1);
    // The first request asks for page 1 with ten rows per page and carries no search field,
    // because this list is not a search.
    EXPECT_EQ(pagesAsked()[0].field("page"), "1");
    EXPECT_EQ(pagesAsked()[0].field("rows_per_page"), "10");
    EXPECT_FALSE(pagesAsked()[0].hasField("search"));
    EXPECT_EQ(qobject_cast<Label *>(screen->navigationItem()->titleView())->text(), "往期团购");
    ASSERT_TRUE(screen->m_searchbar_Top());

    // Ten deals and the see-more row.
    EXPECT_FALSE(screen->m_table_foreActivity()->isHidden());
    EXPECT_EQ(screen->m_mutarray_productList().size(), 10);
    // The eleventh row is the see-more row, 40 points high.
    EXPECT_EQ(tableRows(screen), 11);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->m_table_foreActivity(), IndexPath{0, 10}),
              40);
    LanQi_ProductListTabelCell *first = row(screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_label_content()->text(), "水漾深层清洁泥膜 100g");
    EXPECT_EQ(first->m_btn_remind()->title(), "开售提醒");
    EXPECT_EQ(View::frame(first->m_btn_remind()), QRectF(238, 84, 70, 29));
    // Lets the screen settle for 700 ms before it is saved as a picture.
    TestSupport::processEvents(700);
    TestSupport::saveScreenshot(m_window.get(), "past_sales");

    // Showing the last deal asks for the next page.
    scrollToEnd(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return screen->m_mutarray_productList().size() == 14; }));
    ASSERT_EQ(pagesAsked().size(), 2);
    EXPECT_EQ(pagesAsked()[1].field("page"), "2");
    EXPECT_EQ(pagesAsked()[1].field("rows_per_page"), "10");
    EXPECT_EQ(tableRows(screen), 14);

    // The last page is the last: nothing more is asked.
    scrollToEnd(screen);
    // Leaves time for any further request to reach the sandbox, so the count below would catch it.
    TestSupport::processEvents(200);
    EXPECT_EQ(pagesAsked().size(), 2);
}

TEST_F(PastSalesTest, PagingFollowsThePageCountNotThePageSize) {
    struct Case {
        const char *name;
        QString pageNumber, pageCount;
        bool more;
    };
    // Only the page number and page count decide whether more pages follow. A full page of ten
    // still ends the list when it is page 2 of 2, while page 10 of 12 asks for page 11 next.
    const Case cases[] = {
        {"page 10 of 12", "10", "12", true},
        {"page 2 of 2", "2", "2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        answerOnce("deal/history.json", historyPage(firstPage(), 10, c.pageNumber, c.pageCount));
        LanQiForeActivityViewController *screen = openPastSales();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->hasSeeMoreRow(), c.more);
        EXPECT_EQ(tableRows(screen), c.more ? 11 : 10);
        scrollToEnd(screen);
        // The next page reaches the sandbox in its own time; after it nothing more is asked.
        if (c.more) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return pagesAsked().size() >= 2; }));
        }
        TestSupport::processEvents(200);
        ASSERT_EQ(pagesAsked().size(), c.more ? 2 : 1);
        if (c.more) {
            EXPECT_EQ(pagesAsked()[1].field("page"), "11");
        }
        // The next page is allowed to finish before the screen is left, so no answer arrives after
        // it is gone.
        loaded(screen);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(PastSalesTest, AnEmptyLaterPageKeepsTheRowsAndEndsThePaging) {
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    // The next answer has no rows yet claims to be page 2 of 5. The list keeps its ten rows, drops
    // the see-more row and asks for nothing more, despite the page count.
    answerOnce("deal/history.json", historyPage(firstPage(), 0, "2", "5"));
    scrollToEnd(screen);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return pagesAsked().size() == 2 && !screen->isRequestingPage(); }));
    TestSupport::processEvents(100);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->m_mutarray_productList().size(), 10);
    EXPECT_EQ(tableRows(screen), 10);
    scrollToEnd(screen);
    TestSupport::processEvents(200);
    EXPECT_EQ(pagesAsked().size(), 2);
}

TEST_F(PastSalesTest, AnEmptyFirstPageSaysSoAndLeaves) {
    // A first page with no rows and a page count of 0 shows the not-found alert, and dismissing it
    // pops the list.
    answerOnce("deal/history.json", historyPage(firstPage(), 0, "1", "0"));
    home()->clickForeActivityBtn();
    ASSERT_TRUE(pushed<LanQiForeActivityViewController>());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "抱歉,未找到相关商品");
    answerAlert(0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return top() == home(); }));
}

TEST_F(PastSalesTest, APullStartsOverFromPageOneAndAPullThatLoadsNothingEndsAtOnce) {
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    scrollToEnd(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return screen->m_mutarray_productList().size() == 14; }));

    // A pull drops the 14 rows and asks for page 1 again, which is the third request.
    pull(screen);
    EXPECT_TRUE(screen->isReloading());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !screen->isReloading() &&
               screen->refreshHeaderView()->state() == EGOOPullRefreshNormal;
    }));
    ASSERT_EQ(pagesAsked().size(), 3);
    EXPECT_EQ(pagesAsked()[2].field("page"), "1");
    EXPECT_EQ(pagesAsked()[2].field("rows_per_page"), "10");
    EXPECT_EQ(screen->m_mutarray_productList().size(), 10);
    EXPECT_EQ(tableRows(screen), 11);
    EXPECT_EQ(screen->refreshHeaderView()->state(), EGOOPullRefreshNormal);

    // A pull while a page is on its way asks nothing, and the header does not stay loading.
    ScriptedReply page{200, envelope(fixtureData("deal/history.2.json"))};
    page.gate = std::make_shared<SandboxGate>();
    m_server.script("deal/history.json", page);
    scrollToEnd(screen);
    ASSERT_TRUE(screen->isRequestingPage());
    // This pull asks for nothing. That makes four requests once the held page arrives: two pages,
    // the reload and the held page.
    pull(screen);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return screen->refreshHeaderView()->state() == EGOOPullRefreshNormal; }));
    EXPECT_FALSE(screen->isReloading());
    page.gate->open();
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return screen->m_mutarray_productList().size() == 14; }));
    EXPECT_EQ(pagesAsked().size(), 4);
}

TEST_F(PastSalesTest, AFailedPageIsShownAndALaterPullAsksAgain) {
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    // The next page answer is a 500, which raises the network alert; its text may continue past
    // the known start.
    m_server.script("deal/history.json", ScriptedReply{500, "{}"});
    scrollToEnd(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_TRUE(alertMessage().startsWith(QStringLiteral("当前网络异常，请稍后刷新!")))
        << alertMessage().toStdString();
    answerAlert(0);
    // After the failure no request is pending and the ten rows stay, so a pull can start over from
    // page 1.
    EXPECT_FALSE(screen->isRequestingPage());
    EXPECT_EQ(screen->m_mutarray_productList().size(), 10);
    pull(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return pagesAsked().size() == 3 &&
               screen->refreshHeaderView()->state() == EGOOPullRefreshNormal;
    }));
    EXPECT_EQ(pagesAsked()[2].field("page"), "1");
}

TEST_F(PastSalesTest, ARowOpensItsDealsDetail) {
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    // Tapping the fourth row opens the detail with that deal's hash id and records its row as the
    // current index, 3.
    screen->m_table_foreActivity()->tapRowAtIndexPath(IndexPath{0, 3});
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
    const QVariantMap values = placeholderOnTop("LanQiProductDetailViewController")->values();
    EXPECT_EQ(values.value("hashId").toString(), "hd0904");
    EXPECT_EQ(values.value("pageSource").toString(), "deal");
    EXPECT_EQ(values.value("categoryType").toString(), "normal");
    EXPECT_EQ(CurHashidIndex::getCurHashidIndex(), 3);
    // Opening a deal from this list also records its analytics event.
    EXPECT_TRUE(Analytics::current().recorded().contains("event ForeActivity_deal"));
}

TEST_F(PastSalesTest, PicturesSwitchedOffWaitForTheirDownloadButton) {
    // An empty memory cache means the picture has to be fetched. Pictures switched off on a mobile
    // network then keep that fetch back.
    LQNetworking::ImageMemoryCache::clear();
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    // Its destructor puts WiFi back even when an ASSERT below ends the test early.
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    LanQi_ProductListTabelCell *cell = row(screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->m_downpicBtn()->isVisible());
    // Until the button is pressed, the cell shows the bundled placeholder and nothing is asked of
    // the image path.
    EXPECT_EQ(cell->m_imageview_info()->image().toImage(),
              Bundle::imageNamed("detailapp100x100").toImage());
    EXPECT_TRUE(requestsTo("img/deal_hd0901_300x300.png").isEmpty());
    tap(cell->m_downpicBtn());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cell->m_downpicBtn()->isHidden(); }));
    // One press fetches the 300 by 300 picture exactly once and hides the button.
    EXPECT_EQ(cell->m_imageview_info()->image().size(), QSize(300, 300));
    EXPECT_EQ(requestsTo("img/deal_hd0901_300x300.png").size(), 1);
}

// ---- Search

TEST_F(PastSalesTest, BothSearchKeysRefuseAnEmptyKeywordAndOpenAListForAnotherOne) {
    struct Case {
        const char *name;
        bool keyboard;
        QString typed;
        QString keyword;  // empty: refused
        int found = 0;    // the past deals whose names hold it
    };
    // The keyboard's search key and the bar's right button, titled as search, both go through the
    // same check. Blanks are trimmed, so "   " is refused like "", and " 玫瑰精油 " is searched as
    // "玫瑰精油".
    const Case cases[] = {
        {"button, empty", false, "", ""},
        {"keyboard, empty", true, "", ""},
        {"keyboard, blanks", true, "   ", ""},
        {"button, keyword", false, "玫瑰", "玫瑰", 4},
        {"keyboard, keyword", true, " 玫瑰精油 ", "玫瑰精油", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanQiForeActivityViewController *screen = openPastSales();
        ASSERT_TRUE(screen);
        // Requests are cleared after the list has loaded, so only the search's own request is
        // counted.
        m_server.clearRequests();
        SearchBar *bar = screen->m_searchbar_Top();
        bar->becomeFirstResponder();
        // Focusing the bar brings up a cover over the list and shows the cancel button with the
        // search title.
        EXPECT_TRUE(screen->g_control_searchModel()->isVisible());
        EXPECT_EQ(bar->cancelButton()->title(), "搜索");
        bar->typeText(c.typed);
        if (c.keyboard)
            bar->pressSearch();
        else
            tap(bar->cancelButton());
        if (c.keyword.isEmpty()) {
            ASSERT_TRUE(waitForAlert());
            EXPECT_EQ(alertMessage(), "请输入搜索关键词.");
            answerAlert(0);
            EXPECT_EQ(top(), screen);
        } else {
            // A search opens a second list of the same type rather than refilling the first.
            auto *found = pushed<LanQiForeActivityViewController>();
            ASSERT_TRUE(found && found != screen);
            loaded(found);
            EXPECT_EQ(found->m_str_hotkeys(), c.keyword);
            EXPECT_EQ(qobject_cast<Label *>(found->navigationItem()->titleView())->text(),
                      c.keyword);
            // The result list has no search bar of its own, so its table starts at the top.
            EXPECT_FALSE(found->m_searchbar_Top());
            EXPECT_EQ(View::frame(found->m_table_foreActivity()).y(), 0);
            ASSERT_EQ(pagesAsked().size(), 1);
            // Its one request carries the trimmed keyword as search. found counts the fixture's
            // deals whose names hold that keyword.
            EXPECT_EQ(pagesAsked()[0].field("search"), c.keyword);
            EXPECT_EQ(found->m_mutarray_productList().size(), c.found);
            EXPECT_EQ(bar->text(), "");  // the list left behind forgets what was typed
            if (!c.keyboard) TestSupport::saveScreenshot(m_window.get(), "past_sales_keyword");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// ---- Sale reminders

TEST_F(PastSalesTest, ALoggedOutReminderLogsInFirstThenSubscribes) {
    struct Case {
        const char *name;
        QString phone;
        QString answer;
        const char *then;  // the screen the alert's dismissal leads to, or none
    };
    const Case cases[] = {
        {"phone bound", "13800000000", "订阅成功，开售前我们会短信提醒您", nullptr},
        {"no phone yet", "", "请先绑定接收提醒的手机", "LanQi_SubscribeSetViewController"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts logged out.
        YKUserInfoUtility::shareData()->m_userDataInfo()->clearForLogout();
        {
            // The shopper who logs in on the login screen, with or without a phone.
            std::lock_guard lock(m_shop->mutex());
            // The sandbox's shop data is edited under its mutex. The phone decides which answer
            // comes back, and old subscriptions are cleared so each case checks only its own.
            ShopAccount &demo = m_shop->accounts.byName[QLatin1String(ShopLoginRoad::kDemoAccount)];
            demo.phone = c.phone;
            demo.subscriptions.clear();
        }
        LanQiForeActivityViewController *screen = openPastSales();
        ASSERT_TRUE(screen);
        // Row 1 holds product 1902, which the subscribe request names after login.
        tap(row(screen, 1)->m_btn_remind());
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), "你还没有登录,请登录后设置开售提醒功能.");
        EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(1), "登录");
        // Before login, nothing is asked of the sandbox.
        EXPECT_TRUE(requestsTo("subscription/subscribe.json").isEmpty());
        answerAlert(1);
        // Choosing login shows the login screen. Logging in there resumes the pending reminder
        // without another tap.
        ASSERT_TRUE(LoginDriver::logInOnShownScreen());

        ASSERT_TRUE(TestSupport::waitUntil(
            [this] { return !requestsTo("subscription/subscribe.json").isEmpty(); }));
        EXPECT_EQ(requestsTo("subscription/subscribe.json").first().field("product_id"), "1902");
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), c.answer);
        EXPECT_TRUE(waitIdle(screen));
        answerAlert(0);
        // Without a phone, dismissing the alert opens the screen for binding one. With a phone,
        // the list stays and the shop holds exactly one subscription.
        if (c.then) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return placeholderOnTop(c.then); }));
        } else {
            EXPECT_EQ(top(), screen);
            std::lock_guard lock(m_shop->mutex());
            EXPECT_EQ(m_shop->accounts.byName.value(QLatin1String(ShopLoginRoad::kDemoAccount)).subscriptions,
                      QStringList{"1902"});
        }
        tab(0)->popToRootViewController(false);
        m_server.clearRequests();
        TestSupport::processEvents();
    }
}

TEST_F(PastSalesTest, CancellingTheLoginAlertSubscribesNothing) {
    YKUserInfoUtility::shareData()->m_userDataInfo()->clearForLogout();
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    tap(row(screen, 0)->m_btn_remind());
    ASSERT_TRUE(waitForAlert());
    // Button 0 is cancel.
    answerAlert(0);
    TestSupport::processEvents(100);
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(requestsTo("subscription/subscribe.json").isEmpty());
}

TEST_F(PastSalesTest, ALoggedInReminderSubscribesAtOnce) {
    logIn();
    knowAccount("token", "13800000000");
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    tap(row(screen, 2)->m_btn_remind());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "订阅成功，开售前我们会短信提醒您");
    // The alert's tag marks it as the subscribed answer.
    EXPECT_EQ(AlertView::topAlert()->tag(), LanQiForeActivityViewController::kSubscribedAlertTag);
    EXPECT_EQ(requestsTo("subscription/subscribe.json").first().field("product_id"), "1903");
    // The sandbox records the subscription under the logged-in token.
    EXPECT_EQ(subscriptionsOf("token"), QStringList{"1903"});
    EXPECT_TRUE(waitIdle(screen));
}

// A reminder's answer without words of its own still says something: the shared message.
TEST_F(PastSalesTest, AReminderAnswerWithoutWordsShowsTheSharedMessage) {
    logIn();
    knowAccount("token", "13800000000");
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    // A need_mobile result with an empty message makes the list fall back to the stored text of
    // the NotJSONObject error. The alert is still tagged as the need-mobile one.
    answerOnce("subscription/subscribe.json", QJsonObject{{"result", "need_mobile"}, {"message", ""}});
    tap(row(screen, 2)->m_btn_remind());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
    EXPECT_EQ(AlertView::topAlert()->tag(), LanQiForeActivityViewController::kNeedMobileAlertTag);
    EXPECT_TRUE(waitIdle(screen));
}

TEST_F(PastSalesTest, AReminderSetWithoutWordsRaisesNoAlert) {
    logIn();
    knowAccount("token", "13800000000");
    LanQiForeActivityViewController *screen = openPastSales();
    ASSERT_TRUE(screen);
    // A success with an empty message leaves nothing to show, so no alert comes.
    answerOnce("subscription/subscribe.json", QJsonObject{{"result", "1"}, {"message", ""}});
    tap(row(screen, 2)->m_btn_remind());
    EXPECT_TRUE(waitIdle(screen));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}
