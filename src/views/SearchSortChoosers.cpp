/*
 * Builds the five sort rows of the search chooser from a fixed table and hands them to the filter
 * base view, marking the row whose type equals the given one.
 */
#include "views/SearchSortChoosers.h"

SearchSortItemSelectedView::SearchSortItemSelectedView(const QRectF &frame, int seletedSort, QWidget *parent)
    : FilterItemSelectedView(frame, sortItems(seletedSort), parent) {}

QList<SortItemData> SearchSortItemSelectedView::sortItems(int seletedSort) {
    struct Row {
        const char *name;
        int type;
        const char *icon;
    };
    static const Row rows[] = {{"销量最高", 8, "sort_sale_count_desc"},
                               {"价格最低", 5, "sort_price_asc"},
                               {"价格最高", 6, "sort_price_desc"},
                               {"人气最高", 2, "sort_popular_desc"},
                               {"最新上架", 10, "sort_sale_start_desc"}};
    QList<SortItemData> items;
    for (const Row &row : rows) {
        SortItemData item;
        item.displayName = QString::fromUtf8(row.name);
        item.sortType = row.type;
        item.imgName = QString::fromLatin1(row.icon);
        // Only a matching row is marked; a type not in the table, such as 0, leaves all five rows
        // unmarked.
        item.beSelected = row.type == seletedSort;
        items << item;
    }
    return items;
}
