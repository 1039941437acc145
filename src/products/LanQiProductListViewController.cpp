/*
 * Mall product list screen: a four-key sort bar sits above a table of products, and each sort,
 * pull, scroll to the bottom or filter change asks the list action for a page whose answer either
 * replaces or extends m_products. State shared by these paths decides what an answer does:
 * m_reloading (a pull), m_resorting (a re-sort), m_shoudRequest (a reload owed on the next
 * appearance), m_currPage and m_lastAnswer (paging). The filter panel slides the navigation view
 * aside and talks back through notifications, which only the topmost list on the selected stack
 * obeys. Adding to the cart fetches the product's details first, picks or asks for an in-stock
 * size, then sends the cart request and flies a snapshot of the row toward the tab bar.
 * viewDidLoad must run before the other paths, because they use m_table without checking it.
 */
#include "products/LanQiProductListViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QMutexLocker>
#include <QtMath>

#include "api/HJImageUtility.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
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
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"
#include "views/AddToCart.h"
#include "views/Buttons.h"
#include "views/MallFilterFile.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"

namespace {
// One sort key: its bar title, the two request codes codeFor chooses between by the key's up flag,
// and the analytics event sent when it is pressed.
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
    // When the price flag goes from NO to YES, the code changes from "21" to "20"; "20" is not
    // listed, so the arrows turn back to 0°. Going from YES back to NO gives "21", which turns
    // them to 180°.
    return code == QLatin1String("10") || code == QLatin1String("21") || code == QLatin1String("00") ||
           code == QLatin1String("30");
}
}  // namespace

// The title shown is the shortened m_typeName, while m_typeNames keeps the full name, which is
// sent to the filter panel in moveToLeftSide.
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

// Both observers are removed, so their lambdas, which capture this, can never run after
// destruction; each action pointer passed below is null if its QPointer's action is already gone.
LanQiProductListViewController::~LanQiProductListViewController() {
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("getInfoFromeClassifyBrowse"));
    NotificationCenter::defaultCenter().removeObserver(this, QStringLiteral("resetList"));
    if (m_refreshHeader) m_refreshHeader->setIsNotShowInScreen(true);
    ScreenRequests::cancelRequest(m_listAction.data());
    ScreenRequests::cancelRequest(m_mallDetailAction.data());
    ScreenRequests::cancelRequest(m_cartAddAction.data());
}

// A title of seven or more characters keeps its first four plus "...", so an 8-character name
// becomes 7 characters, and a 6-character name is kept whole.
QString LanQiProductListViewController::InciseProductListTitle(const QString &title) {
    if (title.size() < 7) return title;
    return title.left(4) + QStringLiteral("...");
}

// ---- View

void LanQiProductListViewController::viewDidLoad() {
    // Paging starts at page 1 with 20 rows and an empty list before any request is sent; the sort
    // bar is built first, because the table is placed below it at kSortBarHeight.
    BaseViewController::viewDidLoad();
    openSwipeRightRecognizer();
    setTitleButton(4);
    setBackText(QStringLiteral("返回"));
    m_pageSize = 20;
    m_currPage = 1;
    m_products.clear();

    buildSortBar();
    const QSizeF screen = DeviceInfo::current().screenSize;
    // The table fills what is left of the screen after 20 points, the navigation bar, the tab bar
    // and the sort bar.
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

    addRightBarButtonItem();

    // The refresh header lies just above the table's content, at y = -height, so it only comes
    // into view when the list is pulled past its top.
    const QRectF headerFrame(0, -height, screen.width(), height);
    m_refreshHeader = new EGORefreshTableHeaderView(headerFrame, m_table);
    m_refreshHeader->setDelegate(this);
    m_refreshHeader->setParentScrollView(m_table);
    m_table->addSubview(m_refreshHeader, headerFrame);

    // Taps on the screen wait while a pull reloads it.
    m_backgroundButton = new Button(this);
    View::setFrame(m_backgroundButton, QRectF(0, 0, 320, 500));
    m_backgroundButton->hide();

    // Each list opened starts without a price band; the panel's ids keep their values.
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QStringLiteral("brand"), QString());
    defaults.setValue(QStringLiteral("category"), QString());
    defaults.setValue(QStringLiteral("function"), QString());
    defaults.setValue(QStringLiteral("price"), QStringLiteral("全部"));
    defaults.synchronize();
    // Each list registers its own observer, and both lambdas check takesFilterNotices, so when
    // several lists are open only the topmost one on the selected stack reacts.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("getInfoFromeClassifyBrowse"), [this](const Notification &notice) {
            if (takesFilterNotices()) getInfoFromeClassifyBrowse(notice.userInfo);
        });
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("resetList"), [this](const Notification &) {
        if (takesFilterNotices()) resetList();
    });
}

// After an answer, the title carries the row count in brackets. The button's width is the text
// width plus 40, centred in 320 points: a 100-point title gives a 140-wide button at x = 90. The y
// is 4 at load and 6 after an answer.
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
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *, const TouchEvent &) { ToClassifyBrowseVCtr(); });
        m_categoryButton = button;
    }
    View::setFrame(button, QRectF((320 - width) / 2, y, width, 32));
    button->setTitle(title);
    navigationItem()->setTitleView(button);
}

