#include "MallTestSupport.h"
#include "support/BadAnswers.h"

#include "shell/VedUrEroVuzoziva.h"
#include "ui/SidePanelController.h"

namespace {

QStringList stripTitles(LQMarketTopBarView *strip) {
    QStringList titles;
    for (const LQMarketTopBarItem &item : strip->dataArray())
        titles << (std::holds_alternative<QString>(item) ? std::get<QString>(item) : std::get<LQ_MallNewData>(item).name());
    return titles;
}

}  // namespace

// The shopper's first visit of the tab loads the mall: the tab bar placed the screen unseen.
TEST_F(MallTest, FirstVisitLoadsTheMallHome) {
    start();
    EXPECT_EQ(homeRequests(), 0);
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    EXPECT_EQ(homeRequests(), 1);
    EXPECT_EQ(stripTitles(screen->marketTopBarView()),
              (QStringList{"推荐", "护肤", "彩妆", "香水", "护理", "男士", "母婴"}));
    EXPECT_EQ(screen->pageNumber(), 7);
    ASSERT_TRUE(screen->homeView());
    EXPECT_EQ(screen->homeView()->pageNumber(), 3);
    EXPECT_TRUE(screen->marketTopBarView()->tabButton(0)->isSelected());
}

// Appearances by the tab bar: away to tab 0 and back to the mall.
class MallRefreshTest : public MallTest {
protected:
    // One more visit of the mall; answers whether it asked for the home. A visit that should
    // ask is waited for; one that should not has a short turn to show that it does not.
    bool appear(bool asks) {
        const int before = homeRequests();
        tapTab(0);
        tapTab(1);
        if (asks) TestSupport::waitUntil([&] { return homeRequests() > before; });
        EXPECT_TRUE(idle(mall()));
        if (!asks) TestSupport::processEvents(20);
        return homeRequests() > before;
    }
    static int stored() { return UserDefaults::standard().object("malldatafreshen").toInt(); }
};

TEST_F(MallRefreshTest, TheStoredValueDecidesEachAppearance) {
    start();
    // Placed unseen by the tab bar: set-up stored 0, the unseen appearance 1; the shell's
    // "IgnoreViewAppearOnce" then set the counter back to 0.
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(LanQi_MarketPlaceViewController::appearanceCounter(), 0);
    EXPECT_TRUE(appear(true));   // reads 1, stores 1
    EXPECT_TRUE(appear(true));   // reads 1, stores 2
    EXPECT_FALSE(appear(false));  // stores 3
    EXPECT_FALSE(appear(false));

    struct Case {
        const char *writer;
        std::function<void()> write;
        QList<bool> next;
    };
    const QList<Case> cases = {
        {"foreground", [] { NotificationCenter::defaultCenter().post("YK_ENTER_FOREGROUND"); UserDefaults::standard().setValue("malldatafreshen", 1); }, {true, false}},
        {"city change", [] { UserDefaults::standard().setValue("malldatafreshen", 1); }, {true, false}},
        {"login",
         [] {
             NotificationCenter::defaultCenter().post("IgnoreViewAppearOnce");
             UserDefaults::standard().setValue("malldatafreshen", 0);
         },
         {false, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.writer);
        c.write();
        for (bool expected : c.next) EXPECT_EQ(appear(expected), expected);
    }
}

// A login before the mall's first visit stores 0: the first visit loads the home all the same.
TEST_F(MallRefreshTest, ALoginBeforeTheFirstVisitStillLoadsTheHome) {
    start();
    NotificationCenter::defaultCenter().post("IgnoreViewAppearOnce");
    UserDefaults::standard().setValue("malldatafreshen", 0);
    EXPECT_TRUE(appear(true));
    EXPECT_EQ(mall()->pageNumber(), 7);
    // From here the stored value rules as after any login: the next visit reads 1, then no more.
    EXPECT_TRUE(appear(true));
    EXPECT_FALSE(appear(false));
}

TEST_F(MallRefreshTest, AFailedRequestLoadsAgainAtTheNextAppearance) {
    start();
    m_server.script("mall/home_v2.json", mallReply(QJsonValue::Null, "0", "服务器忙"));
    EXPECT_TRUE(appear(true));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), "服务器忙");
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
    // The visit stored 1 and so did the failure; the strip stays empty.
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(mall()->pageNumber(), 0);
    EXPECT_TRUE(appear(true));
    EXPECT_EQ(mall()->pageNumber(), 7);
    EXPECT_FALSE(appear(false));
}

