/*
 * Shows search results as two product cards per table row. The view dequeues a CustomSearchCell in
 * rowCell, and fillCard builds the left or right card from m_products and starts its picture. Each
 * cell makes its card widgets once per side and later only moves, refills and shows them;
 * removeallSubviews hides them between uses. A card's tap goes through the cell's delegate, the
 * view, to m_delegate->gotoDetailView with the product's index. When
 * ProductListCells::mayLoadPicture refuses a picture, a waiting image sits under a clear button
 * whose tap starts the load.
 */
#include "search/CustomSearchView.h"

#include <QFontMetricsF>
#include <QHash>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"
#include "views/ShownValues.h"

namespace {

// The font the prices and discount are measured and drawn in.
QFont nobel() { return Fonts::named(QStringLiteral("Nobel"), 12); }

qreal textWidth(const QString &text) {
    // Measured once per text: every card is built again as it shows, and its prices repeat.
    static const QFontMetricsF metrics(nobel());
    static QHash<QString, qreal> widths;
    if (const auto it = widths.constFind(text); it != widths.cend()) return *it;
    // At 1024 entries the whole cache is dropped rather than single entries; widths are rounded
    // up, so 37.2 becomes 38 and the label does not clip.
    if (widths.size() >= 1024) widths.clear();
    return widths[text] = std::ceil(metrics.horizontalAdvance(text));
}

// The bundle's pictures every card shows, read once.
const QPixmap &loadingPicture() {
    static const QPixmap picture = Bundle::imageNamed(QStringLiteral("com_load_100x100"));
    return picture;
}
const QImage &loadingImage() {
    // The image form is the placeholder passed to URL loads.
    static const QImage image = loadingPicture().toImage();
    return image;
}
const QPixmap &waitingPicture() {
    static const QPixmap picture = Bundle::imageNamed(QStringLiteral("detailapp100x100"));
    return picture;
}

}  // namespace

// ---- CustomSearchCell

CustomSearchCell::CustomSearchCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {}

void CustomSearchCell::removeallSubviews() {
    // Widgets are hidden rather than deleted so the next build can reuse them.
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->hide();
    for (Card &card : m_cards) card.built = false;
}

void CustomSearchCell::BuildCell(const LQSearchItemData &product) { buildCard(product, 0); }

void CustomSearchCell::BuildSecondCell(const LQSearchItemData &product) { buildCard(product, 1); }

void CustomSearchCell::makeCard(int side) {
    Card &card = m_cards[side];
    // A card whose back exists is already made, so each side's widgets are created only once.
    if (card.back) return;
    QWidget *content = contentView();
    card.back = new ImageView(content);
    View::setBackgroundColor(card.back, Color::whiteColor());
    card.back->setAutoFillBackground(true);
    card.picture = new ImageView(card.back);
    card.picture->setContentMode(ContentMode::ScaleAspectFit);
    card.mark = new ImageView(Bundle::imageNamed(QStringLiteral("deal_Tag")), card.back);
    card.name = TwoUpCardRows::cardLabel(card.back, {}, Fonts::system(14), Color::black());
    card.name->setNumberOfLines(2);
    card.price = TwoUpCardRows::cardLabel(card.back, {}, nobel(), Color::rgb(237, 20, 91));
    card.price->setTextAlignment(TextAlignment::Left);
    card.original = new YKCustomMiddleLineLable(QRectF(), card.back);
    card.original->setEnabled_middleLine(true);
    card.original->setFont(nobel());
    card.original->setTextColor(Color::rgb(177, 177, 177));
    card.original->setBackgroundColor(Qt::transparent);
    card.discount = TwoUpCardRows::cardLabel(card.back, {}, nobel(), Color::rgb(177, 177, 177));

    // The button is a child of the content view, not the card, and is made after it, so it lies
    // over the card and catches its taps.
    card.button = new Button(Button::Type::Custom, content);
    View::setAlpha(card.button, 0.5);
    card.button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Highlighted);
    card.button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Selected);
    QPointer<CustomSearchCell> self(this);
    // The cell may be gone when the tap arrives; side picks the handler.
    card.button->addTarget(this, ControlEvent::TouchUpInside, [self, side](Control *, const TouchEvent &) {
        if (!self) return;
        if (side == 0)
            self->tapButtonLeft();
        else
            self->tapButtonRight();
    });
}

