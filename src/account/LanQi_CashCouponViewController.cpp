/*
 * Cash-coupon list screen with four status tabs. The controller owns a tab bar and a horizontal
 * pager of LQCashCouponView pages, each a grouped table with one coupon per section. A single
 * CashCouponList, m_list, collects the current tab's coupons: each answer appends rows, updates
 * the page numbers and copies the list into the page on screen. Scrolling a table near its end
 * asks the controller, as the page's delegate, for the next page. Changing tab by tap or swipe
 * cancels the running request, clears the list and asks for page 1 again. A cell's use button
 * posts a notification carrying its section, which the controller observes in order to navigate.
 */
#include "account/LanQi_CashCouponViewController.h"

#include "account/ListPaging.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/TabPager.h"
#include "views/ShownValues.h"

// The notification name is shared by the cells that post it and the controller that observes it.
const QString LanQi_CashCouponCell::kUseNotification = QStringLiteral("kAllCashCouponPushUseNotitfication");

namespace {

const QString kCashCouponCellIdentifier = QStringLiteral("LanQi_CashCouponCell");

Label *makeLabelCashCoupon(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Left);
    return label;
}

// Status text, date format and which date a tab's rows show.
struct TabTexts {
    const char *status;
    const char *dateFormat;
};
// Indexed by tab status 0–3, in the same order as statusValues and tabTitles; %1 takes the
// formatted date.
const TabTexts kTabTexts[] = {{"状态: 未使用", "过期时间:%1"},
                              {"状态: 已使用", "使用时间:%1"},
                              {"状态: 已过期", "过期时间:%1"},
                              {"状态: 未激活", "激活时间:%1"}};

// Status 1 shows the used time and status 3 the activation time; statuses 0 and 2, and any other
// value, show the expiry time.
QString dateOf(const LQ_CouponItemData &coupon, int status) {
    switch (status) {
    case 1: return coupon.userd_time();
    case 3: return coupon.enable_time();
    default: return coupon.expire_time();
    }
}

}  // namespace

// ---- LanQi_CashCouponCell

LanQi_CashCouponCell::LanQi_CashCouponCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    QWidget *content = contentView();
    m_couponTitleLabel = makeLabelCashCoupon(content, QRectF(12, 10, 210, 20), Fonts::boldSystem(15), Color::black());
    m_couponCodeLabel = makeLabelCashCoupon(content, QRectF(12, 33, 210, 16), Fonts::system(12), Color::rgb(110, 110, 110));
    m_couponStatusLabel = makeLabelCashCoupon(content, QRectF(12, 51, 150, 16), Fonts::system(12), Color::rgb(110, 110, 110));
    m_couponExpiredTimeLabel = makeLabelCashCoupon(content, QRectF(12, 68, 200, 16), Fonts::system(12), Color::rgb(191, 191, 191));
    m_expiredImageView = new ImageView(Bundle::imageNamed(QStringLiteral("cashcoupon_expiring")), content);
    m_expiredImageView->setObjectName(QStringLiteral("expiredImageView"));
    View::setFrame(m_expiredImageView, QRectF(250, 10, 36, 16));
    m_couponUseButton = new Button(Button::Type::Custom, content);
    m_couponUseButton->setObjectName(QStringLiteral("couponUseButton"));
    View::setFrame(m_couponUseButton, QRectF(222, 48, 66, 28));
    m_couponUseButton->setTitle(QStringLiteral("去使用"));
    m_couponUseButton->titleLabel()->setFont(Fonts::boldSystem(13));
    m_couponUseButton->setTitleColor(Color::rgb(80, 80, 80));
    m_couponUseButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { useButtonEvent(); });
}

void LanQi_CashCouponCell::useButtonEvent() {
    // The tag is the section index set in cellForRowAtIndexPath, so the observer can find the
    // coupon in m_list.
    NotificationCenter::defaultCenter().post(kUseNotification, QVariant(View::tag(this)));
}

// ---- LQCashCouponView

LQCashCouponView::LQCashCouponView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("cashCouponTableView"));
    View::setFrame(m_table, QRectF(0, 10, frame.width(), frame.height()));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::rgb(238, 238, 238));
    m_table->setBackgroundView(nullptr);
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
}

QWidget *LQCashCouponView::tableFootView() { return ListPaging::loadingFooter(m_tableFootView); }

