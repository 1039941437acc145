/*
 * Deal, review and activity actions share one pattern. A start method builds LQFormFields, calls
 * startLoad or the cached startLoadUseSDCache and stores the request id. Where keptData and
 * judgeAnswer are overridden, they prune rows and judge the parsed data. onRequestFinish then
 * builds a model and, for most actions, calls the delegate only when retResult is "1". The two row
 * rules below are shared by every list here that prunes or checks deals; review requests go to an
 * origin built by LQReviewHostOrigin from settings instead of urlWithPath.
 */
#include "api/requests/deal/DealRequests.h"

#include <QDir>
#include <QHostAddress>
#include <QUrl>

#include "api/FilterDataManager.h"
#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/WholeFile.h"

using LQRequestSupport::value;

namespace {
// Fallback review origin, used when the setting is absent or unusable; it is written in full so it
// parses as a URL with a host.
constexpr const char *kDefaultReviewHost = "https://review.lanqi.com";

// A deal as the lists draw it: its sale price, and the struck-through price and the buyers when
// given (a blank one draws nothing). A row without a usable sale price is left out of its list.
const AnswerChecks::RowRule kListedDeal{{"discounted_price"}, {"original_price"}, {"buyer_number"}};
// A product of 大家还买了: its price, and the market price when given.
const AnswerChecks::RowRule kRelatedProduct{{"sale_price"}, {"market_price"}};
}  // namespace

// ---- LanqiHomeDealsAction --------------------------------------------------------------

LanqiHomeDealsAction::LanqiHomeDealsAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LanqiHomeDealsAction::~LanqiHomeDealsAction() { m_actionDelegate = nullptr; }

// The second argument and the QVariant are ignored, and rows_per_page is fixed at 1000 whatever
// the caller asks.
void LanqiHomeDealsAction::requestHomeDealActionWithPage(int page, int, const QVariant &,
                                                         const std::optional<QString> &is_first_open) {
    const LQFormFields fields{{"page", QString::number(page)},
                              {"rows_per_page", QStringLiteral("1000")},
                              {"is_first_open", value(is_first_open)}};
    // Home deals use the cached loader with the same 300 as the detail request; only the third
    // flag differs, 1 here and 0 for detail.
    setRequestID(startLoadUseSDCache(urlWithPath("deal/home_deals_v2.json"), fields, 1, 1, 1, 0, 300));
}

// Returns false without writing when the documents folder cannot be made; otherwise returns the
// result of writing cache.txt there.
bool LanqiHomeDealsAction::saveDataToFile(const QByteArray &data) {
    if (!AppPaths::ensureDir(AppPaths::documents())) return false;
    return WholeFile::save(QDir(AppPaths::documents()).filePath("cache.txt"), data);
}

QJsonValue LanqiHomeDealsAction::keptData(const QJsonValue &data) const {
    // Prunes the "rows" list with kListedDeal, so a deal without a usable sale price never reaches
    // the page model.
    return AnswerChecks::withKeptRows(data, "rows", kListedDeal);
}

LanqiBaseAction::AnswerUse LanqiHomeDealsAction::judgeAnswer() const {
    const QJsonValue data = retData();
    if (AnswerChecks::object(data) == AnswerUse::Refuse) return AnswerUse::Refuse;
    // The cart badge shows the answer's count, when it gives one (null or blank leaves it be).
    const QJsonValue count = data.toObject().value(QLatin1String("cart_total_quantity"));
    // Example: cart_total_quantity null or blank passes, and so does a value isCount accepts. Any
    // other value, say an object, refuses the whole answer even when the rows are fine.
    if (!AnswerChecks::isBlank(count) && !AnswerChecks::isCount(count)) return AnswerUse::Refuse;
    // No rows: no deals today.
    const QJsonValue rows = data.toObject().value(QLatin1String("rows"));
    // optionalList lets an answer without rows through while checking any present rows against
    // kListedDeal; withNumbers then sees the full data.
    return AnswerChecks::withNumbers(AnswerChecks::optionalList(rows, kListedDeal), retData());
}

void LanqiHomeDealsAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Both models read the same data: the deal page and the category list that carries the
    // filters.
    const LQ_HomePageData page(retData());
    const LQ_HomecCategoriesData categories(retData());
    // A refused or damaged answer keeps the last good filters.
    if (retResult() != QLatin1String("1")) return;
    // Filters are stored before any callback, so they are updated even when no delegate is set.
    FilterDataManager::sharedFilterDataManager().setDealsFilterData(categories.getDealsFilterData());
    if (auto *d = m_actionDelegate.as<LanqiHomeDealActionDelegate>()) {
        d->successWithHomecCategoriesData(categories);
        // The first callback may have dropped the delegate.
        if (auto *again = m_actionDelegate.as<LanqiHomeDealActionDelegate>()) again->successWithHomeDeal(page);
    }
}

// ---- LanQiDealDetailAction -------------------------------------------------------------

LanQiDealDetailAction::LanQiDealDetailAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiDealDetailAction::~LanQiDealDetailAction() { m_delegate = nullptr; }

void LanQiDealDetailAction::startDealDetailActionWithHashID(const std::optional<QString> &hashID) {
    start(QStringLiteral("deal/detail.json"), hashID);
}

void LanQiDealDetailAction::startPopDetailActionWithHashID(const std::optional<QString> &hashID) {
    start(QStringLiteral("pop/detail.json"), hashID);
}

// Deal and pop details differ only in path; both send hash_id and use the same cache arguments.
void LanQiDealDetailAction::start(const QString &path, const std::optional<QString> &hashID) {
    const LQFormFields fields{{"hash_id", value(hashID)}};
    setRequestID(startLoadUseSDCache(urlWithPath(path), fields, 1, 1, 0, 0, 300));
}

void LanQiDealDetailAction::cancelRequest() {
    // The delegate is dropped before the base cancel, so an answer that still finishes finds no
    // delegate to call.
    m_delegate = nullptr;
    LanqiBaseAction::cancelRequest();
}

QJsonValue LanQiDealDetailAction::keptData(const QJsonValue &data) const {
    // Prunes the related products with kRelatedProduct; the detail itself is judged below.
    return AnswerChecks::withKeptRows(data, "category_hot_products", kRelatedProduct);
}

LanqiBaseAction::AnswerUse LanQiDealDetailAction::judgeAnswer() const {
    const QJsonValue data = retData();
    // A detail without its hash id is the screens' "not found", not a damaged answer.
    if (!data.isObject() || AnswerChecks::isBlank(data.toObject().value(QLatin1String("hash_id"))))
        return AnswerUse::Keep;
    // Every road reads its own part of a detail (the cart's only the sizes), so what is given
    // must be sane and what a screen draws is its own to ask for.
    const bool sane =
        AnswerChecks::rowIsSane(data, {.optionalAmounts = {"discounted_price", "original_price"},
                                       .counts = {"buyer_number"},
                                       .times = {"start_time", "end_time", "second_kill_time", "server_current_time"}});
    // Example: a detail whose start_time rowIsSane does not accept as a time is refused as a
    // whole.
    return AnswerChecks::withNumbers(sane ? AnswerUse::Keep : AnswerUse::Refuse, retData());
}

void LanQiDealDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_DealProductData data(retData());
    // The delegate callback may destroy this action; the QPointer tells whether it still exists
    // before RemoveCurrCache touches it.
    QPointer<LanQiDealDetailAction> self(this);
    if (retResult() == QLatin1String("1")) {
        if (auto *d = m_delegate.as<LanqiDealDetailActionDelegate>()) d->onLanQiDealDetailActionSuccessWithData(data);
    }
    // The flash-sale check below runs whatever retResult was, as long as the action survived the
    // callback.
    if (!self) return;
    // A flash sale's stock changes by the second: never answer it from the store.
    if (data.category() == QLatin1String("second_kill")) RemoveCurrCache();
}

// ---- LanqiDealHistoryAction ------------------------------------------------------------

LanqiDealHistoryAction::LanqiDealHistoryAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiDealHistoryAction::~LanqiDealHistoryAction() { m_delegate = nullptr; }

