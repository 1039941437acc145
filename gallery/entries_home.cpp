// Gallery entry of the home tab: today's deals loaded from the sandbox.
#include "Gallery.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Settings.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

LANQI_GALLERY_ENTRY("home_deals", [](Window &window, const GalleryContext &context) {
    HomeScreens::registerScreens();
    if (!context.apiBase.isEmpty())
        Settings::current().setOverride(Settings::ApiBase, context.apiBase.toString());
    auto *app = new VedUrEroVuzoziva(&window, &window);
    app->applicationDidFinishLaunchingWithOptions({});
    context.waitUntil([app] {
        DuzIvUduvAdivizerev *tabs = app->mviewController();
        NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
        auto *home = nav ? dynamic_cast<LanQiLimitBuyViewController *>(nav->viewControllers().value(0)) : nullptr;
        return home && home->isRequestSuccess() && !home->isRequestingHome();
    });
    context.waitUntil([] { return false; }, 800);  // pictures fade in
});
