/*
 * Implements four widgets. The first is a modal picker overlay that dims the screen and slides up
 * a panel holding a toolbar and a one-column wheel. The others are a five-star rating view driven
 * by taps and mouse drags, an on/off switch made of a tinted strip sliding under a body image with
 * a knob image on top, and a row of segment buttons. The picker, stars and segments report to a
 * weakly held delegate, while the switch sends control events. The picker asks its delegate for
 * rows and titles on every query and deletes itself once its closing animation ends. Every switch
 * geometry helper derives from the knob image size and the widget width, so setOn and dragging
 * agree on the two end positions.
 */
#include "views/Controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/ModalKeys.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"

// ---- LanqiCommonPickerView

namespace {

// A bordered toolbar item on the black translucent bar.
Button *barItem(const QString &title, QWidget *parent) {
    auto *button = new Button(parent);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    // The highlighted title drops to 60% opacity, giving the only pressed feedback, since the
    // background stays the same in every state.
    button->setTitleColor(Color::white(1.0, 0.6), ControlState::Highlighted);
    button->titleLabel()->setFont(Fonts::boldSystem(13));
    View::setCornerRadius(button, 5, true);
    View::setBorder(button, 1, Color::white(1.0, 0.35));
    button->setBackgroundColor(Color::white(1.0, 0.12));
    return button;
}

// Paints the toolbar as a vertical gradient from translucent dark grey at the top to translucent
// black at the bottom.
class ToolbarBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(40, 40, 40, 230));
        gradient.setColorAt(1, QColor(0, 0, 0, 220));
        painter.fillRect(rect(), gradient);
    }
};

QSize screenSize() {
    // Without a key window the overlay falls back to 320 by 480.
    if (Window *window = Window::keyWindow()) return window->size();
    return {320, 480};
}

}  // namespace

LanqiCommonPickerView::LanqiCommonPickerView(const QRectF &panelFrame, QWidget *parent)
    : QWidget(parent), m_panelFrame(panelFrame) {
    const QSize screen = screenSize();
    // The overlay itself spans the whole screen so it can dim it and catch touches outside the
    // panel.
    View::setFrame(this, QRectF(0, 0, screen.width(), screen.height()));
    m_panel = new QWidget(this);
    View::setFrame(m_panel, panelFrame);
    View::setBackgroundColor(m_panel, Color::lightGray());
    m_panel->setAutoFillBackground(true);
    // m_panel must exist first because the toolbar and wheel are its children; m_bar is still null
    // here, so this call builds rather than removes.
    createPickerView();
    // Over the whole window it is modal for the keyboard too, as long as it shows.
    ModalKeys::hold(this);
    // The delegate can only be set after the constructor returns, so any row count asked for
    // during construction falls back to m_elementNum.
    appearView();
}

void LanqiCommonPickerView::createPickerView() {
    if (m_bar) {
        // A second call takes toolbar and wheel away again.
        delete m_bar;
        delete m_wheel;
        m_bar = nullptr;
        m_wheel = nullptr;
        // The two buttons were children of m_bar and went with it, so only their pointers need
        // clearing.
        m_cancel = m_ok = nullptr;
        return;
    }
    m_bar = new ToolbarBackground(m_panel);
    View::setFrame(m_bar, QRectF(0, 0, 320, 44));
    m_cancel = barItem(QStringLiteral("取消"), m_bar);
    View::setFrame(m_cancel, QRectF(6, 7, 52, 30));
    m_ok = barItem(QStringLiteral("确定"), m_bar);
    // 320 - 58 = 262, and 262 + 52 = 314, which leaves the same 6-point inset on the right as the
    // cancel button has on the left.
    View::setFrame(m_ok, QRectF(320 - 58, 7, 52, 30));
    m_cancel->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { doPickCancle(); });
    m_ok->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { doPickOK(); });

    m_wheel = new PickerView(m_panel);
    // The wheel starts at y 43, one point under the 44-high bar, and is at least 320 wide even on
    // a narrower panel.
    View::setFrame(m_wheel, QRectF(0, 43, qMax<qreal>(320, m_panel->width()), 240));
    m_wheel->setShowsSelectionIndicator(true);
    m_wheel->setDataSource(this);
    m_wheel->setDelegate(this);
    m_wheel->reloadAllComponents();
    // The bar was created before the wheel, so it must be raised to draw over the one-point
    // overlap.
    m_bar->raise();
    m_bar->show();
    m_wheel->show();
}

