/*
 * Runs the mall's filtered product list and the screens around it, the sort codes, a flagship
 * store and the all-brands list, against the sandbox server on tab 1. The fixture resets the
 * shared FilterDataManager before and after each test, since lists leave their selection in it,
 * and removes three screen names from ScreenRegistry afterwards. open builds a screen by name from
 * ScreenRegistry, pushes it and, when it has the asked type, waits until it is not requesting and
 * is idle. openList first starts the app on the mall tab and clears the mall's own requests, and
 * settled also waits for the loading view count to reach 0.
 */
#include "MallTestSupport.h"

#include <cmath>

#include "api/FilterDataManager.h"
#include "support/BadAnswers.h"
#include "mall/LQAllBrandsViewController.h"
#include "mall/MallFilterResultListViewController.h"
#include "ui/Popover.h"
#include "ui/Toast.h"
#include "views/Controls.h"
#include "views/ProductListCells.h"
#include "views/SearchSortChoosers.h"

namespace {

// Every field is a string. is_sellable defaults to 1, and 0 marks a product sold out in the list,
// whose button only hides when tapped.
QJsonObject product(const QString &id, const QString &sellable = "1") {
    return QJsonObject{{"product_id", id}, {"product_name", QStringLiteral("商品%1").arg(id)}, {"is_sellable", sellable},
                       {"sale_price", "99.00"}, {"market_price", "129.00"}, {"discount", "7.7"},
                       {"buyer_number", "12"}, {"img", ""}, {"tag", ""}};
}

// rowCount defaults to the number of rows given; pass it to say otherwise, as page({}, 1, 0, "0")
// does for an empty catalogue. Each page carries an empty brand filter.
QJsonObject page(const QList<QJsonObject> &rows, int pageNumber = 1, int pageCount = 1,
                 const QString &rowCount = {}) {
    QJsonArray list;
    for (const QJsonObject &row : rows) list.append(row);
    return QJsonObject{{"rows", list},
                       {"rowCount", rowCount.isNull() ? QString::number(rows.size()) : rowCount},
                       {"pageNumber", QString::number(pageNumber)},
                       {"pageCount", QString::number(pageCount)},
                       {"filter", QJsonObject{{"brand", QJsonArray()}}}};
}

// Keyed by field name, so order is lost, and a repeated name keeps its last value because
// QMap::insert replaces.
QMap<QString, QString> fieldsOf(const SandboxRequest &request) {
    QMap<QString, QString> map;
    for (const auto &field : request.fields) map.insert(field.first, field.second);
    return map;
}

// A page asked again shows up twice.
QStringList pagesAskedOf(const QList<SandboxRequest> &requests) {
    QStringList pages;
    for (const SandboxRequest &r : requests) pages << r.field("page");
    return pages;
}

// id is optional: std::nullopt sets no id, while QString() sets a present but null one, which the
// all-categories step uses.
FilterItemData filterItem(const QString &type, const std::optional<QString> &id, const QString &name = {}) {
    FilterItemData item;
    item.setFilterType(type);
    item.setItemID(id);
    item.setName(name);
    return item;
}

}  // namespace

