#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QNetworkReply>
#include <QNetworkAccessManager>
#include <QThread>
#include <algorithm>
#include <QtMath>
#include <cmath>
#include <memory>

#include "api/LQNetworkingImageView.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/LQPopDiscountDetailListViewController.h"
#include "brandsales/LQPopDiscountView.h"
#include "brandsales/LQPopDiscountViewController.h"
#include "foundation/ShellHooks.h"
#include "platform/UserDefaults.h"
#include "views/SmallViews.h"
#include "views/SortChoosers.h"
#include "ui/Popover.h"
#include "platform/Analytics.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/KestrelTabBarController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "support/BadAnswers.h"
#include "ui/NavigationController.h"

namespace {

QList<LQPopDiscountDetailItemData> productsOf(int count) {
    QList<LQPopDiscountDetailItemData> out;
    for (int i = 0; i < count; ++i) out << LQPopDiscountDetailItemData(QJsonObject{{"name", QString::number(i)}});
    return out;
}

// A sale's products opened on tab 2 against the shop sandbox, driven with a finger.
class SaleProductsTest : public BrandSaleShellTest {
protected:
    void SetUp() override {
        BrandSaleShellTest::SetUp();
        Finger(tabs()->tabBar()->buttons().at(2)).tap(tabs()->tabBar()->buttons().at(2)->rect().center());
        // The tab's own list is in before the requests are forgotten.
        auto *root = dynamic_cast<LQPopDiscountViewController *>(tab(2)->viewControllers().value(0));
        ASSERT_TRUE(root);
        ASSERT_TRUE(TestSupport::waitUntil(
            [root] { return root->g_loadingViewRetainCount() == 0 && !root->popDiscountListData().rows().isEmpty(); },
            15000));
        m_server.clearRequests();
    }
    QList<SandboxRequest> listRequests() const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == "pop/list.json") out << r;
        return out;
    }
    // Pushes the sale's list onto tab 2 as a card tap does and waits for its first page.
    LQPopDiscountDetailListViewController *open(const QString &partner, const QString &name = QStringLiteral("花语香氛节")) {
        auto *screen = dynamic_cast<LQPopDiscountDetailListViewController *>(ScreenRegistry::make(
            "LQPopDiscountDetailListViewController", {{"partner_id", partner}, {"name", name}}));
        tab(2)->pushViewController(screen, false);
        TestSupport::processEvents();
        waitIdle(screen);
        return screen;
    }
    static void waitIdle(LQPopDiscountDetailListViewController *screen) {
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->isRequesting(); }, 15000));
        TestSupport::processEvents(20);
    }
    static void showRow(LQPopDiscountDetailListViewController *screen, int row) {
        screen->m_customview()->m_tableview()->scrollToRowAtIndexPath(IndexPath{0, row},
                                                                      TableView::ScrollPosition::Bottom, false);
        TestSupport::processEvents();
    }
    static int rows(LQPopDiscountDetailListViewController *screen) {
        return screen->m_customview()->m_tableview()->numberOfRowsInSection(0);
    }
    // A finger drags the grid by dy points (negative: the list moves up) and lets go.
    static void drag(LQPopDiscountDetailListViewController *screen, int dy) {
        dragList(screen->m_customview()->m_tableview(), dy);
    }
    // Drags the grid back down, a finger that rests before it lifts, until the last row is out
    // of view: 300 points without a coast leave a point of it showing, and a busy machine's
    // release may coast not at all.
    static bool dragLastRowOutOfView(LQPopDiscountDetailListViewController *screen) {
        TableView *table = screen->m_customview()->m_tableview();
        const auto lastInView = [&] {
            return table->indexPathsForVisibleRows().contains(IndexPath{0, rows(screen) - 1});
        };
        for (int i = 0; i < 10 && lastInView(); ++i) dragList(table, 300, true);
        return TestSupport::waitUntil([&] { return !lastInView(); });
    }
    // Drags up until the condition holds (at most a generous number of drags).
    template <class Done>
    static bool dragUpUntil(LQPopDiscountDetailListViewController *screen, Done done) {
        TableView *table = screen->m_customview()->m_tableview();
        for (int i = 0; i < 40 && !done(); ++i) {
            // A finger that rests before it lifts: a coast on a busy machine outlasts a page's
            // answer and runs on to the new end, asking the page after it too.
            dragList(table, -300, true);
            // The next drag waits for the list to rest and for the page it asked.
            TestSupport::waitUntil([&] {
                return !table->isDragging() && !table->isDecelerating() && !screen->isRequesting();
            });
        }
        return TestSupport::waitUntil(done);
    }
    // The sort button pressed, then the popover's row with a finger.
    static void chooseSort(LQPopDiscountDetailListViewController *screen, int row) {
        Finger(screen->sortButton()).tap(screen->sortButton()->rect().center());
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->sortPopoverView() != nullptr; }));
        auto *content = qobject_cast<FilterItemSelectedView *>(screen->sortPopoverView()->contentView());
        ASSERT_TRUE(content);
        ASSERT_EQ(content->itemViews().size(), 5);
        SortSelectItemView *item = content->itemViews().at(row);
        Finger(item).tap(item->rect().center());
        TestSupport::processEvents(20);
    }
    static bool popoverClosed() {
        return TestSupport::waitUntil([] { return Popover::visiblePopovers().isEmpty(); });
    }

};

}  // namespace

