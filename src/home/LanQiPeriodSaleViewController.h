/*
 * Declares the period-sale controller, which also serves as the data source and delegate for its
 * table, the size picker and its wheel, each request action and the flying animation, so every
 * answer calls back into a handler here. The public accessors expose held state under other names,
 * e.g. m_sku() returns m_skuText, and read it without changing it. Requests, the picker and the
 * flying picture are tracked through QPointer members, which read null once their object is
 * destroyed.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <optional>

#include "api/requests/cart/CartRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "home/HomeDealRules.h"
#include "home/HomeListSupport.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_MallProductItemData.h"
#include "models/LQ_ProductSizeData.h"
#include "shell/BaseViewController.h"
#include "ui/KeyframeAnimation.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "views/Controls.h"

class ImageView;
class LanQi_ProductListTabelCell;
class ScrollView;
class WebView;

// The products of one sale event ("activity"), asked for by the event's label: deals (list
// type 0) or mall products (list type 1). A row opens the product detail; its cart button puts
// the product into the cart after the stock and size check. An event without products shows
// its description instead; one with products offers it behind "活动说明".
class LanQiPeriodSaleViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public LanqiDealPromotionDetailActionDelegate,
                                      public RizidUrivPromotionDetailActionDelegate,
                                      public LanqiDealDetailActionDelegate,
                                      public RizidUrivProductDetailActionDelegate,
                                      public LanqiCartAddActionDelegate,
                                      public LanqiCommonPickerViewDelegate,
                                      public LanqiCommonPickerViewSelection,
                                      public PickerViewDataSource,
                                      public PickerViewDelegate,
                                      public AnimationDelegate {
    Q_OBJECT
public:
    // These values match the list-type integer passed to the constructor; any other value loads
    // nothing.
    enum ListType { DealList = 0, MallList = 1 };
    // lanqiCommonPickerView adds to the cart only for a view carrying this tag.
    static constexpr int kSizePickerTag = 2020;
    static constexpr int kSizeWheelTag = 1000;
    static constexpr int kSoldOutAlertTag = 123;
    // Every row has this fixed height.
    static constexpr qreal kRowHeight = 121;

    LanQiPeriodSaleViewController(int listType, const QString &label, QWidget *parent = nullptr);
    ~LanQiPeriodSaleViewController() override;

    // Loading. doRefresh answers whether a list request went out.
    bool doRefresh();
    void onDealPromotionDetailActionSuccessWithData(const LQ_DealPromotionData &data) override;
    void onMallPromotionDetailActionSuccessWithData(const LQ_MallPromotionData &data) override;
    void onRequestError(const Error &error) override;
    void cancelAllRequest();
    void resetDataSource();
    void descOfActivity();

    // Pull-to-refresh.
    void reloadTableViewDataSource();
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;

    // The list.
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void downleftPic(int row);

    // Adding to the cart.
    void checkAndRequestAddShopCart(int row);
    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    void followDecision(const HomeDealRules::AddToCartDecision &decision);
    void action_selectSize();
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    // One wheel column that lists m_sizes at 44 points per row, matching the 44-high views built
    // in pickerViewViewForRow.
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override {
        return int(m_sizes.size());
    }
    QWidget *pickerViewViewForRow(PickerView *, int row, int component,
                                  QWidget *reusingView) override;
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }
    void requestAddToShoppingCart();
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void startAddToCartAnimation();
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;

    // What the screen holds.
    int m_listType() const { return m_type; }
    QString m_adLabel() const { return m_label; }
    // Counts only the list that matches the list type; takeAnswer leaves the other list empty.
    int rowCount() const {
        return m_type == MallList ? int(m_products.size()) : int(m_deals.size());
    }
    const QList<LQ_HomeDealItemData> &dealRows() const { return m_deals; }
    const QList<LQ_MallProductItemData> &productRows() const { return m_products; }
    QString m_str_content() const { return m_content; }
    QString m_str_imageUrl() const { return m_imageUrl; }
    TableView *m_tableView() const { return m_table; }
    ScrollView *m_view_activityDetial() const { return m_detailPanel; }
    ImageView *m_imageview_active() const { return m_detailImage; }
    WebView *m_webview_content() const { return m_detailWeb; }
    EGORefreshTableHeaderView *refreshHeaderView() const {
        return m_pull ? m_pull->header() : nullptr;
    }
    // False until viewDidLoad creates the pull header.
    bool isReloading() const { return m_pull && m_pull->isReloading(); }
    QString hashIdCard() const { return m_hashIdCard; }
    QList<LQ_ProductSizeData> m_sizeArr() const { return m_sizes; }
    QString m_sku() const { return m_skuText; }
    QString m_sizeName() const { return m_sizeNameText; }
    LanqiCommonPickerView *sizePicker() const { return m_sizePicker; }
    QWidget *addToCartAnimationImageView() const { return m_flight; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    template <class Promotion>
    void takeAnswer(const Promotion &data);
    void showDescription();
    LanQi_ProductListTabelCell *cellAt(int row) const;
    QString pictureOf(int row) const;
    void configureRow(LanQi_ProductListTabelCell *cell, int row);

    // Decides which list, which requests and which detail page every path uses.
    const int m_type;
    const QString m_label;
    QList<LQ_HomeDealItemData> m_deals;
    QList<LQ_MallProductItemData> m_products;
    // Description HTML; whether it is empty decides if the description button is offered.
    QString m_content;
    QString m_imageUrl;

    TableView *m_table = nullptr;
    HomePullToRefresh *m_pull = nullptr;
    ScrollView *m_detailPanel = nullptr;
    ImageView *m_detailImage = nullptr;
    WebView *m_detailWeb = nullptr;

    // Id of the item being added to the cart; emptied for mall items when the request is built.
    QString m_hashIdCard;
    // Row of the last cart tap, empty until there is one; it finds the cell that the flight starts
    // from.
    std::optional<IndexPath> m_cIndex;
    QList<LQ_ProductSizeData> m_sizes;
    // Sku and size name for the cart request, set by a single-size decision or a picker choice and
    // otherwise kept from before.
    QString m_skuText;
    QString m_sizeNameText;
    // The destructor and startAddToCartAnimation test these, relying on QPointer reading null
    // after destruction.
    QPointer<LanqiCommonPickerView> m_sizePicker;
    QPointer<QWidget> m_flight;

    // Their data() is passed to cancelRequest by the destructor; cancelAllRequest does the same
    // for the two promotion requests only.
    QPointer<LanqiDealPromotionDetailAction> m_dealPromotionAction;
    QPointer<RizidUrivPromotionDetailAction> m_mallPromotionAction;
    QPointer<LanQiDealDetailAction> m_dealDetailAction;
    QPointer<RizidUrivProductDetailAction> m_mallDetailAction;
    QPointer<LanqiCartAddAction> m_cartAddAction;
};
