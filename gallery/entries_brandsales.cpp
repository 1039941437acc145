// Gallery entries of the brand-sale tab: the sales loaded, loading and failed, the side panel
// open with the sale types, the pictures waiting for a tap, the sales of one type, a sale's
// products (first page, next page loading, sort popover, empty) and the luxury list under each
// sort tab.

#include "Gallery.h"
#include "api/LQNetworkingImageView.h"
#include "api/LQURLCache.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountDetailListViewController.h"
#include "brandsales/LQPopDiscountView.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "brandsales/LanQiLuxuryViewController.h"
#include "brandsales/PopBrandsListViewController.h"
#include "shell/ScreenRegistry.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/UserDefaults.h"
#include "foundation/ShellHooks.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"

namespace {

// The brand-sale screen is the root of tab 2's stack. value(0) gives null on an empty stack, and
// each null link along the way gives null.
LQPopDiscountViewController *salesScreen(VedUrEroVuzoziva *app) {
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    NavigationController *nav = tabs ? tabs->navigationControllerAt(2) : nullptr;
    return nav ? dynamic_cast<LQPopDiscountViewController *>(nav->viewControllers().value(0)) : nullptr;
}

// The shop started against the server, tab 2 chosen.
VedUrEroVuzoziva *openSalesTab(Window &window, const GalleryContext &context, const QString &apiBase,
                               bool pictures = true) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, apiBase);
    // Waits until the home screen has finished its first load, so tab 2 is opened only after
    // home's own requests are done.
    context.waitUntil([app] { return Gallery::homeScreen(app) && Gallery::homeScreen(app)->g_loadingViewRetainCount() == 0; });
    // Pictures off: the "picopen" setting at "0" together with a reported mobile (not Wi-Fi)
    // network is the state in which big pictures wait for a tap.
    if (!pictures) {
        UserDefaults::standard().setValue("picopen", QStringLiteral("0"));
        NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    }
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) {
        // The tab is selected first, then the side panel is set up as a tab press would, so the
        // deck's right side is the brand-sale panel.
        tabs->setSelectedIndex(2);
        // As a tab press does: the brand-sale panel goes beside the tab.
        tabs->changeToPopRightDectView();
    }
    return app;
}

LQPopDiscountViewController *loadedSales(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = openSalesTab(window, context, context.apiBase.toString());
    context.waitUntil([app] {
        LQPopDiscountViewController *sales = salesScreen(app);
        // Ready once the loading indicator is released and at least one sale row has arrived. Row
        // count alone could still be the loading state.
        return sales && sales->g_loadingViewRetainCount() == 0 && !sales->popDiscountListData().rows().isEmpty();
    });
    // A longer pause than elsewhere, so the rows' pictures can arrive and draw.
    context.waitUntil([] { return false; }, 900);
    return salesScreen(app);
}

}  // namespace

LANQI_GALLERY_ENTRY("brand_sales", [](Window &window, const GalleryContext &context) {
    loadedSales(window, context);
    Gallery::expectText(&window, QStringLiteral("雪肌坊品牌特卖"), QStringLiteral("a brand sale"));
});

LANQI_GALLERY_ENTRY("brand_sales_scrolled", [](Window &window, const GalleryContext &context) {
    if (LQPopDiscountViewController *sales = loadedSales(window, context)) {
        // Rows of section 0. An empty list skips the scroll, so no index of -1 is asked for.
        const int rows = sales->tableView()->numberOfRowsInSection(0);
        if (rows > 0)
            sales->tableView()->scrollToRowAtIndexPath(IndexPath{0, rows - 1}, TableView::ScrollPosition::Bottom, false);
        context.waitUntil([] { return false; }, 900);
    }
    Gallery::expectText(&window, QStringLiteral("海澜面膜节"), QStringLiteral("a later brand sale"));
});

