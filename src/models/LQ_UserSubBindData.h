#pragma once

#include "models/LQ_BaseData.h"

// The reminder phone binding (no answer builds it today).
class LQ_UserSubBindData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString uid() const { return readText("uid"); }
    QString phone_number() const { return readText("phone_number"); }
    QString bind_time() const { return readText("bind_time"); }
    QString send_hour() const { return readText("send_hour"); }
};
