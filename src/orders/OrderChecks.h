#pragma once

#include <QJsonValue>

#include "models/LQ_OrderItemData.h"

// What an order answer must hold before a screen draws it: every number it shows is one the
// shop can mean. An order that breaks this makes its whole answer unusable (the shared message).
namespace OrderChecks {

// An order number: a whole positive number within 64 bits.
bool isOrderNumber(const QJsonValue &value);
// A moment of an order, in whole seconds since 1970, from 2000 up to AnswerChecks::kLastTime.
bool isOrderTime(const QJsonValue &value);
// A product line: its price an amount to the cent, its quantity a whole count of one or more.
bool isLineSane(const LQ_OrderItemProductData &line);
// An order as the list and the detail show it: its number, its creation time when it has one,
// its total and every product line.
bool isOrderSane(const LQ_OrderItemData &order);

}  // namespace OrderChecks
