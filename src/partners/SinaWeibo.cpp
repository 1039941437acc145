/*
 * Reaches Sina Weibo in two ways. The SSO client hands a login URL to the Sina app and reads the
 * token from the URL the app opens back on our callback scheme, keeping it only in memory. The
 * engine opens the web authorisation page and reads the token from the redirect URL. It stores the
 * token in the Keychain per app key and slot, and restores it on construction. Both issue API
 * calls through SinaWeiboRequest. It builds a form or multipart request with access_token added,
 * sends it over the partner transport and reads the JSON answer. It then calls back unless
 * cancelled, and deletes itself. Delegates are held through DelegateRef, so a delegate that is a
 * QObject and has been destroyed is not called.
 */
#include "partners/SinaWeibo.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>

#include "partners/Keychain.h"
#include "partners/PartnerKeys.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

namespace {

const QString SinaDomain = QStringLiteral("SinaWeibo");
constexpr int UserCancelledCode = 21330;

// The clock gives seconds as a double: 1.5 becomes 1500 ms since the epoch, in UTC.
QDateTime now() {
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000.0), Qt::UTC);
}

QByteArray jpeg(const QImage &image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // If the image cannot be encoded, save fails and the returned data is empty.
    image.save(&buffer, "JPEG", 90);
    return data;
}

PartnerHttpRequest httpRequest(const QUrl &url, const QByteArray &method, const QVariantMap &params,
                               const QString &accessToken) {
    PartnerHttpRequest request;
    // Only POST is kept; any other method, "put" included, is sent as GET, and "post" becomes
    // POST.
    request.method = method.toUpper() == "POST" ? QByteArray("POST") : QByteArray("GET");
    request.url = url;
    // QVariantMap iterates in key order, so form fields and parts go out sorted by name. An image
    // becomes a JPEG file part, raw bytes an octet-stream part, and any other value is sent as its
    // string form.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QImage) {
            request.uploads.append(
                {it.key(), "file", "image/jpeg", jpeg(it.value().value<QImage>())});
        } else if (it.value().typeId() == QMetaType::QByteArray) {
            request.uploads.append(
                {it.key(), "file", "application/octet-stream", it.value().toByteArray()});
        } else {
            request.form.append({it.key(), it.value().toString()});
        }
    }
    // Added last, so it ends up in the query for GET and in the body for POST.
    request.form.append({"access_token", accessToken});
    return request;
}

// The open API answers JSON; an object with "error_code" is a refusal.
bool interpret(const PartnerHttpReply &reply, QJsonValue *result, Error *error) {
    if (reply.error) {
        *error = *reply.error;
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    const QJsonObject object = document.object();
    // Any one of three things makes a failure: a status of 400 or more, an error_code in the
    // object, or a body that is not JSON. A 502 with an HTML body gives code 502 and text "HTTP
    // 502". A 200 with {"error_code":10} gives code 10.
    if (reply.status >= 400 || object.contains("error_code") || document.isNull()) {
        const int code =
            object.contains("error_code") ? object.value("error_code").toInt() : reply.status;
        const QString text = object.value("error").toString();
        *error = Error{SinaDomain, code, text.isEmpty() ? QString("HTTP %1").arg(reply.status) : text};
        return false;
    }
    *result = document.isArray() ? QJsonValue(document.array()) : QJsonValue(object);
    return true;
}

struct Login {
    QString accessToken;
    QString userID;
    QDateTime expiry;
};

// access_token, expires_in and uid from a query or fragment.
std::optional<Login> loginFrom(const QUrlQuery &query) {
    Login login;
    login.accessToken = query.queryItemValue("access_token", QUrl::FullyDecoded);
    login.userID = query.queryItemValue("uid", QUrl::FullyDecoded);
    bool ok = false;
    // expires_in must parse and be positive: "3600" sets the expiry an hour from the clock's now,
    // while "0", missing or non-numeric rejects the whole login.
    const qint64 expiresIn = query.queryItemValue("expires_in").toLongLong(&ok);
    if (login.accessToken.isEmpty() || login.userID.isEmpty() || !ok || expiresIn <= 0)
        return std::nullopt;
    login.expiry = now().addSecs(expiresIn);
    return login;
}

Error errorFrom(const QUrlQuery &query) {
    bool ok = false;
    const int code = query.queryItemValue("error_code").toInt(&ok);
    const QString text = query.queryItemValue("error", QUrl::FullyDecoded);
    // A missing or non-numeric error_code gives -1, and a missing error text gives "login failed".
    return Error{SinaDomain, ok ? code : -1, text.isEmpty() ? QStringLiteral("login failed") : text};
}

bool isCancel(const QUrlQuery &query) {
    // Either marker alone counts as a cancel: error_code equal to UserCancelledCode, or error
    // "access_denied".
    return query.queryItemValue("error_code").toInt() == UserCancelledCode ||
           query.queryItemValue("error") == QLatin1String("access_denied");
}

}  // namespace

