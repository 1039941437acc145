/*
 * Reads the signed order's fields as text on each call. Since nothing is parsed up front, a
 * missing field such as "sign" gives "" rather than an error.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "cart/alipay_ms_sign.json": the server-signed order for the Alipay client.
class LQ_AlipaySignData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString partner() const { return readText("partner"); }
    QString seller() const { return readText("seller"); }
    QString subject() const { return readText("subject"); }
    QString body() const { return readText("body"); }
    QString out_trade_no() const { return readText("out_trade_no"); }
    QString total_fee() const { return readText("total_fee"); }
    QString notify_url() const { return readText("notify_url"); }
    QString sign() const { return readText("sign"); }
};
