// Gallery entries of settings and support: the settings screen (logged out, logged in, the
// cleared caches, the logout question), about and terms pages, the FAQ, the recommended apps
// and the member rules.
#include <algorithm>

#include <QJsonObject>
#include <QPointer>

#include "Gallery.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/UserDefaults.h"
#include "models/LQ_UpdateData.h"
#include "settings/LQHelpViewController.h"
#include "settings/LanQi_setViewController.h"
#include "settings/LQUserRulesViewController.h"
#include "settings/LanQiSoftViewController.h"
#include "settings/SupportPages.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/WebView.h"

namespace {

// A condition that never holds makes this a fixed pause of ms.
void pauseSettings(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

QString origin(const GalleryContext &context) {
    QUrl base = context.apiBase;
    base.setPath(QString());
    return base.isEmpty() ? QString() : base.toString();
}

// The shop launched, the screen pushed on the user tab as its opener does, its page shown.
ViewController *pushOnUserTab(Window &window, const GalleryContext &context, const QString &className,
                              const QVariantMap &values = {}) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // Unlike the search helpers, this waits only for the home screen to exist, not for its loading
    // view to go; the fixed 300 ms covers the rest.
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    pauseSettings(context, 300);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // Switching to tab 4 first means the push below lands on the user tab's own navigation stack,
    // as the screen's opener does it.
    Go2PageUtility::go2ViewControllerByIndex(4);
    pauseSettings(context, 300);
    NavigationController *nav = app->mviewController()->navigationControllerAt(4);
    ViewController *screen = ScreenRegistry::make(className, values);
    nav->pushViewController(screen, false);
    // Only screens derived from BaseViewController have a loading counter; other screens skip this
    // wait.
    auto *base = qobject_cast<BaseViewController *>(screen);
    if (base) context.waitUntil([base] { return base->g_loadingViewRetainCount() == 0; });
    // A page shown in a web view is drawn only once the engine has taken it.
    for (WebView *web : screen->view()->findChildren<WebView *>()) {
        // The QPointer becomes null if the web view is destroyed during the wait, so the condition
        // then ends the wait instead of reading a deleted view; each view gets at most 8000 ms.
        QPointer<WebView> page = web;
        context.waitUntil([page] { return !page || !page->isLoading(); }, 8000);
    }
    // The final 1500 ms give the page time to draw after loading ends.
    pauseSettings(context, 1500);
    return screen;
}

// The settings screen on the user tab. Logged in: the record says so once the screen is up
// (the settings screen asks the server nothing, so no request meets the made-up token).
LanQi_setViewController *openSettings(Window &window, const GalleryContext &context, bool loggedIn) {
    // The city name is stored before the screen is pushed.
    UserDefaults::standard().setValue(QStringLiteral("startcityname"), QStringLiteral("上海"));
    auto *screen = qobject_cast<LanQi_setViewController *>(
        pushOnUserTab(window, context, QStringLiteral("LanQi_setViewController")));
    if (loggedIn && screen) {
        YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMaccount(QStringLiteral("13800000000"));
        record->setMtk(QStringLiteral("gallery"));
        record->setMuserstatus(true);
        // The rows are reloaded so the list is rebuilt with the logged-in record set just above.
        screen->settingTableView()->reloadData();
        pauseSettings(context, 200);
    }
    return screen;
}

// As far as a shopper's drag takes the list: its foot shows below the last row.
void scrollSettingsToEnd(TableView *table) {
    // The offset is the content height minus the table height, but never below 0; with 900 of
    // content in a 600 table it is 300, and with 500 of content it stays 0.
    table->setContentOffset(QPointF(0, std::max<qreal>(0, table->contentSize().height() - table->height())), false);
}

}  // namespace

LANQI_GALLERY_ENTRY("settings_logged_out", [](Window &window, const GalleryContext &context) {
    openSettings(window, context, false);
    Gallery::expectText(&window, QStringLiteral("当前分站"), QStringLiteral("the settings rows"));
    // Logged out, the settings rows must show while the logout row must not.
    if (Gallery::showsText(&window, QStringLiteral("登出账号"))) Gallery::fail(QStringLiteral("a logout row shows"));
});

