/*
 * Simulates the two microblog services the client shares to. For Tencent it runs the three OAuth
 * 1.0 steps: request_token gives a signed request token, authorize shows a page whose link carries
 * a verifier to the callback, and access_token swaps both for an access token that later posts and
 * user lookups must sign with. For Sina, the authorisation page puts a bearer token in the
 * redirect's fragment. Every handler works on one shared WeiboSandboxState under its mutex:
 * tokens, verifiers, kept posts, failure counts and the next Tencent result.
 */
#include "sandbox/shop/WeiboShareHandlers.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QUrl>

#include "sandbox/SandboxServer.h"

namespace {

// Percent-encodes UTF-8 as QUrl does, leaving only letters, digits and "-._~" unescaped, which is
// the encoding the signature base and key are built from.
QString enc(const QString &textWeiboShareHandlers) { return QString::fromLatin1(QUrl::toPercentEncoding(textWeiboShareHandlers)); }

SandboxReply textWeiboShareHandlers(const QByteArray &body, int status = 200) {
    return SandboxReply{status, body, "text/plain; charset=utf-8"};
}

SandboxReply jsonWeiboShareHandlers(const QJsonObject &object, int status = 200) {
    return SandboxReply{status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

SandboxReply htmlWeiboShareHandlers(const QString &page) {
    return SandboxReply{200, page.toUtf8(), "text/html; charset=utf-8"};
}

// Each call raises the shared counter, so no two tokens match. The token is the kind, the counter,
// and the first 12 hex digits of SHA-1 over the counter followed by the kind. For example, the
// first call with "rt" gives "rt1" followed by those 12 digits.
QString token(WeiboSandboxState &state, const char *kind) {
    ++state.issued;
    return QStringLiteral("%1%2%3")
        .arg(QLatin1String(kind))
        .arg(state.issued)
        .arg(QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(state.issued) + kind,
                                                          QCryptographicHash::Sha1)
                                     .toHex()
                                     .left(12)));
}

// The address the client signed: this server as it was called, and the path.
QString requestUrl(const SandboxRequest &request) {
    // The scheme is always "http" and the host comes from the request's own Host header, so a
    // signature checks only if the client signed the same host it called.
    return QStringLiteral("http://") + QString::fromLatin1(request.header("host")) + QLatin1Char('/') + request.path;
}

// Checks the consumer, the token (when expected) and the signature; the token secret is
// looked up in secrets.
bool signedBy(WeiboSandboxState &state, const SandboxRequest &request, const QMap<QString, QString> *secrets,
              QString *tokenOut = nullptr) {
    // The consumer key and the HMAC-SHA1 method are checked first. Without a secrets map, as at
    // request_token, the token secret stays empty. With one, the named token must be in it and its
    // secret joins the signing key.
    if (request.field("oauth_consumer_key") != state.tencentConsumerKey) return false;
    if (request.field("oauth_signature_method") != QLatin1String("HMAC-SHA1")) return false;
    QString tokenSecret;
    const QString token = request.field("oauth_token");
    if (secrets) {
        if (!secrets->contains(token)) return false;
        tokenSecret = secrets->value(token);
    }
    QList<QPair<QString, QString>> fields;
    // Every field but the signature itself goes into the base string, including the oauth_ fields
    // and the request's own parameters. The token is handed out only once the signature matches.
    for (const auto &field : request.fields)
        if (field.first != QLatin1String("oauth_signature")) fields.append(field);
    const QString expected = WeiboSandboxSigning::signature(request.method, requestUrl(request), fields,
                                                            state.tencentConsumerSecret, tokenSecret);
    if (expected != request.field("oauth_signature")) return false;
    if (tokenOut) *tokenOut = token;
    return true;
}

SandboxReply refused(WeiboSandboxState &state) {
    // Each refusal is counted in the state, and all refusals share one plain-text 401 answer.
    ++state.signatureFailures;
    return textWeiboShareHandlers("Error: signature or token refused", 401);
}

QString authorizePage(const QString &token, const QString &verifierLink, const QString &refuseLink) {
    const QString style = QStringLiteral(
        "body{font-family:sans-serif;margin:0;background:#f2f6f9;color:#333}"
        ".head{background:#1a8bd8;color:#fff;padding:14px;font-size:18px}"
        ".box{margin:16px;padding:16px;background:#fff;border-radius:6px;border:1px solid #d8e2ea}"
        "a.btn{display:block;text-align:center;margin:12px 16px;padding:12px;border-radius:4px;"
        "text-decoration:none;font-size:16px}"
        ".ok{background:#1a8bd8;color:#fff}.no{background:#e4e8eb;color:#555}");
    // An empty token gives a page with no links, which is what the authorize handler shows for a
    // request token it does not know.
    if (token.isEmpty())
        return QStringLiteral("<html><head><meta charset='utf-8'><style>%1</style></head><body>"
                              "<div class='head'>腾讯微博</div><div class='box'>授权参数无效，请返回重试。</div>"
                              "</body></html>")
            .arg(style);
    return QStringLiteral("<html><head><meta charset='utf-8'><title>授权</title><style>%1</style></head><body>"
                          "<div class='head'>腾讯微博 · 授权</div>"
                          "<div class='box'>“蓝琪优选”将获得以下权限：<br>· 发表微博<br>· 获取你的个人资料</div>"
                          "<a class='btn ok' id='authorize' href='%2'>授权</a>"
                          "<a class='btn no' id='refuse' href='%3'>拒绝</a></body></html>")
        .arg(style, verifierLink.toHtmlEscaped(), refuseLink.toHtmlEscaped());
}

QString withQuery(const QString &base, const QString &query) {
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
}

}  // namespace

