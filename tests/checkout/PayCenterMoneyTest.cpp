/*
 * Checks that the pay centre takes an amount only when it is a non-negative, finite number to the
 * cent that fits in range. Any other amount refuses the whole confirmation with the shared text
 * 30001, draws nothing, keeps nothing and leaves nothing to submit. Each case rewrites one amount
 * of the fixture confirmation with withAmount. It then checks PayCenterRules::amountsUsable on the
 * parsed data, and has the sandbox answer with the same data so the screen must agree. Further
 * tests cover a broken renewal after a coupon is taken off, answers without orders, refusals that
 * carry no message, and a refused submission whose toast outlives the reload that follows it.
 */
#include <gtest/gtest.h>

#include "PayCenterTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "checkout/PayCenterRules.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QApplication>

namespace {

using PayCenterFixtures::Confirmation;

// One amount of the confirmation replaced by a value as the shop could send it.
enum class Field { Total, Balance, OrderReduction, OrderDiscount, OrderTotal };

// Takes the confirmation by value and returns the edited copy. The cart list must hold at least
// one order, and only the first order is edited.
QJsonObject withAmount(QJsonObject data, Field field, const QJsonValue &value) {
    QJsonObject summary = data.value("cart_summary").toObject();
    QJsonArray carts = data.value("cart").toArray();
    // QJsonObject and QJsonArray are values, so these are copies; the edited parts must be written
    // back in order, order into carts, then carts and summary into data.
    QJsonObject order = carts.first().toObject();
    switch (field) {
    case Field::Total: summary.insert("total_amount", value); break;
    case Field::Balance: summary.insert("balance", value); break;
    case Field::OrderReduction: order.insert("delivery_fee_reduction", value); break;
    case Field::OrderDiscount: order.insert("order_discount_price", value); break;
    case Field::OrderTotal: {
        // An order's own totals sit in cart_summary under that order's cart_key, not inside the
        // order, so the inner object is edited and stored back under the same key.
        QJsonObject totals = summary.value(order.value("cart_key").toString()).toObject();
        totals.insert("total_amount", value);
        summary.insert(order.value("cart_key").toString(), totals);
        break;
    }
    }
    carts.replace(0, order);
    data.insert("cart", carts);
    data.insert("cart_summary", summary);
    return data;
}

// One refusal or display case: which amount is replaced, the JSON value (text or number) put in
// its place, and the total label's expected text.
struct AmountCase {
    const char *name;
    Field field;
    QJsonValue value;
    const char *shownTotal;  // nullptr: refused
};

// Lets the table put a JSON null among the text and number values.
const QJsonValue kNull(QJsonValue::Null);

// Shown totals follow the label's format: a whole amount drops its decimals ("80.00" reads "80元"
// below), a fractional one keeps two ("19.100" reads "19.10元"). An empty discount leaves the
// fixture's own total.
const AmountCase kCases[] = {
    // An amount is to the cent: a third decimal is refused, never rounded.
    {"AThirdDecimalIsRefused", Field::Total, "59.999", nullptr},
    {"HalfACentIsRefused", Field::Total, "0.005", nullptr},
    {"TwelveDecimalsAreRefused", Field::Total, "19.123456789012", nullptr},
    {"ANumberWithAThirdDecimalIsRefused", Field::Total, 1.005, nullptr},
    {"TrailingZerosAreNoDecimals", Field::Total, "19.100", "19.10元"},
    {"ANumberIsAnAmount", Field::Total, 99.5, "99.50元"},
    {"NegativeTotal", Field::Total, "-10", nullptr},
    {"Letters", Field::Total, "abc", nullptr},
    {"NotANumber", Field::Total, "nan", nullptr},
    {"Infinite", Field::Total, "inf", nullptr},
    {"Null", Field::Total, kNull, nullptr},
    {"HugeNumber", Field::Total, 1e17, nullptr},
    {"BeyondSixtyFourBits", Field::Total, "92233720368547758.07", nullptr},
    {"HugeBalance", Field::Balance, "92233720368547758.07", nullptr},
    {"NegativeBalance", Field::Balance, "-12.35", nullptr},
    {"NegativeFeeReduction", Field::OrderReduction, "-12", nullptr},
    {"OrderTotalLetters", Field::OrderTotal, "abc", nullptr},
    {"EmptyDiscountIsNoDiscount", Field::OrderDiscount, "", "99元"},
    {"DiscountLetters", Field::OrderDiscount, "abc", nullptr},
};

class PayCenterAmountTest : public PayCenterTest, public testing::WithParamInterface<AmountCase> {};

TEST_P(PayCenterAmountTest, AmountIsShownRightOrTheAnswerRefused) {
    const AmountCase &c = GetParam();
    const QJsonObject data = withAmount(Confirmation{}.data(), c.field, c.value);
    // The rule on parsed data and the screen must agree: usable here exactly when the case expects
    // a shown total.
    EXPECT_EQ(PayCenterRules::amountsUsable(LQ_CartConfirmData(data)), c.shownTotal != nullptr);

    m_server.script("cart/confirmation.json", ScriptedReply{200, PayCenterFixtures::envelope(data), 0, {}, false, -1});
    // The flag passed is true exactly when the case expects the answer to be shown whole.
    LanQiPayCenterViewController *screen = openAsScripted(c.shownTotal != nullptr);
    ASSERT_TRUE(screen);
    if (c.shownTotal) {
        EXPECT_EQ(screen->totoalPayAmountLabel()->text(), QString::fromUtf8(c.shownTotal));
        EXPECT_FALSE(screen->amountsRefused());
        EXPECT_TRUE(screen->navigationItem()->rightBarView()->isEnabled());
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        return;
    }
    // A refused answer surfaces as an alert; waiting for it comes before the state checks, since
    // the refusal arrives with the reply.
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
    // Lets outstanding requests settle, so the state read below is final and not caught mid-reply.
    EXPECT_TRUE(waitIdle());
    // Nothing half drawn and nothing to submit.
    EXPECT_TRUE(screen->amountsRefused());
    EXPECT_FALSE(screen->isTableShown());
    // The refused data is not kept either, so nothing from it can be submitted later.
    EXPECT_FALSE(screen->cartConfirmData().has_value());
    const QWidget *submit = screen->navigationItem()->rightBarView();
    // Either no submit control at all or a disabled one counts as nothing to submit.
    EXPECT_TRUE(!submit || !submit->isEnabled());
}

// Each case runs under its own name, so a failure names the amount that broke.
INSTANTIATE_TEST_SUITE_P(Amounts, PayCenterAmountTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A confirmation asked again (after a coupon is taken off) that carries a broken amount keeps
// the last good one on screen and stops the order from being sent.
TEST_F(PayCenterTest, ARefusedRenewalKeepsWhatWasShownAndBlocksTheSubmission) {
    // A coupon in use on the first order gives a cancel button to trigger a renewal; the total of
    // 80.00 is what must stay shown afterwards.
    Confirmation c;
    c.orders.first().coupon = "20";
    c.orders.first().cardno = "LQ1";
    c.total = "80.00";
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->totoalPayAmountLabel()->text(), QStringLiteral("80元"));
    auto *submit = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(submit && submit->isEnabled());

    // The renewal differs from the shown confirmation only in a balance that is not a number.
    const QJsonObject broken = withAmount(c.data(), Field::Balance, "nan");
    // Earlier scripts are dropped so the renewal is answered with the broken data alone.
    m_server.clearScripts();
    m_server.script("cart/confirmation.json", ScriptedReply{200, PayCenterFixtures::envelope(broken), 0, {}, false, -1});
    // The count before the tap lets the wait below tell the renewal apart from the first request.
    const auto asked = requestsTo("cart/confirmation.json").size();
    // Section 1 is the first order and row 2 its coupon; cancelling the coupon asks for the
    // confirmation again.
    tap(qobject_cast<LanQiPayCenterCouponCell *>(cellAt({1, 2}))->useOrCancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() > asked; }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
    EXPECT_TRUE(waitIdle());
    // The last good total stays on screen, and the table stays shown, while submission is blocked.
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), QStringLiteral("80元"));
    EXPECT_TRUE(screen->isTableShown());
    EXPECT_FALSE(submit->isEnabled());
    // The alert is dismissed first so the tap below reaches the submit button and not the alert.
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    TestSupport::processEvents();
    Finger(submit).tap(submit->rect().center());
    // Extra event time in which a wrongly enabled button would have sent cart/pay.json.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/pay.json").isEmpty());

    // The next whole answer opens the road again.
    m_server.clearScripts();
    // Scripts the good confirmation again; the next cancel tap asks for it.
    answerConfirmation(c);
    tap(qobject_cast<LanQiPayCenterCouponCell *>(cellAt({1, 2}))->useOrCancelButton());
    // Submission is back once the answer is accepted and all requests are done.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->amountsRefused() && idle(); }));
    EXPECT_TRUE(submit->isEnabled());
}

