/*
 * Helpers for a horizontally paging list under a tab strip. makePager builds and loads the pager.
 * The owner calls followScroll as the offset changes, and it updates the caller-held current page
 * and repositions the pages. Swipe records the page where a swipe began, so that its end can tell
 * whether the tab really changed.
 */
#include "views/TabPager.h"

#include "views/LQMarketTopBarView.h"
#include "views/PagingViews.h"

namespace TabPager {

LQUIScrollView *makePager(const QRectF &frame, QWidget *parent, ScrollViewDelegate *delegate,
                          LQUIScrollViewDataSource *dataSource, int pageCount) {
    auto *pager = new LQUIScrollView(frame, parent);
    pager->setObjectName(QStringLiteral("contentScrollView"));
    pager->setDelegate(delegate);
    pager->setDataSource(dataSource);
    pager->setPagingEnabled(true);
    // Count and starting index are set before reloadData, so the first load uses them.
    pager->setScrollPageType(1);
    pager->setAlwaysBounceVertical(false);
    pager->setAlwaysBounceHorizontal(true);
    pager->setShowsHorizontalScrollIndicator(false);
    pager->setShowsVerticalScrollIndicator(false);
    pager->setPageNumber(pageCount);
    pager->setCurrentPageIndex(0);
    pager->setScrollViewAttribute();
    pager->reloadData();
    pager->show();
    return pager;
}

bool followScroll(LQUIScrollView *pager, LQMarketTopBarView *strip, int &currentPage, int pageCount,
                  bool swiping) {
    if (!pager) return false;
    const qreal width = pager->width();
    if (width <= 0) return false;
    // Rounds to the nearest page. With width 320 and offset 500, (500 + 160) / 320 = 2.06 gives
    // page 2. A bounce to −200 gives −0.125, which truncates to 0.
    const int page = int((pager->contentOffset().x() + width / 2) / width);
    // An overscroll past the last page gives page ≥ pageCount and is ignored, like an unchanged
    // page.
    if (page == currentPage || page < 0 || page >= pageCount) return false;
    const int old = currentPage;
    // Set first: moving the pages may scroll the pager again.
    currentPage = page;
    // Code 2 when moving forward, with the flag true on reaching the second page. Code 1 when
    // moving back, with the flag true on reaching the second-to-last page.
    if (page > old)
        pager->MoverScrollView(2, page == 1, page);
    else
        pager->MoverScrollView(1, page == pageCount - 2, page);
    // A tap on the strip has marked its tab already; a swipe is followed here, also while it
    // coasts after the finger has lifted.
    if (strip && (pager->isDragging() || swiping)) {
        strip->reRefreshSelectImageView(page);
        strip->reRefreshSelectButton(page);
    }
    return true;
}

void Swipe::begin(int currentPage) {
    // A second begin while a swipe is running, such as a new touch during coasting, keeps the
    // original start page.
    if (!running) startPage = currentPage;
    running = true;
}

int Swipe::ended(int currentPage) {
    // An end without a begin answers −1 and leaves the state untouched.
    if (!running) return -1;
    running = false;
    return currentPage != startPage ? currentPage : -1;
}

}  // namespace TabPager
