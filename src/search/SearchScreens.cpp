/*
 * Registers with ScreenRegistry a factory for each search screen, keyed by the screen's class
 * name, then lets MallFilterScreens register the filter screens. Each factory receives a
 * QVariantMap of values, but only the search list screen reads it; the other screens are built
 * with no arguments.
 */
#include "search/SearchScreens.h"

#include "search/DealsSearchViewController.h"
#include "search/LQSearchListViewController.h"
#include "search/LQSearchViewController.h"
#include "search/MallFilterScreens.h"
#include "search/MallSearchViewController.h"
#include "shell/ScreenRegistry.h"

namespace SearchScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQSearchListViewController"), [](const QVariantMap &values) {
        // An absent tag falls back to 1. A tag that is present but not a number becomes 0 through
        // toInt, not 1.
        const QVariant tag = values.value(QStringLiteral("tag"));
        return new LQSearchListViewController(values.value(QStringLiteral("keyWords")).toString(),
                                              tag.isValid() ? tag.toInt() : 1);
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQSearchViewController"),
                                   [](const QVariantMap &) { return new LQSearchViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("DealsSearchViewController"),
                                   [](const QVariantMap &) { return new DealsSearchViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("MallSearchViewController"),
                                   [](const QVariantMap &) { return new MallSearchViewController; });
    MallFilterScreens::registerScreens();
}

}  // namespace SearchScreens
