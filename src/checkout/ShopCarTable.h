#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "foundation/Money.h"
#include "models/LQ_CartShowProductData.h"

// The cart table's shape as the cart answer decides it: which rows section 0 holds, the kind
// of each, the heights and the totals from the quantities the screen shows. Kept apart from
// the screen so that the benchmark and tests can read it without a window.
namespace ShopCarTable {

// Row kinds of the products section.
enum Kind { Notice = 0, Product = 1, Exchange = 2 };

inline const QString kNoticeIdentifier = QStringLiteral("AdinfoCellIdentifier");
inline const QString kProductIdentifier = QStringLiteral("ShopcarCellIdentifier");
inline const QString kExchangeIdentifier = QStringLiteral("AccessoryCellIdentifier");

constexpr int kQuantityFieldTag = 1002;
constexpr int kQuantityButtonTag = 6001;
constexpr int kFieldTagBase = 10000;
constexpr int kButtonTagBase = 60000;
constexpr int kSeparatorTag = 123123;
constexpr int kNoticeLabelTag = 10011;
constexpr int kExchangePanelTag = 2;
constexpr int kNoticeTextWidth = 304;

// Rows of section 0: none without items, one per item plus the notice row in front and the
// exchange strip's row after the last item while there are exchange groups.
int rowsInProductSection(int itemCount, bool showNotice, bool hasGiftGroups = false);
// The row's position (the notice row is position 0 whether shown or not).
int cellPos(int row, bool showNotice);
// The kind of a row of section 0 with n items.
int kindOfRow(int row, bool showNotice, int itemCount);
// The item a row of section 0 shows (may be out of range).
int itemIndexOfRow(int row, bool showNotice);
// The row of section 0 a field or button tag stands for, and its item.
int itemIndexOfTag(int tag, int base, bool showNotice);

// The notice row: the notice's height at width 304 in the system font 14, plus 10.
int noticeTextHeight(const QString &notice);
qreal noticeRowHeight(const QString &notice);
// A line: 97 with a size or shade to show, 80 without (or without an item).
qreal productRowHeight(const LQ_CartShowProductData *item);
bool hasAttribute(const LQ_CartShowProductData &item);
constexpr qreal kRecommendationRowHeight = 95;
// The exchange strip's row: as high as the strip with its tabs and cards.
constexpr qreal kExchangeRowHeight = 205;
constexpr qreal kRecommendationHeaderHeight = 40;
// The footer under the products: with the exchange entry when there are gift groups.
qreal footerHeight(bool hasGiftGroups);

// The totals strip's figures from the shown quantities (exchange lines included).
struct Totals {
    int count = 0;
    // Exact cents; none when a line's price is not an amount.
    std::optional<Money> amount = Money();
};
Totals totalsOf(const QList<LQ_CartShowProductData> &items);

}  // namespace ShopCarTable
