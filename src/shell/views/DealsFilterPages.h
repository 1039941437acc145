/*
 * Declares the deals panel's function and category pages, both BaseFilterContentController table
 * pages, and the tab controller that holds them together with the brand page.
 * DealsFilterTabBarController implements the content-delegate calls selectFilterItem and
 * selectFilterItems, and keeps a DealsFilterTabBarControllerDelegate with the same two calls. The
 * function page is also a FunctionFilterItemCellDelegate, so a tapped button in one of its rows
 * comes back to it through selectedBtnIndex, carrying the button's position and the row's index
 * path. The category page tracks one clicked section in m_clickedSection, with kNoSection meaning
 * none.
 */
#pragma once

#include <QJsonArray>
#include <QPointer>
#include <climits>

#include "shell/views/FilterCells.h"
#include "shell/views/FilterPages.h"
#include "shell/views/FilterTabs.h"

// Only used as a return pointer here, so a forward declaration is enough.
class CategorySectionHeaderView;

// Functions as a grid of three buttons a row, hot functions first.
class DealsFunctionFilterViewController : public BaseFilterContentController, public FunctionFilterItemCellDelegate {
    Q_OBJECT
public:
    explicit DealsFunctionFilterViewController(const QRectF &frame, QWidget *parent = nullptr);
    // Takes the two JSON field names used to read function records.
    DealsFunctionFilterViewController(const QRectF &frame, const QString &functionNameKey,
                                      const QString &functionIDKey, QWidget *parent = nullptr);

    QString functionIDKey() const;
    void setFunctionIDKey(const QString &key) { m_functionIDKey = key; }
    QString functionNameKey() const;
    void setFunctionNameKey(const QString &key) { m_functionNameKey = key; }
    // The list kept after regrouping; the table's rows are cut from it.
    const QJsonArray &allFunctions() const { return m_allFunctions; }
    // Zero means unset; FunctionFilterItemCell falls back to its own widths when its cell width is
    // not positive.
    qreal functionCellWidth() const { return m_functionCellWidth; }
    void setFunctionCellWidth(qreal width) { m_functionCellWidth = width; }
    QString mobClickKey() const { return m_mobClickKey; }
    void setMobClickKey(const QString &key) { m_mobClickKey = key; }

    void setHotSuggestionItems(const QJsonArray &items) override;
    void setFilterDataArray(const QJsonArray &items) override;
    void regroupAllFuntcons();
    // Called by a row's button tap with the button's 0-based position in that row and the row's
    // index path, so position plus row locate the function.
    void selectedBtnIndex(int index, const IndexPath &cellIndexPath) override;

    // Functions share a single section; rows are fixed at 44 points high.
    int numberOfSectionsInTableView(TableView *) override { return 1; }
    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString m_functionIDKey;
    QString m_functionNameKey;
    QJsonArray m_allFunctions;
    qreal m_functionCellWidth = 0;
    QString m_mobClickKey;
};

// The mall's category tree cut to the categories of today's deals: one section per top
// category, at most one open.
class DealsCategoryFilterViewController : public BaseFilterContentController {
    Q_OBJECT
public:
    // INT_MAX can never equal a real section index, because section counts come from
    // int(m_filterCatetories.size()); it marks "no section clicked".
    static constexpr int kNoSection = INT_MAX;
    explicit DealsCategoryFilterViewController(const QRectF &frame, QWidget *parent = nullptr);

    // The page never shows hot categories.
    void setHotSuggestionItems(const QJsonArray &) override { BaseFilterContentController::setHotSuggestionItems({}); }
    void setFilterDataArray(const QJsonArray &items) override;
    virtual void sectionBtn_clicked(int tag);
    virtual void parentCategoryClicked(int tag);
    CategorySectionHeaderView *getCategorySectionHeaderViewWithIndex(int index, int section);

    const QJsonArray &filterCatetories() const { return m_filterCatetories; }
    void setFilterCatetories(const QJsonArray &list) { m_filterCatetories = list; }
    int clickedSection() const { return m_clickedSection; }
    void setClickedSection(int section) { m_clickedSection = section; }
    QString mobClickKey() const { return m_mobClickKey; }
    void setMobClickKey(const QString &key) { m_mobClickKey = key; }

    // One section per entry of m_filterCatetories, so an empty list gives an empty table.
    int numberOfSectionsInTableView(TableView *) override { return int(m_filterCatetories.size()); }
    // Section headers are 56 points high and rows 44.
    qreal heightForHeaderInSection(TableView *, int) override { return 56; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    int numberOfRowsInSection(TableView *, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Empty when the index path has no sub-category record behind it.
    std::optional<QJsonObject> subCategoryAt(const IndexPath &indexPath) const;

private:
    QJsonArray m_filterCatetories;
    QString m_mobClickKey;
    // Starts at kNoSection, so no section counts as clicked until one is set.
    int m_clickedSection = kNoSection;
};

class DealsFilterTabBarControllerDelegate {
public:
    virtual ~DealsFilterTabBarControllerDelegate() = default;
    virtual void selectFilterItem(const FilterItemData &item) = 0;
    // Does nothing by default, so an implementer only has to provide selectFilterItem.
    virtual void selectFilterItems(const QList<FilterItemData> &items) { Q_UNUSED(items); }
};

// The deals panel's lower part: brand, category and function pages under "品牌", "分类", "功效".
class DealsFilterTabBarController : public BaseFilterTabController, public BaseFilterContentControllerDelegate {
    Q_OBJECT
public:
    explicit DealsFilterTabBarController(QWidget *parent = nullptr);

    void selectFilterItem(const FilterItemData &item) override;
    void selectFilterItems(const QList<FilterItemData> &items) override;
    void changeSeletedTabBarFrom(int from, int to) override;

    // Each getter returns the QPointer's target, which is null once that page has been destroyed.
    DealsBrandFilterViewController *brandCtrl() const { return m_brandCtrl; }
    DealsCategoryFilterViewController *categoryCtrl() const { return m_categoryCtrl; }
    DealsFunctionFilterViewController *functionCtrl() const { return m_functionCtrl; }
    void setDealsFilterTabBarControllerDelegate(DealsFilterTabBarControllerDelegate *delegate) { m_delegate = delegate; }

private:
    QPointer<DealsBrandFilterViewController> m_brandCtrl;
    QPointer<DealsCategoryFilterViewController> m_categoryCtrl;
    QPointer<DealsFunctionFilterViewController> m_functionCtrl;
    WeakDelegate<DealsFilterTabBarControllerDelegate> m_delegate;
};