// The return that reloads the mall builds its pages anew: the home, and a category that the
// answer has at the same place, come back where the shopper had scrolled them; a category
// that the answer puts elsewhere starts at its top.
TEST_F(MallRefreshTest, AReloadKeepsTheShoppersPlaceOnTheSamePage) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    QPointer<LQMarketHomeView> home = screen->homeView();
    ASSERT_TRUE(home);
    ScrollView *content = home->contentScrollView();
    ASSERT_TRUE(TestSupport::waitUntil([content] { return content->maximumContentOffset().y() > 600; }));
    ASSERT_TRUE(dragUpUntilResting(content, 2));
    const qreal place = content->contentOffset().y();
    ASSERT_GT(place, 300);
    EXPECT_TRUE(appear(true));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !home && screen->homeView(); }));
    EXPECT_EQ(screen->homeView()->contentScrollView()->contentOffset().y(), place);
    TestSupport::saveScreenshot(m_window.get(), "mall_home_after_reload");

    // A category page, reloaded with the same categories and then with its place taken by another.
    QJsonObject moved = m_shop->fixtureData("mall/home_v2.json");
    QJsonArray categories = moved.value("mall_shopping_guide").toArray();
    const QJsonValue first = categories.takeAt(0);
    categories.insert(1, first);
    moved.insert("mall_shopping_guide", categories);
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        tap(screen->marketTopBarView()->tabButton(1));
        QPointer<LQMarkClassHomeView> page = screen->classView(1);
        ASSERT_TRUE(page);
        ASSERT_TRUE(TestSupport::waitUntil([page] { return page->hotDataArray().size() >= 3; }));
        TableView *table = page->marketClassTableView();
        ASSERT_TRUE(dragUpUntilResting(table, 1));
        const qreal shown = table->contentOffset().y();
        ASSERT_GT(shown, 100);
        if (!same) m_server.script("mall/home_v2.json", mallReply(moved));
        UserDefaults::standard().setValue("malldatafreshen", 1);
        EXPECT_TRUE(appear(true));
        LQMarkClassHomeView *again = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            again = screen->classView(1);
            return !page && again && again->hotDataArray().size() >= 3;
        }));
        TestSupport::processEvents(20);
        EXPECT_EQ(again->marketClassTableView()->contentOffset().y(), same ? shown : 0);
    }
}

// A failure without words of its own, of the home or of a category's list, shows the shared
// message: the alert is never empty, whether a refusal or the error itself came without words.
TEST_F(MallRefreshTest, FailuresWithoutWordsShowTheSharedMessage) {
    start();
    m_server.script("mall/home_v2.json", mallReply(QJsonValue::Null, "0", QString()));
    EXPECT_TRUE(appear(true));
    EXPECT_EQ(BadAnswers::takeAlert(), ScreenRequests::failureWords(QString()));
    EXPECT_TRUE(appear(true));
    ASSERT_EQ(mall()->pageNumber(), 7);
    mall()->onRequestError(Error{LanqiRequestError::NetworkDomain, 0, QStringLiteral(" ")});
    EXPECT_EQ(BadAnswers::takeAlert(), ScreenRequests::failureWords(QString()));
    m_server.script("mall/filter.json", mallReply(QJsonValue::Null, "0", QString()));
    tap(mall()->marketTopBarView()->tabButton(1));
    EXPECT_EQ(BadAnswers::takeAlert(), ScreenRequests::failureWords(QString()));
}