TEST(SaleProductsTitleTest, LongNamesAreCutInUtf16Units) {
    EXPECT_EQ(LQPopDiscountDetailListViewController::InciseProductListTitle("一二三四五六七八九十"), "一二三四五六七八九十");
    EXPECT_EQ(LQPopDiscountDetailListViewController::InciseProductListTitle("一二三四五六七八九十一"), "一二三四五六七八...");
}

TEST(SaleProductsGridTest, RowsFollowThePagesLoaded) {
    struct Case {
        int products, page, pages, rows;
        bool asksAtLastRow;
    } cases[] = {{7, 1, 1, 4, false}, {20, 1, 3, 10, true}, {40, 2, 2, 20, false}, {35, 2, 3, 18, true}, {0, 1, 0, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.products);
        LQPopDiscountView grid(QRectF(0, 0, 320, 400));
        QList<LQPopDiscountDetailItemData> products = productsOf(c.products);
        struct Owner : LQPopDiscountViewDelegate {
            int asked = 0;
            void onScrollViewDidScroll(ScrollView *) override {}
            void onScrollViewDidEndDragging(ScrollView *) override {}
            void gotoDetailView(int) override {}
            void requestMoreData() override { ++asked; }
        } owner;
        grid.setDelegate(&owner);
        grid.setDataarray(&products);
        grid.setM_curRow(c.page);
        grid.setM_totalRow(c.pages);
        EXPECT_EQ(grid.numberOfRowsInSection(grid.m_tableview(), 0), c.rows);
        if (c.rows == 0) continue;
        TableViewCell cell;
        grid.willDisplayCell(grid.m_tableview(), &cell, IndexPath{0, c.rows - 1});
        EXPECT_EQ(owner.asked, c.asksAtLastRow ? 1 : 0);
        EXPECT_EQ(grid.footerView() != nullptr && grid.m_tableview()->tableFooterView() == grid.footerView(), c.asksAtLastRow);
        grid.willDisplayCell(grid.m_tableview(), &cell, IndexPath{0, c.rows - 1});
        EXPECT_EQ(owner.asked, c.asksAtLastRow ? 2 : 0);  // each time the row shows
        grid.setDelegate(nullptr);
    }
}

TEST_F(SaleProductsTest, FirstPageThenMorePagesToTheEnd) {
    LQPopDiscountDetailListViewController *screen = open("503");
    ASSERT_EQ(listRequests().size(), 1);
    const SandboxRequest first = listRequests().first();
    EXPECT_EQ(first.field("partner_id"), "503");
    EXPECT_EQ(first.field("sort"), "popular_desc");
    EXPECT_EQ(first.field("page"), "1");
    EXPECT_EQ(first.field("rows_per_page"), "20");
    EXPECT_EQ(screen->products().size(), 20);
    EXPECT_EQ(screen->m_totalRow(), 3);
    EXPECT_EQ(rows(screen), 10);

    // The shopper drags the list up to the end of each page.
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 2; }))
        << listRequests().size() << " pages asked";
    waitIdle(screen);
    EXPECT_EQ(listRequests().last().field("page"), "2");
    EXPECT_EQ(screen->products().size(), 40);
    EXPECT_EQ(rows(screen), 20);

    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 3; }));
    waitIdle(screen);
    EXPECT_EQ(listRequests().last().field("page"), "3");
    EXPECT_EQ(screen->products().size(), 45);
    EXPECT_EQ(rows(screen), 23);
    TableView *table = screen->m_customview()->m_tableview();
    for (int i = 0; i < 12; ++i) drag(screen, -300);
    EXPECT_TRUE(TestSupport::waitUntil([table] { return table->indexPathsForVisibleRows().contains(IndexPath{0, 22}); }));
    TestSupport::processEvents(50);
    EXPECT_EQ(listRequests().size(), 3);  // the end asks for nothing
}

