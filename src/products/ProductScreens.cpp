/*
 * Registers, under each screen class's name, a factory that builds that screen from a map of named
 * values. A key missing from the map arrives as empty text, false, 0 or a null widget, so callers
 * pass only what they have. registerScreens registers the product detail and about screens, the
 * review screens through registerReviewScreens, and the two product lists; none of these factories
 * exist until it runs.
 */
#include "products/ProductScreens.h"

#include "products/DealsListViewController.h"
#include "products/LanQiCommentaryDetailViewController.h"
#include "products/LanQiCommentaryListViewController.h"
#include "products/LanQiDetailAboutViewController.h"
#include "products/LanQiFunctionWebViewController.h"
#include "products/LanQiProductListViewController.h"
#include "products/LanQiProductDetailViewController.h"
#include "shell/ScreenRegistry.h"
#include "ui/ViewController.h"

namespace {

// Anything absent, not a QObject, or not a QWidget gives null.
QWidget *widgetValue(const QVariantMap &values, const char *key) {
    return qobject_cast<QWidget *>(values.value(QString::fromLatin1(key)).value<QObject *>());
}

// The reviews screen, the review detail and the product web page.
void registerReviewScreens() {
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiCommentaryListViewController"), [](const QVariantMap &values) {
            // Arguments are positional; "sku" passes on as the raw variant, and a missing "tag"
            // becomes 0.
            return new LanQiCommentaryListViewController(
                values.value(QStringLiteral("pageSource")).toString(),
                values.value(QStringLiteral("detailUrl")).toString(),
                values.value(QStringLiteral("auctionUrl")).toString(),
                widgetValue(values, "buyButtonView"), values.value(QStringLiteral("skuArray")).toList(),
                values.value(QStringLiteral("sku")), values.value(QStringLiteral("tag")).toInt());
        });
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiCommentaryDetailViewController"), [](const QVariantMap &values) {
            return new LanQiCommentaryDetailViewController(
                values.value(QStringLiteral("report_id")).toString(),
                values.value(QStringLiteral("pageSource")).toString(),
                widgetValue(values, "buyButtonView"), values.value(QStringLiteral("skuArray")).toList(),
                values.value(QStringLiteral("sku")));
        });
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiFunctionWebViewController"), [](const QVariantMap &values) {
            // The title is set after construction rather than passed in.
            auto *screen = new LanQiFunctionWebViewController(
                values.value(QStringLiteral("url")).toString(),
                values.value(QStringLiteral("pageSource")).toString(),
                values.value(QStringLiteral("isCanBuy")).toBool());
            screen->setTitle(values.value(QStringLiteral("title")).toString());
            return screen;
        });
}

}  // namespace

namespace ProductScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiProductDetailViewController"), [](const QVariantMap &values) {
            // An absent "frome" gives a null text and so no value, while an empty text still
            // yields a present, empty value.
            const QVariant frome = values.value(QStringLiteral("frome"));
            const QString fromeText = frome.toString();
            auto *screen = new LanQiProductDetailViewController(
                values.value(QStringLiteral("hashId")).toString(),
                values.value(QStringLiteral("pageSource")).toString(),
                values.value(QStringLiteral("categoryType")).toString(),
                values.value(QStringLiteral("fromeDetail")).toBool(),
                fromeText.isNull() ? std::nullopt : std::optional<QString>(fromeText));
            // An absent value or one that is not a ViewController sets a null source controller.
            screen->setM_fromController(qobject_cast<ViewController *>(
                values.value(QStringLiteral("m_fromController")).value<QObject *>()));
            // The product id is set only when the key is present, so an absent key leaves the
            // screen's own value alone.
            if (values.contains(QStringLiteral("m_product_id")))
                screen->setM_product_id(values.value(QStringLiteral("m_product_id")).toString());
            // Only true calls the setter; false or absent leaves the screen's default.
            if (values.value(QStringLiteral("fromMagicBox")).toBool())
                screen->setFromMagicBox(true);
            return screen;
        });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiDetailAboutViewController"),
                                   [](const QVariantMap &values) {
                                       return new LanQiDetailAboutViewController(
                                           values.value(QStringLiteral("label")).toString());
                                   });
    registerReviewScreens();

    // The product lists.
    ScreenRegistry::registerScreen(QStringLiteral("LanQiProductListViewController"), [](const QVariantMap &values) {
        return new LanQiProductListViewController(
            values.value(QStringLiteral("hotkeys")).toString(), values.value(QStringLiteral("brandID")).toString(),
            values.value(QStringLiteral("categoryID")).toString(), values.value(QStringLiteral("functionID")).toString(),
            values.value(QStringLiteral("typeName")).toString());
    });
    ScreenRegistry::registerScreen(
        QStringLiteral("DealsFilterResultListViewController"), [](const QVariantMap &values) {
            // "products": deal objects; "homePageData": the home answer's data; "filterItems":
            // maps of filterType, itemID and name (several only for a several-item choice).
            QList<LQ_HomeDealItemData> deals;
            // Each deal goes through a JSON value into the item type's constructor.
            for (const QVariant &deal : values.value(QStringLiteral("products")).toList())
                deals.append(LQ_HomeDealItemData(QJsonValue::fromVariant(deal)));
            QList<FilterItemData> items;
            for (const QVariant &entry : values.value(QStringLiteral("filterItems")).toList()) {
                const QVariantMap map = entry.toMap();
                FilterItemData item;
                item.setFilterType(map.value(QStringLiteral("filterType")).toString());
                // The item id is set only when the map has one.
                if (map.contains(QStringLiteral("itemID")))
                    item.setItemID(map.value(QStringLiteral("itemID")).toString());
                item.setName(map.value(QStringLiteral("name")).toString());
                items.append(item);
            }
            // The constructor takes only the first filter item, or none when the list is empty.
            auto *screen = new DealsFilterResultListViewController(
                deals, LQ_HomePageData(QJsonValue::fromVariant(values.value(QStringLiteral("homePageData")))),
                values.value(QStringLiteral("navTitle")).toString(),
                items.isEmpty() ? std::nullopt : std::optional<FilterItemData>(items.first()));
            // With two or more items the whole list is also set, for example both items of a
            // two-item choice.
            if (items.size() > 1) screen->setFilterItems(items);
            return screen;
        });
}

}  // namespace ProductScreens
