#include "products/LanQiProductListViewController.h"

#include <QMutexLocker>
#include <QtMath>

#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/CartBadge.h"
#include "shell/CurHashidIndex.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/AddToCart.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"

namespace {
struct SortKey {
    const char *title;
    const char *codeNo;   // the code while the key's flag is NO
    const char *codeYes;  // and while it is YES
    const char *event;
};
// Tags 1 sales, 2 price, 3 popularity, 4 start time.
const SortKey kSortKeys[] = {{"销量", "11", "10", "mall_list_buyer_number"},
                             {"价格", "21", "20", "mall_list_price"},
                             {"人气", "01", "00", "mall_list_popular"},
                             {"新品", "31", "30", "mall_list_startTime"}};
// The codes that stand the key's arrows on their heads.
bool turnsArrows(const QString &code) {
    return code == QLatin1String("10") || code == QLatin1String("21") || code == QLatin1String("00") ||
           code == QLatin1String("30");
}
}  // namespace

LanQiProductListViewController::LanQiProductListViewController(const QString &hotkeys, const QString &brandID,
                                                               const QString &categoryID, const QString &functionID,
                                                               const QString &typeName, QWidget *parent)
    : BaseViewController(parent),
      m_hotkeys(hotkeys),
      m_brandID(brandID),
      m_categoryID(categoryID),
      m_functionID(functionID),
      m_typeName(InciseProductListTitle(typeName)),
      m_typeNames(typeName) {}

LanQiProductListViewController::~LanQiProductListViewController() {
    if (m_refreshHeader) m_refreshHeader->setIsNotShowInScreen(true);
    if (m_listAction) ScreenRequests::cancelRequest(m_listAction.data());
}

QString LanQiProductListViewController::InciseProductListTitle(const QString &title) {
    if (title.size() < 7) return title;
    return title.left(4) + QStringLiteral("...");
}

// ---- View

void LanQiProductListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitleButton(4);
    setBackText(QStringLiteral("返回"));
    m_pageSize = 20;
    m_currPage = 1;
    m_products.clear();

    buildSortBar();
    const QSizeF screen = DeviceInfo::current().screenSize;
    const qreal height = screen.height() - 20 - LanQiStatusUtility::getNavigationBarHeight() -
                         LanQiStatusUtility::getTabBarHeight() - kSortBarHeight;
    m_table = new TableView(TableView::Style::Plain, this);
    View::setFrame(m_table, QRectF(0, kSortBarHeight, screen.width(), height));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorColor(Color::rgb(236, 236, 236));
    m_table->setBackgroundColor(Color::whiteColor());
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 0));
    m_table->setTableFooterView(footer);
    m_table->show();

    const QRectF headerFrame(0, -height, screen.width(), height);
    m_refreshHeader = new EGORefreshTableHeaderView(headerFrame, m_table);
    m_refreshHeader->setDelegate(this);
    m_refreshHeader->setParentScrollView(m_table);
    m_table->addSubview(m_refreshHeader, headerFrame);

    // Taps on the screen wait while a pull reloads it.
    m_backgroundButton = new Button(this);
    View::setFrame(m_backgroundButton, QRectF(0, 0, 320, 500));
    m_backgroundButton->hide();
}

void LanQiProductListViewController::setTitleButton(qreal y) {
    const QString title = m_lastAnswer ? QStringLiteral("%1(%2)").arg(m_typeName, m_lastAnswer->rowCount()) : m_typeName;
    const QFont font = Fonts::boldSystem(18);
    const qreal width = TextMeasure::sizeWithFont(title, font).width() + 40;
    // Every answer resizes the one title button rather than stacking new ones.
    Button *button = m_categoryButton;
    if (!button) {
        button = new Button;
        button->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("Arrow")), 5, 0));
        button->setTitleColor(Color::rgb(0, 0, 0));
        button->titleLabel()->setFont(font);
        View::setTag(button, 1);
        m_categoryButton = button;
    }
    View::setFrame(button, QRectF((320 - width) / 2, y, width, 32));
    button->setTitle(title);
    navigationItem()->setTitleView(button);
}

