/*
 * Checks where order cards and their contents sit in the my-orders list and the order detail,
 * measured in a 320-wide table. inTable turns a widget's origin into table coordinates, so each
 * check compares screen-relative x values: cards from 0 to 320, content inset to 10 or 20, and the
 * pay button ending by 310. The list test scrolls through the whole list in steps of 120 so that
 * reused rows are checked against their own order's status look. The detail test also checks the
 * product row's arrow for size, place and drawing order.
 */
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "orders/LQUserOderView.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "orders/OrderCard.h"
#include "orders/OrderDetailViews.h"
#include "orders/OrderStatus.h"
#include "ui/ImageView.h"

namespace {

// Where a widget's rectangle lies in the table's own coordinates (the screen's x, as the tables
// run from the screen's left edge).
QRect inTable(QWidget *widget, TableView *table) {
    // mapTo walks up the parent chain, so the widget must lie inside the table. The size is kept
    // as it is, since no scaling is involved.
    return QRect(widget->mapTo(table, QPoint(0, 0)), widget->size());
}

// An empty fixture that only groups these tests under their own name.
class OrderCardsTest : public OrdersTest {};

TEST_F(OrderCardsTest, ListCardsRunFromTenToThreeHundredTenWhateverTheRowsInset) {
    auto *screen = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    ASSERT_TRUE(screen);
    TableView *table = screen->listView(0)->orderTableView();
    // Section 0 holds the first order: row 0 its head, row 1 a product line, row 3 its foot.
    // qobject_cast yields null for any other cell type, which the ASSERT then catches.
    auto *head = qobject_cast<LQOrderHeadTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto *line = qobject_cast<LQOrderTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
    auto *foot = qobject_cast<LQOrderFootTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 3}));
    ASSERT_TRUE(head && line && foot);
    // Cast to the common base so the initializer list has a single element type.
    for (TableViewCell *cell : {static_cast<TableViewCell *>(head), static_cast<TableViewCell *>(line),
                                static_cast<TableViewCell *>(foot)}) {
        auto *card = cell->findChild<OrderCardLayer *>();
        ASSERT_TRUE(card);
        EXPECT_EQ(inTable(card, table).x(), 0);
        EXPECT_EQ(card->width(), 320);
        // The card fills the cell's whole height as well as the full 320 width.
        EXPECT_EQ(card->height(), cell->height());
    }
    EXPECT_EQ(inTable(head->titleLabelView(), table).x(), 10);
    // The goods image starts 20 from the table's left edge and 10 below its row's top.
    EXPECT_EQ(inTable(line->goodsImageView(), table).topLeft(), QPoint(20, inTable(line, table).y() + 10));
    const QRect pay = inTable(foot->payAndComfireButton(), table);
    // The pay button starts at 225 and ends no later than 310, which is 10 inside the 320 width.
    EXPECT_EQ(pay.x(), 225);
    EXPECT_LE(pay.right(), 310);
}

// Rows are reused while scrolling, so each head that is visible at each offset must show the look
// of its own section's order.
TEST_F(OrderCardsTest, EveryHeadShowsItsOwnOrdersBadgeAfterRowsAreReused) {
    auto *screen = open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    ASSERT_TRUE(screen);
    LQUserOderView *list = screen->listView(0);
    TableView *table = list->orderTableView();
    QSet<QString> texts;
    // Steps of 120 up to the maximum offset; for example, a maximum of 500 visits 0, 120, 240, 360
    // and 480.
    for (qreal y = 0; y <= table->maximumContentOffset().y(); y += 120) {
        table->setContentOffset(QPointF(0, y));
        for (int s = 0; s < table->numberOfSections(); ++s) {
            auto *head = qobject_cast<LQOrderHeadTableCell *>(table->cellForRowAtIndexPath(IndexPath{s, 0}));
            // Sections whose head row is not currently available are skipped.
            if (!head) continue;
            // Section s is read against order s, which relies on the list having one section per
            // order.
            const OrderStatus::Look look = OrderStatus::judge(list->ordersArray().orders.at(s));
            SCOPED_TRACE(list->ordersArray().orders.at(s).order_id().toStdString());
            EXPECT_EQ(head->titleLabelView()->text(), look.text);
            EXPECT_EQ(head->badgeColor(), look.color);
            // The title label's width follows its text: the measured width, with a 10000 by 30
            // bound, plus 13.
            EXPECT_EQ(View::frame(head->titleLabelView()).width(),
                      TextMeasure::sizeWithFont(look.text, head->titleLabelView()->font(), QSizeF(10000, 30)).width() +
                          13);
            texts << look.text;
        }
    }
    // The valid orders mix unpaid (red) and shipped (green) ones, and grey returned ones; a
    // cancelled order is not a valid one.
    EXPECT_TRUE(texts.contains("未付款"));
    EXPECT_TRUE(texts.contains("已发货"));
    EXPECT_TRUE(texts.contains("已退货"));
    EXPECT_FALSE(texts.contains("已取消"));
}

// 9000170 is used here; in OrderDetailTest it is a shipped order with both bottom buttons.
TEST_F(OrderCardsTest, DetailRowsLineUpWithTheirHeadsAndProductsShowTheirArrow) {
    auto *screen = open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"),
                                                         {{"orderId", "9000170"}});
    ASSERT_TRUE(screen);
    TableView *table = screen->orderDetailTableView();
    EXPECT_EQ(table->width(), 320);
    // Sections 0 to 2 are checked; each has a framed card across the full 320 width, and its
    // section header also starts at 0.
    for (int section : {0, 1, 2}) {
        SCOPED_TRACE(section);
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{section, 0});
        ASSERT_TRUE(cell);
        auto *card = cell->findChild<OrderCardLayer *>();
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->isFramed());
        EXPECT_EQ(inTable(card, table).x(), 0);
        EXPECT_EQ(inTable(card, table).width(), 320);
        // The head's band runs over the same stretch as the card under it.
        EXPECT_EQ(inTable(table->headerViewForSection(section), table).x(), 0);
    }
    auto *product = qobject_cast<LQOrderTableCell *>(table->cellForRowAtIndexPath(IndexPath{2, 0}));
    ASSERT_TRUE(product);
    // The accessory is an ImageView of 6 by 10 that has an image loaded.
    auto *arrow = qobject_cast<ImageView *>(product->accessoryView());
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->size(), QSize(6, 10));
    EXPECT_FALSE(arrow->image().isNull());
    const QRect at = inTable(arrow, table);
    const QRect row = inTable(product, table);
    // The arrow sits to the right of the price, ends by 310 inside the card, and its centre is
    // within 1 pixel of the row's centre.
    EXPECT_GE(at.x(), inTable(product->priceLabel(), table).right());
    EXPECT_LE(at.right(), 310);  // inside the card
    EXPECT_NEAR(at.center().y(), row.center().y(), 1);
    // Nothing of the row covers it: it lies above the card and clear of its texts.
    EXPECT_GT(product->children().indexOf(arrow), product->children().indexOf(product->findChild<OrderCardLayer *>()));
    EXPECT_FALSE(at.intersects(inTable(product->titleLabel(), table)));
    EXPECT_FALSE(at.intersects(inTable(product->priceLabel(), table)));
}

}  // namespace
