/*
 * The brand filter page, made to show all brands: it fetches them itself, answers as the brand
 * list request's delegate, and opens the mall list for a tapped brand.
 */
#pragma once

#include <QPointer>

#include "api/requests/mall/MallRequests.h"
#include "shell/views/FilterPages.h"

// "全部品牌": every mall brand by index letter; a tap opens the brand's mall list.
class LQAllBrandsViewController : public LQMallListFilterBrandsController, public RizidUrivBrandListActionDelegate {
    Q_OBJECT
public:
    explicit LQAllBrandsViewController(const QRectF &frame, QWidget *parent = nullptr);
    ~LQAllBrandsViewController() override;

    void createTableViewWithFrame(const QRectF &frame) override;
    // Left empty: the grouping happens in showBrandsListViewControllerWithData.
    void regroupBrandsAndKeys() override {}
    void selectedFilterItemData(const FilterItemData &item) override;
    void sendLanqiBrandsCategoryListAction();
    void showBrandsListViewControllerWithData(const QJsonValue &data);
    void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) override;

protected:
    void viewDidLoad() override;

private:
    void createLeftBackButton();
    // A QPointer, so it reads as null once the request object is gone.
    QPointer<RizidUrivBrandListAction> m_mallBrandAction;
};
