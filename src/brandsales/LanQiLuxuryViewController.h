#pragma once

#include <QPointer>
#include <QRecursiveMutex>

#include "api/requests/deal/DealRequests.h"
#include "brandsales/CustomLuxuryView.h"
#include "brandsales/LuxurySorting.h"
#include "shell/BaseViewController.h"
#include "views/EGORefreshTableHeaderView.h"

// The luxury deals, "奢侈品[N]": a 39-point sort bar of four tabs (popularity, price, sales,
// discount) over a grid uncovered ten deals a step; the deals on sale follow the current tab,
// the sold-out ones come last.
class LanQiLuxuryViewController : public BaseViewController,
                                  public LanqiStartLuxurActionDelegate,
                                  public CustomLuxuryViewDelegate,
                                  public EGORefreshTableHeaderDelegate,
                                  public EGORefreshTableHeaderLastUpdated {
    Q_OBJECT
public:
    static constexpr qreal kSortBarHeight = 39;

    explicit LanQiLuxuryViewController(QWidget *parent = nullptr);
    ~LanQiLuxuryViewController() override;

    void onStartLuxurActionSuccessWithData(const LQ_LuxuryPageData &data) override;
    void onRequestError(const Error &error) override;
    void onActionSortTypeButtonPressed(Button *button);
    void DownLoadedSortData(int tab);
    void ResetLastSortTypeButtonStatus(int tab);
    static void startViewAnimation(QWidget *view, int degrees);
    void resetDataSource();

    void gotoDetailView(int index) override;
    void onScrollViewDidScroll(ScrollView *scrollView) override;
    void onScrollViewDidEndDragging(ScrollView *scrollView) override;
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;
    void reloadTableViewDataSource();
    void doRefreshLuxury();
    void doneLoadingTableViewData();
    // Nothing calls these two; they behave as described when called: a refresh button as the
    // left navigation item, and one process-wide list, empty at first.
    void createBtnOfRefresh();
    static QVariantList &HashListArray();

    const QList<LQ_LuxuryData> &m_adList_array() const { return m_shown; }
    int m_int_lastSortBtn() const { return m_lastSortBtn; }
    bool isAscending(int tab) const { return tab >= 1 && tab <= 4 && m_up[tab]; }
    int m_totalRow() const { return m_steps; }
    CustomLuxuryView *m_customview() const { return m_grid; }
    // The sort bar's view with a tag: tabs 1-4, their selected looks 101-104, arrows 201-204
    // (unselected) and 301-304 (selected).
    QWidget *sortBarView(int tag) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildSortBar();
    void selectTabButton(int tab);
    void sortDataSaleOut();
    void startLoad();

    QWidget *m_sortBar = nullptr;
    CustomLuxuryView *m_grid = nullptr;
    QPointer<EGORefreshTableHeaderView> m_refreshHeaderView;
    QPointer<LanqiLuxuryAction> m_action;
    LuxurySorting::LuxuryList m_list;
    QList<LQ_LuxuryData> m_shown;
    bool m_loaded = false;
    bool m_reloading = false;
    int m_lastSortBtn = 1;
    int m_steps = 0;
    bool m_up[5] = {false, false, true, false, true};
    QRecursiveMutex m_lock;
};
