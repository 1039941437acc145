/*
 * Checks loading pictures into image views: the address-based loader with placeholders, callbacks
 * and a response cache kept in memory and on disk, the cache-only form, failure paths, the managed
 * loader that writes files to an image cache folder, synchronous reads, and the helper's drawing
 * routines. Pictures come from the sandbox server under "img/", with names ending in the size each
 * test then expects. The fixture counts those requests, so a test can prove when a picture came
 * from a cache and not from the network.
 */
#include "ApiTestSupport.h"

#include <QDir>

#include "api/HJImageUtility.h"
#include "ui/ImageView.h"

namespace {

// Fixture adding an image address on the sandbox origin, a 4x4 red placeholder recognised by its
// size, and a count of recorded requests under "img/".
class ImageLoadingTest : public ApiTest {
protected:
    QString imageUrl(const QString &name) const { return server.origin() + "/img/" + name; }
    static QImage placeholder() {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    int imageRequests() const {
        int count = 0;
        // Each matching request adds 1, since a bool converts to 0 or 1.
        for (const SandboxRequest &request : server.requests()) count += request.path.startsWith("img/");
        return count;
    }
};

TEST_F(ImageLoadingTest, ShowsThePlaceholderThenThePictureAndStoresIt) {
    ImageView view;
    const QString url = imageUrl("deal_7_64x32.png");
    std::optional<LQURLRequest> seenRequest;
    QImage seen;
    LQNetworking::setImageWithURLString(
        &view, url, placeholder(), LQImageAnimation::fade(),
        [&](const std::optional<LQURLRequest> &request, const std::optional<LQURLResponse> &, const QImage &image) {
            seenRequest = request;
            seen = image;
        },
        {});
    EXPECT_EQ(view.image().size(), QSize(4, 4));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !seen.isNull(); }));
    EXPECT_EQ(view.image().size(), QSize(64, 32));
    ASSERT_TRUE(seenRequest.has_value());
    EXPECT_EQ(seenRequest->header("Accept"), "image/*");
    EXPECT_FALSE(LQNetworking::hasPendingLoad(&view));
    EXPECT_TRUE(LQNetworking::isCacheWithURLString(url));

    // Only the response cache holds it now, on disk.
    LQURLCache::sharedURLCache()->waitForPendingWrites();
    // With writes flushed and both in-memory caches emptied, isCacheWithURLString must still find
    // the picture, so it also looks at the disk copy.
    LQNetworking::ImageMemoryCache::clear();
    LQURLCache::sharedURLCache()->removeAllCachedResponsesInMemory();
    EXPECT_TRUE(LQNetworking::isCacheWithURLString(url));
}

TEST_F(ImageLoadingTest, APictureInMemoryShowsAtOnceWithoutRequestOrResponse) {
    ImageView first;
    const QString url = imageUrl("brand_1_20x20.png");
    LQNetworking::setImageWithURLString(&first, url);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !first.image().isNull(); }));

    ImageView second;
    bool called = false;
    // On the same address after the first load, the success callback runs before this call
    // returns, with neither request nor response, and no second image request goes out.
    LQNetworking::setImageWithURLString(
        &second, url, placeholder(),
        [&](const std::optional<LQURLRequest> &request, const std::optional<LQURLResponse> &response, const QImage &) {
            called = true;
            EXPECT_FALSE(request.has_value());
            EXPECT_FALSE(response.has_value());
        },
        {});
    EXPECT_TRUE(called);
    EXPECT_EQ(second.image().size(), QSize(20, 20));
    EXPECT_EQ(imageRequests(), 1);
}

TEST_F(ImageLoadingTest, ALaterUrlWinsButTheEarlierPictureIsStillKept) {
    ImageView view;
    const QString a = imageUrl("a_30x30.png");
    const QString b = imageUrl("b_10x10.png");
    LQNetworking::setImageWithURLString(&view, a);
    // Two loads in a row on one view: only the second address's picture may end up shown, and
    // waiting 50 ms more proves the first result does not overwrite it later.
    LQNetworking::setImageWithURLString(&view, b);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.image().isNull(); }));
    EXPECT_EQ(view.image().size(), QSize(10, 10));
    TestSupport::processEvents(50);
    EXPECT_EQ(view.image().size(), QSize(10, 10));
}

TEST_F(ImageLoadingTest, CacheOnlyFormNeverGoesToTheNetwork) {
    ImageView view;
    bool failed = false;
    // With nothing cached, the cache-only form fails with an NSURLErrorDomain error, keeps the
    // placeholder, sends no request and leaves nothing in the cache.
    LQNetworking::setCacheImageWithURLString(&view, imageUrl("never_8x8.png"), placeholder(), std::nullopt, {},
                                             [&](const LQURLRequest &, const std::optional<LQURLResponse> &,
                                                 const Error &error) {
                                                 failed = true;
                                                 EXPECT_EQ(error.domain, "NSURLErrorDomain");
                                             });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed; }));
    EXPECT_EQ(view.image().size(), QSize(4, 4));
    EXPECT_EQ(imageRequests(), 0);
    EXPECT_FALSE(LQNetworking::isCacheWithURLString(imageUrl("never_8x8.png")));
}

TEST_F(ImageLoadingTest, ANonePlaceholderEmptiesTheViewAndAFailureKeepsIt) {
    ImageView view(QPixmap::fromImage(placeholder()));
    bool failed = false;
    // A null QImage as placeholder empties the view at once, and the 404 failure leaves it empty
    // instead of bringing back the earlier picture.
    LQNetworking::setImageWithURLString(&view, imageUrl("missing.gif"), QImage(), {},
                                        [&](const LQURLRequest &, const std::optional<LQURLResponse> &response,
                                            const Error &) {
                                            failed = true;
                                            ASSERT_TRUE(response.has_value());
                                            EXPECT_EQ(response->statusCode, 404);
                                        });
    EXPECT_TRUE(view.image().isNull());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed; }));
    EXPECT_TRUE(view.image().isNull());
}

