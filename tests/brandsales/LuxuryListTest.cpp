/*
 * Tests drive the luxury list screen against the sandbox shop server, pushing it onto tab(0) and
 * waiting for its first answer before checking sorting, paging, sold-out badges, picture downloads
 * on a cellular network, malformed answers and the refresh button. The fixture's helpers share one
 * convention for the sort bar: tag 100+tab is a tab's button, 300+tab its arrow shown while the
 * tab is chosen, and 200+tab the arrow shown otherwise. requests() reads the server's request log,
 * so a test can prove a step did or did not fetch the list again. Tests that script an answer do
 * so before pushing the screen and pop back to the root after each case, so every case starts with
 * a fresh screen.
 */
#include <gtest/gtest.h>

#include "BrandSaleShellTest.h"

#include <QJsonArray>
#include <QThread>
#include <QtMath>
#include <cmath>
#include <memory>

#include "api/LQNetworkingImageView.h"
#include "api/LQURLCache.h"
#include "support/BadAnswers.h"
#include "brandsales/BrandSaleScreens.h"
#include "brandsales/CustomLuxuryView.h"
#include "brandsales/LanQiLuxuryViewController.h"
#include "platform/Analytics.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/ShellHooks.h"
#include "platform/UserDefaults.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"

namespace {

// The luxury list pushed onto tab 2 against the shop sandbox (25 deals, three sold out).
class LuxuryListTest : public BrandSaleShellTest {
protected:
    // Pushes a new screen without animation, then polls for up to 15 s until the list is filled
    // and the loading overlay count is back to zero; if the top controller is not a luxury screen
    // it returns null without waiting.
    LanQiLuxuryViewController *open() {
        tab(0)->pushViewController(ScreenRegistry::make("LanQiLuxuryViewController"), false);
        TestSupport::processEvents();
        auto *screen = dynamic_cast<LanQiLuxuryViewController *>(tab(0)->topViewController());
        if (screen)
            TestSupport::waitUntil(
                [screen] { return !screen->m_adList_array().isEmpty() && screen->g_loadingViewRetainCount() == 0; },
                15000);
        return screen;
    }
    int requests() const {
        int count = 0;
        // A bool adds as 0 or 1, so this counts only the hits on deal/luxury.json among all logged
        // requests.
        for (const SandboxRequest &r : m_server.requests()) count += r.path == "deal/luxury.json";
        return count;
    }
    // A failed ASSERT here returns from this helper only, not from the calling test, because
    // gtest's fatal assertions just return from the current void function.
    static void press(LanQiLuxuryViewController *screen, int tab) {
        QWidget *button = screen->sortBarView(tab);
        ASSERT_TRUE(button && button->isVisible());
        Finger(button).tap(button->rect().center());
        // Waiting until both the button is selected and the screen records this tab means the
        // re-ordering has run before the caller reads the list.
        ASSERT_TRUE(TestSupport::waitUntil([screen, tab] {
            auto *chosen = qobject_cast<Button *>(screen->sortBarView(100 + tab));
            return chosen && chosen->isSelected() && screen->m_int_lastSortBtn() == tab;
        }));
    }
    // The turn is read from the transform's first column: identity gives atan2(0, 1) = 0, a half
    // turn gives atan2(≈0, -1) = ±180, and qAbs folds the -180 that a tiny negative m12 would give
    // into 180.
    static int angle(QWidget *view) {
        const QTransform t = View::transform(view);
        return qAbs(qRound(qRadiansToDegrees(std::atan2(t.m12(), t.m11()))));
    }
    // Keeps the list's order, so mid(22) yields the status of deals 22 to 24; the tests treat
    // status "2" as sold out.
    static QStringList statuses(const QList<LQ_LuxuryData> &deals) {
        QStringList out;
        for (const LQ_LuxuryData &d : deals) out << d.status();
        return out;
    }
    // Counts rows, not deals: each row holds two tiles, so 25 deals fill at most 13 rows.
    static int rows(LanQiLuxuryViewController *screen) {
        return screen->m_customview()->m_tableview()->numberOfRowsInSection(0);
    }

};

}  // namespace