// ---------------------------------------------------------------------------- request

SinaWeiboRequest::SinaWeiboRequest(QObject *parent, const QString &path, const QByteArray &method,
                                   const QVariantMap &params)
    : QObject(parent),
      m_url(QUrl(PartnerKeys::sinaApiBase()).resolved(QUrl(path))),
      m_path(path),
      m_method(method.toUpper()),
      m_params(params) {}

// Cancelling only stops the callbacks; the transfer goes on and the request still deletes itself
// when the answer arrives.
void SinaWeiboRequest::cancel() { m_cancelled = true; }

void SinaWeiboRequest::start(const QString &accessToken,
                             std::function<void(const QJsonValue &)> finished,
                             std::function<void(const Error &)> failed) {
    // The request is the transport context, so if it is destroyed first, for instance with its
    // parent, the answer is dropped. deleteLater() afterwards means a request can be started only
    // once.
    PartnerServices::httpTransport()->send(httpRequest(m_url, m_method, m_params, accessToken),
                                           this,
                                           [this, finished, failed](const PartnerHttpReply &reply) {
                                               QJsonValue result;
                                               Error error;
                                               const bool ok = interpret(reply, &result, &error);
                                               if (!m_cancelled) {
                                                   if (ok)
                                                       finished(result);
                                                   else
                                                       failed(error);
                                               }
                                               deleteLater();
                                           });
}

// ---------------------------------------------------------------------------- SSO client

SinaWeiboSsoClient::SinaWeiboSsoClient(const QString &appKey, const QString &, const QString &redirectURI,
                                 SinaWeiboDelegate *delegate, QObject *parent)
    : QObject(parent), m_appKey(appKey), m_redirectURI(redirectURI), m_delegate(delegate) {}

// The app key is lowercased here, and handleOpenURL lowercases the incoming scheme, so the
// comparison ignores case.
QString SinaWeiboSsoClient::callbackScheme() const { return "sinaweibosso." + m_appKey.toLower(); }

QUrl SinaWeiboSsoClient::ssoUrl() const {
    // The Sina app's scheme is a setting, defaulting to "sinaweibo".
    const QString scheme =
        Settings::current().value(PartnerKeys::SinaClientScheme, QStringLiteral("sinaweibo"));
    QUrl url(scheme + "://login");
    QUrlQuery query;
    query.addQueryItem("client_id", QUrl::toPercentEncoding(m_appKey));
    query.addQueryItem("redirect_uri", QUrl::toPercentEncoding(m_redirectURI));
    // Tells the Sina app which scheme to open with its answer, the one handleOpenURL accepts.
    query.addQueryItem("callback_uri", QUrl::toPercentEncoding(callbackScheme() + "://"));
    url.setQuery(query);
    return url;
}

void SinaWeiboSsoClient::logIn() {
    // A login that is still valid is reported at once, with no hand-over.
    if (isAuthValid()) {
        if (auto *delegate = m_delegate.get()) delegate->didLogIn(this);
        return;
    }
    // Only a program named for the Sina Weibo app's scheme can take the hand-over.
    const std::shared_ptr<UrlOpener> opener = PartnerServices::urlOpener();
    // canOpen is asked first because open() can report success as soon as the desktop opener
    // starts. Either refusal is reported as ssoCannotStart.
    if (!opener->canOpen(ssoUrl().scheme()) || !opener->open(ssoUrl())) {
        if (auto *delegate = m_delegate.get()) delegate->ssoCannotStart(this);
    }
}

// The SSO client keeps its login only in memory; nothing is stored or removed elsewhere.
void SinaWeiboSsoClient::forget() {
    m_accessToken.clear();
    m_userID.clear();
    m_expirationDate = {};
}

void SinaWeiboSsoClient::logOut() {
    forget();
    if (auto *delegate = m_delegate.get()) delegate->didLogOut(this);
}

