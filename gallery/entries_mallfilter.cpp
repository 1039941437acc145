// Gallery entries of the mall list filter: its pages in their states.
#include <QJsonArray>
#include <QJsonObject>

#include "Gallery.h"
#include "api/FilterDataManager.h"
#include "search/LQMallListFilterViewController.h"
#include "search/LQScreeningConditionViewController.h"
#include "search/LanQi_ClassifyBrowseViewController.h"
#include "platform/NotificationCenter.h"
#include "views/MallFilterFile.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/MallListFilterPages.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Color.h"
#include "ui/ViewController.h"

namespace {

// The chooser pushed over the mall tab, as a list's title opens it, with the segment chosen.
LanQi_ClassifyBrowseViewController *classifyBrowse(Window &window, const GalleryContext &context, int segment) {
    // Starts the shop and selects tab 1, the same start as the mall tab, before the chooser is
    // opened from the top of that stack.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    if (!tabs) return nullptr;
    tabs->setSelectedIndex(1);
    NavigationController *nav = tabs->navigationControllerAt(1);
    if (!nav) return nullptr;
    Go2PageUtility::go2ClassifyBrowseViewController(nav->topViewController(), 1, true);
    // The chooser must now be on top of the stack; if the utility pushed nothing or something
    // else, the cast gives null and the entry skips its action.
    auto *chooser = dynamic_cast<LanQi_ClassifyBrowseViewController *>(nav->topViewController());
    if (!chooser) return nullptr;
    // The category table is the one shown first, so its visibility marks the chooser as ready.
    context.waitUntil([chooser] { return chooser->categoryTable()->isVisible(); });
    // Segment 0 keeps the categories. Segment 1 switches to the brand table and any other segment
    // to the function table, so segment 2 waits for functionTable to become visible.
    if (segment > 0) {
        chooser->LSSegmentControlleClicked(chooser->segmentedControl(), segment);
        TableView *table = segment == 1 ? chooser->brandTable() : chooser->functionTable();
        context.waitUntil([table] { return table->isVisible(); });
    }
    context.waitUntil([] { return false; }, 400);
    return chooser;
}

// The filter screen as the mall's whole list opens it (no origin ids, a brand and a price band
// applied before), showing the tab of that index.
LQMallListFilterViewController *mallListFilter(Window &window, const GalleryContext &context, int tab) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    if (!tabs) return nullptr;
    tabs->setSelectedIndex(1);
    // Turns id and name pairs into the JSON array shape the filter data uses. Names are decoded as
    // UTF-8 because the literals hold Chinese text.
    auto facet = [](const QList<QPair<const char *, const char *>> &entries) {
        QJsonArray out;
        for (const auto &entry : entries) out.append(QJsonObject{{"id", entry.first}, {"name", QString::fromUtf8(entry.second)}});
        return out;
    };
    // The mall's brands with the index letters the brand page groups them by.
    QJsonArray brands;
    const struct {
        const char *id, *name, *index;
    } kBrands[] = {{"108", "晨露", "C"}, {"102", "花间集", "H"}, {"112", "兰芷", "L"}, {"107", "木兰", "M"},
                   {"104", "青黛", "Q"}, {"106", "清研", "Q"}, {"109", "若兰", "R"}, {"101", "水漾", "S"},
                   {"111", "素颜", "S"}, {"103", "雪肌坊", "X"}, {"110", "悦颜", "Y"}, {"105", "玉容堂", "Y"}};
    for (const auto &brand : kBrands)
        brands.append(QJsonObject{{"id", brand.id}, {"name", QString::fromUtf8(brand.name)}, {"index", brand.index}});
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // Seeds the shared filter store with brands, categories and functions before the screen opens.
    store.setFilterData(QJsonObject{{"brand", brands},
                                    {"category", facet({{"12", "爽肤水"}, {"13", "面霜"}, {"15", "面膜"}})},
                                    {"function", facet({{"1", "补水保湿"}, {"2", "美白"}, {"4", "抗皱"}})}});
    // The last brand and the price bounds 100 and 199.99 stand for a brand and a price band
    // applied earlier; the price tab's check for "100-199" relies on them.
    store.setLastMallBrandID(QString("102"));
    store.setLastMallMinPrice(QString("100"));
    store.setLastMallMaxPrice(QString("199.99"));
    const QVariantMap brand{{"filterType", "brands"}, {"itemID", "102"}, {"name", "花间集"}};
    // Only the brand item is passed; the other items and the origin are empty, as when the whole
    // list opens the filter.
    Go2PageUtility::go2MallListFilterControllerWithItems(brand, {}, {}, {}, QString(), nullptr);
    // The filter comes up as a modal navigation controller over the window's root. If nothing is
    // presented there, the entry stops with null.
    auto *nav = qobject_cast<NavigationController *>(window.rootViewController()->modalViewController());
    if (!nav) return nullptr;
    auto *screen = dynamic_cast<LQMallListFilterViewController *>(nav->topViewController());
    if (!screen) return nullptr;
    // The brand page is taken once the shop's answer has filled it, not from the store's copy.
    context.waitUntil([screen] {
        // The brand page and the product action are looked up again on every check, because either
        // may not exist yet.
        LQMallListFilterBrandsController *brands = screen->tabController()->brandCtrl();
        RizidUrivProductListAction *action = screen->tabController()->mallProductListAction();
        return screen->g_loadingViewRetainCount() == 0 && brands && !brands->allKeys().isEmpty() &&
               (!action || !action->isRequesting());
    });
    if (tab > 0) {
        // A tab bar click selects pages 1 to 3; tab 0 stays on the brand page already waited for.
        screen->tabController()->filterTabBar()->itemClickedWithIndex(tab);
        // Switching tabs may start a product request, so the entry waits until it has ended, or
        // until there is no action at all.
        context.waitUntil([screen] {
            RizidUrivProductListAction *action = screen->tabController()->mallProductListAction();
            return !action || !action->isRequesting();
        });
        if (tab == 1) {
            // The first top category open.
            if (LQMallListFilterCategoriesController *page = screen->tabController()->categoryCtrl())
                page->sectionBtn_clicked(1000);
        }
    }
    context.waitUntil([] { return false; }, 500);
    return screen;
}

