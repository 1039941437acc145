#pragma once

#include <QDateTime>
#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include "partners/PartnerServices.h"

// The Sina Weibo client library: the single-sign-on client (log in by handing over to the
// Sina Weibo app) and the web-authorisation engine (log in through the authorisation page,
// login kept in the keychain under a slot), with requests to the open API through the
// partner transport. Keys, secret, redirect and the API base come from the callers, who read
// them from the settings (PartnerKeys).
//
// Single sign-on hand-over (we open it; the app's scheme is the setting
// "sinaWeiboClientScheme", default "sinaweibo"):
//     sinaweibo://login?client_id=<app key>&redirect_uri=<redirect>
//                       &callback_uri=sinaweibosso.<app key>://
// Return (the Sina Weibo app opens our callback scheme):
//     sinaweibosso.<app key>://?access_token=...&expires_in=<seconds>&uid=...
//     sinaweibosso.<app key>://?error=access_denied&error_code=21330   (cancelled)
//     sinaweibosso.<app key>://?error=...&error_code=...               (failed)
//
// Web authorisation (the engine opens it in the browser):
//     <authorize URL>?client_id=...&redirect_uri=...&response_type=token&display=mobile
// and takes the redirect back through handleRedirectURL():
//     <redirect URI>#access_token=...&expires_in=...&uid=...   (query form accepted as well)
//
// Request parameters are texts; a QImage value is uploaded as a JPEG file part ("pic").

class SinaWeiboRequest;

class SinaWeiboRequestDelegate {
public:
    virtual ~SinaWeiboRequestDelegate() = default;
    virtual void requestDidFinishLoadingWithResult(SinaWeiboRequest *, const QJsonValue &) {}
    virtual void requestDidFailWithError(SinaWeiboRequest *, const Error &) {}
};

// One open-API call; it deletes itself after its report.
class SinaWeiboRequest : public QObject {
    Q_OBJECT
public:
    QUrl url() const { return m_url; }  // API base + path, without the token
    QString path() const { return m_path; }
    QByteArray httpMethod() const { return m_method; }
    QVariantMap params() const { return m_params; }
    // No report reaches the delegate after this.
    void cancel();

private:
    friend class SinaWeiboSsoClient;
    friend class SinaWeiboEngine;
    SinaWeiboRequest(QObject *parent, const QString &path, const QByteArray &method,
                     const QVariantMap &params);
    void start(const QString &accessToken, std::function<void(const QJsonValue &)> finished,
               std::function<void(const Error &)> failed);

    QUrl m_url;
    QString m_path;
    QByteArray m_method;
    QVariantMap m_params;
    bool m_cancelled = false;
};

class SinaWeiboSsoClient;

class SinaWeiboDelegate {
public:
    virtual ~SinaWeiboDelegate() = default;
    virtual void didLogIn(SinaWeiboSsoClient *) {}
    virtual void didLogOut(SinaWeiboSsoClient *) {}
    virtual void logInDidCancel(SinaWeiboSsoClient *) {}
    virtual void logInDidFail(SinaWeiboSsoClient *, const Error &) {}
    // No hand-over to the Sina Weibo app could be started.
    virtual void ssoCannotStart(SinaWeiboSsoClient *) {}
};

// The single-sign-on client. Its login lives in memory only: the application forgets it
// whenever it becomes active again.
class SinaWeiboSsoClient : public QObject {
    Q_OBJECT
public:
    // The secret is not needed here (tokens come from the Sina Weibo app); it is taken so
    // that callers read as the library is used, and is not kept.
    SinaWeiboSsoClient(const QString &appKey, const QString &appSecret, const QString &redirectURI,
                    SinaWeiboDelegate *delegate, QObject *parent = nullptr);

    QString appKey() const { return m_appKey; }
    QString callbackScheme() const;  // "sinaweibosso.<app key>", lower case

    void setDelegate(SinaWeiboDelegate *delegate) { m_delegate.reset(delegate); }

    // A valid login is reported at once; otherwise the Sina Weibo app is asked.
    void logIn();
    void logOut();
    bool isLoggedIn() const;          // token and user id present
    bool isAuthorizeExpired() const;  // expiry reached (by the environment's clock)
    bool isAuthValid() const;         // logged in and not expired

