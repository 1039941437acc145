#pragma once

#include <QString>
#include <optional>

#include "api/FilterDataManager.h"

// What the mall list filter screen hands back on "完成": the four chosen items, each none when
// the opener gave none. Adopted by the filtered mall list, which sits in another folder.
class LQMallListFilterViewControllerDelegate {
public:
    virtual ~LQMallListFilterViewControllerDelegate() = default;
    virtual void reloadMallListWithBrandItem(const std::optional<FilterItemData> &brand,
                                             const std::optional<FilterItemData> &category,
                                             const std::optional<FilterItemData> &function,
                                             const std::optional<FilterItemData> &price) = 0;
    // The id form; the screen never sends it.
    virtual void reloadMallListWithBrandID(const QString &brandID, const QString &categoryID,
                                           const QString &functionID, const QString &priceID) {
        Q_UNUSED(brandID);
        Q_UNUSED(categoryID);
        Q_UNUSED(functionID);
        Q_UNUSED(priceID);
    }
};