TEST_F(LuxuryListTest, TheAnswerIsSplitTitledAndSortedByPopularityWithSoldOutDealsLast) {
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    // A single request proves the list was built from one answer, with no second fetch for sorting
    // or titling.
    EXPECT_EQ(requests(), 1);
    const QList<LQ_LuxuryData> shown = screen->m_adList_array();
    ASSERT_EQ(shown.size(), 25);
    EXPECT_EQ(qobject_cast<Label *>(screen->navigationItem()->titleView())->text(), QStringLiteral("奢侈品[25]"));
    EXPECT_EQ(statuses(shown).mid(22), (QStringList{"2", "2", "2"}));
    EXPECT_FALSE(statuses(shown).mid(0, 22).contains("2"));
    // Only neighbours among the first 22 deals are compared; the three sold-out deals at the end
    // are outside the popularity order.
    for (int i = 1; i < 22; ++i) EXPECT_GE(shown.at(i - 1).popular().toInt(), shown.at(i).popular().toInt());
    EXPECT_EQ(screen->m_totalRow(), 3);
    // Tag 101 is the popularity tab's button, selected without any press.
    EXPECT_TRUE(qobject_cast<Button *>(screen->sortBarView(101))->isSelected());
    EXPECT_GE(Analytics::current().recorded().count("event luxury_popular"), 1);
    // Back from a deal, nothing is asked again.
    tab(0)->pushViewController(ScreenRegistry::make("LQPopDiscountDetailListViewController"), false);
    TestSupport::processEvents(50);
    tab(0)->popViewController(false);
    TestSupport::processEvents(50);
    // Still one request after popping back shows the list was kept rather than fetched again on
    // return.
    EXPECT_EQ(requests(), 1);
}

TEST_F(LuxuryListTest, TabsKeepTheirDirectionsAndTurnTheirArrows) {
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    struct Case {
        int tab;
        bool ascending;
        int arrowAngle;  // of the pressed tab's arrows
    };
    // The cases run in order and each depends on what earlier presses left: pressing a tab other
    // than the current one keeps its direction, pressing the current one flips it, and the arrows
    // read 0 at a tab's starting direction and 180 once turned; for example price, left descending
    // by the second case, is still descending in the fifth.
    const Case cases[] = {
        {2, true, 0},     // price: a new tab keeps its starting direction, arrows unturned
        {2, false, 180},  // again: descending, turned
        {1, false, 0},    // popularity as it started
        {1, true, 180},
        {2, false, 180},  // price kept what it had when left
        {4, true, 0},
        {3, false, 0},
        {3, true, 180},
    };
    for (const Case &c : cases) {
        // Marks failures with tab and direction in one number, e.g. price descending traces as 20
        // and ascending as 21.
        SCOPED_TRACE(c.tab * 10 + c.ascending);
        press(screen, c.tab);
        EXPECT_EQ(screen->m_int_lastSortBtn(), c.tab);
        EXPECT_EQ(screen->isAscending(c.tab), c.ascending);
        EXPECT_EQ(angle(screen->sortBarView(200 + c.tab)), c.arrowAngle);
        EXPECT_EQ(angle(screen->sortBarView(300 + c.tab)), c.arrowAngle);
        // Exactly one tab is selected and shows its 300 arrow; each other tab shows its 200 arrow
        // instead.
        for (int tab = 1; tab <= 4; ++tab) {
            EXPECT_EQ(qobject_cast<Button *>(screen->sortBarView(100 + tab))->isSelected(), tab == c.tab);
            EXPECT_EQ(screen->sortBarView(300 + tab)->isVisible(), tab == c.tab);
            EXPECT_EQ(screen->sortBarView(200 + tab)->isVisible(), tab != c.tab);
        }
        const QList<LQ_LuxuryData> shown = screen->m_adList_array();
        // Every branch returns a double so the lambda's deduced return type agrees; tabs 1 to 3
        // are popularity, price and buyers, anything else the discount.
        const auto key = [&c](const LQ_LuxuryData &d) {
            switch (c.tab) {
            case 1: return double(d.popular().toLongLong());
            case 2: return d.discounted_price().toDouble();
            case 3: return double(d.buyer_number().toLongLong());
            default: return d.discount().toDouble();
            }
        };
        // Order is checked only across the 22 deals on sale; the sold-out three are checked
        // separately as staying last.
        for (int i = 1; i < 22; ++i) {
            if (c.ascending)
                EXPECT_LE(key(shown.at(i - 1)), key(shown.at(i)));
            else
                EXPECT_GE(key(shown.at(i - 1)), key(shown.at(i)));
        }
        EXPECT_EQ(statuses(shown).mid(22), (QStringList{"2", "2", "2"}));
    }
    // All eight re-orderings happen on the list already held, so the server is asked only once.
    EXPECT_EQ(requests(), 1);
}

