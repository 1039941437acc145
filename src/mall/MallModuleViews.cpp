/*
 * Builds the mall's block widgets and table rows from product and store lists, each tile a touch
 * image view tagged with its index and usually delegated to its block. A finished touch reaches
 * the block's imageViewStoppedTracking, most of which drop touches the page took away and then
 * call the owner's action, post a notification on the default center, or ask the cell's delegate,
 * passing the tile's tag or the product ID. Blocks must be configured before they are filled: the
 * brand grid needs its rows and columns, the pick row its change title, and the flagship block its
 * relayout callback before the third banner's picture arrives.
 */
#include "mall/MallModuleViews.h"

#include <QMouseEvent>
#include <QPainter>

#include "api/LQNetworkingImageView.h"
#include "foundation/Money.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ComposedLook.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// Posted with the product ID when a hot product's row or shown picture is tapped to open it.
const QString kPushDetail = QStringLiteral("kAllPushDetailNotitfication");
// Posted with the tapped pick tile's tag, 0 to 2, by LQClassRecommendView.
const QString kEditRecommend = QStringLiteral("kAllEditRecommendNotitfication");

// Pictures count as allowed unless a user record exists and says they are off; with no utility or
// no record the answer is true.
bool picturesAllowedMallModuleViews() {
    auto utility = YKUserInfoUtility::shareData();
    YKUserDataInfo *record = utility ? utility->m_userDataInfo() : nullptr;
    return !record || record->isOpenPic();
}

// Labels let mouse events through to the widget beneath, so a press on a hot row's title or price
// still reaches LQHotGoodsCellView's own press and release handlers.
Label *makeLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
                 TextAlignment alignment, const QColor &background) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(background);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The tag is what the tile's taps report to the owner; a null delegate leaves the tile without tap
// handling until one is set, as setGoodCellData does.
LQTouchImageView *makeTile(QWidget *parent, const QRectF &frame, int tag, LQTouchImageViewDelegate *delegate) {
    auto *tile = new LQTouchImageView(frame, parent);
    View::setTag(tile, tag);
    tile->setDelegate(delegate);
    tile->setContentMode(ContentMode::ScaleToFill);
    tile->setBackgroundColor(Color::whiteColor());
    tile->show();
    return tile;
}

}  // namespace

namespace MallModuleViews {

// An empty title keeps whatever the bar's title label already holds, which is how the pick block's
// foot bar shows only its detail text.
LQModuleHeadView *makeHeadView(const QRectF &frame, const QString &title, const QString &detail, int type,
                               QWidget *parent) {
    auto *bar = new LQModuleHeadView(frame, parent);
    View::setBackgroundColor(bar, Color::rgb(240, 240, 240));
    if (!title.isEmpty()) bar->titleLabel()->setText(title);
    bar->setDetailLabelText(detail);
    bar->setViewtype(type);
    bar->show();
    return bar;
}

// A price the answer cannot mean is left out.
QString priceText(const QString &salePrice) {
    // When Money::fromText gives a value the trimmed text gets the yuan sign, so " 12.50 " becomes
    // "12.50元"; otherwise the label gets an empty string.
    return Money::fromText(salePrice) ? salePrice.trimmed() + QStringLiteral("元") : QString();
}

}  // namespace MallModuleViews

// ---- LQMarkFlagshipStoresView

LQMarkFlagshipStoresView::LQMarkFlagshipStoresView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headView = MallModuleViews::makeHeadView(QRectF(10, 0, 300, 30), QStringLiteral("品牌旗舰店"),
                                               QStringLiteral("更多旗舰店"), 1, this);
}

