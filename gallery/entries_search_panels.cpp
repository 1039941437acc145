// Gallery entries of the two side panels on the launched shop: the deals panel's pages, typing in
// it and a blank search, and the mall panel's pages.
#include "Gallery.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/UserDefaults.h"
#include "search/DealsSearchViewController.h"
#include "search/MallSearchViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SidePanelController.h"
#include "ui/TableView.h"

namespace {

// A condition that never holds makes this a fixed pause of ms.
void pausePanels(const GalleryContext &context, int ms) { context.waitUntil([] { return false; }, ms); }

VedUrEroVuzoziva *shopForPanels(Window &window, const GalleryContext &context) {
    // The same start as the search entries: shop launched, home drawn with no loading view,
    // startup alerts dismissed.
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    context.waitUntil([app] { return Gallery::homeScreen(app) && Gallery::homeScreen(app)->g_loadingViewRetainCount() == 0; });
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    return app;
}

// The home's search button pressed: the deals panel open and filled, on the given page.
DealsSearchViewController *dealsPanelShown(Window &window, const GalleryContext &context, int page) {
    VedUrEroVuzoziva *app = shopForPanels(window, context);
    SidePanelController *deck = app ? app->deckController() : nullptr;
    if (!deck) return nullptr;
    // Toggling the right side without animation opens the panel the home's search button opens;
    // its controller is read back from the deck.
    deck->toggleRight(false);
    auto *panel = dynamic_cast<DealsSearchViewController *>(deck->rightController());
    if (!panel) return nullptr;
    // tabController is checked first, because it may still be null while the panel loads; the
    // category list must be filled and the loading view gone.
    context.waitUntil([panel] {
        return panel->tabController() && !panel->tabController()->categoryCtrl()->filterCatetories().isEmpty() &&
               panel->g_loadingViewRetainCount() == 0;
    });
    // Page 0 is the tab already shown, so only higher pages are chosen, through the tab bar's own
    // click handler.
    if (page > 0) panel->tabController()->filterTabBar()->itemClickedWithIndex(page);
    pausePanels(context, 400);
    return panel;
}

MallSearchViewController *mallPanelShown(Window &window, const GalleryContext &context, int page) {
    VedUrEroVuzoziva *app = shopForPanels(window, context);
    DuzIvUduvAdivizerev *tabs = app ? app->mviewController() : nullptr;
    SidePanelController *deck = app ? app->deckController() : nullptr;
    if (!tabs || !deck) return nullptr;
    // Both events are sent, TouchDown then TouchUpInside, as a finger's tap produces them, to
    // switch to tab 1.
    tabs->tabBar()->buttons()[1]->sendActionsForControlEvents(ControlEvent::TouchDown);
    tabs->tabBar()->buttons()[1]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    pausePanels(context, 300);
    // The mall's own search button.
    ViewController *mall = tabs->navigationControllerAt(1)->viewControllers().value(0);
    // qobject_cast yields null when the right bar view is not a Button, and the function then
    // returns null.
    auto *search = mall ? qobject_cast<Button *>(mall->navigationItem()->rightBarView()) : nullptr;
    if (!search) return nullptr;
    search->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The button opens the deck's right side; the panel is read only once the deck reports it
    // open.
    context.waitUntil([deck] { return deck->isRightOpen(); });
    auto *panel = dynamic_cast<MallSearchViewController *>(deck->rightController());
    if (!panel) return nullptr;
    context.waitUntil([panel] {
        LQMallSearchTabBarController *t = panel->tabController();
        // All three lists (brand keys, categories, functions) must be filled, because the mall
        // panel's tabs show each of them.
        return t && !t->brandCtrl()->allKeys().isEmpty() && !t->categoryCtrl()->filterCatetories().isEmpty() &&
               !t->functionCtrl()->allFunctions().isEmpty() && panel->g_loadingViewRetainCount() == 0;
    });
    if (page > 0) panel->tabController()->filterTabBar()->itemClickedWithIndex(page);
    pausePanels(context, 400);
    return panel;
}

}  // namespace

