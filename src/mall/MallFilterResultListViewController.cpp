/*
 * Adds a sort button and a filter button to the mall list, along with the round trip to the filter
 * screen and a bar of removable tags for the current choices. The first list answer writes the
 * opening selection into the shared FilterDataManager and into a private snapshot. Every answer
 * then records its own values as the "last" ones in both places. A filter choice, a removed tag or
 * clearing all of them sets the ids and prices and then calls doRefresh, whose answer rebuilds the
 * tag bar. FlagshipStoreViewController reuses all of this, with its brand supplied by its
 * parameters or by the store home request.
 */
#include "mall/MallFilterResultListViewController.h"

#include "foundation/YKStringUtility.h"
#include "platform/Analytics.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/Toast.h"
#include "views/ScreenRequests.h"

namespace {

using Text = MallListViewController::Text;

// Blank means no text, or text that is only whitespace: "" and "  " are blank, " 7 " is not.
bool blank(const Text &text) { return !text || text->trimmed().isEmpty(); }

// Builds one dimension's choice; the defaults below pass no name, and the price default passes no
// id either.
FilterItemData item(const QString &type, const Text &id, const QString &name = {}) {
    FilterItemData data;
    data.setFilterType(type);
    data.setItemID(id);
    data.setName(name);
    return data;
}

// Turns a choice into the map handed to the filter screen. None gives an invalid QVariant. A
// choice without an id keeps the "itemID" key with an invalid value.
QVariant itemValue(const std::optional<FilterItemData> &data) {
    if (!data) return {};
    return QVariantMap{{"filterType", data->filterType()},
                       {"itemID", data->itemID() ? QVariant(*data->itemID()) : QVariant()},
                       {"name", data->name()}};
}

}  // namespace

// The filter data passed here does not reach the store, because each list answer replaces
// m_mallFilterData with that answer's filter before the store is written.
MallFilterResultListViewController::MallFilterResultListViewController(const Text &brandID, const Text &categoryID,
                                                                       const Text &functionID, const Text &searchKey,
                                                                       const QJsonValue &mallFilterData,
                                                                       const Text &navTitle, QWidget *parent)
    : MallListViewController(brandID, categoryID, functionID, searchKey, navTitle, parent),
      m_mallFilterData(mallFilterData) {
    setNibName(QStringLiteral("MallFilterResultListViewController"));
    // Marks the next list answer as the first, which is the one that records the opening
    // selection.
    m_isFirstLoad = true;
}

MallFilterResultListViewController::~MallFilterResultListViewController() = default;

// ---- Bar buttons

void MallFilterResultListViewController::createListViewUI() {
    createTableView();
    createSortAndFilterBtns();
    createEGORefreshTableHeaderView();
}

// Both buttons sit in one 69 by 44 container on the right of the navigation bar. Their tags let
// the sort button be found again to change its image.
void MallFilterResultListViewController::createSortAndFilterBtns() {
    auto *container = new QWidget;
    View::setFrame(container, QRectF(0, 0, 69, 44));
    // The buttons are children of the container, and each runs its action on a touch released
    // inside it.
    auto make = [this, container](const QRectF &frame, int tag, const QString &image, std::function<void()> action) {
        auto *button = new Button(container);
        View::setFrame(button, frame);
        View::setTag(button, tag);
        button->setImage(Bundle::imageNamed(image));
        button->setShowsTouchWhenHighlighted(true);
        button->addTarget(this, ControlEvent::TouchUpInside, [action](Control *, const TouchEvent &) { action(); });
    };
    make(QRectF(0, 0, 30, 44), kSortButtonTag, QStringLiteral("NavButtonOrder"), [this] { showSortPopover(); });
    make(QRectF(35, 0, 34, 44), kFilterButtonTag, QStringLiteral("NavButtonFilter"), [this] { showMallFilterView(); });
    // Kept in a QPointer, so it reads null once the container is destroyed, and the image update
    // then does nothing.
    m_buttons = container;
    navigationItem()->setRightBarView(container);
}

// This list opens the sort chooser from its own point rather than the one the mall list uses.
void MallFilterResultListViewController::showSortPopover() { showSortPopoverViewFromLocation(QPoint(259, -10)); }

void MallFilterResultListViewController::updateSortImageInNavigationBarRightWihtImageName(const QString &imageName) {
    // Does nothing before the buttons exist; a view with the sort tag that is not a Button is
    // skipped as well.
    if (!m_buttons) return;
    if (auto *sort = qobject_cast<Button *>(View::viewWithTag(m_buttons, kSortButtonTag)))
        sort->setImage(Bundle::imageNamed(imageName));
}

