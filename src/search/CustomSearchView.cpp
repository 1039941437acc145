#include "search/CustomSearchView.h"

#include <QFontMetricsF>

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

namespace {

QFont nobel() { return Fonts::named(QStringLiteral("Nobel"), 12); }

Label *cardLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->show();
    return label;
}

qreal textWidth(const QString &text) { return std::ceil(QFontMetricsF(nobel()).horizontalAdvance(text)); }

}  // namespace

// ---- CustomSearchCell

CustomSearchCell::CustomSearchCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {}

void CustomSearchCell::removeallSubviews() {
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    // A reused row keeps nothing of the products it showed before.
    for (int side = 0; side < 2; ++side) {
        m_btn[side] = nullptr;
        m_back[side] = m_picture[side] = m_mark[side] = nullptr;
        m_name[side] = m_price[side] = m_discount[side] = nullptr;
        m_original[side] = nullptr;
    }
}

void CustomSearchCell::BuildCell(const LQSearchItemData &product) { buildCard(product, 0); }

void CustomSearchCell::BuildSecondCell(const LQSearchItemData &product) { buildCard(product, 1); }

void CustomSearchCell::buildCard(const LQSearchItemData &product, int side) {
    QWidget *content = contentView();
    const qreal x = side == 0 ? 10 : 165;

    auto *card = new ImageView(content);
    View::setFrame(card, QRectF(x, 10, 145, 195));
    View::setBackgroundColor(card, Color::whiteColor());
    card->setAutoFillBackground(true);
    card->show();

    auto *picture = new ImageView(Bundle::imageNamed(QStringLiteral("com_load_100x100")), card);
    View::setFrame(picture, QRectF(10, 0, 125, 125));
    picture->setContentMode(ContentMode::ScaleAspectFit);
    picture->show();

    ImageView *mark = nullptr;
    if (product.category() == QLatin1String("deal")) {
        mark = new ImageView(Bundle::imageNamed(QStringLiteral("deal_Tag")), card);
        View::setFrame(mark, QRectF(0, 0, 100, 100));
        mark->show();
    }

    Label *name = cardLabel(card, QRectF(10, 135, 125, 35), Fonts::system(14), Color::black());
    name->setNumberOfLines(2);
    name->setText(product.product_name());

    const QString priceText = Additions::toDisplayMoneyYuan(product.discounted_price());
    const qreal priceWidth = textWidth(priceText);
    Label *price = cardLabel(card, QRectF(10, 170, priceWidth, 20), nobel(), Color::rgb(237, 20, 91));
    price->setTextAlignment(TextAlignment::Left);
    price->setText(priceText);

    const QString originalText = Additions::toDisplayMoneyYuan(product.original_price());
    auto *original = new YKCustomMiddleLineLable(QRectF(10 + priceWidth + 3, 170, textWidth(originalText), 20), card);
    original->setEnabled_middleLine(true);
    original->setFont(nobel());
    original->setTextColor(Color::rgb(177, 177, 177));
    original->setBackgroundColor(Qt::transparent);
    original->setText(originalText);
    original->show();

    const QString discountText = QStringLiteral("%1折").arg(product.discount());
    const qreal discountWidth = textWidth(discountText);
    Label *discount = cardLabel(card, QRectF(135 - discountWidth, 170, discountWidth, 20), nobel(), Color::rgb(177, 177, 177));
    discount->setText(discountText);

    auto *button = new Button(Button::Type::Custom, content);
    View::setFrame(button, QRectF(x, 10, 145, 195));
    View::setAlpha(button, 0.5);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Highlighted);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Selected);
    QPointer<CustomSearchCell> self(this);
    button->addTarget(this, ControlEvent::TouchUpInside, [self, side](Control *, const TouchEvent &) {
        if (!self) return;
        if (side == 0)
            self->tapButtonLeft();
        else
            self->tapButtonRight();
    });
    button->show();
    button->raise();

    m_back[side] = card;
    m_picture[side] = picture;
    m_mark[side] = mark;
    m_name[side] = name;
    m_price[side] = price;
    m_original[side] = original;
    m_discount[side] = discount;
    m_btn[side] = button;
}

void CustomSearchCell::tapButtonLeft() {
    if (delegate) delegate->tapproduct(m_curentFirst);
}

void CustomSearchCell::tapButtonRight() {
    if (delegate) delegate->tapproduct(m_curentFirst + 1);
}

void CustomSearchCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A late picture must not land in a card that now shows another product.
    for (ImageView *picture : {m_picture[0].data(), m_picture[1].data()}) {
        if (!picture) continue;
        LQNetworking::cancelImageRequest(picture);
        picture->setImage(QPixmap());
    }
}

