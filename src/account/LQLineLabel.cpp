#include "account/LQLineLabel.h"

#include <QFontMetricsF>
#include <QPainter>

qreal LQLineLabel::struckWidth() const {
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
    qreal measured = std::min<qreal>(metrics.horizontalAdvance(shown), width());
    if (m_lineWidth > 0 && m_lineWidth < measured) measured = m_lineWidth;
    return measured;
}

void LQLineLabel::paintEvent(QPaintEvent *event) {
    Label::paintEvent(event);
    if (!m_lineColor.isValid()) m_lineColor = textColor();
    const qreal length = struckWidth();
    if (length <= 0) return;
    QPainter painter(this);
    painter.setPen(QPen(m_lineColor, 1));
    // The text is left-aligned in these price labels, so the line starts at the left edge.
    const qreal y = height() / 2.0;
    painter.drawLine(QLineF(0, y, length, y));
}
