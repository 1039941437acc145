/*
 * Builds the cart's table cells and the exchange strip. LanQiCartProductCell lays out a product
 * row with name, price, quantity keys and line total. It switches between an editable product
 * style and a fixed-count exchange style, and narrows when its content is under 320 points wide.
 * The recommendation, exchange-entry, pay-button and gifts cells set fixed frames on their bases.
 * RedemptionpageView pairs a scrolling strip of group tabs with a horizontal table of
 * LanQiGiftCell cards: the current tab index chooses the group the table shows, and taps on a card
 * reach the view's owner through the view.
 */
#include <QPainter>
#include "checkout/ShopCarCells.h"

#include "checkout/ShopCarTable.h"
#include "ui/ViewExtensions.h"
#include "ui/ScrollView.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include <cmath>
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "views/Buttons.h"
#include "views/Labels.h"

namespace {

// Shared colours: the orange of the exchange marks, the red of prices and the grey of secondary
// texts.
const QColor kShopCarCellsOrange = Color::rgb(252, 159, 47);
const QColor kPriceRed = Color::rgb(237, 20, 91);
const QColor kGreyText = Color::rgb(135, 135, 135);

// Creates a label that is already shown, in parent at frame, with the given font and colour;
// left-aligned unless told otherwise.
Label *label(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
             TextAlignment alignmentShopCarCells = TextAlignment::Left) {
    auto *l = new Label(parent);
    View::setFrame(l, frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignmentShopCarCells);
    l->show();
    return l;
}

// The small square step buttons beside the quantity.
Button *stepButton(QWidget *parent, const QRectF &frame, const QString &sign, const QString &picture) {
    auto *button = new Button(Button::Type::Custom, parent);
    View::setFrame(button, frame);
    // Without a bundle picture the sign becomes a text title instead. The pressed picture is
    // looked up under the same name with _pressed appended.
    const QPixmap mark = Bundle::imageNamed(picture);
    if (!mark.isNull()) {  // the bundle's plus and minus, drawn at the key's size
        button->setImage(mark);
        button->setImage(Bundle::imageNamed(picture + "_pressed"), ControlState::Highlighted);
    } else {
        button->setTitle(sign);
    }
    // The title colours apply to the text fallback: grey normally, white while highlighted.
    button->setTitleColor(Color::rgb(110, 110, 110));
    button->setTitleColor(Color::whiteColor(), ControlState::Highlighted);
    button->titleLabel()->setFont(Fonts::boldSystem(16));
    button->setBackgroundColor(Color::whiteColor());
    View::setBorder(button, 1, Color::rgb(204, 204, 204));
    button->show();
    return button;
}

// An exchange card's ground: a white rounded card inside its 130-point row, so that the strip's
// grey field shows around each card and a lone card reads as one card, not as a white column.
QWidget *exchangeCardGround(const QColor &fill) {
    // Only the inner card is filled, rounded and bordered, at kCardFrame. The outer ground has no
    // fill of its own, so the margin around the card shows what lies behind it. The cell builds
    // one ground in white for the normal state and one in light grey for the selected state.
    auto *ground = new QWidget;
    auto *card = new QWidget(ground);
    View::setFrame(card, RedemptionpageView::kCardFrame);
    View::setBackgroundColor(card, fill);
    card->setAutoFillBackground(true);
    View::setCornerRadius(card, 4);
    View::setBorder(card, 1, Color::rgb(221, 221, 221));
    card->setObjectName(QStringLiteral("exchangeCard"));
    return ground;
}

}  // namespace

// The layout resource of the cart rows: one product row.
LANQI_LAYOUT_RESOURCE("LanQiShopCarCell", [](QObject *) {
    // The resource yields a single product cell with the default style and the product reuse
    // identifier.
    return QList<QWidget *>{new LanQiCartProductCell};
});

LanQiCartProductCell::LanQiCartProductCell(QWidget *parent)
    : TableViewCell(Style::Default, ShopCarTable::kProductIdentifier, parent) {
    createSubviews();
}

// Unlike the parent-only constructor, this one enlarges the picture to a 100-point square at (13,
// 10), sets m_buttonnuber to 1 and creates the hidden 换购 label beside the picture.
LanQiCartProductCell::LanQiCartProductCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    createSubviews();
    View::setFrame(m_image, QRectF(13, 10, 100, 100));
    m_buttonnuber = 1;
    createOrangeCornerRadiusLabel();
}

