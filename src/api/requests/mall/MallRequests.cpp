/*
 * Each action sends one mall request and hands the answer to its delegate only when it succeeded.
 * A start method builds its form fields and passes the request id from startLoad or
 * startLoadUseSDCache to setRequestID. judgeAnswer decides from retData whether the answer is kept
 * or refused, mostly passing the verdict through AnswerChecks::withNumbers. keptData applies
 * kMallProductRow to a product array. onRequestFinish runs the base handling first, returns unless
 * succeeded, and then calls the delegate found through m_delegate.as<>. The category, brand and
 * function lists also store their data in the shared FilterDataManager before the delegate hears
 * of it.
 */
#include "api/requests/mall/MallRequests.h"

#include <algorithm>

#include "api/FilterDataManager.h"
#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "foundation/YKStringUtility.h"

using LQRequestSupport::setWhenGiven;
using LQRequestSupport::value;
using LQRequestSupport::succeeded;


// ---- RizidUrivHomeAction ---------------------------------------------------------------

RizidUrivHomeAction::RizidUrivHomeAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

// The delegate is cleared so that nothing reaches it through this action once it is being
// destroyed; every action below does the same.
RizidUrivHomeAction::~RizidUrivHomeAction() { m_delegate = nullptr; }

// No form fields are sent with this request.
void RizidUrivHomeAction::startMallHomeAction() { setRequestID(startLoad(urlWithPath("mall/home_v2.json"), std::nullopt)); }

namespace {
// A mall product row as the lists draw it: its price, and the market price, buyers and
// discount when given.
const AnswerChecks::RowRule kMallProductRow{{"sale_price"}, {"market_price"}, {"buyer_number"}};
}  // namespace

// Only the hot_products array is passed through the mall product row rule; the other sections are
// left to withKeptRows as it stands.
QJsonValue RizidUrivHomeAction::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "hot_products", kMallProductRow);
}

// The answer is refused when it is not an object, or when none of the nine sections is an array.
// For example, {"mall_logo":[…], "hot_products":5} passes the section test through mall_logo but
// is refused at the hot_products test.
LanqiBaseAction::AnswerUse RizidUrivHomeAction::judgeAnswer() const {
    const QJsonValue data = retData();
    if (!data.isObject()) return AnswerUse::Refuse;
    // A page without any of its sections has nothing to show.
    static const char *const sections[] = {"mall_focus_image", "mall_brand",           "mall_shopping_guide",
                                           "mall_logo",        "hot_products",         "mall_event_metro",
                                           "mall_brand_recommend", "mall_bottom_recommend", "mall_category"};
    const QJsonObject page = data.toObject();
    if (std::none_of(std::begin(sections), std::end(sections),
                     [&](const char *key) { return page.value(QLatin1String(key)).isArray(); }))
        return AnswerUse::Refuse;
    const QJsonValue hot = page.value(QLatin1String("hot_products"));
    // A blank hot_products is tested before the array test, so a page without hot products is
    // still kept.
    if (AnswerChecks::isBlank(hot)) return AnswerChecks::withNumbers(AnswerUse::Keep, retData());
    if (!hot.isArray()) return AnswerUse::Refuse;
    return AnswerChecks::withNumbers(AnswerUse::Keep, retData());
}

void RizidUrivHomeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The model is built before the success test, but the delegate receives it only after that
    // test.
    const LQ_MallHomeData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<RizidUrivHomeActionDelegate>()) d->onMallHomeActionSuccessWithData(data);
}

// ---- RizidUrivProductListAction --------------------------------------------------------

RizidUrivProductListAction::RizidUrivProductListAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivProductListAction::~RizidUrivProductListAction() { m_delegate = nullptr; }

