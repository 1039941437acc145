#include "home/HomeDealRules.h"

#include <algorithm>
#include <cmath>

#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"

namespace HomeDealRules {

bool isSoldOut(const Deal &deal, double serverTime) {
    if (deal.status() == QLatin1String("2")) return true;
    return serverTime > TextNumbers::doubleValue(deal.end_time());
}

Groups group(const QList<Deal> &deals, const QString &serverCurrentTime) {
    Groups groups;
    const double now = TextNumbers::doubleValue(serverCurrentTime);
    for (const Deal &deal : deals) {
        const bool soldOut = isSoldOut(deal, now);
        if (deal.platform() == QLatin1String("app_first"))
            (soldOut ? groups.appFirstSoldOut : groups.appFirst).append(deal);
        else
            (soldOut ? groups.saleOut : groups.sale).append(deal);
    }
    return groups;
}

QString sortKeyName(int type) {
    switch (type) {
    case PopularAsc: return QStringLiteral("popular");
    case PopularDesc: return QStringLiteral("popular_desc");
    case DiscountAsc: return QStringLiteral("discount");
    case DiscountDesc: return QStringLiteral("discount_desc");
    case PriceAsc: return QStringLiteral("price");
    case PriceDesc: return QStringLiteral("price_desc");
    case BuyerAsc: return QStringLiteral("buyer_number");
    case BuyerDesc: return QStringLiteral("buyer_number_desc");
    default: return {};
    }
}

QString sortEvent(int type) {
    switch (type) {
    case PopularAsc: case PopularDesc: return QStringLiteral("deal_popular");
    case DiscountAsc: case DiscountDesc: return QStringLiteral("deal_discount");
    case PriceAsc: case PriceDesc: return QStringLiteral("deal_price");
    case BuyerAsc: case BuyerDesc: return QStringLiteral("deal_buyer_number");
    default: return {};
    }
}

bool popoverSortsWith(int type) {
    return type == PopularDesc || type == DiscountAsc || type == PriceAsc || type == PriceDesc ||
           type == BuyerDesc;
}

namespace {
// Integer keys are compared as 32-bit integers, the others in single precision, as the
// server's texts are read on the phone.
double keyOf(const Deal &deal, int type) {
    switch (type) {
    case PopularAsc: case PopularDesc: return TextNumbers::intValue(deal.popular());
    case BuyerAsc: case BuyerDesc: return TextNumbers::intValue(deal.buyer_number());
    case DiscountAsc: case DiscountDesc: return TextNumbers::floatValue(deal.discount());
    case PriceAsc: case PriceDesc: return TextNumbers::floatValue(deal.discounted_price());
    default: return 0;
    }
}
bool ascending(int type) { return type % 2 == 1; }
}  // namespace

bool sortsBefore(const Deal &a, const Deal &b, int type) {
    const double ka = keyOf(a, type), kb = keyOf(b, type);
    return ascending(type) ? ka < kb : ka > kb;
}

void sortDeals(QList<Deal> &deals, int type) {
    std::stable_sort(deals.begin(), deals.end(),
                     [type](const Deal &a, const Deal &b) { return sortsBefore(a, b, type); });
}

QList<Deal> displayOrder(const Groups &groups, bool showAppFirst) {
    QList<Deal> list;
    list.reserve(groups.appFirst.size() + groups.appFirstSoldOut.size() + groups.sale.size() +
                 groups.saleOut.size());
    if (showAppFirst) {
        list += groups.appFirst;
        list += groups.appFirstSoldOut;
    }
    list += groups.sale;
    list += groups.saleOut;
    return list;
}

bool isFirstOpen() {
    UserDefaults &defaults = UserDefaults::standard();
    return defaults.contains("is_first_open") && defaults.string("is_first_open") == QLatin1String("1");
}

void updateFirstOpenFlag(const QString &serverCurrentTime) {
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains("is_first_open_time")) {
        const double first = TextNumbers::doubleValue(defaults.string("is_first_open_time"));
        if (TextNumbers::doubleValue(serverCurrentTime) - first > 86400) {
            defaults.setValue("is_first_open", QStringLiteral("0"));
            defaults.synchronize();
        }
    } else {
        defaults.setValue("is_first_open_time", serverCurrentTime);
        defaults.synchronize();
    }
}

bool showBottomAd(const QString &link, const QString &img) {
    UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.boolean("show_bottomAd") && defaults.string("bottomAd_link") == link &&
        defaults.string("bottomAd_img") == img)
        return false;
    defaults.setValue("bottomAd_link", link);
    defaults.setValue("bottomAd_img", img);
    defaults.setValue("show_bottomAd", true);
    defaults.synchronize();
    return true;
}

void closeBottomAd() {
    UserDefaults::standard().setValue("show_bottomAd", false);
    UserDefaults::standard().synchronize();
}

AddToCartDecision decideAddToCart(const LQ_DealProductData &detail, double now) {
    AddToCartDecision decision;
    if (detail.category() == QLatin1String("second_kill")) {
        // Double precision: single precision cannot tell seconds apart at today's epoch values.
        if (TextNumbers::doubleValue(detail.second_kill_time()) - now > 0) {
            decision.step = AddToCartDecision::NotStarted;
            return decision;
        }
        if (TextNumbers::doubleValue(detail.end_time()) - now < 0) {
            decision.step = AddToCartDecision::Ended;
            return decision;
        }
    }
    for (const LQ_ProductSizeData &size : detail.size())
        if (size.has_stock() == QLatin1String("1")) decision.inStock.append(size);
    if (detail.status() == QLatin1String("2") || decision.inStock.isEmpty()) {
        decision.step = AddToCartDecision::SoldOut;
    } else if (decision.inStock.size() > 1) {
        decision.step = AddToCartDecision::PickSize;
        decision.sku = decision.sizeName = kChooseSize;
    } else {
        decision.step = AddToCartDecision::AddNow;
        decision.sku = decision.inStock.first().sku();
        decision.sizeName = decision.inStock.first().name();
    }
    return decision;
}

QString cartItems(const QString &sku, const QString &hashId) {
    return QStringLiteral("%1,%2,%3").arg(sku, hashId, QStringLiteral("1"));
}

bool shouldShowRatingPrompt(double now) {
    UserDefaults &defaults = UserDefaults::standard();
    const double useTime = defaults.real("appUseTime");
    // Without any record of use there is nothing to count from.
    if (useTime == 0 && !defaults.contains("appStartTime")) return false;
    const double hours = useTime != 0 ? useTime / 3600 : (now - defaults.real("appStartTime")) / 3600;
    return std::trunc(hours) >= 1 && !defaults.boolean("appShowEvaluateView");
}

}  // namespace HomeDealRules
