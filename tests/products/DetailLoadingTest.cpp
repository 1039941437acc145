/*
 * Tests how the product detail screen loads. Each test opens a screen through the DetailTest
 * helpers against a scripted sandbox server, then checks which requests went out, with which
 * fields and cookies, and what the page holds afterwards. A test can swap one answer with
 * answerOnce or script a whole reply. Looping tests pop tab 0 back to its root and process events
 * after each case, so the next case starts from the root again. Failure paths are driven by
 * refused answers and judged by the alert's message, its tag and the screen left on top.
 */
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "shell/DataWorld.h"
#include "shell/views/YKProgressHUD.h"

namespace {

// Adds nothing of its own; every helper it uses (open, requestsTo, answerOnce, row, tab) comes
// from DetailTest.
class DetailLoadingTest : public DetailTest {};

}  // namespace

// Each page source asks its own detail request with the product key, then the first review
// page for the loaded product.
TEST_F(DetailLoadingTest, EachSourceAsksItsOwnDetail) {
    // An empty productId means the expected review key is not fixed in the table but read from the
    // loaded deal, as for the pop case.
    struct Case {
        const char *name;
        QString id, source, path, field;
        QString productId;
    };
    const Case cases[] = {
        {"deal", "hd1001", "deal", "deal/detail.json", "hash_id", "2001"},
        {"luxury", "hd1905", "Luxury", "deal/detail.json", "hash_id", "2905"},
        {"pop", "hp5011", "media", "pop/detail.json", "hash_id", ""},
        {"mall", "3001", "mall", "mall/detail.json", "product_id", "3001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes the counts of 1 below count only this case's requests; without
        // it, the second case would also see the first case's detail and review requests.
        m_server.clearRequests();
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        // Exactly one request to the source's own path, carrying the opened id under hash_id for
        // deal, luxury and pop, or under product_id for mall.
        ASSERT_EQ(requestsTo(c.path).size(), 1);
        EXPECT_EQ(requestsTo(c.path).first().field(c.field), c.id);
        // The other two detail paths must stay unasked, so a source that fetched from two
        // endpoints fails here.
        for (const QString &other :
             {QStringLiteral("deal/detail.json"), QStringLiteral("pop/detail.json"),
              QStringLiteral("mall/detail.json")}) {
            if (other != c.path) {
                EXPECT_TRUE(requestsTo(other).isEmpty()) << other.toStdString();
            }
        }
        ASSERT_EQ(requestsTo("ajax/reports_aggregate.json").size(), 1);
        const SandboxRequest reviews = requestsTo("ajax/reports_aggregate.json").first();
        // For "hp5011" the table gives no id, so the expected id is whatever product_id the page's
        // loaded deal data holds.
        const QString productId = c.productId.isEmpty()
                                      ? screen->detailPage()->m_DealProductData()->product_id()
                                      : c.productId;
        EXPECT_EQ(reviews.field("product_id"), productId);
        EXPECT_EQ(reviews.field("page"), "1");
        EXPECT_EQ(reviews.field("rows_per_page"), "10");
        EXPECT_EQ(reviews.field("rate"), "0");
        EXPECT_EQ(screen->m_product_id(), productId);
        // No progress HUD is left on the page once loading has finished.
        EXPECT_TRUE(YKProgressHUD::HUDsForView(screen->detailPage()).isEmpty());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailLoadingTest, DealPageHoldsItsDealAndTheProcessShowsIt) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LanQi_DetailProductPageView *page = screen->detailPage();
    EXPECT_EQ(page->m_DealProductData()->hash_id(), "hd1001");
    EXPECT_EQ(page->m_category(), "normal");
    EXPECT_EQ(page->m_total_tableRow(), 6);  // 4 rows, the title and one related product
    EXPECT_EQ(page->m_tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(DataWorld::shareData().m_curDealProduct()->hash_id(), "hd1001");
    // The screen keeps a single record for the opened product, and it is the same deal the shared
    // DataWorld holds.
    ASSERT_EQ(screen->m_DataArray().size(), 1);
    EXPECT_EQ(screen->m_DataArray().first().hash_id(), "hd1001");
    EXPECT_TRUE(page->isTimerRunning());
    // The bar buttons stand for a loaded product.
    EXPECT_TRUE(screen->shareButton());
    EXPECT_TRUE(screen->likeButton());
}

TEST_F(DetailLoadingTest, RowCountFollowsTheRelatedProducts) {
    struct Case {
        QString id, source;
        int rows;
    };
    // Related products are what change the count here: hd1907 and 3004 give 4 rows, hd1901 gives 8
    // and 3001 gives 7.
    for (const Case &c : {Case{"hd1907", "deal", 4}, Case{"hd1901", "deal", 8},
                          Case{"3001", "mall", 7}, Case{"3004", "mall", 4}}) {
        SCOPED_TRACE(c.id.toStdString());
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->detailPage()->m_total_tableRow(), c.rows);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A deal whose answer says "media" is a pop item from then on.
TEST_F(DetailLoadingTest, AMediaDealBecomesAPopItem) {
    // Only the next deal/detail answer carries the changed category; later answers fall back to
    // the fixture.
    QJsonObject deal = fixtureData("deal/detail.hd1001.json");
    deal.insert("category", "media");
    answerOnce("deal/detail.json", deal);
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->detailPage()->m_pageSource(), "media");
    // A pop item has no review link, no review block and a 100-point link row.
    TableViewCell *links = row(screen, 3);
    ASSERT_TRUE(links);
    EXPECT_EQ(screen->detailPage()->m_tableView()->rectForRowAtIndexPath(IndexPath{0, 3}).height(),
              100);
    // In a pop item's link row, no view has tag 2 under the content view.
    EXPECT_FALSE(View::viewWithTag(links->contentView(), 2));
    EXPECT_NE(screen->detailPage()->commentaryView()->parentWidget(), links->contentView());
    // ... and no like button.
    EXPECT_TRUE(screen->shareButton());
    EXPECT_FALSE(screen->likeButton());
}

// A preloaded record opens without a detail request; the reviews are still asked and the
// default size is set.
TEST_F(DetailLoadingTest, APreloadedRecordSendsNoDetailRequest) {
    // Built by hand rather than through open, so the record can be added before the screen is
    // pushed.
    auto *screen =
        new LanQiProductDetailViewController("hd1901", "deal", "product", false, std::nullopt);
    DetailRecord record{
        std::make_shared<LQ_DealProductData>(fixtureData("deal/detail.hd1901.json")), {}};
    // The record goes in at index 0 before the push, so the screen has its data at once and should
    // never ask deal/detail.
    screen->addProductDetailData(0, record);
    tab(0)->pushViewController(screen, false);
    // The review request is the sign that loading ran; the extra 50 rounds of events leave room
    // for any late detail request before the check below.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !requestsTo("ajax/reports_aggregate.json").isEmpty(); }));
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("deal/detail.json").isEmpty());
    // hd1901 has several sizes, so the default is the "choose a kind" placeholder rather than a
    // real SKU.
    EXPECT_EQ(screen->detailPage()->m_sku(), "请选择种类");
    EXPECT_EQ(screen->m_curSku(), "请选择种类");
    EXPECT_TRUE(screen->detailPage()->m_tableView()->isVisible());
}

// Not found by key (an empty hash id or product id) or by the server's message: the alert,
// and its button goes back.
TEST_F(DetailLoadingTest, NotFoundAlertsAndGoesBack) {
    struct Case {
        const char *name;
        QString id, source;
        std::optional<QString> refusal;  // the server's message for a refused answer
    };
    const Case cases[] = {
        {"deal by key", "hd1909", "deal", std::nullopt},
        {"mall by key", "3903", "mall", std::nullopt},
        {"by message", "hd1001", "deal", QStringLiteral("抱歉，没有找到该商品")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the message case scripts a refusal (null data, code "0"); the two key cases rely on
        // fixtures whose key comes back empty. The refusal's text uses a full-width comma and the
        // expected alert an ASCII one, so the alert shows the screen's own not-found text.
        if (c.refusal) answerOnce("deal/detail.json", QJsonValue::Null, *c.refusal, "0");
        LanQiProductDetailViewController *screen = open(c.id, c.source, "product", false);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), "抱歉,没有找到该商品");
        // Tag 123456789 marks the not-found alert; the plain failure below must lack it.
        EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), 123456789);
        // Nothing of a product shows behind the alert: the table is hidden and there is no right
        // bar view.
        EXPECT_FALSE(screen->detailPage()->m_tableView()->isVisible());
        EXPECT_FALSE(screen->navigationItem()->rightBarView());
        answerAlert(0);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return top() == root(); }));
    }
}

