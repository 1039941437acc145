/*
 * Stores each downloaded picture under its name behind a mutex, because handOver may run on any
 * thread, and defers showing it to context's thread through a queued call. tableImgeDict copies
 * the map under the same lock. indexPathOf and showPicture are the display side's helpers for
 * finding the row and setting its picture.
 */
#include "views/PictureHandOver.h"

#include <QImage>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPixmap>

#include "ui/ImageView.h"
#include "ui/Transition.h"
#include "ui/ViewExtensions.h"

void PictureHandOver::handOver(QObject *context, const QVariantMap &result,
                               std::function<void(const QVariantMap &)> show) {
    const QVariant image = result.value(QStringLiteral("image"));
    const QVariant name = result.value(QStringLiteral("name"));
    // A picture or name that is missing is not stored.
    if (image.isValid() && name.isValid()) {
        // The lock makes the insert safe against a concurrent tableImgeDict copy.
        QMutexLocker lock(&m_lock);
        m_images.insert(name.toString(), image);
    }
    const QVariantMap data{{QStringLiteral("indexPath"), result.value(QStringLiteral("path"))},
                           {QStringLiteral("image"), image}};
    // data is captured by value, so it stays valid after handOver returns and until the queued
    // call runs.
    QMetaObject::invokeMethod(context, [show = std::move(show), data] { show(data); }, Qt::QueuedConnection);
}

QVariantMap PictureHandOver::tableImgeDict() const {
    QMutexLocker lock(&m_lock);
    return m_images;
}

std::optional<IndexPath> PictureHandOver::indexPathOf(const QVariantMap &data) {
    const QVariant path = data.value(QStringLiteral("indexPath"));
    // Data without a usable "indexPath" gives no row, and the caller should then skip the display.
    if (!path.canConvert<IndexPath>()) return std::nullopt;
    return path.value<IndexPath>();
}

void PictureHandOver::showPicture(ImageView *picture, const QVariantMap &data) {
    const QVariant image = data.value(QStringLiteral("image"));
    Public::endLoading(picture);
    Transition::apply(picture, Transition::Type::FlipFromRight, Transition::Subtype::FromRight, 0.5);
    // Accepts a QPixmap or a QImage. Any other value converts to a null QImage and so gives an
    // empty picture.
    picture->setImage(image.typeId() == QMetaType::QPixmap ? image.value<QPixmap>()
                                                           : QPixmap::fromImage(image.value<QImage>()));
}
