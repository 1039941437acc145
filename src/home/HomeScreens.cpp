/*
 * Registers six home-tab screens by name with the shell's screen registry, each with a factory
 * that builds a new screen from a map of values. Factories read their values by fixed keys. An
 * absent key gives QVariant's default, which converts to an empty text, 0 or false. The two
 * advertisement pages get their address through a setter after construction rather than as a
 * constructor argument.
 */
#include "home/HomeScreens.h"

#include "home/LQAdPageViewControllers.h"
#include "home/LanQiActivityDetialViewController.h"
#include "home/LanQiForeActivityViewController.h"
#include "home/LanQiLimitBuyViewController.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "shell/ScreenRegistry.h"

namespace HomeScreens {

void registerScreens() {
    // The limited-buy screen takes no values, so its map is ignored.
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiLimitBuyViewController"),
        [](const QVariantMap &) { return new LanQiLimitBuyViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiPeriodSaleViewController"),
                                   [](const QVariantMap &values) {
                                       // A missing type reads as 0 and a missing label as an empty
                                       // text.
                                       return new LanQiPeriodSaleViewController(
                                           values.value(QStringLiteral("type")).toInt(),
                                           values.value(QStringLiteral("label")).toString());
                                   });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiForeActivityViewController"),
                                   [](const QVariantMap &values) {
                                       // The key is matched case-sensitively, capital H included,
                                       // so callers must spell it exactly.
                                       return new LanQiForeActivityViewController(
                                           values.value(QStringLiteral("Hotkeys")).toString());
                                   });
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiActivityDetialViewController"), [](const QVariantMap &values) {
            // A missing isActivityListEmpty reads as false.
            return new LanQiActivityDetialViewController(
                values.value(QStringLiteral("content")).toString(),
                values.value(QStringLiteral("image")).toString(),
                values.value(QStringLiteral("isActivityListEmpty")).toBool());
        });
    ScreenRegistry::registerScreen(
        QStringLiteral("LQAdTypeImgUrlViewController"), [](const QVariantMap &values) {
            // The page reads its address only when its view loads, so it is set here, before the
            // page is shown.
            auto *page = new LQAdTypeImgUrlViewController;
            page->setUrlString(values.value(QStringLiteral("urlString")).toString());
            return page;
        });
    ScreenRegistry::registerScreen(
        QStringLiteral("LQAdImageViewController"), [](const QVariantMap &values) {
            // As with the web page, the picture address must be set before the view loads.
            auto *page = new LQAdImageViewController;
            page->setImageUrlPath(values.value(QStringLiteral("imageUrlPath")).toString());
            return page;
        });
}

}  // namespace HomeScreens