void LQMarkFlagshipStoresView::setFlagshipStoreData(const QList<LQ_MallNewData> &stores) {
    // At most three banners: placeholder tiles 85 high stand 90 apart from y 46 until each picture
    // replaces their frame.
    const int n = std::min<int>(3, int(stores.size()));
    for (int i = 0; i < n; ++i) {
        LQTouchImageView *tile = makeTile(this, QRectF(10, 46 + 90 * i, 300, 85), i, this);
        m_tiles << tile;
        // The load callback may come after the block is gone; the guarded pointer turns it into
        // nothing, and i is captured by value so each answer reframes its own tile.
        QPointer<LQMarkFlagshipStoresView> self(this);
        LQNetworking::setImageWithURLString(
            tile, stores.at(i).img(), QImage(), LQImageAnimation::fade(0.6),
            [self, i](const auto &, const auto &, const QImage &image) {
                if (self) self->pictureArrived(i, image);
            },
            {});
    }
}

void LQMarkFlagshipStoresView::pictureArrived(int index, const QImage &image) {
    // value() gives null for an index with no tile, so a stray answer does nothing.
    LQTouchImageView *tile = m_tiles.value(index);
    if (!tile) return;
    const QPixmap picture = QPixmap::fromImage(image);
    // Each banner takes its picture's height, and its top assumes the banners above share that
    // height: a 100-high picture at index 2 lands at 46 + 2 × 105 = 256.
    const qreal h = pointSize(picture).height();
    View::setFrame(tile, QRectF(10, 46 + index * (h + 5), 300, h));
    tile->setImage(picture);
    // Only the third banner reports, with its bottom plus 5 (361 in the example above); with fewer
    // than three stores the relayout is never called.
    if (index == 2 && m_relayout) m_relayout(View::frame(tile).bottom() + 5);
}

void LQMarkFlagshipStoresView::imageViewStoppedTracking(LQTouchImageView *view) {
    // The tag is the banner's index from setFlagshipStoreData, so the action learns which store
    // was chosen.
    if (m_action && !view->touchWasTakenAway()) m_action(View::tag(view));
}

// ---- LQHotGoodsCellView

LQHotGoodsCellView::LQHotGoodsCellView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    auto *badge = new ImageView(Bundle::imageNamed(QStringLiteral("Rectangle")), this);
    View::setFrame(badge, QRectF(0, 7, 25, 75));
    // The badge passes mouse events through like the labels, so the row's press handlers see taps
    // on it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_numberLabel = makeLabel(this, QRectF(0, 7, 25, 76), Fonts::named(QStringLiteral("Nobel"), 22),
                              Color::whiteColor(), TextAlignment::Center, Qt::transparent);
    // Built without a delegate; setGoodCellData makes this view the delegate.
    m_contentImageView = makeTile(this, QRectF(35, 7, 85, 76), 0, nullptr);
    m_titleLabel = makeLabel(this, QRectF(126, 15, 170, 35), Fonts::system(14), Color::black(),
                             TextAlignment::Left, Color::whiteColor());
    m_titleLabel->setNumberOfLines(0);
    m_priceLabel = makeLabel(this, QRectF(126, 56, 100, 20), Fonts::named(QStringLiteral("Nobel"), 18),
                             Color::rgb(236, 2, 84), TextAlignment::Left, Color::whiteColor());
}

void LQHotGoodsCellView::setGoodCellData(const LQ_MallProductItemData &item) {
    m_titleLabel->setText(item.product_name());
    m_priceLabel->setText(MallModuleViews::priceText(item.sale_price()));
    m_productId = item.product_id();
    m_imageFileUrl = item.img();
    m_contentImageView->setDelegate(this);
    // With pictures allowed the picture loads now and a touch on it opens the product. Otherwise
    // only a cached picture is shown, and the click type is 1 only when the cache already holds
    // it, so an uncached picture's first touch fetches it instead.
    if (picturesAllowedMallModuleViews()) {
        LQNetworking::setImageWithURLString(m_contentImageView, m_imageFileUrl, LQImageAnimation::fade(0.6));
        m_contentImageView->setDifClickType(1);
    } else {
        m_contentImageView->setDifClickType(LQNetworking::isCacheWithURLString(m_imageFileUrl) ? 1 : 0);
        LQNetworking::setCacheImageWithURLString(m_contentImageView, m_imageFileUrl, QImage());
    }
}

