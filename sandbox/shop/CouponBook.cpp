// The coupons each shopper holds, one set for every list and for the cart:
//   the fixtures' coupons (我的现金券's rows, the cart's and the magic box's lists), the one used
//   on a fixtures' order only for the shoppers whose orders those are;
//   three dated from the shop's opening: one expiring a day after it, one expired a day before,
//   one with a long title;
//   the ones made so that the unused list fills two pages, and one not yet activated;
//   the coupons the shopper's magic-box prizes won.
// The fixtures' coupons are dated around the fixtures' server time; the shop's own are dated once,
// at its opening (as its sales are), and read against the present.
#include <QJsonArray>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include "sandbox/shop/ShopState.h"
#include "sandbox/shop/UserCentreHandlers.h"

namespace {

constexpr qint64 kCouponDay = 24 * 3600;
// The present the fixtures' coupons and prizes were written for.
constexpr qint64 kCouponFixtureTime = 1797062400;
// Made coupons, so that the fixtures' shopper holds ShopCoupons::kActivatedCount unused ones.
constexpr int kMadeCoupons = 19;

// A coupon the shop makes, its amount and minimum as its name words them.
QJsonObject namedCoupon(const QString &cardno, const QString &desc, qint64 issued, qint64 expire,
                        const QJsonValue &scope = QJsonValue::Null) {
    const ShopCoupons::Terms terms = ShopCoupons::termsOf(desc).value_or(ShopCoupons::Terms{});
    return QJsonObject{{"cardno", cardno},
                       {"desc", desc},
                       {"status", "unused"},
                       {"amount", QString::number(terms.amountCents / 100)},
                       {"minimal_order_amount", QString::number(terms.minimumCents / 100)},
                       {"expire_time", QString::number(expire)},
                       {"issue_time", QString::number(issued)},
                       {"used_order_id", ""},
                       {"used_time", ""},
                       {"enable_time", QString::number(issued)},
                       {"scope_id", scope}};
}

QList<QJsonObject> datedCoupons(qint64 opened) {
    const auto dated = [](const char *cardno, const QString &desc, qint64 expire) {
        return namedCoupon(QString::fromLatin1(cardno), desc, expire - 30 * kCouponDay, expire);
    };
    return {dated("LQSOON01", QStringLiteral("新客专享5元现金券"), opened + kCouponDay),
            dated("LQOLD01", QStringLiteral("双十一10元现金券"), opened - kCouponDay),
            dated("LQLONG01", QStringLiteral("全场化妆品满299元立减50元现金券（限护肤彩妆类商品，特价商品除外）"),
                  opened + 20 * kCouponDay)};
}

// Scopes null, "0" and a product scope in turn; the first expires a day after the opening, so the
// expiry mark shows.
QJsonObject madeCoupon(int index, qint64 opened) {
    static const char *const titles[] = {"满99减10现金券", "全场通用5元券", "护肤专场15元券", "彩妆专场8元券"};
    QJsonValue scope;
    switch (index % 3) {
    case 0: scope = QJsonValue::Null; break;
    case 1: scope = QStringLiteral("0"); break;
    default: scope = QStringLiteral("15"); break;
    }
    const qint64 expire = index == 0 ? opened + kCouponDay : opened + (10 + index) * kCouponDay;
    return namedCoupon(QStringLiteral("LQ2026%1").arg(3000 + index), QString::fromUtf8(titles[index % 4]),
                       opened - 5 * kCouponDay, expire, scope);
}

QJsonObject unactivatedCoupon(qint64 opened) {
    QJsonObject coupon = namedCoupon("LQ20270101", QStringLiteral("新年礼包满129减20元券"), opened, opened + 60 * kCouponDay);
    coupon["enable_time"] = QString::number(opened + 20 * kCouponDay);
    return coupon;
}

// The coupon a prize won: its number, the name the prize list shows, the amount the box gave (else
// what the name says) and the minimum the name says; it keeps as long as the prize.
QJsonObject prizeCoupon(const QJsonObject &prize) {
    const QString name = prize.value("prize_name").toString();
    QJsonObject coupon = namedCoupon(prize.value("card_no").toString(), name, prize.value("create_time").toString().toLongLong(),
                                     prize.value("expire_time").toString().toLongLong(), prize.value("scope_id"));
    const QString given = prize.value("off_amount").toString();
    if (!given.isEmpty()) coupon["amount"] = given;
    return coupon;
}

struct Entry {
    QJsonObject coupon;
    qint64 now;  // the present its dates are read against
    bool cart;   // the cart's list offers it
    bool box;    // the magic box's list offers it
};

// Every coupon of the account before the shopper's own use, each once (the first entry of a
// number stands; the fixtures may offer one in both lists).
QList<Entry> entries(const ShopState &state, const ShopAccount *account) {
    const qint64 now = ShopClock::now();
    const qint64 opened = state.openedAt();
    QList<Entry> all;
    QHash<QString, qsizetype> seen;
    const auto add = [&](const QJsonObject &coupon, qint64 at, bool box) {
        const QString cardno = coupon.value("cardno").toString();
        if (cardno.isEmpty()) return;
        if (const auto known = seen.constFind(cardno); known != seen.cend()) {
            (box ? all[*known].box : all[*known].cart) = true;
            return;
        }
        seen.insert(cardno, all.size());
        all << Entry{coupon, at, !box, box};
    };
    // A coupon used on one of the fixtures' orders is held by the shoppers whose orders they are.
    const bool fixtureOrders = account && account->fixtureOrders;
    for (const QJsonValue &row : state.fixtureData("promo_cards/list.json").value("rows").toArray())
        if (fixtureOrders || row.toObject().value("used_order_id").toString().isEmpty())
            add(row.toObject(), kCouponFixtureTime, false);
    for (const QJsonValue &row : state.fixtureValue("promo_cards/list_for_cart.json").toArray())
        add(row.toObject(), kCouponFixtureTime, false);
    for (const QJsonObject &coupon : datedCoupons(opened)) add(coupon, now, false);
    for (const QJsonValue &row : state.fixtureValue("promo_cards/magic_box_list.json").toArray())
        add(row.toObject(), kCouponFixtureTime, true);
    if (account) {
        // The prizes the fixtures hand every shopper are dated as the fixtures are.
        QSet<QString> samples;
        for (const QJsonObject &prize : ShopAccountRoad::samplePrizes(state)) samples << prize.value("hash").toString();
        for (const QJsonObject &prize : account->prizes)
            if (prize.value("type").toString() == QLatin1String("promo_card") && !prize.value("card_no").toString().isEmpty())
                add(prizeCoupon(prize), samples.contains(prize.value("hash").toString()) ? kCouponFixtureTime : now, true);
    }
    for (int i = 0; i < kMadeCoupons; ++i) add(madeCoupon(i, opened), now, false);
    add(unactivatedCoupon(opened), now, false);
    return all;
}

// When one of the shopper's orders used a coupon.
QString usedTime(const ShopSession &session, const QString &orderID) {
    if (const ShopOrder *trade = session.tradeNamed(orderID))
        for (const QJsonObject &row : trade->rows)
            if (row.value("order_id").toString() == orderID) return row.value("creation_time").toString();
    return QString::number(ShopClock::now());
}

}  // namespace

