#include "products/ProductScreens.h"

#include "products/LanQiDetailAboutViewController.h"
#include "products/LanQiProductDetailViewController.h"
#include "shell/ScreenRegistry.h"

namespace ProductScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(
        QStringLiteral("LanQiProductDetailViewController"), [](const QVariantMap &values) {
            const QVariant frome = values.value(QStringLiteral("frome"));
            const QString fromeText = frome.toString();
            auto *screen = new LanQiProductDetailViewController(
                values.value(QStringLiteral("hashId")).toString(),
                values.value(QStringLiteral("pageSource")).toString(),
                values.value(QStringLiteral("categoryType")).toString(),
                values.value(QStringLiteral("fromeDetail")).toBool(),
                fromeText.isNull() ? std::nullopt : std::optional<QString>(fromeText));
            screen->setM_fromController(qobject_cast<ViewController *>(
                values.value(QStringLiteral("m_fromController")).value<QObject *>()));
            if (values.contains(QStringLiteral("m_product_id")))
                screen->setM_product_id(values.value(QStringLiteral("m_product_id")).toString());
            if (values.value(QStringLiteral("fromMagicBox")).toBool())
                screen->setFromMagicBox(true);
            return screen;
        });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiDetailAboutViewController"),
                                   [](const QVariantMap &values) {
                                       return new LanQiDetailAboutViewController(
                                           values.value(QStringLiteral("label")).toString());
                                   });
}

}  // namespace ProductScreens
