/*
 * Shows a list of deals split into four groups: app-first on sale, app-first ended, on sale, and
 * ended. The groups are ordered by the current sort item and shown as one table with every on-sale
 * row before any ended one. dealAt() maps a table row to its group. When memory is released,
 * keepShownRows() copies the rows out first, so the table keeps working while the groups are
 * cleared. A refresh requests a new answer; its server time decides which deals have ended, and
 * the answer is split and shown again. A row's button either shares the deal, goes to the lottery
 * pay centre, or fetches the deal's detail and adds it to the cart, directly or through the size
 * picker. DealsFilterResultListViewController adds a mall footer and filtering by chosen items.
 */
#include "products/DealsListViewController.h"

#include <QJsonArray>
#include <QMutexLocker>

#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/AddToCart.h"
#include "views/DealSorting.h"
#include "views/ProductListCells.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
// The base controller takes the deals as plain LQ_BaseData rows.
QList<LQ_BaseData> asProducts(const QList<LQ_HomeDealItemData> &deals) {
    QList<LQ_BaseData> products;
    products.reserve(deals.size());
    for (const LQ_HomeDealItemData &deal : deals) products.append(deal);
    return products;
}
}  // namespace

DealsListViewController::DealsListViewController(const QList<LQ_HomeDealItemData> &deals,
                                                 const LQ_HomePageData &homeDealData, const QString &navTitle,
                                                 QWidget *parent)
    : BaseProductsListController(asProducts(deals), homeDealData, navTitle, parent) {
    // Sort type 0 keeps the answer's order; the popular-descending sort set next is then applied
    // to each group.
    separateDealsList(deals);
    setCurrentSortItem(SortItemData{QStringLiteral("人气最高"), QStringLiteral("sort_popular_desc"), 2, false});
    sortDealListByInitSortType();
    resetProductsArray();
    createDealsListSortDictionary();
}

// Stops the refresh header and cancels both requests; the delegates are cleared before the cancel
// so that no callback reaches this object.
DealsListViewController::~DealsListViewController() {
    if (refreshHeaderView()) refreshHeaderView()->setIsNotShowInScreen(true);
    detachDetailRequest();
    if (m_homeDealsAction) {
        m_homeDealsAction->setActionDelegate(nullptr);
        m_homeDealsAction->setBaseActionDelegate(nullptr);
        m_homeDealsAction->cancelRequest();
    }
}

void DealsListViewController::detachDetailRequest() {
    if (m_dealDetailAction) ScreenRequests::cancelRequest(m_dealDetailAction.data());
}

void DealsListViewController::loadView() {
    BaseProductsListController::loadView();
    openSwipeRightRecognizer();
}

void DealsListViewController::viewDidUnload() {
    // The shown rows are copied before the groups are cleared, so dealAt() still answers for
    // visible rows.
    keepShownRows();
    m_appFirstSaleDeals.clear();
    m_appFirstSaleOutDeals.clear();
    m_dealsSortDictionary.clear();
    m_selectedDealData.reset();
    detachDetailRequest();
    // The detail action is destroyed after being cancelled; the QPointer then reads null, and
    // ScreenRequests::requestFor can make a new one later.
    delete m_dealDetailAction.data();
    BaseProductsListController::viewDidUnload();
}

void DealsListViewController::didReceiveMemoryWarning() {
    // The same release as viewDidUnload, except the detail action object is kept.
    keepShownRows();
    m_appFirstSaleDeals.clear();
    m_appFirstSaleOutDeals.clear();
    m_dealsSortDictionary.clear();
    m_selectedDealData.reset();
    detachDetailRequest();
    BaseProductsListController::didReceiveMemoryWarning();
}

void DealsListViewController::backsNextControllerEvent() {
    if (refreshHeaderView()) refreshHeaderView()->setIsNotShowInScreen(true);
    detachDetailRequest();
    BaseProductsListController::backsNextControllerEvent();
}

void DealsListViewController::createDealsListSortDictionary() {
    // Maps sort types "1" to "8" to the server's sort names; each odd type is ascending and the
    // next even one is its descending form.
    m_dealsSortDictionary = {{"1", "popular"},      {"2", "popular_desc"}, {"3", "discount"},
                             {"4", "discount_desc"}, {"5", "price"},        {"6", "price_desc"},
                             {"7", "buyer_number"},  {"8", "buyer_number_desc"}};
}

// ---- Groups and sorting