LANQI_GALLERY_ENTRY("settings_logged_in", [](Window &window, const GalleryContext &context) {
    LanQi_setViewController *screen = openSettings(window, context, true);
    // The list scrolled to its end, where the logout row stands.
    if (screen) scrollSettingsToEnd(screen->settingTableView());
    pauseSettings(context, 300);
    Gallery::expectText(&window, QStringLiteral("登出账号"), QStringLiteral("the logout row"));
});

LANQI_GALLERY_ENTRY("settings_cache_cleared", [](Window &window, const GalleryContext &context) {
    LanQi_setViewController *screen = openSettings(window, context, true);
    // The cache-clearing action is called directly, as its row would call it, and must leave the
    // cleared note on screen.
    if (screen) screen->clearImageMemry();
    pauseSettings(context, 300);
    Gallery::expectText(&window, QStringLiteral("已清空缓存"), QStringLiteral("the cleared note"));
});

LANQI_GALLERY_ENTRY("settings_logout_question", [](Window &window, const GalleryContext &context) {
    LanQi_setViewController *screen = openSettings(window, context, true);
    if (!screen) return;
    TableView *table = screen->settingTableView();
    scrollSettingsToEnd(table);
    pauseSettings(context, 200);
    // The list is scrolled to its end first so the selected row, section 4 row 0, is on screen
    // when it is chosen as a tap would choose it.
    screen->didSelectRowAtIndexPath(table, {4, 0});
    pauseSettings(context, 500);
    Gallery::expectText(&window, QStringLiteral("确定要退出登录吗"), QStringLiteral("the logout question"));
});

LANQI_GALLERY_ENTRY("settings_help", [](Window &window, const GalleryContext &context) {
    pushOnUserTab(window, context, QStringLiteral("LQHelpViewController"));
    Gallery::expectText(&window, QStringLiteral("检查升级"), QStringLiteral("the update row"));
});

// The help screen with the answer of a version check: none, optional or forced.
static void helpWithUpdate(Window &window, const GalleryContext &context, const QString &hasUpdate, const QString &force) {
    auto *help = qobject_cast<LQHelpViewController *>(
        pushOnUserTab(window, context, QStringLiteral("LQHelpViewController")));
    if (!help) return;
    // The version-check answer is built in place; when force is "1" the text is the forced
    // update's words, otherwise the list of news.
    const QJsonObject data{{"has_update", hasUpdate},
                           {"force_update", force},
                           {"url", "https://127.0.0.1/download/lanqi.html"},
                           {"text", force == "1" ? "本次为重要更新，请升级后继续使用。"
                                                 : "1. 新增魔盒扫码抽奖\n2. 购物车支持换购\n3. 修复已知问题"}};
    // Alerts of earlier pictures that still wait would come first: only the answer's shows.
    AlertView::discardAll();
    // The answer is handed to the help screen's update callback, just as the shop's version check
    // would hand it.
    help->CallbackUpdate(LQ_UpdateData(data), QStringLiteral("发现新版本"));
    pauseSettings(context, 500);
}

LANQI_GALLERY_ENTRY("settings_help_up_to_date", [](Window &window, const GalleryContext &context) {
    helpWithUpdate(window, context, "0", "0");
    Gallery::expectText(&window, QStringLiteral("当前已经是最新版本"), QStringLiteral("the up-to-date note"));
});

LANQI_GALLERY_ENTRY("settings_help_optional_update", [](Window &window, const GalleryContext &context) {
    helpWithUpdate(window, context, "1", "0");
    Gallery::expectText(&window, QStringLiteral("新增魔盒扫码抽奖"), QStringLiteral("the optional update's news"));
});

LANQI_GALLERY_ENTRY("settings_help_forced_update", [](Window &window, const GalleryContext &context) {
    helpWithUpdate(window, context, "1", "1");
    Gallery::expectText(&window, QStringLiteral("本次为重要更新"), QStringLiteral("the forced update's words"));
});