// A hot product whose price, market price or buyer count is no sane number is left out and the
// home shown with the others; a discount no answer can mean draws nothing and costs nothing.
TEST_F(MallRefreshTest, AHotProductThatCannotBeDrawnIsLeftOutAndTheHomeShown) {
    const QString path = QStringLiteral("mall/home_v2.json");
    // The home as the shop answers it: its hot products are the hot list's first three.
    QJsonObject good = BadAnswers::fixture(path);
    QJsonObject data = good.value("data").toObject();
    data.insert("hot_products", ShopCatalog::mallHomeHotProducts(*m_shop));
    good.insert("data", data);
    const int hot = int(data.value("hot_products").toArray().size());
    ASSERT_EQ(hot, 3);
    QList<std::tuple<QString, QByteArray, int>> answers;
    // Each field "abc" on the first row, negative on the second and huge on the first.
    for (const char *field : {"sale_price", "market_price", "buyer_number", "discount"}) {
        const bool drawnWithout = QLatin1String(field) == QLatin1String("discount");
        for (const auto &[row, value] : {std::pair{0, "abc"}, std::pair{1, "-12.34"}, std::pair{0, "1e+308"}})
            answers.append({QStringLiteral("%1 %2").arg(QLatin1String(field), QLatin1String(value)),
                            BadAnswers::compact(BadAnswers::replaced(
                                good, {"data", "hot_products", QString::number(row), QLatin1String(field)}, value)),
                            drawnWithout ? hot : hot - 1});
    }
    start();
    for (const auto &[what, body, shown] : answers) {
        SCOPED_TRACE(what.toStdString());
        // A taken home is not asked again at the next visit unless the stored value says so.
        UserDefaults::standard().setValue("malldatafreshen", 1);
        m_server.script(path, ScriptedReply{200, body});
        ASSERT_TRUE(appear(true));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(mall()->mallHomeDataObject().mall_hot_products().size(), shown);
        EXPECT_EQ(BadAnswers::impossibleTexts(mall()), QStringList());
    }
}

// Home answers that hold nothing end in words; an emptied list draws no hot product.
TEST_F(MallRefreshTest, UnusableHomeAnswersEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("mall/home_v2.json");
    QList<QPair<QString, QByteArray>> answers = {{"data {}", BadAnswers::with(path, "data", QJsonObject{})}};
    start();
    // Each refused answer leaves the home to be asked again at the next visit.
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        ASSERT_TRUE(appear(true));
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(mall()->mallHomeDataObject().mall_hot_products().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(mall()), QStringList());
    }
    m_server.script(path, ScriptedReply{200, BadAnswers::with(path, "data/hot_products", QJsonArray{})});
    ASSERT_TRUE(appear(true));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(mall()->mallHomeDataObject().mall_hot_products().isEmpty());
    EXPECT_EQ(mall()->pageNumber(), 7);
    EXPECT_EQ(BadAnswers::impossibleTexts(mall()), QStringList());
}

TEST_F(MallTest, AHomeAnswerWithoutCategoriesKeepsStripAndPages) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    LQMarketHomeView *home = screen->homeView();
    ASSERT_TRUE(home);
    QJsonObject bare = m_shop->fixtureData("mall/home_v2.json");
    bare.remove("mall_shopping_guide");
    bare.insert("mall_logo", QJsonArray());
    m_server.script("mall/home_v2.json", mallReply(bare));
    screen->sendMailHomeAction();
    ASSERT_TRUE(idle(screen));
    EXPECT_EQ(screen->pageNumber(), 7);
    EXPECT_EQ(screen->homeView(), home);
    EXPECT_TRUE(screen->mallHomeDataObject().mall_brand_logo().isEmpty());
}

