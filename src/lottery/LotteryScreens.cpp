/*
 * Registers the lottery screens with ScreenRegistry under their class names, each as a factory
 * that builds the screen from a loosely typed QVariantMap of values. The two helpers turn such
 * values into the exact types the magic box screen takes, falling back to empty text or an empty
 * list rather than converting odd types. The prize detail factory sets its remaining fields
 * through setters after construction. The special-deal purchase factory reads "fromeList" to
 * decide which of its two prize models to fill from a nested map.
 */
#include "lottery/LotteryScreens.h"

#include <QJsonObject>

#include "lottery/magicbox/LanQiMagicBoxViewController.h"
#include "lottery/prizes/LanQiMagicAboutViewController.h"
#include "lottery/prizes/LanQiMyPrizeListViewController.h"
#include "lottery/prizes/LanQiPrizeDetailViewController.h"
#include "lottery/purchase/LQSpecialDealBuyViewController.h"
#include "lottery/purchase/LanQiLotteryPayCenterViewController.h"
#include "lottery/scanner/LQZxingViewController.h"
#include "shell/ScreenRegistry.h"

namespace LotteryScreens {

namespace {

// The moment as text; anything else (none, null, a number) reads as the empty text.
QString momentOf(const QVariant &value) {
    // Only a value that already holds a QString passes, so a moment given as the number 5 becomes
    // "" rather than "5".
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

// The winners texts when the value is a list, else none.
QStringList textsOf(const QVariant &value) {
    // A string list is returned as it is; any other type except a variant list yields an empty
    // list.
    const int type = value.metaType().id();
    if (type == QMetaType::QStringList) return value.toStringList();
    if (type != QMetaType::QVariantList) return {};
    QStringList texts;
    // Each item is converted with toString, so ["a", 3] gives ["a", "3"] and an item with no text
    // form (a map, for instance) gives "".
    for (const QVariant &item : value.toList()) texts << item.toString();
    return texts;
}

}  // namespace

void registerScreens() {
    ScreenRegistry::registerScreen(QStringLiteral("LanQiMagicBoxViewController"), [](const QVariantMap &values) {
        // Absent keys fall through the helpers, so a map with neither key builds the screen with
        // an empty moment and no bottom texts.
        return new LanQiMagicBoxViewController(momentOf(values.value(QStringLiteral("moment"))),
                                               textsOf(values.value(QStringLiteral("bottomArray"))));
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiMyPrizeListViewController"),
                                   [](const QVariantMap &) { return new LanQiMyPrizeListViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiMagicAboutViewController"),
                                   [](const QVariantMap &) { return new LanQiMagicAboutViewController; });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiPrizeDetailViewController"), [](const QVariantMap &values) {
        // The key is read as spelled, and an absent one reads as false; the moment goes on as the
        // raw QVariant, unlike the magic box factory.
        auto *screen = new LanQiPrizeDetailViewController(values.value(QStringLiteral("fromeMyPrizeListView")).toBool(),
                                                          values.value(QStringLiteral("moment")));
        // The default 1 applies only when the key is absent; a present value that isn't a number
        // gives 0 from toInt.
        screen->setM_fromSource(values.value(QStringLiteral("m_fromSource"), 1).toInt());
        screen->setPrizename(values.value(QStringLiteral("prizename")).toString());
        screen->setHashlink(values.value(QStringLiteral("hashlink")).toString());
        screen->setExpire_time(values.value(QStringLiteral("expire_time")).toString());
        // Each value must hold a QObject pointer; any other content yields nullptr.
        screen->setUpviewcontroller(values.value(QStringLiteral("upviewcontroller")).value<QObject *>());
        screen->setUpviewcontroller1(values.value(QStringLiteral("upviewcontroller1")).value<QObject *>());
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LanQiLotteryPayCenterViewController"), [](const QVariantMap &values) {
        return new LanQiLotteryPayCenterViewController(values.value(QStringLiteral("hash_id")).toString());
    });
    // The three openers hand over the prize as its answer object and the account's balance.
    ScreenRegistry::registerScreen(QStringLiteral("LQSpecialDealBuyViewController"), [](const QVariantMap &values) {
        // Only one of the two prize models is set, chosen by this flag; the other is left as the
        // screen built it.
        const bool fromeList = values.value(QStringLiteral("fromeList")).toBool();
        auto *screen = new LQSpecialDealBuyViewController(fromeList, values.value(QStringLiteral("balance")).toFloat());
        const auto prize = [&values](const char *key) {
            // An absent or non-map entry gives an empty map and so an empty JSON object, which is
            // still handed to the model.
            return QJsonValue(QJsonObject::fromVariantMap(values.value(QString::fromLatin1(key)).toMap()));
        };
        if (fromeList)
            screen->setMagicMyPrizeItemData(LQ_MagicMyPrizeItemData(prize("magicMyPrizeItemData")));
        else
            screen->setM_getLottryData(LQ_GetLottryData(prize("m_getLottryData")));
        return screen;
    });
    ScreenRegistry::registerScreen(QStringLiteral("LQZxingViewController"),
                                   [](const QVariantMap &) { return new LQZxingViewController; });
}

}  // namespace LotteryScreens