// The shopper drags to the end of the first page: page 2 is asked once however often the last
// row comes back into view while it is out; its failure restores the page and takes the
// loading footer away, and the next drag to the end asks page 2 again.
TEST_F(SaleProductsTest, OneLoadMoreInFlightAndAFailedOneRestoresThePageAndDropsTheFooter) {
    LQPopDiscountDetailListViewController *screen = open("503");
    auto gate = std::make_shared<SandboxGate>();
    m_server.hold("pop/list.json", gate);
    ScriptedReply busy;
    busy.body = QJsonDocument(QJsonObject{{"result", "0"}, {"error", ""}, {"message", QStringLiteral("网络繁忙")}, {"data", QJsonObject{}}})
                    .toJson(QJsonDocument::Compact);
    m_server.script("pop/list.json", busy);
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 2; }));
    EXPECT_EQ(listRequests().last().field("page"), "2");
    EXPECT_TRUE(screen->isRequesting());
    EXPECT_EQ(screen->m_int_currpage(), 2);
    QWidget *footer = screen->m_customview()->footerView();
    EXPECT_TRUE(footer && screen->m_customview()->m_tableview()->tableFooterView() == footer);
    // The footer alone says a page loads: no HUD covers the tiles being read.
    EXPECT_TRUE(YKProgressHUD::HUDsForView(screen).isEmpty());
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
    // The last row goes out of view and comes back while page 2 is out.
    ASSERT_TRUE(dragLastRowOutOfView(screen));
    drag(screen, -300);
    drag(screen, -300);
    TestSupport::processEvents(50);
    EXPECT_EQ(listRequests().size(), 2);
    EXPECT_EQ(screen->m_int_currpage(), 2);

    gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 15000));
    waitIdle(screen);
    EXPECT_EQ(screen->m_int_currpage(), 1);
    EXPECT_EQ(screen->products().size(), 20);  // what was shown stays
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    // Nothing loads: the last row still shows, without the footer's spinner below it.
    TableView *table = screen->m_customview()->m_tableview();
    EXPECT_TRUE(table->indexPathsForVisibleRows().contains(IndexPath{0, rows(screen) - 1}));
    EXPECT_EQ(table->tableFooterView(), nullptr);
    m_server.hold("pop/list.json", nullptr);

    ASSERT_TRUE(dragLastRowOutOfView(screen));
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 3; }));
    EXPECT_EQ(listRequests().last().field("page"), "2");
    waitIdle(screen);
    EXPECT_EQ(screen->products().size(), 40);
    EXPECT_EQ(rows(screen), 20);
}

// A pull while page 2 is out drops that page and asks page 1; the next page asked is 2, and
// no product shows twice.
TEST_F(SaleProductsTest, APullDuringALoadMoreAsksThePagesAfresh) {
    LQPopDiscountDetailListViewController *screen = open("503");
    auto gate = std::make_shared<SandboxGate>();
    m_server.hold("pop/list.json", gate);
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 2; }));
    EXPECT_EQ(listRequests().last().field("page"), "2");
    ASSERT_TRUE(screen->isRequesting());
    TableView *table = screen->m_customview()->m_tableview();
    table->scrollToRowAtIndexPath(IndexPath{0, 0}, TableView::ScrollPosition::Top, false);
    TestSupport::processEvents();
    // The loading cover keeps a new finger off the list while the page loads: the pull comes as
    // the header reports one released past its threshold.
    screen->egoRefreshTableHeaderDidTriggerRefresh(nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return listRequests().size() == 3; })) << "the pull asked nothing";
    EXPECT_EQ(listRequests().last().field("page"), "1");
    gate->open();
    m_server.hold("pop/list.json", nullptr);
    waitIdle(screen);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->products().size() == 20; }));
    EXPECT_EQ(screen->m_int_currpage(), 1);
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 4; }));
    EXPECT_EQ(listRequests().last().field("page"), "2");
    waitIdle(screen);
    QStringList ids;
    for (const LQPopDiscountDetailItemData &item : screen->products()) ids << item.hash_id();
    EXPECT_EQ(ids.size(), 40);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 40);
}

