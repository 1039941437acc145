/*
 * Lays a centre screen over a right panel and slides the centre left to uncover the panel, keeping
 * m_ledge points of the centre in view. openRight and closeRight each first finish any slide still
 * running, set m_open, move the centre through ContainerAnimation, and pair the panel's appearance
 * calls and the signals in the animation's completion. An application-wide event filter turns a
 * horizontal drag on the centre into an open or a close. While the panel is open, a catcher widget
 * over the remaining strip closes it on release. Geometry is recomputed from m_open and m_ledge on
 * every resize or ledge change.
 */
#include "ui/SidePanelController.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "platform/Animations.h"
#include "ui/NavigationController.h"
#include "ui/TouchArbiter.h"

namespace {
// Horizontal travel, in points, between press and release that a drag must exceed to count as the
// panel's.
constexpr int PanThreshold = 80;
// Duration of the centre's slide, and of the cover picture in pushOverCenter.
constexpr double SlideSeconds = 0.3;

// An empty strip over the centre's visible edge while the panel is open; hidden otherwise, and
// placed by placeLedge.
class LedgeCatcher : public QWidget {
public:
    LedgeCatcher(SidePanelController *panel) : QWidget(panel), m_panel(panel) {
        setObjectName("lanqi_sidePanelLedge");
        hide();
    }

protected:
    // Accepting the press makes this widget receive the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    // Any release here closes, so a tap and a drag on the strip act alike.
    void mouseReleaseEvent(QMouseEvent *) override {
        if (m_panel) m_panel->closeRight(true);
    }

private:
    QPointer<SidePanelController> m_panel;
};
}  // namespace

SidePanelController::SidePanelController(ViewController *center, ViewController *right,
                                         QWidget *parent)
    : ViewController(parent) {
    setCenterController(center);
    setRightController(right);
    m_ledgeCatcher = new LedgeCatcher(this);
    qApp->installEventFilter(this);
}

void SidePanelController::placeLedge() {
    if (!m_ledgeCatcher) return;
    // Shown only while open, with a positive ledge and a centre; a ledge of 0 leaves nothing to
    // catch. It is raised because it is a sibling of the centre.
    const bool shown = m_open && m_ledge > 0 && m_center;
    m_ledgeCatcher->setGeometry(0, 0, m_ledge, height());
    m_ledgeCatcher->setVisible(shown);
    if (shown) m_ledgeCatcher->raise();
}

void SidePanelController::setCenterController(ViewController *controller) {
    if (controller == m_center)
        return;
    if (m_center) {
        // The old centre is released as a child and deleted later, after the current event
        // returns.
        releaseChild(m_center);
        m_center->deleteLater();
    }
    m_center = controller;
    if (!controller)
        return;
    controller->setParent(this);
    adoptChild(controller);
    // Placed for the current state, so a centre set while open already sits slid left.
    controller->setGeometry(centerFrame(m_open));
    controller->show();
    // Raised above the right panel, which lies beneath and shows only where the centre has moved
    // away.
    controller->raise();
}

