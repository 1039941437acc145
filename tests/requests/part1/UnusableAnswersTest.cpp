// Answers a screen cannot use, given to every request kind whose screens draw lists, amounts or
// the update offer: each ends in words (or in the silence its request is started with), no
// success callback draws it, and nothing of it is stored, so the next opening asks the server.
#include "ShopRequestTest.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <memory>

#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "api/requests/support/SupportRequests.h"
#include "support/BadAnswers.h"

namespace {

using namespace ShopTest;
using BadAnswers::compact;
using BadAnswers::fixture;
using BadAnswers::replaced;

// Each success override only records its own name in calls, which is what
// screen.count(kind.success) counts in the tests below.
class KindScreen : public Screen,
                   public LanqiStartMyPrizeActionDelegate,
                   public LanqiUpdateActionDelegate,
                   public LanqiGetHelpActionDelegate,
                   public LanqiSubscribeListActionDelegate,
                   public LanqiStartSoftActionDelegate,
                   public LanQiUserFeedBackActionDelegate,
                   public LanqiBindInfoActionDelegate,
                   public LanqiSendConfirmCodeActionDelegate,
                   public LanqiBindMobileActionDelegate,
                   public LanqiForceBindMobileActionDelegate,
                   public LanqiChangeMessageTimeActionDelegate {
public:
    void onStartSoftActionSuccessWithData(const LQ_OtherSoft &) override { calls << "onStartSoftActionSuccessWithData"; }
    void OnSuccessUserFeedBack() override { calls << "OnSuccessUserFeedBack"; }
    void onBindInfoActionSuccessWithData(const LQ_BindInfoData &) override { calls << "onBindInfoActionSuccessWithData"; }
    void onSendConfirmCodeActionSuccessWithData(const LQ_CommonResultData &) override {
        calls << "onSendConfirmCodeActionSuccessWithData";
    }
    void onBindMobileActionSuccessWithData(const LQ_CommonResultData &) override {
        calls << "onBindMobileActionSuccessWithData";
    }
    void onForceBindMobileActionSuccessWithData(const LQ_CommonResultData &) override {
        calls << "onForceBindMobileActionSuccessWithData";
    }
    void onSuccessChangeMessageTime() override { calls << "onSuccessChangeMessageTime"; }
    void onGetHelpActionSuccessWithData(const LQ_GetHelpData &) override { calls << "onGetHelpActionSuccessWithData"; }
    void onSubscribeListActionSuccessWithData(const LQ_SubscribeListData &) override {
        calls << "onSubscribeListActionSuccessWithData";
    }
    void onStartMyPrizeActionSuccessWithData(const QJsonValue &) override { calls << "onStartMyPrizeActionSuccessWithData"; }
    void onUpdateActionSuccessWithData(const LQ_UpdateData &, const QString &) override {
        calls << "onUpdateActionSuccessWithData";
    }
};

// One request kind: how it is made and started, the fixture of its good answer, where its rows
// lie in "data" ("" when data is the list) and the fields its rows show whose number no answer can
// mean refuses the answer. A list whose row without its price is left out has none: such a row is
// left out (the sweep of every answer holds that), and a discount no answer can mean draws nothing.
struct RequestKind {
    // Shown in SCOPED_TRACE so a failing case names its kind.
    const char *name;
    // Serves as the fixture name, as the scripted server path, and as the switch for the
    // version-check and prize-list special cases.
    const char *path;
    // The callback name whose count must be 0 for a bad answer and 1 for a good one.
    const char *success;
    bool reportsRefusals;  // false: started without result errors, so a refusal stays silent
    // The key under "data" where the list lies. badAnswers uses it to aim at the first row, and
    // the emptied-list test uses it to replace the whole list.
    QString rows;
    // Amounts get four bad values, one of them a JSON number. Counts and rates get three bad
    // values, all strings.
    QStringList amounts, counts, rates;
    // Builds the concrete action with the screen passed in, so a fresh action and screen can be
    // made for every case.
    std::function<std::unique_ptr<LanqiBaseAction>(QObject *)> make;
    // Receives the base action and casts it back to the kind's type before calling its start
    // method.
    std::function<void(LanqiBaseAction &)> start;
    // When set, this prefix replaces the row path, so a field like "send_hour" is replaced at
    // "data/send_hour".
    QString fieldsAt = {};  // where the shown fields lie when not in rows ("data/")
    // Passed on to the envelope list, and the any-data test only runs kinds where this is false.
    bool readsData = true;  // false: only the envelope counts, any data is fine
};

// kind() takes no argument for fieldsAt or readsData, so these wrappers adjust a built kind in
// place within the list.
RequestKind fieldsIn(RequestKind kind, const QString &at) {
    kind.fieldsAt = at;
    return kind;
}

RequestKind readsNoData(RequestKind kind) {
    kind.readsData = false;
    return kind;
}

// The action type is erased into the two functions. The static_cast in start is sound only because
// each kind's start receives an action made by that same kind's make.
template <class Action, class Start>
RequestKind kind(const char *name, const char *path, const char *success, bool reportsRefusals, QString rows,
                 QStringList amounts, QStringList counts, QStringList rates, Start start) {
    return {name,
            path,
            success,
            reportsRefusals,
            std::move(rows),
            std::move(amounts),
            std::move(counts),
            std::move(rates),
            [](QObject *screen) { return std::make_unique<Action>(screen); },
            [start](LanqiBaseAction &action) { start(static_cast<Action &>(action)); }};
}

// none fills every optional argument; one and twenty are the shared text arguments several start
// calls pass.
const std::optional<QString> none;
const QString one = QStringLiteral("1");
const QString twenty = QStringLiteral("20");

QList<RequestKind> requestKinds() {
    // The mall list must stay first, because the last test takes requestKinds().first() as its
    // list.
    return {
        kind<RizidUrivProductListAction>(
            "mall list", "mall/filter.json", "onMallProductListActionSuccessWithData", true, "rows", {}, {}, {},
            [](auto &a) { a.startMallProductListActionWithSearchKeyPrice(none, none, one, twenty, QString("102"), none, none, none); }),
        kind<RizidUrivHotProductsAction>("hot list", "mall/hotproducts.json", "onMallHotProductsActionSuccessWithData",
                                         true, "rows", {}, {}, {},
                                         [](auto &a) { a.startMallHotProductsAction(1); }),
        kind<RizidUrivHomeAction>("mall home", "mall/home_v2.json", "onMallHomeActionSuccessWithData", true,
                                  "hot_products", {}, {}, {}, [](auto &a) { a.startMallHomeAction(); }),
        kind<LQSearchDataRequest>("search results", "search/data.json", "onLQSearchDataRequestSuccessWithData", true,
                                  "rows", {}, {}, {},
                                  [](auto &a) { a.startSearchDataRequestWithSearchKey(QString("面膜"), none, one, twenty); }),
        kind<LQHotKeysListRequest>("hot keys", "config/list.json", "onLQHotKeysListRequestDelegateSuccessWithData",
                                   false, "", {}, {}, {}, [](auto &a) { a.startHotKeysListRequest(); }),
        kind<LQPopDiscountRequest>("brand-sale home", "pop/home.json", "requestPopDiscountSuccess", true, "rows", {},
                                   {}, {},
                                   [](auto &a) { a.startPopDiscountRequestWithTypeID(QJsonValue(), false); }),
        kind<LQPopDiscountDetailRequest>("brand-sale grid", "pop/list.json", "requestPopDiscountDetailSuccess", true,
                                         "rows", {}, {}, {},
                                         [](auto &a) { a.startPopDiscountDetailRequestWithId(QString("501"), none, one, twenty); }),
        kind<LanqiLuxuryAction>("luxury list", "deal/luxury.json", "onStartLuxurActionSuccessWithData", true, "rows",
                                {}, {}, {},
                                [](auto &a) { a.startLuxury(); }),
        kind<LanqiMyPrizeAction>("prize list", "magic_box/history.json", "onStartMyPrizeActionSuccessWithData", true,
                                 "", {"surpries_price", "mall_price", "market_price"}, {}, {},
                                 [](auto &a) { a.startMyPrizePage(none, none); }),
        kind<LanqiCartShowAction>("cart", "cart/show.json", "onCartShowActionSuccessWithData", true, "", {}, {}, {},
                                  [](auto &a) { a.startCartShowAction(); }),
        kind<RizidUrivBrandListAction>("all brands", "mall/brands.json", "onMallBrandListActionSuccessWithData", true,
                                       "", {}, {}, {}, [](auto &a) { a.startMallBrandListAction(); }),
        kind<LanQiFlagshipstoreHomeAction>(
            "flagship", "mall/flagshipstore.json", "onFlagshipstoreHomeActionSuccessWithData", true, "", {}, {}, {},
            [](auto &a) { a.startFlagshipstoreHomeAction(LQFormFields{{"label", QStringLiteral("yurongtang")}}); }),
        kind<LanqiGetHelpAction>("help page", "help_center/get_page.json", "onGetHelpActionSuccessWithData", true, "",
                                 {}, {}, {}, [](auto &a) { a.startGetHelper(QString("mobile_app_questions")); }),
        kind<LanqiSubscribeListAction>("subscriptions", "subscription/list.json",
                                       "onSubscribeListActionSuccessWithData", true, "rows", {}, {}, {},
                                       [](auto &a) { a.startSubscribeListActionWithPage(one, twenty); }),
        kind<LanqiUpdateAction>("version check", "account/check_for_update.json", "onUpdateActionSuccessWithData",
                                true, "", {}, {}, {}, [](auto &a) { a.startUpdateAction(1); }),
        kind<LanqiSoftAction>("recommended apps", "poster/friend_link.json", "onStartSoftActionSuccessWithData", true,
                              "rows", {}, {}, {}, [](auto &a) { a.startOtherSoft(); }),
        readsNoData(kind<LanQiUserFeedBackAction>(
            "feedback", "account/feedback.json", "OnSuccessUserFeedBack", true, "", {}, {}, {},
            [](auto &a) { a.startRequestUserFeedBack(QString("很好用"), QString(""), QString("app_soft")); })),
        fieldsIn(kind<LanqiBindInfoAction>("bind info", "subscription/bind_info.json",
                                           "onBindInfoActionSuccessWithData", true, "", {}, {"send_hour"}, {},
                                           [](auto &a) { a.startBindInfoAction(); }),
                 "data/"),
        kind<LanqiSendConfirmCodeAction>(
            "confirmation code", "subscription/send_confirm_code.json", "onSendConfirmCodeActionSuccessWithData", true,
            "", {}, {}, {}, [](auto &a) { a.startSendConfirmCodeActionWithMobile(QString("13800138000")); }),
        kind<LanqiBindMobileAction>(
            "bind phone", "subscription/bind_mobile.json", "onBindMobileActionSuccessWithData", true, "", {}, {}, {},
            [](auto &a) { a.startBindMobileActionWithConfirmCode(QString("1234"), QString("9")); }),
        kind<LanqiForceBindMobileAction>(
            "force bind phone", "subscription/force_bind_mobile.json", "onForceBindMobileActionSuccessWithData", true,
            "", {}, {}, {}, [](auto &a) { a.startForceBindMobileActionWithConfirmCode(QString("1234"), QString("0")); }),
        readsNoData(kind<LanqiChangeMessageTimeAction>(
            "send hour", "subscription/change_send_time.json", "onSuccessChangeMessageTime", true, "", {}, {}, {},
            [](auto &a) { a.startChangeMessageTimeWithSendHour(QString("0")); })),
    };
}

// what labels the case in the trace, and body is the raw answer scripted for the request's path.
struct BadAnswer {
    QString what;
    QByteArray body;
};

// Every unusable answer of the kind, built from its good answer.
QList<BadAnswer> badAnswers(const RequestKind &kind) {
    // Every bad answer is a copy of this good fixture with exactly one value replaced, so any
    // refusal can be traced to that one value.
    const QJsonObject good = fixture(kind.path);
    // The path is split on '/', with empty parts skipped, so a prefix ending in '/' joined to a
    // field name still yields plain keys.
    const auto with = [&](const QString &path, const QJsonValue &value) {
        return compact(replaced(good, path.split('/', Qt::SkipEmptyParts), value));
    };
    QList<BadAnswer> answers;
    for (const auto &[what, body] : BadAnswers::unusableEnvelopes(kind.path, kind.readsData)) answers.append({what, body});
    // Examples: bind info gives "data/"; the prize list, whose rows is "", gives "data/0/"; the
    // mall list gives "data/rows/0/". Field faults are therefore placed in the first row only.
    const QString rows = !kind.fieldsAt.isEmpty() ? kind.fieldsAt
                         : kind.rows.isEmpty()    ? QStringLiteral("data/0/")
                                                  : QStringLiteral("data/%1/0/").arg(kind.rows);
    // Each amount is tried with non-numeric text, negative text, an overflowing value and a long
    // negative number. The label is written as compact JSON, as in surpries_price ["abc"].
    const QJsonValue badNumbers[] = {"abc", "-12.34", "1e+308", -12.3456789};
    for (const QString &amount : kind.amounts)
        for (const QJsonValue &bad : badNumbers)
            answers.append({amount + " " + QJsonDocument(QJsonArray{bad}).toJson(QJsonDocument::Compact),
                            with(rows + amount, bad)});
    // Counts and rates are tried only with string values, so the plain toString form serves as
    // their label.
    for (const QString &field : kind.counts + kind.rates)
        for (const QJsonValue &bad : {QJsonValue("abc"), QJsonValue("-12.3456789"), QJsonValue("1e+308")})
            answers.append({field + " " + bad.toString(), with(rows + field, bad)});
    // A negative rowCount is tried only when the kind has a nested list and its good fixture
    // carries rowCount.
    if (!kind.rows.isEmpty() && good.value("data").toObject().contains("rowCount"))
        answers.append({"rowCount negative", with("data/rowCount", "-12.3456789")});
    // A version answer without has_update says up to date; one no answer can mean is none.
    if (QLatin1String(kind.path) == QLatin1String("account/check_for_update.json"))
        for (const QJsonValue &bad :
             {QJsonValue("abc"), QJsonValue("1e+308"), QJsonValue("99999999999"), QJsonValue("-1"), QJsonValue(2)})
            answers.append({"has_update " + QJsonDocument(QJsonArray{bad}).toJson(QJsonDocument::Compact),
                            with("data/has_update", bad)});
    return answers;
}

class UnusableAnswersTest : public ShopRequestTest {};

TEST_F(UnusableAnswersTest, EveryKindRefusesWhatItCannotUseAndStoresNothing) {
    for (const RequestKind &kind : requestKinds()) {
        for (const BadAnswer &bad : badAnswers(kind)) {
            SCOPED_TRACE(std::string(kind.name) + ": " + bad.what.toStdString());
            // Clearing the store first keeps an answer stored by an earlier case from being served
            // instead of the scripted bad body.
            LQURLCache::sharedURLCache()->removeAllCachedResponses();
            script(kind.path, bad.body);
            KindScreen screen;
            std::unique_ptr<LanqiBaseAction> action = kind.make(&screen);
            ASSERT_TRUE(run(*action, kind.start));
            EXPECT_EQ(screen.count(kind.success), 0);
            // Kinds started without result errors are only checked for the missing success call.
            if (kind.reportsRefusals) {
                // One report in words; the cart's show adds an empty second report its screen skips.
                const auto worded = std::count_if(screen.errors.begin(), screen.errors.end(), [](const Error &e) {
                    return !e.description.trimmed().isEmpty();
                });
                EXPECT_EQ(worded, 1);
                for (const Error &error : screen.errors)
                    EXPECT_TRUE(!error.description.trimmed().isEmpty() || error == Error{});
            }
            // Nothing refused is stored: the next opening asks the server, whose answer is good.
            QCoreApplication::processEvents();
            LQURLCache::sharedURLCache()->waitForPendingWrites();
            EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action->request()));
            // The second run must add exactly one server request, which shows it was not answered
            // from the store.
            const auto asked = server.requests().size();
            KindScreen next;
            std::unique_ptr<LanqiBaseAction> again = kind.make(&next);
            ASSERT_TRUE(run(*again, kind.start));
            EXPECT_EQ(server.requests().size(), asked + 1);
        }
    }
}

