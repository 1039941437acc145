/*
 * Checks the order-submitted screen for cash on delivery: each test takes the data object of the
 * cart/pay.cod.json answer, sometimes with a field removed, and opens it through the router on tab
 * 0. The checks cover order, amount and method rows, their colours and icons, the box's place
 * under the banner, and where the two buttons leave the tabs. A last test drives the earlier
 * submit screen directly: how payment method names map to numbers, its row heights with an Alipay
 * order, and the balance flag.
 */
#include <gtest/gtest.h>

#include "PayEndTestSupport.h"
#include "checkout/LQPayStatusTableCell.h"
#include "checkout/LanQiSubmitSuccedViewController.h"
#include "platform/Analytics.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/ImageView.h"
#include "views/Buttons.h"

// The order-submitted screen of a cash-on-delivery order, opened by the router with the pay
// answer as the pay centre hands it over.
namespace {

using PayEndSubmitScreen = LanQiSubmitSuccedViewController_2;

class SubmitSuccedTest : public PayEndTest {
protected:
    // Only the data object of the answer; a missing data key gives an empty object.
    QJsonObject codAnswer() const {
        return QJsonDocument::fromJson(fixture("cart/pay.cod.json")).object().value("data").toObject();
    }
    // The router pushes the screen onto tab 0; the result is null if something else ends up on
    // top.
    PayEndSubmitScreen *open(const QJsonObject &data) {
        Go2PageUtility::go2SubmitSuccedViewController(top(0), data.toVariantMap());
        TestSupport::processEvents();
        return dynamic_cast<PayEndSubmitScreen *>(top(0));
    }
    // Scrolls first so the row has a laid-out cell, as with the status screen's rows.
    LQPayStatusTableCell *cell(PayEndSubmitScreen *screen, int row) {
        screen->tableView()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQPayStatusTableCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
};

TEST_F(SubmitSuccedTest, TwoOrdersGiveTheirRowsThenTheAmountAndTheMethod) {
    const int events = int(Analytics::current().recorded().count("event paystatus_success"));
    PayEndSubmitScreen *screen = open(codAnswer());
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownTitle(screen), "订单已提交");
    EXPECT_EQ(screen->navigationItem()->leftBarView(), nullptr);
    EXPECT_EQ(Analytics::current().recorded().count("event paystatus_success"), events + 1);
    EXPECT_TRUE(tabs()->isTabBarHidden());
    // Two orders give four rows: one per order, then the amount, then the method.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);

    struct Row {
        QString title, value;
        bool icon;
        QRgb valueColour;
    };
    const QRgb black = QColor(0, 0, 0).rgb(), green = QColor(93, 163, 59).rgb();
    const QList<Row> rows = {{"订单1", "9000211", true, black},
                             {"订单2", "9000212", true, black},
                             {"应付款", "386元", false, green},
                             {"支付方式", "货到付款", false, black}};
    // Scrolled down and back: only the amount is ever green, only order rows have the icon.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < rows.size(); ++r) {
            // The second pass walks the rows in reverse, so cells reused after scrolling down are
            // checked again and no icon or green is left over from another row.
            const int row = pass == 0 ? r : int(rows.size()) - 1 - r;
            SCOPED_TRACE(row);
            LQPayStatusTableCell *c = cell(screen, row);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->titleLabel()->text(), rows[row].title);
            EXPECT_EQ(c->subTitleLabel()->text(), rows[row].value);
            EXPECT_EQ(c->rightImageView()->isVisible(), rows[row].icon);
            EXPECT_EQ(c->subTitleLabel()->textColor().rgb(), rows[row].valueColour);
            // Every row's box starts at x 45 in the table.
            EXPECT_EQ(c->backgroundImageView()->mapTo(screen->tableView(), QPoint()).x(), 45);
        }
}

// The order box stands clear of the wider banner above it, as far below it as the banner is
// below the bar.
TEST_F(SubmitSuccedTest, TheOrderBoxStandsClearOfTheBanner) {
    PayEndSubmitScreen *screen = open(codAnswer());
    ASSERT_TRUE(screen);
    auto *banner = screen->headerView()->findChild<ImageView *>();
    ASSERT_TRUE(banner);
    auto *first = qobject_cast<LQPayStatusTableCell *>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->backgroundImageView()->isVisible());
    const int bannerTop = banner->mapTo(screen, QPoint()).y();
    const int bannerBottom = bannerTop + banner->height();
    const int boxTop = first->backgroundImageView()->mapTo(screen, QPoint()).y();
    // The gap under the banner must be at least the banner's distance from the top; a banner from
    // y 10 to 110 puts the box at 120 or lower.
    EXPECT_GE(boxTop - bannerBottom, bannerTop);
}

