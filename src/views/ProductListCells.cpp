/*
 * Builds the product lists' three row types: a product row with a picture, name, prices, buyers
 * and one action button; a two-product row for empty searches; and a text row with an arrow. The
 * three are registered as the layout resource's objects 0, 1 and 2, and each class's fromNib takes
 * its own index. In the product row the price labels form a chain: the sell price places "元", the
 * market price follows "元", and the discount follows the market price, so fill sets them in that
 * order. mayLoadPicture decides whether a row may fetch its picture.
 */
#include "views/ProductListCells.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "views/Labels.h"
#include "views/ShownValues.h"

namespace {

QFont nobelProductListCells(qreal points) { return Fonts::named(QStringLiteral("Nobel"), points); }
QColor priceRed() { return Color::rgb(237, 20, 91); }
QColor mutedGrey() { return Color::rgb(177, 177, 177); }

StretchableImage redButtonBackground() {
    return stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonRedSmall.png")), 15,
                            15);
}

template <class Row>
Row *takeObject(int index) {
    // Loads the object at the given index. If it is not a Row, the object is deleted and null is
    // returned, so callers of fromNib must check for null.
    QWidget *object = LayoutResource::loadObject(ProductListCells::kNibName, index);
    auto *row = qobject_cast<Row *>(object);
    if (!row) delete object;
    return row;
}

Label *makeLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    // Unlike the pay-centre helper, these labels are shown at once and still take mouse events.
    label->show();
    return label;
}

}  // namespace

bool ProductListCells::mayLoadPicture(const QString &url) {
    auto user = YKUserInfoUtility::shareData();
    // A missing user or missing user data counts as pictures being switched off.
    const bool allowed = user && user->m_userDataInfo() && user->m_userDataInfo()->isOpenPic();
    // A picture already in the cache may always show, even when picture loading is off.
    return allowed || LQNetworking::isCacheWithURLString(url);
}

// The layout's three objects, in the order callers take them by index.
LANQI_LAYOUT_RESOURCE(QStringLiteral("LanQi_ProductListTabelCell"), [](QObject *) {
    // The list order sets the indexes 0, 1 and 2 that the fromNib methods pass to takeObject.
    return QList<QWidget *>{
        new LanQi_ProductListTabelCell(TableViewCell::Style::Default,
                                       ProductListCells::kProductRowIdentifier),
        new LanQi_SearchNoResultTabelCell(TableViewCell::Style::Default,
                                          ProductListCells::kSearchNoResultIdentifier),
        new LanQi_OldProductListTableCell(TableViewCell::Style::Default,
                                          ProductListCells::kOldProductListIdentifier)};
});

// ---- LanQi_ProductListTabelCell

LanQi_ProductListTabelCell::LanQi_ProductListTabelCell(Style style, const QString &reuseIdentifier,
                                                       QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    View::setFrame(this, QRectF(0, 0, 320, kRowHeight));

    m_imageInfo = new ImageView(this);
    View::setFrame(m_imageInfo, QRectF(10, 10, 100, 100));
    m_imageInfo->setContentMode(ContentMode::ScaleAspectFit);
    m_imageInfo->show();

    m_imageBack = new ImageView(this);
    View::setFrame(m_imageBack, QRectF(6, 6, 40, 40));
    m_imageBack->setContentMode(ContentMode::ScaleAspectFit);
    m_imageBack->hide();

    m_downPic = new Button(Button::Type::Custom, this);
    // The download button covers the bottom 22 points of the picture (y 88 to 110 over an image
    // running from y 10 to 110).
    View::setFrame(m_downPic, QRectF(10, 88, 100, 22));
    m_downPic->setTitle(QStringLiteral("点击下载图片"));
    m_downPic->setTitleColor(Color::whiteColor());
    m_downPic->titleLabel()->setFont(Fonts::system(11));
    m_downPic->setBackgroundColor(Color::rgb(0, 0, 0, 0.45));
    m_downPic->hide();

    m_content = makeLabel(this, QRectF(117, 8, 193, 40), Fonts::system(14), Color::rgb(51, 51, 51));
    // The product name wraps at words over at most two lines in its 40-high frame.
    m_content->setNumberOfLines(2);
    m_content->setLineBreakMode(LineBreakMode::WordWrap);

    // This width is only a starting value; setSellPriceLabelText resizes the label to its text.
    m_sellPrice = makeLabel(this, QRectF(117, 58, 70, 23), nobelProductListCells(22), priceRed());
    m_sellPriceYuan = makeLabel(this, QRectF(187, 65, 14, 15), nobelProductListCells(14), priceRed());
    m_sellPriceYuan->setText(QStringLiteral("元"));
    m_marketPrice = new YKCustomMiddleLineLable(QRectF(206, 65, 50, 15), this);
    m_marketPrice->show();
    m_discountTxt = makeLabel(this, QRectF(261, 65, 40, 15), nobelProductListCells(14), mutedGrey());
    m_buyCount = makeLabel(this, QRectF(117, 90, 140, 18), nobelProductListCells(14), mutedGrey());
    // The buyer count and its text share one frame, and only the count starts out visible.
    m_buyCountTxt = makeLabel(this, QRectF(117, 90, 140, 18), nobelProductListCells(14), mutedGrey());
    m_buyCountTxt->hide();

    m_rightArrow =
        new ImageView(Extend::noCacheImageNamed(QStringLiteral("com_garyArrowhead.png")), this);
    View::setFrame(m_rightArrow, QRectF(298, 53, 12, 16));
    m_rightArrow->hide();

    // The layout's own title; the lists restyle the button as they need.
    m_remind = new Button(Button::Type::Custom, this);
    View::setFrame(m_remind, QRectF(238, 84, 70, 29));
    m_remind->setTitle(QStringLiteral("开售提醒"));
    m_remind->setTitleColor(Color::whiteColor());
    m_remind->titleLabel()->setFont(Fonts::boldSystem(13));
    m_remind->hide();
}

