/*
 * Small views. A picture turns mouse presses and releases into tap and tracking calls on its
 * delegate, and a cancel event from the touch arbiter ends tracking and marks the touch as taken
 * away. A title bar posts one notification carrying its view type when its button or the bar is
 * tapped. A text view shows or hides a placeholder label with tag 999 as its text empties or
 * fills. The Quartz views share one paint path: the base fills a pale background and counts draws,
 * then each subclass draws in drawInContext.
 */
#include "views/SmallViews.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/TouchArbiter.h"

// ---- LQTouchImageView

LQTouchImageView::LQTouchImageView(const QRectF &frame, QWidget *parent) : ImageView(parent) {
    // The frame constructor makes the picture interactive; the pixmap constructor leaves that to
    // the caller.
    View::setFrame(this, frame);
    setUserInteractionEnabled(true);
}

LQTouchImageView::LQTouchImageView(const QPixmap &image, QWidget *parent) : ImageView(image, parent) {}

void LQTouchImageView::moveByOffset(const QPointF &offset) {
    const QRectF frame = View::frame(this);
    View::setFrame(this, frame.translated(offset));
    if (auto *d = m_delegate.get()) d->imageViewMoved(this);
}

void LQTouchImageView::createActivityIndicator() {
    setUserInteractionEnabled(true);
    // The indicator is made once and reused; each call puts a 20x20 box around the centre of the
    // picture's frame, so a frame centred at (50,40) gives (40,30,20,20).
    if (!m_activityIndicator) m_activityIndicator = new ActivityIndicatorView(2, this);
    const QPointF c = View::frame(this).center();
    View::setFrame(m_activityIndicator, QRectF(c.x() - 10, c.y() - 10, 20, 20));
    m_activityIndicator->show();
    m_activityIndicator->startAnimating();
}

void LQTouchImageView::began(const QPointF &location, int tapCount) {
    // Each press starts a fresh touch, so touchWasTakenAway only speaks of the touch now ending.
    m_takenAway = false;
    m_tapCount = tapCount;
    m_touchLocation = location;
    if (auto *d = m_delegate.get()) d->imageViewStartedTracking(this);
}

void LQTouchImageView::mousePressEvent(QMouseEvent *event) {
    if (!isUserInteractionEnabled()) return event->ignore();
    began(event->position(), 1);
}

void LQTouchImageView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (!isUserInteractionEnabled()) return event->ignore();
    // A double click records tap count 2, so its release reports no single tap.
    began(event->position(), 2);
}

void LQTouchImageView::mouseReleaseEvent(QMouseEvent *event) {
    if (!isUserInteractionEnabled()) return event->ignore();
    // A release reports a tap only when no drag was under way and the touch began as a single
    // press; stopped tracking is reported either way.
    if (m_dragging) {
        m_dragging = false;
    } else if (m_tapCount == 1) {
        if (auto *d = m_delegate.get()) d->imageViewWasTapped(this);
    }
    if (auto *d = m_delegate.get()) d->imageViewStoppedTracking(this);
}

bool LQTouchImageView::event(QEvent *event) {
    // The arbiter's cancel event is consumed and turned into touchesCancelled; every other event
    // goes to the picture's normal handling.
    if (event->type() == TouchArbiter::cancelEventType()) {
        touchesCancelled();
        return true;
    }
    return ImageView::event(event);
}

void LQTouchImageView::touchesCancelled() {
    m_dragging = false;
    // Set before the stopped-tracking call so the delegate can tell a taken-away touch from a real
    // release.
    m_takenAway = true;
    if (auto *d = m_delegate.get()) d->imageViewStoppedTracking(this);
}

// ---- LQModuleHeadView

LQModuleHeadView::LQModuleHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_titleLabel = new Label(this);
    View::setFrame(m_titleLabel, QRectF(10, 0, 100, 30));
    m_titleLabel->setFont(Fonts::system(14));
    m_titleLabel->setTextColor(Color::black());
    // Labels ignore the mouse so a touch on the title is a touch on the bar.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_leftClickButton = new Button(this);
    View::setFrame(m_leftClickButton, QRectF(270, 0, 30, 30));
    m_leftClickButton->setBackgroundColor(Color::rgb(238, 81, 19));
    m_leftClickButton->setBackgroundImage(Bundle::imageNamed(QStringLiteral("ShowMoreButton")));
    // The button's tap and a tap on the rest of the bar both end in report, so both post the same
    // notification.
    m_leftClickButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { report(); });
}

void LQModuleHeadView::setViewtype(int type) {
    m_viewtype = type;
    // Type 32 hides the more button; this method never shows it again for a later type.
    if (type == 32) m_leftClickButton->hide();
}

