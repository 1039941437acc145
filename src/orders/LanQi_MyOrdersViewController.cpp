/*
 * Runs the my-orders screen: a five-tab strip over a horizontal pager whose pages are
 * LQUserOderView order lists, all fed by one paged order-list request. The selected tab maps to a
 * status code. A tab change, a state-change notice or a finished receipt confirmation clears the
 * shared m_orderListArray and asks again. Each answer is checked, appended and handed to the
 * current page's list view, which can ask for further pages through requestUserOderListAction. Row
 * actions from the lists arrive as notifications, which must come from this screen's own pager
 * before logistics, repayment or confirm receipt opens.
 */
#include "orders/LanQi_MyOrdersViewController.h"

#include <QJsonArray>

#include "api/AnswerChecks.h"
#include "api/AnswerWords.h"
#include "orders/OrderChecks.h"
#include "orders/OrderRoads.h"
#include "orders/OrderStatus.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/TabPager.h"

namespace {
const QString kMyOrdersPageName = QStringLiteral("我的订单");
const QString kMyOrdersStateChange = QStringLiteral("YK_ORDERSTATE_CHANGE");
const QString kLogisticsNotice = QStringLiteral("kAllOrderPushLogisticsNotitfication");
const QString kPayNotice = QStringLiteral("kAllOrderPushPayNotitfication");
const QString kConfirmNotice = QStringLiteral("kAllOrderPushComfireNotitfication");
// The pager starts directly below this strip and its height is subtracted from the pager's height.
constexpr qreal kStripHeight = 42;
}  // namespace

LanQi_MyOrdersViewController::LanQi_MyOrdersViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LanQi_MyOrdersViewController"));
}

LanQi_MyOrdersViewController::~LanQi_MyOrdersViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    ScreenRequests::cancelRequest(m_orderListAction.data());
    ScreenRequests::cancelRequest(m_payConfirmAction.data());
}

int LanQi_MyOrdersViewController::statusOfTab(int tab) {
    // Maps a tab to the status it requests: tab 3 asks for status 4, status 3 is never requested,
    // and any index outside 0–4 gives -1.
    static const int statuses[] = {0, 1, 2, 4, 5};
    return tab >= 0 && tab < 5 ? statuses[tab] : -1;
}

void LanQi_MyOrdersViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kMyOrdersPageName);
    QWidget *root = view();
    QPalette palette = root->palette();
    palette.setBrush(QPalette::Window, QBrush(Bundle::imageNamed(QStringLiteral("BrandBg"))));
    root->setPalette(palette);
    root->setAutoFillBackground(true);

    // True from the start of a drag until the pager settles; the start page is recorded only while
    // it is false.
    m_scrollStartStopType = false;
    m_orderStatus = 0;
    m_orderListArray = LQOrderList{};
    // Five titles give five pages, which must match setPageItemsNumber(5) and the five entries in
    // statusOfTab.
    m_classArray = {QStringLiteral("有效"), QStringLiteral("未付款"), QStringLiteral("已付款"),
                    QStringLiteral("交易完成"), QStringLiteral("无效")};

    m_marketTopBarView = new LQMarketTopBarView(QRectF(0, 0, 320, kStripHeight), root);
    m_marketTopBarView->setObjectName(QStringLiteral("marketTopBarView"));
    m_marketTopBarView->setPageItemsNumber(5);
    m_marketTopBarView->setViewType(1);
    m_marketTopBarView->setDelegate(this);
    m_marketTopBarView->show();
    m_marketTopBarView->setViewDate(m_classArray);

    // On a 568-point screen the pager is 568 − 20 − 44 − 48 − 42 = 414 high.
    const qreal height = VedUrEroVuzoziva::screenHeight() - 20 - 44 - 48 - kStripHeight;
    m_contentScrollView = new LQUIScrollView(QRectF(0, kStripHeight, 320, height), root);
    m_contentScrollView->setObjectName(QStringLiteral("contentScrollView"));
    m_contentScrollView->setDelegate(this);
    m_contentScrollView->setDataSource(this);
    m_contentScrollView->setPagingEnabled(true);
    m_contentScrollView->setScrollPageType(1);
    m_contentScrollView->setAlwaysBounceVertical(false);
    m_contentScrollView->setAlwaysBounceHorizontal(true);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    m_contentScrollView->setShowsVerticalScrollIndicator(false);
    m_contentScrollView->show();

    m_pageNumber = int(m_classArray.size());
    m_currentPageIndex = 0;
    m_contentScrollView->setPageNumber(m_pageNumber);
    m_contentScrollView->setCurrentPageIndex(m_currentPageIndex);
    m_contentScrollView->setScrollViewAttribute();
    m_contentScrollView->reloadData();

    // The first load uses status 0, the tab 0 list.
    sendOrderListAction();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, kMyOrdersStateChange, [this](const Notification &) { refreshOrderListEvent(); });
    center.addObserver(this, kLogisticsNotice, [this](const Notification &n) { pushOrderLogisticsView(n); });
    center.addObserver(this, kPayNotice, [this](const Notification &n) { pushOrderPayView(n); });
    center.addObserver(this, kConfirmNotice, [this](const Notification &n) { pushOrderComfireView(n); });
}

