/*
 * Turns left-button mouse presses, moves and releases into the phone's touch events and runs the
 * target-actions registered for their event bits. Control tracks one press at a time and counts a
 * finger as inside within a 70-point margin around its bounds. It routes every highlighted,
 * selected and enabled change through stateChanged(). Button overrides stateChanged() to pick its
 * per-state title, colours and images again, lay out the image and title side by side, and
 * repaint. A per-state value is looked up for the exact state, then for Selected when selected and
 * highlighted together, then for Normal. Painting draws the background, then the image, then the
 * optional touch glow.
 */
#include "ui/Button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include "platform/Fonts.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TouchArbiter.h"
#include "ui/ViewExtensions.h"

namespace {
// How far outside its bounds a finger still counts as inside, as on the phone.
constexpr qreal kTouchSlop = 70;

// SourceAtop paints the tint only where the image already has pixels, so a pressed image darkens
// without a coloured box around it. The device pixel ratio is copied so the result draws at the
// same point size as the image.
QPixmap tinted(const QPixmap &image, const QColor &tint) {
    QPixmap result(image.size());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawPixmap(0, 0, image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(QRect(QPoint(0, 0), image.size()), tint);
    return result;
}
}  // namespace

// A null view gives the global position unchanged. Inside a ScrollView the content offset is
// added: a touch 10 points below the scroll view's top, with the content scrolled down by 300,
// lands at y 310.
QPointF TouchEvent::locationInView(const QWidget *view) const {
    if (!view) return globalPosition;
    QPointF local = view->mapFromGlobal(globalPosition);
    if (auto *scroll = qobject_cast<const ScrollView *>(view)) local += scroll->contentOffset();
    return local;
}

Control::Control(QWidget *parent) : QWidget(parent) {}

void Control::addTarget(QObject *target, unsigned events, ControlAction action) {
    // hasTarget lets sendActionsForControlEvents tell a target that was destroyed (its QPointer is
    // now null) from an action added with no target. Entries are never merged: adding the same
    // target and events twice runs the action twice.
    m_targets.push_back(Target{target, target != nullptr, events, std::move(action)});
}

void Control::removeTarget(QObject *target, unsigned events) {
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        // A null target matches every entry. Only the given bits are cleared, and an entry is
        // dropped only once it has none left. Removing TouchUpInside from an entry for
        // TouchDown|TouchUpInside keeps the entry for TouchDown.
        if (!target || it->target == target) {
            it->events &= ~events;
            if (it->events == 0) {
                it = m_targets.erase(it);
                continue;
            }
        }
        ++it;
    }
}

int Control::actionCount(unsigned events) const {
    int count = 0;
    // Counts entries, not bits: an entry registered for two of the asked events counts once.
    for (const Target &t : m_targets) count += (t.events & events) ? 1 : 0;
    return count;
}

void Control::sendActionsForControlEvents(unsigned events, const TouchEvent &event) {
    // Copy: an action may add or remove targets, or delete the control's screen.
    const std::vector<Target> targets = m_targets;
    QPointer<Control> self(this);
    for (const Target &t : targets) {
        // An earlier action deleted this control; running more would hand actions a dangling
        // sender.
        if (!self) return;
        // Skips entries for other events and entries whose target has been destroyed.
        if (!(t.events & events) || (t.hasTarget && !t.target)) continue;
        t.action(this, event);
    }
}

void Control::setSelected(bool on) {
    // Equal values return early, so calls such as setHighlighted(true) on every move inside cause
    // no relayout or repaint.
    if (m_selected == on) return;
    m_selected = on;
    stateChanged();
}

void Control::setHighlighted(bool on) {
    if (m_highlighted == on) return;
    m_highlighted = on;
    stateChanged();
}

void Control::setEnabled(bool on) {
    // changeEvent also reacts to EnabledChange, so stateChanged() runs for enabled changes made
    // through QWidget or a parent as well as here.
    QWidget::setEnabled(on);
    stateChanged();
}

void Control::changeEvent(QEvent *event) {
    if (event->type() == QEvent::EnabledChange) stateChanged();
    QWidget::changeEvent(event);
}

unsigned Control::state() const {
    // Bits combine: highlighted and selected give 5, the first key forState looks up.
    unsigned s = ControlState::Normal;
    if (m_highlighted) s |= ControlState::Highlighted;
    if (!isEnabled()) s |= ControlState::Disabled;
    if (m_selected) s |= ControlState::Selected;
    return s;
}

