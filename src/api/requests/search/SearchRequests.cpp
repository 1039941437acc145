/*
 * Sends the search and brand-sale requests and hands each answer to its delegate. Each start
 * method builds form fields and starts a load, then stores the returned id with setRequestID. Each
 * onRequestFinish first lets the base class process the response, then reads retData() and, except
 * for the suggestion request, calls the delegate only when succeeded() holds. Where judgeAnswer
 * and keptData are overridden, AnswerChecks decides whether an answer is refused, shown only or
 * kept, and which rows survive. The three search requests that override cancelRequest clear their
 * weak delegate before the base cancels.
 */
#include "api/requests/search/SearchRequests.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "foundation/YKStringUtility.h"
#include "models/LQSearchKeyWordsItemData.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

using LQRequestSupport::setWhenGiven;
using LQRequestSupport::value;
using LQRequestSupport::succeeded;


// ---- LQSearchKeyWordsRequest -----------------------------------------------------------

LQSearchKeyWordsRequest::LQSearchKeyWordsRequest(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQSearchKeyWordsRequest::~LQSearchKeyWordsRequest() { m_delegate = nullptr; }

void LQSearchKeyWordsRequest::startSearchKeyWordsRequest() {
    // No form fields: the keyword list takes no parameters.
    setRequestID(startLoad(urlWithPath("search/keywords.json"), std::nullopt));
}

void LQSearchKeyWordsRequest::cancelRequest() {
    // Cleared before the base cancel, so if onRequestFinish still runs it finds no delegate to
    // call.
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

// Overridden empty and without calling the base, so a failed transfer reports nothing and the
// stored keywords stay as they were.
void LQSearchKeyWordsRequest::onRequestFailed(const QString &) {}

void LQSearchKeyWordsRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const QJsonValue data = retData();
    // Storing happens before the succeeded() check, so any non-empty array answer overwrites the
    // stored keywords even when the delegate is then not told.
    if (data.isArray() && !data.toArray().isEmpty()) {
        UserDefaults &defaults = UserDefaults::standard();
        for (const QJsonValue &element : data.toArray()) {
            const LQSearchKeyWordsItemData group(element);
            const QString title = group.title();
            // Any title other than the two named ones falls to the categories key. For example, a
            // group titled "热搜品牌" with words ["A","B"] stores "A,B" under the brands key. A later
            // group with the same title overwrites the earlier one.
            const QString key = title == QStringLiteral("热搜功效")   ? QStringLiteral("kLQSearchKeyWords_functions")
                                : title == QStringLiteral("热搜品牌") ? QStringLiteral("kLQSearchKeyWords_brands")
                                                                      : QStringLiteral("kLQSearchKeyWords_categories");
            QStringList words;
            for (const QJsonValue &word : group.data().toArray()) words << LQ_BaseData::textOf(word);
            defaults.setValue(key, words.join(','));
        }
        // The moment of the store, written as text with six decimals, sits beside the keywords so
        // readers can judge their age.
        defaults.setValue("kLQSearchKeyWordsDate", QString::asprintf("%f", Clock::current().now()));
        defaults.synchronize();
    }
    // The delegate gets an undefined value; the keywords must be read from the user defaults.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LQSearchKeyWordsRequestDelegate>())
        d->onLQSearchKeyWordsRequestDelegateSuccessWithData(QJsonValue(QJsonValue::Undefined));
}

// ---- LQSearchDataRequest ---------------------------------------------------------------

LQSearchDataRequest::LQSearchDataRequest(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQSearchDataRequest::~LQSearchDataRequest() { m_delegate = nullptr; }

void LQSearchDataRequest::startSearchDataRequestWithSearchKey(const std::optional<QString> &searchKey,
                                                              const std::optional<QString> &sort,
                                                              const std::optional<QString> &page,
                                                              const std::optional<QString> &rowsPerPage) {
    // setWhenGiven adds a field only when its argument is present, so absent sort or paging values
    // are left for the server to choose.
    LQFormFields fields;
    setWhenGiven(fields, "search", searchKey);
    setWhenGiven(fields, "sort", sort);
    setWhenGiven(fields, "page", page);
    setWhenGiven(fields, "rows_per_page", rowsPerPage);
    setRequestID(startLoad(urlWithPath("search/data.json"), fields));
}

void LQSearchDataRequest::startSearchDataRequestForCashCoupon(const std::optional<QString> &scopeID,
                                                              const std::optional<QString> &sort,
                                                              const std::optional<QString> &page,
                                                              const std::optional<QString> &rowsPerPage) {
    LQFormFields fields;
    // Same fields as the keyword search but keyed by scope_id and sent to the coupon path; the
    // answer is parsed and judged the same way.
    setWhenGiven(fields, "scope_id", scopeID);
    setWhenGiven(fields, "sort", sort);
    setWhenGiven(fields, "page", page);
    setWhenGiven(fields, "rows_per_page", rowsPerPage);
    setRequestID(startLoad(urlWithPath("promo_cards/allow_product_list.json"), fields));
}

void LQSearchDataRequest::cancelRequest() {
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

namespace {
// A deal row of a search or brand-sale list: its price, and the original price and buyers when
// given.
const AnswerChecks::RowRule kDealRow{{"discounted_price"}, {"original_price"}, {"buyer_number"}};
}  // namespace

// Only rows under "rows" that AnswerChecks accepts under kDealRow are kept.
QJsonValue LQSearchDataRequest::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "rows", kDealRow);
}

LanqiBaseAction::AnswerUse LQSearchDataRequest::judgeAnswer() const {
    // The page judgement of "rows" under kDealRow is passed on through withNumbers together with
    // the same data.
    return AnswerChecks::withNumbers(AnswerChecks::page(retData(), "rows", kDealRow), retData());
}

void LQSearchDataRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The list is built before the success check, but it reaches the delegate only on success.
    const LQSearchListData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LQSearchDataRequestRequestDelegate>()) d->onLQSearchDataRequestSuccessWithData(data);
}

