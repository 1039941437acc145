#pragma once

#include <QList>

#include "models/LQ_HomeDealItemData.h"

// The deal lists' local orders by sort code: 1/2 popularity, 3/4 discount, 5/6 price, 7/8
// buyers; odd codes lowest first, even codes highest first.
namespace DealSorting {

// a before b for the type; a text without leading digits counts as 0.
bool sortsBefore(const LQ_HomeDealItemData &a, const LQ_HomeDealItemData &b, int type);
// Stable: deals with equal keys keep their order. Other codes leave the order as it is.
void sortDeals(QList<LQ_HomeDealItemData> &deals, int type);

}  // namespace DealSorting
