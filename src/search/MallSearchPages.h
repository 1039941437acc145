#pragma once

#include <QPointer>

#include "shell/views/DealsFilterPages.h"
#include "shell/views/FilterPages.h"

// The mall panel's brand page: all mall brands under the mall's own index letters.
class LQMallBrandFilterViewController : public DealsBrandFilterViewController {
    Q_OBJECT
public:
    using DealsBrandFilterViewController::DealsBrandFilterViewController;
    void regroupBrandsAndKeys() override;

protected:
    void viewDidLoad() override;
};

// The mall panel's category page: the whole mall tree, empty sub-categories hidden; a parent
// category is one choice.
class LQMallCategoryFilterViewController : public DealsCategoryFilterViewController {
    Q_OBJECT
public:
    using DealsCategoryFilterViewController::DealsCategoryFilterViewController;
    // The list handed in is not read: the page shows the store's tree.
    void setFilterDataArray(const QJsonArray &items) override;
    void parentCategoryClicked(int tag) override;

protected:
    void viewDidLoad() override;
};

class LQMallFunctionFilterViewController : public DealsFunctionFilterViewController {
    Q_OBJECT
public:
    using DealsFunctionFilterViewController::DealsFunctionFilterViewController;

protected:
    void viewDidLoad() override;
};

class LQMallSearchTabBarControllerDelegate {
public:
    virtual ~LQMallSearchTabBarControllerDelegate() = default;
    virtual void selectFilterItem(const FilterItemData &item) = 0;
};

// The mall panel's lower part: brand, category and function pages under "品牌", "分类", "功效".
class LQMallSearchTabBarController : public BaseFilterTabController, public BaseFilterContentControllerDelegate {
    Q_OBJECT
public:
    explicit LQMallSearchTabBarController(QWidget *parent = nullptr);

    int getDefatultSeletedIndex() override { return 0; }
    void createTabBar() override;
    void createTabBarSubController();
    void selectFilterItem(const FilterItemData &item) override;
    void changeSeletedTabBarFrom(int from, int to) override;
    void didReceiveMemoryWarning() override;

    LQMallBrandFilterViewController *brandCtrl() const { return m_brandCtrl; }
    LQMallCategoryFilterViewController *categoryCtrl() const { return m_categoryCtrl; }
    LQMallFunctionFilterViewController *functionCtrl() const { return m_functionCtrl; }
    void setMallSearchTabBarControllerDelegate(LQMallSearchTabBarControllerDelegate *delegate) { m_delegate = delegate; }

private:
    QPointer<LQMallBrandFilterViewController> m_brandCtrl;
    QPointer<LQMallCategoryFilterViewController> m_categoryCtrl;
    QPointer<LQMallFunctionFilterViewController> m_functionCtrl;
    WeakDelegate<LQMallSearchTabBarControllerDelegate> m_delegate;
};
