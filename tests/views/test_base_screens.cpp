/*
 * Tests for the base screens and containers. PagedList stands in for a network-backed list: it
 * records the page asked for, and the tests feed pages through appendData, reAsyncWebData and
 * willDisplayCell. Further tests check how a base screen's frame shrinks and grows for the
 * keyboard and the picker, back buttons and parent lookup under a NavigationController, the
 * title-only layout of a selection cell, page-container teardown, and push and pop on a base view.
 * The pull-to-refresh test runs on a virtual clock, so its timing is exact.
 */
#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "support/TestSupport.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/BaseScreens.h"

namespace {

// Replaces the fetch with a record of m_page at the moment of each request; nothing loads.
class PagedList : public YKBasePageListViewController {
public:
    using YKBasePageListViewController::YKBasePageListViewController;
    void startAsyncWebData() override { asked.append(m_page); }
    QList<int> asked;
};

TEST(PageList, OnePageListDropsTheLoadingRowAtTheFirstAppend) {
    PagedList list;
    list.resize(320, 400);
    // view() is called to build the table before rows are counted.
    list.view();
    EXPECT_EQ(list.m_tableView()->numberOfRowsInSection(0), 1);  // the loading row
    list.m_page = 1;
    list.appendData({1, 2, 3});
    // The count loses one with the loading row: the table then has one row per item.
    EXPECT_EQ(list.m_itemsCount, 2);
    EXPECT_EQ(list.m_tableView()->numberOfRowsInSection(0), 3);
}

TEST(PageList, LoadingRowStaysWhilePagesRemainAndEmptyLastPageShowsNothing) {
    PagedList list;
    list.resize(320, 400);
    list.view();
    // With three pages and page 1 loaded, the two items keep the loading row: 2 + 1 = 3 rows.
    list.m_pageCount = 3;
    list.m_page = 1;
    list.appendData({1, 2});
    EXPECT_EQ(list.m_tableView()->numberOfRowsInSection(0), 3);
    list.asked.clear();
    list.reAsyncWebData();
    // Start over: the loading row shows again and asks for page 1.
    EXPECT_EQ(list.asked, QList<int>{1});
    EXPECT_EQ(list.m_pageCount, 1);
    EXPECT_EQ(list.m_tableView()->numberOfRowsInSection(0), 1);
    // An empty page that is also the last one leaves neither items nor a loading row.
    list.appendData({});
    EXPECT_EQ(list.m_tableView()->numberOfRowsInSection(0), 0);
}

TEST(PageList, ShowingTheLoadingRowAsksForTheNextPage) {
    PagedList list;
    TableViewCell loading(TableViewCell::Style::Default, "YKListLoadingTipsCell");
    // The cell is recognised by its reuse identifier alone; no table view is passed. The first
    // call asks for page 1, and a second call on a one-page list asks for nothing more.
    list.willDisplayCell(nullptr, &loading, IndexPath{0, 0});
    EXPECT_EQ(list.asked, QList<int>{1});
    list.willDisplayCell(nullptr, &loading, IndexPath{0, 0});  // page 1 of 1: no more
    EXPECT_EQ(list.asked, QList<int>{1});
}

TEST(PageList, PullToRefreshStartsOverThreeSecondsLater) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    // The argument 1 yields a list that has a refresh header, as the ASSERT below checks.
    PagedList list(1);
    list.resize(320, 400);
    list.view();
    ASSERT_NE(list.refreshHeaderView(), nullptr);
    list.m_page = 1;
    list.appendData({1});
    list.egoRefreshTableHeaderDidTriggerRefresh(list.refreshHeaderView());
    EXPECT_TRUE(list.egoRefreshTableHeaderDataSourceIsLoading(list.refreshHeaderView()));
    list.asked.clear();
    // The reload ends exactly 3.0 seconds after the trigger: at 2.9 it is still reloading, and at
    // 3.0 the items are cleared, page 1 is asked for again and the header returns to its normal
    // state.
    clock.advance(2.9);
    EXPECT_TRUE(list.reloading());
    clock.advance(0.1);
    EXPECT_FALSE(list.reloading());
    EXPECT_TRUE(list.listItems().isEmpty());
    EXPECT_EQ(list.asked, QList<int>{1});
    EXPECT_EQ(list.refreshHeaderView()->state(), EGOOPullRefreshNormal);
}

