#include "checkout/LQShopCartMananger.h"

#include "foundation/LanQiStatusUtility.h"
#include "platform/Clock.h"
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
    : QObject(parent), m_delegate(delegate) {}

LQShopCartMananger::~LQShopCartMananger() { cancelAllRequest(); }

void LQShopCartMananger::getProductDetailWithType(const QString &type, const QString &hashID,
                                                  const QString &productID) {
    const bool deal = type == QLatin1String("deal");
    if (!deal && type != QLatin1String("product")) {
        refuse(kWrongType);
        return;
    }
    const QString id = deal ? hashID : productID;
    // Answered like every other refusal, so the caller's loading indicator ends with it.
    if (id.trimmed().isEmpty()) {
        refuse(kNoSuchProduct);
        return;
    }
    m_hashID = deal ? hashID : QString();
    m_pending = deal ? Pending::DealDetail : Pending::MallDetail;
    ++m_token;
    if (deal)
        requestFor(m_dealDetail, this)->startDealDetailActionWithHashID(hashID);
    else
        requestFor(m_mallDetail, this)->startMallProductDetailActionWithID(productID);
}

void LQShopCartMananger::requestAddToShoppingCartWithSku(const QString &sku, const QString &hashid) {
    m_pending = Pending::Add;
    ++m_token;
    requestFor(m_cartAdd, this)->startCartAddActionWithItems(AddToCart::cartItems(sku, hashid), std::nullopt);
}

void LQShopCartMananger::cancelAllRequest() {
    m_pending = Pending::None;
    cancelRequest(m_dealDetail.data());
    cancelRequest(m_mallDetail.data());
    cancelRequest(m_cartAdd.data());
}

void LQShopCartMananger::onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) {
    if (m_pending != Pending::DealDetail) return;
    m_pending = Pending::None;
    follow(AddToCart::decideAddToCart(data, LanQiStatusUtility::getNowTime()), data.hash_id());
}

void LQShopCartMananger::onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) {
    if (m_pending != Pending::MallDetail) return;
    m_pending = Pending::None;
    const auto decision = AddToCart::decideMallAddToCart(data);
    if (!decision) {
        refuse(kNoDetail);
        return;
    }
    follow(*decision, QString());
}

void LQShopCartMananger::follow(const AddToCart::AddToCartDecision &decision, const QString &hashID) {
    using Step = AddToCart::AddToCartDecision::Step;
    switch (decision.step) {
    case Step::NotStarted:
        refuse(QStringLiteral("秒杀未开始"));
        return;
    case Step::Ended:
        refuse(QStringLiteral("秒杀已结束"));
        return;
    case Step::SoldOut:
        refuse(kSoldOut);
        return;
    case Step::PickSize:
        if (auto *delegate = m_delegate.get()) delegate->getProductSkus(decision.inStock);
        return;
    case Step::AddNow:
        requestAddToShoppingCartWithSku(decision.sku, hashID.isEmpty() ? m_hashID : hashID);
        return;
    }
}

void LQShopCartMananger::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    if (m_pending != Pending::Add) return;
    m_pending = Pending::None;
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
    const int token = m_token;
    performOnMainThread(this, [this, token] {
        if (m_pending == Pending::None || token != m_token) return;
        refuse(m_pending == Pending::Add ? kAddFailed : kNoDetail);
    });
}

void LQShopCartMananger::onRequestError(const Error &error) {
    if (m_pending == Pending::None) return;
    const Pending pending = m_pending;
    if (pending == Pending::Add)
        refuse(kAddFailed);
    else
        refuse(error.description.trimmed().isEmpty() ? kNoDetail : error.description);
}

void LQShopCartMananger::refuse(const QString &text) {
    m_pending = Pending::None;
    if (auto *delegate = m_delegate.get()) delegate->getProductSkusWithErrorString(text);
}
