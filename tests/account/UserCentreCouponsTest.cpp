#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"
#include "account/LanQi_CashCouponViewController.h"
#include "platform/Clock.h"
#include "sandbox/shop/UserCentreHandlers.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "views/LQHelper.h"

namespace {

class UserCentreCouponsTest : public UserCentreTest {
protected:
    LanQi_CashCouponViewController *coupons() const {
        return dynamic_cast<LanQi_CashCouponViewController *>(tab(4)->topViewController());
    }
    void openCoupons() {
        openUserTab();
        logInFromHead();
        more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
        m_server.clearRequests();
        tap(more()->contentTableView()->findChild<Button *>("ticketButton"));
        ASSERT_TRUE(coupons());
        ASSERT_TRUE(waitIdle(coupons()));
        settle();
    }
    QList<SandboxRequest> listRequests() const { return requestsTo("promo_cards/list.json"); }
    LQCashCouponView *page(int index) const { return coupons()->pageView(index); }
    TableView *table(int index) const { return page(index)->cashCouponTableView(); }
    LanQi_CashCouponCell *cellAt(int tabIndex, int section) const {
        table(tabIndex)->scrollToRowAtIndexPath({section, 0}, TableView::ScrollPosition::Middle, false);
        return qobject_cast<LanQi_CashCouponCell *>(table(tabIndex)->cellForRowAtIndexPath({section, 0}));
    }
    static QString footerText(TableView *table) {
        QWidget *footer = table->tableFooterView();
        const auto labels = footer ? footer->findChildren<Label *>() : QList<Label *>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
    // A finger dragging the list to an offset and holding it there.
    static void dragTo(TableView *table, qreal y) {
        if (!table->isDragging()) table->beginDragging();
        table->dragToOffset(QPointF(0, y));
        TestSupport::processEvents();
    }
    static void letGo(TableView *table) {
        table->endDragging();
        TestSupport::processEvents();
    }
    bool waitAnswered(int count) {
        return TestSupport::waitUntil([this, count] { return listRequests().size() >= count; }, 15000) &&
               waitIdle(coupons());
    }
};

TEST_F(UserCentreCouponsTest, TheFirstTabAsksItsFirstPageAndShowsUnusedCoupons) {
    openCoupons();
    ASSERT_EQ(listRequests().size(), 1);
    const SandboxRequest first = listRequests().first();
    EXPECT_EQ(first.field("status"), "activated");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("rows_per_page"), "20");
    EXPECT_FALSE(first.cookie("tk").isEmpty());
    EXPECT_EQ(coupons()->marketTopBarView()->dataArray().size(), 4);
    EXPECT_EQ(table(0)->numberOfSections(), 20);
    // A first page that has coupons ends without a footer, more pages or not.
    EXPECT_EQ(table(0)->tableFooterView(), nullptr);
    LanQi_CashCouponCell *cell = cellAt(0, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->couponTitleLabel()->text(), "满100减20现金券");
    EXPECT_EQ(cell->couponCodeLabel()->text(), "号码:LQ20261201");
    EXPECT_EQ(cell->couponStatusLabel()->text(), "状态: 未使用");
    EXPECT_EQ(cell->couponExpiredTimeLabel()->text(),
              "过期时间:" + LQHelper::formatDateWithTimeInterval(1798790400, "yyyy.MM.dd"));
    EXPECT_TRUE(cell->couponUseButton()->isVisible());
    TestSupport::saveScreenshot(m_window.get(), "usercentre_coupons");
}

TEST_F(UserCentreCouponsTest, TheSecondPageIsAskedOnceAtRowIndexTwoWhileDragging) {
    openCoupons();
    TableView *list = table(0);
    dragTo(list, 179);
    EXPECT_EQ(listRequests().size(), 1);
    dragTo(list, 180);
    ASSERT_TRUE(waitAnswered(2));
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().field("page"), "2");
    dragTo(list, 0);
    dragTo(list, 200);
    letGo(list);
    TestSupport::processEvents(50);
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EQ(list->numberOfSections(), ShopCoupons::kActivatedCount);
    EXPECT_EQ(list->tableFooterView()->height(), 0);
    EXPECT_EQ(coupons()->cashCouponListArray().currentPage, 2);
    EXPECT_EQ(coupons()->cashCouponListArray().totalGoodsPages, 2);
    // The last page: dragging on asks for nothing more.
    dragTo(list, 22 * 90 + 10);
    letGo(list);
    TestSupport::processEvents(50);
    EXPECT_EQ(listRequests().size(), 2);
}

