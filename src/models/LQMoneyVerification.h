/*
 * Reads three paging fields from the wrapped object as text, giving "" when a field is absent. The
 * seven product getters ignore the object entirely and always return std::nullopt.
 */
#pragma once

#include "models/LQ_BaseData.h"

// A phone-check page (no answer builds it); the product fields are never set.
class LQMoneyVerification : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString rowCount() const { return readText("rowCount"); }
    QString rowsPerPage() const { return readText("rowsPerPage"); }
    QString pageIndex() const { return readText("pageIndex"); }
    // This answers nullopt even when the JSON object does hold a "hash_id" key.
    std::optional<QString> hash_id() const { return std::nullopt; }
    std::optional<QString> product_id() const { return std::nullopt; }
    std::optional<QString> product_name() const { return std::nullopt; }
    std::optional<QString> discounted_price() const { return std::nullopt; }
    std::optional<QString> image() const { return std::nullopt; }
    std::optional<QString> original_price() const { return std::nullopt; }
    std::optional<QString> rating() const { return std::nullopt; }
};