// Each of the four 80-point areas is a Control tagged 1–4. It holds a title button tagged 101–104
// and two arrows stacked in one frame, the plain one tagged 201–204 and the highlighted one
// 301–304; only one arrow of each pair is visible at a time. sortBarView finds these views by tag.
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
        // Taps pass through the title button to the area underneath, which is what carries the
        // press target.
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        View::setTag(button, 100 + n);
        for (int layer : {200, 300}) {
            auto *arrow = new ImageView(
                Bundle::imageNamed(layer == 200 ? QStringLiteral("sortKeyArrow") : QStringLiteral("sortKeyArrow_select")),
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

// Searches every descendant of the bar (findChildren is recursive) for the first view with the
// tag; it returns null before the bar exists or when no view carries the tag.
QWidget *LanQiProductListViewController::sortBarView(int tag) const {
    if (!m_sortBar) return nullptr;
    for (QWidget *child : m_sortBar->findChildren<QWidget *>())
        if (View::tag(child) == tag) return child;
    return nullptr;
}

// The last answer is kept when it showed rows or recommendations and no reload is owed, so
// returning from a detail screen keeps the list and its scroll position. A chooser answer sets
// m_shoudRequest, which makes the next appearance hide the table and load page 1.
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

// Leaving the screen slides the navigation view back and drops the cover. A list request still
// running is cancelled, and m_resorting is cleared with it, so the next answer, which will not be
// the re-sort's, does not clear the rows that were kept.
void LanQiProductListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("商城产品列表"));
    restoreViewLocation();
    if (m_listAction && m_listAction->isRequesting()) {
        stopLoading();
        m_listAction->cancelRequest();
        m_resorting = false;
    }
}

// ---- Requests and sorting

void LanQiProductListViewController::startRequestMallProductListWithSearchKey(int page, const QString &sortType) {
    // Only one list request runs at a time: a second call while one is in flight is dropped, and
    // m_pageInFlight records the page that was actually sent.
    RizidUrivProductListAction *action = ScreenRequests::requestFor(m_listAction, this);
    if (action->isRequesting()) return;
    m_pageInFlight = page;
    // A later page shows the list's loading footer only: a HUD over the rows hid what was read.
    if (!m_reloading && page <= 1) startLoading();
    // Later pages keep the band page 1 was asked with, though another list reset the label.
    if (page <= 1 || !m_pagePrice) {
        // An empty stored band is sent as no band at all. For example, page 1 asked with "全部"
        // stores that value, and page 2 still sends "全部" even if another list has since written an
        // empty price.
        const QString price = UserDefaults::standard().string("price");
        m_pagePrice = price.isEmpty() ? std::nullopt : std::optional<QString>(price);
    }
    action->startMallProductListActionWithSearchKeyPrice(m_hotkeys, sortType, QString::number(page),
                                                         QString::number(m_pageSize), m_brandID, m_categoryID,
                                                         m_functionID, m_pagePrice);
}

// An empty list sends nothing, so a pull on an empty list is ended by reloadTableViewDataSource
// itself. m_resorting is set only when no pull is running (a pull clears the rows through
// m_reloading) and no request is in flight (the call below would then be dropped, and a later
// answer would wrongly clear the rows).
void LanQiProductListViewController::buttonRequestSortTypeAction(const QString &sortType) {
    QMutexLocker locker(&m_lock);
    if (m_products.isEmpty()) return;
    // The old rows and their page stay until page 1's answer replaces them, so a failed
    // re-sort leaves a list that can still be sorted, pulled and paged.
    if (!m_reloading && !(m_listAction && m_listAction->isRequesting())) m_resorting = true;
    startRequestMallProductListWithSearchKey(1, sortType);
}

// Returns a reference so callers can flip the flag in place; any tag other than 1–3 maps to
// m_timeUp.
bool &LanQiProductListViewController::flagFor(int tag) {
    switch (tag) {
    case 1: return m_saleUp;
    case 2: return m_priceUp;
    case 3: return m_popularUp;
    default: return m_timeUp;
    }
}

QString LanQiProductListViewController::codeFor(int tag) const {
    // An out-of-range tag is clamped into 1..4 before the table is indexed; the const_cast only
    // lets the const method reuse flagFor to read the flag.
    const SortKey &key = kSortKeys[qBound(1, tag, 4) - 1];
    const bool flag = const_cast<LanQiProductListViewController *>(this)->flagFor(tag);
    return QString::fromLatin1(flag ? key.codeYes : key.codeNo);
}