// The screening panel uncovered as a product list on a brand slides aside; with a chooser open
// when row is 0 or more.
void screeningPanel(Window &window, const GalleryContext &context, int row) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) != nullptr; });
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    if (!tabs) return;
    // The screening panel lives in its own navigation stack under the tab controller and must be
    // the top screen there; otherwise nothing is shown.
    auto *nav = qobject_cast<NavigationController *>(tabs->screeningNavigation());
    auto *panel = nav ? dynamic_cast<LQScreeningConditionViewController *>(nav->topViewController()) : nullptr;
    if (!panel) return;
    auto facet = [](const QList<QPair<const char *, const char *>> &entries) {
        QJsonArray out;
        for (const auto &entry : entries) out.append(QJsonObject{{"id", entry.first}, {"name", QString::fromUtf8(entry.second)}});
        return out;
    };
    // Writes the filter file the panel reads its choices from: one brand, six categories and four
    // functions.
    MallFilterFile::writeFilter(QJsonObject{
        {"brand", facet({{"102", "花间集"}})},
        {"category", facet({{"11", "洁面"}, {"12", "爽肤水"}, {"13", "面霜"}, {"14", "精华"}, {"15", "面膜"}, {"21", "口红"}})},
        {"function", facet({{"1", "补水保湿"}, {"2", "美白提亮"}, {"4", "抗皱紧致"}, {"6", "舒缓修护"}})}});
    // Tells the panel to reload as if a list for brand 102 had opened it, with no category or
    // function chosen.
    NotificationCenter::defaultCenter().post(
        "reloadTableViewforScreeningConditionDetialViewController", {},
        QVariantMap{{"brand_id", "102"}, {"typeName", "花间集"}, {"category_id", ""}, {"function_id", ""},
                    {"first", "0"}, {"keys", ""}});
    // Moves the shown tab 260 to the left, which uncovers the panel lying under it.
    if (ViewController *shown = tabs->selectedViewController()) shown->move(-260, 0);
    // Row -1 leaves the panel alone. Row 0 or more taps that row of section 0 and waits until a
    // screen is pushed over the panel; the chooser entry passes 0.
    if (row >= 0) {
        panel->didSelectRowAtIndexPath(panel->tableView(), {0, row});
        context.waitUntil([nav, panel] { return nav->topViewController() != panel; });
    }
    context.waitUntil([] { return false; }, 500);
}

}  // namespace

