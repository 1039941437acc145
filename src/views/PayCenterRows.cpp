/*
 * Builds the pay centre's address row and payment row, plus the helpers both rows and their table
 * use. paintCard draws the open-topped card outline that each row paints over its base cell,
 * makeLabel makes click-through Helvetica labels, and prepareStyleCell sets a row's selection
 * look. The address row builds its widgets once in initUI, and updateUI recomputes every frame and
 * its own height from the text now in its blocks. measureAddressRow fills a hidden copy of that
 * row so the table can read a row height before any row is shown.
 */
#include "views/PayCenterRows.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Labels.h"

namespace PayCenterRows {

void paintCard(QWidget *cell, qreal bottom) {
    QPainter painter(cell);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(cell->rect(), Color::whiteColor());
    painter.setPen(QPen(Color::rgb(236, 236, 236), 1));
    // The path starts at the top-left and ends at the top-right without closing, so no top edge is
    // drawn. The .5 offsets centre the 1-pixel pen on pixel rows and columns, and the card spans x
    // 10 to 310 whatever the cell's width.
    QPainterPath path(QPointF(10.5, 0));
    path.lineTo(10.5, bottom);
    path.lineTo(309.5, bottom);
    path.lineTo(309.5, 0);
    painter.drawPath(path);
}

Label *makeLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), points));
    label->setTextColor(color);
    // Presses pass through the label to the cell underneath, so the row still sees the touch.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void prepareStyleCell(TableViewCell *cell, bool headerRow, qreal rowHeight) {
    if (headerRow) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return;
    }
    // The highlight is a fixed 320 wide, the row width used throughout this file, so rowHeight
    // must be the row's real height for it to cover the row.
    auto *selected = new QWidget;
    View::setFrame(selected, QRectF(0, 0, 320, rowHeight));
    View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
    selected->setAutoFillBackground(true);
    cell->setSelectedBackgroundView(selected);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Gray);
}

qreal measureAddressRow(QPointer<LanQiPayCenterAddressCell> &measure, QWidget *owner,
                        const std::function<void(LanQiPayCenterAddressCell *)> &fill) {
    // The measuring row is made once and parented to owner, so it goes away with owner, and it is
    // hidden so it is never drawn. If it is deleted, the QPointer turns null and the next call
    // makes a new one.
    if (!measure) {
        measure = new LanQiPayCenterAddressCell;
        measure->setParent(owner);
        measure->hide();
    }
    // The height is read straight after fill, so fill has to finish the row's layout (for example
    // by calling updateUI) or the measure is stale.
    fill(measure);
    return measure->height();
}

}  // namespace PayCenterRows

using PayCenterRows::makeLabel;
using PayCenterRows::paintCard;

// ---- Address row

LanQiPayCenterAddressCell::LanQiPayCenterAddressCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    initUI();
}

void LanQiPayCenterAddressCell::initUI() {
    setSelectionStyle(SelectionStyle::None);
    m_backgroundV = new QWidget(this);
    // The card block ignores the mouse, so presses reach this cell's own press and release
    // handlers.
    View::setFrame(m_backgroundV, QRectF(10, 5, 296, 40));
    m_backgroundV->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedBackgroundV = new QWidget(m_backgroundV);
    View::setFrame(m_selectedBackgroundV, m_backgroundV->rect());
    View::setBackgroundColor(m_selectedBackgroundV, Color::rgb(245, 245, 245));
    m_selectedBackgroundV->hide();
    m_indicator = new ImageView(Extend::noCacheImageNamed(QStringLiteral("DisclosureIndicator.png")), m_backgroundV);
    const QSizeF size = pointSize(m_indicator->image());
    // Centres the arrow at x 284, in the middle of the 40-high block, using the image's point
    // size.
    View::setFrame(m_indicator, QRectF(284 - size.width() / 2, 20 - size.height() / 2, size.width(), size.height()));
    auto make = [this](const QRectF &frame, const QColor &color) {
        auto *block = new TextBlock(frame, m_backgroundV);
        block->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
        block->setTextColor(color);
        block->setTextAlignment(TextAlignment::Left);
        return block;
    };
    m_title = make(QRectF(), Color::rgb(51, 51, 51));
    m_receiver = make(QRectF(), Color::black());
    m_address = make(QRectF(10, 0, 259, 0), Color::black());
    m_mobile = make(QRectF(10, 0, 259, 0), Color::black());
    // 40 is the height of a row with no text; updateUI grows it from there.
    View::setFrame(this, QRectF(0, 0, 320, 40));
}

