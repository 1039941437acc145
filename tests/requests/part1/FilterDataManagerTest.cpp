// The filter store: price bands both ways, the rule that tells a changed selection, what
// clearing keeps, and that readers get copies.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QThread>

#include "api/FilterDataManager.h"

namespace {

// Fixture that gives each test its own FilterDataManager, apart from the shared instance compared
// at the end of the file.
class FilterDataManagerTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so selections set in one test never
    // reach the next.
    FilterDataManager store;
};

// Ids "1" to "8" name price bands. The test pins the first band, the seventh and the open-ended
// eighth, whose maxPrice is an empty string rather than a missing key. Every other input yields no
// value: blank, a space before "1", the number 1 instead of the text "1", null and undefined. So
// the lookup matches exact strings, without trimming and without number conversion.
TEST_F(FilterDataManagerTest, PriceBandsGiveTheirBounds) {
    const auto band = [](const QJsonValue &id) { return FilterDataManager::getMinAnaMaxPrice(id); };
    using Bounds = QMap<QString, QString>;
    EXPECT_EQ(band("1"), (Bounds{{"minPrice", "1"}, {"maxPrice", "49.99"}}));
    EXPECT_EQ(band("7"), (Bounds{{"minPrice", "600"}, {"maxPrice", "799.99"}}));
    EXPECT_EQ(band("8"), (Bounds{{"minPrice", "800"}, {"maxPrice", ""}}));
    for (const QJsonValue &unknown : {QJsonValue(""), QJsonValue("   "), QJsonValue("0"), QJsonValue("9"),
                                      QJsonValue(" 1"), QJsonValue(1), QJsonValue(QJsonValue::Null),
                                      QJsonValue(QJsonValue::Undefined)})
        EXPECT_FALSE(band(unknown).has_value()) << unknown.toVariant().toString().toStdString();
}

// Reverse lookup from a min/max pair to its band id, where only exact pairs match: "1" with "49"
// misses the "49.99" bound. The top band takes an undefined, empty or whitespace-only max as no
// upper bound, but an explicit "999" finds nothing. A null min finds nothing either.
TEST_F(FilterDataManagerTest, BoundsFindTheirBand) {
    const auto id = [](const QJsonValue &low, const QJsonValue &high) {
        return FilterDataManager::getPriceSelctedIDWithMinPrice(low, high);
    };
    EXPECT_EQ(id("1", "49.99"), "1");
    EXPECT_EQ(id("600", "799.99"), "7");
    for (const QJsonValue &high : {QJsonValue(QJsonValue::Undefined), QJsonValue(""), QJsonValue("  ")})
        EXPECT_EQ(id("800", high), "8");
    EXPECT_FALSE(id("800", "999").has_value());
    EXPECT_FALSE(id("1", "49").has_value());
    EXPECT_FALSE(id(QJsonValue(QJsonValue::Null), "").has_value());
    // The optional<QString> overload treats a nullopt max like an absent one.
    EXPECT_EQ(FilterDataManager::getPriceSelctedIDWithMinPrice(std::optional<QString>("800"), std::nullopt), "8");
}

// A last brand of empty text against a current brand of none counts as different, so the brand
// delete and clear buttons show. The category button stays hidden because both of its sides are
// unset. Once the current brand is also empty text, the two sides match and both buttons hide.
TEST_F(FilterDataManagerTest, NoneAgainstEmptyTextIsAChange) {
    store.setLastMallBrandID(QString(""));
    EXPECT_TRUE(store.getBOOLtoShowMallFilterBrandDeleteBtn());
    EXPECT_TRUE(store.getBOOLtoShowMallFilterClearBtn());
    EXPECT_FALSE(store.getBOOLtoShowMallFilterCategoryDeleteBtn());

    store.setBrandID(QString(""));
    EXPECT_FALSE(store.getBOOLtoShowMallFilterBrandDeleteBtn());
    EXPECT_FALSE(store.getBOOLtoShowMallFilterClearBtn());
}

