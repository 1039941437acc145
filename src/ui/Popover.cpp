/*
 * Shows a bubble widget that covers its host window and draws a dark rounded body with an arrow
 * pointing at a point, holding an optional content widget. showAtPoint picks the host, maps the
 * point, sizes the bubble from the content and title, chooses which way the arrow points and
 * records the popover in a list of shown ones. dismiss removes it from that list, hides it, tells
 * the delegate and then schedules its deletion. A press anywhere outside the bubble calls dismiss.
 */
#include "ui/Popover.h"

#include <QMouseEvent>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>

#include "platform/Fonts.h"
#include "ui/ViewController.h"

namespace {
// A function-local static list of QPointers, so a popover destroyed without being dismissed reads
// as null instead of dangling.
QList<QPointer<Popover>> &shownPopovers() {
    static QList<QPointer<Popover>> popovers;
    return popovers;
}
constexpr int Arrow = 10;
constexpr int Inset = 6;
constexpr int TitleHeight = 30;
// The bubble keeps this far from the window's edges, its shadow included.
constexpr int ScreenMargin = 8;
// A dark ground: the contents mark their chosen row with a near-black bar and white names.
const QColor BubbleTop(72, 74, 80);
const QColor BubbleBottom(48, 50, 56);
}  // namespace

Popover::Popover() { setObjectName("popover"); }

void Popover::showAtPoint(const QPoint &point, QWidget *view, const QString &title, QWidget *content) {
    // Without a view, the popover goes over Window::overlayHost() and point is taken as already in
    // that host's coordinates.
    QWidget *host = view ? view->window() : Window::overlayHost();
    if (!host)
        return;
    setParent(host);
    // Covers the whole host so presses outside the bubble reach mousePressEvent.
    setGeometry(host->rect());
    m_title = title;
    m_content = content;
    m_tip = view ? view->mapTo(host, point) : point;
    // Content with no size yet is sized from its hint; no content gives an empty 120 by 40 bubble.
    const QSize contentSize = content ? (content->size().isEmpty() ? content->sizeHint() : content->size())
                                      : QSize(120, 40);
    const int titleHeight = title.isEmpty() ? 0 : TitleHeight;
    const int w = contentSize.width() + 2 * Inset;
    const int h = contentSize.height() + 2 * Inset + titleHeight;
    // The bubble goes below the point when it fits above the bottom margin, or when the point is
    // in the upper half even if it does not fit.
    m_arrowUp = m_tip.y() + Arrow + h <= height() - ScreenMargin || m_tip.y() < height() / 2;
    // Centred on the point and kept ScreenMargin from both edges; a bubble wider than the window
    // sticks to the left margin.
    const int x = qBound(ScreenMargin, m_tip.x() - w / 2, qMax(ScreenMargin, width() - ScreenMargin - w));
    const int y = m_arrowUp ? m_tip.y() + Arrow : m_tip.y() - Arrow - h;
    m_bubble = QRect(x, y, w, h);
    if (content) {
        content->setParent(this);
        content->setGeometry(x + Inset, y + Inset + titleHeight, contentSize.width(), contentSize.height());
        content->show();
    }
    m_showing = true;
    shownPopovers().append(this);
    QWidget::show();
    raise();
}

void Popover::dismiss(bool) {
    // A second dismiss does nothing, so the delegate and the signal hear of each showing once.
    if (!m_showing)
        return;
    m_showing = false;
    shownPopovers().removeAll(this);
    hide();
    // The delegate may delete the popover; the guard keeps the signal and deleteLater from
    // touching a destroyed object.
    QPointer<Popover> guard = this;
    if (m_delegate)
        m_delegate->popoverViewDidDismiss(this);
    if (guard) {
        emit didDismiss();
        deleteLater();
    }
}

QList<Popover *> Popover::visiblePopovers() {
    QList<Popover *> out;
    // Skips popovers that have been destroyed or dismissed.
    for (const auto &p : shownPopovers())
        if (p && p->isShowing())
            out.append(p);
    return out;
}

void Popover::mousePressEvent(QMouseEvent *event) {
    if (!m_bubble.contains(event->position().toPoint()))
        dismiss(true);
}

void Popover::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_bubble), 6, 6);
    QPainterPath arrow;
    // The arrow's base starts one pixel inside the body so the united path has no gap between
    // them.
    const qreal baseY = m_arrowUp ? m_bubble.top() + 1 : m_bubble.bottom() - 1;
    // The arrow's base stays at least 12 pixels in from the bubble's sides even when the point
    // lies beyond them.
    const qreal tipX = qBound(qreal(m_bubble.left() + 12), qreal(m_tip.x()), qreal(m_bubble.right() - 12));
    arrow.moveTo(tipX - Arrow, baseY);
    arrow.lineTo(tipX, m_tip.y());
    arrow.lineTo(tipX + Arrow, baseY);
    arrow.closeSubpath();
    path = path.united(arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The same outline shifted 2 pixels down and drawn faintly black is the shadow.
    p.drawPath(path.translated(0, 2));
    QLinearGradient ground(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    ground.setColorAt(0, BubbleTop);
    ground.setColorAt(1, BubbleBottom);
    p.setPen(QPen(QColor(20, 20, 24), 1));
    p.setBrush(ground);
    p.drawPath(path);
    if (!m_title.isEmpty()) {
        const QRect titleRect(m_bubble.x() + Inset, m_bubble.y() + Inset, m_bubble.width() - 2 * Inset, TitleHeight);
        p.setPen(Qt::white);
        p.setFont(Fonts::boldSystem(15));
        p.drawText(titleRect, Qt::AlignCenter, m_title);
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(titleRect.bottomLeft(), titleRect.bottomRight());
    }
}
