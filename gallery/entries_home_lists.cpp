// Gallery entries of the home tab's lists and pages: the sale events (deals, mall products, a
// description only, the size picker), the past sales with and without a keyword, the
// activity description and the two advertisement pages, all filled from the sandbox.
#include "Gallery.h"
#include "api/LQNetworkingImageView.h"
#include "home/HomeScreens.h"
#include "home/LQAdPageViewControllers.h"
#include "home/LanQiActivityDetialViewController.h"
#include "home/LanQiForeActivityViewController.h"
#include "home/LanQiLimitBuyViewController.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/WebView.h"
#include "views/ProductListCells.h"

namespace {

// A returning shopper's start on the sandbox with today's deals loaded.
LanQiLimitBuyViewController *launchHome(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    // The lambda reassigns home on every poll, so after the wait it holds whatever the last poll
    // found. That is null if the home screen never appeared, or a screen whose request failed or
    // is still running if the wait ran out; callers only check for null.
    context.waitUntil([app, &home] {
        home = Gallery::homeScreen(app);
        return home && home->isRequestSuccess() && !home->isRequestingHome();
    });
    return home;
}

// Polls the home screen's navigation stack until its top view controller is a Screen. A null home
// or a missing navigation controller counts as no match, and the result is null if no poll
// matched.
template <class Screen>
Screen *onTop(LanQiLimitBuyViewController *home, const GalleryContext &context) {
    Screen *screen = nullptr;
    context.waitUntil([home, &screen] {
        NavigationController *nav = home ? home->navigationController() : nullptr;
        screen = nav ? dynamic_cast<Screen *>(nav->topViewController()) : nullptr;
        return screen != nullptr;
    });
    return screen;
}

// Opens a sale list from the loaded home screen through Go2PageUtility with the given type and
// label; the entries below pass 0 for deal lists and 1 for the mall list. Returns null when the
// home screen or the sale screen never turned up, and the deals and mall entries ignore that and
// go straight to their text checks.
LanQiPeriodSaleViewController *periodSale(Window &window, const GalleryContext &context, int type,
                                          const QString &label) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return nullptr;
    Go2PageUtility::go2HomeProductListViewController(home, type, label);
    auto *screen = onTop<LanQiPeriodSaleViewController>(home, context);
    if (screen)
        context.waitUntil([screen] {
            return !screen->isRequesting() &&
                   (screen->rowCount() > 0 || screen->m_view_activityDetial()->isVisible());
        });
    return screen;
}

// Opens the past sales list, with an empty keyword for the unfiltered list, and waits for the
// first rows to arrive and the request to finish.
LanQiForeActivityViewController *pastSales(Window &window, const GalleryContext &context,
                                           const QString &keyword) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return nullptr;
    Go2PageUtility::go2ForeActivityViewController(home, keyword);
    auto *screen = onTop<LanQiForeActivityViewController>(home, context);
    if (screen)
        context.waitUntil([screen] {
            // The list must be non-empty, so an empty answer from the sandbox keeps this wait
            // running until its limit.
            return !screen->m_mutarray_productList().isEmpty() && !screen->isRequesting();
        });
    return screen;
}

QString originHomeLists(const GalleryContext &context) {
    QUrl url = context.apiBase;
    url.setPath(QString());
    return url.toString();
}

}  // namespace

LANQI_GALLERY_ENTRY("home_period_sale_deals", [](Window &window, const GalleryContext &context) {
    // Type 0 with the mask_week label is a deal list, checked by the name of one of its deal rows
    // once pictures have loaded.
    periodSale(window, context, 0, QStringLiteral("mask_week"));
    Gallery::waitForPictures(context, &window);
    Gallery::expectText(&window, QStringLiteral("水漾玻尿酸补水面膜 10片装"), QStringLiteral("a deal row of the sale"));
});

LANQI_GALLERY_ENTRY("home_period_sale_mall", [](Window &window, const GalleryContext &context) {
    // Type 1 opens the mall variant of a sale, checked by one of its mall product names.
    periodSale(window, context, 1, QStringLiteral("rose_season"));
    Gallery::waitForPictures(context, &window);
    Gallery::expectText(&window, QStringLiteral("花间集玫瑰纯露 150ml"), QStringLiteral("a mall row of the sale"));
});

