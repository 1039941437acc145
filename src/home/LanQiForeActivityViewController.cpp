/*
 * Lists past sale deals page by page, with an optional keyword. Built with a keyword, the screen
 * titles itself with it and shows the list on the whole page. Without one, it adds a search strip
 * whose searches open a new screen of this kind for the keyword. The list loads when it is empty
 * on appearing, on a pull, and when the last row scrolls into view. m_isRequsting keeps one load
 * at a time, and each answer either replaces or extends m_rows. Each row also offers a sale
 * reminder, which asks for a login first and may lead to phone binding.
 */
#include "home/LanQiForeActivityViewController.h"

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKUserDataInfo.h"
#include "home/HomeListSupport.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ProductListCells.h"
#include "shell/CurHashidIndex.h"

using namespace HomeListSupport;

namespace {
const QString kPageName = QStringLiteral("往期特卖");
const QString kSeeMoreIdentifier = QStringLiteral("SeeMoreIdentifier");
const QString kNullCellIdentifier = QStringLiteral("NullCellIdentifier");
constexpr qreal kSearchStripHeight = 38;
}  // namespace

LanQiForeActivityViewController::LanQiForeActivityViewController(const QString &hotkeys,
                                                                 QWidget *parent)
    : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQiForeActivityViewController"));
    // An empty keyword counts as none, so m_hotkeys stays unset and the search strip is built.
    if (!hotkeys.isEmpty()) m_hotkeys = hotkeys;
}

LanQiForeActivityViewController::~LanQiForeActivityViewController() {
    // Both requests are cancelled here, as in cancelAllRequest, before the screen goes.
    HomeListSupport::cancelRequest(m_action_DealHistory.data());
    HomeListSupport::cancelRequest(m_action_subscribe.data());
}

// ---- View life cycle

void LanQiForeActivityViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setBackText(QStringLiteral("返回"));
    setTitle(QStringLiteral("往期团购"));

    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    const qreal page = LanQiStatusUtility::getShowViewHeight();
    // A keyword screen has no search strip, so the table starts at the top. Otherwise it starts
    // below the 38 strip and is that much shorter.
    if (m_hotkeys) {
        setTitle(*m_hotkeys);
        View::setFrame(m_table, QRectF(0, 0, 320, page));
    } else {
        View::setFrame(m_table, QRectF(0, kSearchStripHeight, 320, page - kSearchStripHeight));
        m_topView = new QWidget(this);
        View::setFrame(m_topView, QRectF(0, 0, 320, kSearchStripHeight));
        createSearchBar();
    }
    m_table->show();

    // The pull header calls reloadTableview, whose result tells whether a load was started.
    m_pull = new HomePullToRefresh(
        m_table, [this] { return reloadTableview(); }, this);
    m_rows.clear();
}

void LanQiForeActivityViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kPageName);
    if (DuzIvUduvAdivizerev *tabs = mainTabBar()) tabs->hidesTabBar(false, false);
    // Only an empty list loads on appearing, so coming back to a filled list keeps its rows. The
    // table stays hidden until the first rows arrive.
    if (m_rows.isEmpty()) {
        m_table->hide();
        starRequestHistoryProductAction(m_currpage);
    }
}

void LanQiForeActivityViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (m_searchBar) m_searchBar->setText(QString());
    resignSearchFirstResponder();
    // Leaving cancels both requests and clears the busy flag; an empty list is asked for again on
    // return.
    cancelAllRequest();
    Analytics::current().endPage(kPageName);
}

// ---- Loading

bool LanQiForeActivityViewController::starRequestHistoryProductAction(int page) {
    // One load at a time: a second call while one runs returns false and sends nothing.
    if (m_isRequsting) return false;
    m_isRequsting = true;
    LanqiDealHistoryAction *action = requestFor(m_action_DealHistory, this);
    // The full-page loading sign shows only while the table is still hidden, that is, for the
    // first load; later pages show the see-more row's spinner.
    if (m_table->isHidden()) startLoading();
    action->startDealHistoryRequestActionWithPage(QString::number(page),
                                                  QString::number(m_pagesize), std::nullopt,
                                                  std::nullopt, std::nullopt, m_hotkeys);
    return true;
}

