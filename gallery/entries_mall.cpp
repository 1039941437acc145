// Gallery entries of the mall tab: its home (top and scrolled to the brands), a category page,
// the flagship-store list, the editor picks of categories with one, three and four picks and
// of the last category, both hot lists, the mall list (loaded, sorting, choosing a size, with
// filter tags, empty), a flagship store and all brands; the three-products row and the
// category grid.
#include <QPointer>

#include "Gallery.h"
#include "api/LQNetworkingImageView.h"
#include "mall/LQHotGoodsListViewController.h"
#include "mall/MallFilterResultListViewController.h"
#include "mall/LanQi_MarketPlaceViewController.h"
#include "mall/MallPickScreens.h"
#include "mall/MarketPlaceCells.h"
#include "views/EGORefreshTableHeaderView.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/views/FilterPages.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

// Waits until the screen holds no loading indicator, then pauses for the full timeout, because a
// predicate that never holds only ends when its time runs out. The guard is a QPointer, so if the
// screen is destroyed during the wait the check sees null and stops, instead of reading a dangling
// pointer.
void settle(const GalleryContext &context, BaseViewController *screen) {
    QPointer<BaseViewController> guard(screen);
    context.waitUntil([guard] { return !guard || guard->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 900);  // pictures fade in
}

// The shop started and the mall tab chosen, its home loaded.
LanQi_MarketPlaceViewController *mallTab(Window &window, const GalleryContext &context) {
    // Each picture is a new start of the shop: the process-wide counters begin again.
    LanQi_MarketPlaceViewController::setAppearanceCounter(0);
    LQMarketHomeView::setTickCounter(0);
    // Every entry starts a new shop against the gallery's API base, so no screen state carries
    // over from an earlier picture.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    // Callers get null when the tab controller, the mall stack or the mall screen cannot be found,
    // and every caller checks for that before using the result.
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    if (!tabs) return nullptr;
    // Index 1 is the mall tab. The same index is used again for its navigation stack on the next
    // line.
    tabs->setSelectedIndex(1);
    NavigationController *nav = tabs->navigationControllerAt(1);
    // The mall screen must be the root of that stack; dynamic_cast gives null for any other screen
    // and the function then returns null.
    auto *mall = nav ? dynamic_cast<LanQi_MarketPlaceViewController *>(nav->viewControllers().first()) : nullptr;
    if (!mall) return nullptr;
    // A page number above zero is taken as the sign that the home's first page has arrived. Only
    // after that does settle wait out the loading indicator and the fade.
    context.waitUntil([mall] { return mall->pageNumber() > 0; });
    settle(context, mall);
    return mall;
}

// Takes ownership of the screen it is given: on success it is pushed and settled; on failure it is
// deleted. A caller must not touch the screen after a null result.
template <class Screen>
Screen *pushOnMall(Window &window, const GalleryContext &context, Screen *screen) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall || !mall->navigationController()) {
        // The screen never reached a navigation stack, so it is deleted here; otherwise it would
        // be lost.
        delete screen;
        return nullptr;
    }
    mall->navigationController()->pushViewController(screen, false);
    // Settling the pushed screen, not the mall, waits out that screen's own loading.
    settle(context, screen);
    return screen;
}

// Opens the picks detail for one category. pageIndex selects the category in strip order:
// mall_picks_one passes 3, the category with a single pick.
void picks(Window &window, const GalleryContext &context, int pageIndex) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall) return;
    auto *screen = new LanQiRecommendDetailViewController;
    // The detail screen is handed the home's data object, so mallTab must have loaded the home
    // before this line.
    screen->setMallHomeDataObject(mall->mallHomeDataObject());
    screen->setPageIndex(pageIndex);
    mall->navigationController()->pushViewController(screen, false);
    settle(context, screen);
}

}  // namespace

LANQI_GALLERY_ENTRY("mall_home", [](Window &window, const GalleryContext &context) {
    mallTab(window, context);
    // Plain top of the home. The text check only proves that the category strip drew its labels.
    Gallery::expectText(&window, QStringLiteral("护肤"), QStringLiteral("the category tabs"));
});

LANQI_GALLERY_ENTRY("mall_home_brands", [](Window &window, const GalleryContext &context) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    // If the mall or its home view is missing, scrolling is skipped but the text check still runs
    // and reports the failure.
    if (LQMarketHomeView *home = mall ? mall->homeView() : nullptr) {
        // The largest offset is the content height less the view height, and it is clamped at
        // zero. Content of 2400 in a view of 800 scrolls to 1600; content of 600 would give -200
        // and stays at 0.
        const qreal bottom = home->contentScrollView()->contentSize().height() - home->height();
        home->contentScrollView()->setContentOffset(QPointF(0, std::max<qreal>(0, bottom)));
        // Gives the rows that scrolled into view time to draw before the text check.
        context.waitUntil([] { return false; }, 300);
    }
    Gallery::expectText(&window, QStringLiteral("品牌推荐"), QStringLiteral("the brands"));
});

