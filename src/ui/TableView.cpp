/*
 * Lays out a table's sections and rows along one scroll axis (vertical, or horizontal when set)
 * from a data source and a delegate, and turns touches on it into selection and delete
 * confirmation. Setters and reloads only clear m_modelValid; the next layoutContent recycles every
 * shown cell, lets rebuildModel cache each section's start, end, header and footer lengths and row
 * starts in m_sections, then shows cells just for the rows inside the viewport. Cells leaving view
 * go to a pool keyed by reuse identifier, from which the data source takes them back through
 * dequeueReusableCell. Row insertions and deletions shift or drop the stored selection and then
 * rebuild the whole model through reloadVisibleCells. pressed, tapped and swiped map widget points
 * to rows through rowAtViewPoint.
 */
#include "ui/TableView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/Label.h"

namespace {
// Side margin of grouped rows while m_groupedRowsInset is on; axisRect takes it off both sides, so
// a 320 wide table draws rows from x 10 with width 300.
constexpr qreal kGroupedInset = 10;

// The column of section index titles along the right edge.
class IndexBar : public QWidget {
public:
    // Keeps the titles and a callback that receives the picked title and its position, for a press
    // and for each move while pressed.
    IndexBar(QStringList titles, std::function<void(const QString &, int)> onPick, QWidget *parent)
        : QWidget(parent), m_titles(std::move(titles)), m_onPick(std::move(onPick)) {
        setProperty("lanqi_fixed", true);
        setObjectName("lanqi_sectionIndex");
    }
    // Left public so rebuildModel can replace the titles after each reload without making a new
    // bar.
    QStringList m_titles;

    // Wide enough for the widest title, so words such as "当前" show whole.
    qreal barWidth() const {
        // Every title is measured in the same bold 12 font that paintEvent draws with; a widest
        // title of 13.2 gives ceil 14 plus 8, a width of 22, and the width never goes below 20.
        qreal widest = 0;
        const QFontMetricsF metrics(Fonts::boldSystem(12));
        for (const QString &title : m_titles) widest = std::max(widest, metrics.horizontalAdvance(title));
        return std::max<qreal>(20, std::ceil(widest) + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (m_titles.isEmpty()) return;
        QPainter p(this);
        p.setFont(Fonts::boldSystem(12));
        p.setPen(QColor(100, 100, 100));
        // Each title gets at most 16 of height and the column is centred: 10 titles in a 400 high
        // bar get step 16 and top 120, while in a 100 high bar they shrink to step 10 from top 0.
        const qreal step = std::min<qreal>(16, height() / qreal(m_titles.size()));
        const qreal top = (height() - step * m_titles.size()) / 2;
        for (int i = 0; i < m_titles.size(); ++i)
            p.drawText(QRectF(0, top + i * step, width(), step), Qt::AlignCenter, m_titles[i]);
    }
    // Press and move both pick, so dragging along the column jumps from section to section as the
    // finger passes each title.
    void mousePressEvent(QMouseEvent *e) override { pick(e->position().y()); }
    void mouseMoveEvent(QMouseEvent *e) override { pick(e->position().y()); }

private:
    // Uses the same step and top as paintEvent so a touch hits the title drawn there; with top 120
    // and step 16, y 150 gives index 1, and a y above or below the column is clamped to the first
    // or last title.
    void pick(qreal y) {
        if (m_titles.isEmpty()) return;
        const qreal step = std::min<qreal>(16, height() / qreal(m_titles.size()));
        const qreal top = (height() - step * m_titles.size()) / 2;
        const int index = std::clamp(int((y - top) / step), 0, int(m_titles.size()) - 1);
        m_onPick(m_titles[index], index);
    }
    std::function<void(const QString &, int)> m_onPick;
};

// A header or footer made without a frame is empty, as a view made without one is on the phone:
// Qt's default size for a new widget (640 x 480) would add a page of blank after the rows.
void emptyUnlessFramed(QWidget *view) {
    // Only a view that was never given a size is zeroed; a header sized before it is handed over
    // keeps its size, which rebuildModel then reads as its length.
    if (!view->testAttribute(Qt::WA_Resized)) view->setGeometry(0, 0, 0, 0);
}

}  // namespace

// Grouped tables get the grouped background and a grey separator; plain ones a white background
// and the separator colour they already hold.
TableView::TableView(Style style, QWidget *parent) : ScrollView(parent), m_style(style) {
    setAlwaysBounceVertical(true);
    View::setBackgroundColor(
        this, style == Style::Grouped ? Color::groupTableViewBackground() : QColor(255, 255, 255));
    if (style == Style::Grouped) m_separatorColor = QColor(188, 188, 188);
}

TableView::~TableView() = default;

// Nothing is asked of the new data source here; the model is rebuilt on the next layoutContent.
void TableView::setDataSource(TableViewDataSource *dataSource) {
    m_dataSource = dataSource;
    m_modelValid = false;
}

// The same object also gets the scroll view's delegate calls, and row heights and section views
// are asked of it again on the next rebuild.
void TableView::setDelegate(TableViewDelegate *delegate) {
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
    m_modelValid = false;
}

// Every cached position is along the old axis, so the table reloads at once, which also drops the
// selection.
void TableView::setHorizontal(bool on) {
    m_horizontal = on;
    setAlwaysBounceVertical(!on);
    setAlwaysBounceHorizontal(on);
    reloadData();
}

// The length used for a row when there is no delegate or its heightForRowAtIndexPath gives a
// negative value.
void TableView::setRowHeight(qreal height) {
    m_rowHeight = height;
    m_modelValid = false;
}

// Only shown cells are updated now; a pooled cell gets the new style through configureCell when it
// is shown again.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    m_separatorStyle = style;
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
        configureCell(it.value(), it.key());
}