TEST_F(MallTest, StripTapsAskTheCategoryListWithItsFields) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    struct Case {
        int tab;
        QList<QPair<QString, QString>> fields;
    };
    const QList<Case> cases = {
        {1, {{"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}, {"category_id", "1"}}},
        {5, {{"search", "男士"}, {"sort", "11"}, {"page", "1"}, {"rows_per_page", "20"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        m_server.clearRequests();
        Button *button = screen->marketTopBarView()->tabButton(c.tab);
        tap(button);
        EXPECT_EQ(screen->currentPageIndex(), c.tab);
        EXPECT_EQ(screen->contentScrollView()->contentOffset().x(), 320 * c.tab);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
        QList<QPair<QString, QString>> sent = requestsTo("mall/filter.json").first().fields;
        EXPECT_EQ(sent, c.fields);
    }
    // The category page is filled from the answer and the home answer's picks.
    LQMarkClassHomeView *page = screen->classView(5);
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return page->hotDataArray().size() >= 3; }));
    EXPECT_EQ(page->classRecommendView()->footView()->titleLabel()->text(), "男士热销榜");
    EXPECT_EQ(page->marketClassTableView()->numberOfRowsInSection(0), 3);
    // "推荐" only moves back.
    m_server.clearRequests();
    tap(screen->marketTopBarView()->tabButton(0));
    TestSupport::processEvents(50);
    EXPECT_EQ(screen->currentPageIndex(), 0);
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
}

TEST_F(MallTest, SwipesMoveTheStripAndLoadTheCategoryTheyEndOn) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    LQUIScrollView *pager = screen->contentScrollView();
    const qsizetype before = Analytics::current().recorded().size();
    pager->beginDragging();
    for (qreal x = 40; x <= 320; x += 40) pager->dragToOffset(QPointF(x, 0));
    pager->endDragging();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("mall/filter.json").isEmpty(); }));
    EXPECT_EQ(screen->currentPageIndex(), 1);
    EXPECT_EQ(screen->marketTopBarView()->selectIndex(), 2);
    EXPECT_FALSE(analyticsSince(before).contains("pageEnd skincare_click"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->classView(1) && screen->classView(1)->hotDataArray().size() >= 3; }));

    // Back to the home: its content goes to the top, nothing is asked.
    LQMarketHomeView *home = screen->homeView();
    ASSERT_TRUE(home);
    home->contentScrollView()->setContentOffset(QPointF(0, 200));
    m_server.clearRequests();
    pager->beginDragging();
    for (qreal x = 280; x >= 0; x -= 40) pager->dragToOffset(QPointF(x, 0));
    pager->endDragging();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return screen->currentPageIndex() == 0 && home->contentScrollView()->contentOffset().y() == 0; }));
    TestSupport::processEvents(50);  // time for a request that must not come
    EXPECT_EQ(home->contentScrollView()->contentOffset().y(), 0);
    EXPECT_TRUE(requestsTo("mall/filter.json").isEmpty());
    EXPECT_EQ(screen->marketTopBarView()->selectIndex(), 1);
}

TEST_F(MallTest, NoticesOpenTheirScreensWithTheirEvents) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    auto brands = recordScreen("LQAllBrandsViewController");
    auto detail = recordScreen("LanQiProductDetailViewController");
    NavigationController *nav = tab(1);
    struct Case {
        const char *notice;
        QVariant object;
        const char *event;
        std::function<bool(ViewController *)> opened;
    };
    const QList<Case> cases = {
        {"kAllFlagshipTouchNotitfication", 1, "end more_mall_flagshipStores_click",
         [](ViewController *top) {
             auto *list = dynamic_cast<LanQiBrandShopListViewController *>(top);
             return list && list->dataArray().size() == 4;
         }},
        {"kAllFlagshipTouchNotitfication", 2, "end more_mall_hot100_click",
         [](ViewController *top) {
             auto *hot = dynamic_cast<LQHotGoodsListViewController *>(top);
             return hot && hot->controllerType() == 1;
         }},
        {"kAllFlagshipTouchNotitfication", 4, "end more_mall_brand_click",
         [brands](ViewController *) { return brands->size() == 1 && brands->first().value("title") == "全部品牌"; }},
        {"kAllPushDetailNotitfication", QStringLiteral("3002"), "end hotgoods_mall_clickpush",
         [detail](ViewController *) { return detail->size() == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        const qsizetype before = Analytics::current().recorded().size();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(c.notice), c.object);
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return analyticsSince(before).contains(QString::fromLatin1(c.event)) && c.opened(nav->topViewController());
        }));
        EXPECT_TRUE(analyticsSince(before).contains(QString::fromLatin1(c.event)));
        EXPECT_TRUE(c.opened(nav->topViewController()));
        nav->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // Types without a destination open nothing.
    NotificationCenter::defaultCenter().post("kAllFlagshipTouchNotitfication", 3);
    TestSupport::processEvents();
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