// The base stores the sort code and refreshes; the sort button then takes the chosen sort's image,
// e.g. sort_price_asc.
void MallFilterResultListViewController::sortProductListWihtSortType(const SortItemData &sortItem) {
    MallListViewController::sortProductListWihtSortType(sortItem);
    updateSortImageInNavigationBarRightWihtImageName(sortItem.imgName);
}

void MallFilterResultListViewController::showMallFilterView() {
    // The filter screen is not opened while a list page is loading. The four choices go out as
    // maps, a missing search key as an empty string, and this list as the receiving delegate.
    if (isGetListRequesting()) return;
    Go2PageUtility::go2MallListFilterControllerWithItems(itemValue(m_selectedBrandItem), itemValue(m_selectedCategoryItem),
                                                         itemValue(m_selectedFunctionItem), itemValue(m_selectedPriceItem),
                                                         m_searchKey.value_or(QString()), this);
}

// ---- Applying a filter

void MallFilterResultListViewController::reloadMallListWithBrandItem(const std::optional<FilterItemData> &brand,
                                                                     const std::optional<FilterItemData> &category,
                                                                     const std::optional<FilterItemData> &function,
                                                                     const std::optional<FilterItemData> &price) {
    // A choice passed as none keeps the earlier selection; only the choices given replace theirs.
    if (brand) m_selectedBrandItem = brand;
    if (category) m_selectedCategoryItem = category;
    if (function) m_selectedFunctionItem = function;
    if (price) m_selectedPriceItem = price;
    // A dimension passed as none also falls back to the store's opening id, not only a choice with
    // a blank id.
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // "All" in a dimension returns it to the selection the list was opened with.
    m_brandID = brand && !blank(brand->itemID()) ? brand->itemID() : store.brandID();
    m_categoryID = category && !blank(category->itemID()) ? category->itemID() : store.categoryID();
    m_funcationID = function && !blank(function->itemID()) ? function->itemID() : store.functionID();
    // Prices are cleared first. They are set again only when the price choice has an id that
    // getMinAnaMaxPrice turns into bounds.
    m_minPrice.reset();
    m_maxPrice.reset();
    if (price && !blank(price->itemID())) {
        if (const auto bounds = FilterDataManager::getMinAnaMaxPrice(QJsonValue(*price->itemID()))) {
            m_minPrice = bounds->value(QStringLiteral("minPrice"));
            m_maxPrice = bounds->value(QStringLiteral("maxPrice"));
        }
    }
    // While a request runs, doRefresh asks for nothing, yet the choices set above stay.
    doRefresh();
}

// ---- Answers and the snapshot

void MallFilterResultListViewController::initMallFilterData() {
    // Writes the opening values that the fallbacks, tag removal and clear-all read back. The first
    // answer calls it after m_mallFilterData has taken that answer's filter.
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    store.setFilterData(m_mallFilterData);
    store.setBrandID(m_brandID);
    store.setCategoryID(m_categoryID);
    store.setFunctionID(m_funcationID);
    store.setSearchKey(m_searchKey);
    store.setMinPrice(m_minPrice);
    store.setMaxPrice(m_maxPrice);
    m_mallFilterItems.clear();
}

// Fills only the choices that are still unset. The price default has no id, so it yields no tag.
void MallFilterResultListViewController::initFilterDataItems() {
    if (!m_selectedBrandItem) m_selectedBrandItem = item(QStringLiteral("brands"), m_brandID);
    if (!m_selectedCategoryItem) m_selectedCategoryItem = item(QStringLiteral("categories"), m_categoryID);
    if (!m_selectedFunctionItem) m_selectedFunctionItem = item(QStringLiteral("functions"), m_funcationID);
    if (!m_selectedPriceItem) m_selectedPriceItem = item(QStringLiteral("price"), std::nullopt);
}