void LanQiCartProductCell::createSubviews() {
    QWidget *content = contentView();
    m_bg = new QWidget(content);
    // The background starts 80 points left of the content and is 400 wide, so it reaches past both
    // edges of a 320-point row.
    View::setFrame(m_bg, QRectF(-80, 0, 400, 80));
    m_bg->setAutoFillBackground(true);
    m_bg->show();

    m_image = new ImageView(content);
    View::setFrame(m_image, QRectF(8, 12, 55, 55));
    View::setBorder(m_image, 1, Color::rgb(230, 230, 230));
    m_image->show();

    m_name = label(content, QRectF(68, 15, 232, 22), Fonts::system(14), Color::rgb(51, 51, 51));
    m_name->setLineBreakMode(LineBreakMode::TailTruncation);
    m_price = label(content, QRectF(68, 45, 74, 21), Fonts::named(QStringLiteral("Nobel"), 14), kPriceRed);
    m_category = label(content, QRectF(68, 70, 232, 17), Fonts::system(12), kGreyText);
    m_category->setLineBreakMode(LineBreakMode::TailTruncation);
    m_total = label(content, QRectF(240, 45, 72, 21), Fonts::named(QStringLiteral("Nobel"), 14),
                    Color::rgb(51, 51, 51), TextAlignment::Right);
    // Only updateRedemUIStyle shows m_count; m_mark stays hidden in both styles.
    m_mark = label(content, QRectF(68, 70, 100, 14), Fonts::named(QStringLiteral("Helvetica"), 10), kShopCarCellsOrange);
    m_mark->hide();
    m_count = label(content, QRectF(214, 52, 37, 21), Fonts::system(13), kGreyText);
    m_count->hide();
    m_x = label(content, QRectF(130, 50, 7, 13), Fonts::system(10), kGreyText);

    // The minus key, field, quantity button and plus key sit side by side from x 146 to 238. The
    // quantity button lies exactly over the disabled field and is created after it, so taps on the
    // quantity reach the button.
    m_minus = stepButton(content, QRectF(146, 42, 28, 27), QStringLiteral("−"),
                         QStringLiteral("stepper_minus"));
    m_field = new TextField(content);
    View::setFrame(m_field, QRectF(174, 42, 36, 27));
    View::setTag(m_field, ShopCarTable::kQuantityFieldTag);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setEnabled(false);
    m_field->show();
    m_quantityButton = new CustomUIButton(Button::Type::Custom, content);
    View::setFrame(m_quantityButton, QRectF(174, 42, 36, 27));
    View::setTag(m_quantityButton, ShopCarTable::kQuantityButtonTag);
    m_quantityButton->setTitleColor(Color::rgb(51, 51, 51));
    m_quantityButton->titleLabel()->setFont(Fonts::system(14));
    m_quantityButton->setBackgroundColor(Color::whiteColor());
    View::setBorder(m_quantityButton, 1, Color::rgb(204, 204, 204));
    m_quantityButton->show();
    m_plus = stepButton(content, QRectF(210, 42, 28, 27), QStringLiteral("+"),
                        QStringLiteral("stepper_plus"));

    m_separator = new QWidget(content);
    View::setTag(m_separator, ShopCarTable::kSeparatorTag);
    // The separator starts at y 79 for an 80-point row; layoutSubviews moves it to the row's real
    // bottom.
    View::setFrame(m_separator, QRectF(0, 79, 320, 1));
    m_separator->setAutoFillBackground(true);
    m_separator->show();
}

void LanQiCartProductCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The separator follows the row's height (80 or 97).
    View::setFrame(m_separator, QRectF(0, height() - 1, 320, 1));
    // In edit mode the delete control takes the left 38 points: the texts narrow, and the
    // quantity keys and the line total close up so that the total stays whole on screen.
    const qreal width = contentView()->width();
    // A zero width means the row is not laid out yet, so the full layout is kept. Below 320 the
    // quantity group moves 28 points left. For example, at width 282 the name spans 282 − 76 = 206
    // points and the total starts at 282 − 72 = 210.
    const bool narrow = width > 0 && width < 320;
    const qreal shift = narrow ? 28 : 0;
    const auto place = [](QWidget *view, qreal x, qreal w) {
        const QRectF frame = View::frame(view);
        View::setFrame(view, QRectF(x, frame.y(), w, frame.height()));
    };
    place(m_name, 68, narrow ? width - 68 - 8 : 232);
    place(m_category, 68, narrow ? width - 68 - 8 : 232);
    // In the narrow layout the price is always 48 points wide (118 − 68 − 2), whatever the content
    // width.
    place(m_price, 68, narrow ? 118 - 68 - 2 : 74);
    place(m_minus, 146 - shift, 28);
    place(m_field, 174 - shift, 36);
    place(m_quantityButton, 174 - shift, 36);
    place(m_plus, 210 - shift, 28);
    place(m_count, 214 - shift, 37);
    place(m_total, narrow ? width - 8 - 64 : 240, narrow ? 64 : 72);
    // The red "删除" sits at the row's right end, over the line total: the content slides left
    // until it ends at the button (its picture side goes under the cell's left edge, the
    // editing control under the content), so the total stays whole and readable.
    if (Button *remove = showingDeleteConfirmation() ? deleteConfirmationButton() : nullptr) {
        QWidget *content = contentView();
        // shift is how far the content's right edge passes the delete button's left edge; the +1
        // turns QRect's inclusive right() into the outer edge. Content ending at x 319 with the
        // button at 250 moves left by 70.
        const qreal shift = content->geometry().right() + 1 - remove->geometry().x();
        if (shift > 0) content->move(content->x() - int(shift), content->y());
        // Raising the content and then the button keeps the button above the slid content.
        content->raise();
        remove->raise();
    }
}