// A server whose second page comes short (15 of 20): the grid shows no blank rows, and its last
// real row, dragged into view, asks for the third page.
TEST_F(SaleProductsTest, AShortPageMakesNoBlankRowsAndItsLastRowAsksForMore) {
    const QJsonArray all = m_shop->fixtureData("pop/list.503.json").value("rows").toArray();
    ASSERT_EQ(all.size(), 45);
    m_server.handle("pop/list.json", [all](const SandboxRequest &request) {
        const int page = request.field("page").toInt();
        const int from = page == 1 ? 0 : page == 2 ? 20 : 35;
        const int count = page == 1 ? 20 : page == 2 ? 15 : 10;
        QJsonArray rows;
        for (int i = from; i < from + count && i < all.size(); ++i) rows.append(all.at(i));
        return SandboxReply::envelope(QJsonObject{{"rows", rows}, {"rowCount", "45"}});
    });
    LQPopDiscountDetailListViewController *screen = open("503");
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 2; }));
    waitIdle(screen);
    EXPECT_EQ(screen->products().size(), 35);
    EXPECT_EQ(rows(screen), 18);  // not 20: the last row holds the 35th product alone
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 3; }));
    EXPECT_EQ(listRequests().last().field("page"), "3");
    waitIdle(screen);
    EXPECT_EQ(screen->products().size(), 45);
    EXPECT_EQ(rows(screen), 23);
}

// The popover's rows chosen with a finger: the current order asks nothing and the popover
// closes; a new one asks page 1 in that order and shows the grid again.
TEST_F(SaleProductsTest, SortChoicesCurrentNewAndOnAnEmptyList) {
    LQPopDiscountDetailListViewController *screen = open("503");
    showRow(screen, 5);
    const qsizetype before = Analytics::current().recorded().size();
    chooseSort(screen, 0);  // 人气最高, the current one
    EXPECT_TRUE(popoverClosed());
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(screen->m_int_sorttype(), 2);

    chooseSort(screen, 1);  // 价格最低
    EXPECT_TRUE(popoverClosed());
    waitIdle(screen);
    ASSERT_EQ(listRequests().size(), 2);
    EXPECT_EQ(listRequests().last().field("sort"), "price");
    EXPECT_EQ(listRequests().last().field("page"), "1");
    EXPECT_EQ(screen->m_int_sorttype(), 5);
    EXPECT_EQ(screen->products().size(), 20);
    EXPECT_TRUE(screen->m_customview()->isVisible());
    EXPECT_EQ(screen->m_customview()->m_tableview()->contentOffset().y(), 0);
    QList<double> prices;
    for (const LQPopDiscountDetailItemData &product : screen->products()) prices << product.discounted_price().toDouble();
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
    const QStringList events = Analytics::current().recorded().mid(before);
    EXPECT_TRUE(events.contains("event pop_sort_click"));
    EXPECT_TRUE(events.contains("event pop_price"));
}

// A new order whose answer fails: the alert shows and the list stays as it was, rows, page and
// order alike, so the shopper can choose that order again, page on or pull.
TEST_F(SaleProductsTest, AFailedSortChangeKeepsTheListAndItsOrder) {
    LQPopDiscountDetailListViewController *screen = open("503");
    const QList<LQPopDiscountDetailItemData> before = screen->products();
    ASSERT_EQ(before.size(), 20);
    ScriptedReply busy;
    busy.body = QJsonDocument(QJsonObject{{"result", "0"}, {"error", ""}, {"message", QStringLiteral("网络繁忙")}, {"data", QJsonObject{}}})
                    .toJson(QJsonDocument::Compact);
    m_server.script("pop/list.json", busy);
    chooseSort(screen, 4);  // 折扣最低
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }, 15000));
    waitIdle(screen);
    EXPECT_TRUE(screen->m_customview()->isVisible());
    EXPECT_EQ(rows(screen), 10);
    ASSERT_EQ(screen->products().size(), 20);
    EXPECT_EQ(screen->products().first().hash_id(), before.first().hash_id());
    EXPECT_EQ(screen->m_int_sorttype(), 2);
    EXPECT_EQ(screen->m_str_sortType(), "popular_desc");
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return AlertView::visibleAlerts().isEmpty(); }));
    ASSERT_TRUE(popoverClosed());
    TestSupport::processEvents(20);
    // The next page follows the rows shown, in their order.
    ASSERT_TRUE(dragUpUntil(screen, [this] { return listRequests().size() == 3; }));
    waitIdle(screen);
    EXPECT_EQ(listRequests().last().field("sort"), "popular_desc");
    EXPECT_EQ(listRequests().last().field("page"), "2");
    EXPECT_EQ(screen->products().size(), 40);
    // The same order chosen again asks for it and starts the list afresh at its top.
    chooseSort(screen, 4);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return listRequests().size() == 4; }));
    waitIdle(screen);
    EXPECT_EQ(listRequests().last().field("sort"), "discount");
    EXPECT_EQ(listRequests().last().field("page"), "1");
    EXPECT_EQ(screen->products().size(), 20);
    EXPECT_EQ(screen->m_customview()->m_tableview()->contentOffset().y(), 0);
}