void TableView::setSeparatorColor(const QColor &color) {
    m_separatorColor = color;
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
        configureCell(it.value(), it.key());
}

void TableView::setBackgroundColor(const QColor &color) {
    View::setBackgroundColor(this, color);
    update();
}

// The old view is deleted unless it is the one passed again; the new one sits under all cells and
// covers the viewport, not the content, and placeFixedViews keeps it at rect() on each rebuild and
// resize.
void TableView::setBackgroundView(QWidget *view) {
    if (m_backgroundView && m_backgroundView != view) m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        view->setProperty("lanqi_fixed", true);
        view->setGeometry(rect());
        view->lower();
        view->show();
    }
}

// rebuildModel takes the header's height (its width when horizontal) as the offset of the first
// section, so every position moves and the model is rebuilt.
void TableView::setTableHeaderView(QWidget *view) {
    // The replaced view leaves the screen at once, not when its deletion comes round.
    if (m_tableHeaderView && m_tableHeaderView != view) {
        m_tableHeaderView->hide();
        m_tableHeaderView->deleteLater();
    }
    m_tableHeaderView = view;
    if (view) {
        emptyUnlessFramed(view);
        view->setParent(this);
        view->show();
    }
    reloadVisibleCells();
}

void TableView::setTableFooterView(QWidget *view) {
    // The replaced view leaves the screen at once, not when its deletion comes round.
    if (m_tableFooterView && m_tableFooterView != view) {
        m_tableFooterView->hide();
        m_tableFooterView->deleteLater();
    }
    m_tableFooterView = view;
    if (view) {
        emptyUnlessFramed(view);
        view->setParent(this);
        view->show();
    }
    reloadVisibleCells();
}

// Gives back the cell pooled last under that identifier, reset with prepareForReuse, or nullptr
// when none waits; the cell is taken out of the pool here.
TableViewCell *TableView::dequeueReusableCell(const QString &identifier) {
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->isEmpty()) return nullptr;
    TableViewCell *cell = it->takeLast();
    cell->prepareForReuse();
    return cell;
}

// Cells shown plus cells pooled; cells without an identifier are deleted when recycled and no
// longer count.
int TableView::liveCellCount() const {
    int count = int(m_visible.size());
    for (const auto &list : m_pool) count += int(list.size());
    return count;
}

// Reads the cached model, not the data source, so it reflects the last rebuild; an unknown section
// gives 0.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= int(m_sections.size())) return 0;
    return int(m_sections[size_t(section)].rowLengths.size());
}

void TableView::setGroupedRowsInset(bool on) {
    if (m_groupedRowsInset == on) return;
    m_groupedRowsInset = on;
    reloadData();
}

// Maps a start and length along the scroll axis to a content rect: horizontal rows take the full
// height, vertical rows the full width less the grouped inset when asked for and in force.
QRectF TableView::axisRect(qreal start, qreal length, bool inset) const {
    if (m_horizontal) return QRectF(start, 0, length, height());
    const qreal x = inset && m_style == Style::Grouped && m_groupedRowsInset ? kGroupedInset : 0;
    return QRectF(x, start, width() - 2 * x, length);
}

// Builds the label for a title from the data source; rebuildModel later makes the table its
// parent, and drops it on the next rebuild unless it is the view given again.
QWidget *TableView::makeTitleView(const QString &title, bool header) const {
    auto *label = new Label(title);
    if (m_style == Style::Grouped) {
        label->setFont(header ? Fonts::boldSystem(17) : Fonts::system(15));
        label->setTextColor(QColor(90, 90, 90));
        label->setShadowColor(QColor(255, 255, 255));
        label->setShadowOffset(QSizeF(0, 1));
        label->setContentsMargins(20, 0, 20, 0);
    } else {
        label->setFont(Fonts::boldSystem(17));
        label->setContentsMargins(10, 0, 10, 0);
        label->setTextColor(QColor(255, 255, 255));
        label->setBackgroundColor(QColor(228, 56, 125, 220));
    }
    return label;
}