void LanqiCommonPickerView::appearView() {
    const QRectF frame = View::frame(m_panel);
    // Parks the panel just below the overlay's bottom edge, keeping its x and width, so the
    // animation slides it up into m_panelFrame.
    View::setFrame(m_panel, QRectF(frame.x(), height(), frame.width(), frame.height()));
    // The animation block may run after the overlay is gone; the guarded pointer makes it do
    // nothing then.
    QPointer<LanqiCommonPickerView> self(this);
    const QRectF target = m_panelFrame;
    ViewAnimation::animate(0.2, [self, target](ViewAnimation::Changes &c) {
        if (!self) return;
        c.setAlpha(self, 1);
        c.setFrame(self->m_panel, target);
    });
}

void LanqiCommonPickerView::disappearView() {
    // A second cancel, OK or outside touch during the slide-out would otherwise start another
    // animation and emit closed() and deleteLater() twice.
    if (m_closing) return;
    m_closing = true;
    const QRectF frame = View::frame(m_panel);
    QPointer<LanqiCommonPickerView> self(this);
    ViewAnimation::animate(
        0.2,
        [self, frame](ViewAnimation::Changes &c) {
            if (!self) return;
            // The panel slides back below the bottom edge while the dimmed overlay fades to 0.3.
            c.setFrame(self->m_panel, QRectF(frame.x(), self->height(), frame.width(), frame.height()));
            c.setAlpha(self, 0.3);
        },
        [self](bool) {
            // closed() is emitted before hiding, so listeners still see the overlay in place. It
            // is then detached from its parent at once and freed when control returns to the event
            // loop.
            if (!self) return;
            emit self->closed();
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        });
}

void LanqiCommonPickerView::clickfreeSpace() { disappearView(); }
void LanqiCommonPickerView::doPickCancle() { disappearView(); }

void LanqiCommonPickerView::doPickOK() {
    // Only a delegate that also derives from LanqiCommonPickerViewSelection hears the choice;
    // otherwise OK returns early and the overlay stays open.
    auto *selection = dynamic_cast<LanqiCommonPickerViewSelection *>(m_delegatePtr.get());
    if (!selection) return;
    // The selection callback may destroy the overlay; the guarded pointer is checked before
    // starting the close.
    QPointer<LanqiCommonPickerView> self(this);
    // The row is read from the wheel's current selection in component 0, not from m_newRowIndex,
    // and is 0 once the wheel has been removed.
    selection->lanqiCommonPickerView(this, m_wheel ? m_wheel->selectedRowInComponent(0) : 0, m_componentIndex);
    if (self) disappearView();
}

// A delegate answer wins; no delegate or a nullopt answer falls back to m_elementNum.
int LanqiCommonPickerView::pickerViewNumberOfRowsInComponent(PickerView *, int) {
    if (auto *delegate = m_delegatePtr.get())
        if (auto rows = delegate->numberOfCellsForPickerView(this)) return *rows;
    return m_elementNum;
}

// The title list is fetched again for every row and cached in m_pickerArray. A row past its end
// gets an empty title, so with titles {a, b} and 3 rows the third row is blank.
QString LanqiCommonPickerView::pickerViewTitleForRow(PickerView *, int row, int) {
    if (auto *delegate = m_delegatePtr.get()) {
        if (auto titles = delegate->titleForPickerView(this)) {
            m_pickerArray = *titles;
            if (m_pickerArray.isEmpty()) return QString();
            return m_pickerArray.value(row);
        }
    }
    return QString();
}

void LanqiCommonPickerView::pickerViewDidSelectRow(PickerView *, int row, int component) {
    // Records the last scrolled-to row and component; doPickOK passes m_componentIndex but takes
    // the row from the wheel.
    m_newRowIndex = row;
    m_componentIndex = component;
}

void LanqiCommonPickerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Fills the screen with 50% black; the panel, with its own background, paints over it.
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

void LanqiCommonPickerView::mousePressEvent(QMouseEvent *) { m_pressedOnSelf = true; }

void LanqiCommonPickerView::mouseReleaseEvent(QMouseEvent *event) {
    // A touch that ends on the dimmed area itself closes the overlay.
    const bool onSelf = m_pressedOnSelf && childAt(event->position().toPoint()) == nullptr;
    // Cleared on every release, so a release not preceded by a press on the overlay never closes
    // it.
    m_pressedOnSelf = false;
    if (onSelf) clickfreeSpace();
}

