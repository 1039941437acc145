/*
 * Draws and drives a wheel picker. reloadAllComponents and reloadComponent ask the data source and
 * delegate for each column's row count, row height and width. buildColumn resets the column with
 * empty row slots, and layoutColumns places the rows so the selected one sits centred in the
 * widget's height. Row widgets are made by makeRow only when their rectangle overlaps the widget
 * or viewForRow asks, and they stay in their slot until the column is rebuilt. Presses, releases
 * and wheel turns go through userSelect, which clamps the row, moves the column and tells the
 * delegate. A transparent glass widget is raised over the rows after every layout to draw the edge
 * shading and the band.
 */
#include "ui/PickerView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/Fonts.h"

namespace {
// Horizontal gap kept on both sides of the columns; componentRect divides the width between the
// margins.
constexpr int SideMargin = 9;

// The wheel's glass on top of the rows: shading towards the edges and the selection band.
class PickerGlass : public QWidget {
public:
    explicit PickerGlass(QWidget *parent) : QWidget(parent) {
        // The glass never takes presses, so taps and wheel turns reach the PickerView below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Set by layoutColumns to the last column's row height; the band and the ends of both
    // gradients are derived from it.
    int rowHeight = 40;
    bool indicator = true;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int h = height();
        // Both gradients stop at the band: with h 216 and rowHeight 40 the top shading covers
        // 0..88 and the bottom 128..216.
        QLinearGradient top(0, 0, 0, h / 2 - rowHeight / 2);
        top.setColorAt(0, QColor(250, 240, 245, 235));
        top.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(0, 0, width(), h / 2 - rowHeight / 2, top);
        QLinearGradient bottom(0, h / 2 + rowHeight / 2, 0, h);
        bottom.setColorAt(0, QColor(255, 255, 255, 0));
        bottom.setColorAt(1, QColor(250, 240, 245, 235));
        p.fillRect(0, h / 2 + rowHeight / 2, width(), h - (h / 2 + rowHeight / 2), bottom);
        if (indicator) {
            const QRect band(0, h / 2 - rowHeight / 2, width(), rowHeight);
            p.fillRect(band, QColor(228, 56, 125, 28));
            // One-pixel lines mark the band's top and bottom edges.
            p.fillRect(band.x(), band.y(), band.width(), 1, QColor(228, 56, 125, 150));
            p.fillRect(band.x(), band.bottom(), band.width(), 1, QColor(228, 56, 125, 150));
        }
    }
};
}  // namespace

PickerView::PickerView(QWidget *parent) : QWidget(parent) {
    setObjectName("pickerView");
    resize(320, 216);
    // Made once here and kept for the widget's life; layoutColumns resizes and raises it after
    // each layout.
    m_glass = new PickerGlass(this);
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    m_indicator = shows;
    // The glass keeps its own copy of the flag because it paints separately from the picker.
    static_cast<PickerGlass *>(m_glass)->indicator = shows;
    update();
}

