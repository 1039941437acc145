/*
 * Runs a single dark overlay that gathers prompt views as its children. The first view added
 * parents the overlay to the overlay host, or sizes it to the screen, and shows it at alpha 0.
 * Each added view is raised and kept in a guarded list in the order it was added. Removing a view
 * deletes it if the overlay still owns it; once the list is empty the overlay hides and releases
 * the modal keys.
 */
#include "ui/AlertOverlayWindow.h"

#include <QPainter>

#include "platform/DeviceInfo.h"
#include "ui/ModalKeys.h"
#include "ui/ViewController.h"
#include "ui/ViewExtensions.h"

AlertOverlayWindow::AlertOverlayWindow() { setObjectName("alertOverlayWindow"); }

AlertOverlayWindow *AlertOverlayWindow::sharedInstance() {
    static QPointer<AlertOverlayWindow> shared;
    // A guarded static, so a new overlay is made if the old one was deleted along with its parent.
    if (!shared)
        shared = new AlertOverlayWindow;
    return shared;
}

QList<QWidget *> AlertOverlayWindow::views() const {
    QList<QWidget *> out;
    for (const auto &v : m_views)
        if (v)
            out.append(v);
    return out;
}

void AlertOverlayWindow::addView(QWidget *view) {
    if (!view)
        return;
    // Parent and size are set only when the overlay is not showing, so views added later join the
    // same layer.
    if (!isVisible()) {
        QWidget *host = Window::overlayHost();
        setParent(host);
        if (host)
            setGeometry(host->rect());
        else
            resize(DeviceInfo::current().screenSize);
        setAlpha(0);
        show();
    }
    raise();
    ModalKeys::hold(this);
    view->setParent(this);
    view->show();
    view->raise();
    // Removing first means a view added again moves to the end instead of being listed twice.
    m_views.removeAll(view);
    m_views.append(view);
}

void AlertOverlayWindow::removeView(QWidget *view) {
    m_views.removeAll(view);
    // Also drops entries whose views were deleted elsewhere.
    m_views.removeAll(nullptr);
    // Only views that are still this overlay's children are hidden and deleted.
    if (view && view->parentWidget() == this) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    if (m_views.isEmpty()) {
        hide();
        ModalKeys::release(this);
    }
}

void AlertOverlayWindow::fadeOutIfOnlyView(QWidget *view) {
    const auto held = views();
    if (held.size() == 1 && held.first() == view)
        setAlpha(0);
}

qreal AlertOverlayWindow::alpha() const { return View::alpha(this); }
void AlertOverlayWindow::setAlpha(qreal alpha) { View::setAlpha(this, alpha); }

void AlertOverlayWindow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, int(0.6 * 255)));
}
