#pragma once

#include "models/LQ_UserData.h"

// A lottery answer envelope (no request builds it today).
class LQ_UserLotteryData : public LQ_UserData {
public:
    using LQ_UserData::LQ_UserData;

    QString allow_join() const { return readText("allow_join"); }
    QString mobile() const { return readText("mobile"); }
};
