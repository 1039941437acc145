// Gallery entries of the product detail: a deal with its size chooser and promotions, flash
// sales before and after, the reminder, sold-out, lottery and prize bars, a brand-sale item,
// mall products, a product that is not found, the size picker, pictures off and the guarantee
// pages, the share sheet and the review summary, filled from the sandbox; the reviews screen on
// each tab, the review detail, the review block's states and the product web page.
#include "Gallery.h"
#include "foundation/ShellHooks.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "products/LQCommentaryView.h"
#include "products/LanQiCommentaryDetailViewController.h"
#include "products/LanQiCommentaryListViewController.h"
#include "products/LanQiDetailAboutViewController.h"
#include "products/LanQiFunctionWebViewController.h"
#include "ui/Color.h"
#include "ui/ViewExtensions.h"
#include <QJsonArray>
#include "products/LanQiProductDetailViewController.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

// The detail of the product opened from the home list, once loaded and its pictures are in.
LanQiProductDetailViewController *openDetail(Window &window, const GalleryContext &context,
                                             const QString &id, const QString &source,
                                             bool waitLoaded = true,
                                             const std::function<void()> &beforeOpening = {}) {
    // The reports come from the sandbox's own origin.
    if (!context.apiBase.isEmpty())
        Settings::current().setOverride(Settings::ReviewHost,
                                        context.apiBase.adjusted(QUrl::RemovePath).toString());
    // The shop launches only after the review host override above, so its reports go to the
    // sandbox.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    context.waitUntil([&] {
        home = Gallery::homeScreen(app);
        return home && !home->isRequestingHome();
    });
    if (!home) return nullptr;
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    // Runs after the alerts are gone and before the push, so anything it sets is in place when the
    // detail opens.
    if (beforeOpening) beforeOpening();
    Go2PageUtility::go2ProductDetailController(home, id, source, QStringLiteral("product"), false,
                                               QString());
    LanQiProductDetailViewController *screen = nullptr;
    context.waitUntil([&] {
        screen = dynamic_cast<LanQiProductDetailViewController *>(
            home->navigationController()->topViewController());
        // With waitLoaded false, the wait ends as soon as a detail screen is on top, for products
        // that never load.
        if (!waitLoaded) return screen != nullptr;
        // The screen counts as loaded once either the deal data or the mall data is in and the
        // reports are no longer being asked for.
        return screen && screen->detailPage() &&
               (screen->detailPage()->m_DealProductData() ||
                screen->detailPage()->m_MallProductData()) &&
               !screen->detailPage()->isRequestingReports();
    });
    // The predicate never holds, so this waits out 900 for the pictures.
    context.waitUntil([] { return false; }, 900);
    return screen;
}

void showRow(LanQiProductDetailViewController *screen, int row) {
    if (!screen) return;
    TableView *table = screen->detailPage()->m_tableView();
    // The 60 taken off keeps the row below the buy bar. For example, a row top of 850 gives 790,
    // and a row top of 30 gives -30, clamped to 0.
    const qreal top = table->rectForRowAtIndexPath(IndexPath{0, row}).top() - 60;
    table->setContentOffset(QPointF(0, qBound<qreal>(0, top, table->maximumContentOffset().y())));
}

}  // namespace

LANQI_GALLERY_ENTRY("detail_deal_sizes", [](Window &window, const GalleryContext &context) {
    // The result is ignored. The check below runs even if the screen never opened.
    openDetail(window, context, "hd1901", "deal");
    Gallery::expectText(&window, QStringLiteral("选择色号"), QStringLiteral("the shades"));
});

LANQI_GALLERY_ENTRY("detail_deal_promotions", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    // Row 1 is brought under the buy bar, where the promotion is expected.
    showRow(screen, 1);
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("满199减30"), QStringLiteral("a promotion"));
});

LANQI_GALLERY_ENTRY("detail_deal_links_and_related", [](Window &window,
                                                        const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    showRow(screen, 3);
    context.waitUntil([] { return false; }, 900);
    Gallery::expectText(&window, QStringLiteral("查看图文详情"), QStringLiteral("the detail's links"));
});