TEST_F(UserCentreCouponsTest, ASinglePageAsksForNothingMore) {
    openCoupons();
    tap(coupons()->marketTopBarView()->tabButton(1));
    ASSERT_TRUE(waitAnswered(2));
    settle();
    EXPECT_EQ(table(1)->numberOfSections(), 1);
    EXPECT_TRUE(footerText(table(1)).isEmpty());
    dragTo(table(1), 180);
    letGo(table(1));
    EXPECT_EQ(listRequests().size(), 2);
}

TEST_F(UserCentreCouponsTest, EachTabSendsItsStatusByTapAndBySwipe) {
    openCoupons();
    // Tap "未激活": the scroller jumps to the fourth page, whose list hides until its answer.
    ScriptedReply slow;
    slow.gate = std::make_shared<SandboxGate>();
    slow.body = R"({"result":"1","error":"","message":"","data":{"rows":[{"cardno":"LQ20270101","desc":"新年礼包20元券","expire_time":"1893456000","enable_time":"1893456000","used_time":"","scope_id":null}],"pageNumber":"1","pageCount":"1"}})";
    m_server.script("promo_cards/list.json", slow);
    tap(coupons()->marketTopBarView()->tabButton(3));
    EXPECT_EQ(coupons()->contentScrollView()->contentOffset().x(), 3 * 320);
    ASSERT_TRUE(page(3));
    EXPECT_FALSE(table(3)->isVisible());
    slow.gate->open();
    ASSERT_TRUE(waitAnswered(2));
    settle();
    EXPECT_EQ(listRequests().last().field("status"), "unactivated");
    EXPECT_EQ(listRequests().last().field("page"), "1");
    EXPECT_TRUE(table(3)->isVisible());
    LanQi_CashCouponCell *cell = cellAt(3, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->couponStatusLabel()->text(), "状态: 未激活");
    EXPECT_TRUE(cell->couponExpiredTimeLabel()->text().startsWith("激活时间:"));
    EXPECT_FALSE(cell->couponUseButton()->isVisible());

    // Swipe back one page: "已过期".
    LQUIScrollView *scroller = coupons()->contentScrollView();
    scroller->beginDragging();
    scroller->dragToOffset(QPointF(2 * 320 + 100, 0));
    scroller->dragToOffset(QPointF(2 * 320, 0));
    scroller->endDragging();
    ASSERT_TRUE(waitAnswered(3));
    settle();
    EXPECT_EQ(coupons()->currentPageIndex(), 2);
    EXPECT_EQ(coupons()->marketTopBarView()->selectButton(), coupons()->marketTopBarView()->tabButton(2));
    EXPECT_EQ(listRequests().last().field("status"), "expired");
    cell = cellAt(2, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->couponStatusLabel()->text(), "状态: 已过期");
    EXPECT_FALSE(cell->couponUseButton()->isVisible());

    tap(coupons()->marketTopBarView()->tabButton(1));
    ASSERT_TRUE(waitAnswered(4));
    settle();
    EXPECT_EQ(listRequests().last().field("status"), "used");
    cell = cellAt(1, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->couponExpiredTimeLabel()->text().startsWith("使用时间:"));
}

// Let go a third of the way with a flick: the pager coasts on to the next page, the strip
// follows it there and that tab's coupons are asked once it rests.
TEST_F(UserCentreCouponsTest, AFlickLetGoBeforeHalfWayCoastsToTheNextTabAndTheStripFollows) {
    openCoupons();
    LQUIScrollView *scroller = coupons()->contentScrollView();
    scroller->beginDragging();
    scroller->dragToOffset(QPointF(100, 0));
    scroller->endDragging(QPointF(900, 0));
    EXPECT_EQ(listRequests().size(), 1);
    settle();
    ASSERT_TRUE(waitAnswered(2));
    settle();
    EXPECT_EQ(scroller->contentOffset().x(), 320);
    EXPECT_EQ(coupons()->currentPageIndex(), 1);
    EXPECT_EQ(coupons()->marketTopBarView()->selectButton(), coupons()->marketTopBarView()->tabButton(1));
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().field("status"), "used");
    EXPECT_EQ(table(1)->numberOfSections(), 1);
}

TEST_F(UserCentreCouponsTest, ATabWithoutCouponsShowsTheNote) {
    openCoupons();
    m_server.script("promo_cards/list.json",
                    ScriptedReply{200, R"({"result":"1","error":"","message":"","data":{"rows":[],"pageNumber":"1","pageCount":"0"}})"});
    tap(coupons()->marketTopBarView()->tabButton(2));
    ASSERT_TRUE(waitAnswered(2));
    settle();
    EXPECT_EQ(table(2)->numberOfSections(), 0);
    EXPECT_EQ(footerText(table(2)), "您没有现金券！");
    TestSupport::saveScreenshot(m_window.get(), "usercentre_coupons_empty");
}