void LanQi_MyOrdersViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(kMyOrdersPageName);
    // Shows the tab bar again only if it is hidden, for example by the confirm-receipt screen.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar(); tabs && tabs->isTabBarHidden())
        tabs->hidesTabBar(false, true);
}

void LanQi_MyOrdersViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(kMyOrdersPageName);
}

LQUserOderView *LanQi_MyOrdersViewController::listView(int tab) const {
    // Gives nullptr when the pager is missing, the index is out of range or the page is not an
    // order list.
    if (!m_contentScrollView) return nullptr;
    const auto pages = m_contentScrollView->pageViews();
    return tab >= 0 && tab < pages.size() ? qobject_cast<LQUserOderView *>(pages.at(tab).data()) : nullptr;
}

// ---- Requests

void LanQi_MyOrdersViewController::sendOrderListAction() {
    LanqiOrderListAction *action = ScreenRequests::requestFor(m_orderListAction, this);
    startLoading();
    // Status 0 is sent as empty text; pages hold 20 orders and the page number comes from the
    // shared list.
    action->startOrderListActionWithStatus(m_orderStatus == 0 ? QString() : QString::number(m_orderStatus),
                                           QString::number(m_orderListArray.currentPage), QStringLiteral("20"));
}

void LanQi_MyOrdersViewController::sendPayConfirmAction(const QString &orderId) {
    LanqiOrderPayShowAction *action = ScreenRequests::requestFor(m_payConfirmAction, this);
    startLoading();
    // Kept for OrderRoads::pushRepay when the answer arrives.
    m_payShowOrderID = orderId;
    action->startOrderPayShowActionWithOrderID(orderId);
}

void LanQi_MyOrdersViewController::resetList(LQUserOderView *view, bool hideTable) {
    // A new load replaces the running one: its answer belongs to the old list.
    if (m_orderListAction && m_orderListAction->isRequesting()) {
        ScreenRequests::cancelRequest(m_orderListAction.data());
        stopLoading();
    }
    // A list scrolled back to the top and marked as a first request gets a full reload from the
    // next answer instead of keeping its offset.
    if (view) {
        view->orderTableView()->setContentOffset(QPointF(0, 0));
        view->setIfFirstRequest(true);
        // Hiding the table keeps the old tab's rows out of sight until the new answer arrives.
        if (hideTable) view->orderTableView()->hide();
        view->setCurrentRowIndex(0);
    }
    m_orderListArray = LQOrderList{};
}

void LanQi_MyOrdersViewController::reloadOrderListView(int tab) {
    // An invalid tab keeps the previous status.
    if (statusOfTab(tab) >= 0) m_orderStatus = statusOfTab(tab);
    resetList(listView(tab), true);
    sendOrderListAction();
}

