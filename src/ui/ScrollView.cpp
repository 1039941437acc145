/*
 * Implements a widget that scrolls its children by moving them. The content offset is kept as a
 * QPointF, and applyOffset shifts every child not marked lanqi_fixed by the change in the rounded
 * offset, then lays out, shows the indicators while dragging or coasting, and reports the scroll.
 * Touches arrive as mouse events or through adoptTouch and run through touchDown, touchMove and
 * touchUp: a move past the threshold becomes a swipe, is handed to an enclosing ScrollView that
 * can follow it, is given up, or starts a drag that tracks the finger. At the lift the last
 * samples give a velocity, and endDragging and scrollTo animate to a resting offset, paged or
 * coasted, clamped to the limits set by the content size and insets.
 */
#include "ui/ScrollView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "platform/Clock.h"
#include "ui/TouchArbiter.h"
#include "ui/UpdatesKeeper.h"
#include "ui/ViewAnimation.h"

namespace {
// Manhattan distance in pixels a press must move before it counts as a drag rather than a tap.
constexpr int kDragThreshold = 8;
// How far back before the lift the finger's moves set the speed of a flick.
constexpr double kFlickWindowSeconds = 0.1;

// The thin bar that shows where the view is while it scrolls.
class ScrollIndicator : public QWidget {
public:
    explicit ScrollIndicator(QWidget *parent) : QWidget(parent) {
        // Marked fixed so applyOffset does not move the indicator with the content.
        setProperty("lanqi_fixed", true);
        setObjectName("lanqi_scrollIndicator");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        // A radius of half the short side gives fully rounded ends.
        const qreal r = std::min(width(), height()) / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};
}  // namespace

ScrollView::ScrollView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Rows and pages are adopted while the content is laid out, often inside a render.
    UpdatesKeeper::install();
}

ScrollView::~ScrollView() = default;

bool ScrollView::isContentChild(const QWidget *w) const {
    // Child windows are never moved with the content.
    if (w->isWindow()) return false;
    // Asked for every child at every offset: asking by name walks the class's properties first,
    // so look among the few dynamic ones (most children have none).
    if (!w->dynamicPropertyNames().contains("lanqi_fixed")) return true;
    return !w->property("lanqi_fixed").toBool();
}

void ScrollView::setContentSize(const QSizeF &size) {
    // An unchanged size does nothing, not even a layout.
    if (m_contentSize == size) return;
    m_contentSize = size;
    // Content that shrank under a resting view pulls the offset back to the new end, so no
    // blank stands past it until the next drag; a finger or a coast keeps its own offset.
    if (!m_dragging && !m_tracking && !m_decelerating && !m_animation) {
        // Worked example: content 1000 high in a 400-high view with no insets allows offsets up to
        // 600; shrinking it to 700 pulls an offset of 600 back to 300. Only the axis that is too
        // far moves.
        const QPointF max = maximumContentOffset();
        if (m_offset.x() > max.x() || m_offset.y() > max.y()) {
            applyOffset(QPointF(std::min(m_offset.x(), max.x()), std::min(m_offset.y(), max.y())));
            // applyOffset already lays the content out.
            return;
        }
    }
    layoutContent();
}

void ScrollView::setContentInset(const QMarginsF &inset) {
    m_inset = inset;
    layoutContent();
}

QPointF ScrollView::minimumContentOffset() const {
    // Insets let the offset go negative: a top inset of 50 allows -50, showing 50 pixels above the
    // content.
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const {
    const QPointF min = minimumContentOffset();
    // The maximum never drops below the minimum, so content smaller than the view cannot scroll
    // past its start.
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right() - width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom() - height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const {
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()),
                   std::clamp(offset.y(), min.y(), max.y()));
}

void ScrollView::setContentOffset(const QPointF &offset, bool animated) {
    // Any running animation or coast is cancelled first; an animated change runs for 0.3 s with
    // ease-in-out.
    stopAnimation();
    if (!animated) {
        // Not clamped: the caller's offset is used as given.
        applyOffset(offset);
        return;
    }
    scrollTo(offset, 0.3, false);
}

void ScrollView::applyOffset(const QPointF &offset) {
    m_offset = offset;
    // Children sit at whole pixels; the fraction stays in m_offset and only the change in the
    // rounded value is applied, so rounding errors do not build up.
    const QPoint rounded(qRound(offset.x()), qRound(offset.y()));
    const QPoint delta = rounded - m_appliedOffset;
    if (!delta.isNull()) {
        for (QWidget *child : View::subviews(this)) {
            if (isContentChild(child)) child->move(child->pos() - delta);
        }
        m_appliedOffset = rounded;
    }
    layoutContent();
    // Indicators appear only for dragging and coasting; setContentOffset and animated scrolls
    // leave them as they are.
    if (m_dragging || m_decelerating) showIndicators();
    notifyDidScroll();
}

