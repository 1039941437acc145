#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include "ui/ViewExtensions.h"
#include "views/SmallViews.h"

class ImageView;
class Label;

// One choice of a sort popover. Plain data: every field is set after creation.
struct SortItemData {
    QString displayName;
    QString imgName;  // bundle picture of the row, shown on the owner's sort button after a pick
    int sortType = 0;
    bool beSelected = false;  // the row that starts marked; taps leave it as built
};

class SortSelectItemViewDelegate {
public:
    virtual ~SortSelectItemViewDelegate() = default;
    virtual void itemSeleted(const SortItemData &item) = 0;
};

class FilterItemSelectedViewDelegate {
public:
    virtual ~FilterItemSelectedViewDelegate() = default;
    virtual void filterItemBeSeleted(const SortItemData &item) = 0;
};

// One row of a sort chooser: name on the left, picture on the right; a tap marks it and
// reports its item.
class SortSelectItemView : public QWidget {
    Q_OBJECT
public:
    explicit SortSelectItemView(const QRectF &frame, QWidget *parent = nullptr);
    SortSelectItemView(const QRectF &frame, const SortItemData &itemData, QWidget *parent = nullptr);

    void setItemViewBeSelected(bool selected);
    bool isItemViewSelected() const { return m_selected; }
    void tapped();

    const SortItemData &itemData() const { return m_itemData; }
    ImageView *iconImageView() const { return m_icon; }
    Label *nameLabel() const { return m_name; }
    void setDelegate(SortSelectItemViewDelegate *delegate) { m_delegate = delegate; }
    SortSelectItemViewDelegate *delegate() const { return m_delegate.get(); }

private:
    SortItemData m_itemData;
    ImageView *m_icon = nullptr;
    Label *m_name = nullptr;
    bool m_selected = false;
    WeakDelegate<SortSelectItemViewDelegate> m_delegate;
};

// The content of a sort popover: one row per item, 4 points apart. It never closes the
// popover; the owner does.
class FilterItemSelectedView : public LQPopoverContentView, public SortSelectItemViewDelegate {
    Q_OBJECT
public:
    FilterItemSelectedView(const QRectF &frame, const QList<SortItemData> &filterItems, QWidget *parent = nullptr);

    void initItemsSelctedViews(const QList<SortItemData> &items);
    // Null when count is 0.
    SortSelectItemView *createItemViewWithIndex(int index, int totalCount, const SortItemData &itemData);
    void itemSeleted(const SortItemData &item) override;

    void setDelegate(FilterItemSelectedViewDelegate *delegate) { m_delegate = delegate; }
    FilterItemSelectedViewDelegate *delegate() const { return m_delegate.get(); }
    QList<SortSelectItemView *> itemViews() const { return m_itemViews; }
    void setItemViews(const QList<SortSelectItemView *> &views) { m_itemViews = views; }

protected:
    explicit FilterItemSelectedView(const QRectF &frame, QWidget *parent = nullptr);

private:
    QList<SortSelectItemView *> m_itemViews;
    WeakDelegate<FilterItemSelectedViewDelegate> m_delegate;
};

// The deal lists' five choices, the given type marked.
class DealsSortItemSelectedView : public FilterItemSelectedView {
    Q_OBJECT
public:
    DealsSortItemSelectedView(const QRectF &frame, int seletedSort, QWidget *parent = nullptr);
    // The rows top to bottom, the given type marked.
    static QList<SortItemData> sortItems(int seletedSort);
};
