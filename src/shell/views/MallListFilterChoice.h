#pragma once

#include <QString>
#include <optional>

#include "api/FilterDataManager.h"

// The choice rule the mall list filter pages share: a second tap on the chosen row withdraws
// it, and a drawn preselected row stands as a fresh, complete choice.
class MallListFilterChoice {
public:
    // The item to hand on for a tapped row: the row's item, or the same without id when the row
    // was the chosen one. Updates the kept choice and the page's selected id.
    FilterItemData choose(const FilterItemData &item, QString &selectedID);
    // A drawn row whose id is the selected one: kept as the choice and handed on as it is.
    FilterItemData preselect(const FilterItemData &item, QString &selectedID);

    const std::optional<FilterItemData> &selectedItemData() const { return m_selectedItemData; }

private:
    std::optional<FilterItemData> m_selectedItemData;
};