void SidePanelController::setRightController(ViewController *controller) {
    if (controller == m_right)
        return;
    if (m_right) {
        // A replaced panel that was on screen gets a disappearance pair at once, without
        // animation.
        if (m_open)
            m_right->beginAppearanceTransition(false, false), m_right->endAppearanceTransition();
        releaseChild(m_right);
        m_right->deleteLater();
    }
    m_right = controller;
    if (!controller)
        return;
    controller->setParent(this);
    adoptChild(controller);
    // The panel fills everything right of the ledge: with width 320 and ledge 40 it spans x 40 to
    // 320.
    controller->setGeometry(m_ledge, 0, width() - m_ledge, height());
    controller->setVisible(m_open);
    controller->lower();
    if (m_open) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void SidePanelController::setEnabled(bool enabled) {
    m_enabled = enabled;
    // A press taken while enabled must not open the panel on a release after a switch-off.
    if (!enabled) m_dragging = false;
}

void SidePanelController::setRightLedge(int points) {
    m_ledge = points;
    if (m_right)
        m_right->setGeometry(m_ledge, 0, width() - m_ledge, height());
    if (m_center)
        m_center->setGeometry(centerFrame(m_open));
    placeLedge();
}

QRect SidePanelController::centerFrame(bool open) const {
    // Open, the centre moves left by width minus ledge. With width 320 and ledge 40 its frame
    // starts at x -280, so its rightmost 40 points stay at the left edge, where the ledge catcher
    // lies.
    return open ? QRect(-(width() - m_ledge), 0, width(), height()) : rect();
}

QList<ViewController *> SidePanelController::childrenForAppearance() const {
    QList<ViewController *> out;
    if (m_center)
        out.append(m_center);
    // The right panel takes part in appearance only while open.
    if (m_open && m_right)
        out.append(m_right);
    return out;
}

void SidePanelController::openRight(bool animated) {
    // Opening is refused when already open, without a panel, or while disabled.
    if (m_open || !m_right || !m_enabled)
        return;
    // A close still sliding ends first, so that appearance and signals come in pairs.
    ContainerAnimation::finish(m_center);
    if (m_delegate)
        m_delegate->sidePanelWillOpenRight(this);
    m_open = true;
    placeLedge();
    m_right->setGeometry(m_ledge, 0, width() - m_ledge, height());
    m_right->show();
    // Kept below the centre so the sliding centre uncovers it.
    m_right->lower();
    // Appearance calls reach the panel only while the container itself is on screen; the flag is
    // captured so the end call matches the begin.
    const bool visible = appearance() == Appearance::Appeared;
    if (visible)
        m_right->beginAppearanceTransition(true, animated);
    // Held weakly, because the panel may be replaced or deleted before the slide ends.
    QPointer<ViewController> right = m_right;
    ContainerAnimation::moveTo(m_center, centerFrame(true), animated ? SlideSeconds : 0,
                               [this, right, visible] {
        if (right && visible)
            right->endAppearanceTransition();
        emit rightOpened();
    });
}

void SidePanelController::closeRight(bool animated) {
    if (!m_open)
        return;
    ContainerAnimation::finish(m_center);  // an opening still sliding ends first
    // m_open turns false before the slide, so the completion can see a reopen that happens during
    // it.
    m_open = false;
    placeLedge();
    const bool visible = appearance() == Appearance::Appeared;
    if (m_right && visible)
        m_right->beginAppearanceTransition(false, animated);
    QPointer<ViewController> right = m_right;
    QPointer<SidePanelController> self = this;
    // The completion may run after this controller is gone, so it checks self first. It hides the
    // panel only if no opening happened meanwhile.
    auto done = [self, right, visible] {
        if (!self)
            return;
        if (right) {
            if (visible)
                right->endAppearanceTransition();
            if (!self->m_open)
                right->hide();
        }
        if (self->m_delegate)
            self->m_delegate->sidePanelDidCloseRight(self);
        emit self->rightClosed();
    };
    // Without a centre there is nothing to slide, so the completion runs at once.
    if (m_center)
        ContainerAnimation::moveTo(m_center, centerFrame(false), animated ? SlideSeconds : 0, done);
    else
        done();
}

void SidePanelController::toggleRight(bool animated) {
    if (m_open)
        closeRight(animated);
    else
        openRight(animated);
}

void SidePanelController::pushOverCenter(ViewController *screen, ViewController *from) {
    // Uses from itself when it is a navigation controller, otherwise the one it sits in.
    NavigationController *nav = from ? (qobject_cast<NavigationController *>(from)
                                            ? qobject_cast<NavigationController *>(from)
                                            : from->navigationController())
                                     : nullptr;
    if (!screen || !nav)
        return;
    // The picture is taken before closing, so it shows the view as it was, panel included.
    const QPixmap picture = grab();
    closeRight(false);
    nav->pushViewController(screen, false);
    // The old view as a picture on top, sliding away; it takes every touch meanwhile.
    auto *cover = new QLabel(this);
    cover->setPixmap(picture);
    cover->setGeometry(rect());
    cover->show();
    cover->raise();
    QPointer<QLabel> guard = cover;
    // The cover slides one full width left over SlideSeconds and is then deleted; the guard covers
    // its deletion along with the container.
    ContainerAnimation::moveTo(cover, rect().translated(-width(), 0), SlideSeconds, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

void SidePanelController::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    if (m_center)
        m_center->setGeometry(centerFrame(m_open));
    if (m_right)
        m_right->setGeometry(m_ledge, 0, width() - m_ledge, height());
    placeLedge();
}

// Installed on the application, so it sees every press and release; it acts only with a centre,
// while enabled and with full-view panning.
bool SidePanelController::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_center || !m_enabled || m_panning != FullViewPanning)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress) {
        // Only presses on the centre or inside it start a drag; a second press during one keeps
        // the first start point.
        if (!m_dragging && (widget == m_center || m_center->isAncestorOf(widget))) {
            m_dragging = true;
            m_dragStart = mouse->globalPosition();
        }
        // Presses always pass on, so the content still receives them.
        return false;
    }
    if (!m_dragging)
        return false;
    // Cleared on every release, so each drag is judged once.
    m_dragging = false;
    // A drag some scroll view followed (a carousel, a list) is not the panel's.
    if (TouchArbiter::instance().touchTaken())
        return false;
    // Press at x 300 and release at x 200 give dx -100, beyond -80, so a closed panel opens; the
    // same drag while open does nothing.
    const qreal dx = mouse->globalPosition().x() - m_dragStart.x();
    const bool opens = !m_open && dx < -PanThreshold;
    const bool closes = m_open && dx > PanThreshold;
    if (!opens && !closes)
        return false;
    // The pan was the panel's: the touched content loses its touch instead of seeing a tap.
    QEvent cancel(TouchArbiter::cancelEventType());
    QCoreApplication::sendEvent(widget, &cancel);
    if (opens)
        openRight(true);
    else
        closeRight(true);
    // Returning true swallows the release, so the widget does not also treat it as a click.
    return true;
}