void ScrollView::showIndicators() {
    // Extents include both insets, matching the offsets passed below, which are shifted by the
    // leading inset so that 0 is the top or left of the inset area.
    const qreal contentHeight = m_contentSize.height() + m_inset.top() + m_inset.bottom();
    const qreal contentWidth = m_contentSize.width() + m_inset.left() + m_inset.right();
    auto place = [](QPointer<QWidget> &indicator, ScrollView *self, bool wanted, qreal viewport,
                    qreal content, qreal offset, bool vertical) {
        // No bar when it is turned off, when the content fits, or when the view is under 20
        // pixels.
        if (!wanted || content <= viewport || viewport < 20) {
            if (indicator) indicator->hide();
            return;
        }
        if (!indicator) indicator = new ScrollIndicator(self);
        // The track leaves 3 pixels at each end.
        const qreal track = viewport - 6;
        // Worked example: a 400-pixel view over 1600 of content gives track 394 and length 98.5;
        // at offset 600 of 1200 the bar starts at 3 + 295.5 * 0.5 = 150.75.
        qreal length = std::max<qreal>(14, track * viewport / content);
        const qreal maxOffset = content - viewport;
        qreal position = 3 + (track - length) * std::clamp(offset / maxOffset, 0.0, 1.0);
        // Shrinks while pulled past either end, as on the phone.
        const qreal over = offset < 0 ? -offset : offset > maxOffset ? offset - maxOffset : 0;
        length = std::max<qreal>(7, length - over);
        // Past the end, the shrunken bar is pinned to the track's far end; before the start, the
        // clamp already pins it at 3.
        if (offset > maxOffset) position = 3 + track - length;
        // The bar is 3 pixels thick and 2.5 pixels in from the right or bottom edge.
        const QRect r = vertical ? QRectF(self->width() - 5.5, position, 3, length).toRect()
                                 : QRectF(position, self->height() - 5.5, length, 3).toRect();
        indicator->setGeometry(r);
        indicator->raise();
        indicator->show();
    };
    place(m_verticalIndicator, this, m_showsVertical, height(), contentHeight,
          m_offset.y() + m_inset.top(), true);
    place(m_horizontalIndicator, this, m_showsHorizontal, width(), contentWidth,
          m_offset.x() + m_inset.left(), false);
}

void ScrollView::hideIndicators() {
    for (QWidget *indicator : {m_verticalIndicator, m_horizontalIndicator}) {
        if (indicator) indicator->hide();
    }
}

void ScrollView::notifyDidScroll() {
    // The delegate is told before the signal is emitted.
    if (auto *d = m_delegate.get()) d->scrollViewDidScroll(this);
    emit didScroll();
}

void ScrollView::addSubview(QWidget *child, const QRectF &frame) {
    child->setParent(this);
    View::setFrame(child, frame);
    child->show();
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated) {
    QPointF target = m_offset;
    // Moves only as far as needed: a rect above the view brings its top to the view's top, and one
    // below brings its bottom to the view's bottom; the same holds for left and right.
    if (rect.top() < target.y())
        target.setY(rect.top());
    else if (rect.bottom() > target.y() + height())
        target.setY(rect.bottom() - height());
    if (rect.left() < target.x())
        target.setX(rect.left());
    else if (rect.right() > target.x() + width())
        target.setX(rect.right() - width());
    setContentOffset(clamped(target), animated);
}

void ScrollView::beginDragging() {
    // Stops any coast so the finger takes the content from where it is.
    stopAnimation();
    m_dragging = true;
    m_decelerating = false;
    if (auto *d = m_delegate.get()) d->scrollViewWillBeginDragging(this);
}

void ScrollView::dragToOffset(const QPointF &offset) {
    if (!m_dragging) return;
    // Without bouncing, the drag stops at the limits; with it, the finger can pull past them, and
    // the indicators shrink.
    applyOffset(m_bounces ? offset : clamped(offset));
}

QPointF ScrollView::restingTarget(const QPointF &from, const QPointF &velocity) const {
    if (m_paging && width() > 0 && height() > 0) {
        auto page = [](qreal offset, qreal size, qreal speed) {
            // Paging takes the nearest page unless the lift speed is more than 200 pixels a
            // second, which moves to the next page that way: a 320-wide view at offset 400 is at
            // 1.25 and settles on 320 when slow, on 640 when fast towards larger offsets, and on
            // 320 when fast the other way.
            const qreal position = offset / size;
            qreal index = std::round(position);
            if (speed > 200)
                index = std::floor(position) + 1;
            else if (speed < -200)
                index = std::ceil(position) - 1;
            return index * size;
        };
        return clamped(
            QPointF(page(from.x(), width(), velocity.x()), page(from.y(), height(), velocity.y())));
    }
    // The distance a flick coasts at the phone's deceleration rate.
    const qreal coast = m_decelerationRate / (1.0 - m_decelerationRate) / 1000.0;
    return clamped(from + velocity * coast);
}

