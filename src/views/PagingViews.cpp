/*
 * Paging scroll views and layout containers. LQUIScrollView loads page views on demand from a data
 * source and places each at index times the page width plus the gap. Pages that scroll far off are
 * parked in a queue for reuse, and MoverScrollView and reloadData choose which neighbours of the
 * current page to load. HLayoutView and VLayoutView place their content children in a row or a
 * column with margins, spacing and alignment. CycleScrollView makes an endless carousel from three
 * pages (previous, current, next) and re-centres after each page turn.
 */
#include "views/PagingViews.h"

#include "ui/Button.h"
#include "ui/Color.h"

// ---- LQUIScrollView

LQUIScrollView::LQUIScrollView(const QRectF &frame, QWidget *parent) : ScrollView(parent) {
    View::setFrame(this, frame);
    setDecelerationRate(0.99);
}

void LQUIScrollView::setPadding(qreal gap) {
    m_gap = gap;
    const qreal pitch = gap + m_pageSize.width();
    // Counts how many whole pages fit the view's width. For example, a width of 320 with page 90
    // and gap 10 gives 3. A pitch of zero or less gives 1.
    m_pagesPerScreen = pitch > 0 ? int(width() / pitch) : 1;
}

void LQUIScrollView::setPageNumber(int count) {
    m_pagesNumber = count;
    while (m_pageViews.size() < count) m_pageViews.append(QPointer<QWidget>());
}

QSizeF LQUIScrollView::pageSize() const {
    // Type 1 pages fill the whole view.
    if (m_scrollPageType == 1) return QSizeF(width(), height());
    return m_pageSize;
}

// With every slot gone, viewForPage returns nothing until setPageNumber adds slots again.
void LQUIScrollView::repeatRefreshScrollView() { m_pageViews.clear(); }

void LQUIScrollView::setScrollViewAttribute() {
    const QSizeF size = pageSize();
    setContentSize(QSizeF(size.width() * m_pagesNumber, size.height()));
    // For example, with 90-wide pages and current page 2, the offset is 180.
    setContentOffset(QPointF(size.width() * m_currentPageIndex, 0));
}

QWidget *LQUIScrollView::viewForPage(int index) {
    if (index < 0 || index >= m_pageViews.size()) return nullptr;
    // An empty QPointer covers both a page never loaded and a page that was deleted.
    if (!m_pageViews[index]) {
        auto *dataSource = m_dataSource.get();
        QWidget *page = dataSource ? dataSource->scrollView(this, index) : nullptr;
        // With no data source, or a null page from it, the slot stays empty and is asked for again
        // next time.
        if (!page) return nullptr;
        m_pageViews[index] = page;
        addSubview(page, View::frame(page));
        page->show();
    }
    return m_pageViews[index];
}

void LQUIScrollView::layoutPage(int index) {
    QWidget *page = viewForPage(index);
    if (!page) return;
    const QSizeF size = pageSize();
    qreal x = size.width() * index;
    // Pages other than type 1 also step by the gap. For example, page 90 with gap 10 puts index 3
    // at x 300.
    if (m_scrollPageType != 1) x += index * m_gap;
    View::setFrame(page, QRectF(x, 0, size.width(), size.height()));
}

void LQUIScrollView::reloadData() {
    // Loads the next page for type 1, or the next screen's worth of pages otherwise, then the
    // previous page and the current one.
    if (m_currentPageIndex + 1 < m_pagesNumber) {
        if (m_scrollPageType == 1) {
            layoutPage(m_currentPageIndex + 1);
        } else {
            for (int k = 1; k <= m_pagesPerScreen && m_currentPageIndex + k < m_pagesNumber; ++k)
                layoutPage(m_currentPageIndex + k);
        }
    }
    if (m_currentPageIndex > 0) layoutPage(m_currentPageIndex - 1);
    layoutPage(m_currentPageIndex);
}

void LQUIScrollView::enqueuePageAtIndex(int index) {
    if (index < 0 || index >= m_pageViews.size() || !m_pageViews[index]) return;
    QWidget *page = m_pageViews[index];
    m_queue.append(page);
    m_pageViews[index] = nullptr;
    page->hide();
    // Detaching the page stops it painting. The queue holds QPointers, so a page deleted in the
    // meantime is skipped by dequeueReusablePage.
    page->setParent(nullptr);
}

QWidget *LQUIScrollView::dequeueReusablePage() {
    while (!m_queue.isEmpty()) {
        // Takes the most recently queued page first.
        QPointer<QWidget> page = m_queue.takeLast();
        if (page) return page;
    }
    return nullptr;
}

bool LQUIScrollView::isPageLoaded(int index) const {
    return index >= 0 && index < m_pageViews.size() && !m_pageViews[index].isNull();
}

