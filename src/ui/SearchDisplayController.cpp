/*
 * Runs a search mode over a contents widget, driven by a search bar. Beginning to edit activates
 * it, and the cancel button or a tap on the dimming ends it. While active with an empty bar, a
 * dark overlay covers the area below the bar. Once text is typed, a results table made on first
 * use takes its place, with a no-results label laid over the table. Delegate hooks come before and
 * after beginning and ending, and one decides whether each text change reloads the table.
 */
#include "ui/SearchDisplayController.h"

#include <QMouseEvent>

#include "platform/Fonts.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace {
// Dims the contents while a search waits for text; a tap on it ends the search.
class Dimming : public QWidget {
public:
    Dimming(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName("searchDimming");
        // An alpha of 204 out of 255 is about 80% black.
        View::setBackgroundColor(this, QColor(0, 0, 0, 204));
    }

protected:
    // Accepting the press keeps it from passing to the widgets behind, so the release comes back
    // here.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *) override {
        if (m_onTap) m_onTap();
    }

private:
    std::function<void()> m_onTap;
};
}  // namespace

SearchDisplayController::SearchDisplayController(SearchBar *searchBar, QWidget *contents)
    : QObject(contents), m_bar(searchBar), m_contents(contents) {
    connect(searchBar, &SearchBar::textDidBeginEditing, this, [this] {
        // The guard stops a second editing start from beginning the search again.
        if (!m_active) setActive(true, true);
    });
    connect(searchBar, &SearchBar::textDidChange, this, &SearchDisplayController::textChanged);
    connect(searchBar, &SearchBar::cancelButtonClicked, this, [this] { setActive(false, true); });
}

SearchDisplayController::~SearchDisplayController() = default;

// The area runs from the bar's bottom edge to the bottom of the contents. For example, contents of
// 320x480 with a 44 point bar at the top give QRect(0,44,320,436). If the bar is not inside the
// contents, top stays 0 and the whole contents are covered.
QRect SearchDisplayController::areaBelowBar() const {
    if (!m_contents) return {};
    int top = 0;
    if (m_bar && m_contents->isAncestorOf(m_bar))
        top = m_bar->mapTo(m_contents, QPoint(0, m_bar->height())).y();
    return QRect(0, top, m_contents->width(), std::max(0, m_contents->height() - top));
}

// Returns null once the contents are gone. The table takes the stored data source and delegate, so
// the setters work whether they are called before or after it exists.
TableView *SearchDisplayController::searchResultsTableView() {
    if (!m_table && m_contents) {
        m_table = new TableView(TableView::Style::Plain, m_contents);
        m_table->setObjectName("searchResultsTableView");
        m_table->setDataSource(m_resultsDataSource);
        m_table->setDelegate(m_resultsDelegate);
        m_table->hide();
        m_noResults = new Label(m_noResultsText, m_table);
        m_noResults->setProperty("lanqi_fixed", true);
        m_noResults->setFont(Fonts::boldSystem(20));
        m_noResults->setTextColor(QColor(153, 153, 153));
        m_noResults->setTextAlignment(TextAlignment::Center);
        m_noResults->hide();
        // A delegate that reloads the table itself (suggestions that come later) gets the
        // verdict taken again from what the table then lists.
        connect(m_table, &TableView::dataReloaded, this, &SearchDisplayController::updateNoResults);
    }
    return m_table;
}

void SearchDisplayController::setSearchResultsDataSource(TableViewDataSource *dataSource) {
    m_resultsDataSource = dataSource;
    if (m_table) m_table->setDataSource(dataSource);
}

void SearchDisplayController::setSearchResultsDelegate(TableViewDelegate *delegate) {
    m_resultsDelegate = delegate;
    if (m_table) m_table->setDelegate(delegate);
}

void SearchDisplayController::setNoResultsText(const QString &text) {
    m_noResultsText = text;
    if (m_noResults) m_noResults->setText(text);
}

void SearchDisplayController::setActive(bool active, bool) {
    // The animated flag has no effect here.
    if (active == m_active || !m_bar || !m_contents) return;
    // A delegate callback may destroy the controller, for example by deleting the contents. Each
    // check of self after a callback stops the method before it touches members.
    QPointer<SearchDisplayController> self(this);
    if (active) {
        if (auto *d = m_delegate.get()) d->searchDisplayControllerWillBeginSearch(this);
        if (!self) return;
        m_active = true;
        if (!m_dimming) m_dimming = new Dimming([this] { setActive(false, true); }, m_contents);
        m_dimming->setGeometry(areaBelowBar());
        m_dimming->show();
        // Raising the dimming and then the bar keeps the bar above the overlay and usable.
        m_dimming->raise();
        m_bar->raise();
        m_bar->setShowsCancelButton(true, true);
        if (!m_bar->isFirstResponder()) m_bar->becomeFirstResponder();
        // Runs before and after DidBeginSearch, so text the delegate sets during that call is
        // reflected.
        updateResults();
        if (auto *d = m_delegate.get()) d->searchDisplayControllerDidBeginSearch(this);
        if (self) updateResults();
        return;
    }
    if (auto *d = m_delegate.get()) d->searchDisplayControllerWillEndSearch(this);
    if (!self) return;
    // m_active is cleared before setText(QString()). The resulting text change therefore stops at
    // textChanged's guard and does not reload the table.
    m_active = false;
    if (m_dimming) m_dimming->hide();
    if (m_table) m_table->hide();
    m_bar->resignFirstResponder();
    m_bar->setText(QString());
    m_bar->setShowsCancelButton(false, true);
    if (auto *d = m_delegate.get()) d->searchDisplayControllerDidEndSearch(this);
}

void SearchDisplayController::textChanged(const QString &text) {
    if (!m_active) return;
    bool reload = true;
    if (auto *d = m_delegate.get())
        reload = d->searchDisplayControllerShouldReloadTableForSearchString(this, text);
    // Empty text never reloads, because the table is hidden then. With no delegate, every
    // non-empty change reloads.
    if (reload && !text.isEmpty()) searchResultsTableView()->reloadData();
    updateResults();
}

void SearchDisplayController::updateResults() {
    if (!m_active || !m_bar) return;
    // Whitespace counts as text here, although the no-results label treats it as empty.
    const bool showTable = !m_bar->text().isEmpty();
    TableView *table = searchResultsTableView();
    if (!table) return;
    if (showTable) {
        table->setGeometry(areaBelowBar());
        // Reloads only when the table is about to appear. Later reloads come from textChanged.
        if (!table->isVisible()) table->reloadData();
        table->show();
        table->raise();
        m_bar->raise();
        updateNoResults();
    } else {
        table->hide();
    }
    // The dimming is visible exactly when the table is not.
    if (m_dimming) m_dimming->setVisible(!showTable);
}

void SearchDisplayController::updateNoResults() {
    if (!m_table || !m_noResults || !m_bar) return;
    int rows = 0;
    for (int s = 0; s < m_table->numberOfSections(); ++s) rows += m_table->numberOfRowsInSection(s);
    // The label sits 44 points down inside the table, across its full width.
    m_noResults->setGeometry(0, 44, m_table->width(), 30);
    // A field that holds only blanks has asked nothing yet: no verdict over the table.
    m_noResults->setVisible(m_active && rows == 0 && !m_noResultsText.isEmpty() &&
                            !m_bar->text().trimmed().isEmpty());
}
