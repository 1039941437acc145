#pragma once

#include <QList>

#include "shell/YK_SystemAddressData.h"

// Start-up helpers of the shell.
namespace StatusUtility {
// Copies the region database into the documents folder when needed. The copy arrives with
// the positioning work; until then there is nothing to copy.
void buildDBDataFile();
// The children of a region in table order; the provinces for none.
QList<YK_SystemAddressDataPtr> SystemAddressDataWithParentId(const YK_SystemAddressData *parent);
}  // namespace StatusUtility
