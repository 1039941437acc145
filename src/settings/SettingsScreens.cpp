/*
 * Registers this folder's screens with the shell's ScreenRegistry under their class names, each
 * with a factory that builds a fresh screen from a map of values. Most factories ignore the map.
 * The two static help pages read their title and HTML from it, and the user-rules page reads an
 * account record. unregisterScreens removes the same ten names again.
 */
#include "settings/SettingsScreens.h"

#include <QJsonObject>

#include "settings/LQHelpViewController.h"
#include "settings/LQUserRulesViewController.h"
#include "settings/LanQiSoftViewController.h"
#include "settings/LanQi_SubscribeSetViewController.h"
#include "settings/LanQi_SubscribeViewController.h"
#include "settings/LanQi_UserFeedbackViewController.h"
#include "settings/LanQi_setViewController.h"
#include "settings/SupportPages.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShareHooks.h"

namespace SettingsScreens {

namespace {
// Shared factory for the static help pages. A missing "m_title" or "m_content" key gives an
// invalid QVariant, which converts to an empty string, so the page then shows no HTML.
template <class Page>
ViewController *makeHelpPage(const QVariantMap &values) {
    auto *page = new Page;
    page->setM_title(values.value(QStringLiteral("m_title")).toString());
    page->setM_content(values.value(QStringLiteral("m_content")).toString());
    return page;
}
}  // namespace

void registerScreens() {
    // The binding rows reach the share facade: Sina returns and the in-app web log-in.
    ShareHooks::install();
    ScreenRegistry::registerScreen(QStringLiteral("LQHelpViewController"),
                                   [](const QVariantMap &) { return new LQHelpViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_UserFeedbackViewController"),
                                   [](const QVariantMap &) { return new LanQi_UserFeedbackViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_setViewController"),
                                   [](const QVariantMap &) { return new LanQi_setViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_AboutViewController"),
                                   makeHelpPage<LanQi_AboutViewController>);
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_ServeItemViewController"),
                                   makeHelpPage<LanQi_ServeItemViewController>);
    ScreenRegistry::registerScreen(QStringLiteral("LanqiQuestionViewController"),
                                   [](const QVariantMap &) { return new LanqiQuestionViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiSoftViewController"),
                                   [](const QVariantMap &) { return new LanQiSoftViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_SubscribeViewController"),
                                   [](const QVariantMap &) { return new LanQi_SubscribeViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQi_SubscribeSetViewController"),
                                   [](const QVariantMap &) { return new LanQi_SubscribeSetViewController; });
    // The "userAccountInfo" entry must itself be a map. If it is absent or of another type, toMap
    // gives an empty map and the account info is built from an empty JSON object.
    ScreenRegistry::registerScreen(QStringLiteral("LQUserRulesViewController"), [](const QVariantMap &values) {
        auto *screen = new LQUserRulesViewController;
        screen->setUserAccountInfo(LQ_UserAccountInfoData(
            QJsonObject::fromVariantMap(values.value(QStringLiteral("userAccountInfo")).toMap())));
        return screen;
    });
}

void unregisterScreens() {
    // These ten names must match the ten registered above. Only registry entries are removed; the
    // share hooks installed by registerScreens are not touched here.
    for (const char *name : {"LanQi_UserFeedbackViewController", "LQHelpViewController", "LanQi_setViewController", "LanQi_AboutViewController", "LanQi_ServeItemViewController",
                             "LanqiQuestionViewController", "LanQiSoftViewController", "LQUserRulesViewController",
                             "LanQi_SubscribeViewController", "LanQi_SubscribeSetViewController"})
        ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
}

}  // namespace SettingsScreens