void LanqiDealHistoryAction::startDealHistoryRequestActionWithPage(
    const std::optional<QString> &page, const std::optional<QString> &rowsPerPage,
    const std::optional<QString> &brandID, const std::optional<QString> &categoryID,
    const std::optional<QString> &functionID, const std::optional<QString> &searchKeyWord) {
    // Every filter field is set even when empty, each through value().
    LQFormFields fields;
    fields.set("page", value(page))
        .set("rows_per_page", value(rowsPerPage))
        .set("brand_id", value(brandID))
        .set("category_id", value(categoryID))
        .set("function_id", value(functionID))
        .set("search", value(searchKeyWord));
    setRequestID(startLoad(urlWithPath("deal/history.json"), fields));
}

void LanqiDealHistoryAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_HistoryProductData data(retData());
    // Only result "1" reaches the delegate; the model is built first regardless.
    if (retResult() != QLatin1String("1")) return;
    if (auto *d = m_delegate.as<LanqiDealHistoryActionDelegate>()) d->onDealHistorySuccessWithData(data);
}

// ---- review host -----------------------------------------------------------------------

QString LQReviewHostOrigin() {
    // The setting is trimmed, and the default origin is used when it is unset.
    QString text = Settings::current().value(Settings::ReviewHost, kDefaultReviewHost).trimmed();
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    QUrl url(text);
    // Text that still fails to parse or has no host falls back to the default origin.
    if (!url.isValid() || url.host().isEmpty()) url = QUrl(kDefaultReviewHost);
    const bool loopback = url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
    if (url.scheme() != QLatin1String("https") && !loopback) url.setScheme(QStringLiteral("https"));
    url.setPath(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString(QUrl::StripTrailingSlash);
}

// ---- LanqiReportAction -----------------------------------------------------------------

LanqiReportAction::LanqiReportAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiReportAction::~LanqiReportAction() { m_delegate = nullptr; }

void LanqiReportAction::startReportsActionWithID(const std::optional<QString> &productID,
                                                 const std::optional<QString> &page,
                                                 const std::optional<QString> &rowsPerPage,
                                                 const std::optional<QString> &rating) {
    const LQFormFields fields{{"product_id", value(productID)},
                              {"page", value(page)},
                              {"rows_per_page", value(rowsPerPage)},
                              {"rate", value(rating)},
                              {"from", QStringLiteral("mobile")}};
    // Review requests bypass urlWithPath: the URL is the review origin plus the path, with
    // from=mobile added and two extra startLoad arguments, 0 and 1.
    setRequestID(startLoad(LQReviewHostOrigin() + "/ajax/reports_aggregate.json", fields, 0, 1));
}

void LanqiReportAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ReportData data(retData());
    // No result check here: the delegate gets a model for every finished answer.
    if (auto *d = m_delegate.as<LanqiReportActionDelegate>()) d->onReportActionSuccess(data);
}

// ---- LanqiReportDetailAction -----------------------------------------------------------

LanqiReportDetailAction::LanqiReportDetailAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiReportDetailAction::~LanqiReportDetailAction() { m_delegate = nullptr; }

void LanqiReportDetailAction::startReportDetailActionWithID(const std::optional<QString> &reportID) {
    const LQFormFields fields{{"report_id", value(reportID)}, {"from", QStringLiteral("mobile")}};
    setRequestID(startLoad(LQReviewHostOrigin() + "/ajax/report_info.json", fields, 0, 1));
}

void LanqiReportDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ReportDetailData data(retData());
    // As with the report list, the delegate is called whatever the answer's result.
    if (auto *d = m_delegate.as<LanqiReportDetailActionDelegate>()) d->onReportDetailActionSuccessWithData(data);
}

// ---- activities ------------------------------------------------------------------------

LanqiDealPromotionDetailAction::LanqiDealPromotionDetailAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiDealPromotionDetailAction::~LanqiDealPromotionDetailAction() { m_delegate = nullptr; }

void LanqiDealPromotionDetailAction::startDealPromotionDetailActionWithLabel(const std::optional<QString> &label) {
    setRequestID(startLoad(urlWithPath("activity/deal.json"), LQFormFields{{"label", value(label)}}));
}