class MallListTest : public MallTest {
protected:
    void SetUp() override {
        MallTest::SetUp();
        // The manager is shared by every list, so each test starts from an empty selection.
        FilterDataManager::sharedFilterDataManager().reset();
    }
    void TearDown() override {
        MallTest::TearDown();
        ScreenRegistry::unregisterScreen(QStringLiteral("MallFilterResultListViewController"));
        ScreenRegistry::unregisterScreen(QStringLiteral("FlagshipStoreViewController"));
        ScreenRegistry::unregisterScreen(QStringLiteral("LQAllBrandsViewController"));
        FilterDataManager::sharedFilterDataManager().reset();
    }
    // When the screen is not of type Screen, the cast gives nullptr and no waiting happens;
    // callers assert on the result.
    template <class Screen = MallFilterResultListViewController>
    Screen *open(const QString &className, const QVariantMap &values) {
        ViewController *screen = ScreenRegistry::make(className, values);
        tab(1)->pushViewController(screen, false);
        TestSupport::processEvents();
        auto *typed = dynamic_cast<Screen *>(screen);
        if (typed) {
            // EXPECT rather than ASSERT: a timeout is reported, but the screen is still returned.
            EXPECT_TRUE(TestSupport::waitUntil([typed] { return !typed->isGetListRequesting(); }));
            EXPECT_TRUE(idle(typed));
        }
        return typed;
    }
    MallFilterResultListViewController *openList(const QVariantMap &values = {}) {
        start();
        // The mall tab's own load runs first and its requests are cleared, so the counts below see
        // only the list's.
        tapTab(1);
        idle(mall());
        m_server.clearRequests();
        return open(QStringLiteral("MallFilterResultListViewController"), values);
    }
    static bool settled(MallListViewController *list) {
        // Settled means no list request in flight and no loading view still held.
        return TestSupport::waitUntil([list] { return !list->isGetListRequesting() && list->g_loadingViewRetainCount() == 0; });
    }
    QMap<QString, QString> lastFilterFields() const {
        const auto requests = requestsTo("mall/filter.json");
        // An empty map when no filter request was recorded.
        return requests.isEmpty() ? QMap<QString, QString>() : fieldsOf(requests.last());
    }
    static void tapRowButton(MallListViewController *list, int row) {
        TableView *table = list->listTableView();
        // Scrolling the row to the top without animation makes sure its cell exists before its
        // button is tapped.
        table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        TestSupport::processEvents();
        LanQi_ProductListTabelCell *cell = list->productCellAt(row);
        ASSERT_TRUE(cell);
        tap(cell->m_btn_remind());
    }
};

