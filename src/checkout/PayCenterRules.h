#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantList>

class LQ_CartConfirmData;

// The pay centre's rules that need no screen: delivery regions, the cash-on-delivery city test,
// the fee texts, the balance sentence and the item-line heights. Money is kept in integer cents
// so that a balance equal to the amount covers it exactly.
namespace PayCenterRules {

// Delivery region of an address text ("省-市-区 街道").
enum Region { NoAddress = 0, ExpressOnly = 1, EmsOnly = 2, ExpressOrEms = 3 };
int deliveryRegion(const QString &address);

// True when the address begins with one of the city texts (null and non-text entries skipped).
bool isCodCity(const QVariantList &cities, const QString &address);
// True when the address begins (case-insensitively) with one of the eight Beijing districts.
bool checkAddressSupportCOD(const QString &address);

// An amount text (or number) in cents; 0 for what amountsUsable() refuses.
qint64 cents(const QJsonValue &amount);
// Whole yuan of an amount, the fraction dropped (the fees are kept as whole yuan).
int wholeYuan(const QJsonValue &amount);
// An amount as a screen of the checkout shows it: bounded, not below zero and to the cent
// (more decimals are refused, never rounded).
bool isAmount(const QJsonValue &value);
// A quantity of a line: a whole count of one piece or more.
bool isQuantity(const QJsonValue &value);
// True when every number the screen sums, compares or shows is one the shop can mean: the
// summary's total (its delivery fee and balance when given: none is no fee and no balance box),
// each order's fees, discount, coupon value and total, and each line's quantity and amount. A
// confirmation failing this is refused, never drawn with zeros or rounded.
bool amountsUsable(const LQ_CartConfirmData &confirmation);
// "%.2f" of cents.
QString centsText(qint64 cents);

// The delivery row's fee text for base 5 (express) or 15 (EMS) with the order's reduction.
QString feeText(int base, int reduction);
// The media order's fee text from its own delivery fee.
QString mediaFeeText(int deliveryFee, int reduction);

// The balance box's sentence; enough is set when the balance covers the amount.
QString balanceSentence(qint64 balanceCents, qint64 amountCents, bool *enough);

// Height of one item line: 39 when "name(attribute)" fits in 161 points of Helvetica 13, else 46.
QString itemLineText(const QString &shortName, const QString &attribute);
int itemLineHeight(const QString &lineText);

}  // namespace PayCenterRules
