// One rule for every answer a request or screen checks, swept over every key of every answer the
// sandbox's fixtures hold: a key left out (absent, null, "", blank, and "0" for a time or date) is
// taken unless the table of required keys names it, and is refused when it does; a row key of the
// table costs only its row, left out of its list while the others are shown. A number no answer
// can mean is refused wherever a screen reads one (in a row of such a list: the row is left out),
// except a discount, which draws nothing and costs nothing else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "account/MoreViewController.h"
#include "api/AnswerChecks.h"
#include "api/RequiredKeys.h"
#include "api/requests/account/AccountRequests.h"
#include "api/requests/cart/CartRequests.h"
#include "api/requests/coupon/CouponRequests.h"
#include "api/requests/deal/DealRequests.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/mall/MallRequests.h"
#include "api/requests/order/OrderRequests.h"
#include "api/requests/payment/PaymentRequests.h"
#include "api/requests/search/SearchRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "api/requests/support/SupportRequests.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "checkout/LanQiShopCarViewController.h"
#include "checkout/PayCenterRules.h"
#include "models/LQ_CartConfirmData.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/LanQi_OrderDetailViewController.h"
#include "products/LanQi_DetailProductPageView.h"
#include "ShopRequestTest.h"
#include "support/TestSupport.h"

namespace answer_sweep {

using Use = LanqiBaseAction::AnswerUse;

// The request's own check, as the base runs it on an answer with result "1": its verdict and the
// data its screens get.
template <class Action>
std::pair<bool, QJsonValue> judgedData(const QJsonObject &answer) {
    struct Judge : Action {
        Judge() : Action(nullptr) {}
        using Action::keepAndJudgeAnswer;
    };
    Judge judge;
    judge.setResponseData(answer);
    const bool taken = judge.keepAndJudgeAnswer() != Use::Refuse;
    return {taken, judge.retData()};
}

template <class Action>
bool judged(const QJsonObject &answer) {
    return judgedData<Action>(answer).first;
}

// The data without the client's notes of where rows were left out, which only ranks read.
QJsonValue withoutLeftOutNotes(const QJsonValue &value) {
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray()) array.append(withoutLeftOutNotes(element));
        return array;
    }
    if (!value.isObject()) return value;
    QJsonObject object;
    const QJsonObject given = value.toObject();
    for (auto it = given.begin(); it != given.end(); ++it)
        if (!it.key().endsWith(AnswerChecks::kLeftOutNote)) object.insert(it.key(), withoutLeftOutNotes(it.value()));
    return object;
}

template <class Action>
QJsonValue kept(const QJsonObject &answer) {
    return withoutLeftOutNotes(judgedData<Action>(answer).second);
}

QJsonValue dataOf(const QJsonObject &answer) { return answer.value(QLatin1String("data")); }

// What a key is read as, by its name, wherever a screen reads it.
enum class Kind { None, Amount, Count, Rate, Time, Date };

Kind kindOf(const QString &key) {
    static const QHash<QString, Kind> kinds = {
        {"sale_price", Kind::Amount},          {"market_price", Kind::Amount},
        {"discounted_price", Kind::Amount},    {"original_price", Kind::Amount},
        {"total_price", Kind::Amount},         {"deal_price", Kind::Amount},
        {"item_price", Kind::Amount},          {"item_total_amount", Kind::Amount},
        {"total_items_amount", Kind::Amount},  {"total_amount", Kind::Amount},
        {"delivery_fee", Kind::Amount},        {"delivery_fee_reduction", Kind::Amount},
        {"total_delivery_fee", Kind::Amount},  {"balance", Kind::Amount},
        {"off_amount", Kind::Amount},          {"mall_price", Kind::Amount},
        {"surpries_price", Kind::Amount},      {"promo_card_discount_price", Kind::Amount},
        {"balance_paid_amount", Kind::Amount}, {"order_discount_price", Kind::Amount},
        {"buyer_number", Kind::Count},         {"quantity", Kind::Count},
        {"total_quantity", Kind::Count},       {"cart_total_quantity", Kind::Count},
        {"rowCount", Kind::Count},             {"pageCount", Kind::Count},
        {"pageNumber", Kind::Count},           {"user_purchase_limit", Kind::Count},
        {"send_hour", Kind::Count},            {"promo_card_effect_params", Kind::Count},
        {"discount", Kind::Rate},              {"min_discount", Kind::Rate},
        {"max_discount", Kind::Rate},          {"start_time", Kind::Time},
        {"end_time", Kind::Time},              {"server_current_time", Kind::Time},
        {"second_kill_time", Kind::Time},      {"creation_time", Kind::Time},
        {"expire_time", Kind::Date},           {"used_time", Kind::Date},
        {"enable_time", Kind::Date},
    };
    return kinds.value(key, Kind::None);
}

