/*
 * Tests the parcel-tracking screen. Opening it with an order id sends one logistics.json request,
 * and the answer fills two parts: a head view (carrier, waybill, and an optional phone with a call
 * button) and a timeline table, newest event first. The tests check frames and heights of the head
 * and rows, and pixels of the line joining the row icons. They also cover dialling through a fake
 * URL opener and the static dialAddress filter. Finally, an order without tracking must bring an
 * alert and an empty screen.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "OrdersTestSupport.h"
#include "partners/PartnerFakes.h"
#include "orders/LanQi_TransportInfoViewController.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/TextView.h"

namespace {

class LogisticsTest : public OrdersTest {
protected:
    LanQi_TransportInfoViewController *openLogistics(const QString &id) {
        auto *screen = open<LanQi_TransportInfoViewController>(QStringLiteral("LanQi_TransportInfoViewController"),
                                                              {{"orderId", id}});
        EXPECT_TRUE(screen);
        return screen;
    }
    // Row r of section 0, or null if there is no cell there or it is not a logistics cell.
    static LQOrderLogisticsCell *row(LanQi_TransportInfoViewController *screen, int r) {
        return qobject_cast<LQOrderLogisticsCell *>(
            screen->transportTableView()->cellForRowAtIndexPath(IndexPath{0, r}));
    }
};

TEST_F(LogisticsTest, HeadAndTimelineNewestFirst) {
    LanQi_TransportInfoViewController *screen = openLogistics("9000170");
    ASSERT_TRUE(screen);
    ASSERT_EQ(requestsTo("order/logistics.json").size(), 1);
    EXPECT_EQ(requestsTo("order/logistics.json").first().field("order_id"), "9000170");
    LQOrderLogisticsHeadView *head = screen->orderLogisticsHeadView();
    EXPECT_EQ(head->logisticsLabel()->text(), "顺丰速运");
    EXPECT_EQ(head->logisticsTextView()->text(), "快递单号: SF109000170");
    EXPECT_TRUE(head->viewType());
    // With a phone the head is 104 tall, and the table starts right below it.
    EXPECT_EQ(View::frame(head).height(), 104);
    EXPECT_EQ(head->logisticsPhoneLabel()->text(), "电话: 95338");
    const qreal width = View::frame(head->logisticsPhoneLabel()).width();
    EXPECT_LT(width, 207);
    // The call button sits 53 points after the end of the phone label. A 100-point label, for
    // example, puts the button near x 153.
    EXPECT_NEAR(View::frame(head->phoneButton()).x(), width + 53, 1);
    EXPECT_EQ(View::frame(screen->transportTableView()).y(), 104);

    ASSERT_EQ(screen->dataCount(), 3);
    const struct {
        int type;
        const char *event;
    } rows[] = {{2, "派送中，快递员 张师傅 电话 13700001111"},
                {1, "快件已到达 上海浦东转运中心"},
                {0, "您的订单已出库"}};
    // Types run 2, 1, 0 from newest to oldest. Each label starts with the event, then a second
    // line naming the operator.
    for (int r = 0; r < 3; ++r) {
        LQOrderLogisticsCell *cell = row(screen, r);
        ASSERT_TRUE(cell) << r;
        EXPECT_EQ(cell->localType(), rows[r].type);
        EXPECT_TRUE(cell->logisticsLabel()->text().startsWith(QString::fromUtf8(rows[r].event) + "\n派送员回单确认 操作员:"));
        const QRectF text = View::frame(cell->logisticsLabel());
        // The time label sits 27 below the top plus the text's height, and the row is the text
        // plus 44. A 40-point text gives the time at 67 and a row of 84.
        EXPECT_EQ(View::frame(cell->logisticsTimeLabel()).y(), qRound(text.height() + 27));
        EXPECT_EQ(cell->height(), qRound(text.height() + 44));
    }
    EXPECT_EQ(row(screen, 2)->logisticsTimeLabel()->text(), "2026-12-09 10:12:33");
    // The timeline joins the icons: down from the newest, up into the oldest.
    const QImage newest = row(screen, 0)->grab().toImage();
    // At x 22 the newest row has the faint line near its bottom and plain white near its top; the
    // oldest row has the line at its top.
    EXPECT_EQ(newest.pixelColor(22, newest.height() - 3), Color::white(0.8));
    EXPECT_EQ(newest.pixelColor(22, 10), QColor(Qt::white));
    const QImage oldest = row(screen, 2)->grab().toImage();
    EXPECT_EQ(oldest.pixelColor(22, 10), Color::white(0.8));
}

TEST_F(LogisticsTest, WithoutATelephoneTheHeadShrinks) {
    LanQi_TransportInfoViewController *screen = openLogistics("9000150");
    ASSERT_TRUE(screen);
    LQOrderLogisticsHeadView *head = screen->orderLogisticsHeadView();
    EXPECT_EQ(head->logisticsLabel()->text(), "中通快递");
    EXPECT_FALSE(head->viewType());
    EXPECT_EQ(View::frame(head).height(), 62);
    EXPECT_TRUE(head->phoneButton()->isHidden());
    EXPECT_TRUE(head->logisticsPhoneLabel()->isHidden());
    // Without a phone the head is 62 tall. The table starts there and ends 112 points above the
    // screen's bottom, since 62 + (height - 174) = height - 112.
    EXPECT_EQ(View::frame(screen->transportTableView()),
              QRectF(0, 62, 320, VedUrEroVuzoziva::screenHeight() - 174));
}

TEST_F(LogisticsTest, TheCallDialsTheFirstNumber) {
    FakePartners partners;
    LanQi_TransportInfoViewController *screen = openLogistics("9000106");
    ASSERT_TRUE(screen);
    tap(screen->orderLogisticsHeadView()->phoneButton());
    ASSERT_EQ(partners.opener->opened.size(), 1);
    // Only the first number of the phone text is dialled.
    EXPECT_EQ(partners.opener->opened.first().toString(), "tel:95338");

    // No program that makes calls: the shopper is told, nothing is handed over.
    partners.opener->refusedSchemes << "tel";
    tap(screen->orderLogisticsHeadView()->phoneButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "本设备不支持拨号功能");
    EXPECT_EQ(partners.opener->opened.size(), 1);
    AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    partners.opener->refusedSchemes.clear();

    // A telephone text wider than the room: cut to 207 points, the button at 260.
    QJsonObject data = m_shop->fixtureData("order/logistics.json");
    QJsonObject info = data.value("logistic_info").toObject();
    info["phone"] = "021-6888 8888 转 1234 5678 9012 3456";
    data["logistic_info"] = info;
    m_server.script("order/logistics.json", orderReply(data));
    screen = openLogistics("9000170");
    ASSERT_TRUE(screen);
    EXPECT_EQ(View::frame(screen->orderLogisticsHeadView()->logisticsPhoneLabel()), QRectF(43, 73, 207, 20));
    EXPECT_EQ(View::frame(screen->orderLogisticsHeadView()->phoneButton()), QRectF(260, 68, 50, 28));
    tap(screen->orderLogisticsHeadView()->phoneButton());
    // The opened count stays at 1 from the first call.
    EXPECT_EQ(partners.opener->opened.size(), 1);  // not a number: nothing dialled
}

// The first number before a separator is kept; dashes and spaces are dropped and a leading plus is
// kept. Empty input, words only, or trailing text after a semicolon give no value, which value_or
// turns into an empty string.
TEST(LogisticsDial, OnlyTelephoneNumbersAreDialled) {
    const struct {
        const char *phone;
        const char *dialled;
    } cases[] = {{"95338", "tel:95338"},
                 {"95338 、400-811-1111", "tel:95338"},
                 {"400-811-1111", "tel:4008111111"},
                 {"+86 21 6888 8888", "tel:+862168888888"},
                 {"", ""},
                 {"请致电客服", ""},
                 {"95338;evil", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(LanQi_TransportInfoViewController::dialAddress(QString::fromUtf8(c.phone)).value_or(QString()),
                  QString::fromUtf8(c.dialled))
            << c.phone;
}

TEST_F(LogisticsTest, AFailureSaysWhyAndLeavesTheListEmpty) {
    // An unshipped order gets an alert. The timeline stays empty and so does the carrier label.
    LanQi_TransportInfoViewController *screen = openLogistics("9000201");  // not shipped
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "暂无物流信息");
    EXPECT_EQ(screen->dataCount(), 0);
    EXPECT_TRUE(screen->orderLogisticsHeadView()->logisticsLabel()->text().isEmpty());
}

}  // namespace
