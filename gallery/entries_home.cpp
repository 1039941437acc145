// Gallery entries of the home tab: today's deals loading, loaded, failed, sorted, with their
// popovers, the size picker and the rating prompt, filled from the sandbox.

#include "Gallery.h"
#include "home/HomeScreens.h"
#include "home/HomeViews.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

using Gallery::homeScreen;

// The home screen once its first answer is shown and its pictures have faded in.
LanQiLimitBuyViewController *loadedHome(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] {
        LanQiLimitBuyViewController *home = homeScreen(app);
        return home && home->isRequestSuccess() && !home->isRequestingHome() &&
               home->g_loadingViewRetainCount() == 0;
    });
    context.waitUntil([] { return false; }, 800);
    return homeScreen(app);
}

}  // namespace

LANQI_GALLERY_ENTRY("home_deals", [](Window &window, const GalleryContext &context) {
    loadedHome(window, context);
    Gallery::expectText(&window, QStringLiteral("水漾玻尿酸补水面膜 10片装"), QStringLiteral("a deal row"));
});

// The first request still under way: a server that takes the connection and never answers.
LANQI_GALLERY_ENTRY("home_deals_loading", [](Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, Gallery::silentHost(&window) + QStringLiteral("/msapi/"));
    context.waitUntil([app] {
        LanQiLimitBuyViewController *home = homeScreen(app);
        return home && home->isRequestingHome();
    });
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("加载中"), QStringLiteral("the loading indicator"));
});

// The server answers every request with an error and no earlier answer is stored.
LANQI_GALLERY_ENTRY("home_deals_failed", [](Window &window, const GalleryContext &context) {
    const QString broken =
        context.apiBase.isEmpty() ? QString() : context.apiBase.toString() + "missing/";
    VedUrEroVuzoziva *app = Gallery::launchShop(window, broken);
    context.waitUntil([app] {
        LanQiLimitBuyViewController *home = homeScreen(app);
        return home && !home->isRequestingHome() && !AlertView::visibleAlerts().isEmpty();
    });
    Gallery::expectText(&window, QStringLiteral("当前网络异常"), QStringLiteral("the failure alert"));
});

// Scrolled to the deals on sale, cheapest first, below the app-first ones.
LANQI_GALLERY_ENTRY("home_deals_sorted_by_price", [](Window &window,
                                                     const GalleryContext &context) {
    LanQiLimitBuyViewController *home = loadedHome(window, context);
    if (!home) return;
    home->filterItemBeSeleted(DealsSortItemSelectedView::sortItems(0).at(1));  // 价格最低
    if (home->groups().sale.isEmpty()) return;
    const QString cheapest = home->groups().sale.first().hash_id();
    const QList<LQ_HomeDealItemData> &deals = home->m_homeDealArray();
    for (int i = 0; i < deals.size(); ++i)
        if (deals.at(i).hash_id() == cheapest)
            home->m_tableView()->scrollToRowAtIndexPath(IndexPath{0, home->m_barAdsNumber() + i},
                                                        TableView::ScrollPosition::Top, false);
    context.waitUntil([] { return false; }, 800);
    Gallery::expectText(&window, home->groups().sale.first().product_name(), QStringLiteral("the cheapest deal on sale"));
});

LANQI_GALLERY_ENTRY("home_deals_sort_popover", [](Window &window, const GalleryContext &context) {
    if (LanQiLimitBuyViewController *home = loadedHome(window, context)) home->showDealsSortView();
    Gallery::expectText(&window, QStringLiteral("价格最低"), QStringLiteral("the sort choices"));
});

LANQI_GALLERY_ENTRY("home_deals_magic_menu", [](Window &window, const GalleryContext &context) {
    if (LanQiLimitBuyViewController *home = loadedHome(window, context)) home->showMagicMenuView();
    Gallery::expectText(&window, QStringLiteral("二维码"), QStringLiteral("the magic menu"));
});

// The lipstick comes in two colours in stock: its cart button asks which.
LANQI_GALLERY_ENTRY("home_deals_size_picker", [](Window &window, const GalleryContext &context) {
    LanQiLimitBuyViewController *home = loadedHome(window, context);
    if (!home) return;
    const QList<LQ_HomeDealItemData> &deals = home->m_homeDealArray();
    for (int i = 0; i < deals.size(); ++i) {
        if (deals.at(i).hash_id() != QLatin1String("hd1007")) continue;
        home->buyButtonClickedWithIndexPath(IndexPath{0, home->m_barAdsNumber() + i});
        context.waitUntil([home] { return home->sizePicker() != nullptr; });
        context.waitUntil([] { return false; }, 400);
        break;
    }
    if (!Gallery::inSight(home->sizePicker(), &window)) Gallery::fail(QStringLiteral("no size picker on screen"));
});

// After an hour of use the first appearance asks for a rating.
LANQI_GALLERY_ENTRY("home_deals_rating_prompt", [](Window &window, const GalleryContext &context) {
    UserDefaults::standard().setValue("appUseTime", 3600.0);
    UserDefaults::standard().setValue("appShowEvaluateView", false);
    if (LanQiLimitBuyViewController *home = loadedHome(window, context))
        context.waitUntil([home] { return home->appEvaluateAlertView() != nullptr; });
    LanQiLimitBuyViewController *home = Gallery::homeScreen(VedUrEroVuzoziva::shared());
    if (!home || !home->appEvaluateAlertView() || !Gallery::inSight(home->appEvaluateAlertView()->evaluateButton(), &window))
        Gallery::fail(QStringLiteral("no rating prompt on screen"));
});
