#include "shell/YK_SystemAddressData.h"

#include "foundation/RecordStore.h"
#include "shell/StatusUtility.h"

namespace {

// Rows straight into records through their own setters: a picker refill reads a column at once.
QList<YK_SystemAddressDataPtr> regions(const QString &column = {}, const QVariant &value = {}) {
    const auto rows = RecordStore::shared().select(RecordClassInfo::of(&YK_SystemAddressData::staticMetaObject),
                                                   column, value);
    QList<YK_SystemAddressDataPtr> records;
    records.reserve(rows.size());
    for (const RecordStore::Row &row : rows) {
        auto record = std::make_shared<YK_SystemAddressData>();
        record->setMid(row.values.value(QStringLiteral("mid")).toString());
        record->setMname(row.values.value(QStringLiteral("mname")).toString());
        record->setMparentid(row.values.value(QStringLiteral("mparentid")).toString());
        records.append(std::move(record));
    }
    return records;
}

}  // namespace

QList<QPair<QString, QString>> YK_SystemAddressData::getPropertiesList() {
    return {{"mparentid", "NSString"}, {"mid", "NSString"}, {"mname", "NSString"}};
}

namespace StatusUtility {

QList<YK_SystemAddressDataPtr> SystemAddressDataWithParentId(const YK_SystemAddressData *parent) {
    if (parent)
        return regions(QStringLiteral("mparentid"), parent->mid());
    // Provinces have no parent: a bound value never matches NULL, so they are picked out here.
    QList<YK_SystemAddressDataPtr> provinces;
    for (auto &region : regions())
        if (region->mparentid().isEmpty())
            provinces.append(std::move(region));
    return provinces;
}

}  // namespace StatusUtility