void PickerView::reloadAllComponents() {
    // A negative count from the data source is treated as 0, and no data source empties the
    // picker.
    const int count = m_dataSource ? qMax(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    // Surplus columns delete the row widgets they made before being dropped, so no hidden row
    // stays parented to the picker.
    while (m_columns.size() > count) {
        qDeleteAll(m_columns.last().rows);
        m_columns.removeLast();
    }
    // New columns start with selected -1, which buildColumn turns into row 0 once they have rows.
    while (m_columns.size() < count)
        m_columns.append(Column{});
    // Every column is rebuilt, not only the new ones, so row counts, heights and widths are all
    // read afresh.
    for (int c = 0; c < count; ++c)
        buildColumn(c);
    layoutColumns();
}

void PickerView::reloadComponent(int component) {
    // Only an existing column can be reloaded; a new column needs reloadAllComponents.
    if (component < 0 || component >= m_columns.size())
        return;
    buildColumn(component);
    layoutColumns();
}

void PickerView::buildColumn(int component) {
    Column &column = m_columns[component];
    // Old row widgets are deleted, including any handed out earlier by viewForRow, so such
    // pointers do not survive a reload.
    qDeleteAll(column.rows);
    column.rows.clear();
    const int rows = m_dataSource ? qMax(0, m_dataSource->pickerViewNumberOfRowsInComponent(this, component)) : 0;
    // Row height is at least 1, so the tap and drag arithmetic never divides by zero; with no
    // delegate the height is 40 and the width 0, a shared width.
    column.rowHeight = m_delegate ? qMax(1, m_delegate->pickerViewRowHeightForComponent(this, component)) : 40;
    column.width = m_delegate ? m_delegate->pickerViewWidthForComponent(this, component) : 0;
    // Only the rows that come into view are made (layoutColumns); a long column of regions
    // would otherwise make a widget for each.
    column.rows = QList<QWidget *>(rows, nullptr);
    // The selected row stays where it was, back in range for a shorter column.
    column.selected = rows == 0 ? -1 : qBound(0, column.selected, rows - 1);
}

QWidget *PickerView::makeRow(int component, int row) {
    // A reference to the slot, so the view that is made is stored in place; a filled slot is
    // returned as it is.
    QWidget *&slot = m_columns[component].rows[row];
    if (slot)
        return slot;
    // The reusingView argument is always null here.
    QWidget *view = m_delegate ? m_delegate->pickerViewViewForRow(this, row, component, nullptr) : nullptr;
    if (!view) {
        // Without a delegate view, a centred label shows the delegate's title, or stays empty when
        // there is no delegate.
        auto *label = new QLabel(m_delegate ? m_delegate->pickerViewTitleForRow(this, row, component) : QString());
        label->setFont(Fonts::system(20));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("color: rgb(40,40,40); background: transparent;");
        view = label;
    }
    view->setParent(this);
    // Row views never take the mouse, so presses land on the picker itself and drive its gestures.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until layoutColumns finds the row inside the widget and places it.
    view->setVisible(false);
    slot = view;
    return view;
}

int PickerView::numberOfRowsInComponent(int component) const {
    // The count is the slot list's length as read at the last reload, not a fresh query of the
    // data source.
    return component >= 0 && component < m_columns.size() ? int(m_columns[component].rows.size()) : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < m_columns.size() ? m_columns[component].selected : -1;
}

// The animated flag is ignored: the column jumps at once and the delegate is not told.
void PickerView::selectRow(int row, int component, bool) {
    if (component < 0 || component >= m_columns.size())
        return;
    Column &column = m_columns[component];
    if (row < 0 || row >= column.rows.size())
        return;
    column.selected = row;
    layoutColumns();
}

QWidget *PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= m_columns.size() || row < 0 || row >= m_columns[component].rows.size())
        return nullptr;
    // Const by signature but may create the row widget, hence the const_cast.
    return const_cast<PickerView *>(this)->makeRow(component, row);
}

QRect PickerView::componentRect(int component) const {
    if (component < 0 || component >= m_columns.size())
        return {};
    // Width between the side margins, which fixed-width and shared columns divide.
    const int inner = width() - 2 * SideMargin;
    int fixed = 0, flexible = 0;
    for (const Column &c : m_columns)
        c.width > 0 ? fixed += c.width : ++flexible;
    // Worked example: width 320 gives inner 302; with one fixed column of 100 and two flexible
    // ones, each flexible column gets (302-100)/2 = 101. Fixed widths beyond inner leave a share
    // of 0.
    const int share = flexible ? qMax(0, (inner - fixed) / flexible) : 0;
    int x = SideMargin;
    for (int c = 0; c < component; ++c)
        x += m_columns[c].width > 0 ? m_columns[c].width : share;
    const int w = m_columns[component].width > 0 ? m_columns[component].width : share;
    return QRect(x, 0, w, height());
}