// ---- LQStarRatingView

LQStarRatingView::LQStarRatingView(const QRectF &frame, qreal padding, QWidget *parent)
    : QWidget(parent), m_padding(padding) {
    View::setFrame(this, frame);
    m_starImage = Bundle::imageNamed(QStringLiteral("star"));
    m_highlightedStarImage = Bundle::imageNamed(QStringLiteral("star_highlighted"));
    // Every star uses the unlit image's size. With a 20-wide image and padding 5, the stars sit at
    // x 0, 25, 50, 75 and 100, centred vertically, and their tags 0 to 4 are their indices.
    const QSizeF size = pointSize(m_starImage);
    qreal x = 0;
    for (int i = 0; i < m_numberOfStars; ++i) {
        auto *star = new ImageView(m_starImage, this);
        star->setHighlightedImage(m_highlightedStarImage);
        View::setFrame(star, QRectF(x, (frame.height() - size.height()) / 2, size.width(), size.height()));
        View::setTag(star, i);
        star->setHighlighted(false);
        x += size.width() + m_padding;
    }
    // Taps go through the recognizer, while sliding is handled by the mouse overrides further
    // down.
    auto *tap = new TapGestureRecognizer(this, [this](GestureRecognizer *r) { tapGestureEvent(r); });
    tap->setNumberOfTapsRequired(1);
}

// Only the stored images change; existing star views keep their pictures. starForPoint measures
// from m_starImage, so a differently sized image shifts hit-testing.
void LQStarRatingView::setStar(const QPixmap &star, const QPixmap &highlightedStar) {
    m_starImage = star;
    m_highlightedStarImage = highlightedStar;
}

// Looks a star up by tag among the direct children. Negative tags and tags from 5 up find nothing.
ImageView *LQStarRatingView::star(int tag) const {
    if (tag < 0) return nullptr;
    for (QWidget *child : View::subviews(this))
        if (auto *image = qobject_cast<ImageView *>(child); image && View::tag(image) == tag) return image;
    return nullptr;
}

void LQStarRatingView::setRating(float rating) {
    // Clears every star first, so lowering the rating leaves no stale lit stars.
    disableStarsDownTo(0);
    // Truncation drops fractions. 3.7 gives index 2, which lights stars 0 to 2, and rating()
    // returns 3; anything below 1 gives -1, which lights none.
    m_currentIdx = int(std::trunc(rating)) - 1;
    enableStarsUpTo(m_currentIdx);
}

ImageView *LQStarRatingView::starForPoint(const QPointF &point) const {
    // With a pitch of 25, x 60 gives 2.4, which maps to star 2. Points in a gap count as the star
    // to their left, and x between -25 and 0 truncates to star 0.
    const qreal pitch = pointSize(m_starImage).width() + m_padding;
    // A null image with no padding would make the pitch zero and the division meaningless.
    if (pitch <= 0) return nullptr;
    return star(int(std::trunc(point.x() / pitch)));
}

void LQStarRatingView::enableStarsUpTo(int index) {
    // Lights stars 0 through index inclusive; a negative index, meaning no rating, lights nothing.
    if (index < 0) return;
    for (int i = 0; i <= index; ++i)
        if (ImageView *s = star(i)) s->setHighlighted(true);
}

void LQStarRatingView::disableStarsDownTo(int index) {
    // Starts at m_numberOfStars, one past the last tag, and clears down to index inclusive; index
    // 0 clears all five.
    for (int i = m_numberOfStars; i >= index; --i)
        if (ImageView *s = star(i)) s->setHighlighted(false);
}

// Keeps star index lit and clears everything above it.
void LQStarRatingView::disableStarsDownToExclusive(int index) { disableStarsDownTo(index + 1); }

int LQStarRatingView::litStarCount() const {
    // Counts lit stars directly, independent of m_currentIdx.
    int lit = 0;
    for (int i = 0; i < m_numberOfStars; ++i)
        if (ImageView *s = star(i); s && s->isHighlighted()) ++lit;
    return lit;
}

void LQStarRatingView::report() {
    // Reports rating(), which comes from m_currentIdx, not from the lit count.
    if (auto *delegate = m_delegate.get()) delegate->newRating(this, rating());
}