// Cells are reused by identifier; the background, button image and selection style are set only
// when a cell is created.
TableViewCell *LQCashCouponView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LanQi_CashCouponCell *>(table->dequeueReusableCell(kCashCouponCellIdentifier));
    if (!cell) {
        cell = new LanQi_CashCouponCell(kCashCouponCellIdentifier);
        cell->setBackgroundColor(Color::whiteColor());
        cell->couponUseButton()->setBackgroundImage(
            stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreySmall")), 16, 0));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    // The tag is set before the range check, so even an out-of-range cell carries its section.
    // Such a cell is returned with whatever texts it had before.
    View::setTag(cell, indexPath.section);
    if (indexPath.section < 0 || indexPath.section >= m_list.coupons.size()) return cell;
    const LQ_CouponItemData &coupon = m_list.coupons.at(indexPath.section);
    cell->couponTitleLabel()->setText(coupon.desc());
    cell->couponCodeLabel()->setText(QStringLiteral("号码:%1").arg(coupon.cardno()));
    // The expiry time is read as an integer, so a non-numeric value is passed as 0.
    const bool expiring = LQHelper::nowDateTimeIntervalDifference(coupon.expire_time().toLongLong());
    cell->expiredImageView()->setVisible(expiring);
    cell->couponExpiredTimeLabel()->setTextColor(expiring ? Color::rgb(238, 35, 102) : Color::rgb(191, 191, 191));
    // m_status is clamped so that the kTabTexts index stays within 0–3.
    const int status = qBound(0, m_status, 3);
    cell->couponStatusLabel()->setText(QString::fromUtf8(kTabTexts[status].status));
    // A date not given (blank or "0") draws no date line at all rather than the first of 1970.
    const std::optional<qint64> when = ShownValues::seconds(dateOf(coupon, status));
    cell->couponExpiredTimeLabel()->setText(
        when ? QString::fromUtf8(kTabTexts[status].dateFormat)
                   .arg(LQHelper::formatDateWithTimeInterval(double(*when), QStringLiteral("yyyy.MM.dd")))
             : QString());
    // Only the unused tab offers the use button.
    cell->couponUseButton()->setVisible(status == 0);
    return cell;
}

void LQCashCouponView::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
}

void LQCashCouponView::scrollViewDidScroll(ScrollView *scrollView) {
    if (scrollView != m_table) return;
    // pageToAsk returns 0 when no new page is due. Otherwise the page number is stored and the
    // page is marked as past its first request, so the answer takes the following-page path.
    const int page =
        ListPaging::pageToAsk(m_table, kRowHeight, m_currentRowIndex, m_list.currentPage, m_list.totalGoodsPages,
                              m_requesting);
    if (page == 0) return;
    m_list.currentPage = page;
    m_ifFirstRequest = false;
    // With no delegate left the request is dropped, although the page number has already been
    // advanced.
    if (LQCashCouponViewDelegate *delegate = m_delegate.get()) delegate->requestCouponListAction(m_list.currentPage);
}

// ---- LanQi_CashCouponViewController

LanQi_CashCouponViewController::LanQi_CashCouponViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_CashCouponViewController"));
}

LanQi_CashCouponViewController::~LanQi_CashCouponViewController() {
    // The observer is removed before anything else, so no notification reaches the destroyed
    // controller; a running request is then cancelled.
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelCouponListAction();
    // Pages the scroller set aside are held by nobody else.
    if (m_contentScrollView)
        while (QWidget *page = m_contentScrollView->dequeueReusablePage()) delete page;
}

// Request status strings, indexed by m_cashStatus in the same order as the tab titles.
const QStringList &LanQi_CashCouponViewController::statusValues() {
    static const QStringList values = {QStringLiteral("activated"), QStringLiteral("used"), QStringLiteral("expired"),
                                       QStringLiteral("unactivated")};
    return values;
}

const QStringList &LanQi_CashCouponViewController::tabTitles() {
    static const QStringList titles = {QStringLiteral("未使用"), QStringLiteral("已使用"), QStringLiteral("已过期"),
                                       QStringLiteral("未激活")};
    return titles;
}

