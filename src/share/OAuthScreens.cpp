/*
 * Registers four screens with the screen registry under their names, each made by a factory from a
 * map of values. A key missing from the map reads as an empty string through QVariant's toString,
 * so each setter still runs.
 */
#include "share/OAuthScreens.h"

#include "partners/PartnerKeys.h"
#include "share/KaixinShareViewController.h"
#include "share/Microblogging.h"
#include "share/OAuthController.h"
#include "share/SinaOAuthController.h"
#include "shell/ScreenRegistry.h"

namespace OAuthScreens {

void registerScreens() {
    // "engine" may carry a std::shared_ptr<OAuthEngine>; otherwise a fresh one with the
    // application's Kaixin key and secret.
    ScreenRegistry::registerScreen(QStringLiteral("OAuthController"), [](const QVariantMap &values) {
        // value<> gives an empty pointer when the key is absent or holds another type, which leads
        // to a fresh engine below.
        auto engine = values.value(QStringLiteral("engine")).value<std::shared_ptr<OAuthEngine>>();
        if (!engine) {
            // With a null delegate the engine's cache reads give nothing and its stores and
            // failure reports go nowhere until a delegate is set.
            engine = OAuthEngine::initOAuthWithDelegate(nullptr, values.value(QStringLiteral("scope")).toString());
            engine->setConsumerKey(PartnerKeys::kaixinConsumerKey());
            engine->setConsumerSecret(PartnerKeys::kaixinConsumerSecret());
        }
        return new OAuthController(engine, OAuthController::Portrait);
    });
    ScreenRegistry::registerScreen(QStringLiteral("KaixinShareViewController"), [](const QVariantMap &values) {
        // The nib name passed is the Weibo share screen's; "mdes" is the second argument.
        auto *screen = KaixinShareViewController::initWithNibName(QStringLiteral("WeiboShareViewController"),
                                                                  values.value(QStringLiteral("mdes")).toString());
        screen->setJpegUrl(values.value(QStringLiteral("jpegUrl")).toString());
        screen->setM_pageSource(values.value(QStringLiteral("m_pageSource")).toString());
        screen->setShareImgUrl(values.value(QStringLiteral("shareImgUrl")).toString());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("SinaOAuthController"), [](const QVariantMap &) {
        // This factory ignores its values and passes no engine.
        return new SinaOAuthController(nullptr, OAuthController::Portrait);
    });
    ScreenRegistry::registerScreen(QStringLiteral("Microblogging"), [](const QVariantMap &values) {
        auto *screen = new Microblogging;
        // The title comes from "mlableTitle"; nothing else is read.
        screen->setMlableTitle(values.value(QStringLiteral("mlableTitle")).toString());
        return screen;
    });
}

}  // namespace OAuthScreens