void ScrollView::endDragging(const QPointF &velocity) {
    if (!m_dragging) return;
    // Whether the content will move after the lift is worked out before the delegate hears the
    // drag has ended, so it can be passed to it.
    const bool decelerate = restingTarget(m_offset, velocity) != m_offset;
    if (auto *d = m_delegate.get()) d->scrollViewDidEndDragging(this, decelerate);
    m_dragging = false;
    // The delegate may have changed the inset (pull to refresh), so the target is taken again.
    const QPointF target = restingTarget(m_offset, velocity);
    // It stops here only when neither target moves; otherwise it animates, even over no distance,
    // so the delegate gets the decelerating calls that follow.
    if (!decelerate && target == m_offset) {
        hideIndicators();
        return;
    }
    if (auto *d = m_delegate.get()) d->scrollViewWillBeginDecelerating(this);
    const qreal distance = std::hypot(target.x() - m_offset.x(), target.y() - m_offset.y());
    // About a millisecond per pixel, kept between 0.25 and 1 s: a 600-pixel coast takes 0.6 s.
    scrollTo(target, std::clamp(distance / 1000.0, 0.25, 1.0), true);
}

void ScrollView::scrollTo(const QPointF &target, double duration, bool decelerating) {
    stopAnimation();
    const QPointF from = m_offset;
    m_decelerating = decelerating;
    // The guarded pointer lets the animation's callbacks run after the view has gone without
    // touching it.
    QPointer<ScrollView> self(this);
    m_animation = Animator::run(
        this, duration,
        [self, from, target, decelerating](qreal p) {
            if (!self) return;
            const qreal t =
                applyCurve(decelerating ? AnimationCurve::EaseOut : AnimationCurve::EaseInOut, p);
            self->applyOffset(from + (target - from) * t);
        },
        [self, decelerating](bool finished) {
            if (!self) return;
            self->m_decelerating = false;
            // Indicators stay while a finger holds the content.
            if (!self->m_dragging) self->hideIndicators();
            // An animation cut short ends without delegate calls.
            if (!finished) return;
            if (auto *d = self->m_delegate.get()) {
                if (decelerating)
                    d->scrollViewDidEndDecelerating(self);
                else
                    d->scrollViewDidEndScrollingAnimation(self);
            }
        });
}

void ScrollView::stopAnimation() {
    if (m_animation) m_animation->cancel();
    m_animation = nullptr;
    m_decelerating = false;
}

bool ScrollView::canScrollVertically() const {
    // The alwaysBounce flags let drags move content that fits; these checks decide which axis a
    // drag follows and whether it is handed outward.
    return m_alwaysBounceVertical ||
           m_contentSize.height() + m_inset.top() + m_inset.bottom() > height();
}

bool ScrollView::canScrollHorizontally() const {
    return m_alwaysBounceHorizontal ||
           m_contentSize.width() + m_inset.left() + m_inset.right() > width();
}

void ScrollView::mousePressEvent(QMouseEvent *event) {
    // Other buttons are ignored, so they go to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Global positions are used so that the touch can be handed to an outer ScrollView, which maps
    // them itself.
    touchDown(event->globalPosition().toPoint());
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent *event) {
    touchMove(event->globalPosition().toPoint());
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event) {
    touchUp(event->globalPosition().toPoint());
}

// Lets a widget that saw the press pass the touch here once it has moved. It is refused when
// scrolling is off or the move's main axis cannot scroll; otherwise the press is replayed, its tap
// cancelled and the move applied at once.
bool ScrollView::adoptTouch(const QPoint &pressGlobal, const QPoint &nowGlobal) {
    const QPoint delta = nowGlobal - pressGlobal;
    const bool horizontalMove = std::abs(delta.x()) > std::abs(delta.y());
    if (!m_scrollEnabled || (horizontalMove ? !canScrollHorizontally() : !canScrollVertically()))
        return false;
    touchDown(pressGlobal);
    pressCancelled();
    touchMove(nowGlobal);
    return true;
}

void ScrollView::touchDown(const QPoint &global) {
    m_pressed = true;
    m_tracking = true;
    m_swipeHandled = false;
    // Each touch starts with no hand-off; the last one was cleared in touchUp.
    m_handoff = nullptr;
    m_pressGlobal = global;
    m_pressPos = mapFromGlobal(global);
    stopAnimation();
    // The drag is measured from the offset at the press, taken after any animation has stopped.
    m_pressOffset = m_offset;
    m_samples.clear();
    pressed(m_pressPos);
}

