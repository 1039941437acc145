/*
 * Lays out a sale's products two to a row in card rows, and passes taps and scrolls on to its
 * delegate. rowCell hands out an LQPopDiscountViewCell marked with the index of its first product.
 * fillCard builds the left or right tile through BuildCell or BuildSecondCell, then loads the
 * product's picture from the network, from the cache, or after a touch. A picture waiting for a
 * touch takes taps until imageViewStoppedTracking loads it, then gives them back to the tile's
 * button.
 */
#include "brandsales/LQPopDiscountView.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"
#include "views/ShownValues.h"

namespace {
QFont nobel(qreal points) { return Fonts::named(QStringLiteral("Nobel"), points); }
}  // namespace

LQPopDiscountView::LQPopDiscountView(const QRectF &frame, QWidget *parent) : TwoUpCardRows(frame, 10, parent) {
    // The brand background is tiled once, at construction.
    tileBrandBackground();
}

TableViewCell *LQPopDiscountView::rowCell(TableView *table, int firstIndex) {
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new LQPopDiscountViewCell(TableViewCell::Style::Default, kCellIdentifier);
    // A dequeued cell is cleared of its old tiles first, because buildTile adds new subviews on
    // every fill.
    cell->removeallSubviews();
    // The left tile shows this product and the right tile the next. Both tile tags and tap indexes
    // are counted from here.
    cell->m_curentFirst = firstIndex;
    cell->m_totalCount = cardCount();
    cell->delegate = this;
    return cell;
}

ImageView *LQPopDiscountView::cardPicture(TableViewCell *row, bool left) const {
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(row);
    // Returns null for a row that is not this view's cell type.
    if (!cell) return nullptr;
    return left ? cell->imageview1() : cell->imageview2();
}

void LQPopDiscountView::fillCard(TableViewCell *row, int i, bool left) {
    auto *cell = static_cast<LQPopDiscountViewCell *>(row);
    const LQPopDiscountDetailItemData &product = m_products->at(i);
    if (left)
        cell->BuildCell(product);
    else
        cell->BuildSecondCell(product);
    LQTouchImageView *picture = left ? cell->imageview1() : cell->imageview2();
    Button *button = left ? cell->m_btnleft() : cell->m_btnright();
    picture->setUserInteractionEnabled(false);
    picture->setDelegate(nullptr);
    button->raise();
    // The picture's tag is its product index plus 100, which imageViewStoppedTracking reads back;
    // product 7 gets tag 107.
    View::setTag(picture, i + 100);
    // A picture that may load and is not cached loads now, over the com_load_100x100 placeholder
    // with a 0.6 fade. The raised tile button keeps the taps.
    if (ProductListCells::mayLoadPicture(product.image()) && !LQNetworking::isCacheWithURLString(product.image())) {
        LQNetworking::setImageWithURLString(picture, product.image(),
                                            Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                            LQImageAnimation::fade(0.6));
        return;
    }
    if (!LQNetworking::isCacheWithURLString(product.image())) {
        // Waits for a touch: the picture takes it instead of the tile's button.
        picture->setUserInteractionEnabled(true);
        picture->setDelegate(this);
        picture->raise();
    }
    // Otherwise the picture is set from the cache, with detailapp290x387 as the fallback image.
    LQNetworking::setCacheImageWithURLString(picture, product.image(),
                                             Bundle::imageNamed(QStringLiteral("detailapp290x387")).toImage());
}

void LQPopDiscountView::imageViewStoppedTracking(LQTouchImageView *view) {
    // Example: tag 107 gives product 7, in row 7 / 2 = 3, on the right side because 7 is odd.
    const int i = View::tag(view) - 100;
    if (!m_products || i < 0 || i >= m_products->size()) return;
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, i / 2}));
    // Both pointers are guarded: if the picture or the row is gone when the load ends, the
    // callback skips it.
    QPointer<LQTouchImageView> picture(view);
    QPointer<LQPopDiscountViewCell> row(cell);
    LQNetworking::setImageWithURLString(
        view, m_products->at(i).image(), Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
        LQImageAnimation::fade(0.6),
        [picture, row, i](const auto &, const auto &, const QImage &) {
            if (!picture) return;
            // Once loaded, the picture stops taking touches and the matching tile button goes back
            // on top, so taps open the product again.
            picture->setDelegate(nullptr);
            picture->setUserInteractionEnabled(false);
            if (row) (i % 2 ? row->m_btnright() : row->m_btnleft())->raise();
        },
        {});
}

void LQPopDiscountView::tapproduct(int index) {
    // Each forwarder does nothing when there is no delegate.
    if (m_delegate) m_delegate->gotoDetailView(index);
}

