#pragma once

#include <QString>
#include <optional>

#include "api/FilterDataManager.h"

class BaseFilterContentController;

// The choice rule the mall list filter pages share: a second tap on the chosen row withdraws
// it, and a drawn preselected row stands as a fresh, complete choice.
class MallListFilterChoice {
public:
    // A tapped row of `page`: the row's item is handed on, or the same without id when the row
    // was the chosen one; the kept choice and the page's selected id follow, and the page redraws.
    void choose(BaseFilterContentController &page, const FilterItemData &item);
    // A drawn row of `page` whose id is the selected one: kept as the choice and handed on as it is.
    void preselect(BaseFilterContentController &page, const FilterItemData &item);

    const std::optional<FilterItemData> &selectedItemData() const { return m_selectedItemData; }

private:
    std::optional<FilterItemData> m_selectedItemData;
};

// A mall list filter page built on `Page` that keeps its choice by that rule.
template <class Page>
class MallListFilterChoicePage : public Page {
public:
    using Page::Page;
    void selectedFilterItemData(const FilterItemData &item) override { m_choice.choose(*this, item); }
    const std::optional<FilterItemData> &selectedItemData() const { return m_choice.selectedItemData(); }

protected:
    MallListFilterChoice m_choice;
};
