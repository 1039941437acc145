/*
 * A widget that draws one picture, a highlighted picture, or a timed sequence of frames inside its
 * bounds, placed by contentRect's content mode or stretched by caps. Setters store the state and
 * call changed(). paintEvent picks the frame to show, applies the view's transform around its
 * centre and its rounded or plain clip, and draws it. Mouse events pass through it unless user
 * interaction is turned on.
 */
#include "ui/ImageView.h"

#include <QPainterPath>

#include "platform/Animations.h"
#include "platform/Clock.h"
#include "ui/ViewExtensions.h"

QRectF contentRect(ContentMode mode, const QSizeF &size, const QRectF &b) {
    // An empty picture size would divide by zero below, so the bounds are returned.
    if (size.isEmpty()) return b;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // Example: a 100 x 50 picture in 200 x 200 bounds gives sx 2 and sy 4; fit takes 2
            // (200 x 100, y 50 to 150) and fill takes 4 (400 x 200, x -100 to 300), each centred.
            const qreal sx = b.width() / size.width(), sy = b.height() / size.height();
            const qreal s =
                mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            QRectF r(0, 0, size.width() * s, size.height() * s);
            r.moveCenter(b.center());
            return r;
        }
        default:
            break;
    }
    // The remaining modes keep the natural size, centred first and then pushed to the named edge
    // or corner; any mode not listed stays centred.
    QRectF r(QPointF(0, 0), size);
    r.moveCenter(b.center());
    switch (mode) {
        case ContentMode::Top:
            r.moveTop(b.top());
            break;
        case ContentMode::Bottom:
            r.moveBottom(b.bottom());
            break;
        case ContentMode::Left:
            r.moveLeft(b.left());
            break;
        case ContentMode::Right:
            r.moveRight(b.right());
            break;
        case ContentMode::TopLeft:
            r.moveTopLeft(b.topLeft());
            break;
        case ContentMode::TopRight:
            r.moveTopRight(b.topRight());
            break;
        case ContentMode::BottomLeft:
            r.moveBottomLeft(b.bottomLeft());
            break;
        case ContentMode::BottomRight:
            r.moveBottomRight(b.bottomRight());
            break;
        default:
            break;
    }
    return r;
}

ImageView::ImageView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ImageView::ImageView(const QPixmap &image, QWidget *parent) : ImageView(parent) {
    m_image.image = image;
    if (!image.isNull()) resize(pointSize(image).toSize());
}

void ImageView::setImage(const QPixmap &image) { setImage(StretchableImage{image, 0, 0}); }

void ImageView::setImage(const StretchableImage &image) {
    // Rows refilled as a list scrolls set the same picture again: nothing to repaint.
    if (image.image.cacheKey() == m_image.image.cacheKey() && image.leftCapWidth == m_image.leftCapWidth &&
        image.topCapHeight == m_image.topCapHeight)
        return;
    m_image = image;
    changed();
}

void ImageView::setHighlightedImage(const QPixmap &image) {
    m_highlightedImage.image = image;
    changed();
}

void ImageView::setHighlighted(bool on) {
    m_highlighted = on;
    changed();
}

void ImageView::setContentMode(ContentMode mode) {
    m_mode = mode;
    changed();
}

void ImageView::setUserInteractionEnabled(bool on) {
    m_interaction = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void ImageView::setClipsToBounds(bool on) {
    m_clips = on;
    changed();
}

void ImageView::setBackgroundColor(const QColor &color) { View::setBackgroundColor(this, color); }

void ImageView::setAnimationImages(const QList<QPixmap> &images) { m_animationImages = images; }

void ImageView::startAnimating() {
    if (m_animationImages.isEmpty()) return;
    // Stopping first drops any timer context left from an earlier run.
    stopAnimating();
    m_animating = true;
    m_frame = 0;
    changed();
    // With animations off, only the first frame is shown and no timer runs.
    if (!Animations::enabled()) return;
    // With no duration set, frames run at 30 a second: 6 frames give 0.2 s, 1/30 s each.
    const double duration =
        m_animationDuration > 0 ? m_animationDuration : m_animationImages.size() / 30.0;
    const double perFrame = duration / m_animationImages.size();
    m_animationContext = new QObject(this);
    // Frame 0 is already shown, so the count starts at 1; with 6 frames and a repeat count of 2 it
    // stops once 12 frames have been shown, while a zero repeat count loops until stopped.
    auto shown = std::make_shared<int>(1);
    Timer::scheduled(perFrame, true, m_animationContext, [this, shown] {
        const int total = int(m_animationImages.size());
        if (m_repeatCount > 0 && *shown >= total * m_repeatCount) {
            stopAnimating();
            return;
        }
        m_frame = (*shown)++ % total;
        changed();
    });
}

void ImageView::stopAnimating() {
    m_animating = false;
    m_frame = -1;
    delete m_animationContext;
    m_animationContext = nullptr;
    changed();
}

void ImageView::sizeToFit() {
    const QPixmap &image =
        m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage.image : m_image.image;
    if (!image.isNull()) resize(pointSize(image).toSize());
}

QSize ImageView::sizeHint() const {
    return m_image.isNull() ? QSize(0, 0) : pointSize(m_image.image).toSize();
}

void ImageView::paintEvent(QPaintEvent *) {
    const StretchableImage *shown = &m_image;
    StretchableImage frame;
    // An animation frame wins over the highlighted picture, which wins over the plain one.
    if (m_animating && m_frame >= 0 && m_frame < m_animationImages.size()) {
        frame.image = m_animationImages[m_frame];
        shown = &frame;
    } else if (m_highlighted && !m_highlightedImage.isNull()) {
        shown = &m_highlightedImage;
    }
    if (shown->isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform t = View::transform(this);
    // The view transform is applied about the widget's centre, not its origin.
    if (!t.isIdentity()) {
        p.translate(width() / 2.0, height() / 2.0);
        p.setTransform(t, true);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    const qreal radius = View::cornerRadius(this);
    // A corner radius clips to the rounded shape and takes precedence over clipsToBounds.
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        p.setClipPath(clip);
    } else if (m_clips) {
        p.setClipRect(rect());
    }
    // Stretchable pictures fill the whole bounds and ignore the content mode.
    if (shown->isStretchable()) {
        drawStretchable(p, QRectF(rect()), *shown);
        return;
    }
    const QRectF target = contentRect(m_mode, pointSize(shown->image), QRectF(rect()));
    p.drawPixmap(target, shown->image, QRectF(shown->image.rect()));
}