bool Control::insideWithSlop(const QPointF &pos) const {
    // pos is in the control's own coordinates: a 100 x 40 button counts points from (-70, -70) to
    // (170, 110) as inside.
    return QRectF(rect()).adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop).contains(pos);
}

void Control::mousePressEvent(QMouseEvent *event) {
    // Other buttons are ignored, so the event goes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    m_touchInside = true;
    // Kept because a cancel event carries no position of its own.
    m_pressGlobal = event->globalPosition();
    setHighlighted(true);
    TouchEvent touch{event->globalPosition(), 1, true};
    sendActionsForControlEvents(ControlEvent::TouchDown, touch);
}

void Control::mouseMoveEvent(QMouseEvent *event) {
    if (!m_tracking) return;
    TouchEvent touch{event->globalPosition(), 1, true};
    const bool inside = insideWithSlop(event->position());
    QPointer<Control> self(this);
    // Enter and exit fire only when the finger crosses the margin's edge. They are sent before
    // m_touchInside changes.
    if (inside != m_touchInside)
        sendActionsForControlEvents(
            inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit, touch);
    // An enter or exit action may have deleted the control; its members must not be touched after
    // that.
    if (!self) return;
    m_touchInside = inside;
    setHighlighted(inside);
    // Drag inside or drag outside is sent on every move, crossing or not.
    sendActionsForControlEvents(
        inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside, touch);
}

bool Control::event(QEvent *event) {
    // A scroll view around took the touch over: no tap, the highlight goes.
    if (event->type() == TouchArbiter::cancelEventType()) {
        // A cancel reaches the actions only for a press still being tracked. The event is accepted
        // in every case, so QWidget never sees the custom type.
        if (m_tracking) {
            m_tracking = false;
            setHighlighted(false);
            sendActionsForControlEvents(ControlEvent::TouchCancel, TouchEvent{m_pressGlobal, 1, true});
        }
        return true;
    }
    return QWidget::event(event);
}

void Control::mouseReleaseEvent(QMouseEvent *event) {
    // A release after a cancel, or without a press on this control, sends nothing.
    if (!m_tracking) return;
    m_tracking = false;
    const bool inside = insideWithSlop(event->position());
    // The highlight goes before the actions run, so they see the control's unhighlighted state.
    setHighlighted(false);
    TouchEvent touch{event->globalPosition(), 1, true};
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside,
                                touch);
}

Button::Button(QWidget *parent) : Button(Type::Custom, parent) {}

Button::Button(Type type, QWidget *parent) : Control(parent), m_type(type) {
    m_titleLabel = new Label(this);
    // The label lets mouse events through to the button. It stays hidden until relayout finds a
    // non-empty title.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setFont(Fonts::boldSystem(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::MiddleTruncation);
    m_titleLabel->hide();
    // The default Normal title colour depends on the type. Only RoundedRect also gets a
    // Highlighted colour.
    m_titleColors[ControlState::Normal] =
        type == Type::Custom ? QColor(255, 255, 255) : QColor(50, 79, 133);
    if (type == Type::RoundedRect) m_titleColors[ControlState::Highlighted] = QColor(255, 255, 255);
}

template <class T>
T Button::forState(const QMap<unsigned, T> &map, unsigned state, const T &fallback) const {
    auto it = map.find(state);
    if (it != map.end()) return *it;
    if ((state & ControlState::Selected) && (state & ControlState::Highlighted)) {
        it = map.find(ControlState::Selected);
        if (it != map.end()) return *it;
    }
    it = map.find(ControlState::Normal);
    return it != map.end() ? *it : fallback;
}

void Button::setTitle(const QString &title, unsigned state) {
    // The value is stored for its state. stateChanged() runs even when that state is not the
    // current one.
    m_titles[state] = title;
    stateChanged();
}
QString Button::title(unsigned state) const { return forState(m_titles, state, QString()); }
QString Button::currentTitle() const { return title(state()); }

void Button::setTitleColor(const QColor &color, unsigned state) {
    m_titleColors[state] = color;
    stateChanged();
}
QColor Button::titleColor(unsigned state) const {
    return forState(m_titleColors, state, QColor(255, 255, 255));
}
QColor Button::currentTitleColor() const { return titleColor(state()); }

void Button::setTitleShadowColor(const QColor &color, unsigned state) {
    m_shadowColors[state] = color;
    stateChanged();
}