void LanQiCartProductCell::paintEvent(QPaintEvent *event) {
    // The base cell paints first. The whole cell is then filled white, and a 1-point grey line is
    // drawn half a point above the bottom so that it falls on the last row of pixels. Child views
    // still draw over this.
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Color::whiteColor());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(217, 217, 217), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(320, height() - 0.5));
}

void LanQiCartProductCell::createOrangeCornerRadiusLabel() {
    // The label is created once; later calls return without adding a second one.
    if (m_orange) return;
    // The label is placed 10 points right of the picture's right edge, so the picture's frame must
    // be set before this call.
    m_orange = new LQCornerRadiusLabel(QPointF(LSAdditional::right(m_image) + 10, 10), QStringLiteral("换购"),
                                       Fonts::named(QStringLiteral("Helvetica"), 10), kShopCarCellsOrange, contentView());
    m_orange->hide();
}

void LanQiCartProductCell::createClickArearButton() {
    if (m_clickArea) return;
    // The button is created once. It covers the left 150 by 110 points of the content, clear, and
    // is raised above the views present at that time.
    m_clickArea = new Button(Button::Type::Custom, contentView());
    View::setFrame(m_clickArea, QRectF(0, 0, 150, 110));
    m_clickArea->setBackgroundColor(Color::clear());
    m_clickArea->show();
    m_clickArea->raise();
}

// Restores the editable product style: the quantity keys and field show, the exchange marks hide,
// and the name, price and m_x return to their product frames. Only the total's y is reset; its x
// and width are left to layoutSubviews.
void LanQiCartProductCell::updateProductUIStyle() {
    if (m_orange) m_orange->hide();
    m_mark->hide();
    m_count->hide();
    m_minus->show();
    m_minus->setHighlighted(false);
    m_plus->show();
    m_field->show();
    View::setFrame(m_name, QRectF(68, 15, 232, 22));
    View::setFrame(m_price, QRectF(68, 45, 74, 21));
    View::setFrame(m_x, QRectF(130, 50, 7, 13));
    View::setFrame(m_total, QRectF(View::frame(m_total).x(), 45, View::frame(m_total).width(), 21));
    // layoutSubviews runs last so that the narrow-mode positions and widths override the full
    // frames set just above.
    layoutSubviews();  // narrower again while editing
}

void LanQiCartProductCell::updateRedemUIStyle() {
    if (m_orange) m_orange->show();
    // The exchange style shows a fixed count in place of the keys and field, and moves the name,
    // price and m_x lower.
    m_count->show();
    View::setFrame(m_count, QRectF(214, 52, 37, 21));
    m_mark->hide();
    m_minus->hide();
    m_minus->setHighlighted(false);
    m_plus->hide();
    View::setFrame(m_x, QRectF(130, 57, 7, 13));
    m_field->hide();
    View::setFrame(m_name, QRectF(68, 29, 232, 22));
    View::setFrame(m_price, QRectF(68, 52, 74, 21));
    // The line total reads on the line of the price and the count.
    View::setFrame(m_total, QRectF(View::frame(m_total).x(), 52, View::frame(m_total).width(), 21));
    layoutSubviews();
}

// ---- Recommendation row

LQShopCartRecommendationProductCell::LQShopCartRecommendationProductCell(
    const QString &reuseIdentifier, QWidget *parent)
    : LQBaseProductCell(reuseIdentifier, parent) {}