// ---- LQSearchSuggestionRequest ---------------------------------------------------------

LQSearchSuggestionRequest::LQSearchSuggestionRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQSearchSuggestionRequest::~LQSearchSuggestionRequest() { m_delegate = nullptr; }

void LQSearchSuggestionRequest::startSearchSuggestionRequestWithSearchKey(const std::optional<QString> &searchKey) {
    LQFormFields fields;
    setWhenGiven(fields, "keyword", searchKey);
    setRequestID(startLoadUseSDCache(urlWithPath("search/suggestion.json"), fields, 0, 0, 0, 1, 300));
}

void LQSearchSuggestionRequest::cancelRequest() {
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

void LQSearchSuggestionRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Without a delegate nothing else is done, since this request reports only through its own
    // callbacks.
    auto *d = m_delegate.as<LQSearchSuggestionRequestRequestDelegate>();
    if (!d) return;
    const QJsonValue data = retData();
    // Success needs both succeeded() and an array. A successful answer whose data is an object
    // still goes to the failure callback with the whole envelope.
    if (succeeded(*this) && data.isArray())
        d->onLQSearchSuggestionRequestSuccessWithData(data);
    else
        d->onLQSearchSuggestionRequestFailedWithData(responseData());
}

// ---- LQHotKeysListRequest --------------------------------------------------------------

