/*
 * Paints the indented name label one fixed-height line at a time, and builds the product page's
 * two detail cells. The image cell makes its name and title labels with a clear background, a bold
 * 13-point font and an empty frame for the cell's user to place. The head cell's constructor makes
 * nothing, so its public pointers stay null until its user sets them.
 */
#include "products/ProductDetailCells.h"

#include <QPainter>
#include <QTextLayout>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

void LQIndentedNameLabel::paintEvent(QPaintEvent *) {
    // The base label's painting is never called, so only the laid-out text is drawn.
    if (text().isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(textColor());
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal lineHeight = TextMeasure::lineHeight(font());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

LanQi_ProductDetailImageTableCell::LanQi_ProductDetailImageTableCell(const QString &reuseIdentifier,
                                                                     QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_name = new LQIndentedNameLabel(contentView());
    m_title = new Label(contentView());
    for (Label **label : {&m_name, &m_title}) {
        View::setFrame(*label, QRectF());
        (*label)->setBackgroundColor(Color::clear());
        (*label)->setFont(Fonts::boldSystem(13));
    }
}

LanQi_ProductDetailImageHeadTableCell::LanQi_ProductDetailImageHeadTableCell(
    const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}