// The first request still under way: a server that takes the connection and never answers.
LANQI_GALLERY_ENTRY("brand_sales_loading", [](Window &window, const GalleryContext &context) {
    // The silent host takes each request and never answers, so the sales screen stays in its
    // loading state for the picture.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, Gallery::silentHost(&window) + QStringLiteral("/msapi/"));
    // No wait for the home screen here: its requests never end either, so the tab is chosen
    // straight away.
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) tabs->setSelectedIndex(2);
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("加载中"), QStringLiteral("the loading indicator"));
});

// Every request fails and no earlier answer is stored. The home's own alert is answered first,
// so the one in the picture is the tab's.
LANQI_GALLERY_ENTRY("brand_sales_failed", [](Window &window, const GalleryContext &context) {
    // Appending "missing/" sends every request to a path under the sandbox base that the shop's
    // requests are not served from. With no sandbox, the empty string leaves launchShop on its
    // built-in address.
    const QString broken = context.apiBase.isEmpty() ? QString() : context.apiBase.toString() + "missing/";
    VedUrEroVuzoziva *app = Gallery::launchShop(window, broken);
    context.waitUntil([app] { return Gallery::homeScreen(app) && Gallery::homeScreen(app)->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 300);
    // The home's failure alert is answered first, so the alert counted by the next wait is the
    // tab's own.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    if (DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr) tabs->setSelectedIndex(2);
    // Ready once the sales screen has stopped loading and a new alert stands.
    context.waitUntil([app] {
        LQPopDiscountViewController *sales = salesScreen(app);
        return sales && sales->g_loadingViewRetainCount() == 0 && !AlertView::visibleAlerts().isEmpty();
    });
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("当前网络异常"), QStringLiteral("the failure alert"));
});

LANQI_GALLERY_ENTRY("brand_sales_panel_open", [](Window &window, const GalleryContext &context) {
    if (!loadedSales(window, context)) return;
    // Opens the deck's right panel at once, without animation, so the pause below only has to let
    // it draw.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared(); app && app->deckController())
        app->deckController()->openRight(false);
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("护肤"), QStringLiteral("the types panel"));
});

// Pictures only on Wi-Fi and none stored: the big pictures wait for a tap.
LANQI_GALLERY_ENTRY("brand_sales_pictures_on_touch", [](Window &window, const GalleryContext &context) {
    // Earlier entries of the run stored the pictures.
    LQNetworking::ImageMemoryCache::clear();
    // The memory and URL caches are both cleared, so no stored picture can fill a card before a
    // tap asks for it.
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    VedUrEroVuzoziva *app = openSalesTab(window, context, context.apiBase.toString(), false);
    context.waitUntil([app] {
        LQPopDiscountViewController *sales = salesScreen(app);
        // Only the rows are awaited. With pictures held back, no picture load keeps the screen
        // busy.
        return sales && !sales->popDiscountListData().rows().isEmpty();
    });
    context.waitUntil([] { return false; }, 900);
    Gallery::expectText(&window, QStringLiteral("雪肌坊品牌特卖"), QStringLiteral("a brand sale"));
});

LANQI_GALLERY_ENTRY("brand_sales_of_a_type", [](Window &window, const GalleryContext &context) {
    LQPopDiscountViewController *sales = loadedSales(window, context);
    NavigationController *nav = sales ? sales->navigationController() : nullptr;
    if (!nav) return;
    // The registry builds the screen by name with its parameters, as a link would. dynamic_cast
    // gives null if it answers some other screen, and the entry then stops.
    auto *list = dynamic_cast<PopBrandsListViewController *>(ScreenRegistry::make(
        QStringLiteral("PopBrandsListViewController"), {{QStringLiteral("typeID"), QStringLiteral("2")},
                                                        {QStringLiteral("navTitle"), QStringLiteral("彩妆")}}));
    if (!list) return;
    nav->pushViewController(list, false);
    // Ready once the list has stopped loading and holds brands of type "2".
    context.waitUntil([list] { return list->g_loadingViewRetainCount() == 0 && !list->popBrands().isEmpty(); });
    context.waitUntil([] { return false; }, 900);
    Gallery::expectText(&window, QStringLiteral("彩妆"), QStringLiteral("the type's title"));
});

