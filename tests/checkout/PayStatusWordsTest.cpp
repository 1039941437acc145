// A payment status answer that came without words still tells the shopper something.
#include <gtest/gtest.h>

#include "PayEndTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "checkout/LQPayStatusTableCell.h"

#include <QJsonArray>

namespace {

// Each of three refusing answers must end in an alert with the shared text stored under 30001: a
// "0" result with an error code but an empty message, a body with no result, and a result that is
// an array. Every pass opens a fresh status screen for the same order number and tears it down
// before the next pass.
TEST_F(PayEndTest, AStatusRefusalWithoutWordsAlertsTheSharedMessage) {
    for (const QByteArray &body : {QByteArray(R"({"result":"0","error":"4001","message":"","data":{}})"),
                                   QByteArray(R"({"error":"","message":"","data":{}})"),
                                   QByteArray(R"({"result":[1],"data":{}})")}) {
        SCOPED_TRACE(body.constData());
        answerStatus(body);
        openStatus(QStringLiteral("9000301"));
        // The wait only asks that some alert be visible. ASSERT ends the test here, so an answer
        // that raises no alert cannot fall through to the message check.
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
        // Every visible alert is dismissed, not only the last, because the next pass's wait would
        // be met at once by a leftover alert.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        // Returning the first tab to its root removes this pass's status screen, so the next
        // openStatus pushes a new one that reads the newly scripted answer.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Wraps data in an accepted envelope (result "1", empty error and message) as compact JSON, so
// only the data decides whether the screen can show the status.
QByteArray statusWith(const QJsonValue &data) {
    return QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// One paid order with a fixed id and shipping name and no failed orders, so each case differs from
// a showable status in its total alone.
QJsonObject paidWithTotal(const QJsonValue &total) {
    return QJsonObject{{"success_orders", QJsonArray{QJsonObject{{"order_id", "9100001"},
                                                                 {"total_price", total},
                                                                 {"shipping_system_name", "蓝琪自营"}}}},
                       {"failed_orders", QJsonArray()}};
}

// A status the screen cannot show (no orders, or a paid total that is no amount) is refused
// with the shared message; nothing is drawn and the title says neither success nor failure.
TEST_F(PayEndTest, AStatusWithoutOrdersOrWithABrokenTotalIsRefusedWithWords) {
    const struct {
        const char *name;
        QJsonValue data;
    } cases[] = {
        {"data null", QJsonValue(QJsonValue::Null)},
        {"data empty", QJsonObject()},
        {"data text", "paid"},
        {"total letters", paidWithTotal("abc")},
        {"total negative", paidWithTotal("-10")},
        {"total nan", paidWithTotal("nan")},
        {"total huge", paidWithTotal(1e17)},
        {"total null", paidWithTotal(QJsonValue(QJsonValue::Null))},
        {"total with a third decimal", paidWithTotal("0.005")},
        {"total with twelve decimals", paidWithTotal("19.123456789012")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerStatus(statusWith(c.data));
        LanQiPayStatusViewController *screen = openStatus(QStringLiteral("9000301"));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), LanqiRequestError::storedText(30001));
        // No sections means the table drew nothing for the refused status.
        EXPECT_EQ(screen->orderStatusTableView()->numberOfSections(), 0);
        EXPECT_NE(screen->shownTitle(), QStringLiteral("支付失败"));
        EXPECT_NE(screen->shownTitle(), QStringLiteral("支付成功"));
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // A total to the cent is shown as it is.
    answerStatus(statusWith(paidWithTotal("0.01")));
    LanQiPayStatusViewController *screen = openStatus(QStringLiteral("9000301"));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(screen->shownTitle(), QStringLiteral("支付成功"));
    TableView *table = screen->orderStatusTableView();
    // Section 0, row 1 carries the paid total as its subtitle. qobject_cast yields null for any
    // other cell type, and the ASSERT stops the test instead of dereferencing it.
    auto *row = qobject_cast<LQPayStatusTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(row);
    // "0.01" passes through unrounded with 元 appended. "0.005" in the cases above has a third
    // decimal and is refused.
    EXPECT_EQ(row->subTitleLabel()->text(), QStringLiteral("0.01元"));
}

}  // namespace
