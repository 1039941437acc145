#pragma once

#include "models/LQ_BaseData.h"

// The rating counts of a report page.
class LQ_ReportDataRating : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    // The sum of the five counts, each read by its leading digits.
    QString rating_all() const;
    QString rating_five_cnt() const { return readText("rating_five_cnt"); }
    QString rating_four_cnt() const { return readText("rating_four_cnt"); }
    QString rating_three_cnt() const { return readText("rating_three_cnt"); }
    QString rating_two_cnt() const { return readText("rating_two_cnt"); }
    QString rating_one_cnt() const { return readText("rating_one_cnt"); }
    QString rating_ratio() const { return readText("rating_ratio"); }
    QString rating_percent() const { return readText("rating_percent"); }
};
