#include "checkout/ShopCarTable.h"

#include "foundation/YKStringUtility.h"
#include "platform/Fonts.h"
#include "ui/ViewExtensions.h"

namespace ShopCarTable {

int rowsInProductSection(int itemCount, bool showNotice, bool hasGiftGroups) {
    if (itemCount <= 0) return 0;
    return itemCount + (showNotice ? 1 : 0) + (hasGiftGroups ? 1 : 0);
}

int cellPos(int row, bool showNotice) { return showNotice ? row : row + 1; }

int kindOfRow(int row, bool showNotice, int itemCount) {
    const int pos = cellPos(row, showNotice);
    if (pos == 0) return Notice;
    if (pos == itemCount + 1) return Exchange;
    return Product;
}

int itemIndexOfRow(int row, bool showNotice) { return showNotice ? row - 1 : row; }

int itemIndexOfTag(int tag, int base, bool showNotice) {
    return itemIndexOfRow(tag - base, showNotice);
}

int noticeTextHeight(const QString &notice) {
    return NSObjectExtend::labelHeightWithNSString(Fonts::system(14), notice, kNoticeTextWidth);
}

qreal noticeRowHeight(const QString &notice) { return noticeTextHeight(notice) + 10; }

bool hasAttribute(const LQ_CartShowProductData &item) {
    return !YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(
        item.m_Dictionary().value(QStringLiteral("attribute")));
}

qreal productRowHeight(const LQ_CartShowProductData *item) {
    return item && hasAttribute(*item) ? 97 : 80;
}

qreal footerHeight(bool hasGiftGroups) { return hasGiftGroups ? 155 : 75; }

// ---- Decimal

namespace {
constexpr int kMaxScale = 9;
qint64 power10(int n) {
    qint64 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

Decimal Decimal::fromText(const QString &raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return {};
    int i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        ++i;
    }
    qint64 units = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9') return {};
        digits = true;
        if (point) {
            if (scale == kMaxScale) continue;  // finer than any amount the shop sends
            ++scale;
        }
        if (units > (std::numeric_limits<qint64>::max() - 9) / 10) return {};
        units = units * 10 + (c.unicode() - '0');
    }
    if (!digits) return {};
    return Decimal(negative ? -units : units, scale);
}

qint64 Decimal::scaleUp(qint64 units, int from, int to) { return units * power10(to - from); }

Decimal Decimal::operator+(const Decimal &other) const {
    const int scale = std::max(m_scale, other.m_scale);
    return Decimal(scaleUp(m_units, m_scale, scale) + scaleUp(other.m_units, other.m_scale, scale),
                   scale);
}

Decimal Decimal::operator*(qint64 factor) const { return Decimal(m_units * factor, m_scale); }

QString Decimal::text() const {
    qint64 units = m_units;
    int scale = m_scale;
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units);
    if (scale > 0) {
        if (digits.size() <= scale) digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

Totals totalsOf(const QList<LQ_CartShowProductData> &items) {
    Totals totals;
    Decimal amount = Decimal::fromText(QStringLiteral("0"));
    for (const LQ_CartShowProductData &item : items) {
        totals.count += item.tmpQuantity();
        amount = amount + Decimal::fromText(item.item_price()) * item.tmpQuantity();
    }
    totals.amount = amount.text();
    return totals;
}

}  // namespace ShopCarTable