// The search button opens the mall search panel also after the shopper came back from a list:
// the mall switches the container's pan off as it appears, not its button.
TEST_F(MallTest, TheSearchButtonOpensTheSearchPanelAfterABackFromAList) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    SidePanelController *deck = VedUrEroVuzoziva::shared()->deckController();
    ASSERT_TRUE(deck);
    NavigationController *nav = tab(1);
    NotificationCenter::defaultCenter().post("kAllFlagshipTouchNotitfication", 2);
    ASSERT_TRUE(TestSupport::waitUntil(
        [nav] { return dynamic_cast<LQHotGoodsListViewController *>(nav->topViewController()) != nullptr; }));
    auto *hot = dynamic_cast<LQHotGoodsListViewController *>(nav->topViewController());
    idle(hot);
    tap(hot->navigationItem()->leftBarView());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return nav->topViewController() == screen; }));
    EXPECT_EQ(deck->panningMode(), SidePanelController::NoPanning);

    tap(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([deck] { return deck->isRightOpen(); }));
    EXPECT_EQ(ScreenRegistry::classNameOf(deck->rightController()), "MallSearchViewController");
    tap(screen->navigationItem()->rightBarView());
    EXPECT_TRUE(TestSupport::waitUntil([deck] { return !deck->isRightOpen(); }));
}

TEST_F(MallTest, CategoryNoticesUseTheCurrentPage) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    tap(screen->marketTopBarView()->tabButton(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->classView(1) && screen->classView(1)->hotDataArray().size() >= 3; }));
    NavigationController *nav = tab(1);
    const qsizetype before = Analytics::current().recorded().size();

    tap(screen->classView(1)->classRecommendView()->headView()->leftClickButton());
    auto *picks = dynamic_cast<LanQiRecommendDetailViewController *>(nav->topViewController());
    ASSERT_TRUE(picks);
    EXPECT_EQ(picks->pageIndex(), 1);
    EXPECT_EQ(picks->recommendDetaArray().size(), 5);
    nav->popToRootViewController(false);
    // Back on the mall, whose second visit reloads the home and rebuilds its pages.
    ASSERT_TRUE(idle(screen));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->classView(1) && screen->classView(1)->hotDataArray().size() >= 3; }));
    screen->classView(1)->marketClassTableView()->setContentOffset(QPointF(0, 200));
    TestSupport::processEvents();
    tap(screen->classView(1)->classRecommendView()->footView()->leftClickButton());
    auto *hot = dynamic_cast<LQHotGoodsListViewController *>(nav->topViewController());
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->controllerType(), 0);
    EXPECT_EQ(hot->classData().category_id(), "1");
    nav->popToRootViewController(false);
    EXPECT_TRUE(analyticsSince(before).contains("event more_recommend_skincare_click"));
    EXPECT_TRUE(analyticsSince(before).contains("event hotmore_recommend_skincare_click"));

    // A pick beyond the category's five opens nothing; pick 0 ("精华", a category) its list.
    auto lists = recordScreen("MallFilterResultListViewController");
    NotificationCenter::defaultCenter().post("kAllEditRecommendNotitfication", 7);
    TestSupport::processEvents();
    EXPECT_TRUE(lists->isEmpty());
    screen->classView(1)->marketClassTableView()->setContentOffset(QPointF(0, 0));
    TestSupport::processEvents();
    // A tile answers a finger once it shows its picture.
    LQTouchImageView *firstPick = screen->classView(1)->classRecommendView()->recommendGoodsView(0);
    ASSERT_TRUE(TestSupport::waitUntil([firstPick] { return !firstPick->image().isNull(); }));
    Finger(firstPick).tap(QPoint(20, 20));
    TestSupport::processEvents();
    ASSERT_EQ(lists->size(), 1);
    EXPECT_EQ(lists->first().value("categoryID"), "14");
    EXPECT_TRUE(analyticsSince(before).contains("event recommend_skincare_click"));
}

