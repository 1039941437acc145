/*
 * Holds a page count and a current page, clamped so the current page stays in 0..pages-1, or at 0
 * when there are no pages. paintEvent draws a centred row of dots, using the dot images when they
 * are set and filled circles otherwise. A release inside the control that ends tracking steps one
 * page toward the tapped half and sends ValueChanged.
 */
#include "ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal kDot = 7;
constexpr qreal kSpacing = 9;
}  // namespace

PageControl::PageControl(QWidget *parent) : Control(parent) {}

void PageControl::setNumberOfPages(int pages) {
    m_pages = std::max(0, pages);
    // Keeps the current page valid when the count shrinks: with 5 pages and page 4, setting 3
    // pages makes it page 2.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    update();
}

void PageControl::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool on) {
    m_hidesForSinglePage = on;
    updateVisibility();
}

void PageControl::updateVisibility() {
    // With the option on, a count of 0 or 1 hides the control.
    if (m_hidesForSinglePage) setVisible(m_pages > 1);
}

void PageControl::setPageIndicatorTintColor(const QColor &color) {
    m_color = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color) {
    m_currentColor = color;
    update();
}

void PageControl::setDotImages(const QPixmap &normal, const QPixmap &current) {
    m_dot = normal;
    m_currentDot = current;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const {
    // The width is dots plus the gaps between them: 3 pages give 3*7 + 2*9 = 39. The height is a
    // fixed 36.
    return QSizeF(pages > 0 ? pages * kDot + (pages - 1) * kSpacing : 0, 36);
}

void PageControl::paintEvent(QPaintEvent *) {
    if (m_pages <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal total = sizeForNumberOfPages(m_pages).width();
    qreal x = (width() - total) / 2;
    const qreal y = height() / 2.0;
    for (int i = 0; i < m_pages; ++i) {
        const QRectF dot(x, y - kDot / 2, kDot, kDot);
        const QPixmap &image = i == m_current ? m_currentDot : m_dot;
        if (!image.isNull()) {
            // An image is drawn at its device-independent size, centred on the 7-point dot slot,
            // so larger images overflow the slot evenly.
            QRectF r(QPointF(), image.deviceIndependentSize());
            r.moveCenter(dot.center());
            p.drawPixmap(r, image, QRectF(image.rect()));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(i == m_current ? m_currentColor : m_color);
            p.drawEllipse(dot);
        }
        x += kDot + kSpacing;
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent *event) {
    // Read before Control's handler processes the release.
    const bool wasTracking = isTracking();
    Control::mouseReleaseEvent(event);
    if (!wasTracking || !isEnabled() || !rect().contains(event->position().toPoint())) return;
    // The side is the control's half, not the current dot's. On a 200-wide control a tap at x=80
    // goes back one page.
    const int next = event->position().x() < width() / 2.0 ? m_current - 1 : m_current + 1;
    // A step past either end is ignored and sends no ValueChanged.
    if (next < 0 || next >= m_pages) return;
    m_current = next;
    update();
    sendActionsForControlEvents(ControlEvent::ValueChanged,
                                TouchEvent{event->globalPosition(), 1, true});
}
