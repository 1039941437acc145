// An order's tracking reads as real: a number of its carrier's form, events after the order was
// paid and up to the shop's present, and a finished order's ending with its delivery.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTimeZone>

#include "ShopPost.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

namespace {

class OrderTrackingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }
    QJsonObject data(const QString &path, const QList<QPair<QString, QString>> &fields) {
        const QJsonObject envelope = postForm(manager, server.baseUrl() + path, fields);
        EXPECT_EQ(envelope["result"].toString(), "1") << path.toStdString() << ' ' << envelope["message"].toString().toStdString();
        return envelope["data"].toObject();
    }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

TEST_F(OrderTrackingTest, EveryShippedOrderTracksWithItsCarriersNumberFromItsPaymentOn) {
    // The fixtures' shopper's (the guest's) shipped and finished orders.
    QJsonArray rows;
    for (const char *status : {"3", "4"})
        for (const QJsonValue &row :
             data("order/orders.json", {{"status", status}, {"page", "1"}, {"rows_per_page", "100"}}).value("rows").toArray())
            rows.append(row);
    ASSERT_GE(rows.size(), 5);
    const QRegularExpression numberOf[] = {QRegularExpression(QStringLiteral("^SF\\d{9,}$")),
                                          QRegularExpression(QStringLiteral("^\\d{12}$"))};
    const QTimeZone beijing(8 * 3600);
    int finished = 0;
    for (const QJsonValue &row : rows) {
        const QString id = row["order_id"].toString();
        SCOPED_TRACE(id.toStdString());
        const QJsonObject order = data("order/order.json", {{"order_id", id}});
        const QJsonObject tracking = data("order/logistics.json", {{"order_id", id}});
        const QJsonObject carrier = tracking.value("logistic_info").toObject();
        const QString number = carrier.value("logistic_track_no").toString();
        // One carrier and one number in the order and its tracking, of the carrier's form.
        EXPECT_EQ(order["shipping"]["logistic_name"], carrier.value("name"));
        EXPECT_EQ(order["shipping"]["logistic_track_no"], carrier.value("logistic_track_no"));
        if (carrier.value("name").toString() == QStringLiteral("顺丰速运")) {
            EXPECT_TRUE(numberOf[0].match(number).hasMatch()) << number.toStdString();
        } else {
            EXPECT_EQ(carrier.value("name").toString(), QStringLiteral("中通快递"));
            EXPECT_TRUE(numberOf[1].match(number).hasMatch()) << number.toStdString();
        }
        // Its events in order, from after it was paid (made, when paid on delivery) up to now.
        const qint64 paid = order.value("payment_time").toString().toLongLong();
        const qint64 from = paid > 0 ? paid : order.value("creation_time").toString().toLongLong();
        qint64 last = from;
        const QJsonArray events = tracking.value("shipping_info").toArray();
        ASSERT_FALSE(events.isEmpty());
        for (const QJsonValue &event : events) {
            const QDateTime read = QDateTime::fromString(event["datetime"].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            ASSERT_TRUE(read.isValid()) << event["datetime"].toString().toStdString();
            const qint64 at = QDateTime(read.date(), read.time(), beijing).toSecsSinceEpoch();
            EXPECT_GT(at, last) << event["event"].toString().toStdString();
            EXPECT_LE(at, ShopClock::now());
            last = at;
        }
        // A finished order was delivered.
        if (order["status"].toString() == "4") {
            ++finished;
            EXPECT_TRUE(events.last()["event"].toString().contains(QStringLiteral("签收"))) << events.last()["event"].toString().toStdString();
        }
    }
    EXPECT_GT(finished, 0);
}

}  // namespace