TEST_F(MallTest, HomeTapsGoToTheRouter) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    auto stores = recordScreen("FlagshipStoreViewController");
    auto lists = recordScreen("MallFilterResultListViewController");
    const qsizetype before = Analytics::current().recorded().size();
    screen->pushMarkFlagshipStoresViewEvent(0);
    screen->pushBrandsStoresViewEvent(1);
    screen->pushMetroListViewEvent(1);
    screen->pushMetroListViewEvent(9);  // beyond the tiles: nothing
    TestSupport::processEvents();
    ASSERT_EQ(stores->size(), 1);
    EXPECT_EQ(stores->first().value("title"), "huajianji");
    ASSERT_EQ(lists->size(), 2);
    EXPECT_EQ(lists->at(0).value("brandID"), "102");
    EXPECT_EQ(lists->at(1).value("categoryID"), "5");
    const QStringList events = analyticsSince(before);
    EXPECT_TRUE(events.contains("end flagshipStores_mall_clickpush"));
    EXPECT_TRUE(events.contains("end brandlogo_mall_clickpush"));
}

// A finger on a product picture in a list drags it by 150 points up (from the lowest picture shown
// whole), then down (from the highest), so that it stays on the list; the list takes the touch
// away each time. Answers whether the screen on top stayed.
static bool dragsFromPictureOpenNothing(NavigationController *nav, TableView *table,
                                        const std::function<LQTouchImageView *(bool lowest)> &pictureShown) {
    ViewController *top = nav->topViewController();
    for (const int dy : {-150, 150}) {
        LQTouchImageView *picture = pictureShown(dy < 0);
        if (!picture) return false;
        QWidget *window = top->view()->window();
        const QPoint from = picture->mapTo(window, picture->rect().center());
        Finger finger(window);
        finger.press(from);
        for (int step = 1; step <= 10; ++step) {
            finger.move(from + QPoint(0, dy * step / 10));
            TestSupport::processEvents();
        }
        finger.release(from + QPoint(0, dy));
        TestSupport::processEvents(20);  // time for a screen that must not open
        if (nav->topViewController() != top) return false;
        if (!TestSupport::waitUntil([&] { return !table->isDragging() && !table->isDecelerating(); })) return false;
    }
    return true;
}

