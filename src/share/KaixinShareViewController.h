#pragma once

#include <QJsonValue>
#include <QPointer>
#include <memory>
#include <optional>

#include "share/OAuthController.h"
#include "share/OAuthEngine.h"
#include "share/WeiboShareViewController.h"

class kxClient;

// Posts the edited text, with a picture address when there is one, as a Kaixin record. Its
// engine's token text lives under "Kaixin_accessToken"; without one "发布" offers the
// authorisation page.
class KaixinShareViewController : public WeiboShareViewController,
                                  public OAuthEngineCacheDelegate,
                                  public OAuthEngineStoreDelegate,
                                  public OAuthControllerAuthenticatedDelegate,
                                  public OAuthControllerFailedDelegate,
                                  public OAuthControllerCanceledDelegate {
    Q_OBJECT
public:
    // Kept as the partner expects it, odd blanks included.
    static const QString Scope;

    explicit KaixinShareViewController(QWidget *parent = nullptr);
    // Keeps the text and writes it under "mlength"; layout name and bundle are not used.
    static KaixinShareViewController *initWithNibName(const QString &nibName, const QString &text,
                                                      const QString &bundle = QString());

    const std::shared_ptr<OAuthEngine> &engine() const { return m_engine; }
    QString mdes() const { return m_mdes; }
    void setMdes(const QString &text) { m_mdes = text; }
    QString jpegUrl() const { return m_jpegUrl; }
    void setJpegUrl(const QString &url) { m_jpegUrl = url; }
    // The authorisation page while it is up.
    OAuthController *authorizationPage() const { return m_page; }

    void share2Weibo() override;
    bool checkSession() { return loadTimeline(false); }
    bool loadTimeline(bool fetchProfile);
    void kaixinPublicShareClick();
    void timelineDidReceive(kxClient *client, const std::optional<QJsonValue> &result);
    void handleShareMsg(kxClient *client, const std::optional<QJsonValue> &result);

    // The engine's cache.
    QString cachedOAuthDataForUsername(const QString &username) override;
    void storeCachedOAuthData(const QString &data, const QString &username) override;
    void removeCachedOAuthDataForUsername(const QString &username);

    // The authorisation page's reports.
    void OAuthControllerAuthenticatedWithUsername(OAuthController *page, const QString &username) override;
    void OAuthControllerFailed(OAuthController *page) override;
    void OAuthControllerCanceled(OAuthController *page) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<OAuthEngine> m_engine;
    QString m_mdes;
    QString m_jpegUrl;
    QPointer<OAuthController> m_page;
};
