#pragma once

#include <QPointer>
#include <optional>

#include "api/requests/mall/MallRequests.h"
#include "mall/MallPages.h"
#include "models/LQ_MallHomeData.h"
#include "shell/BaseViewController.h"
#include "views/LQMarketTopBarView.h"
#include "views/PagingViews.h"
#include "views/TabPager.h"

struct Notification;

// The root of tab 1, "美妆商城": the category strip over a paged area whose page 0 is the mall
// home and every further page one top category. It loads the mall home when "malldatafreshen"
// reads exactly 1 at an appearance, and it opens whatever the pages' taps ask for.
class LanQi_MarketPlaceViewController : public BaseViewController,
                                        public RizidUrivHomeActionDelegate,
                                        public RizidUrivProductListActionDelegate,
                                        public LQMarketTopBarViewDelegate,
                                        public LQUIScrollViewDataSource,
                                        public ScrollViewDelegate,
                                        public LQMarketHomeViewDelegate {
    Q_OBJECT
public:
    explicit LanQi_MarketPlaceViewController(QWidget *parent = nullptr);
    ~LanQi_MarketPlaceViewController() override;

    // The tab bar places every tab's view when it loads: for this screen that is its set-up
    // and an appearance nobody sees, so the shopper's first visit is the one that loads.
    void placeUnseen();

    // The process-wide appearance counter.
    static int appearanceCounter();
    static void setAppearanceCounter(int value);

    const LQ_MallHomeData &mallHomeDataObject() const { return m_mallHomeDataObject; }
    const QList<LQ_MallNewData> &catagoryArray() const { return m_catagoryArray; }
    const QList<LQ_MallProductItemData> &classHotArray() const { return m_classHotArray; }
    LQUIScrollView *contentScrollView() const { return m_contentScrollView; }
    LQMarketTopBarView *marketTopBarView() const { return m_marketTopBarView; }
    int currentPageIndex() const { return m_currentPageIndex; }
    int pageNumber() const { return m_pageNumber; }
    // The home page or the category page built for a page index, or null.
    LQMarketHomeView *homeView() const;
    LQMarkClassHomeView *classView(int pageIndex) const;

    void sendMailHomeAction();
    void sendMallProductListAction();
    void searchClassEvent() {}

    void onMallHomeActionSuccessWithData(const LQ_MallHomeData &data) override;
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;

    void changeCatagoryEvent(int index) override;
    QWidget *scrollView(LQUIScrollView *scrollView, int pageIndex) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

    void pushPeriodSaleViewControllerEvent(int index) override;
    void pushMarkFlagshipStoresViewEvent(int index) override;
    void pushBrandsStoresViewEvent(int index) override;
    void pushMetroListViewEvent(int index) override;

    void pushAllFlagshipStoresView(const Notification &notification);
    void pushGoodsDetailView(const Notification &notification);
    void pushEditRecommendView(const Notification &notification);
    void statisticsClassMoreRecommend();
    void statisticsClassMoreHotGoods();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setScrollViewAttribute();
    void pagerSettled();
    void countAppearance();
    void route(const std::optional<LQ_MallNewData> &element);
    void eventByPage(int column);
    void fillClassPage(LQMarkClassHomeView *page, const LQ_MallNewData &item);
    // How far the page shown is scrolled down (none when it is not built).
    std::optional<qreal> shownPagePlace() const;

    LQ_MallHomeData m_mallHomeDataObject;
    QList<LQ_MallNewData> m_catagoryArray;
    QList<LQ_MallProductItemData> m_classHotArray;
    bool m_hasClassAnswer = false;
    LQUIScrollView *m_contentScrollView = nullptr;
    LQMarketTopBarView *m_marketTopBarView = nullptr;
    QPointer<RizidUrivHomeAction> m_mallHomeAction;
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
    int m_currentPageIndex = 0;
    int m_startPageNumber = 0;
    int m_pageNumber = 0;
    bool m_swiping = false;
    // A home answer builds the pages anew: the page shown, when the answer has the same page
    // there, comes back to where the shopper had scrolled it.
    struct KeptPlace {
        int page;
        qreal y;
    };
    std::optional<KeptPlace> m_keptPlace;
};
