/*
 * Draws a 12-point shade over the foot of a scroll view, placed in the view's parent from the
 * view's geometry. Each didScroll of the view runs refresh, which shows the shade only while
 * content lies below the visible area.
 */
#include "checkout/MoreBelowShade.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/ScrollView.h"

MoreBelowShade::MoreBelowShade(ScrollView *list, QWidget *parent) : QWidget(parent), m_list(list) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect frame = list->geometry();
    setGeometry(frame.x(), frame.bottom() + 1 - kHeight, frame.width(), kHeight);
    hide();
    connect(list, &ScrollView::didScroll, this, [this] { refresh(); });
}

void MoreBelowShade::refresh() {
    if (!m_list) return;
    // Content left below the viewport. Example: content 500, inset 0, offset 200 and height 280
    // give 20, so the shade shows; at 1 or less it hides.
    const qreal below = m_list->contentSize().height() + m_list->contentInset().bottom() -
                        m_list->contentOffset().y() - m_list->height();
    setVisible(below > 1);
    raise();
}

void MoreBelowShade::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 34));
    painter.fillRect(rect(), shade);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(214, 214, 214));
}