namespace WeiboSandboxSigning {

QString signature(const QString &method, const QString &url, const QList<QPair<QString, QString>> &fields,
                  const QString &consumerSecret, const QString &tokenSecret) {
    QStringList pairs;
    // Each pair is encoded as "name=value" before sorting, and the whole pair string is sorted, so
    // the order does not depend on the order of the fields.
    for (const auto &[name, value] : fields) pairs << enc(name) + QLatin1Char('=') + enc(value);
    pairs.sort();
    // The base string is the upper-cased method, the encoded URL and the encoded joined pairs,
    // separated by "&". The key is the encoded consumer secret and token secret joined by "&", so
    // an empty token secret leaves the key ending in "&".
    const QString base = method.toUpper() + QLatin1Char('&') + enc(url) + QLatin1Char('&') + enc(pairs.join('&'));
    const QByteArray key = (enc(consumerSecret) + QLatin1Char('&') + enc(tokenSecret)).toUtf8();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(base.toUtf8(), key, QCryptographicHash::Sha1).toBase64());
}

}  // namespace WeiboSandboxSigning

void registerWeiboShareHandlers(SandboxServer &server) {
    // Gives the handlers a fresh state of their own, for callers that have no need to inspect it.
    registerWeiboShareHandlers(server, std::make_shared<WeiboSandboxState>());
}