TEST_F(DetailLoadingTest, OtherFailuresShowAPlainAlertAndStay) {
    // Any other refusal shows the server's own message and, once dismissed, leaves the detail
    // screen on top instead of going back.
    answerOnce("mall/detail.json", QJsonValue::Null, "系统繁忙", "0");
    LanQiProductDetailViewController *screen = open("3001", "mall", "product", false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "系统繁忙");
    EXPECT_NE(AlertView::visibleAlerts().last()->tag(), 123456789);
    answerAlert(0);
    EXPECT_EQ(top(), screen);
}

// A failed review request reaches the page: the block fails, and its retry asks again.
TEST_F(DetailLoadingTest, AFailedReviewRequestOffersARetry) {
    // Only the first review request fails; the retry gets the fixture, so the block ends Loaded
    // after two requests in all.
    answerOnce("ajax/reports_aggregate.json", QJsonValue::Null, "error", "0");
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LQCommentaryView *block = screen->detailPage()->commentaryView();
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return block->state() == LQCommentaryView::State::Failed; }));
    EXPECT_FALSE(screen->detailPage()->isRequestingReports());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // Row 3 is fetched so its cell exists before the retry button is looked at.
    row(screen, 3);
    ASSERT_TRUE(block->retryButton());
    ASSERT_TRUE(block->retryButton()->isVisible());
    // The whole retry shows: the block and its row grow to it.
    EXPECT_EQ(View::frame(block).height(), 60);
    // The row grows by the block's 60 points: 150 + 60 = 210.
    EXPECT_EQ(screen->detailPage()->m_tableView()->rectForRowAtIndexPath(IndexPath{0, 3}).height(), 150 + 60);
    tap(block->retryButton());
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return block->state() == LQCommentaryView::State::Loaded; }));
    EXPECT_EQ(requestsTo("ajax/reports_aggregate.json").size(), 2);
}