void Button::setImage(const QPixmap &image, unsigned state) {
    m_images[state] = image;
    stateChanged();
}
QPixmap Button::image(unsigned state) const { return forState(m_images, state, QPixmap()); }
QPixmap Button::currentImage() const { return image(state()); }

void Button::setBackgroundImage(const StretchableImage &image, unsigned state) {
    m_backgrounds[state] = image;
    stateChanged();
}
void Button::setBackgroundImage(const QPixmap &image, unsigned state) {
    setBackgroundImage(StretchableImage{image, 0, 0}, state);
}
StretchableImage Button::backgroundImage(unsigned state) const {
    return forState(m_backgrounds, state, StretchableImage{});
}
StretchableImage Button::currentBackgroundImage() const { return backgroundImage(state()); }

void Button::setContentEdgeInsets(const QMarginsF &insets) {
    m_contentInsets = insets;
    relayout();
}
void Button::setTitleEdgeInsets(const QMarginsF &insets) {
    m_titleInsets = insets;
    relayout();
}
void Button::setImageEdgeInsets(const QMarginsF &insets) {
    m_imageInsets = insets;
    relayout();
}
void Button::setContentHorizontalAlignment(HorizontalAlignment alignment) {
    m_hAlign = alignment;
    m_titleLabel->setTextAlignment(alignment == HorizontalAlignment::Left ? TextAlignment::Left
                                   : alignment == HorizontalAlignment::Right
                                       ? TextAlignment::Right
                                       : TextAlignment::Center);
    relayout();
}
void Button::setContentVerticalAlignment(VerticalAlignment alignment) {
    m_vAlign = alignment;
    relayout();
}
void Button::setShowsTouchWhenHighlighted(bool on) { m_showsTouch = on; }
void Button::setAdjustsImageWhenHighlighted(bool on) { m_adjustsHighlighted = on; }
void Button::setAdjustsImageWhenDisabled(bool on) { m_adjustsDisabled = on; }
void Button::setBackgroundColor(const QColor &color) { View::setBackgroundColor(this, color); }

// Title text, colour and image may differ between states, so a state change must lay the button
// out again, not only repaint it.
void Button::stateChanged() {
    relayout();
    update();
}

void Button::resizeEvent(QResizeEvent *) { relayout(); }

void Button::relayout() {
    const QString title = currentTitle();
    m_titleLabel->setText(title);
    m_titleLabel->setTextColor(currentTitleColor());
    // With no shadow colour in any matching state, the label gets an invalid QColor.
    const QColor shadow = forState(m_shadowColors, state(), QColor());
    m_titleLabel->setShadowColor(shadow);
    m_titleLabel->setVisible(!title.isEmpty());

    const QRectF content = QRectF(rect()).marginsRemoved(m_contentInsets);
    const QPixmap image = currentImage();
    QSizeF imageSize = image.isNull() ? QSizeF() : pointSize(image);
    // The image is clamped to the content rect, so a large image never spills past the content
    // insets.
    imageSize = imageSize.boundedTo(content.size());
    QSizeF titleSize;
    if (!title.isEmpty()) {
        // The title gets the width left after the image and the title insets, never below 0. A
        // one-line title is measured unbounded and then clipped. A multi-line title is wrapped
        // within that width.
        const qreal available = std::max<qreal>(
            0, content.width() - imageSize.width() - m_titleInsets.left() - m_titleInsets.right());
        titleSize = m_titleLabel->numberOfLines() == 1
                        ? TextMeasure::sizeWithFont(title, m_titleLabel->font())
                        : TextMeasure::sizeWithFont(title, m_titleLabel->font(),
                                                    QSizeF(available, content.height()),
                                                    m_titleLabel->lineBreakMode());
        titleSize.setWidth(std::min(titleSize.width(), available));
        titleSize.setHeight(std::min(titleSize.height(), content.height()));
    }
    const qreal total = imageSize.width() + titleSize.width();
    // Image and title are centred as a pair. With content 200 wide from x 0, an image 20 wide and
    // a title 60 wide, the total is 80 and x is 60. The image sits at 60 and the title at 80.
    qreal x = content.left() + (content.width() - total) / 2;
    if (m_hAlign == HorizontalAlignment::Left || m_hAlign == HorizontalAlignment::Fill)
        x = content.left();
    else if (m_hAlign == HorizontalAlignment::Right)
        x = content.right() - total;
    auto yFor = [&](qreal h) {
        // VerticalAlignment::Fill takes the default branch and is centred.
        switch (m_vAlign) {
            case VerticalAlignment::Top:
                return content.top();
            case VerticalAlignment::Bottom:
                return content.bottom() - h;
            default:
                return content.top() + (content.height() - h) / 2;
        }
    };
    auto shift = [&](QRectF r, const QMarginsF &in) {
        // Insets move a rect rather than shrink it. Centred content moves by half of left minus
        // right, so left 10 and right 0 move it 5 points right. Right-aligned content moves by
        // minus the right inset. Left and Fill move by the left inset.
        const qreal dx = m_hAlign == HorizontalAlignment::Center  ? (in.left() - in.right()) / 2
                         : m_hAlign == HorizontalAlignment::Right ? -in.right()
                                                                  : in.left();
        const qreal dy = m_vAlign == VerticalAlignment::Center   ? (in.top() - in.bottom()) / 2
                         : m_vAlign == VerticalAlignment::Bottom ? -in.bottom()
                                                                 : in.top();
        return r.translated(dx, dy);
    };
    m_imageRect = shift(QRectF(x, yFor(imageSize.height()), imageSize.width(), imageSize.height()),
                        m_imageInsets);
    qreal titleWidth = titleSize.width();
    if (m_hAlign == HorizontalAlignment::Fill)
        titleWidth = std::max<qreal>(0, content.width() - imageSize.width());
    m_titleRect = shift(
        QRectF(x + imageSize.width(), yFor(titleSize.height()), titleWidth, titleSize.height()),
        m_titleInsets);
    // toAlignedRect rounds outward to whole pixels, so the label never cuts off a fraction of its
    // text.
    m_titleLabel->setGeometry(m_titleRect.toAlignedRect());
    update();
}

