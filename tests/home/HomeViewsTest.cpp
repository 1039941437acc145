/*
 * Checks the home screen's building blocks on their own, without the shell. The metro grid places
 * image tiles from codes, the focus carousel rotates banners on a virtual clock, and the category
 * row sizes its title buttons. Tiles and banner items are driven directly, and their taps reach a
 * Recorder that stands in for both delegates. The metro cases are table-driven: each names its
 * codes, its layout type and the frames and tags it expects.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "home/HomeViews.h"
#include "home/LQCategoryView.h"
#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "views/Labels.h"

namespace {
// Builds one item per code with an empty image, so only the metro code steers where a tile goes.
QList<LQ_MallNewData> metroItems(const QStringList &codes) {
    QList<LQ_MallNewData> items;
    for (const QString &code : codes)
        items.append(LQ_MallNewData(QJsonObject{{"metro", code}, {"img", ""}}));
    return items;
}
// Tile frames come in the order the view holds its tiles, and the tags below follow the same
// order, so the two lists line up tile by tile.
QList<QRectF> frames(const LQMetroView &view) {
    QList<QRectF> out;
    for (LQTouchImageView *tile : view.tiles()) out << View::frame(tile);
    return out;
}
QList<int> tags(const LQMetroView &view) {
    QList<int> out;
    for (LQTouchImageView *tile : view.tiles()) out << View::tag(tile);
    return out;
}

// Collects each reported index in call order, so a test can check both which item was reported and
// how many reports came.
struct Recorder : LQMetroViewDelegate, LQFocusImageScrollViewDelegate {
    QList<int> metro, focus;
    void clickMetroViewPushEvent(int index) override { metro << index; }
    void selectFocusImageItemAtIndex(int index) override { focus << index; }
};

struct MetroCase {
    const char *name;
    QStringList codes;
    qint8 type;
    qreal height;
    QList<QRectF> frames;
    QList<int> tags;
};

class MetroLayout : public testing::TestWithParam<MetroCase> {};

}  // namespace

// In type 0 a cell is 80 points (320 wide, four columns) and in type 1 it is 75. As the expected
// frames show, a code reads as row and column counted from 1, then width and height in cells. For
// example, "13_21" at 80 points gives x = (3-1)*80 = 160, y = 0, size 160 by 80. The view's height
// is the lowest tile bottom, and a tile's tag is its item's index, not its place among the tiles.
TEST_P(MetroLayout, PlacesTilesFromTheirCodes) {
    LQMetroView view(QRectF(0, 0, 320, 300));
    view.setMetroViewData(metroItems(GetParam().codes), GetParam().type);
    EXPECT_EQ(View::frame(&view).height(), GetParam().height);
    EXPECT_EQ(frames(view), GetParam().frames);
    EXPECT_EQ(tags(view), GetParam().tags);
}

// A first part shorter than two digits ("1_22") or a code with no underscore ("1122") drops only
// that tile, so the next tile keeps tag 1. No codes at all give a zero-height view.
INSTANTIATE_TEST_SUITE_P(
    Codes, MetroLayout,
    testing::Values(
        MetroCase{"home", {"11_22", "13_21", "23_21"}, 0, 160,
                  {QRectF(0, 0, 160, 160), QRectF(160, 0, 160, 80), QRectF(160, 80, 160, 80)}, {0, 1, 2}},
        MetroCase{"mall", {"11_22", "13_21", "23_21"}, 1, 150,
                  {QRectF(0, 0, 150, 150), QRectF(150, 0, 150, 75), QRectF(150, 75, 150, 75)}, {0, 1, 2}},
        MetroCase{"shortPart", {"1_22", "11_21"}, 0, 80, {QRectF(0, 0, 160, 80)}, {1}},
        // A bad code skips its own tile only; later tiles still show.
        MetroCase{"emptyCode", {"11_21", "", "13_21", "21_41"}, 0, 160,
                  {QRectF(0, 0, 160, 80), QRectF(160, 0, 160, 80), QRectF(0, 80, 320, 80)}, {0, 2, 3}},
        MetroCase{"noSeparator", {"1122", "11_11"}, 0, 80, {QRectF(0, 0, 80, 80)}, {1}},
        MetroCase{"none", {}, 0, 0, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MetroTouches, TapReportsItsItemAndCancelledTouchOpensNothing) {
    Recorder recorder;
    LQMetroView view(QRectF(0, 0, 320, 300));
    view.setDelegate(&recorder);
    view.setMetroViewData(metroItems({"11_22", "", "13_21"}), 0);
    ASSERT_EQ(view.tiles().size(), 2);
    // The second tile holds item 2, because the empty code in the middle made no tile.
    LQTouchImageView *second = view.tiles().at(1);
    second->touchesCancelled();  // the list began to scroll
    EXPECT_TRUE(recorder.metro.isEmpty());
    // A tap reports the tile's tag, so the delegate sees item 2 rather than tile index 1.
    view.imageViewWasTapped(second);
    EXPECT_EQ(recorder.metro, QList<int>({2}));
}

TEST(FocusCarousel, MovesEverySixSecondsAndWraps) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    LQFocusImageScrollView banner(QRectF(0, 0, 320, 134));
    banner.setActivitys({"", "", ""});
    banner.reloadData();
    banner.beginAutoScrollTimer();
    // Before any tick the next item is already 1. After that the carousel steps one item every 6 s
    // and wraps to 0 after the last of the three.
    EXPECT_EQ(banner.nextIndex(), 1);
    clock.advance(5.9);
    EXPECT_EQ(banner.currentItemIndex(), 0);
    clock.advance(0.1);  // 6 s
    EXPECT_EQ(banner.currentItemIndex(), 1);
    for (int step : {2, 0, 1}) {  // 12 s, 18 s (forward to the first), 24 s
        clock.advance(6.0);
        EXPECT_EQ(banner.currentItemIndex(), step);
        EXPECT_EQ(banner.pageControl()->currentPage(), step);
    }
}

TEST(FocusCarousel, SwipePostponesTheNextMoveByAFullPeriod) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    LQFocusImageScrollView banner(QRectF(0, 0, 320, 134));
    banner.setActivitys({"", "", ""});
    banner.reloadData();
    banner.beginAutoScrollTimer();
    clock.advance(4);
    // A move by hand restarts the 6 s count: nothing happens at 4 + 5 = 9 s, and the next step,
    // from 2 around to 0, comes at 10 s.
    banner.scrollToItemAtIndex(2, false);  // the user's move
    clock.advance(5);
    EXPECT_EQ(banner.currentItemIndex(), 2);
    clock.advance(1);
    EXPECT_EQ(banner.currentItemIndex(), 0);
}

TEST(FocusCarousel, FewItemsDoNotRotateUntilShownAgain) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    LQFocusImageScrollView banner(QRectF(0, 0, 320, 134));
    banner.setActivitys({""});
    banner.reloadData();
    banner.beginAutoScrollTimer();
    // With a single item the timer does not start, and the dots are either hidden or show one
    // page.
    EXPECT_FALSE(banner.hasValidTimer());
    EXPECT_TRUE(banner.pageControl()->isHidden() || banner.pageControl()->numberOfPages() == 1);
    banner.updateAutoScrollTimer();  // the screen appears again
    EXPECT_TRUE(banner.hasValidTimer());
    clock.advance(6);
    // The renewed timer runs, but one item has nowhere to go, so the index stays 0.
    EXPECT_EQ(banner.currentItemIndex(), 0);
    banner.invalidateAutoScrollTimer();
    EXPECT_FALSE(banner.hasValidTimer());
}

TEST(FocusCarousel, DotsAreRightAlignedEighteenPointsEach) {
    LQFocusImageScrollView banner(QRectF(0, 0, 320, 134));
    banner.setActivitys({"", "", "", "", ""});
    // Five dots of 18 points are 90 wide. x = 320 - 90 - 2 = 228 and y = 134 - 30 = 104 put them
    // at the lower right.
    EXPECT_EQ(View::frame(banner.pageControl()), QRectF(228, 104, 90, 30));
}

TEST(FocusCarousel, TapReportsTheItem) {
    Recorder recorder;
    LQFocusImageScrollView banner(QRectF(0, 0, 320, 134));
    banner.setFocusImageScrollViewDelegate(&recorder);
    banner.setActivitys({"", ""});
    banner.reloadData();
    auto items = banner.carousel()->findChildren<LQTouchImageView *>();
    ASSERT_EQ(items.size(), 2);
    banner.imageViewWasTapped(items.at(1));
    EXPECT_EQ(recorder.focus, QList<int>({1}));
}

TEST(CategoryStrip, RowButtonsAreAsWideAsTheirTitlesPlusFive) {
    const QFont font = Fonts::system(14);
    // The font widths are pinned first, so the frames below follow from them alone.
    ASSERT_EQ(TextMeasure::sizeWithFont("nnf", font).width(), 20);
    ASSERT_EQ(TextMeasure::sizeWithFont(QStringLiteral("面88"), font).width(), 30);
    QList<LQ_HomecCategoriesItemData> entries(2);
    entries[0].setCategoryName("nnf");
    entries[1].setCategoryName(QStringLiteral("面88"));
    LQCategoryRowView row(QRectF(0, 15, 320, 30), entries, 1, 0);
    ASSERT_EQ(row.buttons().size(), 2);
    // Each button is its title's width plus 5 (20 + 5, 30 + 5). The first starts at 10 and a
    // 10-point gap follows each, so the second starts at 10 + 25 + 10 = 45 and the content ends at
    // 45 + 35 + 10 = 90.
    EXPECT_EQ(View::frame(row.buttons().at(0)), QRectF(10, 5, 25, 21));
    EXPECT_EQ(View::frame(row.buttons().at(1)), QRectF(45, 5, 35, 21));
    EXPECT_EQ(row.scrollView()->contentSize(), QSizeF(90, 30));

    LQCategoryRowView empty(QRectF(0, 15, 320, 30), {}, 0, 0);
    // With no entries, only the 10-point leading margin is left in the content width.
    EXPECT_EQ(empty.scrollView()->contentSize(), QSizeF(10, 30));
}