// A category page as its strip button opens it. "香水" (3) has one pick and "男士" (5) two: the
// picks stand in the small tiles and the hot rows follow.
static LanQi_MarketPlaceViewController *galleryCategoryPage(Window &window, const GalleryContext &context,
                                                            int index) {
    // The strip's highlighted image and selected button are set by hand first, because the
    // category is switched by a direct call rather than by a tap on the strip.
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall) return nullptr;
    mall->marketTopBarView()->reRefreshSelectImageView(index);
    mall->marketTopBarView()->reRefreshSelectButton(index);
    mall->changeCatagoryEvent(index);
    // Both checks are needed: the class view for the index may not exist yet, and once it does,
    // the page counts as filled only when it has at least three hot entries.
    context.waitUntil([mall, index] { return mall->classView(index) && mall->classView(index)->hotDataArray().size() >= 3; });
    context.waitUntil([] { return false; }, 900);
    return mall;
}

LANQI_GALLERY_ENTRY("mall_category_page", [](Window &window, const GalleryContext &context) {
    // Index 1 is the page whose picks header is checked.
    galleryCategoryPage(window, context, 1);
    Gallery::expectText(&window, QStringLiteral("小琪推荐"), QStringLiteral("the picks"));
});

LANQI_GALLERY_ENTRY("mall_category_page_one_pick", [](Window &window, const GalleryContext &context) {
    galleryCategoryPage(window, context, 3);
    Gallery::expectText(&window, QStringLiteral("香水热销榜"), QStringLiteral("the perfume tab's best sellers"));
});

LANQI_GALLERY_ENTRY("mall_category_page_two_picks", [](Window &window, const GalleryContext &context) {
    galleryCategoryPage(window, context, 5);
    Gallery::expectText(&window, QStringLiteral("男士热销榜"), QStringLiteral("the men's tab's best sellers"));
});

LANQI_GALLERY_ENTRY("mall_category_page_hot_rows", [](Window &window, const GalleryContext &context) {
    // Index 2 is the page whose best-seller title is checked after scrolling.
    LanQi_MarketPlaceViewController *mall = galleryCategoryPage(window, context, 2);
    if (LQMarkClassHomeView *page = mall ? mall->classView(2) : nullptr) {
        // The fixed offset of 400 moves past the picks, so the hot rows are on screen for the
        // check.
        page->marketClassTableView()->setContentOffset(QPointF(0, 400));
        context.waitUntil([] { return false; }, 300);
    }
    Gallery::expectText(&window, QStringLiteral("彩妆热销榜"), QStringLiteral("the make-up tab's best sellers"));
});

LANQI_GALLERY_ENTRY("mall_store_list", [](Window &window, const GalleryContext &context) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall) return;
    // The store list is given the brand shops already in the home's data, taken from the mall
    // screen loaded just before.
    auto *list = new LanQiBrandShopListViewController;
    list->setDataArray(mall->mallHomeDataObject().mall_brand_shop());
    mall->navigationController()->pushViewController(list, false);
    settle(context, list);
});

// Picks: 护肤 has five, 彩妆 three, 香水 one, 护理 four; 母婴 is the last category.
LANQI_GALLERY_ENTRY("mall_picks_one", [](Window &window, const GalleryContext &context) { picks(window, context, 3); });
// Indices follow the strip, as the entries' names show: 2 has three picks, 3 one, 4 four, and 6 is
// the last category.
LANQI_GALLERY_ENTRY("mall_picks_three", [](Window &window, const GalleryContext &context) { picks(window, context, 2); });
LANQI_GALLERY_ENTRY("mall_picks_four", [](Window &window, const GalleryContext &context) { picks(window, context, 4); });
LANQI_GALLERY_ENTRY("mall_picks_last", [](Window &window, const GalleryContext &context) { picks(window, context, 6); });

LANQI_GALLERY_ENTRY("mall_hot_list", [](Window &window, const GalleryContext &context) {
    auto *list = new LQHotGoodsListViewController;
    // Type 1 is pushed without class data and shows the overall hot list. The entry below uses
    // type 0 and gives it a category.
    list->setControllerType(1);
    pushOnMall(window, context, list);
    Gallery::expectText(&window, QStringLiteral("最近热销榜"), QStringLiteral("the hot list"));
});

