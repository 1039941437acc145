/*
 * Declares the filter tag strip and the delegate interface its taps report to. The clear-all
 * button calls clearAllFilterItems, and a tag calls deleteFilterItem with that tag's item. The
 * strip keeps the items it was built with and the right edge of the last tag, which the count
 * label's placement reads.
 */
#pragma once

#include <QList>
#include <QPointer>

#include "api/FilterDataManager.h"
#include "ui/ScrollView.h"
#include "ui/ViewExtensions.h"

class Button;
class Label;

class LQMallFilterItemsTopBarDelegate {
public:
    virtual ~LQMallFilterItemsTopBarDelegate() = default;
    virtual void clearAllFilterItems() = 0;
    virtual void deleteFilterItem(const FilterItemData &item) = 0;
};

// The strip over a filtered mall list: clear-all at the left, one removable tag per active
// filter choice, and the product count. Taps only tell the delegate.
class LQMallFilterItemsTopBar : public ScrollView {
    Q_OBJECT
public:
    LQMallFilterItemsTopBar(const QRectF &frame, const QList<FilterItemData> &filterItems, QWidget *parent = nullptr);

    // Taps are dropped while m_delegate.get() returns null.
    void setMallFilterItemsTopBarDelegate(LQMallFilterItemsTopBarDelegate *delegate) { m_delegate = delegate; }
    void setProductCountLabelText(const QString &text);

    const QList<FilterItemData> &filterItems() const { return m_filterItems; }
    QList<Button *> filterItemBtns() const { return m_filterItemBtns; }
    Button *clearAllFilterItemsBtn() const { return m_clearAllFilterItemsBtn; }
    Label *productCountLabel() const { return m_productCountLabel; }
    qreal btnsTotalWidth() const { return m_btnsTotalWidth; }

private:
    void createFilterAllDeleteBtn();
    void createFilterItemBtnsWithItems(const QList<FilterItemData> &items);
    void createProductCountLabel();

    // Set only by the constructor; tag taps look items up here by index.
    QList<FilterItemData> m_filterItems;
    QList<Button *> m_filterItemBtns;
    Button *m_clearAllFilterItemsBtn = nullptr;
    Label *m_productCountLabel = nullptr;
    // Right edge of the last tag's frame; 0 until a tag is built.
    qreal m_btnsTotalWidth = 0;
    WeakDelegate<LQMallFilterItemsTopBarDelegate> m_delegate;
};