void LanQi_CashCouponViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我的现金券"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    // Every load starts on tab 0 with an empty list at page 1.
    m_cashStatus = 0;
    m_list = CashCouponList{};
    m_list.currentPage = 1;

    m_marketTopBarView = new LQMarketTopBarView(QRectF(0, 0, 320, 42), this);
    m_marketTopBarView->setObjectName(QStringLiteral("marketTopBarView"));
    m_marketTopBarView->setPageItemsNumber(4);
    m_marketTopBarView->setDelegate(this);
    m_marketTopBarView->setViewDate(tabTitles());
    // The pager sits under the 42-point tab bar; with a screen height of 568 it is 414 tall.
    m_contentScrollView = TabPager::makePager(QRectF(0, 42, 320, VedUrEroVuzoziva::screenHeight() - 154), this, this,
                                              this, m_pageNumber);

    sendCouponListAction();
    // The first request is sent before the observer is added; the lambda passes on the cell's
    // section index.
    NotificationCenter::defaultCenter().addObserver(this, LanQi_CashCouponCell::kUseNotification,
                                                    [this](const Notification &n) { pushCashCouponUseView(n.object); });
}

void LanQi_CashCouponViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("我的现金券"));
}

void LanQi_CashCouponViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("我的现金券"));
    stopLoading();
    // Leaving the screen stops loading and cancels any running request.
    cancelCouponListAction();
}

void LanQi_CashCouponViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

LQCashCouponView *LanQi_CashCouponViewController::pageView(int index) const {
    if (!m_contentScrollView) return nullptr;
    // Null when the pager is missing, the index has no page, or the page is not an
    // LQCashCouponView.
    return qobject_cast<LQCashCouponView *>(m_contentScrollView->pageViews().value(index).data());
}

QWidget *LanQi_CashCouponViewController::scrollView(LQUIScrollView *scroller, int pageIndex) {
    // A reused page keeps its table hidden until its data arrives; the success handler shows it.
    // Only a new page needs the delegate set.
    auto *page = qobject_cast<LQCashCouponView *>(scroller->dequeueReusablePage());
    if (page) {
        page->cashCouponTableView()->hide();
    } else {
        page = new LQCashCouponView(QRectF(0, 0, 320, scroller->height()));
        page->setDelegate(this);
    }
    page->setObjectName(QStringLiteral("cashCouponView%1").arg(pageIndex));
    View::setTag(page, pageIndex);
    return page;
}

void LanQi_CashCouponViewController::sendCouponListAction() {
    // requestFor makes or reuses the action. The request carries the tab's status string, the
    // current page number and the rows per page.
    ScreenRequests::requestFor(m_couponListAction, this);
    startLoading();
    if (LQCashCouponView *page = pageView(m_currentPageIndex)) page->setRequeseType(true);
    m_couponListAction->startCouponListActionWithStatus(statusValues().value(m_cashStatus),
                                                        QString::number(m_list.currentPage),
                                                        QString::number(ListPaging::kRowsPerPage));
}

void LanQi_CashCouponViewController::cancelCouponListAction() {
    // Does nothing, not even stop loading, when no request is running.
    if (!m_couponListAction || !m_couponListAction->isRequesting()) return;
    ScreenRequests::cancelRequest(m_couponListAction.data());
    stopLoading();
}

void LanQi_CashCouponViewController::onCouponListActionSuccessWithData(const LQ_CouponData &data) {
    stopLoading();
    // Rows are appended, so m_list holds every page received so far for the tab; page numbers come
    // from the answer. For example, pageCount "3" and pageNumber "2" puts the loading footer on
    // the table.
    m_list.coupons << data.rows();
    m_list.totalGoodsPages = data.pageCount().toInt();
    m_list.currentPage = data.pageNumber().toInt();
    LQCashCouponView *page = pageView(m_currentPageIndex);
    if (!page) return;
    TableView *table = page->cashCouponTableView();
    page->setRequeseType(false);
    table->show();
    page->setCashCouponsStatus(m_cashStatus);
    // On the last page the loading footer is replaced by an empty footer of zero height.
    if (m_list.currentPage == m_list.totalGoodsPages) {
        auto *none = new QWidget;
        none->resize(320, 0);
        table->setTableFooterView(none);
    } else if (m_list.currentPage < m_list.totalGoodsPages) {
        table->setTableFooterView(page->tableFootView());
    }
    const bool first = page->ifFirstRequest();
    page->setCashCouponListArray(m_list);
    if (first) {
        table->reloadData();
        const bool none = m_list.coupons.isEmpty();
        table->setTableFooterView(none ? ListPaging::emptyNote(QStringLiteral("您没有现金券！")) : nullptr);
    } else {
        // A following page shows at once: waiting for the next reload at the table's end
        // would hide the last page for good, since no reload comes after it.
        table->reloadData();
    }
}

