/*
 * Implements the shared filter store: one State struct guarded by one mutex, read and written
 * through the member-pointer templates get and put, with macros generating each named accessor
 * pair. Eight fixed price bands translate a band id into its bound texts and back. The button
 * queries compare the origin selection with the latest loaded one while holding the lock once, so
 * both fields come from the same moment. clearMallFilterData forgets only the selections, and
 * reset forgets everything.
 */
#include "api/FilterDataManager.h"

#include <QJsonObject>

#include "foundation/YKStringUtility.h"

namespace {

// Bounds are kept as text because getPriceSelctedIDWithMinPrice matches them character for
// character, so "100.00" is not band "3".
struct PriceBand {
    const char *id;
    const char *minPrice;
    const char *maxPrice;
};
// Band "8" has an empty maxPrice, meaning no upper bound; boundText turns a blank or absent max
// into that same empty text, so ("800", none) finds "8".
constexpr PriceBand kPriceBands[] = {
    {"1", "1", "49.99"},     {"2", "50", "99.99"},   {"3", "100", "199.99"}, {"4", "200", "299.99"},
    {"5", "300", "399.99"}, {"6", "400", "599.99"}, {"7", "600", "799.99"}, {"8", "800", ""},
};

// QJsonObject::value gives Undefined for a missing key, and a null member is turned into Undefined
// too, so callers see one kind of none.
QJsonValue member(const QJsonValue &object, const char *key) {
    if (!object.isObject()) return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = object.toObject().value(QLatin1StringView(key));
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

// Origin and latest differ unless both are none or both hold the same text.
bool differs(const FilterDataManager::Text &origin, const FilterDataManager::Text &last) {
    // std::optional compares engagement first, so none against an empty string counts as a change,
    // and so does "1" against "01".
    return origin != last;
}

QString boundText(const QJsonValue &value) {
    return YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(value) ? QString() : value.toString();
}

}  // namespace

FilterDataManager &FilterDataManager::sharedFilterDataManager() {
    // Function-local statics are created once even when two threads ask first.
    static FilterDataManager store;
    return store;
}

void FilterDataManager::putJson(QJsonValue State::*member, const QJsonValue &value) {
    // Turning null into Undefined here lets every getter promise one marker for none; a stored
    // null would be neither Undefined nor a value.
    put(member, value.isNull() ? QJsonValue(QJsonValue::Undefined) : value);
}

// Each getter name doubles as the State field it reads, so adding an accessor needs a State member
// with exactly that name; text setters store as given, so an empty string stays distinct from
// none.
#define LQ_FILTER_JSON(getter, setter)                                                    \
    QJsonValue FilterDataManager::getter() const { return get(&State::getter); }          \
    void FilterDataManager::setter(const QJsonValue &value) { putJson(&State::getter, value); }
#define LQ_FILTER_TEXT(getter, setter)                                            \
    FilterDataManager::Text FilterDataManager::getter() const { return get(&State::getter); } \
    void FilterDataManager::setter(const Text &value) { put(&State::getter, value); }

LQ_FILTER_JSON(dealsFilterData, setDealsFilterData)
LQ_FILTER_JSON(allMallCategories, setAllMallCategories)
LQ_FILTER_JSON(allBrands, setAllBrands)
LQ_FILTER_JSON(allMallFunctions, setAllMallFunctions)
LQ_FILTER_JSON(filterData, setFilterData)
LQ_FILTER_JSON(lastMallfilterData, setLastMallfilterData)
LQ_FILTER_JSON(tmpLastMallfilterData, setTmpLastMallfilterData)
LQ_FILTER_JSON(mallFilterPopViewInitData, setMallFilterPopViewInitData)
LQ_FILTER_TEXT(brandID, setBrandID)
LQ_FILTER_TEXT(categoryID, setCategoryID)
LQ_FILTER_TEXT(functionID, setFunctionID)
LQ_FILTER_TEXT(searchKey, setSearchKey)
LQ_FILTER_TEXT(minPrice, setMinPrice)
LQ_FILTER_TEXT(maxPrice, setMaxPrice)
LQ_FILTER_TEXT(lastMallBrandID, setLastMallBrandID)
LQ_FILTER_TEXT(lastMallCategoryID, setLastMallCategoryID)
LQ_FILTER_TEXT(lastMallFunctionID, setLastMallFunctionID)
LQ_FILTER_TEXT(lastMallSearchKey, setLastMallSearchKey)
LQ_FILTER_TEXT(lastMallMinPrice, setLastMallMinPrice)
LQ_FILTER_TEXT(lastMallMaxPrice, setLastMallMaxPrice)
LQ_FILTER_TEXT(lastMallFilterBrandID, setLastMallFilterBrandID)
LQ_FILTER_TEXT(lastMallFilterCategoryID, setLastMallFilterCategoryID)
LQ_FILTER_TEXT(lastMallFilterFunctionID, setLastMallFilterFunctionID)

#undef LQ_FILTER_JSON
#undef LQ_FILTER_TEXT

bool FilterDataManager::isShowLanqiMarketView() const { return get(&State::isShowLanqiMarketView); }
void FilterDataManager::setIsShowLanqiMarketView(bool value) { put(&State::isShowLanqiMarketView, value); }

// Each call copies the whole stored deal data under the lock, then picks the member from that
// copy.
QJsonValue FilterDataManager::getDealsFilterCategories() const { return member(dealsFilterData(), "categories"); }
QJsonValue FilterDataManager::getDealsFilterBrands() const { return member(dealsFilterData(), "brands"); }
QJsonValue FilterDataManager::getDealsFilterFunctions() const { return member(dealsFilterData(), "functions"); }

// Static: these read only the object handed in, never the stored state.
QJsonValue FilterDataManager::getMallFilterCagegoriesWithData(const QJsonValue &filter) {
    return member(filter, "category");
}
QJsonValue FilterDataManager::getMallFilterBrandsWithData(const QJsonValue &filter) { return member(filter, "brand"); }
QJsonValue FilterDataManager::getMallFilterFunctionsWithData(const QJsonValue &filter) {
    return member(filter, "function");
}

// The id must be JSON text: toString gives an empty string for a number such as 3, and no band id
// is empty, so it yields none.
std::optional<QMap<QString, QString>> FilterDataManager::getMinAnaMaxPrice(const QJsonValue &bandID) {
    if (YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(bandID)) return std::nullopt;
    const QString id = bandID.toString();
    for (const PriceBand &band : kPriceBands) {
        if (id == QLatin1StringView(band.id))
            return QMap<QString, QString>{{"minPrice", QString::fromLatin1(band.minPrice)},
                                          {"maxPrice", QString::fromLatin1(band.maxPrice)}};
    }
    return std::nullopt;
}

FilterDataManager::Text FilterDataManager::getPriceSelctedIDWithMinPrice(const QJsonValue &minPrice,
                                                                         const QJsonValue &maxPrice) {
    const QString low = boundText(minPrice);
    const QString high = boundText(maxPrice);
    for (const PriceBand &band : kPriceBands) {
        if (low == QLatin1StringView(band.minPrice) && high == QLatin1StringView(band.maxPrice))
            return QString::fromLatin1(band.id);
    }
    return std::nullopt;
}

// An unset optional becomes Undefined, which boundText treats as blank, so (some "800", none)
// resolves to band "8".
FilterDataManager::Text FilterDataManager::getPriceSelctedIDWithMinPrice(const Text &minPrice, const Text &maxPrice) {
    const auto json = [](const Text &text) { return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Undefined); };
    return getPriceSelctedIDWithMinPrice(json(minPrice), json(maxPrice));
}