namespace {

LanQiLuxuryViewController *luxury(Window &window, const GalleryContext &context, int tab, bool flipped) {
    LQPopDiscountViewController *sales = loadedSales(window, context);
    NavigationController *nav = sales ? sales->navigationController() : nullptr;
    if (!nav) return nullptr;
    auto *list = dynamic_cast<LanQiLuxuryViewController *>(ScreenRegistry::make(QStringLiteral("LanQiLuxuryViewController")));
    if (!list) return nullptr;
    nav->pushViewController(list, false);
    // The list is ready once its products have arrived.
    context.waitUntil([list] { return !list->m_adList_array().isEmpty(); });
    // press(t) fires the sort bar's t-th button as a tap. If the view there is not a Button,
    // nothing happens.
    const auto press = [list](int t) {
        if (auto *button = qobject_cast<Button *>(list->sortBarView(t))) button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    };
    // Tab 1 is the order the list opens in, so it is pressed only when another tab is wanted.
    // flipped presses the same tab again: for luxury(…, 2, true) that is two presses of tab 2, the
    // price order reversed.
    if (tab != 1) press(tab);
    if (flipped) press(tab);
    context.waitUntil([] { return false; }, 900);
    return list;
}

}  // namespace

LANQI_GALLERY_ENTRY("brand_sales_luxury_popular", [](Window &window, const GalleryContext &context) {
    luxury(window, context, 1, false);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});
LANQI_GALLERY_ENTRY("brand_sales_luxury_price", [](Window &window, const GalleryContext &context) {
    luxury(window, context, 2, false);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});
LANQI_GALLERY_ENTRY("brand_sales_luxury_price_desc", [](Window &window, const GalleryContext &context) {
    luxury(window, context, 2, true);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});
LANQI_GALLERY_ENTRY("brand_sales_luxury_sales", [](Window &window, const GalleryContext &context) {
    luxury(window, context, 3, false);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});
LANQI_GALLERY_ENTRY("brand_sales_luxury_discount", [](Window &window, const GalleryContext &context) {
    luxury(window, context, 4, false);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});
// The end of the list, every step uncovered: the sold-out deals last, with their badges.
LANQI_GALLERY_ENTRY("brand_sales_luxury_sold_out", [](Window &window, const GalleryContext &context) {
    LanQiLuxuryViewController *list = luxury(window, context, 1, false);
    if (!list) return;
    TableView *table = list->m_customview()->m_tableview();
    // Two products share a table row, rounded up: for example, 7 products give (7 + 1) / 2 = 4
    // rows.
    const int all = int((list->m_adList_array().size() + 1) / 2);
    // The predicate scrolls on every look. Bringing the last row in can add rows, so the wait ends
    // only when all rows exist and the final one is visible.
    context.waitUntil([table, all] {
        const int rows = table->numberOfRowsInSection(0);
        if (rows > 0) table->scrollToRowAtIndexPath(IndexPath{0, rows - 1}, TableView::ScrollPosition::Bottom, false);
        return rows == all && table->indexPathsForVisibleRows().contains(IndexPath{0, all - 1});
    });
    context.waitUntil([] { return false; }, 900);
    Gallery::expectText(&window, QStringLiteral("奢侈品"), QStringLiteral("the luxury list"));
});

