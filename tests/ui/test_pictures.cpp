/*
 * Checks that decoding picture bytes stays under a pixel bound: a picture within it decodes at its
 * own size, a larger one is read scaled toward the size it is shown at when its format allows
 * that, and anything else is refused. The helpers below encode a filled image into PNG, JPEG or
 * BMP bytes in memory. The second test hooks a decode observer to record which threads decode, and
 * checks that answers come back on the main thread and are dropped for a destroyed context.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QThread>
#include <memory>

#include "support/MadePictures.h"
#include "support/TestSupport.h"
#include "ui/BoundedPicture.h"

namespace {

// Writes the image through a buffer over the returned array, so the bytes are exactly what a file
// in that format would hold.
QByteArray encoded(const QImage &image, const char *format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QImage photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xe4, 0x38, 0x7d));
    return image;
}

// Each kind of picture: decoded at its own size within the bound, read scaled when over it and
// its kind reads that way, refused otherwise.
TEST(BoundedPictures, DecodeWithinTheBoundOrReadScaledOrRefuse) {
    // The cases below share one 1600 x 1000 JPEG, so only the shown size differs between them.
    const QByteArray jpeg = encoded(photo(1600, 1000), "jpeg");
    // Worked sizes: shown at 200 x 200, the JPEG is read down until its shorter side meets 200,
    // giving 320 x 200 with the 1.6 aspect kept. With no shown size, it shrinks only as far as the
    // bound needs, about 0.953 a side, to 1525 x 953.
    struct Case {
        const char *name;
        QByteArray bytes;
        QSize shown;
        QSize decoded;  // invalid: nothing
        bool reduced, refused;
    } cases[] = {
        {"a photo within the bound", encoded(photo(1200, 1200), "png"), QSize(200, 200), QSize(1200, 1200), false, false},
        {"over the bound, shown small", jpeg, QSize(200, 200), QSize(320, 200), true, false},
        {"over the bound, shown nowhere", jpeg, QSize(), QSize(1525, 953), true, false},
        {"a progressive JPEG over the bound", encoded(photo(1600, 1000), "jpeg", true), QSize(200, 200), QSize(), false, true},
        {"a BMP over the bound", encoded(photo(1600, 1000), "bmp"), QSize(200, 200), QSize(), false, true},
        {"fifty megapixels", MadePictures::oneColourPng(10000, 5000, false), QSize(200, 200), QSize(), false, true},
        {"no picture", QByteArray("<html>not a picture</html>"), QSize(200, 200), QSize(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedPicture::Picture picture = BoundedPicture::decode(c.bytes, c.shown);
        EXPECT_EQ(picture.image.size(), c.decoded.isValid() ? c.decoded : QSize(0, 0));  // a null image's is 0 x 0
        EXPECT_EQ(picture.reduced, c.reduced);
        EXPECT_EQ(picture.refused, c.refused);
        // decodesWhole must agree with decode: it is true only for bytes decoded at full size, so
        // it is false for reduced, refused and non-picture bytes.
        EXPECT_EQ(BoundedPicture::decodesWhole(c.bytes), !c.reduced && !c.refused && c.decoded.isValid());
        // In every case the decoded image stays within the pixel bound; the product is taken in 64
        // bits so large sides cannot overflow an int.
        EXPECT_LE(qint64(picture.image.width()) * picture.image.height(), BoundedPicture::kShownPixels);
    }
}

// A decode later runs on the pool and answers on the main thread; a context gone by then hears
// nothing.
TEST(BoundedPictures, DecodeLaterRunsOffTheMainThreadAndSkipsAGoneContext) {
    QMutex mutex;
    QList<QThread *> decodingThreads;
    // The observer is called on whichever thread decodes, so the list is guarded by the mutex and
    // read only after the observer is cleared.
    BoundedPicture::setDecodeObserver([&](const QSize &, const QSize &) {
        QMutexLocker lock(&mutex);
        decodingThreads << QThread::currentThread();
    });
    const QByteArray bytes = encoded(photo(1600, 1000), "jpeg");
    QThread *answeredOn = nullptr;
    QSize answered;
    QObject context;
    BoundedPicture::decodeLater(bytes, QSize(100, 100), &context, [&](const BoundedPicture::Picture &picture) {
        answeredOn = QThread::currentThread();
        answered = picture.image.size();
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answeredOn != nullptr; }));
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    // A 100 x 100 shown size reads the 1600 x 1000 JPEG down to 160 x 100, with its shorter side
    // at 100.
    EXPECT_EQ(answered, QSize(160, 100));

    auto gone = std::make_unique<QObject>();
    bool called = false;
    // The handler holds a copy of the token, so the use count falls back to 1 only once the
    // handler is destroyed; that tells the test the dropped answer has arrived.
    const auto token = std::make_shared<int>(0);
    BoundedPicture::decodeLater(bytes, QSize(100, 100), gone.get(),
                                [&called, token](const BoundedPicture::Picture &) { called = true; });
    gone.reset();
    // The answer is dropped once it arrives: its handler goes without being called.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return token.use_count() == 1; }));
    EXPECT_FALSE(called);
    BoundedPicture::setDecodeObserver({});
    QMutexLocker lock(&mutex);
    // Two decodes were asked for, the second for a context already gone, and both still ran on a
    // thread other than the main one.
    ASSERT_EQ(decodingThreads.size(), 2);
    for (QThread *thread : decodingThreads) EXPECT_NE(thread, QCoreApplication::instance()->thread());
}

}  // namespace
