#pragma once

#include <QList>
#include <QPointer>
#include <memory>

#include "api/requests/cart/CartRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_MallProductDetailData.h"
#include "models/LQ_ProductSizeData.h"
#include "products/LQDetailProductBuyButtonView.h"
#include "products/SizePickerRows.h"
#include "shell/BaseViewController.h"
#include "ui/AlertView.h"

// What the reviews screen and the review detail share: the product page's buy bar, borrowed
// while they are on top, and its road into the cart (one size, the size picker, the sale
// reminder and the lottery). Both act on the product of the detail screen that opened them.
class CommentaryBuyScreen : public BaseViewController,
                            public LQDetailProductBuyButtonViewDelegate,
                            public LanqiCartAddActionDelegate,
                            public LanqiSubscribeActionDelegate,
                            public SizePickerRows {
    Q_OBJECT
public:
    static constexpr int kBarTag = 1;
    static constexpr int kPickerWheelTag = 1000;
    static constexpr int kPickerTag = 19880704;
    static constexpr int kNeedMobileAlertTag = 99999;

    // The sizes as the router hands them over (their records); the product from DataWorld.
    CommentaryBuyScreen(const QString &pageSource, QWidget *buyButtonView,
                        const QVariantList &skuArray, const QVariant &sku,
                        QWidget *parent = nullptr);
    ~CommentaryBuyScreen() override;

    void AddShopingCar();
    void requestAddCart();
    void requestOnsaleToRemind();
    void launchSizePicker();
    void lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) override;
    const QList<LQ_ProductSizeData> &pickerSizes() const override { return m_sizes; }
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void onSubscribeActionSuccessWithData(const LQ_CommonResultData &data) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    void onRequestError(const Error &error) override;

    // "%@秒前", "%@分钟前", "%@小时前" or "%@天前" from a Unix time in seconds to now.
    static QString conversionTimeFormat(const QString &timestamp);

    QString m_pageSource() const { return m_source; }
    QString m_category() const { return m_categoryText; }
    QString m_sku() const { return m_skuText; }
    int m_curSizeIndex() const { return m_curSize; }
    const QList<LQ_ProductSizeData> &m_array_size() const { return m_sizes; }
    LQDetailProductBuyButtonView *detailProductBuyButtonView() const { return m_bar; }

protected:
    // The category the buy road tests, read again on every appearance.
    void setCategoryForAppearance();
    // Whether brand-sale and luxury products ("media", "Luxury") take the deal's category too:
    // the review detail's buy road does, the reviews list's only for deals.
    virtual bool saleSourcesTakeCategory() const { return true; }
    // Takes the bar into this screen's view at the bottom, as its delegate.
    void borrowBar();
    // The toast and the badge of a successful add, in the screen's order.
    virtual void showAddedToCart(const LQ_CartAddData &data);
    void cancelBuyRequests();
    QString dealHashId() const;

    QString m_source;
    QPointer<LQDetailProductBuyButtonView> m_bar;
    // Where the bar was before this screen took it: it goes back there with this screen.
    QPointer<QWidget> m_barHome;

private:
    QString m_categoryText;
    QString m_skuText;
    int m_curSize = 0;
    QList<LQ_ProductSizeData> m_sizes;
    std::shared_ptr<LQ_DealProductData> m_deal;
    std::shared_ptr<LQ_MallProductDetailData> m_mall;
    QPointer<LanqiCartAddAction> m_addAction;
    QPointer<LanqiSubscribeAction> m_subscribeAction;
};