TEST_F(LuxuryListTest, RowsAreUncoveredFiveAStepAndAReorderingKeepsThem) {
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    TableView *table = screen->m_customview()->m_tableview();
    // Only the first five rows are uncovered before any drag.
    EXPECT_EQ(rows(screen), 5);
    // The shopper drags the rows up a little at a time, resting before each lift, until the
    // last one shows.
    const auto dragUntil = [table](auto done) { return dragListUpUntil(table, done, -100, true); };
    ASSERT_TRUE(dragUntil([&] { return rows(screen) == 10; }));
    // A re-ordering does not reset the count of uncovered rows.
    press(screen, 2);  // a re-ordering keeps what is uncovered
    EXPECT_EQ(rows(screen), 10);
    ASSERT_TRUE(dragUntil([&] { return rows(screen) == 13; }));
    // Dragging on until the last row is visible proves no rows appear past 13 and, below, that no
    // footer is left under them.
    ASSERT_TRUE(dragUntil([&] { return table->indexPathsForVisibleRows().contains(IndexPath{0, rows(screen) - 1}); }));
    EXPECT_EQ(rows(screen), 13);
    EXPECT_FALSE(table->tableFooterView());
}

TEST_F(LuxuryListTest, SoldOutDealsShowTheirBadgeAndATileOpensTheDeal) {
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    TableView *table = screen->m_customview()->m_tableview();
    // Bringing row 4 to the bottom is what uncovers the next five rows.
    table->scrollToRowAtIndexPath(IndexPath{0, 4}, TableView::ScrollPosition::Bottom, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows(screen) >= 10; }));
    // Deals 22-24 are sold out: row 11 holds 22 and 23.
    table->scrollToRowAtIndexPath(IndexPath{0, 9}, TableView::ScrollPosition::Bottom, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rows(screen) == 13; }));
    table->scrollToRowAtIndexPath(IndexPath{0, 11}, TableView::ScrollPosition::Bottom, false);
    // Row 11 settles with its badge once the display pass that showed it is over.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The cell is fetched again on each poll because the table may hand back a different cell
        // for the row as it settles.
        auto *shown = qobject_cast<CustomLuxuryCell *>(table->cellForRowAtIndexPath({0, 11}));
        return shown && !shown->imageviewtag1()->image().isNull();
    }));
    auto *cell = qobject_cast<CustomLuxuryCell *>(table->cellForRowAtIndexPath({0, 11}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(TestSupport::waitUntil([cell] { return !cell->imageviewtag1()->image().isNull(); }));
    // A corner badge: the deal's own picture shows through the rest of it.
    const QImage badge = cell->imageviewtag1()->image().toImage();
    // Three quarters across and down lies outside the corner badge and must be transparent, while
    // a pixel near the top-left corner is part of the badge.
    EXPECT_EQ(badge.pixelColor(badge.width() * 3 / 4, badge.height() * 3 / 4).alpha(), 0);
    EXPECT_GT(badge.pixelColor(2, 2).alpha(), 0);
    // Row 10 holds deals 20 and 21; its left tile shows deal 20, so its labels are built from that
    // deal's price and discount.
    auto *onSale = qobject_cast<CustomLuxuryCell *>(table->cellForRowAtIndexPath({0, 10}));
    ASSERT_TRUE(onSale);
    EXPECT_TRUE(onSale->imageviewtag1()->image().isNull());
    EXPECT_EQ(onSale->discoundpriceLabel1()->text(), QStringLiteral("¥%1").arg(screen->m_adList_array().at(20).discounted_price()));
    EXPECT_EQ(onSale->discoundLabel1()->text(), QStringLiteral("%1折").arg(screen->m_adList_array().at(20).discount()));

    // A tap on the right tile of row 10 opens deal 21 as a deal.
    Finger(onSale->m_btnright()).tap(onSale->m_btnright()->rect().center());
    // Any other class on top counts as the deal having opened.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return ScreenRegistry::classNameOf(tab(0)->topViewController()) != "LanQiLuxuryViewController"; }));
}

// Pictures off on a cellular network: an uncached right picture waits for its download button,
// then the tile opens the deal.
TEST_F(LuxuryListTest, APictureWaitsForATouchAndThenTheTileOpensTheDeal) {
    // Both caches are emptied so the right picture cannot come from memory or disk; with picopen
    // "0" on WWAN it must wait for a touch.
    LQNetworking::ImageMemoryCache::clear();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    // The destructor puts WiFi back even when an ASSERT below returns early, so later tests do not
    // run on a cellular setting.
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    auto *cell = qobject_cast<CustomLuxuryCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ImageView *picture = cell->imageview2();
    // Before the touch the tile shows the bundled placeholder, not a downloaded picture.
    EXPECT_EQ(picture->image().toImage(), Extend::noCacheImageNamed("detailapp100x100.png").toImage());
    QWidget *download = View::viewWithTag(cell->contentView(), CustomLuxuryView::kRightDownloadTag);
    ASSERT_TRUE(download && download->isVisible());
    Finger(download).tap(download->rect().center());
    // The download button hides once the picture arrives; the sandbox picture is 300 by 300.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return download->isHidden(); }));
    EXPECT_EQ(picture->image().size(), QSize(300, 300));
    Finger(cell->m_btnright()).tap(cell->m_btnright()->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return ScreenRegistry::classNameOf(tab(0)->topViewController()) != "LanQiLuxuryViewController"; }));
}

