#pragma once

#include "models/LQ_BaseData.h"

// Base of the deal and mall activity pages.
class LQ_PromotionBaseData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString label() const { return readText("label"); }
    QString title() const { return readText("title"); }
    QString content_top() const { return readText("content_top"); }
    QString start_time() const { return readText("start_time"); }
    QString end_time() const { return readText("end_time"); }
    QString image() const { return readText("image"); }
    // The base has no product list; each activity page answers its own.
    QList<LQ_BaseData> deals() const { return {}; }
};
