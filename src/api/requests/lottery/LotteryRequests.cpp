/*
 * Lottery and magic-box requests, each with one action class. A start method builds form fields,
 * posts them to a path through startLoad, and keeps the request id with setRequestID. On finish,
 * every action first runs the base onRequestFinish, which fills retData, retResult and retMessage,
 * and only then reads them. Most actions forward a model only when succeeded(*this) holds; the
 * magic prize, get-prize, location and like actions decide for themselves. Prize and list answers
 * are screened in judgeAnswer. There, judgePrize or an AnswerChecks rule is combined with
 * withNumbers before any delegate sees the data. Each delegate is held weakly, cast to its
 * interface with as<> at call time, and dropped in the destructor.
 */
#include "api/requests/lottery/LotteryRequests.h"

#include <QJsonArray>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"

using LQRequestSupport::value;
using LQRequestSupport::envelopeCopy;
using LQRequestSupport::succeeded;

namespace {
// A none argument becomes an empty string, so a field set through this helper is always present in
// the form, even when the caller gave nothing.
QString textOrEmpty(const LQOptionalText &text) { return text.value_or(QString()); }

using AnswerUse = LanqiBaseAction::AnswerUse;

// A drawn or scanned prize: its card shows only amounts, a discount and an expiry that can be
// meant; the draw is made, so a coupon without an expiry is still taken. Outcomes without a card
// carry no numbers to check.
AnswerUse judgePrize(const QJsonValue &data) {
    // Non-objects are refused here, before toObject, which would otherwise turn them into an empty
    // object and let them through as Keep.
    if (AnswerChecks::object(data) == AnswerUse::Refuse) return AnswerUse::Refuse;
    const QJsonObject prize = data.toObject();
    // Only the exact status "success" reaches the card checks. For example, a prize with status
    // "fail" and a negative amount is still kept.
    if (prize.value(QLatin1String("status")).toString() != QLatin1String("success")) return AnswerUse::Keep;
    const QString type = prize.value(QLatin1String("type")).toString();
    // Starts true, so a type outside the three named ones (or a missing type, read as an empty
    // string) passes unchecked.
    bool sane = true;
    // The expiry check allows either a no-date value or a date, so only an expiry that is neither
    // makes the card refused.
    if (type == QLatin1String("promo_card"))
        sane = AnswerChecks::rowIsSane(prize, {{}, {"off_amount"}, {}, {}}) &&
               (AnswerChecks::isNoDate(prize.value(QLatin1String("expire_time"))) ||
                AnswerChecks::isDate(prize.value(QLatin1String("expire_time"))));
    else if (type == QLatin1String("product"))
        sane = AnswerChecks::rowIsSane(prize, {{"market_price", "mall_price"}, {}, {}, {}});
    else if (type == QLatin1String("discount_product"))
        sane = AnswerChecks::rowIsSane(prize, {{"mall_price", "surpries_price"}, {}, {}, {}}) &&
               AnswerChecks::isRate(prize.value(QLatin1String("discount")));
    // Refuse comes only from a failed check on one of the three known card types.
    return sane ? AnswerUse::Keep : AnswerUse::Refuse;
}

}  // namespace

// ---- LanqiLotteryStatusAction ----------------------------------------------------------

LanqiLotteryStatusAction::LanqiLotteryStatusAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

// Clearing the weak link means no delegate method can be reached through this action once
// destruction has begun.
LanqiLotteryStatusAction::~LanqiLotteryStatusAction() { m_delegate = nullptr; }

void LanqiLotteryStatusAction::startLotteryStatusActionWithHashID(const LQOptionalText &hashID) {
    // The only field is hash_id, filled through value(), which takes the optional as it stands.
    setRequestID(startLoad(urlWithPath("lottery/user_lottery_stage.json"), LQFormFields{{"hash_id", value(hashID)}}));
}

void LanqiLotteryStatusAction::onRequestFinish(const QString &responseText) {
    // The base call must come first: retData() and succeeded() read what it stored from
    // responseText.
    LanqiBaseAction::onRequestFinish(responseText);
    // The model is built from retData() before the success check, so it is constructed even for an
    // answer that is then dropped.
    const LQ_LotteryStatusData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiLotteryStatusActionDelegate>()) d->onLotteryStatusActionSuccessWithData(data);
}

// ---- LanqiSendLotteryVerifyCodeAction --------------------------------------------------

LanqiSendLotteryVerifyCodeAction::LanqiSendLotteryVerifyCodeAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSendLotteryVerifyCodeAction::~LanqiSendLotteryVerifyCodeAction() { m_delegate = nullptr; }

