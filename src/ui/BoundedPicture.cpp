#include "ui/BoundedPicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace BoundedPicture {

namespace {

// Whether a PNG's rows come in passes: Qt then decodes it whole before scaling it.
bool isInterlacedPng(const QByteArray &bytes) {
    // The signature, then IHDR: length, type, width, height, depth, colour, compression,
    // filter, interlace.
    return bytes.size() > 28 && bytes.mid(12, 4) == "IHDR" && bytes.at(28) != 0;
}

// Whether a JPEG is sequential (baseline or extended): only then does it decode scaled in a
// bounded buffer; a progressive one keeps every coefficient of the whole picture.
bool isSequentialJpeg(const QByteArray &bytes) {
    const auto at = [&bytes](qsizetype i) { return uchar(bytes.at(i)); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
    qsizetype i = 2;
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF) return false;
        const uchar marker = at(i + 1);
        if (marker == 0xFF) {  // fill
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xC0 || marker == 0xC1) return true;
        // Any other frame (progressive, lossless, arithmetic), or a scan or the end first.
        if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
            marker == 0xDA || marker == 0xD9)
            return false;
        const int length = (at(i + 2) << 8) | at(i + 3);
        if (length < 2) return false;
        i += 2 + length;
    }
    return false;
}

bool readsScaled(const QByteArray &format, const QByteArray &bytes) {
    if (format == "png") return !isInterlacedPng(bytes);
    if (format == "jpeg" || format == "jpg") return isSequentialJpeg(bytes);
    return false;
}

qint64 pixels(const QSize &size) { return qint64(size.width()) * size.height(); }

// The size a picture over the bound is read at: the bound's, or smaller where that still
// covers what is shown; the picture's own proportions.
QSize reducedSize(const QSize &source, const QSize &shown) {
    double scale = std::sqrt(double(kShownPixels) / double(pixels(source)));
    if (shown.isValid() && !shown.isEmpty())
        scale = std::min(scale, std::max(double(shown.width()) / source.width(),
                                         double(shown.height()) / source.height()));
    scale = std::min(scale, 1.0);
    return QSize(std::max(1, int(source.width() * scale)), std::max(1, int(source.height() * scale)));
}

QMutex observerMutex;
std::function<void(const QSize &, const QSize &)> &observerSlot() {
    static std::function<void(const QSize &, const QSize &)> observer;
    return observer;
}

void tellObserver(const QSize &source, const QSize &decoded) {
    QMutexLocker lock(&observerMutex);
    if (observerSlot()) observerSlot()(source, decoded);
}

// The pool the views' pictures decode on, and where their results land on the main thread.
// A child of the application: its pool waits for the decodes under way when it goes.
class PicturePool : public QObject {
public:
    using QObject::QObject;
    QThreadPool pool;
};

// A decode gives way to the window's thread when the cores are busy.
void yieldToTheWindow() {
#ifdef Q_OS_LINUX
    thread_local const bool lowered = [] { return ::setpriority(PRIO_PROCESS, pid_t(::gettid()), 10) == 0; }();
    Q_UNUSED(lowered);
#endif
}

PicturePool *picturePool() {
    static QPointer<PicturePool> shared;
    if (!shared) {
        shared = new PicturePool(QCoreApplication::instance());
        // Two to four at once: a screen's pictures arrive together, and each decode is bounded.
        shared->pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    }
    return shared;
}

}  // namespace

QSize shownPixels(const QSizeF &points) {
    if (points.isEmpty()) return {};
    return QSize(int(std::ceil(points.width() * 2)), int(std::ceil(points.height() * 2)));
}

bool decodesWhole(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() && pixels(size) <= kShownPixels;
}

Picture decode(const QByteArray &bytes, const QSize &shown) {
    Picture picture;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    picture.sourceSize = reader.size();
    const QSize source = picture.sourceSize;
    if (source.isValid() && pixels(source) > kShownPixels) {
        if (pixels(source) > kSourcePixels || !readsScaled(reader.format(), bytes)) {
            picture.refused = true;
            tellObserver(source, QSize());
            return picture;
        }
        reader.setScaledSize(reducedSize(source, shown));
        picture.reduced = true;
    }
    picture.image = reader.read();
    if (picture.image.isNull()) picture.reduced = false;
    tellObserver(source, picture.image.size());
    return picture;
}

void decodeLater(const QByteArray &bytes, const QSize &shown, QObject *context,
                 std::function<void(const Picture &)> done) {
    PicturePool *pool = picturePool();
    const QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    pool->pool.start([bytes, shown, guard, guarded, pool, done = std::move(done)]() mutable {
        yieldToTheWindow();
        Picture picture = decode(bytes, shown);
        // The pool waits for its decodes before it goes, so it is whole here.
        QMetaObject::invokeMethod(
            pool,
            [picture = std::move(picture), guard, guarded, done = std::move(done)] {
                if (guarded && !guard) return;
                done(picture);
            },
            Qt::QueuedConnection);
    });
}

void setDecodeObserver(std::function<void(const QSize &, const QSize &)> observer) {
    QMutexLocker lock(&observerMutex);
    observerSlot() = std::move(observer);
}

}  // namespace BoundedPicture