TEST_F(MallListTest, TheFirstRequestSendsOnlyWhatIsSet) {
    MallFilterResultListViewController *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(shownTitle(list), "蓝琪优选");
    const auto requests = requestsTo("mall/filter.json");
    // Exactly one filter request, with only sort, page and rows_per_page, since no category, brand
    // or price is set.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().fields,
              (QList<QPair<QString, QString>>{{"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}}));
    // The first of three pages of the catalogue.
    EXPECT_EQ(list->products().size(), 20);
    // The catalogue has more pages, so the footer says it is loading.
    EXPECT_EQ(list->footerLabel()->text(), "正在加载...");
    ASSERT_TRUE(list->sortAndFilterButtons());
    // Tag 10071 is the button that opens the sort chooser.
    EXPECT_TRUE(View::viewWithTag(list->sortAndFilterButtons(), 10071));
    EXPECT_TRUE(View::viewWithTag(list->sortAndFilterButtons(), 10072));
    // The first answer never shows the tag bar.
    EXPECT_EQ(list->listTableView()->tableHeaderView(), nullptr);
}

TEST_F(MallListTest, FootersFollowTheAnswersPages) {
    struct Case {
        QJsonObject answer;
        const char *footer;
    };
    // Each case pairs an answer with its footer: an empty catalogue with pageCount 0, five rows on
    // the only page, and three rows on the only page, whose footer is a single space.
    const QList<Case> cases = {
        {page({}, 1, 0, "0"), "没有相关商品"},
        {page({product("3001"), product("3002"), product("3003"), product("3004"), product("3005")}), "没有更多了"},
        {page({product("3001"), product("3002"), product("3003")}), " "},
    };
    openList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.footer);
        m_server.script("mall/filter.json", mallReply(c.answer));
        // Each case pushes a new list over the last; a blank navTitle still shows the default
        // title.
        auto *list = open(QStringLiteral("MallFilterResultListViewController"), {{"navTitle", "  "}});
        ASSERT_TRUE(list);
        EXPECT_EQ(shownTitle(list), "蓝琪优选");
        EXPECT_EQ(list->footerLabel()->text(), QString::fromUtf8(c.footer));
    }
    // A first page of two: the last row's showing asks page 2, whose answer is appended.
    m_server.clearRequests();
    m_server.script("mall/filter.json", mallReply(page({product("3001"), product("3002"), product("3003")}, 1, 2)));
    m_server.script("mall/filter.json", mallReply(page({product("3004"), product("3005")}, 2, 2)));
    auto *list = open(QStringLiteral("MallFilterResultListViewController"), {});
    ASSERT_TRUE(list);
    // Waits for both requests; 3 + 2 gives the 5 products checked below.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("mall/filter.json").size() == 2; }));
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(requestsTo("mall/filter.json").last().field("page"), "2");
    EXPECT_EQ(list->products().size(), 5);
    EXPECT_EQ(list->footerLabel()->text(), "没有更多了");
}

TEST(MallSortCodes, CodesAndItemsMapBothWays) {
    struct Case {
        const char *code;
        int type;
        const char *image;
    };
    // Five sort codes, each mapped to a sortType and an image name and back to the same code.
    const QList<Case> cases = {{"11", 8, "sort_sale_count_desc"}, {"20", 5, "sort_price_asc"}, {"21", 6, "sort_price_desc"},
                               {"01", 2, "sort_popular_desc"},    {"31", 10, "sort_sale_start_desc"}};
    for (const Case &c : cases) {
        const SortItemData item = MallListViewController::getSortItemDataByMallSortType(c.code);
        EXPECT_EQ(item.sortType, c.type);
        EXPECT_EQ(item.imgName, c.image);
        EXPECT_EQ(MallListViewController::getMallSortTypeBySortItemData(item), c.code);
    }
    // Empty, blank and unknown codes all fall back to type 8, the item of code 11.
    for (const char *other : {"", "  ", "99"}) EXPECT_EQ(MallListViewController::getSortItemDataByMallSortType(other).sortType, 8);
    SortItemData discount;
    discount.sortType = 3;
    // Going the other way, type 3 and no item at all both give 11.
    EXPECT_EQ(MallListViewController::getMallSortTypeBySortItemData(discount), "11");
    EXPECT_EQ(MallListViewController::getMallSortTypeBySortItemData(std::nullopt), "11");
}

TEST_F(MallListTest, TheSortPopoverReloadsFromPageOne) {
    MallFilterResultListViewController *list = openList();
    ASSERT_TRUE(list);
    tap(View::viewWithTag(list->sortAndFilterButtons(), 10071));
    // The chooser may sit inside the list or inside a visible Popover, so both places are
    // searched.
    auto *chooser = list->findChild<MallSortItemSelectView *>();
    if (!chooser)
        for (Popover *popover : Popover::visiblePopovers())
            if ((chooser = popover->findChild<MallSortItemSelectView *>())) break;
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->itemViews().size(), 5);
    // With sort 11 current, the first of the five items is selected.
    EXPECT_TRUE(chooser->itemViews().at(0)->isItemViewSelected());
    m_server.clearRequests();
    tap(chooser->itemViews().at(1));  // 价格最低
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    ASSERT_TRUE(settled(list));
    // The new sort restarts at page 1 and becomes the list's current sort.
    EXPECT_EQ(lastFilterFields().value("sort"), "20");
    EXPECT_EQ(lastFilterFields().value("page"), "1");
    EXPECT_EQ(list->currentMallSortType(), "20");
    // The popover closes once a choice is made.
    EXPECT_TRUE(TestSupport::waitUntil([] { return Popover::visiblePopovers().isEmpty(); }));
}

