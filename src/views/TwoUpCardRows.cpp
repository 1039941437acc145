/*
 * Shows a list of cards two to a table row and reveals the rows a step at a time. The widget is
 * its own table's data source and delegate. Row counts come from shownRows, cells from the
 * subclass hooks, and willDisplayCell places or drops the loading footer and calls requestMore.
 * Downloaded pictures pass through the hand-over to setCellImageWithData.
 */
#include "views/TwoUpCardRows.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

TwoUpCardRows::TwoUpCardRows(const QRectF &frame, int rowsPerStep, QWidget *parent)
    : QWidget(parent), m_rowsPerStep(rowsPerStep) {
    View::setFrame(this, frame);
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, 0, frame.width(), frame.height()));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(Color::rgb(238, 238, 238));
    // Both table roles point back at this object, so the row count and the cells follow cardCount
    // and the subclass hooks.
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
}

void TwoUpCardRows::tablereloadData() { m_table->reloadData(); }

void TwoUpCardRows::tileBrandBackground() {
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, Color::pattern(Bundle::imageNamed(QStringLiteral("BrandBg"))));
    setPalette(palette);
    // Without auto-fill the Window brush is never painted; the table turns clear so that the tile
    // shows behind the rows.
    setAutoFillBackground(true);
    m_table->setBackgroundColor(Color::clear());
}

int TwoUpCardRows::shownRows() const {
    const int n = cardCount();
    // Rows round up for an odd count: 7 cards need 4 rows, and the last of them has only a left
    // card.
    const int half = (n + 1) / 2;
    // Example: with rowsPerStep 5, 23 cards and m_curRow 1 of 3 steps, this gives min(5, 12) = 5
    // rows. At step 3 all 12 rows show. With 10 cards, which is not more than 10, all 5 rows
    // always show.
    if (n > 2 * m_rowsPerStep && m_curRow != m_totalRow) return std::min(m_curRow * m_rowsPerStep, half);
    return half;
}

bool TwoUpCardRows::isLastRowBeforeMore(int row) const { return row == shownRows() - 1 && m_curRow < m_totalRow; }

Label *TwoUpCardRows::cardLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    label->show();
    return label;
}

void TwoUpCardRows::setupFootSpinnerView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 56));
    auto *spinner = new ActivityIndicatorView(2, footer);
    View::setFrame(spinner, QRectF(15, 15, 20, 20));
    spinner->startAnimating();
    spinner->show();
    Label *label = cardLabel(footer, QRectF(120, 15, 100, 20), Fonts::system(m_footerPoints), m_footerColor);
    label->setText(QStringLiteral("正在加载..."));
    m_footer = footer;
}

TableViewCell *TwoUpCardRows::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Row r holds cards 2r and 2r+1, so the right card is skipped on the last row of an odd count.
    const int first = 2 * indexPath.row, n = cardCount();
    TableViewCell *row = rowCell(table, first);
    if (first < n) fillCard(row, first, true);
    if (first + 1 < n) fillCard(row, first + 1, false);
    row->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return row;
}

void TwoUpCardRows::placeFooter(QWidget *footer) {
    // The flag makes willDisplayCell ignore the rows shown while the footer change lays the table
    // out, so that relayout cannot re-enter this method.
    m_placingFooter = true;
    m_table->setTableFooterView(footer);
    m_placingFooter = false;
}

void TwoUpCardRows::endLoadingMore() {
    if (m_table->tableFooterView()) placeFooter(nullptr);
}

void TwoUpCardRows::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    if (m_placingFooter) return;
    if (isLastRowBeforeMore(indexPath.row)) {
        // Set once per page.
        if (!m_footer || m_table->tableFooterView() != m_footer) {
            // A footer is built only when none is set or another one is showing; requestMore below
            // still runs every time this row is displayed.
            setupFootSpinnerView();
            placeFooter(m_footer);
        }
        requestMore();
    } else if (m_table->tableFooterView()) {
        // The footer comes only with the last row: a row shown away from it (the shopper went
        // back up) drops it, unless the last row is still in view.
        const QRectF last = m_table->rectForRowAtIndexPath(IndexPath{0, shownRows() - 1});
        // The visible area is the content offset with the table's size, tested against the last
        // shown row's rectangle.
        const QRectF shown(m_table->contentOffset(), QSizeF(m_table->width(), m_table->height()));
        if (m_curRow >= m_totalRow || !last.intersects(shown)) placeFooter(nullptr);
    }
}

void TwoUpCardRows::imageDidLoad(const QVariantMap &result) {
    m_handOver.handOver(this, result, [this](const QVariantMap &data) { setCellImageWithData(data); });
}

void TwoUpCardRows::setCellImageWithData(const QVariantMap &data) {
    const auto path = PictureHandOver::indexPathOf(data);
    if (!path) return;
    TableViewCell *row = m_table->cellForRowAtIndexPath(*path);
    if (!row) return;
    // The side follows the last touched picture: m_leftPicture 1 picks the left card, and any
    // other value picks the right.
    const bool left = m_leftPicture == 1;
    ImageView *picture = cardPicture(row, left);
    if (!picture) return;
    PictureHandOver::showPicture(picture, data);
    // The clear button waiting over that picture goes; the picture itself stays whatever its tag.
    const int marker = left ? kLeftMarkerTag : kRightMarkerTag;
    for (QWidget *child : row->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != picture && View::tag(child) == marker && !qobject_cast<ImageView *>(child)) child->hide();
}

void TwoUpCardCell::removeallSubviews() {
    for (QWidget *child : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // deleteLater frees a child only when control returns to the event loop, so hiding it
        // first keeps the old cards from showing until then.
        child->hide();
        child->deleteLater();
    }
}
