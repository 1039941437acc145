// Answers the order screens cannot use, or refusals that came without a message: the shopper
// always reads something, never an empty alert.
#include <gtest/gtest.h>

#include "OrdersTestSupport.h"
#include "api/LanqiBaseAction.h"
#include "orders/LanQi_OrderDetailViewController.h"

namespace {

struct WordlessCase {
    const char *name;
    QByteArray body;
};

const WordlessCase kWordless[] = {
    {"RefusalWithoutMessage", R"({"result":"0","error":"4001","message":"","data":{}})"},
    {"RefusalWithBlankMessage", R"({"result":"2","error":"","message":"  ","data":null})"},
    {"NoResult", R"({"error":"","message":"","data":{}})"},
    {"ResultNotANumber", R"({"result":{"ok":1},"data":{}})"},
};

class OrderWordsTest : public OrdersTest, public testing::WithParamInterface<WordlessCase> {
protected:
    void expectSharedMessage() {
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(AlertView::visibleAlerts().last()->title(), QStringLiteral("小琪提示"));
        EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(30001));
    }
};

TEST_P(OrderWordsTest, MyOrdersTellTheSharedMessage) {
    m_server.script("order/orders.json", ScriptedReply{200, GetParam().body, 0, {}, false, -1});
    open<LanQi_MyOrdersViewController>(QStringLiteral("LanQi_MyOrdersViewController"));
    expectSharedMessage();
}

TEST_P(OrderWordsTest, OrderDetailTellsTheSharedMessage) {
    m_server.script("order/order.json", ScriptedReply{200, GetParam().body, 0, {}, false, -1});
    open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"), {{"orderId", "9000301"}});
    expectSharedMessage();
}

INSTANTIATE_TEST_SUITE_P(Answers, OrderWordsTest, testing::ValuesIn(kWordless),
                         [](const auto &info) { return std::string(info.param.name); });

// A refusal with words shows those words.
TEST_F(OrdersTest, ARefusalWithAMessageShowsIt) {
    m_server.script("order/order.json", orderReply(QJsonObject(), 0, "0", QStringLiteral("订单不存在")));
    open<LanQi_OrderDetailViewController>(QStringLiteral("LanQi_OrderDetailViewController"), {{"orderId", "1"}});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("订单不存在"));
}

}  // namespace
