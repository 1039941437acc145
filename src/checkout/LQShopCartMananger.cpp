/*
 * Adds one product to the cart on behalf of a delegate. getProductDetailWithType sends a deal or a
 * mall detail request; the detail callbacks keep only the in-stock sizes. With exactly one size, a
 * cart-add request follows; with several, the delegate is asked to choose. m_pending names the
 * single answer being awaited, so callbacks of any other kind are dropped. m_token counts
 * requests, so a deferred check from stopLoading acts only for the request that scheduled it.
 * Every refusal clears m_pending and reports fixed text through getProductSkusWithErrorString.
 */
#include "checkout/LQShopCartMananger.h"

#include "foundation/LanQiStatusUtility.h"
#include "platform/Clock.h"
#include "platform/TextNumbers.h"
#include "views/AddToCart.h"
#include "views/ScreenRequests.h"

using ScreenRequests::cancelRequest;
using ScreenRequests::requestFor;

namespace {
const QString kWrongType = QStringLiteral("商品类型不正确");
const QString kNoSuchProduct = QStringLiteral("此商品不存在");
const QString kSoldOut = QStringLiteral("该商品已抢光");
const QString kAddFailed = QStringLiteral("添加购物车失败");
const QString kNoDetail = QStringLiteral("暂时没有找到该商品详情");
}  // namespace

LQShopCartMananger::LQShopCartMananger(LQShopCartManangerDelegate *delegate, QObject *parent)
    : LQBaseManager(parent), m_delegate(delegate) {}

// Cancels everything so that no answer reaches a destroyed manager.
LQShopCartMananger::~LQShopCartMananger() { cancelAllRequest(); }

void LQShopCartMananger::getProductDetailWithType(const QString &type, const QString &hashID,
                                                  const QString &productID) {
    const bool deal = type == QLatin1String("deal");
    // Only "deal" and "product" are accepted. A deal uses hashID and a product uses productID, and
    // an id that is blank after trimming is refused before any request is sent.
    if (!deal && type != QLatin1String("product")) {
        refuse(kWrongType);
        return;
    }
    const QString id = deal ? hashID : productID;
    if (id.trimmed().isEmpty()) {
        refuse(kNoSuchProduct);
        return;
    }
    if (deal)
        sendRequestToGetDealProductDetail(hashID);
    else
        sendRequestToGetMallProductDetail(productID);
}

void LQShopCartMananger::sendRequestToGetDealProductDetail(const QString &hashID) {
    // Setting m_pending means a later request of another kind makes this answer ignored. Bumping
    // the token voids any deferred check already scheduled.
    m_pending = Pending::DealDetail;
    ++m_token;
    requestFor(m_dealDetail, this)->startDealDetailActionWithHashID(hashID);
}

void LQShopCartMananger::sendRequestToGetMallProductDetail(const QString &productID) {
    m_pending = Pending::MallDetail;
    ++m_token;
    requestFor(m_mallDetail, this)->startMallProductDetailActionWithID(productID);
}

void LQShopCartMananger::requestAddToShoppingCartWithSku(const QString &sku, const QString &hashid) {
    m_pending = Pending::Add;
    ++m_token;
    requestFor(m_cartAdd, this)->startCartAddActionWithItems(AddToCart::cartItems(sku, hashid), std::nullopt);
}

void LQShopCartMananger::cancelAllRequest() {
    // Cleared before cancelling, so any callback that still arrives is ignored.
    m_pending = Pending::None;
    cancelRequest(m_dealDetail.data());
    cancelRequest(m_mallDetail.data());
    cancelRequest(m_cartAdd.data());
}

// Compared in double precision; at the exact instants a start not yet passed has not begun
// and an end reached has ended, so every start gets its report.
bool LQShopCartMananger::checkSecondKillStatus(const LQ_DealProductData &deal) {
    const double now = LanQiStatusUtility::getNowTime();
    // Example: now 1000, second-kill time 900 and end 1100 give −100 and 100, so the deal may be
    // added.
    const double toStart = TextNumbers::doubleValue(deal.second_kill_time()) - now;
    const double toEnd = TextNumbers::doubleValue(deal.end_time()) - now;
    if (toStart < 0 && toEnd > 0) return true;
    refuse(toStart >= 0 ? QStringLiteral("秒杀未开始") : QStringLiteral("秒杀已结束"));
    return false;
}

