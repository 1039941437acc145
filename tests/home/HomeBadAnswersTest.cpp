#include <gtest/gtest.h>

#include "HomeListsTestSupport.h"
#include "api/LQURLCache.h"
#include "api/requests/deal/DealRequests.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "shell/CurHashidIndex.h"
#include "shell/Go2PageUtility.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;

const QString kHomeDealsPath = QStringLiteral("deal/home_deals_v2.json");
const QString kPeriodSalePath = QStringLiteral("activity/deal.json");

QString refusalWords() { return LanqiRequestError::storedText(LanqiRequestError::NotJSONObject); }

// Answers of the home list and of a period sale with a row the list cannot draw: the row is left
// out and the others shown. A number of the list as a whole that the answer cannot mean ends in
// the shared message, draws nothing and is not kept.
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
    // Answers whose row at index cannot be drawn: its sale price left out or one no answer can
    // mean, or its struck-through price or buyers no answer can mean.
    static QList<QPair<QString, QByteArray>> undrawableRowAnswers(const QString &path, const QString &rows, int index) {
        const QString row = rows + "/" + QString::number(index);
        QList<QPair<QString, QByteArray>> answers = BadAnswers::blankAnswers(path, row + "/discounted_price");
        answers += BadAnswers::impossibleAnswers(path, row + "/discounted_price", NumberKind::Amount);
        answers += BadAnswers::impossibleAnswers(path, row + "/original_price", NumberKind::Amount, true);
        answers += BadAnswers::impossibleAnswers(path, row + "/buyer_number", NumberKind::Count, true);
        return answers;
    }
    // A row the shop leaves without a discount, a count of buyers or a struck-through price, or
    // with a discount no answer can mean ("12", beyond the scale of ten): still a row to list.
    static QList<QPair<QString, QByteArray>> blankRowAnswers(const QString &path, const QString &rows, int lastRow) {
        return BadAnswers::blankAnswers(path, rows + "/0/discount") +
               BadAnswers::impossibleAnswers(path, rows + "/0/discount", NumberKind::Discount, true) +
               QList<QPair<QString, QByteArray>>{{"discount 12", BadAnswers::with(path, rows + "/0/discount", "12")}} +
               BadAnswers::blankAnswers(path, rows + "/2/buyer_number") +
               BadAnswers::blankAnswers(path, rows + "/" + QString::number(lastRow) + "/original_price");
    }
    static QStringList idsOf(const QList<LQ_HomeDealItemData> &deals) {
        QStringList ids;
        for (const LQ_HomeDealItemData &deal : deals) ids << deal.hash_id();
        return ids;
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

    auto answers = BadAnswers::impossibleAnswers(kHomeDealsPath, "data/cart_total_quantity", NumberKind::Count, true);
    answers += {{"rows abc", BadAnswers::with(kHomeDealsPath, "data/rows", "abc")}};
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

// A row the list cannot draw (row 9 of 12 without a usable sale price, or with a struck-through
// price or buyers no answer can mean) is left out: the other eleven are shown in their order, the
// answer counts the cart and is kept, and no word of the left-out row is drawn.
TEST_F(HomeBadAnswersTest, ARowThatCannotBeDrawnIsLeftOutAndTheOtherElevenAreShown) {
    const QJsonArray rows = QJsonValue(BadAnswers::fixture(kHomeDealsPath))["data"]["rows"].toArray();
    ASSERT_EQ(rows.size(), 12);
    const QString leftOut = rows.at(8).toObject().value("hash_id").toString();
    for (const auto &[what, body] : undrawableRowAnswers(kHomeDealsPath, "data/rows", 8)) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(reloadWith(ScriptedReply{200, BadAnswers::with(kHomeDealsPath, "data/cart_total_quantity", "2")}));
        ASSERT_EQ(home()->m_homeDealArray().size(), 12);
        ASSERT_TRUE(reloadWith(ScriptedReply{200, body}));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(home()->m_homeDealArray().size(), 11);
        EXPECT_FALSE(idsOf(home()->m_homeDealArray()).contains(leftOut));
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        EXPECT_EQ(badge(), 5);
        EXPECT_EQ(kept(), body);
    }
}

