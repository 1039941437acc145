#include "api/RequiredKeys.h"

#include <QRegularExpression>
#include <algorithm>

namespace RequiredKeys {

namespace {

constexpr const char *kSpecialPrice = "type=discount_product";
constexpr const char *kProductPrize = "type=product";
constexpr const char *kMoneyRow = "payment_status=paid|payment_method=COD";
constexpr Costs kRow = Costs::Row;

constexpr Key kRequired[] = {
    // Every list draws the sale price on every row: a row without one is left out. The
    // struck-through price draws only when given.
    {"deal/home_deals_v2.json", "rows/*/discounted_price", "首页 row: the sale price", nullptr, kRow},
    {"activity/deal.json", "deals/*/discounted_price", "period-sale row: the sale price", nullptr, kRow},
    {"deal/luxury.json", "rows/*/discounted_price", "luxury row: the sale price", nullptr, kRow},
    {"search/data.json", "rows/*/discounted_price", "search result row: the sale price", nullptr, kRow},
    {"pop/list.json", "rows/*/discounted_price", "brand-sale product row: the sale price", nullptr, kRow},
    {"mall/home_v2.json", "hot_products/*/sale_price", "mall home hot product: its price", nullptr, kRow},
    {"mall/filter.json", "rows/*/sale_price", "mall list row: the sale price", nullptr, kRow},
    {"mall/hotproducts.json", "rows/*/sale_price", "hot products row: the sale price", nullptr, kRow},
    // The product detail: the id says the product was found; the buy bar draws the sale price and
    // a deal's countdown its end; 大家还买了 draws each related product's price.
    {"deal/detail.json", "hash_id", "product detail: none is 抱歉,没有找到该商品"},
    {"deal/detail.json", "discounted_price", "product detail: the buy bar's price"},
    {"deal/detail.json", "end_time", "product detail: the countdown to the end"},
    {"deal/detail.json", "category_hot_products/*/sale_price", "product detail 大家还买了: the price", nullptr, kRow},
    {"pop/detail.json", "hash_id", "product detail: none is 抱歉,没有找到该商品"},
    {"pop/detail.json", "discounted_price", "product detail: the buy bar's price"},
    {"pop/detail.json", "end_time", "product detail: the countdown to the end"},
    {"pop/detail.json", "category_hot_products/*/sale_price", "product detail 大家还买了: the price", nullptr, kRow},
    {"mall/detail.json", "product_id", "product detail: none is 抱歉,没有找到该商品"},
    {"mall/detail.json", "sale_price", "product detail: the buy bar's price"},
    {"mall/detail.json", "function_hot_products/*/sale_price", "product detail 大家还买了: the price", nullptr, kRow},
    // The cart: each line's price, sum and quantity (the picker changes it), the totals bar of a
    // cart with lines; an exchange or a recommendation without its sale price is left out.
    {"cart/show.json", "cart/*/item_price", "cart line: the price"},
    {"cart/show.json", "cart/*/item_total_amount", "cart line: the line's sum"},
    {"cart/show.json", "cart/*/quantity", "cart line: the quantity the picker changes"},
    {"cart/show.json", "total_items_amount", "cart with lines: the total"},
    {"cart/show.json", "total_quantity", "cart with lines: the count of pieces"},
    {"cart/show.json", "gift_items/*/deals/*/discounted_price", "exchange strip: the price", nullptr, kRow},
    {"cart/show.json", "recommendation_product/*/discounted_price", "cart recommendation: the price", nullptr, kRow},
    // The pay centre lists the orders it submits, keyed by cart, with their fees and totals (no
    // balance is no balance box).
    {"cart/confirmation.json", "cart", "pay centre: the orders it submits"},
    {"cart/confirmation.json", "cart/*/cart_key", "pay centre: delivery, coupon and total are keyed by it"},
    {"cart/confirmation.json", "cart/*/delivery_fee", "pay centre order header: (包邮), the media fee"},
    {"cart/confirmation.json", "cart/*/item_details/*/item_total_amount", "pay centre item line: the sum"},
    {"cart/confirmation.json", "cart/*/item_details/*/quantity", "pay centre item line: the quantity"},
    {"cart/confirmation.json", "cart_summary", "pay centre: the totals"},
    {"cart/confirmation.json", "cart_summary/<cart_key>", "pay centre: each order's totals"},
    {"cart/confirmation.json", "cart_summary/<cart_key>/total_amount", "pay centre: each order's total"},
    {"cart/confirmation.json", "cart_summary/total_amount", "pay centre: the amount to pay"},
    {"cart/pay_show.json", "order_id", "pay-again: the order it pays (none draws nothing to pay)"},
    {"cart/pay_show.json", "total_price", "pay-again: the amount to pay"},
    {"cart/payment_status.json", "success_orders/*/total_price", "payment result: a paid order's total"},
    // A prize card draws the prices of its kind: a special-price prize its prices and discount,
    // a product prize its prices.
    {"magic_box/play.json", "mall_price", "special-price prize card: the mall price", kSpecialPrice},
    {"magic_box/play.json", "surpries_price", "special-price prize card: the special price", kSpecialPrice},
    {"magic_box/play.json", "discount", "special-price prize card: the discount", kSpecialPrice},
    {"magic_box/play.json", "mall_price", "product prize card: the mall price", kProductPrize},
    {"magic_box/play.json", "market_price", "product prize card: the market price", kProductPrize},
    {"magic_box/surprise.json", "mall_price", "special-price prize card: the mall price", kSpecialPrice},
    {"magic_box/surprise.json", "surpries_price", "special-price prize card: the special price", kSpecialPrice},
    {"magic_box/surprise.json", "discount", "special-price prize card: the discount", kSpecialPrice},
    {"magic_box/surprise.json", "mall_price", "product prize card: the mall price", kProductPrize},
    {"magic_box/surprise.json", "market_price", "product prize card: the market price", kProductPrize},
    {"like/likes.json", "rows/*/product_id", "我的收藏: what a like's buttons send"},
    // My orders and the order detail: the order a button pays or cancels, its total, each line.
    {"order/orders.json", "rows", "我的订单: the page of orders (an empty page is [])"},
    {"order/orders.json", "rows/*/order_id", "我的订单: what 立即支付 and 取消订单 act on"},
    {"order/orders.json", "rows/*/total_price", "我的订单 card: 合计"},
    {"order/orders.json", "rows/*/item_details/*/deal_price", "我的订单 line: the price"},
    {"order/orders.json", "rows/*/item_details/*/quantity", "我的订单 line: the quantity"},
    {"order/order.json", "order_id", "订单详情: what 立即支付 and 取消订单 act on"},
    {"order/order.json", "total_price", "订单详情: 实际支付"},
    {"order/order.json", "delivery_fee", "订单详情 money row of a paid or cash-on-delivery order: 运费", kMoneyRow},
    {"order/order.json", "item_details/*/deal_price", "订单详情 line: the price"},
    {"order/order.json", "item_details/*/quantity", "订单详情 line: the quantity"},
    {"account/account_info.json", "balance", "user centre head: the balance"},
    {"account/account_info.json", "uid", "user centre head: the uid"},
};

struct Parsed {
    QString answer;
    QStringList steps;
    Costs costs;
    QList<QPair<QString, QString>> when;  // any of these (key, value) in the data; none: always
};

const QList<Parsed> &parsed() {
    static const QList<Parsed> table = [] {
        QList<Parsed> keys;
        for (const Key &key : kRequired) {
            QList<QPair<QString, QString>> when;
            for (const QString &test : QString::fromLatin1(key.when ? key.when : "").split(u'|', Qt::SkipEmptyParts))
                when.append({test.section(u'=', 0, 0), test.section(u'=', 1)});
            keys.append({QString::fromLatin1(key.answer), QString::fromLatin1(key.path).split(u'/'), key.costs, when});
        }
        return keys;
    }();
    return table;
}

// A cart's key as the pay centre's totals name it: its group and number ("deal_1").
bool isCartKey(const QString &key) {
    static const QRegularExpression cartKey(QStringLiteral("^[a-z]+_[0-9]+$"));
    return cartKey.match(key).hasMatch();
}

bool matches(const QStringList &pattern, const QStringList &path) {
    if (pattern.size() != path.size()) return false;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QString &step = pattern.at(i);
        if (step == u"*" || step == path.at(i)) continue;
        if (step == u"<cart_key>" && isCartKey(path.at(i))) continue;
        return false;
    }
    return true;
}

bool holdsAny(const QJsonObject &data, const QList<QPair<QString, QString>> &when) {
    if (when.isEmpty()) return true;
    return std::any_of(when.begin(), when.end(), [&data](const QPair<QString, QString> &test) {
        return data.value(test.first).toString().compare(test.second, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

std::span<const Key> all() { return kRequired; }

bool names(const Key &key, const QStringList &path) {
    return matches(QString::fromLatin1(key.path).split(u'/'), path);
}

bool isRequired(QStringView answer, const QJsonObject &data, const QStringList &path, Costs costs) {
    for (const Parsed &key : parsed())
        if (key.costs == costs && answer == key.answer && matches(key.steps, path) && holdsAny(data, key.when))
            return true;
    return false;
}

QStringList rowOf(QStringView answer, const QStringList &path) {
    for (const Parsed &key : parsed()) {
        if (key.costs != Costs::Row || answer != key.answer) continue;
        const QStringList row = key.steps.mid(0, key.steps.lastIndexOf(QStringLiteral("*")) + 1);
        if (path.size() > row.size() && matches(row, path.mid(0, row.size()))) return row;
    }
    return {};
}

}  // namespace RequiredKeys
