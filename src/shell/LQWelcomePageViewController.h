#pragma once

#include <QPointer>
#include <QStringList>
#include <functional>

#include "partners/SinaWeibo.h"
#include "shell/BaseViewController.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ScrollView.h"

class Button;
class ImageView;

// One welcome page: its picture and the buttons the seventh and eighth pages show.
class LQWelcomeEveryView : public QWidget {
    Q_OBJECT
public:
    explicit LQWelcomeEveryView(QWidget *parent = nullptr);
    void showPage(int index, const QString &pictureName);

    ImageView *welcomeImageView() const { return m_welcomeImageView; }
    Button *keepButton() const { return m_keepButton; }
    Button *changeButton() const { return m_changeButton; }
    Button *weixinShareButton() const { return m_weixinShareButton; }
    Button *clickPushButton() const { return m_clickPushButton; }
    int pageIndex() const { return m_index; }

    std::function<void()> onKeep, onChange, onShare, onEnter;
    std::function<void(int)> onPictureTap;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Button *makeButton(const QRect &frame, const QString &normal, const QString &highlighted,
                       std::function<void()> *action);
    void setAllButtonsHide();
    ImageView *m_welcomeImageView = nullptr;
    Button *m_keepButton = nullptr;
    Button *m_changeButton = nullptr;
    Button *m_weixinShareButton = nullptr;
    Button *m_clickPushButton = nullptr;
    int m_index = -1;
};

// The eight welcome pages of a first start over a background strip that moves with a
// parallax. Leaving the last page (its button, a tap on its picture or a drag past it) tells
// the delegate once: pushLimitBuyViewControllerPage.
class LQWelcomePageViewController : public BaseViewController,
                                    public ScrollViewDelegate,
                                    public ActionSheetDelegate,
                                    public SinaWeiboDelegate,
                                    public SinaWeiboRequestDelegate,
                                    public SinaWeiboEngineDelegate {
    Q_OBJECT
public:
    explicit LQWelcomePageViewController(QWidget *parent = nullptr);
    ~LQWelcomePageViewController() override;

    // What the page asks of the share facade for a Sina share; the sharing subsystem installs
    // it. Without one, shares do not go through single sign-on.
    struct ShareFacade {
        std::function<void(bool)> setIsBinding;
        std::function<bool()> usessoForshare;
        // Parent screen, text and picture of the next share, posted right after a login.
        std::function<void(QObject *, const QString &, const QImage &)> openSinaAuthAndShare;
    };
    static ShareFacade &shareFacade();
    static constexpr int WeChatMissingTag = 101;
    // The slogan of the Sina share.
    static QString sinaSlogan();

    void setDelegate(std::function<void()> pushLimitBuyViewControllerPage) {
        m_pushLimitBuy = std::move(pushLimitBuyViewControllerPage);
    }

    int currentPageIndex() const { return m_currentPageIndex; }
    int pageNumber() const { return int(m_contentImages.size()); }
    float offsetx() const { return m_offsetx; }
    QWidget *bgView() const { return m_bgView; }
    ScrollView *contentScrollView() const { return m_contentScrollView; }
    LQWelcomeEveryView *pageView(int index) const;
    bool hasEnded() const { return m_ended; }

    // The strip's shift for a content offset x (the last shift outside the known ranges).
    static float parallaxOffset(float x, float last);
    void animationBgView(float x);
    void scrollViewDidScroll(ScrollView *scrollView) override;

    void clickImageScrollNextPageDelegateEvent(int index);
    void changeButtonDelegateEvent();
    void keepButtonDelegateEvent();
    void pushlimteBuyDelegateEvent();
    void shareButtonDelegateEvent();
    void weixinShareDelegateEvent();
    void sinaWeiBoShareDelegateEvent();
    void sendWeiboShare();
    bool isRequestingSinaUserName() const { return m_requestingSinaUserName; }
    SinaWeiboEngine *sinaEngine() const { return m_sinaEngine; }
    SinaWeiboSsoClient *sinassoEngine() const { return m_sinassoEngine; }

    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;
    // The single-sign-on client.
    void didLogIn(SinaWeiboSsoClient *) override;
    void logInDidFail(SinaWeiboSsoClient *, const Error &) override;
    void ssoCannotStart(SinaWeiboSsoClient *) override;
    void requestDidFinishLoadingWithResult(SinaWeiboRequest *request, const QJsonValue &) override;
    void requestDidFailWithError(SinaWeiboRequest *, const Error &) override;
    // The web-authorisation engine.
    void engineDidLogIn(SinaWeiboEngine *engine) override;
    void engineDidLogOut(SinaWeiboEngine *) override {}
    void requestDidSucceedWithResult(SinaWeiboEngine *engine, const QJsonValue &result) override;
    void requestDidFailWithError(SinaWeiboEngine *engine, const Error &) override;

protected:
    void viewDidLoad() override;

private:
    void end();
    void createSinaClients();
    void ssoFailed();
    void postWithEngine();
    QPointer<QWidget> m_bgView;
    QPointer<ScrollView> m_contentScrollView;
    QList<QPointer<LQWelcomeEveryView>> m_pages;
    QStringList m_contentImages;
    int m_currentPageIndex = 0;
    float m_offsetx = 0;
    bool m_ended = false;
    std::function<void()> m_pushLimitBuy;
    QPointer<SinaWeiboEngine> m_sinaEngine;
    QPointer<SinaWeiboSsoClient> m_sinassoEngine;
    bool m_requestingSinaUserName = false;
};