void CustomSearchCell::buildCard(const LQSearchItemData &product, int side) {
    makeCard(side);
    Card &card = m_cards[side];
    // Two cards 145 wide: the left at 10, the right at 165, leaving a 10 gap.
    const qreal x = side == 0 ? 10 : 165;
    View::setFrame(card.back, QRectF(x, 10, 145, 195));
    View::setFrame(card.picture, QRectF(10, 0, 125, 125));
    // An earlier product's request is cancelled first so its picture cannot replace this one's
    // placeholder.
    LQNetworking::cancelImageRequest(card.picture);
    card.picture->setImage(loadingPicture());
    card.picture->show();
    View::setFrame(card.mark, QRectF(0, 0, 100, 100));
    card.mark->setVisible(product.category() == QLatin1String("deal"));
    card.mark->raise();  // over the picture, whatever the picture's loading did to the order

    View::setFrame(card.name, QRectF(10, 135, 125, 35));
    card.name->setText(product.product_name());
    card.name->show();

    const QString priceText = Additions::toDisplayMoneyYuan(product.discounted_price());
    const qreal priceWidth = textWidth(priceText);
    View::setFrame(card.price, QRectF(10, 170, priceWidth, 20));
    card.price->setText(priceText);
    card.price->show();

    const QString originalText = Additions::toDisplayMoneyYuan(product.original_price());
    // The original price starts 3 after the price; a price 40 wide puts it at 53.
    View::setFrame(card.original, QRectF(10 + priceWidth + 3, 170, textWidth(originalText), 20));
    card.original->setText(originalText);
    card.original->show();

    const QString discountText = ShownValues::discount(product.discount());
    const qreal discountWidth = textWidth(discountText);
    // The discount ends at 135; a discount 30 wide starts at 105.
    View::setFrame(card.discount, QRectF(135 - discountWidth, 170, discountWidth, 20));
    card.discount->setText(discountText);
    card.discount->show();

    card.back->show();
    View::setFrame(card.button, QRectF(x, 10, 145, 195));
    // Clears any pressed look left from the card's previous product.
    if (card.button->isHighlighted()) card.button->setHighlighted(false);
    if (card.button->isSelected()) card.button->setSelected(false);
    card.button->show();  // made after its card: it lies over it
    card.built = true;
}

Button *CustomSearchCell::showPictureButton(int side, int tag) {
    Card &card = m_cards[side];
    // Made once per side, and its tag is set only then; later calls just place and show it.
    if (!card.pictureButton) {
        card.pictureButton = new Button(Button::Type::Custom, contentView());
        View::setTag(card.pictureButton, tag);
    }
    View::setFrame(card.pictureButton, QRectF(side == 0 ? 20 : 175, 20, 125, 125));
    card.pictureButton->show();
    card.pictureButton->raise();  // over the card's own button
    return card.pictureButton;
}

void CustomSearchCell::tapButtonLeft() {
    if (delegate) delegate->tapproduct(m_curentFirst);
}

void CustomSearchCell::tapButtonRight() {
    // The right card's product follows the left one's, so its index is one higher.
    if (delegate) delegate->tapproduct(m_curentFirst + 1);
}

void CustomSearchCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A late picture must not land in a card that now shows another product.
    for (Card &card : m_cards) {
        if (!card.picture) continue;
        LQNetworking::cancelImageRequest(card.picture);
        // The picture is emptied until the next build sets the placeholder.
        card.picture->setImage(QPixmap());
    }
}

// ---- CustomSearchView

