#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

// An image with stretch caps: the left and top caps stay, the pixel column after the left cap
// and the row after the top cap stretch, the rest (right and bottom) stays, like the phone's
// stretchable images.
struct StretchableImage {
    QPixmap image;
    int leftCapWidth = 0;
    int topCapHeight = 0;
    bool isNull() const { return image.isNull(); }
    bool isStretchable() const { return leftCapWidth > 0 || topCapHeight > 0; }
};
StretchableImage stretchableImage(const QPixmap &image, int leftCapWidth, int topCapHeight);
// Draws the image over rect: stretched by its caps, or scaled to fill when it has none.
void drawStretchable(QPainter &painter, const QRectF &rect, const StretchableImage &image);
// The image's size in points.
QSizeF pointSize(const QPixmap &image);

// The images and sounds compiled into the program (resources/), one flat folder as on the phone.
namespace Bundle {
// ":/bundle/<fileName>"
QString resourcePath(const QString &fileName);
bool exists(const QString &fileName);
// A picture by base name, of type png: on a 640 x 960 screen the "name@2x" file when the
// bundle holds one, otherwise the plain file. Null when neither exists.
QPixmap imageNamed(const QString &baseName);
// The text for key in the bundle's Localizable.strings ("key" = "value"; lines), or key itself
// when the table has none, as the phone's localized-string look-up answers.
QString localizedString(const QString &key);
}  // namespace Bundle

// UIImage(Extend): the file of exactly that name (extension included); null when missing.
namespace Extend {
QPixmap noCacheImageNamed(const QString &fileName);
}
// UIImage(UIImageUtility)
namespace UIImageUtility {
QPixmap imageFileNamed(const QString &fileName);
}
// UIImage(addtion): the part of the image inside rect (points, top-left origin), at scale 1.
namespace addtion {
QPixmap cropImageToRect(const QPixmap &image, const QRectF &rect);
}
// UIImage(Additions): the image stretched to exactly size, at scale 1.
namespace UIImage_Additions {
QPixmap imageWithImageSimpleScaledSize(const QPixmap &image, const QSizeF &size);
}
