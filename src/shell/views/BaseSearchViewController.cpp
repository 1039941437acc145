/*
 * Drives a side panel whose search bar, while active, lists up to five rows: stored history
 * filtered by the typed word, then server suggestions not already in history. Each keystroke goes
 * through searchBarTextDidChange to getSearchSuggestion, and each answer rebuilds m_rows and
 * reloads the results table. Choosing a row or pressing search closes the display, pushes a result
 * list over the centre through the deck container, and saves the word to history. While searching,
 * the panel shrinks the container's right ledge to 0 and keeps its bar and pages shifted beside
 * that ledge. Destruction, unload and memory warnings detach and cancel every request.
 */
#include "shell/views/BaseSearchViewController.h"

#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/SidePanelController.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"
#include "views/SearchHistory.h"

namespace {

const QString kBaseSearchPageName = QStringLiteral("搜索");
const QString kCellIdentifier = QStringLiteral("CellIdentifier1");

// Returns null when there is no shared VedUrEroVuzoziva instance, so every caller checks the
// result before using the container.
SidePanelController *deck() {
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    return app ? app->deckController() : nullptr;
}

// Cuts a request's links to the panel before stopping it, so that a late answer never
// reaches the panel.
template <class Action>
void detachAndCancel(QPointer<Action> &action) {
    if (!action) return;
    action->setDelegate(nullptr);
    action->setBaseActionDelegate(nullptr);
    action->cancelRequest();
}

// Reuses the request held in the pointer, or creates one owned by the panel, then sets the panel
// as both delegates every time. A request cut loose by forgetEverything stays in its pointer, so
// this reconnects it before its next start.
template <class Action>
Action *kept(QPointer<Action> &action, QObject *panel) {
    if (!action) {
        action = new Action(panel);
        action->setParent(panel);
    }
    action->setDelegate(panel);
    action->setBaseActionDelegate(panel);
    return action;
}

}  // namespace

BaseSearchViewController::BaseSearchViewController(QWidget *parent) : BaseViewController(parent) {}

// Each of the five request slots goes through detachAndCancel, which skips slots that are already
// null.
BaseSearchViewController::~BaseSearchViewController() {
    detachAndCancel(m_searchSuggestion);
    detachAndCancel(m_hotKeysListRequest);
    detachAndCancel(m_mallCategoryAction);
    detachAndCancel(m_mallBrandAction);
    detachAndCancel(m_mallFunctionAction);
}

// ---- Views

void BaseSearchViewController::loadView() {
    BaseViewController::loadView();
    setTitle(QString());
    auto *bar = new SearchBar(this);
    // The idle bar starts 40 points in, matching kIdleLedge, and 40 + 280 fills the 320-point
    // width. searchBarTextDidBeginEditing widens the bar to 320 and
    // searchDisplayControllerDidEndSearch restores this frame.
    View::setFrame(bar, QRectF(40, 0, 280, 44));
    bar->setTintColor(Color::rgb(236, 236, 236));
    bar->setBackgroundColor(Color::rgb(236, 236, 236));
    bar->setBarStyle(SearchBar::Style::Default);
    bar->setPlaceholder(QStringLiteral("搜索商品名称、品牌、功效"));
    const QPixmap field = Bundle::imageNamed(QStringLiteral("SearchInput"));
    // The field image is made stretchable with caps at half its width and height. A missing image
    // leaves the bar's default field.
    if (!field.isNull()) bar->setSearchFieldBackgroundImage(stretchableImage(field, field.width() / 2, field.height() / 2));
    bar->setDelegate(this);
    bar->show();
    m_searchBar = bar;

    m_searchController = new SearchDisplayController(bar, this);
    m_searchController->setSearchResultsDataSource(this);
    m_searchController->setSearchResultsDelegate(this);
    m_searchController->setDelegate(this);
    m_searchController->searchResultsTableView()->setBackgroundColor(Color::whiteColor());
    // createFootView attaches the footer only when m_searchController exists, so it must run after
    // the display controller is made. placeBesideLedge then shifts the new bar to the ledge.
    createFootView();
    placeBesideLedge();
}

