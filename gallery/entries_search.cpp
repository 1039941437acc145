// Gallery entries of the search: result lists (loaded, further pages, empty, sorting, picturesSearch
// off), a side panel while the shopper types, and the keyword screen's tabs and suggestions.
#include "Gallery.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/ShellHooks.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/UserDefaults.h"
#include "search/LQSearchListViewController.h"
#include "search/LQSearchViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/BaseSearchViewController.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SidePanelController.h"
#include "ui/TextField.h"

namespace {

// The condition given to waitUntil never holds, so the call returns only when its limit of ms runs
// out; it serves as a fixed pause that lets pending layout, animation and drawing finish before
// the picture is taken.
void pauseSearch(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

// The shop started, the home loaded; tab 0's navigation.
NavigationController *homeTab(Window &window, const GalleryContext &context, VedUrEroVuzoziva **appOut = nullptr) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // The two checks are joined with && so the loading counter is read only once the home screen
    // exists; the wait ends when the home has drawn and its loading view is gone.
    context.waitUntil([app] { return Gallery::homeScreen(app) && Gallery::homeScreen(app)->g_loadingViewRetainCount() == 0; });
    // Alerts raised while the shop starts are dismissed with button 0, so they do not cover the
    // screen being pictured.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // appOut is optional; only callers that also need the deck pass it.
    if (appOut) *appOut = app;
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    // A missing app or tab controller gives a null navigation, and every caller returns early on
    // null.
    return tabs ? tabs->navigationControllerAt(0) : nullptr;
}

// tag goes to the list as its "tag" value (the coupon entry passes 2), and picturesSearch false
// sets up the state in which the list shows rows without pictures.
LQSearchListViewController *results(Window &window, const GalleryContext &context, const QString &word, int tag = 1,
                                    bool picturesSearch = true) {
    NavigationController *nav = homeTab(window, context);
    if (!nav) return nullptr;
    if (!picturesSearch) {
        // All three settings are made before the list is created and pushed, so its first load
        // already meets an emptied image cache, "picopen" set to "0" and a cellular network
        // status.
        LQNetworking::ImageMemoryCache::clear();  // what the home showed is not cached
        UserDefaults::standard().setValue("picopen", QStringLiteral("0"));
        NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    }
    auto *list = dynamic_cast<LQSearchListViewController *>(
        ScreenRegistry::make(QStringLiteral("LQSearchListViewController"), {{"keyWords", word}, {"tag", tag}}));
    if (!list) return nullptr;
    // Pushed without animation, so the wait below starts on a screen that is already in place.
    nav->pushViewController(list, false);
    // The list has drawn its answer once no search request is running and its loading view has
    // been released; the 900 ms after that give the rows time to draw.
    context.waitUntil([list] { return !list->isSearchRequesting() && list->g_loadingViewRetainCount() == 0; });
    pauseSearch(context, 900);
    return list;
}

// The base panel over tab 0, opened, the history given, the bar being edited.
BaseSearchViewController *editingPanel(Window &window, const GalleryContext &context, const QString &history) {
    VedUrEroVuzoziva *app = nullptr;
    NavigationController *nav = homeTab(window, context, &app);
    SidePanelController *deck = app ? app->deckController() : nullptr;
    if (!nav || !deck) return nullptr;
    // The history is a comma-separated string and is stored before the panel is made, so the panel
    // can find it.
    UserDefaults::standard().setValue(QStringLiteral("searchHistory"), history);
    auto *panel = new BaseSearchViewController;
    // The panel's parent is the root screen of tab 0; value(0) gives null on an empty stack
    // instead of failing.
    panel->setParentController(nav->viewControllers().value(0));
    deck->setRightController(panel);
    deck->setRightLedge(40);
    deck->setEnabled(true);
    // The panel becomes the deck's right side with a ledge of 40 and is opened without animation;
    // the deck must be enabled first, or opening it has no effect.
    deck->openRight(false);
    pauseSearch(context, 300);
    // The pause before this lets the panel finish opening; focusing the bar puts it into editing,
    // which is the state the panel entries picture.
    panel->searchBar()->becomeFirstResponder();
    pauseSearch(context, 300);
    return panel;
}

LQSearchViewController *keywordScreen(Window &window, const GalleryContext &context) {
    NavigationController *nav = homeTab(window, context);
    if (!nav) return nullptr;
    // Three history words are stored before the keyword screen opens, and the history entry later
    // expects the first of them.
    UserDefaults::standard().setValue(QStringLiteral("searchHistory"), QStringLiteral("补水面膜,口红,防晒霜"));
    Go2PageUtility::go2SearchViewController(nav->viewControllers().value(0));
    pauseSearch(context, 100);
    // The keyword screen is expected on top of tab 0's stack after the short pause; anything else
    // gives null and the waits are skipped.
    auto *screen = dynamic_cast<LQSearchViewController *>(nav->topViewController());
    // Both categories and brands must be filled before the picture, since the screen's tabs show
    // them.
    if (screen) context.waitUntil([screen] { return !screen->categories().isEmpty() && !screen->brands().isEmpty(); });
    pauseSearch(context, 600);
    return screen;
}

}  // namespace