// On a category page's hot rows, on the picks of a category and on the hot list, a finger that
// drags from a product picture opens nothing; a tap on the same picture opens what it shows.
TEST_F(MallTest, ADragFromAProductPictureOpensNothingAndATapOpensIt) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    recordScreen("LanQiProductDetailViewController");
    NavigationController *nav = tab(1);
    tap(screen->marketTopBarView()->tabButton(2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->classView(2) && !screen->classView(2)->hotDataArray().isEmpty(); }));
    struct Case {
        const char *what;
        std::function<TableView *()> open;  // shows the list, answers it
        bool hotRow;                         // its first touch may fetch the picture
        std::function<bool(LQTouchImageViewDelegate *)> opensAProduct;
    };
    const QList<Case> cases = {
        {"category page",
         [&]() -> TableView * {
             TableView *table = screen->classView(2)->marketClassTableView();
             table->scrollToRowAtIndexPath({table->numberOfSections() - 1, 0}, TableView::ScrollPosition::Middle, false);
             TestSupport::processEvents();
             return table;
         },
         true, [](LQTouchImageViewDelegate *d) { return dynamic_cast<LQHotGoodsCellView *>(d) != nullptr; }},
        {"picks",
         [&]() -> TableView * {
             // The page kept its place through the reload on the way back: up to its picks' bar.
             screen->classView(2)->marketClassTableView()->setContentOffset(QPointF(0, 0));
             TestSupport::processEvents();
             tap(screen->classView(2)->classRecommendView()->headView()->leftClickButton());
             auto *picks = dynamic_cast<LanQiRecommendDetailViewController *>(nav->topViewController());
             return picks ? picks->recommendDetailTableView() : nullptr;
         },
         false,
         [](LQTouchImageViewDelegate *d) {
             return dynamic_cast<LanQiRecommendDetailViewController *>(d) || dynamic_cast<LQRecommendDetailCell *>(d);
         }},
        {"hot list",
         [&]() -> TableView * {
             NotificationCenter::defaultCenter().post("kAllFlagshipTouchNotitfication", 2);
             TestSupport::waitUntil(
                 [nav] { return dynamic_cast<LQHotGoodsListViewController *>(nav->topViewController()) != nullptr; });
             auto *hot = dynamic_cast<LQHotGoodsListViewController *>(nav->topViewController());
             if (!hot || !idle(hot)) return nullptr;
             return hot->findChild<TableView *>();
         },
         true, [](LQTouchImageViewDelegate *d) { return dynamic_cast<LQHotGoodsListViewController *>(d) != nullptr; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TableView *table = c.open();
        ASSERT_TRUE(table);
        // A picture that opens its product, shown whole: the lowest or the highest of them.
        LQTouchImageView *picture = nullptr;
        const auto findPicture = [&](bool lowest = true) {
            return TestSupport::waitUntil([&] {
                picture = nullptr;
                for (LQTouchImageView *view : table->findChildren<LQTouchImageView *>()) {
                    const QRect shown(view->mapTo(table, QPoint(0, 0)), view->size());
                    if (!view->isVisible() || !c.opensAProduct(view->delegate()) || !table->rect().contains(shown))
                        continue;
                    const int y = view->mapTo(table, QPoint(0, 0)).y();
                    if (!picture || (lowest ? y > picture->mapTo(table, QPoint(0, 0)).y()
                                            : y < picture->mapTo(table, QPoint(0, 0)).y()))
                        picture = view;
                }
                return picture != nullptr;
            });
        };
        ASSERT_TRUE(dragsFromPictureOpenNothing(nav, table, [&](bool lowest) {
            return findPicture(lowest) ? picture : nullptr;
        }));
        // A pull-down past the top reloads the list (its loading indicator holds every touch)
        // and may lay its rows out anew.
        auto *shown = dynamic_cast<BaseViewController *>(nav->topViewController());
        ASSERT_TRUE(shown && idle(shown));
        table->scrollToRowAtIndexPath({table->numberOfSections() - 1, 0}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        ASSERT_TRUE(findPicture());
        if (c.hotRow && picture->difClickType() != 1) {
            tap(picture);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return picture->difClickType() == 1; }));
        }
        tap(picture);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return nav->topViewController() != shown; }));
        nav->popToRootViewController(false);
        // Back on the mall, whose second visit reloads the home and rebuilds its pages.
        ASSERT_TRUE(idle(screen));
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return screen->classView(2) && !screen->classView(2)->hotDataArray().isEmpty(); }));
    }
}

// A finger that drags the home up from a store banner or a brand tile scrolls the home and opens
// nothing: the drag is the home's, not a tap on what it began on.
TEST_F(MallTest, ADragFromAStoreOrABrandScrollsTheHomeAndOpensNothing) {
    start();
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    auto stores = recordScreen("FlagshipStoreViewController");
    auto lists = recordScreen("MallFilterResultListViewController");
    LQMarketHomeView *home = screen->homeView();
    ASSERT_TRUE(home);
    ScrollView *content = home->contentScrollView();
    for (QWidget *module : {static_cast<QWidget *>(home->markFlagshipStoresView()),
                            static_cast<QWidget *>(home->recommendedBrandsView())}) {
        SCOPED_TRACE(module->metaObject()->className());
        // The module's first picture brought to the middle of the window.
        content->setContentOffset(QPointF(0, 0));
        TestSupport::processEvents();
        QWidget *window = screen->view()->window();
        const auto pictures = module->findChildren<LQTouchImageView *>();
        ASSERT_FALSE(pictures.isEmpty());
        QWidget *picture = pictures.first();
        const QPoint start = picture->mapTo(window, picture->rect().center());
        const qreal offset = std::max<qreal>(0, start.y() - window->height() / 2);
        content->setContentOffset(QPointF(0, offset));
        TestSupport::processEvents();
        const QPoint from = picture->mapTo(window, picture->rect().center());
        ASSERT_TRUE(window->rect().contains(from));
        Finger finger(window);
        finger.press(from);
        for (int step = 1; step <= 6; ++step) finger.move(from - QPoint(0, 20 * step));
        finger.release(from - QPoint(0, 120));
        TestSupport::processEvents();
        EXPECT_TRUE(stores->isEmpty());
        EXPECT_TRUE(lists->isEmpty());
        // Moved on, or back at the end it was already at.
        const qreal end = content->contentSize().height() - View::frame(content).height();
        EXPECT_TRUE(content->contentOffset().y() > offset || qFuzzyCompare(content->contentOffset().y(), end))
            << content->contentOffset().y() << " from " << offset;
    }
}

