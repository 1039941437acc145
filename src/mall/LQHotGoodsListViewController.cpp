/*
 * A ranked list of hot-selling products. It is either the shop-wide recent list (m_controllerType
 * not zero) or the list for the class in m_classData. The first page is asked for on load, and
 * later pages are asked for ahead of time while the user drags, up to kCap rows. Each answer is
 * appended, and m_ranks keeps each row's place in the shop's own listing. Cells show a rank badge,
 * the name, the price and a picture that depends on the user's picture setting. A tap posts the
 * product id as a detail notification.
 */
#include "mall/LQHotGoodsListViewController.h"

#include <QFontMetricsF>

#include "api/AnswerChecks.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "views/Labels.h"
#include "views/ScreenRequests.h"

namespace {
// Row cap: once 100 rows are held, no loading footer is shown and no further page is asked for.
constexpr int kCap = 100;
// Used only to turn the scroll offset into a row index during read-ahead.
constexpr qreal kRowHeight = 90;

// Pictures load unless a user record exists and turns them off. With no utility or no record, they
// are allowed.
bool picturesAllowed() {
    auto utility = YKUserInfoUtility::shareData();
    YKUserDataInfo *record = utility ? utility->m_userDataInfo() : nullptr;
    return !record || record->isOpenPic();
}
}  // namespace

LQHotGoodsListViewController::LQHotGoodsListViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("LQHotGoodsListViewController"));
}

LQHotGoodsListViewController::~LQHotGoodsListViewController() {
    ScreenRequests::cancelRequest(m_mallHotProductsAction.data());
    ScreenRequests::cancelRequest(m_mallProductListAction.data());
}

qreal LQHotGoodsListViewController::rankFontSize(const QString &number) {
    // Measured once per text: a list shows the same hundred numbers again and again.
    static QHash<QString, qreal> sizes;
    if (const auto it = sizes.constFind(number); it != sizes.cend()) return *it;
    const QFontMetricsF metrics(Fonts::system(18));
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, 25, 10000), Qt::TextWrapAnywhere, number);
    // The number is wrapped in a box 25 wide at 18 points. If it needs more than 22 in height, 14
    // points is used instead, and the result is cached for that text.
    return sizes[number] = needed.height() > 22 ? 14 : 18;
}

void LQHotGoodsListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::barButtonItemWithImage(
        Bundle::imageNamed(QStringLiteral("NavButtonBack")), this, [this] { backsNextControllerEvent(); }));
    // Paging state is reset, so a view that loads again starts at page 1.
    m_tableArray.clear();
    m_ranks.clear();
    m_shopRows = 0;
    m_currentPage = 1;
    m_ifFirstRequest = true;
    m_currentRowIndex = 0;

    m_goodListTableView = new TableView(TableView::Style::Plain, view());
    m_goodListTableView->setObjectName(QStringLiteral("goodListTableView"));
    // Sized from the height a screen has when it loads on the phone (the window less its status
    // bar), not from our view's, which is not laid out yet at this point.
    const qreal loadedHeight = DeviceInfo::current().screenSize.height() - Window::StatusBarHeight;
    // The width is fixed at 320, and the height is 100 less than the loaded height.
    View::setFrame(m_goodListTableView, QRectF(0, 0, 320, loadedHeight - 100));
    m_goodListTableView->setBackgroundColor(Color::whiteColor());
    m_goodListTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_goodListTableView->setDataSource(this);
    m_goodListTableView->setDelegate(this);
    m_goodListTableView->show();
    openSwipeRightRecognizer();

    // A non-zero type asks for the shop-wide hot list. Zero asks for the product list filtered by
    // the class, titled with the class name.
    if (m_controllerType != 0) {
        setTitle(QStringLiteral("最近热销榜"));
        sendMallHotProductsAction();
    } else {
        setTitle(m_classData.name() + QStringLiteral("热销榜"));
        sendMallProductListAction();
    }
}

void LQHotGoodsListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, true);
}

void LQHotGoodsListViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// ---- Requests

void LQHotGoodsListViewController::send() {
    if (m_controllerType != 0)
        sendMallHotProductsAction();
    else
        sendMallProductListAction();
}

void LQHotGoodsListViewController::sendMallHotProductsAction() {
    RizidUrivHotProductsAction *action = ScreenRequests::requestFor(m_mallHotProductsAction, this);
    // Marks a request in flight. While it is set, scrolling does not reload the table. An answer
    // or an error clears it.
    m_requeseType = true;
    action->startMallHotProductsAction(m_currentPage);
}

void LQHotGoodsListViewController::sendMallProductListAction() {
    m_requeseType = true;
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_mallProductListAction, this);
    // An empty filter value is sent as absent, not as an empty string.
    auto text = [](const QString &value) { return value.isEmpty() ? std::nullopt : std::optional<QString>(value); };
    // The page size of 20 matches the d / 20 paging in scrollViewDidScroll.
    action->startMallProductListActionWithSearchKeyPrice(std::nullopt, text(m_classData.sort()),
                                                         QString::number(m_currentPage), QStringLiteral("20"),
                                                         text(m_classData.brand_id()), text(m_classData.category_id()),
                                                         text(m_classData.function_id()), std::nullopt);
}