// Links and push codes open the real product screen with sandbox data, as a home tap does.
TEST_F(DetailLoadingTest, LinksAndPushCodesOpenTheProduct) {
    struct Case {
        const char *name;
        std::function<void(VedUrEroVuzoziva *)> open;
        QString id, source;
    };
    const Case cases[] = {
        {"deal link from outside",
         [](VedUrEroVuzoziva *app) {
             app->handleOpenURL("riziduriv://page/dealdetail?platform=iphone&hashid=hd1001",
                                "com.example");
         },
         "hd1001", "deal"},
        {"mall link without a source",
         [](VedUrEroVuzoziva *app) {
             app->handleOpenURL("riziduriv://page/malldetail?platform=iphone&productid=3001",
                                QString());
         },
         "3001", "mall"},
        {"deal push",
         [](VedUrEroVuzoziva *app) {
             app->pushStartDidReceiveRemoteNotification(
                 {{"p", "dd___hd1002"}, {"aps", QVariantMap{{"alert", "今日特卖"}}}});
         },
         "hd1002", "deal"},
        {"mall push",
         [](VedUrEroVuzoziva *app) {
             app->pushStartDidReceiveRemoteNotification(
                 {{"p", "md___3002"}, {"aps", QVariantMap{{"alert", "新品"}}}});
         },
         "3002", "mall"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open(m_app.get());
        // A hundredth of a second on the virtual clock is enough for the router to push the page.
        m_clock->advance(0.01);  // the router's next turn
        LanQiProductDetailViewController *screen = onTop();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->m_hashId(), c.id);
        EXPECT_EQ(screen->m_pageSource(), c.source);
        EXPECT_EQ(screen->m_category(), "product");
        EXPECT_TRUE(screen->detailPage()->m_tableView()->isVisible());
        // The product id is taken from whichever data loaded: the deal's if there is one, else the
        // mall product's.
        EXPECT_EQ(screen->m_product_id(),
                  screen->detailPage()->m_DealProductData()
                      ? screen->detailPage()->m_DealProductData()->product_id()
                      : screen->detailPage()->m_MallProductData()->product_id());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The login cookies go to the API host only, never to the review host.
TEST_F(DetailLoadingTest, TheReviewHostGetsNoLoginCookies) {
    // Storing an account and logging in gives the API requests a tk cookie of "token".
    knowAccount("token", "13800000000");
    logIn();
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    const SandboxRequest detail = requestsTo("deal/detail.json").first();
    const SandboxRequest reviews = requestsTo("ajax/reports_aggregate.json").first();
    EXPECT_EQ(detail.cookie("tk"), "token");
    // The review request carries neither tk nor account, though it still gets the product cookie
    // "lanqi".
    EXPECT_EQ(reviews.cookie("tk"), "");
    EXPECT_EQ(reviews.cookie("account"), "");
    EXPECT_EQ(reviews.cookie("product"), "lanqi");
}