bool isTimeKind(Kind kind) { return kind == Kind::Time || kind == Kind::Date; }

// How an answer leaves a key out.
QList<QPair<const char *, QJsonValue>> leftOut(Kind kind) {
    QList<QPair<const char *, QJsonValue>> values = {
        {"absent", QJsonValue::Undefined}, {"null", QJsonValue::Null}, {"empty", ""}, {"blank", " "}};
    if (isTimeKind(kind)) values.append(qMakePair("zero", QJsonValue("0")));
    return values;
}

// Values of a kind that no answer can mean.
QList<QPair<const char *, QJsonValue>> meaningless(Kind kind) {
    switch (kind) {
    case Kind::Amount:
        return {{"abc", "abc"}, {"negative", "-12.5"}, {"12 decimals", "19.123456789012"}};
    case Kind::Count:
        return {{"abc", "abc"}, {"negative", "-3"}, {"huge", "99999999999999999999"}, {"fractional", "0.5"}};
    case Kind::Rate:
        return {{"abc", "abc"}, {"negative", "-1"}, {"over 10", "55"}};
    case Kind::Time:
    case Kind::Date:
        return {{"abc", "abc"}, {"negative", "-13"}, {"after 2100", "4102444801"}};
    case Kind::None:
        break;
    }
    return {};
}

// An answer the client checks: the request path the table names it by, its fixtures (the
// path's own and its variants, not the deliberately broken ones) and whether the client takes
// an answer as the request and the screen use it.
struct Checked {
    const char *answer;
    const char *fixtures;  // "deal/detail" takes deal/detail.json and deal/detail.*.json
    std::function<bool(const QJsonObject &)> taken;
    const char *idField = nullptr;  // the field that asks the sandbox for a variant ("hash_id")
    // Whether an answer names what it is about: a detail without its id is the not-found road,
    // which shows 抱歉,没有找到该商品 and nothing of the answer.
    std::function<bool(const QJsonObject &)> found = nullptr;
    // The data the screens get of a taken answer (rows left out); none: the answer's data.
    std::function<QJsonValue(const QJsonObject &)> shown = nullptr;
};

