#pragma once

#include <QByteArray>
#include <QPointer>

#include "api/requests/account/AccountRequests.h"
#include "partners/SinaWeibo.h"
#include "share/SinaOAuthController.h"
#include "share/SinaOAuthEngine.h"
#include "share/WeiboShareViewController.h"

// Posts the edited text with the preview's picture to Sina Weibo: through the Sina Weibo app
// (single sign-on, completed by the share facade) while the engine has no saved log-in, else
// through the web-authorisation engine whose log-in (slot "setting") the settings share.
class SinaShareViewController : public WeiboShareViewController,
                                public SinaWeiboEngineDelegate,
                                public SinaWeiboDelegate,
                                public SinaWeiboRequestDelegate,
                                public SinaOAuthEngineCacheDelegate,
                                public SinaOAuthEngineStoreDelegate,
                                public SinaOAuthControllerFailedDelegate,
                                public SinaOAuthControllerCanceledDelegate,
                                public LanQiSinaActionDelegate {
    Q_OBJECT
public:
    explicit SinaShareViewController(QWidget *parent = nullptr);
    ~SinaShareViewController() override;
    // Keeps the text and writes it under "mlength"; layout name and bundle are not used.
    static SinaShareViewController *initWithNibName(const QString &nibName, const QString &text,
                                                    const QString &bundle = QString());

    void setMdes(const QString &text) { m_mdes = text; }
    QString mdes() const { return m_mdes; }
    void setJpegUrl(const QByteArray &bytes) { m_jpegUrl = bytes; }
    QByteArray jpegUrl() const { return m_jpegUrl; }

    void share2Weibo() override;
    void shareToSina();
    void weiboSendShare();
    void sinaPublicShareClick();
    void sinaweiboDidFailSsoLogIn();

    SinaWeiboEngine *sinaEngine() const { return m_sinaEngine; }
    SinaWeiboSsoClient *sinaEngineSso() const { return m_sinaEngineSso; }

    // SinaWeiboEngineDelegate
    void engineDidLogIn(SinaWeiboEngine *engine) override;
    void engineDidLogOut(SinaWeiboEngine *engine) override;
    void requestDidSucceedWithResult(SinaWeiboEngine *engine, const QJsonValue &result) override;
    void requestDidFailWithError(SinaWeiboEngine *engine, const Error &error) override;
    // SinaWeiboDelegate (the screen's own single-sign-on client)
    void didLogIn(SinaWeiboSsoClient *client) override;
    void ssoCannotStart(SinaWeiboSsoClient *client) override;
    // SinaWeiboRequestDelegate
    void requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &result) override;
    void requestDidFailWithError(SinaWeiboRequest *request, const Error &error) override;

    // The OAuth 1.0 binding: the engine's cache, the authorisation and its bind request. The
    // bind request is given by whoever drives the binding; the screen makes none.
    LanqiSinaAction *sinabindAction() const { return m_sinabindAction; }
    void setSinabindAction(LanqiSinaAction *action);
    QString cachedOAuthDataForUsernameBySina(const QString &username) override;
    void storeCachedOAuthDataBySina(const QString &data, const QString &username) override;
    void removeCachedOAuthDataForUsernameBySina(const QString &username);
    void OAuthControllerAuthenticatedWithUsername(const QString &username);
    void onSinaBindActionSuccessWithData(const LQ_SinaBindData &data) override;
    void OAuthControllerFailedBySina(SinaOAuthController *page) override;
    void OAuthControllerCanceledBySina(SinaOAuthController *page) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_mdes;
    QByteArray m_jpegUrl;
    QPointer<SinaWeiboEngine> m_sinaEngine;
    QPointer<SinaWeiboSsoClient> m_sinaEngineSso;
    bool m_isRequestingSinaUserName = false;
    QPointer<LanqiSinaAction> m_sinabindAction;
};
