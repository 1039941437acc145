/*
 * Draws pictures with stretch caps, and loads pictures and localized text from the program's
 * compiled-in resources. drawStretchable either scales a cap-less picture over the rect or cuts it
 * into nine pieces, stretching only the middle strip. For whole-point sizes under a plain
 * translation it assembles the pieces once into a QPixmapCache entry and draws that. The Bundle
 * functions resolve flat file names under the resource prefix, and the namespaced helpers wrap
 * them or crop and scale pictures at scale 1.
 */
#include "ui/ImageExtensions.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>

#include "platform/DeviceInfo.h"

StretchableImage stretchableImage(const QPixmap &image, int leftCapWidth, int topCapHeight) {
    return StretchableImage{image, leftCapWidth, topCapHeight};
}

QSizeF pointSize(const QPixmap &image) { return image.deviceIndependentSize(); }

namespace {
// The nine pieces of a stretchable image over rect.
void drawStretchablePieces(QPainter &painter, const QRectF &rect, const StretchableImage &stretchable) {
    const QPixmap &image = stretchable.image;
    const qreal ratio = image.devicePixelRatio();
    const QSizeF size = pointSize(image);
    // Caps are in points; a zero cap means that axis stretches as a whole.
    const qreal left = stretchable.leftCapWidth;
    // Example: a 21 x 30 point image with left cap 10 and top cap 0 gives right 10 and xs {0, 10,
    // 11, 21}, so only the one-point column at x 10 stretches. It also gives ys {0, 0, 30, 30},
    // whose empty top and bottom rows are skipped below, so the whole height stretches.
    const qreal right = left > 0 ? std::max<qreal>(0, size.width() - left - 1) : 0;
    const qreal top = stretchable.topCapHeight;
    const qreal bottom = top > 0 ? std::max<qreal>(0, size.height() - top - 1) : 0;
    const qreal xs[4] = {0, left, size.width() - right, size.width()};
    const qreal ys[4] = {0, top, size.height() - bottom, size.height()};
    const qreal dx[4] = {rect.left(), rect.left() + left, rect.right() - right, rect.right()};
    const qreal dy[4] = {rect.top(), rect.top() + top, rect.bottom() - bottom, rect.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Source rects are in device pixels, so points are multiplied by the image's ratio.
            const QRectF source(xs[col] * ratio, ys[row] * ratio, (xs[col + 1] - xs[col]) * ratio,
                                (ys[row + 1] - ys[row]) * ratio);
            const QRectF target(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            if (source.isEmpty() || target.width() <= 0 || target.height() <= 0) continue;
            painter.drawPixmap(target, image, source);
        }
    }
}

}  // namespace

