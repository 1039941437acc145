/*
 * Wraps one tracking event of an order; event, time and name are read as text on every call.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One tracking event of an order.
class LQ_LogisticsItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString event() const { return readText("event"); }
    QString datetime() const { return readText("datetime"); }
    QString name() const { return readText("name"); }
};
