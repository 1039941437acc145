/*
 * Builds several table cells and a rounded background view out of fixed frames and child views.
 * Most cells create their labels, buttons, switches and images in a setup step and lay them out
 * from the cell's width, height and a side margin. LQCheckBoxTableCell and LQImageAndCheckBoxCell
 * each extend the setup of the cell they derive from, with resetLabelsFrame as a layout hook
 * called once the children exist. The button and switch cells report taps to a delegate with their
 * index path. The grouped background view rounds the chosen corners with a mask built from one
 * path, and the same path is used to fill its colour.
 */
#include "views/FormCells.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

#include "foundation/YKStringUtility.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Controls.h"
#include "views/Labels.h"

// ---- LanQiDoubleTextViewCell

LanQiDoubleTextViewCell::LanQiDoubleTextViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    // Builds the card at construction; this cell has no separate setUp step.
    initUI();
}

void LanQiDoubleTextViewCell::initUI() {
    setBackgroundColor(Color::clear());  // the card is drawn inset; its edges stay clear
    m_backgroundV = new QWidget(this);
    // The card spans x 10 to 310 on a 40-point row, and paintEvent draws its white face and border
    // lines to match.
    View::setFrame(m_backgroundV, QRectF(10, 0, 300, 40));
    View::setBackgroundColor(m_backgroundV, Color::clear());

    // Grey overlay that stands for the selected look; setSelected shows and hides it.
    m_selectedBackgroundV = new QWidget(m_backgroundV);
    View::setFrame(m_selectedBackgroundV, QRectF(0, 0, 300, 40));
    View::setBackgroundColor(m_selectedBackgroundV, LQBaseTableViewCell::selectedGrey());
    m_selectedBackgroundV->setAutoFillBackground(true);
    m_selectedBackgroundV->hide();

    const QPixmap arrowImage = Extend::noCacheImageNamed(QStringLiteral("DisclosureIndicator.png"));
    const QSizeF arrowSize = pointSize(arrowImage);
    auto *arrow = new ImageView(arrowImage, m_backgroundV);
    // Centres the disclosure arrow on the point (284, 20) whatever the image size. For example, an
    // 8 by 13 image gets the frame (280, 13.5, 8, 13).
    View::setFrame(arrow, QRectF(284 - arrowSize.width() / 2, 20 - arrowSize.height() / 2, arrowSize.width(),
                                 arrowSize.height()));
    View::setTag(arrow, kArrowTag);

    // The two text blocks overlap: the left one spans 10 to 270 and the right one 70 to 260 with
    // right-aligned text, so short texts sit at either end of one line.
    m_left = new TextBlock(QRectF(10, 12, 260, 20), m_backgroundV);
    m_left->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
    m_left->setTextColor(Color::black());
    m_right = new TextBlock(QRectF(70, 12, 190, 20), m_backgroundV);
    m_right->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
    m_right->setTextColor(Color::black());
    m_right->setTextAlignment(TextAlignment::Right);
    for (QWidget *w : {static_cast<QWidget *>(arrow), static_cast<QWidget *>(m_left), static_cast<QWidget *>(m_right)}) {
        // The children let mouse events through, so presses reach the cell's own handlers.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->show();
    }
    m_backgroundV->show();
    // With the table's selection look turned off, only the grey overlay shows selection.
    setSelectionStyle(SelectionStyle::None);
}

void LanQiDoubleTextViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    m_selectedBackgroundV->setVisible(selected);
}

void LanQiDoubleTextViewCell::mousePressEvent(QMouseEvent *event) {
    // Highlights at once, then ignores the event so Qt passes it on to the parent widget.
    setSelected(true, false);
    event->ignore();
}

void LanQiDoubleTextViewCell::mouseReleaseEvent(QMouseEvent *event) {
    // The highlight lasts only while the mouse is pressed; release clears it and also passes the
    // event on.
    setSelected(false, false);
    event->ignore();
}

void LanQiDoubleTextViewCell::adjustCellSize() {
    m_right->adjustSize();
    // Height follows the right text: the fitted height plus 22, but never less than 44. A 40-point
    // text gives 62. The width is kept and the origin moves to (0, 0).
    View::setFrame(this, QRectF(0, 0, width(), qMax<qreal>(44, View::frame(m_right).height() + 22)));
}

void LanQiDoubleTextViewCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White inside the card only: the page shows at the row's edges.
    painter.fillRect(QRectF(10, 0, 300, height()), Color::whiteColor());
    painter.setPen(QPen(LQBaseTableViewCell::borderGrey(), 1));
    const qreal h = height();
    QPainterPath path;
    path.moveTo(10.5, 0);
    path.lineTo(10.5, h - 0.5);
    path.lineTo(309.5, h - 0.5);
    path.lineTo(309.5, 0);
    painter.drawPath(path);
}

