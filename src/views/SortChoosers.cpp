/*
 * Builds the rows of a sort popover and keeps one of them marked. FilterItemSelectedView stacks
 * one SortSelectItemView per item and becomes each row's delegate. A tapped row marks itself and
 * reports its item to the container. The container then re-marks every row by comparing sortType
 * and passes the item on to its own delegate. DealsSortItemSelectedView only supplies the fixed
 * list of five items, with the marked one chosen by type.
 */
#include "views/SortChoosers.h"

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Gestures.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

// ---- SortSelectItemView

SortSelectItemView::SortSelectItemView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

// Lays the picture flush right with a 10-point margin and gives the name the rest. For a 200×44
// frame and a 20×20 picture, the icon sits at (170, 12) and the name at (15, 12) with width 155
// and height 20.
SortSelectItemView::SortSelectItemView(const QRectF &frame, const SortItemData &itemData, QWidget *parent)
    : QWidget(parent), m_itemData(itemData) {
    View::setFrame(this, frame);
    const qreal w = frame.width(), h = frame.height();
    const QPixmap icon = Bundle::imageNamed(itemData.imgName);
    const QSizeF iconSize = pointSize(icon);
    const qreal iw = iconSize.width(), ih = iconSize.height();
    m_icon = new ImageView(icon, this);
    View::setBackgroundColor(m_icon, Color::clear());
    View::setFrame(m_icon, QRectF(w - 10 - iw, (h - ih) / 2, iw, ih));
    m_name = new Label(itemData.displayName, this);
    // A missing picture would leave the name no height at all; keep it readable.
    const qreal nameHeight = ih > 0 ? ih : h;
    View::setFrame(m_name, QRectF(15, (h - nameHeight) / 2, w - 25 - iw, nameHeight));
    m_name->setTextAlignment(TextAlignment::Left);
    m_name->setFont(Fonts::boldSystem(15));
    m_name->setTextColor(Color::whiteColor());
    m_name->setBackgroundColor(Color::clear());
    // The recognizer is parented to this row, so it lives exactly as long as the row does.
    new TapGestureRecognizer(this, [this](GestureRecognizer *) { tapped(); });
    // Runs last because it sets the alpha of the icon and name created above.
    setItemViewBeSelected(itemData.beSelected);
}

// Marked rows get a dark background and full opacity; unmarked rows are clear at half opacity.
void SortSelectItemView::setItemViewBeSelected(bool selected) {
    m_selected = selected;
    View::setBackgroundColor(this, selected ? Color::rgb(24, 26, 30) : Color::clear());
    const qreal alpha = selected ? 1.0 : 0.5;
    // The one-argument constructor creates neither child, so both pointers stay null and are
    // checked here.
    if (m_icon) View::setAlpha(m_icon, alpha);
    if (m_name) View::setAlpha(m_name, alpha);
}

// Marks this row at once; the delegate is what clears the other rows.
void SortSelectItemView::tapped() {
    setItemViewBeSelected(true);
    // WeakDelegate yields null once the delegate is gone, so a tap on an orphaned row only marks
    // it.
    if (auto *d = m_delegate.get()) d->itemSeleted(m_itemData);
}

// ---- FilterItemSelectedView

FilterItemSelectedView::FilterItemSelectedView(const QRectF &frame, QWidget *parent)
    : LQPopoverContentView(frame, parent) {}

FilterItemSelectedView::FilterItemSelectedView(const QRectF &frame, const QList<SortItemData> &filterItems,
                                               QWidget *parent)
    : LQPopoverContentView(frame, parent) {
    // Capacity for the five deal choices; longer lists still grow as needed.
    m_itemViews.reserve(5);
    initItemsSelctedViews(filterItems);
}

void FilterItemSelectedView::initItemsSelctedViews(const QList<SortItemData> &items) {
    for (int i = 0; i < items.size(); ++i) {
        // Passes the full count to every call so that all rows share one height; a null row is
        // skipped, not appended.
        if (auto *row = createItemViewWithIndex(i, int(items.size()), items.at(i))) {
            m_itemViews.append(row);
            row->show();
        }
    }
}

SortSelectItemView *FilterItemSelectedView::createItemViewWithIndex(int index, int totalCount,
                                                                   const SortItemData &itemData) {
    // Guards the division below.
    if (totalCount <= 0) return nullptr;
    const QRectF bounds = View::frame(this);
    const qreal W = bounds.width(), H = bounds.height();
    // Divides the height left after the 4-point gaps evenly. With H = 220 and 5 rows, h = (220 −
    // 16) / 5 = 40.8, and row i starts at i × 44.8.
    const qreal h = (H - 4.0 * (totalCount - 1)) / totalCount;
    // Starts at −4 and is 8 wider than the container, so each row overhangs both edges by 4
    // points.
    auto *row = new SortSelectItemView(QRectF(-4, index * (h + 4), W + 8, h), itemData, this);
    row->setDelegate(this);
    return row;
}

void FilterItemSelectedView::itemSeleted(const SortItemData &item) {
    for (SortSelectItemView *row : std::as_const(m_itemViews)) {
        // Matches by sortType, not by row identity. Rows that share a type are all marked, and
        // each match reports to the delegate once.
        if (row->itemData().sortType == item.sortType) {
            row->setItemViewBeSelected(true);
            if (auto *d = m_delegate.get()) d->filterItemBeSeleted(item);
        } else {
            row->setItemViewBeSelected(false);
        }
    }
}

// ---- DealsSortItemSelectedView

QList<SortItemData> DealsSortItemSelectedView::sortItems(int seletedSort) {
    QList<SortItemData> items{{QStringLiteral("人气最高"), QStringLiteral("sort_popular_desc"), 2, false},
                              {QStringLiteral("价格最低"), QStringLiteral("sort_price_asc"), 5, false},
                              {QStringLiteral("价格最高"), QStringLiteral("sort_price_desc"), 6, false},
                              {QStringLiteral("销量最高"), QStringLiteral("sort_sale_count_desc"), 8, false},
                              {QStringLiteral("折扣最低"), QStringLiteral("sort_dIscount"), 3, false}};
    // If seletedSort matches none of the types 2, 5, 6, 8 or 3, no row starts marked.
    for (SortItemData &item : items) item.beSelected = item.sortType == seletedSort;
    return items;
}

DealsSortItemSelectedView::DealsSortItemSelectedView(const QRectF &frame, int seletedSort, QWidget *parent)
    : FilterItemSelectedView(frame, sortItems(seletedSort), parent) {}
