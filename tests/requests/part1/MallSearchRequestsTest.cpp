// The mall and search requests' own rules: the price labels of the mall list, fields left out
// when empty, the vocabularies in the filter store, the hot keywords in the user defaults and
// the suggestion request's own callbacks.
#include "ShopRequestTest.h"

#include "models/LQ_MallCategoryListData.h"

namespace ShopTest {
namespace {

// A named none for the optional text parameters, so the long argument lists read as "unset".
const std::optional<QString> noneMallSearchRequests = std::nullopt;

// One price-label case: its name becomes the test suffix, label is the last argument passed, and
// fields is the exact request field set expected.
struct PriceCase {
    const char *name;
    std::optional<QString> label;
    Fields fields;
};

class PriceLabelTest : public ShopRequestTest, public ::testing::WithParamInterface<PriceCase> {};

// Only the final argument, the price label, is given. The "all" label, empty, none and "50-100"
// send no price fields, so labels are looked up in a fixed set rather than split on the hyphen.
// The open-ended top label sends min_price alone.
TEST_P(PriceLabelTest, SendsTheBoundsOfItsLabel) {
    Screen screen;
    RizidUrivProductListAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) {
        a.startMallProductListActionWithSearchKeyPrice(noneMallSearchRequests, noneMallSearchRequests, noneMallSearchRequests, noneMallSearchRequests, noneMallSearchRequests, noneMallSearchRequests, noneMallSearchRequests, GetParam().label);
    }));
    // The fields are compared as a whole, so any extra field, such as a page number, fails the
    // case.
    EXPECT_EQ(lastRequest().fields, GetParam().fields);
    EXPECT_EQ(screen.lastCall(), "onMallProductListActionSuccessWithData");
}

// The name lambda makes each instance read as, for example,
// Labels/PriceLabelTest.SendsTheBoundsOfItsLabel/lowest.
INSTANTIATE_TEST_SUITE_P(
    Labels, PriceLabelTest,
    ::testing::Values(PriceCase{"all", QString("全部"), {}}, PriceCase{"empty", QString(""), {}},
                      PriceCase{"none", std::nullopt, {}}, PriceCase{"unknown", QString("50-100"), {}},
                      PriceCase{"lowest", QString("1-49"), {{"min_price", "1"}, {"max_price", "49"}}},
                      PriceCase{"middle", QString("400-599"), {{"min_price", "400"}, {"max_price", "599"}}},
                      PriceCase{"highest", QString("800以上"), {{"min_price", "800"}}}),
    [](const auto &info) { return std::string(info.param.name); });

class MallSearchRequestsTest : public ShopRequestTest {
protected:
    // The request receivers write into the shared manager, so assertions read it rather than a
    // private instance.
    static FilterDataManager &store() { return FilterDataManager::sharedFilterDataManager(); }
};

// Every empty string argument is dropped. Only the third argument "1" (sent as page) and the
// eighth "800" (sent as min_price) reach the request.
TEST_F(MallSearchRequestsTest, EmptyTextsAreLeftOutOfTheMallList) {
    Screen screen;
    RizidUrivProductListAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) {
        a.startMallProductListActionWithSearchKeyMinPrice(QString(""), QString(""), QString("1"), QString(""),
                                                          QString(""), QString(""), QString(""), QString("800"),
                                                          QString(""));
    }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"page", "1"}, {"min_price", "800"}}));
    // The receiver wraps the raw "data" itself.
    EXPECT_EQ(LQ_MallProductListData(screen.lastModel()).m_Dictionary().value("rowCount").toString(), "2");
}

// Fixture answers fill the shared store: 7 categories, brands keyed by letter including "H", and 6
// functions. A later answer with result "0", a message and an empty array must leave the 6
// functions in place.
TEST_F(MallSearchRequestsTest, VocabulariesFillTheFilterStoreOnlyOnSuccess) {
    Screen screen;
    RizidUrivCategoryListAction categories(&screen);
    RizidUrivBrandListAction brands(&screen);
    RizidUrivFunctionListAction functions(&screen);
    ASSERT_TRUE(run(categories, [](auto &a) { a.startMallCategoryListAction(); }));
    ASSERT_TRUE(run(brands, [](auto &a) { a.startMallBrandListAction(); }));
    ASSERT_TRUE(run(functions, [](auto &a) { a.startMallFunctionListAction(); }));
    EXPECT_EQ(store().allMallCategories().toArray().size(), 7);
    EXPECT_TRUE(store().allBrands().toObject().contains("H"));
    EXPECT_EQ(store().allMallFunctions().toArray().size(), 6);

    script("mall/functions.json", envelope("0", "忙", QJsonArray{}));
    ASSERT_TRUE(run(functions, [](auto &a) { a.startMallFunctionListAction(); }));
    EXPECT_EQ(store().allMallFunctions().toArray().size(), 6);
}

// The store is seeded with one category first. A result "1" answer with null data then replaces it
// with none instead of keeping the old value, and the screen still hears success with an empty
// category list.
TEST_F(MallSearchRequestsTest, CategoryListWithNullDataStoresNoneAndStillCallsBack) {
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(QJsonArray{1});
    script("mall/allcategories.json", envelope("1"));
    Screen screen;
    RizidUrivCategoryListAction action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startMallCategoryListAction(); }));
    EXPECT_TRUE(store().allMallCategories().isUndefined());
    ASSERT_EQ(screen.lastCall(), "onMallCategoryListActionSuccessWithData");
    EXPECT_TRUE(LQ_MallCategoryListData(screen.lastModel()).categoryList().isEmpty());
}