void MallFilterResultListViewController::onMallProductListActionSuccessWithData(const QJsonValue &data) {
    const LQ_MallProductListData page(data);
    m_mallFilterData = page.filter();
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    // Only the first answer sets the opening values in the store and the snapshot; later answers
    // leave that origin alone.
    if (m_isFirstLoad) {
        initMallFilterData();
        initFilterDataItems();
        m_isFirstLoad = false;
        m_snapshot.taken = true;
        m_snapshot.filter = m_mallFilterData;
        m_snapshot.brand = m_brandID;
        m_snapshot.category = m_categoryID;
        m_snapshot.function = m_funcationID;
        m_snapshot.search = m_searchKey;
        m_snapshot.minPrice = m_minPrice;
        m_snapshot.maxPrice = m_maxPrice;
    }
    // Every answer records the values it was asked with as the store's "last" ones and copies them
    // into the snapshot, so putSnapshotBack restores them as well.
    store.setLastMallfilterData(m_mallFilterData);
    store.setLastMallBrandID(m_brandID);
    store.setLastMallCategoryID(m_categoryID);
    store.setLastMallFunctionID(m_funcationID);
    store.setLastMallSearchKey(m_searchKey);
    store.setLastMallMinPrice(m_minPrice);
    store.setLastMallMaxPrice(m_maxPrice);
    m_snapshot.lastFilter = m_mallFilterData;
    m_snapshot.lastBrand = m_brandID;
    m_snapshot.lastCategory = m_categoryID;
    m_snapshot.lastFunction = m_funcationID;
    m_snapshot.lastSearch = m_searchKey;
    m_snapshot.lastMinPrice = m_minPrice;
    m_snapshot.lastMaxPrice = m_maxPrice;
    // The header is set before the base reloads the table. The store's clear-button flag decides
    // between building a tag bar and removing it.
    if (listTableView()) {
        if (store.getBOOLtoShowMallFilterClearBtn()) {
            LQMallFilterItemsTopBar *bar = createMallFilterItemsTopBar();
            // The count is shown only when the answer carries a row count: "12" becomes "12件".
            if (!page.rowCount().isEmpty()) bar->setProductCountLabelText(page.rowCount() + QStringLiteral("件"));
            listTableView()->setTableHeaderView(bar);
        } else {
            listTableView()->setTableHeaderView(nullptr);
        }
    }
    MallListViewController::onMallProductListActionSuccessWithData(data);
}

// Rebuilds the tag list on each call, in the order brand, category, function, price. A dimension
// gives a tag only when the store's delete flag for it is set and its choice has an id.
LQMallFilterItemsTopBar *MallFilterResultListViewController::createMallFilterItemsTopBar() {
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    m_mallFilterItems.clear();
    auto add = [this](bool differs, const std::optional<FilterItemData> &choice) {
        if (differs && choice && choice->itemID()) m_mallFilterItems << *choice;
    };
    add(store.getBOOLtoShowMallFilterBrandDeleteBtn(), m_selectedBrandItem);
    add(store.getBOOLtoShowMallFilterCategoryDeleteBtn(), m_selectedCategoryItem);
    add(store.getBOOLtoShowMallFilterFunctionDeleteBtn(), m_selectedFunctionItem);
    add(store.getBOOLtoShowMallFilterPriceDeleteBtn(), m_selectedPriceItem);
    // The bar is 320 wide and takes this list as its delegate.
    auto *bar = new LQMallFilterItemsTopBar(QRectF(0, 0, 320, 44), m_mallFilterItems);
    bar->setObjectName(QStringLiteral("filterItemsTopBar"));
    bar->setMallFilterItemsTopBarDelegate(this);
    m_filterItemsTopBar = bar;
    return bar;
}

void MallFilterResultListViewController::deleteFilterItem(const FilterItemData &tag) {
    const QString type = tag.filterType();
    // A tag without a type is ignored. A non-empty type not listed below changes nothing but still
    // refreshes.
    if (type.isEmpty()) return;
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    if (type == QLatin1String("brands")) {
        m_brandID = store.brandID();
        m_selectedBrandItem = item(type, m_brandID);
    } else if (type == QLatin1String("categories")) {
        m_categoryID = store.categoryID();
        m_selectedCategoryItem = item(type, m_categoryID);
    } else if (type == QLatin1String("functions")) {
        m_funcationID = store.functionID();
        m_selectedFunctionItem = item(type, m_funcationID);
    } else if (type == QLatin1String("price")) {
        // The price goes back to the opening bounds. Its choice has no id, so no price tag can
        // show.
        m_minPrice = store.minPrice();
        m_maxPrice = store.maxPrice();
        m_selectedPriceItem = item(type, std::nullopt);
    }
    doRefresh();
}

// Restores all four dimensions and the search key from the store without asking for products;
// clearAllFilterItems does the refresh.
void MallFilterResultListViewController::resetFilterDataToOriginStatus() {
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    m_brandID = store.brandID();
    m_selectedBrandItem = item(QStringLiteral("brands"), m_brandID);
    m_categoryID = store.categoryID();
    m_selectedCategoryItem = item(QStringLiteral("categories"), m_categoryID);
    m_funcationID = store.functionID();
    m_selectedFunctionItem = item(QStringLiteral("functions"), m_funcationID);
    m_minPrice = store.minPrice();
    m_maxPrice = store.maxPrice();
    m_selectedPriceItem = item(QStringLiteral("price"), std::nullopt);
    m_searchKey = store.searchKey();
}

void MallFilterResultListViewController::clearAllFilterItems() {
    resetFilterDataToOriginStatus();
    doRefresh();
    auto *note = Toast::makeText(QStringLiteral("筛选已经被清除"));
    note->setPosition(Toast::Bottom);
    // Half the screen height less 150, clamped at 0: a screen 568 high gives 134, a screen 240
    // high gives 0.
    note->setEdgeMargin(std::max(0, VedUrEroVuzoziva::screenHeight() / 2 - 150));
    note->setDurationMs(2000);
    note->show();
}