// ---- CustomSearchView

CustomSearchView::CustomSearchView(const QRectF &frame, int tag, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    View::setTag(this, tag);
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, frame.width(), frame.height()));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The "BrandBg" tile shows through the clear table.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, Color::pattern(Bundle::imageNamed(QStringLiteral("BrandBg"))));
    setPalette(palette);
    setAutoFillBackground(true);
    m_table->setBackgroundColor(Color::clear());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
}

int CustomSearchView::numberOfRowsInSection(TableView *, int) {
    const int n = productCount();
    const int half = (n + 1) / 2;
    // Never more rows than the products held fill: a short page makes no blank rows.
    if (n > 20 && m_curRow != m_totalRow) return std::min(m_curRow * 10, half);
    return half;
}

void CustomSearchView::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    const int half = (productCount() + 1) / 2;
    const int expected = m_curRow == m_totalRow ? half : std::min(m_curRow * 10, half);
    if (indexPath.row == expected - 1 && m_curRow < m_totalRow) {
        // Set once per page: replacing the footer lays the rows out again.
        if (!m_footer || m_table->tableFooterView() != m_footer) {
            setupFootSpinnerView();
            m_table->setTableFooterView(m_footer);
        }
        if (m_delegate) m_delegate->requestMoreData();
    } else if (m_curRow >= m_totalRow && m_table->tableFooterView()) {
        m_table->setTableFooterView(nullptr);
    }
}

void CustomSearchView::setupFootSpinnerView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 56));
    auto *spinner = new ActivityIndicatorView(2, footer);
    View::setFrame(spinner, QRectF(15, 15, 20, 20));
    spinner->startAnimating();
    spinner->show();
    Label *label = cardLabel(footer, QRectF(120, 15, 100, 20), Fonts::system(14), Color::black());
    label->setText(QStringLiteral("正在加载..."));
    m_footer = footer;
}

TableViewCell *CustomSearchView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<CustomSearchCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new CustomSearchCell(TableViewCell::Style::Default, kCellIdentifier);
    cell->removeallSubviews();
    const int r = indexPath.row, n = productCount();
    cell->m_curentFirst = 2 * r;
    if (2 * r < n) {
        cell->BuildCell(m_products->at(2 * r));
        showPicture(cell, 2 * r, true);
    }
    if (2 * r + 1 < n) {
        cell->BuildSecondCell(m_products->at(2 * r + 1));
        showPicture(cell, 2 * r + 1, false);
    }
    cell->delegate = this;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

void CustomSearchView::showPicture(CustomSearchCell *cell, int index, bool left) {
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    const QString url = m_products->at(index).image();
    if (ProductListCells::mayLoadPicture(url)) {
        LQNetworking::setImageWithURLString(picture, url, Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                            LQImageAnimation::fade(0.6));
        return;
    }
    picture->setImage(Bundle::imageNamed(QStringLiteral("detailapp100x100")));
    // A clear button over the picture waits for the shopper's tap.
    auto *button = new Button(Button::Type::Custom, cell->contentView());
    View::setFrame(button, QRectF(left ? 20 : 175, 20, 125, 125));
    const int tag = left ? kLeftPictureButtonTag : kRightPictureButtonTag;
    View::setTag(button, tag);
    QPointer<CustomSearchCell> row(cell);
    button->addTarget(this, ControlEvent::TouchUpInside, [this, row, tag](Control *, const TouchEvent &) {
        if (row) downleftPic(row, tag);
    });
    button->show();
    button->raise();
}

void CustomSearchView::downleftPic(CustomSearchCell *cell, int buttonTag) {
    const std::optional<IndexPath> path = m_table->indexPathForCell(cell);
    if (!path || !m_products) return;
    const bool left = buttonTag == kLeftPictureButtonTag;
    const int index = path->row * 2 + (left ? 0 : 1);
    if (index >= m_products->size()) return;
    m_left = left ? 1 : 0;
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    QPointer<QWidget> button;
    for (QWidget *child : cell->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (View::tag(child) == buttonTag && child->isVisible()) button = child;
    LQNetworking::setImageWithURLString(picture, m_products->at(index).image(), picture->image().toImage(),
                                        LQImageAnimation::fade(0.6),
                                        [button](const auto &, const auto &, const QImage &) {
                                            if (button) button->hide();
                                        },
                                        {});
}

void CustomSearchView::tapproduct(int index) {
    if (m_delegate) m_delegate->gotoDetailView(index);
}