TEST_F(MallListTest, AddingToTheCartFollowsTheSizesInStock) {
    // A detail answer for 3777 built from 3002's fixture, with a single size that has no stock.
    QJsonObject noStock = m_shop->fixtureData("mall/detail.3002.json");
    noStock.insert("product_id", "3777");
    noStock.insert("size", QJsonArray{QJsonObject{{"name", "标准装"}, {"sku", "SKU3777"}, {"has_stock", "0"}}});
    // Six rows: a product with one size, one with several, rows 2 to 4 that end in alerts, and
    // 3555 marked not sellable.
    m_server.script("mall/filter.json",
                    mallReply(page({product("3002"), product("3001"), product("3902"), product("3903"),
                                    product("3777"), product("3555", "0")})));
    MallFilterResultListViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->products().size(), 6);

    // One size: added at once as "sku,,1".
    m_server.clearRequests();
    tapRowButton(list, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    // A single size is added straight away as SKU, empty field, quantity 1, after a detail request
    // for the product.
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU3002,,1");
    EXPECT_EQ(requestsTo("mall/detail.json").first().field("product_id"), "3002");
    ASSERT_TRUE(settled(list));

    // Several: the picker opens, its choice is added.
    m_server.clearRequests();
    tapRowButton(list, 1);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->sizePicker() != nullptr; }));
    LanqiCommonPickerView *picker = list->sizePicker();
    // Row 1 of column 0 is picked, so the second size's SKU is added.
    picker->m_pickerView()->selectRow(1, 0);
    tap(picker->okButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("cart/add.json").first().field("items"), "SKU3001T,,1");
    ASSERT_TRUE(settled(list));

    struct Case {
        int row;
        const char *message;
    };
    // Rows 2 and 4 end in one alert, row 3 in another, and none adds to the cart. Row 4's detail
    // answer is the no-stock one scripted inside the loop.
    for (const Case &c : QList<Case>{{2, "该商品已抢光"}, {3, "暂时没有找到该商品详情"}, {4, "该商品已抢光"}}) {
        SCOPED_TRACE(c.row);
        m_server.clearRequests();
        if (c.row == 4) m_server.script("mall/detail.json", mallReply(noStock));
        tapRowButton(list, c.row);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), QString::fromUtf8(c.message));
        AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
        ASSERT_TRUE(settled(list));
    }

    // Sold out in the list: the button only hides.
    m_server.clearRequests();
    tapRowButton(list, 5);
    // A product the list marks unsellable only hides its button, and no detail is asked.
    EXPECT_TRUE(TestSupport::waitUntil([list] { return !list->productCellAt(5)->m_btn_remind()->isVisible(); }));
    TestSupport::processEvents(30);  // time for a request that must not come
    EXPECT_TRUE(requestsTo("mall/detail.json").isEmpty());
    EXPECT_FALSE(list->productCellAt(5)->m_btn_remind()->isVisible());
}