// The delegate's view wins over the data source's title, and an empty title gives no view. A
// length is the delegate's if not negative, else the table's set height if not negative, else the
// style default: grouped 46 with a header or 10 without, plain 22 with one or 0 without.
void TableView::buildSectionViews(Section &section, int index) {
    TableViewDataSource *source = m_dataSource.get();
    TableViewDelegate *delegate = m_delegate.get();
    QWidget *header = delegate ? delegate->viewForHeaderInSection(this, index) : nullptr;
    if (!header && source) {
        const QString title = source->titleForHeaderInSection(this, index);
        if (!title.isEmpty()) header = makeTitleView(title, true);
    }
    QWidget *footer = delegate ? delegate->viewForFooterInSection(this, index) : nullptr;
    if (!footer && source) {
        const QString title = source->titleForFooterInSection(this, index);
        if (!title.isEmpty()) footer = makeTitleView(title, false);
    }
    section.header = header;
    section.footer = footer;
    const bool grouped = m_style == Style::Grouped;
    qreal headerLength = delegate ? delegate->heightForHeaderInSection(this, index) : -1;
    if (headerLength < 0)
        headerLength = m_sectionHeaderHeight >= 0 ? m_sectionHeaderHeight
                       : grouped                  ? (header ? 46 : 10)
                       : header                   ? 22
                                                  : 0;
    qreal footerLength = delegate ? delegate->heightForFooterInSection(this, index) : -1;
    if (footerLength < 0)
        footerLength = m_sectionFooterHeight >= 0 ? m_sectionFooterHeight
                       : grouped                  ? (footer ? 30 : 10)
                       : footer                   ? 22
                                                  : 0;
    section.headerLength = headerLength;
    section.footerLength = footerLength;
}

// The flag is set before the data source is asked, so a reload asked for during these calls clears
// it again and layoutContent's m_relayout check runs another pass.
void TableView::rebuildModel() {
    m_modelValid = true;
    // Header and footer views of the old model; any the delegate gives back again are kept, the
    // rest are hidden and deleted after the walk.
    QSet<QWidget *> oldViews;
    for (const Section &s : m_sections) {
        if (s.header) oldViews.insert(s.header);
        if (s.footer) oldViews.insert(s.footer);
    }
    m_sections.clear();
    TableViewDataSource *source = m_dataSource.get();
    TableViewDelegate *delegate = m_delegate.get();
    // Negative counts from the data source are taken as zero.
    const int sectionCount = source ? std::max(0, source->numberOfSectionsInTableView(this)) : 0;
    qreal position = 0;
    if (m_tableHeaderView)
        position += m_horizontal ? m_tableHeaderView->width() : m_tableHeaderView->height();
    m_sections.resize(size_t(sectionCount));
    // Positions grow along the axis: with a 44 table header, a 22 section header and two 44 rows,
    // the section starts at 44, its rows at 66 and 110, and it ends at 154.
    for (int s = 0; s < sectionCount; ++s) {
        Section &section = m_sections[size_t(s)];
        buildSectionViews(section, s);
        section.top = position;
        position += section.headerLength;
        // source is set here, since without one the section count is zero and the loop does not
        // run.
        const int rows = std::max(0, source->numberOfRowsInSection(this, s));
        section.rowStarts.resize(size_t(rows));
        section.rowLengths.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            qreal length = delegate ? delegate->heightForRowAtIndexPath(this, {s, r}) : -1;
            if (length < 0) length = m_rowHeight;
            section.rowStarts[size_t(r)] = position;
            section.rowLengths[size_t(r)] = length;
            position += length;
        }
        position += section.footerLength;
        section.end = position;
        // Taking a view out of oldViews keeps a view returned again alive; each one is made a
        // child of the table and shown.
        for (QWidget *view : {section.header.data(), section.footer.data()}) {
            if (view) {
                oldViews.remove(view);
                view->setParent(this);
                view->show();
            }
        }
    }
    if (m_tableFooterView)
        position += m_horizontal ? m_tableFooterView->width() : m_tableFooterView->height();
    m_contentLength = position;
    for (QWidget *view : oldViews) {
        view->hide();
        view->deleteLater();
    }
    // setContentSize can lead to layoutContent; with m_inLayout raised that call returns early,
    // noting a relayout only if the model has gone stale.
    const bool wasInLayout = m_inLayout;
    m_inLayout = true;
    setContentSize(m_horizontal ? QSizeF(position, height()) : QSizeF(width(), position));
    m_inLayout = wasInLayout;
    placeFixedViews();
    const QStringList titles =
        source ? source->sectionIndexTitlesForTableView(this) : QStringList();
    // The bar is made the first time titles appear and then kept; it is only hidden when later
    // reloads give no titles.
    if (!titles.isEmpty() || m_indexBar) {
        if (!m_indexBar) {
            m_indexBar = new IndexBar(
                titles,
                [this](const QString &title, int index) {
                    TableViewDataSource *source = m_dataSource.get();
                    const int section =
                        source ? source->sectionForSectionIndexTitle(this, title, index) : index;
                    if (section >= 0 && section < numberOfSections()) {
                        const QRectF r = rectForSection(section);
                        QPointF target = contentOffset();
                        (m_horizontal ? target.rx() : target.ry()) =
                            m_horizontal ? r.left() : r.top();
                        target.setY(std::min(target.y(), maximumContentOffset().y()));
                        setContentOffset(target);
                    }
                },
                this);
        }
        // The titles, width and place are renewed on each rebuild; the bar spans the viewport's
        // right edge and is raised above the cells.
        static_cast<IndexBar *>(m_indexBar.data())->m_titles = titles;
        m_indexBar->setVisible(!titles.isEmpty());
        const int barWidth = int(static_cast<IndexBar *>(m_indexBar.data())->barWidth());
        m_indexBar->setGeometry(width() - barWidth, 0, barWidth, height());
        m_indexBar->raise();
        m_indexBar->update();
    }
}