void LQHotGoodsListViewController::onMallHotProductsActionSuccessWithData(const LQ_MallProductListData &data) {
    addTableViewDataArray(data, true);
}

void LQHotGoodsListViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    addTableViewDataArray(LQ_MallProductListData(data), false);
}

bool LQHotGoodsListViewController::atEnd() const {
    const qreal end = m_goodListTableView->contentSize().height() - m_goodListTableView->height();
    return m_goodListTableView->contentOffset().y() >= end;
}

void LQHotGoodsListViewController::addTableViewDataArray(const LQ_MallProductListData &data, bool kindOne) {
    m_requeseType = false;
    // A row the answer's check left out keeps its rank: the rows after it are ranked as the shop
    // lists them.
    const AnswerChecks::AnswerPlaces places = AnswerChecks::answerPlaces(data.m_Dictionary(), "rows");
    // Example: with m_shopRows 20, kept places {0, 1, 3} and given 4, the ranks appended are 21,
    // 22 and 24, and m_shopRows becomes 24.
    for (int place : places.kept) m_ranks.append(m_shopRows + place + 1);
    m_shopRows += places.given;
    m_tableArray << data.rows();
    m_totalGoodsPages = TextNumbers::intValue(data.pageCount());
    // The hot list reports its page as pageIndex, and the product list as pageNumber.
    m_currentPage = TextNumbers::intValue(kindOne ? data.pageIndex() : data.pageNumber());
    // The page that arrived is kept, so an error can return the counter to it.
    m_pageBeforeRequest = m_currentPage;
    // On the last page the footer goes. With pages left, a loading footer shows unless the cap is
    // reached. A page count past the total leaves the footer as it was.
    if (m_currentPage == m_totalGoodsPages) {
        m_goodListTableView->setTableFooterView(nullptr);
    } else if (m_currentPage < m_totalGoodsPages) {
        if (m_tableArray.size() == kCap)
            m_goodListTableView->setTableFooterView(nullptr);
        else
            m_goodListTableView->setTableFooterView(createTableFootView());
    }
    // The first answer always reloads and shows the empty-list footer if nothing came. A later
    // answer reloads only when the list is scrolled to its end.
    if (m_ifFirstRequest) {
        if (m_tableArray.isEmpty()) m_goodListTableView->setTableFooterView(createNoGoodsTableFootView());
        m_goodListTableView->reloadData();
    } else if (atEnd()) {
        m_goodListTableView->reloadData();
    }
}

void LQHotGoodsListViewController::onRequestError(const Error &error) {
    stopLoading();
    // The failed page may be asked again: the counter goes back to the last page that arrived.
    m_requeseType = false;
    // The counter goes back, so the read-ahead check m_currentPage < next can pass again for the
    // failed page.
    m_currentPage = m_pageBeforeRequest;
    ScreenRequests::showAlert(error.description);
}

QWidget *LQHotGoodsListViewController::createTableFootView() {
    // The loading footer is reused while it is still the table's footer; otherwise a new one is
    // built.
    if (m_tableFootView && m_tableFootView == m_goodListTableView->tableFooterView()) return m_tableFootView;
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("loadingFoot"));
    View::setFrame(foot, QRectF(0, 0, 320, 44));
    auto *spinner = new ActivityIndicatorView(2, foot);
    View::setFrame(spinner, QRectF(15, 15, 20, 20));
    spinner->startAnimating();
    auto *label = new Label(foot);
    View::setFrame(label, QRectF(120, 12, 100, 20));
    label->setFont(Fonts::system(15));
    label->setText(QStringLiteral("正在加载..."));
    m_tableFootView = foot;
    return foot;
}

QWidget *LQHotGoodsListViewController::createNoGoodsTableFootView() {
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("noGoodsFoot"));
    View::setFrame(foot, QRectF(0, 0, 320, 100));
    auto *label = new Label(foot);
    View::setFrame(label, QRectF(35, 60, 250, 20));
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    label->setTextColor(Color::rgb(136, 136, 136));
    label->setTextAlignment(TextAlignment::Center);
    label->setText(QStringLiteral("没有最热的商品！"));
    return foot;
}

// ---- Read-ahead