void LanQiProductListViewController::buildSortBar() {
    m_sortBar = new QWidget(this);
    View::setFrame(m_sortBar, QRectF(0, 0, 320, kSortBarHeight));
    View::setBackgroundColor(m_sortBar, Color::rgb(246, 246, 246));
    const qreal width = 320.0 / 4;
    for (int n = 1; n <= 4; ++n) {
        const SortKey &key = kSortKeys[n - 1];
        auto *area = new Control(m_sortBar);
        View::setFrame(area, QRectF((n - 1) * width, 0, width, kSortBarHeight));
        View::setTag(area, n);
        auto *button = new Button(area);
        View::setFrame(button, QRectF(8, 7, width - 30, 25));
        button->setTitle(QString::fromUtf8(key.title));
        button->setTitleColor(Color::rgb(110, 110, 110));
        button->setTitleColor(Color::shopPink(), ControlState::Selected);
        button->titleLabel()->setFont(Fonts::boldSystem(14));
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        View::setTag(button, 100 + n);
        for (int layer : {200, 300}) {
            auto *arrow = new ImageView(
                Bundle::imageNamed(layer == 200 ? QStringLiteral("com_garyArrowhead") : QStringLiteral("com_garyArrowhead_select")),
                area);
            View::setFrame(arrow, QRectF(width - 22, 14, 10, 11));
            View::setTag(arrow, layer + n);
        }
        area->addTarget(this, ControlEvent::TouchUpInside,
                        [this, n](Control *, const TouchEvent &) { onActionSortTypeButtonPressed(n); });
    }
    // Sales starts chosen: its key selected with its highlighted arrow; the others plain.
    qobject_cast<Button *>(sortBarView(101))->setSelected(true);
    sortBarView(201)->hide();
    for (int n = 2; n <= 4; ++n) sortBarView(300 + n)->hide();
}

QWidget *LanQiProductListViewController::sortBarView(int tag) const {
    if (!m_sortBar) return nullptr;
    for (QWidget *child : m_sortBar->findChildren<QWidget *>())
        if (View::tag(child) == tag) return child;
    return nullptr;
}

void LanQiProductListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("商城产品列表"));
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, false);
    if (m_lastAnswer && (!m_lastAnswer->rows().isEmpty() || !m_lastAnswer->recommentProducts().isEmpty()) &&
        !m_shoudRequest)
        return;
    m_table->hide();
    m_products.clear();
    startRequestMallProductListWithSearchKey(1, m_sortType);
}

void LanQiProductListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("商城产品列表"));
    if (m_listAction && m_listAction->isRequesting()) {
        stopLoading();
        m_listAction->cancelRequest();
    }
}

// ---- Requests and sorting

void LanQiProductListViewController::startRequestMallProductListWithSearchKey(int page, const QString &sortType) {
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_listAction, this);
    if (action->isRequesting()) return;
    if (!m_reloading) startLoading();
    const QString price = UserDefaults::standard().string("price");
    action->startMallProductListActionWithSearchKeyPrice(
        m_hotkeys, sortType, QString::number(page), QString::number(m_pageSize), m_brandID, m_categoryID,
        m_functionID, price.isEmpty() ? std::nullopt : std::optional<QString>(price));
}

void LanQiProductListViewController::buttonRequestSortTypeAction(const QString &sortType) {
    QMutexLocker locker(&m_lock);
    if (m_products.isEmpty()) return;
    m_currPage = 1;
    if (!m_reloading) {
        m_products.clear();
        m_table->reloadData();
        m_table->hide();
    }
    startRequestMallProductListWithSearchKey(1, sortType);
}

bool &LanQiProductListViewController::flagFor(int tag) {
    switch (tag) {
    case 1: return m_saleUp;
    case 2: return m_priceUp;
    case 3: return m_popularUp;
    default: return m_timeUp;
    }
}