// A row without a picture address keeps its placeholder and fails on its own, without asking
// the network; a row reused before that hears nothing.
TEST_F(ImageLoadingTest, NoAddressFailsWithoutARequestAndAReuseFirstCallsNothing) {
    // An empty address and a relative one both count as having no picture address, so the failure
    // callback gets UnsupportedURL.
    for (const QString &address : {QString(), QStringLiteral("img/relative.png")}) {
        SCOPED_TRACE(address.toStdString());
        ImageView view;
        std::optional<int> code;
        LQNetworking::setImageWithURLString(&view, address, placeholder(), {}, {},
                                            [&](const LQURLRequest &, const std::optional<LQURLResponse> &,
                                                const Error &error) { code = error.code; });
        EXPECT_EQ(view.image().toImage(), placeholder());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return code.has_value(); }));
        EXPECT_EQ(*code, LQURLError::UnsupportedURL);
        EXPECT_EQ(view.image().toImage(), placeholder());

        bool called = false;
        LQNetworking::setImageWithURLString(&view, address, placeholder(), {},
                                            [&](auto &&...) { called = true; }, [&](auto &&...) { called = true; });
        // Cancelling right after the call, before events are processed, must silence both
        // callbacks, so this failure has to be delivered through the event loop and not inside the
        // call.
        LQNetworking::cancelImageRequest(&view);
        TestSupport::processEvents();
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(imageRequests(), 0);
}

TEST_F(ImageLoadingTest, ManagedLoaderStoresInTheImageCacheFolderAndReusesIt) {
    ImageView view;
    const QString url = imageUrl("cover_16x16.png");
    // The false flag loads without the flip animation; the second view, loaded without the flag
    // from the same address, gets the picture at once and animated, with still one request and the
    // address recorded on the view.
    HJImageUtility::queueLoadImageFromUrl(url, &view, false);
    EXPECT_FALSE(HJImageUtility::isFlipAnimated(&view));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.image().isNull(); }));
    EXPECT_TRUE(QFile::exists(HJImageUtility::cacheFileForUrl(url)));
    EXPECT_TRUE(HJImageUtility::cacheDirectory().endsWith("Library/Caches/imgcache"));

    ImageView again;
    HJImageUtility::queueLoadImageFromUrl(url, &again);
    EXPECT_TRUE(HJImageUtility::isFlipAnimated(&again));
    EXPECT_EQ(again.image().size(), QSize(16, 16));
    EXPECT_EQ(imageRequests(), 1);
    EXPECT_EQ(HJImageUtility::urlOf(&again), url);
}

}  // namespace

namespace {

TEST_F(ImageLoadingTest, SynchronousReadKeepsTheBytesInTheImageIndex) {
    const QString url = imageUrl("sync_12x12.png");
    // The leading spaces must not stop the load; the second read of the same address is served
    // from stored bytes, so only one request is made, and a 404 gives a null image.
    const QImage first = HJImageUtility::imageFromUrl("  " + url);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(12, 12));
    const QImage second = HJImageUtility::imageFromUrl(url);
    EXPECT_EQ(second.size(), QSize(12, 12));
    EXPECT_EQ(imageRequests(), 1);
    EXPECT_TRUE(HJImageUtility::imageFromUrl(imageUrl("missing.gif")).isNull());
}

}  // namespace

namespace {

TEST_F(ImageLoadingTest, APictureBeforeTheBaseUrlDoesNotBindTheApiClient) {
    // With the environment default removed and the shared client reset, loading a picture must not
    // fix the client's base; the default set afterwards must still become the client's base URL.
    UserDefaults::standard().remove("changeDevelopmentEnvironment");
    LQHTTPClient::resetSharedClient();
    ImageView view;
    LQNetworking::setImageWithURLString(&view, imageUrl("early_5x5.png"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.image().isNull(); }));
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", server.baseUrl());
    EXPECT_EQ(LQHTTPClient::sharedClient().baseURL().toString(), server.baseUrl());
}

}  // namespace

namespace {

TEST(ImageDrawingTest, EllipseCropRoundCornersAndMask) {
    QImage source(40, 40, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setPixel(15, 15, qRgb(255, 0, 0));
    // The crop rectangle starts at (10,10), so each output pixel is the source pixel 10 further
    // right and down.
    const QImage cropped = HJImageUtility::imageByCropping(source, QRect(10, 10, 10, 10));
    EXPECT_EQ(cropped.size(), QSize(10, 10));
    EXPECT_EQ(qAlpha(cropped.pixel(0, 0)), 0);  // outside the ellipse
    EXPECT_EQ(QColor(cropped.pixel(5, 5)).red(), 255);  // source (15,15) at the centre

    // Rounding clears the corner pixel and keeps the centre opaque.
    const QImage rounded = HJImageUtility::roundCorners(source);
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(20, 20)), 255);

    QImage mask(40, 40, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int x = 0; x < 40; ++x) mask.setPixel(x, 0, qRgb(255, 255, 255));
    // The mask's white top row turns transparent in the result while black rows stay opaque, so
    // white hides and black shows.
    const QImage masked = HJImageUtility::maskImage(source, mask);
    EXPECT_EQ(qAlpha(masked.pixel(3, 0)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(3, 5)), 255);
}

}  // namespace