bool FilterDataManager::getBOOLtoShowMallFilterBrandDeleteBtn() const {
    QMutexLocker lock(&m_mutex);
    return differs(m_state.brandID, m_state.lastMallBrandID);
}

bool FilterDataManager::getBOOLtoShowMallFilterCategoryDeleteBtn() const {
    QMutexLocker lock(&m_mutex);
    return differs(m_state.categoryID, m_state.lastMallCategoryID);
}

bool FilterDataManager::getBOOLtoShowMallFilterFunctionDeleteBtn() const {
    QMutexLocker lock(&m_mutex);
    return differs(m_state.functionID, m_state.lastMallFunctionID);
}

bool FilterDataManager::getBOOLtoShowMallFilterPriceDeleteBtn() const {
    QMutexLocker lock(&m_mutex);
    return differs(m_state.minPrice, m_state.lastMallMinPrice) || differs(m_state.maxPrice, m_state.lastMallMaxPrice);
}

// searchKey is part of the clear-all check but has no button of its own.
bool FilterDataManager::getBOOLtoShowMallFilterClearBtn() const {
    QMutexLocker lock(&m_mutex);
    const State &s = m_state;
    return differs(s.brandID, s.lastMallBrandID) || differs(s.categoryID, s.lastMallCategoryID) ||
           differs(s.functionID, s.lastMallFunctionID) || differs(s.minPrice, s.lastMallMinPrice) ||
           differs(s.maxPrice, s.lastMallMaxPrice) || differs(s.searchKey, s.lastMallSearchKey);
}

// All twelve origin and latest fields go back to none, so every button query above returns false
// afterwards; the lastMallFilter ids and the JSON slots keep their values.
void FilterDataManager::clearMallFilterData() {
    QMutexLocker lock(&m_mutex);
    State &s = m_state;
    s.isShowLanqiMarketView = false;
    for (Text *field : {&s.brandID, &s.categoryID, &s.functionID, &s.minPrice, &s.maxPrice, &s.searchKey,
                        &s.lastMallBrandID, &s.lastMallCategoryID, &s.lastMallFunctionID, &s.lastMallMinPrice,
                        &s.lastMallMaxPrice, &s.lastMallSearchKey})
        field->reset();
}

// Unlike clearMallFilterData, this also drops the JSON lists and the lastMallFilter ids.
void FilterDataManager::reset() {
    QMutexLocker lock(&m_mutex);
    m_state = State();
}