LQHotKeysListRequest::LQHotKeysListRequest(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

void LQHotKeysListRequest::startHotKeysListRequest() {
    setRequestID(startLoadUseSDCache(urlWithPath("config/list.json"), std::nullopt, 1, 0, 0, 1, 86400));
}

LanqiBaseAction::AnswerUse LQHotKeysListRequest::judgeAnswer() const {
    const QJsonValue data = retData();
    // An answer that is not an object is refused outright.
    if (!data.isObject()) return AnswerUse::Refuse;
    const LQ_ConfigHotKeyListData keys(data);
    // Refused only when none of the three lists is present at all.
    if (!keys.hotBrands() && !keys.hotCategories() && !keys.hotFunctions()) return AnswerUse::Refuse;
    // Present but empty lists count as empty. For example, hotBrands given as [] and the other two
    // absent gives ShowOnly. If hotCategories then held one item, the result would be Keep.
    const bool empty = keys.hotBrands().value_or(QJsonArray()).isEmpty() &&
                       keys.hotCategories().value_or(QJsonArray()).isEmpty() &&
                       keys.hotFunctions().value_or(QJsonArray()).isEmpty();
    return AnswerChecks::withNumbers(empty ? AnswerUse::ShowOnly : AnswerUse::Keep, retData());
}

void LQHotKeysListRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ConfigHotKeyListData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LQHotKeysListRequestDelegate>()) d->onLQHotKeysListRequestDelegateSuccessWithData(data);
}

// ---- LQPopDiscountRequest --------------------------------------------------------------

LQPopDiscountRequest::LQPopDiscountRequest(QObject *delegate) : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LQPopDiscountRequest::~LQPopDiscountRequest() { m_actionDelegate = nullptr; }

void LQPopDiscountRequest::startPopDiscountRequestWithTypeID(const QJsonValue &typeID, bool fromNetwork) {
    LQFormFields fields;
    // A null, empty or whitespace-only type id sends no "type_id", asking for the brand sales of
    // every type.
    if (!YK_NSStringAdditions::isNilOrNSNullOrEmptyOrWhitespace(typeID)) fields.set("type_id", typeID.toString());
    // The same path and fields go either to the fresh load, which skips the stored answer, or to
    // the cached load.
    setRequestID(fromNetwork ? startLoadFreshKeepingAnswer(urlWithPath("pop/home.json"), fields, 1, 1)
                             : startLoadUseSDCache(urlWithPath("pop/home.json"), fields, 1, 1, 0, 1, 86400));
}

LanqiBaseAction::AnswerUse LQPopDiscountRequest::judgeAnswer() const {
    // A brand sale's discount range draws nothing when no answer can mean it.
    const AnswerUse use = AnswerChecks::page(retData(), "rows", {});
    return AnswerChecks::withNumbers(use, retData());
}

void LQPopDiscountRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQPopDiscountList data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_actionDelegate.as<LQPopDiscountRequestDelegate>()) d->requestPopDiscountSuccess(data);
}

// ---- LQPopDiscountDetailRequest --------------------------------------------------------

LQPopDiscountDetailRequest::LQPopDiscountDetailRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LQPopDiscountDetailRequest::~LQPopDiscountDetailRequest() { m_actionDelegate = nullptr; }

void LQPopDiscountDetailRequest::startPopDiscountDetailRequestWithId(const std::optional<QString> &partnerID,
                                                                     const std::optional<QString> &sort,
                                                                     const std::optional<QString> &page,
                                                                     const std::optional<QString> &rowsPerPage) {
    // Field order differs from argument order: sort is the second argument but is sent last.
    const LQFormFields fields{{"partner_id", value(partnerID)},
                              {"page", value(page)},
                              {"rows_per_page", value(rowsPerPage)},
                              {"sort", value(sort)}};
    setRequestID(startLoad(urlWithPath("pop/list.json"), fields));
}

QJsonValue LQPopDiscountDetailRequest::keptData(const QJsonValue &data) const {
    // The same row rule as the search list, since brand-sale products are deal rows too.
    return AnswerChecks::withKeptRows(data, "rows", kDealRow);
}

LanqiBaseAction::AnswerUse LQPopDiscountDetailRequest::judgeAnswer() const {
    return AnswerChecks::withNumbers(AnswerChecks::page(retData(), "rows", kDealRow), retData());
}

void LQPopDiscountDetailRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The list is built before the success check, and the delegate is called only on success.
    const LQPopDiscountDetailList data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_actionDelegate.as<LQPopDiscountDetailRequestDelegate>()) d->requestPopDiscountDetailSuccess(data);
}