LANQI_GALLERY_ENTRY("mall_hot_list_category", [](Window &window, const GalleryContext &context) {
    auto *list = new LQHotGoodsListViewController;
    list->setControllerType(0);
    // The class data's name feeds the title that is checked afterwards: "护肤" gives "护肤热销榜".
    list->setClassData(LQ_MallNewData(QJsonObject{{"name", "护肤"}, {"category_id", "1"}, {"sort", "11"}}));
    // The list is scrolled only when the push succeeded. On a null result pushOnMall has already
    // deleted it.
    if (pushOnMall(window, context, list)) {
        // Scrolls by 90 * 3 = 270.
        list->goodListTableView()->setContentOffset(QPointF(0, 90 * 3));
        context.waitUntil([] { return false; }, 600);
    }
    Gallery::expectText(&window, QStringLiteral("护肤热销榜"), QStringLiteral("the category's hot list"));
});

// ---- Mall lists

namespace {

// Builds the screen through the registry by class name, with the given values. mall_store passes
// FlagshipStoreViewController, which is pushed only if it casts to this list type; otherwise the
// result is null and nothing is pushed.
MallFilterResultListViewController *mallList(Window &window, const GalleryContext &context, const QVariantMap &values,
                                             const QString &className = QStringLiteral("MallFilterResultListViewController")) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall) return nullptr;
    auto *list = dynamic_cast<MallFilterResultListViewController *>(ScreenRegistry::make(className, values));
    if (!list) return nullptr;
    mall->navigationController()->pushViewController(list, false);
    // Both conditions must hold before the picture: the list request has ended and no loading
    // indicator is retained.
    context.waitUntil([list] { return !list->isGetListRequesting() && list->g_loadingViewRetainCount() == 0; });
    context.waitUntil([] { return false; }, 900);
    return list;
}

}  // namespace

LANQI_GALLERY_ENTRY("mall_list", [](Window &window, const GalleryContext &context) {
    // Category 1 under the nav title "护肤"; the text check looks for the rows' buyer count.
    mallList(window, context, {{"categoryID", "1"}, {"navTitle", "护肤"}});
    Gallery::expectText(&window, QStringLiteral("人已经购买"), QStringLiteral("the list's rows"));
});

LANQI_GALLERY_ENTRY("mall_list_sort_popover", [](Window &window, const GalleryContext &context) {
    if (MallFilterResultListViewController *list = mallList(window, context, {{"categoryID", "1"}, {"navTitle", "护肤"}})) {
        // The sort popover is opened by a direct call, and the pause lets it appear before the
        // check.
        list->showSortPopover();
        context.waitUntil([] { return false; }, 400);
    }
    Gallery::expectText(&window, QStringLiteral("价格最低"), QStringLiteral("the sort choices"));
});

LANQI_GALLERY_ENTRY("mall_list_size_picker", [](Window &window, const GalleryContext &context) {
    if (MallFilterResultListViewController *list = mallList(window, context, {{"categoryID", "1"}, {"navTitle", "护肤"}})) {
        // A product with several sizes in stock opens the picker; one with a single size would be
        // added to the sandbox's cart at once, and the next height's picture would start from it.
        const QStringList severalSizes{QStringLiteral("3001"), QStringLiteral("3003"), QStringLiteral("3005"),
                                       QStringLiteral("3007")};
        // Taps only the first row whose product id is in the list of ids with several sizes; the
        // break keeps a second product from being tapped.
        for (int row = 0; row < list->products().size(); ++row) {
            if (!severalSizes.contains(list->productAtRow(row).product_id())) continue;
            list->productBtn_clicked(row);
            break;
        }
        // Waits for the picker itself, since a tap on a product opens it only after the screen has
        // handled the click.
        context.waitUntil([list] { return list->sizePicker() != nullptr; });
        context.waitUntil([] { return false; }, 500);
    }
});

LANQI_GALLERY_ENTRY("mall_list_tags", [](Window &window, const GalleryContext &context) {
    if (MallFilterResultListViewController *list = mallList(window, context, {{"categoryID", "1"}, {"navTitle", "护肤"}})) {
        // Builds the two filter items the way a brand and a price choice would arrive: a type, an
        // id and a display name each.
        FilterItemData brand;
        brand.setFilterType(QStringLiteral("brands"));
        brand.setItemID(QStringLiteral("102"));
        brand.setName(QStringLiteral("花间集"));
        FilterItemData price;
        price.setFilterType(QStringLiteral("price"));
        price.setItemID(QStringLiteral("2"));
        price.setName(QStringLiteral("50-99"));
        // The category and function selections are passed back unchanged, so only the brand and
        // the price band differ from what the list already shows.
        list->reloadMallListWithBrandItem(brand, list->selectedCategoryItem(), list->selectedFunctionItem(), price);
        // The reload starts a new list request, so the same two-part wait as in mallList is
        // repeated.
        context.waitUntil([list] { return !list->isGetListRequesting() && list->g_loadingViewRetainCount() == 0; });
        context.waitUntil([] { return false; }, 900);
    }
    Gallery::expectText(&window, QStringLiteral("花间集"), QStringLiteral("the brand tag"));
});

