#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include "ui/Label.h"

class TableViewCell;

// The drawn layer of an order card row. It is as wide as the screen and lines up with it whatever
// inset the table gives the row, so the card's parts keep their places: the white card runs from
// x 10 to x 310 over the row's full height. One painter draws the card, its thin lines and the
// status badge's colour, instead of a widget each.
class OrderCardLayer : public QWidget {
    Q_OBJECT
public:
    explicit OrderCardLayer(TableViewCell *cell);

    // Lines on the card's left, bottom and right edges.
    void setFramed(bool on);
    bool isFramed() const { return m_framed; }
    // A line along the card's bottom edge, from x 10.5 to x 310.5; invalid for none.
    void setBottomLine(const QColor &color);
    // The badge's colour under its transparent label.
    void setBadge(const QRectF &rect, const QColor &color);
    QColor badgeColor() const { return m_badgeColor; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    TableViewCell *m_cell;
    bool m_framed = false;
    QColor m_bottomLine;
    QRectF m_badge;
    QColor m_badgeColor;
};

// The order cells' label: one style of text on the given background.
Label *makeOrderLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
                      TextAlignment alignment, const QColor &background);

// A row of an order card: no grouped background, no selection look, a clear background; its
// painting is left to its card layer.
void prepareOrderCardCell(TableViewCell *cell);
