#pragma once

#include <QJsonArray>
#include <QPointer>
#include <optional>

#include "search/MallSearchPages.h"
#include "shell/views/BaseSearchViewController.h"

// The mall's side panel: the search bar, then all mall brands, the mall's category tree and all
// mall functions with the hot keys on top. A choice opens the mall list of that one entry.
class MallSearchViewController : public BaseSearchViewController, public LQMallSearchTabBarControllerDelegate {
    Q_OBJECT
public:
    explicit MallSearchViewController(QWidget *parent = nullptr);

    void reloadMallFilterData();
    void onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) override;
    void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) override;
    void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) override;
    void onMallFunctioListActionSuccessWithData(const QJsonValue &data) override;
    void selectFilterItem(const FilterItemData &item) override;
    void didReceiveMemoryWarning() override;

    LQMallSearchTabBarController *tabController() const { return m_tabController; }
    const std::optional<QJsonArray> &categories() const { return m_categories; }
    const std::optional<QJsonArray> &brands() const { return m_brands; }
    const std::optional<QJsonArray> &functions() const { return m_functions; }

protected:
    void loadView() override;
    QWidget *panelPages() const override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void fillMallFunctions();

    QPointer<LQMallSearchTabBarController> m_tabController;
    std::optional<QJsonArray> m_categories, m_brands, m_functions;
};
