/*
 * Read-only view of one titled group of exchange offers. Its deals come back as LanQiGiftDataItem
 * models through readList.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LanQiGiftDataItem.h"

// One group of low-price exchange offers.
class LanQiGiftDataArray : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QList<LanQiGiftDataItem> deals() const { return readList<LanQiGiftDataItem>("deals"); }
    QString title() const { return readText("title"); }
};