void BaseSearchViewController::createFootView() {
    auto *foot = new QWidget;
    View::setFrame(foot, QRectF(0, 0, 320, 50));
    auto *clean = new Button(Button::Type::Custom, foot);
    View::setFrame(clean, QRectF(9, 8, 302, 34));
    clean->setObjectName(QStringLiteral("cleanSearchHistoryButton"));
    clean->setTitle(QStringLiteral("清空搜索记录"));
    clean->titleLabel()->setFont(Fonts::boldSystem(14));
    clean->setTitleColor(Color::rgb(138, 138, 138));
    clean->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreyMedium")), 17, 0));
    clean->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { cleanButtonClicked(); });
    m_footView = foot;
    m_cleanButton = clean;
    // The same footer is attached again in searchDisplayControllerDidBeginSearch.
    if (m_searchController) m_searchController->searchResultsTableView()->setTableFooterView(foot);
    showFootButtons();
}

void BaseSearchViewController::showFootButtons() {
    // Visibility follows the last history that was read, not the filtered rows.
    // setSearchHistorysAndSugestionsArray uses the filtered result instead, so the two can differ
    // while a word is typed.
    if (m_cleanButton) m_cleanButton->setVisible(!m_tmpSearchHistory.isEmpty());
}

void BaseSearchViewController::viewDidLoad() { BaseViewController::viewDidLoad(); }

void BaseSearchViewController::viewWillAppear(bool animated) {
    // The base screen's appearance steps are left out on purpose: the panel has no bar.
    ViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kBaseSearchPageName);
    // Rebuilding on each appearance rereads the stored history.
    setSearchHistorysAndSugestionsArray();
}

void BaseSearchViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kBaseSearchPageName);
    // Hides the loading indicator in case a request is still running when the panel goes away.
    stopLoading();
}

// Shared by unload and memory warnings. The requests are cut loose but kept in their pointers for
// reuse. The parent controller is dropped, so openSearchList pushes nothing until
// setParentController is called again.
void BaseSearchViewController::forgetEverything() {
    detachAndCancel(m_searchSuggestion);
    detachAndCancel(m_hotKeysListRequest);
    detachAndCancel(m_mallCategoryAction);
    detachAndCancel(m_mallBrandAction);
    detachAndCancel(m_mallFunctionAction);
    m_rows.clear();
    m_tmpSearchHistory.clear();
    m_suggestions.clear();
    m_searchWord.reset();
    m_parentController = nullptr;
}

void BaseSearchViewController::viewDidUnload() {
    forgetEverything();
    BaseViewController::viewDidUnload();
}

void BaseSearchViewController::didReceiveMemoryWarning() {
    forgetEverything();
    BaseViewController::didReceiveMemoryWarning();
}

// ---- The list

void BaseSearchViewController::setSearchHistorysAndSugestionsArray() {
    // Rows are rebuilt from scratch: history entries first, in stored order, then suggestions.
    // Example: history ["lip balm","toner"], word "to" and suggestions ["toner","tonic"] give
    // toner (History) and tonic (Suggestion). The suggested "toner" is skipped because it is
    // already in history.
    m_rows.clear();
    m_tmpSearchHistory = SearchHistory::read();
    const QString word = m_searchWord ? m_searchWord->trimmed() : QString();
    bool anyHistory = false;
    for (const QString &entry : m_tmpSearchHistory) {
        // With no word, every entry is listed, blank ones included. With a word, blank entries
        // never match, and a match is a case-insensitive substring test.
        const bool matches = word.isEmpty() || (!entry.trimmed().isEmpty() && entry.contains(word, Qt::CaseInsensitive));
        if (!matches) continue;
        m_rows << SearchItemData{entry, SearchItemData::History};
        anyHistory = true;
    }
    // The clean button shows only when at least one history row survives the filter.
    if (m_cleanButton) m_cleanButton->setVisible(anyHistory);
    for (const QString &suggestion : m_suggestions)
        if (!m_tmpSearchHistory.contains(suggestion)) m_rows << SearchItemData{suggestion, SearchItemData::Suggestion};
}