void LQHotGoodsListViewController::scrollViewDidScroll(ScrollView *scrollView) {
    // Only the user's own drags on this table count.
    if (scrollView != m_goodListTableView || !m_goodListTableView->isDragging()) return;
    // At the end, with no request in flight and either pages left or the page at 4 or less, the
    // table reloads.
    if (atEnd() && !m_requeseType && (m_currentPage < m_totalGoodsPages || m_currentPage <= 4))
        m_goodListTableView->reloadData();
    // Example: offset 450 gives d = 5. If that is past the last row index seen, next = 5 / 20 + 2
    // = 2 and 5 % 20 = 5 ≥ 2, so page 2 is asked for when the total allows it, fewer than 100 rows
    // are held and the current page is 1.
    const int d = int(m_goodListTableView->contentOffset().y() / kRowHeight);
    // The row index seen only grows, so scrolling back up never asks for a page.
    if (d <= m_currentRowIndex) return;
    m_currentRowIndex = d;
    const int next = d / 20 + 2;
    if (d % 20 >= 2 && next <= m_totalGoodsPages && m_tableArray.size() <= kCap - 1 && m_currentPage < next) {
        // Saved so that onRequestError can put the counter back.
        m_pageBeforeRequest = m_currentPage;
        m_currentPage = next;
        m_ifFirstRequest = false;
        send();
    }
}

// ---- Rows

TableViewCell *LQHotGoodsListViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) {
    const QString identifier = QStringLiteral("hotGoodCellIdentifier");
    auto *cell = static_cast<LQHotGoodTableCell *>(tableView->dequeueReusableCell(identifier));
    if (!cell) cell = new LQHotGoodTableCell(TableViewCell::Style::Subtitle, identifier);
    // A row without a kept rank falls back to row + 1.
    fillCell(cell, m_tableArray.value(indexPath.row), indexPath.row, m_ranks.value(indexPath.row, indexPath.row + 1),
             this);
    return cell;
}

void LQHotGoodsListViewController::fillCell(LQHotGoodTableCell *cell, const LQ_MallProductItemData &product, int row,
                                            LQTouchImageViewDelegate *delegate) {
    // With no rank given, the rank is row + 1.
    fillCell(cell, product, row, row + 1, delegate);
}

void LQHotGoodsListViewController::fillCell(LQHotGoodTableCell *cell, const LQ_MallProductItemData &product, int row,
                                            int rank, LQTouchImageViewDelegate *delegate) {
    // The two badges are read from the bundle once.
    static const QPixmap topBadge = Bundle::imageNamed(QStringLiteral("Rectangle"));
    static const QPixmap laterBadge = Bundle::imageNamed(QStringLiteral("Rectangle_more"));
    // The top three get the first badge and white digits; all later ranks get the other badge and
    // the pink text colour.
    const bool top = rank <= 3;
    cell->numberImageView()->setImage(top ? topBadge : laterBadge);
    cell->numberLabel()->setTextColor(top ? Color::whiteColor() : Color::rgb(234, 29, 93));
    const QString number = QString::number(rank);
    cell->numberLabel()->setFont(Fonts::system(rankFontSize(number)));
    cell->numberLabel()->setNumberOfLines(0);
    cell->numberLabel()->setText(number);
    cell->titleLabel()->setText(product.product_name());
    cell->priceLabel()->setText(MallModuleViews::priceText(product.sale_price()));
    LQTouchImageView *image = cell->contentImageView();
    // The tag carries the row, so imageViewStoppedTracking can find the product.
    View::setTag(image, row);
    image->setDelegate(delegate);
    if (picturesAllowed()) {
        LQNetworking::setImageWithURLString(image, product.img(), LQImageAnimation::fade(0.6));
        image->setDifClickType(1);
    } else {
        // With pictures off, only a cached picture is shown. The click type is 1 if the picture is
        // cached and 0 if not; a tap at 0 loads the picture instead of opening the product.
        image->setDifClickType(LQNetworking::isCacheWithURLString(product.img()) ? 1 : 0);
        LQNetworking::setCacheImageWithURLString(image, product.img(), QImage());
    }
}

void LQHotGoodsListViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    NotificationCenter::defaultCenter().post(QStringLiteral("kAllPushDetailNotitfication"),
                                             m_tableArray.value(indexPath.row).product_id());
}

void LQHotGoodsListViewController::imageViewStoppedTracking(LQTouchImageView *view) {
    // An out-of-range tag yields a default item.
    const LQ_MallProductItemData product = m_tableArray.value(View::tag(view));
    if (view->difClickType() == 1) {
        // A touch the list took away for its drag opens no product.
        if (view->touchWasTakenAway()) return;
        NotificationCenter::defaultCenter().post(QStringLiteral("kAllPushDetailNotitfication"), product.product_id());
        return;
    }
    // Guarded, so the callback does nothing if the view is gone. Once the picture has loaded, the
    // click type becomes 1, and the next tap opens the product.
    QPointer<LQTouchImageView> image(view);
    LQNetworking::setImageWithURLString(view, product.img(), QImage(), LQImageAnimation::fade(0.6),
                                        [image](const auto &, const auto &, const QImage &) {
                                            if (image) image->setDifClickType(1);
                                        },
                                        {});
}
