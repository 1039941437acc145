#include "Gallery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {
QList<GalleryEntry> &registry() {
    static QList<GalleryEntry> entries;
    return entries;
}
}  // namespace

bool Gallery::add(const GalleryEntry &entry) {
    registry().append(entry);
    return true;
}

QList<GalleryEntry> Gallery::entries() { return registry(); }

bool GalleryContext::waitUntil(const std::function<bool()> &pred, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}