// cancelRequest clears the delegate only on the detail action; the list action keeps its screen.
// After that the detail request still runs, and a none id sends no fields.
TEST_F(MallSearchRequestsTest, OnlyTheDetailForgetsItsDelegateOnCancel) {
    Screen screen;
    RizidUrivProductDetailAction detail(&screen);
    RizidUrivProductListAction list(&screen);
    detail.cancelRequest();
    list.cancelRequest();
    EXPECT_EQ(detail.delegate(), nullptr);
    EXPECT_EQ(list.delegate(), &screen);

    ASSERT_TRUE(run(detail, [](auto &a) { a.startMallProductDetailActionWithID(std::nullopt); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
}

// The three groups land, in turn, in the brands, functions and categories keys, each joined with
// commas. The number 3 is written as "3", and a date key is stamped. The stored keywords are
// written even from a result "0" answer, while the success callback is never heard.
TEST_F(MallSearchRequestsTest, HotKeywordsAreStoredWhateverTheResult) {
    const QJsonArray groups{QJsonObject{{"title", "热搜品牌"}, {"data", QJsonArray{"花间集", "木兰"}}},
                            QJsonObject{{"title", "热搜功效"}, {"data", QJsonArray{"补水"}}},
                            QJsonObject{{"title", "热搜分类"}, {"data", QJsonArray{"面膜", 3}}}};
    script("search/keywords.json", envelope("0", "忙", groups));
    Screen screen;
    LQSearchKeyWordsRequest action(&screen);
    ASSERT_TRUE(run(action, [](auto &a) { a.startSearchKeyWordsRequest(); }));
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.string("kLQSearchKeyWords_brands"), "花间集,木兰");
    EXPECT_EQ(defaults.string("kLQSearchKeyWords_functions"), "补水");
    EXPECT_EQ(defaults.string("kLQSearchKeyWords_categories"), "面膜,3");
    EXPECT_FALSE(defaults.string("kLQSearchKeyWordsDate").isEmpty());
    EXPECT_EQ(screen.count("onLQSearchKeyWordsRequestDelegateSuccessWithData"), 0);

    // An empty list leaves them alone.
    script("search/keywords.json", envelope("1", "", QJsonArray{}));
    ASSERT_TRUE(run(action, [](auto &a) { a.startSearchKeyWordsRequest(); }));
    EXPECT_EQ(defaults.string("kLQSearchKeyWords_brands"), "花间集,木兰");
    // With no success call made on this screen, lastModel stays undefined.
    EXPECT_TRUE(screen.lastModel().isUndefined());
}

TEST_F(MallSearchRequestsTest, SuggestionsReportThroughTheirOwnCallbacks) {
    struct Case {
        QByteArray body;
        QString call;
    };
    // Under result "1", object data reports failure, an empty array reports success, and no data
    // reports failure. Whatever the data, stopLoading comes before the callback.
    const QList<Case> cases{
        {envelope("1", "", QJsonObject{{"a", 1}}), "onLQSearchSuggestionRequestFailedWithData"},
        {envelope("1", "", QJsonArray{}), "onLQSearchSuggestionRequestSuccessWithData"},
        {envelope("1"), "onLQSearchSuggestionRequestFailedWithData"},
    };
    int key = 0;
    for (const Case &c : cases) {
        script("search/suggestion.json", c.body);
        Screen screen;
        LQSearchSuggestionRequest action(&screen);
        // A different keyword each time, so no stored answer serves it.
        ASSERT_TRUE(run(action, [&](auto &a) { a.startSearchSuggestionRequestWithSearchKey(QString::number(++key)); }));
        EXPECT_EQ(screen.calls, (QStringList{"stopLoading", c.call}));
        if (c.call.contains("Failed")) {
            // The failure callback receives the whole envelope, so its result field is readable
            // there.
            EXPECT_EQ(at(screen.lastModel(), "result"), "1");
        }
    }

    Screen screen;
    LQSearchSuggestionRequest action(&screen);
    // An empty keyword sends no fields at all, yet the request still completes.
    ASSERT_TRUE(run(action, [](auto &a) { a.startSearchSuggestionRequestWithSearchKey(QString("")); }));
    EXPECT_TRUE(lastRequest().fields.isEmpty());
}

// With the third argument none, only partner_id is sent; the "1" before it and the "20" after it
// do not appear.
TEST_F(MallSearchRequestsTest, BrandSaleFieldsEndAtTheFirstMissingValue) {
    Screen screen;
    LQPopDiscountDetailRequest list(&screen);
    ASSERT_TRUE(run(list, [](auto &a) { a.startPopDiscountDetailRequestWithId(QString("502"), QString("1"), std::nullopt, QString("20")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"partner_id", "502"}}));

    LQPopDiscountRequest home(&screen);
    // The type id arrives as a QJsonValue string and is sent unchanged as type_id.
    ASSERT_TRUE(run(home, [](auto &a) { a.startPopDiscountRequestWithTypeID(QJsonValue("3")); }));
    EXPECT_EQ(lastRequest().fields, (Fields{{"type_id", "3"}}));
}

}  // namespace
}  // namespace ShopTest