LANQI_GALLERY_ENTRY("home_period_sale_description",
                    [](Window &window, const GalleryContext &context) {
                        LanQiPeriodSaleViewController *screen =
                            periodSale(window, context, 0, QStringLiteral("new_user"));
                        if (!screen) return;
                        // Only web views visible to the window are waited on, so the page wait
                        // covers just what is drawn inside the description panel.
                        for (WebView *web : screen->m_view_activityDetial()->findChildren<WebView *>())
                            if (web->isVisibleTo(&window)) Gallery::waitForPage(context, web);
                        Gallery::waitForPictures(context, &window);
                        Gallery::expectText(&window, QStringLiteral("新人专享礼"), QStringLiteral("the sale's description"));
                    });

LANQI_GALLERY_ENTRY("home_period_sale_size_picker",
                    [](Window &window, const GalleryContext &context) {
                        LanQiPeriodSaleViewController *screen =
                            periodSale(window, context, 0, QStringLiteral("mask_week"));
                        if (!screen) return;
                        // The rose sleeping mask comes in several sizes.
                        const auto &deals = screen->dealRows();
                        // Every row whose hash_id is hd1014 is scrolled to the middle without
                        // animation and asked to add to cart. If several rows match, each is
                        // requested in turn, and the picker check below only needs one of them.
                        bool listed = false;
                        for (int row = 0; row < deals.size(); ++row)
                            if (deals[row].hash_id() == QLatin1String("hd1014")) {
                                listed = true;
                                screen->m_tableView()->scrollToRowAtIndexPath(
                                    IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
                                // The wait below polls sizePicker() for the picker this request is
                                // meant to bring up.
                                screen->checkAndRequestAddShopCart(row);
                            }
                        if (!listed) Gallery::fail(QStringLiteral("the mask sale lists no mask in several sizes (hd1014)"));
                        context.waitUntil([screen] { return screen->sizePicker() != nullptr; });
                        Gallery::waitForPictures(context, &window);
                        // The picker must both exist and be in sight of the window once its
                        // pictures have loaded.
                        if (!Gallery::inSight(screen->sizePicker(), &window))
                            Gallery::fail(QStringLiteral("no size picker on screen"));
                    });

LANQI_GALLERY_ENTRY("home_past_sales", [](Window &window, const GalleryContext &context) {
    // An empty keyword opens the unfiltered list; its reminder buttons are the text checked.
    pastSales(window, context, QString());
    Gallery::waitForPictures(context, &window);
    Gallery::expectText(&window, QStringLiteral("开售提醒"), QStringLiteral("the past sales' reminder buttons"));
});

LANQI_GALLERY_ENTRY("home_past_sales_keyword", [](Window &window, const GalleryContext &context) {
    // With a keyword filter, the screen must show the keyword itself somewhere.
    pastSales(window, context, QStringLiteral("玫瑰"));
    Gallery::waitForPictures(context, &window);
    Gallery::expectText(&window, QStringLiteral("玫瑰"), QStringLiteral("the keyword"));
});

LANQI_GALLERY_ENTRY("home_past_sales_last_page", [](Window &window, const GalleryContext &context) {
    LanQiForeActivityViewController *screen = pastSales(window, context, QString());
    if (!screen) return;
    // Scrolled to the end: the second and last page has come, no see-more row follows.
    TableView *table = screen->m_table_foreActivity();
    // Scrolling to the maximum offset reaches the end of the first page, which is what brings in
    // the next one.
    table->setContentOffset(table->maximumContentOffset());
    // More than ten rows means a second page has been appended to the list.
    context.waitUntil([screen] { return screen->m_mutarray_productList().size() > 10; });
    // The content grew with the new rows, so the maximum offset is read again and scrolled to,
    // putting the new last row in view.
    table->setContentOffset(table->maximumContentOffset());
    Gallery::waitForPictures(context, &window);
    const auto &rows = screen->m_mutarray_productList();
    // The row count is checked again because the wait above can end without it. Otherwise the last
    // row's product name must be on screen.
    if (rows.size() <= 10) Gallery::fail(QStringLiteral("the second page of past sales did not come"));
    else Gallery::expectText(&window, rows.last().product_name(), QStringLiteral("the last past sale"));
});

LANQI_GALLERY_ENTRY("home_activity_description", [](Window &window, const GalleryContext &context) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return;
    // Opens the event description with HTML text and a picture address on the sandbox root; the
    // last argument is false in both description entries.
    Go2PageUtility::go2ActivityDetialViewController(
        home,
        QStringLiteral("<h3>冬季补水节·面膜专场</h3><p>精选面膜<b>低至3折</"
                       "b>，全场满199减30，满299再送玫瑰纯露旅行装。</p>"
                       "<ul><li>活动时间：12月10日 0点至12月17日 "
                       "24点</li><li>秒杀商品每天10点开抢，数量有限</li>"
                       "<li>每人每款限购5件，售完即止</li></ul>"),
        originHomeLists(context) + QStringLiteral("/img/activity_mask_week_640x268.png"), false);
    auto *screen = onTop<LanQiActivityDetialViewController>(home, context);
    if (!screen) return;
    // The event's picture and its description.
    context.waitUntil([screen] { return !LQNetworking::hasPendingLoad(screen->m_imageview_active()); }, 20000);
    // The page must load and its text must contain a phrase from the HTML passed above, so a blank
    // or different page fails.
    if (!Gallery::waitForPage(context, screen->m_webview_content()) ||
        !screen->m_webview_content()->text().contains(QStringLiteral("满299再送玫瑰纯露旅行装")))
        Gallery::fail(QStringLiteral("the event's description is not drawn"));
});

