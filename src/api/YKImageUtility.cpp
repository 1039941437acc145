/*
 * Loads pictures on a worker pool and hands them back on the main thread. queueLoadImageFromUrl
 * wraps the target and action in a YKImageLoadOperationHandler, makes a YKImageLoadOperation and
 * starts it on a four-thread pool. run checks a process-wide in-memory hash under its mutex, else
 * fetches through HJImageUtility::cachedOrFetchedImage with the index read taken at construction,
 * stores the result, then posts to the application object, which tells the delegate and deletes
 * the operation. The ImageView overload adds a spinner handler parented to the view; the other
 * statics forward to HJImageUtility or the bundle.
 */
#include "api/YKImageUtility.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <utility>

#include "api/HJImageUtility.h"
#include "foundation/YKCache.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

namespace {

// Shared by every operation on every pool thread; each read and write takes the mutex first.
struct MemoryMap {
    QMutex mutex;
    QHash<QString, QImage> images;
};

MemoryMap &memory() {
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static MemoryMap map;
    return map;
}

}  // namespace

// ---- YKImageUtility -------------------------------------------------------------------

ImageView *YKImageUtility::getUIImageView(const QPixmap &image) { return new ImageView(image); }

QPixmap YKImageUtility::getUIImage(const QString &name) { return HJImageUtility::getUIImage(name); }

QPixmap YKImageUtility::getUIImage_releaseVersion(const QString &fileName) {
    // Only plain names of the bundle's one flat folder.
    if (fileName.isEmpty() || fileName.contains(u'/')) return {};
    return QPixmap(Bundle::resourcePath(fileName));
}

QImage YKImageUtility::imageByCropping(const QImage &image, const QRect &rect) {
    return HJImageUtility::imageByCropping(image, rect);
}

QImage YKImageUtility::roundCorners(const QImage &image) { return HJImageUtility::roundCorners(image); }

QImage YKImageUtility::maskImage(const QImage &image, const QImage &mask) { return HJImageUtility::maskImage(image, mask); }

QImage YKImageUtility::imageFromUrl(const QString &url) {
    // An empty URL returns a null image without touching the index or the network.
    return url.isEmpty() ? QImage() : HJImageUtility::cachedOrFetchedImage(url);
}

void YKImageUtility::queueLoadImageFromUrl(const QString &url, ImageView *view) {
    if (url.isEmpty() || !view) return;
    // The handler is a child of the view, so it dies with the view; the generic handler below then
    // sees its target gone and skips the lambda, which would otherwise use a deleted handler.
    auto *handler = new YKImageLoadOperationHandlerSetImage(view);
    queueLoadImageFromUrl(url, handler,
                          [handler](const QImage &image, const QVariant &) {
                              handler->onLoadedImage(image, QString());
                              // deleteLater runs the destructor, which hides the spinner again.
                              handler->deleteLater();
                          },
                          QVariant());
}

void YKImageUtility::queueLoadImageFromUrl(const QString &url, QObject *target, Action action, const QVariant &param) {
    auto handler = std::make_shared<YKImageLoadOperationHandler>(target, std::move(action), param);
    auto *operation = new YKImageLoadOperation(url, std::move(handler));
    // The pool does not delete the operation (autoDelete is off); the main-thread callback in run
    // does.
    queue()->start(operation);
}

QThreadPool *YKImageUtility::queue() {
    // Made once, parented to the application object so it ends with it; QCoreApplication must
    // exist by the first call.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        // At most four loads run at once; further operations wait in the pool's queue.
        made->setMaxThreadCount(4);
        return made;
    }();
    return pool;
}

// ---- YKImageLoadOperation -------------------------------------------------------------

YKImageLoadOperation::YKImageLoadOperation(const QString &url, std::shared_ptr<YImageLoadOperationDelegate> delegate)
    : m_url(url), m_delegate(std::move(delegate)), m_read(HJImageUtility::IndexRead::takenNow()) {
    // The operation outlives its run: the delegate hears from it, and it ends, on the main thread.
    setAutoDelete(false);
}