// The recommendation row is 300 wide at the table's recommendation height. Each override below
// fixes a frame after the base has created or styled the view.
void LQShopCartRecommendationProductCell::setCellFrame() {
    View::setFrame(this, QRectF(0, 0, 300, ShopCarTable::kRecommendationRowHeight));
}

void LQShopCartRecommendationProductCell::setProductImageFrame() {
    if (m_productImage) View::setFrame(m_productImage, QRectF(20, 10, 75, 75));
}

void LQShopCartRecommendationProductCell::createProductNameLabel() {
    LQBaseProductCell::createProductNameLabel();
    View::setFrame(m_productNameLabel, QRectF(105, 10, 200, 40));
}

void LQShopCartRecommendationProductCell::createDiscountedPriceLabel() {
    LQBaseProductCell::createDiscountedPriceLabel();
    View::setFrame(m_discountedPriceLabel, QRectF(105, 58, 70, 23));
}

void LQShopCartRecommendationProductCell::setBuyButtonUIStyle() {
    LQBaseProductCell::setBuyButtonUIStyle();
    // The buy button is placed only when the base has created one.
    if (m_buyButton) View::setFrame(m_buyButton, QRectF(260, 50, 50, 45));
}

void LQShopCartRecommendationProductCell::setDisplayRecommendationProduct(
    const LQ_RecommendationProduct &product) {
    // Both prices go to the base setters as JSON values, and the discount badge is always hidden
    // in this row.
    setProductImageURL(product.image());
    m_productNameLabel->setText(product.productName());
    setDiscountedPriceLabelText(QJsonValue(product.discountedPrice()));
    setOriginPriceLabelText(QJsonValue(product.originPrice()));
    m_discountLabel->hide();
    // A tap on the picture reaches the row's image delegate.
    if (m_productImage) m_productImage->setDelegate(this);
}

void LQShopCartRecommendationProductCell::paintEvent(QPaintEvent *event) {
    LQBaseProductCell::paintEvent(event);
    QPainter painter(this);
    // The border is drawn after the base paint, so it lies on top.
    drawCellBorderLineStyleOne(painter);
}

// ---- Exchange entry cell and panel

OrangeSpecialCell::OrangeSpecialCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : LQBaseTableViewCell(style, reuseIdentifier, parent) {
    // The cell is fixed at 320 by 64. The CellSpecial picture is centred in it by its point size,
    // and the title, subtitle and indicator are placed inside that picture.
    View::setFrame(this, QRectF(0, 0, 320, 64));
    createCellUI();
}

void OrangeSpecialCell::createCellUI() {
    setBackgroundColor(Color::whiteColor());
    View::setBackgroundColor(contentView(), Color::whiteColor());
    const QPixmap picture = Bundle::imageNamed(QStringLiteral("CellSpecial"));
    const QSizeF size = pointSize(picture);
    m_bgImage = new ImageView(picture, contentView());
    View::setFrame(m_bgImage, QRectF((320 - size.width()) / 2, (64 - size.height()) / 2, size.width(), size.height()));
    m_bgImage->show();
    createSelectedBgView();
    m_title = label(m_bgImage, QRectF(10, 0, size.width() / 2, size.height()), Fonts::system(14), kShopCarCellsOrange);
    const qreal titleRight = 10 + size.width() / 2;
    // The subtitle fills what the title, the 10-point gaps and the 6-point indicator leave. For a
    // 300-point picture it starts at 170 and is 300 − 10 − 150 − 10 − 10 − 6 − 10 = 104 wide,
    // ending 10 points before the indicator at 284.
    m_subTitle = label(m_bgImage,
                       QRectF(titleRight + 10, 0, size.width() - 10 - size.width() / 2 - 10 - 10 - 6 - 10, size.height()),
                       Fonts::system(14), kShopCarCellsOrange, TextAlignment::Right);
    m_indicator = new ImageView(Bundle::imageNamed(QStringLiteral("DisclosureIndicatorOrange")), m_bgImage);
    View::setFrame(m_indicator, QRectF(size.width() - 16, (size.height() - 10) / 2, 6, 10));
    m_indicator->show();
}

LQShopCartPayButtonCell::LQShopCartPayButtonCell(const QString &reuseIdentifier, const QString &buttonImageName,
                                                 const QString &buttonText,
                                                 const std::optional<IndexPath> &cellIndexPath, QWidget *parent)
    : LQLargeButtonCell(reuseIdentifier, buttonImageName, buttonText, cellIndexPath, parent) {
    // The curve picture is stretched to 320 by 64 and lowered below the cell's other children, so
    // the base cell's content draws over it.
    m_curve = new ImageView(this);
    View::setFrame(m_curve, QRectF(0, 0, 320, 64));
    const QPixmap curve = Bundle::imageNamed(QStringLiteral("curve"));
    if (!curve.isNull()) m_curve->setImage(stretchableImage(curve, 0, 1));
    m_curve->setContentMode(ContentMode::ScaleToFill);
    m_curve->show();
    m_curve->lower();
}

