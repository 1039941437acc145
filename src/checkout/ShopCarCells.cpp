#include "checkout/ShopCarCells.h"

#include "checkout/ShopCarTable.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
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

const QColor kOrange = Color::rgb(252, 159, 47);
const QColor kPriceRed = Color::rgb(237, 20, 91);
const QColor kGreyText = Color::rgb(135, 135, 135);

Label *label(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
             TextAlignment alignment = TextAlignment::Left) {
    auto *l = new Label(parent);
    View::setFrame(l, frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->show();
    return l;
}

// The small square step buttons beside the quantity.
Button *stepButton(QWidget *parent, const QRectF &frame, const QString &sign, const QString &picture) {
    auto *button = new Button(Button::Type::Custom, parent);
    View::setFrame(button, frame);
    const QPixmap mark = Bundle::imageNamed(picture);
    if (!mark.isNull()) {  // the bundle's plus and minus, drawn at the key's size
        button->setImage(mark);
        button->setImage(Bundle::imageNamed(picture + "_pressed"), ControlState::Highlighted);
    } else {
        button->setTitle(sign);
    }
    button->setTitleColor(Color::rgb(110, 110, 110));
    button->setTitleColor(Color::whiteColor(), ControlState::Highlighted);
    button->titleLabel()->setFont(Fonts::boldSystem(16));
    button->setBackgroundColor(Color::whiteColor());
    View::setBorder(button, 1, Color::rgb(204, 204, 204));
    button->show();
    return button;
}

}  // namespace

// The layout resource of the cart rows: one product row.
LANQI_LAYOUT_RESOURCE("LanQiShopCarCell", [](QObject *) {
    return QList<QWidget *>{new LanQiCartProductCell};
});

LanQiCartProductCell::LanQiCartProductCell(QWidget *parent)
    : TableViewCell(Style::Default, ShopCarTable::kProductIdentifier, parent) {
    QWidget *content = contentView();
    m_bg = new QWidget(content);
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
    m_mark = label(content, QRectF(68, 70, 100, 14), Fonts::named(QStringLiteral("Helvetica"), 10), kOrange);
    m_mark->hide();
    m_count = label(content, QRectF(214, 52, 37, 21), Fonts::system(13), kGreyText);
    m_count->hide();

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
    View::setFrame(m_separator, QRectF(0, 79, 320, 1));
    m_separator->setAutoFillBackground(true);
    m_separator->show();
}

void LanQiCartProductCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The separator follows the row's height (80 or 97).
    View::setFrame(m_separator, QRectF(0, height() - 1, 320, 1));
}

void LanQiCartProductCell::createOrangeCornerRadiusLabel() {
    if (m_orange) return;
    m_orange = label(contentView(), QRectF(68, 9, 34, 17), Fonts::boldSystem(11), Color::whiteColor(),
                     TextAlignment::Center);
    m_orange->setBackgroundColor(kOrange);
    View::setCornerRadius(m_orange, 4);
    m_orange->setText(QStringLiteral("换购"));
    m_orange->hide();
}

void LanQiCartProductCell::createClickArearButton() {
    if (m_clickArea) return;
    m_clickArea = new Button(Button::Type::Custom, contentView());
    View::setFrame(m_clickArea, QRectF(0, 0, 146, 110));
    m_clickArea->setBackgroundColor(Color::clear());
    m_clickArea->show();
    m_clickArea->raise();
}

void LanQiCartProductCell::updateProductUIStyle() {
    if (m_orange) m_orange->hide();
    m_mark->hide();
    m_count->hide();
    m_minus->show();
    m_plus->show();
    m_field->show();
    View::setFrame(m_name, QRectF(68, 15, 232, 22));
    View::setFrame(m_price, QRectF(68, 45, 74, 21));
}

void LanQiCartProductCell::updateRedemUIStyle() {
    if (m_orange) m_orange->show();
    m_count->show();
    View::setFrame(m_count, QRectF(214, 52, 37, 21));
    m_mark->hide();
    m_minus->hide();
    m_plus->hide();
    m_field->hide();
    View::setFrame(m_name, QRectF(68, 29, 232, 22));
    View::setFrame(m_price, QRectF(68, 52, 74, 21));
    if (m_orange) {
        // The name starts after the corner label on the label's line.
        View::setFrame(m_orange, QRectF(68, 9, 34, 17));
    }
}

// ---- Recommendation row

LQShopCartRecommendationProductCell::LQShopCartRecommendationProductCell(
    const QString &reuseIdentifier, QWidget *parent)
    : LQBaseProductCell(reuseIdentifier, parent) {}