// The good answer of every kind still reaches its screen.
TEST_F(UnusableAnswersTest, GoodAnswersStillReachTheScreen) {
    // For each kind the unaltered fixture must reach the success callback exactly once, with no
    // errors.
    for (const RequestKind &kind : requestKinds()) {
        SCOPED_TRACE(kind.name);
        KindScreen screen;
        std::unique_ptr<LanqiBaseAction> action = kind.make(&screen);
        ASSERT_TRUE(run(*action, kind.start));
        EXPECT_EQ(screen.count(kind.success), 1);
        EXPECT_TRUE(screen.errors.isEmpty());
    }
}

// A request whose screen reads only the envelope takes any data with its result "1".
TEST_F(UnusableAnswersTest, RequestsThatReadNoDataTakeAnyData) {
    // Only kinds marked readsNoData run here; null, an empty object and a string as data must all
    // still count as success.
    for (const RequestKind &kind : requestKinds()) {
        if (kind.readsData) continue;
        for (const QJsonValue &data : {QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject{}), QJsonValue("abc")}) {
            SCOPED_TRACE(std::string(kind.name) + ": " + compact(QJsonObject{{"data", data}}).toStdString());
            script(kind.path, compact(replaced(fixture(kind.path), {"data"}, data)));
            KindScreen screen;
            std::unique_ptr<LanqiBaseAction> action = kind.make(&screen);
            ASSERT_TRUE(run(*action, kind.start));
            EXPECT_EQ(screen.count(kind.success), 1);
            EXPECT_TRUE(screen.errors.isEmpty());
        }
    }
}