LanQi_ProductListTabelCell *LanQi_ProductListTabelCell::fromNib() {
    return takeObject<LanQi_ProductListTabelCell>(0);
}

void LanQi_ProductListTabelCell::setCellDefaultUI() {
    // Resets every look a list may have changed: the selection highlight (320 x 110), the price
    // fonts and colours, the buyer label's x of 117 (its y and height are kept), the button shown,
    // and the download button hidden.
    auto *selected = new QWidget;
    View::setFrame(selected, QRectF(0, 0, 320, 110));
    View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
    setSelectedBackgroundView(selected);

    m_remind->show();

    m_sellPrice->setFont(nobelProductListCells(22));
    m_sellPrice->setTextColor(priceRed());
    m_sellPriceYuan->setTextColor(priceRed());
    m_sellPriceYuan->setText(QStringLiteral("元"));
    m_sellPriceYuan->setFont(nobelProductListCells(14));

    m_marketPrice->setEnabled_middleLine(true);
    m_marketPrice->setFont(nobelProductListCells(14));
    m_marketPrice->setTextColor(mutedGrey(), 4);

    m_buyCount->show();
    m_buyCount->setTextAlignment(TextAlignment::Left);
    m_buyCount->setFont(nobelProductListCells(14));
    m_buyCount->setTextColor(mutedGrey());
    const QRectF buyers = View::frame(m_buyCount);
    View::setFrame(m_buyCount, QRectF(117, buyers.y(), 140, buyers.height()));

    m_discountTxt->setFont(nobelProductListCells(14));
    m_discountTxt->setTextColor(mutedGrey());

    m_downPic->hide();
    setBackgroundColor(Color::clear());
}

void LanQi_ProductListTabelCell::setSellPriceLabelText(const QString &price) {
    // A price the shop left out draws nothing, not even its "元".
    const QString text = ShownValues::money(price);
    m_sellPrice->setText(text);
    m_sellPriceYuan->setText(text.isEmpty() ? QString() : QStringLiteral("元"));
    // The width is measured with the label's own 22-point font, so "元" lands right after the
    // digits. For example, a price 40 wide fills x 117 to 157, and "元" starts at 157.
    const qreal width = TextMeasure::sizeWithFont(text, nobelProductListCells(22)).width();
    setSellPriceLabelFrame(QRectF(117, 58, width, 23));
}

void LanQi_ProductListTabelCell::setSellPriceLabelFrame(const QRectF &frame) {
    View::setFrame(m_sellPrice, frame);
    const QSizeF yuan = TextMeasure::sizeWithFont(QStringLiteral("元"), nobelProductListCells(14));
    // "元" sits against the price's right edge with its bottom 1 point above the price's bottom.
    // For example, a "元" 17 high in the 58 + 23 frame gets y 58 + 23 − 17 − 1 = 63.
    View::setFrame(m_sellPriceYuan,
                   QRectF(frame.x() + frame.width(), frame.y() + frame.height() - yuan.height() - 1,
                          yuan.width(), yuan.height()));
}

