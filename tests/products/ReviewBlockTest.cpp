/*
 * Exercises the product page's review widgets on their own and inside a product detail screen, and
 * checks their texts, their frames and what a tap reports. The helpers in the anonymous namespace
 * build the report JSON that `LQCommentaryView` and `LQCommentaryTitleView` take in, and read back
 * star fill and named children. A block is always built with a fixed frame, fed through
 * `chooseLoadingSuccessedView`, and only then measured, because its height and child frames come
 * from that call. The fixture-based test uses `DetailTest` to open a real detail screen against
 * the sandbox and follows a tap through to the reports list.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "DetailTestSupport.h"
#include "products/LanQiCommentaryListViewController.h"
#include "platform/Analytics.h"
#include "products/LQCommentStarView.h"
#include "products/LQCommentaryView.h"
#include "support/TestSupport.h"
#include "ui/ViewExtensions.h"

namespace {

// Reads each star's fill fraction in order, so a whole view can be compared with one list such as
// {1, 1, 1, 0.5, 0}.
std::vector<double> litStars(const LQCommentStarView &view) {
    std::vector<double> lit;
    for (int i = 0; i < view.stars().size(); ++i) lit.push_back(view.litFraction(i));
    return lit;
}

// A pageReviewBlock of n reports with the given sub-ratings.
LQ_ReportData pageReviewBlock(int rows, const QJsonArray &splitrating, const QString &rateHigh = "0.956",
                              const QString &abstract = QStringLiteral("好用")) {
    // Builds `rows` reports with ids counting up from "9000", so ids stay distinct. Only the first
    // is flagged `is_valuable`, and each is rated "4".
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{"report_id", QString::number(9000 + i)},
                                {"title", QStringLiteral("口碑%1").arg(i)},
                                {"nickname", "小鱼"},
                                {"content_abstract_300", abstract},
                                {"is_valuable", i == 0 ? "1" : "0"},
                                {"rating", "4"}});
    // `rowCount` is "27" whatever `rows` is, so the full-list button title is always expected to
    // read 27. The summary numbers 4.6, 41 and 57 are what the summary-label checks compare
    // against.
    return LQ_ReportData(QJsonObject{
        {"rows", list},
        {"rowCount", "27"},
        {"init_data", QJsonObject{{"splitrating", splitrating},
                                  {"product_report_rating", "4.6"},
                                  {"reporter_count", "41"},
                                  {"comments_count", "57"},
                                  {"rate_high", rateHigh}}}});
}

// One sub-rating entry. The score stays a string, as the server sends it.
QJsonObject split(const QString &name, const QString &score) {
    return QJsonObject{{"name", name}, {"score", score}};
}

template <typename T>
T *named(const QWidget *root, const char *name) {
    // `findChild` searches every level below `root` by object name, so the labels and grids inside
    // nested containers are found too.
    return root->findChild<T *>(QString::fromLatin1(name));
}

}  // namespace

// Each case feeds its scores one after another into a single view, so the last score must fully
// replace the fill left by an earlier one. That is why "three and a half after one" sets 1 and
// then 3.5.
TEST(StarViewTest, LightsWholeAndPartStars) {
    struct Case {
        const char *name;
        std::vector<float> scores;  // set in turn on one view
        std::vector<double> lit;
    };
    // Scores below 0 light nothing and scores above 5 light all five stars. 3.5 lights three whole
    // stars and half of the fourth. 4.99995 must read as five full stars within the 0.01
    // tolerance.
    const Case cases[] = {
        {"zero", {0}, {0, 0, 0, 0, 0}},
        {"negative", {-1}, {0, 0, 0, 0, 0}},
        {"five", {5}, {1, 1, 1, 1, 1}},
        {"above five", {7}, {1, 1, 1, 1, 1}},
        {"three", {3}, {1, 1, 1, 0, 0}},
        {"three and a half after one", {1, 3.5f}, {1, 1, 1, 0.5, 0}},
        {"just under five", {4.99995f}, {1, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Five stars with a spacing of 1. The constructor arguments are the star count and the gap
        // between stars.
        LQCommentStarView view(5, 1);
        for (float score : c.scores) view.setScore(score);
        // `score()` must return the value as it was set, unclamped, even when the drawing is
        // clamped (for example 7 or -1).
        EXPECT_EQ(view.score(), c.scores.back());
        const std::vector<double> lit = litStars(view);
        ASSERT_EQ(lit.size(), c.lit.size());
        for (size_t i = 0; i < lit.size(); ++i) EXPECT_NEAR(lit[i], c.lit[i], 0.01) << i;
    }
    // Five 12-point stars spaced 1 point fill the 64-point frame the screens give the view.
    LQCommentStarView five(5, 1);
    // 5 stars × 12 points + 4 gaps × 1 point = 64, so the last star's right edge lands on 64.
    EXPECT_EQ(View::frame(five.stars().last()).right(), 64);
    // A zero-star view must still accept a score without creating any star.
    LQCommentStarView none(0, 1);
    none.setScore(3);
    EXPECT_TRUE(none.stars().isEmpty());
}

// Each case sets the number of report rows, the sub-ratings, the grid height they should take and
// whether the "all reports" button shows. The test then checks the whole vertical stack.
TEST(ReviewBlockTest, LoadedStateLaysOutSummaryGridCardsAndTheFullListButton) {
    struct Case {
        const char *name;
        int rows;
        QJsonArray splitrating;
        qreal gridHeight;
        bool fullList;
    };
    // An odd count of three sub-ratings needs four boxes, which is two rows of 40 points, hence a
    // grid height of 80.
    const QJsonArray three{split("保湿度", "4.7"), split("温和度", "4.5"), split("吸收速度", "4.8")};
    // The full-list button appears only when there are more rows than the three cards shown (4 and
    // 5 rows). With 3 rows or 1 row it stays hidden.
    const Case cases[] = {
        {"three rows, odd sub-ratings", 3, three, 80, false},
        {"four rows", 4, three, 80, true},
        {"no sub-ratings", 5, QJsonArray(), 0, true},
        {"two sub-ratings", 1, QJsonArray{split("保湿度", "4"), split("温和度", "3")}, 40, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LQCommentaryView block(QRectF(10, 140, 300, 30));
        block.chooseLoadingSuccessedView(pageReviewBlock(c.rows, c.splitrating));
        // Three cards at most, whatever the number of rows.
        const int cards = std::min(c.rows, 3);
        // The summary takes the first 50 points and the sub-rating grid follows it. With three
        // sub-ratings the cards therefore start at 50 + 80 = 130.
        const qreal cardsTop = 50 + c.gridHeight;
        // Each card is 110 points tall and the button adds 38. For example, four rows with three
        // sub-ratings give 130 + 330 + 38 = 498.
        EXPECT_EQ(View::frame(&block).height(), cardsTop + 110 * cards + (c.fullList ? 38 : 0));
        for (int i = 0; i < cards; ++i) {
            // Each card's cover button carries its index as its tag, and its parent is the card
            // whose top is checked.
            QWidget *cover = block.buttonWithTag(i);
            ASSERT_TRUE(cover) << i;
            EXPECT_EQ(View::frame(cover->parentWidget()).top(), cardsTop + 110 * i) << i;
        }
        // Tag 3 must be absent even with four or five rows, which proves the cards stop at three.
        EXPECT_EQ(block.buttonWithTag(3), nullptr);
        auto *all = qobject_cast<Button *>(block.buttonWithTag(LQCommentaryView::kAllReportsTag));
        EXPECT_EQ(all != nullptr, c.fullList);
        if (all) {
            // The count comes from `rowCount` ("27"), not from the number of rows delivered.
            EXPECT_EQ(all->title(), "查看全部27条口碑");
            // The button sits right under the three cards: 3 × 110 = 330 below the cards' top.
            EXPECT_EQ(View::frame(all).top(), cardsTop + 330);
        }
        // Every sub-rating has its box, and an odd count an empty one at the right.
        const int boxes = int(c.splitrating.size()) + int(c.splitrating.size() % 2);
        // One `splitName` label per sub-rating. The filler box of an odd count has no name label.
        EXPECT_EQ(block.findChildren<Label *>("splitName").size(), c.splitrating.size());
        QWidget *grid = named<QWidget>(&block, "splitGrid");
        ASSERT_TRUE(grid);
        EXPECT_EQ(View::frame(grid).height(), c.gridHeight);
        // Only direct children are counted, so the grid's boxes are counted without the labels and
        // bars inside them.
        EXPECT_EQ(grid->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), boxes);
    }
}

// A card's abstract takes three lines at most, the third ending in "…" when the abstract goes on.
TEST(ReviewBlockTest, ALongAbstractEndsItsThirdLineWithAnEllipsis) {
    // Long enough to need more than three lines in a card 300 points wide, while "好用" fits on one.
    const QString longAbstract = QStringLiteral(
        "用了两个多星期才来评价，先说结论：值得买。质地是很细腻的乳霜状，推开以后很快就吸收了，"
        "完全不会搓泥，第二天早上起来脸还是润润的，冬天两颊起皮的情况少了很多，会回购。");
    for (const QString &abstract : {QStringLiteral("好用"), longAbstract}) {
        SCOPED_TRACE(abstract.toStdString());
        LQCommentaryView block(QRectF(10, 140, 300, 30));
        block.chooseLoadingSuccessedView(pageReviewBlock(1, QJsonArray(), "0.956", abstract));
        Label *shown = nullptr;
        for (Label *label : block.findChildren<Label *>())
            if (label->text() == abstract) shown = label;
        ASSERT_TRUE(shown);
        // Both abstracts must get the same three-line, tail-truncating label, so the cut comes
        // from the label settings and not from a different code path.
        EXPECT_EQ(shown->numberOfLines(), 3);
        EXPECT_EQ(shown->lineBreakMode(), LineBreakMode::TailTruncation);
        const QRectF room(QPointF(), View::frame(shown).size());
        // The label's height is measured with no line limit (0) on an unbounded rect. The text is
        // cut only when that height exceeds the frame the label was given.
        const bool cut = shown->textRectForBounds(QRectF(0, 0, room.width(), 1e6), 0).height() > room.height();
        EXPECT_EQ(cut, abstract == longAbstract);
        // With the three-line limit the text must still fit inside the label's own frame.
        EXPECT_LE(shown->textRectForBounds(room, 3).height(), room.height());
    }
}

TEST(ReviewBlockTest, SummaryAndSubRatingTexts) {
    // The sub-ratings are given out of order and with edge scores (0.1, 0.5, 5), so both the name
    // trimming and the bar widths get checked.
    LQCommentaryView block(QRectF(10, 140, 300, 30));
    block.chooseLoadingSuccessedView(pageReviewBlock(
        2, QJsonArray{split("吸收速度", "0.1"), split("温和度", "0.5"), split("保湿度", "5")}));
    EXPECT_EQ(named<Label>(&block, "summaryRating")->text(), "4.6");
    // `rate_high` "0.956" is shown as a percentage with one decimal: 95.6%.
    EXPECT_EQ(named<Label>(&block, "summaryGoodRate")->text(), "好评率 95.6%");
    EXPECT_EQ(named<Label>(&block, "summaryReporters")->text(), "41");
    EXPECT_EQ(named<Label>(&block, "summaryComments")->text(), "57");
    EXPECT_NEAR(named<LQCommentStarView>(&block, "summaryStars")->litFraction(4), 0.6, 1.0 / 12);  // whole points

    QStringList names;
    for (Label *label : block.findChildren<Label *>("splitName")) names << label->text();
    // Names are cut to three characters ("吸收速度" becomes "吸收速"), and the server's order is kept.
    EXPECT_EQ(names, QStringList({"吸收速", "温和度", "保湿度"}));
    // A small score keeps a visible stub; a score of 5 fills the 60-point track.
    QList<qreal> bars;
    for (ImageView *bar : block.findChildren<ImageView *>("splitBar")) bars << View::frame(bar).width();
    ASSERT_EQ(bars.size(), 3);
    // The bar width is score / 5 × 60, with a floor of 5. So 0.1 gives 1.2 and is raised to 5, 0.5
    // gives 6, and 5 gives 60.
    EXPECT_EQ(bars[0], 5);
    EXPECT_NEAR(bars[1], 6, 0.001);
    EXPECT_NEAR(bars[2], 60, 0.001);
}

TEST(ReviewBlockTest, APageWithoutReportsSaysSo) {
    LQCommentaryView block(QRectF(10, 140, 300, 30));
    // No report rows but one sub-rating: the empty state must win over the summary and the grid.
    block.chooseLoadingSuccessedView(pageReviewBlock(0, QJsonArray{split("保湿度", "4")}));
    // The block collapses to the 30-point height it was built with.
    EXPECT_EQ(View::frame(&block).height(), 30);
    const auto buttons = block.findChildren<Button *>();
    // A single button carries the message. No cover or full-list button exists.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->title(), "暂无口碑信息");
    // No summary is built at all, so none of its named labels exist.
    EXPECT_EQ(named<Label>(&block, "summaryRating"), nullptr);
}

namespace {
class DetailReviewBlockTest : public DetailTest {};
}  // namespace

// The deal's own report pageReviewBlock from the review host: its summary, then the finger on the button
// to every report opens the list on its report tab.
TEST_F(DetailReviewBlockTest, TheSummaryComesFromTheReviewHostAndLeadsToEveryReport) {
    // Opens the deal "hd1001" screen through the `DetailTest` fixture. The screen asks the sandbox
    // for its review aggregate by product id.
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    // The deal's review request goes out with the product id from its detail data ("2901"), not
    // the deal id.
    const SandboxRequest asked = requestsTo("ajax/reports_aggregate.json").last();
    EXPECT_EQ(asked.field("product_id"), "2901");
    LQCommentaryView *block = screen->detailPage()->commentaryView();
    ASSERT_EQ(block->state(), LQCommentaryView::State::Loaded);
    EXPECT_EQ(named<Label>(block, "summaryGoodRate")->text(), "好评率 95.6%");
    // Row 3 grows with the block: the links above it and the block's own height.
    TableView *table = screen->detailPage()->m_tableView();
    // Row 3 of the detail table holds the block under 150 points of links, so its height must
    // follow the block's measured height.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 3}).height(),
              150 + View::frame(block).height());

    QWidget *all = block->buttonWithTag(LQCommentaryView::kAllReportsTag);
    ASSERT_TRUE(all);
    // Row 3 is brought up and the button scrolled into view before the tap, so the tap lands on a
    // visible, hit-testable widget.
    row(screen, 3);
    scrollToShow(screen, all);
    tap(all);
    // The list is pushed asynchronously, so the test waits until it is the top screen.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return ScreenRegistry::classNameOf(top()) == "LanQiCommentaryListViewController";
    }));
    auto *list = dynamic_cast<LanQiCommentaryListViewController *>(top());
    ASSERT_TRUE(list);
    // Tag 2 is the list's report tab, the same tag the list screen tests pass to open reports.
    EXPECT_EQ(list->tag(), 2);
    bool sent = false;
    // Analytics entries are space-separated, with the event name as the second word.
    for (const QString &entry : Analytics::current().recorded())
        sent = sent || entry.split(' ').value(1) == "deal_detail_commentaryList";
    EXPECT_TRUE(sent);
}

// Builds `LQCommentaryTitleView` from rating counts and checks the five distribution bars, listed
// from five stars down to one.
TEST(ReviewBlockTest, TheRatingDistributionBarsFollowTheCounts) {
    struct Case {
        const char *name;
        std::optional<QJsonObject> counts;
        QString rating, praise;
        QList<qreal> widths;  // five stars first
    };
    // With 41 ratings in all, the bars take count / 41 × 180, cut to whole points, with a floor of
    // 5. So 28 gives 122.9 → 122, 9 gives 39.5 → 39, 3 gives 13.2 → 13, and 1 and 0 are held at 5.
    // A single kind (7 of 7) fills the 180-point track.
    const Case cases[] = {
        {"counts", QJsonObject{{"rating_five_cnt", "28"}, {"rating_four_cnt", "9"}, {"rating_three_cnt", "3"},
                               {"rating_two_cnt", "1"}, {"rating_one_cnt", "0"}, {"rating_ratio", "4.6"},
                               {"rating_percent", "90"}},
         "4.6", "好评率90%", {122, 39, 13, 5, 5}},
        {"one kind only", QJsonObject{{"rating_five_cnt", "7"}, {"rating_ratio", "5"}, {"rating_percent", "100"}},
         "5", "好评率100%", {180, 5, 5, 5, 5}},
        // No rating at all: every bar keeps its minimum instead of dividing by nothing.
        {"no ratings", QJsonObject{{"rating_ratio", "0"}, {"rating_percent", "0"}}, "0", "好评率0%", {5, 5, 5, 5, 5}},
        {"no data", std::nullopt, "0", "好评率0%", {2, 2, 2, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh view, so no bar keeps a width from an earlier case.
        LQCommentaryTitleView view(QRectF(0, 0, 320, 100));
        view.addDataToView(c.counts ? std::optional<LQ_ReportDataRating>(LQ_ReportDataRating(*c.counts))
                                    : std::nullopt);
        EXPECT_EQ(view.ratingLabel()->text(), c.rating);
        EXPECT_EQ(view.praiseRateLabel()->text(), c.praise);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(View::frame(view.bar(i)).width(), c.widths[i]) << i;
            // Every bar starts at x = 130 whatever its width, so only the right end moves.
            EXPECT_EQ(View::frame(view.bar(i)).left(), 130) << i;
        }
    }
}

namespace {
// Records every index the cell reports, in order, so a single tap must leave exactly one entry.
struct ChosenSimilar : QObject, LQSimilarProductsRecommendedCellDelegate {
    void LQSimilarProductsRecommendedCellSelected(int index) override { chosen << index; }
    QList<int> chosen;
};
}  // namespace

TEST(ReviewBlockTest, TheSimilarProductsStripLaysOutFourToARowAndReportsATap) {
    LQSimilarProductsRecommendedCell cell;
    ChosenSimilar delegate;
    // The delegate is set before the layout, so taps on covers built later still reach it.
    cell.setDelegate(&delegate);
    View::setFrame(&cell, QRectF(0, 0, 320, 160));
    QList<QJsonObject> products;
    // Five products with empty image addresses: one more than fits in a row, so the second row
    // gets checked.
    for (int i = 0; i < 5; ++i) products << QJsonObject{{"img", QString()}};
    cell.addSimilarProductsRecommendedArray(products, "mall");
    // The second call must replace the first set of covers. Five covers, not ten, must remain.
    cell.addSimilarProductsRecommendedArray(products, "mall");  // drawn again from scratch
    QList<Button *> covers = cell.contentView()->findChildren<Button *>();
    ASSERT_EQ(covers.size(), 5);
    // Covers are 64 points square on a 76-point pitch from x = 14, so the fourth one (index 3)
    // starts at 14 + 228 = 242.
    EXPECT_EQ(View::frame(covers[3]), QRectF(14 + 76 * 3, 6, 64, 64));
    // The fifth cover wraps to the second row at y = 80: the first row's top of 6, plus 64, plus a
    // 10-point gap.
    EXPECT_EQ(View::frame(covers[4]), QRectF(14, 80, 64, 64));
    cell.show();
    TestSupport::processEvents();
    // A real press and release on the third cover, shown first so it can take the event. It must
    // report index 2.
    Finger(covers[2]).tap(covers[2]->rect().center());
    EXPECT_EQ(delegate.chosen, QList<int>{2});
}