// Only plain vertical tables float headers. A header's y is the visible top, held between the
// section's start and the point where it would reach the footer: for a section from 100 to 400
// with a 22 header, a top of 250 puts it at 250 and a top of 390 at 378, so the next section
// pushes it up.
void TableView::floatHeaders() {
    // Plain tables keep a section's header at the top while the section runs under it.
    if (m_style != Style::Plain || m_horizontal) return;
    const qreal top = contentOffset().y() + contentInset().top();
    // Content positions are moved into widget coordinates by subtracting childOffset(), as with
    // every child placed in this file.
    const QPointF shift = -QPointF(childOffset());
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section &section = m_sections[size_t(s)];
        if (!section.header) continue;
        qreal y = section.top;
        if (top > section.top)
            y = std::min(top, section.end - section.footerLength - section.headerLength);
        y = std::max(y, section.top);
        const QRect target = QRectF(0, y, width(), section.headerLength).translated(shift).toRect();
        if (section.header->geometry() != target) section.header->setGeometry(target);
        // Raised only while it floats, so it lies over the rows running under it.
        if (y > section.top) section.header->raise();
    }
}

// Puts the table header at content start, the footer at the content end, and the section headers
// and footers at their unfloated places; layoutContent's floatHeaders then moves the floating
// ones.
void TableView::placeFixedViews() {
    const QPointF shift = -QPointF(childOffset());
    if (m_tableHeaderView) {
        const QRectF r = m_horizontal ? QRectF(0, 0, m_tableHeaderView->width(), height())
                                      : QRectF(0, 0, width(), m_tableHeaderView->height());
        m_tableHeaderView->setGeometry(r.translated(shift).toRect());
    }
    if (m_tableFooterView) {
        const qreal length =
            m_horizontal ? m_tableFooterView->width() : m_tableFooterView->height();
        m_tableFooterView->setGeometry(
            axisRect(m_contentLength - length, length, false).translated(shift).toRect());
    }
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section &section = m_sections[size_t(s)];
        if (section.header)
            section.header->setGeometry(rectForHeaderInSection(s).translated(shift).toRect());
        if (section.footer)
            section.footer->setGeometry(rectForFooterInSection(s).translated(shift).toRect());
    }
    if (m_backgroundView) m_backgroundView->setGeometry(rect());
}

// These return content rects, or an empty rect for an unknown section; only row rects take the
// grouped inset.
QRectF TableView::rectForSection(int section) const {
    if (section < 0 || section >= int(m_sections.size())) return {};
    const Section &s = m_sections[size_t(section)];
    return axisRect(s.top, s.end - s.top, false);
}

QRectF TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= int(m_sections.size())) return {};
    const Section &s = m_sections[size_t(section)];
    return axisRect(s.top, s.headerLength, false);
}

QRectF TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= int(m_sections.size())) return {};
    const Section &s = m_sections[size_t(section)];
    return axisRect(s.end - s.footerLength, s.footerLength, false);
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath &p) const {
    if (p.section < 0 || p.section >= int(m_sections.size())) return {};
    const Section &s = m_sections[size_t(p.section)];
    if (p.row < 0 || p.row >= int(s.rowLengths.size())) return {};
    return axisRect(s.rowStarts[size_t(p.row)], s.rowLengths[size_t(p.row)], true);
}

