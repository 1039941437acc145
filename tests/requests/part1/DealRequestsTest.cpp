// The deal requests' own rules: the deal filters of the filter store, the stored-answer
// fallback of today's deals, the flash-sale detail that is never answered from the store,
// the review host and the reports that call back whatever the answer.
#include "ShopRequestTest.h"

#include "models/LQ_HomePageData.h"

namespace ShopTest {
namespace {

class DealRequestsTest : public ShopRequestTest {
protected:
    // The page size passed here is 20 and the first-open argument is left out. The home-deals test
    // shows the fields that result.
    void loadHomeDeals(Screen &screen) {
        LanqiHomeDealsAction action(&screen);
        ASSERT_TRUE(run(action, [](auto &a) { a.requestHomeDealActionWithPage(1, 20, QVariant(), std::nullopt); }));
    }
    // The filter store is the shared singleton, so its state lasts across the loads within one
    // test.
    static FilterDataManager &store() { return FilterDataManager::sharedFilterDataManager(); }
};

TEST_F(DealRequestsTest, HomeDealsWithoutFirstOpenSendsPageAndRowsOnly) {
    Screen screen;
    loadHomeDeals(screen);
    // Even with 20 rows asked for, rows_per_page goes out as "1000", and no first-open field is
    // sent.
    EXPECT_EQ(lastRequest().fields, (Fields{{"page", "1"}, {"rows_per_page", "1000"}}));
    // A good answer calls back twice after stopLoading: first with the categories, then with the
    // deals.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "successWithHomecCategoriesData", "successWithHomeDeal"}));
    EXPECT_EQ(LQ_HomePageData(screen.lastModel()).rows().size(), 12);
}

TEST_F(DealRequestsTest, OnlyAGoodAnswerReplacesTheDealFilters) {
    Screen screen;
    loadHomeDeals(screen);
    const QJsonValue good = store().dealsFilterData();
    ASSERT_TRUE(good.isObject());
    EXPECT_TRUE(store().getDealsFilterBrands().isArray());

    // A refused answer and a damaged one keep the last good filters.
    const QJsonObject other{{"filter_data", QJsonObject{{"brands", QJsonArray{}}}}};
    // The two scripted bodies are served in turn: a refusal that does carry filter data, then a
    // body that cannot be parsed. Each one must leave the stored filters unchanged.
    script("deal/home_deals_v2.json", envelope("0", "忙", other));
    script("deal/home_deals_v2.json", "{broken");
    for (int i = 0; i < 2; ++i) {
        Screen refused;
        loadHomeDeals(refused);
        EXPECT_EQ(refused.count("successWithHomeDeal"), 0);
        EXPECT_EQ(refused.count("onRequestError"), 1);
        EXPECT_EQ(store().dealsFilterData(), good);
    }

    // A good answer without filters clears them.
    script("deal/home_deals_v2.json", envelope("1", "", QJsonObject{{"rows", QJsonArray{}}}));
    Screen empty;
    loadHomeDeals(empty);
    EXPECT_TRUE(store().dealsFilterData().isUndefined());
    EXPECT_TRUE(store().getDealsFilterCategories().isUndefined());
    EXPECT_EQ(empty.count("successWithHomeDeal"), 1);
}

TEST_F(DealRequestsTest, HomeDealsFallBackToTheStoredAnswerWhenTheServerFails) {
    Screen first;
    loadHomeDeals(first);
    // The first answer must be on disk before the server starts failing, or the fallback would
    // have nothing to read.
    LQURLCache::sharedURLCache()->waitForPendingWrites();

    script("deal/home_deals_v2.json", "down", 500);
    Screen screen;
    loadHomeDeals(screen);
    // A 500 answer is served from the stored copy with the same callbacks as a live one, and the
    // row count is the same 12.
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "successWithHomecCategoriesData", "successWithHomeDeal"}));
    EXPECT_EQ(at(screen.lastModel(), "rowCount"), "12");
}

// With the server stopped and nothing stored, exactly one error arrives, with code 20001, and no
// deals callback.
TEST_F(DealRequestsTest, HomeDealsWithoutAStoredAnswerReportTheFailure) {
    server.stop();
    Screen screen;
    loadHomeDeals(screen);
    ASSERT_EQ(screen.errors.size(), 1);
    EXPECT_EQ(screen.errors[0].code, 20001);
    EXPECT_EQ(screen.count("successWithHomeDeal"), 0);
}

TEST_F(DealRequestsTest, FlashSaleDetailIsNeverKeptInTheStore) {
    struct Case {
        QString hashID;
        QByteArray scripted;  // empty: the sandbox's own answer
        bool kept;
        int callbacks;
    };
    // A row with an empty script uses the sandbox's own answer. The refused row expects no success
    // callback and, like the others, nothing stored.
    const QList<Case> cases{
        // The detail is always loaded afresh (no cache flag), so no answer of it is stored.
        {"hd1001", {}, false, 1},
        {"hd1004", {}, false, 1},  // category "second_kill"
        {"hd1003", envelope("0", "", QJsonObject{{"category", "second_kill"}}), false, 0},
    };
    for (const Case &c : cases) {
        if (!c.scripted.isEmpty()) script("deal/detail.json", c.scripted);
        Screen screen;
        LanQiDealDetailAction action(&screen);
        ASSERT_TRUE(run(action, [&](auto &a) { a.startDealDetailActionWithHashID(c.hashID); }));
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        // The writes are awaited first, so a late store would be seen here.
        EXPECT_EQ(LQURLCache::sharedURLCache()->cachedResponseForRequest(action.request()).has_value(), c.kept)
            << c.hashID.toStdString();
        EXPECT_EQ(screen.count("onLanQiDealDetailActionSuccessWithData"), c.callbacks);
    }
}

