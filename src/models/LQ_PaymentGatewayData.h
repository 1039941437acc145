#pragma once

#include "models/LQ_BaseData.h"

// One payment gateway offered: "COD", "AlipayMobileApp" or "AlipayMobileWap".
class LQ_PaymentGatewayData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString paymentGatewayID() const { return readText("id"); }
    QString paymentGatewayName() const { return readText("name"); }
    QString paymentGatewayDescription() const { return readText("description"); }
};
