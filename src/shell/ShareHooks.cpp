#include "shell/ShareHooks.h"

#include <QUrl>

#include "shell/Lifecycle.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/PartnerReturns.h"
#include "shell/VedUrEroVuzoziva.h"
#include "views/share/LQShare.h"
#include "views/share/SinaWeiboWebLogin.h"

namespace ShareHooks {

void install() {
    // The engines' web log-in shows in the app, never in a browser.
    SinaWeiboWebLogin::install();
    // Returns from the Sina Weibo app reach the facade's client through the URL entry.
    PartnerReturnRouter::sinaHandler() = [](const QUrl &url) {
        return LQShare::Share().sinaWeiBo()->handleOpenURL(url);
    };
    VedUrEroVuzoziva::regShareHook() = [] { LQShare::regShare(); };
    AppLifecycle::sinaBecameActive() = [] { LQShare::Share().applicationDidBecomeActive(); };
    LQWelcomePageViewController::ShareFacade &facade = LQWelcomePageViewController::shareFacade();
    facade.setIsBinding = [](bool binding) { LQShare::Share().setIsBinding(binding); };
    facade.usessoForshare = [] { return LQShare::Share().usessoForshare(); };
    facade.openSinaAuthAndShare = [](QObject *parent, const QString &text, const QImage &image) {
        LQShare &share = LQShare::Share();
        share.setParentVc(parent);
        share.setShareDetail(text);
        share.setIsBinding(false);
        share.setShareImage(image);
        share.openSinaAuthAndShare(true);
    };
}

}  // namespace ShareHooks