void LQHotGoodsCellView::imageViewStoppedTracking(LQTouchImageView *view) {
    // Type 1 means the picture is shown, so the touch opens the product; any other type goes on to
    // fetch the picture.
    if (view->difClickType() == 1) {
        // A touch the page took away for its drag opens no product.
        if (view->touchWasTakenAway()) return;
        NotificationCenter::defaultCenter().post(kPushDetail, m_productId);
        return;
    }
    // The picture view may be gone when the load answers; once the picture has loaded, the type
    // turns 1 so the next touch opens the product.
    QPointer<LQTouchImageView> image(view);
    LQNetworking::setImageWithURLString(view, m_imageFileUrl, QImage(), LQImageAnimation::fade(0.6),
                                        [image](const auto &, const auto &, const QImage &) {
                                            if (image) image->setDifClickType(1);
                                        },
                                        {});
}

void LQHotGoodsCellView::mousePressEvent(QMouseEvent *event) {
    // Only a left press arms the tap; any other button clears it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LQHotGoodsCellView::mouseReleaseEvent(QMouseEvent *event) {
    // Touches that begin on the picture belong to the picture.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped) tapViewEvent();
}

void LQHotGoodsCellView::tapViewEvent() { NotificationCenter::defaultCenter().post(kPushDetail, m_productId); }

// ---- LQMarkHotView

LQMarkHotView::LQMarkHotView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headView = MallModuleViews::makeHeadView(QRectF(10, 0, 300, 30), QStringLiteral("最近热销"),
                                               QStringLiteral("更多热销"), 2, this);
}

void LQMarkHotView::setHotGoodsData(const QList<LQ_MallProductItemData> &products) {
    // Up to three rows, 90 apart from y 38; the row and its picture both carry the index, and the
    // badge shows it counted from 1.
    const int n = std::min<int>(3, int(products.size()));
    for (int i = 0; i < n; ++i) {
        auto *row = new LQHotGoodsCellView(QRectF(10, 38 + 90 * i, 300, 90), this);
        View::setTag(row, i);
        View::setTag(row->contentImageView(), i);
        row->numberLabel()->setText(QString::number(i + 1));
        row->setGoodCellData(products.at(i));
        row->show();
        m_rows << row;
    }
}

// ---- LQRecommendedBrandsView

LQRecommendedBrandsView::LQRecommendedBrandsView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headView = MallModuleViews::makeHeadView(QRectF(10, 0, 300, 30), QStringLiteral("品牌推荐"),
                                               QStringLiteral("全部品牌"), 4, this);
}

void LQRecommendedBrandsView::createGoodsCellViews(const QList<LQ_MallNewData> &logos) {
    // Logos fill the grid row by row: with 4 columns, row 1 column 2 takes logo 6. Filling stops
    // at the first missing logo, and with rows or columns left at 0 nothing is built, so setRow
    // and setColumn come first.
    for (int i = 0; i < m_row; ++i) {
        for (int j = 0; j < m_column; ++j) {
            const int k = i * m_column + j;
            if (k >= logos.size()) return;
            // Tiles are 73 wide on a 74 pitch and 36 high on a 37 pitch, leaving the one-point
            // gaps where paintEvent draws its lines.
            LQTouchImageView *tile = makeTile(this, QRectF(11 + 74 * j, 46 + 37 * i, 73, 36), k, this);
            LQNetworking::setImageWithURLString(tile, logos.at(k).img(), LQImageAnimation::fade(0.6));
            m_tiles << tile;
        }
    }
}

void LQRecommendedBrandsView::imageViewStoppedTracking(LQTouchImageView *view) {
    if (m_action && !view->touchWasTakenAway()) m_action(View::tag(view));
}