QString LanQiProductListViewController::codeFor(int tag) const {
    const SortKey &key = kSortKeys[qBound(1, tag, 4) - 1];
    const bool flag = const_cast<LanQiProductListViewController *>(this)->flagFor(tag);
    return QString::fromLatin1(flag ? key.codeYes : key.codeNo);
}

void LanQiProductListViewController::onActionSortTypeButtonPressed(int tag) {
    if (tag < 1 || tag > 4) return;
    if (tag == m_lastSortBtn) {
        Analytics::current().event(QString::fromLatin1(kSortKeys[tag - 1].event));
        flagFor(tag) = !flagFor(tag);
        m_sortType = codeFor(tag);
        const qreal angle = turnsArrows(m_sortType) ? 180 : 0;
        startViewAnimation(sortBarView(200 + tag), angle);
        startViewAnimation(sortBarView(300 + tag), angle);
    } else {
        ResetLastSortTypeButtonStatus(tag);
        Analytics::current().event(QString::fromLatin1(kSortKeys[tag - 1].event));
        m_sortType = codeFor(tag);
    }
    buttonRequestSortTypeAction(m_sortType);
}

void LanQiProductListViewController::ResetLastSortTypeButtonStatus(int tag) {
    if (auto *next = qobject_cast<Button *>(sortBarView(100 + tag))) next->setSelected(true);
    if (auto *previous = qobject_cast<Button *>(sortBarView(100 + m_lastSortBtn))) previous->setSelected(false);
    if (QWidget *view = sortBarView(200 + tag)) view->hide();
    if (QWidget *view = sortBarView(300 + tag)) view->show();
    if (QWidget *view = sortBarView(200 + m_lastSortBtn)) view->show();
    if (QWidget *view = sortBarView(300 + m_lastSortBtn)) view->hide();
    m_lastSortBtn = tag;
}

void LanQiProductListViewController::startViewAnimation(QWidget *view, qreal degrees) {
    if (!view) return;
    QTransform turn;
    turn.rotateRadians(degrees * M_PI / 180);
    View::setTransform(view, turn);
}

// ---- Answers

void LanQiProductListViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_shoudRequest = false;
    const LQ_MallProductListData answer(data);
    if (m_reloading) m_products.clear();
    stopLoading();
    m_lastAnswer = answer;
    m_currPage = TextNumbers::intValue(answer.pageNumber());
    // A missing or zero page size keeps the one in use.
    if (const int rows = TextNumbers::intValue(answer.rowsPerPage()); rows > 0) m_pageSize = rows;
    setTitleButton(6);
    hideNotecontent();
    const QList<LQ_MallProductItemData> rows = answer.rows();
    if (!rows.isEmpty()) {
        m_products.append(rows);
        m_table->reloadData();
        m_table->show();
        if (m_isFromClassifyBrowse && m_table->numberOfSections() > 0 && m_table->numberOfRowsInSection(0) > 0)
            m_table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::None, false);
    } else if (m_currPage <= 1 || m_products.isEmpty()) {
        showNotecontent(QStringLiteral("找不到相关的商品"), false);
        m_table->hide();
    } else {
        // A later page that comes back empty ends the paging; the rows stay.
        m_currPage = std::max(1, m_currPage - 1);
        m_lastAnswer = LQ_MallProductListData(QJsonObject{{"rowCount", answer.rowCount()},
                                                          {"rowPerPage", QString::number(m_pageSize)},
                                                          {"pageCount", QString::number(m_currPage)},
                                                          {"pageNumber", QString::number(m_currPage)}});
        m_table->reloadData();
    }
    m_isFromClassifyBrowse = false;
}

void LanQiProductListViewController::onRequestError(const Error &error) {
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    stopLoading();
    if (!error.description.trimmed().isEmpty()) ScreenRequests::showAlert(error.description);
}

// ---- Paging