void LQUIScrollView::reloadPageData() {
    if (m_currentPageIndex == m_pagesNumber - 11) {
        enqueuePageAtIndex(m_currentPageIndex - 2);
        layoutPage(m_currentPageIndex + 1);
    }
}

void LQUIScrollView::MoverScrollView(int direction, bool resetEdges, int page) {
    // A page past the end is ignored; any direction other than 1 or 2 only updates the current
    // index.
    if (page >= m_pagesNumber) return;
    m_currentPageIndex = page;
    const int ahead = m_scrollPageType == 1 ? 1 : m_pagesPerScreen;
    if (direction == 1) {
        layoutPage(page);
        if (!resetEdges) {
            // For example, with 3 pages per screen, moving to page 5 releases page 10.
            const int far = m_scrollPageType == 1 ? page + 2 : page + m_pagesPerScreen + 2;
            if (far < m_pagesNumber) enqueuePageAtIndex(far);
        }
        if (page >= 1) layoutPage(page - 1);
    } else if (direction == 2) {
        // The last page keeps its page - 2 loaded.
        if (!resetEdges && page - 2 >= 0 && page != m_pagesNumber - 1) enqueuePageAtIndex(page - 2);
        layoutPage(page);
        if (page + ahead < m_pagesNumber) layoutPage(page + ahead);
    }
}

// ---- Layout views

AbstractLayoutView::AbstractLayoutView(const QRectF &frame, int spacing, int left, int right, int top, int bottom,
                                       int hAlignment, int vAlignment, QWidget *parent)
    : ScrollView(parent), leftMargin(left), rightMargin(right), topMargin(top), bottomMargin(bottom),
      m_spacing(spacing), m_hAlignment(hAlignment), m_vAlignment(vAlignment) {
    View::setFrame(this, frame);
    // Scrolling is off until setToNavi turns it on.
    setScrollEnabled(false);
}

QList<QWidget *> AbstractLayoutView::arrangedViews() const {
    QList<QWidget *> views;
    // Only children that isContentChild accepts are arranged, in subview order.
    for (QWidget *child : View::subviews(this))
        if (isContentChild(child)) views.append(child);
    return views;
}

void AbstractLayoutView::layoutNow() {
    // Guards against layout being entered again while the content size and inset are being set.
    if (m_inLayout) return;
    m_inLayout = true;
    const QSizeF content = layoutSubviewsEffectively(true);
    qreal dx = 0, dy = 0;
    if (width() < content.width()) {
        const qreal extra = content.width() - width();
        // Alignment 1 means leading and 2 trailing; any other value centres. For example, content
        // 400 wide in a 300-wide view, centred, gives dx 50.
        dx = m_hAlignment == 1 ? 0 : m_hAlignment == 2 ? extra : extra / 2;
    }
    if (height() < content.height()) {
        const qreal extra = content.height() - height();
        dy = m_vAlignment == 1 ? 0 : m_vAlignment == 2 ? extra : extra / 2;
    }
    setContentSize(content);
    setContentInset(QMarginsF(dx, dy, -dx, -dy));
    m_inLayout = false;
}

void AbstractLayoutView::layoutContent() { layoutNow(); }

void AbstractLayoutView::setSize() {
    const QSizeF size = sizeThatFits();
    View::setFrame(this, QRectF(View::frame(this).topLeft(), size));
}

void AbstractLayoutView::setSizeWithWidth(int w) {
    const QSizeF size = sizeThatFits();
    // Keeps the fitted height but forces the given width.
    View::setFrame(this, QRectF(View::frame(this).topLeft(), QSizeF(w, size.height())));
}

void AbstractLayoutView::setSizeWithHeight(int h) {
    const QSizeF size = sizeThatFits();
    View::setFrame(this, QRectF(View::frame(this).topLeft(), QSizeF(size.width(), h)));
}

QSizeF HLayoutView::layoutSubviewsEffectively(bool place) {
    const QList<QWidget *> views = arrangedViews();
    // The width is both margins plus every child's width plus spacing between neighbours. For
    // example, widths 40 and 60 with spacing 10 and margins 5 and 5 give 120.
    int total = leftMargin, tallest = 0;
    for (QWidget *v : views) {
        total += int(View::frame(v).width());
        tallest = qMax(tallest, int(View::frame(v).height()));
    }
    if (!views.isEmpty()) total += (int(views.size()) - 1) * m_spacing;
    total += rightMargin;
    const QSizeF size(total, tallest + topMargin + bottomMargin);
    if (!place) return size;
    int x = m_hAlignment == 2   ? int(width()) - total + leftMargin
            : m_hAlignment == 1 ? leftMargin
                                : int(width()) / 2 - total / 2 + leftMargin;
    for (QWidget *v : views) {
        const QRectF f = View::frame(v);
        int y;
        if (m_vAlignment == 2)
            y = int(height()) - bottomMargin - int(f.height());
        else if (m_vAlignment == 1)
            y = topMargin;
        else
            y = int((topMargin + (height() - bottomMargin)) / 2) - int(f.height() / 2);
        View::setFrame(v, QRectF(x, y, f.width(), f.height()));
        // Children keep their own size; only their positions change.
        x += int(f.width()) + m_spacing;
    }
    return size;
}

