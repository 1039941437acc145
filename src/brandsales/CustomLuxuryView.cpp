/*
 * Draws the luxury deal grid: each table row is a CustomLuxuryCell holding two deal tiles, and the
 * TwoUpCardRows base decides how many rows are uncovered. The base calls rowCell to get an empty
 * row, then fillCard once per tile, which builds the tile through CustomLuxuryCell::buildTile and
 * starts its picture load. When pictures may not load, a download button covers the placeholder,
 * and downleftPic loads that one picture on tap. Taps on a tile go through the cell's delegate
 * pointer to tapproduct, then on to the screen's CustomLuxuryViewDelegate.
 */
#include "brandsales/CustomLuxuryView.h"

#include <QFontMetricsF>
#include <QTimer>

#include "api/LQNetworkingImageView.h"
#include "foundation/Money.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"
#include "views/ShownValues.h"

namespace {
// The colour of the price and discount text on every tile.
const QColor kGold = NSObjectExtend::colorWithHexString(QStringLiteral("#ffc54a"));

// Deal labels let the tile's button take the touches.
Label *luxuryTileLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    Label *label = TwoUpCardRows::cardLabel(parent, frame, font, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// "¥" and the amount, or nothing for a price the answer cannot mean.
QString luxuryPriceText(const QString &amount) {
    return Money::fromText(amount) ? QStringLiteral("¥%1").arg(amount.trimmed()) : QString();
}
}  // namespace

// ---- CustomLuxuryView

CustomLuxuryView::CustomLuxuryView(const QRectF &frame, QWidget *parent) : TwoUpCardRows(frame, 5, parent) {
    // Set in the constructor so it is in place before any row is shown.
    m_footerPoints = 15;
}

void CustomLuxuryView::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    // Any earlier "loading" footer is removed first, so it shows only while a step is being added.
    if (m_table->tableFooterView()) m_table->setTableFooterView(nullptr);
    if (!isLastRowBeforeMore(indexPath.row)) return;
    setupFootSpinnerView();
    m_table->setTableFooterView(m_footer);
    // Moves on to the next step before the reload, so the reload sees the larger row count.
    ++m_curRow;
    // Right after the current display pass, with the next step's rows.
    QPointer<CustomLuxuryView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->tablereloadData();
    });
}

TableViewCell *CustomLuxuryView::rowCell(TableView *table, int firstIndex) {
    auto *cell = qobject_cast<CustomLuxuryCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new CustomLuxuryCell(TableViewCell::Style::Default, kCellIdentifier);
    // A reused row still has the last deal's widgets, and buildTile adds new ones on every use, so
    // the old ones are cleared here.
    cell->removeallSubviews();
    // The tile buttons and the download row index are both derived from this; a row showing deals
    // 6 and 7 has first index 6.
    cell->m_curentFirst = firstIndex;
    cell->m_totalCount = cardCount();
    cell->delegate = this;
    return cell;
}

ImageView *CustomLuxuryView::cardPicture(TableViewCell *row, bool left) const {
    auto *cell = qobject_cast<CustomLuxuryCell *>(row);
    // Returns null for any row that is not a luxury cell.
    if (!cell) return nullptr;
    return left ? cell->imageview1() : cell->imageview2();
}

void CustomLuxuryView::fillCard(TableViewCell *row, int index, bool left) {
    // Only rows made by rowCell reach here, so the unchecked cast relies on that.
    auto *cell = static_cast<CustomLuxuryCell *>(row);
    const LQ_LuxuryData &deal = m_deals.at(index);
    if (left)
        cell->BuildCell(deal);
    else
        cell->BuildSecondCell(deal);
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    if (ProductListCells::mayLoadPicture(deal.image())) {
        LQNetworking::setImageWithURLString(picture, deal.image(),
                                            Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
                                            LQImageAnimation::fade(0.6));
    } else {
        picture->setImage(Extend::noCacheImageNamed(QStringLiteral("detailapp100x100.png")));
        // The button is laid over the placeholder and raised above the tile's own button, so the
        // first tap loads the picture instead of opening the deal.
        auto *download = new Button(Button::Type::Custom, cell->contentView());
        View::setFrame(download, View::frame(picture));
        View::setTag(download, left ? kLeftDownloadTag : kRightDownloadTag);
        // Two deals per row, so a first index of 6 gives row 3.
        const int rowIndex = cell->m_curentFirst / 2;
        QPointer<CustomLuxuryView> self(this);
        download->addTarget(this, ControlEvent::TouchUpInside, [self, rowIndex](Control *control, const TouchEvent &) {
            if (self) self->downleftPic(qobject_cast<Button *>(control), rowIndex);
        });
        download->show();
        download->raise();
    }
    // A sold-out deal shows its badge whatever the picture setting.
    if (deal.status() == QLatin1String("2") && !deal.tag().isEmpty())
        LQNetworking::setImageWithURLString(left ? cell->imageviewtag1() : cell->imageviewtag2(), deal.tag(),
                                            LQImageAnimation::fade(0.6));
}

void CustomLuxuryView::downleftPic(Button *button, int row) {
    if (!button) return;
    const bool left = View::tag(button) == kLeftDownloadTag;
    // The deal index is recovered from the row and side: row 3 gives 6 on the left and 7 on the
    // right.
    const int i = 2 * row + (left ? 0 : 1);
    auto *cell = qobject_cast<CustomLuxuryCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, row}));
    // The row may have scrolled off, in which case there is no cell and nothing loads.
    if (!cell || i < 0 || i >= m_deals.size()) return;
    m_leftPicture = left ? 1 : 0;
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    QPointer<Button> download(button);
    // The placeholder already shown stays in place until the real picture arrives.
    LQNetworking::setImageWithURLString(picture, m_deals.at(i).image(), picture->image().toImage(),
                                        LQImageAnimation::fade(0.6),
                                        [download](const auto &, const auto &, const QImage &) {
                                            // The next tap on the area reaches the tile.
                                            if (download) download->hide();
                                        },
                                        {});
}

