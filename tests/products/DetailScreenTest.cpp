/*
 * Drives the product detail screen against the sandbox server: adding to the cart, sale reminders,
 * likes, browsing history and titles, the top rows, guarantee badges and help pages, related rows,
 * review links, and whether the web engine is prepared before any page is shown. Each test opens a
 * screen with open() or Go2PageUtility and inspects its rows, buttons, the requests sent and the
 * analytics recorded. Looping cases pop the tab back to its root between iterations so that each
 * open starts fresh. Analytics entries match on their second space-separated word, and
 * likePicture() classifies the like button by comparing its background with the two bundled
 * favourite images. The DetailEngineChild cases are skipped unless they run as a child process,
 * whose answer the DetailEngine tests read back.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <QApplication>
#include <QFile>

#include "DetailTestSupport.h"
#include "products/LanQiCommentaryDetailViewController.h"
#include "products/LanQiCommentaryListViewController.h"
#include "foundation/LQ_BrowserData.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "platform/NotificationCenter.h"
#include "products/FavouritesFile.h"
#include "products/LanQiDetailAboutViewController.h"
#include "products/ProductDetailCells.h"
#include "shell/DataWorld.h"
#include "ui/Label.h"
#include "ui/SoundEffects.h"
#include "ui/WebView.h"
#include "views/ProductListCells.h"

namespace {

class DetailScreenTest : public DetailTest {
protected:
    static QStringList events() { return Analytics::current().recorded(); }
    static bool recorded(const QString &name) {
        for (const QString &entry : events())
            if (entry.split(' ').value(1) == name) return true;
        return false;
    }
    // The last time the event was recorded.
    static int indexOfEvent(const QString &name) {
        const QStringList all = events();
        // Walks backwards so the latest occurrence wins; -1 means the event was never recorded.
        for (int i = int(all.size()) - 1; i >= 0; --i)
            if (all[i].split(' ').value(1) == name) return i;
        return -1;
    }
    // Registers an account with the given phone and then logs in. An empty phone models a shopper
    // with no mobile number.
    void logInKnown(const QString &phone = QStringLiteral("13800000000")) {
        knowAccount("token", phone);
        logIn();
    }
    static QString likePicture(LanQiProductDetailViewController *screen) {
        Button *like = screen->likeButton();
        // A screen without a like button yields an empty string, which differs from all three
        // labels below.
        if (!like) return {};
        const QImage shown = like->backgroundImage().image.toImage();
        if (shown == Bundle::imageNamed("NavButtonFavoriteSelected").toImage()) return "selected";
        if (shown == Bundle::imageNamed("NavButtonFavorite").toImage()) return "plain";
        return "other";
    }
};

}  // namespace

// ---- Add to cart

TEST_F(DetailScreenTest, AddToCartSendsTheItemsTheEventsAndSetsTheBadge) {
    // name labels the trace, and items is the expected cart line. prefix is the event family, and
    // quantity is both the cart total the server answers with and the number the badge must then
    // show.
    struct Case {
        const char *name;
        QString id, source, from, items, prefix;
        int quantity;
    };
    const Case cases[] = {
        {"deal", "hd1001", "deal", "app_home_deal", "SKU2001,hd1001,1", "deal", 7},
        {"mall", "3002", "mall", "", "SKU3002,,1", "mall", 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        // Opened the way other screens open it, with c.from as the origin that the add request
        // must carry.
        Go2PageUtility::go2ProductDetailController(root(), c.id, c.source, "product", false,
                                                   c.from);
        LanQiProductDetailViewController *screen = onTop();
        ASSERT_TRUE(screen);
        // Scripted before the press so the answer carries this case's cart total.
        answerOnce("cart/add.json",
                   QJsonObject{{"result", "success"},
                               {"cart_total_quantity", QString::number(c.quantity)}});
        int updates = 0;
        // Counts the upDateShopCarView notifications posted while the add completes.
        NotificationCenter::defaultCenter().addObserver(screen, "upDateShopCarView",
                                                        [&](const Notification &) { ++updates; });
        pressBuy(screen);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return badge() == c.quantity; }));
        EXPECT_EQ(cartItemsSent(), QStringList{c.items});
        const SandboxRequest sent = requestsTo("cart/add.json").first();
        // A case with no origin still expects an empty from field.
        if (c.from.isEmpty()) {
            EXPECT_EQ(sent.field("from"), "");
        } else {
            EXPECT_EQ(sent.field("from"), c.from);
        }
        EXPECT_GE(updates, 1);
        const int click = indexOfEvent("detail_buy_click");
        ASSERT_GE(click, 0);
        // The prefixed buy event must come right after detail_buy_click; for example, a click at
        // index 3 needs deal_detail_buy at index 4.
        EXPECT_EQ(indexOfEvent(c.prefix + "_detail_buy"), click + 1);
        // Popping to the root releases this screen before the next case opens another.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // "0" clears the badge.
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    answerOnce("cart/add.json", QJsonObject{{"result", "success"}, {"cart_total_quantity", "0"}});
    pressBuy(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badge() == 0; }));
}

TEST_F(DetailScreenTest, ASecondTapInFlightSendsAgainButFliesOnce) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LQAudioManagement::sharedManager().cleanUp();
    // The guard struct below switches animations off again on every way out of the test, including
    // a failed assertion.
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } animationsOff;
    pressBuy(screen);
    QPointer<QWidget> flight = screen->addToCartAnimationImageView();
    ASSERT_TRUE(flight);
    // Masked to the circle of radius 42 about the centre of its 100-point square.
    const QRegion mask = flight->mask();
    EXPECT_TRUE(mask.contains(QPoint(50, 50)));
    EXPECT_TRUE(mask.contains(QPoint(50, 10)));
    // These points are 45 or more from the centre (50,50): (50,5) and (5,50) are 45 away, (14,14)
    // about 50.9 and (94,94) about 62.2. (50,10), at 40, was inside.
    for (const QPoint outside : {QPoint(50, 5), QPoint(5, 50), QPoint(14, 14), QPoint(94, 94)})
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    // The answer comes back while the picture still flies.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->g_loadingViewRetainCount() == 0; }));
    // Advancing 0.2 seconds keeps the flight under way, so the second press must reuse the same
    // image view rather than start another.
    m_clock->advance(0.2);
    pressBuy(screen);
    EXPECT_EQ(screen->addToCartAnimationImageView(), flight.data());
    // The bar plays the sound and so does the flight, on every tap.
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addShopCarAudio"), 4);
    // Even so, both presses reach the server.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/add.json").size() == 2; }));
    // Three more seconds outlast the flight, after which its image view is gone.
    m_clock->advance(3);
    TestSupport::processEvents();
    EXPECT_FALSE(screen->addToCartAnimationImageView());
}

TEST_F(DetailScreenTest, ThePlaceholderSizeIsRefusedWithAnAlert) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    // Passing true requires a chosen size id. Here hd1901 still has the placeholder size, so an
    // alert refuses the add and nothing is posted.
    screen->requestAddToShoppingCartNeedId(true);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "您尚未选择种类！");
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

TEST_F(DetailScreenTest, ALotteryDealGoesToTheLotteryJoin) {
    logInKnown();
    LanQiProductDetailViewController *screen = open("hd1906", "deal");
    ASSERT_TRUE(screen);
    // Same outcome as the direct call in the own-buy tests, but reached through the bar's button.
    pressBuy(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return ScreenRegistry::classNameOf(top()) == "LanQiLotteryPayCenterViewController";
    }));
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

// ---- Reminders

TEST_F(DetailScreenTest, AReminderForALoggedInShopper) {
    logInKnown();
    LanQiProductDetailViewController *screen = open("hd1904", "deal");
    ASSERT_TRUE(screen);
    EXPECT_EQ(barTitle(screen), "开售提醒");
    pressBuy(screen);
    ASSERT_TRUE(waitForAlert());
    ASSERT_EQ(requestsTo("subscription/subscribe.json").size(), 1);
    // The subscription posts the product id, 2904, not the hash id hd1904.
    EXPECT_EQ(requestsTo("subscription/subscribe.json").first().field("product_id"), "2904");
    EXPECT_EQ(alertMessage(), "订阅成功，开售前我们会短信提醒您");
    answerAlert(0);
    // Dismissing the success alert leaves the detail on top.
    EXPECT_EQ(top(), screen);
}

TEST_F(DetailScreenTest, ANeedMobileReminderOpensTheSubscriptionSettingsAfterTheButton) {
    // An empty phone number makes the reminder need a mobile first.
    logInKnown(QString());
    LanQiProductDetailViewController *screen = open("hd1904", "deal");
    ASSERT_TRUE(screen);
    pressBuy(screen);
    ASSERT_TRUE(waitForAlert());
    // The alert carries tag 99999, and the screen stays on top until its button is pressed.
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), 99999);
    EXPECT_EQ(top(), screen);
    answerAlert(0);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LanQi_SubscribeSetViewController"; }));
}

TEST_F(DetailScreenTest, ALoggedOutShopperLogsInBeforeTheReminder) {
    LanQiProductDetailViewController *screen = open("hd1904", "deal");
    ASSERT_TRUE(screen);
    pressBuy(screen);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LQLoginAndRegisterViewController"; }));
    // Processing more events confirms that no subscription is posted behind the login screen.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("subscription/subscribe.json").isEmpty());
}

// ---- Likes

TEST_F(DetailScreenTest, TheLikeButtonFollowsTheFileOverTheRecord) {
    // Logged out: never liked, and no request.
    LanQiProductDetailViewController *screen = open("hd1001", "deal");  // is_fav "1"
    ASSERT_TRUE(screen);
    // The served record has is_fav "1", yet a logged-out shopper sees the plain button.
    EXPECT_EQ(likePicture(screen), "plain");
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();

    logInKnown();
    screen = open("hd1001", "deal");
    // Once logged in, the same product shows as liked.
    EXPECT_EQ(likePicture(screen), "selected");
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();

    // Writing "0" for product 2001 to the favourites file overrides the record's "1" on the next
    // open.
    FavouritesFile::changeLike("2001", "0");
    screen = open("hd1001", "deal");
    EXPECT_EQ(likePicture(screen), "plain");
}

TEST_F(DetailScreenTest, ALikeTogglesWithItsSoundAndWritesTheFile) {
    logInKnown();
    LanQiProductDetailViewController *screen = open("3001", "mall");  // is_fav "0"
    ASSERT_TRUE(screen);
    EXPECT_EQ(likePicture(screen), "plain");
    LQAudioManagement::sharedManager().cleanUp();
    // Counts shouldRelodData notifications; each completed toggle posts one.
    int reloads = 0;
    NotificationCenter::defaultCenter().addObserver(screen, "shouldRelodData",
                                                    [&](const Notification &) { ++reloads; });
    tap(screen->likeButton());
    // The sound has already played when tap() returns, before the answer arrives.
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("addmylike"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return likePicture(screen) == "selected"; }));
    EXPECT_EQ(requestsTo("like/add.json").first().field("product_id"), "3001");
    // The favourites file stores the state as the string "1" or "0".
    EXPECT_EQ(FavouritesFile::isLiked("3001"), "1");
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(recorded("mall_detail_addToMyLike"));

    tap(screen->likeButton());
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount("cancellike"), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return likePicture(screen) == "plain"; }));
    EXPECT_EQ(requestsTo("like/remove.json").size(), 1);
    EXPECT_EQ(FavouritesFile::isLiked("3001"), "0");
    EXPECT_EQ(reloads, 2);
}

// Another message is toasted, the shared one for an answer without words.
TEST_F(DetailScreenTest, AnotherLikeMessageIsToastedAndChangesNothing) {
    logInKnown();
    LanQiProductDetailViewController *screen = open("3001", "mall");
    ASSERT_TRUE(screen);
    // This stored text is what is toasted when an answer has no message of its own.
    const QString words = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    const std::pair<QString, QString> cases[] = {{QStringLiteral("已经在喜欢列表中了"), QStringLiteral("已经在喜欢列表中了")},
                                                 {QString(), words}};
    int sent = 0;
    for (const auto &[message, toast] : cases) {
        SCOPED_TRACE(toast.toStdString());
        // Each answer carries null data and the case's message, and the like must not take effect.
        answerOnce("like/add.json", QJsonValue::Null, message);
        tap(screen->likeButton());
        ++sent;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("like/add.json").size() == sent; }));
        // The answer's words are toasted once it has been read.
        ASSERT_TRUE(TestSupport::waitUntil([&toast = toast] {
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *label = qobject_cast<Label *>(widget))
                    if (label->isVisible() && label->text() == toast) return true;
            return false;
        }));
        EXPECT_EQ(likePicture(screen), "plain");
        // The favourites file stays without a stored state for 3001 after each refused like.
        EXPECT_EQ(FavouritesFile::isLiked("3001"), "");
    }
}

TEST_F(DetailScreenTest, NoLikeButtonForLuxuryMediaAndLotteryDeals) {
    // Each of these sources keeps its share button but gets no like button.
    for (const auto &[id, source] : {std::pair<QString, QString>{"hd1905", "Luxury"},
                                     {"hp5011", "media"},
                                     {"hd1906", "deal"}}) {
        SCOPED_TRACE(id.toStdString());
        LanQiProductDetailViewController *screen = open(id, source);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->shareButton());
        EXPECT_FALSE(screen->likeButton());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// ---- History and title

TEST_F(DetailScreenTest, BrowsingHistoryKeepsDealsAndMallProducts) {
    open("hd1001", "deal");
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    open("3001", "mall");
    // Rows come back in the order the products were visited.
    const auto rows = LanQiStatusUtility::getAllBrowserData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->mproductid(), "2001");
    EXPECT_EQ(rows[0]->mhashid(), "hd1001");
    EXPECT_EQ(rows[0]->msellprice(), "89.00");
    EXPECT_EQ(rows[0]->mpagesource(), "deal");
    EXPECT_EQ(rows[1]->mproductid(), "3001");
    // A mall product has no hash id, so the row stores none.
    EXPECT_EQ(rows[1]->mhashid(), "");
    EXPECT_EQ(rows[1]->msellprice(), "99.00");
    EXPECT_EQ(rows[1]->mmarketprice(), "129.00");
    EXPECT_EQ(rows[1]->mpagesource(), "mall");
    // Opening a mall product also makes it the shared current mall product.
    EXPECT_EQ(DataWorld::shareData().m_curMallProduct()->product_id(), "3001");

    // A luxury page finds its deal by the hash id it was opened with, so it is kept too.
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    open("hd1905", "Luxury");
    const auto withLuxury = LanQiStatusUtility::getAllBrowserData();
    ASSERT_EQ(withLuxury.size(), 3);
    EXPECT_EQ(withLuxury[2]->mhashid(), "hd1905");
    EXPECT_EQ(withLuxury[2]->mproductid(), "2905");
}

TEST_F(DetailScreenTest, GoingBackFromADetailOpenedFromADetailResetsTheTitles) {
    LanQiProductDetailViewController *first = open("hd1001", "deal");
    ASSERT_TRUE(first);
    // The title is changed so that its reset on return can be observed.
    first->setTitle("另一个标题");
    // Opens a mall detail on top of the first one.
    Go2PageUtility::go2ProductDetailController(first, "3001", "mall", "product", true, "tag");
    LanQiProductDetailViewController *second = onTop();
    ASSERT_TRUE(second && second != first);
    second->goBack();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == first; }));
    auto *title = qobject_cast<Label *>(first->navigationItem()->titleView());
    ASSERT_TRUE(title);
    // Returning restores the default title text, replacing the one set above.
    EXPECT_EQ(title->text(), "商品介绍");
    // Back on screen, its product is the process's current one again.
    EXPECT_EQ(DataWorld::shareData().m_curDealProduct()->hash_id(), "hd1001");
}

// ---- Rows 0 to 2

TEST_F(DetailScreenTest, TheTitleRowIndentsByDiscount) {
    // blanks is the whitespace the name carries at its ends, and it grows with the label: 10 for a
    // discount plus 15 for a deal. So hd1001 gets 25, hd1907 15, 3901 10 and 3902 0.
    struct Case {
        QString id, source, title;
        int blanks;
    };
    for (const Case &c :
         {Case{"hd1001", "deal", "4.5折/今日团购", 25}, Case{"hd1907", "deal", "今日团购", 15},
          Case{"3901", "mall", "7.5折/", 10}, Case{"3902", "mall", "", 0}}) {
        SCOPED_TRACE(c.id.toStdString());
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        auto *cell = dynamic_cast<LanQi_ProductDetailImageTableCell *>(row(screen, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->m_label_name_title()->text(), c.title);
        const QString name = cell->m_label_name()->text();
        // Counts the characters that trimmed() removes from both ends.
        EXPECT_EQ(name.size() - name.trimmed().size(), c.blanks);
        // The page's time strip is reparented into row 0's content view.
        EXPECT_EQ(screen->detailPage()->timeStrip()->parentWidget(), cell->contentView());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailScreenTest, PromotionsShowTheirKinds) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    TableViewCell *cell = row(screen, 1);
    ASSERT_TRUE(cell);
    // Tag 222 marks the promotion box inside row 1.
    QWidget *box = View::viewWithTag(cell->contentView(), 222);
    ASSERT_TRUE(box);
    QStringList kinds;
    for (Label *label : box->findChildren<Label *>())
        if (label->text().startsWith('[')) kinds << label->text();
    EXPECT_EQ(kinds,
              (QStringList{"[满返]", "[满赠]", "[满减]", "[满减]", "[满减]", "[满折]", "[满折]"}));
    EXPECT_EQ(box->findChildren<ImageView *>().size(), 6);  // a line between entries only
    // The box sits 6 points below the bottom edge of the size view.
    EXPECT_EQ(View::frame(box).top(), View::frame(screen->detailPage()->skuView()).bottom() + 6);

    // A deal without promotions or sizes to choose: an empty row.
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    screen = open("hd1907", "deal");
    // Row 1 of section 0 collapses to zero height.
    EXPECT_EQ(screen->detailPage()->m_tableView()->rectForRowAtIndexPath(IndexPath{0, 1}).height(),
              0);
}

TEST_F(DetailScreenTest, GuaranteeBadgesByPolicyOpenTheirHelpPage) {
    struct Case {
        const char *name;
        QString id, source;
        // tags are the sorted badge-button tags expected in row 2, and tap is the one tapped.
        // label is the help page that must be requested, and title is that page's heading.
        QList<int> tags;
        int tap;
        QString label, title;
        // The mall answer's policy replaced: empty text, or no key at all.
        enum { AsServed, EmptyPolicy, NoPolicy } policy = AsServed;
    };
    const Case cases[] = {
        {"deal, 7 days", "hd1901", "deal", {1, 2}, 2, "refund_7", "7天无条件退货"},
        {"deal, no refund", "hd1907", "deal", {1}, 1, "true_detail", "正品保证"},
        {"deal, other policy", "hd1001", "deal", {1, 3}, 3, "refund_30", "30天拆封无条件退货"},
        {"mall, other policy", "3001", "mall", {0, 1}, 0, "refund_30", "30天拆封无条件退货"},
        {"mall, no refund", "3901", "mall", {1}, 1, "true_detail", "正品保证"},
        {"mall, empty policy", "3002", "mall", {0, 1}, 0, "refund_30", "30天拆封无条件退货", Case::EmptyPolicy},
        {"mall, no policy", "3003", "mall", {1}, 1, "true_detail", "正品保证", Case::NoPolicy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clearRequests();
        // For the altered cases, the stored mall fixture has its data.refund_policy emptied or
        // removed, and the result is scripted as the next mall/detail.json reply.
        if (c.policy != Case::AsServed) {
            QJsonObject answer = QJsonDocument::fromJson(*m_server.fixture("mall/detail." + c.id + ".json")).object();
            QJsonObject data = answer.value("data").toObject();
            if (c.policy == Case::EmptyPolicy)
                data.insert("refund_policy", "");
            else
                data.remove("refund_policy");
            answer.insert("data", data);
            m_server.script("mall/detail.json", ScriptedReply{200, QJsonDocument(answer).toJson(QJsonDocument::Compact)});
        }
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        TableViewCell *cell = row(screen, 2);
        ASSERT_TRUE(cell);
        QList<int> tags;
        Button *target = nullptr;
        for (Button *button : cell->contentView()->findChildren<Button *>()) {
            tags << View::tag(button);
            if (View::tag(button) == c.tap) target = button;
        }
        // Sorted so the comparison does not depend on child order.
        std::sort(tags.begin(), tags.end());
        EXPECT_EQ(tags, c.tags);
        // A lone badge sits at x = 87.
        if (c.tags.size() == 1) {
            EXPECT_EQ(View::frame(target).left(), 87);
        }
        ASSERT_TRUE(target);
        tap(target);
        LanQiDetailAboutViewController *about = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // Waits until the about screen has received its content, not only until it is pushed.
            about = dynamic_cast<LanQiDetailAboutViewController *>(top());
            return about && !about->m_content().isEmpty();
        }));
        EXPECT_EQ(requestsTo("help_center/get_page.json").first().field("label"), c.label);
        // The page's text is shown with no file base: its links and pictures cannot reach the disk.
        ASSERT_TRUE(about->webView());
        // The engine reports the page's address once it has taken the text in.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return about->webView()->url() == QUrl("about:blank"); }));
        // Confirms the page's address is not a local file.
        EXPECT_FALSE(about->webView()->url().isLocalFile());
        auto *title = qobject_cast<Label *>(about->navigationItem()->titleView());
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailScreenTest, AHelpPageOfAnUnknownLabelIsGenuineGoods) {
    // An unknown label is still requested exactly as given.
    auto *about = new LanQiDetailAboutViewController("no_such_page");
    tab(0)->pushViewController(about, false);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return !requestsTo("help_center/get_page.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("help_center/get_page.json").first().field("label"), "no_such_page");
    auto *title = qobject_cast<Label *>(about->navigationItem()->titleView());
    ASSERT_TRUE(title);
    // The heading for it falls back to the genuine-goods title.
    EXPECT_EQ(title->text(), "正品保证");
}

// ---- Links and related products

TEST_F(DetailScreenTest, RelatedRowsOpenDealsByHashAndMallProductsById) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    // Row 5 is the first related product, and its image view is tagged with its row.
    auto *first = qobject_cast<LanQi_ProductListTabelCell *>(row(screen, 5));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_label_content()->text(), "润泽玫瑰保湿爽肤水 200ml");
    EXPECT_FALSE(first->m_btn_remind()->isVisible());
    EXPECT_EQ(View::tag(first->m_imageview_info()), 5);

    // Row 6 holds a mall product, which opens by id: hashId 3002 with source mall.
    screen->detailPage()->m_tableView()->tapRowAtIndexPath(IndexPath{0, 6});
    LanQiProductDetailViewController *mall = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        mall = dynamic_cast<LanQiProductDetailViewController *>(top());
        return mall && mall != screen;
    }));
    EXPECT_EQ(mall->m_hashId(), "3002");
    EXPECT_EQ(mall->m_pageSource(), "mall");
    EXPECT_TRUE(mall->fromeDetail());
    // The new screen knows it came from a detail and carries this origin string.
    EXPECT_EQ(mall->m_from(), "app_deal_detail_desc_recommend_1");
    EXPECT_TRUE(recorded("deal_detail_recommendGroup"));
    // The page must finish loading before going back.
    waitLoadedPage(mall);
    mall->goBack();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == screen; }));

    screen->detailPage()->m_tableView()->tapRowAtIndexPath(IndexPath{0, 5});
    LanQiProductDetailViewController *deal = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        deal = dynamic_cast<LanQiProductDetailViewController *>(top());
        return deal && deal != screen;
    }));
    // Row 5 holds a deal, which opens by its hash, hd1002.
    EXPECT_EQ(deal->m_hashId(), "hd1002");
    EXPECT_EQ(deal->m_pageSource(), "deal");
}

// Not a test of its own: a product's detail opened in a fresh process, skipped in a normal run.
class DetailEngineChild : public DetailTest {
protected:
    void SetUp() override {
        // In a normal run this skips before the base SetUp does anything.
        if (!TestSupport::childCase()) GTEST_SKIP() << "runs only as the child of a test";
        DetailTest::SetUp();
    }
};

TEST_F(DetailEngineChild, OpensADetail) {
    const auto mapsEngine = [] {
        // Reads the process's own memory map; a failed open counts as not loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    };
    // Must be false first, so that a later load can be credited to opening the detail.
    const bool before = mapsEngine();
    LanQiProductDetailViewController *screen = open("3001", "mall");
    // Its links lead to the product's pages: the engine loads while the shopper reads, though
    // no page is shown yet.
    const bool loaded = screen && TestSupport::waitForPage(mapsEngine);
    bool noPage = true;
    // No WebView widget may exist, showing the engine arrived without any page.
    for (QWidget *widget : QApplication::allWidgets()) noPage = noPage && !qobject_cast<WebView *>(widget);
    // The parent receives true only if all three conditions hold.
    TestSupport::answerParent(!before && loaded && noPage);
}

TEST_F(DetailEngineChild, IsLeftAlone) {
    WebView::setEngineWarmUpEnabled(true);
    // No engine process may exist before the detail opens.
    const bool before = TestSupport::engineProcesses(1) == 0;
    LanQiProductDetailViewController *screen = open("3001", "mall");
    // Nothing touches the window: the engine starts, with its helper processes, though no page
    // is shown yet.
    const bool started =
        screen && TestSupport::waitForPage([] { return TestSupport::engineProcesses(1) > 0; });
    bool noPage = true;
    for (QWidget *widget : QApplication::allWidgets()) noPage = noPage && !qobject_cast<WebView *>(widget);
    TestSupport::answerParent(before && started && noPage);
}

// The first page of a run is not held up by the web engine's loading: a detail, whose links
// open the product's pages, has the engine's module loaded off the window's thread as it opens.
TEST(DetailEngine, ADetailHasTheWebEngineLoadedAheadOfItsPages) {
    // The child runs in its own process, so earlier tests cannot have loaded the engine already.
    // Its answer must come back as true; an empty optional fails the test.
    EXPECT_EQ(TestSupport::runChildTest("DetailEngineChild.OpensADetail", QStringLiteral("detail"),
                                        qint64(1) << 32),
              std::optional<bool>(true));
}

// Nor by the engine's start, which waits on the window's thread for its helper processes: a
// detail left alone a moment has the engine started before any of its pages is asked for.
TEST(DetailEngine, ADetailLeftAloneHasTheWebEngineStartedAheadOfItsPages) {
    // Same pattern for the warm-up child; only a true answer passes.
    EXPECT_EQ(TestSupport::runChildTest("DetailEngineChild.IsLeftAlone", QStringLiteral("left alone"),
                                        qint64(1) << 32),
              std::optional<bool>(true));
}

TEST_F(DetailScreenTest, TheLinksOpenTheReviewScreensOnTheirTab) {
    struct Case {
        QString id, source;
        int tag;
        QString event;
    };
    // tag selects the link in row 3 and is handed to the review list. The event's suffix is tag
    // plus one, and Luxury records under the mall_ family.
    for (const Case &c : {Case{"hd1001", "deal", 0, "deal_detail_goDetail_1"},
                          Case{"hd1905", "Luxury", 1, "mall_detail_goDetail_2"},
                          Case{"3001", "mall", 2, "mall_detail_goDetail_3"}}) {
        SCOPED_TRACE(c.event.toStdString());
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        TableViewCell *cell = row(screen, 3);
        ASSERT_TRUE(cell);
        Button *link = nullptr;
        // Only direct children are searched, so buttons nested deeper in the row are not matched.
        for (Button *button :
             cell->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
            if (View::tag(button) == c.tag) link = button;
        ASSERT_TRUE(link);
        tap(link);
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return ScreenRegistry::classNameOf(top()) == "LanQiCommentaryListViewController";
        }));
        auto *list = dynamic_cast<LanQiCommentaryListViewController *>(top());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->tag(), c.tag);
        // The list keeps the page source it was opened from.
        EXPECT_EQ(list->m_pageSource(), c.source);
        EXPECT_TRUE(recorded(c.event));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The review screens sell from the same bar: both the list (by the links) and one report (from
// the review block) are handed only the sizes still in stock, so a sold-out size is never offered.
TEST_F(DetailScreenTest, TheReviewScreensAreHandedOnlyTheSizesInStock) {
    // Reduces a size list to its SKUs, preserving order.
    const auto skus = [](const QList<LQ_ProductSizeData> &sizes) {
        QStringList list;
        for (const LQ_ProductSizeData &size : sizes) list << size.sku();
        return list;
    };
    const QStringList inStock{"SKU2901A", "SKU2901B", "SKU2901C"};  // SKU2901D has none left
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    // The page itself holds all four sizes, including the sold-out one.
    ASSERT_EQ(skus(screen->detailPage()->m_array_size()).size(), 4);

    TableViewCell *cell = row(screen, 3);
    ASSERT_TRUE(cell);
    Button *link = nullptr;
    for (Button *button : cell->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
        if (View::tag(button) == 0) link = button;
    ASSERT_TRUE(link);
    tap(link);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LanQiCommentaryListViewController"; }));
    auto *list = dynamic_cast<LanQiCommentaryListViewController *>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(skus(list->m_array_size()), inStock);
    tab(0)->popViewController(false);
    TestSupport::processEvents();

    LQCommentaryView *block = screen->detailPage()->commentaryView();
    // The review block loads asynchronously, so the test waits before looking for its cards.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return block->state() == LQCommentaryView::State::Loaded; }));
    row(screen, 3);
    QWidget *card = block->buttonWithTag(1);
    ASSERT_TRUE(card);
    // Scrolled into view so that the tap lands on the card.
    scrollToShow(screen, card);
    tap(card);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LanQiCommentaryDetailViewController"; }));
    auto *detail = dynamic_cast<LanQiCommentaryDetailViewController *>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(skus(detail->m_array_size()), inStock);
}

TEST_F(DetailScreenTest, TheReviewBlockOpensAReportOrTheWholeList) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LQCommentaryView *block = screen->detailPage()->commentaryView();
    // For hd1001 the block is already loaded when open() returns, so no wait is needed.
    ASSERT_EQ(block->state(), LQCommentaryView::State::Loaded);
    row(screen, 3);
    QWidget *card = block->buttonWithTag(1);
    ASSERT_TRUE(card);
    scrollToShow(screen, card);
    tap(card);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return ScreenRegistry::classNameOf(top()) == "LanQiCommentaryDetailViewController";
    }));
    const auto rows = screen->detailPage()->m_data_report()->rows();
    auto *detail = dynamic_cast<LanQiCommentaryDetailViewController *>(top());
    ASSERT_TRUE(detail);
    // Card tag 1 opens the report at index 1 of the block's rows.
    EXPECT_EQ(detail->m_str_reportId(), rows.at(1).report_id());
}
