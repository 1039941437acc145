/*
 * Loads pictures by URL into image views and reshapes QImages. The queued path records the
 * requested URL and the wheel and flip flags as view properties, shows a copy from the disk cache
 * named by the URL's MD5 when one exists, and otherwise downloads through the image client. It
 * then decodes off the window's thread, saves the bytes and shows them only if the view still asks
 * for that URL. imageFromUrl is the blocking path: it checks a keyed file cache whose entries last
 * two days, otherwise waits in a local event loop for the reply. The shaping functions each paint
 * into a new ARGB copy and leave the input untouched.
 */
#include "api/HJImageUtility.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QPainter>
#include <QPainterPath>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimeZone>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "api/LQHTTPClient.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/YKCache.h"
#include "foundation/YKStringUtility.h"
#include "platform/AppPaths.h"
#include "platform/TransferDeadline.h"
#include "platform/WholeFile.h"
#include "ui/BoundedPicture.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"

namespace {

// A null view yields an empty size, which is what decodeLater receives when the view is already
// gone.
QSize shownOf(const ImageView *view) { return view ? BoundedPicture::shownPixels(view->size()) : QSize(); }

// A stored picture within the bound shows at once; a larger one is decoded off the window's
// thread and shown while the view still asks for it.
void showFromFile(ImageView *view, const QString &path, const QString &url) {
    QFile file(path);
    // Oversized or unreadable files are left unshown, and the caller still clears the loading
    // wheel.
    if (file.size() > BoundedPicture::kMaximumBytes || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    if (BoundedPicture::decodesWhole(bytes)) {
        const QImage image = BoundedPicture::decode(bytes).image;
        if (!image.isNull()) view->setImage(QPixmap::fromImage(image));
        return;
    }
    QPointer<ImageView> guarded(view);
    // The view is the context, and the URL is checked again because the view may be given another
    // URL while decoding runs.
    BoundedPicture::decodeLater(bytes, shownOf(view), view, [guarded, url](const BoundedPicture::Picture &picture) {
        if (!picture.image.isNull() && HJImageUtility::urlOf(guarded) == url)
            guarded->setImage(QPixmap::fromImage(picture.image));
    });
}

}  // namespace

QString HJImageUtility::cacheDirectory() { return AppPaths::caches() + QStringLiteral("/imgcache"); }

// The name is the 32-character hex MD5 of the URL's UTF-8 bytes, so different spellings of the
// same address get separate files.
QString HJImageUtility::cacheFileForUrl(const QString &url) {
    return cacheDirectory() + '/' +
           QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool HJImageUtility::isCached(const QString &url) { return QFileInfo::exists(cacheFileForUrl(url)); }

QString HJImageUtility::urlOf(const ImageView *view) { return view->property("hjUrl").toString(); }

bool HJImageUtility::showsLoadingWheel(const ImageView *view) { return view->property("hjLoadingWheel").toBool(); }

bool HJImageUtility::isFlipAnimated(const ImageView *view) { return view->property("hjFlipAnimated").toBool(); }

QPixmap HJImageUtility::getUIImage(const QString &name) { return Extend::noCacheImageNamed(name); }

void HJImageUtility::queueLoadImageFromUrl(const QString &url, ImageView *view) {
    queueLoadImageFromUrl(url, view, true);
}

// A true wheel also turns flipping on; with false, isFlipAnimated keeps whatever flag the view
// already had.
void HJImageUtility::queueLoadImageFromUrl(const QString &url, ImageView *view, bool showLoadingWheel) {
    if (!view) return;
    if (showLoadingWheel) view->setProperty("hjFlipAnimated", true);
    queueLoadImageFromUrl(url, view, isFlipAnimated(view), showLoadingWheel);
}

void HJImageUtility::queueLoadImageFromUrl(const QString &url, ImageView *view, bool flipAnimated,
                                           bool showLoadingWheel) {
    if (!view) return;
    view->setProperty("hjUrl", url);
    view->setProperty("hjLoadingWheel", showLoadingWheel);
    view->setProperty("hjFlipAnimated", flipAnimated);

    const QString file = cacheFileForUrl(url);
    // A cache hit needs no download, so the wheel flag is cleared right after the stored picture
    // is shown.
    if (QFileInfo::exists(file)) {
        showFromFile(view, file, url);
        view->setProperty("hjLoadingWheel", false);
        return;
    }
    QPointer<ImageView> guarded(view);
    LQHTTPClient::imageClient().enqueue(
        LQNetworking::imageRequest(url),
        [guarded, url, file](LQHTTPRequestOperation *, const QByteArray &body) {
            // Decoded once, off the window's thread; kept only when it is a picture.
            BoundedPicture::decodeLater(body, shownOf(guarded), nullptr, [guarded, url, file, body](
                                                                             const BoundedPicture::Picture &picture) {
                if (picture.image.isNull()) return;
                // The bytes are saved only once they decode, and even if the view has moved on, so
                // the next request for this URL hits the disk cache.
                if (AppPaths::ensureDir(HJImageUtility::cacheDirectory())) WholeFile::save(file, body);
                // The view may have been given another URL meanwhile.
                if (!guarded || HJImageUtility::urlOf(guarded) != url) return;
                guarded->setProperty("hjLoadingWheel", false);
                guarded->setImage(QPixmap::fromImage(picture.image));
            });
        },
        [guarded, url](LQHTTPRequestOperation *, const Error &) {
            // A failure clears the wheel only if the view still waits for this URL; a newer
            // request keeps its own wheel.
            if (guarded && HJImageUtility::urlOf(guarded) == url) guarded->setProperty("hjLoadingWheel", false);
        });
}

QImage HJImageUtility::imageFromUrl(const QString &url) {
    const QString key = trimWhitespace(url);
    return key.isEmpty() ? QImage() : cachedOrFetchedImage(key);
}

// The cache, the clock and the timeout are captured once, so the lookup and the store use the same
// instant.
HJImageUtility::IndexRead HJImageUtility::IndexRead::takenNow() {
    return {YKFileCache::forFile(QStringLiteral("imageFileCache.dat")), YKCache::now(),
            LQHTTPClient::imageClient().timeoutInterval()};
}

QImage HJImageUtility::cachedOrFetchedImage(const QString &key) { return cachedOrFetchedImage(key, IndexRead::takenNow()); }

QImage HJImageUtility::cachedOrFetchedImage(const QString &key, const IndexRead &read) {
    const std::shared_ptr<YKFileCache> &index = read.index;
    if (index) {
        const QImage stored = BoundedPicture::decode(index->objectForKey(key, read.at).toByteArray()).image;
        if (!stored.isNull()) return stored;
    }
    QNetworkAccessManager manager;
    manager.setCookieJar(nullptr);
    QNetworkRequest request{QUrl(key)};
    request.setRawHeader("Accept", "image/*");
    QNetworkReply *reply = manager.get(request);
    TransferDeadline::bound(reply, read.timeout);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // User input is excluded while waiting, so no clicks are handled during this nested loop; it
    // is skipped if the reply is already finished.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    const QImage image = BoundedPicture::decode(bytes).image;
    if (image.isNull()) return {};
    // Only bytes that decoded are stored; 172800 seconds after read.at is 48 hours, the entry's
    // expiry.
    if (index) index->setObject(bytes, key, read.at.addSecs(172800), read.at);
    return image;
}

QImage HJImageUtility::imageByCropping(const QImage &image, const QRect &rect) {
    if (image.isNull() || rect.isEmpty()) return {};
    // The output has the rect's size, and the image is clipped to the ellipse inscribed in it;
    // drawing at -topLeft brings the rect's corner to the origin.
    QImage out(rect.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(QPointF(0, 0), QSizeF(rect.size())));
    painter.setClipPath(ellipse);
    painter.drawImage(-rect.topLeft(), image);
    return out;
}

QImage HJImageUtility::roundCorners(const QImage &image) {
    if (image.isNull()) return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    // The radius is 100 pixels regardless of size, so an image 200 pixels or smaller on a side
    // comes out as a circle or capsule.
    rounded.addRoundedRect(QRectF(out.rect()), 100, 100);
    painter.setClipPath(rounded);
    painter.drawImage(0, 0, image);
    return out;
}

QImage HJImageUtility::maskImage(const QImage &image, const QImage &mask) {
    if (image.isNull() || mask.isNull()) return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QImage scaledMask = mask.scaled(out.size()).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const uchar *maskLine = scaledMask.constScanLine(y);
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * (255 - maskLine[x]) / 255);
    }
    return out;
}
