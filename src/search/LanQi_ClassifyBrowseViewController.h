/*
 * Declares a chooser with a segment control over three tables: categories, brands and functions.
 * Each table is filled by its own mall list request, and that request reports success or error
 * back through the action delegate callbacks. The controller is the data source and delegate for
 * all three tables, the branch cells and the segment control, so row counts, cells, headers and
 * taps all come back into this one object. Fetched results are kept in the category and brand data
 * objects, the brand letter list and the function list. The request actions are held by QPointer,
 * so an action deleted elsewhere reads as null instead of dangling.
 */
#pragma once

#include <QPointer>
#include <QStringList>

#include "api/requests/mall/MallRequests.h"
#include "models/LQ_MallBrandListData.h"
#include "models/LQ_MallCategoryListData.h"
#include "search/LQMarketPlaceBranchCell.h"
#include "shell/BaseViewController.h"
#include "ui/TableView.h"
#include "views/Controls.h"

// "分类浏览": what a mall product list shows, chosen by category, brand or function. From a list
// the choice goes back by "getInfoFromeClassifyBrowse" and the chooser closes; otherwise it
// opens a product list for the choice.
class LanQi_ClassifyBrowseViewController : public BaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public RizidUrivCategoryListActionDelegate,
                                           public RizidUrivBrandListActionDelegate,
                                           public RizidUrivFunctioListActionDelegate,
                                           public LQMarketPlaceBranchCellDelegate,
                                           public LSSegmentControllerDelegate {
    Q_OBJECT
public:
    // Stores tag and fromeList as m_tag and m_fromeList; the screen registry builds this with tag
    // 1 and fromeList false when the router leaves those values out.
    LanQi_ClassifyBrowseViewController(int tag, bool fromeList, QWidget *parent = nullptr);
    ~LanQi_ClassifyBrowseViewController() override;

    void LSSegmentControlleClicked(LSSegmentController *control, int index) override;
    void buttonRequestClassifyorBrand(int tag);
    void starRequestMallCategoryList();
    void starRequestMallBrandList();
    void starRequestMallFunctionList();
    void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) override;
    void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) override;
    void onMallFunctioListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;
    void LQMarketPlaceBranchCellDelegateWithMallFunction(int index, bool isMallFunction) override;
    void LQMarketPlaceBranchCellDelegateEvent(int index, const TouchEvent &event) override;
    void didTap(int section);

    // Each of these table callbacks receives the table it is asked about, so one implementation
    // has to tell the category, brand and function tables apart by pointer.
    int numberOfSectionsInTableView(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView *table) override;
    qreal heightForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    qreal heightForHeaderInSection(TableView *table, int section) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    int lastTag() const { return m_int_lastTag; }
    LSSegmentController *segmentedControl() const { return m_segmentedControl; }
    TableView *categoryTable() const { return m_table_classifybrowse; }
    TableView *brandTable() const { return m_table_Brandbrowse; }
    TableView *functionTable() const { return m_table_Function; }
    const QStringList &brandLetters() const { return m_mutarray_Brand; }
    const QList<LQ_MallFunctionItemData> &functions() const { return m_mutarray_Function; }
    bool showDetialCategory() const { return m_showDetialCategory; }
    int selectedCategoryTag() const { return m_selectedCategoryTag; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    TableView *makeTable(const QRectF &frame);
    // Hands the choice back to the list, or opens a list for it.
    void choose(const QString &brandID, const QString &categoryID, const QString &functionID, const QString &typeName);
    // Returns the QList by value, so changing the result never changes m_Data_MallCategoryList.
    QList<LQ_MallCategoryItemData> topCategories() const { return m_Data_MallCategoryList.categoryList(); }

    int m_tag;
    bool m_fromeList;
    // Starts at 1, the same value the registry passes as tag when none is given.
    int m_int_lastTag = 1;
    LSSegmentController *m_segmentedControl = nullptr;
    TableView *m_table_classifybrowse = nullptr;
    TableView *m_table_Brandbrowse = nullptr;
    TableView *m_table_Function = nullptr;
    // The parsed results of the category and brand requests, kept here so the table callbacks can
    // read them after the success callbacks return.
    LQ_MallCategoryListData m_Data_MallCategoryList;
    LQ_MallBrandListData m_Data_MallBrandList;
    QStringList m_mutarray_Brand;
    QList<LQ_MallFunctionItemData> m_mutarray_Function;
    int m_selectedCategoryTag = 0;
    bool m_showDetialCategory = false;
    // QPointer guards turn to null when an action object is destroyed, so a check on them never
    // touches a freed request.
    QPointer<RizidUrivCategoryListAction> m_Mall_CategoryAction;
    QPointer<RizidUrivBrandListAction> m_Mall_BrandAction;
    QPointer<RizidUrivFunctionListAction> m_Mall_FunctionAction;
};