// Blocks that hold text add their height; past 30 points 25 of it are given back.
void LanQiPayCenterAddressCell::updateUI() {
    qreal extra = 0;
    View::setFrame(m_receiver, QRectF());
    m_receiver->hide();
    const bool hasAddress = !m_address->text().isEmpty();
    // The frame is reset on each call, so an empty address keeps height 0 and bottom 3, and the
    // mobile line then starts at y 6.
    View::setFrame(m_address, QRectF(10, 3, 259, 0));
    if (hasAddress) {
        m_address->adjustSize();
        extra = LSAdditional::height(m_address) + 3;
    }
    const bool hasMobile = !m_mobile->text().isEmpty();
    View::setFrame(m_mobile, QRectF(10, LSAdditional::bottom(m_address) + 3, 259, 0));
    if (hasMobile) {
        m_mobile->adjustSize();
        extra += LSAdditional::height(m_mobile);
    }
    m_address->setVisible(hasAddress);
    m_mobile->setVisible(hasMobile);
    // For example, a 32-high address and a 16-high mobile give 32 + 3 + 16 = 51; that is over 30,
    // so 25 is taken off for 26, and the height is 66. A mobile line alone gives 16, so the height
    // is 56.
    if (extra > 30) extra -= 25;
    const qreal height = extra + 40;
    View::setFrame(m_backgroundV, QRectF(10, 5, 296, height));
    const QSizeF arrow = View::frame(m_indicator).size();
    // The arrow is centred again on the new block height.
    View::setFrame(m_indicator, QRectF(284 - arrow.width() / 2, height / 2 - arrow.height() / 2, arrow.width(), arrow.height()));
    const QRectF frame = View::frame(this);
    // Only the size changes; the table keeps control of the row's position.
    View::setFrame(this, QRectF(frame.x(), frame.y(), 320, height));
    View::setFrame(m_selectedBackgroundV, m_backgroundV->rect());
}

// Selected exactly while a finger is on the row.
void LanQiPayCenterAddressCell::mousePressEvent(QMouseEvent *event) {
    TableViewCell::mousePressEvent(event);
    // The row selects without animation on press and clears on release.
    setSelected(true, false);
}

void LanQiPayCenterAddressCell::mouseReleaseEvent(QMouseEvent *event) {
    TableViewCell::mouseReleaseEvent(event);
    setSelected(false, false);
}

void LanQiPayCenterAddressCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    // The outline is drawn after the base paint so it lies on top; the half pixel keeps the bottom
    // line inside the row.
    paintCard(this, height() - 0.5);
}

// ---- Payment row

LanQiPayStyleCell::LanQiPayStyleCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_logo = new ImageView(this);
    View::setFrame(m_logo, QRectF(20, 12, 33, 33));
    m_logo->setContentMode(ContentMode::ScaleAspectFit);
    m_label = makeLabel(this, QRectF(60, 18, 208, 21), 14, Color::black());
    m_check = new ImageView(Bundle::imageNamed(QStringLiteral("CheckBox")), this);
    View::setFrame(m_check, QRectF(274, 18, 22, 22));
}

void LanQiPayStyleCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    // Rows no taller than 1 skip the outline.
    if (height() > 1) paintCard(this, height() - 0.5);
}