void LanQi_ProductListTabelCell::setMarketPriceLabelText(const QString &price) {
    const QString text = ShownValues::moneyYuan(price);
    m_marketPrice->setText(text);
    // This reads the frame of "元", so setSellPriceLabelText must run first. The market price goes
    // 5 points to the right of "元", on the same line.
    const QRectF yuan = View::frame(m_sellPriceYuan);
    const qreal width = TextMeasure::sizeWithFont(text, nobelProductListCells(14)).width();
    View::setFrame(m_marketPrice,
                   QRectF(yuan.x() + yuan.width() + 5, yuan.y(), width, yuan.height()));
}

void LanQi_ProductListTabelCell::setDiscountLabelText(const QString &discount) {
    const QString text = ShownValues::discount(discount);
    m_discountTxt->setText(text);
    // The discount goes 5 points after the market price and takes the height and line of "元".
    const QRectF market = View::frame(m_marketPrice);
    const QRectF yuan = View::frame(m_sellPriceYuan);
    const qreal width = TextMeasure::sizeWithFont(text, nobelProductListCells(14)).width();
    View::setFrame(m_discountTxt,
                   QRectF(market.x() + market.width() + 5, yuan.y(), width, yuan.height()));
}

void LanQi_ProductListTabelCell::fill(const QString &name, const QString &sellPrice,
                                      const QString &marketPrice, const QString &discount) {
    // The order matters, because each price label is placed from the frame of the one set before
    // it.
    m_content->setText(name);
    setSellPriceLabelText(sellPrice);
    setMarketPriceLabelText(marketPrice);
    setDiscountLabelText(discount);
}

void LanQi_ProductListTabelCell::setBuyers(const QString &count) {
    m_buyCount->setText(ShownValues::buyers(count));
}

void LanQi_ProductListTabelCell::setDisplayMallData(const LQ_MallProductItemData &product) {
    setDisplayDataWithProductData(product);
}

void LanQi_ProductListTabelCell::setDisplayData(const LQ_HomeDealItemData &deal) {
    fill(deal.product_name(), deal.discounted_price(), deal.original_price(), deal.discount());
    setBuyers(deal.buyer_number());
}

void LanQi_ProductListTabelCell::setDisplayDataWithHistoryData(const LQ_HistoryItemData &item) {
    fill(item.product_name(), item.discounted_price(), item.original_price(), item.discount());
    setBuyers(item.buyer_number());
}

void LanQi_ProductListTabelCell::setDisplayDataWithProductData(
    const LQ_MallProductItemData &product) {
    fill(product.product_name(), product.sale_price(), product.market_price(), product.discount());
    setBuyers(product.buyer_number());
}

void LanQi_ProductListTabelCell::setDisplayDataWithRecommendationProductData(
    const LQ_RecommendationProduct &product) {
    fill(product.productName(), product.discountedPrice(), product.originPrice(),
         product.discount());
}

void LanQi_ProductListTabelCell::setBuyButtonUIStyle() {
    // The cart style drops the title and background image in both states and relies on the two
    // cart icons alone.
    for (unsigned state : {ControlState::Normal, ControlState::Highlighted}) {
        m_remind->setTitle(QString(), state);
        m_remind->setBackgroundImage(StretchableImage{}, state);
    }
    m_remind->setImage(Extend::noCacheImageNamed(QStringLiteral("ShoppingCart.png")),
                       ControlState::Normal);
    m_remind->setImage(Extend::noCacheImageNamed(QStringLiteral("ShoppingCartSelected.png")),
                       ControlState::Highlighted);
    m_remind->setBackgroundColor(Color::clear());
    m_remind->setShowsTouchWhenHighlighted(true);
    // A 70 × 70 tap area in the bottom-right corner, x 250 to 320, worked out from the row's
    // current height.
    View::setFrame(m_remind, QRectF(250, height() - 70, 70, 70));
    m_remind->show();
}

