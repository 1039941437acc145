/*
 * Checks that the sandbox payment page, fetched with a trade number in its query, shows that
 * trade's order number and a confirm-payment label for the one trade the fixtures know, and an
 * order-not-found text for any other.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "support/TestSupport.h"

namespace {

class PaymentPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        registerShopHandlers(server);
    }

    // Waits up to ten seconds for the reply, then returns its body decoded as UTF-8. On a timeout
    // the expectation fails, but whatever was read is still returned, so the caller's checks still
    // run.
    QString page(const QString &trade) {
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.origin() + "/alipay/wap.html?out_trade_no=" + trade)));
        EXPECT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        const QString html = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return html;
    }

    SandboxServer server;
    QNetworkAccessManager manager;
};

// The trade the fixed pay answers name keeps its fixed page; any other unknown trade is refused.
TEST_F(PaymentPageTest, TheFixturesTradeHasItsPageAndAnUnknownOneIsRefused) {
    const QString fixed = page("T202612120001");
    EXPECT_TRUE(fixed.contains(QStringLiteral("订单号：T202612120001")));
    EXPECT_TRUE(fixed.contains(QStringLiteral("确认付款")));
    // The cases are a cut-off prefix, a trade number that differs only in its last digits, and an
    // empty trade. All three must get the not-found text.
    for (const QString trade : {"T2026", "T202612129999", ""}) {
        SCOPED_TRACE(trade.toStdString());
        EXPECT_TRUE(page(trade).contains(QStringLiteral("订单不存在")));
    }
}

}  // namespace