void LQRecommendedBrandsView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Color::rgb(237, 237, 237), 1));
    const QRectF r = rect();
    // Lines fall only between rows and columns: the first horizontal one at y 82 is the bottom of
    // the first tile row (46 + 36), the first vertical one at x 84 the right edge of column 0 (11
    // + 73).
    for (int m = 0; m < m_row - 1; ++m)
        painter.drawLine(QPointF(r.left() + 10, 82 + 37 * m), QPointF(r.width() - 20, 82 + 37 * m));
    for (int m = 0; m < m_column - 1; ++m)
        painter.drawLine(QPointF(84 + 74 * m, 46), QPointF(84 + 74 * m, r.height() - 10));
}

// ---- LQClassRecommendView

LQClassRecommendView::LQClassRecommendView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headView = MallModuleViews::makeHeadView(QRectF(10, 10, 300, 30), QStringLiteral("小琪推荐"),
                                               QStringLiteral("更多推荐"), 8, this);
    // Two small tiles side by side and one large one below, tagged 0 to 2, which is what
    // kEditRecommend carries.
    m_tiles << makeTile(this, QRectF(10, 50, 145, 145), 0, this) << makeTile(this, QRectF(165, 50, 145, 145), 1, this)
            << makeTile(this, QRectF(10, 205, 300, 300), 2, this);
    // The foot bar starts 10 below the large tile (205 + 300 + 10); setClassRecommendViewData
    // moves it.
    m_footView = MallModuleViews::makeHeadView(QRectF(10, 515, 300, 30), QString(), QStringLiteral("更多热销"), 16, this);
}

void LQClassRecommendView::setClassRecommendViewData(const QList<LQ_MallNewData> &picks) {
    // One or two picks show in the small tiles and the block ends below them; with none it
    // keeps only its bars. A blank block would stand where nothing can be chosen.
    const int shown = picks.size() >= 3 ? 3 : int(picks.size());
    for (int i = 0; i < 3; ++i) {
        m_tiles.at(i)->setVisible(i < shown);
        if (i < shown) LQNetworking::setImageWithURLString(m_tiles.at(i), picks.at(i).img());
    }
    // Three picks put the foot at 515 and the block at 545 high; one or two put them at 205 and
    // 235; none at 50 and 80.
    const qreal footTop = shown >= 3 ? 515 : shown > 0 ? 205 : 50;
    View::setFrame(m_footView, QRectF(10, footTop, 300, 30));
    QRectF frame = View::frame(this);
    frame.setHeight(footTop + 30);
    View::setFrame(this, frame);
}

void LQClassRecommendView::imageViewStoppedTracking(LQTouchImageView *view) {
    // A tile that shows no picture is no target.
    if (view->touchWasTakenAway() || view->image().isNull()) return;
    NotificationCenter::defaultCenter().post(kEditRecommend, View::tag(view));
}

// ---- LQRecommendDetailCell

LQRecommendDetailCell::LQRecommendDetailCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
}

int LQRecommendDetailCell::tileTag(int i) const {
    // Rows 0 and 1 give tags 0–1 and 2–3; from row 2 on one is taken off, so row 2 gives 3 and 4
    // and row 3 gives 5 and 6.
    const int row = View::tag(this);
    return 2 * row + i - (row > 1 ? 1 : 0);
}

void LQRecommendDetailCell::createGoodsEveryView(const QList<LQ_MallNewData> &items) {
    // Two tiles are made whatever the number of picks: an unused one is hidden and, if a change
    // title was set, the refresh button takes the second slot's place.
    m_storeArray = items;
    for (int i = 0; i < 2; ++i) {
        LQTouchImageView *tile = makeTile(contentView(), QRectF(10 + 155 * i, 5, 145, 145), tileTag(i), this);
        m_tiles << tile;
        if (i < items.size()) {
            LQNetworking::setImageWithURLString(tile, items.at(i).img());
        } else {
            tile->hide();
            if (!m_changeTitle.isEmpty()) createRefreshButtonIfNo();
        }
    }
}

