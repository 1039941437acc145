/*
 * Wraps the whole envelope rather than its payload. addressList reads "data" itself as an array,
 * and gives an empty list when it is absent, null or not an array.
 */
#pragma once

#include "models/LQ_AddressItemData.h"
#include "models/LQ_BaseData.h"

// The whole envelope of "address/addresses.json".
class LQ_AddressListData : public LQ_ResBaseData {
public:
    using LQ_ResBaseData::LQ_ResBaseData;

    QList<LQ_AddressItemData> addressList() const { return listOf<LQ_AddressItemData>(data()); }
};
