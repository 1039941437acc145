/*
 * Runs the stand-alone search screen: a search bar with a display controller, three keyword tabs
 * over one keyword table, and a results table owned by the display controller, with this object as
 * data source and delegate of both tables. Hot keywords are read from user defaults into three
 * lists, and the current tab's list is copied into m_listArray. A keywords request is made only
 * when a list is empty or the stored date is stale, and its success reads the defaults again.
 * While the bar is active the results table shows either the saved history or the server's
 * suggestions, as m_showSearchSuggestionArray selects. Every picked or typed word goes through
 * openList and is then added to the history.
 */
#include "search/LQSearchViewController.h"

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/NetworkActivity.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "views/SearchHistory.h"

namespace {

// The same name goes to beginPage and endPage, so the two analytics calls always pair up.
const QString kPageName = QStringLiteral("搜索");
const QString kCellIdentifier = QStringLiteral("CellIdentifier1");
// Index i belongs to the tab tagged i + 1, so this order must match kTabEvents and showListOfTab:
// tag 1 categories, 2 brands, 3 functions.
const char *const kTabTitles[] = {"热搜分类", "热搜品牌", "热搜功效"};
const char *const kTabEvents[] = {"deal_search_category", "deal_search_brand", "deal_search_function"};

QColor hex(const char *text) { return NSObjectExtend::colorWithHexString(QString::fromLatin1(text)); }

// QString::split on an empty string yields one empty item, so a missing or empty value is turned
// into an empty list instead; viewDidLoad treats an empty list as a reason to refetch.
QStringList storedWords(const char *key) {
    const QString stored = UserDefaults::standard().string(QString::fromLatin1(key));
    return stored.isEmpty() ? QStringList() : stored.split(QLatin1Char(','));
}

// Art and title colour are set together, so a tab never shows one state's image with the other
// state's colour.
void styleTab(Button *button, bool current) {
    button->setBackgroundImage(Bundle::imageNamed(current ? QStringLiteral("search_on") : QStringLiteral("search_off")));
    button->setTitleColor(hex(current ? "9c1a42" : "707070"));
}

}  // namespace

LQSearchViewController::LQSearchViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LQSearchViewController"));
}

// Cancels any keyword or suggestion request still pending, then balances the shared network
// indicator if a keywords request was still running.
LQSearchViewController::~LQSearchViewController() {
    ScreenRequests::cancelRequest(m_searchKeyWords.data());
    ScreenRequests::cancelRequest(m_searchSuggestion.data());
    endNetworkActivity();
}

// ---- Views

void LQSearchViewController::loadView() {
    BaseViewController::loadView();
    // The layout is built for a 320 by 480 view; only the keyword table is resized later, in
    // resizeEvent.
    View::setFrame(this, QRectF(0, 0, 320, 480));
    View::setBackgroundColor(this, Color::whiteColor());

    auto *bar = new SearchBar(this);
    View::setFrame(bar, QRectF(0, 0, 320, 45));
    bar->setTintColor(Color::clear());
    const QPixmap background = Bundle::imageNamed(QStringLiteral("search"));
    // The bar keeps its default background when the image does not load.
    if (!background.isNull()) bar->setBackgroundImage(background);
    bar->setPlaceholder(QStringLiteral("商品名称、品牌、功效"));
    bar->setDelegate(this);
    bar->show();
    m_searchBar = bar;

    // This object is also data source and delegate of the results table, so every table callback
    // below tells the two tables apart by comparing against m_tableView.
    m_searchDisplayController = new SearchDisplayController(bar, this);
    m_searchDisplayController->setSearchResultsDataSource(this);
    m_searchDisplayController->setSearchResultsDelegate(this);
    m_searchDisplayController->setDelegate(this);
    m_searchDisplayController->searchResultsTableView()->setBackgroundColor(Color::whiteColor());

    // The footer is not attached here; showHistory puts it under the history rows and a suggestion
    // result takes it off again.
    auto *foot = new QWidget;
    View::setFrame(foot, QRectF(0, 0, 320, 50));
    auto *clean = new Button(Button::Type::Custom, foot);
    View::setFrame(clean, QRectF(9, 10, 302, 37));
    clean->setObjectName(QStringLiteral("cleanSearchHistoryButton"));
    clean->setBackgroundImage(Bundle::imageNamed(QStringLiteral("searchHistory_on")));
    clean->setBackgroundImage(Bundle::imageNamed(QStringLiteral("searchHistory_off")), ControlState::Highlighted);
    clean->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cleanButtonClicked(); });
    m_footView = foot;
    m_cleanButton = clean;
}

void LQSearchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索"));
    // The widths 106 + 106 + 108 cover the full 320; the row starts at y 44, so it overlaps the
    // 45-high bar by one point.
    const QRectF frames[] = {{0, 44, 106, 45}, {106, 44, 106, 45}, {212, 44, 108, 45}};
    for (int i = 0; i < 3; ++i) {
        auto *button = new Button(Button::Type::Custom, this);
        View::setFrame(button, frames[i]);
        View::setTag(button, i + 1);
        button->setTitle(QString::fromUtf8(kTabTitles[i]));
        button->titleLabel()->setFont(Fonts::boldSystem(15));
        button->setAdjustsImageWhenHighlighted(false);
        // The first tab starts out current, matching the default m_buttonTag of 1.
        styleTab(button, i == 0);
        button->addTarget(this, ControlEvent::TouchUpInside, [this, button](Control *, const TouchEvent &) { tabchange(button); });
        button->show();
        m_tabs[i] = button;
    }
    auto *table = new TableView(TableView::Style::Plain, this);
    // Starts at 89, the bottom of the tab row, and fills the rest of the 480-high view: 480 - 89 =
    // 391.
    View::setFrame(table, QRectF(0, 89, 320, 391));
    table->setObjectName(QStringLiteral("searchKeyWordsTable"));
    table->setBackgroundColor(Color::whiteColor());
    table->setSeparatorColor(hex("#CCCCCC"));
    auto *emptyFoot = new QWidget;
    View::setFrame(emptyFoot, QRectF(0, 0, 320, 0));
    table->setTableFooterView(emptyFoot);
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    m_tableView = table;
    // The bar was added before the tabs and the table, and the tab row overlaps its bottom edge,
    // so it is raised back on top.
    if (m_searchBar) m_searchBar->raise();

    // The stored lists are shown at once; the network is used only when a list is missing or the
    // stored date is old.
    readKeyWords();
    showListOfTab();
    const QString date = UserDefaults::standard().string(QStringLiteral("kLQSearchKeyWordsDate"));
    const bool stale = date.isEmpty() || Clock::current().now() - date.toDouble() > kKeyWordsLifetime;
    if (m_categories.isEmpty() || m_brands.isEmpty() || m_functions.isEmpty() || stale) requestKeyWords();
    // The category tab is the one shown first, and tabchange sends its event only on a change, so
    // the opening event is sent here.
    Analytics::current().event(QStringLiteral("deal_search_category"));
}

void LQSearchViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
    // History is read again on every appearance, so words added while this screen was hidden show
    // up.
    m_tmpSearchHistory = SearchHistory::read();
    // The results table starts in history mode each time the screen appears.
    m_showSearchSuggestionArray = false;
    // Scrolling to row 0 is done only when that row exists; an empty table is left alone.
    if (m_tableView && m_tableView->numberOfSections() > 0 && m_tableView->numberOfRowsInSection(0) > 0) {
        m_tableView->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
        if (m_searchDisplayController) m_searchDisplayController->searchResultsTableView()->reloadData();
    }
    if (m_tableView) m_tableView->reloadData();
}

void LQSearchViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kPageName);
}


void LQSearchViewController::resizeEvent(QResizeEvent *event) {
    BaseViewController::resizeEvent(event);
    // The keyword table follows the view's height.
    if (m_tableView) View::setFrame(m_tableView, QRectF(0, 89, 320, std::max(0, height() - 89)));
}

// ---- Keywords and tabs

void LQSearchViewController::readKeyWords() {
    m_categories = storedWords("kLQSearchKeyWords_categories");
    m_brands = storedWords("kLQSearchKeyWords_brands");
    m_functions = storedWords("kLQSearchKeyWords_functions");
}

void LQSearchViewController::showListOfTab() {
    // Tag 2 picks brands and 3 functions; any other value, including the default 1, picks
    // categories.
    m_listArray = m_buttonTag == 2 ? m_brands : m_buttonTag == 3 ? m_functions : m_categories;
    if (m_tableView) m_tableView->reloadData();
}

void LQSearchViewController::requestKeyWords() {
    // The flag makes the shared indicator begin only once, however often a request is started, so
    // begin and end stay paired.
    if (!m_networkActivity) {
        m_networkActivity = true;
        NetworkActivity::shared().begin();
    }
    // The result arrives in onLQSearchKeyWordsRequestDelegateSuccessWithData or in onRequestError.
    ScreenRequests::requestFor(m_searchKeyWords, this)->startSearchKeyWordsRequest();
}

void LQSearchViewController::endNetworkActivity() {
    // The early return keeps end from running more often than begin; the destructor and both
    // callbacks all call this.
    if (!m_networkActivity) return;
    m_networkActivity = false;
    NetworkActivity::shared().end();
}

// The payload is not used here; the fresh lists are read from the user defaults.
void LQSearchViewController::onLQSearchKeyWordsRequestDelegateSuccessWithData(const QJsonValue &) {
    endNetworkActivity();
    stopLoading();
    readKeyWords();
    // The tab the shopper is on shows its fresh list (at first load: the categories).
    showListOfTab();
}

