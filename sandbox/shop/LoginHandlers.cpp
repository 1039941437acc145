// The login side of the sandbox: a shopper who can log in at once, the captcha of the
// password reset and the reset itself, and the partner-login pages of the mobile web site
// ("/i/MobileWap/ext_connect"), whose links end on the status address.
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

// Answers two hex digits per byte: 8 bytes give the 16-character password salt, 16 give a
// 32-character login token.
QString randomHexLoginHandlers(int bytes) {
    QByteArray raw(bytes, '\0');
    for (char &c : raw) c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Digits drawn as seven segments with some noise: no fonts needed on the server's threads.
QByteArray captchaPicture(const QString &digits) {
    static const unsigned char segments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // A 60 by 20 picture. Four digits start at x 6, 19, 32 and 45 (plus 0 or 1 px) and are 8 wide
    // and 13 tall from y 3 or 4, so the last ends by x 55 and all end by y 17.
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 232));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator *random = QRandomGenerator::global();
    // Six random pale lines are drawn first, so the digits lie on top of them.
    for (int i = 0; i < 6; ++i) {
        painter.setPen(QPen(QColor(160 + random->bounded(60), 160 + random->bounded(60), 200), 1));
        painter.drawLine(QPointF(random->bounded(60), random->bounded(20)), QPointF(random->bounded(60), random->bounded(20)));
    }
    for (int i = 0; i < digits.size(); ++i) {
        const int d = digits.at(i).digitValue();
        const qreal x = 6 + i * 13 + random->bounded(2), y = 3 + random->bounded(2), w = 8, h = 6.5;
        // Each digit gets a colour that shifts with its position.
        painter.setPen(QPen(QColor(40 + 40 * i, 60, 140 - 20 * i), 2, Qt::SolidLine, Qt::RoundCap));
        const QLineF lines[7] = {{x, y, x + w, y},         {x + w, y, x + w, y + h},         {x + w, y + h, x + w, y + 2 * h},
                                 {x, y + 2 * h, x + w, y + 2 * h}, {x, y + h, x, y + 2 * h}, {x, y, x, y + h},
                                 {x, y + h, x + w, y + h}};
        // Bit s of the digit's table entry selects lines[s]. A character that is not a digit has
        // digitValue -1 and draws nothing.
        for (int s = 0; s < 7; ++s)
            if (d >= 0 && (segments[d] >> s) & 1) painter.drawLine(lines[s]);
    }
    // Painting is finished before the image is encoded as PNG into the byte array through the
    // buffer.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The title fills both %1 places, the window title and the heading. Title and body are inserted as
