#pragma once

#include "models/LQ_BaseData.h"

// One delivery address; "address" holds region and street in one text.
class LQ_AddressItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString address_id() const { return readText("address_id"); }
    QString uid() const { return readText("uid"); }
    QString receiver_name() const { return readText("receiver_name"); }
    QString address() const { return readText("address"); }
    QString mobile() const { return readText("mobile"); }
    QString phone() const { return readText("phone"); }
};