// With a row left out, a tap opens the deal of the row it lands on, and the index the detail
// pages from is the shown row's.
TEST_F(HomeBadAnswersTest, WithARowLeftOutATapOpensTheShownRowsDeal) {
    ASSERT_TRUE(reloadWith(ScriptedReply{200, BadAnswers::with(kHomeDealsPath, "data/rows/8/discounted_price", "")}));
    const QStringList shown = idsOf(home()->m_homeDealArray());
    ASSERT_EQ(shown.size(), 11);
    const QString after = QJsonValue(BadAnswers::fixture(kHomeDealsPath))["data"]["rows"][9]["hash_id"].toString();
    const int index = int(shown.indexOf(after));
    ASSERT_GE(index, 0);
    home()->m_tableView()->tapRowAtIndexPath(IndexPath{0, home()->m_barAdsNumber() + index});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
    EXPECT_EQ(placeholderOnTop("LanQiProductDetailViewController")->values().value("hashId").toString(), after);
    EXPECT_EQ(CurHashidIndex::getCurHashidIndex(), index);
}

// A row without a discount, a count of buyers or a struck-through price, or with a discount no
// answer can mean, or a cart count left out, is still the home list: all of it drawn, no word
// about what is not there, and the badge as the last count left it.
TEST_F(HomeBadAnswersTest, BlankDiscountsBuyersAndCartCountsAreTakenAndLeaveTheBadge) {
    // Rows without a discount or buyers: the fixture's cart count of 5 is counted. A cart count
    // left out leaves the badge as the last count set it.
    QList<std::tuple<QString, QByteArray, int>> answers;
    for (const auto &[what, body] : blankRowAnswers(kHomeDealsPath, "data/rows", 8)) answers.append({what, body, 5});
    for (const auto &[what, body] : BadAnswers::blankAnswers(kHomeDealsPath, "data/cart_total_quantity"))
        answers.append({what, body, 2});
    for (const auto &[what, body, badgeAfter] : answers) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(reloadWith(ScriptedReply{200, BadAnswers::with(kHomeDealsPath, "data/cart_total_quantity", "2")}));
        ASSERT_EQ(badge(), 2);
        ASSERT_TRUE(reloadWith(ScriptedReply{200, body}));
        EXPECT_EQ(home()->m_homeDealArray().size(), 12);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        EXPECT_FALSE(BadAnswers::visibleTexts(m_window.get()).join(u'|').contains(QStringLiteral("12折")));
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
    stored->data = BadAnswers::with(kHomeDealsPath, "data/cart_total_quantity", "-12.5");
    cache->storeCachedResponse(*stored, homeRequest()->request());

    ASSERT_TRUE(reloadWith(ScriptedReply{500, "{}"}));
    EXPECT_EQ(BadAnswers::takeAlert(), refusalWords());
    EXPECT_TRUE(home()->m_homeDealArray().isEmpty());
    EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
    EXPECT_TRUE(kept().isEmpty());
}

// A period sale whose deal cannot be drawn lists the others; deals that are no list end in
// words and draw no row.
TEST_F(HomeBadAnswersTest, APeriodSaleLeavesOutTheDealItCannotDrawAndListsTheOthers) {
    const QJsonArray deals = QJsonValue(BadAnswers::fixture(kPeriodSalePath))["data"]["deals"].toArray();
    ASSERT_GE(deals.size(), 5);
    const qsizetype shown = deals.size() - 1;
    const QString leftOut = deals.at(3).toObject().value("hash_id").toString();
    const QString after = deals.at(4).toObject().value("hash_id").toString();
    for (const auto &[what, body] : undrawableRowAnswers(kPeriodSalePath, "data/deals", 3)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(kPeriodSalePath, ScriptedReply{200, body});
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([screen, shown] { return screen->rowCount() == shown; }));
        ASSERT_TRUE(waitIdle(screen));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        // The fourth row is the deal that followed the one left out, and a tap opens it.
        screen->m_tableView()->tapRowAtIndexPath(IndexPath{0, 3});
        ASSERT_TRUE(TestSupport::waitUntil([this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
        const QString opened = placeholderOnTop("LanQiProductDetailViewController")->values().value("hashId").toString();
        EXPECT_EQ(opened, after);
        EXPECT_NE(opened, leftOut);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(HomeBadAnswersTest, APeriodSaleWhoseDealsAreNoListEndsInWordsAndDrawsNoRow) {
    m_server.script(kPeriodSalePath, ScriptedReply{200, BadAnswers::with(kPeriodSalePath, "data/deals", "abc")});
    {
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(BadAnswers::takeAlert(), refusalWords());
        ASSERT_TRUE(waitIdle(screen));
        EXPECT_EQ(screen->rowCount(), 0);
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

// A period sale whose row leaves out its discount, buyers or struck-through price, or gives a
// discount no answer can mean, lists all its deals.
TEST_F(HomeBadAnswersTest, APeriodSaleWithABlankDiscountOrBuyerCountListsItsDeals) {
    for (const auto &[what, body] : blankRowAnswers(kPeriodSalePath, "data/deals", 6)) {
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
