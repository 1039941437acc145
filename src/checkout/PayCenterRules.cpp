#include "checkout/PayCenterRules.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QJsonObject>
#include <cmath>

#include "api/AnswerChecks.h"
#include "foundation/Money.h"
#include "models/LQ_BaseData.h"
#include "models/LQ_CartConfirmData.h"
#include "platform/Fonts.h"

namespace PayCenterRules {

int deliveryRegion(const QString &address) {
    if (address.isEmpty()) return NoAddress;
    const QString head = address.left(2);
    if (head.contains(QStringLiteral("北京"))) return ExpressOnly;
    for (const char *far : {"新疆", "西藏", "青海"})
        if (head.contains(QString::fromUtf8(far))) return EmsOnly;
    const QString mongolia = QStringLiteral("内蒙古自治区");
    if (!address.contains(mongolia)) return ExpressOrEms;
    for (const char *city : {"呼和浩特市", "包头市", "鄂尔多斯市", "乌海市", "巴彦淖尔市", "乌兰察布市"})
        if (address.contains(mongolia + '-' + QString::fromUtf8(city))) return ExpressOnly;
    return EmsOnly;
}

bool isCodCity(const QVariantList &cities, const QString &address) {
    if (address.isEmpty() || cities.isEmpty()) return false;
    for (const QVariant &city : cities) {
        if (city.typeId() != QMetaType::QString) continue;
        const QString name = city.toString();
        if (!name.isEmpty() && address.startsWith(name)) return true;
    }
    return false;
}

bool checkAddressSupportCOD(const QString &address) {
    if (address.isEmpty()) return false;
    for (const char *district : {"朝阳区", "海淀区", "丰台区", "石景山区", "西城区", "东城区", "宣武区", "崇文区"}) {
        const QString prefix = QStringLiteral("北京市-市辖区-") + QString::fromUtf8(district);
        if (address.startsWith(prefix, Qt::CaseInsensitive)) return true;
    }
    return false;
}

qint64 cents(const QJsonValue &amount) {
    const std::optional<Money> money = Money::fromAnswer(amount);
    return money ? money->cents() : 0;
}

bool isAmount(const QJsonValue &value) { return Money::fromExactAnswer(value).has_value(); }

bool isQuantity(const QJsonValue &value) {
    return AnswerChecks::isCount(value) &&
           (value.isDouble() ? value.toDouble() > 0 : value.toString().trimmed().toLongLong() > 0);
}

bool amountsUsable(const LQ_CartConfirmData &confirmation) {
    // Absent, null or blank: the optional row or label is not there.
    const auto none = [](const QJsonValue &value) { return AnswerChecks::isBlank(value); };
    // A reduction left out waives nothing.
    const auto reduction = [&](const QJsonObject &fields) {
        const QJsonValue value = fields.value(QLatin1String("delivery_fee_reduction"));
        return none(value) || isAmount(value);
    };
    if (!AnswerChecks::numbersSane(confirmation.m_Dictionary())) return false;
    const QJsonObject summary = confirmation.summary().m_Dictionary();
    if (!isAmount(summary.value(QLatin1String("total_amount")))) return false;
    // The fee is never drawn, and no balance is no balance box: either may be left out.
    for (const char *key : {"total_delivery_fee", "balance"}) {
        const QJsonValue value = summary.value(QLatin1String(key));
        if (!none(value) && !isAmount(value)) return false;
    }
    if (!reduction(summary)) return false;
    for (const LQ_CartDetailData &order : confirmation.carts()) {
        const QJsonObject fields = order.m_Dictionary();
        if (!isAmount(fields.value(QLatin1String("delivery_fee"))) || !reduction(fields)) return false;
        // The discount row is optional; one that is there must be an amount.
        const QJsonValue discount = fields.value(QLatin1String("order_discount_price"));
        if (!none(discount) && !isAmount(discount)) return false;
        // A coupon shows its whole yuan ("%1元现金券"); none or "0" is no coupon.
        const QJsonValue coupon = fields.value(QLatin1String("promo_card_effect_params"));
        if (!none(coupon) && !AnswerChecks::isCount(coupon)) return false;
        if (!isAmount(summary.value(order.cart_key()).toObject().value(QLatin1String("total_amount")))) return false;
        for (const LQ_CartProductItemData &item : order.item_details()) {
            const QJsonObject line = item.m_Dictionary();
            if (!isQuantity(line.value(QLatin1String("quantity"))) ||
                !isAmount(line.value(QLatin1String("item_total_amount"))))
                return false;
        }
    }
    return true;
}

int wholeYuan(const QJsonValue &amount) { return int(cents(amount) / 100); }

QString centsText(qint64 value) {
    // Sums of bounded amounts: the magnitude is taken unsigned all the same.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString feeText(int base, int reduction) {
    const int rest = base - reduction;
    // A waived fee names what was waived: the whole base.
    if (rest <= 0) return QStringLiteral("快递：0元（已减免%1元）").arg(base);
    if (reduction == 0) return QStringLiteral("快递：%1元").arg(base);
    return QStringLiteral("快递：%1元（已减免%2元）").arg(rest).arg(reduction);
}

QString mediaFeeText(int deliveryFee, int reduction) {
    const int rest = deliveryFee - reduction;
    if (reduction == 0) return QStringLiteral("快递：%1元").arg(deliveryFee);
    if (rest <= 0) return QStringLiteral("快递：0元（已减免%1元）").arg(deliveryFee);
    return QStringLiteral("快递：%1元（已减免%2元）").arg(rest).arg(reduction);
}

QString balanceSentence(qint64 balanceCents, qint64 amountCents, bool *enough) {
    const qint64 remaining = balanceCents - amountCents;
    if (enough) *enough = remaining >= 0;
    if (remaining < 0)
        return QStringLiteral("使用蓝琪余额支付%1元,剩余%2元用以下方式支付")
            .arg(centsText(balanceCents), centsText(-remaining));
    return QStringLiteral("使用蓝琪余额支付全部%1元").arg(centsText(amountCents));
}

QString itemLineText(const QString &shortName, const QString &attribute) {
    return attribute.isEmpty() ? shortName : QStringLiteral("%1(%2)").arg(shortName, attribute);
}

int itemLineHeight(const QString &lineText) {
    // The width counts in whole points, its fraction cut off rather than rounded.
    static const QFontMetricsF metrics(Fonts::named(QStringLiteral("Helvetica"), 13));
    // A rebuild (another coupon, address or way to pay) shows the same lines again: each text
    // is shaped once, which was half of a rebuild. Bounded, as a long session sees many carts.
    static QHash<QString, int> measured;
    if (const auto known = measured.constFind(lineText); known != measured.cend()) return *known;
    if (measured.size() >= 1024) measured.clear();
    const int height = int(metrics.horizontalAdvance(lineText)) <= 160 ? 39 : 46;
    measured.insert(lineText, height);
    return height;
}

}  // namespace PayCenterRules
