// The lottery deal (stage, code, joining), the magic box (draw, scan, prizes, claim) and
// likes, per account.
#include <QJsonArray>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

using ShopAccountRoad::accountFor;
using ShopAccountRoad::sessionExpired;

constexpr int kDrawsPerAccount = 3;

QJsonObject resultData(const QString &result, const QString &message) {
    return QJsonObject{{"result", result}, {"message", message}};
}

// The like row of a product: the fixtures' row when there is one.
QJsonObject likeRow(const ShopState &state, const QString &productID) {
    for (const QJsonValue &row : state.fixtureData("like/likes.json").value("rows").toArray())
        if (row.toObject().value("product_id").toString() == productID) return row.toObject();
    return QJsonObject{{"subscribe_type", "0"}, {"sale_type", "2"}, {"hash_id", ""}, {"product_id", productID},
                       {"name", ""},          {"img", ""},        {"tag", ""}};
}

}  // namespace

void registerLotteryHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // ---- lottery deal ----

    server.handle("lottery/user_lottery_stage.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString hash = request.field("hash_id");
        if (account->lotteries.contains(hash))
            return ShopReply::ok(QJsonObject{{"allow_join", "0"}, {"result", "participated"}, {"message", "您已参加过"}});
        QJsonObject data = state->fixtureData("lottery/user_lottery_stage.json");
        data["result"] = account->phone.isEmpty() ? QStringLiteral("need_validation") : QStringLiteral("ever_validated");
        data["mobile"] = account->phone;
        if (!account->addresses.isEmpty()) data["address"] = account->addresses.first();
        return ShopReply::ok(data);
    });

    server.handle("lottery/send_verify_code.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString mobile = request.field("mobile");
        if (!ShopAccountRoad::isMobile(mobile)) return ShopReply::ok(resultData("error", QStringLiteral("手机号码不正确")));
        ShopAccountRoad::sendCode(state->accounts, *account, mobile);
        return ShopReply::ok(resultData("success", QStringLiteral("验证码已发送")));
    });

    server.handle("lottery/join.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString hash = request.field("hash_id");
        if (hash.isEmpty()) return ShopReply::ok(resultData("not_found", QStringLiteral("活动不存在")));
        if (account->lotteries.contains(hash)) return ShopReply::ok(resultData("participated", QStringLiteral("您已参加过")));
        bool addressFound = false;
        for (const QJsonObject &address : account->addresses)
            addressFound = addressFound || address.value("address_id").toString() == request.field("address_id");
        if (!addressFound) return ShopReply::ok(resultData("address", QStringLiteral("请选择收货地址")));
        if (account->phone.isEmpty()) {
            if (account->pendingCode.isEmpty() || request.field("verify_code") != account->pendingCode)
                return ShopReply::ok(resultData("verify_code", QStringLiteral("验证码错误")));
            account->phone = account->pendingPhone;
            account->pendingCode.clear();
        }
        account->lotteries.insert(hash);
        return ShopReply::ok(resultData("success", QStringLiteral("报名成功，祝您好运！")));
    });

    // ---- magic box ----

    server.handle("magic_box/play.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        if (account->draws >= kDrawsPerAccount)
            return ShopReply::ok(QJsonObject{{"status", "no_chance"}, {"msg", QStringLiteral("今天的机会用完了")}});
        ++account->draws;
        QJsonObject prize = state->fixtureData("magic_box/play.json");
        prize["hash"] = QStringLiteral("mx%1").arg(++state->accounts.prizeCounter, 6, 10, QLatin1Char('0'));
        QJsonObject row = prize;
        row["status"] = QStringLiteral("new");
        row["text"] = prize.value("msg");
        row["create_time"] = QStringLiteral("1797062400");
        account->prizes.prepend(row);
        return ShopReply::ok(prize);
    });

    server.handle("magic_box/surprise.json", [state](const SandboxRequest &request) {
        if (request.field("code").trimmed().isEmpty())
            return ShopReply::ok(QJsonObject{{"status", "failed"}, {"msg", QStringLiteral("无法识别的二维码")}});
        return ShopReply::ok(state->fixtureData("magic_box/surprise.json"));
    });

    server.handle("magic_box/history.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        QJsonArray rows;
        for (const QJsonObject &prize : account->prizes) rows.append(prize);
        return ShopReply::ok(rows);
    });

    // A prize becomes an order once; balance purchases need the phone check first.
    server.handle("magic_box/receive.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        QJsonObject *prize = nullptr;
        for (QJsonObject &row : account->prizes)
            if (row.value("hash").toString() == request.field("hash")) prize = &row;
        if (!prize) return ShopReply::ok(QStringLiteral("error"));
        if (prize->value("status").toString() != QLatin1String("new")) return ShopReply::ok(QStringLiteral("expired"));
        bool addressFound = false;
        for (const QJsonObject &address : account->addresses)
            addressFound = addressFound || address.value("address_id").toString() == request.field("address_id");
        const QString day = request.field("prefer_delivery_day");
        if (!addressFound || (day != "weekend" && day != "weekday" && !day.isEmpty()))
            return ShopReply::ok(QStringLiteral("error"));
        if (request.field("use_balance") == "1" && !state->session(request).mobileVerified)
            return ShopReply::refused(QStringLiteral("请先验证手机"), QStringLiteral("verify_mobile"));
        (*prize)["status"] = QStringLiteral("received");
        return ShopReply::ok(state->nextOrderID(), QStringLiteral("领取成功"));
    });

    // ---- likes ----

    server.handle("like/add.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString product = request.field("product_id");
        if (product.isEmpty() || !ShopCatalog::isPlainID(product)) return ShopReply::refused(QStringLiteral("商品不存在"));
        if (account->likes.contains(product)) return ShopReply::refused(QStringLiteral("已经在喜欢列表中了"));
        account->likes.prepend(product);
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("添加成功"));
    });

    server.handle("like/remove.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        if (!account->likes.removeOne(request.field("product_id")))
            return ShopReply::refused(QStringLiteral("不在喜欢列表中"));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("成功删除"));
    });

    server.handle("like/likes.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const int perPage = qMax(1, request.field("rowsPerPage").toInt());
        const int page = qMax(1, request.field("currPage").toInt());
        QJsonArray rows;
        for (qsizetype i = qsizetype(page - 1) * perPage; i < account->likes.size() && rows.size() < perPage; ++i)
            rows.append(likeRow(*state, account->likes.at(i)));
        const qsizetype count = account->likes.size();
        return ShopReply::ok(QJsonObject{{"rows", rows},
                                         {"rowCount", QString::number(count)},
                                         {"rowsPerPage", QString::number(perPage)},
                                         {"pageIndex", QString::number(page)},
                                         {"pageNumber", QString::number(page)},
                                         {"pageCount", QString::number((count + perPage - 1) / perPage)}});
    });
}