// Pressing the chosen key again flips its flag, takes the other code and turns both of its arrows
// to 0° or 180°. Pressing another key moves the selection there and keeps that key's flag as it
// was. Either way, page 1 is then asked in the new order.
void LanQiProductListViewController::onActionSortTypeButtonPressed(int tag) {
    if (tag < 1 || tag > 4) return;
    // While a page loads the request could not be sent: the bar stays as the rows are ordered.
    if (m_listAction && m_listAction->isRequesting()) return;
    if (tag == m_lastSortBtn) {
        Analytics::current().event(QString::fromLatin1(kSortKeys[tag - 1].event));
        // The flag is flipped before codeFor reads it, so the code sent matches the new direction.
        flagFor(tag) = !flagFor(tag);
        m_sortType = codeFor(tag);
        const qreal angle = turnsArrows(m_sortType) ? 180 : 0;
        // Both arrows are turned together, so whichever one ResetLastSortTypeButtonStatus shows
        // later already points the same way.
        startViewAnimation(sortBarView(200 + tag), angle);
        startViewAnimation(sortBarView(300 + tag), angle);
    } else {
        ResetLastSortTypeButtonStatus(tag);
        Analytics::current().event(QString::fromLatin1(kSortKeys[tag - 1].event));
        m_sortType = codeFor(tag);
    }
    buttonRequestSortTypeAction(m_sortType);
}

// The new key shows its highlighted arrow and the old key goes back to its plain one, each keeping
// the rotation it had. Every lookup is checked, since m_lastSortBtn may name a key whose views are
// not found.
void LanQiProductListViewController::ResetLastSortTypeButtonStatus(int tag) {
    if (auto *next = qobject_cast<Button *>(sortBarView(100 + tag))) next->setSelected(true);
    if (auto *previous = qobject_cast<Button *>(sortBarView(100 + m_lastSortBtn))) previous->setSelected(false);
    if (QWidget *view = sortBarView(200 + tag)) view->hide();
    if (QWidget *view = sortBarView(300 + tag)) view->show();
    if (QWidget *view = sortBarView(200 + m_lastSortBtn)) view->show();
    if (QWidget *view = sortBarView(300 + m_lastSortBtn)) view->hide();
    // Updated last, because the lines above still need the previous key's tag.
    m_lastSortBtn = tag;
}

void LanQiProductListViewController::startViewAnimation(QWidget *view, qreal degrees) {
    if (!view) return;
    QTransform turn;
    // The rotation is built from identity for the given angle, so 180 becomes π radians and 0
    // leaves the arrow unturned.
    turn.rotateRadians(degrees * M_PI / 180);
    // The "rotate" animation: the arrow turns over 0.2 s.
    ViewAnimation::animate(0.2, [&](ViewAnimation::Changes &changes) { changes.setTransform(view, turn); });
}

// ---- Answers

void LanQiProductListViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    // Deferred to the next turn of the event loop, so the pull ends after this handler has
    // finished updating the rows.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    m_shoudRequest = false;
    const LQ_MallProductListData answer(data);
    MallFilterFile::writeFilter(answer.filter());
    // std::exchange returns whether this answer is a re-sort's and clears the flag in the same
    // step.
    const bool resorted = std::exchange(m_resorting, false);
    // For a pull or a re-sort, page 1 replaces the old rows instead of being appended to them.
    if (m_reloading || resorted) m_products.clear();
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
        // The filter button joins the bar only once, with the first answer that carries products.
        if (m_rightButton && navigationItem()->rightBarView() != m_rightButton) {
            navigationItem()->setRightBarView(m_rightButton);
            m_rightButton->show();
        }
        // The scroll to the top happens only after a chooser or filter change or a re-sort, and
        // only when the table has a row 0 to scroll to.
        if ((m_isFromClassifyBrowse || resorted) && m_table->numberOfSections() > 0 &&
            m_table->numberOfRowsInSection(0) > 0)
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

// Rows are kept on failure. Any action that names this screen as its delegate may report here, so
// m_resorting is kept while the list request itself is still running.
void LanQiProductListViewController::onRequestError(const Error &error) {
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    if (!m_listAction || !m_listAction->isRequesting()) m_resorting = false;
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

// ---- Paging

bool LanQiProductListViewController::seeMoreRowShown() const {
    if (!m_lastAnswer) return false;
    const QString pageCount = m_lastAnswer->pageCount();
    // The shop's page numbers tell the end: a page whose rows were left out in part still has
    // pages after it.
    if (!pageCount.trimmed().isEmpty() && !m_lastAnswer->pageNumber().trimmed().isEmpty())
        return !m_products.isEmpty() && m_currPage < TextNumbers::intValue(pageCount);
    // Without them, the row count is compared against rows per page. For example, 40 rows,
    // rowsPerPage "20", m_currPage 2 and pageCount "3" give true. The uint casts make a negative
    // page size count as very large, which yields false.
    const int perPage = TextNumbers::intValue(m_lastAnswer->rowsPerPage());
    return uint(m_products.size()) >= uint(perPage) && m_currPage != TextNumbers::intValue(pageCount);
}

int LanQiProductListViewController::numberOfRowsInSection(TableView *, int) {
    // Suggestions sit two to a row, rounded up, so 5 suggestions take 3 rows.
    if (!m_suggestions.isEmpty()) return int((m_suggestions.size() + 1) / 2);
    return int(m_products.size()) + (seeMoreRowShown() ? 1 : 0);
}

qreal LanQiProductListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (!m_suggestions.isEmpty()) return LanQi_SearchNoResultTabelCell::kRowHeight;
    // The row just past the products is the see-more row; its height drops to 0 once the current
    // page equals the page count.
    if (indexPath.row != m_products.size()) return kProductRowHeight;
    return m_lastAnswer && m_currPage != TextNumbers::intValue(m_lastAnswer->pageCount()) ? kSeeMoreRowHeight : 0;
}