void CustomLuxuryView::tapproduct(int index) {
    // The delegate is optional; without one, a tap does nothing.
    if (m_delegate) m_delegate->gotoDetailView(index);
}

void CustomLuxuryView::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_delegate) m_delegate->onScrollViewDidScroll(scrollView);
}

void CustomLuxuryView::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_delegate) m_delegate->onScrollViewDidEndDragging(scrollView);
}

// ---- CustomLuxuryCell

CustomLuxuryCell::CustomLuxuryCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TwoUpCardCell(style, reuseIdentifier, parent) {}

void CustomLuxuryCell::BuildCell(const LQ_LuxuryData &deal) { buildTile(deal, true); }

void CustomLuxuryCell::BuildSecondCell(const LQ_LuxuryData &deal) { buildTile(deal, false); }

void CustomLuxuryCell::buildTile(const LQ_LuxuryData &deal, bool left) {
    QWidget *content = contentView();
    // Two 145-point tiles sit side by side: the left one at x 10 and the right one at x 165.
    const qreal x = left ? 10 : 165;
    auto *frame = new QWidget(content);
    View::setFrame(frame, QRectF(x, 10, 145, 165));
    // Clear: only its 1-point border is drawn.
    View::setBackgroundColor(frame, Color::clear());
    Border::drawBorder(frame);
    frame->show();

    auto *picture = new ImageView(Bundle::imageNamed(QStringLiteral("com_load_100x100")), content);
    // 22.5 + 100 + 22.5 = 145, so the picture is centred in the tile.
    View::setFrame(picture, QRectF(x + 22.5, 14, 100, 100));
    picture->show();
    auto *badge = new ImageView(content);
    // The sold-out badge sits over the picture's corner; fillCard only gives it an image for
    // sold-out deals.
    View::setFrame(badge, QRectF(x + 1, 11, 100, 100));
    badge->show();

    auto *band = new ImageView(Bundle::imageNamed(QStringLiteral("bg_luxurycell_1")), content);
    View::setFrame(band, QRectF(x, 152, 145, 23));
    band->show();

    Label *name = luxuryTileLabel(content, QRectF(x + 5, 116, 135, 34), Fonts::named(QStringLiteral("Helvetica"), 12),
                            Color::rgb(51, 51, 51));
    name->setNumberOfLines(2);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    name->setText(deal.product_name());

    // Price at the left and discount at the right at their own widths; the struck original
    // price takes what is left between them.
    const QString priceText = luxuryPriceText(deal.discounted_price());
    const QString discountText = ShownValues::discount(deal.discount());
    const qreal priceWidth = QFontMetricsF(Fonts::boldSystem(15)).horizontalAdvance(priceText) + 1;
    const qreal discountWidth = QFontMetricsF(Fonts::boldSystem(15)).horizontalAdvance(discountText) + 1;
    Label *price = luxuryTileLabel(content, QRectF(x + 4, 153, priceWidth, 21), Fonts::boldSystem(15), kGold);
    price->setText(priceText);
    const QFont originalFont = Fonts::named(QStringLiteral("Helvetica"), 13);
    const QString originalText = luxuryPriceText(deal.original_price());
    // Subtracts 4-point margins on each side and 3-point gaps around the struck price. With a
    // price 40 wide and a discount 30 wide: 145 - 8 - 40 - 30 - 6 = 61 points.
    const qreal room = 145 - 8 - priceWidth - discountWidth - 6;
    auto *original = new YKCustomMiddleLineLable(
        QRectF(x + 4 + priceWidth + 3, 154, qMin(room, QFontMetricsF(originalFont).horizontalAdvance(originalText) + 1), 20),
        content);
    original->setEnabled_middleLine(true);
    original->setFont(originalFont);
    original->setTextColor(NSObjectExtend::colorWithHexString(QStringLiteral("#959595")));
    original->setBackgroundColor(Qt::transparent);
    original->setText(originalText);
    original->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Below 24 points the struck price cannot be read, so it is hidden.
    original->setVisible(room >= 24);
    Label *discount = luxuryTileLabel(content, QRectF(x + 145 - 4 - discountWidth, 153, discountWidth, 21), Fonts::boldSystem(15), kGold);
    if (!left) discount->setTextAlignment(TextAlignment::Right);
    discount->setText(discountText);

    auto *button = new Button(Button::Type::Custom, content);
    // The tap area covers the picture and name but leaves the lower part of the price band to the
    // labels.
    View::setFrame(button, QRectF(x, 10, 145, 145));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("img_home_small_selected")), ControlState::Highlighted);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("img_home_small_selected")), ControlState::Selected);
    // The index is fixed when the tile is built. Because a reused row is rebuilt on every use, the
    // index always matches the deal it now shows.
    const int index = left ? m_curentFirst : m_curentFirst + 1;
    QPointer<CustomLuxuryCell> self(this);
    button->addTarget(this, ControlEvent::TouchUpInside, [self, index](Control *, const TouchEvent &) {
        if (self && self->delegate) self->delegate->tapproduct(index);
    });
    button->show();
    button->raise();
    // Only the left tile keeps its name, price, struck price and discount labels. For the right
    // tile, just the button, picture and badge can be reached later.
    if (left) {
        m_left = button;
        m_image1 = picture;
        m_tag1 = badge;
        m_name1 = name;
        m_price1 = price;
        m_original1 = original;
        m_discount1 = discount;
    } else {
        m_right = button;
        m_image2 = picture;
        m_tag2 = badge;
    }
}
