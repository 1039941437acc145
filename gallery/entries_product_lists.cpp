// Gallery entries of the product lists: the filtered deal list sorted, with its sort popover,
// its footer to the mall and its size picker, and the mall list of a brand, filled from the
// sandbox.
#include "Gallery.h"
#include "api/FilterDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "home/LanQiLimitBuyViewController.h"
#include "products/DealsListViewController.h"
#include "products/LanQiProductListViewController.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Popover.h"
#include "views/ProductListCells.h"

namespace {

// Builds a filter choice from only its type, id and name. Every other field stays as a
// default-built FilterItemData leaves it.
FilterItemData galleryItem(const QString &type, const QString &id, const QString &name) {
    FilterItemData item;
    item.setFilterType(type);
    item.setItemID(id);
    item.setName(name);
    return item;
}

// The deals list of the chosen items pushed over the home tab, as the deals panel opens it.
DealsFilterResultListViewController *openFiltered(Window &window, const GalleryContext &context,
                                                  const QList<FilterItemData> &items) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    // The lambda stores home on each poll, so the last screen seen is kept once the wait ends. The
    // deal rows are awaited too, because the filtered list below is computed from them.
    context.waitUntil([&] {
        home = Gallery::homeScreen(app);
        return home && !home->isRequestingHome() && !home->m_homeDealData().rows().isEmpty();
    });
    // If no home screen was ever seen, the caller gets null. Every entry checks for that and
    // stops.
    if (!home) return nullptr;
    // Dismisses each alert shown at start with its first button and no animation, so none of them
    // covers the list pushed next.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // The home answer is held as a value. It is handed to the list together with the rows filtered
    // from it.
    const LQ_HomePageData answer = home->m_homeDealData();
    // Needs items to be non-empty, as does each first() below. With kFunctions, the first name
    // gives the title.
    const QString title = QStringLiteral("%1-团购中").arg(items.first().name());
    // Two or more choices go through the multi-item filter and one goes through the single-item
    // filter. For example, kFunctions holds two, so both ids 1 and 6 apply.
    QList<LQ_HomeDealItemData> deals = items.size() > 1
                                           ? DealsFilterResultListViewController::filterProductsByFilterItems(answer.rows(), items)
                                           : DealsFilterResultListViewController::filterProductsByFilterItemData(answer.rows(), items.first());
    auto *list = new DealsFilterResultListViewController(deals, answer, title, items.first());
    // The full set is only handed over when there is more than one choice. A single choice is
    // already the list's own item.
    if (items.size() > 1) list->setFilterItems(items);
    // The push has no animation, so the list is on top at once.
    home->navigationController()->pushViewController(list, false);
    // The predicate never holds, so this only waits out the given span.
    context.waitUntil([] { return false; }, 900);  // row pictures
    return list;
}

// The two function choices, ids 1 and 6, are shared by the sorted entry and the popover entry.
const QList<FilterItemData> kFunctions{galleryItem("functions", "1", QStringLiteral("保湿")),
                                       galleryItem("functions", "6", QStringLiteral("美白"))};

}  // namespace

LANQI_GALLERY_ENTRY("deals_filtered_sorted", [](Window &window, const GalleryContext &context) {
    DealsFilterResultListViewController *list = openFiltered(window, context, kFunctions);
    if (!list) return;
    // Takes index 1 of the choices that sortItems(0) returns, so that list must hold at least two.
    list->filterItemBeSeleted(DealsSortItemSelectedView::sortItems(0).at(1));  // 价格最低
    context.waitUntil([] { return false; }, 300);
    // Checks for the first choice's name, which opens the list's title.
    Gallery::expectText(&window, QStringLiteral("保湿"), QStringLiteral("the filter's title"));
});

LANQI_GALLERY_ENTRY("deals_filtered_popover", [](Window &window, const GalleryContext &context) {
    DealsFilterResultListViewController *list = openFiltered(window, context, kFunctions);
    if (!list) return;
    list->showSortPopover();
    Gallery::expectText(&window, QStringLiteral("价格最低"), QStringLiteral("the sort choices"));
});

LANQI_GALLERY_ENTRY("deals_filtered_footer", [](Window &window, const GalleryContext &context) {
    // A single category choice, so the single-item filter picks the rows.
    DealsFilterResultListViewController *list =
        openFiltered(window, context, {galleryItem("categories", "15", QStringLiteral("面膜"))});
    if (!list) return;
    TableView *table = list->listTableView();
    // Scrolls to the lowest offset so the last row, the footer, is in view. Only y is moved.
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    Gallery::expectText(&window, QStringLiteral("去商城查看更多"), QStringLiteral("the footer"));
});

LANQI_GALLERY_ENTRY("deals_filtered_picker", [](Window &window, const GalleryContext &context) {
    DealsFilterResultListViewController *list =
        openFiltered(window, context, {galleryItem("categories", "21", QStringLiteral("口红"))});
    // With no deals there is no product button to press, so the entry stops here.
    if (!list || list->deals().isEmpty()) return;
    // Passes the base tag unchanged. The wait below then holds until the list reports a size
    // picker.
    list->productBtn_clicked(DealsListViewController::kButtonTagBase);  // hd1007: three shades
    context.waitUntil([list] { return list->sizePicker() != nullptr; });
    // Leaves time for the picker to appear before the picture.
    context.waitUntil([] { return false; }, 500);
});