void registerWeiboShareHandlers(SandboxServer &server, const std::shared_ptr<WeiboSandboxState> &state) {
    // ---- Tencent Weibo
    server.handle("tencent/cgi-bin/request_token", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        if (!signedBy(*state, request, nullptr)) return refused(*state);
        const QString key = token(*state, "rt");
        const QString secret = token(*state, "rs");
        // The callback kept here is where the authorize page's links lead later.
        state->requestTokens.insert(key, {secret, request.field("oauth_callback")});
        return textWeiboShareHandlers(QStringLiteral("oauth_token=%1&oauth_token_secret=%2&oauth_callback_confirmed=true")
                        .arg(key, secret)
                        .toUtf8());
    });
    server.handle("tencent/cgi-bin/authorize", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        const QString key = request.field("oauth_token");
        // An unknown or missing oauth_token gets the page without links.
        if (!state->requestTokens.contains(key)) return htmlWeiboShareHandlers(authorizePage({}, {}, {}));
        const QString callback = state->requestTokens.value(key).second;
        const QString verifier = token(*state, "v");
        // Each visit issues a new verifier that replaces the earlier one for this token. The
        // refuse link carries an empty verifier, which access_token refuses.
        state->verifiers.insert(key, verifier);
        return htmlWeiboShareHandlers(authorizePage(key,
                                  withQuery(callback, QStringLiteral("oauth_token=%1&oauth_verifier=%2").arg(key, verifier)),
                                  withQuery(callback, QStringLiteral("oauth_token=%1&oauth_verifier=").arg(key))));
    });
    server.handle("tencent/cgi-bin/access_token", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        QMap<QString, QString> secrets;
        // The secrets map is rebuilt from the live request tokens, so only a token that
        // request_token issued and that has not yet been exchanged can sign this step.
        for (auto it = state->requestTokens.cbegin(); it != state->requestTokens.cend(); ++it)
            secrets.insert(it.key(), it.value().first);
        QString requestToken;
        if (!signedBy(*state, request, &secrets, &requestToken)) return refused(*state);
        // The verifier must be nonempty and equal the one stored by the latest authorize visit for
        // this token.
        if (state->verifiers.value(requestToken) != request.field("oauth_verifier") ||
            request.field("oauth_verifier").isEmpty())
            return refused(*state);
        // Removing the request token and its verifier lets each pair be exchanged once; a second
        // exchange finds no secret and is refused.
        state->requestTokens.remove(requestToken);
        state->verifiers.remove(requestToken);
        const QString key = token(*state, "at");
        const QString secret = token(*state, "as");
        state->accessTokens.insert(key, secret);
        return textWeiboShareHandlers(QStringLiteral("oauth_token=%1&oauth_token_secret=%2&name=%3")
                        .arg(key, secret, state->tencentName)
                        .toUtf8());
    });
    // Shared by plain posts and picture posts. The signature is checked against the access tokens'
    // secrets.
    const auto post = [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        if (!signedBy(*state, request, &state->accessTokens)) return refused(*state);
        WeiboSandboxState::Post kept{QStringLiteral("tencent"), request.path, request.field("content"),
                                     request.field("clientip"), {}, {}};
        for (const auto &upload : request.uploads)
            if (upload.name == QLatin1String("pic")) {
                kept.pictureName = upload.fileName;
                kept.picture = upload.data;
            }
        state->posts.append(kept);
        // The queued result applies to one post only and is then reset to 0. A non-zero value is
        // answered as "too fast", with the same number as errcode.
        const int ret = state->nextTencentRet;
        state->nextTencentRet = 0;
        return jsonWeiboShareHandlers({{"ret", ret}, {"msg", ret == 0 ? "ok" : "too fast"}, {"errcode", ret},
                     {"data", QJsonObject{{"id", QString::number(state->posts.size())}}}});
    };
    server.handle("tencent/api/t/add", post);
    server.handle("tencent/api/t/add_pic", post);
    server.handle("tencent/api/user/info", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        if (!signedBy(*state, request, &state->accessTokens)) return refused(*state);
        return jsonWeiboShareHandlers({{"ret", 0}, {"msg", "ok"}, {"data", QJsonObject{{"name", state->tencentName}, {"nick", "蓝琪粉丝"}}}});
    });

    // The callback addresses the clients are pointed at here; the apps catch them before they
    // load, so a page only shows after a refusal.
    const auto callback = [](const SandboxRequest &) {
        return htmlWeiboShareHandlers(QStringLiteral("<html><head><meta charset='utf-8'></head><body style='font-family:sans-serif;"
                                   "padding:24px;color:#555'>未授权。请返回。</body></html>"));
    };
    server.handle("tencent/callback", callback);
    server.handle("sina/callback", callback);

    // ---- Sina Weibo (OAuth 2 bearer tokens from the authorisation page)
    server.handle("sina/oauth2/authorize", [state](const SandboxRequest &request) {
        // Each load of the page issues a new token and keeps it among the access tokens, before
        // any choice is made on the page.
        std::lock_guard lock(state->mutex);
        const QString redirect = request.field("redirect_uri");
        const QString key = token(*state, "sina");
        state->accessTokens.insert(key, QStringLiteral("sina"));
        // The fragment is appended straight onto redirect_uri with "#". The allow link carries the
        // token, a one-day lifetime and a uid; the deny link carries an error instead.
        const QString allow = redirect + QStringLiteral("#access_token=%1&expires_in=86400&uid=5001").arg(key);
        const QString deny = redirect + QStringLiteral("#error=access_denied&error_code=21330");
        return htmlWeiboShareHandlers(QStringLiteral("<html><head><meta charset='utf-8'><title>新浪微博</title><style>"
                                   "body{font-family:sans-serif;margin:0;background:#fff7ef;color:#333}"
                                   ".head{background:#e6162d;color:#fff;padding:14px;font-size:18px}"
                                   ".box{margin:16px;padding:16px;background:#fff;border:1px solid #f0d8c8;border-radius:6px}"
                                   "a.btn{display:block;text-align:center;margin:12px 16px;padding:12px;border-radius:4px;"
                                   "text-decoration:none;font-size:16px}.ok{background:#ff8140;color:#fff}"
                                   ".no{background:#eee;color:#555}</style></head><body>"
                                   "<div class='head'>新浪微博 · 登录授权</div>"
                                   "<div class='box'>授权“蓝琪优选”访问你的微博帐号并发表微博。</div>"
                                   "<a class='btn ok' id='authorize' href='%1'>授权</a>"
                                   "<a class='btn no' id='refuse' href='%2'>取消</a></body></html>")
                        .arg(allow.toHtmlEscaped(), deny.toHtmlEscaped()));
    });
    const auto sinaPost = [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        if (request.field("access_token").isEmpty())
            return jsonWeiboShareHandlers({{"error", "invalid_access_token"}, {"error_code", 21332}}, 401);
        // A Sina post keeps its text from the "status" field and no client address.
        WeiboSandboxState::Post kept{QStringLiteral("sina"), request.path, request.field("status"), {}, {}, {}};
        for (const auto &upload : request.uploads)
            if (upload.name == QLatin1String("pic")) {
                kept.pictureName = upload.fileName;
                kept.picture = upload.data;
            }
        state->posts.append(kept);
        // Unlike Tencent's answer, the id here is a JSON number: the count of kept posts.
        return jsonWeiboShareHandlers({{"id", state->posts.size()}, {"text", kept.text}});
    };
    server.handle("sina/2/statuses/update.json", sinaPost);
    server.handle("sina/2/statuses/upload.json", sinaPost);
    server.handle("sina/2/users/show.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex);
        if (request.field("access_token").isEmpty())
            return jsonWeiboShareHandlers({{"error", "invalid_access_token"}, {"error_code", 21332}}, 401);
        // The uid is echoed from the request, and the screen name comes from the state.
        return jsonWeiboShareHandlers({{"id", request.field("uid")}, {"screen_name", state->sinaScreenName}});
    });
}
