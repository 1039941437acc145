/*
 * Checks LQMarketTopBarView, a 320x42 strip of category tabs laid out in a paging scroll view,
 * with a 35x2 marker image under the selected tab. The number of items per width sets the tab
 * width and the scroller's frame. selectIndex and tab view tags are one-based, while tab and
 * delegate indexes are zero-based. A user tap on a new tab tells the delegate once and adds one
 * analytics record. Selection made by the owner is silent, the marker slides over 0.2 s, and
 * recycled tabs must not carry the selected look. The Strip fixture sets the item count per width,
 * the view type and the delegate, shows the bar, and only then supplies the titles.
 */
#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "views/LQMarketTopBarView.h"

namespace {

// Stores each index the bar reports when the user changes category.
class TabRecorder : public QObject, public LQMarketTopBarViewDelegate {
public:
    void changeCatagoryEvent(int index) override { changes << index; }
    QList<int> changes;
};

QStringList titles(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list << QStringLiteral("分类%1").arg(i);
    return list;
}

struct Strip {
    explicit Strip(int perWidth, int items, int type = 0) {
        bar = new LQMarketTopBarView(QRectF(0, 0, 320, 42), window.host());
        bar->setPageItemsNumber(perWidth);
        bar->setViewType(type);
        bar->setDelegate(&recorder);
        bar->show();
        bar->setViewDate(titles(items));
        QCoreApplication::processEvents();
    }
    // Gives the window point at a tab's centre: the scroller's x, plus that many tab widths and
    // half a width, minus the current scroll offset. For example, with 5 tabs of 64 and no scroll,
    // tab 1 lies at x 0 + 64 + 32 = 96.
    QPointF tabCentre(int index) const {
        return QPointF(View::frame(bar->classScrollView()).x() + bar->everyWidth() * index + bar->everyWidth() / 2 -
                           bar->classScrollView()->contentOffset().x(),
                       20);
    }
    // Counts loaded pages that are buttons in the selected state. Tests use it to prove exactly
    // one tab looks selected.
    int selectedCount() const {
        int n = 0;
        for (const auto &page : bar->classScrollView()->pageViews())
            if (auto *b = qobject_cast<Button *>(page.data()); b && b->isSelected()) ++n;
        return n;
    }
    TestWindow window;
    TabRecorder recorder;
    LQMarketTopBarView *bar = nullptr;
};

TEST(MarketTopBar, TabWidthsShareTheStripWithTheLeftoverAtBothEnds) {
    struct Case {
        int perWidth;
        qreal width;
        QRectF scroller;
        int perScreen;
    };
    // With 7 per width, each tab is 320/7 wide, the scroller is inset to x 2.5 and 315 wide, and 6
    // pages fit per screen. With 5 or 4 per width, tabs are 64 or 80 wide and the scroller fills
    // the bar.
    const Case cases[] = {{7, 320.0 / 7, QRectF(2.5, 0, 315, 42), 6},
                          {5, 64, QRectF(0, 0, 320, 42), 5},
                          {4, 80, QRectF(0, 0, 320, 42), 4}};
    for (const Case &c : cases) {
        Strip strip(c.perWidth, c.perWidth);
        SCOPED_TRACE(c.perWidth);
        EXPECT_DOUBLE_EQ(strip.bar->everyWidth(), c.width);
        const QRectF scroller = View::frame(strip.bar->classScrollView());
        EXPECT_NEAR(scroller.x(), c.scroller.x(), 0.5);  // frames land on whole points
        EXPECT_EQ(scroller.width(), c.scroller.width());
        EXPECT_EQ(strip.bar->classScrollView()->pagesPerScreen(), c.perScreen);
        EXPECT_FALSE(strip.bar->classScrollView()->isScrollEnabled());  // no more items than tabs
        Button *last = strip.bar->tabButton(c.perWidth - 1);
        ASSERT_NE(last, nullptr);
        // Each tab's x inside the scroller is its zero-based index times the tab width.
        EXPECT_NEAR(View::frame(last).x(), c.width * (c.perWidth - 1), 1.0);
        EXPECT_EQ(last->currentTitle(), QStringLiteral("分类%1").arg(c.perWidth - 1));
    }
}

// Type 1 builds with the first tab selected, where selectIndex 1 is one-based. No delegate call is
// made. The marker is centred under the 64-wide tab at x (64 − 35) / 2 = 14.5, and it sits at y 40
// on the bar's last two points.
TEST(MarketTopBar, FirstBuildSelectsTheFirstTabSilently) {
    Strip strip(5, 5, 1);
    EXPECT_EQ(strip.bar->selectIndex(), 1);
    ASSERT_NE(strip.bar->selectImageView(), nullptr);
    const QRectF marker = View::frame(strip.bar->selectImageView());
    EXPECT_NEAR(marker.x(), (64 - 35) / 2.0, 0.5);
    EXPECT_EQ(marker.size(), QSizeF(35, 2));
    EXPECT_EQ(marker.y(), 40);
    EXPECT_EQ(strip.selectedCount(), 1);
    EXPECT_TRUE(strip.recorder.changes.isEmpty());
    const QImage picture = strip.bar->grab().toImage();
    EXPECT_EQ(picture.pixelColor(100, 41), QColor(222, 222, 222));  // the bottom line of type 1
}

TEST(MarketTopBar, TapOnANewTabReportsAndTellsTheOwnerOnce) {
    Strip strip(5, 5);
    const qsizetype reportsBefore = Analytics::current().recorded().count("pageEnd skincare_click");
    Finger finger(strip.window.host());
    finger.tap(strip.tabCentre(1));
    finger.tap(strip.tabCentre(1));  // already selected: nothing more
    // The delegate hears zero-based index 1 once, selectIndex becomes 2, and exactly one "pageEnd
    // skincare_click" record is added.
    EXPECT_EQ(strip.recorder.changes, QList<int>{1});
    EXPECT_EQ(strip.bar->selectIndex(), 2);
    EXPECT_TRUE(strip.bar->tabButton(1)->isSelected());
    EXPECT_EQ(strip.selectedCount(), 1);
    EXPECT_EQ(Analytics::current().recorded().count("pageEnd skincare_click"), reportsBefore + 1);
    // The marker now sits under the second tab, at 64 + 14.5 = 78.5.
    EXPECT_NEAR(View::frame(strip.bar->selectImageView()).x(), 64 + (64 - 35) / 2.0, 0.5);
}

// With 4 tabs of 80, the marker starts at (80 − 35) / 2 = 22.5 and moves toward tab 2 at 2 × 80 +
// 22.5 = 182.5. After 0.1 s it must lie between those points, and after 0.25 s in all it must have
// arrived.
TEST(MarketTopBar, MarkerSlidesInAFifthOfASecond) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    Animations::setEnabled(true);
    Strip strip(4, 4);
    strip.bar->reRefreshSelectImageView(2);
    clock.advance(0.1);
    const qreal midway = View::frame(strip.bar->selectImageView()).x();
    EXPECT_GT(midway, 22.5);
    EXPECT_LT(midway, 182.5);
    clock.advance(0.15);
    EXPECT_NEAR(View::frame(strip.bar->selectImageView()).x(), 182.5, 0.5);
    // Animations are a global switch, so this test turns them back off for the tests after it.
    Animations::setEnabled(false);
}