LANQI_GALLERY_ENTRY("detail_deal_related_rows", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (screen) {
        TableView *table = screen->detailPage()->m_tableView();
        // Moves both x and y to their maximum, so the table's very end shows.
        table->setContentOffset(table->maximumContentOffset());
    }
    context.waitUntil([] { return false; }, 900);
    Gallery::expectText(&window, QStringLiteral("大家还买了"), QStringLiteral("the related products"));
});

LANQI_GALLERY_ENTRY("detail_flash_sale_before", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1902", "deal");
    Gallery::expectText(&window, QStringLiteral("未开始"), QStringLiteral("the flash sale not started"));
});

LANQI_GALLERY_ENTRY("detail_flash_sale_after", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1903", "deal");
    Gallery::expectText(&window, QStringLiteral("已结束"), QStringLiteral("the ended flash sale"));
});

LANQI_GALLERY_ENTRY("detail_sale_reminder", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1904", "deal");
    Gallery::expectText(&window, QStringLiteral("开售提醒"), QStringLiteral("the reminder button"));
});

LANQI_GALLERY_ENTRY("detail_sold_out_luxury", [](Window &window, const GalleryContext &context) {
    // The source is passed as "Luxury", with a capital L, just as the sold-out and four-figure
    // entries pass it.
    openDetail(window, context, "hd1905", "Luxury");
    Gallery::expectText(&window, QStringLiteral("抢光了"), QStringLiteral("the sold-out button"));
});

LANQI_GALLERY_ENTRY("detail_luxury_four_figure_prices", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hl7001", "Luxury");
    Gallery::expectText(&window, QStringLiteral("1180.00"), QStringLiteral("the four-figure price"));
});

LANQI_GALLERY_ENTRY("detail_past_deal", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd0901", "deal");
    Gallery::expectText(&window, QStringLiteral("开售提醒"), QStringLiteral("the reminder button"));
});

LANQI_GALLERY_ENTRY("detail_lottery", [](Window &window, const GalleryContext &context) {
    openDetail(window, context, "hd1906", "deal");
});

LANQI_GALLERY_ENTRY("detail_prize", [](Window &window, const GalleryContext &context) {
    // Stored before openDetail launches the shop, so the value is set from the start.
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
    Gallery::expectText(&window, QStringLiteral("暂时缺货"), QStringLiteral("the not sellable button"));
});

LANQI_GALLERY_ENTRY("detail_not_found", [](Window &window, const GalleryContext &context) {
    // waitLoaded is false because this product never loads. The alert is awaited next.
    openDetail(window, context, "hd1909", "deal", false);
    context.waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    Gallery::expectText(&window, QStringLiteral("没有找到该商品"), QStringLiteral("the not-found alert"));
});

LANQI_GALLERY_ENTRY("detail_size_picker", [](Window &window, const GalleryContext &context) {
    if (LanQiProductDetailViewController *screen = openDetail(window, context, "3901", "mall"))
        screen->detailPage()->action_selectSize(false);
    context.waitUntil([] { return false; }, 400);
});

LANQI_GALLERY_ENTRY("detail_pictures_off", [](Window &window, const GalleryContext &context) {
    // Pictures off on a mobile network, set once the shop has started (its start looks at the
    // network afresh), for a deal the home list has not fetched a picture of.
    openDetail(window, context, "hd1905", "Luxury", true, [] {
        // Both settings are made inside beforeOpening, that is after launch, as the comment above
        // requires.
        UserDefaults::standard().setValue("picopen", QStringLiteral("0"));
        NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    });
});

