/*
 * Declares the brand-sale list controller. It is its own table data source and delegate, and it
 * receives the sale request's answers and the pull-to-refresh header's callbacks. The protected
 * members and the virtual hooks let a subclass reuse the table, the request and the stored list
 * while replacing the search button, the reload check and the refresh.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include "api/requests/search/SearchRequests.h"
#include "models/LQPopDiscountList.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/EGORefreshTableHeaderView.h"

class LQPopDiscountCell;

// Tab 2's root, "名品特卖": the running brand sales, one card each; a card opens the sale's
// products, the search button the sale-type side panel.
class LQPopDiscountViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public LQPopDiscountRequestDelegate,
                                    public EGORefreshTableHeaderDelegate,
                                    public EGORefreshTableHeaderLastUpdated {
    Q_OBJECT
public:
    // Every card is 190 high except the last, which gets 220 through heightForRowAtIndexPath.
    static constexpr qreal kRowHeight = 190;
    static constexpr qreal kLastRowHeight = 220;
    static inline const QString kCellIdentifier = QStringLiteral("CellIdentifier1");

    explicit LQPopDiscountViewController(QWidget *parent = nullptr);
    ~LQPopDiscountViewController() override;

    // Hooks a list of one sale type takes over.
    virtual void createSearchBtn();
    virtual void checkPopBrandsNeedReload();
    virtual void doRefresh();
    void requestPopDiscountSuccess(const LQPopDiscountList &data) override;
    void onRequestError(const Error &error) override;
    void doneLoadingTableViewData();
    void reloadTableViewDataSource();

    // The list.
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void setBrandImage(const QString &url, LQPopDiscountCell *cell);
    void downleftPic(int row);

    // Pull-to-refresh.
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override;
    // Reports loading only during a pull. m_reloading is set by reloadTableViewDataSource and
    // cleared by doneLoadingTableViewData, so a first load or an appearance-driven load does not
    // count.
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override {
        return m_reloading;
    }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;

    // Operations nothing in the program calls.
    static QList<LQPopDiscountItemData> filterPopBrandsInArray(const QList<LQPopDiscountItemData> &sales,
                                                               const QString &typeID);
    void createBtnOfLuxury();
    void doGotoLuxury();
    void showPopdiscountSortView();

    const LQPopDiscountList &popDiscountListData() const { return m_list; }
    void setPopDiscountListData(const LQPopDiscountList &list) { m_list = list; }
    TableView *tableView() const { return m_table; }
    EGORefreshTableHeaderView *refreshHeaderView() const { return m_refreshHeaderView; }
    bool isReloading() const { return m_reloading; }
    LQPopDiscountCell *cellAt(int row) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void startPopDiscountRequest(const QString &typeID);

    // Made in viewDidLoad and null before it, so tableView() and cellAt return null until the view
    // has loaded.
    TableView *m_table = nullptr;
    QPointer<EGORefreshTableHeaderView> m_refreshHeaderView;
    bool m_reloading = false;
    // Made on the first request and reused for later ones; as a QPointer it reads null once that
    // object is destroyed.
    QPointer<LQPopDiscountRequest> m_request;
    // Whether its rows are empty decides whether an appearance starts a load.
    LQPopDiscountList m_list;
    // Recursive, so a thread that already holds it can lock it again; here it guards the
    // ignore-next-appear flag in viewWillAppear.
    QRecursiveMutex m_lock;
};
