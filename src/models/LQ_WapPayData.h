#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "cart/wap_pay.json": the Alipay web payment page.
class LQ_WapPayData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString url() const { return readText("url"); }
};
