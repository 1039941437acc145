/*
 * Registers three screen factories with ScreenRegistry under their class names. Each factory reads
 * its settings from the router's QVariantMap, builds the screen, stamps that same class name on it
 * and hands it back. The filter screen also turns each chosen item map into an optional
 * FilterItemData, so an item the router leaves out stays unset.
 */
#include "search/MallFilterScreens.h"

#include "search/LQMallListFilterViewController.h"
#include "search/LQScreeningConditionViewController.h"
#include "search/LanQi_ClassifyBrowseViewController.h"
#include "shell/ScreenRegistry.h"

namespace {

// A chosen item as the router carries it ({"filterType", "itemID", "name"}); none when absent.
std::optional<FilterItemData> mallFilterItemFromValue(const QVariant &value) {
    // A missing or null value gives nullopt, so the screen sees "nothing chosen" rather than an
    // item with empty fields.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // A value that is not a map converts to an empty map, which yields an item whose type and name
    // are empty strings.
    const QVariantMap map = value.toMap();
    FilterItemData item;
    item.setFilterType(map.value(QStringLiteral("filterType")).toString());
    const QVariant id = map.value(QStringLiteral("itemID"));
    // The ID is set only when present and non-null, so an absent ID stays distinct from an empty
    // one.
    if (id.isValid() && !id.isNull()) item.setItemID(id.toString());
    item.setName(map.value(QStringLiteral("name")).toString());
    return item;
}

}  // namespace

namespace MallFilterScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_ClassifyBrowseViewController"), [](const QVariantMap &values) {
        // A missing "tag" falls back to 1, and a missing "fromeList" converts to false.
        auto *screen = new LanQi_ClassifyBrowseViewController(values.value(QStringLiteral("tag"), 1).toInt(),
                                                              values.value(QStringLiteral("fromeList")).toBool());
        ScreenRegistry::setClassName(screen, QStringLiteral("LanQi_ClassifyBrowseViewController"));
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQMallListFilterViewController"), [](const QVariantMap &values) {
        auto *screen = new LQMallListFilterViewController;
        // A missing or non-object "delegate" converts to nullptr.
        screen->setMallListFilterViewControllerDelegate(values.value(QStringLiteral("delegate")).value<QObject *>());
        screen->setSelectedBrandID(values.value(QStringLiteral("selectedBrandID")).toString());
        screen->setSelectedCategoryID(values.value(QStringLiteral("selectedCategoryID")).toString());
        screen->setSelectedFunctionID(values.value(QStringLiteral("selectedFunctionID")).toString());
        screen->setSelectedPriceID(values.value(QStringLiteral("selectedPriceID")).toString());
        screen->setSelectedBrandItem(mallFilterItemFromValue(values.value(QStringLiteral("selectedBrandItem"))));
        screen->setSelectedCategoryItem(mallFilterItemFromValue(values.value(QStringLiteral("selectedCategoryItem"))));
        screen->setSelectedFunctionItem(mallFilterItemFromValue(values.value(QStringLiteral("selectedFunctionItem"))));
        screen->setSelectedPriceItem(mallFilterItemFromValue(values.value(QStringLiteral("selectedPriceItem"))));
        screen->setSelectedSearchKey(values.value(QStringLiteral("selectedSearchKey")).toString());
        ScreenRegistry::setClassName(screen, QStringLiteral("LQMallListFilterViewController"));
        return screen;
    });
    // This screen takes no settings, so the value map is ignored.
    ScreenRegistry::registerScreen(QStringLiteral("LQScreeningConditionViewController"), [](const QVariantMap &) {
        auto *screen = new LQScreeningConditionViewController;
        ScreenRegistry::setClassName(screen, QStringLiteral("LQScreeningConditionViewController"));
        return screen;
    });
}

}  // namespace MallFilterScreens
