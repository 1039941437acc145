#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>

#include "api/requests/mall/MallRequests.h"
#include "models/LQ_MallProductItemData.h"
#include "models/LQ_MallProductListData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/EGORefreshTableHeaderView.h"

class Button;
class Control;
class ImageView;

// The mall product list: products matching a keyword, brand, category, function and price
// band, one page of the mall filter request at a time, sorted by the server on four keys whose
// direction a second tap flips; the last row asks for the next page.
class LanQiProductListViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public RizidUrivProductListActionDelegate,
                                       public EGORefreshTableHeaderDelegate,
                                       public EGORefreshTableHeaderLastUpdated {
    Q_OBJECT
public:
    static constexpr qreal kSortBarHeight = 39;
    static constexpr qreal kProductRowHeight = 121;
    static constexpr qreal kSeeMoreRowHeight = 40;

    LanQiProductListViewController(const QString &hotkeys, const QString &brandID, const QString &categoryID,
                                   const QString &functionID, const QString &typeName, QWidget *parent = nullptr);
    ~LanQiProductListViewController() override;

    static QString InciseProductListTitle(const QString &title);

    void startRequestMallProductListWithSearchKey(int page, const QString &sortType);
    void buttonRequestSortTypeAction(const QString &sortType);
    void onActionSortTypeButtonPressed(int tag);
    void ResetLastSortTypeButtonStatus(int tag);
    static void startViewAnimation(QWidget *view, qreal degrees);
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;
    void RequestSeeMore();

    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override { reloadTableViewDataSource(); }
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return m_reloading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override;
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();

    // State.
    QString m_str_TypeName() const { return m_typeName; }
    QString m_str_TypeNames() const { return m_typeNames; }
    QString m_str_sortType() const { return m_sortType; }
    int m_int_lastSortBtn() const { return m_lastSortBtn; }
    int m_int_currpage() const { return m_currPage; }
    int m_int_pagesize() const { return m_pageSize; }
    const QList<LQ_MallProductItemData> &m_mutarray_productList() const { return m_products; }
    TableView *m_tableView() const { return m_table; }
    Button *categoryButton() const { return m_categoryButton; }
    Button *backgroundButton() const { return m_backgroundButton; }
    EGORefreshTableHeaderView *refreshHeaderView() const { return m_refreshHeader; }
    bool reloading() const { return m_reloading; }
    RizidUrivProductListAction *Mall_ProductList() const { return m_listAction; }
    // The sort bar's views by tag: 1..4 tap areas, 101..104 keys, 201..204 and 301..304 arrows.
    QWidget *sortBarView(int tag) const;
    bool seeMoreRowShown() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildSortBar();
    void setTitleButton(qreal y);
    QString codeFor(int tag) const;
    bool &flagFor(int tag);

    QString m_hotkeys, m_brandID, m_categoryID, m_functionID;
    QString m_typeName, m_typeNames;
    QString m_sortType = QStringLiteral("11");
    bool m_saleUp = false, m_priceUp = true, m_popularUp = false, m_timeUp = false;
    int m_lastSortBtn = 1;
    int m_currPage = 1;
    int m_pageSize = 20;
    QList<LQ_MallProductItemData> m_products;
    std::optional<LQ_MallProductListData> m_lastAnswer;
    QPointer<RizidUrivProductListAction> m_listAction;
    bool m_reloading = false;
    bool m_shoudRequest = false;
    bool m_isFromClassifyBrowse = false;
    QPointer<Button> m_categoryButton;
    QPointer<Button> m_backgroundButton;
    QPointer<EGORefreshTableHeaderView> m_refreshHeader;
    QPointer<TableView> m_table;
    QPointer<QWidget> m_sortBar;
    QRecursiveMutex m_lock;
};