void LQStarRatingView::tapGestureEvent(GestureRecognizer *recognizer) {
    if (ImageView *s = starForPoint(recognizer->locationInView(this))) {
        const int tag = View::tag(s);
        // A lit star keeps itself and those below and clears the rest; an unlit one lights
        // everything up to it. Either way the rating becomes tag + 1. With four lit, a tap on star
        // 1 leaves two.
        if (s->isHighlighted())
            disableStarsDownToExclusive(tag);
        else
            enableStarsUpTo(tag);
        m_currentIdx = tag;
    }
    // Reports even when the tap hit no star and nothing changed.
    report();
}

void LQStarRatingView::touchesMoved(const QPointF &location) {
    if (ImageView *s = starForPoint(location)) {
        const int tag = View::tag(s);
        ImageView *current = star(m_currentIdx);
        // Sliding left below the current star unlights it and everything above; sliding right
        // lights up to the new star; staying on the same star changes nothing.
        if (tag < m_currentIdx) {
            if (current) current->setHighlighted(false);
            m_currentIdx = tag;
            disableStarsDownToExclusive(tag);
        } else if (tag > m_currentIdx) {
            if (current) current->setHighlighted(true);
            s->setHighlighted(true);
            m_currentIdx = tag;
            enableStarsUpTo(tag);
        }
        return;
    }
    // Reached only when no star is under the point. Right of the last star nothing happens, and
    // because slightly negative x truncates to star 0, clearing needs x at or below minus one
    // pitch.
    ImageView *first = star(0);
    if (first && location.x() < View::frame(first).x()) {
        first->setHighlighted(false);
        first->setImage(m_starImage);
        m_currentIdx = -1;
        disableStarsDownToExclusive(0);
    }
}

void LQStarRatingView::touchesEnded() { report(); }

// Accepting the press keeps the following moves and the release on this widget. Without mouse
// tracking, moves arrive only while a button is held.
void LQStarRatingView::mousePressEvent(QMouseEvent *event) { event->accept(); }
void LQStarRatingView::mouseMoveEvent(QMouseEvent *event) { touchesMoved(event->position()); }
void LQStarRatingView::mouseReleaseEvent(QMouseEvent *) { touchesEnded(); }

// ---- LQSwitchBottomView

LQSwitchBottomView::LQSwitchBottomView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // Both pictures stay empty until setOnImage gives them images and frames.
    m_onImageView = new ImageView(this);
    m_offImageView = new ImageView(this);
}

void LQSwitchBottomView::setOnTintColor(const QColor &on, const QColor &off) {
    m_onTint = on;
    m_offTint = off;
    update();
}

void LQSwitchBottomView::setOnImage(const QPixmap &on, const QPixmap &off) {
    // Placement depends on the current width and m_knobRadiusSize, so those must be set first.
    // With a strip of 90 and a knob of 24, the on picture starts at 45 - 12 - 15 = 18 and the off
    // picture at 45 + 12 + 5 = 62.
    const qreal bw = width(), bh = height(), kw = m_knobRadiusSize.width();
    const QSizeF onSize = pointSize(on), offSize = pointSize(off);
    View::setFrame(m_onImageView,
                   QRectF(bw / 2 - kw / 2 - 15, (bh - onSize.height()) / 2, onSize.width(), onSize.height()));
    m_onImageView->setImage(on);
    View::setFrame(m_offImageView,
                   QRectF(bw / 2 + kw / 2 + 5, (bh - offSize.height()) / 2, offSize.width(), offSize.height()));
    m_offImageView->setImage(off);
}

void LQSwitchBottomView::setTrackRect(const QRectF &track) {
    m_trackRect = track;
    // The mask has to follow any new track, so it is rebuilt before repainting.
    updateTrackMask();
    update();
}

QPainterPath LQSwitchBottomView::trackPath() const {
    QPainterPath path;
    // With no track set, the tints fill the whole strip.
    if (m_trackRect.isEmpty()) {
        path.addRect(rect());
        return path;
    }
    // The track is in the switch's coordinates; subtracting the strip's own position keeps the
    // pill fixed on the switch however far the strip has slid.
    const QRectF local = m_trackRect.translated(-View::frame(this).topLeft());
    // A radius of half the height gives the pill fully round ends.
    const qreal radius = local.height() / 2;
    path.addRoundedRect(local, radius, radius);
    return path;
}