void LQSearchViewController::onRequestError(const Error &error) {
    // The indicator stops at every completion; the lists stay as they were.
    endNetworkActivity();
    BaseViewController::onRequestError(error);
}

// A tap on the current tab, or a tag outside 1 to 3, does nothing: no analytics event and no
// reload. The range check also keeps kTabEvents[tag - 1] in bounds.
void LQSearchViewController::tabchange(Button *button) {
    const int tag = View::tag(button);
    if (tag == m_buttonTag || tag < 1 || tag > 3) return;
    m_buttonTag = tag;
    Analytics::current().event(QString::fromLatin1(kTabEvents[tag - 1]));
    // All three tabs are restyled, so exactly the tapped one shows as current.
    for (int i = 0; i < 3; ++i)
        if (m_tabs[i]) styleTab(m_tabs[i], i + 1 == tag);
    showListOfTab();
}

// ---- History and suggestions

void LQSearchViewController::fecthSaveSearchHistory(const QString &text) {
    // An empty text means "clear everything"; cleanButtonClicked relies on this.
    if (text.isEmpty()) {
        m_tmpSearchHistory.clear();
        SearchHistory::clear();
        return;
    }
    // Re-read inside: the side panels write the same key.
    m_tmpSearchHistory = SearchHistory::add(text);
}

void LQSearchViewController::cleanButtonClicked() {
    fecthSaveSearchHistory(QString());
    // The button hides at once because no history is left to clear.
    if (m_cleanButton) m_cleanButton->hide();
    if (m_searchDisplayController) m_searchDisplayController->searchResultsTableView()->reloadData();
    changeNoResultsText();
}

// Blanks the results table's placeholder label, matched in English or Chinese. It runs after each
// reload of the results table in this file.
void LQSearchViewController::changeNoResultsText() {
    if (!m_searchDisplayController) return;
    for (Label *label : m_searchDisplayController->searchResultsTableView()->findChildren<Label *>())
        if (label->text() == QLatin1String("No Results") || label->text() == QStringLiteral("无结果")) label->setText(QString());
}

void LQSearchViewController::showHistory() {
    // History mode: the footer with the clean button goes back under the rows, and the button
    // shows only when there is history to clear.
    m_showSearchSuggestionArray = false;
    m_tmpSearchHistory = SearchHistory::read();
    if (!m_searchDisplayController) return;
    TableView *results = m_searchDisplayController->searchResultsTableView();
    results->setTableFooterView(m_footView);
    if (m_cleanButton) m_cleanButton->setVisible(!m_tmpSearchHistory.isEmpty());
    results->reloadData();
    changeNoResultsText();
}

void LQSearchViewController::getSearchSuggestion(const QString &text) {
    // A text of one character or less goes back to the history. This includes the lone blank the
    // bar holds while searching. Example: " a" has length 2, so "a" is asked for.
    if (text.size() <= 1) {
        showHistory();
        return;
    }
    // Only the blank the screen put in front is dropped.
    const QString word = text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
    // The answer arrives in onLQSearchSuggestionRequestSuccessWithData or
    // onLQSearchSuggestionRequestFailedWithData.
    ScreenRequests::requestFor(m_searchSuggestion, this)->startSearchSuggestionRequestWithSearchKey(word);
}

void LQSearchViewController::onLQSearchSuggestionRequestSuccessWithData(const QJsonValue &suggestions) {
    const QJsonArray array = suggestions.toArray();
    // No suggestions fall back to the history instead of showing an empty list.
    if (array.isEmpty()) {
        showHistory();
        return;
    }
    m_suggestions.clear();
    // An entry that is not a string becomes an empty string, and didSelectRowAtIndexPath ignores a
    // pick of it.
    for (const QJsonValue &value : array) m_suggestions << value.toString();
    m_showSearchSuggestionArray = true;
    if (!m_searchDisplayController) return;
    TableView *results = m_searchDisplayController->searchResultsTableView();
    // Removing the footer keeps the clean-history button from showing under the suggestions.
    results->setTableFooterView(nullptr);
    results->reloadData();
    changeNoResultsText();
}

// A failed request also falls back to the history.
void LQSearchViewController::onLQSearchSuggestionRequestFailedWithData(const QJsonValue &) { showHistory(); }

// ---- Tables

int LQSearchViewController::numberOfRowsInSection(TableView *table, int) {
    // Both tables have a single section, so the section argument is not read.
    if (table == m_tableView) return int(m_listArray.size());
    return int(m_showSearchSuggestionArray ? m_suggestions.size() : m_tmpSearchHistory.size());
}

