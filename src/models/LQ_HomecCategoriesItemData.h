#pragma once

#include "models/LQ_BaseData.h"

// One choice of a deal filter list, made by the client; id "0" means all.
class LQ_HomecCategoriesItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString categoryName() const { return m_categoryName; }
    void setCategoryName(const QString &categoryName) { m_categoryName = categoryName; }
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &categoryId) { m_categoryId = categoryId; }

private:
    QString m_categoryName, m_categoryId;
};