bool SinaWeiboSsoClient::isLoggedIn() const { return !m_accessToken.isEmpty() && !m_userID.isEmpty(); }

// An expiry that was never set counts as expired.
bool SinaWeiboSsoClient::isAuthorizeExpired() const {
    return !m_expirationDate.isValid() || now() >= m_expirationDate;
}

bool SinaWeiboSsoClient::isAuthValid() const { return isLoggedIn() && !isAuthorizeExpired(); }

bool SinaWeiboSsoClient::handleOpenURL(const QUrl &url) {
    // A URL on another scheme returns false so the caller can pass it on. A matching one returns
    // true even when it reports a failure or a cancel.
    if (!url.isValid() || url.scheme().toLower() != callbackScheme()) return false;
    // The query is read when present, otherwise the fragment.
    const QUrlQuery query(url.hasQuery() ? url.query() : url.fragment());
    if (const auto login = loginFrom(query)) {
        m_accessToken = login->accessToken;
        m_userID = login->userID;
        m_expirationDate = login->expiry;
        if (auto *delegate = m_delegate.get()) delegate->didLogIn(this);
    } else if (isCancel(query)) {
        if (auto *delegate = m_delegate.get()) delegate->logInDidCancel(this);
    } else {
        if (auto *delegate = m_delegate.get()) delegate->logInDidFail(this, errorFrom(query));
    }
    return true;
}

// Clears the in-memory login each time the application becomes active, so the next logIn starts a
// fresh hand-over.
void SinaWeiboSsoClient::applicationDidBecomeActive() { forget(); }

SinaWeiboRequest *SinaWeiboSsoClient::request(const QString &path, const QVariantMap &params,
                                           const QByteArray &httpMethod,
                                           SinaWeiboRequestDelegate *delegate) {
    // Without a valid login nothing is sent and no callback comes; the caller gets a null pointer.
    if (!isAuthValid()) return nullptr;
    // Parented to the client and deleted by itself after the answer, so the returned pointer is
    // valid only until then.
    auto *request = new SinaWeiboRequest(this, path, httpMethod, params);
    // The same DelegateRef is copied into both callbacks, so a QObject delegate destroyed before
    // the answer is not called.
    DelegateRef<SinaWeiboRequestDelegate> ref(delegate);
    request->start(
        m_accessToken,
        [request, ref](const QJsonValue &result) {
            if (auto *d = ref.get()) d->requestDidFinishLoadingWithResult(request, result);
        },
        [request, ref](const Error &error) {
            if (auto *d = ref.get()) d->requestDidFailWithError(request, error);
        });
    return request;
}

// ---------------------------------------------------------------------------- engine

SinaWeiboEngine::SinaWeiboEngine(const QString &appKey, const QString &, const QString &slot,
                                 QObject *parent)
    : QObject(parent),
      m_appKey(appKey),
      m_slot(slot),
      m_redirectURI(PartnerKeys::sinaRedirectUri()) {
    // The Keychain item is keyed by "sinaweibo." plus the app key and by the slot; without one the
    // engine starts logged out.
    if (const auto saved = Keychain::item(keychainService(m_appKey), m_slot)) {
        m_accessToken = saved->value("accessToken").toString();
        m_userID = saved->value("userID").toString();
        m_expireTime = saved->value("expireTime").toDateTime();
    }
}

QString SinaWeiboEngine::keychainService(const QString &appKey) { return "sinaweibo." + appKey; }

bool SinaWeiboEngine::isLoggedIn() const { return !m_accessToken.isEmpty() && !m_userID.isEmpty(); }

bool SinaWeiboEngine::isAuthorizeExpired() const {
    return !m_expireTime.isValid() || now() >= m_expireTime;
}

QUrl SinaWeiboEngine::authorizeUrl() const {
    QUrl url(PartnerKeys::sinaAuthorizeUrl());
    QUrlQuery query;
    query.addQueryItem("client_id", QUrl::toPercentEncoding(m_appKey));
    query.addQueryItem("redirect_uri", QUrl::toPercentEncoding(m_redirectURI));
    // The token flow returns the token in the redirect URL, which handleRedirectURL reads,
    // fragment first.
    query.addQueryItem("response_type", "token");
    query.addQueryItem("display", "mobile");
    url.setQuery(query);
    return url;
}

