/*
 * Builds the shared table-cell bases in three layers. The base cell paints card-style or underline
 * borders and makes a light-grey selected background. The image cell loads its product picture
 * only when the user's picture setting allows it or the picture is already cached; otherwise it
 * shows a tap-to-load picture and loads the real one when a touch ends. The product cell lays out
 * a name, a sale price with "元", a struck-through original price, a discount and a cart button.
 * Each setUp calls its base first, so the picture view exists before it is resized and the labels
 * can take their frames from the ones built before them.
 */
#include "views/BaseCells.h"

#include <QPainterPath>
#include <algorithm>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKStringUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "views/Labels.h"
#include "views/ShownValues.h"

// ---- LQBaseTableViewCell

LQBaseTableViewCell::LQBaseTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {}

QColor LQBaseTableViewCell::selectedGrey() { return Color::rgb(245, 245, 245); }
QColor LQBaseTableViewCell::borderGrey() { return Color::rgb(236, 236, 236); }

// The background takes the cell's size at call time, so call this after the cell's frame is set.
// It is held in a QPointer, so selectedBgView() returns null once the widget is deleted.
void LQBaseTableViewCell::createSelectedBgView() {
    auto *view = new QWidget;
    View::setFrame(view, QRectF(0, 0, width(), height()));
    View::setBackgroundColor(view, selectedGrey());
    m_selectedBgView = view;
    setSelectedBackgroundView(view);
}

// Fills the whole row white, then leaves a 1px grey pen and no brush for drawing the lines.
void LQBaseTableViewCell::prepareBorder(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, width(), height()), Color::whiteColor());
    painter.setPen(QPen(borderGrey(), 1.0));
    painter.setBrush(Qt::NoBrush);
}

namespace {
// The card of the framed styles: white between its side lines only, so the page shows at the
// row's edges instead of white slivers.
void prepareCard(QPainter &painter, qreal width, qreal height) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The card spans x 10 to min(width, 320) - 10. For a width of 400 that is 10..310, and for a
    // width of 200 it is 10..190.
    painter.fillRect(QRectF(10, 0, std::min<qreal>(width, 320) - 20, height), Color::whiteColor());
    painter.setPen(QPen(LQBaseTableViewCell::borderGrey(), 1.0));
    painter.setBrush(Qt::NoBrush);
}
}  // namespace

// The path is open at the top, so a row stacked under another joins onto that row's bottom line.
// The 0.5 offsets centre each 1px line on a pixel, so antialiasing does not smear it over two
// pixels.
void LQBaseTableViewCell::drawCellBorderLineStyleOne(QPainter &painter) {
    prepareCard(painter, width(), height());
    const qreal h = height();
    QPainterPath path;
    path.moveTo(10.5, 0);
    path.lineTo(10.5, h - 0.5);
    path.lineTo(309.5, h - 0.5);
    path.lineTo(309.5, 0);
    painter.drawPath(path);
}

// A full white row with one bottom line from x 0 to 320.
void LQBaseTableViewCell::drawCellBorderLineStyleTwo(QPainter &painter) {
    prepareBorder(painter);
    const qreal h = height();
    painter.drawLine(QPointF(0, h - 0.5), QPointF(320, h - 0.5));
}

// Closes the path back to the start, so this style also draws the top edge and each row is a
// complete box.
void LQBaseTableViewCell::drawCellBorderLineStyleThree(QPainter &painter) {
    prepareCard(painter, width(), height());
    const qreal h = height();
    QPainterPath path;
    path.moveTo(10.5, 0);
    path.lineTo(10.5, h - 0.5);
    path.lineTo(309.5, h - 0.5);
    path.lineTo(309.5, 0);
    path.lineTo(10.5, 0);
    painter.drawPath(path);
}

// ---- LQBaseImageCell

namespace {
// Loaded without the image cache on every call and converted to a QImage for the loader.
QImage placeholderPicture() {
    return Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage();
}
}  // namespace

LQBaseImageCell::LQBaseImageCell(const QString &reuseIdentifier, QWidget *parent)
    : LQBaseTableViewCell(Style::Default, reuseIdentifier, parent) {}

void LQBaseImageCell::setUp() {
    LQBaseTableViewCell::setUp();
    createProductImage();
}