// The mask keeps the two pictures inside the pill; it is one pixel wider than the pill so that
// the painted edge keeps its smoothing.
void LQSwitchBottomView::updateTrackMask() {
    if (m_trackRect.isEmpty()) {
        clearMask();
        return;
    }
    const QRectF local = m_trackRect.translated(-View::frame(this).topLeft()).adjusted(-1, -1, 1, 1);
    const qreal radius = local.height() / 2;
    QPainterPath path;
    path.addRoundedRect(local, radius, radius);
    // The mask only accepts whole pixels, so the curve is flattened to an integer polygon.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// The mask is in the strip's own coordinates, so every slide changes which part of the strip the
// pill covers and needs a new mask.
void LQSwitchBottomView::moveEvent(QMoveEvent *) { updateTrackMask(); }
void LQSwitchBottomView::resizeEvent(QResizeEvent *) { updateTrackMask(); }

void LQSwitchBottomView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The strip splits at its own middle. A 90-wide strip gets the on tint over 0 to 45 and the
    // off tint over 45 to 90, each clipped to the pill.
    const qreal half = width() / 2.0;
    const QPainterPath track = trackPath();
    QPainterPath onHalf, offHalf;
    onHalf.addRect(QRectF(0, 0, half, height()));
    offHalf.addRect(QRectF(half, 0, half, height()));
    painter.fillPath(track.intersected(onHalf), m_onTint);
    painter.fillPath(track.intersected(offHalf), m_offTint);
}

// ---- LQCustomSwitch

LQCustomSwitch::LQCustomSwitch(const QRectF &frame, QWidget *parent) : Control(parent) {
    View::setFrame(this, frame);
    // Every geometry helper measures this knob image, so it has to be loaded before any of them
    // run.
    m_slectImage = Bundle::imageNamed(QStringLiteral("SwitchKnob"));
    const qreal w = frame.width(), h = frame.height();
    const QSizeF knob = knobSize();

    // The frame was set above because stripWidth reads width(); the strip sits 4 points down and
    // is m_switchSize tall.
    m_switchBottomView = new LQSwitchBottomView(QRectF(0, 4, stripWidth(), m_switchSize.height()), this);
    m_switchBottomView->setPartWidth(w - knob.width() - 3);
    m_switchBottomView->setOnTintColor(Color::rgb(238, 11, 89), Color::rgb(191, 191, 191));
    // The knob size must be in place before setOnImage, which positions the pictures from it.
    m_switchBottomView->setKnobRadiusSize(knob);
    m_switchBottomView->setTrackRect(trackRect());
    m_switchBottomView->setOnImage(Bundle::imageNamed(QStringLiteral("SwitchOn")),
                                   Bundle::imageNamed(QStringLiteral("SwitchOff")));

    // Created after the strip, so the body draws over it; the knob, created last, draws over both.
    m_backgroundImageView = new ImageView(Bundle::imageNamed(QStringLiteral("SwitchBody")), this);
    View::setFrame(m_backgroundImageView, QRectF(0, 0, w, h));

    m_selectionImageView = new ImageView(m_slectImage, this);
    // The knob starts at the right edge, matching the default on state.
    View::setFrame(m_selectionImageView, QRectF(w - knob.width(), h / 2 - knob.height() / 2, knob.width(), knob.height()));

    new TapGestureRecognizer(this, [this](GestureRecognizer *r) { tapped(r); });
    new PanGestureRecognizer(this, [this](GestureRecognizer *r) { toggleDragged(r); });
}

QSizeF LQCustomSwitch::knobSize() const { return pointSize(m_slectImage); }

qreal LQCustomSwitch::stripWidth() const {
    const qreal kw = knobSize().width();
    // Two travel distances plus one knob. A 60-wide switch with a 24-wide knob gives 2 × 33 + 24 =
    // 90.
    return 2 * (width() - kw - 3) + kw;
}

QRectF LQCustomSwitch::trackRect() const {
    // The strip covers x 4 to the right end in either state and y 4 to 4 + its height; the
    // pill stays inside that, centred on the knob's middle line.
    const qreal top = 4, bottom = 4 + m_switchSize.height();
    const qreal middle = height() / 2.0;
    // The radius is the smaller distance from the knob's middle line to the strip's edges, floored
    // at zero. With a height of 32, the middle is 16 and the radius is 12, giving the pill (4, 4,
    // 52, 24).
    const qreal radius = std::max<qreal>(0, std::min(middle - top, bottom - middle));
    return QRectF(4, middle - radius, std::max<qreal>(0, width() - 8), 2 * radius);
}