// HTML exactly as given.
QByteArray pageLoginHandlers(const QString &title, const QString &body) {
    // Styled as the shop's pages: pink headings and links as full-width buttons, no default blue.
    return QStringLiteral(
               "<html><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>%1</title>"
               "<style>body{margin:0;padding:16px;font-family:sans-serif;font-size:15px;color:#333;background:#f5f5f5}"
               "h3{margin:4px 0 14px;font-size:17px;color:#e4387d}p{margin:10px 0}"
               "a{display:block;padding:12px;border-radius:6px;background:#fff;border:1px solid #f0c8d8;"
               "color:#e4387d;text-decoration:none;text-align:center}</style></head>"
               "<body><h3>%1</h3>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

// Gives the display name of each of the four supported sites. An empty answer marks a site as
// unsupported for both partner handlers.
QString partnerName(const QString &site) {
    if (site == QLatin1String("qq")) return QStringLiteral("QQ");
    if (site == QLatin1String("renren")) return QStringLiteral("人人网");
    if (site == QLatin1String("alipay")) return QStringLiteral("支付宝");
    if (site == QLatin1String("sina_weibo")) return QStringLiteral("新浪微博");
    return {};
}

// One captcha code for the whole server, not one per shopper. Each fetch replaces it and each
// reset attempt takes it away, always under its mutex.
struct Captcha {
    std::mutex mutex;
    QString current;
};

}  // namespace

// Seeds the demo shopper under the state's lock, then registers the captcha, reset and
// partner-login handlers. The two captcha-related handlers share one Captcha object.
void registerLoginHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    {
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        ShopAccount demo;
        demo.account = QString::fromLatin1(ShopLoginRoad::kDemoAccount);
        demo.nickname = QStringLiteral("蓝琪小美");
        demo.fixtureOrders = true;  // the demonstration orders are this shopper's
        demo.email = QStringLiteral("demo@lanqi.example");
        // The uid comes from the accounts' counter, which moves on so the next account gets
        // another uid.
        demo.uid = QString::number(accounts.nextUid++);
        demo.passwordSalt = randomHexLoginHandlers(8).toLatin1();
        // The stored hash is the SHA-256 of the salt's hex text followed by the password bytes.
        demo.passwordHash = QCryptographicHash::hash(
            demo.passwordSalt + QByteArray(ShopLoginRoad::kDemoPassword), QCryptographicHash::Sha256);
        // The fixtures' shopper's addresses: one in each delivery region for the pay centre.
        for (const QJsonValue &value : state->fixtureValue("address/addresses.json").toArray()) {
            // Each fixture address is copied with the demo's uid set on it.
            QJsonObject address = value.toObject();
            address.insert("uid", demo.uid);
            demo.addresses << address;
        }
        // Each site gets the identity "<site>-bound", and partnerLogins maps
        // "<site>/<site>-bound", e.g. "qq/qq-bound", to the demo account; the auth handler looks
        // up exactly that key.
        for (const char *site : {"qq", "renren", "alipay", "sina_weibo"})
            demo.partners.insert(QLatin1String(site), QStringLiteral("%1-bound").arg(QLatin1String(site)));
        for (auto it = demo.partners.cbegin(); it != demo.partners.cend(); ++it)
            accounts.partnerLogins.insert(it.key() + '/' + it.value(), demo.account);
        // A prize history in every state, so the prize list shows its buttons to the demo shopper too.
        demo.prizes = ShopAccountRoad::samplePrizes(*state);
        // SMS reminders: a number of its own already bound and the fixtures' subscriptions, so the
        // subscriptions list and its settings show what the shop keeps for a shopper.
        const QJsonObject bind = state->fixtureData("subscription/bind_info.json");
        demo.phone = QStringLiteral("13912340000");
        demo.bindTime = bind.value("bind_time").toString();
        demo.sendHour = bind.value("send_hour").toString();
        // The subscriptions are product ids; ShopLikeRows::row reads them for subscribe_type.
        for (const QJsonValue &row : state->fixtureData("subscription/list.json").value("rows").toArray())
            demo.subscriptions << row.toObject().value("product_id").toString();
        // The account is stored only after all its fields are set, including the partners read by
        // the loop above; byName keeps its own value, so later changes to demo would not reach it.
        accounts.byName.insert(demo.account, demo);
        // A partner identity that another shopper already holds.
        for (const char *site : {"qq", "renren", "alipay", "sina_weibo"})
            accounts.partnerLogins.insert(QStringLiteral("%1/%1-other").arg(QLatin1String(site)),
                                          QString::fromLatin1(ShopAccountRoad::kGuest));
    }

    auto captcha = std::make_shared<Captcha>();
    server.handle("account/get_verify_code.json", [captcha](const SandboxRequest &) {
        // Four digits with leading zeros: 42 becomes "0042".
        const QString digits = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
        {
            // Only the code is stored under the lock; the picture is drawn outside it.
            std::lock_guard lock(captcha->mutex);
            captcha->current = digits;
        }
        return ShopReply::ok(QString::fromLatin1(captchaPicture(digits).toBase64()));
    });
    // The phone checks' captcha: digits to read, not checked later (any text passes there).
    server.handle("cart/get_verify_code.json", [](const SandboxRequest &) {
        // Leaves captcha->current alone, so fetching this picture never spoils a reset in
        // progress.
        const QString digits = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
        return ShopReply::ok(QString::fromLatin1(captchaPicture(digits).toBase64()));
    });

    server.handle("account/reset_password.json", [captcha](const SandboxRequest &request) {
        // Requires one @, no spaces inside, and a dot after the @; spaces around the whole address
        // are allowed.
        static const QRegularExpression mail(QStringLiteral("^\\s*[^@\\s]+@[^@\\s]+\\.[^@\\s]+\\s*$"));
        QString expected;
        {
            std::lock_guard lock(captcha->mutex);
            // The stored code is taken and cleared before any check. Every attempt, even one with
            // a bad address, uses it up, so a new picture must be fetched.
            expected = std::exchange(captcha->current, QString());
        }
        if (!mail.match(request.field("email")).hasMatch()) return ShopReply::refused(QStringLiteral("邮箱格式不正确"));
        // With no picture fetched since the last attempt, nothing passes. The typed code is
        // trimmed before comparing.
        if (expected.isEmpty() || request.field("verify_code").trimmed() != expected)
            return ShopReply::refused(QStringLiteral("验证码错误，请点击图片换一张"));
        // Whether the address belongs to a shopper is not told.
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("重置密码的邮件已发送到您的邮箱"));
    });

    // The partner's pages: the shopper picks which partner identity to sign in with.
    server.handle("i/MobileWap/ext_connect", [](const SandboxRequest &request) {
        const QString site = request.field("site_name");
        const QString name = partnerName(site);
        SandboxReply reply;
        reply.contentType = "text/html; charset=utf-8";
        // An unsupported site gets a 404 page, so its name never reaches the links below.
        if (name.isEmpty()) {
            reply.status = 404;
            reply.body = pageLoginHandlers(QStringLiteral("联合登录"), QStringLiteral("<p>不支持的合作网站</p>"));
            return reply;
        }
        // Each link carries the site and one choice. "&amp;" is how HTML writes the ampersand
        // inside an attribute.
        const auto link = [&site](const char *who, const QString &text) {
            return QStringLiteral("<p><a href=\"/i/MobileWap/ext_connect_auth?site_name=%1&amp;who=%2\">%3</a></p>")
                .arg(site, QLatin1String(who), text);
        };
        reply.body = pageLoginHandlers(QStringLiteral("使用%1登录蓝琪优选").arg(name),
                          QStringLiteral("<p>请选择授权的%1账号：</p>").arg(name) +
                              link("bound", QStringLiteral("已绑定蓝琪账号的%1用户").arg(name)) +
                              link("new", QStringLiteral("新的%1用户（需绑定）").arg(name)) +
                              link("other", QStringLiteral("已绑定其他蓝琪账号的%1用户").arg(name)) +
                              link("denied", QStringLiteral("拒绝授权")));
        return reply;
    });

    // The partner's answer: back to the status address with the outcome.
    server.handle("i/MobileWap/ext_connect_auth", [state, &server](const SandboxRequest &request) {
        const QString site = request.field("site_name");
        const QString who = request.field("who");
        QUrlQuery query;
        std::lock_guard lock(state->mutex());
        ShopAccounts &accounts = state->accounts;
        // The whole answer is built under the state's lock, since it may add a token.
        if (partnerName(site).isEmpty()) {
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("fail"));
        } else if (who == QLatin1String("bound")) {
            // The holder of "<site>/<site>-bound" is the demo account as seeded above. A fresh
            // 32-digit hex token is mapped to it and sent, with the account name, in the redirect.
            const QString holder = accounts.partnerLogins.value(site + QStringLiteral("/%1-bound").arg(site));
            const QString token = randomHexLoginHandlers(16);
            accounts.tokens.insert(token, holder);
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("success"));
            query.addQueryItem(QStringLiteral("account"), QString::fromLatin1(QUrl::toPercentEncoding(holder)));
            query.addQueryItem(QStringLiteral("tk"), token);
        } else if (who == QLatin1String("new")) {
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("need_bind"));
            // A new identity answers need_bind with a code of the site, a dash and 12 hex digits.
            query.addQueryItem(QStringLiteral("code"), QStringLiteral("%1-%2").arg(site, randomHexLoginHandlers(6)));
        } else if (who == QLatin1String("other")) {
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("binded_other_user"));
        } else {
            query.addQueryItem(QStringLiteral("status"), QStringLiteral("access_denied"));
        }
        SandboxReply reply;
        // Redirects to this server's status address with the outcome in its query.
        reply.status = 302;
        reply.contentType = "text/html; charset=utf-8";
        reply.headers.append({"Location", (server.origin() + QStringLiteral("/i/MobileWap/ext_connect_status/?") +
                                           query.query(QUrl::FullyEncoded))
                                              .toUtf8()});
        return reply;
    });

    // The status page shows the same text whatever the query; the outcome travels in the address
    // only.
    server.handle("i/MobileWap/ext_connect_status/", [](const SandboxRequest &) {
        SandboxReply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = pageLoginHandlers(QStringLiteral("联合登录"), QStringLiteral("<p>正在返回蓝琪优选…</p>"));
        return reply;
    });
}