TEST(BaseScreen, KeyboardAndPickerShrinkAndRestoreUnderTheirLocks) {
    YK_BaseViewController screen;
    screen.view();
    // From a 416-high frame the picker takes 240 (416 − 240 = 176) and the keyboard takes 196 (416
    // − 196 = 220).
    View::setFrame(&screen, QRectF(0, 0, 320, 416));
    screen.pickerViewWillShow();
    EXPECT_EQ(View::frame(&screen), QRectF(0, 0, 320, 176));
    screen.pickerViewWasHidden();  // the picker lock is set at load: nothing
    EXPECT_EQ(View::frame(&screen), QRectF(0, 0, 320, 176));
    // Unlike the plain hidden notice, the forced one ignores the picker lock and restores the full
    // 416 height.
    screen.pickerViewWasForceHidden();
    EXPECT_EQ(View::frame(&screen), QRectF(0, 0, 320, 416));
    screen.keyboardWillShow();
    EXPECT_EQ(View::frame(&screen), QRectF(0, 0, 320, 220));
    screen.keyboardWasHidden();
    EXPECT_EQ(View::frame(&screen), QRectF(0, 0, 320, 416));
    EXPECT_FALSE(screen.mPickerLock());
}

TEST(BaseScreen, BackButtonOnlyBelowTheFirstScreenAndParentLookup) {
    auto *first = new YK_BaseViewController;
    NavigationController navigation(first);
    // The root screen gets no left bar view and has no logical parent.
    first->setGoBackButton();
    EXPECT_EQ(first->navigationItem()->leftBarView(), nullptr);
    EXPECT_EQ(first->logicParentViewController(), nullptr);
    auto *second = new YK_BaseViewController;
    navigation.pushViewController(second, false);
    // A pushed screen gets its own left bar view, hides the standard back button, and finds the
    // screen below it as its parent.
    second->setGoBackButton();
    ASSERT_NE(second->navigationItem()->leftBarView(), nullptr);
    EXPECT_TRUE(second->navigationItem()->hidesBackButton());
    EXPECT_EQ(second->logicParentViewController(), first);
}

TEST(SelectionCell, TitleOnlyTypeCentresANinetyPercentTitle) {
    YKBaseSelectionTableViewCell cell("S");
    // Cell type 1 shows only the title: 288 = 90% of the 320-point row, with 16 = (320 − 288) / 2
    // on each side, centred in height, and the icon hidden.
    cell.setM_cellType(1);
    const QRectF title = View::frame(cell.m_label_title());
    EXPECT_EQ(title.x(), 16);
    EXPECT_EQ(title.width(), 288);
    EXPECT_NEAR(title.y(), 21.5, 0.5);
    EXPECT_TRUE(cell.m_imageView_icon()->isHidden());
}

// Each release call adds one to a counter shared with the test.
class BaseScreensPage : public QWidget, public YKReleasable {
public:
    explicit BaseScreensPage(int *count, QWidget *parent) : QWidget(parent), m_count(count) {}
    void releaseAllRetain() override { ++*m_count; }
    int *m_count;
};

TEST(PageContainer, TeardownAsksPagesToLetGo) {
    int released = 0;
    auto *container = new YK_PAGECONTAINERVIEW;
    // Only the two releasable children count; the plain QWidget is torn down without a release
    // call, so the total is 2.
    new BaseScreensPage(&released, container);
    new BaseScreensPage(&released, container);
    new QWidget(container);
    delete container;
    EXPECT_EQ(released, 2);
}

TEST(BaseView, PopWithoutSubviewsDoesNothing) {
    YK_BaseView view;
    // Popping an empty view is a no-op.
    view.popViewWithAnimation(true);
    auto *child = new QWidget;
    view.pushView(child, false);
    EXPECT_EQ(child->parent(), &view);
    QPointer<QWidget> guard(child);
    // Popping removes the child and schedules it for deferred deletion, so the DeferredDelete
    // events must be flushed before the QPointer turns null.
    view.popViewWithAnimation(false);
    EXPECT_TRUE(View::subviews(&view).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

}  // namespace
