#pragma once

#include <QImage>

#include "models/LQ_BaseData.h"

// One deal row of today's deals (also an element of a deal activity page).
class LQ_HomeDealItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString end_time() const { return readText("end_time"); }
    QString hash_id() const { return readText("hash_id"); }
    QString category() const { return readText("category"); }
    QString product_id() const { return readText("product_id"); }
    QString category_id() const { return readText("category_id"); }
    QString brand_id() const { return readText("brand_id"); }
    QJsonValue function_ids() const { return readRaw("function_ids"); }
    QString status() const { return readText("status"); }
    QString product_name() const { return readText("product_name"); }
    QString image() const { return readText("image"); }
    QString discounted_price() const { return readText("discounted_price"); }
    QString platform() const { return readText("platform"); }
    QString is_slide() const { return readText("is_slide"); }
    QString original_price() const { return readText("original_price"); }
    QString discount() const { return readText("discount"); }
    QString popular() const { return readText("popular"); }
    QString rating() const { return readText("rating"); }
    QString buyer_number() const { return readText("buyer_number"); }
    QString tag() const { return readText("tag"); }
    // The downloaded product picture, kept by the screens.
    QImage appIcon() const { return m_appIcon; }
    void setAppIcon(const QImage &appIcon) { m_appIcon = appIcon; }
    int numberid() const { return m_numberid; }
    void setNumberid(int numberid) { m_numberid = numberid; }
    // Never set: the server time of a deal list is the page's, not the row's.
    std::optional<QString> server_current_time() const { return std::nullopt; }

private:
    QImage m_appIcon;
    int m_numberid = 0;
};
