/*
 * Applies the filter pages' shared choice rule. A repeated tap on the same id clears the kept item
 * and the page's id, and hands on the item with no id; any other tap keeps and marks the item. The
 * table is then reloaded, and the item goes to the base handler.
 */
#include "shell/views/MallListFilterChoice.h"

#include "shell/views/FilterPages.h"
#include "ui/TableView.h"

// ---- MallListFilterChoice

// The base's hand-on is called by name: the pages' own override is what calls in here.
void MallListFilterChoice::choose(BaseFilterContentController &page, const FilterItemData &item) {
    FilterItemData handed = item;
    if (m_selectedItemData && m_selectedItemData->itemID() == item.itemID()) {
        handed.setItemID(std::nullopt);
        m_selectedItemData.reset();
        page.setSelectedID(QString());
    } else {
        m_selectedItemData = item;
        page.setSelectedID(item.itemID().value_or(QString()));
    }
    if (page.tableView()) page.tableView()->reloadData();
    page.BaseFilterContentController::selectedFilterItemData(handed);
}

// Unlike choose, this does not reload the table, because the price page calls it while it is still
// building a cell.
void MallListFilterChoice::preselect(BaseFilterContentController &page, const FilterItemData &item) {
    m_selectedItemData = item;
    page.BaseFilterContentController::selectedFilterItemData(item);
    page.setSelectedID(item.itemID().value_or(QString()));
}