void DealsListViewController::resetAppFirstProductsArray() {
    m_appFirstSaleDeals.clear();
    m_appFirstSaleOutDeals.clear();
}

void DealsListViewController::separateDealsList(const QList<LQ_HomeDealItemData> &deals) {
    separateDealsList(deals, 0);
}

void DealsListViewController::separateDealsList(QList<LQ_HomeDealItemData> deals, int sortType) {
    // One walk reads a deal's group fields and its sort key together, while its object is still in
    // the cache: a second walk over a thousand answer objects cost more than the sort itself.
    struct Keyed {
        double key;
        qsizetype index;
    };
    // Example: an app-first deal that has ended goes to index 0 + 1 = 1, and an ordinary deal on
    // sale goes to 2 + 0 = 2.
    std::vector<Keyed> groups[4];  // app-first on sale, app-first ended, on sale, ended
    for (auto &group : groups) group.reserve(size_t(deals.size()));
    // isEndTime's rule with the server time read once for the whole answer.
    const double serverTime = LanQiStatusUtility::answerServerTime(homeDealData().server_current_time());
    for (qsizetype i = 0; i < deals.size(); ++i) {
        const LQ_HomeDealItemData &deal = deals.at(i);
        // Entries with no fields are skipped, so they appear in no group.
        if (deal.m_Dictionary().isEmpty()) continue;  // a null entry of the answer
        const bool appFirst = deal.platform() == QLatin1String("app_first");
        const QString end = deal.end_time();
        // A deal has ended when it has an end time and that time, less the server time, is
        // negative once rounded to float.
        const bool ended = !DealSorting::givesNoEnd(end) && float(TextNumbers::doubleValue(end) - serverTime) < 0;
        // Status "2" counts as sold out even when the end time is still ahead.
        const bool onSale = deal.status() != QLatin1String("2") && !ended;
        groups[(appFirst ? 0 : 2) + (onSale ? 0 : 1)].push_back({DealSorting::sortKey(deal, sortType), i});
    }
    QList<LQ_HomeDealItemData> *lists[4] = {&m_appFirstSaleDeals, &m_appFirstSaleOutDeals, &saleProducts(),
                                            &saleOutProducts()};
    for (int g = 0; g < 4; ++g) {
        std::vector<Keyed> &group = groups[g];
        // Only types 1 to 8 are sorted; any other type keeps the answer's order. stable_sort keeps
        // deals with equal keys in answer order.
        if (sortType >= 1 && sortType <= 8)
            std::stable_sort(group.begin(), group.end(), [sortType](const Keyed &a, const Keyed &b) {
                return DealSorting::keySortsBefore(a.key, b.key, sortType);
            });
        QList<LQ_HomeDealItemData> list;
        list.reserve(qsizetype(group.size()));
        // Each entry is in one group only: it is moved, not shared again.
        for (const Keyed &entry : group) list.append(std::move(deals[entry.index]));
        *lists[g] = std::move(list);
    }
}

// Works on a copy; the group passed in stays as it was.
QList<LQ_HomeDealItemData> DealsListViewController::sortArray(const QList<LQ_HomeDealItemData> &group,
                                                              int sortType) {
    QList<LQ_HomeDealItemData> sorted = group;
    DealSorting::sortDeals(sorted, sortType);
    return sorted;
}

void DealsListViewController::sortDealListByInitSortType() {
    const int type = currentSortItem().sortType;
    for (QList<LQ_HomeDealItemData> *group :
         {&m_appFirstSaleDeals, &m_appFirstSaleOutDeals, &saleProducts(), &saleOutProducts()}) {
        // Only a group holding a picture is walked for writing (which would copy it).
        const QList<LQ_HomeDealItemData> &view = *group;
        // App icons are cleared in each group before it is sorted by the current sort item's type.
        if (std::any_of(view.begin(), view.end(), [](const auto &deal) { return !deal.appIcon().isNull(); }))
            for (LQ_HomeDealItemData &deal : *group) deal.setAppIcon(QImage());
        DealSorting::sortDeals(*group, type);
    }
}

