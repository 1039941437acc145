#pragma once

#include <QList>

#include "shell/RegionDatabase.h"
#include "shell/YK_SystemAddressData.h"

// The region records of the record store.
namespace StatusUtility {
// The children of a region in table order; the provinces for none.
QList<YK_SystemAddressDataPtr> SystemAddressDataWithParentId(const YK_SystemAddressData *parent);
}  // namespace StatusUtility
