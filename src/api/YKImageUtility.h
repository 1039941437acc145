#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRunnable>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "api/HJImageUtility.h"
#include "ui/ImageView.h"
#include "ui/ViewExtensions.h"

class QThreadPool;
class YKImageLoadOperation;

// Told on the main thread when a YKImageLoadOperation has its picture (a null image when none
// came).
class YImageLoadOperationDelegate {
public:
    virtual ~YImageLoadOperationDelegate() = default;
    virtual void imageLoadOperation(YKImageLoadOperation *operation, const QImage &image, const QString &url) = 0;
};

// The self-contained picture loader: its own operation queue and the picture index
// "imageFileCache.dat". Nothing in the shop calls it; the live road is HJImageUtility.
class YKImageUtility {
public:
    YKImageUtility() = delete;

    static ImageView *getUIImageView(const QPixmap &image);
    static QPixmap getUIImage(const QString &name);
    static QPixmap getUIImage_releaseVersion(const QString &fileName);
    static QImage imageByCropping(const QImage &image, const QRect &rect);
    static QImage roundCorners(const QImage &image);
    static QImage maskImage(const QImage &image, const QImage &mask);

    // A synchronous read on the calling thread: the index first, else a download kept there
    // for 48 hours. The URL is used as given (not trimmed). Null when no picture comes.
    static QImage imageFromUrl(const QString &url);

    // Sets the picture on view when it arrives, with a grey spinner meanwhile. Nothing for an
    // empty URL.
    static void queueLoadImageFromUrl(const QString &url, ImageView *view);
    // Calls action(image, param) on the main thread, while target lives.
    using Action = std::function<void(const QImage &image, const QVariant &param)>;
    static void queueLoadImageFromUrl(const QString &url, QObject *target, Action action, const QVariant &param);

    // The class's operation queue (made on first use).
    static QThreadPool *queue();
};

// Loads one picture on the operation queue: the memory map of the last pictures first (at most
// 51, one dropped before a new one when it holds more than 50), else YKImageUtility::imageFromUrl.
class YKImageLoadOperation : public QRunnable {
public:
    YKImageLoadOperation(const QString &url, std::shared_ptr<YImageLoadOperationDelegate> delegate);
    QString url() const { return m_url; }
    void run() override;  // the operation's main
    // Sends the delegate its callback (on the main thread).
    void performDelegateMethod(const QImage &image);

    static int memoryCount();
    static void clearMemory();

private:
    QString m_url;
    std::shared_ptr<YImageLoadOperationDelegate> m_delegate;
    // The picture index (opened on the creating, main, thread, where its save timer lives), the
    // moment and the time-out, all taken when the operation was made: the environment is the
    // main thread's.
    HJImageUtility::IndexRead m_read;
};

class YKImageLoadOperationHandler : public YImageLoadOperationDelegate {
public:
    YKImageLoadOperationHandler(QObject *object, YKImageUtility::Action action, const QVariant &param);
    void imageLoadOperation(YKImageLoadOperation *, const QImage &image, const QString &url) override;

private:
    QPointer<QObject> m_object;
    YKImageUtility::Action m_action;
    QVariant m_param;
};

// Shows a grey 20 x 20 spinner centred on the view while the picture loads, then the picture.
class YKImageLoadOperationHandlerSetImage : public QObject {
    Q_OBJECT
public:
    explicit YKImageLoadOperationHandlerSetImage(ImageView *imageView);
    ~YKImageLoadOperationHandlerSetImage() override;
    void showIndicator();
    void hideIndicator();
    void onLoadedImage(const QImage &image, const QString &url);
    ActivityIndicatorView *indicatorView() const { return m_indicatorView; }

private:
    QPointer<ImageView> m_imageView;
    QPointer<ActivityIndicatorView> m_indicatorView;
};