// A sale with no products: the note shows; a new order is only kept, and the shopper's pull
// asks in it.
TEST_F(SaleProductsTest, EmptySaleShowsTheNoteAndASortOnlyKeepsTheKey) {
    m_server.handle("pop/list.json", [](const SandboxRequest &) {
        return SandboxReply::envelope(QJsonObject{{"rows", QJsonArray{}}, {"rowCount", "0"}});
    });
    LQPopDiscountDetailListViewController *screen = open("509");
    EXPECT_EQ(rows(screen), 0);
    chooseSort(screen, 2);  // 价格最高
    EXPECT_TRUE(popoverClosed());
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(screen->m_str_sortType(), "price_desc");
    drag(screen, 200);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return listRequests().size() == 2; }));
    waitIdle(screen);
    EXPECT_EQ(listRequests().last().field("sort"), "price_desc");
}

// A product whose price or struck-through price is no sane number is left out and the others
// are tiled; a discount no answer can mean draws nothing and costs nothing.
TEST_F(SaleProductsTest, AProductThatCannotBeDrawnIsLeftOutAndTheOthersAreTiled) {
    const QString path = QStringLiteral("pop/list.json");
    QList<std::tuple<QString, QByteArray, int>> answers;
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"discounted_price", "original_price"}))
        answers.append({what, body, 2});
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"discount"}))
        answers.append({what, body, 3});
    for (const auto &[what, body, shown] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        LQPopDiscountDetailListViewController *screen = open("501");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([screen, shown = shown] { return screen->products().size() == shown; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_GT(rows(screen), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(screen), QStringList());
        tab(2)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Pages that are no page end in words and draw no tile; an emptied sale draws none either.
TEST_F(SaleProductsTest, UnusablePagesEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("pop/list.json");
    QList<QPair<QString, QByteArray>> answers;
    answers.append({"data abc", BadAnswers::with(path, "data", "abc")});
    answers.append({"emptied", BadAnswers::with(path, "data/rows", QJsonArray{})});
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        LQPopDiscountDetailListViewController *screen = open("501");
        ASSERT_TRUE(screen);
        if (what != QLatin1String("emptied")) {
            EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        }
        EXPECT_EQ(rows(screen), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(screen), QStringList());
        tab(2)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(SaleProductsTest, TappingATileOpensTheProductAsMedia) {
    auto made = std::make_shared<QList<QVariantMap>>();
    ScreenRegistry::registerScreen("LanQiProductDetailViewController", [made](const QVariantMap &values) {
        *made << values;
        return PlaceholderScreens::make("LanQiProductDetailViewController", values);
    });
    LQPopDiscountDetailListViewController *screen = open("503");
    showRow(screen, 0);
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The strip under the picture belongs to the tile's button whatever the picture waits for.
    Finger(cell->m_btnright()).tap(QPoint(70, 220));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !made->isEmpty(); }));
    EXPECT_EQ(made->first().value("hashId").toString(), screen->products().at(1).hash_id());
    EXPECT_EQ(made->first().value("pageSource").toString(), "media");
    ScreenRegistry::unregisterScreen("LanQiProductDetailViewController");
}

// No layout builds a tab row: the test makes tagged tab buttons and arrows as one would.
TEST_F(SaleProductsTest, SortTabsSelectFlipAndTurnTheirArrows) {
    LQPopDiscountDetailListViewController *screen = open("503");
    ASSERT_TRUE(screen);
    QList<Button *> buttons;
    for (int tab = 1; tab <= 4; ++tab) {
        auto *button = new Button(screen);
        View::setTag(button, 100 + tab);
        View::setFrame(button, QRectF(80 * (tab - 1), 0, 80, 30));
        button->addTarget(screen, ControlEvent::TouchUpInside,
                          [screen](Control *control, const TouchEvent &) { screen->onActionSortTypeButtonPressed(qobject_cast<Button *>(control)); });
        button->show();
        button->raise();
        buttons << button;
        for (int tag : {200 + tab, 300 + tab}) {
            auto *arrow = new QWidget(screen);
            View::setTag(arrow, tag);
            View::setFrame(arrow, QRectF(80 * tab - 14, 10, 8, 8));
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            // As the view loads with tab 1 chosen: its selected arrow and the others' normal ones.
            arrow->setVisible(tab == 1 ? tag == 301 : tag < 300);
        }
    }
    // Every press asks page 1 again.
    const auto press = [&](int tab) {
        const qsizetype asked = listRequests().size();
        Finger(buttons.at(tab - 1)).tap(buttons.at(tab - 1)->rect().center());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return listRequests().size() == asked + 1; }));
        waitIdle(screen);
    };
    const auto arrow = [screen](int tag) {
        for (QWidget *child : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (View::tag(child) == tag) return child;
        return static_cast<QWidget *>(nullptr);
    };
    const auto angle = [&arrow](int tag) {
        const QTransform t = View::transform(arrow(tag));
        return qRound(qRadiansToDegrees(std::atan2(t.m12(), t.m11())));
    };
    struct Case {
        int tab;
        QString key;
        int selectedTab;
        int arrowAngle;  // of the pressed tab's arrows; -1: not turned
        const char *event;
    };
    const Case cases[] = {
        {2, "price", 2, -1, "event pop_price"},                    // a new tab: its current direction
        {2, "price_desc", 2, 180, "event pop_price"},              // again: flipped, arrows turned
        {2, "price", 2, 0, "event pop_price"},                     // and back
        {1, "popular_desc", 1, -1, "event pop_popular"},           // another tab keeps its own flag
        {1, "popular", 1, 180, "event pop_popular"},
        {3, "buyer_number_desc", 3, -1, "event pop_buyer_number"},
        {4, "discount", 4, -1, "event pop_discount"},
        {4, "discount_desc", 4, 180, "event pop_discount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const int before = int(listRequests().size());
        const qsizetype events = Analytics::current().recorded().count(QString::fromLatin1(c.event));
        press(c.tab);
        EXPECT_EQ(screen->m_str_sortType(), c.key);
        EXPECT_EQ(screen->m_int_lastSortBtn(), c.selectedTab);
        EXPECT_EQ(Analytics::current().recorded().count(QString::fromLatin1(c.event)), events + 1);
        for (int tab = 1; tab <= 4; ++tab) {
            EXPECT_EQ(buttons.at(tab - 1)->isSelected(), tab == c.selectedTab);
            EXPECT_EQ(arrow(200 + tab)->isVisible(), tab != c.selectedTab);
            EXPECT_EQ(arrow(300 + tab)->isVisible(), tab == c.selectedTab);
        }
        if (c.arrowAngle >= 0) {
            EXPECT_EQ(qAbs(angle(200 + c.tab)), c.arrowAngle);
            EXPECT_EQ(qAbs(angle(300 + c.tab)), c.arrowAngle);
        }
        ASSERT_EQ(int(listRequests().size()), before + 1);
        EXPECT_EQ(listRequests().last().field("sort"), c.key);
        EXPECT_EQ(listRequests().last().field("page"), "1");
    }
    EXPECT_EQ(screen->m_int_sorttype(), 4);
    EXPECT_EQ(screen->m_int_lastSortType(), 3);
}

// Every product of every sale has its detail answer, and the detail names the same product: its
// headline (drawn into its picture) is the product's name without its size, or its brand and a
// kind the name says.
TEST_F(SaleProductsTest, EveryProductOfEverySaleHasItsOwnDetail) {
    const QJsonArray sales = m_shop->fixtureData("pop/home.json").value("rows").toArray();
    ASSERT_GE(sales.size(), 8);
    int products = 0;
    for (const QJsonValue &sale : sales) {
        const QString partner = sale.toObject().value("partner_id").toString();
        const QJsonArray rows = m_shop->fixtureData("pop/list." + partner + ".json").value("rows").toArray();
        if (partner == "503") {
            EXPECT_EQ(rows.size(), 45);
        }
        for (const QJsonValue &value : rows) {
            ++products;
            const QJsonObject row = value.toObject();
            const QString name = row.value("name").toString();
            SCOPED_TRACE((row.value("hash_id").toString() + " " + name).toStdString());
            const QJsonObject detail = m_shop->fixtureData("pop/detail." + row.value("hash_id").toString() + ".json");
            ASSERT_FALSE(detail.isEmpty());
            EXPECT_EQ(detail.value("hash_id"), row.value("hash_id"));
            EXPECT_EQ(detail.value("product_name").toString(), name);
            EXPECT_EQ(detail.value("discounted_price"), row.value("discounted_price"));
            EXPECT_EQ(detail.value("original_price"), row.value("original_price"));
            EXPECT_EQ(detail.value("category").toString(), "media");
            QHash<QString, QString> properties;
            for (const QJsonValue &property : detail.value("deal_product_properties").toArray())
                properties.insert(property["name"].toString(), property["value"].toString());
            EXPECT_TRUE(name.startsWith(properties.value(QStringLiteral("品牌")))) << properties.value(QStringLiteral("品牌")).toStdString();
            const QString headline = detail.value("name").toString();
            if (!headline.isEmpty() && name.startsWith(headline)) continue;
            const QString kind = properties.value(QStringLiteral("分类"));
            EXPECT_EQ(headline, properties.value(QStringLiteral("品牌")) + " " + kind);
            EXPECT_TRUE(!kind.isEmpty() && name.contains(kind)) << kind.toStdString();
        }
    }
    EXPECT_GE(products, 45 + 7 * 3);
}

// The "详情" and "实拍" pages that every listed product's detail names are served as pages.
TEST_F(SaleProductsTest, EveryListedProductHasItsDetailAndPicturePages) {
    QNetworkAccessManager manager;
    const auto get = [&](const QString &url, QByteArray *type) {
        QNetworkReply *reply = manager.get(QNetworkRequest{QUrl(url)});
        TestSupport::waitUntil([reply] { return reply->isFinished(); });
        *type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return status == 200 ? body : QByteArray();
    };
    int pages = 0;
    for (const QJsonValue &sale : m_shop->fixtureData("pop/home.json").value("rows").toArray()) {
        const QString partner = sale.toObject().value("partner_id").toString();
        for (const QJsonValue &row : m_shop->fixtureData("pop/list." + partner + ".json").value("rows").toArray()) {
            const QJsonObject detail = m_shop->fixtureData("pop/detail." + row["hash_id"].toString() + ".json");
            SCOPED_TRACE(row["hash_id"].toString().toStdString());
            for (const char *key : {"detail_url", "pictures_url"}) {
                QByteArray type;
                const QByteArray page = get(detail.value(QLatin1String(key)).toString(), &type);
                EXPECT_TRUE(type.startsWith("text/html")) << key;
                EXPECT_TRUE(page.contains("<body")) << key;
                if (QLatin1String(key) == QLatin1String("detail_url")) {
                    EXPECT_TRUE(QString::fromUtf8(page).contains(detail.value("product_name").toString().toHtmlEscaped()));
                }
                ++pages;
            }
        }
    }
    EXPECT_GE(pages, 132);
}

// The older picture hand-over: nothing in the grid sets the side, so a picture lands on the
// right tile. In row 1 the right marker is the left picture's own tag: that picture stays.
TEST_F(SaleProductsTest, AHandedOverPictureLandsOnTheRightTileAndTheLeftStaysShown) {
    LQPopDiscountDetailListViewController *screen = open("503");
    LQPopDiscountView *grid = screen->m_customview();
    ASSERT_EQ(grid->m_isleft(), 0);
    // The row's own pictures still on their way would land over the handed-over one.
    if (auto *row = qobject_cast<LQPopDiscountViewCell *>(grid->m_tableview()->cellForRowAtIndexPath({0, 1}))) {
        LQNetworking::cancelImageRequest(row->imageview1());
        LQNetworking::cancelImageRequest(row->imageview2());
    }
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QThread *worker = QThread::create([grid, image] {
        grid->imageDidLoad({{"image", image}, {"path", QVariant::fromValue(IndexPath{0, 1})}, {"name", "p"}});
    });
    worker->start();
    worker->wait();
    delete worker;
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(grid->m_tableview()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(TestSupport::waitUntil([cell] { return cell->imageview2()->image().toImage().pixelColor(5, 5) == QColor(Qt::red); }));
    EXPECT_EQ(View::tag(cell->imageview1()), LQPopDiscountView::kRightMarkerTag);
    EXPECT_TRUE(cell->imageview1()->isVisible());
    EXPECT_TRUE(cell->imageview2()->isVisible());
    EXPECT_EQ(grid->tableImgeDict().keys(), QStringList{"p"});
}

// Pictures off on a cellular network: an unstored picture waits for a touch of its own, comes,
// and then the tile under it opens the product.
TEST_F(SaleProductsTest, APictureWaitsForATouchAndThenTheTileOpensTheProduct) {
    LQNetworking::ImageMemoryCache::clear();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    auto made = std::make_shared<QList<QVariantMap>>();
    ScreenRegistry::registerScreen("LanQiProductDetailViewController", [made](const QVariantMap &values) {
        *made << values;
        return PlaceholderScreens::make("LanQiProductDetailViewController", values);
    });
    LQPopDiscountDetailListViewController *screen = open("501");
    showRow(screen, 0);
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    LQTouchImageView *picture = cell->imageview1();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->delegate(), screen->m_customview());
    EXPECT_NE(picture->image().size(), QSize(300, 300));
    Finger(picture).tap(picture->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([picture] { return picture->image().size() == QSize(300, 300); }));
    EXPECT_TRUE(made->isEmpty());
    EXPECT_EQ(picture->delegate(), nullptr);
    // Now the tile's button is on top again: the same touch opens the product.
    Finger(picture).tap(picture->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !made->isEmpty(); }));
    EXPECT_EQ(made->first().value("hashId").toString(), screen->products().at(0).hash_id());
    ScreenRegistry::unregisterScreen("LanQiProductDetailViewController");
}

