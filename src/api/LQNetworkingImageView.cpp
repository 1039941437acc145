#include "api/LQNetworkingImageView.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>

#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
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
QCache<QString, QImage> &memoryCache() {
    // Decoded pictures, bounded by their size in bytes.
    static QCache<QString, QImage> cache(64 * 1024 * 1024);
    return cache;
}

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
    if (const QImage *image = memoryCache().object(memoryKey(request.url))) return *image;
    return std::nullopt;
}

namespace {
// A picture held in memory for an address given as text (as imageRequest(url) would ask it).
std::optional<QImage> imageForURLString(const QString &url) {
    QMutexLocker lock(&memoryMutex);
    if (const QImage *image = memoryCache().object(memoryKeyOfText(url))) return *image;
    return std::nullopt;
}
}  // namespace

void cacheImage(const QImage &image, const LQURLRequest &request) {
    if (image.isNull()) return;
    QMutexLocker lock(&memoryMutex);
    memoryCache().insert(memoryKey(request.url), new QImage(image),
                         std::max<qsizetype>(1, image.sizeInBytes()));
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
    return request;
}

void cancelImageRequest(ImageView *view) {
    if (!view) return;
    if (PendingLoad *pending = pendingOf(view, false)) {
        if (pending->operation) pending->operation->cancel();
        pending->operation = nullptr;
        pending->request = LQURLRequest{};
    }
}

bool hasPendingLoad(ImageView *view) {
    PendingLoad *pending = view ? pendingOf(view, false) : nullptr;
    return pending && pending->operation;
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
    if (const auto cached = ImageMemoryCache::imageForRequest(request)) {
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
    pending->operation = LQHTTPClient::imageClient().enqueue(
        request,
        [guardedView, guardedPending, request, animation, success, failure](LQHTTPRequestOperation *operation,
                                                                            const QByteArray &body) {
            const QImage image = QImage::fromData(body);
            // Kept even when the view meanwhile asks for another picture.
            ImageMemoryCache::cacheImage(image, request);
            if (!guardedView || !guardedPending || guardedPending->request.url != request.url) return;
            if (image.isNull()) {
                guardedPending->operation = nullptr;
                if (failure)
                    failure(operation->request(), operation->response(),
                            Error{LQURLError::Domain, LQURLError::Unknown, QStringLiteral("The picture cannot be read.")});
                return;
            }
            ImageView *target = guardedView;
            show(target, image);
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
            if (guardedPending && guardedPending->operation == operation) guardedPending->operation = nullptr;
            if (success) success(operation->request(), operation->response(), image);
        },
        [guardedView, guardedPending, request, failure](LQHTTPRequestOperation *operation, const Error &error) {
            if (!guardedView || !guardedPending || guardedPending->request.url != request.url) return;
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
        if (const auto cached = ImageMemoryCache::imageForURLString(url)) {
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
        if (const auto cached = ImageMemoryCache::imageForURLString(url)) {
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
