// Gallery entries of the product detail: a deal with its size chooser and promotions, flash
// sales before and after, the reminder, sold-out, lottery and prize bars, a brand-sale item,
// mall products, a product that is not found, the size picker, pictures off and the guarantee
// pages, the share sheet and the review summary, filled from the sandbox.
#include "Gallery.h"
#include "foundation/ShellHooks.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "products/LanQiDetailAboutViewController.h"
#include "products/LanQiProductDetailViewController.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

// The detail of the product opened from the home list, once loaded and its pictures are in.
LanQiProductDetailViewController *openDetail(Window &window, const GalleryContext &context,
                                             const QString &id, const QString &source,
                                             bool waitLoaded = true) {
    // The reports come from the sandbox's own origin.
    if (!context.apiBase.isEmpty())
        Settings::current().setOverride(Settings::ReviewHost,
                                        context.apiBase.adjusted(QUrl::RemovePath).toString());
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    context.waitUntil([&] {
        home = Gallery::homeScreen(app);
        return home && !home->isRequestingHome();
    });
    if (!home) return nullptr;
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    Go2PageUtility::go2ProductDetailController(home, id, source, QStringLiteral("product"), false,
                                               QString());
    LanQiProductDetailViewController *screen = nullptr;
    context.waitUntil([&] {
        screen = dynamic_cast<LanQiProductDetailViewController *>(
            home->navigationController()->topViewController());
        if (!waitLoaded) return screen != nullptr;
        return screen && screen->detailPage() &&
               (screen->detailPage()->m_DealProductData() ||
                screen->detailPage()->m_MallProductData()) &&
               !screen->detailPage()->isRequestingReports();
    });
    context.waitUntil([] { return false; }, 900);
    return screen;
}

void showRow(LanQiProductDetailViewController *screen, int row) {
    if (!screen) return;
    TableView *table = screen->detailPage()->m_tableView();
    const qreal top = table->rectForRowAtIndexPath(IndexPath{0, row}).top() - 60;
    table->setContentOffset(QPointF(0, qBound<qreal>(0, top, table->maximumContentOffset().y())));
}

}  // namespace

LANQI_GALLERY_ENTRY("detail_deal_sizes", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1901", "deal");
});

LANQI_GALLERY_ENTRY("detail_deal_promotions", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    showRow(screen, 1);
    context.waitUntil([] { return false; }, 300);
});

LANQI_GALLERY_ENTRY("detail_deal_links_and_related", [](Window &window,
                                                        const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    showRow(screen, 3);
    context.waitUntil([] { return false; }, 900);
});

LANQI_GALLERY_ENTRY("detail_deal_related_rows", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (screen) {
        TableView *table = screen->detailPage()->m_tableView();
        table->setContentOffset(table->maximumContentOffset());
    }
    context.waitUntil([] { return false; }, 900);
});

LANQI_GALLERY_ENTRY("detail_flash_sale_before", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1902", "deal");
});

LANQI_GALLERY_ENTRY("detail_flash_sale_after", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1903", "deal");
});

LANQI_GALLERY_ENTRY("detail_sale_reminder", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1904", "deal");
});

LANQI_GALLERY_ENTRY("detail_sold_out_luxury", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1905", "Luxury");
});

LANQI_GALLERY_ENTRY("detail_lottery", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1906", "deal");
});

LANQI_GALLERY_ENTRY("detail_prize", [](Window &window, const GalleryContext &context) {
    UserDefaults::standard().setValue("detail_hashLink", QStringLiteral("2001"));
    openDetail(window, context, "hd1001", "deal");
});

LANQI_GALLERY_ENTRY("detail_pop_item", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hp5011", "media");
});

LANQI_GALLERY_ENTRY("detail_mall", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "3001", "mall");
});

LANQI_GALLERY_ENTRY("detail_mall_not_sellable", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "3902", "mall");
});

LANQI_GALLERY_ENTRY("detail_not_found", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1909", "deal", false);
    context.waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
});

LANQI_GALLERY_ENTRY("detail_size_picker", [](Window &window, const GalleryContext &context) {
    if (LanQiProductDetailViewController *screen = openDetail(window, context, "3901", "mall"))
        screen->detailPage()->action_selectSize(false);
    context.waitUntil([] { return false; }, 400);
});

LANQI_GALLERY_ENTRY("detail_pictures_off", [](Window &window, const GalleryContext &context) {
    UserDefaults::standard().setValue("picopen", QStringLiteral("0"));
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    openDetail(window, context, "hd1001", "deal");
});

LANQI_GALLERY_ENTRY("detail_guarantee_7days", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (screen) screen->detailPage()->refund_policyClicked(2);
    context.waitUntil([] { return false; }, 1200);
});

LANQI_GALLERY_ENTRY("detail_guarantee_genuine", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1907", "deal");
    if (screen) screen->detailPage()->refund_policyClicked(1);
    context.waitUntil([] { return false; }, 1200);
});

LANQI_GALLERY_ENTRY("detail_share_sheet", [](Window &window, const GalleryContext &context) {
    if (LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal"))
        screen->go2Share();
    context.waitUntil([] { return false; }, 600);
});

LANQI_GALLERY_ENTRY("detail_reviews_summary_and_all", [](Window &window,
                                                         const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (screen) {
        // The review block's lower half: the last card and the button to every report.
        TableView *table = screen->detailPage()->m_tableView();
        const QRectF links = table->rectForRowAtIndexPath(IndexPath{0, 3});
        table->setContentOffset(QPointF(
            0, qBound<qreal>(0, links.bottom() - 60 - 300, table->maximumContentOffset().y())));
    }
    context.waitUntil([] { return false; }, 600);
});
