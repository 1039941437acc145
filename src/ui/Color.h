#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>

// The phone's named colours and colour constructors, so screens can say what they mean.
namespace Color {

inline QColor rgb(int r, int g, int b, qreal alpha = 1.0) {
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(alpha));
}
inline QColor white(qreal white, qreal alpha = 1.0) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

inline QColor clear() { return QColor(0, 0, 0, 0); }
inline QColor black() { return QColor(0, 0, 0); }
inline QColor whiteColor() { return QColor(255, 255, 255); }
inline QColor darkGray() { return white(1.0 / 3.0); }
inline QColor gray() { return white(0.5); }
inline QColor lightGray() { return white(2.0 / 3.0); }
inline QColor red() { return QColor(255, 0, 0); }
inline QColor green() { return QColor(0, 255, 0); }
inline QColor blue() { return QColor(0, 0, 255); }
inline QColor orange() { return QColor::fromRgbF(1.0f, 0.5f, 0.0f); }
// The grey stripes behind grouped tables, drawn flat.
inline QColor groupTableViewBackground() { return rgb(239, 239, 244); }
// The shop's own pink, used by the kit's default highlights.
inline QColor shopPink() { return rgb(228, 56, 125); }
inline QColor separator() { return rgb(224, 224, 224); }

// A colour that tiles an image (the phone's pattern colour).
inline QBrush pattern(const QPixmap &image) { return QBrush(image); }

}  // namespace Color
