/*
 * Maps rows of the cart's product section to their kind and item index, and derives row heights
 * and cart totals from the items. Callers must pass the same showNotice and itemCount for one
 * table state.
 */
#include "checkout/ShopCarTable.h"

#include "foundation/YKStringUtility.h"
#include "platform/Fonts.h"
#include "ui/ViewExtensions.h"

namespace ShopCarTable {

// An empty cart gets no rows, even with a notice or gift groups.
int rowsInProductSection(int itemCount, bool showNotice, bool hasGiftGroups) {
    if (itemCount <= 0) return 0;
    return itemCount + (showNotice ? 1 : 0) + (hasGiftGroups ? 1 : 0);
}

// Without a notice positions start at 1, so position 0 only ever means the notice.
int cellPos(int row, bool showNotice) { return showNotice ? row : row + 1; }

// Example: no notice, 2 items: rows 0, 1, 2 give positions 1, 2, 3, and position 3 is the exchange
// row.
int kindOfRow(int row, bool showNotice, int itemCount) {
    const int pos = cellPos(row, showNotice);
    if (pos == 0) return Notice;
    if (pos == itemCount + 1) return Exchange;
    return Product;
}

int itemIndexOfRow(int row, bool showNotice) { return showNotice ? row - 1 : row; }

// A tag is its row plus base.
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

// The count sums every quantity. The amount empties once any price fails to parse and stays empty,
// and also when the sum falls out of range.
Totals totalsOf(const QList<LQ_CartShowProductData> &items) {
    Totals totals;
    for (const LQ_CartShowProductData &item : items) {
        totals.count += item.tmpQuantity();
        const std::optional<Money> price = Money::fromAnswer(item.m_Dictionary().value(QLatin1String("item_price")));
        if (!price) totals.amount.reset();
        if (totals.amount) *totals.amount += price->times(item.tmpQuantity());
    }
    if (totals.amount && !totals.amount->isInRange()) totals.amount.reset();
    return totals;
}

}  // namespace ShopCarTable
