#pragma once

#include "models/LQ_BaseData.h"

// One element of the mall home lists and of the deal home's metro tiles; its type tells
// what a tap opens.
class LQ_MallNewData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The name set by the client when there is one, else the answer's "name".
    QString name() const { return m_name ? *m_name : readText("name"); }
    void setName(const QString &name) { m_name = name; }
    QString metro() const { return readText("metro"); }
    QString link() const { return readText("link"); }
    QString category() const { return readText("category"); }
    QString product_id() const { return readText("product_id"); }
    QString type() const { return readText("type"); }
    QString brand_id() const { return readText("brand_id"); }
    QString category_id() const { return readText("category_id"); }
    QString function_id() const { return readText("function_id"); }
    QString search() const { return readText("search"); }
    QString activity() const { return readText("activity"); }
    QString img() const { return readText("img"); }
    QString storedomain() const { return readText("store_domain"); }
    QString sort() const { return readText("sort"); }
    QString label() const { return readText("label"); }
    QString showStyle() const { return readText("show_style"); }
    QString url() const { return readText("url"); }

private:
    std::optional<QString> m_name;
};