TableViewCell *LQSearchViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // A cell is set up once when created; later calls only change its text and icon.
    TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->detailTextLabel()->setFont(Fonts::boldSystem(16));
        cell->textLabel()->setTextColor(hex("959595"));
    }
    // Keywords and suggestions use the line icon; only history rows switch to the clock icon.
    QString text, image = QStringLiteral("search_line");
    if (table == m_tableView) {
        // value() returns an empty string for a row past the end instead of asserting.
        text = m_listArray.value(indexPath.row);
    } else if (m_showSearchSuggestionArray) {
        text = m_suggestions.value(indexPath.row);
    } else {
        text = m_tmpSearchHistory.value(indexPath.row);
        image = QStringLiteral("search_clock");
    }
    cell->textLabel()->setText(text);
    cell->imageView()->setImage(Bundle::imageNamed(image));
    return cell;
}

// Keyword picks and results-table picks both open the list and are saved to history; a row that
// yields no word does nothing.
void LQSearchViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    QString word;
    if (table == m_tableView)
        word = m_listArray.value(indexPath.row);
    else
        word = m_showSearchSuggestionArray ? m_suggestions.value(indexPath.row) : m_tmpSearchHistory.value(indexPath.row);
    if (word.isEmpty()) return;
    // A pick from the results table first ends editing and closes the search display before
    // navigating.
    if (table != m_tableView) {
        if (m_searchBar) m_searchBar->resignFirstResponder();
        if (m_searchDisplayController) m_searchDisplayController->setActive(false, true);
    }
    openList(word);
    fecthSaveSearchHistory(word);
}

void LQSearchViewController::openList(const QString &word) {
    // Every navigation to the result list goes through here.
    Go2PageUtility::go2SearchListViewController(this, word, 1);
}

// ---- Bar

void LQSearchViewController::searchBarTextDidBeginEditing(SearchBar *bar) {
    // The history is shown as soon as editing starts, before anything is typed.
    showHistory();
    bar->setShowsCancelButton(true, true);
    Button *cancel = bar->cancelButton();
    cancel->setTitle(QStringLiteral("取 消"));
    cancel->setTitleColor(hex("707070"));
    cancel->setTitleShadowColor(Color::clear());
    // A grey key under the grey title, as on the bar's clear tint.
    cancel->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreyMedium")), 17, 0));
}

void LQSearchViewController::searchDisplayControllerDidBeginSearch(SearchDisplayController *) {
    // The bar holds one leading blank while searching: searchBarTextDidChange puts it back when
    // the text empties, getSearchSuggestion strips it, and the search button rejects it.
    if (m_searchBar) m_searchBar->setText(QStringLiteral(" "));
    if (m_cleanButton) m_cleanButton->setVisible(!m_tmpSearchHistory.isEmpty());
}

void LQSearchViewController::searchBarTextDidChange(SearchBar *bar, const QString &text) {
    // The display empties the bar when the search ends: nothing to ask then.
    if (!m_searchDisplayController || !m_searchDisplayController->isActive()) return;
    if (text.isEmpty()) {
        // Setting the blank re-enters this method with " ", whose length of 1 makes
        // getSearchSuggestion show the history.
        bar->setText(QStringLiteral(" "));
        return;  // the blank's own change asks
    }
    getSearchSuggestion(text);
    changeNoResultsText();
}

void LQSearchViewController::searchBarCancelButtonClicked(SearchBar *bar) {
    bar->resignFirstResponder();
    // Clearing the text arrives at searchBarTextDidChange, which returns early once the display is
    // inactive.
    bar->setText(QString());
    bar->setShowsCancelButton(false, true);
}

void LQSearchViewController::searchBarSearchButtonClicked(SearchBar *bar) {
    const QString text = bar->text();
    const QString trimmed = text.trimmed();
    // Text that is empty or only whitespace, including the lone blank, raises an alert and
    // searches nothing.
    if (trimmed.isEmpty() || text == QLatin1String(" ")) {
        // This object is the alert's delegate, so the dismissal reaches
        // alertViewDidDismissWithButtonIndex.
        auto *alert = new AlertView(QString(), QStringLiteral("搜索内容不能为空"), this, QStringLiteral("确定"));
        alert->show();
        return;
    }
    Analytics::current().event(QStringLiteral("deal_search_key"));
    bar->setShowsCancelButton(false, true);
    openList(trimmed);
    fecthSaveSearchHistory(text);
    bar->resignFirstResponder();
    if (m_searchDisplayController) m_searchDisplayController->setActive(false, true);
}

void LQSearchViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int index) {
    BaseViewController::alertViewDidDismissWithButtonIndex(alert, index);
    // Index 0 is the alert's only button; focus goes back to the bar so the shopper can type
    // again.
    if (index == 0 && m_searchBar) m_searchBar->becomeFirstResponder();
}
