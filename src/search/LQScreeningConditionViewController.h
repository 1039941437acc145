/*
 * Declares the two screens of the mall product list's filter. The panel is a table with one
 * section of four 50-point rows, built from three chooser lists (categories, brands, functions)
 * and the user's current choices. The chooser for one row is a separate controller built from a
 * tag and either those entries or the price labels. It shows 40-point rows, keeps the picked row
 * in `m_select`, and acts on a choice only once its product-list action reports success through
 * `onMallProductListActionSuccessWithData`.
 */
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "api/requests/mall/MallRequests.h"
#include "models/LQ_HomecCategoriesItemData.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

// Only named here; the header uses no member of it.
struct Notification;

// "设置筛选条件": the mall product list's side filter, lying behind the tab contents. Its four
// rows (category, brand, function, price) live in the user defaults; "完成" commits them and
// tells the list to reload.
class LQScreeningConditionViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit LQScreeningConditionViewController(QWidget *parent = nullptr);
    ~LQScreeningConditionViewController() override;

    void reloadTableView(const QVariantMap &userInfo);
    void reloadTableViewWithNote();
    void reloadTableViewWithNoNote();
    // A chooser list from one of the file's arrays: type 1 categories, 2 brands, 3 functions.
    QList<LQ_HomecCategoriesItemData> parserArray(const QVariantList &array, int type);
    void doneButtonClick();
    void resetButtonClick();
    static QString InciseProductListTitle(const QString &text);

    int numberOfSectionsInTableView(TableView *) override { return 1; }
    // Fixed at four, one row for each of category, brand, function and price.
    int numberOfRowsInSection(TableView *, int) override { return 4; }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 50; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    TableView *tableView() const { return m_tableView; }
    Button *doneButton() const { return m_doneButton; }
    const QList<LQ_HomecCategoriesItemData> &categories() const { return m_categories; }
    const QList<LQ_HomecCategoriesItemData> &brands() const { return m_brands; }
    const QList<LQ_HomecCategoriesItemData> &functions() const { return m_functions; }
    // These accessors keep their member-like names but return copies of the private strings below.
    QString m_brandID() const { return m_brand; }
    QString m_categoryID() const { return m_category; }
    QString m_functionID() const { return m_function; }
    QString m_str_TypeName() const { return m_typeName; }
    QString first() const { return m_first; }

    // The price row's choices, the list a chooser with tag 3 takes as its labels.
    static const QStringList &priceLabels();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Fills the three chooser lists, presumably by passing each array through `parserArray` with
    // types 1 to 3.
    void rebuildListsFromFile();

    // `QPointer` turns null once the widget is destroyed, so the accessors can return null.
    QPointer<TableView> m_tableView;
    QPointer<Button> m_doneButton;
    // Each list is handed by value to a chooser as its entries: tag 0 takes categories, 1 brands,
    // 2 functions.
    QList<LQ_HomecCategoriesItemData> m_categories, m_brands, m_functions;
    QString m_brand, m_category, m_function, m_typeName, m_first;
};

// The chooser of one panel row: a choice is first asked of "mall/filter.json", and only its
// answer changes the user defaults and "filter.txt".
class LQScreeningConditionDetialViewController : public BaseViewController,
                                                 public TableViewDataSource,
                                                 public TableViewDelegate,
                                                 public RizidUrivProductListActionDelegate {
    Q_OBJECT
public:
    // Tag 0 categories, 1 brands, 2 functions (entries), 3 prices (labels).
    LQScreeningConditionDetialViewController(int tag, const QList<LQ_HomecCategoriesItemData> &entries,
                                             const QStringList &labels, QWidget *parent = nullptr);
    ~LQScreeningConditionDetialViewController() override;

    void goBack() override;
    void backButtonClicked();
    void onMallProductListActionSuccessWithData(const QJsonValue &data) override;

    int numberOfSectionsInTableView(TableView *) override { return 1; }
    int numberOfRowsInSection(TableView *, int) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 40; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    int tag() const { return m_tag; }
    int selectedRow() const { return m_select; }
    TableView *tableView() const { return m_tableView; }
    Button *backButton() const { return m_backButton; }
    RizidUrivProductListAction *mallProductList() const { return m_request; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Decides whether the rows come from `m_entries` (tags 0 to 2) or `m_labels` (tag 3).
    int m_tag;
    QList<LQ_HomecCategoriesItemData> m_entries;
    QStringList m_labels;
    // -1 means no row has been picked yet.
    int m_select = -1;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_backButton;
    // Held weakly, so `mallProductList()` returns null once the action object is gone.
    QPointer<RizidUrivProductListAction> m_request;
};
