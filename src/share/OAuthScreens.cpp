#include "share/OAuthScreens.h"

#include "partners/PartnerKeys.h"
#include "share/OAuthController.h"
#include "shell/ScreenRegistry.h"

namespace OAuthScreens {

void registerScreens() {
    // "engine" may carry a std::shared_ptr<OAuthEngine>; otherwise a fresh one with the
    // application's Kaixin key and secret.
    ScreenRegistry::registerScreen(QStringLiteral("OAuthController"), [](const QVariantMap &values) {
        auto engine = values.value(QStringLiteral("engine")).value<std::shared_ptr<OAuthEngine>>();
        if (!engine) {
            engine = OAuthEngine::initOAuthWithDelegate(nullptr, values.value(QStringLiteral("scope")).toString());
            engine->setConsumerKey(PartnerKeys::kaixinConsumerKey());
            engine->setConsumerSecret(PartnerKeys::kaixinConsumerSecret());
        }
        return new OAuthController(engine, OAuthController::Portrait);
    });
}

}  // namespace OAuthScreens