bool LanQi_MyOrdersViewController::isUsable(const LQ_OrderListData &data) {
    // An empty page is a list with no rows; no list at all, or an order with a number the card
    // cannot mean (its total, number, date, a line's price or quantity), is an answer the list
    // cannot show.
    const QJsonValue rows = data.m_Dictionary().value(QLatin1String("rows"));
    // Also rejects an answer whose top-level numbers fail AnswerChecks.
    if (!rows.isArray() || !AnswerChecks::numbersSane(data.m_Dictionary())) return false;
    for (const QJsonValue &row : rows.toArray())
        if (!row.isObject() || !OrderChecks::isOrderSane(LQ_OrderItemData(row))) return false;
    return true;
}

void LanQi_MyOrdersViewController::onOrderListActionSuccessWithData(const LQ_OrderListData &data) {
    stopLoading();
    if (!isUsable(data)) {
        // The rows shown stay, and the next drag may ask for the page again.
        if (LQUserOderView *view = listView(m_currentPageIndex)) {
            // Clears the list's requesting flag so that another drag can ask again.
            view->setRequeseType(false);
            if (!m_orderListArray.orders.isEmpty()) view->orderTableView()->show();
        }
        onRequestError(LanqiRequestError::unusableAnswer());
        return;
    }
    // Pages accumulate: each answer's rows are appended to the rows already shown.
    m_orderListArray.orders.append(data.rows());
    m_orderListArray.totalGoodsPages = TextNumbers::intValue(data.pageCount());
    m_orderListArray.currentPage = TextNumbers::intValue(data.pageNumber());
    LQUserOderView *view = listView(m_currentPageIndex);
    if (!view) return;
    view->orderTableView()->show();
    view->setRequeseType(false);
    view->setOrderStatus(m_orderStatus);
    // On the last page a zero-height footer replaces the loading footer; before it, the loading
    // footer invites the next page; a page number above the total changes neither.
    if (m_orderListArray.currentPage == m_orderListArray.totalGoodsPages)
        view->orderTableView()->setTableFooterView([] {
            auto *none = new QWidget;
            View::setFrame(none, QRectF(0, 0, 320, 0));
            return none;
        }());
    else if (m_orderListArray.currentPage < m_orderListArray.totalGoodsPages)
        view->createTableLoadingFootView();
    // Read before setOrderListArray hands the list over.
    const bool first = view->ifFirstRequest();
    view->setOrderListArray(m_orderListArray);
    if (first)
        view->reloadOrderTableView(int(m_orderListArray.orders.size()));
    else
        // Every answer shows at once, also a last page that no later drag would reload.
        view->reloadKeepingOffset();
}

void LanQi_MyOrdersViewController::onPayShowActionSuccessWithData(const LQ_PaymentData &data) {
    stopLoading();
    if (!OrderRoads::pushRepay(this, data, m_payShowOrderID)) onRequestError(LanqiRequestError::unusableAnswer());
}

void LanQi_MyOrdersViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- Tabs and pager

void LanQi_MyOrdersViewController::changeCatagoryEvent(int index) {
    // Moves the pager to the tab's page, width × index, before loading that tab.
    m_contentScrollView->setContentOffset(QPointF(m_contentScrollView->width() * index, 0));
    reloadOrderListView(index);
}

QWidget *LanQi_MyOrdersViewController::scrollView(LQUIScrollView *scrollView, int pageIndex) {
    auto *page = qobject_cast<LQUserOderView *>(scrollView->dequeueReusablePage());
    if (page) {
        // A reused page hides its old rows until its own data arrives.
        page->orderTableView()->hide();
    } else {
        page = new LQUserOderView(QRectF(0, 0, 320, scrollView->height()));
        page->setDelegate(this);
    }
    // The page index is kept in the tag.
    View::setTag(page, pageIndex);
    return page;
}

void LanQi_MyOrdersViewController::scrollViewWillBeginDragging(ScrollView *) {
    // Only the first drag of a gesture sets the start page; drags during deceleration keep it.
    if (!m_scrollStartStopType) m_startPageNumber = m_currentPageIndex;
    m_scrollStartStopType = true;
}