// ---- LQDoubleTextTableViewCell

LQDoubleTextTableViewCell::LQDoubleTextTableViewCell(const QString &reuseIdentifier, const QRectF &cellFrame,
                                                     int tableViewStyle, QWidget *parent)
    : LQBaseTableViewCell(Style::Default, reuseIdentifier, parent), m_tableViewStyle(tableViewStyle) {
    View::setFrame(this, cellFrame);
    // Style 1 is the framed, inset card with a 20-point margin and a clear background. Any other
    // value gets a 10-point margin.
    m_horizonMarginWidth = tableViewStyle == 1 ? 20 : 10;
    if (tableViewStyle == 1) setBackgroundColor(Color::clear());  // the framed card is inset
}

// The labels are built after the base setUp, from the frame the constructor set.
void LQDoubleTextTableViewCell::setUp() {
    LQBaseTableViewCell::setUp();
    createCellDefaultUI();
}

void LQDoubleTextTableViewCell::createCellDefaultUI() {
    createTitleLabel();
    createSubTitleLabel();
    setSelectionStyle(SelectionStyle::None);
}

void LQDoubleTextTableViewCell::createTitleLabel() {
    const qreal m = m_horizonMarginWidth, w = width(), h = height();
    m_titleLabel = new Label(this);
    // The title starts at the margin, takes half the width, and leaves 10 points above and below.
    View::setFrame(m_titleLabel, QRectF(m, 10, w / 2, h - 20));
    m_titleLabel->setTextColor(Color::black());
    m_titleLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    m_titleLabel->setTextAlignment(TextAlignment::Left);
    m_titleLabel->show();
}

void LQDoubleTextTableViewCell::createSubTitleLabel() {
    const qreal m = m_horizonMarginWidth, w = width(), h = height();
    const QRectF title = View::frame(m_titleLabel);
    m_subTitleLabel = new Label(this);
    // The subtitle starts 5 points past the title and ends at the width minus the margin. With
    // width 320 and margin 10, the title spans 10 to 170 and the subtitle 175 to 310.
    View::setFrame(m_subTitleLabel,
                   QRectF(title.x() + title.width() + 5, 10, w - 2 * m - 5 - title.width(), h - 20));
    m_subTitleLabel->setTextColor(Color::black());
    m_subTitleLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    m_subTitleLabel->setTextAlignment(TextAlignment::Right);
    m_subTitleLabel->show();
}

void LQDoubleTextTableViewCell::paintEvent(QPaintEvent *event) {
    LQBaseTableViewCell::paintEvent(event);
    QPainter painter(this);
    // Style 1 draws the framed-card border, and any other value draws the second border style.
    if (m_tableViewStyle == 1)
        drawCellBorderLineStyleOne(painter);
    else
        drawCellBorderLineStyleTwo(painter);
}

// ---- LQLableCell

LQLableCell::LQLableCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    createTitleLableIfNo();
}

void LQLableCell::createTitleLableIfNo() {
    // Returning early when the label exists means a second call adds no second label.
    if (m_titleLable) return;
    m_titleLable = new Label(this);
    View::setFrame(m_titleLable, QRectF(22, 11, 60, 20));
    m_titleLable->setTextColor(Color::black());
    m_titleLable->setFont(Fonts::boldSystem(14));
    m_titleLable->setTextAlignment(TextAlignment::Left);
    m_titleLable->show();
}

// ---- LQLargeButtonCell

LQLargeButtonCell::LQLargeButtonCell(const QString &reuseIdentifier, const QString &buttonImageName,
                                     const QString &buttonText, const std::optional<IndexPath> &cellIndexPath,
                                     QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent), m_cellIndexPath(cellIndexPath) {
    // A blank or whitespace-only name falls back to ButtonRedLarge.png.
    const QString imageName = YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(buttonImageName)
                                  ? QStringLiteral("ButtonRedLarge.png")
                                  : buttonImageName;
    setSelectionStyle(SelectionStyle::None);
    // The cell is fixed at 320 by 64, so the 44-point button lands at y 10 and spans x 10 to 310.
    View::setFrame(this, QRectF(0, 0, 320, 64));
    const qreal w = width(), h = height();
    m_cellButton = new Button(this);
    View::setFrame(m_cellButton, QRectF(10, (h - 44) / 2, w - 20, 44));
    // stretchableImage with 22 and 0 is what lets the fixed image fill the 300-point button.
    m_cellButton->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(imageName), 22, 0));
    m_cellButton->setTitle(buttonText);
    m_cellButton->titleLabel()->setFont(Fonts::boldSystem(18));
    m_cellButton->addTarget(this, ControlEvent::TouchUpInside,
                            [this](Control *sender, const TouchEvent &) { btn_clicked(static_cast<Button *>(sender)); });
    m_cellButton->show();
}

