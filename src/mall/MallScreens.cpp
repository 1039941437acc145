/*
 * Registers four screen factories with ScreenRegistry, each under its class name. Every factory
 * takes the router's value map, builds the screen, tags it with the same name through
 * setClassName, then applies any optional values. The anonymous text helper turns an empty or
 * missing router string into std::nullopt, so the filter list can tell an unset filter from a
 * given one.
 */
#include "mall/MallScreens.h"

#include "mall/LQAllBrandsViewController.h"
#include "mall/LanQi_MarketPlaceViewController.h"
#include "mall/MallFilterResultListViewController.h"
#include "shell/ScreenRegistry.h"

namespace {

// A text value of the router; an empty or missing one is none.
std::optional<QString> text(const QVariantMap &values, const char *key) {
    const QString value = values.value(QString::fromLatin1(key)).toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

}  // namespace

namespace MallScreens {

void registerScreens() {
    // The router's values are ignored here. The registered name and the setClassName argument are
    // the same literal in each factory.
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_MarketPlaceViewController"), [](const QVariantMap &) {
        auto *screen = new LanQi_MarketPlaceViewController;
        ScreenRegistry::setClassName(screen, QStringLiteral("LanQi_MarketPlaceViewController"));
        // Made by the tab bar as it loads: placed at once, before anyone sees it.
        screen->placeUnseen();
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("MallFilterResultListViewController"), [](const QVariantMap &values) {
        // A filter is nullopt unless the router gave non-empty text. For example, {"brandID":
        // "12", "searchKey": ""} passes "12" for the brand and nullopt for the search key. The
        // fifth argument is always an empty QJsonValue.
        auto *screen = new MallFilterResultListViewController(text(values, "brandID"), text(values, "categoryID"),
                                                              text(values, "functionID"), text(values, "searchKey"),
                                                              QJsonValue(), text(values, "navTitle"));
        ScreenRegistry::setClassName(screen, QStringLiteral("MallFilterResultListViewController"));
        // fromTabIndex is set only when the key is present, so a missing key leaves the screen's
        // own default. A present value that is not a number becomes 0 through toInt.
        if (values.contains(QStringLiteral("fromTabIndex")))
            screen->setFromTabIndex(values.value(QStringLiteral("fromTabIndex")).toInt());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("FlagshipStoreViewController"), [](const QVariantMap &values) {
        // A "parms" value that is missing or not a map gives an empty map.
        auto *screen = new FlagshipStoreViewController(values.value(QStringLiteral("parms")).toMap());
        ScreenRegistry::setClassName(screen, QStringLiteral("FlagshipStoreViewController"));
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQAllBrandsViewController"), [](const QVariantMap &values) {
        // Without a "frame" value the screen is built at 0,0 with size 320x480.
        const QRect frame = values.value(QStringLiteral("frame"), QRect(0, 0, 320, 480)).toRect();
        auto *screen = new LQAllBrandsViewController(frame);
        ScreenRegistry::setClassName(screen, QStringLiteral("LQAllBrandsViewController"));
        // isNoramlShow defaults to true, the two brand keys default to empty text, and the title
        // falls back to the fixed default given here.
        screen->setIsNoramlShow(values.value(QStringLiteral("isNoramlShow"), true).toBool());
        screen->setBrandIDKey(values.value(QStringLiteral("brandIDKey")).toString());
        screen->setBrandNameKey(values.value(QStringLiteral("brandNameKey")).toString());
        screen->setTitle(values.value(QStringLiteral("title"), QStringLiteral("全部品牌")).toString());
        return screen;
    });
}

}  // namespace MallScreens