namespace {

// A guarantee's page, taken once its text has loaded (on a busy machine a fixed pause took it
// blank).
void openGuarantee(Window &window, const GalleryContext &context, const char *hashId, int tag) {
    // The deal's screen is opened first, and the guarantee is opened from its detail page by tag.
    LanQiProductDetailViewController *screen = openDetail(window, context, hashId, "deal");
    if (!screen) return;
    screen->detailPage()->refund_policyClicked(tag);
    // Ready once the about page is on top and its web view holds HTML and has stopped loading. The
    // wait runs for up to 20000.
    context.waitUntil([screen] {
        auto *page = dynamic_cast<LanQiDetailAboutViewController *>(screen->navigationController()->topViewController());
        return page && page->webView() && !page->webView()->html().isEmpty() && !page->webView()->isLoading();
    }, 20000);
    context.waitUntil([] { return false; }, 600);  // the push's slide
}

}  // namespace

LANQI_GALLERY_ENTRY("detail_guarantee_7days", [](Window &window, const GalleryContext &context) {
    // Tag 2 on hd1901 gives the return page, while tag 1 on hd1907 gives the genuine-goods page.
    openGuarantee(window, context, "hd1901", 2);
    Gallery::expectText(&window, QStringLiteral("7天内"), QStringLiteral("the seven days' return"));
});

LANQI_GALLERY_ENTRY("detail_guarantee_genuine", [](Window &window, const GalleryContext &context) {
    openGuarantee(window, context, "hd1907", 1);
    Gallery::expectText(&window, QStringLiteral("品牌方"), QStringLiteral("the genuine goods' guarantee"));
});

LANQI_GALLERY_ENTRY("detail_share_sheet", [](Window &window, const GalleryContext &context) {
    if (LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal"))
        screen->go2Share();
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("新浪微博"), QStringLiteral("the share sheet"));
});

LANQI_GALLERY_ENTRY("detail_reviews_summary_and_all", [](Window &window,
                                                         const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (screen) {
        // The review block's lower half: the last card and the button to every report.
        TableView *table = screen->detailPage()->m_tableView();
        // Uses the bottom of row 3, the links row.
        const QRectF links = table->rectForRowAtIndexPath(IndexPath{0, 3});
        // The offset is the bottom minus 360, so that bottom sits 300 below the 60 the buy bar
        // covers. For example, a bottom of 1500 gives 1140, and the result is clamped to the
        // scroll range.
        table->setContentOffset(QPointF(
            0, qBound<qreal>(0, links.bottom() - 60 - 300, table->maximumContentOffset().y())));
    }
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("查看全部"), QStringLiteral("the all-reviews row"));
});

// ---- Reviews, the review detail and the product web page

namespace {

// The detail's link of that tab, as the shopper taps it: the reviews screen on that tab.
LanQiCommentaryListViewController *openReviews(Window &window, const GalleryContext &context,
                                               const QString &id, const QString &source, int tag) {
    LanQiProductDetailViewController *screen = openDetail(window, context, id, source);
    if (!screen) return nullptr;
    // The tag picks the tab the reviews screen opens on: 0, 1 or 2 in the entries below.
    screen->detailPage()->goDetail(tag);
    LanQiCommentaryListViewController *list = nullptr;
    context.waitUntil([&] {
        list = dynamic_cast<LanQiCommentaryListViewController *>(
            screen->navigationController()->topViewController());
        // Ready once no request is pending and the web view is absent, hidden or done loading.
        return list && !list->m_isRequesting() &&
               (!list->webView() || list->webView()->isHidden() || !list->webView()->isLoading());
    });
    context.waitUntil([] { return false; }, 900);
    return list;
}

// Builds a page of rows reports with ids 7001 upward. Titles cycle every four and nicknames
// alternate. Row 1 has the long abstract and a 3.5 rating, and only row 0 is marked valuable.
LQ_ReportData reportPage(int rows) {
    const QString titles[] = {"补水效果很明显", "温和不刺激", "回购第三次了", "性价比超高"};
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"report_id", QString::number(7001 + i)},
                                {"title", titles[i % 4]},
                                {"nickname", i % 2 ? "晴天娃娃" : "爱美的小鱼"},
                                {"content_abstract_300",
                                 // The second runs past three lines and ends in "…".
                                 i == 1 ? "用了两个多星期才来评价，先说结论：值得买。质地是很细腻的乳霜状，推开以后很快就吸收了，"
                                          "完全不会搓泥，第二天早上起来脸还是润润的，冬天两颊起皮的情况少了很多，会回购。"
                                        : "用了两个多星期才来评价，质地细腻，推开很快吸收，第二天早上起来脸还是润润的，"
                                          "冬天两颊起皮的情况少了很多。"},
                                {"is_valuable", i == 0 ? "1" : "0"},
                                {"rating", i == 1 ? "3.5" : "5"}});
    // rowCount and the summary stay 25 whatever rows is, so reportPage(0) still carries scores and
    // counts but no rows. reportPage(3) gives ids 7001 to 7003 with the first three titles.
    return LQ_ReportData(QJsonObject{
        {"rows", list},
        {"rowCount", "25"},
        {"init_data",
         QJsonObject{{"splitrating", QJsonArray{QJsonObject{{"name", "保湿度"}, {"score", "4.7"}},
                                                QJsonObject{{"name", "温和度"}, {"score", "4.5"}},
                                                QJsonObject{{"name", "吸收速度"}, {"score", "4.8"}}}},
                     {"product_report_rating", "4.5"},
                     {"reporter_count", "25"},
                     {"comments_count", "64"},
                     {"rate_high", "0.92"}}}});
}

}  // namespace

