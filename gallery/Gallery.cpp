#include "Gallery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "account/AccountScreens.h"
#include "checkout/CheckoutScreens.h"
#include "home/HomeScreens.h"
#include "home/LanQiLimitBuyViewController.h"
#include "orders/OrderScreens.h"
#include "mall/MallScreens.h"
#include "search/SearchScreens.h"
#include "lottery/LotteryScreens.h"
#include "brandsales/BrandSaleScreens.h"
#include "share/ShareScreens.h"
#include "settings/SettingsScreens.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "products/ProductScreens.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

namespace {
QList<GalleryEntry> &registry() {
    static QList<GalleryEntry> entries;
    return entries;
}
}  // namespace

bool Gallery::add(const GalleryEntry &entry) {
    registry().append(entry);
    return true;
}

QList<GalleryEntry> Gallery::entries() { return registry(); }

bool GalleryContext::waitUntil(const std::function<bool()> &pred, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

VedUrEroVuzoziva *Gallery::launchShop(Window &window, const QString &apiBase) {
    HomeScreens::registerScreens();
    ProductScreens::registerScreens();
    CheckoutScreens::registerScreens();
    AccountScreens::registerScreens();
    OrderScreens::registerScreens();
    MallScreens::registerScreens();
    SearchScreens::registerScreens();
    LotteryScreens::registerScreens();
    BrandSaleScreens::registerScreens();
    ShareScreens::registerScreens();
    SettingsScreens::registerScreens();
    if (!apiBase.isEmpty())
        Settings::current().setOverride(Settings::ApiBase, apiBase);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("kVersion", QStringLiteral("2.0"));
    defaults.setValue("firststart", QStringLiteral("1"));
    auto *app = new VedUrEroVuzoziva(&window, &window);
    app->setBundleVersion(QStringLiteral("2.0"));
    app->applicationDidFinishLaunchingWithOptions({});
    app->showFrontCoverEnd();
    return app;
}

LanQiLimitBuyViewController *Gallery::homeScreen(VedUrEroVuzoziva *app) {
    DuzIvUduvAdivizerev *tabs = app->mviewController();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    return nav ? dynamic_cast<LanQiLimitBuyViewController *>(nav->viewControllers().value(0))
               : nullptr;
}
