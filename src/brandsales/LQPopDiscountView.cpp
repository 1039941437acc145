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

namespace {
QFont nobel(qreal points) { return Fonts::named(QStringLiteral("Nobel"), points); }

Label *tileLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->show();
    return label;
}
}  // namespace

LQPopDiscountView::LQPopDiscountView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, frame.width(), frame.height()));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(Color::rgb(238, 238, 238));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
}

void LQPopDiscountView::tablereloadData() { m_table->reloadData(); }

int LQPopDiscountView::numberOfRowsInSection(TableView *, int) {
    const int n = productCount();
    const int half = (n + 1) / 2;
    // A short server page makes no blank rows: never more rows than products fill.
    if (n > 20 && m_curRow != m_totalRow) return std::min(m_curRow * 10, half);
    return half;
}

void LQPopDiscountView::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    const int n = productCount();
    const int half = (n + 1) / 2;
    const int expected = m_curRow == m_totalRow ? half : std::min(m_curRow * 10, half);
    // The footer changes only when it must: changing it lays the rows out again, which shows
    // the rows on screen again; so it stays below the last row while pages remain.
    if (indexPath.row == expected - 1 && m_curRow < m_totalRow) {
        if (!m_footer || m_table->tableFooterView() != m_footer) {
            setupFootSpinnerView();
            m_table->setTableFooterView(m_footer);
        }
        if (m_delegate) m_delegate->requestMoreData();
    } else if (m_curRow >= m_totalRow && m_table->tableFooterView()) {
        m_table->setTableFooterView(nullptr);
    }
}

void LQPopDiscountView::setupFootSpinnerView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 56));
    Label *label = tileLabel(footer, QRectF(120, 18, 150, 20), Fonts::system(14), Color::rgb(120, 120, 120));
    label->setText(QStringLiteral("正在加载..."));
    m_footer = footer;
}

TableViewCell *LQPopDiscountView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new LQPopDiscountViewCell(TableViewCell::Style::Default, kCellIdentifier);
    cell->removeallSubviews();
    const int r = indexPath.row, n = productCount();
    cell->m_curentFirst = 2 * r;
    cell->m_totalCount = n;
    cell->delegate = this;
    for (int i : {2 * r, 2 * r + 1}) {
        if (i >= n) break;
        const LQPopDiscountDetailItemData &product = m_products->at(i);
        const bool left = i == 2 * r;
        if (left)
            cell->BuildCell(product);
        else
            cell->BuildSecondCell(product);
        LQTouchImageView *picture = left ? cell->imageview1() : cell->imageview2();
        Button *button = left ? cell->m_btnleft() : cell->m_btnright();
        picture->setUserInteractionEnabled(false);
        picture->setDelegate(nullptr);
        button->raise();
        View::setTag(picture, i + 100);
        if (ProductListCells::mayLoadPicture(product.image()) &&
            !LQNetworking::isCacheWithURLString(product.image())) {
            LQNetworking::setImageWithURLString(picture, product.image(),
                                                Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
                                                LQImageAnimation::fade(0.6));
            continue;
        }
        if (!LQNetworking::isCacheWithURLString(product.image())) {
            // Waits for a touch: the picture takes it instead of the tile's button.
            picture->setUserInteractionEnabled(true);
            picture->setDelegate(this);
            picture->raise();
        }
        LQNetworking::setCacheImageWithURLString(picture, product.image(),
                                                 Bundle::imageNamed(QStringLiteral("detailapp290x387")).toImage());
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

void LQPopDiscountView::imageViewStoppedTracking(LQTouchImageView *view) {
    const int i = View::tag(view) - 100;
    if (!m_products || i < 0 || i >= m_products->size()) return;
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, i / 2}));
    QPointer<LQTouchImageView> picture(view);
    QPointer<LQPopDiscountViewCell> row(cell);
    LQNetworking::setImageWithURLString(
        view, m_products->at(i).image(), Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
        LQImageAnimation::fade(0.6),
        [picture, row, i](const auto &, const auto &, const QImage &) {
            if (!picture) return;
            picture->setDelegate(nullptr);
            picture->setUserInteractionEnabled(false);
            if (row) (i % 2 ? row->m_btnright() : row->m_btnleft())->raise();
        },
        {});
}

void LQPopDiscountView::tapproduct(int index) {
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
    : TableViewCell(style, reuseIdentifier, parent) {}

void LQPopDiscountViewCell::removeallSubviews() {
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->deleteLater();
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->hide();
}

void LQPopDiscountViewCell::BuildCell(const LQPopDiscountDetailItemData &product) { buildTile(product, true); }

void LQPopDiscountViewCell::BuildSecondCell(const LQPopDiscountDetailItemData &product) { buildTile(product, false); }

void LQPopDiscountViewCell::buildTile(const LQPopDiscountDetailItemData &product, bool left) {
    QWidget *content = contentView();
    const qreal x = left ? 10 : 165;
    auto *button = new Button(Button::Type::Custom, content);
    View::setFrame(button, QRectF(x, 10, 145, 233));
    View::setTag(button, left ? m_curentFirst : m_curentFirst + 1);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Highlighted);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BFBFBF")), ControlState::Selected);
    View::setAlpha(button, 0.5);
    const int index = left ? m_curentFirst : m_curentFirst + 1;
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

    Label *name = tileLabel(content, QRectF(x + 4, 200, 137, 22), Fonts::system(14), Color::rgb(51, 51, 51));
    name->setNumberOfLines(2);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    name->setText(product.name());

    const QString price = Additions::toDisplayMoneyYuan(product.discounted_price());
    const QFont font = nobel(10);
    const qreal width = QFontMetricsF(font).horizontalAdvance(price) + 1;
    Label *sale = tileLabel(content, QRectF(x + 4, 222, width, 20), font, Color::rgb(237, 20, 91));
    sale->setText(price);
    auto *original = new YKCustomMiddleLineLable(QRectF(x + 4 + width + 5, 222, 50, 20), content);
    original->setEnabled_middleLine(true);
    original->setFont(font);
    original->setTextColor(Color::rgb(177, 177, 177));
    original->setBackgroundColor(Qt::transparent);
    original->setText(Additions::toDisplayMoneyYuan(product.original_price()));
    original->show();
    Label *discount = tileLabel(content, QRectF(x + 145 - 49, 222, 45, 20), font, Color::rgb(177, 177, 177));
    discount->setTextAlignment(TextAlignment::Right);
    discount->setText(QStringLiteral("%1折").arg(product.discount()));

    button->show();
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
    TableViewCell::prepareForReuse();
    for (LQTouchImageView *picture : {m_image1.data(), m_image2.data()}) {
        if (!picture) continue;
        LQNetworking::cancelImageRequest(picture);
        picture->setImage(QPixmap());
    }
}