TableViewCell *LanQiProductListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    if (!m_suggestions.isEmpty()) return constructSearchNoResultCell(table, indexPath);
    if (indexPath.row < m_products.size()) return constructProductListCell(table, indexPath);
    if (indexPath.row == m_products.size()) return constructSeeMroeCell(table);
    // Rows of an emptied list the table still draws until the answer.
    TableViewCell *blank = table->dequeueReusableCell(kNullCellIdentifier);
    return blank ? blank : new TableViewCell(TableViewCell::Style::Default, kNullCellIdentifier);
}

TableViewCell *LanQiProductListViewController::constructProductListCell(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(table->dequeueReusableCell(ProductListCells::kProductRowIdentifier));
    // A new cell is set up only once. Its download button resolves its row at tap time through a
    // QPointer to the cell, because reused cells move between rows and a captured row number would
    // go stale.
    if (!cell) {
        cell = LanQi_ProductListTabelCell::fromNib();
        YKButtonUtility::setCommonCellBg(cell);
        drawborder::drawGrayBorder(cell->m_imageview_info());
        View::setBackgroundColor(cell, Color::clear());
        cell->setCellDefaultUI();
        cell->m_downpicBtn()->hide();
        View::setFrame(cell, QRectF(0, 0, 320, kProductRowHeight));
        QPointer<LanQi_ProductListTabelCell> row(cell);
        cell->m_downpicBtn()->addTarget(this, ControlEvent::TouchUpInside, [this, row](Control *, const TouchEvent &) {
            if (!row || !m_table) return;
            if (const auto path = m_table->indexPathForCell(row)) downleftPic(path->row);
        });
    }
    const LQ_MallProductItemData &product = m_products.at(indexPath.row);
    cell->setDisplayMallData(product);
    AddToCart::showRowBadge(cell, product.tag());
    AddToCart::showRowPicture(cell, product.img());

    Button *button = cell->m_btn_remind();
    // A reused cell loses the add-to-cart target of the row it showed before, so one tap cannot
    // fire for two rows.
    button->removeTarget(this, ControlEvent::TouchUpInside);
    // A product marked not sellable ("0") gets no buy button at all.
    if (product.is_sellable() == QLatin1String("0")) {
        button->hide();
        return cell;
    }
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    if (app && app->m_getWXmes() == 1) {
        // Answering a WeChat request: the share look, without an action of this screen.
        cell->setShareButtonUIStyle();
        button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_small_red_normal_2")), ControlState::Normal);
        button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("btn_small_red_selected_2")),
                                   ControlState::Highlighted);
        button->show();
        return cell;
    }
    QPointer<LanQi_ProductListTabelCell> row(cell);
    // The same row-at-tap-time lookup as the download button: the tap adds whichever product the
    // cell shows when it is pressed.
    button->addTarget(this, ControlEvent::TouchUpInside, [this, row](Control *, const TouchEvent &) {
        if (!row || !m_table) return;
        if (const auto path = m_table->indexPathForCell(row)) checkAndRequestAddShopCart(path->row);
    });
    cell->setBuyButtonUIStyle();
    button->show();
    return cell;
}

TableViewCell *LanQiProductListViewController::constructSeeMroeCell(TableView *table) {
    // A reused see-more cell is returned as it is; its spinner and label are made once, when the
    // cell is created.
    if (TableViewCell *cell = table->dequeueReusableCell(kSeeMoreIdentifier)) return cell;
    auto *cell = new TableViewCell(TableViewCell::Style::Default, kSeeMoreIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto *spinner = new ActivityIndicatorView(2, cell->contentView());
    View::setFrame(spinner, QRectF(15, 10, 20, 20));
    spinner->startAnimating();
    auto *label = new Label(cell->contentView());
    View::setFrame(label, QRectF(120, 10, 100, 20));
    label->setFont(Fonts::system(15));
    label->setText(QStringLiteral("正在加载..."));
    return cell;
}

TableViewCell *LanQiProductListViewController::constructSearchNoResultCell(TableView *table, const IndexPath &indexPath) {
    auto *cell = qobject_cast<LanQi_SearchNoResultTabelCell *>(
        table->dequeueReusableCell(ProductListCells::kSearchNoResultIdentifier));
    if (!cell) {
        cell = LanQi_SearchNoResultTabelCell::fromNib();
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        View::setBackgroundColor(cell, Color::clear());
    }
    // Row r holds suggestions 2r and 2r+1, and each button's tag is set to its suggestion's index.
    // A half whose index runs past the list is skipped.
    const int n = int(m_suggestions.size());
    const struct {
        int index;
        ImageView *picture;
        Label *price;
        Button *button;
    } halves[] = {{2 * indexPath.row, cell->m_imageview_left(), cell->m_label_leftprice(), cell->m_button_left()},
                  {2 * indexPath.row + 1, cell->m_imageview_right(), cell->m_label_rightprice(), cell->m_button_right()}};
    for (const auto &half : halves) {
        if (half.index >= n) continue;
        const LQ_MallProductItemData &product = m_suggestions.at(half.index);
        View::setTag(half.button, half.index);
        half.picture->setImage(Bundle::imageNamed(QStringLiteral("com_load_100x100")));
        HJImageUtility::queueLoadImageFromUrl(product.img(), half.picture);
        half.price->setText(YKStringHelper::customWithFormatPricePrimal(QJsonValue(product.sale_price())));
        drawborder::drawGrayBorder(half.picture);
    }
    // The right button's visibility is set only on the last row. With 5 suggestions, row 2 has
    // index 4 on the left and hides its right button because 5 is odd; with 4, row 1 shows it.
    if (indexPath.row == (n - 1) / 2) cell->m_button_right()->setVisible(n % 2 == 0);
    return cell;
}

// The row is checked against the products before its cell is fetched; if the row is off screen, no
// cell exists and nothing is downloaded.
void LanQiProductListViewController::downleftPic(int row) {
    if (row < 0 || row >= m_products.size() || !m_table) return;
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, row}));
    if (!cell) return;
    AddToCart::downloadRowPicture(cell, m_products.at(row).img(),
                                  Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage());
}

