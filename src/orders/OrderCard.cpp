/*
 * Draws an order card behind a table row with one screen-wide child widget. The widget watches its
 * row's move and resize events to keep its geometry. setFramed and setBadge skip the repaint when
 * nothing changes. The helpers make the order labels and give a row an empty background view, no
 * selection look and a clear background, so only the layer shows.
 */
#include "orders/OrderCard.h"

#include <QEvent>
#include <QPainter>

#include "ui/Color.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"

namespace {
constexpr int kScreenWidth = 320;
const QColor kFrameGrey(239, 239, 239);
}  // namespace

OrderCardLayer::OrderCardLayer(TableViewCell *cell) : QWidget(cell), m_cell(cell) {
    setObjectName(QStringLiteral("orderCardLayer"));
    // The filter is installed before the first follow(), so every later move or resize keeps the
    // layer aligned.
    cell->installEventFilter(this);
    follow();
    show();
}

void OrderCardLayer::setFramed(bool on) {
    if (m_framed == on) return;
    m_framed = on;
    update();
}

void OrderCardLayer::setBottomLine(const QColor &color) {
    m_bottomLine = color;
    update();
}

void OrderCardLayer::setBadge(const QRectF &rect, const QColor &color) {
    if (m_badge == rect && m_badgeColor == color) return;
    m_badge = rect;
    m_badgeColor = color;
    update();
}

void OrderCardLayer::follow() {
    // The row's own x is the table's inset: the layer starts that far to its left, at the screen's edge.
    const QRect target(-m_cell->x(), 0, kScreenWidth, m_cell->height());
    if (geometry() != target) setGeometry(target);
}

bool OrderCardLayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_cell && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) follow();
    // Returns false so the row still handles its own move and resize.
    return false;
}

void OrderCardLayer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const qreal h = height();
    painter.fillRect(QRectF(10, 0, 300, h), Color::whiteColor());
    // The badge is painted after the white card and before the lines, and only when both its
    // colour and its rect are set.
    if (m_badgeColor.isValid() && !m_badge.isEmpty()) painter.fillRect(m_badge, m_badgeColor);
    // With nothing to stroke, the antialiasing and pens are skipped.
    if (!m_bottomLine.isValid() && !m_framed) return;
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_bottomLine.isValid()) {
        painter.setPen(QPen(m_bottomLine, 1));
        painter.drawLine(QPointF(10.5, h - 0.5), QPointF(310.5, h - 0.5));
    }
    if (m_framed) {
        painter.setPen(QPen(kFrameGrey, 1));
        // Half a point in, so the bottom line lies inside the row.
        painter.drawPolyline(
            QPolygonF({QPointF(10.5, 0), QPointF(10.5, h - 0.5), QPointF(309.5, h - 0.5), QPointF(309.5, 0)}));
    }
}

Label *makeOrderLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
                      TextAlignment alignment, const QColor &background) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(background);
    label->show();
    return label;
}

void prepareOrderCardCell(TableViewCell *cell) {
    cell->setBackgroundView(new QWidget);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Color::clear());
}
