#include "models/LQ_CartSummaryData.h"

QString LQ_CartSummaryData::orderTotalAmountByCartKey(const QString &cartKey) const {
    const QJsonValue totals = m_Dictionary().value(cartKey);
    const QJsonValue amount = totals.toObject().value(QLatin1StringView("total_amount"));
    // A null amount is no amount: "0" rather than a text nobody can pay.
    if (!totals.isObject() || amount.isUndefined() || amount.isNull()) return QString("0");
    return textOf(amount);
}
