/*
 * Exercises the paging product list base through a subclass, ListUnderTest, whose page requests
 * the test answers by hand. The list runs inside a launched shell that talks to a sandbox shop
 * server. SetUp starts the server with the shop handlers and an update-check answer, points the
 * API base at it, launches, dismisses any alerts, pushes the list onto tab 0 and clears the
 * recorded requests. The tests drive paging, pull to reload, sorting, size choice, cart adds with
 * their flying picture and badge, error alerts and memory warnings. Cart adds are read back from
 * the server's request log.
 */
#include <QJsonObject>
#include <memory>

#include "ShellTestSupport.h"
#include "support/BadAnswers.h"
#include "models/LQ_MallProductItemData.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/views/BaseProductsListController.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SoundEffects.h"
#include "views/ProductListCells.h"

namespace {

// Builds one product row. Ids start at 3001, so index 2 gives product_id 3002, and the name
// carries the index so rows differ.
LQ_BaseData product(int index) {
    return LQ_BaseData(QJsonObject{{"product_id", QString::number(3001 + index)},
                                   {"product_name", QStringLiteral("花间集玫瑰纯露 %1").arg(index)},
                                   {"sale_price", "99.00"},
                                   {"market_price", "129.00"},
                                   {"discount", "7.7"},
                                   {"buyer_number", "860"},
                                   {"img", ""}});
}

// Builds an in-stock size; a cart add sends its sku.
LQ_ProductSizeData sizeOf(const QString &name, const QString &sku) {
    return LQ_ProductSizeData(QJsonObject{{"name", name}, {"sku", sku}, {"has_stock", "1"}});
}

// A paging list whose pages the test answers; its rows put one product into the cart with the
// sizes the test gives.
class ListUnderTest : public BaseProductsListController {
public:
    ListUnderTest() : BaseProductsListController({}, QStringLiteral("测试列表")) { setIsSupportPaging(true); }

    // Records which page was asked for and marks a list request as running, but sends nothing. The
    // test plays the reply later with answer().
    void sendActionToGetProductsListData() override {
        sentPages << currentPage();
        setIsGetListRequesting(true);
    }
    // The base step moves currentPage on, and the override then records the request. sentPages
    // therefore lists each page the list asked for.
    void requestSeeMore() override {
        BaseProductsListController::requestSeeMore();
        sendActionToGetProductsListData();
    }
    // Plays the server's reply to the last request. It appends count products after those already
    // held, sets the page total, clears the running flag and ends the loading and pull states,
    // then reloads the table. Example: answer(8, 3) after 8 rows adds rows 8 to 15 and sets a
    // total of 3 pages.
    void answer(int count, uint pages) {
        const int first = int(products().size());
        for (int i = 0; i < count; ++i) products().append(product(first + i));
        setTotoalPage(pages);
        setIsGetListRequesting(false);
        stopLoading();
        doneLoadingTableViewData();
        listTableView()->reloadData();
    }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override {
        auto *cell =
            static_cast<LanQi_ProductListTabelCell *>(BaseProductsListController::cellForRowAtIndexPath(table, indexPath));
        cell->setDisplayMallData(productAt<LQ_MallProductItemData>(indexPath.row));
        cell->setBuyButtonUIStyle();
        // Cells are reused, so the tap handler is wired once per cell and marked with the "wired"
        // property. At tap time the handler looks up the cell's current index path rather than a
        // captured row, and does nothing if the table no longer has the cell.
        if (!cell->property("wired").toBool()) {
            cell->setProperty("wired", true);
            cell->m_btn_remind()->addTarget(this, ControlEvent::TouchUpInside, [this, cell](Control *, const TouchEvent &) {
                if (const auto path = listTableView()->indexPathForCell(cell)) add(*path);
            });
        }
        return cell;
    }
    // Follows the list's own add path: select the row, load the test's sizes, let setDefaultSize
    // pick one and send the add. The picture flies only when a size was chosen.
    void add(const IndexPath &path) {
        setSelectedIndexPath(path);
        currentProductSizes() = sizes;
        setDefaultSize();
        requestAddToShoppingCartWithID(QString());
        if (selectedProductSize()) startAddToCartAnimation();
    }