void DealsListViewController::resetProductsArray() {
    // The rows are the groups one after another; only the base list holds them once more.
    QList<LQ_BaseData> rows;
    // The row order comes from shownGroups(), which puts both on-sale groups before both ended
    // groups.
    const auto groups = shownGroups();
    qsizetype total = 0;
    for (const QList<LQ_HomeDealItemData> *group : groups) total += group->size();
    rows.reserve(total);
    for (const QList<LQ_HomeDealItemData> *group : groups)
        for (const LQ_HomeDealItemData &deal : *group) rows.append(deal);
    products() = std::move(rows);
    // m_shownRows is the row count dealAt() checks; dropping the kept copy makes dealAt() read the
    // fresh groups.
    m_shownRows = total;
    m_keptRows.reset();
}

void DealsListViewController::keepShownRows() {
    // The groups are let go while the rows stay shown until the next reset or refresh.
    if (!m_keptRows) m_keptRows = deals();
}

std::array<const QList<LQ_HomeDealItemData> *, 4> DealsListViewController::shownGroups() const {
    return {&m_appFirstSaleDeals, &saleProducts(), &m_appFirstSaleOutDeals, &saleOutProducts()};
}

// Gives the kept copy when there is one; otherwise it collects each shown row through dealAt().
QList<LQ_HomeDealItemData> DealsListViewController::deals() const {
    if (m_keptRows) return *m_keptRows;
    QList<LQ_HomeDealItemData> rows;
    rows.reserve(m_shownRows);
    for (int row = 0; row < m_shownRows; ++row)
        if (auto deal = dealAt(row)) rows.append(std::move(*deal));
    return rows;
}

void DealsListViewController::reloadDealsTableView() {
    resetProductsArray();
    if (listTableView()) listTableView()->reloadData();
}

std::optional<LQ_HomeDealItemData> DealsListViewController::dealAt(int row) const {
    // Example: with groups of 2, 3, 1 and 4 deals, row 6 becomes 4, then 1, then 0, and gives the
    // first ended deal. After doRefresh() sets the count to 0, every row gives nothing until the
    // answer arrives.
    if (row < 0 || row >= m_shownRows) return std::nullopt;
    if (m_keptRows) return m_keptRows->value(row);
    for (const QList<LQ_HomeDealItemData> *group : shownGroups()) {
        if (row < group->size()) return group->at(row);
        row -= int(group->size());
    }
    return std::nullopt;
}

void DealsListViewController::showSortPopover() {
    // Sorting is not offered while a list request is running.
    if (isGetListRequesting()) return;
    auto *content = new DealsSortItemSelectedView(QRectF(0, 0, 150, 200), currentSortItem().sortType);
    content->setDelegate(this);
    setSortPopoverView(LQPopoverView::showPopoverAtPoint(QPoint(320, -10), this, QString(), content, this));
}

void DealsListViewController::sortProductListWihtSortType(const SortItemData &item) {
    if (isGetListRequesting()) return;
    BaseProductsListController::sortProductListWihtSortType(item);
    // Re-sorting and rebuilding the rows happen under m_lock.
    QMutexLocker locker(&m_lock);
    sortDealListByInitSortType();
    reloadDealsTableView();
    updateSortImageInNavigationBarRightWihtImageName(item.imgName);
    QPointer<LQPopoverView> popover = sortPopoverView();
    // The popover is dismissed 0.15 s later, and only if it still exists then.
    performAfterDelay(0.15, this, [popover] {
        if (popover) popover->dismiss(true);
    });
}

// ---- Refresh

void DealsListViewController::doRefresh() {
    if (isGetListRequesting()) return;
    BaseProductsListController::doRefresh();
    // Until the answer arrives, dealAt() answers no row, so the rows no longer match the old
    // groups.
    m_shownRows = 0;
    m_keptRows.reset();
    // The refresh asks for the whole list in one page of up to 1000 deals.
    requestHomeDealWithPage(1, 1000);
}

void DealsListViewController::requestHomeDealWithPage(int page, int perPage) {
    if (isGetListRequesting()) return;
    setIsGetListRequesting(true);
    if (reloading()) startLoading();
    // The action is made once, owned by this controller, and reused by later refreshes.
    if (!m_homeDealsAction) {
        m_homeDealsAction = new LanqiHomeDealsAction(this);
        m_homeDealsAction->setParent(this);
    }
    m_homeDealsAction->setActionDelegate(this);
    m_homeDealsAction->setBaseActionDelegate(this);
    UserDefaults &defaults = UserDefaults::standard();
    std::optional<QString> firstOpen;
    // The first-open value is sent only when the key has been stored; otherwise none is passed.
    if (defaults.contains("is_first_open")) firstOpen = defaults.string("is_first_open");
    m_homeDealsAction->requestHomeDealActionWithPage(page, perPage, QVariant(), firstOpen);
}

