#include "api/LQNetworkingImageView.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>

#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
#include "ui/BoundedPicture.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"

namespace LQNetworking {

namespace {

// The view's pending load, kept as a child so it dies with the view.
class PendingLoad : public QObject {
public:
    using QObject::QObject;
    QPointer<LQHTTPRequestOperation> operation;
    LQURLRequest request;
    QPointer<Animator> animator;
    // The load's number: a decode that ends after its load was cancelled or replaced is dropped.
    quint64 load = 0;
    bool decoding = false;
};

PendingLoad *pendingOf(ImageView *view, bool create) {
    auto *pending = view->findChild<PendingLoad *>(QStringLiteral("lqPendingImageLoad"), Qt::FindDirectChildrenOnly);
    if (!pending && create) {
        pending = new PendingLoad(view);
        pending->setObjectName(QStringLiteral("lqPendingImageLoad"));
    }
    return pending;
}

bool ignoresLocalCache(const LQURLRequest &request) {
    return request.cachePolicy == LQCachePolicy::ReloadIgnoringLocalCacheData ||
           request.cachePolicy == LQCachePolicy::ReloadIgnoringLocalAndRemoteCacheData;
}

QMutex memoryMutex;
// The memory cache's key of a picture's address: its fully encoded form.
QString memoryKey(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
// The same key from the address as text. Rows filled as a list scrolls ask for the same few
// hundred addresses again and again, and reading and encoding one costs more than the rest of
// the row, so the keys are kept (a bounded number; call under memoryMutex).
QString memoryKeyOfText(const QString &url) {
    static QHash<QString, QString> keys;
    if (const auto it = keys.constFind(url); it != keys.cend()) return *it;
    if (keys.size() >= 4096) keys.clear();
    return keys[url] = memoryKey(QUrl(url));
}
// A decoded picture; one read below its own size serves views it still covers.
struct HeldImage {
    QImage image;
    bool reduced = false;
    QSize shown;  // what it was read to cover; invalid: as large as the bound allows
    bool covers(const QSize &asked) const {
        return !reduced || !shown.isValid() ||
               (asked.isValid() && asked.width() <= shown.width() && asked.height() <= shown.height());
    }
};
QCache<QString, HeldImage> &memoryCache() {
    // Decoded pictures, bounded by their size in bytes.
    static QCache<QString, HeldImage> cache(64 * 1024 * 1024);
    return cache;
}
// What a view shows a picture at.
QSize shownSize(const ImageView *view) { return view ? BoundedPicture::shownPixels(view->size()) : QSize(); }

void removeAnimations(ImageView *view, PendingLoad *pending) {
    if (pending && pending->animator) pending->animator->cancel();
    ViewAnimation::removeAllAnimations(view);
    View::setAlpha(view, 1.0);
}

// A picture shown again (a list row filled as it scrolls back) reuses its converted pixmap:
// converting checks every pixel for alpha.
void show(ImageView *view, const QImage &image) {
    if (image.isNull()) {
        view->setImage(QPixmap());
        return;
    }
    const QString key = QStringLiteral("lqImage:%1").arg(image.cacheKey());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    view->setImage(pixmap);
}

}  // namespace

namespace ImageMemoryCache {

std::optional<QImage> imageForRequest(const LQURLRequest &request) {
    if (ignoresLocalCache(request)) return std::nullopt;
    QMutexLocker lock(&memoryMutex);
    if (const HeldImage *held = memoryCache().object(memoryKey(request.url))) return held->image;
    return std::nullopt;
}

namespace {
// The held picture for a view showing it at `shown`.
std::optional<QImage> imageForView(const LQURLRequest &request, const QSize &shown) {
    if (ignoresLocalCache(request)) return std::nullopt;
    QMutexLocker lock(&memoryMutex);
    const HeldImage *held = memoryCache().object(memoryKey(request.url));
    if (held && held->covers(shown)) return held->image;
    return std::nullopt;
}

// The same for an address given as text (as imageRequest(url) would ask it).
std::optional<QImage> imageForURLString(const QString &url, const QSize &shown) {
    QMutexLocker lock(&memoryMutex);
    const HeldImage *held = memoryCache().object(memoryKeyOfText(url));
    if (held && held->covers(shown)) return held->image;
    return std::nullopt;
}

void hold(const BoundedPicture::Picture &picture, const QSize &shown, const LQURLRequest &request) {
    if (picture.image.isNull()) return;
    QMutexLocker lock(&memoryMutex);
    memoryCache().insert(memoryKey(request.url), new HeldImage{picture.image, picture.reduced, shown},
                         std::max<qsizetype>(1, picture.image.sizeInBytes()));
}
}  // namespace

void cacheImage(const QImage &image, const LQURLRequest &request) {
    BoundedPicture::Picture picture;
    picture.image = image;
    hold(picture, QSize(), request);
}

void clear() {
    QMutexLocker lock(&memoryMutex);
    memoryCache().clear();
}

}  // namespace ImageMemoryCache

LQURLRequest imageRequest(const QString &url) {
    LQURLRequest request;
    request.url = QUrl(url);
    request.method = "GET";
    request.setHeader("Accept", "image/*");
    // The bound of the picture loads (20 s, as an API call's), whatever the bytes' pace.
    request.timeoutInterval = LQHTTPClient::imageClient().timeoutInterval();
    return request;
}

void cancelImageRequest(ImageView *view) {
    if (!view) return;
    if (PendingLoad *pending = pendingOf(view, false)) {
        if (pending->operation) pending->operation->cancel();
        pending->operation = nullptr;
        pending->request = LQURLRequest{};
        ++pending->load;
        pending->decoding = false;
    }
}

bool hasPendingLoad(ImageView *view) {
    PendingLoad *pending = view ? pendingOf(view, false) : nullptr;
    return pending && (pending->operation || pending->decoding);
}

namespace {
// A picture already in memory replaces whatever the view was loading or fading in.
void showHeldImage(ImageView *view, const QImage &image, const LQImageSuccess &success) {
    cancelImageRequest(view);
    removeAnimations(view, pendingOf(view, true));
    show(view, image);
    if (success) success(std::nullopt, std::nullopt, image);
}
}  // namespace

void setImageWithURLRequest(ImageView *view, const LQURLRequest &request, const QImage &placeholder,
                            const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                            LQImageFailure failure) {
    if (!view) return;
    if (const auto cached = ImageMemoryCache::imageForView(request, shownSize(view))) {
        showHeldImage(view, *cached, success);
        return;
    }
    cancelImageRequest(view);
    PendingLoad *pending = pendingOf(view, true);
    removeAnimations(view, pending);

    show(view, placeholder);
    QPointer<ImageView> guardedView(view);
    QPointer<PendingLoad> guardedPending(pending);
    pending->request = request;
    const quint64 load = pending->load;
    // Whether the answer still belongs to the view's load.
    const auto current = [guardedView, guardedPending, request, load] {
        return guardedView && guardedPending && guardedPending->load == load &&
               guardedPending->request.url == request.url;
    };
    pending->operation = LQHTTPClient::imageClient().enqueue(
        request,
        [guardedView, guardedPending, current, request, animation, success, failure](
            LQHTTPRequestOperation *operation, const QByteArray &body) {
            // The operation is gone by the time the picture is decoded.
            const LQURLRequest asked = operation->request();
            const LQURLResponse response = operation->response();
            const QSize shown = shownSize(guardedView);
            if (current()) {
                guardedPending->operation = nullptr;
                guardedPending->decoding = true;
            }
            // Decoded off the window's thread, and kept even when the view meanwhile asks for
            // another picture.
            BoundedPicture::decodeLater(
                body, shown, nullptr,
                [guardedView, guardedPending, current, request, asked, response, shown, animation, success,
                 failure](const BoundedPicture::Picture &picture) {
                    ImageMemoryCache::hold(picture, shown, request);
                    if (!current()) return;
                    guardedPending->decoding = false;
                    if (picture.image.isNull()) {
                        if (failure)
                            failure(asked, response,
                                    picture.refused
                                        ? Error{LQURLError::Domain, LQURLError::CannotDecodeContentData,
                                                QStringLiteral("The picture is larger than the screen can show.")}
                                        : Error{LQURLError::Domain, LQURLError::Unknown,
                                                QStringLiteral("The picture cannot be read.")});
                        return;
                    }
                    ImageView *target = guardedView;
                    show(target, picture.image);
                    if (animation && animation->duration > 0) {
                        View::setAlpha(target, 0.0);
                        guardedPending->animator = Animator::run(
                            target, animation->duration,
                            [guardedView](qreal progress) {
                                if (guardedView) View::setAlpha(guardedView, progress);
                            },
                            [guardedView](bool) {
                                if (guardedView) View::setAlpha(guardedView, 1.0);
                            });
                    }
                    if (success) success(asked, response, picture.image);
                });
        },
        [current, guardedPending, failure](LQHTTPRequestOperation *operation, const Error &error) {
            if (!current()) return;
            if (guardedPending->operation == operation) guardedPending->operation = nullptr;
            std::optional<LQURLResponse> response;
            if (operation->response().statusCode > 0) response = operation->response();
            if (failure) failure(operation->request(), response, error);
        });
}

void setImageWithURLRequest(ImageView *view, const LQURLRequest &request, const QImage &placeholder,
                            LQImageSuccess success, LQImageFailure failure) {
    setImageWithURLRequest(view, request, placeholder, std::nullopt, std::move(success), std::move(failure));
}

void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                           LQImageFailure failure) {
    // A picture in memory needs no request to be made first.
    if (view) {
        if (const auto cached = ImageMemoryCache::imageForURLString(url, shownSize(view))) {
            showHeldImage(view, *cached, success);
            return;
        }
    }
    setImageWithURLRequest(view, imageRequest(url), placeholder, animation, std::move(success), std::move(failure));
}

void setImageWithURLString(ImageView *view, const QString &url) {
    setImageWithURLString(view, url, QImage(), std::nullopt, {}, {});
}

void setImageWithURLString(ImageView *view, const QString &url, const LQImageAnimation &animation) {
    setImageWithURLString(view, url, QImage(), animation, {}, {});
}

void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder) {
    setImageWithURLString(view, url, placeholder, std::nullopt, {}, {});
}

