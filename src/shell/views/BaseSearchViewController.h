#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "api/requests/mall/MallRequests.h"
#include "api/requests/search/SearchRequests.h"
#include "shell/BaseViewController.h"
#include "shell/ScreenRegistry.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"

class Button;
class FilterItemData;

// One row of a panel's list under the search bar.
struct SearchItemData {
    enum ResourceType { History = 1, Suggestion = 2 };
    QString name;
    int resourceType = History;
};

class BaseSearchViewControllerDelegate {
public:
    virtual ~BaseSearchViewControllerDelegate() = default;
    virtual void selectFilterItem(const FilterItemData &item) = 0;
};

// The base of the side panels: the search bar across the top with history and suggestions
// under it while the shopper types, keyword submission onto the served tab's stack, and the
// list requests the filter pages of the subclasses consume.
class BaseSearchViewController : public BaseViewController,
                                 public SearchPanelScreen,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public SearchBarDelegate,
                                 public SearchDisplayDelegate,
                                 public LQSearchSuggestionRequestRequestDelegate,
                                 public LQHotKeysListRequestDelegate,
                                 public RizidUrivCategoryListActionDelegate,
                                 public RizidUrivBrandListActionDelegate,
                                 public RizidUrivFunctioListActionDelegate {
    Q_OBJECT
public:
    static constexpr int kListRows = 5;
    static constexpr int kIdleLedge = 40;

    explicit BaseSearchViewController(QWidget *parent = nullptr);
    ~BaseSearchViewController() override;

    // The tab root over which results are pushed.
    void setParentController(ViewController *root) override { m_parentController = root; }
    ViewController *parentController() const { return m_parentController; }
    void setBaseSearchViewControllerDelegate(BaseSearchViewControllerDelegate *delegate) { m_delegate = delegate; }
    BaseSearchViewControllerDelegate *baseSearchViewControllerDelegate() const { return m_delegate; }

    SearchBar *searchBar() const { return m_searchBar; }
    SearchDisplayController *searchController() const { return m_searchController; }
    const QList<SearchItemData> &searchSugestionAndHistroys() const { return m_rows; }
    const QStringList &tmpSearchHistory() const { return m_tmpSearchHistory; }
    const QStringList &searchSuggestionArray() const { return m_suggestions; }
    const std::optional<QString> &searchWord() const { return m_searchWord; }
    QWidget *footView() const { return m_footView; }
    Button *cleanButton() const { return m_cleanButton; }
    LQSearchSuggestionRequest *searchSuggestion() const { return m_searchSuggestion; }

    void createFootView();
    void setSearchHistorysAndSugestionsArray();
    void clearSearchSuggestions();
    void getSearchSuggestion(const QString &text);
    void fecthSaveSearchHistory(const QString &text);
    void cleanButtonClicked();
    void resetDeckControllerWhenSearchListShow();
    void resetDeckControllerWhenSearchListDisappear();

    void requestHotKeysList();
    void starRequestMallCategoryList();
    void sendLanqiBrandsCategoryListAction();
    void sendLanqiFunctionsCategoryListAction();

    // Table of the list.
    int numberOfSectionsInTableView(TableView *) override;
    int numberOfRowsInSection(TableView *, int section) override;
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 40; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    // The bar and the search display.
    void searchBarTextDidBeginEditing(SearchBar *bar) override;
    void searchBarTextDidChange(SearchBar *bar, const QString &text) override;
    void searchBarCancelButtonClicked(SearchBar *bar) override;
    void searchBarSearchButtonClicked(SearchBar *bar) override;
    void searchDisplayControllerDidBeginSearch(SearchDisplayController *) override;
    bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController *, const QString &) override {
        return false;
    }
    void searchDisplayControllerWillEndSearch(SearchDisplayController *) override;
    void searchDisplayControllerDidEndSearch(SearchDisplayController *) override;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int index) override;

    // Answers; the subclasses override what they consume.
    void onLQSearchSuggestionRequestSuccessWithData(const QJsonValue &suggestions) override;
    void onLQSearchSuggestionRequestFailedWithData(const QJsonValue &envelope) override;
    void onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &data) override;
    void onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &data) override;
    void onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &data) override;
    void onMallFunctioListActionSuccessWithData(const QJsonValue &data) override;
    void onRequestError(const Error &error) override;

    void didReceiveMemoryWarning() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

    // Closes the panel and pushes the result list for the word over the centre.
    void openSearchList(const QString &keyWords);

    // The panels give their frames in screen points, as if they filled the screen behind the
    // centre's ledge; the container puts them right of the ledge instead. The idle bar and the
    // panel's pages are moved back by the panel's own offset, so they start where the ledge ends.
    virtual QWidget *panelPages() const { return nullptr; }
    void placeBesideLedge();
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void forgetEverything();
    void showFootButtons();
    void reloadList();

    QPointer<SearchBar> m_searchBar;
    QPointer<SearchDisplayController> m_searchController;
    QList<SearchItemData> m_rows;
    QStringList m_tmpSearchHistory;
    QStringList m_suggestions;
    std::optional<QString> m_searchWord;
    QPointer<QWidget> m_footView;
    QPointer<Button> m_cleanButton;
    QPointer<ViewController> m_parentController;
    BaseSearchViewControllerDelegate *m_delegate = nullptr;
    QPointer<LQSearchSuggestionRequest> m_searchSuggestion;
    QPointer<LQHotKeysListRequest> m_hotKeysListRequest;
    QPointer<RizidUrivCategoryListAction> m_mallCategoryAction;
    QPointer<RizidUrivBrandListAction> m_mallBrandAction;
    QPointer<RizidUrivFunctionListAction> m_mallFunctionAction;
};