void DealsListViewController::successWithHomeDealDone(const LQ_HomePageData &data) {
    stopLoading();
    setIsGetListRequesting(false);
    // Finishing the pull-to-refresh is put off to a later turn of the event loop.
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    // Each answer's own server time tells what has ended since the list was made.
    setHomeDealData(data);
}

void DealsListViewController::successWithHomeDeal(const LQ_HomePageData &data) {
    // The home data is set first because separateDealsList() reads its server time to decide what
    // has ended.
    successWithHomeDealDone(data);
    separateDealsList(dealsToShow(data.rows()), currentSortItem().sortType);
    reloadDealsTableView();
}

void DealsListViewController::onRequestError(const Error &error) {
    stopLoading();
    setIsGetListRequesting(false);
    performAfterDelay(0, this, [this] { doneLoadingTableViewData(); });
    ScreenRequests::showAlert(error.description);
}

// ---- Rows

TableViewCell *DealsListViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    auto *cell = static_cast<LanQi_ProductListTabelCell *>(
        BaseProductsListController::cellForRowAtIndexPath(table, indexPath));
    const auto deal = dealAt(indexPath.row);
    if (!deal) return cell;
    Button *button = cell->m_btn_remind();
    // The tag carries the row, so one handler serves every row; the row is read at click time, so
    // a reused cell reports its current row.
    View::setTag(button, indexPath.row + kButtonTagBase);
    // A reused cell keeps its connection; the property stops a second target being added, which
    // would fire the click twice.
    if (!cell->property("dealButtonWired").toBool()) {
        cell->setProperty("dealButtonWired", true);
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, button](Control *, const TouchEvent &) { productBtn_clicked(View::tag(button)); });
    }
    cell->setDisplayData(*deal);
    AddToCart::showRowBadge(cell, deal->tag());
    setProductImage(deal->image(), cell);
    View::setFrame(button, QRectF(265, 82, 43, 23));
    button->setShowsTouchWhenHighlighted(true);
    VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
    // Sold-out style for status "2" or an ended deal; otherwise share style when m_getWXmes() is
    // 1, else buy style.
    if (deal->status() == QLatin1String("2") || isEndTime(*deal))
        cell->setSoldOutButtonUIStyle();
    else if (app && app->m_getWXmes() == 1)
        cell->setShareButtonUIStyle();
    else
        cell->setBuyButtonUIStyle();
    return cell;
}

void DealsListViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    BaseProductsListController::didSelectRowAtIndexPath(table, indexPath);
    const auto deal = dealAt(indexPath.row);
    if (!deal) return;
    // The detail's scroll origin is set to 0 before the deal's detail screen opens.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->setDetailscrollFrom(0);
    Go2PageUtility::go2ProductDetailController(this, deal->hash_id(), QStringLiteral("deal"), deal->category(),
                                               false, QString());
}

void DealsListViewController::downleftPic(int row) {
    const auto deal = dealAt(row);
    LanQi_ProductListTabelCell *cell = productCellAt(row);
    if (!deal || !cell) return;
    // The row's download button is hidden while the picture loads, with the placeholder image
    // shown meanwhile.
    cell->m_downpicBtn()->hide();
    AddToCart::downloadRowPicture(cell, deal->image(),
                                  Extend::noCacheImageNamed(QStringLiteral("com_load_100x100.png")).toImage());
}

// ---- The row's button

void DealsListViewController::productBtn_clicked(int buttonTag) {
    // The previous selection is cleared first, so a row that has gone leaves nothing selected.
    m_selectedDealData.reset();
    setSelectedProductSize(std::nullopt);
    const int row = buttonTag - kButtonTagBase;
    setSelectedIndexPath(IndexPath{0, row});
    const auto deal = dealAt(row);
    if (!deal) return;
    m_selectedDealData = deal;
    // A deal on sale is shared or bought; a sold-out or ended one only shows the sold-out alert.
    if (deal->status() != QLatin1String("2") && !isEndTime(*deal)) {
        VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared();
        if (app && app->m_getWXmes() == 1)
            checkAndRequestWXShareWith(*deal);
        else
            handleProductBuyBtn(*deal);
        return;
    }
    ScreenRequests::showAlert(QStringLiteral("该商品已抢光"), QStringLiteral("确定"), kSoldOutAlertTag);
}

