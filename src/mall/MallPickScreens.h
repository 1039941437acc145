/*
 * Declares the flagship store list and the category picks screens, each a table controller that is
 * its own table's data source and delegate. The list is filled through setDataArray; the picks
 * screen needs setMallHomeDataObject and setPageIndex before its view loads.
 */
#pragma once

#include <optional>

#include "mall/MallModuleViews.h"
#include "models/LQ_MallHomeData.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"

// "品牌旗舰店推荐": every flagship store of the mall home as a numbered banner row.
class LanQiBrandShopListViewController : public BaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
    Q_OBJECT
public:
    explicit LanQiBrandShopListViewController(QWidget *parent = nullptr);

    const QList<LQ_MallNewData> &dataArray() const { return m_dataArray; }
    void setDataArray(const QList<LQ_MallNewData> &stores) { m_dataArray = stores; }
    TableView *shopListTableView() const { return m_shopListTableView; }

    void backsNextControllerEvent() override;
    // One row per store, each 100 high.
    int numberOfRowsInSection(TableView *, int) override { return int(m_dataArray.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 100; }
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<LQ_MallNewData> m_dataArray;
    TableView *m_shopListTableView = nullptr;
};

// "小琪%@推荐": a category's editor picks, two to a row with pick 2 large, and the button on to
// the next category's picks.
class LanQiRecommendDetailViewController : public BaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public LQTouchImageViewDelegate,
                                           public LQRecommendDetailCellDelegate {
    Q_OBJECT
public:
    explicit LanQiRecommendDetailViewController(QWidget *parent = nullptr);

    void setMallHomeDataObject(const LQ_MallHomeData &data) { m_mallHomeDataObject = data; }
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int index) { m_pageIndex = index; }
    int arrayLenth() const { return m_arrayLenth; }
    const QList<LQ_MallNewData> &recommendDetaArray() const { return m_recommendDetaArray; }
    const std::optional<QString> &nextCatagoryString() const { return m_nextCatagoryString; }
    int dataRow() const { return m_dataRow; }
    int lastRowNumber() const { return m_lastRowNumber; }
    TableView *recommendDetailTableView() const { return m_recommendDetailTableView; }

    // Rows and picks in the last row for n picks.
    static int dataRowFor(int n);
    static int lastRowNumberFor(int n);

    void changeClassButtonEvent();
    void refreshCurrentView(QObject *sender) override;
    void pushRecommendGoodsDetail(int index) override;
    void imageViewStoppedTracking(LQTouchImageView *view) override;
    void backsNextControllerEvent() override;

    // Row count from dataRowFor for the current category's picks, updated by showCategory.
    int numberOfRowsInSection(TableView *, int) override { return m_dataRow; }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) override {
        // Row 1 holds the single large pick and is twice the height of the pair rows.
        return indexPath.row == 1 ? 310 : 155;
    }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void showCategory();
    void setFooter();
    void route(int index);

    LQ_MallHomeData m_mallHomeDataObject;
    // Counts from 1, starting at the first top category; changeClassButtonEvent moves it on.
    int m_pageIndex = 1;
    // Number of top categories, set in viewDidLoad.
    int m_arrayLenth = 0;
    QList<LQ_MallNewData> m_recommendDetaArray;
    // Name shown for the next category; empty when the current one is the last.
    std::optional<QString> m_nextCatagoryString;
    int m_dataRow = 0;
    // Picks in the last row, 1 or 2, from lastRowNumberFor.
    int m_lastRowNumber = 1;
    TableView *m_recommendDetailTableView = nullptr;
};
