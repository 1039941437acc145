#pragma once

#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <memory>

class ImageView;
class YKFileCache;

// The managed image loader of the home screen's cover and the mall list cells: a picture by
// URL into an image view through an on-disk picture cache ("Library/Caches/imgcache", one
// file per URL), downloaded once and shown from the cache afterwards.
class HJImageUtility {
public:
    HJImageUtility() = delete;

    static void queueLoadImageFromUrl(const QString &url, ImageView *view);
    // The wheel on also turns the view's flip animation on; off leaves it as it was.
    static void queueLoadImageFromUrl(const QString &url, ImageView *view, bool showLoadingWheel);
    static void queueLoadImageFromUrl(const QString &url, ImageView *view, bool flipAnimated,
                                      bool showLoadingWheel);

    // A synchronous read on the calling thread: the image index "imageFileCache.dat" first,
    // else a download whose bytes are kept there for 48 hours. None when no picture comes.
    static QImage imageFromUrl(const QString &url);
    // The same for an address already trimmed; the older picture utility reads through it too.
    static QImage cachedOrFetchedImage(const QString &key);

    // What a read needs of the main thread's world, taken there when it is queued: the picture
    // index, the moment (its entries' expiry is judged and a new one dated from it) and the image
    // client's time-out.
    struct IndexRead {
        std::shared_ptr<YKFileCache> index;
        QDateTime at;
        double timeout = 0;
        static IndexRead takenNow();  // on the main thread
    };
    // The read on any thread, with what was taken.
    static QImage cachedOrFetchedImage(const QString &key, const IndexRead &read);

    // A bundle picture read without the named-image cache.
    static QPixmap getUIImage(const QString &name);

    // Drawing helpers. A new image of rect's size clipped to the ellipse filling it, showing the
    // source shifted so that rect's origin is its corner.
    static QImage imageByCropping(const QImage &image, const QRect &rect);
    // The image clipped to a rounded rectangle with corner radius 100 pixels.
    static QImage roundCorners(const QImage &image);
    // The image seen through the mask's grey levels (black shows, white hides), as the
    // phone's image masks do.
    static QImage maskImage(const QImage &image, const QImage &mask);

    static QString cacheDirectory();
    // The cache file of a URL text (the text as given, not trimmed or encoded).
    static QString cacheFileForUrl(const QString &url);
    static bool isCached(const QString &url);

    // Properties the loader keeps on a view.
    static QString urlOf(const ImageView *view);
    static bool showsLoadingWheel(const ImageView *view);
    static bool isFlipAnimated(const ImageView *view);
};