TEST_F(UserCentreCouponsTest, AFailedPageIsAskedAgainWhenScrollingReachesItAgain) {
    openCoupons();
    m_server.script("promo_cards/list.json", ScriptedReply{500, "down"});
    TableView *list = table(0);
    dragTo(list, 185);
    ASSERT_TRUE(waitForAlert());
    answerAlert();
    EXPECT_FALSE(page(0)->requeseType());
    EXPECT_EQ(coupons()->cashCouponListArray().currentPage, 1);
    dragTo(list, 100);
    dragTo(list, 190);
    ASSERT_TRUE(waitAnswered(3));
    EXPECT_EQ(listRequests().last().field("page"), "2");
    letGo(list);
    EXPECT_EQ(list->numberOfSections(), ShopCoupons::kActivatedCount);
}

// The second page's answer is held back by the sandbox; the tab changes while it is on its way.
TEST_F(UserCentreCouponsTest, ATabChangeDropsTheAnswerOfTheTabLeft) {
    openCoupons();
    ScriptedReply slow;
    slow.gate = std::make_shared<SandboxGate>();  // still on its way when the tab changes, however busy the machine
    slow.body = m_server.fixture("promo_cards/list.json").value_or(QByteArray());
    m_server.script("promo_cards/list.json", slow);
    dragTo(table(0), 180);
    ASSERT_TRUE(coupons()->couponListAction()->isRequesting());
    letGo(table(0));
    // Only a request the sandbox holds is an answer on its way: one cut off before it arrived
    // would hand the held answer to the next tab's request.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return listRequests().size() >= 2; }, 15000));
    ASSERT_TRUE(coupons()->couponListAction()->isRequesting());
    // The indicator covers the screen while asking; the strip's change comes in directly.
    coupons()->marketTopBarView()->reRefreshSelectImageView(1);
    coupons()->changeCatagoryEvent(1);
    ASSERT_TRUE(waitAnswered(3));
    EXPECT_EQ(listRequests().at(1).field("status"), "activated");
    EXPECT_EQ(listRequests().at(1).field("page"), "2");
    EXPECT_EQ(listRequests().at(2).field("status"), "used");
    EXPECT_EQ(listRequests().at(2).field("page"), "1");
    slow.gate->open();  // the left tab's answer comes last
    TestSupport::processEvents(500);
    settle();
    EXPECT_EQ(coupons()->cashStatus(), 1);
    EXPECT_EQ(table(1)->numberOfSections(), 1);
    EXPECT_EQ(table(0)->numberOfSections(), 20);
    EXPECT_EQ(coupons()->cashCouponListArray().coupons.size(), 1);
    EXPECT_EQ(coupons()->g_loadingViewRetainCount(), 0);
}

TEST_F(UserCentreCouponsTest, TheUseButtonGoesToTheDealsTabOrToTheScopesProducts) {
    const auto lists = recordScreen("LQSearchListViewController");
    openCoupons();
    // Coupon 0 has a null scope, coupon 1 the product scope "15".
    tap(cellAt(0, 1)->couponUseButton());
    ASSERT_EQ(lists->size(), 1);
    EXPECT_EQ(lists->first().value("keyWords"), "15");
    EXPECT_EQ(lists->first().value("tag"), 2);
    EXPECT_EQ(topClass(), "LQSearchListViewController");
    tab(4)->popViewController(false);
    settle();
    tap(cellAt(0, 0)->couponUseButton());
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
}