std::optional<LQ_ProductSizeData> LQShopCartMananger::getDefaultSize(const QList<LQ_ProductSizeData> &sizes) {
    // Only a list holding exactly one size with a non-empty dictionary yields a default.
    if (sizes.size() != 1 || sizes.first().m_Dictionary().isEmpty()) return std::nullopt;
    return sizes.first();
}

QList<LQ_ProductSizeData> LQShopCartMananger::sizesInStock(const QList<LQ_ProductSizeData> &sizes) {
    QList<LQ_ProductSizeData> inStock;
    for (const LQ_ProductSizeData &size : sizes)
        if (size.has_stock() == QLatin1String("1")) inStock.append(size);
    return inStock;
}

void LQShopCartMananger::onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) {
    // Cleared before the checks, so each refusal below leaves nothing pending.
    if (m_pending != Pending::DealDetail) return;
    m_pending = Pending::None;
    if (data.category() == QLatin1String("second_kill") && !checkSecondKillStatus(data)) return;
    const QList<LQ_ProductSizeData> inStock = sizesInStock(data.size());
    // Status "2" is refused as sold out even when some sizes report stock.
    if (data.status() == QLatin1String("2")) {
        refuse(kSoldOut);
        return;
    }
    addFromSizes(inStock, data.hash_id());
}

void LQShopCartMananger::onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) {
    if (m_pending != Pending::MallDetail) return;
    m_pending = Pending::None;
    // An empty product_id is treated as "no detail found".
    if (data.product_id().isEmpty()) {
        refuse(kNoDetail);
        return;
    }
    if (checkMallItemIsSaleOut(data.is_sellable())) {
        refuse(kSoldOut);
        return;
    }
    // A mall item carries no hash id, so an empty one is passed on.
    addFromSizes(sizesInStock(data.sizes()), QString());
}

void LQShopCartMananger::addFromSizes(const QList<LQ_ProductSizeData> &inStock, const QString &hashID) {
    // None in stock is refused as sold out. One in stock is added. Several go to the delegate to
    // choose, and with no delegate nothing further happens.
    if (inStock.isEmpty()) {
        refuse(kSoldOut);
    } else if (inStock.size() == 1) {
        if (const auto size = getDefaultSize(inStock))
            requestAddToShoppingCartWithSku(size->sku(), hashID);
        else
            refuse(kSoldOut);
    } else if (auto *delegate = m_delegate.get()) {
        delegate->getProductSkus(inStock);
    }
}

void LQShopCartMananger::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    if (m_pending != Pending::Add) return;
    m_pending = Pending::None;
    // Only the exact result "success" counts as added.
    if (data.result() != QLatin1String("success")) {
        refuse(kAddFailed);
        return;
    }
    if (auto *delegate = m_delegate.get()) delegate->addShopCartSuccessWithData(data);
}

void LQShopCartMananger::stopLoading() {
    // Every request ends here first. An add refused with "failed" reaches nobody else, so an
    // answer that is still owed on the next turn is a failure.
    if (m_pending == Pending::None) return;
    // The token is captured now. If a newer request has started by the next turn, or the answer
    // has already cleared m_pending, the deferred check does nothing.
    const int token = m_token;
    performOnMainThread(this, [this, token] {
        if (m_pending == Pending::None || token != m_token) return;
        refuse(kAddFailed);
    });
}

// The error's own text gives way to the fixed one, whichever request failed.
void LQShopCartMananger::onRequestError(const Error &) {
    // Errors arriving after a cancel or after the answer has been handled are ignored.
    if (m_pending == Pending::None) return;
    refuse(kAddFailed);
}

void LQShopCartMananger::refuse(const QString &text) {
    // Cleared before the delegate call, so a request the delegate starts from inside it keeps its
    // own pending state.
    m_pending = Pending::None;
    if (auto *delegate = m_delegate.get()) delegate->getProductSkusWithErrorString(text);
}
