// The product details set the client's server clock: they are answered at the present, their
// sale times dated from the shop's opening so that every span stays as stored from there.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

TEST(ProductDetailTimesTest, ADetailIsServedAtThePresentWithItsSpansKept) {
    SandboxServer server;
    ASSERT_NE(server.start(), 0);
    auto state = std::make_shared<ShopState>(server);
    registerShopHandlers(server, state);
    QNetworkAccessManager manager;
    // Each case pairs a detail endpoint with the hash id posted to it.
    struct Case {
        const char *path, *hashID;
    };
    // A flash sale of today's deals, and a brand-sale product without one ("0").
    for (const Case &c : {Case{"deal/detail.json", "hd1004"}, Case{"pop/detail.json", "hp5011"}}) {
        SCOPED_TRACE(c.hashID);
        QNetworkRequest request{QUrl(server.baseUrl() + c.path)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // The wall clock is read just before the post and just after the reply ends. The served
        // server_current_time must fall between the two readings.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QNetworkReply *reply = manager.post(request, "hash_id=" + QByteArray(c.hashID));
        ASSERT_TRUE(TestSupport::waitUntil([reply] { return reply->isFinished(); }, 10000));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QJsonObject served = QJsonDocument::fromJson(reply->readAll()).object().value("data").toObject();
        reply->deleteLater();
        // The stored fixture's name is the path without ".json", then the hash id. For example,
        // "deal/detail.json" with "hd1004" becomes "deal/detail" + "." + "hd1004" + ".json".
        const QJsonObject stored = state->fixtureData(QString::fromLatin1(c.path).chopped(5) + '.' + c.hashID + ".json");
        // Times travel as strings of seconds. A missing or non-numeric value reads as 0.
        const auto at = [](const QJsonObject &deal, const char *key) {
            return deal.value(QLatin1String(key)).toString().toLongLong();
        };
        const qint64 now = at(served, "server_current_time");
        EXPECT_GE(now, before);
        EXPECT_LE(now, after);
        const qint64 opened = state->openedAt();
        EXPECT_LE(opened, now);
        // On the served side each span is measured from the shop's opening. On the stored side it
        // is measured from the fixture's own server_current_time. Equal spans mean the whole set
        // of times was moved as one block.
        EXPECT_EQ(at(served, "start_time") - opened, at(stored, "start_time") - at(stored, "server_current_time"));
        if (at(stored, "second_kill_time") > 0) {
            EXPECT_EQ(at(served, "second_kill_time") - opened,
                      at(stored, "second_kill_time") - at(stored, "server_current_time"));
        } else {
            // A stored second_kill_time of 0 or less is not dated, so the served JSON value must
            // equal the stored one exactly.
            EXPECT_EQ(served.value("second_kill_time"), stored.value("second_kill_time"));
        }
        // Only the deal detail has its end_time compared.
        if (QLatin1String(c.path) == QLatin1String("deal/detail.json")) {
            EXPECT_EQ(at(served, "end_time") - opened, at(stored, "end_time") - at(stored, "server_current_time"));
        }
    }
}

}  // namespace