// point is in content coordinates. Inside a section, upper_bound finds the last row starting at or
// before the point: with rows at 66 and 110 of length 44, 120 gives row 1, while 60 lies in the
// header and gives none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF &point) const {
    const qreal along = m_horizontal ? point.x() : point.y();
    const qreal across = m_horizontal ? point.y() : point.x();
    if (across < 0 || across >= (m_horizontal ? height() : width())) return std::nullopt;
    for (int si = 0; si < int(m_sections.size()); ++si) {
        const Section &s = m_sections[size_t(si)];
        if (along < s.top || along >= s.end) continue;
        auto it = std::upper_bound(s.rowStarts.begin(), s.rowStarts.end(), along);
        if (it == s.rowStarts.begin()) return std::nullopt;
        const size_t row = size_t(it - s.rowStarts.begin()) - 1;
        if (along < s.rowStarts[row] + s.rowLengths[row]) return IndexPath{si, int(row)};
        return std::nullopt;
    }
    return std::nullopt;
}

// pos is in widget coordinates, the same as the children's geometry; adding childOffset() turns it
// into the content point indexPathForRowAtPoint wants.
std::optional<IndexPath> TableView::rowAtViewPoint(const QPoint &pos) const {
    // A touch lands where it is drawn: a section's header or footer (a floating header lies over
    // the rows that run under it) hides the row beneath it from the touch.
    for (const Section &section : m_sections) {
        for (const QWidget *view : {section.header.data(), section.footer.data()})
            if (view && view->isVisible() && view->geometry().contains(pos)) return std::nullopt;
    }
    return indexPathForRowAtPoint(QPointF(pos) + QPointF(childOffset()));
}

// A linear search over the shown cells; a pooled or unknown cell gives none.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const {
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value() == cell) return it.key();
    }
    return std::nullopt;
}

// Sorted so callers get section and row order whatever order m_visible keeps its keys in.
QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    QList<IndexPath> list = m_visible.keys();
    std::sort(list.begin(), list.end());
    return list;
}

QList<TableViewCell *> TableView::visibleCells() const {
    QList<TableViewCell *> cells;
    for (const IndexPath &p : indexPathsForVisibleRows()) cells.append(m_visible.value(p));
    return cells;
}

// Only shown rows have a cell here; any other path gives nullptr.
TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &p) const {
    return m_visible.value(p);
}

QWidget *TableView::headerViewForSection(int section) const {
    if (section < 0 || section >= int(m_sections.size())) return nullptr;
    return m_sections[size_t(section)].header;
}

// Editing is possible only when the data source also is a TableViewEditingDataSource; otherwise
// nullptr.
TableViewEditingDataSource *TableView::editingDataSource() const {
    return dynamic_cast<TableViewEditingDataSource *>(m_dataSource.get());
}

void TableView::configureCell(TableViewCell *cell, const IndexPath &p) {
    const bool grouped = m_style == Style::Grouped;
    // Separators are drawn only in plain tables and only when the style is not None.
    cell->setSeparator(m_separatorColor, m_separatorStyle != SeparatorStyle::None && !grouped);
    if (grouped && m_groupedRowsInset && !m_horizontal) {
        const int rows = numberOfRowsInSection(p.section);
        // Three rows give Top, Middle and Bottom; one row gives Single.
        cell->setGroupPosition(rows == 1           ? TableViewCell::GroupPosition::Single
                               : p.row == 0        ? TableViewCell::GroupPosition::Top
                               : p.row == rows - 1 ? TableViewCell::GroupPosition::Bottom
                                                   : TableViewCell::GroupPosition::Middle);
    } else {
        cell->setGroupPosition(TableViewCell::GroupPosition::None);
    }
    // A cell still in editing is also refreshed, so leaving edit mode takes the control off it.
    if (m_editing || cell->isEditing()) {
        TableViewCellEditingStyle style = TableViewCellEditingStyle::None;
        auto *editing = editingDataSource();
        if (editing && editing->canEditRowAtIndexPath(this, p))
            style = m_delegate ? m_delegate->editingStyleForRowAtIndexPath(this, p)
                               : TableViewCellEditingStyle::Delete;
        QPointer<TableView> self(this);
        // The row is looked up again at tap time, since the cell may now show another row or sit
        // in the pool, in which case the tap does nothing; the QPointer lets the callback outlive
        // the table.
        cell->setEditingControl(style, [self, cell, style] {
            if (!self) return;
            const auto at = self->indexPathForCell(cell);
            if (!at) return;
            if (style == TableViewCellEditingStyle::Insert) {
                if (auto *editing = self->editingDataSource())
                    editing->commitEditingStyle(self, style, *at);
                return;
            }
            self->hideDeleteConfirmation();
            self->m_confirming = *at;
            const QString title =
                self->m_delegate
                    ? self->m_delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(self, *at)
                    : QStringLiteral("删除");
            cell->showDeleteConfirmation(title, [self, at] {
                if (self) self->confirmDeleteAtIndexPath(*at);
            });
        });
        cell->setEditing(m_editing);
    }
    cell->setSelected(m_selected == p);
    cell->setGeometry(rectForRowAtIndexPath(p).translated(-QPointF(childOffset())).toRect());
}

