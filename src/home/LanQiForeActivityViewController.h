#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "api/requests/deal/DealRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "home/HomeListSupport.h"
#include "models/LQ_HistoryItemData.h"
#include "models/LQ_HistoryProductData.h"
#include "shell/BaseViewController.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class Control;
class LanQi_ProductListTabelCell;

// The group-buy deals of past days ("往期团购"), ten at a time, the next page asked for when
// the last row comes into view; optionally narrowed by a keyword. A row's button subscribes
// the shopper to a sale reminder for that product (after a login when needed). Without a
// keyword a search bar on top opens a new past-sales screen for the keyword typed.
class LanQiForeActivityViewController : public BaseViewController,
                                        public SearchBarDelegate,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public LanqiDealHistoryActionDelegate,
                                        public LanqiSubscribeActionDelegate {
    Q_OBJECT
public:
    static constexpr int kNoResultAlertTag = 111111;
    static constexpr int kNeedMobileAlertTag = 99999;
    static constexpr int kSubscribedAlertTag = 88888;
    static constexpr qreal kRowHeight = 121;
    static constexpr qreal kSeeMoreRowHeight = 40;
    static constexpr int kFirstPageSize = 10;

    // An empty keyword is the plain list.
    explicit LanQiForeActivityViewController(const QString &hotkeys, QWidget *parent = nullptr);
    ~LanQiForeActivityViewController() override;

    // Loading. Both answer whether a request went out.
    bool starRequestHistoryProductAction(int page);
    bool reloadTableview();
    void onDealHistorySuccessWithData(const LQ_HistoryProductData &data) override;
    void onRequestError(const Error &error) override;
    void cancelAllRequest();
    void RequestSeeMore();

    // Pull-to-refresh.
    void reloadTableViewDataSource();
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

    // The list: the deal rows, then the see-more row while another page can come.
    bool hasSeeMoreRow() const;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void downleftPic(int row);

    // Search.
    void resignSearchFirstResponder();
    void searchBarTextDidBeginEditing(SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(SearchBar *searchBar) override;
    void searchBarSearchButtonClicked(SearchBar *searchBar) override;

    // Sale reminders.
    void remindUserSubscribe(int row);
    void onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    // What the screen holds.
    std::optional<QString> m_str_hotkeys() const { return m_hotkeys; }
    const QList<LQ_HistoryItemData> &m_mutarray_productList() const { return m_rows; }
    const LQ_HistoryProductData &m_data_HistoryProduct() const { return m_data; }
    int m_int_currpage() const { return m_currpage; }
    int m_int_pagesize() const { return m_pagesize; }
    bool isRequestingPage() const { return m_isRequsting; }
    bool isReloading() const { return m_pull && m_pull->isReloading(); }
    TableView *m_table_foreActivity() const { return m_table; }
    SearchBar *m_searchbar_Top() const { return m_searchBar; }
    Control *g_control_searchModel() const { return m_searchModel; }
    EGORefreshTableHeaderView *refreshHeaderView() const {
        return m_pull ? m_pull->header() : nullptr;
    }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createSearchBar();
    void ResetSearchButton(SearchBar *searchBar);
    void searchFor(const QString &text);
    void subscribe(const QString &productId);
    TableViewCell *constructProductListCell(TableView *table, int row);
    TableViewCell *constructSeeMroeCell(TableView *table);
    LanQi_ProductListTabelCell *cellAt(int row) const;

    std::optional<QString> m_hotkeys;
    QList<LQ_HistoryItemData> m_rows;
    LQ_HistoryProductData m_data;
    int m_currpage = 1;
    int m_pagesize = kFirstPageSize;
    bool m_isRequsting = false;
    // An empty later page ends the paging until the list is loaded anew.
    bool m_noMorePages = false;

    TableView *m_table = nullptr;
    HomePullToRefresh *m_pull = nullptr;
    QWidget *m_topView = nullptr;
    SearchBar *m_searchBar = nullptr;
    Control *m_searchModel = nullptr;

    QPointer<LanqiDealHistoryAction> m_action_DealHistory;
    QPointer<LanqiSubscribeAction> m_action_subscribe;
};
