/*
 * Wraps the "data" of a magic-box draw or scan. Every getter reads one key as text on each call,
 * for outcome, prize, prices and picture alike, and one class serves both answers.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "magic_box/play.json" (a draw) and "magic_box/surprise.json" (a scan).
class LQ_GetLottryData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString expire_time() const { return readText("expire_time"); }
    QString product_id() const { return readText("product_id"); }
    // Reads the key "hash".
    QString hash_link() const { return readText("hash"); }
    QString balance() const { return readText("balance"); }
    QString msg() const { return readText("msg"); }
    QString prize_name() const { return readText("prize_name"); }
    QString off_amount() const { return readText("off_amount"); }
    QString status() const { return readText("status"); }
    QString type() const { return readText("type"); }
    QString user_number() const { return readText("user_number"); }
    QString category() const { return readText("category"); }
    QString discount() const { return readText("discount"); }
    // Reads the key "surpries_price" exactly as written here; the getter name does not match it.
    QString sale_price() const { return readText("surpries_price"); }
    QString mall_price() const { return readText("mall_price"); }
    QString market_price() const { return readText("market_price"); }
    QString image() const { return readText("image"); }
};