QList<Checked> checkedAnswers() {
    const auto deal = [](const QJsonObject &a) {
        const auto [taken, given] = judgedData<LanQiDealDetailAction>(a);
        const LQ_DealProductData data(given);
        return taken && !data.hash_id().trimmed().isEmpty() && LanQi_DetailProductPageView::drawsDeal(data);
    };
    const auto names = [](const char *id) {
        return [id](const QJsonObject &a) { return !AnswerChecks::isBlank(dataOf(a).toObject().value(QLatin1String(id))); };
    };
    return {
        {"deal/home_deals_v2.json", "deal/home_deals_v2", judged<LanqiHomeDealsAction>, nullptr, nullptr,
         kept<LanqiHomeDealsAction>},
        {"deal/detail.json", "deal/detail", deal, "hash_id", names("hash_id"), kept<LanQiDealDetailAction>},
        {"pop/detail.json", "pop/detail", deal, "hash_id", names("hash_id"), kept<LanQiDealDetailAction>},
        {"mall/detail.json", "mall/detail",
         [](const QJsonObject &a) {
             const auto [taken, given] = judgedData<RizidUrivProductDetailAction>(a);
             const LQ_MallProductDetailData data(given);
             return taken && !data.product_id().trimmed().isEmpty() && LanQi_DetailProductPageView::drawsMall(data);
         },
         "product_id", names("product_id"), kept<RizidUrivProductDetailAction>},
        {"activity/deal.json", "activity/deal", judged<LanqiDealPromotionDetailAction>, "label", nullptr,
         kept<LanqiDealPromotionDetailAction>},
        {"deal/luxury.json", "deal/luxury", judged<LanqiLuxuryAction>, nullptr, nullptr, kept<LanqiLuxuryAction>},
        {"mall/home_v2.json", "mall/home_v2", judged<RizidUrivHomeAction>, nullptr, nullptr, kept<RizidUrivHomeAction>},
        {"mall/filter.json", "mall/filter", judged<RizidUrivProductListAction>, nullptr, nullptr,
         kept<RizidUrivProductListAction>},
        {"mall/brands.json", "mall/brands", judged<RizidUrivBrandListAction>},
        {"mall/flagshipstore.json", "mall/flagshipstore", judged<LanQiFlagshipstoreHomeAction>},
        {"mall/hotproducts.json", "mall/hotproducts", judged<RizidUrivHotProductsAction>, nullptr, nullptr,
         kept<RizidUrivHotProductsAction>},
        {"search/data.json", "search/data", judged<LQSearchDataRequest>, nullptr, nullptr, kept<LQSearchDataRequest>},
        {"config/list.json", "config/list", judged<LQHotKeysListRequest>},
        {"pop/home.json", "pop/home", judged<LQPopDiscountRequest>},
        {"pop/list.json", "pop/list", judged<LQPopDiscountDetailRequest>, "partner_id", nullptr,
         kept<LQPopDiscountDetailRequest>},
        {"cart/show.json", "cart/show",
         [](const QJsonObject &a) {
             const auto [taken, given] = judgedData<LanqiCartShowAction>(a);
             return taken && LanQiShopCarViewController::amountsUsable(LQ_CartData(given));
         },
         nullptr, nullptr, kept<LanqiCartShowAction>},
        {"cart/confirmation.json", "cart/confirmation",
         [](const QJsonObject &a) {
             const LQ_CartConfirmData data(dataOf(a));
             return !data.carts().isEmpty() && PayCenterRules::amountsUsable(data);
         }},
        {"cart/pay_show.json", "cart/pay_show", judged<LanqiOrderPayShowAction>},
        {"cart/payment_status.json", "cart/payment_status",
         [](const QJsonObject &a) { return LanQiPayStatusViewController::isUsable(LQ_PaymentStatusData(dataOf(a))); }},
        {"promo_cards/list.json", "promo_cards/list", judged<LanqiCouponListAction>},
        {"magic_box/play.json", "magic_box/play", judged<LanqiMagicLotteryAction>},
        {"magic_box/history.json", "magic_box/history", judged<LanqiMyPrizeAction>},
        {"magic_box/surprise.json", "magic_box/surprise", judged<LQZxingRequest>},
        {"like/likes.json", "like/likes", judged<LQMyLikeListRequest>},
        {"order/orders.json", "order/orders",
         [](const QJsonObject &a) { return LanQi_MyOrdersViewController::isUsable(LQ_OrderListData(dataOf(a))); }},
        {"order/order.json", "order/order",
         [](const QJsonObject &a) { return LanQi_OrderDetailViewController::isUsable(LQ_OrderDetailData(dataOf(a))); }},
        {"account/account_info.json", "account/account_info",
         [](const QJsonObject &a) { return MoreViewController::isUsable(LQ_UserAccountInfoData(a)); }},
        {"account/account_level.json", "account/account_level", judged<LanqiUserLevelInfoAction>},
        {"account/check_for_update.json", "account/check_for_update", judged<LanqiUpdateAction>},
        {"help_center/get_page.json", "help_center/get_page", judged<LanqiGetHelpAction>, "label"},
        {"poster/friend_link.json", "poster/friend_link", judged<LanqiSoftAction>},
        {"subscription/bind_info.json", "subscription/bind_info", judged<LanqiBindInfoAction>},
        {"subscription/send_confirm_code.json", "subscription/send_confirm_code", judged<LanqiSendConfirmCodeAction>},
        {"subscription/bind_mobile.json", "subscription/bind_mobile", judged<LanqiBindMobileAction>},
        {"subscription/force_bind_mobile.json", "subscription/force_bind_mobile", judged<LanqiForceBindMobileAction>},
        {"subscription/list.json", "subscription/list", judged<LanqiSubscribeListAction>},
    };
}

// A value the sandbox's handler fills in before it answers ("+45": 45 seconds from now).
bool holdsTemplate(const QJsonValue &value) {
    if (value.isString()) {
        const QString text = value.toString();
        return text.size() > 1 && text.startsWith(u'+') && text.mid(1).toLongLong() > 0;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), holdsTemplate);
    }
    const QJsonObject object = value.toObject();
    return std::any_of(object.begin(), object.end(), [](const QJsonValue &inner) { return holdsTemplate(inner); });
}

