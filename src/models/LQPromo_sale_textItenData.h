#pragma once

#include "models/LQ_BaseData.h"

// One promotion text line of a product detail; made by the client from the detail's
// "promo_sale_text" groups, never read from JSON. A field nobody set answers std::nullopt.
class LQPromo_sale_textItenData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    std::optional<QString> type() const { return m_type; }
    void setType(const std::optional<QString> &type) { m_type = type; }
    std::optional<QString> name() const { return m_name; }
    void setName(const std::optional<QString> &name) { m_name = name; }
    std::optional<QString> endTime() const { return m_endTime; }
    void setEndTime(const std::optional<QString> &endTime) { m_endTime = endTime; }
    std::optional<QString> image() const { return m_image; }
    void setImage(const std::optional<QString> &image) { m_image = image; }

private:
    std::optional<QString> m_type, m_name, m_endTime, m_image;
};
