// Cash coupons by status ("activated", "used", "expired", "unactivated") over the fixtures'
// coupons and those the shopper's orders used, with unused ones added so that they fill two
// pages, and likes for the demonstration shopper taken from the fixtures' likes.
#include "sandbox/shop/UserCentreHandlers.h"

#include <QDateTime>
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

constexpr qint64 kDay = 24 * 3600;

QString fixtureStatus(const QString &listStatus) {
    if (listStatus == QLatin1String("activated")) return QStringLiteral("unused");
    return listStatus;
}

// Unused coupons beyond the fixtures': scopes null, "0" and a product scope in turn; one of
// them expires tomorrow, so the expiry mark shows.
QJsonObject madeCoupon(int index, qint64 now) {
    static const char *const titles[] = {"满99减10现金券", "全场通用5元券", "护肤专场15元券", "彩妆专场8元券"};
    QJsonValue scope;
    switch (index % 3) {
    case 0: scope = QJsonValue::Null; break;
    case 1: scope = QStringLiteral("0"); break;
    default: scope = QStringLiteral("15"); break;
    }
    const qint64 expire = index == 0 ? now + kDay : now + (10 + index) * kDay;
    return QJsonObject{{"cardno", QStringLiteral("LQ2026%1").arg(3000 + index)},
                       {"desc", QString::fromUtf8(titles[index % 4])},
                       {"status", "unused"},
                       {"amount", QString::number(5 + index % 4 * 5)},
                       {"minimal_order_amount", "59"},
                       {"expire_time", QString::number(expire)},
                       {"issue_time", QString::number(now - 5 * kDay)},
                       {"used_order_id", ""},
                       {"used_time", ""},
                       {"enable_time", QString::number(now - 5 * kDay)},
                       {"scope_id", scope}};
}

QJsonObject unactivatedCoupon(qint64 now) {
    return QJsonObject{{"cardno", "LQ20270101"},       {"desc", "新年礼包20元券"},
                       {"status", "unactivated"},      {"amount", "20"},
                       {"minimal_order_amount", "129"}, {"expire_time", QString::number(now + 60 * kDay)},
                       {"issue_time", QString::number(now)}, {"used_order_id", ""},
                       {"used_time", ""},              {"enable_time", QString::number(now + 20 * kDay)},
                       {"scope_id", QJsonValue::Null}};
}

// A coupon one of the shopper's orders used, as the used list shows it.
QJsonObject usedCoupon(QJsonObject coupon, const ShopSession &session, const QString &orderID) {
    coupon["status"] = QStringLiteral("used");
    coupon["used_order_id"] = orderID;
    QString when = QString::number(ShopClock::now());
    if (const ShopOrder *trade = session.tradeNamed(orderID))
        for (const QJsonObject &row : trade->rows)
            if (row.value("order_id").toString() == orderID) when = row.value("creation_time").toString();
    coupon["used_time"] = when;
    return coupon;
}

QList<QJsonObject> couponsOf(const ShopState &state, const ShopSession &session, const QString &status) {
    const qint64 now = ShopClock::now();
    QList<QJsonObject> coupons;
    // The shopper's own orders used these, newest first, before the fixtures' used ones.
    if (status == QLatin1String("used"))
        for (auto use = session.usedCoupons.cbegin(); use != session.usedCoupons.cend(); ++use)
            if (const QJsonObject coupon = ShopCoupons::find(state, use.key()); !coupon.isEmpty())
                coupons.prepend(usedCoupon(coupon, session, use.value()));
    for (const QJsonValue &row : state.fixtureData("promo_cards/list.json").value("rows").toArray())
        if (row.toObject().value("status").toString() == fixtureStatus(status) &&
            !session.usedCoupons.contains(row.toObject().value("cardno").toString()))
            coupons << row.toObject();
    if (status == QLatin1String("activated"))
        for (int i = 0; coupons.size() < ShopCoupons::kActivatedCount; ++i) coupons << madeCoupon(i, now);
    if (status == QLatin1String("unactivated")) coupons << unactivatedCoupon(now);
    return coupons;
}

}  // namespace

void registerUserCentreHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    {
        std::lock_guard lock(state->mutex());
        const auto demo = state->accounts.byName.find(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
        if (demo != state->accounts.byName.end() && demo->likes.isEmpty())
            for (const QJsonValue &row : state->fixtureData("like/likes.json").value("rows").toArray())
                demo->likes << row.toObject().value("product_id").toString();
    }

    server.handle("promo_cards/list.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const ShopSession *session = state->sessionFor(request);
        if (!session || !ShopAccountRoad::accountFor(*state, request)) return ShopAccountRoad::sessionExpired();
        const QString status = request.field("status");
        if (status != "activated" && status != "used" && status != "expired" && status != "unactivated")
            return ShopReply::refused(QStringLiteral("现金券状态不正确"));
        const int perPage = qMax(1, request.field("rows_per_page").toInt());
        const int page = qMax(1, request.field("page").toInt());
        const QList<QJsonObject> coupons = couponsOf(*state, *session, status);
        return ShopReply::ok(ShopPaging::page(coupons, page, perPage, [](const QJsonObject &coupon) { return coupon; }));
    });
}