void LanqiSendLotteryVerifyCodeAction::startSendLotteryVerifyCodeActionWithHashID(const LQOptionalText &hashID,
                                                                                  const LQOptionalText &mobile) {
    // Both fields go in one form. The server sends the code to the given mobile for the given
    // hash_id.
    const LQFormFields fields{{"hash_id", value(hashID)}, {"mobile", value(mobile)}};
    setRequestID(startLoad(urlWithPath("lottery/send_verify_code.json"), fields));
}

void LanqiSendLotteryVerifyCodeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiSendLotteryVerifyCodeActionDelegate>())
        d->onSendLotteryVerifyCodeActionSuccessWithData(data);
}

// ---- LanqiJoinLotteryAction ------------------------------------------------------------

LanqiJoinLotteryAction::LanqiJoinLotteryAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiJoinLotteryAction::~LanqiJoinLotteryAction() { m_delegate = nullptr; }

void LanqiJoinLotteryAction::startJoinLotteryActionWithHashID(const LQOptionalText &hashID,
                                                              const LQOptionalText &addressID,
                                                              const LQOptionalText &verifyCode,
                                                              const LQOptionalText &allowSendWeibo) {
    // All four values go through value(). allowSendWeibo is passed as text, not as a bool.
    const LQFormFields fields{{"hash_id", value(hashID)},
                              {"address_id", value(addressID)},
                              {"verify_code", value(verifyCode)},
                              {"allow_send_weibo", value(allowSendWeibo)}};
    setRequestID(startLoad(urlWithPath("lottery/join.json"), fields));
}

void LanqiJoinLotteryAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CommonResultData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiJoinLotteryActionDelegate>()) d->onJoinLotteryActionSuccessWithData(data);
}

// ---- LanqiMagicPrizeAction -------------------------------------------------------------

LanqiMagicPrizeAction::LanqiMagicPrizeAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMagicPrizeAction::~LanqiMagicPrizeAction() { m_delegate = nullptr; }

void LanqiMagicPrizeAction::startMagicPrize() {
    // No form fields are sent; the two trailing numbers are passed to startLoad as given.
    setRequestID(startLoad(urlWithPath("magic_box/show.json"), std::nullopt, 0, 0));
}

void LanqiMagicPrizeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Without a live delegate nothing is parsed, since every branch below ends in a delegate call.
    auto *d = m_delegate.as<LanqiStartMagicPrizeActionDelegate>();
    if (!d) return;
    // Any answer opens the box, a refusal as the normal moment without winners; only a failed
    // transfer is a failure.
    const QJsonValue data = retData();
    // Data that is not an object counts the same as a refused answer. Both give no winner list and
    // the moment "normal".
    if (!succeeded(*this) || !data.isObject()) {
        d->onStartMagicPrizeActionSuccessWithData(std::nullopt, QStringLiteral("normal"));
        return;
    }
    // A winner row without a "text" is left out rather than shown as an empty line.
    QStringList winners;
    // A missing "history" or a non-array one yields an empty list, so the delegate gets an empty
    // winner list, not none.
    for (const QJsonValue &row : data.toObject().value("history").toArray()) {
        const QJsonValue text = row.toObject().value("text");
        if (text.isUndefined() || text.isNull()) continue;
        // textOf turns the value into display text, so a numeric "text" still yields a line.
        winners << LQ_BaseData::textOf(text);
    }
    // The moment is passed on as a raw JSON value, not converted; the delegate must handle a
    // missing or non-string moment.
    d->onStartMagicPrizeActionSuccessWithData(winners, data.toObject().value("moment"));
}

// The fail callback is reached only from here, a failed transfer. Any finished answer goes through
// onRequestFinish above instead.
void LanqiMagicPrizeAction::onRequestFailed(const QString &text) {
    LanqiBaseAction::onRequestFailed(text);
    if (auto *d = m_delegate.as<LanqiStartMagicPrizeActionDelegate>()) d->onStartMagicPrizeActionFailWithData();
}

// ---- LanqiMagicShowAction --------------------------------------------------------------

LanqiMagicShowAction::LanqiMagicShowAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMagicShowAction::~LanqiMagicShowAction() { m_delegate = nullptr; }

void LanqiMagicShowAction::startMagicShow() {
    setRequestID(startLoad(urlWithPath("magic_box/open_magic_box.json"), std::nullopt, 0, 0));
}

void LanqiMagicShowAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // The delegate gets the raw retData() value, not a model, so it parses the box contents
    // itself.
    if (auto *d = m_delegate.as<LanqiStartMagicToShowActionDelegate>()) d->onStartMagicToShowActionSuccessWithData(retData());
}

// ---- LanqiMagicLotteryAction -----------------------------------------------------------

LanqiMagicLotteryAction::LanqiMagicLotteryAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMagicLotteryAction::~LanqiMagicLotteryAction() { m_delegate = nullptr; }

void LanqiMagicLotteryAction::startGetLotterykey(const LQOptionalText &key) {
    LQFormFields fields;
    // The key is always sent, empty when the caller gives none.
    fields.set("key", textOrEmpty(key));
    setRequestID(startLoad(urlWithPath("magic_box/play.json"), fields));
}

LanqiBaseAction::AnswerUse LanqiMagicLotteryAction::judgeAnswer() const {
    // judgePrize decides on the prize card first; withNumbers then applies its own number rule to
    // the same data.
    return AnswerChecks::withNumbers(judgePrize(retData()), retData());
}

void LanqiMagicLotteryAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_GetLottryData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiStartLotteryActionDelegate>()) d->onStartLotteryActionSuccessWithData(data);
}

// ---- LanqiMyPrizeAction ----------------------------------------------------------------

LanqiMyPrizeAction::LanqiMyPrizeAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMyPrizeAction::~LanqiMyPrizeAction() { m_delegate = nullptr; }

// Both arguments are ignored and no fields are sent, so every call asks for the same history no
// matter which page the caller wants.
void LanqiMyPrizeAction::startMyPrizePage(const LQOptionalText &, const LQOptionalText &) {
    setRequestID(startLoad(urlWithPath("magic_box/history.json"), std::nullopt));
}

LanqiBaseAction::AnswerUse LanqiMyPrizeAction::judgeAnswer() const {
    // Prizes of every kind share the list; each shows the amounts its kind has.
    const AnswerUse use = AnswerChecks::list(
        retData(), {{}, {"balance", "surpries_price", "mall_price", "market_price"}});
    // The list verdict is passed through withNumbers, as with the prize answers.
    return AnswerChecks::withNumbers(use, retData());
}

void LanqiMyPrizeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiStartMyPrizeActionDelegate>()) d->onStartMyPrizeActionSuccessWithData(retData());
}

// ---- LanqiMagicGetPrizeAction ----------------------------------------------------------

LanqiMagicGetPrizeAction::LanqiMagicGetPrizeAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMagicGetPrizeAction::~LanqiMagicGetPrizeAction() { m_delegate = nullptr; }

void LanqiMagicGetPrizeAction::startMagicGetPrizeHashLink(const LQOptionalText &hashLink,
                                                          const LQOptionalText &addressID,
                                                          const LQOptionalText &receiveTime,
                                                          const LQOptionalText &useBalance,
                                                          const LQOptionalText &gateway) {
    LQFormFields fields;
    fields.set("hash", textOrEmpty(hashLink));
    fields.set("address_id", textOrEmpty(addressID));
    fields.set("prefer_delivery_day", textOrEmpty(receiveTime));
    fields.set("gateway", textOrEmpty(gateway));
    fields.set("use_balance", textOrEmpty(useBalance));
    // All five fields are always present, empty when not given. The trailing numbers differ from
    // the magic-box calls above and are passed as given.
    setRequestID(startLoad(urlWithPath("magic_box/receive.json"), fields, 1, 0));
}

void LanqiMagicGetPrizeAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // With no live delegate the answer is not read at all.
    auto *d = m_delegate.as<LanqiStartMagicGetPrizeActionDelegate>();
    if (!d) return;
    const QString result = retResult();
    const QJsonValue data = retData();
    // This action branches on the raw result, not succeeded(). Result "1" is a success whatever
    // data holds. Result "0" with data "VERIFY_MOBILE" (case ignored) asks for mobile
    // verification. Anything else, such as result "0" with object data or result "2", goes to the
    // plain failure with the server message.
    if (result == QLatin1String("1")) {
        d->onStartMagicGetPrizeActionSuccessWithData(data);
    } else if (result == QLatin1String("0") && data.isString() &&
               data.toString().toLower() == QLatin1String("verify_mobile")) {
        d->onPayActionFailWithNeedVerifyMobile(retMessage());
    } else {
        d->onPayActionFailWithMassage(retMessage());
    }
}

// ---- LQZxingRequest --------------------------------------------------------------------

