/*
 * One type serves two account answers. It covers profile fields such as nickname, avatar and
 * balance, and membership level fields such as expiry, upgrade targets and rules. Every value
 * comes back as text read through readDataText rather than readText.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The whole envelope of "account/account_info.json" and "account/account_level.json";
// its getters read inside "data".
class LQ_UserAccountInfoData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QString uid() const { return readDataText("uid"); }
    // mohe_is_show() reads the key "open_magic_box"; the getter's name does not match its key.
    QString mohe_is_show() const { return readDataText("open_magic_box"); }
    // The only camel-case getter; the others keep the server's snake-case key as their name.
    QString privilegeGroupName() const { return readDataText("privilege_group_name"); }
    QString balance() const { return readDataText("balance"); }
    QString avatar() const { return readDataText("avatar"); }
    QString nickname() const { return readDataText("nickname"); }
    QString next_group_level_name() const { return readDataText("next_group_level_name"); }
    QString upgrade_info() const { return readDataText("upgrade_info"); }
    QString expire_time() const { return readDataText("expire_time"); }
    QString expire_days() const { return readDataText("expire_days"); }
    QString tips() const { return readDataText("tips"); }
    QString order_amount() const { return readDataText("order_amount"); }
    QString target_amount() const { return readDataText("target_amount"); }
    QString rules() const { return readDataText("rules"); }
};