void LQLargeButtonCell::btn_clicked(Button *) {
    // Passes the stored index path, which may be empty, to the delegate. With no delegate the tap
    // is dropped.
    if (auto *delegate = m_delegate.get()) delegate->largeButtonClickedWitnIndexPath(m_cellIndexPath);
}

// ---- LQImageBackgroundTableCell

LQImageBackgroundTableCell::LQImageBackgroundTableCell(const QString &reuseIdentifier, const QRectF &cellFrame,
                                                       QWidget *parent)
    : LQBaseTableViewCell(Style::Default, reuseIdentifier, parent), m_cellFrame(cellFrame) {}

void LQImageBackgroundTableCell::setUp() {
    LQBaseTableViewCell::setUp();
    // The background image view gets the frame passed at construction, in the cell's own
    // coordinates.
    createCellUIWithCellFrame(m_cellFrame);
}

void LQImageBackgroundTableCell::createCellUIWithCellFrame(const QRectF &frame) {
    createBackgroundImageViewWithFrame(frame);
}

void LQImageBackgroundTableCell::createBackgroundImageViewWithFrame(const QRectF &frame) {
    // No image is set here; only the empty view is placed.
    m_backgroundImageView = new ImageView(this);
    View::setFrame(m_backgroundImageView, frame);
    m_backgroundImageView->show();
}

// ---- LQSwitchTableViewCell

void LQSwitchTableViewCell::createCellDefaultUI() {
    // Builds a wrapping title and a switch, with the cell's own selection look turned off.
    createTitleLabel();
    createCustomSwitch();
    setSelectionStyle(SelectionStyle::None);
}

void LQSwitchTableViewCell::createTitleLabel() {
    const qreal m = m_horizonMarginWidth, h = height();
    m_titleLabel = new Label(this);
    // The title ends at x 251 whatever the margin, so margin 10 gives a width of 241. It is set to
    // wrap by word.
    View::setFrame(m_titleLabel, QRectF(m, 10, 251 - m, h - 20));
    m_titleLabel->setTextColor(Color::black());
    m_titleLabel->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    m_titleLabel->setTextAlignment(TextAlignment::Left);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_titleLabel->show();
}

void LQSwitchTableViewCell::createCustomSwitch() {
    // The switch sits at a fixed (238, 11), 60 by 35, regardless of the margin or width.
    m_customSwitch = new LQCustomSwitch(QRectF(238, 11, 60, 35), this);
    m_customSwitch->addTarget(this, ControlEvent::ValueChanged,
                              [this](Control *sender, const TouchEvent &) { customSwitchIndexChanged(sender); });
    // A new switch starts off.
    m_customSwitch->setOn(false, false);
    m_customSwitch->show();
}

void LQSwitchTableViewCell::customSwitchIndexChanged(QObject *sender) {
    // The sender arrives as a Control, and anything that is not an LQCustomSwitch is ignored. The
    // delegate gets the switch's new on value with the cell's index path.
    auto *customSwitch = qobject_cast<LQCustomSwitch *>(sender);
    if (!customSwitch) return;
    if (auto *delegate = m_delegate.get()) delegate->changeSwitch(customSwitch->isOn(), m_cellIndexPath);
}

// ---- LQCheckBoxTableCell

void LQCheckBoxTableCell::createCellDefaultUI() {
    // The order matters: the labels must exist before resetLabelsFrame, a hook that
    // LQImageAndCheckBoxCell overrides to move them.
    LQDoubleTextTableViewCell::createCellDefaultUI();
    createCheckBoxImage();
    resetLabelsFrame();
}

void LQCheckBoxTableCell::createCheckBoxImage() {
    const QPixmap box = Bundle::imageNamed(QStringLiteral("CheckBox"));
    const QSizeF size = pointSize(box);
    m_checkBoxImageView = new ImageView(box, this);
    m_checkBoxImageView->setHighlightedImage(Bundle::imageNamed(QStringLiteral("CheckBoxChecked")));
    // The box hugs the right side of a 320-point row inside the margin and is centred vertically.
    // A 22-point box with margin 10 gets x 288.
    View::setFrame(m_checkBoxImageView, QRectF(320 - size.width() - m_horizonMarginWidth,
                                               (height() - size.height()) / 2, size.width(), size.height()));
    m_checkBoxImageView->show();
}

