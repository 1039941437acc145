// Accounts (register, log in with account and password or a partner token, bind and unbind a
// partner), the account information, and the phone: reminders bound with a confirmation code,
// the send hour, subscriptions, and the check that guards balance payments.
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

using ShopAccountRoad::accountFor;
using ShopAccountRoad::sessionExpired;

// The salt bytes come first, then the UTF-8 password. The same salt and password always give the
// same digest, which is how login and partner binding check a password: by recomputing and
// comparing.
QByteArray passwordHash(const QByteArray &salt, const QString &password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

// Gives twice as many hex characters as bytes: randomHex(16) makes the 32-character login token,
// and randomHex(8) the 16-character salt.
QString randomHex(int bytes) {
    QByteArray raw(bytes, '\0');
    for (char &c : raw) c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// The shopper as the fixtures know it; it has no password, so it is only ever the guest.
ShopAccount guestAccount(const ShopState &state) {
    // Only accountFor calls this, and it does so once, when the guest is first missing from
    // byName.
    ShopAccount guest;
    guest.account = QString::fromLatin1(ShopAccountRoad::kGuest);
    const QJsonObject info = state.fixtureData("account/account_info.json");
    guest.uid = info.value("uid").toString();
    guest.nickname = info.value("nickname").toString();
    guest.fixtureOrders = true;
    for (const QJsonValue &address : state.fixtureValue("address/addresses.json").toArray())
        guest.addresses << address.toObject();
    const QJsonObject bind = state.fixtureData("subscription/bind_info.json");
    guest.phone = bind.value("phone_number").toString();
    guest.bindTime = bind.value("bind_time").toString();
    guest.sendHour = bind.value("send_hour").toString();
    for (const QJsonValue &row : state.fixtureData("subscription/list.json").value("rows").toArray())
        guest.subscriptions << row.toObject().value("product_id").toString();
    // The guest's prizes are the fixture history plus the four built in samplePrizes.
    guest.prizes = ShopAccountRoad::samplePrizes(state);
    for (const QJsonValue &row : state.fixtureData("like/likes.json").value("rows").toArray())
        guest.likes << row.toObject().value("product_id").toString();
    return guest;
}

// Logs the account in: a fresh token and the login cookies the client keeps.
SandboxReply loggedIn(ShopState &state, const SandboxRequest &request, const ShopAccount &account,
                      const QString &fixture, const QString &message) {
    // The token is what the "tk" cookie carries back; the session key "tk:" plus the token names
    // this login's session.
    const QString token = randomHex(16);
    const QString key = QStringLiteral("tk:") + token;
    // The cart the shopper filled before logging in (a guest's) joins the account's; a
    // forgotten login carries nothing.
    state.accounts.tokens.insert(token, account.account);
    state.carryCart(request, key);
    // Every login of the account reaches its one state (orders, balance, cart, coupons).
    state.accounts.lastSessions.insert(account.account, key);
    QJsonObject data{{"uid", account.uid}, {"account", account.account}, {"nickname", account.nickname}};
    SandboxReply reply = SandboxReply::envelope(data, "1", QString(),
                                                message.isEmpty() ? state.fixtureValue(fixture).toString() : message);
    // Values are percent-encoded because account names and nicknames come from the shopper and may
    // hold non-ASCII text or a ';' that would break the cookie.
    const auto cookie = [](const char *name, const QString &value) {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value) + "; path=/";
    };
    // PHPSESSID and JHC are fresh random values that nothing here reads back; "tk" is the cookie
    // accountFor uses to find the account.
    reply.setCookies = {cookie("PHPSESSID", randomHex(13)), cookie("uid", account.uid),
                        cookie("account", account.account), cookie("tk", token),
                        cookie("nickname", account.nickname), cookie("JHC", randomHex(8))};
    return reply;
}

// Used where the outcome travels inside an ok reply's data as "result", rather than as a refusal.
QJsonObject resultDataAccountHandlers(const QString &result, const QString &message) {
    return QJsonObject{{"result", result}, {"message", message}};
}

// The reminder row of a product: the fixtures' row when there is one.
QJsonObject subscriptionRow(const ShopState &state, const ShopAccount &account, const QString &productID) {
    // The fixture's row is copied with this account's uid and phone. A product absent from the
    // fixtures gets a built row with empty hash, name and picture.
    for (const QJsonValue &row : state.fixtureData("subscription/list.json").value("rows").toArray())
        if (row.toObject().value("product_id").toString() == productID) {
            QJsonObject copy = row.toObject();
            copy["uid"] = account.uid;
            copy["phone_number"] = account.phone;
            return copy;
        }
    return QJsonObject{{"uid", account.uid},        {"hash_id", ""},         {"product_id", productID},
                       {"type", "product"},         {"phone_number", account.phone}, {"last_send_time", ""},
                       {"subscribe_time", "1797062400"}, {"name", ""},           {"img", ""}};
}

// The limit is enforced per account in subscribe.json and reported by list.json and the level
// tips.
constexpr int kSubscriptionLimit = 20;

// The member level of an account that has bought nothing yet: the base level, whose next one is
// the rules' first (黄金会员 at 1000); a base level does not expire.
void withBaseLevel(QJsonObject &data) {
    // This overwrites whatever the fixture's level data said. It also drops the expiry fields,
    // because the base level has none.
    data["privilege_group_name"] = QStringLiteral("普通会员");
    data["next_group_level_name"] = QStringLiteral("黄金会员");
    data["order_amount"] = "0.00";
    data["target_amount"] = "1000.00";
    data["upgrade_info"] = QStringLiteral("再消费1000.00元即可升级为黄金会员");
    data["tips"] = QStringLiteral("普通会员每月可订阅%1个商品提醒").arg(kSubscriptionLimit);
    data.remove("expire_time");
    data.remove("expire_days");
}

}  // namespace