LANQI_GALLERY_ENTRY("mall_list_empty", [](Window &window, const GalleryContext &context) {
    // The search key matches no product, so the list lands in its empty state and shows its note.
    mallList(window, context, {{"searchKey", "没有这样的商品"}, {"navTitle", "搜索结果"}});
    Gallery::expectText(&window, QStringLiteral("没有相关商品"), QStringLiteral("the note of no goods"));
});

namespace {

// The list pulled down by its refresh header's three states: pulling, past the mark, refreshing.
void pulledMallList(Window &window, const GalleryContext &context, EGOPullRefreshState state, qreal pulled) {
    MallFilterResultListViewController *list = mallList(window, context, {{"categoryID", "1"}, {"navTitle", "护肤"}});
    if (!list || !list->refreshHeaderView() || !list->listTableView()) return;
    TableView *table = list->listTableView();
    // The header's state is set directly instead of being reached by dragging, so each picture
    // shows exactly one of the three states.
    list->refreshHeaderView()->setState(state);
    // Only the loading state also gets a top inset of the pulled height, which keeps room for the
    // header while it refreshes. The other two states show the header only through the negative
    // offset.
    if (state == EGOOPullRefreshLoading) table->setContentInset(QMarginsF(0, pulled, 0, 0));
    // A negative offset reveals the header above the first row: pulled = 75 shows 75 of it.
    table->setContentOffset(QPointF(0, -pulled));
    context.waitUntil([] { return false; }, 300);
}

}  // namespace

LANQI_GALLERY_ENTRY("mall_list_pulling", [](Window &window, const GalleryContext &context) {
    // Normal state at a pull of 50 shows the pull note.
    pulledMallList(window, context, EGOOPullRefreshNormal, 50);
    Gallery::expectText(&window, QStringLiteral("下拉可以刷新"), QStringLiteral("the pull note"));
});

LANQI_GALLERY_ENTRY("mall_list_pulled_past", [](Window &window, const GalleryContext &context) {
    // Pulling state at a pull of 75 shows the release note.
    pulledMallList(window, context, EGOOPullRefreshPulling, 75);
    Gallery::expectText(&window, QStringLiteral("松开可以加载"), QStringLiteral("the release note"));
});

LANQI_GALLERY_ENTRY("mall_list_refreshing", [](Window &window, const GalleryContext &context) {
    // Loading state at 75, with the inset from pulledMallList, shows the loading note.
    pulledMallList(window, context, EGOOPullRefreshLoading, 75);
    Gallery::expectText(&window, QStringLiteral("美丽绽放中"), QStringLiteral("the loading note"));
});

LANQI_GALLERY_ENTRY("mall_store", [](Window &window, const GalleryContext &context) {
    // The registry values carry a nested map with the label and brand id 102; this screen is
    // pushed and waited on through mallList like any list.
    mallList(window, context, {{"parms", QVariantMap{{"label", "huajianji"}, {"brand_id", "102"}}}},
             QStringLiteral("FlagshipStoreViewController"));
});

LANQI_GALLERY_ENTRY("mall_all_brands", [](Window &window, const GalleryContext &context) {
    LanQi_MarketPlaceViewController *mall = mallTab(window, context);
    if (!mall) return;
    // The all-brands screen is reached by posting this notification rather than by a direct call.
    // The wait below then looks for a DealsBrandFilterViewController on top of the mall's stack.
    NotificationCenter::defaultCenter().post(QStringLiteral("kAllFlagshipTouchNotitfication"), 4);
    context.waitUntil([mall] {
        auto *brands = dynamic_cast<DealsBrandFilterViewController *>(mall->navigationController()->topViewController());
        // The screen counts as ready only once its index keys are filled, not as soon as it is
        // pushed.
        return brands && !brands->allKeys().isEmpty();
    });
    context.waitUntil([] { return false; }, 300);
    Gallery::expectText(&window, QStringLiteral("花间集"), QStringLiteral("a brand row"));
});
