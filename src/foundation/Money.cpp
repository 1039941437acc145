#include "foundation/Money.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Rounds as "%.2f" of the double does, then reads the printed digits back exactly.
std::optional<Money> fromDouble(double value, Money::Sign sign) {
    if (!std::isfinite(value)) return std::nullopt;
    if (sign == Money::Sign::NonNegative && value < 0) return std::nullopt;
    // The range check comes before any conversion, so nothing below can overflow.
    if (std::fabs(value) >= double(Money::kLimitCents / 100)) return std::nullopt;
    char printed[48];
    const int length = std::snprintf(printed, sizeof printed, "%.2f", value);
    if (length <= 0 || length >= int(sizeof printed)) return std::nullopt;
    qint64 cents = 0;
    bool negative = false;
    for (const char *c = printed; *c; ++c) {
        if (*c == '-') negative = true;
        else if (*c >= '0' && *c <= '9') cents = cents * 10 + (*c - '0');
    }
    return Money::fromCents(negative ? -cents : cents);
}

// A price as answers write it, plain digits with at most two decimals and fifteen digits in all,
// is exact in cents: read in one pass, it gives what the double's road below gives. None when the
// text is not of that form (blanks, more decimals, exponents, anything else), which that road
// then decides.
std::optional<std::optional<Money>> plainAmount(const QString &text, Money::Sign sign) {
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    qint64 cents = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if ((point && ++decimals > 2) || ++digits > 15) return std::nullopt;
            cents = cents * 10 + (c - u'0');
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    for (int k = decimals; k < 2; ++k) cents *= 10;
    if (negative && cents > 0 && sign == Money::Sign::NonNegative) return std::optional<Money>();
    if (cents >= Money::kLimitCents) return std::optional<Money>();
    return Money::fromCents(negative ? -cents : cents);
}

}  // namespace

std::optional<Money> Money::fromText(const QString &text, Sign sign) {
    if (const std::optional<std::optional<Money>> plain = plainAmount(text, sign)) return *plain;
    // Plain decimal notation only: what a price field holds. Exponents, "nan" and "inf" are
    // not amounts even though a double reader accepts them.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok) return std::nullopt;
    return fromDouble(value, sign);
}

std::optional<Money> Money::fromAnswer(const QJsonValue &value, Sign sign) {
    if (value.isString()) return fromText(value.toString(), sign);
    if (value.isDouble()) return fromDouble(value.toDouble(), sign);
    return std::nullopt;
}

std::optional<Money> Money::fromOptionalAnswer(const QJsonValue &value, Sign sign) {
    if (value.isUndefined() || value.isNull()) return Money();
    if (value.isString() && value.toString().trimmed().isEmpty()) return Money();
    return fromAnswer(value, sign);
}

std::optional<Money> Money::fromExactAnswer(const QJsonValue &value, Sign sign) {
    const std::optional<Money> money = fromAnswer(value, sign);
    if (!money) return std::nullopt;
    // Division by 100 rounds once, as the reading of the answer's own decimal did.
    if (value.isDouble()) return double(money->cents()) / 100 == value.toDouble() ? money : std::nullopt;
    const QString text = value.toString().trimmed();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        for (qsizetype i = point + 3; i < text.size(); ++i)
            if (text[i] != u'0') return std::nullopt;
    return money;
}

std::optional<Money> Money::fromCents(qint64 cents) {
    const Money money(cents);
    if (!money.isInRange()) return std::nullopt;
    return money;
}

QString Money::text() const {
    // Magnitudes of saturated sums may reach the full 64 bits; unsigned keeps the negation defined.
    const bool negative = m_cents < 0;
    const quint64 magnitude = negative ? 0 - quint64(m_cents) : quint64(m_cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Money Money::times(qint64 count) const {
    qint64 product = 0;
    if (!__builtin_mul_overflow(m_cents, count, &product)) return Money(product);
    return Money((m_cents < 0) != (count < 0) ? std::numeric_limits<qint64>::min()
                                              : std::numeric_limits<qint64>::max());
}

qint64 Money::saturatedAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return a < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}
