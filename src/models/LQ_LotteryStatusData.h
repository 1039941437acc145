/*
 * Wraps the shopper's lottery stage: join permission, result, message and mobile come back as
 * text, and address comes back optional.
 */
#pragma once

#include "models/LQ_AddressItemData.h"
#include "models/LQ_BaseData.h"

// The "data" of "lottery/user_lottery_stage.json": the shopper's stage in a lottery deal.
class LQ_LotteryStatusData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString allow_join() const { return readText("allow_join"); }
    QString result() const { return readText("result"); }
    QString message() const { return readText("message"); }
    QString mobile() const { return readText("mobile"); }
    // Callers must check the optional before use; the address is read as LQ_AddressItemData.
    std::optional<LQ_AddressItemData> address() const {
        return readObjectOrNone<LQ_AddressItemData>("address");
    }
};