// The older picture hand-over, from a worker thread: the picture is kept under its name and
// lands on the side of the last picture loaded by touch, whose download button goes.
TEST_F(LuxuryListTest, AHandedOverPictureLandsOnTheSideLastLoadedByTouch) {
    LQNetworking::ImageMemoryCache::clear();
    LQURLCache::sharedURLCache()->removeAllCachedResponses();
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    CustomLuxuryView *grid = screen->m_customview();
    // Fetches the cell anew each time, since cells are looked up by row rather than held.
    auto cellAt = [grid](int row) {
        return qobject_cast<CustomLuxuryCell *>(grid->m_tableview()->cellForRowAtIndexPath({0, row}));
    };
    // Calls imageDidLoad on a separate thread and joins it before going on; the check that follows
    // still polls, since the picture reaches the screen after this call returns.
    auto handOver = [grid](int row, const QString &name, QColor colour) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        const QVariantMap result{{"image", image}, {"path", QVariant::fromValue(IndexPath{0, row})}, {"name", name}};
        QThread *worker = QThread::create([grid, result] { grid->imageDidLoad(result); });
        worker->start();
        worker->wait();
        delete worker;
    };
    auto shows = [](ImageView *picture, QColor colour) {
        const QImage image = picture->image().toImage();
        return image.size() == QSize(40, 40) && image.pixelColor(5, 5) == colour;
    };
    struct Step {
        int tapRow;  // a download button tapped first (-1: none)
        int tapTag;
        int row;
        bool left;
        QColor colour;
    } steps[] = {{-1, 0, 0, false, Qt::red}, {1, CustomLuxuryView::kLeftDownloadTag, 0, true, Qt::blue}};
    int handed = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(handed);
        if (s.tapRow >= 0) {
            QWidget *download = View::viewWithTag(cellAt(s.tapRow)->contentView(), s.tapTag);
            ASSERT_TRUE(download && download->isVisible());
            Finger(download).tap(download->rect().center());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return download->isHidden(); }));
        }
        // m_isleft follows the side of the last download button touched, 0 before any touch.
        EXPECT_EQ(grid->m_isleft(), s.left ? 1 : 0);
        CustomLuxuryCell *cell = cellAt(s.row);
        ASSERT_TRUE(cell);
        const int tag = s.left ? CustomLuxuryView::kLeftDownloadTag : CustomLuxuryView::kRightDownloadTag;
        QWidget *download = View::viewWithTag(cell->contentView(), tag);
        ASSERT_TRUE(download && download->isVisible());
        // Names p0 and p1 differ, so each hand-over adds one entry to the kept pictures.
        handOver(s.row, QStringLiteral("p%1").arg(handed), s.colour);
        ImageView *picture = s.left ? cell->imageview1() : cell->imageview2();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return shows(picture, s.colour); }));
        EXPECT_TRUE(download->isHidden());
        ++handed;
        EXPECT_EQ(grid->tableImgeDict().size(), handed);
    }
    // One without a name or a place keeps nothing, shows nothing and does not fail.
    grid->imageDidLoad(QVariantMap{{"image", QImage(4, 4, QImage::Format_RGB32)}});
    TestSupport::processEvents(50);
    EXPECT_EQ(grid->tableImgeDict().size(), handed);
}