CustomSearchView::CustomSearchView(const QRectF &frame, int tag, QWidget *parent) : TwoUpCardRows(frame, 10, parent) {
    View::setTag(this, tag);
    tileBrandBackground();
    // The left side is the starting value; downleftPic updates it on each tapped load.
    m_leftPicture = 1;
    m_footerColor = Color::black();
}

TableViewCell *CustomSearchView::rowCell(TableView *table, int firstIndex) {
    // A new cell is made only when none can be reused; either way it is emptied before its cards
    // are built.
    auto *cell = qobject_cast<CustomSearchCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new CustomSearchCell(TableViewCell::Style::Default, kCellIdentifier);
    cell->removeallSubviews();
    // The index of the row's left product, which the tap handlers count from.
    cell->m_curentFirst = firstIndex;
    cell->delegate = this;
    return cell;
}

void CustomSearchView::fillCard(TableViewCell *row, int index, bool left) {
    // Assumes the row came from rowCell.
    auto *cell = static_cast<CustomSearchCell *>(row);
    if (left)
        cell->BuildCell(m_products->at(index));
    else
        cell->BuildSecondCell(m_products->at(index));
    showPicture(cell, index, left);
}

ImageView *CustomSearchView::cardPicture(TableViewCell *row, bool left) const {
    // A row of another cell type gives no picture.
    auto *cell = qobject_cast<CustomSearchCell *>(row);
    if (!cell) return nullptr;
    return left ? cell->imageview1() : cell->imageview2();
}

void CustomSearchView::showPicture(CustomSearchCell *cell, int index, bool left) {
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    const QString url = m_products->at(index).image();
    if (ProductListCells::mayLoadPicture(url)) {
        // Loads directly over the loading placeholder with a 0.6 fade.
        LQNetworking::setImageWithURLString(picture, url, loadingImage(), LQImageAnimation::fade(0.6));
        return;
    }
    picture->setImage(waitingPicture());
    // A clear button over the picture waits for the shopper's tap.
    const int tag = left ? kLeftPictureButtonTag : kRightPictureButtonTag;
    Button *button = cell->showPictureButton(left ? 0 : 1, tag);
    // The property marks a button already wired, so a reused cell does not add a second target;
    // the button belongs to that one cell, so the captured row stays right.
    if (!button->property("lanqi_wired").toBool()) {
        button->setProperty("lanqi_wired", true);
        QPointer<CustomSearchCell> row(cell);
        button->addTarget(this, ControlEvent::TouchUpInside, [this, row, tag](Control *, const TouchEvent &) {
            if (row) downleftPic(row, tag);
        });
    }
}

void CustomSearchView::downleftPic(CustomSearchCell *cell, int buttonTag) {
    // The index comes from the cell's current place at tap time, so row 3's right card gives 3 × 2
    // + 1 = 7.
    const std::optional<IndexPath> path = m_table->indexPathForCell(cell);
    if (!path || !m_products) return;
    const bool left = buttonTag == kLeftPictureButtonTag;
    const int index = path->row * 2 + (left ? 0 : 1);
    // A right card beyond the last product, as with an odd count, does nothing.
    if (index >= m_products->size()) return;
    m_leftPicture = left ? 1 : 0;
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    // The visible button with the tag is found again, and a QPointer lets the hide below be
    // skipped if it is gone.
    QPointer<QWidget> button;
    for (QWidget *child : cell->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (View::tag(child) == buttonTag && child->isVisible()) button = child;
    // The current waiting picture stays as the placeholder; once the load completes the clear
    // button is hidden so the card's own button takes taps again.
    LQNetworking::setImageWithURLString(picture, m_products->at(index).image(), picture->image().toImage(),
                                        LQImageAnimation::fade(0.6),
                                        [button](const auto &, const auto &, const QImage &) {
                                            if (button) button->hide();
                                        },
                                        {});
}

void CustomSearchView::tapproduct(int index) {
    // Only forwards the index; with no delegate the tap is dropped.
    if (m_delegate) m_delegate->gotoDetailView(index);
}