qreal LQCustomSwitch::minX() const {
    const qreal kw = knobSize().width();
    // For a 60-wide switch with a 24-wide knob this is -(2 × 32 + 24) / 3, about -29.3.
    return -(2 * (width() - kw - 4) + kw) / 3;
}

QRectF LQCustomSwitch::stripFrame(bool on) const {
    // On puts the strip at x 4; off pulls it left to minX, showing more of its right-hand,
    // off-tinted half.
    return QRectF(on ? 4 : minX(), 4, stripWidth(), m_switchSize.height());
}

QRectF LQCustomSwitch::knobFrame(bool on) const {
    const QSizeF knob = knobSize();
    // The knob sits at the right edge when on and at x 0 when off, centred vertically.
    return QRectF(on ? width() - knob.width() : 0, height() / 2.0 - knob.height() / 2, knob.width(), knob.height());
}

void LQCustomSwitch::setOn(bool on) { setOn(on, false); }
void LQCustomSwitch::setOn(bool on, bool animated) { setOn(on, animated, false); }

void LQCustomSwitch::setOn(bool on, bool animated, bool) {
    // The state changes at once, even while the animation is still running.
    m_on = on;
    const QRectF strip = stripFrame(on), knob = knobFrame(on);
    if (animated) {
        QPointer<LQCustomSwitch> self(this);
        ViewAnimation::animate(0.1, [self, strip, knob](ViewAnimation::Changes &c) {
            if (!self) return;
            c.setFrame(self->m_switchBottomView, strip);
            c.setFrame(self->m_selectionImageView, knob);
        });
    } else {
        // Running animations are stopped first, so a pending 0.1-second move cannot carry the
        // views back after the jump.
        ViewAnimation::removeAllAnimations(m_switchBottomView);
        ViewAnimation::removeAllAnimations(m_selectionImageView);
        View::setFrame(m_switchBottomView, strip);
        View::setFrame(m_selectionImageView, knob);
    }
}

