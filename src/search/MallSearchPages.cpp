/*
 * Mall variants of the deals filter pages and the tab controller that holds them. The brand page
 * groups the store's brand object by its keys. The category page shows a pruned copy of the
 * store's category tree and turns a parent tap into a single choice. The tab controller builds the
 * three pages with itself as their delegate, forwards every chosen item to its own delegate and
 * logs an analytics event for each tab switch.
 */
#include "search/MallSearchPages.h"

#include <algorithm>

#include "api/FilterDataManager.h"
#include "platform/Analytics.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/TableView.h"

// ---- LQMallBrandFilterViewController

void LQMallBrandFilterViewController::viewDidLoad() {
    DealsBrandFilterViewController::viewDidLoad();
    setMobClickKey(QStringLiteral("mall_filter_brand_click"));
}

void LQMallBrandFilterViewController::regroupBrandsAndKeys() {
    // Both are cleared first, so a missing store leaves the page empty rather than showing the
    // previous grouping.
    setAllKeys({});
    setBrandsWithKeys({});
    const QJsonValue all = FilterDataManager::sharedFilterDataManager().allBrands();
    // No brand data at all: an alert is shown and the page stays empty.
    if (all.isNull() || all.isUndefined()) {
        (new AlertView(QStringLiteral("小琪提示"), QStringLiteral("没有品牌数据"), nullptr, QStringLiteral("确定")))
            ->show();
        return;
    }
    QMap<QString, QJsonArray> groups;
    const QJsonObject letters = all.toObject();
    // Every key of the store object becomes one group; a value that is not an array becomes an
    // empty group.
    for (auto it = letters.begin(); it != letters.end(); ++it) groups.insert(it.key(), it.value().toArray());
    QStringList keys = groups.keys();
    // Plain QString ordering compares UTF-16 code units, so for example "B" sorts before "a".
    std::sort(keys.begin(), keys.end());
    setBrandsWithKeys(groups);
    setAllKeys(keys);
}

// ---- LQMallCategoryFilterViewController

void LQMallCategoryFilterViewController::viewDidLoad() {
    DealsCategoryFilterViewController::viewDidLoad();
    setMobClickKey(QStringLiteral("mall_filter_category_click"));
}

void LQMallCategoryFilterViewController::setFilterDataArray(const QJsonArray &) {
    // A pruned copy: the store's tree stays as the requests left it.
    QJsonArray categories;
    for (const QJsonValue &value : FilterDataManager::sharedFilterDataManager().allMallCategories().toArray()) {
        // Entries that are not objects are passed through unchanged.
        if (!value.isObject()) {
            categories.append(value);
            continue;
        }
        QJsonObject entry = value.toObject();
        const QJsonValue subs = entry.value(QStringLiteral("sub_categories"));
        if (subs.isArray()) {
            QJsonArray kept;
            for (const QJsonValue &sub : subs.toArray())
                if (sub.isObject() && filterFieldText(sub.toObject(), QStringLiteral("count")) != QLatin1String("0"))
                    kept.append(sub);
            // A category whose sub-categories are all empty keeps them all.
            if (!kept.isEmpty()) entry.insert(QStringLiteral("sub_categories"), kept);
        }
        categories.append(entry);
    }
    setFilterCatetories(categories);
}

void LQMallCategoryFilterViewController::parentCategoryClicked(int tag) {
    // Parent buttons are tagged from 2000 up, so tag 2003 selects index 3.
    const int index = tag - 2000;
    const QJsonArray &categories = filterCatetories();
    // An out-of-range tag or a non-object entry selects nothing.
    if (index < 0 || index >= categories.size() || !categories.at(index).isObject()) return;
    const QJsonObject entry = categories.at(index).toObject();
    FilterItemData item;
    item.setName(filterFieldText(entry, QStringLiteral("name")));
    item.setItemID(filterFieldText(entry, QStringLiteral("category_id")));
    item.setFilterType(QStringLiteral("categories"));
    // An entry that has a function_id but no category_id is reported as a function choice with
    // that ID.
    if (!entry.contains(QStringLiteral("category_id")) && entry.contains(QStringLiteral("function_id"))) {
        item.setItemID(filterFieldText(entry, QStringLiteral("function_id")));
        item.setFilterType(QStringLiteral("functions"));
    }
    selectedFilterItemData(item);
}