// The good answers of a fixture path: its own file and each variant, not the broken ones nor
// those the handler fills in first (the handler's own answers stand for them).
QList<QPair<QString, QJsonObject>> fixturesOf(const QString &stem) {
    const QString path = TestSupport::sourcePath("sandbox/fixtures/" + stem);
    const QDir dir = QFileInfo(path).dir();
    const QString base = QFileInfo(path).fileName();
    QList<QPair<QString, QJsonObject>> answers;
    for (const QString &name : dir.entryList({base + ".json", base + ".*.json"}, QDir::Files, QDir::Name)) {
        if (name.contains(QLatin1String(".broken-"))) continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
        if (answer.value(QLatin1String("result")).toString() == QLatin1String("1") && !holdsTemplate(answer))
            answers.append({name, answer});
    }
    return answers;
}

// The value at path replaced (Undefined: the key left out).
QJsonValue replaced(const QJsonValue &value, const QStringList &path, qsizetype at, const QJsonValue &with) {
    if (at == path.size()) return with;
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int i = path.at(at).toInt();
        array[i] = replaced(array.at(i), path, at + 1, with);
        return array;
    }
    QJsonObject object = value.toObject();
    const QJsonValue inner = replaced(object.value(path.at(at)), path, at + 1, with);
    if (inner.isUndefined()) object.remove(path.at(at));
    else object[path.at(at)] = inner;
    return object;
}

// The value with the row at path left out of its list.
QJsonValue removed(const QJsonValue &value, const QStringList &path, qsizetype at = 0) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const int i = path.at(at).toInt();
        if (at + 1 == path.size()) array.removeAt(i);
        else array[i] = removed(array.at(i), path, at + 1);
        return array;
    }
    QJsonObject object = value.toObject();
    if (at + 1 == path.size()) object.remove(path.at(at));
    else object[path.at(at)] = removed(object.value(path.at(at)), path, at + 1);
    return object;
}

// Every key below data at every depth, once for each place it stands in (rows: the first row
// that holds it), with its path of keys and indexes.
struct Place {
    QStringList path;   // keys and indexes from data
    QStringList steps;  // the same with "*" for each index, as the table names it
};

void collect(const QJsonValue &value, QStringList path, QStringList steps, QList<Place> &places, QSet<QString> &seen) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Lines keyed by their number ("2", "10") are rows, not keys.
            bool row = false;
            it.key().toULongLong(&row);
            if (row) {
                collect(it.value(), path + QStringList{it.key()}, steps + QStringList{QStringLiteral("*")}, places, seen);
                continue;
            }
            const QStringList keyPath = path + QStringList{it.key()};
            const QStringList keySteps = steps + QStringList{it.key()};
            const QString name = keySteps.join(u'/');
            if (!seen.contains(name)) {
                seen.insert(name);
                places.append({keyPath, keySteps});
            }
            collect(it.value(), keyPath, keySteps, places, seen);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            collect(array.at(i), path + QStringList{QString::number(i)}, steps + QStringList{QStringLiteral("*")}, places,
                    seen);
    }
}

}  // namespace answer_sweep

using namespace answer_sweep;

