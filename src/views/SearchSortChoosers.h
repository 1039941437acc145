#pragma once

#include "views/SortChoosers.h"

// The search lists' five choices, the given type marked.
class SearchSortItemSelectedView : public FilterItemSelectedView {
    Q_OBJECT
public:
    SearchSortItemSelectedView(const QRectF &frame, int seletedSort, QWidget *parent = nullptr);
    // The rows top to bottom, the given type marked.
    static QList<SortItemData> sortItems(int seletedSort);
};

// The mall lists' chooser: the search rows.
class MallSortItemSelectView : public SearchSortItemSelectedView {
    Q_OBJECT
public:
    using SearchSortItemSelectedView::SearchSortItemSelectedView;
};
