/*
 * Declares the search screen's controller. It is data source and delegate of both its tables,
 * delegate of the bar and the search display, and delegate of the keyword and suggestion requests.
 * Public accessors give read-only access to the lists, flags and views. The private state holds
 * the three cached keyword lists, the tab choice and guarded pointers to every view and request.
 */
#pragma once

#include <QPointer>
#include <QStringList>

#include "api/requests/search/SearchRequests.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"

class Button;

// The stand-alone search screen: three tabs of hot keywords kept for a day, the shared search
// history while the bar is active and the server's suggestions as the shopper types; every
// word picked or typed opens the result list.
class LQSearchViewController : public BaseViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public SearchBarDelegate,
                               public SearchDisplayDelegate,
                               public LQSearchKeyWordsRequestDelegate,
                               public LQSearchSuggestionRequestRequestDelegate {
    Q_OBJECT
public:
    // Seconds in a day; viewDidLoad refetches when the stored keyword date is older than this.
    static constexpr double kKeyWordsLifetime = 86400;

    explicit LQSearchViewController(QWidget *parent = nullptr);
    ~LQSearchViewController() override;

    void tabchange(Button *button);
    void fecthSaveSearchHistory(const QString &text);
    void getSearchSuggestion(const QString &text);
    void cleanButtonClicked();
    void changeNoResultsText();
    void requestKeyWords();

    void onLQSearchKeyWordsRequestDelegateSuccessWithData(const QJsonValue &data) override;
    void onLQSearchSuggestionRequestSuccessWithData(const QJsonValue &suggestions) override;
    void onLQSearchSuggestionRequestFailedWithData(const QJsonValue &envelope) override;
    void onRequestError(const Error &error) override;

    int numberOfRowsInSection(TableView *table, int section) override;
    // Both tables use a fixed row height of 40.
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return 40; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) override;

    void searchBarTextDidBeginEditing(SearchBar *bar) override;
    void searchBarTextDidChange(SearchBar *bar, const QString &text) override;
    void searchBarCancelButtonClicked(SearchBar *bar) override;
    void searchBarSearchButtonClicked(SearchBar *bar) override;
    void searchDisplayControllerDidBeginSearch(SearchDisplayController *controller) override;
    // Returning false stops the display controller from reloading as the text changes; the results
    // table is reloaded only by this class, once history or suggestions are ready.
    bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController *, const QString &) override {
        return false;
    }
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int index) override;

    int buttonTag() const { return m_buttonTag; }
    const QStringList &listArray() const { return m_listArray; }
    const QStringList &categories() const { return m_categories; }
    const QStringList &brands() const { return m_brands; }
    const QStringList &functions() const { return m_functions; }
    const QStringList &tmpSearchHistory() const { return m_tmpSearchHistory; }
    const QStringList &searchSuggestionArray() const { return m_suggestions; }
    bool showSearchSuggestionArray() const { return m_showSearchSuggestionArray; }
    // Tags 1 to 3 map to m_tabs[0] to m_tabs[2]; any other tag gives nullptr.
    Button *hotSearchButton(int tag) const { return tag >= 1 && tag <= 3 ? m_tabs[tag - 1].data() : nullptr; }
    TableView *tableView() const { return m_tableView; }
    SearchBar *searchBar() const { return m_searchBar; }
    SearchDisplayController *searchDisplayController() const { return m_searchDisplayController; }
    Button *cleanButton() const { return m_cleanButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void readKeyWords();
    void showListOfTab();
    void showHistory();
    void openList(const QString &word);
    void endNetworkActivity();

    // m_listArray is a copy of whichever of the three lists m_buttonTag selects.
    QStringList m_categories, m_brands, m_functions, m_listArray;
    // Ranges over 1 to 3, with 1 meaning the category tab.
    int m_buttonTag = 1;
    QStringList m_tmpSearchHistory;
    QStringList m_suggestions;
    // When true the results table lists m_suggestions, otherwise m_tmpSearchHistory.
    bool m_showSearchSuggestionArray = false;
    // True between the begin and end of the shared network indicator.
    bool m_networkActivity = false;
    // QPointer reads null once the object is gone, so the cancel calls in the destructor get null
    // instead of a stale pointer.
    QPointer<LQSearchKeyWordsRequest> m_searchKeyWords;
    QPointer<LQSearchSuggestionRequest> m_searchSuggestion;
    // The guarded view pointers become null if a view is destroyed, hence the null checks
    // throughout the controller.
    QPointer<Button> m_tabs[3];
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_footView;
    QPointer<Button> m_cleanButton;
    QPointer<SearchBar> m_searchBar;
    QPointer<SearchDisplayController> m_searchDisplayController;
};
