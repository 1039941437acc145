#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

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

// The plain base of the helpers that run requests for a screen.
class LQBaseManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// Adds a deal or mall product to the cart from its detail: asks the detail, applies the
// stock and second-kill rules, adds the only size in stock at once or hands the sizes back.
// Every start ends in exactly one report to the delegate.
class LQShopCartMananger : public LQBaseManager,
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

    // The steps behind a start.
    void sendRequestToGetDealProductDetail(const QString &hashID);
    void sendRequestToGetMallProductDetail(const QString &productID);
    // Open when the start has passed and the end lies ahead; otherwise reports why not.
    bool checkSecondKillStatus(const LQ_DealProductData &deal);
    // The one usable size of a list of exactly one, else none.
    static std::optional<LQ_ProductSizeData> getDefaultSize(const QList<LQ_ProductSizeData> &sizes);
    static bool checkMallItemIsSaleOut(const QString &isSellable) { return isSellable == QLatin1String("0"); }
    static QList<LQ_ProductSizeData> sizesInStock(const QList<LQ_ProductSizeData> &sizes);

    void onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) override;
    void onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) override;
    void onCartAddActionSuccessWithData(const LQ_CartAddData &data) override;
    void onRequestError(const Error &error) override;
    void stopLoading() override;

private:
    enum class Pending { None, DealDetail, MallDetail, Add };
    void addFromSizes(const QList<LQ_ProductSizeData> &inStock, const QString &hashID);
    void refuse(const QString &text);

    Pending m_pending = Pending::None;
    int m_token = 0;

    WeakDelegate<LQShopCartManangerDelegate> m_delegate;
    QPointer<LanQiDealDetailAction> m_dealDetail;
    QPointer<RizidUrivProductDetailAction> m_mallDetail;
    QPointer<LanqiCartAddAction> m_cartAdd;
};