void drawStretchable(QPainter &painter, const QRectF &rect, const StretchableImage &stretchable) {
    const QPixmap &image = stretchable.image;
    if (image.isNull()) return;
    if (!stretchable.isStretchable()) {
        painter.drawPixmap(rect, image, QRectF(image.rect()));
        return;
    }
    // Nine smoothed pieces cost more than the rest of a list row; a button or a field keeps its
    // size, so the pieces are put together once per picture, caps and size, and drawn as one.
    const bool whole = rect.width() == std::floor(rect.width()) && rect.height() == std::floor(rect.height()) &&
                       painter.transform().type() <= QTransform::TxTranslate && painter.device();
    if (!whole || rect.isEmpty()) {
        drawStretchablePieces(painter, rect, stretchable);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatio();
    // The key holds everything the assembled picture depends on; an entry evicted from
    // QPixmapCache is simply assembled again.
    const QString key = QStringLiteral("lqStretch:%1:%2:%3:%4:%5:%6:%7")
                            .arg(image.cacheKey())
                            .arg(stretchable.leftCapWidth)
                            .arg(stretchable.topCapHeight)
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(ratio)
                            .arg(int(painter.renderHints()));
    QPixmap pieces;
    if (!QPixmapCache::find(key, &pieces)) {
        pieces = QPixmap((rect.size() * ratio).toSize());
        pieces.setDevicePixelRatio(ratio);
        pieces.fill(Qt::transparent);
        QPainter assembler(&pieces);
        assembler.setRenderHints(painter.renderHints());
        drawStretchablePieces(assembler, QRectF(QPointF(0, 0), rect.size()), stretchable);
        assembler.end();
        QPixmapCache::insert(key, pieces);
    }
    painter.drawPixmap(rect.topLeft(), pieces);
}

namespace Bundle {
QString resourcePath(const QString &fileName) { return QStringLiteral(":/bundle/") + fileName; }

bool exists(const QString &fileName) {
    // Names come from code, but never let one climb out of the bundle.
    if (fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\')) return false;
    return QFile::exists(resourcePath(fileName));
}

static QPixmap load(const QString &fileName, qreal ratio) {
    if (!exists(fileName)) return QPixmap();
    QPixmap image(resourcePath(fileName));
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap imageNamed(const QString &baseName) {
    const DeviceInfo &device = DeviceInfo::current();
    // The @2x file is tried only when the screen is 640 x 960 pixels (size in points times scale,
    // rounded); it loads at ratio 2 so that its point size matches the plain file.
    const bool mode640x960 = qRound(device.screenSize.width() * device.scale) == 640 &&
                             qRound(device.screenSize.height() * device.scale) == 960;
    if (mode640x960) {
        const QString retina = baseName + "@2x.png";
        if (exists(retina)) return load(retina, 2.0);
    }
    return load(baseName + ".png", 1.0);
}
QString localizedString(const QString &key) {
    // Built once on first call; a missing file leaves the table empty, so every key comes back as
    // itself. The pattern takes quoted key = quoted value lines ending in a semicolon, only
    // escaped quotes and backslashes are undone, and a repeated key keeps its last value.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> strings;
        QFile file(resourcePath(QStringLiteral("Localizable.strings")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return strings;
        static const QRegularExpression entry(QStringLiteral("^\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*;"));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString &line : lines) {
            const auto match = entry.match(line);
            if (!match.hasMatch()) continue;
            auto unescape = [](QString text) {
                return text.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            };
            strings.insert(unescape(match.captured(1)), unescape(match.captured(2)));
        }
        return strings;
    }();
    return table.value(key, key);
}
}  // namespace Bundle

namespace Extend {
QPixmap noCacheImageNamed(const QString &fileName) {
    // The ratio comes from the name alone: any name containing "@2x." loads at ratio 2.
    return Bundle::load(fileName, fileName.contains("@2x.") ? 2.0 : 1.0);
}
}  // namespace Extend

namespace UIImageUtility {
QPixmap imageFileNamed(const QString &fileName) { return Extend::noCacheImageNamed(fileName); }
}  // namespace UIImageUtility

namespace addtion {
QPixmap cropImageToRect(const QPixmap &image, const QRectF &rect) {
    // The result has ratio 1 and rect's size in pixels; the image is drawn at its point size
    // shifted by -rect, e.g. rect (10, 5, 20, 20) draws it at (-10, -5) and keeps a 20 x 20
    // window.
    QPixmap result(rect.size().toSize());
    result.fill(Qt::transparent);
    if (image.isNull() || result.isNull()) return result;
    QPainter painter(&result);
    const QSizeF size = pointSize(image);
    painter.drawPixmap(QRectF(-rect.x(), -rect.y(), size.width(), size.height()), image,
                       QRectF(image.rect()));
    return result;
}
}  // namespace addtion

namespace UIImage_Additions {
QPixmap imageWithImageSimpleScaledSize(const QPixmap &image, const QSizeF &size) {
    // An empty size gives a null result, which is returned as is.
    QPixmap result(size.toSize());
    result.fill(Qt::transparent);
    if (image.isNull() || result.isNull()) return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    return result;
}
}  // namespace UIImage_Additions
