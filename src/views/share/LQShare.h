#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

#include "partners/SinaWeibo.h"
#include "partners/WeChat.h"

// What a screen binding a Sina login hears from the share facade.
class LQShareSinaBindingReceiver {
public:
    virtual ~LQShareSinaBindingReceiver() = default;
    virtual void sinaWeiboDidLogIn(SinaWeiboSsoClient *client) = 0;
    virtual void sinaWeiboLogInDidFail(SinaWeiboSsoClient *client) = 0;
    virtual void sinaWeiboDidLogOut(SinaWeiboSsoClient *client) = 0;
};

// The process-wide share facade. It owns the Sina Weibo single-sign-on client: a completed
// login either goes to the screen binding an account or is followed by the prepared post.
// The screens it is handed (parent, target, mail screen) are held weakly.
class LQShare : public QObject,
                public SinaWeiboDelegate,
                public SinaWeiboRequestDelegate,
                public WeChatDelegate {
    Q_OBJECT
public:
    static LQShare &Share();
    // Launch: a fresh Sina client, with the stored login when the stored dictionary is whole.
    static bool regShare();

    SinaWeiboSsoClient *sinaWeiBo();
    SinaWeiboSsoClient *txweibo();

    void setShareTitle(const QString &title) { m_shareTitle = title; }
    QString shareTitle() const { return m_shareTitle; }
    void setShareDetail(const QString &detail) { m_shareDetail = detail; }
    QString shareDetail() const { return m_shareDetail; }
    void setShareImage(const QImage &image) { m_shareImage = image; }
    QImage shareImage() const { return m_shareImage; }
    void setShareImageUrl(const QString &url) { m_shareImageUrl = url; }
    QString shareImageUrl() const { return m_shareImageUrl; }
    void setShareURL(const QString &url) { m_shareURL = url; }
    QString shareURL() const { return m_shareURL; }

    void setIsBinding(bool binding) { m_isBinding = binding; }
    bool isBinding() const { return m_isBinding; }
    void openSinaAuthAndShare(bool share) { m_isSinaShare = share; }
    bool isSinaShare() const { return m_isSinaShare; }
    void setIsTXShare(bool share) { m_isTXShare = share; }
    bool isTXShare() const { return m_isTXShare; }
    void setUsessoForshare(bool use) { m_usessoForshare = use; }
    bool usessoForshare() const { return m_usessoForshare; }
    void setUsessoForBind(bool use) { m_usessoForBind = use; }
    bool usessoForBind() const { return m_usessoForBind; }
    void setIsFromMagicBox(bool from) { m_isFromMagicBox = from; }
    bool isFromMagicBox() const { return m_isFromMagicBox; }
    void setIsSinaAuthed(bool authed) { m_isSinaAuthedFlag = authed; }

    void setParentVc(QObject *screen) { m_parentVc = screen; }
    QObject *parentVc() const { return m_parentVc; }
    // Performed while target lives when single sign-on cannot start.
    void setTarget(QObject *target, std::function<void()> action);
    void setViewController(QObject *screen) { m_viewController = screen; }

    // Posts shareDetail (and shareImage when set) as a Sina Weibo status.
    void weiboSendShare();

    void prepareWeiBoData(const QString &text, const QString &pictureUrl, const QString &unused = {});
    void prepareShareData(const QString &title, const QString &text, const QImage &image,
                          const QString &pageUrl);
    void sinaWeiboBinding();
    void sinaWeiboShare();
    void txWeiboSendShare();
    bool isSinaAuthed();
    bool isTXAuthed();
    bool weixinShare();
    static bool handleOpenUrl(const QUrl &url, const QString &unused = {});
    // The mail composer: the desktop's mail program through a "mailto:" link. A link carries
    // no attachment, so the picture stays behind.
    void mailShare(QObject *screen);
    bool launchMailAppOnDevice();

    // The application became active: the single-sign-on login is forgotten.
    void applicationDidBecomeActive();

    // SinaWeiboDelegate
    void didLogIn(SinaWeiboSsoClient *client) override;
    void didLogOut(SinaWeiboSsoClient *client) override;
    void logInDidCancel(SinaWeiboSsoClient *client) override;
    void logInDidFail(SinaWeiboSsoClient *client, const Error &error) override;
    void ssoCannotStart(SinaWeiboSsoClient *client) override;
    // SinaWeiboRequestDelegate
    void requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &result) override;
    void requestDidFailWithError(SinaWeiboRequest *request, const Error &error) override;
    // WeChatDelegate
    void onResp(const WeChatResponse &response) override;

    // The alert of a finished request by its address (nothing for other hosts); shared with the
    // Sina share screen.
    static void alertForFinishedRequest(const QUrl &url);

private:
    LQShare();
    SinaWeiboSsoClient *makeSinaClient();
    LQShareSinaBindingReceiver *receiver() const;

    QPointer<SinaWeiboSsoClient> m_sinaWeiBo;
    QPointer<SinaWeiboSsoClient> m_txweibo;
    QString m_shareTitle;
    QString m_shareDetail;
    QImage m_shareImage;
    QString m_shareImageUrl;
    QString m_shareURL;
    QPointer<QObject> m_parentVc;
    QPointer<QObject> m_target;
    QPointer<QObject> m_viewController;
    std::function<void()> m_action;
    bool m_isBinding = false;
    bool m_isSinaShare = false;
    bool m_isTXShare = false;
    bool m_usessoForshare = true;
    bool m_usessoForBind = true;
    bool m_isSinaAuthedFlag = false;
    std::atomic<bool> m_isFromMagicBox{false};
};
