// What a long-running sandbox keeps: the last requests only, and guests while they come back.
// Time is the shop's own clock, fixed and moved by the test.
#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/TestSupport.h"

namespace {

constexpr qint64 kGuestsOpen = 1765526400;  // the fixtures' server time

class IdleGuestsTest : public testing::Test {
protected:
    void SetUp() override {
        ShopClock::fixAt(kGuestsOpen);
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        registerShopHandlers(server, state);
    }
    void TearDown() override {
        server.stop();
        ShopClock::fixAt(0);
    }

    // Sends `count` requests for the path, many at once, each numbered in its "n" field, with the
    // cookie given (none: each is a new installation's), and waits for every answer.
    void sendMany(int count, const QByteArray &cookie = {}, const QString &path = QStringLiteral("cart/show.json")) {
        constexpr int kAtOnce = 64;
        for (int start = 0; start < count; start += kAtOnce) {
            QList<QNetworkReply *> replies;
            for (int i = start; i < std::min(count, start + kAtOnce); ++i) {
                QNetworkRequest request{QUrl(server.baseUrl() + path + "?n=" + QString::number(i))};
                request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
                request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
                if (!cookie.isEmpty()) request.setRawHeader("Cookie", cookie);
                replies << manager.get(request);
            }
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); }); },
                30000));
            for (QNetworkReply *reply : replies) {
                EXPECT_EQ(reply->error(), QNetworkReply::NoError);
                reply->deleteLater();
            }
        }
    }
    void visit(const QByteArray &guest) { sendMany(1, "PHPSESSID=" + guest); }
    // A guest with a line in its cart, seen now.
    void fillCartOf(const QString &guest) {
        std::lock_guard lock(state->mutex());
        state->session("PHPSESSID:" + guest).cart << QJsonObject{{"item_key", "k_" + guest}, {"quantity", "1"}};
    }
    bool kept(const QString &guest) { return state->guests().contains("PHPSESSID:" + guest); }

    SandboxServer server;
    std::shared_ptr<ShopState> state;
    QNetworkAccessManager manager;
};

// Requests without a cookie, more than both bounds, at one moment: the request log holds the
// latest ones, the guests holding nothing are bounded, and a guest with a cart stays.
TEST_F(IdleGuestsTest, ManyNewInstallationsKeepTheShopBounded) {
    fillCartOf("holding");
    sendMany(int(ShopState::kMaxEmptyGuests) + 100);
    const QStringList guests = state->guests();
    EXPECT_LE(guests.size(), ShopState::kMaxEmptyGuests + 1);
    EXPECT_GE(guests.size(), ShopState::kMaxEmptyGuests / 2);
    EXPECT_TRUE(kept("holding"));

    // The rest to a path no handler answers, the quickest the sandbox serves.
    const int total = int(SandboxServer::kKeptRequests) + 100;
    sendMany(total, {}, QStringLiteral("config/list.json"));
    const QList<SandboxRequest> logged = server.requests();
    ASSERT_EQ(logged.size(), SandboxServer::kKeptRequests);
    QSet<int> numbers;
    for (const SandboxRequest &request : logged) {
        EXPECT_EQ(request.path, "config/list.json");
        numbers << request.field("n").toInt();
    }
    // The latest ones, give or take the order in which requests sent together arrive.
    EXPECT_EQ(numbers.size(), SandboxServer::kKeptRequests);
    EXPECT_TRUE(numbers.contains(total - 1));
    EXPECT_GE(*std::min_element(numbers.begin(), numbers.end()), total - SandboxServer::kKeptRequests - 64);
}

// A guest holding nothing goes once idle past its time while a recent one stays; one with a cart
// stays far longer, and goes too once idle past that.
TEST_F(IdleGuestsTest, IdleGuestsGoAndRecentOnesStay) {
    visit("idle");
    fillCartOf("holding");
    ShopClock::fixAt(kGuestsOpen + ShopState::kIdleGuestSeconds);
    visit("recent");
    ShopClock::fixAt(kGuestsOpen + ShopState::kIdleGuestSeconds + 1);
    sendMany(1);  // a new installation
    EXPECT_FALSE(kept("idle"));
    EXPECT_TRUE(kept("recent"));
    EXPECT_TRUE(kept("holding"));
    EXPECT_EQ(state->guests().size(), 3);

    const qint64 later = kGuestsOpen + ShopState::kIdleHoldingGuestSeconds;
    ShopClock::fixAt(later);
    fillCartOf("recent");  // comes back and fills its cart
    ShopClock::fixAt(later + 1);
    sendMany(1);
    EXPECT_FALSE(kept("holding"));
    EXPECT_TRUE(kept("recent"));
    EXPECT_EQ(state->guests().size(), 2);  // the recent one and the new installation
}

// A guest with a cart idle just its time is still kept: coming back then, it finds its cart.
TEST_F(IdleGuestsTest, AGuestComingBackInTimeFindsItsCart) {
    fillCartOf("back");
    ShopClock::fixAt(kGuestsOpen + ShopState::kIdleHoldingGuestSeconds);
    sendMany(1);
    visit("back");
    std::lock_guard lock(state->mutex());
    EXPECT_EQ(state->session(QStringLiteral("PHPSESSID:back")).cart.size(), 1);
}

}  // namespace