LANQI_GALLERY_ENTRY("home_activity_description_text_only", [](Window &window,
                                                              const GalleryContext &context) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return;
    // The picture address is empty, so only the description web view is checked.
    Go2PageUtility::go2ActivityDetialViewController(
        home,
        QStringLiteral("<h3>花间集玫瑰季</h3><p>玫瑰系列<b>全场8折</b>，买二送一同款旅行装。</p>"),
        QString(), false);
    auto *screen = onTop<LanQiActivityDetialViewController>(home, context);
    // A missing screen, a page that does not load, or text without the phrase from this HTML all
    // lead to the same failure.
    if (!screen || !Gallery::waitForPage(context, screen->m_webview_content()) ||
        !screen->m_webview_content()->text().contains(QStringLiteral("买二送一同款旅行装")))
        Gallery::fail(QStringLiteral("the event's description is not drawn"));
});

LANQI_GALLERY_ENTRY("home_ad_web_page", [](Window &window, const GalleryContext &context) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return;
    // The advert here is a web page on the sandbox root.
    Go2PageUtility::showAdTypeImgUrlViewController(
        originHomeLists(context) + QStringLiteral("/m/poster.html"), home);
    auto *screen = onTop<LQAdTypeImgUrlViewController>(home, context);
    // The screen's own request has to finish before the page wait starts.
    if (screen) context.waitUntil([screen] { return !screen->isRequesting(); });
    if (!screen || !Gallery::waitForPage(context, screen->webView()))
        Gallery::fail(QStringLiteral("the advert's page is not drawn"));
});

LANQI_GALLERY_ENTRY("home_ad_picture_page", [](Window &window, const GalleryContext &context) {
    LanQiLimitBuyViewController *home = launchHome(window, context);
    if (!home) return;
    // The picture advert gets an image address on the sandbox root and shows it in bgImageView.
    Go2PageUtility::showAdTypeImgViewController(
        originHomeLists(context) + QStringLiteral("/img/ad_winter_care_640x900.png"), home);
    auto *screen = onTop<LQAdImageViewController>(home, context);
    // Waits until the image view has no load pending. The check below then requires a non-null
    // image that is in sight, so a failed load fails the entry.
    if (screen)
        context.waitUntil(
            [screen] { return !LQNetworking::hasPendingLoad(screen->bgImageView()); });
    Gallery::waitForPictures(context, &window);
    if (!screen || screen->bgImageView()->image().isNull() || !Gallery::inSight(screen->bgImageView(), &window))
        Gallery::fail(QStringLiteral("the advert's picture is not on screen"));
});