LanQiCartGiftsCell::LanQiCartGiftsCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}

// Each addition re-runs the whole layout, so the cell's height always covers every live view in
// the list.
void LanQiCartGiftsCell::addSubviewToList(QWidget *view) {
    m_views.append(view);
    reloadUI();
}

void LanQiCartGiftsCell::reloadUI() {
    // Every view is first detached and then reattached in list order, so the stacking follows the
    // list. Entries whose views have been deleted are null QPointers and are skipped.
    for (const QPointer<QWidget> &view : m_views)
        if (view) view->setParent(nullptr);
    qreal height = 0;
    bool placed = false;
    for (const QPointer<QWidget> &view : m_views) {
        if (!view) continue;
        const QSizeF size = View::frame(view).size();
        view->setParent(this);
        // Views are centred in 320 points with a 13-point gap above each and one more below the
        // last. Two views 40 and 60 high give 13 + 40 + 13 + 60 + 13 = 139. An empty list leaves
        // the cell 0 high.
        View::setFrame(view, QRectF((320 - size.width()) / 2, height + 13, size.width(), size.height()));
        view->show();
        height += size.height() + 13;
        placed = true;
    }
    if (placed) height += 13;
    View::setFrame(this, QRectF(0, 0, 320, height));
}

LanQiGiftControl::LanQiGiftControl(const QRectF &frame, QWidget *parent) : Control(parent) { View::setFrame(this, frame); }

// ---- Exchange card

LanQiGiftCell::LanQiGiftCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {}

// Deletes the cell's own direct children except the content, background and selected-background
// views, then every direct child of the content, so a reused cell is rebuilt from nothing.
void LanQiGiftCell::removeallSubviews() {
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != contentView() && child != selectedBackgroundView() && child != backgroundView()) delete child;
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) delete child;
}

// Builds the left card column from the item. Every view made here becomes a direct child of the
// content and is set transparent to mouse events, so presses fall through to the cell itself.
void LanQiGiftCell::BuildCell(const LanQiGiftDataItem &item) {
    QWidget *content = contentView();
    m_image = new ImageView(content);
    View::setFrame(m_image, QRectF(17, 10, 95, 95));
    m_image->setContentMode(ContentMode::ScaleAspectFit);
    auto *tag = new ImageView(content);
    View::setFrame(tag, QRectF(17, 10, 95, 95));
    m_name = label(content, QRectF(17, 105, 100, 30), Fonts::named(QStringLiteral("Helvetica"), 12), Color::black());
    m_name->setNumberOfLines(2);
    m_name->setLineBreakMode(LineBreakMode::TailTruncation);  // "50ml" stays whole; a long name ends in "…"
    m_name->setText(item.short_name());
    m_price = label(content, QRectF(17, 135, 40, 20), Fonts::named(QStringLiteral("Helvetica"), 13),
                    NSObjectExtend::colorWithHexString(QStringLiteral("#ec145b")));
    m_price->setText(QStringLiteral("¥%1").arg(item.discounted_price()));
    auto *original = new YKCustomMiddleLineLable(QRectF(72, 135, 40, 20), content);
    original->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
    original->setTextAlignment(TextAlignment::Right);
    original->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#959595")));
    // A blank struck-through price draws nothing, not even its line.
    const QString originalPrice = item.original_price().trimmed();
    original->setText(originalPrice);
    original->setEnabled_middleLine(!originalPrice.isEmpty());
    m_original = original;
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->show();
    }
}

