#pragma once

#include "models/LQ_BaseData.h"

// One mall category of either level; the browse screen also makes "all" rows with
// the client-side fields.
class LQ_MallCategoryItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString category_id() const { return readText("category_id"); }
    QString function_id() const { return readText("function_id"); }
    QString category_name() const { return readText("name"); }
    QString count() const { return readText("count"); }
    // Second-level categories, without those named "" or counting "0".
    QList<LQ_MallCategoryItemData> sub_categories() const {
        return keptCategories(readRaw("sub_categories"));
    }
    QString categoryFirst_id() const { return m_categoryFirst_id; }
    void setCategoryFirst_id(const QString &value) { m_categoryFirst_id = value; }
    QString categoryFirst_name() const { return m_categoryFirst_name; }
    void setCategoryFirst_name(const QString &value) { m_categoryFirst_name = value; }
    QString countFirst() const { return m_countFirst; }
    void setCountFirst(const QString &value) { m_countFirst = value; }
    // The dropping rule of both category levels.
    static QList<LQ_MallCategoryItemData> keptCategories(const QJsonValue &value);

private:
    QString m_categoryFirst_id, m_categoryFirst_name, m_countFirst;
};
