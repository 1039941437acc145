#pragma once

#include "models/LQ_BaseData.h"

// Whether the magic box shows to a shopper who is not logged in (no answer builds it).
class LQ_IshowUnLoginData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString mohe_is_show() const { return readText("mohe_is_show"); }
};