// Builds a second card column 130 points to the right of BuildCell's, with its own highlight, tap
// area and add button. Its taps report m_curentFirst + 1.
void LanQiGiftCell::BuildSecondCell(const LanQiGiftDataItem &item) {
    QWidget *content = contentView();
    // The highlight lies under the column; the clear tap area over it takes the touches.
    m_highlight2 = new QWidget(content);
    View::setFrame(m_highlight2, QRectF(144, 7, 101, 186));
    View::setBackgroundColor(m_highlight2, Color::clear());
    m_highlight2->setAutoFillBackground(true);
    m_image2 = new ImageView(content);
    View::setFrame(m_image2, QRectF(147, 10, 95, 95));
    m_image2->setContentMode(ContentMode::ScaleAspectFit);
    auto *tag = new ImageView(content);
    View::setFrame(tag, QRectF(147, 10, 95, 95));
    m_name2 = label(content, QRectF(147, 105, 100, 30), Fonts::named(QStringLiteral("Helvetica"), 12), Color::black());
    m_name2->setNumberOfLines(2);
    m_name2->setLineBreakMode(LineBreakMode::TailTruncation);
    m_name2->setText(item.short_name());
    m_price2 = label(content, QRectF(147, 135, 35, 20), Fonts::named(QStringLiteral("Helvetica"), 13),
                     NSObjectExtend::colorWithHexString(QStringLiteral("#ec145b")));
    m_price2->setText(QStringLiteral("¥%1").arg(item.discounted_price()));
    const QColor grey = NSObjectExtend::colorWithHexString(QStringLiteral("#959595"));
    m_original2 = label(content, QRectF(202, 135, 40, 20), Fonts::named(QStringLiteral("Helvetica"), 13), grey,
                        TextAlignment::Right);
    const QString originalPrice = item.original_price().trimmed();
    m_original2->setText(originalPrice);
    // A line of its own strikes the price: 5 points wider than the text, ending at x 244. A blank
    // price draws no line.
    if (!originalPrice.isEmpty()) {
        // The strike line follows the text width plus 5: a 30-point price gives a 35-point line
        // from x 209 to 244, 2 points past the label's right edge at 242.
        const qreal width = TextMeasure::sizeWithFont(originalPrice, m_original2->font()).width() + 5;
        m_originalLine2 = new QWidget(content);
        View::setFrame(m_originalLine2, QRectF(244 - width, 145, width, 1));
        View::setBackgroundColor(m_originalLine2, grey);
        m_originalLine2->setAutoFillBackground(true);
    }
    // Only the views made before this loop become transparent to mouse events. The tap area and
    // add button are created after it, so they take the touches.
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->show();
    }

    m_tapRight = new Button(Button::Type::Custom, content);
    View::setFrame(m_tapRight, QRectF(147, 10, 95, 180));
    m_tapRight->setBackgroundColor(Color::clear());
    // Touch-down tints the highlight light grey; a completed tap clears it before the delegate is
    // told.
    m_tapRight->addTarget(this, ControlEvent::TouchDown, [this](Control *, const TouchEvent &) { tapdownright(); });
    m_tapRight->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *, const TouchEvent &) { tapButtonRight(); });
    m_tapRight->show();
    m_addRight = new Button(Button::Type::Custom, content);
    View::setFrame(m_addRight, QRectF(157, 155, 78, 28));
    m_addRight->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("btn_small_red_normal_2.png")));
    m_addRight->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("btn_small_red_selected_2.png")),
                                   ControlState::Highlighted);
    m_addRight->setTitle(QStringLiteral("加入购物车"));
    m_addRight->setTitleColor(Color::whiteColor());
    m_addRight->titleLabel()->setFont(Fonts::boldSystem(13));
    m_addRight->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *, const TouchEvent &) { taprightaddshop(); });
    m_addRight->show();
}

void LanQiGiftCell::tapButtonLeft() {
    // A null delegate makes each tap do nothing. The left column reports m_curentFirst and the
    // right column m_curentFirst + 1.
    if (tapbtn_giftproduct *delegate = m_delegate.get()) delegate->tapgiftproduct(m_curentFirst);
}

void LanQiGiftCell::tapButtonRight() {
    if (m_highlight2) View::setBackgroundColor(m_highlight2, Color::clear());
    if (tapbtn_giftproduct *delegate = m_delegate.get()) delegate->tapgiftproduct(m_curentFirst + 1);
}

void LanQiGiftCell::tapleftaddshop() {
    if (tapbtn_giftproduct *delegate = m_delegate.get()) delegate->tapgiftLeftadd(m_curentFirst);
}

void LanQiGiftCell::taprightaddshop() {
    if (tapbtn_giftproduct *delegate = m_delegate.get()) delegate->tapgiftRightadd(m_curentFirst + 1);
}

void LanQiGiftCell::tapdownright() {
    if (m_highlight2) View::setBackgroundColor(m_highlight2, Color::rgb(245, 245, 245));
}

// ---- Exchange strip