void LanQiProductListViewController::imageDidLoad(const QVariantMap &result) {
    // m_handOver passes the loaded result to setCellImageWithData.
    m_handOver.handOver(this, result, [this](const QVariantMap &data) { setCellImageWithData(data); });
}

void LanQiProductListViewController::setCellImageWithData(const QVariantMap &data) {
    const auto path = PictureHandOver::indexPathOf(data);
    if (!path || !m_table) return;
    // Only a product row has the picture and the button (not the see-more or two-up rows).
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(m_table->cellForRowAtIndexPath(*path));
    if (!cell) return;
    PictureHandOver::showPicture(cell->m_imageview_info(), data);
    // Once the picture is shown, the row's download button is disabled, since there is nothing
    // left to fetch.
    cell->m_downpicBtn()->setEnabled(false);
}

void LanQiProductListViewController::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) {
    // Paging is driven by scrolling: the next page is asked for as soon as the see-more row comes
    // into view.
    if (m_suggestions.isEmpty() && indexPath.row == m_products.size() && seeMoreRowShown()) RequestSeeMore();
}

void LanQiProductListViewController::RequestSeeMore() {
    // The next page is only asked for below the page count and while isRequesting() reports false.
    if (!m_lastAnswer || isRequesting()) return;
    if (m_currPage < TextNumbers::intValue(m_lastAnswer->pageCount()))
        startRequestMallProductListWithSearchKey(m_currPage + 1, m_sortType);
}

void LanQiProductListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    // Suggestion rows and the see-more row open nothing.
    if (!m_suggestions.isEmpty() || indexPath.row >= m_products.size()) return;
    Analytics::current().event(QStringLiteral("mall_list_deal"));
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(6);
    CurHashidIndex::setCurHashidIndex(indexPath.row);
    // Opens the mall detail for the product's id; CurHashidIndex is set to the chosen row first.
    Go2PageUtility::go2ProductDetailController(this, m_products.at(indexPath.row).product_id(), QStringLiteral("mall"),
                                               QStringLiteral("product"), false, QStringLiteral("0"));
}

// ---- Pull-to-refresh

void LanQiProductListViewController::scrollViewDidScroll(ScrollView *scrollView) {
    if (m_refreshHeader) m_refreshHeader->egoRefreshScrollViewDidScroll(scrollView);
}

void LanQiProductListViewController::scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) {
    if (m_refreshHeader) m_refreshHeader->egoRefreshScrollViewDidEndDragging(scrollView);
    // Row pictures are loaded only when scrolling stops: here when a drag ends without coasting,
    // otherwise at the end of the deceleration.
    if (!willDecelerate) loadImagesForOnscreenRows();
}

void LanQiProductListViewController::scrollViewDidEndDecelerating(ScrollView *) { loadImagesForOnscreenRows(); }

void LanQiProductListViewController::loadImagesForOnscreenRows() {
    if (m_products.isEmpty() || !m_table || !m_suggestions.isEmpty()) return;
    const auto user = YKUserInfoUtility::shareData();
    const bool allowed = user && user->m_userDataInfo() && user->m_userDataInfo()->isOpenPic();
    // For each visible product row, a cached file is used when one exists. Otherwise the picture
    // is fetched only if the user's settings allow pictures, and failing that the row's own
    // picture display is used.
    for (const IndexPath &path : m_table->indexPathsForVisibleRows()) {
        // The first row keeps what its building gave it.
        if (path.row < 1 || path.row >= m_products.size()) continue;
        auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(m_table->cellForRowAtIndexPath(path));
        if (!cell) continue;
        const QString url = m_products.at(path.row).img();
        const QString file = HJImageUtility::cacheFileForUrl(url);
        if (!url.isEmpty() && QFileInfo::exists(file)) {
            cell->m_imageview_info()->setImage(QPixmap(file));
        } else if (allowed) {
            HJImageUtility::queueLoadImageFromUrl(url, cell->m_imageview_info());
        } else {
            // A picture the shopper fetched with the row's button stays: the stand-in and the
            // button only where none is kept.
            AddToCart::showRowPicture(cell, url);
        }
    }
}

