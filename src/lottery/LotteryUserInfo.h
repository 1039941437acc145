#pragma once

#include <QPointer>
#include <QVariantMap>

#include "api/requests/account/AccountRequests.h"
#include "models/LQ_GetLottryData.h"
#include "models/LQ_UserAccountInfoData.h"

// The account request the lottery screens make before a prize is bought (its balance goes to
// the purchase screen).
namespace LotteryUserInfo {

// Cuts the request's links to its screen and stops its transfer.
inline void cancel(LanqiUserInfoAction *action) {
    if (!action) return;
    action->setActionDelegate(nullptr);
    action->setBaseActionDelegate(nullptr);
    action->cancelRequest();
}

// A fresh request answering to `screen`, in place of an earlier one, which is cut and let go.
inline LanqiUserInfoAction *renew(QPointer<LanqiUserInfoAction> &slot, QObject *screen) {
    if (slot) {
        cancel(slot);
        slot->deleteLater();
    }
    slot = new LanqiUserInfoAction(screen);
    slot->setParent(screen);
    slot->setActionDelegate(screen);
    slot->setBaseActionDelegate(screen);
    return slot;
}

// What the purchase screen is opened with for a prize just drawn or scanned.
inline QVariantMap drawnPrizePurchase(const LQ_UserAccountInfoData &account, const LQ_GetLottryData &prize) {
    return {{QStringLiteral("fromeList"), false},
            {QStringLiteral("balance"), account.balance().toFloat()},
            {QStringLiteral("m_getLottryData"), prize.m_Dictionary().toVariantMap()}};
}

}  // namespace LotteryUserInfo