bool LanQiForeActivityViewController::reloadTableview() {
    // A pull on an empty list, or during a load, starts nothing and returns false. Otherwise
    // paging restarts at page 1 with the first-page size.
    if (m_rows.isEmpty() || m_isRequsting) return false;
    m_currpage = 1;
    m_pagesize = kFirstPageSize;
    return starRequestHistoryProductAction(1);
}

void LanQiForeActivityViewController::onDealHistorySuccessWithData(
    const LQ_HistoryProductData &data) {
    // A pulled list is replaced by the answer.
    const bool replacing = isReloading();
    m_pull->loadEnded();
    // The busy flag clears on any answer, so the next page or a pull may start.
    m_isRequsting = false;
    stopLoading();

    const QList<LQ_HistoryItemData> rows = data.rows();
    if (rows.isEmpty()) {
        // An empty answer to a pull, or to the first load, empties the list and raises the
        // no-result alert, whose dismissal leaves the screen.
        if (replacing || m_rows.isEmpty()) {
            m_rows.clear();
            m_table->reloadData();
            auto *alert = new AlertView(kAlertTitle, QStringLiteral("抱歉,未找到相关商品"), this,
                                        QStringLiteral("确定"));
            alert->setTag(kNoResultAlertTag);
            alert->show();
        } else {
            // A later page without rows ends the paging; the rows shown stay.
            m_noMorePages = true;
            m_table->reloadData();
        }
        return;
    }
    if (replacing) {
        m_rows.clear();
        m_noMorePages = false;
    }
    // The current page comes from the answer, not from the page asked for; RequestSeeMore asks for
    // the one after it.
    m_currpage = TextNumbers::intValue(data.pageNumber());
    // An answer without a page size keeps asking for the one it had.
    if (const int perPage = TextNumbers::intValue(data.rowsPerPage()); perPage > 0)
        m_pagesize = perPage;
    // The last answer is kept for its page count and page size, which paging and the see-more row
    // read.
    m_data = data;
    m_rows += rows;
    m_table->reloadData();
    m_table->show();
}

void LanQiForeActivityViewController::onRequestError(const Error &error) {
    if (m_pull) m_pull->loadEnded();
    // The busy flag is kept while the deal request still runs, since the error may have come from
    // the subscribe request.
    if (!m_action_DealHistory || !m_action_DealHistory->isRequesting()) m_isRequsting = false;
    stopLoading();
    showAlert(error.description);
}

void LanQiForeActivityViewController::cancelAllRequest() {
    stopLoading();
    HomeListSupport::cancelRequest(m_action_DealHistory.data());
    HomeListSupport::cancelRequest(m_action_subscribe.data());
    m_isRequsting = false;
    // A pull whose load was cancelled must not keep the header loading.
    if (isReloading()) m_pull->doneLoadingTableViewData();
}

void LanQiForeActivityViewController::RequestSeeMore() {
    // The next page is asked for only when paging has not ended, the last answer's page count is
    // not reached, and no load runs. At page 2 of 3 it asks for page 3; at 3 of 3 it does nothing.
    if (m_noMorePages || m_currpage >= TextNumbers::intValue(m_data.pageCount()) || m_isRequsting)
        return;
    starRequestHistoryProductAction(m_currpage + 1);
}

// ---- Pull-to-refresh

void LanQiForeActivityViewController::reloadTableViewDataSource() {
    m_pull->reloadTableViewDataSource();
}

void LanQiForeActivityViewController::scrollViewDidScroll(ScrollView *scrollView) {
    // The table's scroll and drag events go on to the pull header, which follows the table's
    // offset.
    m_pull->scrollViewDidScroll(scrollView);
}

void LanQiForeActivityViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    m_pull->scrollViewDidEndDragging(scrollView);
}

// ---- The list

bool LanQiForeActivityViewController::hasSeeMoreRow() const {
    // For example, 20 rows at page 1 of 3 with 20 per page show the row, while 15 rows do not,
    // since they are fewer than a page.
    const int n = int(m_rows.size());
    // Paging runs to the answer's page count (the page size is no page limit).
    return n > 0 && !m_noMorePages && m_currpage < TextNumbers::intValue(m_data.pageCount()) &&
           n >= TextNumbers::intValue(m_data.rowsPerPage());
}