LANQI_GALLERY_ENTRY("reviews_tab_detail", [](Window &window, const GalleryContext &context) {
    openReviews(window, context, "hd1001", "deal", 0);
    context.waitUntil([] { return false; }, 1500);
});

LANQI_GALLERY_ENTRY("reviews_tab_photos", [](Window &window, const GalleryContext &context) {
    // Tab 1 on mall product 3001, where the photos are expected.
    openReviews(window, context, "3001", "mall", 1);
    context.waitUntil([] { return false; }, 1500);
    Gallery::expectText(&window, QStringLiteral("实拍图"), QStringLiteral("the photos"));
});

LANQI_GALLERY_ENTRY("reviews_tab_reports", [](Window &window, const GalleryContext &context) {
    openReviews(window, context, "hd1001", "deal", 2);
    Gallery::expectText(&window, QStringLiteral("温和不刺激"), QStringLiteral("a review"));
});

LANQI_GALLERY_ENTRY("reviews_tab_reports_last_page", [](Window &window, const GalleryContext &context) {
    LanQiCommentaryListViewController *list = openReviews(window, context, "hd1001", "deal", 2);
    if (!list) return;
    // Scrolled on until every page is in and the list ends.
    for (int i = 0; i < 4; ++i) {
        TableView *table = list->m_table_reportList();
        table->setContentOffset(table->maximumContentOffset());
        context.waitUntil([&] { return !list->m_isRequesting(); });
    }
    // One last scroll, since the last page lengthened the table.
    list->m_table_reportList()->setContentOffset(list->m_table_reportList()->maximumContentOffset());
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("会继续支持"), QStringLiteral("the last review"));
});

LANQI_GALLERY_ENTRY("reviews_empty", [](Window &window, const GalleryContext &context) {
    openReviews(window, context, "hd1003", "deal", 2);
    Gallery::expectText(&window, QStringLiteral("该商品没有口碑信息"), QStringLiteral("the empty note"));
});

LANQI_GALLERY_ENTRY("reviews_first_page_failed", [](Window &window, const GalleryContext &context) {
    LanQiCommentaryListViewController *list = openReviews(window, context, "hd1003", "deal", 2);
    if (!list) return;
    // As after a first page that did not come.
    if (list->m_label_Nocontent()) list->m_label_Nocontent()->hide();
    list->onReportActionFailed();
    Gallery::expectText(&window, QStringLiteral("加载口碑失败"), QStringLiteral("the failed first page"));
});

LANQI_GALLERY_ENTRY("reviews_brand_sale_switch", [](Window &window, const GalleryContext &context) {
    openReviews(window, context, "hp5011", "media", 0);
    context.waitUntil([] { return false; }, 1500);
});

LANQI_GALLERY_ENTRY("reviews_size_picker", [](Window &window, const GalleryContext &context) {
    if (LanQiCommentaryListViewController *list = openReviews(window, context, "3901", "mall", 2))
        list->AddShopingCar();
    context.waitUntil([] { return false; }, 900);
});

