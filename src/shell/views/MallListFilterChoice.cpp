#include "shell/views/MallListFilterChoice.h"

// ---- MallListFilterChoice

FilterItemData MallListFilterChoice::choose(const FilterItemData &item, QString &selectedID) {
    FilterItemData handed = item;
    if (m_selectedItemData && m_selectedItemData->itemID() == item.itemID()) {
        handed.setItemID(std::nullopt);
        m_selectedItemData.reset();
        selectedID.clear();
    } else {
        m_selectedItemData = item;
        selectedID = item.itemID().value_or(QString());
    }
    return handed;
}

FilterItemData MallListFilterChoice::preselect(const FilterItemData &item, QString &selectedID) {
    m_selectedItemData = item;
    selectedID = item.itemID().value_or(QString());
    return item;
}