bool LanQiProductListViewController::seeMoreRowShown() const {
    if (!m_lastAnswer) return false;
    const int perPage = TextNumbers::intValue(m_lastAnswer->rowsPerPage());
    return uint(m_products.size()) >= uint(perPage) && m_currPage != TextNumbers::intValue(m_lastAnswer->pageCount());
}

int LanQiProductListViewController::numberOfRowsInSection(TableView *, int) {
    return int(m_products.size()) + (seeMoreRowShown() ? 1 : 0);
}

qreal LanQiProductListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (indexPath.row != m_products.size()) return kProductRowHeight;
    return m_lastAnswer && m_currPage != TextNumbers::intValue(m_lastAnswer->pageCount()) ? kSeeMoreRowHeight : 0;
}

TableViewCell *LanQiProductListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (indexPath.row >= m_products.size()) {
        TableViewCell *cell = table->dequeueReusableCell(ProductListCells::kOldProductListIdentifier);
        auto *more = qobject_cast<LanQi_OldProductListTableCell *>(cell);
        if (!more) more = LanQi_OldProductListTableCell::fromNib();
        more->m_label_txt()->setText(QStringLiteral("正在加载..."));
        return more;
    }
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        cell->setCellDefaultUI();
        View::setFrame(cell, QRectF(0, 0, 320, kProductRowHeight));
    }
    const LQ_MallProductItemData &product = m_products.at(indexPath.row);
    cell->setDisplayMallData(product);
    AddToCart::showRowBadge(cell, QString());
    AddToCart::showRowPicture(cell, product.img());
    if (product.is_sellable() != QLatin1String("1")) {
        cell->m_btn_remind()->hide();
    } else {
        VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
        if (app && app->m_getWXmes() == 1)
            cell->setShareButtonUIStyle();
        else
            cell->setBuyButtonUIStyle();
        cell->m_btn_remind()->show();
    }
    return cell;
}

void LanQiProductListViewController::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    if (indexPath.row == m_products.size() && seeMoreRowShown()) RequestSeeMore();
}

void LanQiProductListViewController::RequestSeeMore() {
    if (!m_lastAnswer || isRequesting()) return;
    if (m_currPage < TextNumbers::intValue(m_lastAnswer->pageCount()))
        startRequestMallProductListWithSearchKey(m_currPage + 1, m_sortType);
}

void LanQiProductListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_products.size()) return;
    Analytics::current().event(QStringLiteral("mall_list_deal"));
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(6);
    CurHashidIndex::setCurHashidIndex(indexPath.row);
    Go2PageUtility::go2ProductDetailController(this, m_products.at(indexPath.row).product_id(), QStringLiteral("mall"),
                                               QStringLiteral("product"), false, QStringLiteral("0"));
}

// ---- Pull-to-refresh

void LanQiProductListViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeader) m_refreshHeader->egoRefreshScrollViewDidScroll(scrollView);
}

void LanQiProductListViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool) {
    if (m_refreshHeader) m_refreshHeader->egoRefreshScrollViewDidEndDragging(scrollView);
}

QDateTime LanQiProductListViewController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

void LanQiProductListViewController::reloadTableViewDataSource() {
    m_reloading = true;
    if (m_backgroundButton) {
        m_backgroundButton->show();
        m_backgroundButton->raise();
    }
    Analytics::current().event(QStringLiteral("mall_list_xialashuaxin"));
    buttonRequestSortTypeAction(m_sortType);
    // Nothing to refresh from: the pull ends at once.
    if (m_products.isEmpty()) performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
}

void LanQiProductListViewController::doneLoadingTableViewData() {
    if (m_backgroundButton) m_backgroundButton->hide();
    m_reloading = false;
    if (m_refreshHeader) {
        m_refreshHeader->refreshLastUpdatedDate();
        if (m_table) m_refreshHeader->egoRefreshScrollViewDataSourceDidFinishedLoading(m_table);
    }
}
