#include "ApiTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <QtEndian>
#include <zlib.h>

#include "api/HJImageUtility.h"
#include "ui/BoundedPicture.h"
#include "ui/ImageView.h"

namespace {

void appendPngChunk(QByteArray &png, const QByteArray &type, const QByteArray &data) {
    char number[4];
    qToBigEndian<quint32>(quint32(data.size()), number);
    png.append(number, 4);
    const QByteArray body = type + data;
    png.append(body);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          number);
    png.append(number, 4);
}

// A one-colour RGB PNG of width x height, its rows compressed as they are made: a few dozen
// kilobytes that decode whole to width x height x 4 bytes.
QByteArray oneColourPng(int width, int height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;  // bits a sample
    header[9] = 2;  // RGB
    appendPngChunk(png, "IHDR", header);
    QByteArray row(1 + 3 * width, '\0');  // filter byte, then the pixels
    for (int x = 0; x < width; ++x) {
        row[1 + 3 * x] = char(0xe4);
        row[2 + 3 * x] = char(0x38);
        row[3 + 3 * x] = char(0x7d);
    }
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray compressed;
    char out[64 * 1024];
    for (int y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendPngChunk(png, "IDAT", compressed);
    appendPngChunk(png, "IEND", {});
    return png;
}

class PictureBoundTest : public ApiTest {
protected:
    struct Decode {
        QSize source, decoded;
        QThread *thread;
    };
    void SetUp() override {
        ApiTest::SetUp();
        // A whole decode of the huge picture (100 MB) cannot happen under this limit.
        m_limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(32);
        BoundedPicture::setDecodeObserver([this](const QSize &source, const QSize &decoded) {
            QMutexLocker lock(&m_mutex);
            m_decodes << Decode{source, decoded, QThread::currentThread()};
        });
    }
    void TearDown() override {
        BoundedPicture::setDecodeObserver({});
        QImageReader::setAllocationLimit(m_limit);
        ApiTest::TearDown();
    }
    QList<Decode> decodes() {
        QMutexLocker lock(&m_mutex);
        return m_decodes;
    }
    QString serve(const QString &name, const QByteArray &picture) {
        ScriptedReply reply;
        reply.body = picture;
        reply.contentType = "image/png";
        reply.times = -1;
        server.script("img/" + name, reply);
        return server.origin() + "/img/" + name;
    }

private:
    int m_limit = 0;
    QMutex m_mutex;
    QList<Decode> m_decodes;
};

// 83 KB of PNG that stand for 5000 x 5000 pixels: every road a view's picture takes reads it
// scaled to the view (at @2x), on the picture pool, never whole and never on the window's thread.
TEST_F(PictureBoundTest, AHugePictureIsReadAtTheSizeShownOffTheWindowsThread) {
    const QByteArray picture = oneColourPng(5000, 5000);
    ASSERT_LT(picture.size(), 100 * 1024);
    struct Road {
        const char *name;
        QSizeF viewSize;
        std::function<void(ImageView *, const QString &url)> load;
        QSize shown;
    };
    const QList<Road> roads{
        {"the picture loader", QSizeF(100, 100),
         [](ImageView *view, const QString &url) { LQNetworking::setImageWithURLString(view, url); }, QSize(200, 200)},
        {"the managed loader", QSizeF(150, 100),
         [](ImageView *view, const QString &url) { HJImageUtility::queueLoadImageFromUrl(url, view); },
         QSize(300, 300)},
    };
    int served = 0;
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const QString url = serve(QStringLiteral("huge%1.png").arg(++served), picture);
        // Loaded, then (the managed loader) shown again from its stored file.
        for (int round = 0; round < 2; ++round) {
            ImageView view;
            view.resize(road.viewSize.toSize());
            const qsizetype before = decodes().size();
            road.load(&view, url);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.image().isNull(); }));
            EXPECT_EQ(view.image().size(), road.shown);
            ASSERT_EQ(decodes().size(), before + 1);
            const Decode decode = decodes().last();
            EXPECT_EQ(decode.source, QSize(5000, 5000));
            EXPECT_EQ(decode.decoded, road.shown);
            EXPECT_NE(decode.thread, QCoreApplication::instance()->thread());
            if (round == 0 && &road == &roads.last()) {
                EXPECT_TRUE(HJImageUtility::isCached(url));
            }
            LQNetworking::ImageMemoryCache::clear();
        }
    }
}

// A picture over what can be read scaled is refused from its header: the view keeps its
// placeholder and the load fails with words.
TEST_F(PictureBoundTest, APictureBeyondTheBoundIsRefusedFromItsHeader) {
    QByteArray claim = oneColourPng(8, 8);
    // The same PNG claiming 9000 x 9000: 81 megapixels.
    QByteArray header = claim.mid(16, 13);
    qToBigEndian<quint32>(9000u, header.data());
    qToBigEndian<quint32>(9000u, header.data() + 4);
    QByteArray huge = claim.left(8);
    appendPngChunk(huge, "IHDR", header);
    huge += claim.mid(8 + 25);
    const QString url = serve("claim.png", huge);
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::red);
    ImageView view;
    view.resize(100, 100);
    std::optional<Error> failure;
    LQNetworking::setImageWithURLString(&view, url, placeholder, {},
                                        [&](const auto &, const auto &, const Error &error) { failure = error; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failure.has_value(); }));
    EXPECT_FALSE(failure->description.isEmpty());
    EXPECT_EQ(view.image().toImage(), placeholder);
    EXPECT_FALSE(LQNetworking::hasPendingLoad(&view));
    ASSERT_EQ(decodes().size(), 1);
    EXPECT_EQ(decodes().last().source, QSize(9000, 9000));
    EXPECT_FALSE(decodes().last().decoded.isValid());
}

}  // namespace