int LanQiForeActivityViewController::numberOfRowsInSection(TableView *, int) {
    // The extra row at index n is the see-more row.
    return int(m_rows.size()) + (hasSeeMoreRow() ? 1 : 0);
}

TableViewCell *LanQiForeActivityViewController::cellForRowAtIndexPath(TableView *table,
                                                                      const IndexPath &indexPath) {
    const int n = int(m_rows.size());
    if (indexPath.row < n) return constructProductListCell(table, indexPath.row);
    if (indexPath.row == n) return constructSeeMroeCell(table);
    TableViewCell *cell = table->dequeueReusableCell(kNullCellIdentifier);
    return cell ? cell : new TableViewCell(TableViewCell::Style::Default, kNullCellIdentifier);
}

TableViewCell *LanQiForeActivityViewController::constructProductListCell(TableView *table,
                                                                         int row) {
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(
        table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    // Targets are wired only when a cell is first made, since reused cells keep them. The remind
    // button reads its row from its tag, which is reset on every use below. The picture button
    // asks the table for the cell's current row.
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        cell->setCellDefaultUI();
        Button *remind = cell->m_btn_remind();
        remind->addTarget(this, ControlEvent::TouchUpInside,
                          [this, remind](Control *, const TouchEvent &) {
                              remindUserSubscribe(View::tag(remind));
                          });
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside,
                                        [this, cell](Control *, const TouchEvent &) {
                                            if (auto path = m_table->indexPathForCell(cell))
                                                downleftPic(path->row);
                                        });
    }
    const LQ_HistoryItemData item = m_rows.at(row);
    // This tag is the row that remindUserSubscribe receives, so it must follow each reuse.
    View::setTag(cell->m_btn_remind(), row);
    cell->setDisplayDataWithHistoryData(item);
    cell->m_imageview_info()->setImage(Bundle::imageNamed(QStringLiteral("com_load_100x100")));

    Button *remind = cell->m_btn_remind();
    View::setFrame(remind, QRectF(238, 84, 70, 29));
    const StretchableImage red =
        stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonRedSmall.png")), 15, 15);
    remind->setBackgroundImage(red, ControlState::Normal);
    remind->setBackgroundImage(red, ControlState::Highlighted);

    const QString picture = item.image();
    auto user = YKUserInfoUtility::shareData();
    // When isOpenPic() holds for the signed-in user's data, the picture loads at once and the
    // download button hides. Otherwise setCacheImageWithURLString is used, and the button shows
    // only when isCacheWithURLString is false for the address.
    if (user && user->m_userDataInfo() && user->m_userDataInfo()->isOpenPic()) {
        cell->m_downpicBtn()->hide();
        LQNetworking::setImageWithURLString(
            cell->m_imageview_info(), picture,
            Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage(),
            LQImageAnimation::fade(0.6));
    } else {
        cell->m_downpicBtn()->setVisible(!LQNetworking::isCacheWithURLString(picture));
        LQNetworking::setCacheImageWithURLString(
            cell->m_imageview_info(), picture,
            Bundle::imageNamed(QStringLiteral("detailapp100x100")).toImage());
    }
    return cell;
}

TableViewCell *LanQiForeActivityViewController::constructSeeMroeCell(TableView *table) {
    // A reused see-more cell already has its spinner and label, so it is returned as is.
    if (TableViewCell *cell = table->dequeueReusableCell(kSeeMoreIdentifier)) return cell;
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kSeeMoreIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto *spinner = new ActivityIndicatorView(2, cell);
    View::setFrame(spinner, QRectF(15, 10, 20, 20));
    spinner->startAnimating();
    auto *label = new Label(QStringLiteral("正在加载..."), cell);
    View::setFrame(label, QRectF(120, 10, 100, 20));
    label->setFont(Fonts::system(15));
    return cell;
}

qreal LanQiForeActivityViewController::heightForRowAtIndexPath(TableView *,
                                                               const IndexPath &indexPath) {
    const int n = int(m_rows.size());
    if (indexPath.row < n) return kRowHeight;
    if (indexPath.row == n)
        return m_currpage == TextNumbers::intValue(m_data.pageCount()) ? 0 : kSeeMoreRowHeight;
    return 0;
}