void DealsListViewController::checkAndRequestWXShareWith(const LQ_HomeDealItemData &deal) {
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) app->sendAppContent(deal, deal.appIcon());
}

void DealsListViewController::handleProductBuyBtn(const LQ_HomeDealItemData &deal) {
    // Lottery deals go straight to the pay centre; any other deal has its detail fetched before
    // the cart add.
    if (deal.category() == QLatin1String("lottery_custom"))
        handleLotteryCustom(deal);
    else
        checkProductDetail(deal);
}

void DealsListViewController::handleLotteryCustom(const LQ_HomeDealItemData &deal) {
    Go2PageUtility::go2LotteryPayCenterViewController(this, deal.hash_id());
}

void DealsListViewController::checkProductDetail(const LQ_HomeDealItemData &deal) {
    Analytics::current().event(QStringLiteral("deal_listt_addShopCar"));
    startLoading();
    ScreenRequests::requestFor(m_dealDetailAction, this)->startDealDetailActionWithHashID(deal.hash_id());
}

bool DealsListViewController::checkIsEndTime(const QString &time, const QString &serverTime) {
    // The same end rule as separateDealsList(), with the server time given as text.
    return float(TextNumbers::doubleValue(time) - LanQiStatusUtility::answerServerTime(serverTime)) < 0;
}

bool DealsListViewController::checkSecondKillStatus(const LQ_DealProductData &detail) {
    // Shows an alert and answers false when the flash sale has not started or has ended; any other
    // step allows the add.
    switch (AddToCart::decideAddToCart(detail, LanQiStatusUtility::getNowTime()).step) {
    case AddToCart::AddToCartDecision::NotStarted:
        ScreenRequests::showAlert(QStringLiteral("秒杀未开始"));
        return false;
    case AddToCart::AddToCartDecision::Ended:
        ScreenRequests::showAlert(QStringLiteral("秒杀已结束"));
        return false;
    default:
        return true;
    }
}

void DealsListViewController::onLanQiDealDetailActionSuccessWithData(const LQ_DealProductData &data) {
    stopLoading();
    if (data.category() == QLatin1String("second_kill") && !checkSecondKillStatus(data)) return;
    // Only sizes marked in stock ("1") are offered.
    currentProductSizes().clear();
    for (const LQ_ProductSizeData &size : data.size())
        if (size.has_stock() == QLatin1String("1")) currentProductSizes().append(size);
    setDefaultSize();
    const qsizetype inStock = currentProductSizes().size();
    // One size in stock is added directly; more open the size picker; none, or status "2", shows
    // the sold-out alert.
    if (data.status() != QLatin1String("2") && inStock > 0) {
        if (inStock == 1) {
            requestAddToShoppingCartWithID(data.hash_id());
            startAddToCartAnimation();
        } else {
            action_selectSize();
        }
        return;
    }
    ScreenRequests::showAlert(QStringLiteral("该商品已抢光"), QStringLiteral("确定"), kSoldOutAlertTag);
}

void DealsListViewController::lanqiCommonPickerView(LanqiCommonPickerView *view, int row, int component) {
    BaseProductsListController::lanqiCommonPickerView(view, row, component);
    // Only the size picker with a selected deal leads to an add; the animation starts 0.25 s after
    // the request.
    if (View::tag(view) != kSizePickerTag || !m_selectedDealData) return;
    performAfterDelay(0.25, this, [this] { startAddToCartAnimation(); });
    requestAddToShoppingCartWithID(m_selectedDealData->hash_id());
}

// ---- DealsFilterResultListViewController

DealsFilterResultListViewController::DealsFilterResultListViewController(
    const QList<LQ_HomeDealItemData> &deals, const LQ_HomePageData &homeDealData, const QString &navTitle,
    const std::optional<FilterItemData> &filterData, QWidget *parent)
    : DealsListViewController(deals, homeDealData, navTitle, parent), m_filterItemData(filterData) {}