TEST_F(SubmitSuccedTest, NoOrdersShowOnlyTheHeaderAndTheFooterAMissingTotalReadsZero) {
    QJsonObject none = codAnswer();
    none.remove("orders");
    // Without orders the one section has no rows, yet the buttons and the note are still shown.
    PayEndSubmitScreen *screen = open(none);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(screen->seeOrderButton()->isVisible());
    EXPECT_TRUE(screen->continueButton()->isVisible());
    EXPECT_EQ(screen->noteLabel()->text(), PayEndSubmitScreen::kNote);

    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    QJsonObject noTotal = codAnswer();
    noTotal.remove("total_price");
    PayEndSubmitScreen *second = open(noTotal);
    ASSERT_TRUE(second);
    // With orders present, row 2 is the amount row, and a missing total reads as zero.
    EXPECT_EQ(cell(second, 2)->subTitleLabel()->text(), "0元");
}

TEST_F(SubmitSuccedTest, SeeOrderLeavesTheStackAloneContinueEmptiesIt) {
    UserDefaults::standard().remove("searchOrder");
    PayEndSubmitScreen *screen = open(codAnswer());
    ASSERT_TRUE(screen);
    tap(screen->seeOrderButton());
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    EXPECT_TRUE(UserDefaults::standard().boolean("searchOrder"));
    // See-order switches to tab 4 and sets the search flag but leaves tab 0's stack as it was; the
    // order list arrives one event-loop pass later.
    EXPECT_EQ(top(0), screen);
    TestSupport::processEvents();
    EXPECT_EQ(topClass(4), "LanQi_MyOrdersViewController");

    tabs()->setSelectedIndex(0);
    TestSupport::processEvents();
    // Continue, tapped on the same screen, selects tab 0 and empties its stack down to the root.
    tap(screen->continueButton());
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
}

TEST(SubmitSuccedEarlierScreen, PaymentMethodsAndTheAlipayRows) {
    // An empty name and "Balance" both map to 2, COD to 1 and the app Alipay name to 0.
    EXPECT_EQ(LanQiSubmitSuccedViewController::string2PaymentMethod(""), 2);
    EXPECT_EQ(LanQiSubmitSuccedViewController::string2PaymentMethod("Balance"), 2);
    EXPECT_EQ(LanQiSubmitSuccedViewController::string2PaymentMethod("COD"), 1);
    EXPECT_EQ(LanQiSubmitSuccedViewController::string2PaymentMethod("AlipayMobileApp"), 0);

    LanQiSubmitSuccedViewController screen;
    // Sized before the view loads so rows are laid out at the narrow width.
    screen.resize(320, 504);
    QJsonObject data{{"order_id", "T1"},
                     {"is_balance_payment", "0"},
                     {"orders", QJsonArray{QJsonObject{{"order_id", "1"}, {"payment_method", "COD"}},
                                           QJsonObject{{"order_id", "2"}, {"payment_method", "AlipayMobileWap"}}}}};
    screen.setPaymentData(LQ_PaymentData(QJsonValue(data)));
    EXPECT_TRUE(screen.alipayOrderContained());
    screen.loadViewIfNeeded();
    TableView *table = screen.m_tableView();
    // The data is set before the view loads, so the table is reloaded explicitly before rows are
    // counted.
    table->reloadData();
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    // With one COD order and one Alipay web order the four rows measure 45, 90, 78 and 165.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 45);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 90);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 78);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).height(), 165);

    data.insert("is_balance_payment", "1");
    screen.setPaymentData(LQ_PaymentData(QJsonValue(data)));
    // Marking the trade as a balance payment turns the Alipay check off and the balance check on,
    // though the orders are unchanged.
    EXPECT_FALSE(screen.alipayOrderContained());
    EXPECT_TRUE(screen.balancePayed());
}

}  // namespace
