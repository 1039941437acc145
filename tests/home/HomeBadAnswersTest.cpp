#include <gtest/gtest.h>

#include "HomeListsTestSupport.h"
#include "api/LQURLCache.h"
#include "api/requests/deal/DealRequests.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "shell/Go2PageUtility.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;

const QString kHomeDealsPath = QStringLiteral("deal/home_deals_v2.json");
const QString kPeriodSalePath = QStringLiteral("activity/deal.json");

QString refusalWords() { return LanqiRequestError::storedText(LanqiRequestError::NotJSONObject); }

// Answers of the home list and of a period sale with a number the list shows that the answer
// cannot mean: each ends in the shared message, draws nothing and is not kept.
class HomeBadAnswersTest : public HomeListsTest {
protected:
    LanqiHomeDealsAction *homeRequest() const { return home()->findChild<LanqiHomeDealsAction *>(); }
    // What the response cache keeps of the home list, once its pending store has run.
    QByteArray kept() const {
        TestSupport::processEvents();
        const auto stored = LQURLCache::sharedURLCache()->cachedResponseForRequest(homeRequest()->request());
        return stored ? stored->data : QByteArray();
    }
    // The home list asks again and gets reply; true once it has settled.
    bool reloadWith(const ScriptedReply &reply) {
        m_server.script(kHomeDealsPath, reply);
        const int asked = int(requestsTo(kHomeDealsPath).size());
        home()->doRefreshAndShowBottomAd();
        return TestSupport::waitUntil(
            [&] { return int(requestsTo(kHomeDealsPath).size()) > asked && !home()->isRequestingHome(); });
    }
    static QList<QPair<QString, QByteArray>> rowAnswers(const QString &path, const QString &rows) {
        QList<QPair<QString, QByteArray>> answers;
        answers += BadAnswers::impossibleAnswers(path, rows + "/0/discounted_price", NumberKind::Amount);
        answers += BadAnswers::impossibleAnswers(path, rows + "/1/original_price", NumberKind::Amount);
        answers += BadAnswers::impossibleAnswers(path, rows + "/0/discount", NumberKind::Discount, true);
        answers += BadAnswers::impossibleAnswers(path, rows + "/2/buyer_number", NumberKind::Count, true);
        return answers;
    }
    // A row the shop leaves without a discount or a count of buyers: still a row to list.
    static QList<QPair<QString, QByteArray>> blankRowAnswers(const QString &path, const QString &rows) {
        return BadAnswers::blankAnswers(path, rows + "/0/discount") +
               BadAnswers::blankAnswers(path, rows + "/2/buyer_number");
    }
};

}  // namespace

TEST_F(HomeBadAnswersTest, ImpossibleNumbersOfTheHomeListEndInWordsAndAreNeitherDrawnKeptNorCounted) {
    // The badge counts the cart a good answer gave, and the cache keeps that answer.
    const QByteArray good = BadAnswers::with(kHomeDealsPath, "data/cart_total_quantity", "2");
    ASSERT_TRUE(reloadWith(ScriptedReply{200, good}));
    ASSERT_EQ(home()->m_homeDealArray().size(), 12);
    ASSERT_EQ(badge(), 2);
    ASSERT_EQ(kept(), good);

    auto answers = rowAnswers(kHomeDealsPath, "data/rows");
    answers += BadAnswers::impossibleAnswers(kHomeDealsPath, "data/cart_total_quantity", NumberKind::Count, true);
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(reloadWith(ScriptedReply{200, body}));
        EXPECT_EQ(BadAnswers::takeAlert(), refusalWords());
        EXPECT_TRUE(home()->m_homeDealArray().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        EXPECT_EQ(badge(), 2);
        EXPECT_EQ(kept(), good);
    }
}

// A row without a discount or a count of buyers, or a cart count left out, is still the home
// list: all of it drawn, and the badge as the last count left it.
TEST_F(HomeBadAnswersTest, BlankDiscountsBuyersAndCartCountsAreTakenAndLeaveTheBadge) {
    // Rows without a discount or buyers: the fixture's cart count of 5 is counted. A cart count
    // left out leaves the badge as the last count set it.
    QList<std::tuple<QString, QByteArray, int>> answers;
    for (const auto &[what, body] : blankRowAnswers(kHomeDealsPath, "data/rows")) answers.append({what, body, 5});
    for (const auto &[what, body] : BadAnswers::blankAnswers(kHomeDealsPath, "data/cart_total_quantity"))
        answers.append({what, body, 2});
    for (const auto &[what, body, badgeAfter] : answers) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(reloadWith(ScriptedReply{200, BadAnswers::with(kHomeDealsPath, "data/cart_total_quantity", "2")}));
        ASSERT_EQ(badge(), 2);
        ASSERT_TRUE(reloadWith(ScriptedReply{200, body}));
        EXPECT_EQ(home()->m_homeDealArray().size(), 12);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(badge(), badgeAfter);
        EXPECT_EQ(kept(), body);
    }
}

// An answer an earlier run kept before it was judged: offline, the home list falls back to it,
// refuses it and lets it go.
TEST_F(HomeBadAnswersTest, AnImpossibleAnswerKeptEarlierIsRefusedAndDropped) {
    ASSERT_FALSE(kept().isEmpty());
    LQURLCache *cache = LQURLCache::sharedURLCache();
    auto stored = cache->cachedResponseForRequest(homeRequest()->request());
    ASSERT_TRUE(stored);
    stored->data = BadAnswers::with(kHomeDealsPath, "data/rows/0/discount", "-12.5");
    cache->storeCachedResponse(*stored, homeRequest()->request());

    ASSERT_TRUE(reloadWith(ScriptedReply{500, "{}"}));
    EXPECT_EQ(BadAnswers::takeAlert(), refusalWords());
    EXPECT_TRUE(home()->m_homeDealArray().isEmpty());
    EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
    EXPECT_TRUE(kept().isEmpty());
}

TEST_F(HomeBadAnswersTest, ImpossibleNumbersOfAPeriodSaleEndInWordsAndDrawNoRow) {
    for (const auto &[what, body] : rowAnswers(kPeriodSalePath, "data/deals")) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(kPeriodSalePath, ScriptedReply{200, body});
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(BadAnswers::takeAlert(), refusalWords());
        ASSERT_TRUE(waitIdle(screen));
        EXPECT_EQ(screen->rowCount(), 0);
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // The same event answered well lists its deals.
    Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
    auto *screen = pushed<LanQiPeriodSaleViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->rowCount() == 5; }));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// A period sale whose row leaves out its discount or buyers lists all its deals.
TEST_F(HomeBadAnswersTest, APeriodSaleWithABlankDiscountOrBuyerCountListsItsDeals) {
    for (const auto &[what, body] : blankRowAnswers(kPeriodSalePath, "data/deals")) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(kPeriodSalePath, ScriptedReply{200, body});
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(TestSupport::waitUntil([screen] { return screen->rowCount() == 5; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