    QString accessToken() const { return m_accessToken; }
    QDateTime expirationDate() const { return m_expirationDate; }
    QString userID() const { return m_userID; }
    void setAccessToken(const QString &token) { m_accessToken = token; }
    void setExpirationDate(const QDateTime &date) { m_expirationDate = date; }
    void setUserID(const QString &userID) { m_userID = userID; }

    // A URL of the callback scheme: takes the login from it and reports; false for others.
    bool handleOpenURL(const QUrl &url);
    // The application became active: the login is forgotten.
    void applicationDidBecomeActive();

    // path below the open API, e.g. "statuses/upload.json". Starts nothing (nullptr) without
    // a valid login.
    SinaWeiboRequest *request(const QString &path, const QVariantMap &params,
                              const QByteArray &httpMethod, SinaWeiboRequestDelegate *delegate);

    QUrl ssoUrl() const;

private:
    void forget();

    QString m_appKey;
    QString m_redirectURI;
    DelegateRef<SinaWeiboDelegate> m_delegate;
    QString m_accessToken;
    QDateTime m_expirationDate;
    QString m_userID;
};

class SinaWeiboEngine;

class SinaWeiboEngineDelegate {
public:
    virtual ~SinaWeiboEngineDelegate() = default;
    virtual void engineDidLogIn(SinaWeiboEngine *) {}
    virtual void engineDidFailToLogIn(SinaWeiboEngine *, const Error &) {}
    virtual void engineDidLogOut(SinaWeiboEngine *) {}
    virtual void requestDidSucceedWithResult(SinaWeiboEngine *, const QJsonValue &) {}
    virtual void requestDidFailWithError(SinaWeiboEngine *, const Error &) {}
};

// The web-authorisation engine. Its login is kept in the keychain under
// ("sinaweibo.<app key>", slot), so engines with the same slot share one login.
class SinaWeiboEngine : public QObject {
    Q_OBJECT
public:
    enum PostDataType { PostDataNormal, PostDataMultipart };

    SinaWeiboEngine(const QString &appKey, const QString &appSecret, const QString &slot,
                    QObject *parent = nullptr);

    void setAppKey(const QString &appKey) { m_appKey = appKey; }
    void setAppSecret(const QString &) {}  // not needed on the device; not kept
    void setRootViewController(QObject *controller) { m_rootViewController = controller; }
    QObject *rootViewController() const { return m_rootViewController; }
    void setDelegate(SinaWeiboEngineDelegate *delegate) { m_delegate.reset(delegate); }
    void setRedirectURI(const QString &uri) { m_redirectURI = uri; }
    QString redirectURI() const { return m_redirectURI; }
    void setIsUserExclusive(bool exclusive) { m_userExclusive = exclusive; }
    bool isUserExclusive() const { return m_userExclusive; }

    bool isLoggedIn() const;
    bool isAuthorizeExpired() const;
    QString userID() const { return m_userID; }
    QString accessToken() const { return m_accessToken; }
    QDateTime expireTime() const { return m_expireTime; }

    // A valid login is reported at once; otherwise the authorisation page is opened: by the
    // page presenter when one is installed (it hands the redirect to handleRedirectURL),
    // else by the URL opener.
    void logIn();
    using PagePresenter = std::function<bool(SinaWeiboEngine *engine, const QUrl &page)>;
    static PagePresenter &pagePresenter();
    // Takes a login obtained elsewhere (single sign-on) and keeps it in the keychain.
    void adoptLogin(const QString &accessToken, const QString &userID, const QDateTime &expireTime);
    // Forgets the login, here and in the keychain, and reports.
    void logOut();
    // The authorisation page's redirect: only a URL on the redirect address counts.
    bool handleRedirectURL(const QUrl &url);

    void loadRequest(const QString &methodName, const QByteArray &httpMethod,
                     const QVariantMap &params, PostDataType postDataType = PostDataNormal);
    // "statuses/upload.json" with "status" and "pic", or "statuses/update.json" without image.
    void sendWeiBo(const QString &text, const QImage &image);

    QUrl authorizeUrl() const;
    static QString keychainService(const QString &appKey);

private:
    void store();

    QString m_appKey;
    QString m_slot;
    QString m_redirectURI;
    bool m_userExclusive = false;
    QPointer<QObject> m_rootViewController;
    DelegateRef<SinaWeiboEngineDelegate> m_delegate;
    QString m_accessToken;
    QString m_userID;
    QDateTime m_expireTime;
};