// Interaction is enabled so the touch delegate callbacks arrive. The product cell later resizes
// this view to 100x100.
void LQBaseImageCell::createProductImage() {
    m_productImage = new LQTouchImageView(QRectF(10, 10, 75, 75), this);
    m_productImage->setUserInteractionEnabled(true);
    m_productImage->show();
}

// With no user, or no user data info, only the cache check decides.
bool LQBaseImageCell::mayLoadPicture(const QString &url) const {
    auto user = YKUserInfoUtility::shareData();
    const bool allowed = user && user->m_userDataInfo() && user->m_userDataInfo()->isOpenPic();
    return allowed || LQNetworking::isCacheWithURLString(url);
}

// The URL is stored before the early returns, so the tap handlers use it even when it is blank. A
// loadable picture gets a 0.6 fade and no delegate. A blocked one shows the tap-to-load picture
// and makes this cell the delegate, so the next touch loads it.
void LQBaseImageCell::setProductImageURL(const QString &url) {
    m_imageName = url;
    if (YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(QJsonValue(url))) return;
    if (!m_productImage) return;
    if (mayLoadPicture(url)) {
        LQNetworking::setImageWithURLString(m_productImage, url, placeholderPicture(),
                                            LQImageAnimation::fade(0.6));
        m_productImage->setDelegate(nullptr);
    } else {
        m_productImage->setImage(Extend::noCacheImageNamed(QStringLiteral("detailapp100x100.png")));
        m_productImage->setDelegate(this);
    }
}

// While the picture is blocked, the touch only starts a load in imageViewStoppedTracking. A tap
// reaches the weak delegate only once loading is allowed; if the delegate is gone, nothing
// happens.
void LQBaseImageCell::imageViewWasTapped(LQTouchImageView *) {
    if (!mayLoadPicture(m_imageName)) return;
    if (auto *delegate = m_imageCellDelegate.get()) delegate->tapCellImageWithCellIndexPath(m_cellIndexPath);
}

// The index path is sampled when the touch ends, not when the load completes. The load is skipped
// if the picture may already load or the view is gone. The view is held in a QPointer so a late
// completion does not touch a deleted view.
void LQBaseImageCell::imageViewStoppedTracking(LQTouchImageView *view) {
    const bool hadIndexPath = m_cellIndexPath.has_value();
    if (mayLoadPicture(m_imageName) || !m_productImage) return;
    QPointer<LQTouchImageView> touched(view);
    LQNetworking::setImageWithURLString(
        m_productImage, m_imageName, placeholderPicture(), LQImageAnimation::fade(0.6),
        [touched, hadIndexPath](const auto &, const auto &, const QImage &) {
            // A cell with an index path stays the delegate, so taps on the now cached picture report.
            if (!hadIndexPath && touched) touched->setDelegate(nullptr);
        },
        {});
}

// Cancelling the pending request stops a late completion from painting the previous row's picture
// into the reused cell. m_imageName stays until the next setProductImageURL.
void LQBaseImageCell::prepareForReuse() {
    LQBaseTableViewCell::prepareForReuse();
    if (m_productImage) {
        LQNetworking::cancelImageRequest(m_productImage);
        m_productImage->setImage(QPixmap());
    }
}

// ---- LQBaseProductCell

QColor LQBaseProductCell::priceRed() { return Color::rgb(237, 20, 91); }
QColor LQBaseProductCell::mutedGrey() { return Color::rgb(177, 177, 177); }

namespace {
QFont nobel(qreal points) { return Fonts::named(QStringLiteral("Nobel"), points); }
}  // namespace

LQBaseProductCell::LQBaseProductCell(const QString &reuseIdentifier, QWidget *parent)
    : LQBaseImageCell(reuseIdentifier, parent) {}

void LQBaseProductCell::setUp() {
    LQBaseImageCell::setUp();
    createDefaultUI();
}

// Order matters. The cell frame comes before the selected background and the cart button, which
// both read height(). The picture frame comes before the name label, whose x depends on it. Each
// price label is placed from the one made before it.
void LQBaseProductCell::createDefaultUI() {
    setCellFrame();
    createSelectedBgView();
    setProductImageFrame();
    createProductNameLabel();
    createDiscountedPriceLabel();
    createDiscountedPriceYuanLabel();
    createOriginalPriceLabel();
    createDiscountLabel();
    createBuyButton();
}

// All of the fixed x positions below assume this 320-wide row.
void LQBaseProductCell::setCellFrame() { View::setFrame(this, QRectF(0, 0, 320, 120)); }