void LanQiForeActivityViewController::willDisplayCell(TableView *, TableViewCell *,
                                                      const IndexPath &indexPath) {
    // Showing the last data row asks for the next page; RequestSeeMore drops the call when paging
    // is over or a load runs.
    if (indexPath.row == int(m_rows.size()) - 1) RequestSeeMore();
}

void LanQiForeActivityViewController::didSelectRowAtIndexPath(TableView *table,
                                                              const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    // Guards against the see-more row and any stale index.
    if (row < 0 || row >= m_rows.size()) return;
    Analytics::current().event(QStringLiteral("ForeActivity_deal"));
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(1);
    CurHashidIndex::setCurHashidIndex(row);
    const LQ_HistoryItemData item = m_rows.at(row);
    Go2PageUtility::go2ProductDetailController(this, item.hash_id(), QStringLiteral("deal"),
                                               item.category(), false, QString());
}

LanQi_ProductListTabelCell *LanQiForeActivityViewController::cellAt(int row) const {
    // qobject_cast gives null for a cell of another kind, such as the see-more cell.
    return qobject_cast<LanQi_ProductListTabelCell *>(
        m_table->cellForRowAtIndexPath(IndexPath{0, row}));
}

void LanQiForeActivityViewController::downleftPic(int row) {
    LanQi_ProductListTabelCell *cell = cellAt(row);
    // Nothing is done when the cell is gone or the row no longer exists; the picture shown now
    // goes along as the placeholder.
    if (!cell || row >= m_rows.size()) return;
    downloadRowPicture(cell, m_rows.at(row).image(), cell->m_imageview_info()->image().toImage());
}

// ---- Search

void LanQiForeActivityViewController::createSearchBar() {
    auto *back = new QWidget(m_topView);
    View::setFrame(back, QRectF(0, 0, 320, kSearchStripHeight));
    View::setBackgroundColor(back, Color::rgb(38, 38, 38));
    back->setAutoFillBackground(true);
    back->lower();
    back->show();
    m_topView->show();

    // This cover lies over the list below the strip while the shopper types; a tap on it ends
    // editing and hides it.
    m_searchModel = new Control(this);
    View::setFrame(m_searchModel, QRectF(0, kSearchStripHeight, 320, 400));
    m_searchModel->addTarget(
        this, ControlEvent::TouchUpInside,
        [this](Control *, const TouchEvent &) { resignSearchFirstResponder(); });
    m_searchModel->hide();

    m_searchBar = new SearchBar(this);
    View::setFrame(m_searchBar, QRectF(0, 0, 320, kSearchStripHeight));
    // The bar's own background is taken away: the dark strip shows through.
    QPixmap clear(1, 1);
    clear.fill(Qt::transparent);
    m_searchBar->setBackgroundImage(clear);
    m_searchBar->setBarStyle(SearchBar::Style::BlackTranslucent);
    m_searchBar->setPlaceholder(QStringLiteral("请输入关键词"));
    m_searchBar->setDelegate(this);
    // The cancel button serves as the search button: ResetSearchButton retitles it, and
    // searchBarCancelButtonClicked searches instead of cancelling.
    m_searchBar->setShowsCancelButton(true);
    ResetSearchButton(m_searchBar);
    m_searchBar->show();
}

void LanQiForeActivityViewController::ResetSearchButton(SearchBar *searchBar) {
    Button *button = searchBar->cancelButton();
    // The button is enabled and restyled again each time editing starts
    // (searchBarTextDidBeginEditing).
    button->setEnabled(true);
    button->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("btn_search_normal.png")),
                               ControlState::Normal);
    button->setBackgroundImage(Extend::noCacheImageNamed(QStringLiteral("btn_search_selected.png")),
                               ControlState::Highlighted);
    button->setTitle(QStringLiteral("搜索"));
    // The light button pictures need a dark title to be read.
    button->setTitleColor(Color::rgb(51, 51, 51));
    button->setTitleColor(Color::rgb(51, 51, 51), ControlState::Highlighted);
}

