// The older picture loaders against the sandbox's generated pictures: the queued loader with its
// memory map and picture index, and the list downloader.
#include "ApiTestSupport.h"

#include "api/ImageDownLoader.h"
#include "api/YKImageUtility.h"
#include "foundation/YKCache.h"
#include "platform/Clock.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

namespace {

// Each test starts with an empty memory map. Otherwise pictures held from earlier tests would
// answer loads without any request and throw off the request counts and memoryCount().
class LegacyImageLoadersTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        YKImageLoadOperation::clearMemory();
    }
    // The sandbox serves the generated pictures under /img/ on its origin.
    QString imageUrl(const QString &name) const { return server.origin() + "/img/" + name; }
    // Counts the sandbox requests for one picture. Recorded paths have no leading slash, so
    // imageUrl("a.png") is matched against "img/a.png".
    int requestsFor(const QString &name) const {
        int count = 0;
        // Each match adds true, that is 1, to the count.
        for (const SandboxRequest &request : server.requests()) count += request.path == "img/" + name;
        return count;
    }
};

TEST_F(LegacyImageLoadersTest, QueuedLoadShowsASpinnerThenThePictureAndAsksOnce) {
    ImageView view;
    view.resize(100, 60);
    YKImageUtility::queueLoadImageFromUrl(imageUrl("deal_3_64x32.png"), &view);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.findChild<ActivityIndicatorView *>() != nullptr; }));
    const auto *spinner = view.findChild<ActivityIndicatorView *>();
    // The spinner is 20x20 and centred in the 100x60 view: (100-20)/2 = 40 and (60-20)/2 = 20.
    EXPECT_EQ(spinner->geometry(), QRect(40, 20, 20, 20));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.image().size() == QSize(64, 32); }));
    // Once the picture is set, the spinner is taken out of the view.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view.findChild<ActivityIndicatorView *>() == nullptr; }));

    // The second load comes from the memory map: no new request.
    QImage again;
    // The callback form hands the given QVariant back unchanged together with the image.
    QObject target;
    YKImageUtility::queueLoadImageFromUrl(imageUrl("deal_3_64x32.png"), &target,
                                          [&](const QImage &image, const QVariant &param) {
                                              EXPECT_EQ(param, QVariant("p"));
                                              again = image;
                                          },
                                          QVariant("p"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !again.isNull(); }));
    // Both loads together made a single request, so the second was answered from memory.
    EXPECT_EQ(requestsFor("deal_3_64x32.png"), 1);
    // Nothing for an empty address.
    YKImageUtility::queueLoadImageFromUrl(QString(), &view);
}

// The loader's thread reads nothing of the environment: the picture index, the moment its
// entry is dated from and the time-out are taken when the load is queued.
TEST_F(LegacyImageLoadersTest, QueuedLoadDatesItsIndexEntryFromTheMomentItWasQueued) {
    // The virtual clock starts at 1.7e9 seconds since the epoch.
    VirtualClock &clock = TestSupport::useVirtualClock(1.7e9);
    const QString url = imageUrl("deal_9_16x16.png");
    QImage got;
    QObject target;
    YKImageUtility::queueLoadImageFromUrl(url, &target, [&](const QImage &image, const QVariant &) { got = image; }, {});
    // The load's completion arrives an hour after it was queued.
    clock.advance(3600);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !got.isNull(); }));
    const auto index = YKFileCache::forFile(QStringLiteral("imageFileCache.dat"));
    ASSERT_TRUE(index);
    const QList<YKCacheItem> items = index->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().key, url);
    // The entry expires 172800 s (two days) after the queue time. Dating it from completion would
    // give 1700003600 + 172800 instead.
    EXPECT_EQ(items.first().expireDate, QDateTime::fromSecsSinceEpoch(1700000000 + 172800, Qt::UTC));
    // The index keeps the picture's bytes under its address.
    EXPECT_FALSE(index->objectForKey(url).toByteArray().isEmpty());
}

