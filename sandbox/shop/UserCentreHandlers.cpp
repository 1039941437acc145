// Cash coupons by status ("activated", "used", "expired", "unactivated") over the coupons the
// shopper holds (CouponBook.cpp), and likes for the demonstration shopper taken from the fixtures' likes.
#include "sandbox/shop/UserCentreHandlers.h"

#include <QDateTime>
#include <QJsonArray>
#include <algorithm>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// The held coupons of one state, the shopper's own used ones newest first.
QList<QJsonObject> couponsOf(const ShopState &state, const ShopAccount *account, const ShopSession &session,
                             const QString &status) {
    // The client asks for "activated", which the held coupons call "unused"; the other three
    // statuses are matched as given.
    const QString wanted = status == QLatin1String("activated") ? QStringLiteral("unused") : status;
    QList<QJsonObject> coupons, ownUse;
    for (const QJsonObject &coupon : ShopCoupons::held(state, account, session)) {
        if (coupon.value("status").toString() != wanted) continue;
        // Coupons whose card number this session spent are listed ahead of the rest, whatever
        // their place among the held coupons.
        if (session.usedCoupons.contains(coupon.value("cardno").toString()))
            ownUse << coupon;
        else
            coupons << coupon;
    }
    // The newest use comes first, with used_time read as a number: "200" sorts before "100", and a
    // time that is not a number reads as 0 and goes last. The stable sort keeps held order among
    // equal times, and the other coupons keep held order too.
    std::stable_sort(ownUse.begin(), ownUse.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("used_time").toString().toLongLong() > b.value("used_time").toString().toLongLong();
    });
    return ownUse + coupons;
}

}  // namespace

void registerUserCentreHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    {
        std::lock_guard lock(state->mutex());
        // Runs once at registration. The demonstration account, when it exists and has no likes
        // yet, takes the product ids of the fixture's like rows, so likes it already holds are
        // left alone.
        const auto demo = state->accounts.byName.find(QString::fromLatin1(ShopLoginRoad::kDemoAccount));
        if (demo != state->accounts.byName.end() && demo->likes.isEmpty())
            for (const QJsonValue &row : state->fixtureData("like/likes.json").value("rows").toArray())
                demo->likes << row.toObject().value("product_id").toString();
    }

    server.handle("promo_cards/list.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const ShopSession *session = state->sessionFor(request);
        // An unknown login token (no session) and a request with no account both get the
        // expired-session answer.
        if (!session || !ShopAccountRoad::accountFor(*state, request)) return ShopAccountRoad::sessionExpired();
        const QString status = request.field("status");
        if (status != "activated" && status != "used" && status != "expired" && status != "unactivated")
            return ShopReply::refused(QStringLiteral("现金券状态不正确"));
        // Missing or non-positive numbers become 1. With no rows_per_page each page holds one
        // coupon, and page 0 is served as page 1.
        const int perPage = qMax(1, request.field("rows_per_page").toInt());
        const int page = qMax(1, request.field("page").toInt());
        const QList<QJsonObject> coupons =
            couponsOf(*state, ShopAccountRoad::accountFor(*state, request), *session, status);
        return ShopReply::ok(ShopPaging::page(coupons, page, perPage, [](const QJsonObject &coupon) { return coupon; }));
    });
}