LANQI_GALLERY_ENTRY("review_detail", [](Window &window, const GalleryContext &context) {
    LanQiCommentaryListViewController *list = openReviews(window, context, "hd1001", "deal", 2);
    if (!list) return;
    // Selects the first report, the way a tap would, which pushes its detail.
    list->didSelectRowAtIndexPath(list->m_table_reportList(), IndexPath{0, 0});
    LanQiCommentaryDetailViewController *detail = nullptr;
    context.waitUntil([&] {
        detail = dynamic_cast<LanQiCommentaryDetailViewController *>(
            list->navigationController()->topViewController());
        // Ready once the detail has its report data and web content and is no longer requesting.
        // The wait runs for up to 20000.
        return detail && detail->m_data_reportDetail() && !detail->isRequesting() && detail->m_web_content();
    }, 20000);
    // waitForPage is only called when there is web content to wait on.
    if (detail && detail->m_web_content()) Gallery::waitForPage(context, detail->m_web_content());
    Gallery::waitForPictures(context, &window);
    Gallery::expectText(&window, QStringLiteral("补水效果很明显"), QStringLiteral("the review"));
});

namespace {
// The detail screen with its review block in the given state, scrolled so the block shows under
// the buy bar; atEnd shows the block's last lines instead of its first.
void showReviewBlock(Window &window, const GalleryContext &context,
                     const std::function<void(LanQi_DetailProductPageView *)> &state, bool atEnd = false) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1901", "deal");
    if (!screen) return;
    LanQi_DetailProductPageView *page = screen->detailPage();
    // The state is applied to the loaded page, then reloadTable lets the rows take the block's new
    // size.
    state(page);
    page->reloadTable();
    // A short pause before the links row's rectangle is read, so it reflects the reload.
    context.waitUntil([] { return false; }, 200);
    TableView *table = page->m_tableView();
    const QRectF links = table->rectForRowAtIndexPath(IndexPath{0, 3});
    // The "口碑" bar lies 110 points into the links row; the buy bar covers the table's top 60.
    const qreal top = atEnd ? links.bottom() - table->height() + 10 : links.top() + 110 - 60 - 10;
    table->setContentOffset(QPointF(0, qBound<qreal>(0, top, table->maximumContentOffset().y())));
    context.waitUntil([] { return false; }, 300);
}

// The block as its first load leaves it: 30 high while asking, grown to its retry on a failure.
void backToFirstLoad(LanQi_DetailProductPageView *page) {
    // If the page has no review block, nothing is changed.
    if (LQCommentaryView *block = page->commentaryView()) {
        QRectF frame = View::frame(block);
        // Only the height is set to 30. The origin and width are kept.
        frame.setHeight(30);
        View::setFrame(block, frame);
        block->chooseLoadingView();
    }
}
}  // namespace

LANQI_GALLERY_ENTRY("detail_review_block_loading", [](Window &window, const GalleryContext &context) {
    showReviewBlock(window, context, [](LanQi_DetailProductPageView *page) { backToFirstLoad(page); });
});

LANQI_GALLERY_ENTRY("detail_review_block_failed", [](Window &window, const GalleryContext &context) {
    showReviewBlock(window, context, [](LanQi_DetailProductPageView *page) {
        backToFirstLoad(page);
        // Applied after backToFirstLoad, so the failure grows the block from its loading state.
        page->onReportActionFailed();
    });
    Gallery::expectText(&window, QStringLiteral("加载口碑失败"), QStringLiteral("the failed reviews"));
});

LANQI_GALLERY_ENTRY("detail_review_block_no_reports", [](Window &window, const GalleryContext &context) {
    showReviewBlock(window, context,
                    [](LanQi_DetailProductPageView *page) { page->onReportActionSuccess(reportPage(0)); });
    Gallery::expectText(&window, QStringLiteral("暂无口碑信息"), QStringLiteral("the no-reviews note"));
});

