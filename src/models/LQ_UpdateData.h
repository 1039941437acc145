/*
 * Read-only view of an update check. Both flags arrive as text, not booleans, alongside the
 * download link and the notice text.
 */
#pragma once

#include "models/LQ_BaseData.h"

// The "data" of "account/check_for_update.json".
class LQ_UpdateData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString has_update() const { return readText("has_update"); }
    QString force_update() const { return readText("force_update"); }
    QString url() const { return readText("url"); }
    QString text() const { return readText("text"); }
};