void LQBaseProductCell::setProductImageFrame() {
    if (m_productImage) View::setFrame(m_productImage, QRectF(10, 10, 100, 100));
}

// With the default picture at 10,10,100,100, the label starts at x 120 and is 320 - 10 - 100 - 25
// = 185 wide. It allows two wrapped lines in a 40-high box.
void LQBaseProductCell::createProductNameLabel() {
    const QRectF image = View::frame(m_productImage);
    m_productNameLabel = new Label(this);
    View::setFrame(m_productNameLabel,
                   QRectF(image.x() + image.width() + 10, 10, 320 - image.x() - image.width() - 25, 40));
    m_productNameLabel->setFont(Fonts::system(14));
    m_productNameLabel->setTextColor(Color::black());
    m_productNameLabel->setNumberOfLines(2);
    m_productNameLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_productNameLabel->setTextAlignment(TextAlignment::Left);
    m_productNameLabel->show();
}

void LQBaseProductCell::createDiscountedPriceLabel() {
    m_discountedPriceLabel = new Label(this);
    // This fixed frame holds only until setDiscountedPriceLabelText sizes the label to its text.
    View::setFrame(m_discountedPriceLabel, QRectF(117, 58, 70, 23));
    m_discountedPriceLabel->setFont(nobel(22));
    m_discountedPriceLabel->setTextColor(priceRed());
    m_discountedPriceLabel->setTextAlignment(TextAlignment::Left);
    m_discountedPriceLabel->show();
}

void LQBaseProductCell::createDiscountedPriceYuanLabel() {
    const QRectF p = View::frame(m_discountedPriceLabel);
    m_discountedPriceYuanLabel = new Label(QStringLiteral("元"), this);
    // From the initial price frame 117,58,70,23, "元" goes to x 187 and y 58 + 23 - 17 = 64. Its
    // bottom at 79 sits 2 above the price's bottom.
    View::setFrame(m_discountedPriceYuanLabel, QRectF(p.x() + p.width(), p.y() + p.height() - 17, 13, 15));
    m_discountedPriceYuanLabel->setFont(nobel(14));
    m_discountedPriceYuanLabel->setTextColor(priceRed());
    m_discountedPriceYuanLabel->show();
}

void LQBaseProductCell::createOriginalPriceLabel() {
    const QRectF y = View::frame(m_discountedPriceYuanLabel);
    // Placed 10 after "元": x 187 + 13 + 10 = 210, at y 64 and height 15.
    m_originalPriceLabel = new YKCustomMiddleLineLable(QRectF(y.x() + y.width() + 10, y.y(), 60, y.height()), this);
    m_originalPriceLabel->setEnabled_middleLine(true);
    m_originalPriceLabel->setFont(nobel(14));
    m_originalPriceLabel->setTextColor(mutedGrey(), 4);
    m_originalPriceLabel->setTextAlignment(TextAlignment::Left);
    m_originalPriceLabel->show();
}

void LQBaseProductCell::createDiscountLabel() {
    const QRectF y = View::frame(m_discountedPriceYuanLabel);
    m_discountLabel = new Label(this);
    // Right-aligned in x 200..280, level with "元".
    View::setFrame(m_discountLabel, QRectF(200, y.y(), 80, y.height()));
    m_discountLabel->setFont(nobel(14));
    m_discountLabel->setTextColor(mutedGrey());
    m_discountLabel->setTextAlignment(TextAlignment::Right);
    m_discountLabel->show();
}

// The target receives the sender as a Control and casts it back to a Button before forwarding.
void LQBaseProductCell::createBuyButton() {
    m_buyButton = new Button(this);
    m_buyButton->addTarget(this, ControlEvent::TouchUpInside,
                           [this](Control *sender, const TouchEvent &) { buyButtonClicked(static_cast<Button *>(sender)); });
    setBuyButtonUIStyle();
    m_buyButton->show();
}

