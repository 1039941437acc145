/*
 * Tests the cart table helpers: totalsOf over lines built from JSON prices, the row layout of the
 * product section with an optional notice row and exchange strip, and the fixed and measured row
 * heights. Each test runs a table of cases under SCOPED_TRACE, so a failure names its case.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "checkout/ShopCarTable.h"
#include "platform/Fonts.h"
#include "ui/ViewExtensions.h"

using namespace ShopCarTable;

namespace {

// The JSON carries only item_price and attribute. The count comes from setTmpQuantity alone, so
// totalsOf is checked against the shown quantity.
LQ_CartShowProductData line(const QString &price, int shown, const QJsonValue &attribute = QString()) {
    LQ_CartShowProductData item(QJsonObject{{"item_price", price}, {"attribute", attribute}});
    item.setTmpQuantity(shown);
    return item;
}

}  // namespace

TEST(CartTable, TotalsAddTheShownQuantitiesExactly) {
    struct Case {
        const char *name;
        QList<LQ_CartShowProductData> items;
        int count;
        const char *amount;  // nullptr: no amount
    };
    // Worked rows: 89.00×2 + 59.00 + 189.00 = 426.00 over 4 pieces. 9.90 + 0 + 19.9×3 = 69.60, and
    // the free line still adds 1 to the count of 5. 0.333 becomes 0.33 before multiplying, so 3
    // pieces give 0.99, not 1.00. Any unreadable, negative, NaN or too-large price leaves amount
    // empty.
    const Case cases[] = {
        {"none", {}, 0, "0.00"},
        {"whole yuan", {line("89.00", 2), line("59.00", 1), line("189.00", 1)}, 4, "426.00"},
        // 0.1 + 0.2 in binary would not give 0.3.
        {"tenths", {line("0.10", 1), line("0.20", 1)}, 2, "0.30"},
        {"exchange and free gift count", {line("9.90", 1), line("0", 1), line("19.9", 3)}, 5, "69.60"},
        // Each price in cents as "%.2f" rounds it, then times the quantity.
        {"many decimals", {line("0.333", 3)}, 3, "0.99"},
        {"halfway", {line("0.005", 2)}, 2, "0.02"},
        {"unreadable price", {line("abc", 2), line("1.5", 2)}, 4, nullptr},
        {"negative price", {line("-5", 1)}, 1, nullptr},
        {"not a number", {line("nan", 1)}, 1, nullptr},
        {"beyond the bound", {line("999999999.99", 2)}, 2, nullptr},
        {"quantity that would wrap", {line("999999999.99", 2000000000), line("1", 1)}, 2000000001, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count is checked even where amount is empty. For example, "unreadable price" still
        // counts 4 pieces, and the wrapping case counts 2000000001, which still fits an int.
        const Totals totals = totalsOf(c.items);
        EXPECT_EQ(totals.count, c.count);
        // ASSERT rather than EXPECT, so the dereference of amount below only runs when it holds a
        // value.
        ASSERT_EQ(totals.amount.has_value(), c.amount != nullptr);
        if (c.amount) {
            EXPECT_EQ(totals.amount->text(), QString::fromLatin1(c.amount));
        }
    }
}

// rowsInProductSection is lines plus one for the notice plus one for the exchange strip. For
// example, 3 lines with both give 5. With no lines there are no rows at all.
TEST(CartTable, RowsKindsAndItemsWithAndWithoutTheNotice) {
    EXPECT_EQ(rowsInProductSection(0, true), 0);
    EXPECT_EQ(rowsInProductSection(0, true, true), 0);  // no strip without lines
    EXPECT_EQ(rowsInProductSection(3, true), 4);
    EXPECT_EQ(rowsInProductSection(3, false), 3);
    // The exchange strip's row comes after the last line.
    EXPECT_EQ(rowsInProductSection(3, true, true), 5);
    EXPECT_EQ(rowsInProductSection(3, false, true), 4);
    // The last row with 3 lines is row 4 with the notice and row 3 without, so the same row number
    // changes kind with the notice flag.
    EXPECT_EQ(kindOfRow(4, true, 3), Exchange);
    EXPECT_EQ(kindOfRow(3, true, 3), Product);
    EXPECT_EQ(kindOfRow(3, false, 3), Exchange);
    // With the notice row: row 0 is the notice, rows 1..3 items 0..2.
    EXPECT_EQ(kindOfRow(0, true, 3), Notice);
    EXPECT_EQ(kindOfRow(1, true, 3), Product);
    EXPECT_EQ(itemIndexOfRow(1, true), 0);
    EXPECT_EQ(itemIndexOfRow(3, true), 2);
    // Without it, row 0 is item 0.
    EXPECT_EQ(kindOfRow(0, false, 3), Product);
    EXPECT_EQ(kindOfRow(2, false, 3), Product);
    // Both tags give item 2, one read with the notice flag on and one with it off.
    EXPECT_EQ(itemIndexOfTag(60003, kButtonTagBase, true), 2);
    EXPECT_EQ(itemIndexOfTag(10002, kFieldTagBase, false), 2);
}

// A non-blank attribute adds 17 to the 80-high product row. A blank or null attribute, or a null
// item, stays at 80.
TEST(CartTable, Heights) {
    const LQ_CartShowProductData sized = line("1", 1, QStringLiteral("10片装"));
    const LQ_CartShowProductData blank = line("1", 1, QStringLiteral("  "));
    const LQ_CartShowProductData none = line("1", 1, QJsonValue::Null);
    EXPECT_EQ(productRowHeight(&sized), 97);
    EXPECT_EQ(productRowHeight(&blank), 80);
    EXPECT_EQ(productRowHeight(&none), 80);
    EXPECT_EQ(productRowHeight(nullptr), 80);
    const QString notice = QStringLiteral("双十二全场满199减30，满299再送玫瑰纯露旅行装，活动时间有限，先到先得");
    // The notice row is the label height at width 304 in 14-point system font, plus 10.
    EXPECT_EQ(noticeRowHeight(notice), NSObjectExtend::labelHeightWithNSString(Fonts::system(14), notice, 304) + 10);
    EXPECT_GT(noticeRowHeight(notice), noticeRowHeight(QStringLiteral("满199减30")));
    EXPECT_EQ(footerHeight(true), 155);
    EXPECT_EQ(footerHeight(false), 75);
}