void DealsFilterResultListViewController::createTableFooterView() {
    auto *footer = new QWidget;
    View::setFrame(footer, QRectF(0, 0, 320, 50));
    auto *button = new Button(footer);
    View::setFrame(button, QRectF(9, 8, 302, 34));
    button->setBackgroundImage(stretchableImage(Bundle::imageNamed(QStringLiteral("ButtonGreyMedium")), 16, 0));
    m_showProductsInMallBtn = button;
    // With no filter item, the footer is deleted and no footer is set on the table.
    if (!m_filterItemData) {
        delete footer;
        return;
    }
    if (!m_filterItemData->name().isEmpty())
        button->setTitle(QStringLiteral("去商城查看更多 %1 商品").arg(m_filterItemData->name()));
    else
        button->hide();
    button->setTitleColor(NSObjectExtend::colorWithHexString(QStringLiteral("959595")));
    button->titleLabel()->setFont(Fonts::boldSystem(14));
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { showMoreProductsInMall(); });
    listTableView()->setTableFooterView(footer);
}

void DealsFilterResultListViewController::showMoreProductsInMall() {
    // The filter type says whether the id is a brand, a category or a function; any other type
    // opens nothing.
    if (!m_filterItemData || !m_filterItemData->itemID()) return;
    const QString type = m_filterItemData->filterType();
    const QString id = *m_filterItemData->itemID();
    QString brand, category, function;
    if (type == QLatin1String("brands"))
        brand = id;
    else if (type == QLatin1String("categories"))
        category = id;
    else if (type == QLatin1String("functions"))
        function = id;
    else
        return;
    Go2PageUtility::go2MallListControllerToMallTabbar(brand, category, function, m_filterItemData->name());
}

bool DealsFilterResultListViewController::dealMatches(const LQ_HomeDealItemData &deal, const FilterItemData &item) {
    const QString type = item.filterType();
    const QString id = item.itemID().value_or(QString());
    // An item without an id matches no deal.
    if (!item.itemID()) return false;
    if (type == QLatin1String("categories")) return deal.category_id() == id;
    if (type == QLatin1String("brands")) return deal.brand_id() == id;
    if (type == QLatin1String("functions")) {
        // A function filter matches when any entry of the deal's function ids, read as text,
        // equals the id.
        const QJsonArray functions = deal.function_ids().toArray();
        for (const QJsonValue &entry : functions)
            if (LQ_BaseData::textOf(entry) == id) return true;
    }
    return false;
}

QList<LQ_HomeDealItemData> DealsFilterResultListViewController::filterProductsByFilterItemData(
    const QList<LQ_HomeDealItemData> &deals, const FilterItemData &item) {
    QList<LQ_HomeDealItemData> kept;
    for (const LQ_HomeDealItemData &deal : deals)
        if (!deal.m_Dictionary().isEmpty() && dealMatches(deal, item)) kept.append(deal);
    return kept;
}

QList<LQ_HomeDealItemData> DealsFilterResultListViewController::filterProductsByFilterItems(
    const QList<LQ_HomeDealItemData> &deals, const QList<FilterItemData> &items) {
    // A deal stays once, in its place, when it matches some chosen item of every chosen type
    // (of one type: any chosen item).
    QHash<QString, QList<FilterItemData>> byType;
    QStringList types;
    for (const FilterItemData &item : items) {
        // The types keep the order in which they were first seen, and each type collects all of
        // its items.
        if (!byType.contains(item.filterType())) types << item.filterType();
        byType[item.filterType()].append(item);
    }
    // With several types, any type other than the three known ones is dropped; a single unknown
    // type is kept, and then no deal matches it.
    if (types.size() > 1) {
        types.removeIf([](const QString &type) {
            return type != QLatin1String("categories") && type != QLatin1String("brands") &&
                   type != QLatin1String("functions");
        });
    }
    QList<LQ_HomeDealItemData> kept;
    // Example: items brand A, brand B and category C keep a deal of brand A or B that is also in
    // C. With no items, every non-empty deal is kept.
    for (const LQ_HomeDealItemData &deal : deals) {
        if (deal.m_Dictionary().isEmpty()) continue;
        bool keep = true;
        for (const QString &type : std::as_const(types)) {
            const QList<FilterItemData> &group = byType[type];
            keep = std::any_of(group.begin(), group.end(),
                               [&deal](const FilterItemData &item) { return dealMatches(deal, item); });
            if (!keep) break;
        }
        if (keep) kept.append(deal);
    }
    return kept;
}

QList<LQ_HomeDealItemData> DealsFilterResultListViewController::filterProducts(
    const QList<LQ_HomeDealItemData> &deals) const {
    // A list of chosen items comes before the single filter item; with neither, nothing is shown.
    if (m_filterItems) return filterProductsByFilterItems(deals, *m_filterItems);
    if (m_filterItemData) return filterProductsByFilterItemData(deals, *m_filterItemData);
    return {};
}