// A confirmation without orders (data null, empty, a text, or an emptied list) is refused with
// the shared message, as a broken amount is.
TEST_F(PayCenterTest, AConfirmationWithoutOrdersIsRefusedWithWords) {
    // A full confirmation whose order list is emptied, beside answers whose data is no object at
    // all.
    QJsonObject emptied = Confirmation{}.data();
    emptied.insert("cart", QJsonArray());
    const struct {
        const char *name;
        QJsonValue data;
    } cases[] = {{"data null", QJsonValue(QJsonValue::Null)},
                 {"data empty", QJsonObject()},
                 {"data text", "cart"},
                 {"orders emptied", emptied}};
    // Each case dismisses its alerts, drops its scripts and pops the screen, so the next case
    // opens a fresh pay centre.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("cart/confirmation.json", ScriptedReply{200, PayCenterFixtures::envelope(c.data), 0, {}, false, -1});
        LanQiPayCenterViewController *screen = openAsScripted(false);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
        EXPECT_TRUE(waitIdle());
        EXPECT_TRUE(screen->amountsRefused());
        EXPECT_FALSE(screen->isTableShown());
        const QWidget *submit = screen->navigationItem()->rightBarView();
        EXPECT_TRUE(!submit || !submit->isEnabled());
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        m_server.clearScripts();
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// A refusal with no words still tells the shopper something.
TEST_F(PayCenterTest, ARefusalWithoutAMessageAlertsTheSharedText) {
    // Three refusals without words: empty error and message, no result and no message, and a
    // result that is no number; each must still show the shared text.
    for (const QByteArray &body : {QByteArray(R"({"result":"0","error":"","message":"","data":{}})"),
                                   QByteArray(R"({"error":"","data":{}})"), QByteArray(R"({"result":"x"})")}) {
        m_server.script("cart/confirmation.json", ScriptedReply{200, body, 0, {}, false, -1});
        LanQiPayCenterViewController *screen = openAsScripted(false);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); })) << body.constData();
        AlertView *alert = AlertView::visibleAlerts().last();
        EXPECT_EQ(alert->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(alert->message(), LanqiRequestError::storedText(30001)) << body.constData();
        alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// A submission refused with no words toasts the shared message, which stays up through the
// reload of the confirmation that follows.
TEST_F(PayCenterTest, ASubmissionRefusedWithoutWordsToastsTheSharedMessage) {
    // The window is shown so the toast can report itself visible; a label inside a hidden window
    // never does.
    m_window->show();
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    // The submission is refused with no message, so the screen has to supply one.
    m_server.script("cart/pay.json", ScriptedReply{200, R"({"result":"0","error":"","message":"","data":{}})"});
    const auto asked = requestsTo("cart/confirmation.json").size();
    tap(screen->navigationItem()->rightBarView());
    const QString shared = LanqiRequestError::storedText(30001);
    // The toast is found as any visible Label anywhere in the application carrying the shared
    // text.
    const auto toastShows = [&shared] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *label = qobject_cast<Label *>(widget))
                if (label->isVisible() && label->text() == shared) return true;
        return false;
    };
    ASSERT_TRUE(TestSupport::waitUntil(toastShows));
    // The refusal is followed by a new confirmation request; the wait covers that reload
    // finishing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() > asked && idle(); }));
    TestSupport::processEvents();
    // The toast is checked again after the reload, and no alert has taken its place.
    EXPECT_TRUE(toastShows());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

}  // namespace
