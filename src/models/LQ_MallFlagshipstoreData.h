/*
 * Exposes a flagship store page as three parts: a header image, the store's info object and its
 * starred products, each read from its own key of the answer.
 */
#pragma once

#include "models/LQ_BaseData.h"
#include "models/LQ_FlagshipStoreInfoeData.h"
#include "models/LQ_MallProductItemData.h"

// The "data" of "mall/flagshipstore.json".
class LQ_MallFlagshipstoreData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The URL is read from the "header" key.
    QString headImageUrl() const { return readText("header"); }
    LQ_FlagshipStoreInfoeData flagshipStoreInfor() const {
        return readObject<LQ_FlagshipStoreInfoeData>("info");
    }
    QList<LQ_MallProductItemData> storeProductList() const {
        return readList<LQ_MallProductItemData>("star_products");
    }
};