TEST_F(MallListTest, FiltersShowTagsAndGoBackToTheOrigin) {
    MallFilterResultListViewController *list = openList({{"categoryID", "1"}, {"navTitle", "护肤"}});
    ASSERT_TRUE(list);
    EXPECT_EQ(shownTitle(list), "护肤");
    struct Step {
        const char *name;
        std::function<void()> act;
        QMap<QString, QString> sent;  // fields beyond sort, page and rows
        QStringList tags;
        QString count;  // what the catalogue holds for the form
    };
    // Each step changes the selection and checks three things: the fields sent beyond sort, page
    // and rows_per_page, the tag titles with each name followed by three spaces, and the count
    // text the sandbox's answer gives.
    const QList<Step> steps = {
        {"brand",
         [list] { list->reloadMallListWithBrandItem(filterItem("brands", QString("103"), "雪肌坊"), {}, {}, {}); },
         {{"brand_id", "103"}, {"category_id", "1"}},
         {"雪肌坊   "},
         "3件"},
        {"price 8",
         [list] {
             // Price item 8 sends only min_price 800; the other choices are carried over from the
             // list's current selection.
             list->reloadMallListWithBrandItem(list->selectedBrandItem(), list->selectedCategoryItem(),
                                               list->selectedFunctionItem(), filterItem("price", QString("8"), "800以上"));
         },
         {{"brand_id", "103"}, {"category_id", "1"}, {"min_price", "800"}},
         {"雪肌坊   ", "800以上   "},
         "0件"},
        {"price 1",
         [list] {
             // Price item 1 sends both bounds, 1 and 49.99.
             list->reloadMallListWithBrandItem(list->selectedBrandItem(), list->selectedCategoryItem(),
                                               list->selectedFunctionItem(), filterItem("price", QString("1"), "1-49"));
         },
         {{"brand_id", "103"}, {"category_id", "1"}, {"min_price", "1"}, {"max_price", "49.99"}},
         {"雪肌坊   ", "1-49   "},
         "0件"},
        {"all categories",
         [list] {
             // A categories item with a null id keeps the category_id 1 the list was opened with,
             // and adds no tag.
             list->reloadMallListWithBrandItem(list->selectedBrandItem(), filterItem("categories", QString()),
                                               list->selectedFunctionItem(), list->selectedPriceItem());
         },
         {{"brand_id", "103"}, {"category_id", "1"}, {"min_price", "1"}, {"max_price", "49.99"}},
         {"雪肌坊   ", "1-49   "},
         "0件"},
        {"remove the brand tag",
         [list] { list->deleteFilterItem(list->filterItemsTopBar()->filterItems().first()); },
         {{"category_id", "1"}, {"min_price", "1"}, {"max_price", "49.99"}},
         {"1-49   "},
         "0件"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        m_server.clearRequests();
        s.act();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
        ASSERT_TRUE(settled(list));
        QMap<QString, QString> sent = lastFilterFields();
        // The fields every request carries are removed before comparing.
        sent.remove("sort");
        sent.remove("page");
        sent.remove("rows_per_page");
        EXPECT_EQ(sent, s.sent);
        // The tag bar is the table's header view while any filter is set.
        auto *bar = qobject_cast<LQMallFilterItemsTopBar *>(list->listTableView()->tableHeaderView());
        ASSERT_TRUE(bar);
        QStringList tags;
        for (Button *button : bar->filterItemBtns()) tags << button->title();
        EXPECT_EQ(tags, s.tags);
        EXPECT_EQ(bar->productCountLabel()->text(), s.count);
    }
    // Clear all: the origin again, the note, no bar.
    m_server.clearRequests();
    // Clear all returns to the fields the list was opened with, removes the header and shows a
    // toast.
    tap(list->filterItemsTopBar()->clearAllFilterItemsBtn());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    ASSERT_TRUE(settled(list));
    QMap<QString, QString> sent = lastFilterFields();
    EXPECT_EQ(sent.value("category_id"), "1");
    EXPECT_FALSE(sent.contains("brand_id") || sent.contains("min_price"));
    EXPECT_EQ(list->listTableView()->tableHeaderView(), nullptr);
    bool noted = false;
    for (Toast *toast : Toast::visibleToasts()) noted = noted || toast->text() == "筛选已经被清除";
    EXPECT_TRUE(noted);
}

TEST_F(MallListTest, StackedListsKeepTheirOwnSnapshot) {
    MallFilterResultListViewController *lower = openList({{"categoryID", "1"}});
    ASSERT_TRUE(lower);
    // The upper list, opened for brand 102, leaves its choice in the shared manager.
    auto *upper = open(QStringLiteral("MallFilterResultListViewController"), {{"brandID", "102"}});
    ASSERT_TRUE(upper);
    EXPECT_EQ(FilterDataManager::sharedFilterDataManager().brandID(), std::optional<QString>("102"));
    // Going back from the upper list puts the lower list's category 1 back in the manager.
    upper->backsNextControllerEvent();
    TestSupport::processEvents();
    // The lower list is back and so is its selection; its brand choice shows a tag.
    EXPECT_EQ(FilterDataManager::sharedFilterDataManager().categoryID(), std::optional<QString>("1"));
    m_server.clearRequests();
    // A brand choice on the lower list now shows exactly one tag.
    lower->reloadMallListWithBrandItem(filterItem("brands", QString("103"), "雪肌坊"), {}, {}, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    ASSERT_TRUE(settled(lower));
    ASSERT_TRUE(lower->filterItemsTopBar());
    EXPECT_EQ(lower->filterItemsTopBar()->filterItems().size(), 1);
}

TEST_F(MallListTest, StoresWithAndWithoutBrand) {
    openList();
    m_server.clearRequests();
    // With brand_id in its parameters, the store sends no store request and filters by that brand
    // directly; its title is the label.
    auto *withBrand = open<FlagshipStoreViewController>(
        QStringLiteral("FlagshipStoreViewController"), {{"parms", QVariantMap{{"label", "huajianji"}, {"brand_id", "102"}}}});
    ASSERT_TRUE(withBrand);
    EXPECT_EQ(shownTitle(withBrand), "huajianji");
    EXPECT_TRUE(requestsTo("mall/flagshipstore.json").isEmpty());
    EXPECT_EQ(lastFilterFields().value("brand_id"), "102");

    m_server.clearRequests();
    QJsonObject empty = m_shop->fixtureData("mall/flagshipstore.json");
    empty.insert("star_products", QJsonArray());
    m_server.script("mall/flagshipstore.json", mallReply(empty));
    // Status 1 marks an accepted answer, unlike the 0 of the refusals elsewhere.
    m_server.script("mall/filter.json", mallReply(page({product("3001")}), "1"));
    auto *without = dynamic_cast<FlagshipStoreViewController *>(
        ScreenRegistry::make("FlagshipStoreViewController", {{"parms", QVariantMap{{"label", "yurongtang"}}}}));
    ASSERT_TRUE(without);
    tab(1)->pushViewController(without, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/flagshipstore.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("mall/flagshipstore.json").first().field("label"), "yurongtang");
    // Without brand_id, the store is asked by its label alone.
    EXPECT_FALSE(requestsTo("mall/flagshipstore.json").first().hasField("brand_id"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    ASSERT_TRUE(settled(without));
    // brand_id 102 was in no request the test made, so it comes from the store's answer.
    EXPECT_EQ(lastFilterFields().value("brand_id"), "102");
    // Every load asks the store first.
    m_server.clearRequests();
    // A refresh asks the store once more before the filter request.
    without->doRefresh();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    EXPECT_EQ(requestsTo("mall/flagshipstore.json").size(), 1);
}

// All brands: from the store when it holds them, else from "mall/brands.json"; keys sorted;
// a tap opens the brand's list.
TEST_F(MallListTest, AllBrandsComeFromTheStoreOrTheServer) {
    start();
    tapTab(1);
    ASSERT_TRUE(idle(mall()));
    // One pass with brands already in the manager, one where they must come from the server.
    for (bool cached : {true, false}) {
        SCOPED_TRACE(cached);
        FilterDataManager::sharedFilterDataManager().reset();
        if (cached)
            FilterDataManager::sharedFilterDataManager().setAllBrands(
                QJsonObject{{"X", QJsonArray{QJsonObject{{"brand_id", "103"}, {"brand_name", "雪肌坊"}}}},
                            {"H", QJsonArray{QJsonObject{{"brand_id", "102"}, {"brand_name", "花间集"}}}}});
        m_server.clearRequests();
        // Posting this notification with 4 opens the all-brands screen.
        NotificationCenter::defaultCenter().post("kAllFlagshipTouchNotitfication", 4);
        TestSupport::processEvents();
        auto *brands = dynamic_cast<LQAllBrandsViewController *>(tab(1)->topViewController());
        ASSERT_TRUE(brands);
        EXPECT_EQ(shownTitle(brands), "全部品牌");
        if (cached) {
            ASSERT_TRUE(TestSupport::waitUntil([brands] { return !brands->allKeys().isEmpty(); }));
            TestSupport::processEvents(50);  // time for a request that must not come
            EXPECT_TRUE(requestsTo("mall/brands.json").isEmpty());
            // Keys are shown sorted, and the manager's brands are used without asking the server.
            EXPECT_EQ(brands->allKeys(), (QStringList{"H", "X"}));
        } else {
            ASSERT_TRUE(TestSupport::waitUntil([brands] { return !brands->allKeys().isEmpty(); }));
            EXPECT_EQ(requestsTo("mall/brands.json").size(), 1);
            // The sandbox brands answer gives these nine keys.
            EXPECT_EQ(brands->allKeys(), (QStringList{"C", "H", "L", "M", "Q", "R", "S", "X", "Y"}));
            EXPECT_EQ(brands->tableView()->numberOfRowsInSection(4), 2);  // 青黛, 清研
        }
        // A tap on 花间集 (section "H") opens its list with only the brand set.
        TableView *table = brands->tableView();
        // Section H holds brand 102.
        const int section = int(brands->allKeys().indexOf("H"));
        table->scrollToRowAtIndexPath({section, 0}, TableView::ScrollPosition::Top, false);
        TestSupport::processEvents();
        auto *cell = dynamic_cast<BrandFilterItemCell *>(table->cellForRowAtIndexPath({section, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->brandNameLabel()->text(), "花间集");
        m_server.clearRequests();
        // Below the section's floating header, which covers the row's top.
        Finger(cell->bgImageBtn()).tap(QPoint(100, 38));
        TestSupport::processEvents();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return tab(1)->topViewController() != brands; }));
        auto *list = dynamic_cast<MallFilterResultListViewController *>(tab(1)->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(shownTitle(list), "花间集");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
        // A list opened for a brand sends only its brand_id, no category_id.
        EXPECT_EQ(lastFilterFields().value("brand_id"), "102");
        EXPECT_FALSE(lastFilterFields().contains("category_id"));
        ASSERT_TRUE(settled(list));
        // Going back returns to the brands screen; popping to the root readies the next pass.
        list->backsNextControllerEvent();
        TestSupport::processEvents();
        EXPECT_EQ(tab(1)->topViewController(), brands);
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Dragged to its end, the brands list stops with its last brand at the bottom edge: no empty
// page of grey follows it.
TEST_F(MallListTest, TheAllBrandsListEndsAtItsLastBrand) {
    start();
    tapTab(1);
    ASSERT_TRUE(idle(mall()));
    NotificationCenter::defaultCenter().post("kAllFlagshipTouchNotitfication", 4);
    TestSupport::processEvents();
    auto *brands = dynamic_cast<LQAllBrandsViewController *>(tab(1)->topViewController());
    ASSERT_TRUE(brands);
    ASSERT_TRUE(TestSupport::waitUntil([brands] { return !brands->allKeys().isEmpty(); }));
    TableView *table = brands->tableView();
    const int lastSection = table->numberOfSections() - 1;
    const IndexPath last{lastSection, table->numberOfRowsInSection(lastSection) - 1};
    const auto lastBottomShown = [&] { return table->rectForRowAtIndexPath(last).bottom() - table->contentOffset().y(); };
    // Drags up until the table comes to rest at its end.
    ASSERT_TRUE(dragUpUntilResting(table, 8));
    // Waits for the table to come to rest; the last row's bottom must then be within one point of
    // the table's bottom edge.
    TestSupport::waitUntil([&] { return std::abs(lastBottomShown() - table->height()) <= 1.0; });
    EXPECT_NEAR(lastBottomShown(), table->height(), 1.0);
}

// A further page that failed is asked again; a memory warning keeps what the shopper chose.
TEST_F(MallListTest, AFailedPageIsAskedAgainAndAWarningKeepsTheSelection) {
    // Page 1 of 2 with three rows: page 2 is asked at once, and that request is refused.
    m_server.script("mall/filter.json", mallReply(page({product("3001"), product("3002"), product("3003")}, 1, 2)));
    m_server.script("mall/filter.json", mallReply(QJsonValue::Null, "0", "稍后再试"));
    MallFilterResultListViewController *list = openList({{"categoryID", "1"}});
    ASSERT_TRUE(list);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), "稍后再试");
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(settled(list));
    // The refused page is not counted, so the list stays on page 1.
    EXPECT_EQ(list->currentPage(), 1u);
    m_server.script("mall/filter.json", mallReply(page({product("3004")}, 2, 2)));
    // Asking for more retries page 2, now answered by the reply scripted just before.
    list->requestSeeMore();
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(pagesAskedOf(requestsTo("mall/filter.json")), (QStringList{"1", "2", "2"}));
    // 3 + 1 products.
    EXPECT_EQ(list->products().size(), 4);

    // Sorting by code 20 and then a memory warning: the refresh after it still sends category 1
    // and sort 20.
    SortItemData lowest = MallListViewController::getSortItemDataByMallSortType("20");
    list->sortProductListWihtSortType(lowest);
    ASSERT_TRUE(settled(list));
    static_cast<ViewController *>(list)->didReceiveMemoryWarning();
    m_server.clearRequests();
    list->doRefresh();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    EXPECT_EQ(lastFilterFields().value("category_id"), "1");
    EXPECT_EQ(lastFilterFields().value("sort"), "20");
    ASSERT_TRUE(settled(list));
}

// Answers the mall list cannot use end in words and draw no price, discount or buyer count
// that is no sane number.
// A product the list cannot draw (a price, market price or buyer count no answer can mean) is
// left out and the others are listed; a discount no answer can mean draws nothing.
TEST_F(MallListTest, AProductThatCannotBeDrawnIsLeftOutAndTheOthersAreListed) {
    const QString path = QStringLiteral("mall/filter.json");
    // Each answer spoils one field of one row: a sale price, market price, discount or buyer
    // count. The list must still show rows, raise no alert and draw no impossible number.
    const QList<QPair<QString, QByteArray>> answers = {
        {"price abc", BadAnswers::with(path, "data/rows/0/sale_price", "abc")},
        {"price left out", BadAnswers::with(path, "data/rows/0/sale_price", "")},
        {"price negative", BadAnswers::with(path, "data/rows/1/sale_price", "-12.34")},
        {"market price huge", BadAnswers::with(path, "data/rows/0/market_price", "1e+308")},
        {"discount negative", BadAnswers::with(path, "data/rows/0/discount", "-12.3456789")},
        {"buyers abc", BadAnswers::with(path, "data/rows/0/buyer_number", "abc")},
    };
    start();
    tapTab(1);
    idle(mall());
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        auto *list = open(QStringLiteral("MallFilterResultListViewController"), {});
        ASSERT_TRUE(list);
        ASSERT_TRUE(TestSupport::waitUntil([list] { return list->listTableView()->numberOfRowsInSection(0) > 0; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(MallListTest, UnusableAnswersEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("mall/filter.json");
    // Rows that are a string and data that is an empty object are no usable answer.
    const QList<QPair<QString, QByteArray>> answers = {
        {"rows abc", BadAnswers::with(path, "data/rows", "abc")},
        {"data {}", BadAnswers::with(path, "data", QJsonObject{})},
    };
    start();
    tapTab(1);
    idle(mall());
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        auto *list = open(QStringLiteral("MallFilterResultListViewController"), {});
        ASSERT_TRUE(list);
        // Each ends in an alert with words and no rows.
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_EQ(list->listTableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// With the server gone, a pull ends in its alert and the list stays whole: a little scrolling
// shows every row with its product and its picture, none blank.
TEST_F(MallListTest, APullWithTheServerGoneKeepsTheRowsAndTheirPictures) {
    MallFilterResultListViewController *list = openList({{"categoryID", "1"}});
    ASSERT_TRUE(list);
    TableView *table = list->listTableView();
    // The row count before the pull, kept to compare after it.
    const qsizetype rows = list->products().size();
    ASSERT_GE(rows, 4);
    // True only when rows are visible and each visible row has its cell, a product behind it and a
    // picture.
    const auto rowsShowPictures = [list, table] {
        for (const IndexPath &path : table->indexPathsForVisibleRows()) {
            auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(path));
            if (!cell || path.row >= list->products().size() || cell->m_imageview_info()->image().isNull())
                return false;
        }
        return !table->indexPathsForVisibleRows().isEmpty();
    };
    ASSERT_TRUE(TestSupport::waitUntil(rowsShowPictures, 15000));
    // Stopping the server makes the pull fail.
    m_server.stop();
    pullListDown(table);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 15000));
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(settled(list));
    // The failed pull keeps every product.
    EXPECT_EQ(list->products().size(), rows);
    // A little scrolling brings other rows into view.
    ASSERT_TRUE(dragUpUntilResting(table, 1));
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_TRUE(TestSupport::waitUntil(rowsShowPictures));
}

// A refused store answer ends the store's loading: its alert has words (the shared ones when
// the refusal has none), and once it is dismissed nothing loads and nothing says so.
TEST_F(MallListTest, ARefusedStoreAnswerEndsItsLoading) {
    openList();
    // Once with the store's own message and once with none.
    for (const QString &message : {QStringLiteral("店铺不存在"), QString()}) {
        SCOPED_TRACE(message.toStdString());
        m_server.clearRequests();
        m_server.script("mall/flagshipstore.json", mallReply(QJsonValue::Null, "0", message));
        auto *store = dynamic_cast<FlagshipStoreViewController *>(
            ScreenRegistry::make("FlagshipStoreViewController", {{"parms", QVariantMap{{"label", "yurongtang"}}}}));
        ASSERT_TRUE(store);
        tab(1)->pushViewController(store, false);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        // An empty message shows failureWords' shared text instead.
        EXPECT_EQ(AlertView::visibleAlerts().last()->message(), ScreenRequests::failureWords(message));
        ASSERT_TRUE(tapAlertButton(QStringLiteral("确定")));
        ASSERT_TRUE(settled(store));
        TestSupport::processEvents(20);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        // After dismissal the footer is blank and says nothing about loading, and no filter
        // request was sent.
        ASSERT_TRUE(store->footerLabel());
        EXPECT_FALSE(store->footerLabel()->text().contains(QStringLiteral("加载")));
        EXPECT_TRUE(store->footerLabel()->text().trimmed().isEmpty());
        EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
        TestSupport::saveScreenshot(m_window.get(), "mall_store_refused");
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