void LanQi_MyOrdersViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (scrollView == m_contentScrollView)
        TabPager::followScroll(m_contentScrollView, m_marketTopBarView, m_currentPageIndex, m_pageNumber,
                               m_scrollStartStopType);
}

void LanQi_MyOrdersViewController::scrollViewDidEndDragging(ScrollView *, bool willDecelerate) {
    // A swipe let go exactly on a page does not decelerate: it has come to rest all the same.
    if (!willDecelerate) pagerSettled();
}

void LanQi_MyOrdersViewController::scrollViewDidEndDecelerating(ScrollView *) { pagerSettled(); }

void LanQi_MyOrdersViewController::pagerSettled() {
    // Both end callbacks may fire for one gesture; the flag lets only the first act.
    if (!m_scrollStartStopType) return;
    m_scrollStartStopType = false;
    // Settling back on the start page keeps its list without a new request.
    if (m_currentPageIndex != m_startPageNumber) reloadOrderListView(m_currentPageIndex);
}

// ---- List view callbacks

void LanQi_MyOrdersViewController::requestUserOderListAction(int page) {
    // The answer for this page is appended to the rows already held.
    m_orderListArray.currentPage = page;
    sendOrderListAction();
}

void LanQi_MyOrdersViewController::pushUserOderDetailView(const LQ_OrderItemData &order) {
    Analytics::current().event(QStringLiteral("order_goodsdetail"));
    const int code = OrderStatus::code(order);
    // Codes 5 and 6 only alert; every other order opens its detail with the first line's hash id,
    // or empty text if it has no lines.
    if (code == 5) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("您的订单已过期!"));
    } else if (code == 6) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("您的订单已退货!"));
    } else {
        const QList<LQ_OrderItemProductData> lines = order.item_details();
        Go2PageUtility::go2OrderDetailViewController(this, order.order_id(),
                                                     lines.isEmpty() ? QString() : lines.first().deal_hash_id());
    }
}

// ---- Notices

void LanQi_MyOrdersViewController::refreshOrderListEvent() {
    // Unlike a tab change, a refresh leaves the table visible while the request runs.
    resetList(listView(m_currentPageIndex), false);
    sendOrderListAction();
}

std::optional<LQ_OrderItemData> LanQi_MyOrdersViewController::noticedOrder(const Notification &notification) const {
    // Several my-orders screens may be alive: only the one owning the posting list acts.
    auto *poster = qobject_cast<LQUserOderView *>(
        notification.userInfo.value(LQUserOderView::kPosterKey).value<QObject *>());
    if (!poster || poster->parentWidget() != m_contentScrollView) return std::nullopt;
    bool ok = false;
    const int index = notification.object.toInt(&ok);
    // The index must fall within the orders held, since the rows shown may come from a list that
    // has since been cleared.
    if (!ok || index < 0 || index >= m_orderListArray.orders.size()) return std::nullopt;
    return m_orderListArray.orders.at(index);
}

void LanQi_MyOrdersViewController::pushOrderLogisticsView(const Notification &notification) {
    Analytics::current().event(QStringLiteral("order_logistics"));
    if (const auto order = noticedOrder(notification))
        Go2PageUtility::go2TransportInfoViewController(this, order->order_id());
}

void LanQi_MyOrdersViewController::pushOrderPayView(const Notification &notification) {
    Analytics::current().event(QStringLiteral("order_payfor"));
    if (const auto order = noticedOrder(notification)) sendPayConfirmAction(order->order_id());
}

void LanQi_MyOrdersViewController::pushOrderComfireView(const Notification &notification) {
    Analytics::current().event(QStringLiteral("order_confirmreicept"));
    if (const auto order = noticedOrder(notification))
        OrderRoads::pushConfirmReceipt(this, order->item_details(), [this] { confirmComplateEvent(); });
}

void LanQi_MyOrdersViewController::confirmComplateEvent() {
    resetList(listView(m_currentPageIndex), true);
    sendOrderListAction();
}
