#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

class TableView;

// What a table shows. Operations other than the row count and the cell are optional.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int numberOfRowsInSection(TableView *, int section) = 0;
    // The cell for a row: dequeued from the table or new (the table takes ownership).
    virtual TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) = 0;
    virtual QString titleForHeaderInSection(TableView *, int) { return {}; }
    virtual QString titleForFooterInSection(TableView *, int) { return {}; }
    virtual QStringList sectionIndexTitlesForTableView(TableView *) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView *, const QString &, int index) {
        return index;
    }
};

// A data source that also implements this gets swipe-to-delete and the edit mode's delete.
class TableViewEditingDataSource {
public:
    virtual ~TableViewEditingDataSource() = default;
    virtual bool canEditRowAtIndexPath(TableView *, const IndexPath &) { return true; }
    virtual void commitEditingStyle(TableView *, TableViewCellEditingStyle, const IndexPath &) = 0;
};

// How a table looks and what it reports. Heights below 0 mean "not answered": the table's
// own default is used.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual qreal heightForRowAtIndexPath(TableView *, const IndexPath &) { return -1; }
    virtual qreal heightForHeaderInSection(TableView *, int) { return -1; }
    virtual qreal heightForFooterInSection(TableView *, int) { return -1; }
    // The table takes ownership of returned views (a screen keeps a QPointer if it keeps one).
    virtual QWidget *viewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual QWidget *viewForFooterInSection(TableView *, int) { return nullptr; }
    virtual void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
    // Answers the row to select instead, or none to refuse.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView *,
                                                              const IndexPath &indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView *, const IndexPath &) {}
    virtual void didDeselectRowAtIndexPath(TableView *, const IndexPath &) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView *, const IndexPath &) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView *,
                                                                    const IndexPath &) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *,
                                                                      const IndexPath &) {
        return QStringLiteral("删除");
    }
    virtual void willBeginEditingRowAtIndexPath(TableView *, const IndexPath &) {}
    virtual void didEndEditingRowAtIndexPath(TableView *, const IndexPath &) {}
};

// A table: sections of rows with per-row heights, section headers and footers, a table header
// and footer. Only the rows in view exist as cells; cells leaving the view wait in a pool by
// reuse identifier (dequeueReusableCell) and cells without one are deleted. Vertical by
// default; setHorizontal(true) lays the rows out left to right (the "rotated" tables), where
// every height is read as a width.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain = 0, Grouped = 1 };
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
    enum class RowAnimation { Fade = 0, Right, Left, Top, Bottom, None, Middle };
    enum class SeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    // Grouped lists whose rows draw their own cards take the whole width and no group outline.
    void setGroupedRowsInset(bool on);
    bool groupedRowsInset() const { return m_groupedRowsInset; }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource.get(); }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const { return m_delegate.get(); }

    void setHorizontal(bool on);
    bool isHorizontal() const { return m_horizontal; }
    void setRowHeight(qreal height);
    qreal rowHeight() const { return m_rowHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor &color);
    QColor separatorColor() const { return m_separatorColor; }
    void setBackgroundColor(const QColor &color);
    void setBackgroundView(QWidget *view);
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    void setAllowsSelectionDuringEditing(bool on) { m_allowsSelectionDuringEditing = on; }

    // The table takes ownership; null removes the old one.
    void setTableHeaderView(QWidget *view);
    QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableFooterView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooterView; }

    TableViewCell *dequeueReusableCell(const QString &identifier);
    void reloadData();
    void reloadSections(const QList<int> &sections, RowAnimation animation = RowAnimation::None);
    void reloadRowsAtIndexPaths(const QList<IndexPath> &rows,
                                RowAnimation animation = RowAnimation::None);
    void insertRowsAtIndexPaths(const QList<IndexPath> &rows,
                                RowAnimation animation = RowAnimation::None);
    void deleteRowsAtIndexPaths(const QList<IndexPath> &rows,
                                RowAnimation animation = RowAnimation::None);
    void insertSections(const QList<int> &sections, RowAnimation animation = RowAnimation::None);
    void deleteSections(const QList<int> &sections, RowAnimation animation = RowAnimation::None);
    void beginUpdates() {}
    // Heights are asked again and the rows in view placed anew.
    void endUpdates();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    // point in content coordinates (a touch's locationInView(table)).
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell *> visibleCells() const;
    // The cell of a row in view; null for a row out of view.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    QWidget *headerViewForSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath> &indexPath, bool animated,
                              ScrollPosition position = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // What a finger does to a row: tap it, swipe it to the left (delete), tap its delete button.
    void tapRowAtIndexPath(const IndexPath &indexPath);
    bool swipeToDeleteRowAtIndexPath(const IndexPath &indexPath);
    void confirmDeleteAtIndexPath(const IndexPath &indexPath);
    std::optional<IndexPath> deleteConfirmationIndexPath() const { return m_confirming; }

    // How many cells exist (in view and in the reuse pool): for tests and the benchmark.
    int liveCellCount() const;

signals:
    // After reloadData(): the table may list other rows now.
    void dataReloaded();

protected:
    void layoutContent() override;
    void tapped(const QPoint &pos) override;
    void pressed(const QPoint &pos) override;
    void pressCancelled() override;
    bool swiped(const QPoint &pos, qreal dx) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    struct Section {
        qreal top = 0;  // along the scroll axis
        qreal headerLength = 0;
        qreal footerLength = 0;
        std::vector<qreal> rowStarts;  // along the axis, absolute
        std::vector<qreal> rowLengths;
        qreal end = 0;
        QPointer<QWidget> header;
        QPointer<QWidget> footer;
    };

    void rebuildModel();
    void buildSectionViews(Section &section, int index);
    void placeFixedViews();
    void floatHeaders();
    QRectF axisRect(qreal start, qreal length, bool inset) const;
    void recycle(const IndexPath &indexPath, TableViewCell *cell);
    void reloadVisibleCells();
    void configureCell(TableViewCell *cell, const IndexPath &indexPath);
    void hideDeleteConfirmation();
    void showIndexBar();
    QWidget *makeTitleView(const QString &title, bool header) const;
    TableViewEditingDataSource *editingDataSource() const;
    std::optional<IndexPath> rowAtViewPoint(const QPoint &pos) const;

    Style m_style;
    WeakDelegate<TableViewDataSource> m_dataSource;
    WeakDelegate<TableViewDelegate> m_delegate;
    bool m_horizontal = false;
    bool m_groupedRowsInset = true;
    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = -1;
    qreal m_sectionFooterHeight = -1;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor{224, 224, 224};
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    QPointer<QWidget> m_backgroundView;
    QPointer<QWidget> m_indexBar;

    std::vector<Section> m_sections;
    qreal m_contentLength = 0;
    QHash<IndexPath, TableViewCell *> m_visible;
    QHash<QString, QList<TableViewCell *>> m_pool;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_highlighted;
    std::optional<IndexPath> m_confirming;
    bool m_editing = false;
    bool m_inLayout = false;
    bool m_relayout = false;
    bool m_modelValid = false;
};