// A tile's sale price, struck price and discount read in 10 points, whole and side by side
// within the tile's white strip.
TEST_F(SaleProductsTest, ThePriceRowReadsInTenPointsWithinItsTile) {
    LQPopDiscountDetailListViewController *screen = open("503");
    showRow(screen, 0);
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    const qreal priceTop = View::frame(cell->discoundpriceLabel1()).top();
    for (const QRectF tile : {QRectF(10, 200, 145, 42), QRectF(165, 200, 145, 42)}) {
        SCOPED_TRACE(tile.x());
        QList<Label *> row;
        for (Label *label : cell->contentView()->findChildren<Label *>())
            if (View::frame(label).top() == priceTop && tile.contains(View::frame(label).center())) row << label;
        std::sort(row.begin(), row.end(), [](Label *a, Label *b) { return View::frame(a).x() < View::frame(b).x(); });
        ASSERT_EQ(row.size(), 3);
        qreal end = tile.left();
        for (Label *label : row) {
            EXPECT_EQ(label->font().pixelSize(), 10) << label->text().toStdString();
            const QFontMetricsF metrics(label->font());
            const QRectF frame = View::frame(label);
            EXPECT_LE(metrics.horizontalAdvance(label->text()), frame.width() + 0.5) << label->text().toStdString();
            EXPECT_LE(metrics.height(), frame.height());
            EXPECT_TRUE(tile.contains(frame)) << label->text().toStdString();
            // The struck price's frame runs under the discount's; their texts stay apart.
            const qreal width = metrics.horizontalAdvance(label->text());
            const qreal start = label->textAlignment() == TextAlignment::Right ? frame.right() - width : frame.left();
            EXPECT_GE(start, end) << label->text().toStdString();
            end = start + width;
        }
    }
}

