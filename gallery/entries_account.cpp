// Gallery entries of the login side: the login form empty, with the mail drop-down and with a
// check alert; registration with the password shown; the password reset with its captcha;
// the bind screen in both modes; the partner-login web panel over the container.
#include "Gallery.h"
#include "account/LQAccountFormViews.h"
#include "account/LQLoginAndRegisterViewController.h"
#include "account/LQLoginWebViewController.h"
#include "account/LQRetrievePasswordViewController.h"
#include "account/LanQiLoginViewController.h"
#include "account/LanQiRegisterViewController.h"
#include "account/LanqiNeedBindLoginViewController.h"
#include "platform/Settings.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

// The login container as the login gate opens it over the home tab.
LQLoginAndRegisterViewController *openLogin(Window &window, const GalleryContext &context) {
    // Only with a sandbox: the partner logins' mobile web pages then load from the sandbox's
    // origin. Without one, the built-in address stays.
    if (!context.apiBase.isEmpty()) {
        // The mobile web site of the partner logins is the sandbox too.
        QUrl origin = context.apiBase;
        // Clearing the path keeps only the scheme, host and port, so a base ending in a path such
        // as "/msapi/" becomes the bare origin.
        origin.setPath(QString());
        Settings::current().setOverride("mobileWebBase", origin.toString(QUrl::StripTrailingSlash));
    }
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // The login gate is opened only once the home tab's screen exists. waitUntil gives up after
    // its default 5000 ms, so a start-up that never gets there still goes on and fails later at
    // expectText.
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    // A predicate that never holds turns waitUntil into a 300 ms pause that still runs the event
    // loop and the fixed clock's timers, so start-up alerts have time to appear before they are
    // dismissed.
    context.waitUntil([] { return false; }, 300);
    // Each alert is answered with its first button, without animation, so none stands over the
    // login form in the picture.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    Go2PageUtility::showloginViewController(0);
    // Modal screens stand over the window's root, whoever presents them.
    ViewController *root = window.rootViewController();
    // Expects the modal to be a navigation controller with the login container on top. Any other
    // shape gives null, and each caller then skips its steps, leaving expectText to fail the
    // picture.
    auto *nav = root ? qobject_cast<NavigationController *>(root->modalViewController()) : nullptr;
    auto *login = nav ? qobject_cast<LQLoginAndRegisterViewController *>(nav->topViewController()) : nullptr;
    // The form's first field exists only after the container builds its login form. Typing before
    // that would find no field.
    if (login) context.waitUntil([login] { return login->loginViewController()->fieldAt(0) != nullptr; });
    context.waitUntil([] { return false; }, 300);
    return login;
}

void typeInto(TextField *field, const QString &text) {
    // A missing field is skipped rather than dereferenced, so the absence shows up as expected
    // text that never appears.
    if (!field) return;
    // The field is made first responder before the text goes in, so the text lands in this field
    // and the screen reacts as to a shopper typing into it.
    field->becomeFirstResponder();
    field->insertText(text);
}

LanqiNeedBindLoginViewController *openBind(Window &window, const GalleryContext &context) {
    LQLoginAndRegisterViewController *login = openLogin(window, context);
    if (!login) return nullptr;
    // Feeds the container the answer string a partner login hands back when the account still
    // needs binding, as the web panel would, without any partner round trip.
    login->onSinaBindActionSuccessWithString(QStringLiteral("status=need_bind&code=qq-demo"));
    NavigationController *nav = login->navigationController();
    // Ready once the bind screen is on top of the container's stack and its first field is built.
    context.waitUntil([nav] {
        auto *bind = qobject_cast<LanqiNeedBindLoginViewController *>(nav->topViewController());
        return bind && bind->fieldAt(0);
    });
    context.waitUntil([] { return false; }, 300);
    // Null if the bind screen did not come up in time; both bind entries then skip their typing.
    return qobject_cast<LanqiNeedBindLoginViewController *>(nav->topViewController());
}

}  // namespace

LANQI_GALLERY_ENTRY("account_login", [](Window &window, const GalleryContext &context) {
    openLogin(window, context);
    Gallery::expectText(&window, QStringLiteral("立即登录"), QStringLiteral("the login button"));
});

LANQI_GALLERY_ENTRY("account_login_email_dropdown", [](Window &window, const GalleryContext &context) {
    if (LQLoginAndRegisterViewController *login = openLogin(window, context))
        typeInto(login->loginViewController()->fieldAt(0), QStringLiteral("meimei@1"));
    Gallery::expectText(&window, QStringLiteral("meimei@163.com"), QStringLiteral("the address suggestions"));
});

