#include "brandsales/CustomLuxuryView.h"

#include <QFontMetricsF>
#include <QTimer>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ViewExtensions.h"
#include "views/Buttons.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"

namespace {

Label *tileLabelCustomLuxuryView(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    return label;
}

const QColor kGold = NSObjectExtend::colorWithHexString(QStringLiteral("#ffc54a"));

}  // namespace

// ---- CustomLuxuryView

CustomLuxuryView::CustomLuxuryView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, frame.width(), frame.height()));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(Color::rgb(238, 238, 238));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
}

void CustomLuxuryView::tablereloadData() { m_table->reloadData(); }

int CustomLuxuryView::numberOfRowsInSection(TableView *, int) {
    const int n = int(m_deals.size());
    if (n > 10 && m_curRow != m_totalRow) return m_curRow * 5;
    return (n + 1) / 2;
}

void CustomLuxuryView::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    const int n = int(m_deals.size());
    const int expected = m_curRow == m_totalRow ? (n + 1) / 2 : m_curRow * 5;
    if (m_table->tableFooterView()) m_table->setTableFooterView(nullptr);
    if (indexPath.row == expected - 1 && m_curRow < m_totalRow) {
        setupFootSpinnerView();
        m_table->setTableFooterView(m_footer);
        ++m_curRow;
        // Right after the current display pass, with the next step's rows.
        QPointer<CustomLuxuryView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->tablereloadData();
        });
    }
}

void CustomLuxuryView::setupFootSpinnerView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 56));
    Label *label = tileLabelCustomLuxuryView(footer, QRectF(120, 15, 100, 20), Fonts::system(15), Color::rgb(120, 120, 120));
    label->setText(QStringLiteral("正在加载..."));
    m_footer = footer;
}

TableViewCell *CustomLuxuryView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<CustomLuxuryCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = new CustomLuxuryCell(TableViewCell::Style::Default, kCellIdentifier);
    cell->removeallSubviews();
    const int r = indexPath.row, n = int(m_deals.size());
    cell->m_curentFirst = 2 * r;
    cell->m_totalCount = n;
    cell->delegate = this;
    if (2 * r < n) {
        cell->BuildCell(m_deals.at(2 * r));
        showPicture(cell, m_deals.at(2 * r), true);
    }
    if (2 * r + 1 < n) {
        cell->BuildSecondCell(m_deals.at(2 * r + 1));
        showPicture(cell, m_deals.at(2 * r + 1), false);
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

void CustomLuxuryView::showPicture(CustomLuxuryCell *cell, const LQ_LuxuryData &deal, bool left) {
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    if (ProductListCells::mayLoadPicture(deal.image())) {
        LQNetworking::setImageWithURLString(picture, deal.image(),
                                            Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
                                            LQImageAnimation::fade(0.6));
    } else {
        picture->setImage(Extend::noCacheImageNamed(QStringLiteral("detailapp100x100.png")));
        auto *download = new Button(Button::Type::Custom, cell->contentView());
        View::setFrame(download, View::frame(picture));
        View::setTag(download, left ? kLeftDownloadTag : kRightDownloadTag);
        const int row = cell->m_curentFirst / 2;
        QPointer<CustomLuxuryView> self(this);
        download->addTarget(this, ControlEvent::TouchUpInside, [self, row](Control *control, const TouchEvent &) {
            if (self) self->downleftPic(qobject_cast<Button *>(control), row);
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
    const int i = 2 * row + (left ? 0 : 1);
    auto *cell = qobject_cast<CustomLuxuryCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, row}));
    if (!cell || i < 0 || i >= m_deals.size()) return;
    m_isleft = left ? 1 : 0;
    ImageView *picture = left ? cell->imageview1() : cell->imageview2();
    QPointer<Button> download(button);
    LQNetworking::setImageWithURLString(picture, m_deals.at(i).image(), picture->image().toImage(),
                                        LQImageAnimation::fade(0.6),
                                        [download](const auto &, const auto &, const QImage &) {
                                            // The next tap on the area reaches the tile.
                                            if (download) download->hide();
                                        },
                                        {});
}

void CustomLuxuryView::tapproduct(int index) {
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
    : TableViewCell(style, reuseIdentifier, parent) {}

void CustomLuxuryCell::removeallSubviews() {
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
}

void CustomLuxuryCell::BuildCell(const LQ_LuxuryData &deal) { buildTile(deal, true); }

void CustomLuxuryCell::BuildSecondCell(const LQ_LuxuryData &deal) { buildTile(deal, false); }

void CustomLuxuryCell::buildTile(const LQ_LuxuryData &deal, bool left) {
    QWidget *content = contentView();
    const qreal x = left ? 10 : 165;
    auto *frame = new QWidget(content);
    View::setFrame(frame, QRectF(x, 10, 145, 165));
    View::setBackgroundColor(frame, Color::whiteColor());
    frame->setAutoFillBackground(true);
    Border::drawBorder(frame);
    frame->show();

    auto *picture = new ImageView(Bundle::imageNamed(QStringLiteral("com_load_100x100")), content);
    View::setFrame(picture, QRectF(x + 22.5, 14, 100, 100));
    picture->show();
    auto *badge = new ImageView(content);
    View::setFrame(badge, QRectF(x + 1, 11, 100, 100));
    badge->show();

    auto *band = new ImageView(Bundle::imageNamed(QStringLiteral("bg_luxurycell_1")), content);
    View::setFrame(band, QRectF(x, 152, 145, 23));
    band->show();

    Label *name = tileLabelCustomLuxuryView(content, QRectF(x + 5, 116, 135, 34), Fonts::named(QStringLiteral("Helvetica"), 12),
                            Color::rgb(51, 51, 51));
    name->setNumberOfLines(2);
    name->setLineBreakMode(LineBreakMode::CharacterWrap);
    name->setText(deal.product_name());

    // Price at the left and discount at the right at their own widths; the struck original
    // price takes what is left between them.
    const QString priceText = QStringLiteral("¥%1").arg(deal.discounted_price());
    const QString discountText = QStringLiteral("%1折").arg(deal.discount());
    const qreal priceWidth = QFontMetricsF(Fonts::boldSystem(15)).horizontalAdvance(priceText) + 1;
    const qreal discountWidth = QFontMetricsF(Fonts::boldSystem(15)).horizontalAdvance(discountText) + 1;
    Label *price = tileLabelCustomLuxuryView(content, QRectF(x + 4, 153, priceWidth, 21), Fonts::boldSystem(15), kGold);
    price->setText(priceText);
    const QFont originalFont = Fonts::named(QStringLiteral("Helvetica"), 13);
    const QString originalText = QStringLiteral("¥%1").arg(deal.original_price());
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
    original->setVisible(room >= 24);
    Label *discount = tileLabelCustomLuxuryView(content, QRectF(x + 145 - 4 - discountWidth, 153, discountWidth, 21), Fonts::boldSystem(15), kGold);
    if (!left) discount->setTextAlignment(TextAlignment::Right);
    discount->setText(discountText);

    auto *button = new Button(Button::Type::Custom, content);
    View::setFrame(button, QRectF(x, 10, 145, 145));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("img_home_small_selected")), ControlState::Highlighted);
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("img_home_small_selected")), ControlState::Selected);
    const int index = left ? m_curentFirst : m_curentFirst + 1;
    QPointer<CustomLuxuryCell> self(this);
    button->addTarget(this, ControlEvent::TouchUpInside, [self, index](Control *, const TouchEvent &) {
        if (self && self->delegate) self->delegate->tapproduct(index);
    });
    button->show();
    button->raise();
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
