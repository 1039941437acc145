#pragma once

#include "models/LQ_BaseData.h"

// The whole envelope of "account/login.json" and "account/register.json"; the
// login itself arrives in the cookies.
class LQ_UserData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;
};