// Categories with one or two picks ("香水", "男士") show them in the small tiles and the block
// ends below them; the places without a pick are no targets, and a tap on a shown pick opens it.
// A category with fewer than three picks shows those it has in the small tiles; one without
// any keeps only its two bars, the hot list right below them.
TEST_F(MallTest, CategoriesWithFewPicksShowThemAndNoBlankTargets) {
    start();
    QJsonObject home = m_shop->fixtureData("mall/home_v2.json");
    home.insert("skincare", QJsonArray{});
    ScriptedReply answer = mallReply(home);
    answer.times = -1;  // the returns from the screens the picks open reload the home
    m_server.script("mall/home_v2.json", answer);
    LanQi_MarketPlaceViewController *screen = openMall();
    ASSERT_TRUE(screen);
    auto details = recordScreen("LanQiProductDetailViewController");
    auto lists = recordScreen("MallFilterResultListViewController");
    struct Case {
        int tab, picks;
    } cases[] = {{3, 1}, {5, 2}, {1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // The way back from what a pick opened reloads the home first.
        ASSERT_TRUE(idle(screen));
        tap(screen->marketTopBarView()->tabButton(c.tab));
        LQMarkClassHomeView *page = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            page = screen->classView(c.tab);
            return page && page->hotDataArray().size() >= 3;
        }));
        LQClassRecommendView *block = page->classRecommendView();
        for (int i = 0; i < 3; ++i) {
            LQTouchImageView *tile = block->recommendGoodsView(i);
            EXPECT_EQ(tile->isVisible(), i < c.picks) << i;
            if (i < c.picks) {
                EXPECT_TRUE(TestSupport::waitUntil([tile] { return !tile->image().isNull(); })) << i;
            }
        }
        // The block ends with its lower bar below the small tiles, or right below the upper bar
        // without picks: no white stands between them.
        EXPECT_EQ(View::frame(block).height(), View::frame(block->footView()).bottom());
        EXPECT_EQ(View::frame(block->footView()).top(), c.picks > 0 ? 205 : 50);
        EXPECT_EQ(View::frame(block->headView()), QRectF(10, 10, 300, 30));
        EXPECT_TRUE(block->footView()->isVisible());
        const QRectF firstRow = page->marketClassTableView()->rectForRowAtIndexPath(IndexPath{0, 0});
        EXPECT_EQ(firstRow.top(), View::frame(block).height());
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("mall_category_%1_picks").arg(c.picks));
        if (c.picks == 0) {
            tab(1)->popToRootViewController(false);
            continue;
        }
        // Where the second small tile would stand, a tap opens nothing for a single pick.
        const qsizetype opened = details->size() + lists->size();
        Finger(block).tap(QPoint(237, 122));
        TestSupport::processEvents(20);
        EXPECT_EQ(details->size() + lists->size(), opened + (c.picks > 1 ? 1 : 0));
        tab(1)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A tile whose picture never came is no target.
TEST_F(MallTest, APickTileWithoutItsPictureTakesNoTouch) {
    LQClassRecommendView block(QRectF(0, 0, 320, 545));
    block.resize(320, 545);
    block.show();
    QList<LQ_MallNewData> picks;
    for (int i = 0; i < 3; ++i)
        picks << LQ_MallNewData(QJsonObject{{"type", "product"}, {"img", "http://127.0.0.1:9/none.png"}});
    block.setClassRecommendViewData(picks);
    QList<int> posted;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "kAllEditRecommendNotitfication",
                                                    [&](const Notification &n) { posted << n.object.toInt(); });
    for (int i = 0; i < 3; ++i) {
        Finger(block.recommendGoodsView(i)).tap(block.recommendGoodsView(i)->rect().center());
        TestSupport::processEvents(5);
    }
    EXPECT_TRUE(posted.isEmpty());
}
