/*
 * Drives the liked-products list of the user tab end to end against the scripted shop server. Each
 * test opens the user tab, logs in from the head and taps the favourite button, then checks what
 * the list asked, drew, alerted and stored. The fixture helpers all share that path: openLikes
 * must run first, because likes(), cellAt and footerText read the controller on top of tab 4 and
 * yield null or empty text otherwise. Fake shop state is edited only under m_shop's mutex.
 * favourites() reads back the property list that changeLike writes.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "UserCentreTestSupport.h"
#include "account/LQMyLikeListViewController.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "shell/LQGlobal.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"

namespace {

// Builds on UserCentreTest for the tab, login, alert and server helpers, and adds accessors that
// assume the likes screen is the top of tab 4.
class UserCentreLikesTest : public UserCentreTest {
protected:
    LQMyLikeListViewController *likes() const {
        // dynamic_cast yields null whenever another screen is on top, which is what the
        // ASSERT_TRUE in openLikes and in the tests relies on.
        return dynamic_cast<LQMyLikeListViewController *>(tab(4)->topViewController());
    }
    // Returns a reference so tests can edit the demo account's likes, phone and subscriptions in
    // place; every caller here holds m_shop->mutex() while it does so.
    ShopAccount &demo() { return m_shop->accounts.byName[ShopLoginRoad::kDemoAccount]; }
    void openLikes() {
        openUserTab();
        logInFromHead();
        // Scrolls row 0 to the top first so the favourite button found under the table is on
        // screen when it is tapped.
        more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
        tap(more()->contentTableView()->findChild<Button *>("favoriteButton"));
        ASSERT_TRUE(likes());
        // waitIdle waits for the list request to finish, and settle then lets layout run so row
        // counts and cells are final before any check.
        ASSERT_TRUE(waitIdle(likes()));
        settle();
    }
    LQMyLikeListViewCell *cellAt(int row) const {
        // Yields null for a row that has no cell at the moment or whose cell is of another class,
        // hence the ASSERT_TRUE at the call sites.
        return qobject_cast<LQMyLikeListViewCell *>(likes()->myLikeListTableView()->cellForRowAtIndexPath({0, row}));
    }
    QString footerText() const {
        QWidget *footer = likes()->myLikeListTableView()->tableFooterView();
        // With no footer, or a footer without labels, this returns an empty string rather than
        // failing; only the first label's text is read.
        const auto labels = footer ? footer->findChildren<Label *>() : QList<Label *>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
    static QVariantMap favourites() {
        // A missing or unreadable file becomes an empty map through value_or, so comparisons
        // against it fail plainly instead of crashing.
        return PropertyList::readFile(LQMyLikeListViewController::favouritesPath()).value_or(QVariant()).toMap();
    }
};

// The list is asked once, for page 1 with a row count of 1000000, which makes the whole list
// arrive as one page; the three likes in the fixture then fill exactly three rows, and no footer
// is set.
TEST_F(UserCentreLikesTest, AllLikesArriveAsOnePageWithTheirBadgesAndReminderButtons) {
    openLikes();
    const auto asked = requestsTo("like/likes.json");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().field("currPage"), "1");
    EXPECT_EQ(asked.first().field("rowsPerPage"), "1000000");
    EXPECT_FALSE(likes()->isSuportSlideBack());
    ASSERT_EQ(likes()->myLikeListTableView()->numberOfRowsInSection(0), 3);
    struct Row {
        const char *name;
        bool badge;
        const char *button;
        bool enabled;
    };
    // Expected rows in server order: the title, whether the sale badge shows, the subscribe
    // button's title, and whether that button can still be tapped; an already subscribed like
    // shows a disabled button.
    const Row rows[] = {{"雪肌坊烟酰胺美白精华 30ml", true, "订阅", true},
                        {"花间集玫瑰滋润面霜 50g", true, "已订阅", false},
                        {"若兰小苍兰淡香水 50ml", false, "订阅", true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LQMyLikeListViewCell *cell = cellAt(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), rows[i].name);
        EXPECT_EQ(cell->myLikeSaleImage()->isVisible(), rows[i].badge);
        EXPECT_EQ(cell->subscribeButton()->currentTitle(), rows[i].button);
        EXPECT_EQ(cell->subscribeButton()->isEnabled(), rows[i].enabled);
    }
    // A complete list has no footer at all, unlike the empty-list note and the footer shown while
    // more pages remain.
    EXPECT_EQ(likes()->myLikeListTableView()->tableFooterView(), nullptr);
    TestSupport::saveScreenshot(m_window.get(), "usercentre_likes");
}

TEST_F(UserCentreLikesTest, PicturesOffOnCellularShowThePlaceholderAndLoadOnceOnTouch) {
    // picopen at "0" together with network status 1 is the combination the test name treats as
    // pictures off on cellular, so the cell shows the bundled placeholder and asks for no image.
    UserDefaults::standard().setValue("picopen", "0");
    LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
    openLikes();
    LQMyLikeListViewCell *cell = cellAt(0);
    ASSERT_TRUE(cell);
    LQTouchImageView *picture = cell->goodsImageView();
    EXPECT_EQ(picture->delegate(), likes());
    EXPECT_EQ(picture->image().toImage(), Bundle::imageNamed("detailapp100x100").toImage());
    EXPECT_TRUE(requestsTo("img/deal_hd1003_300x300.png").isEmpty());

    Finger(picture).tap(picture->rect().center());
    // The picture's delegate becoming null is the sign that the touch-load has run, so the test
    // waits on it instead of racing the image request.
    ASSERT_TRUE(TestSupport::waitUntil([picture] { return picture->delegate() == nullptr; }));
    EXPECT_EQ(requestsTo("img/deal_hd1003_300x300.png").size(), 1);
    EXPECT_NE(picture->image().toImage(), Bundle::imageNamed("detailapp100x100").toImage());
    // Touching the picture neither opens the product nor loads it again.
    Finger(picture).tap(picture->rect().center());
    // processEvents(50) gives the second tap time to cause a request or a push if it were going
    // to, so the unchanged count and top class are meaningful.
    TestSupport::processEvents(50);
    EXPECT_EQ(requestsTo("img/deal_hd1003_300x300.png").size(), 1);
    EXPECT_EQ(topClass(), "LQMyLikeListViewController");
}

// Should the shop ever answer in pages, the next one is asked while dragging, at row 2 of the
// page shown, once, and shows at once.
TEST_F(UserCentreLikesTest, AFollowingPageIsAskedOnceAtRowIndexTwoWhileDragging) {
    // Builds one scripted page: count rows numbered from first, each a valid like with product id
    // 4000 + i, tagged with its page number and a fixed pageCount of "2". For example, page(20, 3,
    // 2) gives ids 4020 to 4022 on page 2.
    auto page = [](int first, int count, int number) {
        QJsonArray rows;
        for (int i = first; i < first + count; ++i)
            rows.append(QJsonObject{{"subscribe_type", "0"}, {"sale_type", "1"}, {"hash_id", ""},
                                    {"product_id", QString::number(4000 + i)}, {"name", QStringLiteral("商品%1").arg(i)},
                                    {"img", ""}, {"tag", ""}});
        const QJsonObject data{{"rows", rows}, {"pageNumber", QString::number(number)}, {"pageCount", "2"}};
        return ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}})
                                      .toJson(QJsonDocument::Compact)};
    };
    // Scripted replies are served in order: the first request gets 20 rows on page 1 and the
    // second gets the last 3 rows on page 2.
    m_server.script("like/likes.json", page(0, 20, 1));
    m_server.script("like/likes.json", page(20, 3, 2));
    openLikes();
    TableView *list = likes()->myLikeListTableView();
    ASSERT_EQ(list->numberOfRowsInSection(0), 20);
    // While more pages remain, a footer with text stands below the list.
    EXPECT_FALSE(footerText().isEmpty());
    list->beginDragging();
    // One point short of 2 * 121 asks nothing; the next drag to exactly 2 * 121 is where the
    // second page must be asked.
    list->dragToOffset(QPointF(0, 2 * 121 - 1));
    TestSupport::processEvents();
    EXPECT_EQ(requestsTo("like/likes.json").size(), 1);
    list->dragToOffset(QPointF(0, 2 * 121));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("like/likes.json").size() == 2; }));
    ASSERT_TRUE(waitIdle(likes()));
    EXPECT_EQ(requestsTo("like/likes.json").last().field("currPage"), "2");
    // Scrolling back up and past the same offset again, with page 2 already the last page, must
    // not ask a third time.
    list->dragToOffset(QPointF(0, 0));
    list->dragToOffset(QPointF(0, 2 * 121 + 5));
    list->endDragging();
    TestSupport::processEvents(50);
    EXPECT_EQ(requestsTo("like/likes.json").size(), 2);
    // 23 rows is 20 from page 1 plus 3 from page 2, appended without any further gesture.
    EXPECT_EQ(likes()->currentPage(), 2);
    EXPECT_EQ(list->numberOfRowsInSection(0), 23);
}

TEST_F(UserCentreLikesTest, NoLikesShowTheNote) {
    {
        // Empties the demo account's likes under the shop's mutex, so the server answers with an
        // empty list.
        std::lock_guard lock(m_shop->mutex());
        demo().likes.clear();
    }
    openLikes();
    EXPECT_EQ(likes()->myLikeListTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(footerText(), "还没有收藏的商品！");
}

TEST_F(UserCentreLikesTest, ARefusedListKeepsTheListAndShowsOnlyTheError) {
    // A result of "0" with a message is a refusal: the message becomes the alert, no footer note
    // is drawn, and requeseType stays false.
    m_server.script("like/likes.json", ScriptedReply{200, R"({"result":"0","error":"","message":"服务繁忙","data":null})"});
    openLikes();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "服务繁忙");
    EXPECT_TRUE(footerText().isEmpty());
    EXPECT_FALSE(likes()->requeseType());
}

// A list whose reminder or sale flags, product ids or paging counts no answer can mean, or whose
// row is no like at all, ends in the shared message and draws no row: no nameless row and no
// "已订阅" for "0.5".
TEST_F(UserCentreLikesTest, ImpossibleListsEndInWordsAndDrawNoRow) {
    using BadAnswers::NumberKind;
    // Collects malformed answers: row 2's product_id made impossible as a count, the two flags and
    // two page fields made impossible, and row 1 replaced by the number 7.
    const QString path = QStringLiteral("like/likes.json");
    QList<QPair<QString, QByteArray>> answers;
    // The product is what a like's buttons send; its flags and the page counts may be left out.
    answers += BadAnswers::impossibleAnswers(path, "data/rows/2/product_id", NumberKind::Count);
    for (const char *number : {"data/rows/0/subscribe_type", "data/rows/1/sale_type", "data/pageCount", "data/pageNumber"})
        answers += BadAnswers::impossibleAnswers(path, number, NumberKind::Count, true);
    answers += {{"row no object", BadAnswers::with(path, "data/rows/1", 7)}};
    // eachAnswerEndsInWords replays each answer by tapping favoriteButton and hands the resulting
    // screen to this check, which demands the likes screen with an empty table and no visible
    // text.
    eachAnswerEndsInWords(path, answers, "favoriteButton", [this](BaseViewController *list) {
        EXPECT_EQ(list, likes());
        EXPECT_EQ(likes()->myLikeListTableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(BadAnswers::visibleTexts(likes()->myLikeListTableView()), QStringList());
    });
}

TEST_F(UserCentreLikesTest, ASoldOutProductShowsTheHudForTwoSecondsAndOpensNothing) {
    // Row 2's like is sold out: tapping it shows a text-only HUD on the list and pushes nothing.
    openLikes();
    tapRow(likes()->myLikeListTableView(), {0, 2});
    auto huds = ProgressHUD::allHUDsForView(likes());
    ASSERT_EQ(huds.size(), 1);
    EXPECT_EQ(huds.first()->labelText(), "该商品已售完");
    EXPECT_EQ(huds.first()->mode(), ProgressHUD::Text);
    EXPECT_EQ(topClass(), "LQMyLikeListViewController");
    TestSupport::saveScreenshot(m_window.get(), "usercentre_likes_soldout");
    // m_clock is the test clock; 2.5 seconds is past the HUD's two seconds, so the next event pass
    // removes it.
    m_clock->advance(2.5);
    TestSupport::processEvents();
    EXPECT_TRUE(ProgressHUD::allHUDsForView(likes()).isEmpty());
}

TEST_F(UserCentreLikesTest, ALikedDealOpensAsADealAndAMallProductByItsId) {
    // recordScreen captures the values each pushed detail screen receives, so both taps can be
    // compared afterwards.
    const auto details = recordScreen("LanQiProductDetailViewController");
    openLikes();
    tapRow(likes()->myLikeListTableView(), {0, 0});
    // Pops the first detail without animation so the list is on top again for the tap on row 1.
    tab(4)->popViewController(false);
    settle();
    tapRow(likes()->myLikeListTableView(), {0, 1});
    ASSERT_EQ(details->size(), 2);
    // Row 0 is a deal and opens with its hash id, page source "deal" and its product id; row 1 is
    // a mall product whose id itself is passed as hashId, with category "product".
    EXPECT_EQ(details->at(0).value("hashId"), "hd1003");
    EXPECT_EQ(details->at(0).value("pageSource"), "deal");
    EXPECT_EQ(details->at(0).value("m_product_id"), "2003");
    EXPECT_EQ(details->at(1).value("hashId"), "3002");
    EXPECT_EQ(details->at(1).value("pageSource"), "mall");
    EXPECT_EQ(details->at(1).value("categoryType"), "product");
}

TEST_F(UserCentreLikesTest, ALikeGoesOnlyAfterTheConfirmationAndAGoodAnswer) {
    // Seeds the favourites file with 2003 liked, so the removal's effect on the file can be
    // checked.
    LQMyLikeListViewController::changeLike("2003", "1");
    openLikes();
    TableView *table = likes()->myLikeListTableView();
    // The first round cancels at the confirmation alert: no remove request is sent and all three
    // rows remain.
    ASSERT_TRUE(table->swipeToDeleteRowAtIndexPath({0, 0}));
    TestSupport::processEvents();
    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton()->currentTitle(), "删除");
    tap(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "真的不收藏我了吗?");
    answerAlert(0);  // 取消
    settle();
    EXPECT_TRUE(requestsTo("like/remove.json").isEmpty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);

    table->swipeToDeleteRowAtIndexPath({0, 0});
    TestSupport::processEvents();
    tap(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton());
    ASSERT_TRUE(waitForAlert());
    // Confirming sends like/remove.json with the row's product id; only after the good answer is
    // the row dropped, the file entry set to "0" and the like gone from the shop.
    answerAlert(1);  // 确定
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("like/remove.json").isEmpty(); }));
    ASSERT_TRUE(waitIdle(likes()));
    settle();
    EXPECT_EQ(requestsTo("like/remove.json").first().field("product_id"), "2003");
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(cellAt(0)->titleLabel()->text(), "花间集玫瑰滋润面霜 50g");
    EXPECT_EQ(favourites().value("2003"), "0");
    // The lock is held until the end of the test so the shop's likes are read consistently.
    std::lock_guard lock(m_shop->mutex());
    EXPECT_FALSE(demo().likes.contains("2003"));
}

TEST_F(UserCentreLikesTest, ARefusedRemovalKeepsTheRowAndTheFile) {
    // A refused removal shows its message, keeps all three rows and leaves the file entry at "1".
    LQMyLikeListViewController::changeLike("2003", "1");
    openLikes();
    m_server.script("like/remove.json", ScriptedReply{200, R"({"result":"0","error":"","message":"删除失败","data":null})"});
    TableView *table = likes()->myLikeListTableView();
    table->swipeToDeleteRowAtIndexPath({0, 0});
    TestSupport::processEvents();
    tap(table->cellForRowAtIndexPath({0, 0})->deleteConfirmationButton());
    ASSERT_TRUE(waitForAlert());
    answerAlert(1);
    ASSERT_TRUE(TestSupport::waitUntil([] { return alertMessage() == "删除失败"; }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(favourites().value("2003"), "1");
}

TEST_F(UserCentreLikesTest, RemindersTakeTheirThreeRoads) {
    // Subscribe-tap outcomes depend on shop state changed between taps: no phone gives the alert
    // tagged kNeedMobileTag, whose first button pushes the subscribe settings; a full list of
    // subscriptions gives kReachLimitTag; an empty list lets the subscription through.
    const auto settings = recordScreen("LanQi_SubscribeSetViewController");
    openLikes();
    // No phone bound: the server wants a mobile number first.
    {
        std::lock_guard lock(m_shop->mutex());
        demo().phone.clear();
    }
    tap(cellAt(0)->subscribeButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "请先绑定接收提醒的手机");
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), LQMyLikeListViewController::kNeedMobileTag);
    answerAlert(0);
    settle();
    EXPECT_EQ(topClass(), "LanQi_SubscribeSetViewController");
    ASSERT_EQ(settings->size(), 1);
    EXPECT_EQ(settings->first().value("nibName"), "LanQi_SubscribeSetViewController");
    // Goes back to the list before the next case so cellAt reads the likes screen again.
    tab(4)->popViewController(false);
    settle();

    // The limit reached: the row stays open.
    {
        std::lock_guard lock(m_shop->mutex());
        demo().phone = "13800000000";
        demo().subscriptions.clear();  // the limit filled by others than this row's product
        // Twenty subscriptions of other products, ids 9000 to 9019, none of them row 0's 2003.
        for (int i = 0; i < 20; ++i) demo().subscriptions << QString::number(9000 + i);
    }
    tap(cellAt(0)->subscribeButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "订阅数量已达上限");
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), LQMyLikeListViewController::kReachLimitTag);
    answerAlert(0);
    settle();
    EXPECT_EQ(topClass(), "LQMyLikeListViewController");
    EXPECT_TRUE(cellAt(0)->subscribeButton()->isEnabled());

    // A made subscription turns the button into "已订阅".
    {
        std::lock_guard lock(m_shop->mutex());
        demo().subscriptions.clear();
    }
    tap(cellAt(0)->subscribeButton());
    ASSERT_TRUE(waitForAlert());
    answerAlert(0);
    settle();
    EXPECT_EQ(cellAt(0)->subscribeButton()->currentTitle(), "已订阅");
    EXPECT_FALSE(cellAt(0)->subscribeButton()->isEnabled());
    // The subscribe request carries row 0's product id, and the button then stays disabled.
    EXPECT_EQ(requestsTo("subscription/subscribe.json").last().field("product_id"), "2003");
}

TEST_F(UserCentreLikesTest, TheFavouritesFileKeepsOtherEntriesWhenOneChanges) {
    // changeLike rewrites a single key: flipping "1" back to "0" leaves the entry for "2"
    // untouched.
    LQMyLikeListViewController::changeLike("1", "1");
    LQMyLikeListViewController::changeLike("2", "1");
    LQMyLikeListViewController::changeLike("1", "0");
    EXPECT_EQ(favourites(), QVariantMap({{"1", "0"}, {"2", "1"}}));
}

}  // namespace