// The confirmation and highlight belong to a path and end when its cell leaves; the caller takes
// the cell out of m_visible.
void TableView::recycle(const IndexPath &p, TableViewCell *cell) {
    if (m_confirming == p) m_confirming.reset();
    if (m_highlighted == p) m_highlighted.reset();
    cell->hide();
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    m_pool[cell->reuseIdentifier()].append(cell);
}

// The visible range runs from the content offset over one viewport length. Rows already shown are
// only moved; new ones come from the data source, and rows that left view are recycled.
void TableView::layoutContent() {
    if (m_inLayout) {
        // A reload asked for from inside a data source call: done once this pass ends.
        if (!m_modelValid) m_relayout = true;
        return;
    }
    m_inLayout = true;
    if (!m_modelValid) {
        for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
            recycle(it.key(), it.value());
        m_visible.clear();
        rebuildModel();
    }
    const QPointF offset = QPointF(childOffset());
    const qreal start = m_horizontal ? offset.x() : offset.y();
    const qreal end = start + (m_horizontal ? width() : height());

    QList<IndexPath> wanted;
    for (int si = 0; si < int(m_sections.size()); ++si) {
        const Section &s = m_sections[size_t(si)];
        if (s.end < start || s.top > end) continue;
        // First row whose end reaches the top of the view.
        auto it = std::lower_bound(s.rowStarts.begin(), s.rowStarts.end(), start,
                                   [&](const qreal &rowStart, qreal value) {
                                       // The comparator gets the element by reference, so its
                                       // index comes from its place in the vector.
                                       const size_t i = size_t(&rowStart - s.rowStarts.data());
                                       return rowStart + s.rowLengths[i] < value;
                                   });
        for (size_t r = size_t(it - s.rowStarts.begin()); r < s.rowStarts.size(); ++r) {
            if (s.rowStarts[r] >= end) break;
            // A row that ends where the view begins is out of view; an empty row there is in.
            if (s.rowLengths[r] > 0 && s.rowStarts[r] + s.rowLengths[r] <= start) continue;
            wanted.append(IndexPath{si, int(r)});
        }
    }
    const QSet<IndexPath> wantedSet(wanted.begin(), wanted.end());
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wantedSet.contains(it.key())) {
            recycle(it.key(), it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    const QPointF shift = -offset;
    for (const IndexPath &p : wanted) {
        if (TableViewCell *cell = m_visible.value(p)) {
            cell->setGeometry(rectForRowAtIndexPath(p).translated(shift).toRect());
            continue;
        }
        TableViewDataSource *source = m_dataSource.get();
        // With no data source no further rows can be filled.
        if (!source) break;
        TableViewCell *cell = source->cellForRowAtIndexPath(this, p);
        // A data source that gives no cell gets an empty row rather than a crash.
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, {});
        if (cell->parentWidget() != this) cell->setParent(this);
        // A data source may return a pooled cell without dequeuing it; removing it keeps one cell
        // from being both shown and handed out again.
        for (auto &list : m_pool) list.removeAll(cell);
        m_visible.insert(p, cell);
        configureCell(cell, p);
        if (m_delegate) m_delegate->willDisplayCell(this, cell, p);
        cell->show();
        // A newly shown cell stacks above earlier children, so the index bar is lifted back over
        // it.
        if (m_indexBar) m_indexBar->raise();
    }
    floatHeaders();
    m_inLayout = false;
    // A reload asked for during this pass runs a fresh pass now, repeating while passes keep
    // asking.
    if (m_relayout) {
        m_relayout = false;
        layoutContent();
    }
}

// Paths may now name other rows, so the selection and any open confirmation are dropped;
// dataReloaded is emitted after the new layout.
void TableView::reloadData() {
    m_selected.reset();
    m_confirming.reset();
    m_modelValid = false;
    layoutContent();
    emit dataReloaded();
}

// Keeps the selection. If the content shrank below the current offset and no drag or deceleration
// runs, the offset is pulled back: an offset of 500 with a new maximum of 300 moves to 300.
void TableView::reloadVisibleCells() {
    m_modelValid = false;
    layoutContent();
    if (!isDragging() && !isDecelerating()) {
        const QPointF max = maximumContentOffset();
        const QPointF offset = contentOffset();
        if (offset.y() > max.y() || offset.x() > max.x())
            applyOffset(QPointF(std::min(offset.x(), max.x()), std::min(offset.y(), max.y())));
    }
}

