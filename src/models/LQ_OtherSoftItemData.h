/*
 * Reads the name, description, link, image and id of one recommended app.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One recommended app.
class LQ_OtherSoftItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString app_description() const { return readText("app_description"); }
    QString app_link() const { return readText("app_link"); }
    QString app_name() const { return readText("app_name"); }
    // The id comes from the plain "id" key.
    QString app_id() const { return readText("id"); }
    QString image() const { return readText("image"); }
};