void LQRecommendDetailCell::setGoodsViewData(const QList<LQ_MallNewData> &items) {
    m_storeArray = items;
    // The screen emptied the content view: the tiles go back into it.
    for (int i = 0; i < m_tiles.size(); ++i) {
        LQTouchImageView *tile = m_tiles.at(i);
        tile->setParent(contentView());
        View::setFrame(tile, QRectF(10 + 155 * i, 5, 145, 145));
        View::setTag(tile, tileTag(i));
        if (i < items.size()) {
            tile->show();
            LQNetworking::setImageWithURLString(tile, items.at(i).img());
        } else {
            tile->hide();
            if (!m_changeTitle.isEmpty()) createRefreshButtonIfNo();
        }
    }
}

void LQRecommendDetailCell::createRefreshButtonIfNo() {
    // The guarded pointer empties if the button is destroyed, so a new one is built only then;
    // otherwise the existing one stays.
    if (m_refreshButton) return;
    auto *button = new Button(Button::Type::Custom, contentView());
    View::setFrame(button, QRectF(165, 5, 145, 145));
    button->titleLabel()->setFont(Fonts::system(14));
    button->setTitle(m_changeTitle);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_nextRecommend_single")));
    button->setTitleEdgeInsets(QMarginsF(-5, 0, 0, 0));
    // The delegate is held weakly; if it is gone the tap does nothing. The sender passed is null.
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
        if (auto *delegate = m_delegate.get()) delegate->refreshCurrentView(nullptr);
    });
    button->show();
    m_refreshButton = button;
}

void LQRecommendDetailCell::imageViewStoppedTracking(LQTouchImageView *view) {
    if (view->touchWasTakenAway()) return;
    // The tag from tileTag tells the delegate which pick was chosen.
    if (auto *delegate = m_delegate.get()) delegate->pushRecommendGoodsDetail(View::tag(view));
}

// ---- LQBrandShopListCell

LQBrandShopListCell::LQBrandShopListCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto *badge = new ImageView(Bundle::imageNamed(QStringLiteral("Rectangle")), contentView());
    View::setFrame(badge, QRectF(10, 12, 25, 75));
    m_numberLabel = makeLabel(contentView(), QRectF(10, 12, 25, 75), Fonts::system(20), Color::whiteColor(),
                              TextAlignment::Center, Qt::transparent);
    m_brandShopImageView = new ImageView(contentView());
    m_brandShopImageView->setContentMode(ContentMode::ScaleToFill);
    View::setFrame(m_brandShopImageView, QRectF(45, 10, 250, 80));
}

// ---- LQHotGoodTableCell

LQHotGoodTableCell::LQHotGoodTableCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    QWidget *content = contentView();
    m_numberImageView = new ImageView(content);
    View::setFrame(m_numberImageView, QRectF(10, 7, 25, 75));
    m_numberLabel = makeLabel(content, QRectF(10, 7, 25, 76), Fonts::system(18), Color::whiteColor(),
                              TextAlignment::Center, Qt::transparent);
    m_contentImageView = makeTile(content, QRectF(45, 7, 85, 76), 0, nullptr);
    m_titleLabel = makeLabel(content, QRectF(136, 15, 170, 35), Fonts::system(14), Color::black(), TextAlignment::Left,
                             Color::whiteColor());
    m_titleLabel->setNumberOfLines(0);
    m_priceLabel = makeLabel(content, QRectF(136, 56, 100, 20), Fonts::system(18), Color::rgb(236, 2, 84),
                             TextAlignment::Left, Color::whiteColor());
    // A plain grey view fills the 320×90 row while it is selected.
    auto *selected = new QWidget;
    View::setFrame(selected, QRectF(0, 0, 320, 90));
    View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
    setSelectedBackgroundView(selected);
    // Five views a row: kept as one picture while the list scrolls.
    ComposedLook::apply(content, {typeid(LQTouchImageView)});
}

void LQHotGoodTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Cancelling first keeps a late answer for the previous product from landing on the reused row
    // after it is cleared.
    LQNetworking::cancelImageRequest(m_contentImageView);
    m_contentImageView->setImage(QPixmap());
}