// These rebuild the whole model; the given sections, rows and animation are not read.
void TableView::reloadSections(const QList<int> &, RowAnimation) { reloadVisibleCells(); }
void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &, RowAnimation) {
    reloadVisibleCells();
}
void TableView::insertSections(const QList<int> &, RowAnimation) { reloadVisibleCells(); }

// Each insert at or above the selected row in its section moves it down one, in list order:
// selected row 3 with inserts at rows 1 and 5 becomes 4.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &rows, RowAnimation) {
    if (m_selected) {
        for (const IndexPath &p : rows) {
            if (p.section == m_selected->section && p.row <= m_selected->row) ++m_selected->row;
        }
    }
    reloadVisibleCells();
}

// Deleting the selected row drops the selection; otherwise deleted rows above it in its section
// move it up: row 5 with deletes at rows 0 and 2 becomes row 3.
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &rows, RowAnimation) {
    if (m_selected) {
        int shift = 0;
        for (const IndexPath &p : rows) {
            if (p == *m_selected) {
                m_selected.reset();
                break;
            }
            if (p.section == m_selected->section && p.row < m_selected->row) ++shift;
        }
        if (m_selected) m_selected->row -= shift;
    }
    m_confirming.reset();
    reloadVisibleCells();
}

void TableView::deleteSections(const QList<int> &, RowAnimation) {
    m_selected.reset();
    m_confirming.reset();
    reloadVisibleCells();
}

void TableView::endUpdates() { reloadVisibleCells(); }

// The model is rebuilt first if stale, so the rect is current.
void TableView::scrollToRowAtIndexPath(const IndexPath &p, ScrollPosition position, bool animated) {
    if (!m_modelValid) layoutContent();
    const QRectF r = rectForRowAtIndexPath(p);
    // Stops when the path has no row in the cached model and so gives the empty rect.
    if (r.isNull() && r.topLeft().isNull() && numberOfRowsInSection(p.section) <= p.row) return;
    const qreal viewport = m_horizontal ? width() : height();
    const qreal rowStart = m_horizontal ? r.left() : r.top();
    const qreal rowLength = m_horizontal ? r.width() : r.height();
    const qreal current = m_horizontal ? contentOffset().x() : contentOffset().y();
    qreal target = current;
    // For a 500 viewport and a row at 1000 of length 44: Top gives 1000, Middle 772, Bottom 544;
    // None moves only when the row lies partly out of view, to 544 from above or to 1000 from
    // below.
    switch (position) {
        case ScrollPosition::Top:
            target = rowStart;
            break;
        case ScrollPosition::Middle:
            target = rowStart + rowLength / 2 - viewport / 2;
            break;
        case ScrollPosition::Bottom:
            target = rowStart + rowLength - viewport;
            break;
        case ScrollPosition::None:
            if (rowStart < current)
                target = rowStart;
            else if (rowStart + rowLength > current + viewport)
                target = rowStart + rowLength - viewport;
            break;
    }
    const QPointF min = minimumContentOffset(), max = maximumContentOffset();
    QPointF offset = contentOffset();
    if (m_horizontal)
        offset.setX(std::clamp(target, min.x(), max.x()));
    else
        offset.setY(std::clamp(target, min.y(), max.y()));
    setContentOffset(offset, animated);
}

// The selection is stored even when the row is out of view, and configureCell marks the cell when
// it appears; no delegate is told.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath> &p, bool animated,
                                     ScrollPosition position) {
    if (m_selected && m_selected != p) {
        if (TableViewCell *old = m_visible.value(*m_selected)) old->setSelected(false, animated);
    }
    m_selected = p;
    if (!p) return;
    if (TableViewCell *cell = m_visible.value(*p)) cell->setSelected(true, animated);
    if (position != ScrollPosition::None) scrollToRowAtIndexPath(*p, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath &p, bool animated) {
    if (m_selected == p) m_selected.reset();
    if (TableViewCell *cell = m_visible.value(p)) cell->setSelected(false, animated);
}

// Any open confirmation is closed first, then every shown cell gets the new editing state.
void TableView::setEditing(bool editing, bool) {
    hideDeleteConfirmation();
    m_editing = editing;
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it)
        configureCell(it.value(), it.key());
}

