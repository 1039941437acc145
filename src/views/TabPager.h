#pragma once

#include <QRectF>

class LQMarketTopBarView;
class LQUIScrollView;
class LQUIScrollViewDataSource;
class QWidget;
class ScrollViewDelegate;

// The pager of list pages under a tab strip (my orders, cash coupons): one page per tab, the
// strip following a swipe, the tab changing once a swipe comes to rest on another page.
namespace TabPager {

// The horizontal pager with its pages loaded around the first one.
LQUIScrollView *makePager(const QRectF &frame, QWidget *parent, ScrollViewDelegate *delegate,
                          LQUIScrollViewDataSource *dataSource, int pageCount);

// Called as the pager scrolls: the page more than half in view becomes the current one, the
// pages around it are brought into place, and while a swipe runs (finger down or coasting
// after it) the strip marks the page's tab. Answers whether the current page changed.
bool followScroll(LQUIScrollView *pager, LQMarketTopBarView *strip, int &currentPage, int pageCount,
                  bool swiping);

// A swipe's start and end. swipeEnded answers the page whose tab is to load, or -1 when the
// swipe came back to the page it started on (or no swipe ran).
struct Swipe {
    bool running = false;
    int startPage = 0;

    void begin(int currentPage);
    int ended(int currentPage);
};

}  // namespace TabPager