// ---- shared account road ---------------------------------------------------------------

void ShopAccounts::expireLogins(const QString &account) {
    // erase() returns the following entry, so the iterator advances only when it did not erase.
    // Every token of the account goes, whatever its session.
    for (auto it = tokens.begin(); it != tokens.end();) it = it.value() == account ? tokens.erase(it) : std::next(it);
}

ShopAccount *ShopAccountRoad::accountFor(ShopState &state, const SandboxRequest &request) {
    ShopAccounts &accounts = state.accounts;
    const QString guestName = QString::fromLatin1(kGuest);
    // The guest is created lazily from the fixtures on the first call. Every handler that calls
    // this makes sure it exists.
    if (!accounts.byName.contains(guestName)) accounts.byName.insert(guestName, guestAccount(state));
    const QString token = request.cookie("tk");
    // No "tk" cookie means the guest. A token that is unknown, or whose account is gone, gives
    // nullptr, which handlers answer with sessionExpired rather than falling back to the guest.
    if (token.isEmpty()) return &accounts.byName[guestName];
    const auto found = accounts.tokens.constFind(token);
    if (found == accounts.tokens.cend() || !accounts.byName.contains(*found)) return nullptr;
    return &accounts.byName[*found];
}

SandboxReply ShopAccountRoad::sessionExpired() {
    // Data is null, status "0" and code "506".
    return SandboxReply::envelope(QJsonValue::Null, "0", "506", QStringLiteral("登录已过期，请重新登录"));
}

std::optional<QString> ShopAccountRoad::decipher(const ShopAccounts &accounts, const QString &text) {
    // The lambda runs once, on first use. OpenSSL 3 keeps DES in its legacy provider, and once a
    // provider is loaded explicitly the default one is no longer loaded implicitly, so both are
    // loaded here. If the fetch fails, cipher stays null and every call returns nullopt.
    static EVP_CIPHER *cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    const QByteArray key = accounts.desKey.toUtf8();
    // Text with any character outside base64 is refused rather than skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray *input = &decoded.decoded;
    // DES reads the first 8 bytes of the key, so a shorter key is refused. The input must be whole
    // 8-byte blocks: 16 bytes pass, 12 fail.
    if (!cipher || key.size() < 8 || input->isEmpty() || input->size() % 8 != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           EVP_CIPHER_CTX_free);
    // One spare block of room. EVP_DecryptFinal_ex checks the block padding, so a wrong key or
    // damaged text usually fails there and gives nullopt.
    QByteArray output(input->size() + 8, '\0');
    int produced = 0, last = 0;
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           nullptr) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &produced, reinterpret_cast<const unsigned char *>(input->constData()),
                          int(input->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + produced, &last) != 1)
        return std::nullopt;
    output.truncate(produced + last);
    QString plain = QString::fromUtf8(output);
    // fromUtf8 replaces invalid bytes, so a round trip that changes the bytes means the plaintext
    // was not valid UTF-8, and it is refused.
    if (plain.toUtf8() != output) return std::nullopt;
    return plain;
}