void LQPopDiscountView::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_delegate) m_delegate->onScrollViewDidScroll(scrollView);
}

void LQPopDiscountView::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_delegate) m_delegate->onScrollViewDidEndDragging(scrollView);
}

// ---- LQPopDiscountViewCell

LQPopDiscountViewCell::LQPopDiscountViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TwoUpCardCell(style, reuseIdentifier, parent) {}

void LQPopDiscountViewCell::BuildCell(const LQPopDiscountDetailItemData &product) { buildTile(product, true); }

void LQPopDiscountViewCell::BuildSecondCell(const LQPopDiscountDetailItemData &product) { buildTile(product, false); }

void LQPopDiscountViewCell::buildTile(const LQPopDiscountDetailItemData &product, bool left) {
    QWidget *content = contentView();
    // The right tile starts at 165: a 10-point margin, the 145-point left tile and 10 points
    // between.
    const qreal x = left ? 10 : 165;
    auto *button = new Button(Button::Type::Custom, content);
    View::setFrame(button, QRectF(x, 10, 145, 233));
    View::setTag(button, left ? m_curentFirst : m_curentFirst + 1);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Highlighted);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Selected);
    // The button covers the whole tile at half opacity, and its highlighted and selected
    // backgrounds show the press.
    View::setAlpha(button, 0.5);
    const int index = left ? m_curentFirst : m_curentFirst + 1;
    // The index is captured by value and the cell through a QPointer, so a tap that comes after
    // the cell is destroyed does nothing.
    QPointer<LQPopDiscountViewCell> self(this);
    button->addTarget(this, ControlEvent::TouchUpInside, [self, index](Control *, const TouchEvent &) {
        if (self && self->delegate) self->delegate->tapproduct(index);
    });

    auto *picture = new LQTouchImageView(Bundle::imageNamed(QStringLiteral("com_load_100x100")), content);
    View::setFrame(picture, QRectF(x, 10, 145, 190));
    picture->setContentMode(ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->show();

    auto *strip = new QWidget(content);
    View::setFrame(strip, QRectF(x, 200, 145, 42));
    View::setBackgroundColor(strip, Color::whiteColor());
    strip->setAutoFillBackground(true);
    strip->show();

    Label *name = TwoUpCardRows::cardLabel(content, QRectF(x + 4, 200, 137, 22), Fonts::system(14), Color::rgb(51, 51, 51));
    // The 42-point strip holds one line of name above the prices: a longer name ends in "...",
    // not cut through a character.
    name->setNumberOfLines(1);
    name->setLineBreakMode(LineBreakMode::TailTruncation);
    name->setText(product.name());

    const QString price = Additions::toDisplayMoneyYuan(product.discounted_price());
    const QFont font = nobel(10);
    // The sale price label is as wide as its text plus 1, and the struck-through original price
    // starts 5 points past it.
    const qreal width = QFontMetricsF(font).horizontalAdvance(price) + 1;
    Label *sale = TwoUpCardRows::cardLabel(content, QRectF(x + 4, 222, width, 20), font, Color::rgb(237, 20, 91));
    sale->setText(price);
    auto *original = new YKCustomMiddleLineLable(QRectF(x + 4 + width + 5, 222, 50, 20), content);
    original->setEnabled_middleLine(true);
    original->setFont(font);
    original->setTextColor(Color::rgb(177, 177, 177));
    original->setBackgroundColor(Qt::transparent);
    original->setText(Additions::toDisplayMoneyYuan(product.original_price()));
    original->show();
    // The discount label ends at x + 141, 4 points in from the tile's right edge.
    Label *discount = TwoUpCardRows::cardLabel(content, QRectF(x + 145 - 49, 222, 45, 20), font, Color::rgb(177, 177, 177));
    discount->setTextAlignment(TextAlignment::Right);
    discount->setText(ShownValues::discount(product.discount()));

    button->show();
    // Raised last, the button lies over the picture and the labels and takes the tile's taps.
    button->raise();
    if (left) {
        m_left = button;
        m_image1 = picture;
        m_name1 = name;
        m_price1 = sale;
    } else {
        m_right = button;
        m_image2 = picture;
        m_name2 = name;
    }
}

void LQPopDiscountViewCell::prepareForReuse() {
    TwoUpCardCell::prepareForReuse();
    // Either picture may be null because the tiles are rebuilt on each fill. Each picture that
    // exists has its load cancelled and its image emptied.
    for (LQTouchImageView *picture : {m_image1.data(), m_image2.data()}) {
        if (!picture) continue;
        LQNetworking::cancelImageRequest(picture);
        picture->setImage(QPixmap());
    }
}