// ---- LQMallFunctionFilterViewController

void LQMallFunctionFilterViewController::viewDidLoad() {
    DealsFunctionFilterViewController::viewDidLoad();
    setMobClickKey(QStringLiteral("mall_filter_function_click"));
}

// ---- LQMallSearchTabBarController

LQMallSearchTabBarController::LQMallSearchTabBarController(QWidget *parent)
    : BaseFilterTabController(QRectF(40, 44, 280, VedUrEroVuzoziva::screenHeight() - 17), parent) {
    // No filter data: the panel fills the pages.
    setUpWithFilterData(QJsonObject(), QString(), QString(), QString(), true);
    createTabBarSubController();
    // Raised so the tab bar stays above the pages just added.
    if (filterTabBar()) filterTabBar()->raise();
}

void LQMallSearchTabBarController::createTabBar() {
    BaseFilterTabController::createTabBar();
    if (QWidget *title = filterTitleView()) {
        // The title strip spans the full 280-wide panel set in the constructor and is 40 high,
        // where the pages begin.
        View::setFrame(title, QRectF(0, 0, 280, 40));
        View::setBackgroundColor(title, Color::gray());
    }
}

void LQMallSearchTabBarController::createTabBarSubController() {
    const qreal w = width(), h = height();
    // Pages start below the 40-high title and give up 84 in total, leaving 44 at the bottom; with
    // h = 600 a page runs from 40 to 556.
    const QRectF pageFrame(0, 40, w, h - 84);
    m_brandCtrl = new LQMallBrandFilterViewController(pageFrame);
    m_brandCtrl->setBrandIDKey(QStringLiteral("brand_id"));
    m_brandCtrl->setBrandNameKey(QStringLiteral("brand_name"));
    m_brandCtrl->setDelegate(this);
    m_categoryCtrl = new LQMallCategoryFilterViewController(pageFrame);
    m_categoryCtrl->setDelegate(this);
    m_functionCtrl = new LQMallFunctionFilterViewController(pageFrame);
    m_functionCtrl->setFunctionIDKey(QStringLiteral("function_id"));
    m_functionCtrl->setFunctionNameKey(QStringLiteral("function_name"));
    m_functionCtrl->setDelegate(this);
    // This order puts brand at tab 0, category at 1 and function at 2, matching the analytics
    // events and the default index 0.
    setViewControllers({m_brandCtrl.data(), m_categoryCtrl.data(), m_functionCtrl.data()});
}

void LQMallSearchTabBarController::selectFilterItem(const FilterItemData &item) {
    // A choice is dropped silently once the delegate is gone.
    if (auto *delegate = m_delegate.get()) delegate->selectFilterItem(item);
}

void LQMallSearchTabBarController::changeSeletedTabBarFrom(int from, int to) {
    static const char *const mallTabEvents[] = {"mall_brand_tab_click", "mall_category_tab_click",
                                                "mall_function_tab_click"};
    // Only tabs 0 to 2 log an event; the base switch runs for any index.
    if (to >= 0 && to < 3) Analytics::current().event(QString::fromLatin1(mallTabEvents[to]));
    BaseFilterTabController::changeSeletedTabBarFrom(from, to);
}

void LQMallSearchTabBarController::didReceiveMemoryWarning() {
    // Nulling the QPointers does not delete the pages, but the accessors then return null, so the
    // owner's fill calls skip them.
    m_brandCtrl = nullptr;
    m_categoryCtrl = nullptr;
    m_functionCtrl = nullptr;
    BaseFilterTabController::didReceiveMemoryWarning();
}