namespace {
// Fails the picture unless product rows of the list show.
void expectResultRows(Window &window, LQSearchListViewController *list) {
    // A null list gives a null table, which the check below turns into a failure.
    TableView *table = list ? list->m_customview()->m_tableview() : nullptr;
    // Short-circuit order matters: rows are counted only if a section exists, and the first cell
    // is looked up only if there is a row; the cell must also be in sight of the window.
    if (!table || table->numberOfSections() == 0 || table->numberOfRowsInSection(0) == 0 ||
        !Gallery::inSight(table->cellForRowAtIndexPath(IndexPath{0, 0}), &window))
        Gallery::fail(QStringLiteral("no result rows on screen"));
}
}  // namespace

LANQI_GALLERY_ENTRY("search_results", [](Window &window, const GalleryContext &context) {
    expectResultRows(window, results(window, context, QStringLiteral("面膜")));
});

// A word found more often than a page of twenty holds: scrolled to the end, the second page has come.
LANQI_GALLERY_ENTRY("search_results_paged", [](Window &window, const GalleryContext &context) {
    LQSearchListViewController *list = results(window, context, QStringLiteral("水"));
    if (!list) return;
    TableView *table = list->m_customview()->m_tableview();
    // The row count of the first page, read before scrolling; a table without sections counts as
    // 0.
    const int firstPage = table->numberOfSections() ? table->numberOfRowsInSection(0) : 0;
    // Bringing the last row to the bottom of the view is what starts the next page's request; with
    // no rows nothing is scrolled and the wait below runs out.
    if (firstPage > 0) table->scrollToRowAtIndexPath(IndexPath{0, firstPage - 1}, TableView::ScrollPosition::Bottom, false);
    // The second page has arrived once the page counter reads 2 and no request is still running.
    context.waitUntil([list] { return list->m_int_currpage() == 2 && !list->isSearchRequesting(); });
    const int rows = table->numberOfSections() ? table->numberOfRowsInSection(0) : 0;
    // Both conditions are needed: with a first page of 20 rows, a page counter at 2 still fails
    // unless the table now holds more than 20 rows.
    if (list->m_int_currpage() != 2 || rows <= firstPage) {
        Gallery::fail(QStringLiteral("the second page of results did not come"));
        return;
    }
    // The new last row is brought into view; with 40 rows it is row 39 of section 0.
    table->scrollToRowAtIndexPath(IndexPath{0, rows - 1}, TableView::ScrollPosition::Bottom, false);
    pauseSearch(context, 900);
    // The last row's cell must lie in the window after the pause, proving the second page's rows
    // are drawn.
    if (!Gallery::inSight(table->cellForRowAtIndexPath(IndexPath{0, rows - 1}), &window))
        Gallery::fail(QStringLiteral("the second page's last row is not on screen"));
});

LANQI_GALLERY_ENTRY("search_results_empty", [](Window &window, const GalleryContext &context) {
    results(window, context, QStringLiteral("指甲油"));
    // The expected note quotes the searched word, so the word passed to results must match the one
    // inside the expected text.
    Gallery::expectText(&window, QStringLiteral("抱歉，没有找到和\"指甲油\"相关的产品"), QStringLiteral("the note of no results"));
});

LANQI_GALLERY_ENTRY("search_results_coupon", [](Window &window, const GalleryContext &context) {
    // Tag 2 with the word "15"; the entry then expects the title of a coupon's product list rather
    // than search rows.
    results(window, context, QStringLiteral("15"), 2);
    Gallery::expectText(&window, QStringLiteral("商品列表"), QStringLiteral("the coupon's product list"));
});