// Maps a price filter label to its lower and upper bounds. For example, "100-199" gives ("100",
// "199"), and "800以上" gives ("800", none), so only min_price is sent.
std::pair<std::optional<QString>, std::optional<QString>> RizidUrivProductListAction::priceBounds(
    const std::optional<QString> &label) {
    static const struct {
        const char *label;
        const char *minPrice;
        const char *maxPrice;
    } table[] = {{"1-49", "1", "49"},       {"50-99", "50", "99"},     {"100-199", "100", "199"},
                 {"200-299", "200", "299"}, {"300-399", "300", "399"}, {"400-599", "400", "599"},
                 {"600-799", "600", "799"}, {"800以上", "800", nullptr}};
    // A label that is none becomes the empty text, which matches no row and gives two nones.
    const QString text = label.value_or(QString());
    for (const auto &row : table) {
        // Labels are compared as UTF-8 because one of them holds Chinese text; the bounds hold
        // only digits and are read as Latin-1.
        if (text == QString::fromUtf8(row.label))
            return {QString::fromLatin1(row.minPrice),
                    row.maxPrice ? std::optional<QString>(QString::fromLatin1(row.maxPrice)) : std::nullopt};
    }
    return {std::nullopt, std::nullopt};  // "全部", the empty text and anything else
}

namespace {
// Each filter value goes to setWhenGiven under its own form key, and both start methods share this
// list of keys.
LQFormFields productListFields(const std::optional<QString> &searchKey, const std::optional<QString> &sort,
                               const std::optional<QString> &page, const std::optional<QString> &rowsPerPage,
                               const std::optional<QString> &brandID, const std::optional<QString> &categoryID,
                               const std::optional<QString> &functionID, const std::optional<QString> &minPrice,
                               const std::optional<QString> &maxPrice) {
    LQFormFields fields;
    setWhenGiven(fields, "search", searchKey);
    setWhenGiven(fields, "sort", sort);
    setWhenGiven(fields, "page", page);
    setWhenGiven(fields, "rows_per_page", rowsPerPage);
    setWhenGiven(fields, "brand_id", brandID);
    setWhenGiven(fields, "category_id", categoryID);
    setWhenGiven(fields, "function_id", functionID);
    setWhenGiven(fields, "min_price", minPrice);
    setWhenGiven(fields, "max_price", maxPrice);
    return fields;
}
}  // namespace

void RizidUrivProductListAction::startMallProductListActionWithSearchKeyPrice(
    const std::optional<QString> &searchKey, const std::optional<QString> &sort, const std::optional<QString> &page,
    const std::optional<QString> &rowsPerPage, const std::optional<QString> &brandID,
    const std::optional<QString> &categoryID, const std::optional<QString> &functionID,
    const std::optional<QString> &price) {
    // The label is split into bounds here, so callers of this entry never send min_price or
    // max_price themselves.
    const auto [minPrice, maxPrice] = priceBounds(price);
    const LQFormFields fields =
        productListFields(searchKey, sort, page, rowsPerPage, brandID, categoryID, functionID, minPrice, maxPrice);
    // This entry goes through startLoadUseSDCache with fixed arguments, while the explicit-bounds
    // entry below uses plain startLoad.
    setRequestID(startLoadUseSDCache(urlWithPath("mall/filter.json"), fields, 1, 1, 0, 1, 86400));
}

// Same fields as the label entry, but the caller gives the bounds directly.
void RizidUrivProductListAction::startMallProductListActionWithSearchKeyMinPrice(
    const std::optional<QString> &searchKey, const std::optional<QString> &sort, const std::optional<QString> &page,
    const std::optional<QString> &rowsPerPage, const std::optional<QString> &brandID,
    const std::optional<QString> &categoryID, const std::optional<QString> &functionID,
    const std::optional<QString> &minPrice, const std::optional<QString> &maxPrice) {
    const LQFormFields fields =
        productListFields(searchKey, sort, page, rowsPerPage, brandID, categoryID, functionID, minPrice, maxPrice);
    setRequestID(startLoad(urlWithPath("mall/filter.json"), fields));
}

