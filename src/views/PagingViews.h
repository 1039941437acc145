#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>

#include "ui/ScrollView.h"

class LQUIScrollView;

class LQUIScrollViewDataSource {
public:
    virtual ~LQUIScrollViewDataSource() = default;
    // The view for a page: first ask dequeueReusablePage(), make one only when none waits.
    virtual QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) = 0;
};

// A paged scroll view that keeps only the pages around the current one as live views and
// recycles the others. Type 1: pages as large as the frame; other types: pages of a set size
// separated by a gap, several per screen.
class LQUIScrollView : public ScrollView {
    Q_OBJECT
public:
    explicit LQUIScrollView(const QRectF &frame = {}, QWidget *parent = nullptr);

    void setDataSource(LQUIScrollViewDataSource *dataSource) { m_dataSource = dataSource; }
    int scrollPageType() const { return m_scrollPageType; }
    void setScrollPageType(int type) { m_scrollPageType = type; }
    void setPageViewSize(const QSizeF &size) { m_pageSize = size; }
    void setPadding(qreal gap);
    int pagesPerScreen() const { return m_pagesPerScreen; }

    // One slot per page: the page's view once loaded, null while not loaded.
    QList<QPointer<QWidget>> pageViews() const { return m_pageViews; }
    int currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(int index) { m_currentPageIndex = index; }
    int pagesNumber() const { return m_pagesNumber; }
    void setPagesNumber(int count) { m_pagesNumber = count; }
    int numberOfPages() const { return m_pagesNumber; }
    void setPageNumber(int count);
    QSizeF pageSize() const;

    void repeatRefreshScrollView();
    void setScrollViewAttribute();
    void reloadData();
    QWidget *viewForPage(int index);
    void layoutPage(int index);
    void enqueuePageAtIndex(int index);
    QWidget *dequeueReusablePage();
    bool isPageLoaded(int index) const;
    void reloadPageData();
    // direction 1 back, 2 forward; resetEdges keeps every page.
    void MoverScrollView(int direction, bool resetEdges, int page);
    int queuedPageCount() const { return int(m_queue.size()); }

private:
    WeakDelegate<LQUIScrollViewDataSource> m_dataSource;
    QList<QPointer<QWidget>> m_pageViews;
    QList<QPointer<QWidget>> m_queue;
    int m_currentPageIndex = 0;
    int m_pagesNumber = 0;
    qreal m_gap = 0;
    QSizeF m_pageSize;
    int m_pagesPerScreen = 1;
    int m_scrollPageType = 0;
};

// Lays its subviews out in a row or a column with spacing, margins and alignment
// (0 centre, 1 left/top, 2 right/bottom).
class AbstractLayoutView : public ScrollView {
    Q_OBJECT
public:
    explicit AbstractLayoutView(const QRectF &frame = {}, int spacing = 0, int leftMargin = 0, int rightMargin = 0,
                                int topMargin = 0, int bottomMargin = 0, int hAlignment = 0, int vAlignment = 0,
                                QWidget *parent = nullptr);

    int spacing() const { return m_spacing; }
    void setSpacing(int spacing) { m_spacing = spacing; }
    int hAlignment() const { return m_hAlignment; }
    void setHAlignment(int a) { m_hAlignment = a; }
    int vAlignment() const { return m_vAlignment; }
    void setVAlignment(int a) { m_vAlignment = a; }
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;

    // Measures, and places the subviews when place is set; answers the content size.
    virtual QSizeF layoutSubviewsEffectively(bool place) { return {}; }
    QSizeF sizeThatFits() { return layoutSubviewsEffectively(false); }
    void setSize();
    void setSizeWithWidth(int width);
    void setSizeWithHeight(int height);
    qreal availableWidth() const { return width() - leftMargin - rightMargin; }
    qreal availableHeight() const { return height() - topMargin - bottomMargin; }
    void layoutNow();
    // The views laid out, in order (the scroll view's content children).
    QList<QWidget *> arrangedViews() const;

protected:
    void layoutContent() override;

    int m_spacing = 0;
    int m_hAlignment = 0;
    int m_vAlignment = 0;
    bool m_inLayout = false;
};

class HLayoutView : public AbstractLayoutView {
    Q_OBJECT
public:
    using AbstractLayoutView::AbstractLayoutView;
    QSizeF layoutSubviewsEffectively(bool place) override;
    void setToNavi();
};

class VLayoutView : public AbstractLayoutView {
    Q_OBJECT
public:
    using AbstractLayoutView::AbstractLayoutView;
    QSizeF layoutSubviewsEffectively(bool place) override;
};

class CycleScrollViewDelegate {
public:
    virtual ~CycleScrollViewDelegate() = default;
    virtual void pageViewClicked(int page) = 0;
};

// An endless three-page picture scroller; pages count from 1.
class CycleScrollView : public QWidget, public ScrollViewDelegate {
    Q_OBJECT
public:
    // direction 0 vertical, 1 horizontal.
    CycleScrollView(const QRectF &frame, int direction, const QList<QPixmap> &pictures, QWidget *parent = nullptr);
    void setDelegate(CycleScrollViewDelegate *delegate) { m_delegate = delegate; }
    int curPageIndex() const { return m_curPage; }
    QList<QPixmap> curImages() const { return m_curImages; }
    ScrollView *scrollView() const { return m_scrollView; }
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void refresh();

private:
    int validPage(int page) const;
    int m_direction;
    ScrollView *m_scrollView;
    QList<QPixmap> m_images;
    QList<QPixmap> m_curImages;
    int m_total;
    int m_curPage = 1;
    WeakDelegate<CycleScrollViewDelegate> m_delegate;
};