QSize Button::sizeHint() const {
    // The hint is the image beside the title at the taller of their heights. The current
    // background image's size sets a minimum, then the content insets are added and the result
    // rounded up. Title and image insets are not counted. A 20 x 20 image, a 50 x 18 title and
    // 5-point content insets give 80 x 30.
    const QPixmap image = currentImage();
    QSizeF size = image.isNull() ? QSizeF() : pointSize(image);
    const QSizeF title = TextMeasure::sizeWithFont(currentTitle(), m_titleLabel->font());
    size = QSizeF(size.width() + title.width(), std::max(size.height(), title.height()));
    const StretchableImage bg = currentBackgroundImage();
    if (!bg.isNull()) size = size.expandedTo(pointSize(bg.image));
    size = size.grownBy(m_contentInsets);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void Button::sizeToFit() { resize(sizeHint()); }

void Button::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform t = View::transform(this);
    // The view's transform is applied about the button's centre, not its top-left corner.
    if (!t.isIdentity()) {
        p.translate(width() / 2.0, height() / 2.0);
        p.setTransform(t, true);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    const unsigned s = state();
    const bool dim = (s & ControlState::Disabled) && m_adjustsDisabled;
    // This opacity applies to everything painted after it: background, image and glow.
    if (dim) p.setOpacity(0.5);
    StretchableImage background = currentBackgroundImage();
    // The automatic darkening applies only when no background or image was set for exactly this
    // state.
    const bool ownHighlight = m_backgrounds.contains(s);
    if (!background.isNull()) {
        if (isHighlighted() && !ownHighlight && m_adjustsHighlighted)
            background.image = tinted(background.image, QColor(0, 0, 0, 80));
        drawStretchable(p, QRectF(rect()), background);
    } else if (m_type == Type::RoundedRect) {
        // The half-pixel inset centres the 1-pixel border on whole pixels, so it draws crisp.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(isHighlighted() ? QColor(228, 56, 125) : QColor(255, 255, 255));
        p.drawRoundedRect(r, 8, 8);
    }
    QPixmap image = currentImage();
    if (!image.isNull()) {
        if (isHighlighted() && !m_images.contains(s) && m_adjustsHighlighted)
            image = tinted(image, QColor(0, 0, 0, 80));
        p.drawPixmap(m_imageRect, image, QRectF(image.rect()));
    }
    // The glow is a fading 20-point circle at the button's centre, drawn over the image.
    if (m_showsTouch && isHighlighted()) {
        const QPointF c = QRectF(rect()).center();
        QRadialGradient glow(c, 20);
        glow.setColorAt(0, QColor(255, 255, 255, 230));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 20, 20);
    }
}