void SinaWeiboEngine::logIn() {
    if (isLoggedIn() && !isAuthorizeExpired()) {
        if (auto *delegate = m_delegate.get()) delegate->engineDidLogIn(this);
        return;
    }
    // A page presenter, when set and returning true, shows the page itself; otherwise the URL goes
    // to the desktop opener.
    if (pagePresenter() && pagePresenter()(this, authorizeUrl())) return;
    // Only a refusal from the opener is reported; success means waiting for handleRedirectURL.
    if (!PartnerServices::urlOpener()->open(authorizeUrl())) {
        if (auto *delegate = m_delegate.get())
            delegate->engineDidFailToLogIn(
                this,
                Error{SinaDomain, -1, QStringLiteral("the authorisation page could not be opened")});
    }
}

// One presenter for the whole process, shared by all engines; it is set by assigning through the
// returned reference.
SinaWeiboEngine::PagePresenter &SinaWeiboEngine::pagePresenter() {
    static PagePresenter presenter;
    return presenter;
}

// Overwrites the item for this app key and slot, which the constructor reads back.
void SinaWeiboEngine::store() {
    Keychain::setItem(
        keychainService(m_appKey), m_slot,
        {{"accessToken", m_accessToken}, {"userID", m_userID}, {"expireTime", m_expireTime}});
}

// Stores the login but does not notify the delegate.
void SinaWeiboEngine::adoptLogin(const QString &accessToken, const QString &userID,
                                 const QDateTime &expireTime) {
    m_accessToken = accessToken;
    m_userID = userID;
    m_expireTime = expireTime;
    store();
}

// Removes the stored item too, so a new engine for the same app key and slot starts logged out.
void SinaWeiboEngine::logOut() {
    m_accessToken.clear();
    m_userID.clear();
    m_expireTime = {};
    Keychain::removeItem(keychainService(m_appKey), m_slot);
    if (auto *delegate = m_delegate.get()) delegate->engineDidLogOut(this);
}

bool SinaWeiboEngine::handleRedirectURL(const QUrl &url) {
    const QUrl redirect(m_redirectURI);
    const auto bare = [](const QUrl &u) {
        return u.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash |
                          QUrl::NormalizePathSegments);
    };
    if (!url.isValid() || !redirect.isValid() || bare(url) != bare(redirect)) return false;
    // Unlike the SSO answer, the fragment is read first here, since the token flow answers in the
    // fragment.
    const QUrlQuery query(url.hasFragment() ? url.fragment() : url.query());
    if (const auto login = loginFrom(query)) {
        m_accessToken = login->accessToken;
        m_userID = login->userID;
        m_expireTime = login->expiry;
        store();
        if (auto *delegate = m_delegate.get()) delegate->engineDidLogIn(this);
    } else if (auto *delegate = m_delegate.get()) {
        delegate->engineDidFailToLogIn(this, errorFrom(query));
    }
    return true;
}

void SinaWeiboEngine::loadRequest(const QString &methodName, const QByteArray &httpMethod,
                                  const QVariantMap &params, PostDataType) {
    // Checked before anything is sent; the failure goes to the delegate with code -2.
    if (!isLoggedIn() || isAuthorizeExpired()) {
        if (auto *delegate = m_delegate.get())
            delegate->requestDidFailWithError(this,
                                              Error{SinaDomain, -2, QStringLiteral("not logged in")});
        return;
    }
    // The path is resolved against sinaApiBase, so "statuses/update.json" lands under the base's
    // "/2/" path. The request is parented to the engine, so if the engine is destroyed first the
    // request goes with it and the transport drops the answer.
    auto *request = new SinaWeiboRequest(this, methodName, httpMethod, params);
    request->start(
        m_accessToken,
        [this](const QJsonValue &result) {
            if (auto *delegate = m_delegate.get())
                delegate->requestDidSucceedWithResult(this, result);
        },
        [this](const Error &error) {
            if (auto *delegate = m_delegate.get()) delegate->requestDidFailWithError(this, error);
        });
}

void SinaWeiboEngine::sendWeiBo(const QString &text, const QImage &image) {
    // Without an image only the text is posted as a form. With one, the QImage in params becomes a
    // JPEG part, which makes httpRequest build a multipart body.
    if (image.isNull())
        loadRequest("statuses/update.json", "POST", {{"status", text}});
    else
        loadRequest("statuses/upload.json", "POST", {{"status", text}, {"pic", image}},
                    PostDataMultipart);
}
