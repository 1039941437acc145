#include "orders/OrderChecks.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "api/AnswerChecks.h"
#include "foundation/Money.h"

namespace OrderChecks {

namespace {

constexpr qint64 kFirstOrderTime = 946'684'800;  // 2000-01-01 00:00 UTC

QJsonValue field(const LQ_BaseData &model, const char *key) { return model.m_Dictionary().value(QLatin1String(key)); }

// A whole number of at most `digits` digits, written as digits or as a JSON number; none otherwise.
std::optional<qint64> wholeNumber(const QJsonValue &value, int digits) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Doubles are whole exactly only below 2^53.
        if (number < 0 || number >= 9'007'199'254'740'992.0 || number != double(qint64(number))) return std::nullopt;
        return qint64(number);
    }
    if (!value.isString()) return std::nullopt;
    static const QRegularExpression plain(QStringLiteral("^\\s*([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = plain.match(value.toString());
    if (!match.hasMatch() || match.capturedLength(1) > digits) return std::nullopt;
    return match.captured(1).toLongLong();
}

bool isQuantity(const QJsonValue &value) {
    return AnswerChecks::isCount(value) && wholeNumber(value, 9).value_or(0) > 0;
}

}  // namespace

bool isOrderNumber(const QJsonValue &value) { return wholeNumber(value, 19).value_or(0) > 0; }

bool isOrderTime(const QJsonValue &value) {
    const std::optional<qint64> seconds = wholeNumber(value, 10);
    return seconds && *seconds >= kFirstOrderTime && *seconds <= AnswerChecks::kLastTime;
}

bool isLineSane(const LQ_OrderItemProductData &line) {
    return Money::fromExactAnswer(field(line, "deal_price")).has_value() && isQuantity(field(line, "quantity"));
}

bool isOrderSane(const LQ_OrderItemData &order) {
    if (!isOrderNumber(field(order, "order_id")) || !Money::fromExactAnswer(field(order, "total_price"))) return false;
    // An order without a creation time (absent, null, blank or "0") shows none; anything else
    // is shown, so it must be a real moment.
    const QJsonValue created = field(order, "creation_time");
    if (!AnswerChecks::isNoDate(created) && !isOrderTime(created)) return false;
    for (const LQ_OrderItemProductData &line : order.item_details())
        if (!isLineSane(line)) return false;
    return true;
}

}  // namespace OrderChecks