LANQI_GALLERY_ENTRY("deals_panel_brands", [](Window &window, const GalleryContext &context) {
    dealsPanelShown(window, context, 0);
    Gallery::expectText(&window, QStringLiteral("热门品牌"), QStringLiteral("the popular brands"));
});

LANQI_GALLERY_ENTRY("deals_panel_categories", [](Window &window, const GalleryContext &context) {
    if (DealsSearchViewController *panel = dealsPanelShown(window, context, 1)) {
        // The section button's handler is called directly with 1000, as the button's tap would
        // call it, and the opened section is given 300 ms to draw.
        panel->tabController()->categoryCtrl()->sectionBtn_clicked(1000);
        pausePanels(context, 300);
    }
    Gallery::expectText(&window, QStringLiteral("爽肤水"), QStringLiteral("the opened category's kinds"));
});

LANQI_GALLERY_ENTRY("deals_panel_functions", [](Window &window, const GalleryContext &context) {
    dealsPanelShown(window, context, 2);
    Gallery::expectText(&window, QStringLiteral("补水保湿"), QStringLiteral("the functions"));
});

LANQI_GALLERY_ENTRY("deals_panel_typing", [](Window &window, const GalleryContext &context) {
    // History is stored before the panel is shown, so it is in place when the bar takes focus.
    UserDefaults::standard().setValue(QStringLiteral("searchHistory"), QStringLiteral("补水面膜,口红,防晒霜"));
    if (DealsSearchViewController *panel = dealsPanelShown(window, context, 0)) {
        panel->searchBar()->becomeFirstResponder();
        pausePanels(context, 300);
        // A longer word than the search panel's entry types, so the two pictures differ.
        panel->searchBar()->typeText(QStringLiteral("面霜"));
        // The wait ends once at least one suggestion has come back for the typed word.
        context.waitUntil([panel] { return !panel->searchSuggestionArray().isEmpty(); });
        pausePanels(context, 600);
    }
    Gallery::expectText(&window, QStringLiteral("面霜"), QStringLiteral("the suggestions"));
});

LANQI_GALLERY_ENTRY("deals_panel_blank_search", [](Window &window, const GalleryContext &context) {
    UserDefaults::standard().setValue(QStringLiteral("searchHistory"), QStringLiteral("补水面膜,口红,防晒霜"));
    if (DealsSearchViewController *panel = dealsPanelShown(window, context, 0)) {
        panel->searchBar()->becomeFirstResponder();
        pausePanels(context, 300);
        // Search is pressed with an empty bar, which must bring up the blank-search note.
        panel->searchBar()->pressSearch();
        pausePanels(context, 500);
    }
    Gallery::expectText(&window, QStringLiteral("搜索内容不能为空"), QStringLiteral("the blank search's note"));
});

LANQI_GALLERY_ENTRY("mall_panel_brands", [](Window &window, const GalleryContext &context) {
    mallPanelShown(window, context, 0);
    Gallery::expectText(&window, QStringLiteral("热门品牌"), QStringLiteral("the popular brands"));
});

LANQI_GALLERY_ENTRY("mall_panel_categories", [](Window &window, const GalleryContext &context) {
    if (MallSearchViewController *panel = mallPanelShown(window, context, 1)) {
        // The mall's category panel gets 1001 where the deals panel gets 1000; each value is
        // passed as its own button would pass it.
        panel->tabController()->categoryCtrl()->sectionBtn_clicked(1001);
        pausePanels(context, 300);
    }
    Gallery::expectText(&window, QStringLiteral("面部护理"), QStringLiteral("the categories"));
});

LANQI_GALLERY_ENTRY("mall_panel_functions", [](Window &window, const GalleryContext &context) {
    mallPanelShown(window, context, 2);
    Gallery::expectText(&window, QStringLiteral("补水保湿"), QStringLiteral("the functions"));
});