namespace {
// The mall list of a brand as the brand link opens it over the home tab, first page loaded.
LanQiProductListViewController *openMallList(Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    LanQiLimitBuyViewController *home = nullptr;
    context.waitUntil([&] {
        home = Gallery::homeScreen(app);
        // Unlike openFiltered, this wait needs no home rows, since the mall list fetches its own
        // products.
        return home && !home->isRequestingHome();
    });
    if (!home) return nullptr;
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // Brand "102" is passed, with the title that mall_list_by_brand checks for.
    Go2PageUtility::go2ProductListViewController(home, QString(), QStringLiteral("102"), QString(), QString(),
                                                 QStringLiteral("品牌旗舰店"));
    LanQiProductListViewController *list = nullptr;
    context.waitUntil([&] {
        list = dynamic_cast<LanQiProductListViewController *>(home->navigationController()->topViewController());
        // The list is ready once its first page has rows and no request is pending. On timeout,
        // list may be null or may be a list that has not loaded yet.
        return list && !list->m_mutarray_productList().isEmpty() && !list->isRequesting();
    });
    context.waitUntil([] { return false; }, 900);  // row pictures
    return list;
}
}  // namespace

LANQI_GALLERY_ENTRY("mall_list_by_brand", [](Window &window, const GalleryContext &context) {
    // The result is ignored. The title check runs even if the list never opened, so a missing
    // title is still reported.
    openMallList(window, context);
    Gallery::expectText(&window, QStringLiteral("品牌旗舰店"), QStringLiteral("the brand store's title"));
});

LANQI_GALLERY_ENTRY("mall_list_price_turned", [](Window &window, const GalleryContext &context) {
    LanQiProductListViewController *list = openMallList(window, context);
    if (!list) return;
    // The second wait lets the first sorted page arrive before the same button is pressed again.
    list->onActionSortTypeButtonPressed(2);  // price, lowest first
    context.waitUntil([list] { return !list->m_mutarray_productList().isEmpty() && !list->isRequesting(); });
    list->onActionSortTypeButtonPressed(2);  // and highest first: the arrows turn
    context.waitUntil([list] { return !list->m_mutarray_productList().isEmpty() && !list->isRequesting(); });
    context.waitUntil([] { return false; }, 900);
});

LANQI_GALLERY_ENTRY("mall_product_list_slid_aside", [](Window &window, const GalleryContext &context) {
    LanQiProductListViewController *list = openMallList(window, context);
    if (!list) return;
    // Pauses after the slide so the screening panel is fully in view.
    list->moveToLeftSide();
    context.waitUntil([] { return false; }, 400);
    Gallery::expectText(&window, QStringLiteral("设置筛选条件"), QStringLiteral("the screening panel"));
});

LANQI_GALLERY_ENTRY("mall_product_list_size_picker", [](Window &window, const GalleryContext &context) {
    LanQiProductListViewController *list = openMallList(window, context);
    if (!list) return;
    const auto &products = list->m_mutarray_productList();
    // Each row whose product_id is "3001" is passed on. If no row matches, nothing opens and the
    // wait below runs to its end.
    for (int row = 0; row < products.size(); ++row)
        if (products.at(row).product_id() == QLatin1String("3001")) list->checkAndRequestAddShopCart(row);  // two sizes
    context.waitUntil([list] { return list->sizePicker() != nullptr; });
    context.waitUntil([] { return false; }, 500);
});

namespace {
// The panel's "完成" with the brand it stored: the list asks page 1 again.
void galleryPanelDone(LanQiProductListViewController *list, const QString &brandID, const GalleryContext &context) {
    // The defaults are written before the post, so they are in place when the notice is handled.
    // An empty brand id with the category and function cleared asks for the whole catalogue.
    UserDefaults::standard().setValue(QStringLiteral("brand_id"), brandID);
    UserDefaults::standard().setValue(QStringLiteral("category_id"), QString());
    UserDefaults::standard().setValue(QStringLiteral("function_id"), QString());
    NotificationCenter::defaultCenter().post(QStringLiteral("getInfoFromeClassifyBrowse"));
    // Waits for both the list and its Mall_ProductList to stop requesting.
    context.waitUntil([list] { return !list->isRequesting() && !list->Mall_ProductList()->isRequesting(); });
}
}  // namespace

LANQI_GALLERY_ENTRY("mall_product_list_see_more", [](Window &window, const GalleryContext &context) {
    LanQiProductListViewController *list = openMallList(window, context);
    if (!list) return;
    // An empty brand asks for every product, which needs more than one page.
    galleryPanelDone(list, QString(), context);  // the whole catalogue: more than a page
    context.waitUntil([] { return false; }, 900);  // row pictures
    // The next page goes to a host that never answers, so its loading footer stays for the picture.
    const QString silent = Gallery::silentHost(&window);
    // Without a silent host there is no loading row to show, so the entry stops.
    if (silent.isEmpty()) return;
    // The host is switched only after the first page, so that page still came from the sandbox.
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", silent + QStringLiteral("/msapi/"));
    TableView *table = list->m_tableView();
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    // The first scroll starts the next page. The wait holds until that request is pending.
    context.waitUntil([list] { return list->isRequesting(); });
    // Scrolls again, since the loading row added at the end has raised the maximum offset.
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("正在加载"), QStringLiteral("the loading row"));
});

LANQI_GALLERY_ENTRY("mall_product_list_empty", [](Window &window, const GalleryContext &context) {
    LanQiProductListViewController *list = openMallList(window, context);
    if (!list) return;
    // Brand "999", for which the empty list's words are expected.
    galleryPanelDone(list, QStringLiteral("999"), context);
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("找不到相关的商品"), QStringLiteral("the empty list's words"));
});