void LQCustomSwitch::tapped(GestureRecognizer *recognizer) {
    const QPointF p = recognizer->locationInView(this);
    if (!QRectF(rect()).contains(p)) return;
    // The two halves are numbered 0 and 1. On a 60-wide switch, a tap at x 20 gives 0.
    const int half = int(std::floor(p.x() / (width() / 2.0)));
    // A tap on the half matching the current state (the right half when on) is ignored.
    if (half == (m_on ? 1 : 0)) return;
    QPointer<LQCustomSwitch> self(this);
    if (m_clickChangeSelected) setOn(!m_on, true);
    // ValueChanged is sent even when clickChangeSelected left the state unchanged, so the owner
    // can decide.
    if (self) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void LQCustomSwitch::sendDragEvent(GestureRecognizer *recognizer) {
    const bool inside = QRectF(rect()).contains(recognizer->locationInView(this));
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void LQCustomSwitch::toggleDragged(GestureRecognizer *recognizer) {
    auto *pan = static_cast<PanGestureRecognizer *>(recognizer);
    QPointer<LQCustomSwitch> self(this);
    switch (recognizer->state()) {
    case GestureState::Began:
        // Stops any animation, so dragging continues from where the views currently are.
        ViewAnimation::removeAllAnimations(m_switchBottomView);
        ViewAnimation::removeAllAnimations(m_selectionImageView);
        sendDragEvent(recognizer);
        break;
    case GestureState::Changed: {
        // With clickChangeSelected off, nothing moves and no drag event is sent.
        if (!m_clickChangeSelected) return;
        const QPointF t = pan->translationInView(this);
        QRectF strip = View::frame(m_switchBottomView);
        // The strip's x is clamped between minX and 0, and the knob between 0 and width minus the
        // knob's width.
        strip.moveLeft(qBound(minX(), strip.x() + t.x(), qreal(0)));
        View::setFrame(m_switchBottomView, strip);
        const QSizeF knob = knobSize();
        const qreal knobX = qBound(qreal(0), View::frame(m_selectionImageView).x() + t.x(), width() - knob.width());
        View::setFrame(m_selectionImageView, QRectF(knobX, height() / 2.0 - knob.height() / 2, knob.width(), knob.height()));
        // Resetting the translation makes each Changed step a delta since the previous one rather
        // than since the start.
        pan->setTranslation(QPointF(), this);
        sendDragEvent(recognizer);
        break;
    }
    case GestureState::Ended: {
        if (m_clickChangeSelected) {
            const qreal middle = View::frame(m_switchBottomView).center().x();
            // The strip's centre decides the state. A 90-wide strip at x 0 has its centre at 45,
            // beyond 30 on a 60-wide switch, so it turns on; at minX the centre is about 15.7, so
            // it turns off.
            const bool next = middle > width() / 2.0;
            // Landing in the unchanged state suppresses exactly one ValueChanged; the else branch
            // then resets the flag for the next drag.
            if (next == m_on) m_ifmiddleLocaleType = false;
            setOn(next, true);
        }
        if (m_ifmiddleLocaleType)
            sendActionsForControlEvents(ControlEvent::ValueChanged);
        else
            m_ifmiddleLocaleType = true;
        // ValueChanged handlers may destroy the switch, so the last drag event is sent only if it
        // still exists.
        if (self) sendDragEvent(recognizer);
        break;
    }
    // Other states, such as cancellation, only report inside or outside.
    default:
        sendDragEvent(recognizer);
        break;
    }
}

void LQCustomSwitch::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // TouchDown fires on every press, before any recognizer decides between tap and drag.
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

// Accepting moves keeps them from reaching the parent.
void LQCustomSwitch::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void LQCustomSwitch::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // Touch up inside wherever the finger is, as the switch's own touch handling reports it.
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
}

// ---- LSSegmentController

QStringList LSSegmentController::titlesForTag(int tag) {
    // Tags 2 and 3 have their own three titles; tag 1 and every other tag get the six-entry list.
    switch (tag) {
    case 2: return {QStringLiteral("按分类"), QStringLiteral("按品牌"), QStringLiteral("按功效")};
    case 3: return {QStringLiteral("详情"), QStringLiteral("实拍"), QStringLiteral("口碑")};
    default:
        return {QStringLiteral("全部"), QStringLiteral("5分"), QStringLiteral("4分"), QStringLiteral("3分"),
                QStringLiteral("2分"), QStringLiteral("1分")};
    }
}

LSSegmentController::LSSegmentController(const QRectF &frame, const QPixmap &selectedImage,
                                         const QPixmap &normalImage, int selectedIndex, int count, int tag,
                                         QWidget *parent)
    : QWidget(parent) {
    View::setFrame(this, frame);
    // The controller's own tag is set once here and picks both the titles and the colours.
    View::setTag(this, tag);
    build(frame, selectedImage, normalImage, selectedIndex, count, tag, true);
}

LSSegmentController::LSSegmentController(const QRectF &frame, const QList<QPixmap> &images, int selectedIndex,
                                         QWidget *parent)
    : QWidget(parent) {
    View::setFrame(this, frame);
    // Segment count comes from the image count. No labels are made, so label texts passed to
    // setButtonTitle apply to nothing.
    m_items = int(images.size());
    m_selectedindex = selectedIndex;
    // With no images the width stays 0 and the loop is skipped.
    const qreal w = m_items > 0 ? frame.width() / m_items : 0;
    for (int i = 0; i < m_items; ++i) {
        auto *button = new Button(this);
        View::setFrame(button, QRectF(w * i, 0, w, frame.height()));
        button->setBackgroundImage(images[i]);
        button->setTitleColor(i == selectedIndex ? Color::whiteColor() : Color::black());
        button->titleLabel()->setFont(Fonts::boldSystem(12));
        View::setTag(button, i);
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *sender, const TouchEvent &) { buttonClicked(static_cast<Button *>(sender)); });
        m_segments.append(button);
    }
}