void LQShopCartRecommendationProductCell::setCellFrame() {
    View::setFrame(this, QRectF(0, 0, 320, ShopCarTable::kRecommendationRowHeight));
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
    if (m_buyButton) View::setFrame(m_buyButton, QRectF(260, 50, 50, 45));
}

void LQShopCartRecommendationProductCell::setDisplayRecommendationProduct(
    const LQ_RecommendationProduct &product) {
    setProductImageURL(product.image());
    m_productNameLabel->setText(product.productName());
    setDiscountedPriceLabelText(QJsonValue(product.discountedPrice()));
    setOriginPriceLabelText(QJsonValue(product.originPrice()));
    m_discountLabel->hide();
}

// ---- Exchange entry cell and panel

OrangeSpecialCell::OrangeSpecialCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    m_title = label(contentView(), QRectF(25, 0, 80, 44), Fonts::system(14), kOrange);
    m_subTitle = label(contentView(), QRectF(215, 0, 70, 44), Fonts::system(14), kOrange,
                       TextAlignment::Right);
}

RedemptionpageView::RedemptionpageView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::whiteColor());
}

void RedemptionpageView::buildTitleScrollview() {
    delete m_strip;
    m_strip = new QWidget(this);
    View::setFrame(m_strip, QRectF(0, 0, 320, 36));
    const int count = int(m_titles.size());
    for (int i = 0; i < count; ++i) {
        auto *button = new Button(Button::Type::Custom, m_strip);
        View::setFrame(button, QRectF(10 + i * 150, 4, 140, 28));
        button->setTitle(m_titles.at(i));
        button->setTitleColor(i == m_current ? kOrange : kGreyText);
        button->titleLabel()->setFont(Fonts::system(13));
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, i](Control *, const TouchEvent &) { selectGroup(i); });
        button->show();
    }
    m_strip->show();
    buildItems();
}

void RedemptionpageView::selectGroup(int index) {
    if (index < 0 || index >= m_groups.size()) return;
    m_current = index;
    buildTitleScrollview();
}

void RedemptionpageView::buildItems() {
    delete m_items;
    m_addButtons.clear();
    m_items = new QWidget(this);
    View::setFrame(m_items, QRectF(0, 36, 320, height() - 36));
    const QList<LanQiGiftDataItem> items = m_groups.value(m_current);
    for (int i = 0; i < items.size() && i < 2; ++i) {
        const LanQiGiftDataItem &item = items.at(i);
        const qreal x = 10 + i * 155;
        auto *picture = new ImageView(m_items);
        View::setFrame(picture, QRectF(x, 6, 60, 60));
        auto *open = new Button(Button::Type::Custom, m_items);
        View::setFrame(open, QRectF(x, 6, 60, 60));
        const QString hashId = item.hash_id();
        open->addTarget(this, ControlEvent::TouchUpInside, [this, hashId](Control *, const TouchEvent &) {
            if (auto *owner = m_owner.get()) owner->openGiftProduct(hashId);
        });
        Label *name = label(m_items, QRectF(x + 65, 6, 80, 36), Fonts::system(12), Color::rgb(51, 51, 51));
        name->setNumberOfLines(2);
        name->setText(item.short_name());
        Label *price = label(m_items, QRectF(x + 65, 44, 80, 18), Fonts::named("Nobel", 13), kPriceRed);
        price->setText(Additions::toDisplayMoneyYuan(QJsonValue(item.discounted_price())));
        auto *add = new Button(Button::Type::Custom, m_items);
        View::setFrame(add, QRectF(x + 65, 120, 70, 26));
        add->setTitle(item.sold_out() == QLatin1String("1") ? QStringLiteral("已抢光") : QStringLiteral("换购"));
        add->setBackgroundImage(
            stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonRedSmall.png")), 15, 15));
        const int row = i;
        // The offer is read from the screen's groups at the panel's group when tapped.
        add->addTarget(this, ControlEvent::TouchUpInside, [this, row](Control *, const TouchEvent &) {
            RedemptionpageOwner *owner = m_owner.get();
            if (!owner) return;
            const LanQiGiftDataItem offer = owner->giftGroups().value(m_current).value(row);
            owner->requestAddToShoppingCart(offer.sku_no(), offer.hash_id());
        });
        m_addButtons << add;
    }
    m_items->show();
    const QList<QWidget *> children = m_items->findChildren<QWidget *>();
    for (QWidget *child : children) child->show();
}