void MallFilterResultListViewController::putSnapshotBack() {
    // Lists stacked on one another share the store: the one shown again puts its own back.
    if (!m_snapshot.taken) return;
    // Both the opening values and the latest answer's values go back, so the store describes this
    // list again.
    FilterDataManager &store = FilterDataManager::sharedFilterDataManager();
    store.setFilterData(m_snapshot.filter);
    store.setBrandID(m_snapshot.brand);
    store.setCategoryID(m_snapshot.category);
    store.setFunctionID(m_snapshot.function);
    store.setSearchKey(m_snapshot.search);
    store.setMinPrice(m_snapshot.minPrice);
    store.setMaxPrice(m_snapshot.maxPrice);
    store.setLastMallfilterData(m_snapshot.lastFilter);
    store.setLastMallBrandID(m_snapshot.lastBrand);
    store.setLastMallCategoryID(m_snapshot.lastCategory);
    store.setLastMallFunctionID(m_snapshot.lastFunction);
    store.setLastMallSearchKey(m_snapshot.lastSearch);
    store.setLastMallMinPrice(m_snapshot.lastMinPrice);
    store.setLastMallMaxPrice(m_snapshot.lastMaxPrice);
}

void MallFilterResultListViewController::viewWillAppear(bool animated) {
    MallListViewController::viewWillAppear(animated);
    // The base starts the analytics page first; the snapshot then overwrites whatever a list shown
    // above this one left in the store.
    putSnapshotBack();
}

void MallFilterResultListViewController::backsNextControllerEvent() {
    // The store's filter data is cleared before the base pops this list.
    FilterDataManager::sharedFilterDataManager().clearMallFilterData();
    MallListViewController::backsNextControllerEvent();
}

// ---- FlagshipStoreViewController

FlagshipStoreViewController::FlagshipStoreViewController(const QVariantMap &flagshipStoreParms, QWidget *parent)
    : MallFilterResultListViewController(std::nullopt, std::nullopt, std::nullopt, std::nullopt, QJsonValue(),
                                         std::nullopt, parent),
      m_flagshipStoreparms(flagshipStoreParms) {
    setNibName(QStringLiteral("FlagshipStoreViewController"));
}

FlagshipStoreViewController::~FlagshipStoreViewController() {
    // Only the store request is cancelled here; the mall list's destructor cancels the other two
    // requests.
    ScreenRequests::cancelRequest(m_flagshipstoreHomeAction.data());
}

void FlagshipStoreViewController::viewDidLoad() {
    MallFilterResultListViewController::viewDidLoad();
    // Runs after the base's viewDidLoad, which already set a default title and sent the first
    // request. "label" replaces that title, and a missing label gives an empty one.
    setTitle(m_flagshipStoreparms.value(QStringLiteral("label")).toString());
}

void FlagshipStoreViewController::sendActionToGetProductsListData() {
    const QVariant brand = m_flagshipStoreparms.value(QStringLiteral("brand_id"));
    // A non-empty string brand_id goes straight to the product list. Any other value, or none,
    // asks the store home first, and this holds for every page, further pages included.
    if (brand.typeId() == QMetaType::QString && !brand.toString().isEmpty()) {
        m_brandID = brand.toString();
        startRequestMallProductListWithSearchKey(int(currentPage()), m_currentMallSortType);
        return;
    }
    sendFlagshipstoreHomeActionAction(m_flagshipStoreparms);
}

void FlagshipStoreViewController::sendFlagshipstoreHomeActionAction(const QVariantMap &parms) {
    // The loading view stays until the store answers.
    LanQiFlagshipstoreHomeAction *action = ScreenRequests::requestFor(m_flagshipstoreHomeAction, this);
    startLoading();
    LQFormFields fields;
    // Every parameter is sent as a form field under its own key.
    for (auto it = parms.cbegin(); it != parms.cend(); ++it) fields.set(it.key(), it.value());
    action->startFlagshipstoreHomeAction(fields);
}

void FlagshipStoreViewController::onFlagshipstoreHomeActionSuccessWithData(const LQ_MallFlagshipstoreData &data) {
    stopLoading();
    // The note is set only when the store lists no products. The brand id the store reports then
    // drives the list request for the current page and sort.
    if (data.storeProductList().isEmpty() && footerLabel()) footerLabel()->setText(QStringLiteral("该品牌没有数据"));
    m_brandID = data.flagshipStoreInfor().brandId();
    startRequestMallProductListWithSearchKey(int(currentPage()), m_currentMallSortType);
}
