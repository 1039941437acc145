#pragma once

#include <QPointer>

#include "api/requests/mall/MallRequests.h"
#include "mall/MallModuleViews.h"
#include "models/LQ_MallNewData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

// The ranked hot list: kind 1 the mall's overall list ("最近热销榜", 100 a page), kind 0 one
// category's list ("%@热销榜", 20 a page). The next page is read ahead while the shopper drags;
// nothing more is asked once 100 products are listed.
class LQHotGoodsListViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public LQTouchImageViewDelegate,
                                     public RizidUrivHotProductsActionDelegate,
                                     public RizidUrivProductListActionDelegate {
    Q_OBJECT
public:
    explicit LQHotGoodsListViewController(QWidget *parent = nullptr);
    ~LQHotGoodsListViewController() override;

    int controllerType() const { return m_controllerType; }
    void setControllerType(int type) { m_controllerType = type; }
    const LQ_MallNewData &classData() const { return m_classData; }
    void setClassData(const LQ_MallNewData &data) { m_classData = data; }

    const QList<LQ_MallProductItemData> &tableArray() const { return m_tableArray; }
    int currentPage() const { return m_currentPage; }
    int totalGoodsPages() const { return m_totalGoodsPages; }
    bool requeseType() const { return m_requeseType; }
    bool ifFirstRequest() const { return m_ifFirstRequest; }
    int currentRowIndex() const { return m_currentRowIndex; }
    TableView *goodListTableView() const { return m_goodListTableView; }
    // The loading footer, once built.
    QWidget *tableFootView() const { return m_tableFootView; }

    void sendMallHotProductsAction();
    void sendMallProductListAction();
    void addTableViewDataArray(const LQ_MallProductListData &data, bool kindOne);

    void onMallHotProductsActionSuccessWithData(const LQ_MallProductListData &data) override;
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;
    void backsNextControllerEvent() override;

    int numberOfRowsInSection(TableView *, int) override { return int(m_tableArray.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 90; }
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;

    // The rank number's font: 18 points, 14 when the number needs a second line 25 points wide.
    static qreal rankFontSize(const QString &number);
    // A row filled for the product at that row, ranked by its place in the list.
    static void fillCell(LQHotGoodTableCell *cell, const LQ_MallProductItemData &product, int row,
                         LQTouchImageViewDelegate *delegate);
    // The same with the product's rank in the shop's order (from 1), which a row left out of the
    // shop's answer does not move.
    static void fillCell(LQHotGoodTableCell *cell, const LQ_MallProductItemData &product, int row, int rank,
                         LQTouchImageViewDelegate *delegate);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void send();
    QWidget *createTableFootView();
    QWidget *createNoGoodsTableFootView();
    bool atEnd() const;

    int m_controllerType = 0;
    LQ_MallNewData m_classData;
    QList<LQ_MallProductItemData> m_tableArray;
    QList<int> m_ranks;    // each listed product's rank in the shop's order
    int m_shopRows = 0;    // the rows the shop's pages so far held, those left out included
    int m_currentPage = 1;
    int m_totalGoodsPages = 0;
    int m_pageBeforeRequest = 1;
    bool m_requeseType = false;
    bool m_ifFirstRequest = true;
    int m_currentRowIndex = 0;
    TableView *m_goodListTableView = nullptr;
    QPointer<QWidget> m_tableFootView;
    QPointer<RizidUrivHotProductsAction> m_mallHotProductsAction;
    QPointer<RizidUrivProductListAction> m_mallProductListAction;
};
