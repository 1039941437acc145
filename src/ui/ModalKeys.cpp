/*
 * Keeps a process-wide list of held layers as weak pointers, plus one application-wide event
 * filter. The filter is created on the first hold and parented to the application, so it lives as
 * long as the application does. The filter swallows key, shortcut-override and input-method events
 * whenever blocks finds a visible held layer in the receiver's window that does not contain the
 * receiver. release only shortens the list: the filter stays installed and lets everything through
 * once no layer blocks.
 */
#include "ui/ModalKeys.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>> &heldModalLayers() {
    static QList<QPointer<QWidget>> layers;
    return layers;
}

class ModalKeyFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            // Accepting and returning true stops delivery, so the focused widget keeps its focus
            // but gets no keys.
            if (watched->isWidgetType() && ModalKeys::blocks(static_cast<QWidget *>(watched))) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<ModalKeyFilter> &modalKeyFilter() {
    static QPointer<ModalKeyFilter> filter;
    return filter;
}

}  // namespace

namespace ModalKeys {

void hold(QWidget *layer) {
    if (!layer || !qApp) return;
    auto &layers = heldModalLayers();
    // Layers deleted since they were held have become null through QPointer, and are purged here.
    layers.removeAll(nullptr);
    if (!layers.contains(layer)) layers.append(layer);
    QPointer<ModalKeyFilter> &filter = modalKeyFilter();
    if (!filter) {
        filter = new ModalKeyFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

void release(QWidget *layer) {
    auto &layers = heldModalLayers();
    layers.removeAll(layer);
    layers.removeAll(nullptr);
}

bool blocks(const QWidget *receiver) {
    if (!receiver) return false;
    const QWidget *window = receiver->window();
    for (const QPointer<QWidget> &layer : heldModalLayers()) {
        if (!layer || !layer->isVisible() || layer->window() != window) continue;
        // The layer itself and its descendants still get keys. A field below it in the same window
        // does not.
        if (layer != receiver && !layer->isAncestorOf(receiver)) return true;
    }
    return false;
}

}  // namespace ModalKeys