QJsonValue RizidUrivProductListAction::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "rows", kMallProductRow);
}

// The rows array is judged as a page of mall product rows, and the verdict is wrapped by
// withNumbers.
LanqiBaseAction::AnswerUse RizidUrivProductListAction::judgeAnswer() const {
    return AnswerChecks::withNumbers(AnswerChecks::page(retData(), "rows", kMallProductRow), retData());
}

void RizidUrivProductListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<RizidUrivProductListActionDelegate>()) d->onMallProductListActionSuccessWithData(retData());
}

// ---- vocabularies ----------------------------------------------------------------------

RizidUrivCategoryListAction::RizidUrivCategoryListAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivCategoryListAction::~RizidUrivCategoryListAction() { m_delegate = nullptr; }

void RizidUrivCategoryListAction::startMallCategoryListAction() {
    setRequestID(startLoad(urlWithPath("mall/allcategories.json"), std::nullopt));
}

void RizidUrivCategoryListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Unlike its neighbours, this model is built from responseData rather than retData.
    const LQ_MallCategoryListData data(responseData());
    if (!succeeded(*this)) return;
    // The shared filter data is updated before the delegate is called, so the delegate already
    // sees the new categories there.
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(data.data());
    if (auto *d = m_delegate.as<RizidUrivCategoryListActionDelegate>()) d->onMallCategoryListActionSuccessWithData(data);
}

RizidUrivBrandListAction::RizidUrivBrandListAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivBrandListAction::~RizidUrivBrandListAction() { m_delegate = nullptr; }

void RizidUrivBrandListAction::startMallBrandListAction() {
    setRequestID(startLoad(urlWithPath("mall/brands.json"), std::nullopt));
}

// Brands by their first letter: a letter without a list is no brand list.
LanqiBaseAction::AnswerUse RizidUrivBrandListAction::judgeAnswer() const {
    const QJsonValue data = retData();
    // An answer that AnswerChecks::object refuses is refused before the letters are read.
    if (AnswerChecks::object(data) == AnswerUse::Refuse) return AnswerUse::Refuse;
    const QJsonObject letters = data.toObject();
    // A letter without brands (none given) lists nothing.
    const bool lists = std::all_of(letters.begin(), letters.end(), [](const QJsonValue &brands) {
        return brands.isArray() || AnswerChecks::isBlank(brands);
    });
    return AnswerChecks::withNumbers(lists ? AnswerUse::Keep : AnswerUse::Refuse, retData());
}

void RizidUrivBrandListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_MallBrandListData data(retData());
    if (!succeeded(*this)) return;
    // The raw retData is stored, not the model built above.
    FilterDataManager::sharedFilterDataManager().setAllBrands(retData());
    if (auto *d = m_delegate.as<RizidUrivBrandListActionDelegate>()) d->onMallBrandListActionSuccessWithData(data);
}

RizidUrivFunctionListAction::RizidUrivFunctionListAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivFunctionListAction::~RizidUrivFunctionListAction() { m_delegate = nullptr; }

void RizidUrivFunctionListAction::startMallFunctionListAction() {
    setRequestID(startLoad(urlWithPath("mall/functions.json"), std::nullopt));
}

void RizidUrivFunctionListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // The function list is stored unchanged and also given to the delegate as its raw value.
    FilterDataManager::sharedFilterDataManager().setAllMallFunctions(retData());
    if (auto *d = m_delegate.as<RizidUrivFunctioListActionDelegate>()) d->onMallFunctioListActionSuccessWithData(retData());
}

// ---- RizidUrivProductDetailAction ------------------------------------------------------

RizidUrivProductDetailAction::RizidUrivProductDetailAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivProductDetailAction::~RizidUrivProductDetailAction() { m_delegate = nullptr; }