LANQI_GALLERY_ENTRY("detail_review_block_three_reports", [](Window &window, const GalleryContext &context) {
    showReviewBlock(window, context,
                    [](LanQi_DetailProductPageView *page) { page->onReportActionSuccess(reportPage(3)); });
    Gallery::expectText(&window, QStringLiteral("温和不刺激"), QStringLiteral("a review"));
});

LANQI_GALLERY_ENTRY("detail_review_block_four_reports", [](Window &window, const GalleryContext &context) {
    // Four reports, with atEnd set so the block's last lines show.
    showReviewBlock(
        window, context, [](LanQi_DetailProductPageView *page) { page->onReportActionSuccess(reportPage(4)); },
        true);
});

LANQI_GALLERY_ENTRY("detail_wechat_install_alert", [](Window &window, const GalleryContext &context) {
    if (LanQiProductDetailViewController *screen = openDetail(window, context, "hd1001", "deal"))
        screen->weixinShare();
    context.waitUntil([] { return false; }, 600);
    Gallery::expectText(&window, QStringLiteral("微信"), QStringLiteral("the install alert"));
});

LANQI_GALLERY_ENTRY("product_web_page", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "hd1001", "deal");
    if (!screen) return;
    // Opens the deal's detail_url with the title and the "deal" kind.
    Go2PageUtility::go2LoadWebViewController(screen, screen->detailPage()->m_DealProductData()->detail_url(),
                                             QStringLiteral("图文详情"), QStringLiteral("deal"), true);
    LanQiFunctionWebViewController *page = nullptr;
    context.waitUntil([&] {
        page = dynamic_cast<LanQiFunctionWebViewController *>(screen->navigationController()->topViewController());
        return page && page->m_webView();
    }, 20000);
    // waitForPage runs only once the page and its web view exist.
    if (page && page->m_webView()) Gallery::waitForPage(context, page->m_webView());
});

LANQI_GALLERY_ENTRY("product_web_page_picker", [](Window &window, const GalleryContext &context) {
    LanQiProductDetailViewController *screen = openDetail(window, context, "3901", "mall");
    if (!screen) return;
    // The mall product's detail_url, passed with the "mall" kind.
    Go2PageUtility::go2LoadWebViewController(screen, screen->detailPage()->m_MallProductData()->detail_url(),
                                             QStringLiteral("图文详情"), QStringLiteral("mall"), true);
    LanQiFunctionWebViewController *page = nullptr;
    context.waitUntil([&] {
        page = dynamic_cast<LanQiFunctionWebViewController *>(screen->navigationController()->topViewController());
        return page && page->m_webView();
    }, 20000);
    if (!page) return;
    Gallery::waitForPage(context, page->m_webView());
    // AddShopingCar is called only after the page has finished loading. The wait below runs until
    // a view with kPickerTag is in the window, for up to 5000.
    page->AddShopingCar();
    context.waitUntil([&window] { return View::viewWithTag(&window, LanQiFunctionWebViewController::kPickerTag) != nullptr; }, 5000);
});

LANQI_GALLERY_ENTRY("reviews_loading_footer", [](Window &window, const GalleryContext &context) {
    LanQiCommentaryListViewController *list = openReviews(window, context, "hd1001", "deal", 2);
    if (!list) return;
    // The next page goes to a host that takes the question and never answers, so the footer
    // stays for the picture.
    const QString silent = Gallery::silentHost(&window);
    // Without a silent host there is no footer to keep, so the entry stops.
    if (silent.isEmpty()) return;
    // The override comes after the first page, which still came from the sandbox.
    Settings::current().setOverride(Settings::ReviewHost, silent);
    TableView *table = list->m_table_reportList();
    table->setContentOffset(table->maximumContentOffset());
    // The first scroll asks for the next page. The wait holds until the footer reports that it is
    // loading.
    context.waitUntil([&] { return list->isFooterLoading(); });
    // Scrolls again, since the footer has raised the maximum offset.
    table->setContentOffset(table->maximumContentOffset());
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("正在加载"), QStringLiteral("the loading row"));
});