QJsonValue LanqiDealPromotionDetailAction::keptData(const QJsonValue &data) const {
    // Prunes "deals" with kListedDeal, as the home and luxury lists prune their rows.
    return AnswerChecks::withKeptRows(data, "deals", kListedDeal);
}

LanqiBaseAction::AnswerUse LanqiDealPromotionDetailAction::judgeAnswer() const {
    const QJsonValue data = retData();
    // Non-object data is refused outright.
    if (!data.isObject()) return AnswerUse::Refuse;
    // An activity without deals shows its description alone.
    const QJsonValue deals = data.toObject().value(QLatin1String("deals"));
    // Example: a blank "deals" keeps the answer, while present deals are checked with list against
    // kListedDeal.
    const AnswerUse use = AnswerChecks::isBlank(deals) ? AnswerUse::Keep : AnswerChecks::list(deals, kListedDeal);
    return AnswerChecks::withNumbers(use, retData());
}

void LanqiDealPromotionDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_DealPromotionData data(retData());
    if (retResult() != QLatin1String("1")) return;
    if (auto *d = m_delegate.as<LanqiDealPromotionDetailActionDelegate>())
        d->onDealPromotionDetailActionSuccessWithData(data);
}

// Same start and finish flow as the deal promotion action, on the mall activity path, building
// LQ_MallPromotionData.
RizidUrivPromotionDetailAction::RizidUrivPromotionDetailAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

RizidUrivPromotionDetailAction::~RizidUrivPromotionDetailAction() { m_delegate = nullptr; }

void RizidUrivPromotionDetailAction::startMallPromotionDetailActionWithLabel(const std::optional<QString> &label) {
    setRequestID(startLoad(urlWithPath("activity/mall.json"), LQFormFields{{"label", value(label)}}));
}

void RizidUrivPromotionDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_MallPromotionData data(retData());
    if (retResult() != QLatin1String("1")) return;
    if (auto *d = m_delegate.as<RizidUrivPromotionDetailActionDelegate>())
        d->onMallPromotionDetailActionSuccessWithData(data);
}

// ---- LanqiLuxuryAction -----------------------------------------------------------------

LanqiLuxuryAction::LanqiLuxuryAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiLuxuryAction::~LanqiLuxuryAction() { m_delegate = nullptr; }

// Luxury passes an empty LQFormFields, where the front cover passes std::nullopt.
void LanqiLuxuryAction::startLuxury() { setRequestID(startLoad(urlWithPath("deal/luxury.json"), LQFormFields{})); }

QJsonValue LanqiLuxuryAction::keptData(const QJsonValue &data) const {
    return AnswerChecks::withKeptRows(data, "rows", kListedDeal);
}

LanqiBaseAction::AnswerUse LanqiLuxuryAction::judgeAnswer() const {
    // page checks the "rows" list against kListedDeal, and withNumbers then sees the full data.
    const AnswerUse use = AnswerChecks::page(retData(), "rows", kListedDeal);
    return AnswerChecks::withNumbers(use, retData());
}

void LanqiLuxuryAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_LuxuryPageData data(retData());
    if (retResult() != QLatin1String("1")) return;
    if (auto *d = m_delegate.as<LanqiStartLuxurActionDelegate>()) d->onStartLuxurActionSuccessWithData(data);
}

// ---- LanqiFrontCoverAction -------------------------------------------------------------

LanqiFrontCoverAction::LanqiFrontCoverAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LanqiFrontCoverAction::~LanqiFrontCoverAction() { m_actionDelegate = nullptr; }

// The caller supplies the whole URL; urlWithPath is not applied.
void LanqiFrontCoverAction::startRequestFrontAction(const QString &url) {
    setRequestID(startLoad(url, std::nullopt, 0, 0));
}

void LanqiFrontCoverAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_FrontCoverData data(retData());
    // Only result "1" gives a callback.
    if (retResult() != QLatin1String("1")) return;
    if (auto *d = m_actionDelegate.as<LanqiFrontCoverActionDelegate>()) d->successWithFrontCover(data);
}
