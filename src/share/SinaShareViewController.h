#pragma once

#include <QByteArray>
#include <QPointer>

#include "partners/SinaWeibo.h"
#include "share/WeiboShareViewController.h"

// Posts the edited text with the preview's picture to Sina Weibo: through the Sina Weibo app
// (single sign-on, completed by the share facade) while the engine has no saved log-in, else
// through the web-authorisation engine whose log-in (slot "setting") the settings share.
class SinaShareViewController : public WeiboShareViewController,
                                public SinaWeiboEngineDelegate,
                                public SinaWeiboDelegate,
                                public SinaWeiboRequestDelegate {
    Q_OBJECT
public:
    explicit SinaShareViewController(QWidget *parent = nullptr);
    ~SinaShareViewController() override;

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
};