TEST_F(DealRequestsTest, CancelledDetailCallsNobody) {
    Screen screen;
    LanQiDealDetailAction action(&screen);
    action.startDealDetailActionWithHashID(QString("hd1001"));
    // Cancelling clears the delegate, so the screen that made the request gets no call, not even
    // stopLoading.
    action.cancelRequest();
    EXPECT_EQ(action.delegate(), nullptr);
    // Another detail of the same path still completes, and the cancelled one stays silent.
    Screen other;
    LanQiDealDetailAction next(&other);
    ASSERT_TRUE(run(next, [](auto &a) { a.startDealDetailActionWithHashID(QString("hd1002")); }));
    EXPECT_EQ(other.lastCall(), "onLanQiDealDetailActionSuccessWithData");
    EXPECT_TRUE(screen.calls.isEmpty());
}

TEST_F(DealRequestsTest, UnknownDealIsRefusedBySandbox) {
    Screen screen;
    LanQiDealDetailAction action(&screen);
    // A hash id that the sandbox does not know, here a relative path, is refused with its error
    // message.
    ASSERT_TRUE(run(action, [](auto &a) { a.startDealDetailActionWithHashID(QString("../secret")); }));
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onRequestError"}));
    EXPECT_EQ(screen.errors[0].description, "抱歉，没有找到该商品");
}

TEST_F(DealRequestsTest, ReportFieldsEndAtTheFirstMissingArgument) {
    Screen screen;
    LanqiReportAction action(&screen);
    // The missing second argument ends the fields, so the values after it are not sent.
    ASSERT_TRUE(run(action, [](auto &a) { a.startReportsActionWithID(QString("2001"), std::nullopt, QString("10"), QString("0")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"product_id", "2001"}}));

    LanqiReportDetailAction detail(&screen);
    ASSERT_TRUE(run(detail, [](auto &a) { a.startReportDetailActionWithID(std::nullopt); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
}

TEST_F(DealRequestsTest, ReportsCallBackWithAnEmptyModelForADamagedBody) {
    // The HTML body cannot be parsed as the answer. The report still calls back with success and
    // an empty object model.
    script("ajax/reports_aggregate.json", "<html>busy</html>");
    Screen screen;
    LanqiReportAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startReportsActionWithID(QString("2001"), QString("1"), QString("10"), QString("0")); }));
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "onReportActionSuccess"}));
    EXPECT_TRUE(screen.lastModel().toObject().isEmpty());
}

TEST_F(DealRequestsTest, ReviewHostComesFromTheSettingsAndRefusesPlainHttpAway) {
    struct Case {
        QString setting;
        QString origin;
    };
    // An empty setting gives the built-in default origin, and a bare host gets https. A remote
    // http address is raised to https and loses its path, and an explicit port is kept. Loopback
    // addresses and localhost keep plain http.
    const QList<Case> cases{
        {"", "https://review.lanqi.com"},
        {"reviews.example.com", "https://reviews.example.com"},
        {"http://reviews.example.com/any/path", "https://reviews.example.com"},
        {"https://reviews.example.com:8443", "https://reviews.example.com:8443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost", "http://localhost"},
    };
    for (const Case &c : cases) {
        Settings::current().setOverride(Settings::ReviewHost, c.setting);
        EXPECT_EQ(LQReviewHostOrigin(), c.origin) << c.setting.toStdString();
    }

    // The reports go to the review host, not to the API base.
    Settings::current().setOverride(Settings::ReviewHost, server.origin());
    Screen screen;
    LanqiReportDetailAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startReportDetailActionWithID(QString("8801")); }));
    EXPECT_EQ(lastRequest().path, "ajax/report_info.json");
    EXPECT_EQ(at(screen.lastModel(), "report_id"), "8801");
}

TEST_F(DealRequestsTest, FrontCoverTakesTheWholeUrlAndReportsNoFailure) {
    // Two answers are scripted in turn: a good one with an image, then a 500.
    script("deal/front_cover.json", envelope("1", "", QJsonObject{{"image", "cover.png"}}));
    script("deal/front_cover.json", "down", 500);
    Screen screen;
    LanqiFrontCoverAction action(&screen);
    // The full URL is passed in, not a path under the API base.
    ASSERT_TRUE(run(action, [&](auto &a) { a.startRequestFrontAction(server.baseUrl() + "deal/front_cover.json"); }));
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "successWithFrontCover"}));
    EXPECT_EQ(at(screen.lastModel(), "image"), "cover.png");

    // The failed second run only stops loading: there is no error callback and no error is
    // recorded.
    ASSERT_TRUE(run(action, [&](auto &a) { a.startRequestFrontAction(server.baseUrl() + "deal/front_cover.json"); }));
    EXPECT_EQ(screen.calls.last(), "stopLoading");
    EXPECT_TRUE(screen.errors.isEmpty());
}

}  // namespace
}  // namespace ShopTest