LANQI_GALLERY_ENTRY("mallfilter_screening_panel", [](Window &window, const GalleryContext &context) {
    screeningPanel(window, context, -1);
    Gallery::expectText(&window, QStringLiteral("设置筛选条件"), QStringLiteral("the screening panel"));
});

LANQI_GALLERY_ENTRY("mallfilter_screening_chooser", [](Window &window, const GalleryContext &context) {
    screeningPanel(window, context, 0);
    Gallery::expectText(&window, QStringLiteral("设置分类"), QStringLiteral("the chooser"));
});

LANQI_GALLERY_ENTRY("mallfilter_screen_brands", [](Window &window, const GalleryContext &context) {
    // Tab 0 is the brand page, filled from the shop's answer.
    mallListFilter(window, context, 0);
    Gallery::expectText(&window, QStringLiteral("花间集"), QStringLiteral("a brand row"));
});

LANQI_GALLERY_ENTRY("mallfilter_screen_categories", [](Window &window, const GalleryContext &context) {
    // Tab 1 with the first top category opened shows its kinds.
    mallListFilter(window, context, 1);
    Gallery::expectText(&window, QStringLiteral("爽肤水"), QStringLiteral("the opened category's kinds"));
});

// The function checked is not among the three the store was given above, so the page must show
// data beyond that copy.
LANQI_GALLERY_ENTRY("mallfilter_screen_functions", [](Window &window, const GalleryContext &context) {
    mallListFilter(window, context, 2);
    Gallery::expectText(&window, QStringLiteral("舒缓修护"), QStringLiteral("a function"));
});

LANQI_GALLERY_ENTRY("mallfilter_screen_price", [](Window &window, const GalleryContext &context) {
    // Tab 3 shows the price bands; "100-199" matches the bounds stored as the last price.
    mallListFilter(window, context, 3);
    Gallery::expectText(&window, QStringLiteral("100-199"), QStringLiteral("a price range"));
});

LANQI_GALLERY_ENTRY("mallfilter_classify_categories", [](Window &window, const GalleryContext &context) {
    // Segment 0 stays on categories and didTap(0) opens the first one; the count in parentheses
    // comes with its label.
    if (LanQi_ClassifyBrowseViewController *chooser = classifyBrowse(window, context, 0)) {
        chooser->didTap(0);
        context.waitUntil([] { return false; }, 300);
    }
    Gallery::expectText(&window, QStringLiteral("面部护理(13)"), QStringLiteral("the opened category"));
});

LANQI_GALLERY_ENTRY("mallfilter_classify_brands", [](Window &window, const GalleryContext &context) {
    // Segment 1 waits for the brand table.
    classifyBrowse(window, context, 1);
    Gallery::expectText(&window, QStringLiteral("花间集"), QStringLiteral("a brand row"));
});

LANQI_GALLERY_ENTRY("mallfilter_classify_functions", [](Window &window, const GalleryContext &context) {
    // Segment 2 waits for the function table.
    classifyBrowse(window, context, 2);
    Gallery::expectText(&window, QStringLiteral("补水保湿"), QStringLiteral("a function"));
});