std::optional<ShopCoupons::Terms> ShopCoupons::termsOf(const QString &name) {
    static const QRegularExpression fromMinimum(QStringLiteral("满(\\d+)元?立?减(\\d+)"));
    static const QRegularExpression amountOnly(QStringLiteral("(\\d+)元"));
    if (const QRegularExpressionMatch both = fromMinimum.match(name); both.hasMatch())
        return Terms{both.captured(2).toLongLong() * 100, both.captured(1).toLongLong() * 100};
    if (const QRegularExpressionMatch amount = amountOnly.match(name); amount.hasMatch())
        return Terms{amount.captured(1).toLongLong() * 100, 0};
    return std::nullopt;
}

namespace {

// The account's coupons with their state for this shopper.
QList<Entry> standing(const ShopState &state, const ShopAccount *account, const ShopSession &session) {
    QList<Entry> all = entries(state, account);
    for (Entry &entry : all) {
        QJsonObject coupon = entry.coupon;
        const QString cardno = coupon.value("cardno").toString();
        if (session.usedCoupons.contains(cardno)) {
            const QString order = session.usedCoupons.value(cardno);
            coupon["status"] = QStringLiteral("used");
            coupon["used_order_id"] = order;
            coupon["used_time"] = usedTime(session, order);
        } else if (coupon.value("status").toString() == QLatin1String("unused")) {
            if (coupon.value("enable_time").toString().toLongLong() > entry.now)
                coupon["status"] = QStringLiteral("unactivated");
            else if (coupon.value("expire_time").toString().toLongLong() < entry.now)
                coupon["status"] = QStringLiteral("expired");
        }
        entry.coupon = coupon;
    }
    return all;
}

}  // namespace

QList<QJsonObject> ShopCoupons::held(const ShopState &state, const ShopAccount *account, const ShopSession &session) {
    QList<QJsonObject> coupons;
    for (const Entry &entry : standing(state, account, session)) coupons << entry.coupon;
    return coupons;
}

QJsonArray ShopCoupons::usable(const ShopState &state, const ShopAccount *account, const ShopSession &session, bool box) {
    QJsonArray list;
    for (const Entry &entry : standing(state, account, session))
        if ((box ? entry.box : entry.cart) && entry.coupon.value("status").toString() == QLatin1String("unused"))
            list.append(entry.coupon);
    return list;
}

QJsonObject ShopCoupons::find(const ShopState &state, const ShopAccount *account, const ShopSession &session,
                              const QString &cardno) {
    if (cardno.isEmpty()) return {};
    for (const QJsonObject &coupon : held(state, account, session))
        if (coupon.value("cardno").toString() == cardno) return coupon;
    return {};
}