TEST(MarketTopBar, OwnerSelectionIsSilentAndSurvivesNewItems) {
    Strip strip(5, 5);
    const QStringList before = Analytics::current().recorded();
    // The owner selects zero-based tab 3, giving selectIndex 4. This call reaches neither the
    // delegate nor analytics.
    strip.bar->reRefreshSelectButton(3);
    EXPECT_EQ(strip.bar->selectIndex(), 4);
    EXPECT_TRUE(strip.bar->tabButton(3)->isSelected());
    EXPECT_EQ(strip.selectedCount(), 1);
    EXPECT_TRUE(strip.recorder.changes.isEmpty());
    EXPECT_EQ(Analytics::current().recorded(), before);
    // The marker does not follow a silent selection by itself.
    EXPECT_NEAR(View::frame(strip.bar->selectImageView()).x(), (64 - 35) / 2.0, 0.5);

    // Supplying the titles again keeps the one-based selection 4 and moves the marker to 3 × 64 +
    // 14.5 = 206.5.
    strip.bar->setViewDate(titles(5));
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.bar->selectIndex(), 4);
    EXPECT_TRUE(strip.bar->tabButton(3)->isSelected());
    EXPECT_FALSE(strip.bar->tabButton(0)->isSelected());
    EXPECT_NEAR(View::frame(strip.bar->selectImageView()).x(), 64 * 3 + (64 - 35) / 2.0, 0.5);
}