QDateTime LanQiProductListViewController::egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) {
    // The pull header's last-updated time is always now; Clock's seconds are turned into
    // milliseconds.
    return QDateTime::fromMSecsSinceEpoch(qint64(Clock::current().now() * 1000));
}

void LanQiProductListViewController::reloadTableViewDataSource() {
    // m_reloading marks the next answer as a pull's, and the shown background button takes the
    // taps on the screen until doneLoadingTableViewData hides it.
    m_reloading = true;
    if (m_backgroundButton) {
        m_backgroundButton->show();
        m_backgroundButton->raise();
    }
    Analytics::current().event(QStringLiteral("mall_list_xialashuaxin"));
    // A later page still on its way would land on the emptied rows as the first: it is dropped,
    // and page 1 asked in its place.
    if (m_listAction && m_listAction->isRequesting() && m_pageInFlight > 1) m_listAction->cancelRequest();
    // A pull asks page 1 in the current sort order.
    buttonRequestSortTypeAction(m_sortType);
    // Nothing to refresh from: the pull ends at once.
    if (m_products.isEmpty()) performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
}

// Runs after every answer and every error. It clears the pull state and lets the header close.
void LanQiProductListViewController::doneLoadingTableViewData() {
    if (m_backgroundButton) m_backgroundButton->hide();
    m_reloading = false;
    if (m_refreshHeader) {
        m_refreshHeader->refreshLastUpdatedDate();
        if (m_table) m_refreshHeader->egoRefreshScrollViewDataSourceDidFinishedLoading(m_table);
    }
}

// ---- The filter panel and the chooser

void LanQiProductListViewController::addRightBarButtonItem() {
    m_rightButton = YKButtonUtility::initSimpleButton(QRectF(0, 0, 50, 30), QStringLiteral("筛选"),
                                                      QStringLiteral("public_nav_rightBtn_bigNormal2.png"),
                                                      QStringLiteral("public_nav_rightBtn_bigSelected2.png"));
    m_rightButton->titleLabel()->setFont(Fonts::named(QStringLiteral("STHeitiSC-Medium"), 14));
    // The bar shows every item it holds: the button joins it with the first products.
    m_rightButton->setParent(this);
    m_rightButton->hide();
    // Tapping the button slides the list aside to reveal the filter panel.
    m_rightButton->addTarget(this, ControlEvent::TouchUpInside,
                             [this](Control *, const TouchEvent &) { moveToLeftSide(); });
}

void LanQiProductListViewController::moveToLeftSide() {
    Analytics::current().event(QStringLiteral("mall_list_shaixuan"));
    // The panel gets the list's current ids, full type name and m_isScreedingCondition as "first";
    // the navigation view then moves to kSideOffset, keeping its y and size.
    NotificationCenter::defaultCenter().post(QStringLiteral("reloadTableViewforScreeningConditionDetialViewController"),
                                             QVariant(),
                                             QVariantMap{{"brand_id", m_brandID},
                                                         {"typeName", m_typeNames},
                                                         {"category_id", m_categoryID},
                                                         {"function_id", m_functionID},
                                                         {"first", m_isScreedingCondition},
                                                         {"keys", QString()}});
    if (QWidget *nav = navigationController()) {
        const QRectF frame = View::frame(nav);
        animateHomeViewToSide(QRectF(kSideOffset, frame.y(), frame.width(), frame.height()));
    }
}

void LanQiProductListViewController::animateHomeViewToSide(const QRectF &frame) {
    QPointer<QWidget> nav = navigationController();
    if (!nav) return;
    QPointer<LanQiProductListViewController> self(this);
    ViewAnimation::animate(
        0.2, [&](ViewAnimation::Changes &c) { c.setFrame(nav, frame); },
        [self, nav](bool) {
            Window *key = Window::keyWindow();
            if (!self || !nav || !key || View::viewWithTag(key, kSideCoverTag)) return;
            // Over the list's visible strip: a touch there brings it back, the panel stays usable.
            auto *cover = new Control(key);
            View::setTag(cover, kSideCoverTag);
            View::setFrame(cover, QRectF(nav->mapTo(key, QPoint(0, 0)), nav->size()));
            cover->addTarget(self, ControlEvent::TouchDown,
                             [self](Control *, const TouchEvent &) { self->restoreViewLocation(); });
            cover->show();
            cover->raise();
        });
}

// Called when the screen leaves, when the cover is touched, and after the panel's filters are
// applied. It tells the panel to close and slides the navigation view back to x = 0 over 0.3 s.
void LanQiProductListViewController::restoreViewLocation() {
    NotificationCenter::defaultCenter().post(QStringLiteral("goBackforScreeningConditionDetialViewController"));
    QPointer<QWidget> nav = navigationController();
    if (!nav) return;
    const QRectF frame = View::frame(nav);
    ViewAnimation::animate(
        0.3, [&](ViewAnimation::Changes &c) { c.setFrame(nav, QRectF(0, frame.y(), frame.width(), frame.height())); },
        [](bool) {
            Window *key = Window::keyWindow();
            if (QWidget *cover = key ? View::viewWithTag(key, kSideCoverTag) : nullptr) {
                View::setTag(cover, 0);  // gone at once, though deleted later: it may be the caller
                cover->hide();
                cover->deleteLater();
            }
        });
}

