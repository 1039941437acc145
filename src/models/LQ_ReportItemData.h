/*
 * Read-only view of one customer report in a page's rows. Each getter returns the text under one
 * JSON key, and LQ_ReportDetailData extends it with the full content.
 */
#pragma once

#include "models/LQ_BaseData.h"

// One customer report of a product's report page.
class LQ_ReportItemData : public LQ_BaseData {
public:
    using LQ_BaseData::LQ_BaseData;

    QString report_id() const { return readText("report_id"); }
    QString is_valuable() const { return readText("is_valuable"); }
    QString write_timestamp() const { return readText("write_timestamp"); }
    QString write_time_tonow() const { return readText("write_time_tonow"); }
    QString title() const { return readText("title"); }
    QString content_abstract_300() const { return readText("content_abstract_300"); }
    // username() reads the key "nickname"; the getter's name and the JSON key differ.
    QString username() const { return readText("nickname"); }
    QString rating() const { return readText("rating"); }
    QString user_age() const { return readText("user_age"); }
    QString user_skin() const { return readText("user_skin"); }
    QString user_hair() const { return readText("user_hair"); }
};