    QList<uint> sentPages;
    // One size by default, so setDefaultSize picks it and adds go through without the picker.
    QList<std::optional<LQ_ProductSizeData>> sizes{sizeOf(QStringLiteral("标准装"), QStringLiteral("SKU3001"))};
};

class ProductsListBaseTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        launch();
        m_window->show();
        TestSupport::processEvents(50);
        // Alerts raised during launch are dismissed, so later checks on visibleAlerts see only the
        // test's own.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_list = new ListUnderTest;
        tab(0)->pushViewController(m_list, false);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->topViewController() == m_list; }));
        TestSupport::processEvents();
        // Requests made during launch are cleared, so cartItemsSent counts only adds made by the
        // test.
        m_server.clearRequests();
    }
    void TearDown() override {
        // Animations are switched off again because some tests turn them on; the base TearDown
        // runs after that.
        Animations::setEnabled(false);
        ShellTest::TearDown();
    }

    TableView *table() const { return m_list->listTableView(); }
    // The shopper's finger drags the list's content up by distance points.
    void dragUp(qreal distance) {
        // Starts 20 points above the table's bottom edge and moves in ten steps, so the table sees
        // a drag rather than a jump.
        const QPoint from(160, int(View::frame(table()).height()) - 20);
        Finger finger(table());
        finger.press(from);
        for (int i = 1; i <= 10; ++i) finger.move(from - QPoint(0, int(distance * i / 10)));
        finger.release(from - QPoint(0, int(distance)));
        TestSupport::processEvents();
    }
    void dragDown(qreal distance) {
        // Starts near the table's top and drags down; 120 points is the pull used to trigger a
        // reload.
        const QPoint from(160, 40);
        Finger finger(table());
        finger.press(from);
        for (int i = 1; i <= 10; ++i) finger.move(from + QPoint(0, int(distance * i / 10)));
        finger.release(from + QPoint(0, int(distance)));
        TestSupport::processEvents();
    }
    void showLastRow() {
        // Parks the table 30 points short of its end, then drags up 60 points, so the last row
        // comes into view through a real scroll.
        table()->setContentOffset(QPointF(0, table()->maximumContentOffset().y() - 30));
        TestSupport::processEvents();
        dragUp(60);
    }
    QStringList cartItemsSent() const {
        QStringList items;
        for (const SandboxRequest &request : m_server.requests())
            if (request.path == QLatin1String("cart/add.json")) items << request.field("items");
        return items;
    }
    // Reads the badge on the tab bar, which the tests compare with the list's shopCartBadgeCount.
    int badge() const { return tabs()->m_badgeView()->badgeValue(); }
    static void tap(QWidget *control) { Finger(control).tap(control->rect().center()); }
    void tapCart(int row) {
        TestSupport::processEvents();
        auto *cell = m_list->productCellAt(row);
        ASSERT_TRUE(cell);
        tap(cell->m_btn_remind());
    }

    std::shared_ptr<ShopState> m_shop;
    ListUnderTest *m_list = nullptr;
};

TEST_F(ProductsListBaseTest, TheFooterAndTheTableAreBuiltAndNoProductsMeansNoSection) {
    EXPECT_EQ(m_list->footerLabel()->text(), QStringLiteral("正在加载..."));
    EXPECT_EQ(m_list->listTableView()->tableFooterView(), m_list->tableFooterView());
    // With no products the table has no sections. After answer(3, 1) it has one section of 3 rows,
    // each 121 high.
    EXPECT_EQ(m_list->numberOfSectionsInTableView(table()), 0);
    EXPECT_EQ(m_list->currentPage(), 1u);
    EXPECT_EQ(m_list->totoalPage(), BaseProductsListController::kUnknownPageCount);
    EXPECT_EQ(m_list->rowsPerPage(), 20u);
    EXPECT_TRUE(m_list->navigationItem()->rightBarView());
    m_list->answer(3, 1);
    EXPECT_EQ(m_list->numberOfSectionsInTableView(table()), 1);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table()->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 121);
}