// The sandbox with the shop's handlers (the guest holds the fixtures' cart).
class AnswerSweepTest : public ShopTest::ShopRequestTest {
protected:
    // What the sandbox answers the path (with one field when given) for the guest installation;
    // none unless a good answer.
    std::optional<QJsonObject> handlerAnswer(const QString &path, const char *field, const QString &value) {
        QNetworkRequest request(QUrl(server.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        request.setRawHeader("Cookie", QByteArray("PHPSESSID=") + ShopSeed::kInstallation);
        QUrlQuery form;
        if (field) form.addQueryItem(QString::fromLatin1(field), value);
        QNetworkReply *reply = m_network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
        const bool done = TestSupport::waitUntil([reply] { return reply->isFinished(); });
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        if (!done || answer.value(QLatin1String("result")).toString() != QLatin1String("1")) return std::nullopt;
        return answer;
    }

    // Each answer of the checked path: the fixtures as served and what the handlers make of
    // the path and of each variant's id.
    QList<QPair<QString, QJsonObject>> answersOf(const Checked &checked) {
        QList<QPair<QString, QJsonObject>> answers = fixturesOf(QString::fromLatin1(checked.fixtures));
        QStringList ids{QString()};
        const QString stem = QFileInfo(QString::fromLatin1(checked.fixtures)).fileName() + '.';
        if (checked.idField)
            for (const auto &answer : std::as_const(answers))
                if (answer.first.count(u'.') == 2) ids << answer.first.mid(stem.size()).chopped(5);
        for (const QString &id : ids)
            if (const auto answer = handlerAnswer(QString::fromLatin1(checked.answer), id.isEmpty() ? nullptr : checked.idField, id))
                answers.append({QStringLiteral("sandbox:%1?%2").arg(QLatin1String(checked.answer), id), *answer});
        return answers;
    }

    QNetworkAccessManager m_network;
};

TEST_F(AnswerSweepTest, AKeyLeftOutIsTakenUnlessRequiredAndANumberNoAnswerCanMeanIsRefused) {
    int cases = 0, answers = 0;
    QSet<QString> keys;
    QStringList faults;
    for (const Checked &checked : checkedAnswers()) {
        const QString answerName = QString::fromLatin1(checked.answer);
        const QList<QPair<QString, QJsonObject>> fixtures = answersOf(checked);
        ASSERT_FALSE(fixtures.isEmpty()) << checked.answer;
        const auto shown = [&checked](const QJsonObject &answer) {
            return checked.shown ? checked.shown(answer) : dataOf(answer);
        };
        for (const auto &[file, good] : fixtures) {
            if (checked.found && !checked.found(good)) continue;
            ++answers;
            if (!checked.taken(good)) {
                faults << file + ": the good answer is refused";
                continue;
            }
            if (shown(good) != dataOf(good)) {
                faults << file + ": the good answer loses a row";
                continue;
            }
            QList<Place> places;
            QSet<QString> seen;
            collect(dataOf(good), {}, {}, places, seen);
            for (const Place &place : places) {
                keys.insert(answerName + ' ' + place.steps.join(u'/'));
                const QStringList path = QStringList{QStringLiteral("data")} + place.path;
                const QJsonObject data = dataOf(good).toObject();
                const bool required = RequiredKeys::isRequired(answerName, data, place.steps);
                const bool rowKey = RequiredKeys::isRequired(answerName, data, place.steps, RequiredKeys::Costs::Row);
                // In a row of a list whose rows are left out: the row's own path below data.
                const qsizetype rowSteps = RequiredKeys::rowOf(answerName, place.steps).size();
                const QJsonObject withoutRow =
                    rowSteps ? removed(good, QStringList{QStringLiteral("data")} + place.path.mid(0, rowSteps)).toObject()
                             : QJsonObject();
                const Kind kind = kindOf(place.steps.last());
                // The verdict on a changed answer: "" when it is as the rule wants.
                const auto verdict = [&](const QJsonObject &answer, bool refused, bool rowLeftOut) -> QString {
                    const bool taken = checked.taken(answer);
                    if (refused) return taken ? QStringLiteral("taken though required") : QString();
                    if (!taken) return QStringLiteral("refused");
                    if (rowLeftOut) return shown(answer) == shown(withoutRow) ? QString() : QStringLiteral("its row not left out");
                    return shown(answer) == dataOf(answer) ? QString() : QStringLiteral("a row left out");
                };
                for (const auto &[what, value] : leftOut(kind)) {
                    ++cases;
                    const QString fault = verdict(replaced(good, path, 0, value).toObject(), required, rowKey);
                    if (!fault.isEmpty())
                        faults << QStringLiteral("%1 %2 %3: %4").arg(file, place.path.join(u'/'), QLatin1String(what), fault);
                }
                for (const auto &[what, value] : meaningless(kind)) {
                    ++cases;
                    // A discount no answer can mean draws nothing unless the screen cannot go without.
                    const bool rate = kind == Kind::Rate;
                    const QString fault = verdict(replaced(good, path, 0, value).toObject(),
                                                  rate ? required : !rowSteps, !rate && rowSteps);
                    if (!fault.isEmpty())
                        faults << QStringLiteral("%1 %2 %3: %4").arg(file, place.path.join(u'/'), QLatin1String(what), fault);
                }
            }
        }
    }
    // Every required key is one some answer holds, with the screen that needs it.
    for (const RequiredKeys::Key &key : RequiredKeys::all()) {
        const bool held = std::any_of(keys.begin(), keys.end(), [&key](const QString &place) {
            const qsizetype space = place.indexOf(u' ');
            return place.left(space) == QLatin1StringView(key.answer) &&
                   RequiredKeys::names(key, place.mid(space + 1).split(u'/'));
        });
        if (!held || QByteArrayView(key.why).isEmpty())
            faults << QStringLiteral("%1 %2: no answer holds it or no screen needs it").arg(QLatin1String(key.answer), QLatin1String(key.path));
    }
    for (const QString &fault : faults) ADD_FAILURE() << fault.toStdString();
    std::printf("[ sweep    ] %d answers, %lld keys, %d cases\n", answers, qlonglong(keys.size()), cases);
}