void RizidUrivProductDetailAction::startMallProductDetailActionWithID(const std::optional<QString> &productID) {
    // A product id that is none is sent through value under product_id rather than being left out.
    const LQFormFields fields{{"product_id", value(productID)}};
    // The detail is loaded through startLoadUseSDCache with its own fixed arguments, which differ
    // from the product list's.
    setRequestID(startLoadUseSDCache(urlWithPath("mall/detail.json"), fields, 1, 1, 0, 0, 300));
}

// The delegate is cleared before the base cancel, so a later onRequestFinish on this action finds
// no delegate to call.
void RizidUrivProductDetailAction::cancelRequest() {
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

QJsonValue RizidUrivProductDetailAction::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "function_hot_products", kMallProductRow);
}

LanqiBaseAction::AnswerUse RizidUrivProductDetailAction::judgeAnswer() const {
    // A non-object or a blank product_id returns Keep directly, without the withNumbers pass.
    const QJsonValue data = retData();
    // A detail without its product id is the screens' "not found", not a damaged answer.
    if (!data.isObject() || AnswerChecks::isBlank(data.toObject().value(QLatin1String("product_id"))))
        return AnswerUse::Keep;
    // Every road reads its own part of a detail (the cart's only the sizes), so what is given
    // must be sane and what a screen draws is its own to ask for.
    const bool sane = AnswerChecks::rowIsSane(data, {.optionalAmounts = {"sale_price", "market_price"},
                                                     .counts = {"buyer_number"}});
    return AnswerChecks::withNumbers(sane ? AnswerUse::Keep : AnswerUse::Refuse, retData());
}

void RizidUrivProductDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_MallProductDetailData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<RizidUrivProductDetailActionDelegate>()) d->onMallProductDetailActionSuccessWithData(data);
}

// ---- LanQiFlagshipstoreHomeAction ------------------------------------------------------

LanQiFlagshipstoreHomeAction::LanQiFlagshipstoreHomeAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiFlagshipstoreHomeAction::~LanQiFlagshipstoreHomeAction() { m_delegate = nullptr; }

// The fields are passed on as given, so none sends the request without form fields.
void LanQiFlagshipstoreHomeAction::startFlagshipstoreHomeAction(const std::optional<LQFormFields> &fields) {
    setRequestID(startLoad(urlWithPath("mall/flagshipstore.json"), fields));
}

LanqiBaseAction::AnswerUse LanQiFlagshipstoreHomeAction::judgeAnswer() const {
    // Any object is accepted; its contents are not checked beyond withNumbers.
    return AnswerChecks::withNumbers(AnswerChecks::object(retData()), retData());
}

void LanQiFlagshipstoreHomeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_MallFlagshipstoreData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiFlagshipstoreHomeActionDelegate>()) d->onFlagshipstoreHomeActionSuccessWithData(data);
}

// ---- RizidUrivHotProductsAction --------------------------------------------------------

RizidUrivHotProductsAction::RizidUrivHotProductsAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivHotProductsAction::~RizidUrivHotProductsAction() { m_delegate = nullptr; }

void RizidUrivHotProductsAction::startMallHotProductsAction(int page) {
    // The page number is sent as decimal text, and the page size is always 100.
    const LQFormFields fields{{"page", QString::number(page)}, {"rows_per_page", QStringLiteral("100")}};
    setRequestID(startLoad(urlWithPath("mall/hotproducts.json"), fields));
}

QJsonValue RizidUrivHotProductsAction::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "rows", kMallProductRow);
}

// Judged like the filtered product list: a page of rows under the mall product row rule.
LanqiBaseAction::AnswerUse RizidUrivHotProductsAction::judgeAnswer() const {
    return AnswerChecks::withNumbers(AnswerChecks::page(retData(), "rows", kMallProductRow), retData());
}

void RizidUrivHotProductsAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_MallProductListData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<RizidUrivHotProductsActionDelegate>()) d->onMallHotProductsActionSuccessWithData(data);
}
