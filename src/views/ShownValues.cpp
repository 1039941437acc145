#include "views/ShownValues.h"

#include "api/AnswerChecks.h"
#include "foundation/YKStringHelper.h"
#include "platform/TextNumbers.h"

namespace ShownValues {

std::optional<double> discountRate(const QString &value) {
    const QString text = value.trimmed();
    // A rate of 0 names no discount, as a blank one does.
    const double rate = TextNumbers::doubleValue(text);
    if (!AnswerChecks::isRate(text) || rate <= 0 || rate > 10) return std::nullopt;
    return rate;
}

QString discount(const QString &value) {
    if (!discountRate(value)) return {};
    return QStringLiteral("%1折").arg(value.trimmed());
}

QString buyers(const QString &count) {
    const QString text = count.trimmed();
    return AnswerChecks::isCount(text) ? QStringLiteral("%1人已经购买").arg(text) : QString();
}

// A text is never read as a missing value here: toDisplayMoney answers "0" only for one.
QString money(const QString &price) { return Additions::toDisplayMoney(QJsonValue(price)); }

QString moneyYuan(const QString &price) { return Additions::toDisplayMoneyYuan(QJsonValue(price)); }

std::optional<qint64> seconds(const QJsonValue &value) {
    if (AnswerChecks::isNoDate(value) || !AnswerChecks::isTime(value)) return std::nullopt;
    const qint64 whole = value.isDouble() ? qint64(value.toDouble()) : TextNumbers::longLongValue(value.toString().trimmed());
    if (whole <= 0) return std::nullopt;
    return whole;
}

}  // namespace ShownValues
