/*
 * Tests the pull-to-refresh header that sits above a table's content. A fixture drives it the way
 * a list screen would: it drags the table and forwards each scroll and each drag end to the
 * header. A fake owner answers whether a load is running and when data was last updated, and it
 * counts refresh triggers. The cases cover the flip past 80 points, the trigger on release, the
 * 75-point loading inset, the timed dots in the loading text, the figure that rises with the pull,
 * and where the last-updated text is kept.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "views/EGORefreshTableHeaderView.h"

namespace {

// Implements both the required delegate and the optional last-updated interface; each test sets
// its fields before driving the header and reads triggers back to count refresh requests.
class FakeOwner : public EGORefreshTableHeaderDelegate, public EGORefreshTableHeaderLastUpdated {
public:
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override { ++triggers; }
    bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return loading; }
    QDateTime egoRefreshTableHeaderDataSourceLastUpdated(EGORefreshTableHeaderView *) override { return updated; }
    int triggers = 0;
    bool loading = false;
    QDateTime updated;
};

// A table with the header above its content, as the list screens make it.
struct RefreshFixture : ::testing::Test {
    // Builds a fresh 320x400 table with a header of the same size at y = -400, so the header's
    // bottom edge meets the top of the content and shows only when the table is pulled down; tests
    // that loop call it again to start from a new table.
    void SetUp() override {
        table = std::make_unique<TableView>();
        table->resize(320, 400);
        header = new EGORefreshTableHeaderView(QRectF(0, -400, 320, 400));
        header->setDelegate(&owner);
        table->addSubview(header, QRectF(0, -400, 320, 400));
        // Reads the owner's last-updated answer once, so the labels start from the fake owner's
        // state.
        header->refreshLastUpdatedDate();
    }
    // A finger pulls the list to offset y and, when asked, lets go there.
    void pull(qreal y) {
        // Starts a drag only once, so successive pulls in one test stay within a single drag, as a
        // finger moving back up would.
        if (!table->isDragging()) table->beginDragging();
        table->dragToOffset(QPointF(0, y));
        // The table does not notify the header by itself; each move is forwarded here, as a list
        // screen does.
        header->egoRefreshScrollViewDidScroll(table.get());
    }
    void release() {
        // The header is told of the release while the table still counts as dragging.
        header->egoRefreshScrollViewDidEndDragging(table.get());
        table->endDragging();
    }
    QString status() const { return header->statusLabel()->text(); }

    FakeOwner owner;
    std::unique_ptr<TableView> table;
    EGORefreshTableHeaderView *header = nullptr;
};

TEST_F(RefreshFixture, PullPastEightyFlipsAndBackAboveRestores) {
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    EXPECT_EQ(status(), "下拉可以刷新");
    pull(-80);  // exactly 80 is not past the threshold while dragging
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    pull(-81);
    EXPECT_EQ(header->state(), EGOOPullRefreshPulling);
    EXPECT_EQ(status(), "松开可以加载");
    EXPECT_TRUE(header->isDoingFirstAnimation());
    // Moving back above the threshold within the same drag returns the header to the normal state
    // and text.
    pull(-40);
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    EXPECT_EQ(status(), "下拉可以刷新");
}

TEST_F(RefreshFixture, ReleaseAtThresholdStartsLoadingAndHoldsTableOpen) {
    struct Case {
        qreal releaseAt;
        bool triggers;
    };
    // On release -79 falls short and does nothing, while exactly -80 already triggers, unlike the
    // strict check used during the drag; the open inset stops at 75 even for a deeper pull.
    for (const Case &c : {Case{-79, false}, Case{-80, true}, Case{-120, true}}) {
        SetUp();
        pull(c.releaseAt);
        release();
        SCOPED_TRACE(c.releaseAt);
        EXPECT_EQ(owner.triggers, c.triggers ? 1 : 0);
        EXPECT_EQ(header->state(), c.triggers ? EGOOPullRefreshLoading : EGOOPullRefreshNormal);
        EXPECT_EQ(table->contentInset().top(), c.triggers ? 75 : 0);
        // The owner outlives each repeated SetUp, so its trigger count is cleared by hand before
        // the next case.
        owner.triggers = 0;
    }
}

TEST_F(RefreshFixture, RunningLoadBlocksFlipAndTrigger) {
    // With a load already running, the header neither flips at -100 nor asks for another refresh
    // on release.
    owner.loading = true;
    pull(-100);
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    release();
    EXPECT_EQ(owner.triggers, 0);
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
}

TEST_F(RefreshFixture, LoadingInsetFollowsThePullUpToSeventyFive) {
    pull(-90);
    release();
    ASSERT_EQ(header->state(), EGOOPullRefreshLoading);
    // While loading, the top inset follows the pull as -offset clamped to 0..75: -120 gives 75,
    // -30 gives 30, and 10 (scrolled up into the content) gives 0.
    for (auto [offset, inset] : {std::pair{-120.0, 75.0}, {-30.0, 30.0}, {10.0, 0.0}}) {
        table->setContentOffset(QPointF(0, offset));
        header->egoRefreshScrollViewDidScroll(table.get());
        EXPECT_EQ(table->contentInset().top(), inset) << offset;
    }
    // Scrolling during the load adds no further triggers.
    EXPECT_EQ(owner.triggers, 1);
}

TEST_F(RefreshFixture, LoadingDotsCycleEveryThreeTenthsAndStopWhenDone) {
    // Switched on before the load starts, so the dot timer runs on the virtual clock and advances
    // only with clock.advance.
    VirtualClock &clock = TestSupport::useVirtualClock();
    pull(-90);
    release();
    EXPECT_EQ(status(), "美丽绽放中，正在加载...");
    EXPECT_TRUE(header->isAutoUpdateLabelTimerRunning());
    QStringList seen;
    // The text starts with three dots, and each 0.3-second tick moves to the next count in the
    // cycle 0, 1, 2, 3 and back to 0.
    for (int i = 0; i < 5; ++i) {
        clock.advance(0.3);
        seen << status();
    }
    EXPECT_EQ(seen, QStringList({"美丽绽放中，正在加载", "美丽绽放中，正在加载.", "美丽绽放中，正在加载..",
                                 "美丽绽放中，正在加载...", "美丽绽放中，正在加载"}));
    EXPECT_TRUE(header->activityView()->isAnimating());
    EXPECT_TRUE(header->arrowImage()->isHidden());

    // Finishing the load resets state, text and inset at once and stops the timer; the later clock
    // advance shows that no tick still changes the text.
    header->egoRefreshScrollViewDataSourceDidFinishedLoading(table.get());
    EXPECT_EQ(header->state(), EGOOPullRefreshNormal);
    EXPECT_EQ(status(), "下拉可以刷新");
    EXPECT_FALSE(header->isAutoUpdateLabelTimerRunning());
    EXPECT_EQ(table->contentInset(), QMarginsF());
    clock.advance(1.0);
    EXPECT_EQ(status(), "下拉可以刷新");
    EXPECT_FALSE(header->arrowImage()->isHidden());
}

TEST_F(RefreshFixture, FigureRisesWithThePull) {
    struct Case {
        qreal offset;
        qreal y;
    };
    // h = 400: fully out at h - 65, 10 points out at rest.
    for (const Case &c : {Case{-100, 335}, Case{-40, 362.5}, Case{0, 390}, Case{20, 390}}) {
        // The expected values fit a rise of 55 points over the first 80 points of pull: -40 is
        // half of that, so 390 - 27.5 = 362.5; -100 stays at 335, and a positive offset stays at
        // rest.
        pull(c.offset);
        // Frames are whole points.
        EXPECT_NEAR(View::frame(header->animationGirlImageView()).y(), c.y, 0.5) << c.offset;
    }
}

TEST_F(RefreshFixture, LastUpdatedTextIsStoredButNeverShown) {
    // The owner's answer becomes a labelled text in yyyy-MM-dd HH:mm form, which is stored under a
    // defaults key while the label that holds it stays hidden.
    owner.updated = QDateTime(QDate(2013, 5, 6), QTime(14, 7));
    header->refreshLastUpdatedDate();
    EXPECT_EQ(header->lastUpdatedLabel()->text(), "最后更新日期: 2013-05-06 14:07");
    EXPECT_EQ(UserDefaults::standard().string("EGORefreshTableView_LastRefresh"), "最后更新日期: 2013-05-06 14:07");
    EXPECT_TRUE(header->lastUpdatedLabel()->isHidden());
}

// Uses only the required delegate methods; without the last-updated interface the label is emptied
// and nothing is written under the defaults key.
TEST(RefreshHeader, WithoutLastUpdatedAnswerTheLabelIsCleared) {
    struct OnlyRequired : EGORefreshTableHeaderDelegate {
        void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView *) override {}
        bool egoRefreshTableHeaderDataSourceIsLoading(EGORefreshTableHeaderView *) override { return false; }
    } owner;
    EGORefreshTableHeaderView header(QRectF(0, -300, 320, 300));
    header.setDelegate(&owner);
    header.refreshLastUpdatedDate();
    EXPECT_TRUE(header.lastUpdatedLabel()->text().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("EGORefreshTableView_LastRefresh"));
}

}  // namespace
