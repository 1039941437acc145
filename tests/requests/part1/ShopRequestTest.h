/*
 * Gives the request tests a fixture and a recording delegate. SetUp starts the sandbox server,
 * registers the shop handlers over one ShopState, can seed the sample cart, and points the user
 * defaults, settings, HTTP client and URL cache at that server before any action is built. A test
 * builds an action against a Screen, waits in finish until it stops requesting, then reads the
 * server's recorded requests and the Screen's ordered calls, models and errors. script and
 * envelope replace one path's answer with a crafted JSON envelope, and at reads a value out of a
 * recorded model by a slash path; TearDown drains pending cache writes and saves before stopping
 * the server.
 */
#pragma once

// A loopback sandbox with the shop handlers as the API and the review host, a fresh client
// and response cache, and a screen that records every callback of the deal, mall, search,
// cart, coupon and payment requests.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "api/FilterDataManager.h"
#include "api/LQHTTPClient.h"
#include "api/LQURLCache.h"
#include "api/LanqiBaseAction.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/coupon/CouponRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "api/requests/search/SearchRequests.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "support/GuestInstallation.h"
#include "support/TestSupport.h"

namespace ShopTest {

// Implements every request delegate used by these tests. Each callback appends its own name to
// calls. Success callbacks also append a model through record, error callbacks append to errors,
// and pay failures append to messages. As a result models is not index-aligned with calls, and
// lastModel is always the newest success model.
class Screen : public QObject,
               public LanqiBaseActionDelegate,
               public LanqiHomeDealActionDelegate,
               public LanqiDealDetailActionDelegate,
               public LanqiDealHistoryActionDelegate,
               public LanqiReportActionDelegate,
               public LanqiReportDetailActionDelegate,
               public LanqiDealPromotionDetailActionDelegate,
               public RizidUrivPromotionDetailActionDelegate,
               public LanqiStartLuxurActionDelegate,
               public LanqiFrontCoverActionDelegate,
               public RizidUrivHomeActionDelegate,
               public RizidUrivProductListActionDelegate,
               public RizidUrivCategoryListActionDelegate,
               public RizidUrivBrandListActionDelegate,
               public RizidUrivFunctioListActionDelegate,
               public RizidUrivProductDetailActionDelegate,
               public LanQiFlagshipstoreHomeActionDelegate,
               public RizidUrivHotProductsActionDelegate,
               public LQSearchKeyWordsRequestDelegate,
               public LQSearchDataRequestRequestDelegate,
               public LQSearchSuggestionRequestRequestDelegate,
               public LQHotKeysListRequestDelegate,
               public LQPopDiscountRequestDelegate,
               public LQPopDiscountDetailRequestDelegate,
               public LanqiCartAddActionDelegate,
               public LanqiCartShowActionDelegate,
               public LanqiCartUpdateActionDelegate,
               public LanqiCartClearActionDelegate,
               public LanqiCartConfirmationActionDelegate,
               public LanqiUpdateDeliveryActionDelegate,
               public LanqiStartCodCityActionDelegate,
               public LanqiCouponListActionDelegate,
               public LanqiCartCouponActionDelegate,
               public LanqiMagic_CouponActionDelegate,
               public LanqiUseCouponActionDelegate,
               public LanqiCancelCouponActionDelegate,
               public LanqiPayActionDelegate,
               public LanqiBalancePayActionDelegate,
               public LanqiPaymentStatusActionDelegate,
               public LanQiAlipaySignActionDelegate,
               public LanQiWapPayActionDelegate,
               public LanqiOrderPayShowActionDelegate,
               public LanqiOrderPayActionDelegate {
public:
    QStringList calls;           // every callback, in order
    QList<QJsonValue> models;    // the model (its JSON) or raw data of each success callback
    QList<Error> errors;
    QStringList messages;        // of the pay fail callbacks

    // The last success callback's name and model.
    QString lastCall() const { return calls.isEmpty() ? QString() : calls.last(); }
    QJsonValue lastModel() const { return models.isEmpty() ? QJsonValue() : models.last(); }
    int count(const QString &call) const { return int(calls.count(call)); }

    void startLoading() override { calls << "startLoading"; }
    void stopLoading() override { calls << "stopLoading"; }
    void onRequestError(const Error &error) override { calls << "onRequestError"; errors << error; }
    void reLogInWithError(const Error &error) override { calls << "reLogInWithError"; errors << error; }

#define SHOP_RECORD(name, Type) \
    void name(const Type &data) override { record(#name, data.m_Dictionary()); }
#define SHOP_RECORD_RAW(name, Type) \
    void name(const Type &data) override { record(#name, QJsonValue(data)); }
#define SHOP_RECORD_NONE(name) \
    void name() override { record(#name, QJsonValue(QJsonValue::Undefined)); }
    SHOP_RECORD(successWithHomeDeal, LQ_HomePageData)
    SHOP_RECORD(successWithHomecCategoriesData, LQ_HomecCategoriesData)
    SHOP_RECORD(onLanQiDealDetailActionSuccessWithData, LQ_DealProductData)
    SHOP_RECORD(onDealHistorySuccessWithData, LQ_HistoryProductData)
    SHOP_RECORD(onReportActionSuccess, LQ_ReportData)
    SHOP_RECORD(onReportDetailActionSuccessWithData, LQ_ReportDetailData)
    SHOP_RECORD(onDealPromotionDetailActionSuccessWithData, LQ_DealPromotionData)
    SHOP_RECORD(onMallPromotionDetailActionSuccessWithData, LQ_MallPromotionData)
    SHOP_RECORD(onStartLuxurActionSuccessWithData, LQ_LuxuryPageData)
    SHOP_RECORD(successWithFrontCover, LQ_FrontCoverData)
    SHOP_RECORD(onMallHomeActionSuccessWithData, LQ_MallHomeData)
    SHOP_RECORD_RAW(onMallProductListActionSuccessWithData, QJsonValue)
    SHOP_RECORD(onMallCategoryListActionSuccessWithData, LQ_MallCategoryListData)
    SHOP_RECORD(onMallBrandListActionSuccessWithData, LQ_MallBrandListData)
    SHOP_RECORD_RAW(onMallFunctioListActionSuccessWithData, QJsonValue)
    SHOP_RECORD(onMallProductDetailActionSuccessWithData, LQ_MallProductDetailData)
    SHOP_RECORD(onFlagshipstoreHomeActionSuccessWithData, LQ_MallFlagshipstoreData)
    SHOP_RECORD(onMallHotProductsActionSuccessWithData, LQ_MallProductListData)
    SHOP_RECORD_RAW(onLQSearchKeyWordsRequestDelegateSuccessWithData, QJsonValue)
    SHOP_RECORD(onLQSearchDataRequestSuccessWithData, LQSearchListData)
    SHOP_RECORD_RAW(onLQSearchSuggestionRequestSuccessWithData, QJsonValue)
    SHOP_RECORD_RAW(onLQSearchSuggestionRequestFailedWithData, QJsonValue)
    SHOP_RECORD_NONE(onLQSearchSuggestionRequestFailedWithData)
    SHOP_RECORD(onLQHotKeysListRequestDelegateSuccessWithData, LQ_ConfigHotKeyListData)
    SHOP_RECORD(requestPopDiscountSuccess, LQPopDiscountList)
    SHOP_RECORD(requestPopDiscountDetailSuccess, LQPopDiscountDetailList)
    SHOP_RECORD(onCartAddActionSuccessWithData, LQ_CartAddData)
    SHOP_RECORD(onCartShowActionSuccessWithData, LQ_CartData)
    SHOP_RECORD(onCartUpdateActionSuccessWithData, LQ_CartData)
    SHOP_RECORD_NONE(onCartClearActionSuccess)
    SHOP_RECORD(onCartConfirmationActionSuccessWithData, LQ_CartConfirmData)
    SHOP_RECORD_NONE(onUpdateDeliverySuccess)
    SHOP_RECORD_RAW(onStartCodCityActionSuccessWithData, QJsonArray)
    SHOP_RECORD(onCouponListActionSuccessWithData, LQ_CouponData)
    SHOP_RECORD(onCartCouponActionSuccessWithData, LQ_CouponListData)
    SHOP_RECORD(onMagic_CouponActionSuccessWithData, LQ_CouponListData)
    SHOP_RECORD_NONE(onUseCouponActionSuccess)
    SHOP_RECORD_NONE(onCancelCouponActionSuccess)
    SHOP_RECORD(onPayActionSuccessWithData, LQ_PaymentData)
    SHOP_RECORD_NONE(onBalancePayActionSuccess)
    SHOP_RECORD(onPaymentStatusActionSuccessWithData, LQ_PaymentStatusData)
    SHOP_RECORD(onAlipaySignActionSuccessWithData, LQ_AlipaySignData)
    SHOP_RECORD(onWapPayActionSuccessWithData, LQ_WapPayData)
    SHOP_RECORD(onPayShowActionSuccessWithData, LQ_PaymentData)
#undef SHOP_RECORD
#undef SHOP_RECORD_RAW
#undef SHOP_RECORD_NONE
    void onPayActionFailWithNeedVerifyMobile(const QString &message) override {
        // The message goes to messages, not models, so lastModel still points at the last success.
        calls << "onPayActionFailWithNeedVerifyMobile";
        messages << message;
    }
    void onPayActionFailWithMassage(const QString &message) override {
        calls << "onPayActionFailWithMassage";
        messages << message;
    }

private:
    void record(const char *name, const QJsonValue &model) {
        // Fed the stringified method name by the macros, so the recorded names match the callback
        // strings written in the tables.
        calls << QString::fromLatin1(name);
        models << model;
    }
};

// The cart screen: add-to-cart shows the server's message to it.
class CartScreen : public Screen, public LanQiShopCarViewControllerMarker {};

// A value inside a model by a path such as "rows/0/hash_id"; "#" gives an array's size.
inline QString at(const QJsonValue &model, const QString &path) {
    // The walk starts at the model itself, so an empty path returns the whole model.
    QJsonValue value = model;
    // SkipEmptyParts ignores leading, trailing and doubled slashes.
    for (const QString &step : path.split('/', Qt::SkipEmptyParts)) {
        // "#" ends the walk at once with the current array's size; a value that is not an array
        // gives 0, and any steps after "#" are ignored.
        if (step == QLatin1String("#")) return QString::number(value.toArray().size());
        bool index = false;
        const int i = step.toInt(&index);
        // A numeric step indexes only arrays; on an object it is looked up as a key such as "0". A
        // missing key or an index out of range gives Undefined, which later steps carry through.
        value = index && value.isArray() ? value.toArray().at(i) : value.toObject().value(step);
    }
    // Converts the final value to text with the model layer's rule, so numbers and strings compare
    // alike with the table's strings.
    return LQ_BaseData::textOf(value);
}

using Fields = QList<QPair<QString, QString>>;

class ShopRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A zero result from start aborts SetUp, so no test runs without the sandbox.
        ASSERT_NE(server.start(), 0);
        state = std::make_shared<ShopState>(server);
        // The handlers share state with the fixture, so guest() and the seeding helpers change
        // exactly what the handlers read.
        registerShopHandlers(server, state);
        // The cart roads are tried on the fixtures' filled cart; a new shopper's is empty.
        if (startsWithSampleCart()) ShopSeed::sampleCart(*state);
        // Points the client at the sandbox before the shared client and URL cache are replaced
        // below.
        UserDefaults::standard().setValue("changeDevelopmentEnvironment", server.baseUrl());
        Settings::current().setOverride(Settings::ReviewHost, server.origin());
        LQHTTPClient::resetSharedClient();
        LQURLCache::setSharedURLCache(LQURLCache::initWithCurrentDevice());
        // Clears filter data left over from the previous test, as TearDown also does.
        FilterDataManager::sharedFilterDataManager().reset();
        ShopSeed::beTheInstallation();
    }
    void TearDown() override {
        // Pending cache writes are drained before the cache is dropped, and saves before the
        // server stops, so nothing leaks into the next test.
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) cache->waitForPendingWrites();
        LQURLCache::setSharedURLCache(nullptr);
        LQHTTPClient::resetSharedClient();
        LanqiBaseAction::waitForPendingSaves();
        server.stop();
        FilterDataManager::sharedFilterDataManager().reset();
    }

    // Waits until the request has completed (it is no longer requesting).
    static bool finish(const LanqiBaseAction &action) {
        // Returns false if the action is still requesting when waitUntil gives up with its 10000
        // limit.
        return TestSupport::waitUntil([&] { return !action.isRequesting(); }, 10000);
    }
    // Runs one request to its end; false when it never completed.
    template <class Action, class Start>
    bool run(Action &action, Start start) {
        // Starts the request on the given action, then blocks on finish.
        start(action);
        return finish(action);
    }

    SandboxRequest lastRequest() const {
        const QList<SandboxRequest> all = server.requests();
        // With no recorded request, a default SandboxRequest comes back, so path comparisons fail
        // cleanly instead of crashing.
        return all.isEmpty() ? SandboxRequest{} : all.last();
    }

    // Replaces the path's answer with this status and body for the given number of requests, one
    // by default.
    void script(const QString &path, const QByteArray &body, int status = 200, int times = 1) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = body;
        reply.times = times;
        server.script(path, reply);
    }
    // Builds the compact envelope the client parses; for example envelope("0", msg) gives result
    // "0", an empty error, that message and null data.
    static QByteArray envelope(const QString &result, const QString &message = {},
                               const QJsonValue &data = QJsonValue::Null, const QString &error = {}) {
        return QJsonDocument(QJsonObject{{"result", result}, {"error", error}, {"message", message}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }

    // Defaults to true so that the cart rows run against the seeded sample cart.
    virtual bool startsWithSampleCart() const { return true; }
    // The client's guest session (the installation's cookie).
    ShopSession &guest() { return state->session(ShopSeed::installationKey()); }

    SandboxServer server;
    // Created in SetUp and shared with the registered handlers.
    std::shared_ptr<ShopState> state;
};

}  // namespace ShopTest
