// The partners' OAuth 1.0 exchanges and the API calls the share screens make, with the little
// state they need: the tokens handed out, and the verifiers that go with request tokens.
#include "sandbox/shop/PartnerOAuthHandlers.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "sandbox/SandboxServer.h"

namespace {

// One entry per key in OAuthState::tokens. Request tokens (access false) carry the verifier their
// consent hands out. Access tokens leave the verifier empty. consumerKey ties the token to the
// client it was issued to, so another consumer cannot use it.
struct IssuedToken {
    QString consumerKey;
    QString secret;
    QString verifier;  // request tokens: what the consent gives
    bool access = false;
};

// One instance is shared by every handler of both partners through a shared_ptr. The mutex guards
// tokens, serial and sinaPin, and every read or write below takes it first.
struct OAuthState {
    QMutex mutex;
    QHash<QString, IssuedToken> tokens;
    // A single counter feeds token keys, secrets, verifiers and the OAuth 2.0 token and PIN, so no
    // two issued keys ever share a number.
    int serial = 0;
    QString sinaPin;  // the last OAuth 2.0 consent's, shown on the site's home page
    // Pre-increments, so the first call on a fresh state gives prefix + "1". Callers must already
    // hold the mutex.
    QString next(const QString &prefix) { return prefix + QString::number(++serial); }
};

// QUrl::toPercentEncoding leaves only A–Z, a–z, 0–9 and "-._~" unescaped, which is the encoding
// OAuth 1.0 uses for signing and token bodies. For example, a space becomes %20.
QString rfc3986(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

SandboxReply text(const QByteArray &body, int status = 200) {
    SandboxReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

SandboxReply html(const QString &body, int status = 200) {
    SandboxReply reply;
    reply.status = status;
    reply.body = body.toUtf8();
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Serialises compactly. A value that is neither array nor object goes through toObject(), which
// yields an empty object, so the body becomes "{}".
SandboxReply json(const QJsonValue &value, int status = 200) {
    SandboxReply reply;
    reply.status = status;
    reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

// The first pair with the name wins. An absent name gives an empty string, which the callers treat
// as "not sent".
QString oauthValue(const QList<QPair<QString, QString>> &pairs, const QString &name) {
    for (const auto &[key, value] : pairs)
        if (key == name) return value;
    return {};
}

// Checks the signature; answers the token used (empty key for none) or why it fails.
struct Check {
    bool ok = false;
    QString consumerKey;
    QString tokenKey;
    QString verifier;
    QString why;
};

// Rejects in a fixed order: unknown consumer, then a bad or foreign token, then a missing token,
// then a wrong signature. wantAccessToken picks the token kind. With tokenRequired false, a
// request with no oauth_token is signed with an empty token secret.
Check check(const SandboxRequest &request, OAuthState &state, bool wantAccessToken,
            bool tokenRequired) {
    Check result;
    const auto oauth = PartnerOAuth::authorizationParameters(request.header("authorization"));
    result.consumerKey = oauthValue(oauth, "oauth_consumer_key");
    result.tokenKey = oauthValue(oauth, "oauth_token");
    result.verifier = oauthValue(oauth, "oauth_verifier");
    // An empty secret marks an unknown consumer key, so nothing else is looked at.
    const QString consumerSecret = PartnerOAuth::consumerSecret(result.consumerKey);
    if (consumerSecret.isEmpty()) {
        result.why = "consumer_key_unknown";
        return result;
    }
    QString tokenSecret;
    // A token that is sent is always checked, even on the request-token step where none is
    // required.
    if (!result.tokenKey.isEmpty()) {
        QMutexLocker lock(&state.mutex);
        const auto it = state.tokens.constFind(result.tokenKey);
        // The token must exist, be of the wanted kind and belong to the same consumer. For
        // example, a request token presented to an API call fails because its access is false
        // while true is wanted.
        if (it == state.tokens.constEnd() || it->access != wantAccessToken ||
            it->consumerKey != result.consumerKey) {
            result.why = "token_rejected";
            return result;
        }
        tokenSecret = it->secret;
    } else if (tokenRequired) {
        result.why = "token_missing";
        return result;
    }
    // The base64 strings must match exactly. Any change to the fields, the header parameters, the
    // host or the path changes the expected value.
    if (oauthValue(oauth, "oauth_signature") !=
        PartnerOAuth::expectedSignature(request, consumerSecret, tokenSecret)) {
        result.why = "signature_invalid";
        return result;
    }
    result.ok = true;
    return result;
}

// Returns the new key and writes its secret through the pointer, which must not be null. Each call
// advances serial twice. On a fresh state, the secret hashes "s1" plus the consumer key, the
// verifier is 107919, and the key is prefix + "2".
QString issue(OAuthState &state, const QString &prefix, const QString &consumerKey, bool access,
              QString *secret) {
    QMutexLocker lock(&state.mutex);
    IssuedToken token;
    token.consumerKey = consumerKey;
    token.access = access;
    // The secret is the first 24 hex digits of the SHA-1 of "s<n>" followed by the consumer key.
    token.secret = QString::fromLatin1(
        QCryptographicHash::hash(state.next("s").toUtf8() + consumerKey.toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(24));
    // serial has already been advanced by next("s"). With serial 1: 100000 + 7919 % 900000 =
    // 107919. Results always fall in 100000–999999, so verifiers are six digits.
    if (!access) token.verifier = QString::number(100000 + (state.serial * 7919) % 900000);
    // The second increment names the token, for example "kxr2". QHash::insert replaces any entry
    // already under that key.
    const QString key = state.next(prefix);
    state.tokens.insert(key, token);
    *secret = token.secret;
    return key;
}

// Answers empty for an unknown token and for an access token. Callers read empty as "no live
// request token".
QString verifierOf(OAuthState &state, const QString &requestToken) {
    QMutexLocker lock(&state.mutex);
    const auto it = state.tokens.constFind(requestToken);
    return it == state.tokens.constEnd() || it->access ? QString() : it->verifier;
}

// The access-token step: the request token and the verifier the consent gave.
SandboxReply accessToken(const SandboxRequest &request, OAuthState &state, const QString &prefix,
                         const QByteArray &userPart) {
    // The request token is mandatory here, and it must match the consumer key that signed the
    // request.
    const Check c = check(request, state, false, true);
    if (!c.ok) return text("error=" + c.why.toUtf8(), 401);
    // Stored request-token verifiers are never empty. Rejecting an empty header value keeps a
    // missing verifier from ever passing.
    if (c.verifier.isEmpty() || c.verifier != verifierOf(state, c.tokenKey))
        return text("error=verifier_invalid", 401);
    QString secret;
    // issue takes the mutex itself, and QMutex is not recursive, so the removal below runs in its
    // own lock scope after issue returns.
    const QString key = issue(state, prefix, c.consumerKey, true, &secret);
    {
        QMutexLocker lock(&state.mutex);
        // Removing the request token makes it single use: a second exchange with it gets
        // token_rejected, and its consent page reports it expired.
        state.tokens.remove(c.tokenKey);
    }
    // userPart is appended as given, so it must begin with '&' and be already encoded.
    return text("oauth_token=" + rfc3986(key).toUtf8() + "&oauth_token_secret=" +
                rfc3986(secret).toUtf8() + userPart);
}

// Title and body are inserted unescaped, so callers escape anything that came from the request.
// The two-argument arg fills %1 and %2 in one pass, so a '%' inside the title is not substituted
// again.
QString page(const QString &title, const QString &body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title><style>"
               "body{font-family:sans-serif;margin:0;background:#f4f6f9;color:#333}"
               "header{background:#d8232a;color:#fff;padding:12px 16px;font-size:18px}"
               "main{padding:16px}p{line-height:1.5}.pin{font-size:32px;letter-spacing:6px;"
               "font-weight:bold;color:#d8232a;text-align:center;margin:20px 0}"
               "button{font-size:16px;padding:10px 0;width:46%;margin:2%;border:0;border-radius:4px}"
               ".ok{background:#d8232a;color:#fff}.no{background:#ddd;color:#333}"
               "input[type=text],input[type=password]{width:100%;box-sizing:border-box;"
               "padding:8px;margin:4px 0 10px;border:1px solid #ccc;border-radius:4px}"
               "</style></head><body>%2</body></html>")
        .arg(title, body);
}

// An API call signed with an access token; a bad signature gets the partner's 401.
SandboxServer::Handler signedCall(const std::shared_ptr<OAuthState> &state,
                                  std::function<SandboxReply(const SandboxRequest &)> answer) {
    // The lambda holds its own copy of the shared_ptr, so the state lives as long as any handler.
    // answer runs only after an access-token signature passes.
    return [state, answer](const SandboxRequest &request) {
        const Check c = check(request, *state, true, true);
        // The reply carries why as the error text and 401 both in the body and as the status.
        if (!c.ok) return json(QJsonObject{{"error", c.why}, {"error_code", 401}}, 401);
        return answer(request);
    };
}

void registerKaixin(SandboxServer &server, const std::shared_ptr<OAuthState> &state) {
    // A fixed profile, the same for every valid access token.
    server.handle("kaixin/users/me.json", signedCall(state, [](const SandboxRequest &) {
        return json(QJsonObject{{"uid", 88012345}, {"name", "蓝琪小美"}, {"gender", 1},
                                {"hometown", "上海"}, {"city", "上海"},
                                {"logo50", "http://127.0.0.1/kaixin/logo50.jpg"}});
    }));
    server.handle("kaixin/friends/me.json", signedCall(state, [](const SandboxRequest &request) {
        // num is clamped to 0–50 and the list ends at the fifth name. For example, start=3 and
        // num=10 give i = 3 and 4, so two users, while total stays 5.
        const int start = request.field("start").toInt();
        const int num = qBound(0, request.field("num").toInt(), 50);
        static const char *names[] = {"林小晴", "周一一", "陈可可", "王蜜桃", "赵安安"};
        QJsonArray users;
        for (int i = start; i < std::min(start + num, 5); ++i)
            users.append(QJsonObject{{"uid", 88020000 + i}, {"name", names[i]}});
        return json(QJsonObject{{"users", users}, {"total", 5}});
    }));
    server.handle("kaixin/records/add.json", signedCall(state, [](const SandboxRequest &request) {
        // Only a POST with non-empty content succeeds. Anything else gets the 400 error object.
        if (request.method != "POST" || request.field("content").isEmpty())
            return json(QJsonObject{{"error", "40001:内容不能为空"}}, 400);
        return json(QJsonObject{{"rid", 5501234}});
    }));
    server.handle("kaixin/oauth/request_token", [state](const SandboxRequest &request) {
        // The request-token step needs no token. The signature uses the consumer secret and an
        // empty token secret.
        const Check c = check(request, *state, false, false);
        if (!c.ok) return text("error=" + c.why.toUtf8(), 401);
        QString secret;
        // The key is a prefix plus digits and the secret is hex, so the body needs no
        // percent-encoding here.
        const QString key = issue(*state, "kxr", c.consumerKey, false, &secret);
        return text("oauth_token=" + key.toUtf8() + "&oauth_token_secret=" + secret.toUtf8() +
                    "&oauth_callback_confirmed=true");
    });
    // The consent page: allowing (the post carries "allow=1") redirects to the client's verifier
    // address, refusing posts "cancel=".
    server.handle("kaixin/oauth/authorize", [state](const SandboxRequest &request) {
        // An unknown token, one already exchanged, or an access token all give an empty verifier
        // and the expired page.
        const QString token = request.field("oauth_token");
        const QString verifier = verifierOf(*state, token);
        if (verifier.isEmpty())
            return html(page("开心网", "<header>开心网</header><main><p>授权请求已失效，请重试。</p></main>"), 400);
        if (request.method == "POST") {
            // cancel is tested before allow, so a post carrying both is treated as a refusal.
            if (request.hasField("cancel"))
                return html(page("开心网", "<header>开心网</header><main><p>你已取消授权。</p></main>"));
            // Consent is the allow button's own pair: a post that names no button grants nothing.
            if (request.field("allow") != QLatin1String("1"))
                return html(page("开心网", "<header>开心网</header><main><p>请选择授权或取消。</p></main>"), 400);
            // A 302 with an empty HTML body. The token is percent-encoded in the Location, and the
            // verifier is six digits, so it needs none.
            SandboxReply reply = html(QString());
            reply.status = 302;
            reply.headers.append({"Location", "kxapidemo://getverifier?oauth_token=" +
                                                  rfc3986(token).toUtf8() + "&oauth_verifier=" +
                                                  verifier.toUtf8()});
            return reply;
        }
        // A GET shows the form. The token is HTML-escaped because it comes from the request, and
        // the hidden field posts it back to the same path.
        return html(page(
            "开心网授权",
            QStringLiteral(
                "<header>开心网 · 应用授权</header><main>"
                "<p>“蓝琪”想要访问你的开心网帐号：发表记录、读取你的基本资料。</p>"
                "<form id=\"consent\" method=\"post\" action=\"/kaixin/oauth/authorize\">"
                "<input type=\"hidden\" name=\"oauth_token\" value=\"%1\">"
                "<label>帐号</label><input type=\"text\" name=\"login\" value=\"lanqi_shopper\">"
                "<label>密码</label><input type=\"password\" name=\"password\" value=\"demo\">"
                "<button class=\"ok\" id=\"allow\" type=\"submit\" name=\"allow\" value=\"1\">授权</button>"
                "<button class=\"no\" id=\"deny\" type=\"submit\" name=\"cancel\" value=\"1\">取消</button>"
                "</form><p><a id=\"quick\" href=\"kxapidemo://getverifier?oauth_token=%1&amp;oauth_verifier=%2\">"
                "已登录？直接授权</a></p></main>")
                .arg(token.toHtmlEscaped(), verifier)));
    });
    // Exchanges a request token for an access token with prefix "kxa" and the user id appended.
    server.handle("kaixin/oauth/access_token", [state](const SandboxRequest &request) {
        return accessToken(request, *state, "kxa", "&user_id=88012345");
    });
}

void registerSinaV1(SandboxServer &server, const std::shared_ptr<OAuthState> &state) {
    // The method is checked before the signature, so a GET gets 405 whatever it carries.
    server.handle("sina1/oauth/request_token", [state](const SandboxRequest &request) {
        if (request.method != "POST") return text("error=method_not_allowed", 405);
        const Check c = check(request, *state, false, false);
        if (!c.ok) return text("error=" + c.why.toUtf8(), 401);
        QString secret;
        const QString key = issue(*state, "snr", c.consumerKey, false, &secret);
        return text("oauth_token=" + key.toUtf8() + "&oauth_token_secret=" + secret.toUtf8());
    });
    // The authorisation page shows the verifier (the pin) for the shopper to copy.
    server.handle("sina1/oauth/authorize", [state](const SandboxRequest &request) {
        // Uses the same lookup as the other consent page, so only a live request token shows a
        // PIN.
        const QString verifier = verifierOf(*state, request.field("oauth_token"));
        if (verifier.isEmpty())
            return html(page("新浪微博", "<header>新浪微博</header><main><p>授权请求已失效。</p></main>"), 400);
        return html(page("新浪微博授权",
                         QStringLiteral("<header>新浪微博 · 授权</header><main><p>授权成功，你的授权码是：</p>"
                                        "<div class=\"pin\" id=\"pin\">%1</div>"
                                        "<p>请复制授权码，回到应用完成绑定。</p></main>")
                             .arg(verifier)));
    });
    // POST only; then the shared exchange issues an "sna" access token and appends the user id and
    // screen name.
    server.handle("sina1/oauth/access_token", [state](const SandboxRequest &request) {
        if (request.method != "POST") return text("error=method_not_allowed", 405);
        return accessToken(request, *state, "sna", "&user_id=1904178193&screen_name=lanqi_shopper");
    });
    // The OAuth 2.0 consent: allowing (the post carries "action=submit") returns to the site's
    // home page with the token in the fragment (the home page then shows a six-digit PIN),
    // refusing posts "cancel=".
    server.handle("sina1/oauth2/authorize", [state](const SandboxRequest &request) {
        // client_id must match exactly and redirect_uri must be present, on GET and POST alike.
        // The form therefore posts both back as hidden fields.
        const QString redirect = request.field("redirect_uri");
        if (request.field("client_id") != QLatin1String("482015736") || redirect.isEmpty())
            return html(page("新浪微博", "<header>新浪微博</header><main><p>应用参数错误。</p></main>"), 400);
        if (request.method == "POST") {
            if (request.hasField("cancel"))
                return html(page("新浪微博", "<header>新浪微博</header><main><p>你已取消授权。</p></main>"));
            // Besides cancel, only the allow button's own pair grants consent. Any other post gets
            // the 400 page.
            if (request.field("action") != QLatin1String("submit"))
                return html(page("新浪微博", "<header>新浪微博</header><main><p>请选择授权或取消。</p></main>"), 400);
            QString token;
            {
                QMutexLocker lock(&state->mutex);
                // The token comes from the shared serial, for example "2.00sina7". It is not
                // stored in tokens, so check never accepts it for a signed call.
                token = state->next("2.00sina");
                // Each consent replaces the previous PIN. With serial 7: 400000 + 55433 = 455433.
                // The range is 400000–999999.
                state->sinaPin = QString::number(400000 + (state->serial * 7919) % 600000);
            }
            SandboxReply reply = html(QString());
            reply.status = 302;
            // The redirect is used as given and the fragment is appended to it. Only the token is
            // percent-encoded.
            reply.headers.append({"Location", (redirect + "#access_token=" + rfc3986(token) +
                                               "&expires_in=86400&uid=1904178193").toUtf8()});
            return reply;
        }
        return html(page(
            "新浪微博授权",
            QStringLiteral(
                "<header>新浪微博 · 应用授权</header><main>"
                "<p>“蓝琪优选”将获得：获得你的个人信息、分享内容到你的微博。</p>"
                "<form id=\"consent\" method=\"post\" action=\"/sina1/oauth2/authorize\">"
                "<input type=\"hidden\" name=\"client_id\" value=\"%1\">"
                "<input type=\"hidden\" name=\"redirect_uri\" value=\"%2\">"
                "<label>帐号</label><input type=\"text\" name=\"userId\" value=\"lanqi_shopper\">"
                "<label>密码</label><input type=\"password\" name=\"passwd\" value=\"demo\">"
                "<button class=\"ok\" id=\"allow\" type=\"submit\" name=\"action\" value=\"submit\">授权</button>"
                "<button class=\"no\" id=\"deny\" type=\"submit\" name=\"cancel\" value=\"1\">取消</button>"
                "</form></main>")
                .arg(request.field("client_id").toHtmlEscaped(), redirect.toHtmlEscaped())));
    });
    // The retailer's home page stand-in the consent returns to.
    server.handle("sina1/site/index.html", [state](const SandboxRequest &) {
        // The PIN is copied under the lock. Before any OAuth 2.0 consent it is empty, and the page
        // shows only the welcome line.
        QString pin;
        {
            QMutexLocker lock(&state->mutex);
            pin = state->sinaPin;
        }
        const QString body = pin.isEmpty()
                                 ? QStringLiteral("<p>欢迎光临蓝琪优选。</p>")
                                 : QStringLiteral("<p>新浪微博授权成功，你的授权码：</p><div class=\"pin\" id=\"pin\">%1</div>"
                                                  "<p>请回到应用完成绑定。</p>").arg(pin);
        return html(page("蓝琪优选", "<header>蓝琪优选</header><main>" + body + "</main>"));
    });
    // A status as the version 1 API shows one.
    const auto status = [](qint64 id, const QString &text) {
        // Only id and text vary. The user object and other fields are the same in every status
        // these handlers return.
        return QJsonObject{{"id", id},
                           {"text", text},
                           {"created_at", "Sun Dec 13 12:00:00 +0800 2026"},
                           {"source", "<a href=\"http://127.0.0.1/\">蓝琪</a>"},
                           {"user", QJsonObject{{"id", 1904178193},
                                                {"screen_name", "lanqi_shopper"},
                                                {"name", "lanqi_shopper"},
                                                {"location", "上海"}}}};
    };
    server.handle("sina1/statuses/update.json", signedCall(state, [status](const SandboxRequest &request) {
        // source is checked before status, so a request missing both reports the missing source.
        if (request.field("source").isEmpty()) return json(QJsonObject{{"error", "source paramter(appkey) is missing"}, {"error_code", 400}}, 400);
        if (request.field("status").isEmpty()) return json(QJsonObject{{"error", "content is null!"}, {"error_code", 400}}, 400);
        return json(status(3560012345678901, request.field("status")));
    }));
    // The picture upload: a parsed multipart body with "status" and "pic".
    server.handle("sina1/statuses/upload.json", signedCall(state, [status](const SandboxRequest &request) {
        QString text;
        QByteArray picture;
        // If a name repeats, the last part with it wins. Parts with other names are ignored.
        for (const SandboxRequest::Part &part : request.parts) {
            if (part.name == "status") text = QString::fromUtf8(part.data);
            if (part.name == "pic") picture = part.data;
        }
        // Only the picture is required; the text may be empty. The picture URL embeds the upload's
        // byte size.
        if (picture.isEmpty()) return json(QJsonObject{{"error", "pic is missing"}, {"error_code", 400}}, 400);
        QJsonObject answer = status(3560012345678902, text);
        answer.insert("original_pic", "http://127.0.0.1/sina1/pic/" + QString::number(picture.size()) + ".jpg");
        return json(answer);
    }));
    // The other calls of the version 1 API the client makes, with answers of their shape.
    const QJsonObject user{{"id", 1904178193}, {"screen_name", "lanqi_shopper"},
                           {"name", "lanqi_shopper"}, {"followers_count", 128}, {"friends_count", 64}};
    // Builds n statuses with consecutive ids from a fixed base, numbering the texts from 1.
    const auto list = [status](int n) {
        QJsonArray items;
        for (int i = 0; i < n; ++i) items.append(status(3560012345679000 + i, QStringLiteral("新品第%1条").arg(i + 1)));
        return items;
    };
    // Each entry maps a path under "sina1/" to an answer. The loop below wraps every entry in json
    // and signedCall, so all of them need an access token.
    const QList<QPair<QString, std::function<QJsonValue(const SandboxRequest &)>>> calls = {
        {"statuses/mentions.json", [list](const SandboxRequest &) { return list(2); }},
        {"favorites/create.json", [status](const SandboxRequest &r) { return status(r.field("id").toLongLong(), "收藏的微博"); }},
        {"statuses/counts.json", [](const SandboxRequest &r) {
             QJsonArray counts;
             // ids are split on commas with empty pieces dropped. An id that is not a number
             // converts to 0.
             for (const QString &id : r.field("ids").split(',', Qt::SkipEmptyParts))
                 counts.append(QJsonObject{{"id", id.toLongLong()}, {"comments", 3}, {"rt", 1}});
             return QJsonValue(counts);
         }},
        {"statuses/comments.json", [](const SandboxRequest &) {
             return QJsonValue(QJsonArray{QJsonObject{{"id", 77001}, {"text", "好用！"}}});
         }},
        {"statuses/friends.json", [user](const SandboxRequest &) { return QJsonObject{{"users", QJsonArray{user}}, {"next_cursor", 0}}; }},
        {"statuses/followers.json", [user](const SandboxRequest &) { return QJsonObject{{"users", QJsonArray{user}}, {"next_cursor", 0}}; }},
        {"users/show.json", [user](const SandboxRequest &) { return user; }},
        {"friendships/show.json", [](const SandboxRequest &r) {
             return QJsonObject{{"source", QJsonObject{{"id", 1904178193}, {"following", true}}},
                                {"target", QJsonObject{{"id", r.field("target_id").toLongLong()}, {"following", false}}}};
         }},
        {"friendships/create.json", [user](const SandboxRequest &) { return user; }},
        {"friendships/destroy.json", [user](const SandboxRequest &) { return user; }},
        {"statuses/repost.json", [status](const SandboxRequest &r) { return status(3560012345679900, r.field("status")); }},
        {"statuses/comment.json", [](const SandboxRequest &r) { return QJsonObject{{"id", 77002}, {"text", r.field("comment")}}; }},
        {"direct_messages/new.json", [](const SandboxRequest &r) { return QJsonObject{{"id", 88001}, {"text", r.field("text")}}; }},
    };
    // answer is captured by value, so the handler outlives calls, which ends with this function.
    for (const auto &call : calls)
        server.handle("sina1/" + call.first,
                      signedCall(state, [answer = call.second](const SandboxRequest &r) { return json(answer(r)); }));
    // The public timeline is not signed. It only requires a non-empty source field and always
    // returns three statuses.
    server.handle("sina1/statuses/public_timeline.json", [list](const SandboxRequest &r) {
        if (r.field("source").isEmpty()) return json(QJsonObject{{"error", "source paramter(appkey) is missing"}}, 400);
        return json(list(3));
    });
    server.handle("sina1/statuses/friends_timeline.json", signedCall(state, [status](const SandboxRequest &request) {
        // The count defaults to 20 and is clamped to 1–20, but at most three statuses are
        // returned. For example, count=0 gives one, and no count gives three.
        const int count = qBound(1, request.hasField("count") ? request.field("count").toInt() : 20, 20);
        QJsonArray list;
        for (int i = 0; i < std::min(count, 3); ++i)
            list.append(status(3560012345678000 + i, QStringLiteral("今天的新品到了，第%1条").arg(i + 1)));
        return json(list);
    }));
}

}  // namespace

namespace PartnerOAuth {

// Unknown keys get an empty QString from value(), which check treats as an unknown consumer.
QString consumerSecret(const QString &consumerKey) {
    static const QHash<QString, QString> secrets = {
        {"a0c2e4b6d8f1a3c5e6b2d0f7a4c9e8b1", "f1e3d5c7b9a0e2c4a6b8d0f2e4c6a8b1"},  // Kaixin
        {"482015736", "e1f4a7c2d05b3e98f6a1c4d7b20e5f3a"},                          // Sina
    };
    return secrets.value(consumerKey);
}

// Without the case-sensitive "OAuth " prefix the list is empty. Pairs with no '=' or an empty name
// are skipped, and names and values are percent-decoded. realm is kept here and filtered when
// signing.
QList<QPair<QString, QString>> authorizationParameters(const QByteArray &header) {
    QList<QPair<QString, QString>> pairs;
    if (!header.startsWith("OAuth ")) return pairs;
    for (QByteArray part : header.mid(6).split(',')) {
        part = part.trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq <= 0) continue;
        QByteArray value = part.mid(eq + 1);
        // The size test stops a lone '"' value, which both starts and ends with a quote, from
        // being cut with a negative length. It stays as the single character.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        pairs.append({QUrl::fromPercentEncoding(part.left(eq)), QUrl::fromPercentEncoding(value)});
    }
    return pairs;
}

QString expectedSignature(const SandboxRequest &request, const QString &consumerSecret,
                          const QString &tokenSecret) {
    QList<QPair<QString, QString>> encoded;
    // A multipart body's text parts are not signed; the server also appends them to `fields`.
    QList<QPair<QString, QString>> signedFields = request.fields;
    // Walks the parts from the last backwards and drops the trailing field that equals each text
    // part, so the text parts must be the final entries of fields, in the same order. File parts
    // are skipped.
    for (auto part = request.parts.crbegin(); part != request.parts.crend(); ++part)
        if (part->fileName.isEmpty() && !signedFields.isEmpty() &&
            signedFields.last() == qMakePair(part->name, QString::fromUtf8(part->data)))
            signedFields.removeLast();
    for (const auto &[name, value] : std::as_const(signedFields)) encoded.append({rfc3986(name), rfc3986(value)});
    // Every header parameter except realm and oauth_signature is signed alongside the fields.
    for (const auto &[name, value] : authorizationParameters(request.header("authorization")))
        if (name != "realm" && name != "oauth_signature")
            encoded.append({rfc3986(name), rfc3986(value)});
    // Sorting happens after encoding, by encoded name and then by encoded value, as QPair's
    // operator< compares first before second.
    std::sort(encoded.begin(), encoded.end());
    QStringList normalised;
    for (const auto &[name, value] : encoded) normalised << name + '=' + value;
    // The scheme is always http and the Host header is lowercased but otherwise used as sent, port
    // included. The path is encoded with '/' kept. The query string is not part of the URL; its
    // values reach the signature through fields.
    const QString url = "http://" + QString::fromLatin1(request.header("host")).toLower() + '/' +
                        QString::fromLatin1(QUrl::toPercentEncoding(request.path, "/"));
    // The method is uppercased, and the URL and parameter string are each encoded once more before
    // the three are joined with '&'.
    const QString base =
        request.method.toUpper() + '&' + rfc3986(url) + '&' + rfc3986(normalised.join('&'));
    // With no token, the key ends in a bare '&', as on the request-token step.
    const QByteArray key = (rfc3986(consumerSecret) + '&' + rfc3986(tokenSecret)).toLatin1();
    // The result is the base64 HMAC-SHA1 of the base string, to be compared against
    // oauth_signature.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(base.toUtf8(), key, QCryptographicHash::Sha1).toBase64());
}

}  // namespace PartnerOAuth

// Both partners share one state, so keys, verifiers and PINs all draw from a single serial.
void registerPartnerOAuthHandlers(SandboxServer &server) {
    auto state = std::make_shared<OAuthState>();
    registerKaixin(server, state);
    registerSinaV1(server, state);
}