void YKImageLoadOperation::run() {
    QImage image;
    {
        // The lock is scoped so it is released before the slow fetch, letting other operations use
        // the map meanwhile.
        QMutexLocker lock(&memory().mutex);
        image = memory().images.value(m_url);
    }
    // A null image, from an empty URL or a failed fetch, is still delivered to the delegate.
    if (image.isNull() && !m_url.isEmpty()) {
        image = HJImageUtility::cachedOrFetchedImage(m_url, m_read);
        if (!image.isNull()) {
            QMutexLocker lock(&memory().mutex);
            // Above 50 entries one entry goes before the insert: 51 becomes 50, then 51 again. The
            // entry removed is whichever QHash iteration yields first, not the oldest.
            if (memory().images.size() > 50) memory().images.erase(memory().images.begin());
            memory().images.insert(m_url, image);
        }
    }
    // The operation ends on the main thread, its index with it: no copy of the call may hold it.
    YKImageLoadOperation *self = this;
    // Queued to the application object, the lambda runs on the main thread's event loop; the image
    // is captured by value.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, image] {
            // The operation, its index read and its delegate are deleted after the callback
            // returns, on the main thread.
            const std::unique_ptr<YKImageLoadOperation> ending(self);
            self->performDelegateMethod(image);
        },
        Qt::QueuedConnection);
}

void YKImageLoadOperation::performDelegateMethod(const QImage &image) {
    if (m_delegate) m_delegate->imageLoadOperation(this, image, m_url);
}

int YKImageLoadOperation::memoryCount() {
    QMutexLocker lock(&memory().mutex);
    return int(memory().images.size());
}

void YKImageLoadOperation::clearMemory() {
    QMutexLocker lock(&memory().mutex);
    memory().images.clear();
}

// ---- handlers -------------------------------------------------------------------------

YKImageLoadOperationHandler::YKImageLoadOperationHandler(QObject *object, YKImageUtility::Action action,
                                                         const QVariant &param)
    : m_object(object), m_action(std::move(action)), m_param(param) {}

void YKImageLoadOperationHandler::imageLoadOperation(YKImageLoadOperation *, const QImage &image, const QString &) {
    // The action runs only while the target object lives; param is handed back unchanged.
    if (m_object && m_action) m_action(image, m_param);
}

YKImageLoadOperationHandlerSetImage::YKImageLoadOperationHandlerSetImage(ImageView *imageView)
    : QObject(imageView), m_imageView(imageView) {
    // Queued, so the spinner appears on the next pass of the event loop; by then a vanished view
    // makes showIndicator do nothing.
    QMetaObject::invokeMethod(this, &YKImageLoadOperationHandlerSetImage::showIndicator, Qt::QueuedConnection);
}

YKImageLoadOperationHandlerSetImage::~YKImageLoadOperationHandlerSetImage() { hideIndicator(); }

void YKImageLoadOperationHandlerSetImage::showIndicator() {
    // The guard keeps a second call from stacking another spinner.
    if (!m_imageView || m_indicatorView) return;
    m_indicatorView = new ActivityIndicatorView(2, m_imageView);
    m_indicatorView->resize(20, 20);
    // Centres the 20 x 20 spinner: a 100 x 60 view puts it at (40, 20).
    m_indicatorView->move((m_imageView->width() - 20) / 2, (m_imageView->height() - 20) / 2);
    m_indicatorView->show();
    m_indicatorView->startAnimating();
}

void YKImageLoadOperationHandlerSetImage::hideIndicator() {
    if (!m_indicatorView) return;
    m_indicatorView->stopAnimating();
    m_indicatorView->deleteLater();
    // Clearing the pointer makes a second hide, such as the destructor's, a no-op.
    m_indicatorView = nullptr;
}

void YKImageLoadOperationHandlerSetImage::onLoadedImage(const QImage &image, const QString &) {
    hideIndicator();
    // A null image keeps whatever picture the view already shows.
    if (!image.isNull() && m_imageView) m_imageView->setImage(QPixmap::fromImage(image));
}
