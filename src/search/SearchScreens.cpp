#include "search/SearchScreens.h"

#include "search/LQSearchListViewController.h"
#include "search/LQSearchViewController.h"
#include "search/MallFilterScreens.h"
#include "shell/ScreenRegistry.h"

namespace SearchScreens {

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LQSearchListViewController"), [](const QVariantMap &values) {
        const QVariant tag = values.value(QStringLiteral("tag"));
        return new LQSearchListViewController(values.value(QStringLiteral("keyWords")).toString(),
                                              tag.isValid() ? tag.toInt() : 1);
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQSearchViewController"),
                                   [](const QVariantMap &) { return new LQSearchViewController; });
    MallFilterScreens::registerScreens();
}

}  // namespace SearchScreens
