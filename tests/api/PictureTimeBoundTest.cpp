// Every picture loader ends a picture whose bytes trickle in once the picture loads' bound
// (20 s, as an API call's) has passed since its start, and closes its connection: the view keeps
// its placeholder, nothing is stored.
#include "ApiTestSupport.h"

#include <QThreadPool>
#include <QTimer>

#include "api/HJImageUtility.h"
#include "api/ImageDownLoader.h"
#include "api/YKImageUtility.h"
#include "foundation/MyBase.h"
#include "platform/Clock.h"
#include "support/TrickleServer.h"
#include "ui/ImageView.h"

namespace {

struct PictureLog : QObject, ImageDownDelegate {
    void imageDidLoad(const QVariantMap &result) override { results << result; }
    QList<QVariantMap> results;
};

QImage filled(Qt::GlobalColor color) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class PictureTimeBoundTest : public ApiTest {
protected:
    // Runs a load that holds the window's thread until it ends: once its picture's bytes are
    // coming, the virtual clock moves past the bound from inside it. Should it not end then,
    // the server's connections are dropped after a while, so the run goes on and the test fails.
    template <typename Load>
    static bool blockingLoadEndsAtTheBound(VirtualClock &clock, TrickleServer &server, double bound, Load load) {
        int stage = 0, polls = 0;
        bool dropped = false;
        const int answered = server.answered(), sent = server.bytesSent();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (stage == 0 && server.answered() > answered && server.bytesSent() >= sent + 3) {
                stage = 1;
                clock.advance(bound - 0.5);
            } else if (stage == 1) {
                // Still waiting half a second before the bound: this tick ran inside the load.
                stage = 2;
                clock.advance(1.0);
            } else if (++polls > 1500 && !dropped) {
                dropped = true;
                server.dropConnections();
            }
        });
        poll.start(10);
        load();
        return stage == 2 && !dropped;
    }
};

// The loaders that answer on the window's thread, each against the same trickling server.
TEST_F(PictureTimeBoundTest, LoadsOnTheWindowsThreadEndAtTheBound) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    TrickleServer server("image/png");

    ImageView shown;
    std::optional<Error> shownError;
    LQNetworking::setImageWithURLString(&shown, server.url("shown.png"), filled(Qt::red), {},
                                        [&](const auto &, const auto &, const Error &error) { shownError = error; });

    // The launch cover's download.
    ImageView cover;
    const QString coverUrl = server.url("cover.png");
    HJImageUtility::queueLoadImageFromUrl(coverUrl, &cover);

    PictureLog log;
    ImageDownLoader listLoader;
    listLoader.setDelegate(&log);
    listLoader.setNoDataImage(filled(Qt::blue));
    listLoader.startDownloadWithURLPath(server.url("list.png"), QStringLiteral("k"), IndexPath{0, 1});

    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.answered() == 3 && server.bytesSent() >= 9; }));
    clock.advance(19.5);
    TestSupport::processEvents(0);
    EXPECT_FALSE(shownError);
    EXPECT_TRUE(HJImageUtility::showsLoadingWheel(&cover));
    EXPECT_TRUE(log.results.isEmpty());
    EXPECT_EQ(server.openConnections(), 3);

    clock.advance(1.0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownError && !log.results.isEmpty(); }));
    EXPECT_EQ(shownError->code, LQURLError::TimedOut);
    EXPECT_EQ(shown.image().size(), QSize(4, 4));
    EXPECT_EQ(shown.image().toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_FALSE(LQNetworking::hasPendingLoad(&shown));
    EXPECT_FALSE(HJImageUtility::showsLoadingWheel(&cover));
    EXPECT_TRUE(cover.image().isNull());
    EXPECT_FALSE(HJImageUtility::isCached(coverUrl));
    EXPECT_EQ(log.results.first().value("image").value<QImage>(), filled(Qt::blue));
    EXPECT_EQ(log.results.first().value("name").toString(), "k");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 0; }));
}

// The loads that wait for their picture where they were called: the picture index's reader
// (which the queued loader runs on its threads), the list downloader run as an operation and
// the helper's reader (30 s, its own bound).
TEST_F(PictureTimeBoundTest, BlockingLoadsEndAtTheBound) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    TrickleServer server("image/png");
    struct Case {
        const char *name;
        double bound;
        std::function<bool(const QString &url)> loadsNothing;
    } cases[] = {
        {"picture index reader", 20, [](const QString &url) { return YKImageUtility::imageFromUrl(url).isNull(); }},
        {"list downloader as an operation", 20,
         [](const QString &url) {
             PictureLog log;
             ImageDownLoader operation(url, QStringLiteral("op"), IndexPath{2, 0});
             operation.setDelegate(&log);
             operation.main();
             return log.results.size() == 1 && log.results.first().isEmpty();
         }},
        {"helper's reader", 30, [](const QString &url) { return !MyBase::imageWithURL(url); }},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = server.url(QStringLiteral("blocking%1.png").arg(index++));
        bool nothing = false;
        EXPECT_TRUE(blockingLoadEndsAtTheBound(clock, server, c.bound, [&] { nothing = c.loadsNothing(url); }));
        EXPECT_TRUE(nothing);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 0; }));
    }
}

// The queued loader reads on a thread of its own, where the bound is the system's time: the
// image client's time-out, shortened here.
TEST_F(PictureTimeBoundTest, TheQueuedLoadersThreadEndsAtTheImageClientsTimeOut) {
    TrickleServer server("image/png");
    LQHTTPClient::imageClient().setTimeoutInterval(0.3);
    bool called = false;
    QImage got = filled(Qt::red);
    QObject target;
    YKImageUtility::queueLoadImageFromUrl(server.url("queued.png"), &target,
                                          [&](const QImage &image, const QVariant &) {
                                              called = true;
                                              got = image;
                                          },
                                          {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return called; }));
    EXPECT_TRUE(got.isNull());
    EXPECT_GE(server.bytesSent(), 1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.openConnections() == 0; }));
}

}  // namespace