void LQModuleHeadView::setDetailLabelText(const QString &text) {
    // Made on the first text, right-aligned so it ends at x 265, just left of the button at 270.
    if (!m_detailLabel) {
        m_detailLabel = new Label(this);
        View::setFrame(m_detailLabel, QRectF(165, 0, 100, 30));
        m_detailLabel->setFont(Fonts::system(14));
        m_detailLabel->setTextColor(Color::black());
        m_detailLabel->setTextAlignment(TextAlignment::Right);
        m_detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_detailLabel->show();
    }
    m_detailLabel->setText(text);
}

void LQModuleHeadView::report() {
    // The view type travels as the notification's object, so listeners tell the blocks apart by
    // it.
    NotificationCenter::defaultCenter().post(QStringLiteral("kAllFlagshipTouchNotitfication"),
                                             QVariant(m_viewtype));
}

void LQModuleHeadView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPixmap bar = Bundle::imageNamed(QStringLiteral("SectionBar"));
    // Without the SectionBar picture the bar falls back to a flat light grey fill.
    if (!bar.isNull())
        painter.drawPixmap(rect(), bar);
    else
        painter.fillRect(rect(), Color::rgb(246, 246, 246));
}

void LQModuleHeadView::mousePressEvent(QMouseEvent *) { m_pressed = true; }

void LQModuleHeadView::mouseReleaseEvent(QMouseEvent *event) {
    // The bar's tap: buttons keep their own touches, so this only sees the rest of the bar.
    if (m_pressed && rect().contains(event->position().toPoint())) report();
    // Cleared on every release, so a release with no press on the bar reports nothing.
    m_pressed = false;
}

// ---- LQPlaceHolderTextView

LQPlaceHolderTextView::LQPlaceHolderTextView(const QRectF &frame, QWidget *parent)
    : TextView(parent), m_placeholderColor(Color::lightGray()) {
    View::setFrame(this, frame);
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kTextDidChangeNotification),
                                                    [this](const Notification &) { textChanged(); });
}

void LQPlaceHolderTextView::setPlaceholder(const QString &text) {
    m_placeholder = text;
    layoutPlaceholder();
}

void LQPlaceHolderTextView::setPlaceholderColor(const QColor &color) {
    m_placeholderColor = color;
    if (m_placeHolderLabel) m_placeHolderLabel->setTextColor(color);
}

void LQPlaceHolderTextView::setText(const QString &text) {
    TextView::setText(text);
    // Calls textChanged directly so a text set in code updates the placeholder at once.
    textChanged();
}

void LQPlaceHolderTextView::textChanged() {
    if (m_placeholder.isEmpty()) return;
    // Found by tag 999 rather than through the member; alpha 1 shows the placeholder only while
    // the text is empty.
    if (QWidget *label = View::viewWithTag(this, 999))
        View::setAlpha(label, toPlainText().isEmpty() ? 1 : 0);
}

void LQPlaceHolderTextView::resizeEvent(QResizeEvent *event) {
    TextView::resizeEvent(event);
    layoutPlaceholder();
}

void LQPlaceHolderTextView::layoutPlaceholder() {
    // With no placeholder the label stays but shows nothing, and textChanged no longer touches it.
    if (m_placeholder.isEmpty()) {
        if (m_placeHolderLabel) m_placeHolderLabel->setText(QString());
        return;
    }
    if (!m_placeHolderLabel) {
        // Placed on the viewport and ignoring the mouse, so clicks go through to the editor.
        m_placeHolderLabel = new Label(viewport());
        m_placeHolderLabel->setLineBreakMode(LineBreakMode::WordWrap);
        m_placeHolderLabel->setNumberOfLines(0);
        m_placeHolderLabel->setFont(font());
        m_placeHolderLabel->setTextColor(m_placeholderColor);
        m_placeHolderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts hidden; the last step of this method shows it when the text is empty.
        View::setAlpha(m_placeHolderLabel, 0);
        View::setTag(m_placeHolderLabel, 999);
        m_placeHolderLabel->show();
    }
    m_placeHolderLabel->setText(m_placeholder);
    // Insets of 8 on each side: a 200-wide view gives a 184-wide label at (8,8), as tall as its
    // wrapped text needs; a view narrower than 16 gives width 0.
    const qreal width = qMax(0, this->width() - 16);
    const QSizeF size = m_placeHolderLabel->sizeThatFits(QSizeF(width, 0));
    View::setFrame(m_placeHolderLabel, QRectF(8, 8, width, size.height()));
    m_placeHolderLabel->lower();
    // This step only ever shows the label; with text present it keeps whatever alpha textChanged
    // last set.
    if (toPlainText().isEmpty()) View::setAlpha(m_placeHolderLabel, 1);
}

// ---- Popovers

LQPopoverView *LQPopoverView::showPopoverAtPoint(const QPoint &point, QWidget *inView, const QString &title,
                                                 QWidget *content, PopoverDelegate *delegate) {
    // Made with no parent and returned so the caller can keep or close it.
    auto *popover = new LQPopoverView;
    popover->setDelegate(delegate);
    popover->showAtPoint(point, inView, title, content);
    return popover;
}