// The delegate may redirect the tap or cancel it with none. Its calls may destroy the table, so
// self is checked after each; the old row is deselected and reported before the new one is
// selected and reported.
void TableView::tapRowAtIndexPath(const IndexPath &p) {
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing)) return;
    std::optional<IndexPath> target = p;
    QPointer<TableView> self(this);
    if (m_delegate) target = m_delegate->willSelectRowAtIndexPath(this, p);
    if (!self || !target) return;
    if (m_selected && m_selected != target) {
        const IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (m_delegate) m_delegate->didDeselectRowAtIndexPath(this, old);
        if (!self) return;
    }
    selectRowAtIndexPath(target, false);
    if (m_delegate) m_delegate->didSelectRowAtIndexPath(this, *target);
}

// Swipe deletion only works outside edit mode, for an editable shown row whose style is Delete;
// true tells the caller the swipe was used.
bool TableView::swipeToDeleteRowAtIndexPath(const IndexPath &p) {
    auto *editing = editingDataSource();
    if (!editing || m_editing || !editing->canEditRowAtIndexPath(this, p)) return false;
    const TableViewCellEditingStyle style = m_delegate
                                                ? m_delegate->editingStyleForRowAtIndexPath(this, p)
                                                : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::Delete) return false;
    TableViewCell *cell = m_visible.value(p);
    if (!cell) return false;
    hideDeleteConfirmation();
    if (m_delegate) m_delegate->willBeginEditingRowAtIndexPath(this, p);
    m_confirming = p;
    const QString title =
        m_delegate ? m_delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, p)
                   : QStringLiteral("删除");
    QPointer<TableView> self(this);
    cell->showDeleteConfirmation(title, [self, p] {
        if (self) self->confirmDeleteAtIndexPath(p);
    });
    return true;
}

void TableView::confirmDeleteAtIndexPath(const IndexPath &p) {
    auto *editing = editingDataSource();
    if (!editing) return;
    // Read before the commit, which may change the editing state; only a swipe-started deletion
    // gets the matching didEnd call.
    const bool fromSwipe = !m_editing;
    if (TableViewCell *cell = m_visible.value(p)) cell->hideDeleteConfirmation();
    m_confirming.reset();
    QPointer<TableView> self(this);
    editing->commitEditingStyle(this, TableViewCellEditingStyle::Delete, p);
    if (self && fromSwipe && m_delegate) m_delegate->didEndEditingRowAtIndexPath(this, p);
}

// Outside edit mode the confirmation came from a swipe, so closing it pairs with the willBegin
// call made there.
void TableView::hideDeleteConfirmation() {
    if (!m_confirming) return;
    const IndexPath p = *m_confirming;
    m_confirming.reset();
    if (TableViewCell *cell = m_visible.value(p)) cell->hideDeleteConfirmation();
    if (!m_editing && m_delegate) m_delegate->didEndEditingRowAtIndexPath(this, p);
}

// No highlight while a confirmation is open, or on a header, footer or empty area.
void TableView::pressed(const QPoint &pos) {
    if (m_confirming || !m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return;
    const auto p = rowAtViewPoint(pos);
    if (!p) return;
    if (TableViewCell *cell = m_visible.value(*p)) {
        m_highlighted = p;
        cell->setHighlighted(true);
    }
}

void TableView::pressCancelled() {
    if (m_highlighted) {
        if (TableViewCell *cell = m_visible.value(*m_highlighted)) cell->setHighlighted(false);
        m_highlighted.reset();
    }
}

// A tap while a confirmation is open only closes it.
void TableView::tapped(const QPoint &pos) {
    pressCancelled();
    if (m_confirming) {
        hideDeleteConfirmation();
        return;
    }
    if (const auto p = rowAtViewPoint(pos)) tapRowAtIndexPath(*p);
}

// A leftward swipe on a vertical table may start a delete; any other swipe closes an open
// confirmation and reports it used.
bool TableView::swiped(const QPoint &pos, qreal dx) {
    if (dx >= 0 || m_horizontal) {
        if (m_confirming) {
            hideDeleteConfirmation();
            return true;
        }
        return false;
    }
    const auto p = rowAtViewPoint(pos);
    return p && swipeToDeleteRowAtIndexPath(*p);
}

void TableView::paintEvent(QPaintEvent *event) { ScrollView::paintEvent(event); }

void TableView::resizeEvent(QResizeEvent *event) {
    // Widths follow the table; heights come from the delegate and stay.
    if (m_modelValid) {
        const bool wasInLayout = m_inLayout;
        m_inLayout = true;
        setContentSize(m_horizontal ? QSizeF(m_contentLength, height())
                                    : QSizeF(width(), m_contentLength));
        m_inLayout = wasInLayout;
        placeFixedViews();
        if (m_indexBar) {
            const int barWidth = int(static_cast<IndexBar *>(m_indexBar.data())->barWidth());
            m_indexBar->setGeometry(width() - barWidth, 0, barWidth, height());
        }
    }
    ScrollView::resizeEvent(event);
}