// Each button compares only its own current and last value. The function button stays hidden
// because neither of its values is set.
TEST_F(FilterDataManagerTest, EachDimensionIsTestedOnItsOwn) {
    store.setCategoryID(QString("5"));
    store.setLastMallCategoryID(QString("6"));
    store.setMaxPrice(QString("49.99"));
    store.setLastMallMaxPrice(QString("99.99"));
    EXPECT_TRUE(store.getBOOLtoShowMallFilterCategoryDeleteBtn());
    EXPECT_TRUE(store.getBOOLtoShowMallFilterPriceDeleteBtn());
    EXPECT_FALSE(store.getBOOLtoShowMallFilterFunctionDeleteBtn());

    // Aligning the category and price pairs hides their buttons. The search key differs from its
    // unset last value, so the clear button still shows.
    store.setLastMallCategoryID(QString("5"));
    store.setLastMallMaxPrice(QString("49.99"));
    store.setSearchKey(QString("面膜"));
    EXPECT_FALSE(store.getBOOLtoShowMallFilterPriceDeleteBtn());
    EXPECT_TRUE(store.getBOOLtoShowMallFilterClearBtn());  // only the search key differs
}

// clearMallFilterData resets the selections (brand, last search key, market-view flag), so nothing
// differs any more and the clear button hides. The fetched lists survive: deals brands, categories
// and filter data. lastMallFilterBrandID is kept as well, unlike the last brand id the buttons
// compare.
TEST_F(FilterDataManagerTest, ClearingForgetsTheSelectionsAndKeepsTheLists) {
    store.setDealsFilterData(QJsonObject{{"brands", QJsonArray{QJsonObject{{"id", "1"}}}}});
    store.setAllMallCategories(QJsonArray{1});
    store.setFilterData(QJsonObject{{"brand", QJsonArray{}}});
    store.setLastMallFilterBrandID(QString("102"));
    store.setBrandID(QString("102"));
    store.setLastMallSearchKey(QString("面霜"));
    store.setIsShowLanqiMarketView(true);

    store.clearMallFilterData();
    EXPECT_FALSE(store.brandID().has_value());
    EXPECT_FALSE(store.lastMallSearchKey().has_value());
    EXPECT_FALSE(store.isShowLanqiMarketView());
    EXPECT_FALSE(store.getBOOLtoShowMallFilterClearBtn());
    EXPECT_TRUE(store.getDealsFilterBrands().isArray());
    EXPECT_EQ(store.allMallCategories().toArray().size(), 1);
    EXPECT_TRUE(FilterDataManager::getMallFilterBrandsWithData(store.filterData()).isArray());
    EXPECT_EQ(store.lastMallFilterBrandID(), "102");
}

// The getter hands out a QJsonArray copy. Removing from it detaches the copy (Qt copy-on-write),
// so the stored array keeps its one element.
TEST_F(FilterDataManagerTest, ReadersGetCopies) {
    store.setAllMallCategories(QJsonArray{QJsonObject{{"name", "面部护理"}}});
    QJsonArray copy = store.allMallCategories().toArray();
    copy.removeFirst();
    EXPECT_EQ(store.allMallCategories().toArray().size(), 1);

    store.setAllBrands(QJsonValue::Null);  // JSON null is stored as none
    EXPECT_TRUE(store.allBrands().isUndefined());
    EXPECT_TRUE(FilterDataManager::getMallFilterFunctionsWithData(QJsonValue::Undefined).isUndefined());
}

// One thread keeps writing a while the test thread writes b and reads back. Each read must equal
// one whole array, never a mix of the two.
TEST_F(FilterDataManagerTest, WritersOnTwoThreadsLeaveAWholeValue) {
    const QJsonArray a{1, 2, 3};
    const QJsonArray b{4, 5};
    // The lambda captures store and a by reference, so the thread must finish before the fixture
    // ends. wait() below ensures that.
    std::unique_ptr<QThread> writer(QThread::create([&] {
        for (int i = 0; i < 2000; ++i) store.setAllMallFunctions(a);
    }));
    writer->start();
    for (int i = 0; i < 2000; ++i) {
        store.setAllMallFunctions(b);
        const QJsonArray seen = store.allMallFunctions().toArray();
        ASSERT_TRUE(seen == a || seen == b);
    }
    writer->wait();
}

// sharedFilterDataManager returns the same object on every call.
TEST_F(FilterDataManagerTest, TheSharedStoreIsOne) {
    EXPECT_EQ(&FilterDataManager::sharedFilterDataManager(), &FilterDataManager::sharedFilterDataManager());
}

}  // namespace