void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           const LQImageAnimation &animation) {
    setImageWithURLString(view, url, placeholder, animation, {}, {});
}

void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           LQImageSuccess success, LQImageFailure failure) {
    setImageWithURLString(view, url, placeholder, std::nullopt, std::move(success), std::move(failure));
}

void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                                const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                                LQImageFailure failure) {
    if (view) {
        if (const auto cached = ImageMemoryCache::imageForURLString(url, shownSize(view))) {
            showHeldImage(view, *cached, success);
            return;
        }
    }
    LQURLRequest request = imageRequest(url);
    request.cachePolicy = LQCachePolicy::ReturnCacheDataDontLoad;
    setImageWithURLRequest(view, request, placeholder, animation, std::move(success), std::move(failure));
}

void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder) {
    setCacheImageWithURLString(view, url, placeholder, std::nullopt, {}, {});
}

void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                                const LQImageAnimation &animation) {
    setCacheImageWithURLString(view, url, placeholder, animation, {}, {});
}

bool isCacheWithURLRequest(const LQURLRequest &request) {
    if (ImageMemoryCache::imageForRequest(request)) return true;
    LQURLCache *cache = LQURLCache::sharedURLCache();
    return cache && cache->isCachedForRequest(request);
}

bool isCacheWithURLString(const QString &url) {
    LQURLRequest request;
    request.url = QUrl(url);
    return isCacheWithURLRequest(request);
}

}  // namespace LQNetworking