LANQI_GALLERY_ENTRY("account_login_check_alert", [](Window &window, const GalleryContext &context) {
    if (LQLoginAndRegisterViewController *login = openLogin(window, context)) {
        typeInto(login->loginViewController()->fieldAt(0), QStringLiteral("meimei"));
        // A three-letter password breaks the 4–12 length rule named in the expected alert, so the
        // login press stops at the check and shows the alert.
        typeInto(login->loginViewController()->fieldAt(1), QStringLiteral("abc"));
        login->loginViewController()->pushLoginButtonPage();
    }
    Gallery::expectText(&window, QStringLiteral("密码长度需为4-12位"), QStringLiteral("the check's alert"));
});

LANQI_GALLERY_ENTRY("account_register_password_shown", [](Window &window, const GalleryContext &context) {
    LQLoginAndRegisterViewController *login = openLogin(window, context);
    if (!login) return;
    // Switches the container to its register form. The form's fields come later, hence the wait
    // for the third field before typing.
    login->registerChangeButtonEvent();
    LanQiRegisterViewController *form = login->registerViewController();
    context.waitUntil([form] { return form->fieldAt(2) != nullptr; });
    typeInto(form->fieldAt(0), QStringLiteral("meimei@qq.com"));
    typeInto(form->fieldAt(1), QStringLiteral("meimei"));
    typeInto(form->fieldAt(2), QStringLiteral("secret12"));
    form->hideEmailView();
    // The password is shown in plain because showsText skips password fields; hidden, "secret12"
    // would not count as shown.
    form->showPasswdButtonEvent();
    Gallery::expectText(&window, QStringLiteral("secret12"), QStringLiteral("the password in plain"));
});

LANQI_GALLERY_ENTRY("account_retrieve_password", [](Window &window, const GalleryContext &context) {
    LQLoginAndRegisterViewController *login = openLogin(window, context);
    if (!login) return;
    login->loginViewController()->pushForgetPasswdPage();
    NavigationController *nav = login->navigationController();
    context.waitUntil([nav] {
        auto *screen = qobject_cast<LQRetrievePasswordViewController *>(nav->topViewController());
        // Ready once the reset screen is on top, its captcha picture has arrived and its loading
        // indicator is released.
        return screen && !screen->codeImage().isNull() && screen->g_loadingViewRetainCount() == 0;
    });
    if (auto *screen = qobject_cast<LQRetrievePasswordViewController *>(nav->topViewController())) {
        typeInto(screen->fieldAt(0), QStringLiteral("meimei@qq.com"));
        screen->hideEmailView();
    }
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("重设密码"), QStringLiteral("the reset button"));
});

LANQI_GALLERY_ENTRY("account_bind_register", [](Window &window, const GalleryContext &context) {
    if (LanqiNeedBindLoginViewController *bind = openBind(window, context)) {
        typeInto(bind->fieldAt(0), QStringLiteral("meimei@qq.com"));
        bind->hideEmailView();
    }
    Gallery::expectText(&window, QStringLiteral("注册并绑定"), QStringLiteral("the register-and-bind button"));
});

LANQI_GALLERY_ENTRY("account_bind_login", [](Window &window, const GalleryContext &context) {
    if (LanqiNeedBindLoginViewController *bind = openBind(window, context)) {
        // Switches the bind screen to its log-in mode. The pause lets the form rebuild before the
        // account name goes into its first field.
        bind->lanqiAccountButtonEvent();
        context.waitUntil([] { return false; }, 300);
        typeInto(bind->fieldAt(0), QStringLiteral("lanqi_demo"));
        bind->hideEmailView();
    }
    Gallery::expectText(&window, QStringLiteral("lanqi_demo"), QStringLiteral("the account name"));
});

LANQI_GALLERY_ENTRY("account_partner_web_panel", [](Window &window, const GalleryContext &context) {
    LQLoginAndRegisterViewController *login = openLogin(window, context);
    if (!login) return;
    login->loginUseOtherAccountEvent(1);
    context.waitUntil([] {
        const auto panels = LQLoginWebViewController::shownPanels();
        // Waits on the newest shown panel until its page has content and has stopped loading, so
        // the expected title is part of the page's words.
        return !panels.isEmpty() && !panels.last()->webView()->html().isEmpty() && !panels.last()->webView()->isLoading();
    });
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("使用QQ登录蓝琪优选"), QStringLiteral("the partner login page"));
});
