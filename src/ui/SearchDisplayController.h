#pragma once

#include <QObject>
#include <QPointer>

#include "ui/SearchBar.h"
#include "ui/ViewExtensions.h"

class Label;
class SearchBar;
class SearchDisplayController;
class TableView;
class TableViewDataSource;
class TableViewDelegate;

// The display controller's reports (all optional).
class SearchDisplayDelegate {
public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController *) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController *) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController *) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController *) {}
    // Answering false leaves reloading the result table to the delegate.
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController *,
                                                                         const QString &) {
        return true;
    }
};

// Drives a search bar over a contents view: when the bar begins editing the search becomes
// active (a dimming layer over the contents, the bar's cancel button); while the bar holds
// text the result table lies over the contents below the bar; cancelling ends the search.
class SearchDisplayController : public QObject {
    Q_OBJECT
public:
    SearchDisplayController(SearchBar *searchBar, QWidget *contents);
    ~SearchDisplayController() override;

    SearchBar *searchBar() const { return m_bar; }
    QWidget *contents() const { return m_contents; }
    // Made on first use, hidden until a search shows it.
    TableView *searchResultsTableView();
    void setSearchResultsDataSource(TableViewDataSource *dataSource);
    void setSearchResultsDelegate(TableViewDelegate *delegate);
    void setDelegate(SearchDisplayDelegate *delegate) { m_delegate = delegate; }

    bool isActive() const { return m_active; }
    void setActive(bool active, bool animated = false);
    // The text shown over an empty result table ("No Results"; empty shows nothing).
    void setNoResultsText(const QString &text);
    QWidget *dimmingView() const { return m_dimming; }

private:
    void textChanged(const QString &text);
    void updateResults();
    void updateNoResults();
    QRect areaBelowBar() const;

    QPointer<SearchBar> m_bar;
    QPointer<QWidget> m_contents;
    QPointer<TableView> m_table;
    QPointer<QWidget> m_dimming;
    QPointer<Label> m_noResults;
    TableViewDataSource *m_resultsDataSource = nullptr;
    TableViewDelegate *m_resultsDelegate = nullptr;
    WeakDelegate<SearchDisplayDelegate> m_delegate;
    QString m_noResultsText = QStringLiteral("无结果");
    bool m_active = false;
};