void BaseSearchViewController::reloadList() {
    if (m_searchController) m_searchController->searchResultsTableView()->reloadData();
}

void BaseSearchViewController::clearSearchSuggestions() { m_suggestions.clear(); }

// An empty row list yields no section at all, leaving only the footer.
int BaseSearchViewController::numberOfSectionsInTableView(TableView *) { return m_rows.isEmpty() ? 0 : 1; }

int BaseSearchViewController::numberOfRowsInSection(TableView *, int) {
    // Caps the visible rows at kListRows (5). Later rows stay in m_rows but are never shown, and
    // suggestions are cut first because history rows come before them.
    return int(std::min<qsizetype>(m_rows.size(), kListRows));
}

TableViewCell *BaseSearchViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Value1, kCellIdentifier);
        cell->textLabel()->setTextColor(Color::black());
        cell->textLabel()->setHighlightedTextColor(Color::black());
        cell->detailTextLabel()->setFont(Fonts::system(14));
        auto *selected = new QWidget;
        View::setBackgroundColor(selected, Color::rgb(245, 245, 245));
        selected->setAutoFillBackground(true);
        cell->setSelectedBackgroundView(selected);
    }
    // An index past m_rows returns the cell unfilled, still showing any text from its previous
    // use.
    if (indexPath.row >= m_rows.size()) return cell;
    const SearchItemData &row = m_rows.at(indexPath.row);
    cell->textLabel()->setText(row.name);
    // Rows of any other type get a null image, which clears an icon left on a reused cell.
    QPixmap image;
    if (row.resourceType == SearchItemData::History)
        image = Bundle::imageNamed(QStringLiteral("search_clock"));
    else if (row.resourceType == SearchItemData::Suggestion)
        image = Bundle::imageNamed(QStringLiteral("search_line"));
    cell->imageView()->setImage(image);
    return cell;
}

void BaseSearchViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_rows.size()) return;
    // The name is copied out first. The display is then closed and the word and suggestions are
    // cleared before the result list is pushed, and the choice is saved to history last.
    const QString name = m_rows.at(indexPath.row).name;
    if (m_searchBar) m_searchBar->resignFirstResponder();
    if (m_searchController) m_searchController->setActive(false, true);
    m_searchWord.reset();
    clearSearchSuggestions();
    openSearchList(name);
    fecthSaveSearchHistory(name);
}

// The list screen is made by name with the word and a tag of 1. It is pushed over
// m_parentController only when both the deck container and the parent exist; otherwise it is
// deleted without being shown.
void BaseSearchViewController::openSearchList(const QString &keyWords) {
    ViewController *list =
        ScreenRegistry::make(QStringLiteral("LQSearchListViewController"), {{"keyWords", keyWords}, {"tag", 1}});
    if (SidePanelController *container = deck(); container && m_parentController)
        container->pushOverCenter(list, m_parentController);
    else
        list->deleteLater();
}

// ---- History

void BaseSearchViewController::fecthSaveSearchHistory(const QString &text) {
    // An empty text means clear everything: both the cached list and the storage are emptied.
    // cleanButtonClicked relies on this.
    if (text.isEmpty()) {
        m_tmpSearchHistory.clear();
        SearchHistory::clear();
        return;
    }
    // Re-read inside: the search screen writes the same key.
    m_tmpSearchHistory = SearchHistory::add(text);
}

void BaseSearchViewController::cleanButtonClicked() {
    // Order: clear the storage, hide the button, rebuild the rows (now only suggestions, since
    // history is empty), then reload.
    fecthSaveSearchHistory(QString());
    if (m_cleanButton) m_cleanButton->hide();
    setSearchHistorysAndSugestionsArray();
    reloadList();
}

// ---- Suggestions