void LanQi_ProductListTabelCell::setShareButtonUIStyle() {
    const StretchableImage red = redButtonBackground();
    // The share style sets its title and the red stretchable background in both states and clears
    // any icon a previous style left.
    for (unsigned state : {ControlState::Normal, ControlState::Highlighted}) {
        m_remind->setTitle(QStringLiteral("分享"), state);
        m_remind->setImage(QPixmap(), state);
        m_remind->setBackgroundImage(red, state);
    }
    m_remind->setShowsTouchWhenHighlighted(true);
    m_remind->show();
}

void LanQi_ProductListTabelCell::setSoldOutButtonUIStyle() {
    const StretchableImage red = redButtonBackground();
    // The title is set for the normal state only.
    m_remind->setTitle(QStringLiteral("抢光了"), ControlState::Normal);
    for (unsigned state : {ControlState::Normal, ControlState::Highlighted}) {
        m_remind->setImage(QPixmap(), state);
        m_remind->setBackgroundImage(red, state);
    }
    m_remind->setShowsTouchWhenHighlighted(true);
    // The sold-out look is prepared but the button is left hidden; a later show() reveals it with
    // this look.
    m_remind->hide();
}

void LanQi_ProductListTabelCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A late download must never land in the row's next product.
    LQNetworking::cancelImageRequest(m_imageInfo);
    // Clearing the picture keeps the previous product's picture from showing while the new one
    // loads.
    m_imageInfo->setImage(QPixmap());
}

// ---- LanQi_SearchNoResultTabelCell

LanQi_SearchNoResultTabelCell::LanQi_SearchNoResultTabelCell(Style style,
                                                             const QString &reuseIdentifier,
                                                             QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    View::setFrame(this, QRectF(0, 0, 320, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    // Two products side by side, each in a 160-wide half starting at x 0 and x 160.
    buildHalf(0, m_imageLeft, m_priceLeft, m_buttonLeft);
    buildHalf(160, m_imageRight, m_priceRight, m_buttonRight);
}

void LanQi_SearchNoResultTabelCell::buildHalf(qreal x, ImageView *&image, Label *&price,
                                              Button *&button) {
    image = new ImageView(this);
    // For the right half, x 160 gives a picture from x 182 to 298, with the price under it at y
    // 132.
    View::setFrame(image, QRectF(x + 22, 10, 116, 116));
    image->setContentMode(ContentMode::ScaleAspectFit);
    View::setBorder(image, 1, Color::rgb(236, 236, 236));
    image->show();
    price = makeLabel(this, QRectF(x + 22, 132, 116, 22), nobelProductListCells(18), priceRed());
    price->setTextAlignment(TextAlignment::Center);
    button = new Button(Button::Type::Custom, this);
    // A clear button spanning y 5 to 160 covers both the picture (y 10 to 126) and the price (y
    // 132 to 154). It is created last, so it sits above them and takes the taps for the whole
    // half.
    View::setFrame(button, QRectF(x + 12, 5, 136, 155));
    button->setBackgroundColor(Color::clear());
    button->show();
}

LanQi_SearchNoResultTabelCell *LanQi_SearchNoResultTabelCell::fromNib() {
    return takeObject<LanQi_SearchNoResultTabelCell>(1);
}

// ---- LanQi_OldProductListTableCell

LanQi_OldProductListTableCell::LanQi_OldProductListTableCell(Style style,
                                                             const QString &reuseIdentifier,
                                                             QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    View::setFrame(this, QRectF(0, 0, 320, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    m_back = new ImageView(this);
    // The stretchable background is 300 × 40 at (10, 5), and the text fills x 25 to 275 inside it.
    View::setFrame(m_back, QRectF(10, 5, 300, 40));
    m_back->setImage(stretchableImage(
        Extend::noCacheImageNamed(QStringLiteral("class_cell_background.png")), 15, 15));
    m_back->show();
    m_text = makeLabel(this, QRectF(25, 5, 250, 40), Fonts::system(15), Color::rgb(80, 80, 80));
    m_arrow =
        new ImageView(Extend::noCacheImageNamed(QStringLiteral("com_garyArrowhead.png")), this);
    // y 17 with height 16 centres the arrow on y 25, the middle of the block that runs from y 5 to
    // 45.
    View::setFrame(m_arrow, QRectF(284, 17, 12, 16));
    m_arrow->show();
}

LanQi_OldProductListTableCell *LanQi_OldProductListTableCell::fromNib() {
    return takeObject<LanQi_OldProductListTableCell>(2);
}