// An emptied list is the list's empty state, shown but never kept for a later opening.
TEST_F(UnusableAnswersTest, AnEmptiedListIsShownButNotKept) {
    for (const RequestKind &kind : requestKinds()) {
        // Kinds with a nested list run, plus the prize list, whose data is the list itself; every
        // other kind with an empty rows value is skipped.
        if (kind.rows.isEmpty() && QLatin1String(kind.path) != QLatin1String("magic_box/history.json")) continue;
        SCOPED_TRACE(kind.name);
        // The list is replaced by an empty array at "data" or at "data/<rows>", and that answer
        // must raise no error and must not be stored.
        const QString rows = kind.rows.isEmpty() ? QStringLiteral("data") : "data/" + kind.rows;
        script(kind.path, compact(replaced(fixture(kind.path), rows.split('/'), QJsonArray{})));
        KindScreen screen;
        std::unique_ptr<LanqiBaseAction> action = kind.make(&screen);
        ASSERT_TRUE(run(*action, kind.start));
        EXPECT_TRUE(screen.errors.isEmpty());
        QCoreApplication::processEvents();
        LQURLCache::sharedURLCache()->waitForPendingWrites();
        EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action->request()));
    }
}

}  // namespace

namespace {

// An answer an earlier run kept that the list cannot use is refused in words and dropped, so
// the next opening asks the server instead of serving it for the rest of the day.
TEST_F(UnusableAnswersTest, AKeptAnswerThatIsRefusedIsDropped) {
    // The first kind is the mall list, whose good answer is stored after a successful run.
    const RequestKind mallList = requestKinds().first();
    KindScreen first;
    std::unique_ptr<LanqiBaseAction> action = mallList.make(&first);
    ASSERT_TRUE(run(*action, mallList.start));
    // The store write happens after the run, so the test polls until the entry appears and then
    // waits for the pending write.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return LQURLCache::sharedURLCache()->isCachedForRequest(action->request()); }));
    LQURLCache::sharedURLCache()->waitForPendingWrites();
    std::optional<LQCachedURLResponse> kept = LQURLCache::sharedURLCache()->cachedResponseForRequest(action->request());
    ASSERT_TRUE(kept);
    // The stored body is swapped for one whose data/rows is "abc" and saved back under the same
    // request, so the next opening is served from the store.
    kept->data = BadAnswers::with(mallList.path, "data/rows", "abc");
    LQURLCache::sharedURLCache()->storeCachedResponse(*kept, action->request());

    const auto asked = server.requests().size();
    KindScreen second;
    std::unique_ptr<LanqiBaseAction> fromStore = mallList.make(&second);
    ASSERT_TRUE(run(*fromStore, mallList.start));
    EXPECT_EQ(server.requests().size(), asked);  // answered from the store
    EXPECT_EQ(second.count(mallList.success), 0);
    ASSERT_EQ(second.errors.size(), 1);
    // A stored answer that is refused is reported with code NotJSONObject, and the checks that
    // follow show it leaves the store.
    EXPECT_EQ(second.errors[0].code, LanqiRequestError::NotJSONObject);
    EXPECT_FALSE(LQURLCache::sharedURLCache()->isCachedForRequest(action->request()));

    KindScreen third;
    std::unique_ptr<LanqiBaseAction> again = mallList.make(&third);
    ASSERT_TRUE(run(*again, mallList.start));
    // With the entry gone, the third opening reaches the server again, and its good answer reaches
    // the success callback once.
    EXPECT_EQ(server.requests().size(), asked + 1);
    EXPECT_EQ(third.count(mallList.success), 1);
}

}  // namespace