LQZxingRequest::LQZxingRequest(QObject *delegate) : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LQZxingRequest::~LQZxingRequest() { m_actionDelegate = nullptr; }

void LQZxingRequest::startZxingRequest(const LQOptionalText &code, const LQOptionalText &key) {
    // Both fields go through value(); the scan code and key are sent together.
    const LQFormFields fields{{"code", value(code)}, {"key", value(key)}};
    setRequestID(startLoad(urlWithPath("magic_box/surprise.json"), fields));
}

LanqiBaseAction::AnswerUse LQZxingRequest::judgeAnswer() const {
    // A scanned prize is judged by the same card rules as a drawn one.
    return AnswerChecks::withNumbers(judgePrize(retData()), retData());
}

void LQZxingRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built before the success check, as with the lottery data above.
    const LQ_GetLottryData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_actionDelegate.as<LQZxingRequestDelegate>()) d->requestZxingSuccess(data);
}

// ---- LQSendLocationActions -------------------------------------------------------------

LQSendLocationActions::LQSendLocationActions(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LQSendLocationActions::~LQSendLocationActions() { m_actionDelegate = nullptr; }

void LQSendLocationActions::startSendLocationActionsRequestWithLatitude(const LQOptionalText &latitude,
                                                                        const LQOptionalText &longitude) {
    const LQFormFields fields{{"latitude", value(latitude)}, {"longitude", value(longitude)}};
    setRequestID(startLoad(urlWithPath("magic_box/submit_location.json"), fields));
}

void LQSendLocationActions::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // There is no success check: every finished request, refused or not, reaches this callback.
    // The delegate reads the outcome from the envelope copy.
    if (auto *d = m_actionDelegate.as<LQSendLocationActionsDelegate>())
        d->requestSendLocationActionsSuccess(envelopeCopy(*this));
}

// ---- LQAddToMyLikeRequest --------------------------------------------------------------

LQAddToMyLikeRequest::LQAddToMyLikeRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LQAddToMyLikeRequest::~LQAddToMyLikeRequest() { m_actionDelegate = nullptr; }

void LQAddToMyLikeRequest::startAddToMyLikeListRequestWithProductId(const LQOptionalText &productID) {
    setRequestID(startLoad(urlWithPath("like/add.json"), LQFormFields{{"product_id", value(productID)}}));
}

void LQAddToMyLikeRequest::startRemoveFromeMyLikeListRequestWithProductId(const LQOptionalText &productID) {
    setRequestID(startLoad(urlWithPath("like/remove.json"), LQFormFields{{"product_id", value(productID)}}));
}

void LQAddToMyLikeRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Add and remove share this action and callback, so the delegate cannot tell from the call
    // which one finished. Every finish, successful or not, is reported.
    if (auto *d = m_actionDelegate.as<LQAddToMyLikeRequestDelegate>()) d->requestAddToMyLikeSuccess(envelopeCopy(*this));
}

// ---- LQMyLikeListRequest ---------------------------------------------------------------

LQMyLikeListRequest::LQMyLikeListRequest(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LQMyLikeListRequest::~LQMyLikeListRequest() { m_delegate = nullptr; }

void LQMyLikeListRequest::startMyLikeListRequestWithCurrPage(int currPage, int rowsPerPage) {
    LQFormFields fields;
    // The page numbers are sent as decimal text with no bounds check. For example, currPage 0 and
    // rowsPerPage -1 go out as "0" and "-1".
    fields.set("currPage", QString::number(currPage));
    fields.set("rowsPerPage", QString::number(rowsPerPage));
    setRequestID(startLoad(urlWithPath("like/likes.json"), fields));
}

// Each like's product is the id its buttons send; its reminder and sale state are flags the row
// draws when given (none: no reminder, nothing on sale).
LanqiBaseAction::AnswerUse LQMyLikeListRequest::judgeAnswer() const {
    // Each element of the page's "rows" must carry a valid product_id, and its subscribe_type and
    // sale_type must pass as counts. One bad row decides the page's verdict through numberedPage.
    const AnswerUse use = AnswerChecks::numberedPage(retData(), "rows", [](const QJsonObject &like) {
        return AnswerChecks::isId(like.value(QLatin1String("product_id"))) &&
               AnswerChecks::rowIsSane(like, {.counts = {"subscribe_type", "sale_type"}});
    });
    return AnswerChecks::withNumbers(use, retData());
}

void LQMyLikeListRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built before the success check; only a successful answer reaches the delegate.
    const LQMyLike data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LQMyLikeListRequestDelegate>()) d->requestMyLikeListSuccess(data);
}