// Clears the titles and background images left by the share style. With the 120-high cell, the
// 50x45 button sits at 260,75 in the bottom-right corner.
void LQBaseProductCell::setBuyButtonUIStyle() {
    if (!m_buyButton) return;
    const qreal h = height();
    m_buyButton->setTitle(QString(), ControlState::Normal);
    m_buyButton->setTitle(QString(), ControlState::Highlighted);
    m_buyButton->setImage(Extend::noCacheImageNamed(QStringLiteral("ShoppingCart.png")), ControlState::Normal);
    m_buyButton->setImage(Extend::noCacheImageNamed(QStringLiteral("ShoppingCartSelected.png")),
                          ControlState::Highlighted);
    m_buyButton->setBackgroundImage(StretchableImage{}, ControlState::Normal);
    m_buyButton->setBackgroundImage(StretchableImage{}, ControlState::Highlighted);
    m_buyButton->setShowsTouchWhenHighlighted(true);
    m_buyButton->setBackgroundColor(Color::clear());
    View::setFrame(m_buyButton, QRectF(260, h - 45, 50, 45));
    m_buyButton->setVisible(true);
}

// Reuses the same button, so a tap still goes to buyButtonClicked. The red background stretches
// with 15-point caps. With the 120-high cell, the frame is 267,80,43,23.
void LQBaseProductCell::setShareButtonUIStyle() {
    if (!m_buyButton) return;
    const qreal h = height();
    m_buyButton->setTitle(QStringLiteral("分享"), ControlState::Normal);
    m_buyButton->setTitle(QStringLiteral("分享"), ControlState::Highlighted);
    m_buyButton->setImage(QPixmap(), ControlState::Normal);
    m_buyButton->setImage(QPixmap(), ControlState::Highlighted);
    const StretchableImage red =
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonRedSmall.png")), 15, 15);
    m_buyButton->setBackgroundImage(red, ControlState::Normal);
    m_buyButton->setBackgroundImage(red, ControlState::Highlighted);
    m_buyButton->setShowsTouchWhenHighlighted(true);
    View::setFrame(m_buyButton, QRectF(267, h - 40, 43, 23));
    m_buyButton->setVisible(true);
}

// To show the button again, call one of the style setters; each sets it visible.
void LQBaseProductCell::setSoldOutButtonUIStyle() {
    if (m_buyButton) m_buyButton->setVisible(false);
}

// The label width fits the text measured in 22pt Nobel. It starts 10 right of the picture (x 120
// by default) at y 58.
void LQBaseProductCell::setDiscountedPriceLabelText(const QJsonValue &price) {
    const QString text = Additions::toDisplayMoney(price);
    m_discountedPriceLabel->setText(text);
    const QSizeF size = TextMeasure::sizeWithFont(text, nobel(22));
    const QRectF image = View::frame(m_productImage);
    setDiscountedPriceLabelFrame(QRectF(image.x() + image.width() + 10, 58, size.width(), size.height()));
}

// For a price frame of 120,58,40,26 and a measured "元" of 14x17, "元" goes to 160, 58 + 26 - 17 - 2
// = 65.
void LQBaseProductCell::setDiscountedPriceLabelFrame(const QRectF &r) {
    View::setFrame(m_discountedPriceLabel, r);
    const QSizeF yuan = TextMeasure::sizeWithFont(QStringLiteral("元"), nobel(14));
    View::setFrame(m_discountedPriceYuanLabel,
                   QRectF(r.x() + r.width(), r.y() + r.height() - yuan.height() - 2, yuan.width(), yuan.height()));
}

// Placed 5 after "元" as it now stands, so set the sale price first or this keeps the old offset.
void LQBaseProductCell::setOriginPriceLabelText(const QJsonValue &price) {
    const QString text = Additions::toDisplayMoneyYuan(price);
    m_originalPriceLabel->setText(text);
    const QRectF y = View::frame(m_discountedPriceYuanLabel);
    const qreal width = TextMeasure::sizeWithFont(text, nobel(14)).width();
    View::setFrame(m_originalPriceLabel, QRectF(y.x() + y.width() + 5, y.y(), width, y.height()));
}

// Also re-levels with "元" as it now stands, so call this after the sale price is set.
void LQBaseProductCell::setDiscountLabelText(const QString &discount) {
    m_discountLabel->setText(ShownValues::discount(discount));
    const QRectF y = View::frame(m_discountedPriceYuanLabel);
    View::setFrame(m_discountLabel, QRectF(200, y.y(), 80, y.height()));
}

// Sends the stored optional index path, which may be empty, to the weak delegate. If the delegate
// is gone, nothing happens.
void LQBaseProductCell::buyButtonClicked(Button *) {
    if (auto *delegate = m_delegate.get()) delegate->buyButtonClickedWithIndexPath(m_cellIndexPath);
}