// The expiry mark around its three-day boundary, a future time included.
TEST_F(UserCentreCouponsTest, TheExpiryMarkShowsForLessThanThreeDaysPast) {
    const double now = Clock::current().now();
    struct Case {
        double expire;
        bool marked;
    };
    const Case cases[] = {{now + 30 * 86400, true},
                          {now - 2 * 86400, true},
                          {now - 3 * 86400 + 60, true},
                          {now - 3 * 86400, false},
                          {now - 4 * 86400, false}};
    LQCashCouponView view(QRectF(0, 0, 320, 400));
    CashCouponList list;
    for (const Case &c : cases)
        list.coupons << LQ_CouponItemData(QJsonObject{{"desc", "券"}, {"expire_time", QString::number(qint64(c.expire))}});
    view.setCashCouponListArray(list);
    view.show();
    view.cashCouponTableView()->reloadData();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        view.cashCouponTableView()->scrollToRowAtIndexPath({i, 0}, TableView::ScrollPosition::Middle, false);
        auto *cell = qobject_cast<LanQi_CashCouponCell *>(view.cashCouponTableView()->cellForRowAtIndexPath({i, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(!cell->expiredImageView()->isHidden(), cases[i].marked);
        EXPECT_EQ(cell->couponExpiredTimeLabel()->textColor(),
                  cases[i].marked ? Color::rgb(238, 35, 102) : Color::rgb(191, 191, 191));
    }
}

// A page whose coupon dates or paging counts no answer can mean ends in the shared message:
// no coupon is drawn, so no "过期时间:1969.12.31" beside "未使用" and "去使用".
TEST_F(UserCentreCouponsTest, ImpossiblePagesEndInWordsAndDrawNoCoupon) {
    using BadAnswers::NumberKind;
    const QString path = QStringLiteral("promo_cards/list.json");
    // A date not given is no fault (a page that leaves them out follows); one given must be a date.
    QList<QPair<QString, QByteArray>> answers;
    for (const char *date : {"data/rows/0/expire_time", "data/rows/2/used_time", "data/rows/1/enable_time"})
        answers += BadAnswers::impossibleAnswers(path, date, NumberKind::Time, true);
    // A page without its page counts is the last one; counts given must be counts.
    for (const char *count : {"data/pageCount", "data/pageNumber"})
        answers += BadAnswers::impossibleAnswers(path, count, NumberKind::Count, true);
    answers += {{"row no object", BadAnswers::with(path, "data/rows/1", 7)}};
    eachAnswerEndsInWords(path, answers, "ticketButton", [this](BaseViewController *list) {
        EXPECT_EQ(list, coupons());
        EXPECT_EQ(table(0)->numberOfSections(), 0);
        for (const QString &text : BadAnswers::visibleTexts(list)) EXPECT_FALSE(text.contains(QStringLiteral("时间:"))) << text.toStdString();
    });
}

// A coupon whose dates are left out (blank, null, absent or "0") is listed with the page, without
// an expiry line rather than one on the first of 1970 or one naming no day.
TEST_F(UserCentreCouponsTest, APageWithDatesLeftOutShowsItsCoupons) {
    const QString path = QStringLiteral("promo_cards/list.json");
    QList<QPair<QString, QByteArray>> answers;
    for (const char *date : {"data/rows/0/expire_time", "data/rows/0/used_time", "data/rows/0/enable_time"})
        answers += BadAnswers::blankAnswers(path, date, BadAnswers::NumberKind::Time);
    openUserTab();
    logInFromHead();
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        openWithAnswer("ticketButton", path, body);
        ASSERT_TRUE(coupons());
        ASSERT_TRUE(waitIdle(coupons()));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(table(0)->numberOfSections(), int(BadAnswers::fixture(path).value("data").toObject().value("rows").toArray().size()));
        LanQi_CashCouponCell *cell = cellAt(0, 0);
        ASSERT_TRUE(cell);
        const bool expiryLeftOut = what.contains(QLatin1String("expire_time"));
        EXPECT_EQ(cell->couponExpiredTimeLabel()->text(),
                  expiryLeftOut ? QString()
                                : "过期时间:" + LQHelper::formatDateWithTimeInterval(1798790400, "yyyy.MM.dd"));
        if (expiryLeftOut) {
            EXPECT_TRUE(cell->expiredImageView()->isHidden());  // no expiry, nothing expiring
        }
        tab(4)->popViewController(false);
        settle();
    }
}

// A used coupon whose use date is not given shows no use line rather than one on the first of
// 1970 or one naming no day.
TEST_F(UserCentreCouponsTest, AUseDateNotGivenShowsNoDay) {
    LQCashCouponView view(QRectF(0, 0, 320, 400));
    CashCouponList list;
    list.coupons << LQ_CouponItemData(QJsonObject{{"desc", "券"}, {"expire_time", "1798790400"}, {"used_time", ""}})
                 << LQ_CouponItemData(QJsonObject{{"desc", "券"}, {"expire_time", "1798790400"}, {"used_time", "1795334400"}})
                 << LQ_CouponItemData(QJsonObject{{"desc", "券"}, {"expire_time", "1798790400"}, {"used_time", "0"}});
    view.setCashCouponsStatus(1);
    view.setCashCouponListArray(list);
    view.show();
    view.cashCouponTableView()->reloadData();
    const QStringList shown = {QString(), "使用时间:" + LQHelper::formatDateWithTimeInterval(1795334400, "yyyy.MM.dd"),
                               QString()};
    for (int i = 0; i < 3; ++i) {
        auto *cell = qobject_cast<LanQi_CashCouponCell *>(view.cashCouponTableView()->cellForRowAtIndexPath({i, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->couponExpiredTimeLabel()->text(), shown.at(i));
    }
}

}  // namespace
