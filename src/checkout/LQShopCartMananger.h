#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "api/requests/cart/CartRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "models/LQ_ProductSizeData.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"

// What the cart hears from its add-to-cart manager: exactly one answer per detail asked for.
class LQShopCartManangerDelegate {
public:
    virtual ~LQShopCartManangerDelegate() = default;
    // Several sizes in stock: the screen lets the shopper choose.
    virtual void getProductSkus(const QList<LQ_ProductSizeData> &skus) = 0;
    virtual void getProductSkusWithErrorString(const QString &text) = 0;
    virtual void addShopCartSuccessWithData(const LQ_CartAddData &data) = 0;
};

// Adds a deal or mall product to the cart from its detail: asks the detail, applies the
// stock and second-kill rules, adds the only size in stock at once or hands the sizes back.
class LQShopCartMananger : public QObject,
                           public LanqiBaseActionDelegate,
                           public LanqiDealDetailActionDelegate,
                           public RizidUrivProductDetailActionDelegate,
                           public LanqiCartAddActionDelegate {
    Q_OBJECT
public:
    explicit LQShopCartMananger(LQShopCartManangerDelegate *delegate, QObject *parent = nullptr);
    ~LQShopCartMananger() override;

    // type "deal" (by hash id) or "product" (by product id); any other type is refused.
    void getProductDetailWithType(const QString &type, const QString &hashID, const QString &productID);
    void requestAddToShoppingCartWithSku(const QString &sku, const QString &hashid);
    void cancelAllRequest();

    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void onRequestError(const Error &error) override;
    void stopLoading() override;

private:
    enum class Pending { None, DealDetail, MallDetail, Add };
    void follow(const AddToCart::AddToCartDecision &decision, const QString &hashID);
    void refuse(const QString &text);

    Pending m_pending = Pending::None;
    int m_token = 0;

    WeakDelegate<LQShopCartManangerDelegate> m_delegate;
    QPointer<LanQiDealDetailAction> m_dealDetail;
    QPointer<RizidUrivProductDetailAction> m_mallDetail;
    QPointer<LanqiCartAddAction> m_cartAdd;
    QString m_hashID;
};