LANQI_GALLERY_ENTRY("settings_feedback", [](Window &window, const GalleryContext &context) {
    pushOnUserTab(window, context, QStringLiteral("LanQi_UserFeedbackViewController"));
    Gallery::expectText(&window, QStringLiteral("反馈类型"), QStringLiteral("the feedback form"));
});

namespace {
// A help-centre page as the help screen's row opens it: asked of the shop, then shown.
void helpPage(Window &window, const GalleryContext &context, bool about) {
    auto *help = qobject_cast<LQHelpViewController *>(
        pushOnUserTab(window, context, QStringLiteral("LQHelpViewController")));
    if (!help) return;
    // about picks the about page's action, otherwise the terms page's action; either one asks the
    // shop for the page.
    about ? help->sendAboutAction() : help->sendSeverAction();
    LQStaticHelpPageViewController *page = nullptr;
    // page is captured by reference and set on each check, so after the wait it holds the static
    // help page found on top of the stack; up to 20000 ms are allowed because the page is asked of
    // the shop first.
    context.waitUntil([help, &page] {
        NavigationController *nav = help->navigationController();
        page = nav ? qobject_cast<LQStaticHelpPageViewController *>(nav->topViewController()) : nullptr;
        return page != nullptr;
    }, 20000);
    // The page's web view is waited on only if the page and its web view both exist.
    if (page && page->m_questwebview()) Gallery::waitForPage(context, page->m_questwebview());
}
}  // namespace

LANQI_GALLERY_ENTRY("settings_about", [](Window &window, const GalleryContext &context) {
    helpPage(window, context, true);
    Gallery::expectText(&window, QStringLiteral("蓝琪是专注"), QStringLiteral("the about page"));
});

LANQI_GALLERY_ENTRY("settings_terms", [](Window &window, const GalleryContext &context) {
    helpPage(window, context, false);
    Gallery::expectText(&window, QStringLiteral("服务条款"), QStringLiteral("the terms page"));
});

LANQI_GALLERY_ENTRY("settings_faq", [](Window &window, const GalleryContext &context) {
    pushOnUserTab(window, context, QStringLiteral("LanqiQuestionViewController"));
    Gallery::expectText(&window, QStringLiteral("如何下单"), QStringLiteral("the questions page"));
});

LANQI_GALLERY_ENTRY("settings_apps", [](Window &window, const GalleryContext &context) {
    pushOnUserTab(window, context, QStringLiteral("LanQiSoftViewController"));
    Gallery::expectText(&window, QStringLiteral("美妆日报"), QStringLiteral("an app row"));
});

LANQI_GALLERY_ENTRY("settings_member_rules", [](Window &window, const GalleryContext &context) {
    // The avatar address is built from the API origin; with no origin the avatar is left empty.
    const QString host = origin(context);
    const QJsonObject data{
        {"privilege_group_name", "黄金会员"},
        {"avatar", host.isEmpty() ? QString() : host + "/img/avatar_10086_300x300.png"},
        {"nickname", "小琪粉丝"},
        {"next_group_level_name", "钻石会员"},
        {"upgrade_info", "再消费613.00元即可升级为钻石会员"},
        {"tips", "黄金会员每月可订阅20个商品提醒"},
        {"order_amount", "1387.00"},
        {"target_amount", "2000.00"},
        {"rules", "<h3>会员等级规则</h3><p>普通会员：注册即可。</p><p>黄金会员：累计消费满1000元。</p>"
                  "<p>钻石会员：累计消费满2000元。</p>"}};
    // The account answer is passed to the screen as its userAccountInfo value, with result "1" and
    // the data above, converted to a variant map.
    pushOnUserTab(window, context, QStringLiteral("LQUserRulesViewController"),
                  {{"userAccountInfo", QJsonObject{{"result", "1"}, {"data", data}}.toVariantMap()}});
    Gallery::expectText(&window, QStringLiteral("会员等级规则"), QStringLiteral("the member rules"));
});