// Uses the selected tab's navigation stack, falling back to this screen's own, and walks it from
// the top; the first list it meets decides. In [home, listA, detail, listB], only listB answers.
bool LanQiProductListViewController::takesFilterNotices() const {
    NavigationController *nav = nullptr;
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar())
        nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    if (!nav) nav = navigationController();
    if (!nav) return false;
    const QList<ViewController *> stack = nav->viewControllers();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (auto *list = dynamic_cast<LanQiProductListViewController *>(*it)) return list == this;
    return false;
}

void LanQiProductListViewController::getInfoFromeClassifyBrowse(const QVariantMap &info) {
    // Makes the next answer scroll the table back to its top.
    m_isFromClassifyBrowse = true;
    if (info.contains(QStringLiteral("typeName"))) {
        // The chooser's answer: loaded when the list shows again, after the chooser has gone.
        m_isScreedingCondition = QStringLiteral("0");
        m_brandID = info.value(QStringLiteral("brand_id")).toString();
        m_categoryID = info.value(QStringLiteral("category_id")).toString();
        m_functionID = info.value(QStringLiteral("function_id")).toString();
        m_hotkeys = info.value(QStringLiteral("keys")).toString();
        const QString typeName = info.value(QStringLiteral("typeName")).toString();
        m_typeName = InciseProductListTitle(typeName);
        m_typeNames = typeName;
        m_shoudRequest = true;
        return;
    }
    // The panel's "完成": its ids, page 1 now.
    m_isScreedingCondition = QStringLiteral("1");
    // Filter panel path: the ids are read from user defaults, which the panel has written.
    const UserDefaults &defaults = UserDefaults::standard();
    m_brandID = defaults.string(QStringLiteral("brand_id"));
    m_categoryID = defaults.string(QStringLiteral("category_id"));
    m_functionID = defaults.string(QStringLiteral("function_id"));
    restoreViewLocation();
    // A page of the old filters still on its way would be dropped into the new list.
    if (m_listAction && m_listAction->isRequesting()) {
        stopLoading();
        m_listAction->cancelRequest();
    }
    m_products.clear();
    m_currPage = 1;
    // Set so that a reappearance before the answer still reloads.
    m_shoudRequest = true;  // until the answer arrives
    startRequestMallProductListWithSearchKey(1, m_sortType);
}

void LanQiProductListViewController::ToClassifyBrowseVCtr() {
    Analytics::current().event(QStringLiteral("mall_list_top"));
    Go2PageUtility::go2ClassifyBrowseViewController(this, 1, true);
}

void LanQiProductListViewController::resetList() {
    // Replays the stored filter_list.txt through the answer handler as if the server had sent it,
    // starting from an emptied list. A missing file is fed as an empty map, and the stored filter
    // is written back through MallFilterFile.
    m_currPage = 1;
    m_products.clear();
    const std::optional<QVariant> stored =
        PropertyList::readFile(QDir(AppPaths::documents()).filePath(QStringLiteral("filter_list.txt")));
    onMallProductListActionSuccessWithData(QJsonValue::fromVariant(stored ? stored->toMap() : QVariantMap()));
}

// ---- Adding to the cart

void LanQiProductListViewController::checkAndRequestAddShopCart(int row) {
    // Keeps the row for the flight animation and the product id for the detail request; the
    // details' answer then picks the size.
    if (row < 0 || row >= m_products.size()) return;
    Analytics::current().event(QStringLiteral("mall_list_addShopCar"));
    m_cIndex = IndexPath{0, row};
    m_hashId = m_products.at(row).product_id();
    startLoading();
    ScreenRequests::requestFor(m_mallDetailAction, this)->startMallProductDetailActionWithID(m_hashId);
}

void LanQiProductListViewController::onMallProductDetailActionSuccessWithData(const LQ_MallProductDetailData &data) {
    if (data.product_id().isEmpty()) {
        stopLoading();
        ScreenRequests::showAlert(QStringLiteral("暂时没有找到该商品详情"));
        return;
    }
    stopLoading();
    m_array_size = data.sizes();
    m_sizeArr.clear();
    // Only sizes whose has_stock is "1" are kept. With none in stock, setDefaultSizeBtn leaves
    // both texts unchanged, but the alert below returns before they are used.
    for (const LQ_ProductSizeData &size : std::as_const(m_array_size))
        if (size.has_stock() == QLatin1String("1")) m_sizeArr << size;
    setDefaultSizeBtn();
    if (data.status() == QLatin1String("2") || m_sizeArr.isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("该商品已抢光"), QStringLiteral("确定"), 123);
        return;
    }
    // Several sizes leave the placeholder in place, so the picker opens and the cart request waits
    // for a choice.
    if (m_skuText == AddToCart::kChooseSize) {
        action_selectSize(false);
        return;
    }
    requestAddToShoppingCart();
    startAddToCartAnimation();
}