void BaseSearchViewController::getSearchSuggestion(const QString &text) {
    // Each call starts with no word and no suggestions, so a short or blank input shows the
    // unfiltered history.
    m_searchWord.reset();
    m_suggestions.clear();
    // Only the blank the panel put in front is dropped: a word typed without it stays whole.
    const QString word = text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
    // Both the raw length and the stripped word are tested. "a" and " " (length 1) stop here,
    // while " a" passes with word "a", and so does "ab".
    if (text.size() < 2 || word.isEmpty()) {
        setSearchHistorysAndSugestionsArray();
        reloadList();
        return;
    }
    m_searchWord = word;
    // A running suggestion request is detached and scheduled for deletion before the new one
    // starts, so only the newest request's answer rebuilds the list.
    if (m_searchSuggestion) {
        stopLoading();
        detachAndCancel(m_searchSuggestion);
        m_searchSuggestion->deleteLater();
        m_searchSuggestion = nullptr;
    }
    auto *request = new LQSearchSuggestionRequest(this);
    request->setParent(this);
    request->setBaseActionDelegate(this);
    m_searchSuggestion = request;
    startLoading();
    request->startSearchSuggestionRequestWithSearchKey(word);
}

void BaseSearchViewController::onLQSearchSuggestionRequestSuccessWithData(const QJsonValue &suggestions) {
    stopLoading();
    m_suggestions.clear();
    // Non-string entries become empty strings, and a value that is not an array gives no
    // suggestions.
    for (const QJsonValue &value : suggestions.toArray()) m_suggestions << value.toString();
    setSearchHistorysAndSugestionsArray();
    reloadList();
}

void BaseSearchViewController::onLQSearchSuggestionRequestFailedWithData(const QJsonValue &) {
    // On failure, suggestions are dropped and the list falls back to the filtered history alone.
    stopLoading();
    m_suggestions.clear();
    setSearchHistorysAndSugestionsArray();
    reloadList();
}

// ---- Bar and search display

void BaseSearchViewController::searchBarTextDidBeginEditing(SearchBar *bar) {
    Analytics::current().event(QStringLiteral("searchBar_textField_click"));
    // Sets the container's right ledge to 0 while searching; searchDisplayControllerWillEndSearch
    // restores kIdleLedge.
    resetDeckControllerWhenSearchListShow();
    View::setFrame(bar, QRectF(0, 0, 320, 44));
    bar->setShowsCancelButton(true, true);
    Button *cancel = bar->cancelButton();
    cancel->setTitle(QStringLiteral("取 消"));
    cancel->setTitleShadowColor(Color::clear());
    cancel->setTitleColor(Color::lightGray());
}

void BaseSearchViewController::searchBarTextDidChange(SearchBar *bar, const QString &text) {
    // The display empties the bar when the search ends: no blank and no request then.
    if (!m_searchController || !m_searchController->isActive()) return;
    // An emptied bar is refilled with one blank, the same blank
    // searchDisplayControllerDidBeginSearch puts in. Example: deleting the last letter leaves "",
    // the bar becomes " ", and getSearchSuggestion(" ") shows the plain history.
    if (text != QLatin1String(" ") && bar->text().isEmpty()) bar->setText(QStringLiteral(" "));
    getSearchSuggestion(bar->text());
}

void BaseSearchViewController::searchBarCancelButtonClicked(SearchBar *bar) {
    bar->resignFirstResponder();
    bar->setText(QString());
}

void BaseSearchViewController::searchBarSearchButtonClicked(SearchBar *bar) {
    const QString text = bar->text();
    const QString trimmed = text.trimmed();
    // A lone blank or whitespace-only text shows a notice that hides after two seconds. One second
    // after the tap, the focus returns to the bar if it still exists.
    if (text == QLatin1String(" ") || trimmed.isEmpty()) {
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
        hud->setMode(ProgressHUD::Text);
        hud->setLabelText(QStringLiteral("搜索内容不能为空"));
        hud->setMargin(10);
        hud->setYOffset(150);
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(true, 2);
        // The QPointer lets the delayed call skip a bar destroyed in the meantime.
        QPointer<SearchBar> keep(bar);
        performAfterDelay(1, this, [keep] {
            if (keep) keep->becomeFirstResponder();
        });
        return;
    }
    Analytics::current().event(QStringLiteral("deal_search_key"));
    // The list opens before the bar and display are closed. The full text, not the trimmed one, is
    // what goes to history.
    openSearchList(trimmed);
    fecthSaveSearchHistory(text);
    bar->resignFirstResponder();
    if (m_searchController) m_searchController->setActive(false, true);
    m_searchWord.reset();
    clearSearchSuggestions();
}