// A name longer than the tile reads as one line ending in an ellipsis, within the strip above
// the prices.
TEST_F(SaleProductsTest, ALongProductNameEndsInAnEllipsisAboveThePrices) {
    LQPopDiscountDetailListViewController *screen = open("503");
    showRow(screen, 0);
    auto *cell = qobject_cast<LQPopDiscountViewCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    Label *name = cell->productname1();
    ASSERT_TRUE(name);
    ASSERT_GT(QFontMetricsF(name->font()).horizontalAdvance(name->text()), name->width());
    EXPECT_EQ(name->numberOfLines(), 1);
    EXPECT_EQ(name->lineBreakMode(), LineBreakMode::TailTruncation);
    EXPECT_LE(name->geometry().bottom(), cell->discoundpriceLabel1()->geometry().top());
    EXPECT_LE(QFontMetricsF(name->font()).height(), name->height());
}

// Products the shop leaves without a discount draw no lone "折" on their tiles; a discount
// beyond ten is not drawn either.
TEST_F(SaleProductsTest, TilesWithoutADiscountDrawNone) {
    const QString path = QStringLiteral("pop/list.json");
    auto values = BadAnswers::blankValues();
    values.append(QPair<QString, QJsonValue>{"beyond ten", "55"});
    for (const auto &[what, value] : values) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, BadAnswers::withEveryRow(path, "discount", value)});
        LQPopDiscountDetailListViewController *screen = open("501");
        ASSERT_TRUE(screen);
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // Left out, it is taken; a discount beyond ten may be refused with the whole answer.
        if (what != "beyond ten") {
            EXPECT_GT(rows(screen), 0);
        }
        if (rows(screen) > 0) {
            showRow(screen, 0);
            ASSERT_TRUE(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
            const QStringList shown = BadAnswers::visibleTexts(m_window.get());
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &t) { return t.endsWith("元"); }));
            EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
            if (what == "absent") TestSupport::saveScreenshot(m_window.get(), "sale_tiles_without_discount");
        }
        tab(2)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
