#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "mall/MallModuleViews.h"
#include "models/LQ_MallNewData.h"
#include "models/LQ_MallProductItemData.h"
#include "platform/Clock.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "views/LQMetroView.h"
#include "views/PagingViews.h"

class GrayPageControl;

class LQMarketHomeViewDelegate {
public:
    virtual ~LQMarketHomeViewDelegate() = default;
    virtual void pushPeriodSaleViewControllerEvent(int index) = 0;
    virtual void pushMarkFlagshipStoresViewEvent(int index) = 0;
    virtual void pushBrandsStoresViewEvent(int index) = 0;
    virtual void pushMetroListViewEvent(int index) = 0;
};

// Page 0 of the mall tab: the advertisement pager that moves on by itself every 6 seconds, and
// below it the home modules in the order the answer's "sort" names them, 25 points apart.
class LQMarketHomeView : public QWidget,
                         public LQUIScrollViewDataSource,
                         public ScrollViewDelegate,
                         public LQTouchImageViewDelegate,
                         public LQMetroViewDelegate {
    Q_OBJECT
public:
    explicit LQMarketHomeView(const QRectF &frame, QWidget *parent = nullptr);
    ~LQMarketHomeView() override;

    void setDelegate(LQMarketHomeViewDelegate *delegate) { m_delegate = delegate; }
    ScrollView *contentScrollView() const { return m_contentScrollView; }
    LQUIScrollView *adScrollView() const { return m_adScrollView; }
    GrayPageControl *adsPageControl() const { return m_adsPageControl; }
    int pageNumber() const { return m_pageNumber; }
    int currentPageIndex() const { return m_currentPageIndex; }
    qreal starty() const { return m_starty; }
    LQMetroView *metroView() const { return m_metroView; }
    LQMarkHotView *markHotView() const { return m_markHotView; }
    LQMarkFlagshipStoresView *markFlagshipStoresView() const { return m_markFlagshipStoresView; }
    LQRecommendedBrandsView *recommendedBrandsView() const { return m_recommendedBrandsView; }

    void setScrollViewAttribute(const QList<LQ_MallNewData> &adImages);
    void setMarketHomeViewModuleSort(const QStringList &sortArray, const QList<LQ_MallNewData> &metroData,
                                     const QList<LQ_MallNewData> &storesData);
    void reloadScrollView(qreal flagshipHeight);
    // Scrolls the content to y, as far as it reaches, and on again as the modules grow, until
    // the shopper moves it: a home built anew for the same page comes back to the shopper's place.
    void keepPlace(qreal y);
    void startTimeScrollView();
    void stopTimeScrollView();
    bool timerRunning() const { return m_source.isValid(); }

    // The process-wide tick counter of the advertisement timers (the first firing moves nothing).
    static int tickCounter();
    static void setTickCounter(int value);

    QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;
    void clickMetroViewPushEvent(int index) override;
    void popFlagshipStoresViewDetail(int index);
    void popBrandsStoresViewDetail(int index);

private:
    void timerFired();
    QWidget *moduleNamed(const QString &name) const;
    void goToKeptPlace();

    ScrollView *m_contentScrollView;
    LQUIScrollView *m_adScrollView;
    GrayPageControl *m_adsPageControl;
    QList<LQ_MallNewData> m_adImages;
    int m_pageNumber = 0;
    int m_currentPageIndex = 0;
    QStringList m_sortArray;
    QPointer<LQMetroView> m_metroView;
    QPointer<LQMarkHotView> m_markHotView;
    QPointer<LQMarkFlagshipStoresView> m_markFlagshipStoresView;
    QPointer<LQRecommendedBrandsView> m_recommendedBrandsView;
    qreal m_starty = 133;
    std::optional<qreal> m_keptPlace;  // the place still to reach
    qreal m_placeShown = 0;            // the offset it was last taken to
    WeakDelegate<LQMarketHomeViewDelegate> m_delegate;
    Timer m_source;
};

// The page of one top category: its three editor picks over the first three products of its
// hot list. The mall tab fills it when the category's list answer arrives.
class LQMarkClassHomeView : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit LQMarkClassHomeView(const QRectF &frame, QWidget *parent = nullptr);

    LQClassRecommendView *classRecommendView() const { return m_classRecommendView; }
    TableView *marketClassTableView() const { return m_marketClassTableView; }
    const QList<LQ_MallProductItemData> &hotDataArray() const { return m_hotDataArray; }

    void setViewData(const QList<LQ_MallProductItemData> &hotData);
    void setClassRecommendViewData(const QList<LQ_MallNewData> &picks);
    void setViewTitle(const QString &name);

    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 90; }

private:
    LQClassRecommendView *m_classRecommendView;
    TableView *m_marketClassTableView;
    QList<LQ_MallProductItemData> m_hotDataArray;
};
