#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <functional>

class QObject;

// Pictures from answers, decoded within what the phone's screen can show. The size is read
// from the picture's header before anything is decoded: a few kilobytes of PNG can stand for
// gigabytes of pixels. Each picture is decoded once; the views' loads do it on a pool of
// threads, never on the window's.
namespace BoundedPicture {

// The most pixels a picture is decoded to: two whole screens of 320 x 568 points at @2x
// (1 454 080). A product photo of up to 1200 x 1200 keeps its own size; a picture shown across
// more than a screen still has room.
inline constexpr qint64 kShownPixels = 2LL * 640 * 1136;
// A larger picture is read scaled down while it decodes, up to this many pixels at its source
// (a 40-megapixel camera photo); beyond that, or when its kind cannot be read that way
// (interlaced PNG, progressive JPEG, GIF, BMP...), it is refused.
inline constexpr qint64 kSourcePixels = 40'000'000;
// The bytes of a picture answer.
inline constexpr qint64 kMaximumBytes = 16 * 1024 * 1024;

struct Picture {
    QImage image;          // null when refused or unreadable
    QSize sourceSize;      // as the header gives it; invalid when it has none
    bool reduced = false;  // decoded below its own size
    bool refused = false;  // too large to show (rather than unreadable)
};

// The pixels a view of this many points needs at @2x; invalid for an empty view.
QSize shownPixels(const QSizeF &points);

// Whether the picture decodes at its own size within the bound (only its header is read).
bool decodesWhole(const QByteArray &bytes);

// Decodes on the calling thread: at its own size within the bound; a larger one read scaled,
// as large as `shown` needs to cover it (the bound when `shown` is invalid) and never over the
// bound; a picture that cannot be read that way is refused.
Picture decode(const QByteArray &bytes, const QSize &shown = {});

// decode() on the picture pool. Call on the main thread; done runs there afterwards, unless
// context (when given) has gone by then.
void decodeLater(const QByteArray &bytes, const QSize &shown, QObject *context,
                 std::function<void(const Picture &)> done);

// Tests: told of every decode, on the thread that runs it (an empty function stops it).
void setDecodeObserver(std::function<void(const QSize &source, const QSize &decoded)> observer);

}  // namespace BoundedPicture
