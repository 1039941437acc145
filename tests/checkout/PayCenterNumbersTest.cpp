// Every number the pay centre shows, replaced by one the shop cannot mean: the confirmation is
// refused with words, nothing of it is drawn or kept, and no "提交订单" is offered.
#include <gtest/gtest.h>

#include "PayCenterTestSupport.h"
#include "ConfirmationNumbers.h"
#include "api/LanqiBaseAction.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;
using BadAnswers::ShownNumber;

class PayCenterNumbersTest : public PayCenterTest {
protected:
    // "提交订单" anywhere the shopper can see it: the bar or the row under the table.
    bool submitOffered() const { return BadAnswers::visibleTexts(m_window.get()).contains(QStringLiteral("提交订单")); }
    void leave() {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        m_server.clearScripts();
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
    // The table scrolled through, so every row that would show has been drawn.
    void scrollThrough(LanQiPayCenterViewController *screen) {
        TableView *table = screen->m_tableView();
        for (qreal y = 0; y <= table->maximumContentOffset().y() + table->height(); y += table->height() / 2) {
            table->setContentOffset(QPointF(0, qMin(y, table->maximumContentOffset().y())));
            TestSupport::processEvents();
        }
    }
};

TEST_F(PayCenterNumbersTest, ImpossibleNumbersAreRefusedAndNoSubmitIsOffered) {
    const QString fixture = QStringLiteral("cart/confirmation.json");
    for (const ShownNumber &number : kConfirmationNumbers) {
        for (const auto &[name, value] : BadAnswers::impossibleValues(number.kind)) {
            SCOPED_TRACE(std::string(number.path) + ' ' + name.toStdString());
            m_server.script("cart/confirmation.json",
                            ScriptedReply{200, BadAnswers::with(fixture, number.path, value), 0, {}, false, -1});
            if (number.optional && value.isNull()) {
                // Left out: the order is shown without that row or coupon, with no word.
                LanQiPayCenterViewController *screen = openAsScripted(true);
                ASSERT_TRUE(screen);
                EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
                EXPECT_FALSE(screen->amountsRefused());
                EXPECT_TRUE(submitOffered());
                leave();
                continue;
            }
            LanQiPayCenterViewController *screen = openAsScripted(false);
            ASSERT_TRUE(screen);
            EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
            ASSERT_TRUE(waitIdle());
            EXPECT_TRUE(screen->amountsRefused());
            EXPECT_FALSE(screen->cartConfirmData().has_value());
            EXPECT_FALSE(screen->isTableShown());
            EXPECT_FALSE(submitOffered());
            EXPECT_EQ(BadAnswers::textsShowing(screen->view(), value, number.kind), QStringList());
            leave();
        }
    }
}

// A confirmation without its total delivery fee (never drawn) or its balance (none is no balance
// box) is shown whole and offers "提交订单".
TEST_F(PayCenterNumbersTest, AConfirmationWithoutItsDeliveryFeeTotalOrBalanceCanBeSubmitted) {
    const QString fixture = QStringLiteral("cart/confirmation.json");
    for (const char *key : {"total_delivery_fee", "balance"}) {
        for (const auto &[what, body] : BadAnswers::blankAnswers(fixture, QStringLiteral("data/cart_summary/") + key)) {
            SCOPED_TRACE(what.toStdString());
            m_server.script("cart/confirmation.json", ScriptedReply{200, body, 0, {}, false, -1});
            LanQiPayCenterViewController *screen = openAsScripted(true);
            ASSERT_TRUE(screen);
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            EXPECT_FALSE(screen->amountsRefused());
            EXPECT_TRUE(screen->cartConfirmData().has_value());
            scrollThrough(screen);
            EXPECT_TRUE(submitOffered());
            leave();
        }
    }
}

// A confirmation asked again that is refused keeps the last good one on screen but takes back
// "提交订单", in the bar and under the table; the next whole answer offers it again.
TEST_F(PayCenterNumbersTest, ARefusedRenewalTakesBackTheSubmit) {
    const QString fixture = QStringLiteral("cart/confirmation.json");
    m_server.script("cart/confirmation.json", ScriptedReply{200, BadAnswers::compact(BadAnswers::fixture(fixture))});
    LanQiPayCenterViewController *screen = openAsScripted(true);
    ASSERT_TRUE(screen);
    scrollThrough(screen);
    ASSERT_TRUE(submitOffered());
    const QString total = screen->totoalPayAmountLabel()->text();

    // The coupon of the second order is taken off; the renewal carries half a piece.
    m_server.script("cart/confirmation.json",
                    ScriptedReply{200, BadAnswers::with(fixture, "data/cart/0/item_details/0/quantity", "0.5")});
    const IndexPath coupon{2, 2};
    screen->m_tableView()->scrollToRowAtIndexPath(coupon, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    auto *cell = qobject_cast<LanQiPayCenterCouponCell *>(screen->m_tableView()->cellForRowAtIndexPath(coupon));
    ASSERT_TRUE(cell);
    tap(cell->useOrCancelButton());
    EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(30001));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(screen->amountsRefused());
    EXPECT_TRUE(screen->isTableShown());
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), total);
    scrollThrough(screen);
    EXPECT_FALSE(submitOffered());
    EXPECT_EQ(BadAnswers::textsShowing(screen->view(), "0.5", NumberKind::Count), QStringList());

    m_server.script("cart/confirmation.json", ScriptedReply{200, BadAnswers::compact(BadAnswers::fixture(fixture))});
    screen->m_tableView()->scrollToRowAtIndexPath(coupon, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    cell = qobject_cast<LanQiPayCenterCouponCell *>(screen->m_tableView()->cellForRowAtIndexPath(coupon));
    ASSERT_TRUE(cell);
    tap(cell->useOrCancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->amountsRefused() && idle(); }));
    scrollThrough(screen);
    EXPECT_TRUE(submitOffered());
}

}  // namespace