// A luxury deal whose price or struck-through price is no sane number is left out and the others
// are listed; a discount no answer can mean draws nothing and costs nothing.
TEST_F(LuxuryListTest, ADealThatCannotBeDrawnIsLeftOutAndTheOthersAreListed) {
    // A deal with a bad price is dropped, leaving 24 of 25; a bad discount keeps all 25.
    const QString path = QStringLiteral("deal/luxury.json");
    QList<std::tuple<QString, QByteArray, int>> answers;
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"discounted_price", "original_price"}))
        answers.append({what, body, 24});
    for (const auto &[what, body] : BadAnswers::impossibleNumbers(path, "data/rows", {"discount"}))
        answers.append({what, body, 25});
    for (const auto &[what, body, shown] : answers) {
        SCOPED_TRACE(what.toStdString());
        // Scripted before the push, so the new screen's first request gets this body.
        m_server.script(path, ScriptedReply{200, body});
        tab(0)->pushViewController(ScreenRegistry::make("LanQiLuxuryViewController"), false);
        auto *screen = dynamic_cast<LanQiLuxuryViewController *>(tab(0)->topViewController());
        ASSERT_TRUE(screen);
        // shown is copied into the capture because a structured binding cannot be captured by a
        // lambda before C++20.
        ASSERT_TRUE(TestSupport::waitUntil([screen, shown = shown] { return screen->m_adList_array().size() == shown; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(screen), QStringList());
        // Popping to the root between cases gives the next case a fresh screen and request.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Answers the luxury list cannot use end in words and draw nothing.
TEST_F(LuxuryListTest, UnusableAnswersEndInWordsAndDrawNothingImpossible) {
    const QString path = QStringLiteral("deal/luxury.json");
    QList<QPair<QString, QByteArray>> answers;
    // The data field is a plain string where the list expects an object, so the answer cannot be
    // read at all.
    answers.append({"data abc", BadAnswers::with(path, "data", "abc")});
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        tab(0)->pushViewController(ScreenRegistry::make("LanQiLuxuryViewController"), false);
        auto *screen = dynamic_cast<LanQiLuxuryViewController *>(tab(0)->topViewController());
        ASSERT_TRUE(screen);
        // The unusable answer must end in a non-empty alert and leave the list empty.
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(screen->m_adList_array().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(screen), QStringList());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The refresh button, when made, stands left in the bar and loads the deals again; the shared
// list starts empty and is the same list for every caller.
TEST_F(LuxuryListTest, TheRefreshButtonReloadsAndTheSharedListIsOne) {
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    // The refresh button is not made by default; this builds it into the bar's left view.
    screen->createBtnOfRefresh();
    QWidget *holder = screen->navigationItem()->leftBarView();
    ASSERT_TRUE(holder);
    // The holder is 32 by 30 and carries both a normal and a highlighted image.
    EXPECT_EQ(holder->size(), QSize(32, 30));
    auto *button = holder->findChild<Button *>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->image().isNull());
    EXPECT_FALSE(button->image(ControlState::Highlighted).isNull());
    TestSupport::processEvents();
    const int before = requests();
    ASSERT_TRUE(button->isVisible());
    Finger(button).tap(button->rect().center());
    // One more request than before proves the tap loaded the deals again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requests() == before + 1; }, 15000));
    ASSERT_TRUE(TestSupport::waitUntil(
        [screen] { return !screen->m_adList_array().isEmpty() && screen->g_loadingViewRetainCount() == 0; }, 15000));

    // HashListArray hands back a reference to one shared list, so the same address comes back on
    // every call; it is cleared at the end so later tests find it empty.
    QVariantList &shared = LanQiLuxuryViewController::HashListArray();
    EXPECT_TRUE(shared.isEmpty());
    shared << QStringLiteral("hl001");
    EXPECT_EQ(&LanQiLuxuryViewController::HashListArray(), &shared);
    EXPECT_EQ(LanQiLuxuryViewController::HashListArray().value(0).toString(), "hl001");
    shared.clear();
}

// On the discount tab, deals whose discount draws nothing follow the deals with one, whichever
// way the tab runs; the sold-out deals stay last.
TEST_F(LuxuryListTest, DealsWithoutADrawnDiscountFollowOnTheDiscountTab) {
    const QString path = QStringLiteral("deal/luxury.json");
    QJsonValue answer = BadAnswers::fixture(path);
    // Rows 0 to 3 get an empty, a non-numeric, a zero and a beyond-ten discount, none of which
    // draws a discount.
    const QList<QPair<int, QString>> bad = {{0, ""}, {1, "abc"}, {2, "0"}, {3, "12"}};
    for (const auto &[row, value] : bad)
        answer = BadAnswers::replaced(answer, {"data", "rows", QString::number(row), "discount"}, value);
    m_server.script(path, ScriptedReply{200, BadAnswers::compact(answer)});
    LanQiLuxuryViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->m_adList_array().size(), 25);
    const QStringList none = {"hl7001", "hl7002", "hl7003", "hl7004"};  // by popularity, as they stood
    // Coming from the popularity tab, the first press on tab 4 keeps its starting ascending order
    // and the second, on the now current tab, flips it to descending.
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        press(screen, 4);
        ASSERT_EQ(screen->isAscending(4), ascending);
        const QList<LQ_LuxuryData> shown = screen->m_adList_array();
        QStringList tail;
        // Whichever way the tab runs, positions 18 to 21 hold the four deals without a drawn
        // discount in their popularity order.
        for (int i = 18; i < 22; ++i) tail << shown.at(i).hash_id();
        EXPECT_EQ(tail, none);
        // Only the first 18 deals, those with a drawn discount, are checked for order.
        for (int i = 1; i < 18; ++i) {
            const double before = shown.at(i - 1).discount().toDouble(), after = shown.at(i).discount().toDouble();
            EXPECT_TRUE(ascending ? before <= after : before >= after) << i;
        }
        EXPECT_EQ(shown.first().hash_id(), ascending ? "hl7010" : "hl7018");
        EXPECT_EQ(statuses(shown).mid(22), (QStringList{"2", "2", "2"}));
    }
}

// Deals the shop leaves without a discount draw no lone "折" on their tiles; a discount beyond
// ten is not drawn either.
TEST_F(LuxuryListTest, TilesWithoutADiscountDrawNone) {
    const QString path = QStringLiteral("deal/luxury.json");
    auto values = BadAnswers::blankValues();
    // A discount of 55 is beyond ten, so it may be refused with the whole answer instead of just
    // left undrawn.
    values.append(QPair<QString, QJsonValue>{"beyond ten", "55"});
    for (const auto &[what, value] : values) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, BadAnswers::withEveryRow(path, "discount", value)});
        tab(0)->pushViewController(ScreenRegistry::make("LanQiLuxuryViewController"), false);
        auto *screen = dynamic_cast<LanQiLuxuryViewController *>(tab(0)->topViewController());
        ASSERT_TRUE(screen);
        // Either outcome ends the wait: a filled list, or an alert refusing the answer, once
        // loading has finished.
        ASSERT_TRUE(TestSupport::waitUntil([screen] {
            return (!screen->m_adList_array().isEmpty() || !AlertView::visibleAlerts().isEmpty()) &&
                   screen->g_loadingViewRetainCount() == 0;
        }));
        // Alerts are closed so none is left over the next case.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // Left out, it is taken; a discount beyond ten may be refused with the whole answer.
        if (what != "beyond ten") {
            EXPECT_FALSE(screen->m_adList_array().isEmpty());
        }
        if (!screen->m_adList_array().isEmpty()) {
            auto *cell = qobject_cast<CustomLuxuryCell *>(screen->m_customview()->m_tableview()->cellForRowAtIndexPath({0, 0}));
            ASSERT_TRUE(cell);
            // The discount label stays visible but empty, while the price label still shows text.
            EXPECT_TRUE(cell->discoundLabel1()->isVisible());
            EXPECT_EQ(cell->discoundLabel1()->text(), "");
            EXPECT_FALSE(cell->discoundpriceLabel1()->text().isEmpty());
            EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
            // Only the absent-discount case saves a screenshot, so the picture is taken once.
            if (what == "absent") TestSupport::saveScreenshot(m_window.get(), "luxury_tiles_without_discount");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