RedemptionpageView::RedemptionpageView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    // The table scrolls sideways below the 25-point strip and is fed by this view as delegate and
    // data source. The strip itself is built later by buildTitleScrollview.
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setHorizontal(true);
    m_table->setDelegate(this);
    m_table->setDataSource(this);
    m_table->setBackgroundColor(NSObjectExtend::colorWithHexString(QStringLiteral("#e5e5e5")));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    View::setTag(m_table, kCardTableTag);
    View::setFrame(m_table, QRectF(0, 25, 320, 165));
    m_current = 0;
}

QList<Button *> RedemptionpageView::tabButtons() const {
    // Tabs are the strip's buttons that carry a tabIndex property, sorted by their tag, which
    // holds the same index.
    QList<Button *> buttons;
    if (m_strip)
        for (Button *button : m_strip->findChildren<Button *>())
            if (button->property("tabIndex").isValid()) buttons << button;
    std::sort(buttons.begin(), buttons.end(), [](Button *a, Button *b) { return View::tag(a) < View::tag(b); });
    return buttons;
}

void RedemptionpageView::buildTitleScrollview() {
    // The old strip goes with its tabs, rules and mark. On the first build m_strip is null and
    // delete does nothing.
    delete m_strip;
    // Fewer groups than before: the strip starts over on the first one.
    if (m_current >= m_titles.size() || m_current >= m_groups.size()) m_current = 0;
    const int count = int(m_titles.size());
    // Each tab is as wide as its title needs at 13 points, never narrower than 106: a long title
    // squeezed into 106 shrank to an unreadable size.
    const QFontMetricsF metrics(Fonts::system(13));
    QList<qreal> widths;
    qreal content = 0;
    for (const QString &title : m_titles) {
        // A tab's width is its title's width rounded up plus 16, and at least kTabWidth: a
        // 120.3-point title gives 137 points.
        widths << std::max<qreal>(kTabWidth, std::ceil(metrics.horizontalAdvance(title)) + 16);
        content += widths.last();
    }
    m_strip = new ScrollView(this);
    // The strip is as wide as all the tabs together, up to 320. Wider content scrolls inside it,
    // without bounce or indicator.
    View::setFrame(m_strip, QRectF(0, 0, std::min<qreal>(content, 320), 25));
    m_strip->setBounces(false);
    m_strip->setShowsHorizontalScrollIndicator(false);
    View::setTag(m_strip, kStripTag);
    m_strip->setContentSize(QSizeF(content, 25));
    qreal x = 0;
    for (int i = 0; i < count; ++i) {
        auto *button = new Button(Button::Type::Custom, m_strip);
        View::setFrame(button, QRectF(x, 0, widths.at(i), 25));
        if (i > 0) {
            // A short light rule between two tabs, so the grey ones read as separate keys.
            auto *rule = new QWidget(m_strip);
            // The rule is placed at this tab's left edge before x advances, so it separates tab i
            // from tab i − 1.
            View::setFrame(rule, QRectF(x, 6, 1, 13));
            View::setBackgroundColor(rule, QColor(255, 255, 255, 110));
            rule->setAutoFillBackground(true);
            rule->setAttribute(Qt::WA_TransparentForMouseEvents);
            rule->show();
        }
        x += widths.at(i);
        // The tag and tabIndex both hold i: tabButtons finds tabs by the property and sorts them
        // by the tag, and tabchange reads the tag.
        View::setTag(button, i);
        button->setProperty("tabIndex", i);
        button->setTitle(m_titles.at(i));
        button->titleLabel()->setFont(Fonts::system(13));
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *sender, const TouchEvent &) { tabchange(static_cast<Button *>(sender)); });
        button->show();
    }
    // The chosen tab opens onto the card field below it; a pink edge on its top marks it.
    m_tabMark = new QWidget(m_strip);
    View::setBackgroundColor(m_tabMark, NSObjectExtend::colorWithHexString(QStringLiteral("#ec145b")));
    m_tabMark->setAutoFillBackground(true);
    m_tabMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    colourTabs();
    m_strip->show();
    // The table is raised above the strip, hidden when there are no groups, and reloaded for the
    // current group before the empty note is decided.
    m_table->raise();
    m_table->setVisible(!m_groups.isEmpty());
    m_table->reloadData();
    showEmptyNote();
}