// Reloads both images on each call and swaps them, so the highlighted image always shows the other
// state from the plain one.
void LQCheckBoxTableCell::setCheckBoxBeSelected(bool selected) {
    const QPixmap box = Bundle::imageNamed(QStringLiteral("CheckBox"));
    const QPixmap checked = Bundle::imageNamed(QStringLiteral("CheckBoxChecked"));
    m_checkBoxImageView->setImage(selected ? checked : box);
    m_checkBoxImageView->setHighlightedImage(selected ? box : checked);
}

// ---- LQImageAndCheckBoxCell

void LQImageAndCheckBoxCell::createCellDefaultUI() {
    // Set before the base setup because resetLabelsFrame, which runs inside it, reads
    // m_imageWidth. A 60-point row gives a 40 by 40 image.
    m_imageWidth = m_imageHeight = height() - 20;
    LQCheckBoxTableCell::createCellDefaultUI();
    // The icon is created after the labels have moved, using the same width and height.
    createCellImage();
    // Unlike the other cells here, this one keeps a grey selection look.
    setSelectionStyle(SelectionStyle::Gray);
}

void LQImageAndCheckBoxCell::resetLabelsFrame() {
    const qreal h = height();
    // The labels shift right past the image by its width plus 10: margin 10 and a 40-point image
    // put them at x 60. The title takes the upper half of the row and the subtitle the lower half.
    const qreal x = View::frame(m_titleLabel).x() + m_imageWidth + 10;
    View::setFrame(m_titleLabel, QRectF(x, 10, 200, h / 2 - 10));
    View::setFrame(m_subTitleLabel, QRectF(x, h / 2 + 5, 200, h / 2 - 10));
    // Switches the subtitle to left alignment so it lines up under the title.
    m_subTitleLabel->setTextAlignment(TextAlignment::Left);
}

void LQImageAndCheckBoxCell::createCellImage() {
    m_cellIconImageView = new ImageView(this);
    View::setFrame(m_cellIconImageView, QRectF(m_horizonMarginWidth, 10, m_imageWidth, m_imageHeight));
    m_cellIconImageView->show();
}

// ---- LQTableGroupedBackgroundView

LQTableGroupedBackgroundView::LQTableGroupedBackgroundView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

// Bits choose the rounded corners: 1 top-left, 2 top-right, 8 bottom-right, 4 bottom-left.
QPainterPath LQTableGroupedBackgroundView::maskPath(const QRectF &r) const {
    // From the left middle, clockwise through the corners; a corner without its bit is sharp.
    auto corner = [this](QPainterPath &path, int bit, const QPointF &point, qreal startAngle, qreal dx, qreal dy) {
        const qreal radius = (m_corners & bit) ? m_radius : 0.0;
        if (radius <= 0) {
            path.lineTo(point);
            return;
        }
        // The arc's square, 2 times the radius on each side, is anchored at the corner and pushed
        // inward according to dx and dy. Each arc sweeps -90 degrees from its start angle, which
        // is clockwise on screen, and arcTo first draws a straight line from the current point to
        // the arc's start.
        const QRectF box(point.x() + (dx < 0 ? -2 * radius : 0), point.y() + (dy < 0 ? -2 * radius : 0),
                         2 * radius, 2 * radius);
        path.arcTo(box, startAngle, -90);
    };
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    corner(path, 1, r.topLeft(), 180, 1, 1);
    corner(path, 2, r.topRight(), 90, -1, 1);
    corner(path, 8, r.bottomRight(), 0, -1, -1);
    corner(path, 4, r.bottomLeft(), 270, 1, -1);
    path.closeSubpath();
    return path;
}

void LQTableGroupedBackgroundView::setCorners(int corners) {
    // Each setter rebuilds the mask at once.
    m_corners = corners;
    updateMask();
}

void LQTableGroupedBackgroundView::setRadius(qreal radius) {
    m_radius = radius;
    updateMask();
}

// The mask is built from rect(), so it is rebuilt on every resize.
void LQTableGroupedBackgroundView::resizeEvent(QResizeEvent *) { updateMask(); }

void LQTableGroupedBackgroundView::updateMask() {
    // The mask replaces the layer's: a background colour set on the widget stays inside it.
    if (m_corners == 0 || m_radius <= 0)
        clearMask();
    else
        setMask(QRegion(maskPath(QRectF(rect())).toFillPolygon().toPolygon()));
    update();
}

void LQTableGroupedBackgroundView::paintEvent(QPaintEvent *) {
    // Only the background colour shows, through the rounded mask.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = View::backgroundColor(this);
    // An invalid background colour falls back to white.
    painter.fillPath(maskPath(QRectF(rect())), background.isValid() ? background : Color::whiteColor());
}
