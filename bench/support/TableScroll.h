#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStringList>

#include "api/LQNetworkingImageView.h"
#include "ui/TableView.h"

// What the list-scrolling benchmarks share: the walk from top to end, the screen they paint
// into and the pictures a list already seen once finds in the memory cache.
namespace TableScroll {

// Steps the table from the top to its end, as a reader's scrolling does; with a canvas, every
// step is also painted, as the screen shows it.
inline void scrollThrough(TableView *table, QImage *canvas = nullptr) {
    table->setContentOffset(QPointF(0, 0));
    const qreal end = table->maximumContentOffset().y();
    for (qreal y = 0; y <= end; y += 40) {
        table->setContentOffset(QPointF(0, y));
        if (canvas) table->render(canvas);
    }
}

inline QImage screenCanvas(int height) {
    QImage canvas(320, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

inline void cachePictures(const QStringList &urls, const QSize &size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    for (const QString &url : urls)
        LQNetworking::ImageMemoryCache::cacheImage(picture, LQNetworking::imageRequest(url));
}

}  // namespace TableScroll