LQPopoverContentView::LQPopoverContentView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::clear());
}

// ---- Quartz views

QuartzView::QuartzView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // Marked opaque because paintEvent fills the whole rectangle before the subclass draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QuartzView::paintEvent(QPaintEvent *) {
    ++m_drawCount;
    QPainter painter(this);
    painter.fillRect(rect(), Color::rgb(255, 253, 240));
    painter.setRenderHint(QPainter::Antialiasing);
    drawInContext(painter);
}

void QuartzLineView::drawInContext(QPainter &painter) {
    // A straight line, a six-point zigzag and three separate segments, all drawn two wide.
    painter.setPen(QPen(Color::whiteColor(), 2));
    painter.drawLine(QPointF(10, 30), QPointF(310, 30));
    const QPointF zigzag[] = {{10, 90}, {70, 60}, {130, 90}, {190, 60}, {250, 90}, {310, 60}};
    painter.drawPolyline(zigzag, 6);
    painter.drawLine(QPointF(10, 150), QPointF(70, 120));
    painter.drawLine(QPointF(130, 150), QPointF(190, 120));
    painter.drawLine(QPointF(250, 150), QPointF(310, 120));
}

QuartzDashView::QuartzDashView(const QRectF &frame, QWidget *parent) : QuartzView(frame, parent) {}

void QuartzDashView::setDashPhase(qreal phase) {
    // Equal values return early, so redrawRequests counts only real changes.
    if (phase == m_phase) return;
    m_phase = phase;
    ++m_redraws;
    update();
}

void QuartzDashView::setDashPattern(const QList<qreal> &pattern, int count) {
    // The count is clamped to 0..10 and then to the pattern's length: a pattern of three values
    // with count 5 keeps 3.
    count = qBound(0, count, 10);
    count = qMin(count, int(pattern.size()));
    const QList<qreal> next = pattern.mid(0, count);
    // An unchanged count and prefix asks for no repaint.
    if (count == m_count && next == m_pattern.mid(0, m_count)) return;
    m_pattern = next;
    m_count = count;
    ++m_redraws;
    update();
}

void QuartzDashView::drawInContext(QPainter &painter) {
    QPen pen(QColor::fromRgbF(1.0f, 0.7f, 0.5f, 1.0f), 2);
    // A count of 0 leaves the pen solid.
    if (m_count > 0) {
        // Qt measures dashes in pen widths; the pattern is given in points.
        QList<qreal> dashes;
        for (qreal value : m_pattern.mid(0, m_count)) dashes.append(value / pen.widthF());
        // Qt needs dash and gap pairs, so an odd count repeats the last value: 6,3,2 at width 2
        // becomes 3,1.5,1,1.
        if (dashes.size() % 2) dashes.append(dashes.last());
        pen.setDashPattern(dashes);
        // The phase is also given in points, so it is divided by the pen width as well.
        pen.setDashOffset(m_phase / pen.widthF());
    }
    painter.setPen(pen);
    // The rectangle of the view's own frame: it lines up with the edges at the origin only.
    painter.drawRect(View::frame(this));
}

QuartzCapJoinWidthView::QuartzCapJoinWidthView(const QRectF &frame, QWidget *parent)
    : QuartzView(frame, parent) {}

void QuartzCapJoinWidthView::setCap(int cap) {
    if (cap == m_cap) return;
    m_cap = cap;
    update();
}

void QuartzCapJoinWidthView::setJoin(int join) {
    if (join == m_join) return;
    m_join = join;
    update();
}

void QuartzCapJoinWidthView::setWidth(qreal width) {
    if (width == m_width) return;
    m_width = width;
    update();
}

void QuartzCapJoinWidthView::drawInContext(QPainter &painter) {
    // Indices into these tables are clamped to 0..2, so a cap of 5 draws square and -1 draws flat.
    static const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    static const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    QPainterPath line;
    line.moveTo(40, 30);
    line.lineTo(280, 30);
    QPainterPath angle;
    angle.moveTo(40, 190);
    angle.lineTo(160, 70);
    angle.lineTo(280, 190);
    QPen pen(Color::whiteColor(), m_width);
    pen.setCapStyle(caps[qBound(0, m_cap, 2)]);
    painter.strokePath(line, pen);
    // The angle path gets a flat cap, so only its join style differs from view to view.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(joins[qBound(0, m_join, 2)]);
    painter.strokePath(angle, pen);
    // From width 4 up, a thin red stroke traces the centre lines over the wide white ones, which
    // makes the cap and join extensions visible.
    if (m_width >= 4) {
        const QPen thin(Color::red(), 2);
        painter.strokePath(line, thin);
        painter.strokePath(angle, thin);
    }
}