namespace {

// A sale's products pushed onto tab 2 as a card tap does, its first page in.
LQPopDiscountDetailListViewController *saleProducts(Window &window, const GalleryContext &context) {
    LQPopDiscountViewController *sales = loadedSales(window, context);
    NavigationController *nav = sales ? sales->navigationController() : nullptr;
    if (!nav || sales->popDiscountListData().rows().isEmpty()) return nullptr;
    // The sandbox's sale with three pages of products.
    LQPopDiscountItemData sale = sales->popDiscountListData().rows().first();
    for (const LQPopDiscountItemData &row : sales->popDiscountListData().rows())
        if (row.partner_id() == QLatin1String("503")) sale = row;
    auto *list = dynamic_cast<LQPopDiscountDetailListViewController *>(ScreenRegistry::make(
        QStringLiteral("LQPopDiscountDetailListViewController"),
        {{QStringLiteral("partner_id"), sale.partner_id()}, {QStringLiteral("name"), sale.name()}}));
    if (!list) return nullptr;
    nav->pushViewController(list, false);
    // Ready once the first page's request has ended and products came back.
    context.waitUntil([list] { return !list->isRequesting() && !list->products().isEmpty(); });
    context.waitUntil([] { return false; }, 900);
    return list;
}

}  // namespace

LANQI_GALLERY_ENTRY("brand_sale_products", [](Window &window, const GalleryContext &context) {
    saleProducts(window, context);
    Gallery::expectText(&window, QStringLiteral("花语"), QStringLiteral("the sale's products"));
});

// The last row of the first page scrolled in: it asks for the next page, which goes to a host
// that takes the question and never answers, so the loading footer stays for the picture.
LANQI_GALLERY_ENTRY("brand_sale_products_next_page", [](Window &window, const GalleryContext &context) {
    LQPopDiscountDetailListViewController *list = saleProducts(window, context);
    if (!list) return;
    const QString silent = Gallery::silentHost(&window);
    // Without a listening host, the entry stops before its check, so the picture is taken with no
    // expectation.
    if (silent.isEmpty()) return;
    // The requests read their base address as they go; the shared client keeps the sandbox.
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", silent + QStringLiteral("/msapi/"));
    TableView *table = list->m_customview()->m_tableview();
    const int rows = table->numberOfRowsInSection(0);
    // Scrolling the last row to the top is what makes the list ask for its next page.
    if (rows > 0) table->scrollToRowAtIndexPath(IndexPath{0, rows - 1}, TableView::ScrollPosition::Top, false);
    context.waitUntil([list, table] {
        QWidget *footer = list->m_customview()->footerView();
        // Ready once that request is under way and the list's loading footer is installed as the
        // table's footer.
        return list->isRequesting() && footer && table->tableFooterView() == footer;
    });
    // Scrolls to the very end, so the footer is in sight for showsText.
    table->setContentOffset(table->maximumContentOffset());
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("正在加载"), QStringLiteral("the next page's loading row"));
});

// The sort button pressed: the five orders in their popover, the current one marked.
LANQI_GALLERY_ENTRY("brand_sale_products_sort", [](Window &window, const GalleryContext &context) {
    LQPopDiscountDetailListViewController *list = saleProducts(window, context);
    Button *sort = list ? list->sortButton() : nullptr;
    if (!sort) return;
    // Fires the sort button as a tap would. The popover is built in response.
    sort->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // Ready once the popover exists and is visible.
    context.waitUntil([list] { return list->sortPopoverView() && list->sortPopoverView()->isVisible(); });
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("价格最低"), QStringLiteral("the sort choices"));
});

// A sale whose products are all gone (the sandbox's ended sale 509): the grid gives way to the note.
LANQI_GALLERY_ENTRY("brand_sale_products_empty", [](Window &window, const GalleryContext &context) {
    LQPopDiscountViewController *sales = loadedSales(window, context);
    NavigationController *nav = sales ? sales->navigationController() : nullptr;
    if (!nav) return;
    auto *list = dynamic_cast<LQPopDiscountDetailListViewController *>(ScreenRegistry::make(
        QStringLiteral("LQPopDiscountDetailListViewController"),
        {{QStringLiteral("partner_id"), QStringLiteral("509")}, {QStringLiteral("name"), QStringLiteral("晚樱香氛小样")}}));
    if (!list) return;
    nav->pushViewController(list, false);
    // Only the request's end is awaited, because this sale's product list stays empty.
    context.waitUntil([list] { return !list->isRequesting(); });
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("找不到相关的商品"), QStringLiteral("the empty list's words"));
});