// With 20 titles and 7 tabs per screen, the furthest offset is 13 tab widths. Tabs 13 to 19 come
// from recycled pages, and none may look selected, since the selection stayed on tab 0.
TEST(MarketTopBar, ScrollingRecyclesTabsWithoutCarryingTheSelectedLook) {
    Strip strip(7, 20);
    LQUIScrollView *scroller = strip.bar->classScrollView();
    EXPECT_TRUE(scroller->isScrollEnabled());
    const qreal w = strip.bar->everyWidth();
    // Step along tab by tab as a finger would, then back.
    scroller->beginDragging();
    for (int p = 1; p <= 13; ++p) scroller->dragToOffset(QPointF(w * p, 0));
    scroller->endDragging();
    EXPECT_EQ(strip.bar->currentPageIndex(), 13);
    EXPECT_FALSE(scroller->isPageLoaded(0));  // recycled
    for (int i = 13; i < 20; ++i) {
        Button *tab = strip.bar->tabButton(i);
        ASSERT_NE(tab, nullptr) << i;
        EXPECT_EQ(tab->currentTitle(), QStringLiteral("分类%1").arg(i));
        EXPECT_EQ(View::tag(tab), i + 1);
        EXPECT_FALSE(tab->isSelected()) << i;
    }
    // Past the end nothing changes.
    scroller->setContentOffset(QPointF(w * 14, 0));
    EXPECT_EQ(strip.bar->currentPageIndex(), 13);
    scroller->setContentOffset(QPointF(-20, 0));
    EXPECT_EQ(strip.bar->currentPageIndex(), 13);

    scroller->beginDragging();
    for (int p = 12; p >= 0; --p) scroller->dragToOffset(QPointF(w * p, 0));
    scroller->endDragging();
    EXPECT_EQ(strip.bar->currentPageIndex(), 0);
    ASSERT_NE(strip.bar->tabButton(0), nullptr);
    // Scrolling back rebuilds tab 0 in its selected look, and no other loaded tab is selected.
    EXPECT_TRUE(strip.bar->tabButton(0)->isSelected());
    EXPECT_EQ(strip.selectedCount(), 1);
}

TEST(MarketTopBar, MallItemsAreTitledByNameAndLateTabsReportNothing) {
    TestWindow window;
    auto *bar = new LQMarketTopBarView(QRectF(0, 0, 320, 42), window.host());
    bar->setPageItemsNumber(7);
    bar->show();
    QList<LQMarketTopBarItem> items;
    LQ_MallNewData first;
    first.setName(QStringLiteral("推荐"));
    items << first;
    // Items 1 to 8 are built from JSON carrying only a name, while the first is built empty and
    // named with setName. All are titled by their name.
    for (int i = 1; i < 9; ++i) items << LQ_MallNewData(QJsonObject{{"name", QStringLiteral("类%1").arg(i)}});
    bar->setViewDate(items);
    EXPECT_EQ(bar->tabButton(0)->currentTitle(), QStringLiteral("推荐"));
    EXPECT_EQ(bar->tabButton(2)->currentTitle(), QStringLiteral("类2"));
    LQUIScrollView *scroller = bar->classScrollView();
    scroller->beginDragging();
    scroller->dragToOffset(QPointF(bar->everyWidth(), 0));
    scroller->dragToOffset(QPointF(bar->everyWidth() * 2, 0));
    scroller->endDragging();
    Button *eighth = bar->tabButton(7);
    ASSERT_NE(eighth, nullptr);
    const int before = int(Analytics::current().recorded().size());
    // Scrolling by two tabs loads the eighth tab. Firing its touch-up selects it, giving one-based
    // selectIndex 8, but adds no analytics record.
    eighth->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(bar->selectIndex(), 8);
    EXPECT_EQ(Analytics::current().recorded().size(), before);
}

}  // namespace
