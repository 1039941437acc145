#pragma once

#include <QList>

#include "models/LQ_HomeDealItemData.h"

// The deal lists' local orders by sort code: 1/2 popularity, 3/4 discount, 5/6 price, 7/8
// buyers; odd codes lowest first, even codes highest first.
namespace DealSorting {

// The number a deal is ordered by for the type; 0 for codes that do not sort. A text without
// leading digits counts as 0, except a discount the row draws nothing for, which comes after
// every drawn discount in either direction.
double sortKey(const LQ_HomeDealItemData &deal, int type);
// Whether a key of a comes before a key of b for the type.
inline bool keySortsBefore(double a, double b, int type) { return type % 2 == 1 ? a < b : a > b; }
// a before b for the type.
bool sortsBefore(const LQ_HomeDealItemData &a, const LQ_HomeDealItemData &b, int type);
// Stable: deals with equal keys keep their order. Other codes leave the order as it is.
void sortDeals(QList<LQ_HomeDealItemData> &deals, int type);

// A row that gives no end_time (absent, null, blank or "0") has no end to pass: read as 0 it
// would draw a deal sold out that its detail sells.
bool givesNoEnd(const LQ_HomeDealItemData &deal);
// The same for the row's end_time as its text reads (absent and null read as ""): lists read the
// text once for this and for the end itself.
bool givesNoEnd(QStringView endText);

}  // namespace DealSorting
