/*
 * Registers the three delivery-address screens with the shell's ScreenRegistry under their class
 * names, after installing the chosen-address store's factory. Each factory lambda builds a new
 * screen from a QVariantMap of values. The delivery list takes a source page and a selected
 * address id. The edit screen takes the address id string, and the new-address form takes nothing.
 */
#include "checkout/AddressScreens.h"

#include "checkout/AddressViewController.h"
#include "checkout/DiliveryAddressViewController.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/ScreenRegistry.h"

namespace AddressScreens {

void registerScreens() {
    Lanqi_userAddressData::installFactory();
    ScreenRegistry::registerScreen(QStringLiteral("DiliveryAddressViewController"), [](const QVariantMap &values) {
        auto *screen = new DiliveryAddressViewController;
        screen->setPageFromSource(values.value(QStringLiteral("pageFromSource")).toInt());
        screen->setSelectedAddressId(values.value(QStringLiteral("selectedAddressId")).toString());
        // Target and action are read only for source page 1. A missing key converts to a null
        // object and an empty function.
        if (screen->pageFromSource() == 1) {
            using Action = std::function<void(const QVariant &)>;
            screen->setTarget(values.value(QStringLiteral("target")).value<QObject *>(),
                              values.value(QStringLiteral("action")).value<Action>());
        }
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("AddAddressViewController"),
                                   [](const QVariantMap &) { return new AddAddressViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("AddressDetailViewController"), [](const QVariantMap &values) {
        auto *screen = new AddressDetailViewController;
        screen->setAddressIdString(values.value(QStringLiteral("addressIdString")).toString());
        return screen;
    });
}

}  // namespace AddressScreens