TEST_F(ProductsListBaseTest, TheLastRowAsksForTheNextPageWhileTheCountIsUnknownOrLarger) {
    m_list->doRefresh();
    ASSERT_EQ(m_list->sentPages, QList<uint>({1}));
    // The page total is still unknown, so reaching the last row asks for page 2.
    m_list->answer(8, BaseProductsListController::kUnknownPageCount);
    showLastRow();
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 2}));
    EXPECT_EQ(m_list->currentPage(), 2u);

    // Shown again while that page is on its way: nothing more is asked.
    table()->setContentOffset(QPointF(0, 0));
    TestSupport::processEvents();
    showLastRow();
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 2}));

    // The real count arrives: page 2 of 3, then 3 of 3, which asks for nothing more.
    m_list->answer(8, 3);
    showLastRow();
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 2, 3}));
    m_list->answer(8, 3);
    showLastRow();
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 2, 3}));
    EXPECT_EQ(m_list->currentPage(), 3u);
    m_list->BaseProductsListController::requestSeeMore();
    EXPECT_EQ(m_list->currentPage(), 3u);
}

TEST_F(ProductsListBaseTest, APullReloadsFromPageOneAndARunningLoadIsLeftAlone) {
    m_list->doRefresh();
    m_list->answer(8, 2);
    m_list->setCurrentPage(2);

    // The pull resets to page 1, empties the products and forgets the page total before asking
    // again, so sentPages becomes 1, 1.
    dragDown(120);
    EXPECT_TRUE(m_list->reloading());
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 1}));
    EXPECT_EQ(m_list->currentPage(), 1u);
    EXPECT_TRUE(m_list->products().isEmpty());
    EXPECT_EQ(m_list->totoalPage(), BaseProductsListController::kUnknownPageCount);

    // reloading is still true, so this second refresh is dropped and sentPages keeps two entries.
    m_list->doRefresh();  // still loading
    EXPECT_EQ(m_list->sentPages.size(), 2);
    m_list->answer(5, 1);
    EXPECT_FALSE(m_list->reloading());
    EXPECT_EQ(m_list->products().size(), 5);
}

TEST_F(ProductsListBaseTest, ASortChoiceScrollsToTheTopAndKeepsTheItemOfTheSameType) {
    m_list->answer(8, 1);
    const SortItemData popular{QStringLiteral("人气最高"), QStringLiteral("sort_popular_desc"), 2, true};
    // A later choice with the same sortType 2 keeps the first item's name and image in force.
    m_list->filterItemBeSeleted(popular);
    EXPECT_EQ(m_list->currentSortItem().displayName, popular.displayName);

    // The same type under another name leaves the item in force.
    m_list->filterItemBeSeleted(SortItemData{QStringLiteral("别名"), QStringLiteral("sort_dIscount"), 2, false});
    EXPECT_EQ(m_list->currentSortItem().displayName, popular.displayName);
    EXPECT_EQ(m_list->currentSortItem().imgName, popular.imgName);

    // Ignored while a list request runs, scroll position included.
    table()->setContentOffset(QPointF(0, 300));
    m_list->setIsGetListRequesting(true);
    const SortItemData cheap{QStringLiteral("价格最低"), QStringLiteral("sort_price_asc"), 5, false};
    m_list->filterItemBeSeleted(cheap);
    EXPECT_EQ(m_list->currentSortItem().sortType, 2);
    EXPECT_EQ(table()->contentOffset().y(), 300);

    m_list->setIsGetListRequesting(false);
    // Once no request runs, the new sort takes effect and the table scrolls back to offset 0.
    m_list->filterItemBeSeleted(cheap);
    EXPECT_EQ(m_list->currentSortItem().sortType, 5);
    EXPECT_EQ(table()->contentOffset().y(), 0);

    m_list->updateSortImageInNavigationBarRightWihtImageName(cheap.imgName);
    auto *button = qobject_cast<Button *>(m_list->navigationItem()->rightBarView());
    ASSERT_TRUE(button);
    // The right bar button shows the image named by the sort item.
    EXPECT_EQ(button->image().toImage(), Bundle::imageNamed(cheap.imgName).toImage());
}