QString ShopAccountRoad::sendCode(ShopAccounts &accounts, ShopAccount &account, const QString &phone, int digits) {
    // bound is 10 to the power digits, and the draw is zero-padded to that width. With 4 digits a
    // draw of 42 becomes "0042".
    int bound = 1;
    for (int i = 0; i < digits; ++i) bound *= 10;
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(bound), digits, 10, QLatin1Char('0'));
    // Each account keeps only its latest code and phone, so a new send replaces the previous
    // pending code. sentCodes keeps the latest code per phone.
    account.pendingPhone = phone;
    account.pendingCode = code;
    accounts.sentCodes.insert(phone, code);
    const QString line = QStringLiteral("sandbox: SMS code %1 sent to %2").arg(code, phone);
    // A codeLog hook, when set, receives the line in place of stderr.
    if (accounts.codeLog)
        accounts.codeLog(line);
    else
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return code;
}

bool ShopAccountRoad::isMobile(const QString &text) {
    // Exactly eleven digits with a leading 1; a "+" prefix, spaces or ten digits fail.
    static const QRegularExpression mobile(QStringLiteral("^1\\d{10}$"));
    return mobile.match(text).hasMatch();
}

// ---- handlers --------------------------------------------------------------------------

QList<QJsonObject> ShopAccountRoad::samplePrizes(const ShopState &state) {
    // The fixture history comes first, then the four built prizes.
    QList<QJsonObject> prizes;
    for (const QJsonValue &prize : state.fixtureValue("magic_box/history.json").toArray())
        prizes << prize.toObject();
    // The rest of the prize list's states: a product to claim, a claimed one, an unused coupon
    // for everything and a bought special-price product.
    // Each names a product of the catalogue by its id, name and price, so that it opens as itself.
    const auto prize = [](const char *hash, const char *type, const char *status, const QString &name,
                          const char *productID, const char *mallPrice) {
        return QJsonObject{{"hash", hash},          {"type", type},          {"status", status},
                           {"prize_name", name},    {"category", "magic_box"}, {"create_time", "1797062400"},
                           {"expire_time", "1797667200"}, {"card_no", QLatin1String(type) == QLatin1String("promo_card") ? "LQ20261213" : ""},
                           {"scope_id", QJsonValue::Null}, {"product_id", productID}, {"mall_price", mallPrice},
                           {"surpries_price", "9.90"}, {"discount", "5.0"}, {"text", name}, {"moment", "normal"}};
    };
    prizes << prize("mx00a001", "product", "new", QStringLiteral("水漾玻尿酸补水面膜 单片"), "2001", "19.90")
           << prize("mx00a002", "product", "used", QStringLiteral("木兰丝绒哑光口红"), "2007", "59.00")
           << prize("mx00a003", "promo_card", "new", QStringLiteral("10元现金券 全场通用"), "2001", "19.90")
           << prize("mx00a004", "discount_product", "used", QStringLiteral("水漾氨基酸洁面乳 120g"), "3009", "59.00");
    return prizes;
}

void registerAccountHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    using namespace ShopAccountRoad;
    // A client started with another "desKey" setting needs the sandbox to use the same key.
    if (const QByteArray key = qgetenv("LANQI_DES_KEY"); !key.isEmpty()) {
        // The key is set once, at registration, under the lock, before any request can decipher
        // with it.
        std::lock_guard lock(state->mutex());
        state->accounts.desKey = QString::fromUtf8(key);
    }

    server.handle("account/register.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        accountFor(*state, request);  // the guest exists, so its name is taken
        const auto name = decipher(accounts, request.field("username"));
        const auto password = decipher(accounts, request.field("password"));
        const auto email = decipher(accounts, request.field("email"));
        // All three fields must decipher. The name must not be blank after trimming, and the
        // password needs at least 6 UTF-16 units. The email's content is not checked.
        if (!name || !password || !email || name->trimmed().isEmpty() || password->size() < 6)
            return ShopReply::refused(QStringLiteral("用户名或密码不符合要求"));
        // This also refuses the guest's name, since the guest was ensured just above.
        if (accounts.byName.contains(*name)) return ShopReply::refused(QStringLiteral("该用户名已被注册"));
        ShopAccount account;
        account.account = *name;
        account.nickname = *name;
        account.email = *email;
        // The uid takes the counter's current value, and the counter then moves on, so uids are
        // not reused.
        account.uid = QString::number(accounts.nextUid++);
        // Each account gets its own salt, so equal passwords give different hashes.
        account.passwordSalt = randomHex(8).toLatin1();
        account.passwordHash = passwordHash(account.passwordSalt, *password);
        // A new account starts empty: no balance, the base level (and no orders or coupons used).
        account.balanceCents = 0;
        account.baseLevel = true;
        accounts.byName.insert(account.account, account);
        return loggedIn(*state, request, account, "account/register.json", QStringLiteral("注册成功"));
    });

    server.handle("account/login.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        const auto name = decipher(accounts, request.field("username"));
        const auto password = decipher(accounts, request.field("password"));
        // A name that fails to decipher takes the same path as an unknown one. The guest has no
        // password hash, so it can never log in here.
        const auto found = name ? accounts.byName.constFind(*name) : accounts.byName.cend();
        if (!password || found == accounts.byName.cend() || found->passwordHash.isEmpty() ||
            passwordHash(found->passwordSalt, *password) != found->passwordHash)
            return ShopReply::refused(QStringLiteral("用户名或密码错误"));
        return loggedIn(*state, request, *found, "account/login.json", QStringLiteral("登录成功"));
    });

    // A partner login: the partner token's account when one is bound, else "need_bind".
    server.handle("account/ext_connect_v2.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        const QString site = request.field("site_name");
        const auto token = decipher(accounts, request.field("access_token"));
        if (site.isEmpty() || !token || token->isEmpty()) return ShopReply::refused(QStringLiteral("授权失败"));
        // Partner logins are keyed "site/token".
        const QString bound = accounts.partnerLogins.value(site + '/' + *token);
        if (bound.isEmpty() || !accounts.byName.contains(bound))
            return ShopReply::ok(QJsonObject{{"status", "need_bind"}, {"code", *token}, {"site_name", site}});
        // loggedIn supplies the token, session and cookies. Its body is then swapped for a bare
        // status of success.
        SandboxReply reply = loggedIn(*state, request, accounts.byName[bound], "account/ext_connect_v2.json", {});
        reply.body = SandboxReply::envelope(QJsonObject{{"status", "success"}}).body;
        return reply;
    });

    // Version 3 keeps no state and always asks for binding.
    server.handle("account/ext_connect_v3.json", [](const SandboxRequest &) {
        return ShopReply::ok(QJsonObject{{"status", "need_bind"}});
    });

    // Binds a partner code to the account named by user name and password.
    server.handle("account/ext_connect_bind.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        const QString site = request.field("site_name");
        const QString code = request.field("code");
        const auto name = decipher(accounts, request.field("username"));
        const auto password = decipher(accounts, request.field("password"));
        const auto found = name ? accounts.byName.find(*name) : accounts.byName.end();
        if (site.isEmpty() || code.isEmpty() || !password || found == accounts.byName.end() ||
            found->passwordHash.isEmpty() || passwordHash(found->passwordSalt, *password) != found->passwordHash)
            return ShopReply::refused(QStringLiteral("绑定失败"));
        // A code already bound to another account is turned down through "result". Binding it
        // again to the same account succeeds.
        const QString other = accounts.partnerLogins.value(site + '/' + code);
        if (!other.isEmpty() && other != found->account)
            return ShopReply::ok(resultDataAccountHandlers("binded_other_user", QStringLiteral("该账号已绑定其他用户")));
        found->partners.insert(site, code);
        accounts.partnerLogins.insert(site + '/' + code, found->account);
        return ShopReply::ok(resultDataAccountHandlers("success", QStringLiteral("绑定成功")), QStringLiteral("绑定成功"));
    });

    server.handle("account/ext_connect_unbind.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString site = request.field("site_name");
        if (!account->partners.contains(site)) return ShopReply::refused(QStringLiteral("尚未绑定该账号"));
        // take() removes the site from the account and yields its code, which then also leaves
        // partnerLogins.
        state->accounts.partnerLogins.remove(site + '/' + account->partners.take(site));
        return ShopReply::ok(resultDataAccountHandlers("success", QStringLiteral("解除绑定成功")), QStringLiteral("解除绑定成功"));
    });

    // Both paths share one handler; the captured path picks the fixture to start from.
    for (const char *path : {"account/account_info.json", "account/account_level.json"}) {
        server.handle(path, [state, path](const SandboxRequest &request) {
            std::lock_guard lock(state->mutex());
            ShopAccount *account = accountFor(*state, request);
            if (!account) return sessionExpired();
            QJsonObject data = state->fixtureData(QString::fromLatin1(path));
            data["uid"] = account->uid;
            data["nickname"] = account->nickname;
            if (account->baseLevel) withBaseLevel(data);
            // What is left after the shopper's payments.
            data["balance"] = ShopMoney::text(state->session(request).balanceCents);
            return ShopReply::ok(data);
        });
    }

    // ---- reminders: phone, send hour, subscriptions ----

    server.handle("subscription/bind_info.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // The uid is shown only once a phone is bound; otherwise it is empty.
        const bool bound = !account->phone.isEmpty();
        return ShopReply::ok(QJsonObject{{"uid", bound ? account->uid : QString()},
                                         {"phone_number", account->phone},
                                         {"bind_time", account->bindTime},
                                         {"send_hour", account->sendHour}});
    });

    server.handle("subscription/send_confirm_code.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString mobile = request.field("mobile");
        if (!isMobile(mobile)) return ShopReply::ok(resultDataAccountHandlers("none", QStringLiteral("请输入正确的手机号码")));
        // The reminder form asks for four digits.
        sendCode(state->accounts, *account, mobile, 4);
        return ShopReply::ok(resultDataAccountHandlers("success", QStringLiteral("验证码已发送，请注意查收短信")));
    });

    // The two handlers differ only in force. Without it, a phone held by another account answers
    // "exist"; with it, the number is taken from that account.
    for (const bool force : {false, true}) {
        const char *path = force ? "subscription/force_bind_mobile.json" : "subscription/bind_mobile.json";
        server.handle(path, [state, force](const SandboxRequest &request) {
            std::lock_guard lock(state->mutex());
            ShopAccount *account = accountFor(*state, request);
            if (!account) return sessionExpired();
            const QString hour = request.field("send_hour");
            // The code is checked before the hour. An account that was never sent a code has an
            // empty pendingCode and always fails.
            if (account->pendingCode.isEmpty() || request.field("confirm_code") != account->pendingCode)
                return ShopReply::ok(resultDataAccountHandlers("error", QStringLiteral("验证码错误")));
            // Only "9" and "0" are accepted as send hours.
            if (hour != "9" && hour != "0") return ShopReply::ok(resultDataAccountHandlers("error", QStringLiteral("提醒时间不正确")));
            ShopAccount *holder = nullptr;
            // When several accounts hold the phone, holder ends as the last one met, and only that
            // one is cleared.
            for (ShopAccount &other : state->accounts.byName)
                if (&other != account && other.phone == account->pendingPhone) holder = &other;
            if (holder && !force)
                return ShopReply::ok(resultDataAccountHandlers("exist", QStringLiteral("该手机号已绑定其他账号，是否继续绑定？")));
            if (holder) holder->phone.clear();
            // As the form warns: a new number starts without the reminders of the old one.
            if (!account->phone.isEmpty() && account->phone != account->pendingPhone) account->subscriptions.clear();
            account->phone = account->pendingPhone;
            account->bindTime = QStringLiteral("1797062400");
            account->sendHour = hour;
            // Clearing the code makes it single-use.
            account->pendingCode.clear();
            return ShopReply::ok(resultDataAccountHandlers("success", QStringLiteral("手机绑定成功")));
        });
    }

    server.handle("subscription/change_send_time.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString hour = request.field("send_hour");
        if (hour != "9" && hour != "0") return ShopReply::refused(QStringLiteral("提醒时间不正确"));
        account->sendHour = hour;
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("提醒时间已修改"));
    });

    server.handle("subscription/subscribe.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString product = request.field("product_id");
        // Unlike binding, reaching the limit is reported through "result", not as a refusal.
        if (!ShopCatalog::isPlainID(product) || product.isEmpty())
            return ShopReply::refused(QStringLiteral("商品不存在"));
        if (account->phone.isEmpty())
            return ShopReply::ok(resultDataAccountHandlers("need_mobile", QStringLiteral("请先绑定接收提醒的手机")));
        // Subscribing again to a product already listed succeeds without counting. With 20
        // products listed, a 21st new one answers reach_limit.
        if (!account->subscriptions.contains(product)) {
            if (account->subscriptions.size() >= kSubscriptionLimit)
                return ShopReply::ok(resultDataAccountHandlers("reach_limit", QStringLiteral("订阅数量已达上限")));
            account->subscriptions << product;
        }
        return ShopReply::ok(resultDataAccountHandlers("success", QStringLiteral("订阅成功，开售前我们会短信提醒您")));
    });

    server.handle("subscription/list.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // Missing or non-numeric values read as 0 and are raised to 1.
        const int perPage = qMax(1, request.field("rows_per_page").toInt());
        const int page = qMax(1, request.field("page").toInt());
        QJsonObject data = ShopPaging::page(account->subscriptions, page, perPage, [&](const auto &subscription) {
            return subscriptionRow(*state, *account, subscription);
        });
        data["allow_subscribe_number"] = QString::number(kSubscriptionLimit);
        // A base-level account gets the base level's name; others keep the fixture's.
        data["privilege_group_name"] = account->baseLevel ? QJsonValue(QStringLiteral("普通会员"))
                                                          : state->fixtureData("subscription/list.json").value("privilege_group_name");
        return ShopReply::ok(data);
    });

    server.handle("subscription/cancel.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        // removeOne is false when the product was not subscribed.
        if (!account->subscriptions.removeOne(request.field("product_id")))
            return ShopReply::refused(QStringLiteral("没有该订阅"));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("已取消订阅"));
    });

    // ---- the phone check of balance payments ----

    server.handle("cart/send_confirm_code.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        ShopAccount *account = accountFor(*state, request);
        if (!account) return sessionExpired();
        const QString mobile = request.field("mobile");
        if (!isMobile(mobile)) return ShopReply::refused(QStringLiteral("请输入正确的手机号码"));
        // The digit count is sendCode's default, unlike the four digits of the reminder form.
        sendCode(state->accounts, *account, mobile);
        return ShopReply::ok(QJsonObject{{"status", "success"}, {"left_time", "0"}}, QStringLiteral("验证码已发送"));
    });

    // "verify": the bound phone; "try_bind": a first phone; "try_rebind": a new phone, code only.
    // The captcha is a fixed picture here, so any captcha text that is not empty passes.
    for (const char *path : {"cart/verify.json", "cart/try_bind.json", "cart/try_rebind.json"}) {
        server.handle(path, [state, path](const SandboxRequest &request) {
            std::lock_guard lock(state->mutex());
            ShopAccount *account = accountFor(*state, request);
            if (!account) return sessionExpired();
            const QString kind = QString::fromLatin1(path);
            const bool rebind = kind == "cart/try_rebind.json";
            // The picture captcha is skipped only for try_rebind.
            if (!rebind && request.field("verify_code").trimmed().isEmpty())
                return ShopReply::refused(QStringLiteral("请输入图片中的字符"));
            if (account->pendingCode.isEmpty() || request.field("confirm_code") != account->pendingCode)
                return ShopReply::refused(QStringLiteral("验证码错误"));
            // verify needs the code to have gone to the phone already bound.
            if (kind == "cart/verify.json" && account->pendingPhone != account->phone)
                return ShopReply::refused(QStringLiteral("请使用已绑定的手机验证"));
            // For verify this leaves the phone as it was; the bind kinds replace it without
            // clearing subscriptions, unlike bind_mobile.json.
            account->phone = account->pendingPhone;
            if (account->bindTime.isEmpty()) account->bindTime = QStringLiteral("1797062400");
            account->pendingCode.clear();
            // The flag belongs to this login's session, not to the account, so another login must
            // verify again.
            state->session(request).mobileVerified = true;
            if (rebind) return ShopReply::ok(QJsonValue::Null, QStringLiteral("验证成功"));
            return ShopReply::ok(QJsonObject{{"status", "success"}},
                                 kind == "cart/verify.json" ? QStringLiteral("验证成功") : QStringLiteral("绑定成功"));
        });
    }
}
