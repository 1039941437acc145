/*
 * Tests the mall product list screen on top of DetailTest's sandbox. It covers lists opened
 * through the router, the filter panel the list slides aside for, filter requests built from the
 * choices stored in UserDefaults, and the filter file. It also covers adding to the cart from a
 * row with or without a size picker, pictures when downloads are off, and the special rows. The
 * list and the panel talk through NotificationCenter: the list posts the reload and go-back
 * notices that PanelEar records, and postDone() posts the panel's done notice. Replies are queued
 * with answerOnce or script before the step that requests them. idle() then waits until both the
 * list and its Mall_ProductList stop requesting.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

#include "DetailTestSupport.h"
#include "api/LQURLCache.h"
#include "platform/Animations.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "shell/LQGlobal.h"
#include "shell/views/YKProgressHUD.h"
#include "products/LanQiProductListViewController.h"
#include "ui/ViewAnimation.h"
#include "views/MallFilterFile.h"
#include "views/ProductListCells.h"

namespace {

// Builds one filter answer holding the rows first to first+count−1, with ids 5000+i. For example,
// filterPageOf(20, 20, 2, 3, 45) gives ids 5020 to 5039 as page 2 of 3, with 45 products in all;
// rowPerPage is always "20".
QJsonObject filterPageOf(int first, int count, int pageNumber, int pageCount, int total) {
    QJsonArray rows;
    for (int i = first; i < first + count; ++i)
        rows.append(QJsonObject{{"product_id", QString::number(5000 + i)},
                                {"product_name", QStringLiteral("筛选商品 %1").arg(i)},
                                {"sale_price", "69.00"},
                                {"market_price", "99.00"},
                                {"is_sellable", "1"},
                                {"status", "1"},
                                {"img", ""}});
    return QJsonObject{{"rows", rows},
                       {"rowCount", QString::number(total)},
                       {"rowPerPage", "20"},
                       {"pageCount", QString::number(pageCount)},
                       {"pageNumber", QString::number(pageNumber)}};
}

// The notices the list posts, as the filter panel hears them.
struct PanelEar {
    // owner is passed as the observer for both names; heard keeps the notices in arrival order.
    QObject owner;
    QList<Notification> heard;
    PanelEar() {
        for (const char *name : {"reloadTableViewforScreeningConditionDetialViewController",
                                 "goBackforScreeningConditionDetialViewController"})
            NotificationCenter::defaultCenter().addObserver(&owner, QString::fromLatin1(name),
                                                            [this](const Notification &n) { heard << n; });
    }
    QStringList names() const {
        QStringList out;
        for (const Notification &n : heard) out << n.name;
        return out;
    }
};

class MallListScreenTest : public DetailTest {
protected:
    void TearDown() override {
        // Some tests turn animations on, so they are switched off again before the shell goes.
        Animations::setEnabled(false);
        DetailTest::TearDown();
    }
    LanQiProductListViewController *openList(ViewController *from, const QString &brand, const QString &title) {
        Go2PageUtility::go2ProductListViewController(from, QString(), brand, QString(), QString(), title);
        LanQiProductListViewController *list = nullptr;
        // Waiting for a list other than from lets a list be opened from another list without
        // taking the old one.
        TestSupport::waitUntil([&] { return (list = dynamic_cast<LanQiProductListViewController *>(top())) && list != from; });
        if (list) idle(list);
        return list;
    }
    static bool idle(LanQiProductListViewController *list) {
        return TestSupport::waitUntil([list] {
            return list->Mall_ProductList() && !list->Mall_ProductList()->isRequesting() && !list->isRequesting();
        });
    }
    QWidget *navView() const { return tab(0); }
    static QWidget *cover() {
        Window *key = Window::keyWindow();
        // Null when there is no key window or when the cover is not in it.
        return key ? View::viewWithTag(key, LanQiProductListViewController::kSideCoverTag) : nullptr;
    }
    // A touch on the window at a point of the screen.
    void touchScreenAt(const QPoint &at) {
        Finger(m_window.get()).tap(at);
        TestSupport::processEvents();
    }
    void slideAside(LanQiProductListViewController *list) {
        ASSERT_TRUE(list->m_button_right()->isVisible());
        tap(list->m_button_right());
        // Sliding aside means the navigation view moves to x −260 and the cover view appears.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return View::frame(navView()).x() == -260 && cover(); }));
    }
    static LanQi_ProductListTabelCell *rowCell(LanQiProductListViewController *list, int row) {
        TableView *table = list->m_tableView();
        // Scrolled without animation so the row's cell exists at once; the qobject_cast gives null
        // for a row of another kind.
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        TestSupport::processEvents();
        return qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    static int rowOfProduct(LanQiProductListViewController *list, const QString &id) {
        const auto &products = list->m_mutarray_productList();
        // The first product with that id, or −1 when the list does not hold it.
        for (int i = 0; i < products.size(); ++i)
            if (products.at(i).product_id() == id) return i;
        return -1;
    }
    // The shopper's finger on the cart button of the product's row.
    static void pressCart(LanQiProductListViewController *list, const QString &id) {
        const int row = rowOfProduct(list, id);
        ASSERT_GE(row, 0) << id.toStdString();
        LanQi_ProductListTabelCell *cell = rowCell(list, row);
        ASSERT_TRUE(cell && cell->m_btn_remind()->isVisible());
        tap(cell->m_btn_remind());
    }
    QStringList cartItems() const {
        QStringList items;
        for (const SandboxRequest &r : requestsTo("cart/add.json")) items << r.field("items");
        return items;
    }
    // Sizes are numbered from 1 into their SKUs. For example, the second size of "3002" gets
    // "SKU3002-2", and has_stock is "1" or "0".
    static QJsonObject mallDetail(const QString &id, const QString &status, const QList<std::pair<QString, bool>> &sizes) {
        QJsonArray list;
        int n = 0;
        for (const auto &[name, inStock] : sizes)
            list.append(QJsonObject{{"name", name}, {"sku", QStringLiteral("SKU%1-%2").arg(id).arg(++n)},
                                    {"has_stock", inStock ? "1" : "0"}});
        return QJsonObject{{"product_id", id}, {"product_name", QStringLiteral("测试商品")}, {"status", status},
                           {"is_sellable", "1"}, {"size", list}, {"properties", QJsonArray{}}};
    }
    static QWidget *snapshot(LanQiProductListViewController *list) {
        // The view tagged kSnapshotTag is the row picture that flies to the cart tab.
        return View::viewWithTag(list, LanQiProductListViewController::kSnapshotTag);
    }
    static void postDone() {
        // The same notice the panel posts when it is done.
        NotificationCenter::defaultCenter().post(QStringLiteral("getInfoFromeClassifyBrowse"));
        TestSupport::processEvents();
    }
};

TEST_F(MallListScreenTest, LoadResetsTheLabelsAndTheFilterButtonComesWithTheFirstProducts) {
    UserDefaults &defaults = UserDefaults::standard();
    // Leftover labels from an earlier panel, to show that loading a list clears them.
    defaults.setValue("brand", QStringLiteral("花间集"));
    defaults.setValue("category", QStringLiteral("爽肤水"));
    defaults.setValue("function", QStringLiteral("补水"));
    defaults.setValue("price", QStringLiteral("100-199"));
    defaults.setValue("brand_id", QStringLiteral("12"));

    // An empty first page with a total of 0 for the brand that has no products.
    answerOnce("mall/filter.json", filterPageOf(0, 0, 1, 0, 0));
    auto *empty = openList(root(), "999", QStringLiteral("无此品牌"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(defaults.string("brand"), QString());
    EXPECT_EQ(defaults.string("category"), QString());
    EXPECT_EQ(defaults.string("function"), QString());
    // Loading clears brand, category and function, resets price to "全部", and leaves brand_id
    // alone.
    EXPECT_EQ(defaults.string("price"), QStringLiteral("全部"));
    EXPECT_EQ(defaults.string("brand_id"), QStringLiteral("12"));  // the panel's, kept
    ASSERT_EQ(requestsTo("mall/filter.json").size(), 1);
    // With price at "全部", no min_price is sent.
    EXPECT_FALSE(requestsTo("mall/filter.json")[0].fieldMap.contains("min_price"));
    EXPECT_EQ(empty->m_button_right()->title(), QStringLiteral("筛选"));
    // With no products the filter button stays hidden; the second list below, which has products,
    // shows it.
    EXPECT_FALSE(empty->m_button_right()->isVisible());

    auto *list = openList(empty, "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->m_button_right()->isVisible());
}

TEST_F(MallListScreenTest, TheListSlidesAsideForThePanelAndATouchOnItsStripBringsItBack) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    PanelEar ear;
    slideAside(list);
    // Sliding aside posts only the reload notice. Its userInfo carries the list's own brand and
    // title, and first is "0" because the panel has chosen nothing yet.
    ASSERT_EQ(ear.names(), QStringList({"reloadTableViewforScreeningConditionDetialViewController"}));
    const QVariantMap info = ear.heard.first().userInfo;
    EXPECT_EQ(info.value("brand_id").toString(), "102");
    EXPECT_EQ(info.value("typeName").toString(), QStringLiteral("花间集"));
    EXPECT_EQ(info.value("category_id").toString(), QString());
    EXPECT_EQ(info.value("function_id").toString(), QString());
    EXPECT_EQ(info.value("first").toString(), "0");
    EXPECT_TRUE(info.contains("keys"));
    EXPECT_EQ(View::frame(cover()).x(), -260);

    // The panel's side takes its own touches; the list's strip brings the list back.
    touchScreenAt(QPoint(200, 300));
    EXPECT_EQ(View::frame(navView()).x(), -260);
    EXPECT_TRUE(cover());
    // x 30 falls on the strip of the list still showing beside the panel.
    touchScreenAt(QPoint(30, 300));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return View::frame(navView()).x() == 0 && !cover(); }));
    EXPECT_EQ(ear.names().last(), "goBackforScreeningConditionDetialViewController");
}

TEST_F(MallListScreenTest, ThePanelsDoneAsksPageOneWithItsChoicesAndSlidesBack) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    slideAside(list);
    UserDefaults &defaults = UserDefaults::standard();
    // The panel's choices, written to UserDefaults as the panel leaves them, just before its done
    // notice.
    defaults.setValue("brand_id", QStringLiteral("12"));
    defaults.setValue("category_id", QStringLiteral("3"));
    defaults.setValue("function_id", QString());
    defaults.setValue("price", QStringLiteral("50-99"));
    m_server.clearRequests();
    postDone();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return View::frame(navView()).x() == 0 && !cover(); }));
    idle(list);
    const auto sent = requestsTo("mall/filter.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("page"), "1");
    EXPECT_EQ(sent[0].field("brand_id"), "12");
    EXPECT_EQ(sent[0].field("category_id"), "3");
    // The price label "50-99" is split at the dash into min_price 50 and max_price 99.
    EXPECT_EQ(sent[0].field("min_price"), "50");
    EXPECT_EQ(sent[0].field("max_price"), "99");
    // The empty function_id is left out of the request, not sent as an empty field.
    EXPECT_FALSE(sent[0].fieldMap.contains("function_id"));
    // After the panel's done the list marks itself as filtered with "1", and the category title
    // keeps the brand.
    EXPECT_EQ(list->isScreedingCondition(), "1");
    EXPECT_FALSE(list->shoudRequest());
    EXPECT_EQ(list->categoryButton()->title().left(4), QStringLiteral("花间集("));  // the title stays

    // The panel hears on the next slide that its own choices hold.
    PanelEar ear;
    slideAside(list);
    // first is now "1": the panel is told that its own stored choices are in force.
    EXPECT_EQ(ear.heard.first().userInfo.value("first").toString(), "1");
    EXPECT_EQ(ear.heard.first().userInfo.value("brand_id").toString(), "12");
}

TEST_F(MallListScreenTest, EachPriceLabelSendsItsBoundsAndEmptyIdsAreLeftOut) {
    auto *list = openList(root(), QString(), QStringLiteral("全部商品"));
    ASSERT_TRUE(list);
    struct Case {
        const char *label;
        const char *min;  // nullptr: not sent
        const char *max;
    };
    // Each label with a dash sends both bounds. "800以上" sends only min 800, and both "全部价格" and
    // "全部" send neither.
    const Case cases[] = {{"1-49", "1", "49"},       {"50-99", "50", "99"},     {"100-199", "100", "199"},
                          {"200-299", "200", "299"}, {"300-399", "300", "399"}, {"400-599", "400", "599"},
                          {"600-799", "600", "799"}, {"800以上", "800", nullptr}, {"全部价格", nullptr, nullptr},
                          {"全部", nullptr, nullptr}};
    UserDefaults &defaults = UserDefaults::standard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        slideAside(list);
        // All three ids are cleared each round, so none of them may appear in the request.
        for (const char *key : {"brand_id", "category_id", "function_id"}) defaults.setValue(key, QString());
        defaults.setValue("price", QString::fromUtf8(c.label));
        // A question asked before would be answered by the response store without a request.
        LQURLCache::sharedURLCache()->removeAllCachedResponses();
        m_server.clearRequests();
        postDone();
        ASSERT_TRUE(TestSupport::waitUntil([this] { return View::frame(navView()).x() == 0 && !cover(); }));
        idle(list);
        const auto sent = requestsTo("mall/filter.json");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].field("page"), "1");
        for (const char *key : {"brand_id", "category_id", "function_id", "search"})
            EXPECT_FALSE(sent[0].fieldMap.contains(key)) << key;
        EXPECT_EQ(sent[0].fieldMap.contains("min_price"), c.min != nullptr);
        EXPECT_EQ(sent[0].fieldMap.contains("max_price"), c.max != nullptr);
        EXPECT_EQ(sent[0].field("min_price"), c.min ? c.min : "");
        EXPECT_EQ(sent[0].field("max_price"), c.max ? c.max : "");
    }
}

TEST_F(MallListScreenTest, ThePanelsDoneDropsAPageOfTheOldChoicesStillOnItsWay) {
    // The first page is one of three, so scrolling to the bottom asks for page 2.
    answerOnce("mall/filter.json", filterPageOf(0, 20, 1, 3, 45));
    auto *list = openList(root(), QString(), QStringLiteral("全部商品"));
    ASSERT_TRUE(list);
    m_server.clearRequests();
    ScriptedReply stalled{200, envelope(filterPageOf(20, 20, 2, 3, 45))};
    // The page-2 reply is held back, so it is still on its way when the panel's done arrives.
    stalled.stallBody = true;
    m_server.script("mall/filter.json", stalled);
    // Queued behind the stalled reply, this three-row page answers the page-1 request that the
    // done makes.
    answerOnce("mall/filter.json", filterPageOf(100, 3, 1, 1, 3));
    TableView *table = list->m_tableView();
    // Scrolling to the end makes the list ask for page 2.
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("mall/filter.json").size() == 1; }));
    // A later page shows the see-more row's loading only: no HUD covers the rows being read.
    EXPECT_TRUE(YKProgressHUD::HUDsForView(list).isEmpty());

    UserDefaults::standard().setValue("brand_id", QStringLiteral("103"));
    postDone();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("mall/filter.json").size() == 2; }));
    idle(list);
    const auto sent = requestsTo("mall/filter.json");
    EXPECT_EQ(sent[0].field("page"), "2");
    EXPECT_EQ(sent[1].field("page"), "1");
    EXPECT_EQ(sent[1].field("brand_id"), "103");
    // Only the three new rows remain, starting with 5100: the stalled page 2 of the old choices
    // was not added.
    ASSERT_EQ(list->m_mutarray_productList().size(), 3);
    EXPECT_EQ(list->m_mutarray_productList().first().product_id(), "5100");
}

TEST_F(MallListScreenTest, LeavingTheListSlidesItBack) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    slideAside(list);
    // Routing to a detail while the panel is out must also bring the list back to x 0 and take the
    // cover away.
    Go2PageUtility::go2ProductDetailController(list, "3001", "mall", "product", false, "0");
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return View::frame(navView()).x() == 0 && !cover(); }));
}

TEST_F(MallListScreenTest, TheChoosersAnswerIsLoadedWhenTheListShowsAgain) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // The category button opens the chooser screen, which is marked as opened from a list.
    tap(list->categoryButton());
    ASSERT_TRUE(TestSupport::waitUntil([this, list] { return top() != list; }));
    auto *chooser = dynamic_cast<PlaceholderViewController *>(top());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->className(), "LanQi_ClassifyBrowseViewController");
    EXPECT_EQ(chooser->values().value("fromeList").toBool(), true);
    m_server.clearRequests();
    // The chooser answers while it still stands above the list, then goes.
    NotificationCenter::defaultCenter().post(QStringLiteral("getInfoFromeClassifyBrowse"), QVariant(),
                                             QVariantMap{{"brand_id", QString()},
                                                         {"typeName", QStringLiteral("保湿爽肤水专区")},
                                                         {"category_id", "12"},
                                                         {"function_id", QString()},
                                                         {"keys", QString()}});
    TestSupport::processEvents();
    // No request yet, and the old title is kept, while the list is not on top.
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
    EXPECT_EQ(list->categoryButton()->title().left(4), QStringLiteral("花间集("));
    // Once the list shows again it asks with the chosen category and without the brand.
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("mall/filter.json").isEmpty(); }));
    idle(list);
    const auto sent = requestsTo("mall/filter.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("category_id"), "12");
    EXPECT_FALSE(sent[0].fieldMap.contains("brand_id"));
    // A choice from the chooser is not a panel filter, so the flag is "0".
    EXPECT_EQ(list->isScreedingCondition(), "0");
    // The long typeName is cut to its first four characters plus "...", then the count in
    // brackets.
    EXPECT_TRUE(list->categoryButton()->title().startsWith(QStringLiteral("保湿爽肤...(")));
    EXPECT_FALSE(list->m_mutarray_productList().isEmpty());
}

TEST_F(MallListScreenTest, OnlyTheTopmostListTakesNoticesAndEachKeepsItsOwnBand) {
    answerOnce("mall/filter.json", filterPageOf(0, 20, 1, 3, 45));
    auto *first = openList(root(), QString(), QStringLiteral("全部商品"));
    ASSERT_TRUE(first);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue("brand_id", QString());
    // The first list takes a 50-99 band through the panel's done.
    defaults.setValue("price", QStringLiteral("50-99"));
    answerOnce("mall/filter.json", filterPageOf(0, 20, 1, 3, 45));
    postDone();
    idle(first);
    ASSERT_EQ(first->m_mutarray_productList().size(), 20);

    m_server.clearRequests();
    auto *second = openList(first, "102", QStringLiteral("花间集"));
    ASSERT_TRUE(second);
    ASSERT_EQ(requestsTo("mall/filter.json").size(), 1);
    // A new list starts without the band: loading it reset the price label.
    EXPECT_FALSE(requestsTo("mall/filter.json")[0].fieldMap.contains("min_price"));

    defaults.setValue("brand_id", QStringLiteral("103"));
    m_server.clearRequests();
    // The done notice reaches only the topmost list: the second list takes brand 103 and the first
    // keeps its empty brand.
    postDone();
    idle(second);
    ASSERT_EQ(requestsTo("mall/filter.json").size(), 1);
    EXPECT_EQ(second->brandID(), "103");
    EXPECT_EQ(first->brandID(), QString());

    // Back on the first list, its next page keeps the band it started with.
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    m_server.clearRequests();
    answerOnce("mall/filter.json", filterPageOf(20, 20, 2, 3, 45));
    TableView *table = first->m_tableView();
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    TestSupport::processEvents();
    idle(first);
    const auto sent = requestsTo("mall/filter.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("page"), "2");
    // The first list's page 2 still carries the 50-99 it was filtered with, even though the stored
    // label has changed since.
    EXPECT_EQ(sent[0].field("min_price"), "50");
    EXPECT_EQ(sent[0].field("max_price"), "99");
}

TEST_F(MallListScreenTest, ResetListShowsTheStoredAnswerFromPageOne) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    const QJsonObject stored = filterPageOf(0, 7, 1, 1, 7);
    // The stored answer is written as a property list to filter_list.txt in the documents folder,
    // where resetList reads it.
    ASSERT_TRUE(PropertyList::writeFile(QDir(AppPaths::documents()).filePath("filter_list.txt"),
                                        stored.toVariantMap(), false));
    NotificationCenter::defaultCenter().post(QStringLiteral("resetList"));
    TestSupport::processEvents();
    ASSERT_EQ(list->m_mutarray_productList().size(), 7);
    EXPECT_EQ(list->m_mutarray_productList().first().product_id(), "5000");
    EXPECT_EQ(list->m_int_currpage(), 1);
    // The list starts again from page 1 with the stored seven rows, and the title shows the brand
    // with that count.
    EXPECT_EQ(list->categoryButton()->title(), QStringLiteral("花间集(7)"));
}

TEST_F(MallListScreenTest, TheFilterFileTakesEachAnswersFilterAndKeepsItWithoutOne) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // After the first load the filter file holds the brand list from the answer, starting with id
    // 102.
    const QVariantList brands = MallFilterFile::readFilter().value("brand").toList();
    ASSERT_FALSE(brands.isEmpty());
    EXPECT_EQ(brands.first().toMap().value("id").toString(), "102");

    struct Case {
        const char *name;
        QJsonObject answer;
    };
    QJsonObject withNull = filterPageOf(0, 3, 1, 1, 3);
    // One answer whose filter has a null id inside, and one with no filter at all; neither may
    // replace the stored brands.
    withNull.insert("filter", QJsonObject{{"brand", QJsonArray{QJsonObject{{"id", QJsonValue()}, {"name", "x"}}}}});
    const Case cases[] = {{"no filter", filterPageOf(0, 3, 1, 1, 3)}, {"a null inside", withNull}};
    int key = 2;
    for (const Case &c : cases) {
        answerOnce("mall/filter.json", c.answer);
        // Each tap on a different sort bar, 2 and then 3, makes a new request that takes the
        // queued answer.
        tap(list->sortBarView(key++));
        idle(list);
        EXPECT_EQ(list->m_mutarray_productList().size(), 3) << c.name;
        EXPECT_EQ(MallFilterFile::readFilter().value("brand").toList(), brands) << c.name;
    }
    // An empty "filter" comes as []: it is stored as it came, and the panel finds no lists.
    QJsonObject emptyFilter = filterPageOf(0, 3, 1, 1, 3);
    emptyFilter.insert("filter", QJsonArray{});
    answerOnce("mall/filter.json", emptyFilter);
    tap(list->sortBarView(key));
    idle(list);
    EXPECT_EQ(list->m_mutarray_productList().size(), 3);
    EXPECT_TRUE(QFileInfo::exists(MallFilterFile::path()));
    EXPECT_TRUE(MallFilterFile::readFilter().isEmpty());
}

TEST_F(MallListScreenTest, OneSizeInStockGoesStraightIntoTheCartAndTheRowFlies) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    Animations::setEnabled(true);  // the list stands in place: only the flight moves on the clock
    struct Case {
        const char *name;
        std::optional<QJsonObject> detail;  // else the sandbox's own
        QString items;
    };
    const Case cases[] = {
        {"one size", std::nullopt, "SKU3002,,1"},
        {"one of three in stock", mallDetail("3002", "1", {{"小样", false}, {"标准装", true}, {"礼盒", false}}),
         "SKU3002-2,,1"},
    };
    for (const Case &c : cases) {
        m_server.clearRequests();
        if (c.detail) answerOnce("mall/detail.json", *c.detail);
        pressCart(list, "3002");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return cartItems().size() == 1 && !list->isRequesting(); })) << c.name;
        EXPECT_EQ(cartItems(), QStringList({c.items})) << c.name;
        EXPECT_EQ(requestsTo("mall/detail.json")[0].field("product_id"), "3002");
        EXPECT_GT(badge(), 0) << c.name;
        // The row's picture flies from its place in the list to the cart tab.
        QPointer<QWidget> flying = snapshot(list);
        ASSERT_TRUE(flying) << c.name;
        // One second on the clock ends the flight, and the snapshot is gone.
        m_clock->advance(1);
        TestSupport::processEvents();
        EXPECT_FALSE(flying) << c.name;
    }
}

TEST_F(MallListScreenTest, SoldOutOrMissingProductsSayWhyAndAddNothing) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    struct Case {
        const char *name;
        QJsonObject detail;
        QString alert;
    };
    const Case cases[] = {
        {"status 2 with sizes in stock", mallDetail("3002", "2", {{"标准装", true}}), "该商品已抢光"},
        {"no size in stock", mallDetail("3002", "1", {{"标准装", false}, {"礼盒", false}}), "该商品已抢光"},
        {"no product", QJsonObject{{"product_id", ""}}, "暂时没有找到该商品详情"},
    };
    for (const Case &c : cases) {
        m_server.clearRequests();
        answerOnce("mall/detail.json", c.detail);
        pressCart(list, "3002");
        ASSERT_TRUE(waitForAlert()) << c.name;
        EXPECT_EQ(alertMessage(), c.alert) << c.name;
        answerAlert(0);
        TestSupport::processEvents();
        EXPECT_TRUE(requestsTo("cart/add.json").isEmpty()) << c.name;
        // None of these cases opens a picker.
        EXPECT_FALSE(list->sizePicker()) << c.name;
    }
}

TEST_F(MallListScreenTest, SeveralSizesOpenThePickerAndTheRowFliesAQuarterSecondAfterTheChoice) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    Animations::setEnabled(true);  // the list stands in place: only the flight moves on the clock
    pressCart(list, "3001");
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->sizePicker() != nullptr; }));
    LanqiCommonPickerView *picker = list->sizePicker();
    EXPECT_EQ(View::tag(picker), LanQiProductListViewController::kSizePickerTag);
    EXPECT_EQ(picker->m_pickerView()->tag(), LanQiProductListViewController::kSizeWheelTag);
    // The picker lists the size names, and m_sku shows the placeholder until a choice is made.
    EXPECT_EQ(list->titleForPickerView(picker), QStringList({"标准装", "旅行装"}));
    EXPECT_EQ(list->m_sku(), QStringLiteral("请选择种类"));
    m_clock->advance(1);  // the picker slides in
    tap(picker->cancelButton());
    m_clock->advance(1);  // and away
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->sizePicker() || !list->sizePicker()->isVisible(); }));
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());

    // Held weakly: a new picker may be made where the freed first one was.
    const QPointer<LanqiCommonPickerView> first = picker;
    pressCart(list, "3001");
    // A different picker, which shows that the first one was freed.
    ASSERT_TRUE(TestSupport::waitUntil([list, first] { return list->sizePicker() && list->sizePicker() != first.data(); }));
    picker = list->sizePicker();
    m_clock->advance(1);
    // Row 1 is the second size, and the cart gets its SKU "SKU3001T".
    picker->m_pickerView()->selectRow(1, 0, false);
    tap(picker->okButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return cartItems().size() == 1; }));
    // 0.1 seconds after the choice there is no snapshot yet, and 0.4 seconds after it there is
    // one: the flight starts a quarter second after the choice.
    m_clock->advance(0.1);
    TestSupport::processEvents();
    EXPECT_EQ(cartItems(), QStringList({"SKU3001T,,1"}));
    EXPECT_FALSE(snapshot(list));
    m_clock->advance(0.3);
    TestSupport::processEvents();
    EXPECT_TRUE(snapshot(list));
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->isRequesting(); }));
    EXPECT_GT(badge(), 0);
}

TEST_F(MallListScreenTest, ProductRowsShowTheirTagAndTheButtonTheProductAllows) {
    QJsonObject answer = filterPageOf(0, 3, 1, 1, 3);
    QJsonArray rows = answer.value("rows").toArray();
    // Row 1 is made unsellable, and row 2 gets a tag picture.
    QJsonObject notSellable = rows[1].toObject();
    notSellable.insert("is_sellable", "0");
    rows[1] = notSellable;
    QJsonObject tagged = rows[2].toObject();
    tagged.insert("tag", m_server.origin() + "/img/tag_new.png");
    rows[2] = tagged;
    answer.insert("rows", rows);
    answerOnce("mall/filter.json", answer);
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // A sellable row shows its cart button and hides the tag view; an unsellable row hides the
    // button, and a tagged row shows the tag view.
    EXPECT_TRUE(rowCell(list, 0)->m_btn_remind()->isVisible());
    EXPECT_TRUE(rowCell(list, 0)->m_imageview_back()->isHidden());
    EXPECT_FALSE(rowCell(list, 1)->m_btn_remind()->isVisible());
    EXPECT_FALSE(rowCell(list, 2)->m_imageview_back()->isHidden());

    // While the app answers a WeChat request the cart button becomes a share button doing nothing.
    VedUrEroVuzoziva::shared()->setM_getWXmes(1);
    list->m_tableView()->reloadData();
    TestSupport::processEvents();
    LanQi_ProductListTabelCell *cell = rowCell(list, 0);
    EXPECT_EQ(cell->m_btn_remind()->title(), QStringLiteral("分享"));
    m_server.clearRequests();
    tap(cell->m_btn_remind());
    TestSupport::processEvents();
    EXPECT_TRUE(requestsTo("mall/detail.json").isEmpty());
    // Reset so that later tests see the ordinary cart button.
    VedUrEroVuzoziva::shared()->setM_getWXmes(0);
}

TEST_F(MallListScreenTest, WithPicturesOffRowsAtRestOfferTheirDownloadAndKeepWhatItFetched) {
    // Network status 1 with picopen "0" is the state in which rows offer their picture download
    // instead of fetching it.
    LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
    UserDefaults::standard().setValue("picopen", "0");
    auto *list = openList(root(), QString(), QStringLiteral("全部商品"));
    ASSERT_TRUE(list);
    TableView *table = list->m_tableView();
    // A slow drag that ends where it stops: the rows at rest get their pass.
    auto dragUp = [table] {
        const QPoint from(160, int(View::frame(table).height()) - 30);
        Finger finger(table);
        finger.press(from);
        for (int i = 1; i <= 10; ++i) finger.move(from - QPoint(0, 4 * i));
        finger.release(from - QPoint(0, 40));
        TestSupport::processEvents();
    };
    dragUp();
    QList<int> offered;
    for (const IndexPath &path : table->indexPathsForVisibleRows()) {
        auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(path));
        if (cell && cell->m_downpicBtn()->isVisible()) offered << path.row;
    }
    ASSERT_FALSE(offered.isEmpty());
    // The last row offering the download is the one tapped.
    const int row = offered.last();
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    tap(cell->m_downpicBtn());
    // After the fetch the row stops offering the download.
    ASSERT_TRUE(TestSupport::waitUntil([cell] { return !cell->m_downpicBtn()->isVisible(); }));
    dragUp();
    cell = qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    ASSERT_TRUE(cell);
    // After another drag the same row still offers nothing: the fetched picture was kept.
    EXPECT_FALSE(cell->m_downpicBtn()->isVisible());
}

TEST_F(MallListScreenTest, AHandedOverPictureIsKeptAtOnceAndShownInItsRowOnTheMainThread) {
    // Pictures off: no row downloads its own picture, which could land over the handed-over one.
    LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
    UserDefaults::standard().setValue("picopen", "0");
    auto *list = openList(root(), QString(), QStringLiteral("全部商品"));
    ASSERT_TRUE(list);
    auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(list->m_tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->m_downpicBtn()->isEnabled());
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QVariantMap result = ImageDownLoader::resultMap(image, IndexPath{0, 1}, QStringLiteral("p1"), std::nullopt);
    // imageDidLoad runs on a worker thread, as a downloader's callback would.
    QThread *worker = QThread::create([list, result] { list->imageDidLoad(result); });
    worker->start();
    worker->wait();
    delete worker;
    // The picture is kept under its name before the call returns, while showing it waits for the
    // main thread.
    EXPECT_EQ(list->tableImgeDict().keys(), QStringList{"p1"});
    ASSERT_TRUE(TestSupport::waitUntil([cell] {
        const QImage shown = cell->m_imageview_info()->image().toImage();
        return shown.size() == QSize(40, 40) && shown.pixelColor(5, 5) == QColor(Qt::red);
    }));
    // Once the picture is shown, the row's download button is disabled.
    EXPECT_FALSE(cell->m_downpicBtn()->isEnabled());

    // From the main thread too it waits for the next turn; one without a name or a row keeps
    // nothing and shows nothing.
    image.fill(Qt::blue);
    list->imageDidLoad(ImageDownLoader::resultMap(image, IndexPath{0, 1}, QStringLiteral("p2"), std::nullopt));
    // Right after the call the row still shows the old picture.
    EXPECT_NE(cell->m_imageview_info()->image().toImage().pixelColor(5, 5), QColor(Qt::blue));
    // A result with only an image, no name or row.
    list->imageDidLoad(QVariantMap{{"image", image}});
    ASSERT_TRUE(TestSupport::waitUntil(
        [cell] { return cell->m_imageview_info()->image().toImage().pixelColor(5, 5) == QColor(Qt::blue); }));
    // Only "p2" was added, and the nameless result kept nothing.
    EXPECT_EQ(list->tableImgeDict().keys(), QStringList({"p1", "p2"}));
}

TEST_F(MallListScreenTest, SeeMoreBlankAndTwoUpRows) {
    answerOnce("mall/filter.json", filterPageOf(0, 20, 1, 3, 45));
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    TableView *table = list->m_tableView();
    // After twenty products, with more pages to come, row 20 is the see-more row showing its
    // loading text.
    TableViewCell *more = list->cellForRowAtIndexPath(table, IndexPath{0, 20});
    EXPECT_EQ(more->reuseIdentifier(), LanQiProductListViewController::kSeeMoreIdentifier);
    QStringList texts;
    for (Label *label : more->findChildren<Label *>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("正在加载...")));
    // Row 22, beyond the see-more row, is a blank cell.
    EXPECT_EQ(list->cellForRowAtIndexPath(table, IndexPath{0, 22})->reuseIdentifier(),
              LanQiProductListViewController::kNullCellIdentifier);

    // Suggestions take the table in pairs; an odd last one leaves the right half empty.
    const QJsonArray products = filterPageOf(0, 3, 1, 1, 3).value("rows").toArray();
    QList<LQ_MallProductItemData> suggestions;
    for (const QJsonValue &p : products) suggestions << LQ_MallProductItemData(p);
    list->setSuggestions(suggestions);
    // Three suggestions make two rows. The second row's left button has tag 2, the third
    // suggestion's index, and its right half is hidden.
    EXPECT_EQ(list->numberOfRowsInSection(table, 0), 2);
    auto *second = qobject_cast<LanQi_SearchNoResultTabelCell *>(list->cellForRowAtIndexPath(table, IndexPath{0, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(View::tag(second->m_button_left()), 2);
    EXPECT_TRUE(second->m_button_right()->isHidden());
    // With two suggestions there is one row, and its right button has tag 1.
    list->setSuggestions(suggestions.mid(0, 2));
    auto *only = qobject_cast<LanQi_SearchNoResultTabelCell *>(list->cellForRowAtIndexPath(table, IndexPath{0, 0}));
    ASSERT_TRUE(only);
    EXPECT_FALSE(only->m_button_right()->isHidden());
    EXPECT_EQ(View::tag(only->m_button_right()), 1);
}

}  // namespace

TEST_F(MallListScreenTest, AFailureWithoutWordsShowsTheSharedMessage) {
    auto *list = openList(root(), "102", QStringLiteral("花间集"));
    ASSERT_TRUE(list);
    // An error with nothing in it falls back to the stored NotJSONObject text.
    list->onRequestError(Error{});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
}