void HLayoutView::setToNavi() {
    // Aligns content to the leading edge and pages through it horizontally.
    m_hAlignment = 1;
    setDirectionalLockEnabled(true);
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setScrollEnabled(true);
}

QSizeF VLayoutView::layoutSubviewsEffectively(bool place) {
    const QList<QWidget *> views = arrangedViews();
    // The same rules as HLayoutView with the axes swapped: heights are summed, and the widest
    // child sets the width.
    int total = topMargin, widest = 0;
    for (QWidget *v : views) {
        total += int(View::frame(v).height());
        widest = qMax(widest, int(View::frame(v).width()));
    }
    if (!views.isEmpty()) total += (int(views.size()) - 1) * m_spacing;
    total += bottomMargin;
    const QSizeF size(widest + leftMargin + rightMargin, total);
    if (!place) return size;
    int y = m_vAlignment == 2   ? int(height()) - total + topMargin
            : m_vAlignment == 1 ? topMargin
                                : int(height()) / 2 - total / 2 + topMargin;
    for (QWidget *v : views) {
        const QRectF f = View::frame(v);
        int x;
        if (m_hAlignment == 2)
            x = int(width()) - rightMargin - int(f.width());
        else if (m_hAlignment == 1)
            x = leftMargin;
        else
            x = int((leftMargin + (width() - rightMargin)) / 2) - int(f.width() / 2);
        View::setFrame(v, QRectF(x, y, f.width(), f.height()));
        y += int(f.height()) + m_spacing;
    }
    return size;
}

// ---- CycleScrollView

CycleScrollView::CycleScrollView(const QRectF &frame, int direction, const QList<QPixmap> &pictures,
                                 QWidget *parent)
    : QWidget(parent), m_direction(direction), m_images(pictures), m_total(int(pictures.size())) {
    View::setFrame(this, frame);
    m_scrollView = new ScrollView(this);
    View::setFrame(m_scrollView, QRectF(0, 0, frame.width(), frame.height()));
    View::setBackgroundColor(m_scrollView, Color::blue());
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setDelegate(this);
    // The content is three pages long in the scrolling direction: vertical for 0, horizontal
    // otherwise.
    m_scrollView->setContentSize(direction == 0 ? QSizeF(frame.width(), frame.height() * 3)
                                                : QSizeF(frame.width() * 3, frame.height()));
    m_scrollView->show();
    refresh();
}

int CycleScrollView::validPage(int page) const {
    // Pages count from 1 and wrap at both ends. For example, with 4 images page 0 becomes 4 and
    // page 5 becomes 1.
    if (page == 0) return m_total;
    if (page == m_total + 1) return 1;
    return page;
}

void CycleScrollView::refresh() {
    LSAdditional::removeSubviews(m_scrollView);
    m_curImages.clear();
    // Without images no buttons are built.
    if (m_total == 0) return;
    for (int page : {validPage(m_curPage - 1), m_curPage, validPage(m_curPage + 1)})
        m_curImages.append(m_images.value(page - 1));
    const qreal w = width(), h = height();
    for (int i = 0; i < 3; ++i) {
        auto *button = new Button;
        button->setImage(m_curImages[i]);
        button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
            // Reports the page current at the time of the tap, not the one the button was built
            // for.
            if (auto *d = m_delegate.get()) d->pageViewClicked(m_curPage);
        });
        const QPointF offset = m_direction == 0 ? QPointF(0, h * i) : QPointF(w * i, 0);
        m_scrollView->addSubview(button, QRectF(offset, QSizeF(320, 480)));
        button->show();
    }
    // Starts on the middle page so the user can scroll either way.
    m_scrollView->setContentOffset(m_direction == 0 ? QPointF(0, h) : QPointF(w, 0));
}

void CycleScrollView::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_total == 0) return;
    const int offset = m_direction == 0 ? int(scrollView->contentOffset().y()) : int(scrollView->contentOffset().x());
    const int size = m_direction == 0 ? height() : width();
    // For example, with a width of 320, an offset of 640 or more moves to the next page and an
    // offset of 0 or less moves back. refresh then re-centres the offset at 320.
    if (offset >= 2 * size) {
        m_curPage = validPage(m_curPage + 1);
        refresh();
    } else if (offset <= 0) {
        m_curPage = validPage(m_curPage - 1);
        refresh();
    }
}