void LSSegmentController::build(const QRectF &frame, const QPixmap &selectedImage, const QPixmap &normalImage,
                                int selectedIndex, int count, int tag, bool titled) {
    m_items = count;
    m_selectedindex = selectedIndex;
    const QStringList titles = titlesForTag(tag);
    // A 300-wide frame with count 6 gives buttons 50 wide; a count of 0 or less creates nothing.
    const qreal w = count > 0 ? frame.width() / count : 0;
    const QColor pink = NSObjectExtend::colorWithHexString(QStringLiteral("9c1a42"));
    const QColor grey = NSObjectExtend::colorWithHexString(QStringLiteral("707070"));
    for (int i = 0; i < count; ++i) {
        auto *button = new Button(this);
        View::setFrame(button, QRectF(w * i, 0, w, frame.height()));
        button->setAdjustsImageWhenHighlighted(false);
        button->setBackgroundImage(i == selectedIndex ? selectedImage : normalImage);
        QColor color;
        // Titled builds colour the selected title pink for tags 1 and 2 and white otherwise, and
        // unselected titles white for tag 3 and grey otherwise. Untitled builds use grey for every
        // unselected title.
        if (titled) {
            if (i == selectedIndex)
                color = (tag == 1 || tag == 2) ? pink : Color::whiteColor();
            else
                color = tag == 3 ? Color::whiteColor() : grey;
            // value() gives an empty title past the list's end, so count 4 with tag 2 leaves the
            // fourth button blank.
            button->setTitle(titles.value(i));
        } else {
            if (i == selectedIndex)
                color = (tag == 1 || tag == 2) ? pink : tag == 3 ? grey : Color::whiteColor();
            else
                color = grey;
        }
        button->setTitleColor(color);
        if (tag == 1) {
            // Tag 1 lifts the title 15 points and uses a smaller font, leaving room for the label
            // at y 30.
            button->setTitleEdgeInsets(QMarginsF(0, -15, 0, 0));
            button->titleLabel()->setFont(Fonts::system(12));
        } else {
            button->titleLabel()->setFont(Fonts::boldSystem(15));
        }
        View::setTag(button, i);
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *sender, const TouchEvent &) { buttonClicked(static_cast<Button *>(sender)); });
        button->show();
        m_segments.append(button);

        auto *label = new Label(this);
        View::setFrame(label, QRectF(w * i, 30, w, 16));
        View::setTag(label, i);
        label->setTextColor(Color::rgb(92, 92, 92));
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Fonts::system(12));
        // Touches pass through the label to the button beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only tag 1 shows the labels, though every build creates one per button.
        label->setVisible(tag == 1);
        m_labels.append(label);
    }
}

void LSSegmentController::buttonClicked(Button *segment) {
    // Only the index is stored; no image or colour changes here.
    m_selectedindex = View::tag(segment);
    if (auto *delegate = m_delegate.get()) delegate->LSSegmentControlleClicked(this, m_selectedindex);
}

void LSSegmentController::setSelectedindex(int index) {
    m_selectedindex = index;
    for (Button *segment : m_segments)
        if (View::tag(segment) == index) return buttonClicked(segment);
    if (auto *delegate = m_delegate.get()) delegate->LSSegmentControlleClicked(this, index);
}

void LSSegmentController::setSelectedImage(const QPixmap &selected, const QPixmap &normal, int index, int) {
    for (int i = 0; i < m_segments.size(); ++i) {
        // Every title turns white whatever the index; the last argument is not used.
        m_segments[i]->setTitleColor(Color::whiteColor());
        m_segments[i]->setBackgroundImage(i == index ? selected : normal);
    }
}

void LSSegmentController::setImage(const QPixmap &image, bool whiteTitleColor, unsigned index) {
    // The index is unsigned, so a negative value passed in wraps to a large number and is rejected
    // here.
    if (index >= unsigned(m_segments.size())) return;
    Button *segment = m_segments[int(index)];
    segment->setBackgroundImage(image);
    // The shop's pink for the white-title form, whose colour text the hex reader could not read.
    segment->setTitleColor(whiteTitleColor ? NSObjectExtend::colorWithHexString(QStringLiteral("cb2a5c"))
                                           : Color::black());
}

void LSSegmentController::setButtonTitle(const QStringList &titles, const std::optional<QStringList> &labelTexts) {
    // Titles are matched by each button's tag, not its list position; a missing entry blanks the
    // title.
    for (Button *segment : m_segments) segment->setTitle(titles.value(View::tag(segment)));
    // Without label texts the labels keep their current text.
    if (!labelTexts) return;
    for (Label *label : m_labels) label->setText(labelTexts->value(View::tag(label)));
}

void LSSegmentController::addButton(const QRectF &frame, const QPixmap &selectedImage, const QPixmap &normalImage,
                                    int selectedIndex, int count, int tag) {
    LSAdditional::removeSubviews(this);
    // The lists are cleared so they hold only what the rebuild creates. The controller's own tag
    // stays as it was, while the new tag only picks colours, fonts and label visibility.
    m_segments.clear();
    m_labels.clear();
    build(frame, selectedImage, normalImage, selectedIndex, count, tag, false);
}