void LanQi_CashCouponViewController::onRequestError(const Error &error) {
    stopLoading();
    // A failed following page is asked again: its number steps back and the page may scroll
    // to its trigger row once more.
    if (LQCashCouponView *page = pageView(m_currentPageIndex)) {
        page->setRequeseType(false);
        if (!page->ifFirstRequest() && m_list.currentPage > 1) {
            const int failed = m_list.currentPage;
            m_list.currentPage = failed - 1;
            CashCouponList pageList = page->cashCouponsArray();
            pageList.currentPage = m_list.currentPage;
            page->setCashCouponListArray(pageList);
            // If page 3 fails, currentPage goes back to 2 and the row index is capped at
            // (3−2)·20+1 = 21.
            page->setCurrentRowIndex(qMin(page->currentRowIndex(), (failed - 2) * 20 + 1));
        }
    }
    ScreenRequests::showAlert(error.description);
}

void LanQi_CashCouponViewController::requestCouponListAction(int pageNumber) {
    m_list.currentPage = pageNumber;
    sendCouponListAction();
}

void LanQi_CashCouponViewController::reloadCashCouponView(int index) {
    // No answer of the tab left may land in this one.
    cancelCouponListAction();
    // The previous tab's page is found through m_cashStatus before it changes, and its requesting
    // flag is cleared.
    if (LQCashCouponView *old = pageView(m_cashStatus)) old->setRequeseType(false);
    m_cashStatus = qBound(0, index, 3);
    if (LQCashCouponView *page = pageView(m_cashStatus)) {
        // Resetting the scroll, the first-request flag and the row index means the next answer
        // takes the first-load path on a hidden table.
        page->cashCouponTableView()->setContentOffset(QPointF(0, 0), false);
        page->setIfFirstRequest(true);
        page->cashCouponTableView()->hide();
        page->setCurrentRowIndex(0);
    }
    m_list.coupons.clear();
    m_list.currentPage = 1;
    sendCouponListAction();
}

void LanQi_CashCouponViewController::changeCatagoryEvent(int index) {
    // The pager jumps without animation to index × width; tab 2 at a width of 320 is x 640.
    m_contentScrollView->setContentOffset(QPointF(index * m_contentScrollView->width(), 0), false);
    reloadCashCouponView(index);
}

void LanQi_CashCouponViewController::scrollViewWillBeginDragging(ScrollView *scroller) {
    // Records which page was showing when the drag began.
    if (scroller == m_contentScrollView) m_swipe.begin(m_currentPageIndex);
}

void LanQi_CashCouponViewController::scrollViewDidEndDragging(ScrollView *scroller, bool willDecelerate) {
    // A release that leaves nothing to decelerate stops the scroller at once.
    if (!willDecelerate) scrollViewDidEndDecelerating(scroller);
}

void LanQi_CashCouponViewController::scrollViewDidEndDecelerating(ScrollView *scroller) {
    if (scroller != m_contentScrollView) return;
    // A negative result means the swipe ended on the same page, so nothing is reloaded.
    const int tab = m_swipe.ended(m_currentPageIndex);
    if (tab >= 0) reloadCashCouponView(tab);
}

void LanQi_CashCouponViewController::scrollViewDidScroll(ScrollView *scroller) {
    if (scroller == m_contentScrollView)
        TabPager::followScroll(m_contentScrollView, m_marketTopBarView, m_currentPageIndex, m_pageNumber,
                               m_swipe.running);
}

void LanQi_CashCouponViewController::pushCashCouponUseView(const QVariant &index) {
    bool ok = false;
    const int at = index.toInt(&ok);
    // An index that is not a number, or lies outside the list, is ignored.
    if (!ok || at < 0 || at >= m_list.coupons.size()) return;
    const QString scope = m_list.coupons.at(at).scope_id();
    // A scope of "0" goes to view controller 0; any other scope opens the search list for it, with
    // 2 as the third argument.
    if (scope == QLatin1String("0"))
        Go2PageUtility::go2ViewControllerByIndex(0);
    else
        Go2PageUtility::go2SearchListViewController(this, scope, 2);
}