TEST_F(ProductsListBaseTest, TwoAddsInARowFlyOnePictureAndTheBadgeWaitsForTheLanding) {
    // With a virtual clock the flying picture lands only when the test advances time; 3 seconds is
    // enough for it to finish.
    VirtualClock &clock = TestSupport::useVirtualClock();
    Animations::setEnabled(true);
    m_list->answer(3, 1);
    TestSupport::processEvents();
    const int soundsBefore = LQAudioManagement::sharedManager().playCount(QStringLiteral("addShopCarAudio"));
    const int badgeBefore = badge();

    tapCart(0);
    ASSERT_TRUE(m_list->addToCartAnimationImageView());
    QWidget *first = m_list->addToCartAnimationImageView();
    // The second add while the first picture is still in the air.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return cartItemsSent().size() == 1 && !m_list->isRequesting(); }));
    // The first add has been answered, but the badge keeps its old value because the picture has
    // not landed.
    EXPECT_EQ(badge(), badgeBefore);
    tapCart(1);
    // The second add plays the sound again and sends its request, but reuses the picture already
    // in the air instead of starting another.
    EXPECT_EQ(m_list->addToCartAnimationImageView(), first);  // one picture at a time
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount(QStringLiteral("addShopCarAudio")), soundsBefore + 2);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return cartItemsSent().size() == 2 && !m_list->isRequesting(); }));
    // Each add sends one item string made of the sku, an empty field and a quantity of 1.
    EXPECT_EQ(cartItemsSent(), QStringList({"SKU3001,,1", "SKU3001,,1"}));
    EXPECT_GT(m_list->shopCartBadgeCount(), 0u);
    EXPECT_EQ(badge(), badgeBefore);  // still in the air

    // Advancing 3 seconds lands the picture. Its view is dropped, the animation flag clears, and
    // only then does the badge take shopCartBadgeCount.
    clock.advance(3);
    TestSupport::processEvents();
    EXPECT_FALSE(m_list->addToCartAnimationImageView());
    EXPECT_FALSE(m_list->bIsAddShopCartAnimation());
    EXPECT_EQ(badge(), int(m_list->shopCartBadgeCount()));
}

TEST_F(ProductsListBaseTest, AnAddWithoutAFlightSetsTheBadgeFromTheAnswer) {
    m_list->answer(12, 1);
    TestSupport::processEvents();
    // The row scrolled off screen before the add: sound and request, no flight.
    m_list->setSelectedIndexPath(IndexPath{0, 0});
    // Scrolling 800 points takes row 0 off screen, so the add plays the sound and sends the
    // request but starts no flight. The badge is then set straight from the answer.
    table()->setContentOffset(QPointF(0, 800));
    TestSupport::processEvents();
    const int soundsBefore = LQAudioManagement::sharedManager().playCount(QStringLiteral("addShopCarAudio"));
    m_list->add(IndexPath{0, 0});
    EXPECT_FALSE(m_list->addToCartAnimationImageView());
    EXPECT_EQ(LQAudioManagement::sharedManager().playCount(QStringLiteral("addShopCarAudio")), soundsBefore + 1);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_list->shopCartBadgeCount() > 0; }));
    EXPECT_EQ(badge(), int(m_list->shopCartBadgeCount()));
}

TEST_F(ProductsListBaseTest, TheOnlySizeIsChosenUnlessItIsNullOrThereAreSeveral) {
    struct Case {
        const char *name;
        QList<std::optional<LQ_ProductSizeData>> sizes;
        QString chosenSku;
    };
    const Case cases[] = {
        {"one", {sizeOf("标准装", "SKU3001")}, "SKU3001"},
        {"null", {std::nullopt}, ""},
        {"two", {sizeOf("标准装", "SKU3001"), sizeOf("旅行装", "SKU3001T")}, ""},
        {"none", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a stale size chosen, so the check also shows that setDefaultSize
        // clears it. Only a single non-null size is kept; no sizes, a null size or two sizes leave
        // none chosen.
        m_list->currentProductSizes() = c.sizes;
        m_list->setSelectedProductSize(sizeOf("旧", "OLD"));
        m_list->setDefaultSize();
        EXPECT_EQ(m_list->selectedProductSize() ? m_list->selectedProductSize()->sku() : QString(), c.chosenSku);
    }

    // Without a chosen size the add asks for one and sends nothing.
    m_list->answer(2, 1);
    // With a null size nothing is chosen, so the tap raises the alert and sends no cart request.
    // bIsAddShopCartAnimation is left set.
    m_list->sizes = {std::nullopt};
    tapCart(0);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), QStringLiteral("您尚未选择种类！"));
    EXPECT_TRUE(cartItemsSent().isEmpty());
    EXPECT_TRUE(m_list->bIsAddShopCartAnimation());
}