LANQI_GALLERY_ENTRY("search_results_sorting", [](Window &window, const GalleryContext &context) {
    if (LQSearchListViewController *list = results(window, context, QStringLiteral("面膜"))) {
        // The popover is opened directly, as its button would open it, and is given 600 ms to
        // appear.
        list->showSortPopover();
        pauseSearch(context, 600);
    }
    // The text check stands outside the if, so a missing list also fails, because the sort choices
    // are absent.
    Gallery::expectText(&window, QStringLiteral("价格最低"), QStringLiteral("the sort choices"));
});

LANQI_GALLERY_ENTRY("search_results_pictures_off", [](Window &window, const GalleryContext &context) {
    // No text is checked; the entry only pictures the list as it appears with pictures off.
    results(window, context, QStringLiteral("精华"), 1, false);
});

LANQI_GALLERY_ENTRY("search_panel_history", [](Window &window, const GalleryContext &context) {
    // Six history words are given, more than the other panel entries use, and the third one must
    // show.
    editingPanel(window, context, QStringLiteral("补水面膜,口红,防晒霜,面霜,眼霜,卸妆油"));
    Gallery::expectText(&window, QStringLiteral("防晒霜"), QStringLiteral("the search history"));
});

LANQI_GALLERY_ENTRY("search_panel_suggestions", [](Window &window, const GalleryContext &context) {
    BaseSearchViewController *panel = editingPanel(window, context, QStringLiteral("补水面膜,口红"));
    if (!panel) return;
    // One character is typed, and the entry then waits until the panel's suggestion list holds at
    // least one entry.
    panel->searchBar()->typeText(QStringLiteral("面"));
    context.waitUntil([panel] { return !panel->searchSuggestionArray().isEmpty(); });
    pauseSearch(context, 600);
    Gallery::expectText(&window, QStringLiteral("面膜"), QStringLiteral("the suggestions"));
});

LANQI_GALLERY_ENTRY("search_panel_blank", [](Window &window, const GalleryContext &context) {
    BaseSearchViewController *panel = editingPanel(window, context, QStringLiteral("补水面膜,口红"));
    if (!panel) return;
    // The search is pressed while the bar is still empty, which must bring up the note that the
    // search may not be blank.
    panel->searchBar()->pressSearch();
    pauseSearch(context, 500);
    Gallery::expectText(&window, QStringLiteral("搜索内容不能为空"), QStringLiteral("the blank search's note"));
});

LANQI_GALLERY_ENTRY("search_screen_categories", [](Window &window, const GalleryContext &context) {
    // The keyword screen's first tab is pictured as it opens; nothing else is checked.
    keywordScreen(window, context);
});

LANQI_GALLERY_ENTRY("search_screen_brands", [](Window &window, const GalleryContext &context) {
    if (LQSearchViewController *screen = keywordScreen(window, context)) {
        // tabchange is given the screen's button at index 2, as a tap on that button would give
        // it.
        screen->tabchange(screen->hotSearchButton(2));
        pauseSearch(context, 300);
    }
});

LANQI_GALLERY_ENTRY("search_screen_functions", [](Window &window, const GalleryContext &context) {
    if (LQSearchViewController *screen = keywordScreen(window, context)) {
        screen->tabchange(screen->hotSearchButton(3));
        pauseSearch(context, 300);
    }
});

LANQI_GALLERY_ENTRY("search_screen_history", [](Window &window, const GalleryContext &context) {
    if (LQSearchViewController *screen = keywordScreen(window, context)) {
        // Focusing the bar shows the history stored by keywordScreen, whose first word is checked
        // below.
        screen->searchBar()->becomeFirstResponder();
        pauseSearch(context, 600);
    }
    Gallery::expectText(&window, QStringLiteral("补水面膜"), QStringLiteral("the search history"));
});

LANQI_GALLERY_ENTRY("search_screen_typing", [](Window &window, const GalleryContext &context) {
    if (LQSearchViewController *screen = keywordScreen(window, context)) {
        screen->searchBar()->becomeFirstResponder();
        pauseSearch(context, 300);
        screen->searchBar()->typeText(QStringLiteral("面"));
        // Here the screen's own flag for showing suggestions is waited on, not a suggestion list.
        context.waitUntil([screen] { return screen->showSearchSuggestionArray(); });
        pauseSearch(context, 600);
    }
    Gallery::expectText(&window, QStringLiteral("面膜"), QStringLiteral("the suggestions"));
});
