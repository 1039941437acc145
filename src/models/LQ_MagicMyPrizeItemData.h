#pragma once

#include "models/LQ_BaseData.h"

// One prize of "magic_box/history.json".
class LQ_MagicMyPrizeItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString product_id() const { return readText("product_id"); }
    QString image() const { return readText("image"); }
    QString prize_name() const { return readText("prize_name"); }
    QString wheel_time() const { return readText("create_time"); }
    QString hash_link() const { return readText("hash"); }
    QString text() const { return readText("text"); }
    QString status() const { return readText("status"); }
    QString type() const { return readText("type"); }
    QString card_no() const { return readText("card_no"); }
    QString expire_time() const { return readText("expire_time"); }
    // "0" (no scope: the deals tab) when absent, JSON null or blank, else the text: a coupon
    // without a scope is good for every product, not for a search of nothing.
    QString scope_id() const {
        const QString scope = readRaw("scope_id").isNull() ? QString() : readText("scope_id");
        return scope.trimmed().isEmpty() ? QString("0") : scope;
    }
    QString moment() const { return readText("moment"); }
    QString balance() const { return readText("balance"); }
    QString discount() const { return readText("discount"); }
    QString sale_price() const { return readText("surpries_price"); }
    QString mall_price() const { return readText("mall_price"); }
    QString market_price() const { return readText("market_price"); }
    QString category() const { return readText("category"); }
};