TEST_F(LegacyImageLoadersTest, SynchronousReadKeepsTheBytesInThePictureIndex) {
    const QString url = imageUrl("deal_4_40x40.png");
    EXPECT_EQ(YKImageUtility::imageFromUrl(url).size(), QSize(40, 40));
    EXPECT_EQ(YKImageUtility::imageFromUrl(url).size(), QSize(40, 40));
    // The second read is answered from the index, so there is only one request.
    EXPECT_EQ(requestsFor("deal_4_40x40.png"), 1);
    // A body that is not a picture, or an empty address, gives a null image.
    EXPECT_TRUE(YKImageUtility::imageFromUrl(imageUrl("nothing_here.txt")).isNull());
    EXPECT_TRUE(YKImageUtility::imageFromUrl(QString()).isNull());
}

TEST_F(LegacyImageLoadersTest, MemoryMapHoldsAtMost51Pictures) {
    // The loads run one after another, since each iteration waits for its picture. After 53
    // pictures the map holds 51, so two were let go.
    for (int i = 0; i < 53; ++i) {
        QImage got;
        QObject target;
        YKImageUtility::queueLoadImageFromUrl(imageUrl(QStringLiteral("deal_%1_8x8.png").arg(i)), &target,
                                              [&](const QImage &image, const QVariant &) { got = image; }, {});
        // The streamed index names the iteration that failed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !got.isNull(); })) << i;
    }
    EXPECT_EQ(YKImageLoadOperation::memoryCount(), 51);
}

// Keeps every delegate result in the order it was delivered.
struct DownloadLog : QObject, ImageDownDelegate {
    void imageDidLoad(const QVariantMap &result) override { results << result; }
    QList<QVariantMap> results;
};

TEST_F(LegacyImageLoadersTest, ListDownloaderDeliversTheResultMapInItsOrder) {
    DownloadLog log;
    ImageDownLoader loader;
    loader.setDelegate(&log);
    // The address is padded with spaces and a newline, yet the picture still loads.
    loader.startDownloadWithURLPath("  " + imageUrl("deal_5_30x20.png") + "\n", QStringLiteral("cover"),
                                    IndexPath{0, 3});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !log.results.isEmpty(); }));
    const QVariantMap first = log.results.first();
    EXPECT_EQ(first.value("image").value<QImage>().size(), QSize(30, 20));
    // The index path returns in the map as an IndexPath equal to the one given.
    EXPECT_EQ(first.value("path").value<IndexPath>(), (IndexPath{0, 3}));
    EXPECT_EQ(first.value("name").toString(), "cover");

    // A failed download delivers noDataImage; with none, an empty map.
    loader.startDownloadWithURLPath(imageUrl("nothing_here.txt"), QStringLiteral("k"), IndexPath{1, 1});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.results.size() == 2; }));
    // With no noDataImage set, a failure is delivered as an empty map.
    EXPECT_TRUE(log.results.last().isEmpty());
    QImage fallback(2, 2, QImage::Format_RGB32);
    fallback.fill(Qt::blue);
    loader.setNoDataImage(fallback);
    // Here the name is passed as the number 7; only the fallback image is checked.
    loader.startDownloadWithURLPath(imageUrl("nothing_here.txt"), 7, IndexPath{1, 2});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.results.size() == 3; }));
    EXPECT_EQ(log.results.last().value("image").value<QImage>().size(), QSize(2, 2));

    // Run as an operation: synchronous, then the same delivery.
    ImageDownLoader operation(imageUrl("deal_6_12x12.png"), QStringLiteral("op"), IndexPath{2, 0});
    operation.setDelegate(&log);
    // main() delivers before it returns, so the count is checked without waiting.
    operation.main();
    ASSERT_EQ(log.results.size(), 4);
    EXPECT_EQ(log.results.last().value("name").toString(), "op");
    // A cancelled download says nothing.
    loader.startDownloadWithURLPath(imageUrl("deal_8_12x12.png"), QStringLiteral("gone"), IndexPath{});
    // The download is cancelled straight after it starts. The 100 ms of event processing leaves
    // room for any late delivery, yet the count stays at 4.
    loader.cancelDownload();
    TestSupport::processEvents(100);
    EXPECT_EQ(log.results.size(), 4);
}

}  // namespace