void LanQiForeActivityViewController::resignSearchFirstResponder() {
    if (m_searchBar) m_searchBar->resignFirstResponder();
    if (m_searchModel) m_searchModel->hide();
}

void LanQiForeActivityViewController::searchBarTextDidBeginEditing(SearchBar *searchBar) {
    ResetSearchButton(searchBar);
    m_searchModel->show();
    // raise() keeps the cover above the table, which was created earlier.
    m_searchModel->raise();
}

void LanQiForeActivityViewController::searchBarCancelButtonClicked(SearchBar *searchBar) {
    searchFor(searchBar->text());
}

void LanQiForeActivityViewController::searchBarSearchButtonClicked(SearchBar *searchBar) {
    Analytics::current().event(QStringLiteral("ForeActivity_search"));
    searchFor(searchBar->text());
}

void LanQiForeActivityViewController::searchFor(const QString &text) {
    // The keyboard's key and the button refuse an empty keyword alike.
    const QString keyword = text.trimmed();
    if (keyword.isEmpty()) {
        showAlert(QStringLiteral("请输入搜索关键词."));
        return;
    }
    // The keyword opens a new screen of this kind rather than reloading this one.
    Go2PageUtility::go2ForeActivityViewController(this, keyword);
}

// ---- Sale reminders

void LanQiForeActivityViewController::remindUserSubscribe(int row) {
    Analytics::current().event(QStringLiteral("ForeActivity_remind"));
    if (row < 0 || row >= m_rows.size()) return;
    // A signed-in shopper subscribes at once. Otherwise the alert carries the row in its tag, and
    // its second button (index 1) leads to the login.
    if (YKUserInfoUtility::isUserLogin()) {
        subscribe(m_rows.at(row).product_id());
        return;
    }
    auto *alert =
        new AlertView(kAlertTitle, QStringLiteral("你还没有登录,请登录后设置开售提醒功能."), this,
                      QStringLiteral("取消"), {QStringLiteral("登录")});
    alert->setTag(row);
    alert->show();
}

void LanQiForeActivityViewController::subscribe(const QString &productId) {
    startLoading();
    // The loading sign stays until the answer or an error stops it.
    requestFor(m_action_subscribe, this)->startSubscribeActionWithProductID(productId);
}

void LanQiForeActivityViewController::onSubscribeActionSuccessWithData(
    const LQ_CommonResultData &data) {
    stopLoading();
    // A reminder set without words needs no alert; any other answer says what it is.
    if (data.retResult() == QLatin1String("1") && data.retMessage().trimmed().isEmpty()) return;
    auto *alert = new AlertView(kAlertTitle, ScreenRequests::failureWords(data.retMessage()), this,
                                QStringLiteral("确定"));
    // need_mobile marks an answer that wants a bound phone; any other answer only informs.
    alert->setTag(data.retResult() == QLatin1String("need_mobile") ? kNeedMobileAlertTag
                                                                   : kSubscribedAlertTag);
    alert->show();
}

void LanQiForeActivityViewController::alertViewDidDismissWithButtonIndex(AlertView *alert,
                                                                         int buttonIndex) {
    // The fixed tags are checked first, so a tag is read as a row number only when it matches none
    // of them.
    const int tag = alert->tag();
    if (tag == kNoResultAlertTag) {
        // The no-result alert leaves the screen, which has nothing to list.
        goBack();
    } else if (tag == kNeedMobileAlertTag) {
        // The shopper binds a phone for the reminders there.
        if (NavigationController *nav = navigationController())
            nav->pushViewController(
                ScreenRegistry::make(QStringLiteral("LanQi_SubscribeSetViewController")), true);
    } else if (tag == kSubscribedAlertTag) {
        return;
    } else if (tag >= 0 && tag < m_rows.size() && buttonIndex == 1) {
        // After the login the reminder is subscribed, while its request (and so this screen) lives.
        requestFor(m_action_subscribe, this);
        // After the login, the callback gets the product id passed here and subscribes to it.
        Go2PageUtility::showloginViewController(
            m_action_subscribe,
            [this](const QVariant &productId) { subscribe(productId.toString()); },
            m_rows.at(tag).product_id(), 0);
    }
}