void BaseSearchViewController::searchDisplayControllerDidBeginSearch(SearchDisplayController *controller) {
    // Seeds the bar with the blank that getSearchSuggestion strips.
    if (m_searchBar) m_searchBar->setText(QStringLiteral(" "));
    if (m_footView) controller->searchResultsTableView()->setTableFooterView(m_footView);
    showFootButtons();
}

void BaseSearchViewController::searchDisplayControllerWillEndSearch(SearchDisplayController *) {
    // Restores the ledge as the search ends; DidEndSearch then narrows the bar back.
    resetDeckControllerWhenSearchListDisappear();
}

void BaseSearchViewController::searchDisplayControllerDidEndSearch(SearchDisplayController *) {
    // Restores the idle frame from loadView, then reapplies the shift by the panel's offset.
    if (m_searchBar) View::setFrame(m_searchBar, QRectF(40, 0, 280, 44));
    placeBesideLedge();
}

void BaseSearchViewController::placeBesideLedge() {
    // Example: with the panel at x = 40, left is 0 and nothing moves. If the container puts the
    // panel at x = 100, left is -60, so the pages and the idle bar move 60 points back and start
    // at screen x 40.
    const int left = kIdleLedge - x();
    if (QWidget *pages = panelPages()) pages->move(left, pages->y());
    // While editing the bar spans the whole width and the ledge is 0: it stays as it is.
    if (m_searchBar && m_searchBar->width() < 320) m_searchBar->move(left, m_searchBar->y());
}

void BaseSearchViewController::moveEvent(QMoveEvent *event) {
    // Every move or resize of the panel reapplies the shift, so it follows the container's layout.
    BaseViewController::moveEvent(event);
    placeBesideLedge();
}

void BaseSearchViewController::resizeEvent(QResizeEvent *event) {
    BaseViewController::resizeEvent(event);
    placeBesideLedge();
}

void BaseSearchViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int index) {
    BaseViewController::alertViewDidDismissWithButtonIndex(alert, index);
    // Button 0 refocuses the bar after the base handling; any other index gets only the base
    // behaviour.
    if (index == 0 && m_searchBar) m_searchBar->becomeFirstResponder();
}

void BaseSearchViewController::resetDeckControllerWhenSearchListShow() {
    if (SidePanelController *container = deck()) container->setRightLedge(0);
}

void BaseSearchViewController::resetDeckControllerWhenSearchListDisappear() {
    if (SidePanelController *container = deck()) container->setRightLedge(kIdleLedge);
}

// ---- Requests for the subclasses

void BaseSearchViewController::requestHotKeysList() {
    // Only the hot-keys and category requests show the loading indicator; the brand and function
    // requests run without it.
    startLoading();
    kept(m_hotKeysListRequest, this)->startHotKeysListRequest();
}

void BaseSearchViewController::starRequestMallCategoryList() {
    startLoading();
    kept(m_mallCategoryAction, this)->startMallCategoryListAction();
}

void BaseSearchViewController::sendLanqiBrandsCategoryListAction() {
    kept(m_mallBrandAction, this)->startMallBrandListAction();
}

void BaseSearchViewController::sendLanqiFunctionsCategoryListAction() {
    kept(m_mallFunctionAction, this)->startMallFunctionListAction();
}

void BaseSearchViewController::onLQHotKeysListRequestDelegateSuccessWithData(const LQ_ConfigHotKeyListData &) {
    // Hides the indicator shown by requestHotKeysList.
    stopLoading();
}

// The three list answers do nothing in the base.
void BaseSearchViewController::onMallCategoryListActionSuccessWithData(const LQ_MallCategoryListData &) {}

void BaseSearchViewController::onMallBrandListActionSuccessWithData(const LQ_MallBrandListData &) {}

void BaseSearchViewController::onMallFunctioListActionSuccessWithData(const QJsonValue &) {}

void BaseSearchViewController::onRequestError(const Error &) {
    // Panels show no alert: the pages keep what they showed.
    stopLoading();
}
