/*
 * Wraps the store "info" object. Each camel-case getter reads the matching snake-case key, such as
 * brandId from "brand_id", and returns its text, with nothing cached between calls.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The "info" object of a flagship store page.
class LQ_FlagshipStoreInfoeData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString brandId() const { return readText("brand_id"); }
    QString chineseName() const { return readText("chinese_name"); }
    QString seoDescription() const { return readText("seo_description"); }
    QString seoKeywords() const { return readText("seo_keywords"); }
    QString storeDomain() const { return readText("store_domain"); }
    QString storeTitle() const { return readText("store_title"); }
};
