/*
 * Builds the form row. The constructor makes a grey 14-point title label and a borderless text
 * field inside the content view, then lays them out once. layoutSubviews puts the title in a
 * 74-point column at x 12 and the field either in the frame a form set or in the space from x 100
 * to 10 points short of the right edge. paintEvent draws a light strip and a divider behind the
 * title column, clipped to the group outline.
 */
#include "views/LQLableAndTextFieldCell.h"

#include <QPainter>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/GroupOutline.h"
#include "ui/Label.h"
#include "ui/TextField.h"

LQLableAndTextFieldCell::LQLableAndTextFieldCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    View::setFrame(this, QRectF(0, 0, 320, kHeight));
    m_titleLable = new Label(contentView());
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_titleLable->setFont(Fonts::system(14));
    m_titleLable->setTextColor(QColor(102, 102, 102));
    m_titleLable->setTextAlignment(TextAlignment::Left);
    m_titleLable->show();
    m_contentTextField = new TextField(contentView());
    m_contentTextField->setObjectName(QStringLiteral("contentTextField"));
    m_contentTextField->setFont(Fonts::system(14));
    m_contentTextField->setBorderStyle(TextBorderStyle::None);
    m_contentTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
    m_contentTextField->show();
    // Runs once at the default 320 x 45 frame, so both children have frames before any table
    // resizes the row.
    layoutSubviews();
}

void LQLableAndTextFieldCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
}

void LQLableAndTextFieldCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Skips placement while the title label is not yet built; the content field is created just
    // after it.
    if (!m_titleLable) return;
    const qreal h = height();
    View::setFrame(m_titleLable, QRectF(12, 0, 74, h));
    // Example: with no frame set, a 320-wide row puts the field at x 100 with width 210, ending at
    // 310.
    View::setFrame(m_contentTextField, m_contentFieldFrame.value_or(QRectF(100, 0, width() - 110, h)));
}

void LQLableAndTextFieldCell::setContentFieldFrame(std::optional<QRectF> frame) {
    m_contentFieldFrame = frame;
    layoutSubviews();
}

void LQLableAndTextFieldCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside a group the strip keeps to the rounded outline and leaves its border showing.
    painter.setClipPath(GroupOutline::of(this));
    // The strip and divider use the fixed 45-point row height, not the current height, and cover x
    // 0 to 90.
    painter.fillRect(QRectF(0, 0, 89, 45), QColor(252, 252, 252));
    painter.setPen(QPen(QColor(238, 238, 238), 1));
    painter.drawLine(QPointF(90, 0), QPointF(90, 45));
    // The border is painted last so the strip fill does not cover it.
    GroupOutline::paintBorder(painter, this);
}
