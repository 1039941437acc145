#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// An amount of money in integer cents, read from an answer's decimal text or number.
// Every amount lies below kLimitCents in size, so sums of amounts never come near overflow;
// an amount that does not parse, is out of range or has a sign it cannot have is no amount at
// all (the caller refuses the answer), never zero.
class Money {
public:
    // A price, fee or balance is never below zero; a difference may be.
    enum class Sign { NonNegative, Any };
    // One thousand million yuan.
    static constexpr qint64 kLimitCents = 100'000'000'000LL;

    constexpr Money() = default;

    // Text ("59.90", " 12 ", "-3.5") or a number; rounded to cents as "%.2f" rounds the same
    // reading ("59.999" -> 60.00, "0.005" -> 0.01, "1.005" -> 1.00). Null, absent, exponents,
    // "nan", "inf" and anything else give none.
    static std::optional<Money> fromAnswer(const QJsonValue &value, Sign sign = Sign::NonNegative);
    static std::optional<Money> fromText(const QString &text, Sign sign = Sign::NonNegative);
    // An amount the answer may leave out (a discount, a part paid from the balance): absent,
    // null or blank text is zero; anything else must be an amount.
    static std::optional<Money> fromOptionalAnswer(const QJsonValue &value, Sign sign = Sign::NonNegative);
    // An amount the answer writes to the cent: as fromAnswer, but anything finer than a cent
    // ("19.123", 0.125) gives none instead of a rounded amount. Trailing zeros are exact.
    static std::optional<Money> fromExactAnswer(const QJsonValue &value, Sign sign = Sign::NonNegative);
    // None when out of range.
    static std::optional<Money> fromCents(qint64 cents);
    static Money fromYuan(int yuan) { return Money(qint64(yuan) * 100); }

    constexpr qint64 cents() const { return m_cents; }
    // Whole yuan, the fraction dropped.
    constexpr qint64 wholeYuan() const { return m_cents / 100; }
    // Two decimals, as "%.2f": "60.00", "-12.35".
    QString text() const;

    // Saturating, so a sum can never wrap; a result outside the range fails isInRange().
    friend Money operator+(Money a, Money b) { return Money(saturatedAdd(a.m_cents, b.m_cents)); }
    friend Money operator-(Money a, Money b) { return Money(saturatedAdd(a.m_cents, -b.m_cents)); }
    // A price times a quantity, saturating like the sums.
    Money times(qint64 count) const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    friend constexpr auto operator<=>(Money, Money) = default;
    bool isInRange() const { return m_cents > -kLimitCents && m_cents < kLimitCents; }

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    static qint64 saturatedAdd(qint64 a, qint64 b);
    qint64 m_cents = 0;
};
