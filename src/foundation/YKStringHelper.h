#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "foundation/YKStringUtility.h"

// The model getters' helper: inherits every text helper and answers a text for anything; it
// also makes the price texts and the product source tag.
class YKStringHelper : public YKStringUtility {
public:
    // None and JSON null give ""; a text itself; a number its description (12.5 -> "12.5",
    // 3 -> "3", true -> "1").
    static QString strOrEmpty(const QJsonValue &value);

    // "¥" then the value's text as received.
    static QString customWithFormatPricePrimal(const QJsonValue &value);
    // The value's text alone.
    static QString customWithYuan(const QJsonValue &value);
    // "¥ %.Nf" of the value read as a 32-bit float (not a number reads as 0).
    static QString customWithFormatPriceNoneDecimal(const QJsonValue &value);
    static QString customWithFormatPriceOneDecimal(const QJsonValue &value);
    static QString customWithFormatPriceTwoDecimal(const QJsonValue &value);
    static QString customWithFormatPriceThreeDecimal(const QJsonValue &value);
    static QString customWithFormatPriceFourDecimal(const QJsonValue &value);

    // from, "_" + sort word (or the sort text), "_" + index; none (Undefined or null) parts
    // are left out: ("app_search_list", "21", "3") -> "app_search_list_price_desc_3".
    static QString customFromWithFrome(const QJsonValue &from, const QJsonValue &sort,
                                       const QJsonValue &index);
};

// Money and time texts of the text extension group.
namespace Additions {

// A server amount for display: non-texts give "0"; at most two decimals, cut not rounded;
// ".00" dropped (12.00 -> 12, 12.345 -> 12.34, .5 -> 0.5, 5. -> 5.0). A text that is no
// amount (Money) gives the empty text: the price is left out.
QString toDisplayMoney(const QJsonValue &value);
QString toDisplayMoneyYuan(const QJsonValue &value);  // + "元", or empty with the amount
QString toDisplayMoneyFromFloatValue(float amount);      // "%.2f"
QString toDisplayMoneyYuanFromFloatValue(float amount);  // + "元"

// How long ago: "%d秒前", "%d分钟前", "%d小时前", "%d天前".
QString conversionTimeFormat(const QJsonValue &secondsSince1970);
std::optional<QDateTime> convertDateFromStringFomartyyyyMMddHHmmss(const QString &text);
// "yyyy-MM-dd HH:mm:ss" -> "yyyy年MM月dd日"; none when it does not parse.
std::optional<QString> convertDateStrToChineseyyyyMMddFomart(const QString &text);
// 75 -> "1:15", 9 -> "0:09", 3605 -> "60:05".
QString getTimeIntervalByFomartmmss(double seconds);

}  // namespace Additions
