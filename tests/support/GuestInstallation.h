#pragma once

// The tests' client as an installation the shop already knows: it keeps the guest session
// cookie the shop gave it, so the guest cart a test fills (ShopSeed::installationKey) is its own.

#include "foundation/YKUserDataInfo.h"
#include "support/ShopSeed.h"

namespace ShopSeed {

inline void beTheInstallation() {
    if (YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo())
        record->setMphpsessid(QString::fromLatin1(kInstallation));
}

}  // namespace ShopSeed
