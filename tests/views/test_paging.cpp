/*
 * Checks LQUIScrollView paging and the HLayoutView row. pageViews() is a list of slots indexed by
 * page number, with null for pages not loaded. MoverScrollView keeps the current page and its
 * neighbours live. Pages that fall out are put on a reuse queue, from which the data source takes
 * them before creating a new widget. Type 1 uses full-width pages, while type 2 uses fixed-size
 * pages with padding, several per screen.
 */
#include <gtest/gtest.h>

#include "views/PagingViews.h"

namespace {

// Counts how often a page is asked for and how often a queued widget is reused. Each page handed
// out is stamped with its index.
class Pages : public LQUIScrollViewDataSource {
public:
    QWidget *scrollView(LQUIScrollView *view, int index) override {
        ++asked;
        QWidget *page = view->dequeueReusablePage();
        if (page) ++reused; else page = new QWidget;
        page->setProperty("page", index);
        return page;
    }
    int asked = 0, reused = 0;
};

// Returns the indexes of the slots that currently hold a page.
QList<int> loaded(const LQUIScrollView &view) {
    QList<int> pages;
    const auto pageSlots = view.pageViews();
    for (int i = 0; i < pageSlots.size(); ++i)
        if (pageSlots[i]) pages.append(i);
    return pages;
}

struct PagingFixture : ::testing::Test {
    // The order is data source, page type, emptying old slots, page count, start index and
    // attributes, then reloadData. Together these leave pages 0 and 1 loaded.
    void SetUp() override {
        view.setDataSource(&source);
        view.setScrollPageType(1);
        view.repeatRefreshScrollView();
        view.setPageNumber(6);
        view.setCurrentPageIndex(0);
        view.setScrollViewAttribute();
        view.reloadData();
    }
    Pages source;
    LQUIScrollView view{QRectF(0, 0, 320, 200)};
};

TEST_F(PagingFixture, KeepsOnlyTheNeighboursLive) {
    EXPECT_EQ(loaded(view), (QList<int>{0, 1}));
    EXPECT_EQ(view.contentSize(), QSizeF(320 * 6, 200));
    view.MoverScrollView(2, false, 1);  // p - 2 < 0: nothing recycled
    EXPECT_EQ(loaded(view), (QList<int>{0, 1, 2}));
    view.MoverScrollView(2, false, 2);
    // Moving to page 2 loads page 3 and sends page 0 to the queue. The source then takes page 0
    // straight back, so the queue ends empty.
    EXPECT_EQ(loaded(view), (QList<int>{1, 2, 3}));
    // Page 0 went to the queue and came back at once as page 3.
    EXPECT_EQ(source.reused, 1);
    EXPECT_EQ(view.queuedPageCount(), 0);
    view.MoverScrollView(2, false, 3);
    EXPECT_EQ(loaded(view), (QList<int>{2, 3, 4}));
    EXPECT_EQ(source.reused, 2);
    // Page 4 sits four full widths along, at 320 × 4 = 1280.
    EXPECT_EQ(View::frame(view.pageViews()[4]).x(), 320 * 4);
    // With first argument 1, moving to page 2 loads page 1 again and drops page 4, the mirror of
    // the forward step.
    view.MoverScrollView(1, false, 2);
    EXPECT_EQ(loaded(view), (QList<int>{1, 2, 3}));
}

TEST_F(PagingFixture, PageBeyondTheCountChangesNothing) {
    // Page 6 equals the page count of 6, so the call is ignored and the index stays at 0.
    view.MoverScrollView(2, false, 6);
    EXPECT_EQ(view.currentPageIndex(), 0);
    view.MoverScrollView(7, false, 3);  // any other direction: only the index
    EXPECT_EQ(view.currentPageIndex(), 3);
    EXPECT_EQ(loaded(view), (QList<int>{0, 1}));
}

TEST_F(PagingFixture, LastPageAndResetEdgesRecycleNothing) {
    view.MoverScrollView(2, true, 2);
    view.MoverScrollView(2, true, 3);
    // With the second argument true, nothing is dropped, so pages 0 to 4 all stay loaded.
    EXPECT_EQ(loaded(view), (QList<int>{0, 1, 2, 3, 4}));
    view.MoverScrollView(2, false, 5);  // the last page
    EXPECT_EQ(view.queuedPageCount(), 0);
}

// The queue returns the most recently queued page first. Lowering the page count does not shrink
// the slot list, but emptying the slots clears it. The test deletes the two pages itself.
TEST(Paging, DequeueAnswersTheNewestRecycledPageAndSlotsOnlyGrow) {
    Pages source;
    LQUIScrollView view(QRectF(0, 0, 320, 100));
    view.setDataSource(&source);
    view.setScrollPageType(1);
    view.setPageNumber(4);
    EXPECT_EQ(view.dequeueReusablePage(), nullptr);
    view.layoutPage(0);
    view.layoutPage(1);
    QWidget *first = view.pageViews()[0];
    QWidget *second = view.pageViews()[1];
    view.enqueuePageAtIndex(0);
    view.enqueuePageAtIndex(1);
    EXPECT_EQ(view.dequeueReusablePage(), second);
    EXPECT_EQ(view.dequeueReusablePage(), first);
    view.setPageNumber(2);
    EXPECT_EQ(view.pageViews().size(), 4);
    view.repeatRefreshScrollView();
    EXPECT_TRUE(view.pageViews().isEmpty());
    delete first;
    delete second;
}

TEST(Paging, StripPagesWithGapsSeveralPerScreen) {
    Pages source;
    LQUIScrollView view(QRectF(0, 0, 320, 40));
    view.setDataSource(&source);
    view.setScrollPageType(2);
    view.setPageViewSize(QSizeF(70, 40));
    view.setPadding(10);
    // Each page takes 70 plus 10 padding, which is 80 points, so 320 / 80 = 4 pages fit per
    // screen.
    EXPECT_EQ(view.pagesPerScreen(), 4);
    view.setPageNumber(10);
    view.reloadData();
    // Reloading loads the four visible pages plus one beyond them.
    EXPECT_EQ(loaded(view), (QList<int>{0, 1, 2, 3, 4}));
    // The third page starts after two pages and two gaps: 2 × 70 + 2 × 10 = 160.
    EXPECT_EQ(View::frame(view.pageViews()[2]).x(), 2 * 70 + 2 * 10);
}

TEST(LayoutViews, RowPlacesSubviewsWithSpacingAndAlignment) {
    HLayoutView row(QRectF(0, 0, 200, 50), 5, 10, 10, 0, 0, 1, 1);
    for (int w : {30, 40}) {
        auto *child = new QWidget;
        row.addSubview(child, QRectF(0, 0, w, 20));
    }
    // The children are 30 and 40 wide, with 10 before, 5 between and 10 after, giving 95 wide and
    // as tall as the tallest child, 20.
    EXPECT_EQ(row.sizeThatFits(), QSizeF(10 + 30 + 5 + 40 + 10, 20));
    row.layoutNow();
    const auto views = row.arrangedViews();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(View::frame(views[0]).topLeft(), QPointF(10, 0));
    // The second child starts at 10 + 30 + 5 = 45.
    EXPECT_EQ(View::frame(views[1]).topLeft(), QPointF(45, 0));
    row.setHAlignment(2);
    row.setVAlignment(2);
    row.layoutNow();
    // With both alignments set to 2, the row shifts right by the free 200 − 95 = 105, putting the
    // second child at 150. It also shifts down to 50 − 20 = 30.
    EXPECT_EQ(View::frame(views[1]).topLeft(), QPointF(200 - 95 + 10 + 35, 30));
}

}  // namespace