void LanQiProductListViewController::setDefaultSizeBtn() {
    // Two or more sizes show the placeholder; exactly one is chosen at once by its name and SKU.
    if (m_sizeArr.size() >= 2) {
        m_sizeNameText = AddToCart::kChooseSize;
        m_skuText = AddToCart::kChooseSize;
    } else if (m_sizeArr.size() == 1) {
        m_sizeNameText = m_sizeArr.first().name();
        m_skuText = m_sizeArr.first().sku();
    }
}

void LanQiProductListViewController::action_selectSize(bool fromSender) {
    const QRectF frame = LanqiCommonPickerView::standardPanelFrame(DeviceInfo::current().screenSize.height());
    auto *picker = new LanqiCommonPickerView(frame, window());
    picker->setM_delegate(this);
    picker->m_elementNum = int(m_sizeArr.size());
    // Only a picker opened by the add-to-cart path is tagged, and only a tagged picker sends the
    // cart request when a size is chosen.
    if (!fromSender) View::setTag(picker, kSizePickerTag);
    if (picker->m_pickerView()) {
        picker->m_pickerView()->setTag(kSizeWheelTag);
        picker->m_pickerView()->reloadAllComponents();
    }
    picker->show();
    picker->raise();
    picker->appearView();
    m_sizePicker = picker;
}

// Both picker sources read m_sizeArr, so the wheel lists only in-stock sizes, in the detail's
// order.
std::optional<int> LanQiProductListViewController::numberOfCellsForPickerView(LanqiCommonPickerView *) {
    return int(m_sizeArr.size());
}

std::optional<QStringList> LanQiProductListViewController::titleForPickerView(LanqiCommonPickerView *) {
    QStringList names;
    for (const LQ_ProductSizeData &size : std::as_const(m_sizeArr)) names << size.name();
    return names;
}

// A choice always updates the size texts. From the tagged picker, it also sends the cart request
// and starts the flight 0.25 s later.
void LanQiProductListViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int) {
    if (row < 0 || row >= m_sizeArr.size()) return;
    m_sizeNameText = m_sizeArr.at(row).name();
    m_skuText = m_sizeArr.at(row).sku();
    if (view && View::tag(view) == kSizePickerTag) {
        performAfterDelay(0.25, this, [this] { startAddToCartAnimation(); });
        requestAddToShoppingCart();
    }
}

void LanQiProductListViewController::requestAddToShoppingCart() {
    // The placeholder still standing for the SKU means no size has been chosen, so no request is
    // sent.
    if (m_skuText == AddToCart::kChooseSize) {
        ScreenRequests::showAlert(QStringLiteral("您尚未选择种类！"), QStringLiteral("确认"));
        return;
    }
    Analytics::current().event(QStringLiteral("mall_list_deal_shopCar"));
    startLoading();
    m_hashId.clear();
    ScreenRequests::requestFor(m_cartAddAction, this)
        ->startCartAddActionWithItems(AddToCart::cartItems(m_skuText, m_hashId), std::nullopt);
}

void LanQiProductListViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    stopLoading();
    CartBadge::cartAddAnswered(data, m_cartAddAction);
}

QImage LanQiProductListViewController::captureView(QWidget *view) const {
    // Grabs a region the size of the remembered row from the view's top-left. It returns an empty
    // image when there is no view, no table or no remembered row.
    if (!view || !m_table || !m_cIndex) return {};
    const QSizeF size = m_table->rectForRowAtIndexPath(*m_cIndex).size();
    return view->grab(QRect(QPoint(0, 0), size.toSize())).toImage();
}

void LanQiProductListViewController::startAddToCartAnimation() {
    if (!m_cIndex || !m_table) return;
    TableViewCell *cell = m_table->cellForRowAtIndexPath(*m_cIndex);
    // The flight only runs for a cell that is on screen.
    if (!cell || !cell->parentWidget() || !cell->isVisible()) return;
    auto *snapshot = new ImageView(QPixmap::fromImage(captureView(cell)), this);
    View::setTag(snapshot, kSnapshotTag);
    const QRectF cellFrame = View::frame(cell);
    const QRectF rowRect = m_table->rectForRowAtIndexPath(*m_cIndex);
    // The snapshot starts where the row appears on screen: row y 300, scroll offset 200 and table
    // y 40 place it at y 140.
    View::setFrame(snapshot, QRectF(cellFrame.x(), rowRect.y() - m_table->contentOffset().y() + View::frame(m_table).y(),
                                    cellFrame.width(), cellFrame.height()));
    snapshot->show();
    snapshot->raise();
    QPointer<ImageView> flying(snapshot);
    const qreal screenHeight = DeviceInfo::current().screenSize.height();
    // It shrinks to a zero-size point at x 225, 100 points above the screen bottom. The completion
    // deletes it through a QPointer, and deleting null does nothing if it is already gone.
    ViewAnimation::animate(
        kSnapshotSeconds,
        [&](ViewAnimation::Changes &c) { c.setFrame(snapshot, QRectF(225, screenHeight - 100, 0, 0)); },
        [flying](bool) { delete flying.data(); });
}