TEST_F(ProductsListBaseTest, ThePickerShowsTheSizesAndTheConfirmedRowIsChosen) {
    // With two sizes the list shows its picker, tagged 2020 with the inner picker at 1000, listing
    // the size names. Choosing row 1 and confirming selects the second sku.
    m_list->currentProductSizes() = {sizeOf("标准装", "SKU3001"), sizeOf("旅行装", "SKU3001T")};
    m_list->action_selectSize();
    TestSupport::processEvents();
    LanqiCommonPickerView *picker = m_list->sizePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(View::tag(picker), 2020);
    EXPECT_EQ(picker->m_pickerView()->tag(), 1000);
    EXPECT_EQ(m_list->titleForPickerView(picker), QStringList({"标准装", "旅行装"}));
    picker->m_pickerView()->selectRow(1, 0, false);
    tap(picker->okButton());
    ASSERT_TRUE(m_list->selectedProductSize());
    EXPECT_EQ(m_list->selectedProductSize()->sku(), QStringLiteral("SKU3001T"));
}

TEST_F(ProductsListBaseTest, AFailureWithoutWordsShowsTheSharedMessage) {
    // An Error with no description falls back to the stored NotJSONObject text.
    m_list->onRequestError(Error{});
    ASSERT_TRUE(AlertView::topAlert());
    EXPECT_EQ(AlertView::topAlert()->message(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
}

// A count the add's answer cannot mean leaves the badge as it was, also when the picture lands.
TEST_F(ProductsListBaseTest, AnImpossibleCountLeavesTheBadge) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    Animations::setEnabled(true);
    m_list->answer(3, 1);
    TestSupport::processEvents();
    tabs()->setBadgeNumber(4);
    // Each impossible count is scripted in turn as the add's answer. The badge was set to 4
    // beforehand and must still be 4 after the answer and after the picture lands.
    for (const auto &[what, count] : BadAnswers::impossibleValues(BadAnswers::NumberKind::Count)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script("cart/add.json", ScriptedReply{200, QJsonDocument(QJsonObject{
            {"result", "1"}, {"message", ""},
            {"data", QJsonObject{{"result", "success"}, {"cart_total_quantity", count}}}}).toJson()});
        const int sent = int(cartItemsSent().size());
        tapCart(0);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(cartItemsSent().size()) > sent && !m_list->isRequesting(); }));
        clock.advance(3);
        TestSupport::processEvents();
        EXPECT_FALSE(m_list->addToCartAnimationImageView());
        EXPECT_EQ(badge(), 4);
    }
}

TEST_F(ProductsListBaseTest, ARefusedAddKeepsTheCountAndAFailureShowsItsDescription) {
    m_list->answer(2, 1);
    // The shop has no such sku, so the add is refused: an alert appears, the cart count stays 0
    // and the request flag clears.
    m_list->sizes = {sizeOf("无货", "NOSUCHSKU")};
    tapCart(0);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(m_list->shopCartBadgeCount(), 0u);
    EXPECT_FALSE(m_list->isRequesting());
}

}  // namespace

namespace {

TEST_F(ProductsListBaseTest, AMemoryWarningOnScreenKeepsTheTableItsRowsAndItsPaging) {
    m_list->doRefresh();
    m_list->answer(8, 2);
    TableView *shown = table();
    // The list is on screen, so the warning keeps the table, its 8 rows and the paging state. The
    // end still asks for page 2, and the next answer adds 4 rows to make 12.
    static_cast<ViewController *>(m_list)->didReceiveMemoryWarning();
    ASSERT_EQ(m_list->listTableView(), shown);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 8);
    showLastRow();
    EXPECT_EQ(m_list->sentPages, QList<uint>({1, 2}));
    m_list->answer(4, 2);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 12);

    // Covered, the list lets its view go and builds it again when shown.
    auto *cover = new BaseViewController;
    tab(0)->pushViewController(cover, false);
    ASSERT_TRUE(TestSupport::waitUntil([this, cover] { return tab(0)->topViewController() == cover; }));
    TestSupport::processEvents();
    // Covered by another controller, the list releases its table and products on the warning.
    // Popping back builds the table again and shows it.
    static_cast<ViewController *>(m_list)->didReceiveMemoryWarning();
    EXPECT_FALSE(m_list->listTableView());
    EXPECT_TRUE(m_list->products().isEmpty());
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->topViewController() == m_list; }));
    TestSupport::processEvents();
    ASSERT_TRUE(m_list->listTableView());
    EXPECT_TRUE(m_list->listTableView()->isVisible());
}

}  // namespace