void ScrollView::touchMove(const QPoint &global) {
    if (m_handoff) {
        m_handoff->touchMove(global);
        return;
    }
    if (!m_pressed) return;
    const QPoint delta = mapFromGlobal(global) - m_pressPos;
    const bool canVertical = canScrollVertically();
    const bool canHorizontal = canScrollHorizontally();
    if (!m_dragging) {
        // Moves under the threshold stay a possible tap.
        if (delta.manhattanLength() < kDragThreshold) return;
        const bool horizontalMove = std::abs(delta.x()) > std::abs(delta.y());
        // A sideways move in a view that cannot scroll sideways is first offered as a swipe; once
        // taken, the touch does nothing more and its lift is no tap.
        if (horizontalMove && !canHorizontal && !m_swipeHandled) {
            m_swipeHandled = swiped(m_pressPos, delta.x());
            if (m_swipeHandled) {
                TouchArbiter::instance().noteTaken();
                pressCancelled();
                return;
            }
        }
        // A drag this view cannot follow goes to the scroll view around it (a carousel in
        // a table's header passes vertical drags to the table).
        if (horizontalMove ? !canHorizontal : !canVertical) {
            // Walks out through the parents up to the window and takes the first enabled
            // ScrollView that can follow the move's axis.
            for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
                auto *outer = qobject_cast<ScrollView *>(w);
                if (outer && outer->m_scrollEnabled &&
                    (horizontalMove ? outer->canScrollHorizontally()
                                    : outer->canScrollVertically())) {
                    pressCancelled();
                    m_pressed = false;
                    m_tracking = false;
                    m_handoff = outer;
                    TouchArbiter::instance().noteTaken();
                    // The outer view replays the press from its original point, so its drag covers
                    // the whole move and not just what follows.
                    outer->touchDown(m_pressGlobal);
                    outer->touchMove(global);
                    return;
                }
            }
            // Nobody here can follow it: the drag is left to whoever pans the screen (a side
            // panel), and the press is no tap any more.
            pressCancelled();
            m_pressed = false;
            m_tracking = false;
            return;
        }
        // With scrolling off, the press stays live, so the lift can still count as a tap.
        if (!m_scrollEnabled || m_swipeHandled) return;
        pressCancelled();
        TouchArbiter::instance().noteTaken();
        beginDragging();
    }
    QPointF target = m_pressOffset;
    // Only axes that can scroll follow the finger: a diagonal drag on a vertical list moves it
    // only up and down.
    if (canHorizontal) target.rx() -= delta.x();
    if (canVertical) target.ry() -= delta.y();
    dragToOffset(target);
    // The last five offsets and their times are kept for the flick speed.
    m_samples.push_back({Clock::current().uptime(), m_offset});
    if (m_samples.size() > 5) m_samples.erase(m_samples.begin());
}

void ScrollView::touchUp(const QPoint &global) {
    if (m_handoff) {
        // The outer view gets the lift, and the hand-off is cleared first so that the next touch
        // starts fresh.
        QPointer<ScrollView> outer = m_handoff;
        m_handoff = nullptr;
        if (outer) outer->touchUp(global);
        return;
    }
    if (!m_pressed) return;
    m_pressed = false;
    m_tracking = false;
    if (m_dragging) {
        // Only the last moments before the lift count: a finger that stopped and then lifted
        // leaves the content where it is, however fast it moved before.
        const double now = Clock::current().uptime();
        m_samples.push_back({now, m_offset});
        // Samples more than 0.1 s older than the lift are dropped; the lift's own sample always
        // remains.
        std::erase_if(m_samples, [now](const Sample &s) { return now - s.time > kFlickWindowSeconds; });
        QPointF velocity;
        if (m_samples.size() >= 2) {
            const Sample &a = m_samples.front(), &b = m_samples.back();
            const double dt = b.time - a.time;
            // Velocity is in offset units a second, from the oldest to the newest sample kept;
            // fewer than two samples, or under a millisecond between them, gives zero, so the view
            // rests or pages to the nearest page.
            if (dt > 0.001) velocity = (b.offset - a.offset) / dt;
        }
        endDragging(velocity);
    } else if (!m_swipeHandled) {
        // A press that never became a drag or a swipe is a tap at the lift's point.
        tapped(mapFromGlobal(global));
    }
}

void ScrollView::wheelEvent(QWheelEvent *event) {
    if (!m_scrollEnabled) return;
    const QPoint pixels =
        event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    // Wheel scrolling is clamped and never bounces; indicators show only if a coast is running.
    applyOffset(clamped(m_offset - QPointF(pixels)));
    event->accept();
}

// A resize changes the limits but does not clamp the offset again; only layout runs.
void ScrollView::resizeEvent(QResizeEvent *) { layoutContent(); }

void ScrollView::paintEvent(QPaintEvent *) {
    const QColor bg = View::backgroundColor(this);
    // Nothing is painted for a transparent background, so whatever lies behind shows through.
    if (bg.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), bg);
    }
}