void RedemptionpageView::showEmptyNote() {
    // A group without offers says so instead of leaving a blank grey band.
    const bool empty = !m_table->isHidden() && m_groups.value(m_current).isEmpty();
    if (!empty) {
        if (m_emptyNote) m_emptyNote->hide();
        return;
    }
    if (!m_emptyNote) {
        // The note is created on first need, then reused and fitted to the table's frame each time
        // it shows.
        m_emptyNote = new Label(QStringLiteral("该活动暂无换购商品"), this);
        m_emptyNote->setFont(Fonts::system(13));
        m_emptyNote->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#959595")));
        m_emptyNote->setTextAlignment(TextAlignment::Center);
        m_emptyNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    View::setFrame(m_emptyNote, View::frame(m_table));
    m_emptyNote->show();
    m_emptyNote->raise();
}

void RedemptionpageView::colourTabs() {
    for (Button *button : tabButtons()) {
        // The current tab takes the card field's grey and a pink title; the others get dark grey
        // with white titles. The 2-point mark moves onto the current tab's top edge.
        const bool current = View::tag(button) == m_current;
        button->setBackgroundColor(NSObjectExtend::colorWithHexString(current ? QStringLiteral("#e5e5e5")
                                                                              : QStringLiteral("#919191")));
        button->setTitleColor(current ? NSObjectExtend::colorWithHexString(QStringLiteral("#ec145b"))
                                      : Color::whiteColor());
        if (current && m_tabMark) {
            const QRectF tab = View::frame(button);
            View::setFrame(m_tabMark, QRectF(tab.x(), 0, tab.width(), 2));
            m_tabMark->show();
            m_tabMark->raise();
        }
    }
}

void RedemptionpageView::tabchange(Button *button) {
    // A null button or the tab already chosen changes nothing, so no reload happens.
    if (!button || View::tag(button) == m_current) return;
    m_current = View::tag(button);
    colourTabs();
    m_table->reloadData();
    showEmptyNote();
}

void RedemptionpageView::selectGroup(int index) {
    // Selecting goes through tabchange, so an index with no tab, or the current index, does
    // nothing.
    for (Button *button : tabButtons())
        if (View::tag(button) == index) tabchange(button);
}

int RedemptionpageView::numberOfRowsInSection(TableView *, int) {
    // There is one card per row: the row count is the current group's size, or 0 when m_current is
    // past the groups.
    return m_current < m_groups.size() ? int(m_groups.at(m_current).size()) : 0;
}

TableViewCell *RedemptionpageView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("LanQiGiftCellIdentifier");
    auto *cell = qobject_cast<LanQiGiftCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new LanQiGiftCell(identifier);
        // Grounds are set only on new cells; reused cells keep theirs, and removeallSubviews
        // spares them.
        cell->setBackgroundView(exchangeCardGround(Color::whiteColor()));
        cell->setSelectedBackgroundView(exchangeCardGround(Color::rgb(245, 245, 245)));
    }
    cell->removeallSubviews();
    const QList<LanQiGiftDataItem> group = m_groups.value(m_current);
    // m_curentFirst carries the row so that taps can report it. A row past the group leaves the
    // cell without card content.
    cell->m_curentFirst = indexPath.row;
    cell->m_totalCount = int(group.size());
    if (indexPath.row < group.size()) {
        const LanQiGiftDataItem &item = group.at(indexPath.row);
        cell->BuildCell(item);
        // The picture loads from the item's URL with a fade, showing the bundle's loading picture
        // until it arrives.
        LQNetworking::setImageWithURLString(cell->imageview1(), item.img(),
                                            Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                            LQImageAnimation::fade(0.6));
    }
    cell->setDelegate(this);
    return cell;
}

void RedemptionpageView::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Selecting a card asks for its product to be added to the cart, then the row is deselected
    // with animation.
    tapgiftLeftadd(indexPath.row);
    table->deselectRowAtIndexPath(indexPath, true);
}

// The product is read from the owner's groups, the same lists the strip shows.
void RedemptionpageView::tapgiftLeftadd(int index) {
    RedemptionpageOwner *owner = m_owner.get();
    if (!owner) return;
    // The index is checked against the owner's groups rather than the view's copy, so a row that
    // the owner's lists no longer hold is dropped.
    const QList<QList<LanQiGiftDataItem>> groups = owner->giftGroups();
    if (m_current >= groups.size() || index < 0 || index >= groups.at(m_current).size()) return;
    const LanQiGiftDataItem &item = groups.at(m_current).at(index);
    owner->requestAddToShoppingCart(item.sku_no(), item.hash_id());
}

void RedemptionpageView::tapgiftproduct(int index) {
    RedemptionpageOwner *owner = m_owner.get();
    // Opening a product reads the view's own groups, unlike adding, and ignores an index outside
    // the current group.
    if (!owner || m_current >= m_groups.size() || index < 0 || index >= m_groups.at(m_current).size()) return;
    owner->openGiftProduct(m_groups.at(m_current).at(index).hash_id());
}
