#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/ViewExtensions.h"

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView *) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView *, int component) = 0;
};

// A row shows the delegate's view when it gives one, else its title.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString pickerViewTitleForRow(PickerView *, int row, int component) { return {}; }
    // A new view for the row (the picker takes it), or none for the title.
    virtual QWidget *pickerViewViewForRow(PickerView *, int row, int component, QWidget *reusingView) {
        return nullptr;
    }
    virtual void pickerViewDidSelectRow(PickerView *, int row, int component) {}
    virtual int pickerViewRowHeightForComponent(PickerView *, int component) { return 40; }
    // 0: the columns share the width.
    virtual int pickerViewWidthForComponent(PickerView *, int component) { return 0; }
};

// The phone's wheel picker: columns of rows with the chosen row in the middle band. A tap on a
// row above or below the band, a drag or the mouse wheel turns the column and tells the
// delegate; selectRow() turns it without telling. After a reload a column keeps its selected
// row, moved back into range when the column got shorter. A row's view is asked of the
// delegate when the row first comes into view (or viewForRow() asks for it), not at the reload.
class PickerView : public QWidget {
    Q_OBJECT
public:
    explicit PickerView(QWidget *parent = nullptr);

    void setDataSource(PickerViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(PickerViewDelegate *delegate) { m_delegate = delegate; }
    int tag() const { return View::tag(this); }
    void setTag(int tag) { View::setTag(this, tag); }
    void setShowsSelectionIndicator(bool shows);

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    // The selected row, -1 for an empty or missing column.
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated = false);
    // The view that shows a row (a label for a title row), made now if the row was not shown yet.
    QWidget *viewForRow(int row, int component) const;
    // The column's rectangle in the picker.
    QRect componentRect(int component) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Column {
        QList<QWidget *> rows;  // null for a row not made yet
        int selected = -1;
        int rowHeight = 40;
        int width = 0;
    };
    void buildColumn(int component);
    QWidget *makeRow(int component, int row);
    void layoutColumns();
    int componentAt(const QPoint &point) const;
    void userSelect(int component, int row);

    WeakDelegate<PickerViewDataSource> m_dataSource;
    WeakDelegate<PickerViewDelegate> m_delegate;
    QList<Column> m_columns;
    QWidget *m_glass;
    bool m_indicator = true;
    QPoint m_pressPoint;
    int m_pressComponent = -1;
};
