#include "ApiTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QThread>

#include "api/HJImageUtility.h"
#include "support/MadePictures.h"
#include "ui/BoundedPicture.h"
#include "ui/ImageView.h"

namespace {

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
    const QByteArray picture = MadePictures::oneColourPng(5000, 5000);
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
    // 81 megapixels.
    const QByteArray huge = MadePictures::oneColourPng(9000, 9000, false);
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
