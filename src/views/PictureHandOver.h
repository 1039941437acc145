#pragma once

#include <QMutex>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "ui/TableViewCell.h"

class ImageView;
class QObject;

// The older picture hand-over of the list screens (an ImageDownDelegate's imageDidLoad): it may
// arrive on any thread; the picture is kept under its name at once and shown in its row later,
// on the main thread.
class PictureHandOver {
public:
    // Keeps the result's "image" under its "name" (neither missing) and queues show with
    // {"indexPath", "image"} on the main thread, without waiting; nothing runs once context is gone.
    void handOver(QObject *context, const QVariantMap &result, std::function<void(const QVariantMap &)> show);
    QVariantMap tableImgeDict() const;

    // The display step's row, when its data names one.
    static std::optional<IndexPath> indexPathOf(const QVariantMap &data);
    // Ends the picture's loading indicator and sets the data's image with a 0.5 s flip from the right.
    static void showPicture(ImageView *picture, const QVariantMap &data);

private:
    mutable QMutex m_lock;
    QVariantMap m_images;
};
