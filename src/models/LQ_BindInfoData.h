#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "subscription/bind_info.json": the phone reminders go to.
class LQ_BindInfoData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString uid() const { return readText("uid"); }
    QString phone_number() const { return readText("phone_number"); }
    QString bind_time() const { return readText("bind_time"); }
    QString send_hour() const { return readText("send_hour"); }
};