void PickerView::layoutColumns() {
    const int mid = height() / 2;
    // Ends up as the last column's row height; with no columns the glass gets a 40-pixel band.
    int bandHeight = 40;
    for (int c = 0; c < m_columns.size(); ++c) {
        const Column &column = m_columns[c];
        const QRect area = componentRect(c);
        bandHeight = column.rowHeight;
        for (int r = 0; r < column.rows.size(); ++r) {
            // Top of row r with the selected row centred on mid: with height 216, rowHeight 40 and
            // selected 3, row 3 starts at 88 and row 5 at 168.
            const int top = mid + (r - column.selected) * column.rowHeight - column.rowHeight / 2;
            // A row is inside when any part of it overlaps 0..height().
            const bool inside = top + column.rowHeight > 0 && top < height();
            // Rows out of view are not made; one that already exists is only hidden.
            QWidget *view = inside ? makeRow(c, r) : column.rows[r];
            if (!view)
                continue;
            if (inside) {
                QSize size = view->size();
                // Labels, empty views and views wider than the column are stretched to the
                // column's width and row height; other delegate views keep their size and are
                // centred in the row.
                if (qobject_cast<QLabel *>(view) || size.width() > area.width() || size.isEmpty())
                    size = QSize(area.width(), column.rowHeight);
                view->setGeometry(area.x() + (area.width() - size.width()) / 2,
                                  top + (column.rowHeight - size.height()) / 2, size.width(), size.height());
            }
            view->setVisible(inside);
        }
    }
    auto *glass = static_cast<PickerGlass *>(m_glass);
    glass->rowHeight = bandHeight;
    glass->setGeometry(rect());
    // Raised after the rows so the shading and band cover them, including rows made in this pass.
    glass->raise();
    update();
}

int PickerView::componentAt(const QPoint &point) const {
    // The first column whose rectangle holds the point; -1 for the margins or beyond the last
    // column.
    for (int c = 0; c < m_columns.size(); ++c)
        if (componentRect(c).contains(point))
            return c;
    return -1;
}

void PickerView::userSelect(int component, int row) {
    // Nothing happens on a missing or empty column.
    if (component < 0 || component >= m_columns.size() || m_columns[component].rows.isEmpty())
        return;
    // Clamped so a tap or drag past the ends settles on the first or last row; the delegate is
    // told even when the row did not change.
    row = qBound(0, row, int(m_columns[component].rows.size()) - 1);
    selectRow(row, component);
    if (m_delegate)
        m_delegate->pickerViewDidSelectRow(this, row, component);
}

void PickerView::mousePressEvent(QMouseEvent *event) {
    // Remembers where, and over which column, the press began; the release decides the gesture
    // from these.
    m_pressPoint = event->position().toPoint();
    m_pressComponent = componentAt(m_pressPoint);
}

void PickerView::mouseReleaseEvent(QMouseEvent *event) {
    const int c = m_pressComponent;
    // Reset first, so a release without a fresh press does nothing.
    m_pressComponent = -1;
    if (c < 0 || c >= m_columns.size())
        return;
    const Column &column = m_columns[c];
    const int dy = event->position().toPoint().y() - m_pressPoint.y();
    int row;
    // Moves under 6 pixels count as a tap.
    if (qAbs(dy) < 6) {
        // A tap turns the tapped row into the band.
        const double offset = (m_pressPoint.y() - height() / 2.0) / column.rowHeight;
        // Rounds half away from zero: a tap 50 pixels below the middle with 40-pixel rows gives
        // offset 1.25 and moves one row down; at 70 pixels it gives 1.75 and moves two rows.
        row = column.selected + int(offset < 0 ? offset - 0.5 : offset + 0.5);
    } else {
        // Dragging up (negative dy) moves to later rows: dy -90 with 40-pixel rows gives 2.25 and
        // moves two rows on.
        const double rows = -double(dy) / column.rowHeight;
        row = column.selected + int(rows < 0 ? rows - 0.5 : rows + 0.5);
    }
    userSelect(c, row);
}

void PickerView::wheelEvent(QWheelEvent *event) {
    const int c = componentAt(event->position().toPoint());
    // Only vertical wheel deltas count; a negative delta steps one row on and a positive one steps
    // one row back, whatever the size.
    if (c < 0 || event->angleDelta().y() == 0)
        return;
    userSelect(c, m_columns[c].selected + (event->angleDelta().y() < 0 ? 1 : -1));
}

void PickerView::resizeEvent(QResizeEvent *event) {
    // Rows are placed again because the centre line and the set of rows inside depend on the
    // height.
    QWidget::resizeEvent(event);
    layoutColumns();
}

void PickerView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(250, 244, 247));
    for (int c = 0; c < m_columns.size(); ++c) {
        // Each column gets a white rounded card inset 2 pixels at the sides and 8 at top and
        // bottom; the row widgets and the glass draw over it.
        const QRect r = componentRect(c).adjusted(2, 8, -2, -8);
        p.setPen(QPen(QColor(225, 205, 215), 1));
        p.setBrush(Qt::white);
        // The half-pixel inset keeps the 1-pixel border on whole pixels.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
