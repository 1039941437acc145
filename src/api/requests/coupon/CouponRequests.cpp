/*
 * Each coupon action sends one promo-card or cart request with its fields and stores the request
 * id. In onRequestFinish it lets the base class handle the answer, then builds a model and calls
 * its delegate only after succeeded passes. The list action alone judges answers itself, checking
 * every coupon's three date fields. The cart and magic-box lists build LQ_CouponListData from
 * responseData rather than retData. Cancelling a coupon is the one start method that can send
 * nothing at all.
 */
#include "api/requests/coupon/CouponRequests.h"

#include <QJsonObject>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"

using LQRequestSupport::value;
using LQRequestSupport::succeeded;


// ---- LanqiCouponListAction -------------------------------------------------------------

LanqiCouponListAction::LanqiCouponListAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCouponListAction::~LanqiCouponListAction() { m_delegate = nullptr; }

void LanqiCouponListAction::startCouponListActionWithStatus(const std::optional<QString> &status,
                                                            const std::optional<QString> &page,
                                                            const std::optional<QString> &rowsPerPage) {
    // All three fields are sent on every call; page and rows_per_page travel as the caller's text,
    // not as numbers.
    const LQFormFields fields{{"status", value(status)}, {"page", value(page)}, {"rows_per_page", value(rowsPerPage)}};
    setRequestID(startLoad(urlWithPath("promo_cards/list.json"), fields));
}

// A coupon shows a date and its expiry marks it as expiring: each date given is one the shop can
// mean; a blank or "0" one is none and shows no day.
LanqiBaseAction::AnswerUse LanqiCouponListAction::judgeAnswer() const {
    // numberedPage checks the "rows" page and calls this lambda on each coupon. The lambda returns
    // false as soon as any of the three date fields is neither a no-date (isNoDate) nor a date
    // (isDate). Example: expire_time "0" with a blank used_time and a valid enable_time passes,
    // while an expire_time of "soon" fails.
    const AnswerUse use = AnswerChecks::numberedPage(retData(), "rows", [](const QJsonObject &coupon) {
        for (const char *key : {"expire_time", "used_time", "enable_time"}) {
            const QJsonValue when = coupon.value(QLatin1String(key));
            if (!AnswerChecks::isNoDate(when) && !AnswerChecks::isDate(when)) return false;
        }
        return true;
    });
    // The row verdict and the whole data then go through withNumbers, which gives the final
    // answer.
    return AnswerChecks::withNumbers(use, retData());
}

void LanqiCouponListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The model is built before the outcome check but reaches the delegate only on success.
    const LQ_CouponData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCouponListActionDelegate>()) d->onCouponListActionSuccessWithData(data);
}

// ---- LanqiCartCouponAction -------------------------------------------------------------

LanqiCartCouponAction::LanqiCartCouponAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCartCouponAction::~LanqiCartCouponAction() { m_delegate = nullptr; }

void LanqiCartCouponAction::startCartCouponActionWithCartKey(const std::optional<QString> &cartKey) {
    setRequestID(startLoad(urlWithPath("promo_cards/list_for_cart.json"), LQFormFields{{"cart_key", value(cartKey)}}));
}

void LanqiCartCouponAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // This action and the magic-box one both read the whole envelope into the same
    // LQ_CouponListData type.
    const LQ_CouponListData data(responseData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCartCouponActionDelegate>()) d->onCartCouponActionSuccessWithData(data);
}

// ---- LanqiMagic_CouponAction -----------------------------------------------------------

LanqiMagic_CouponAction::LanqiMagic_CouponAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiMagic_CouponAction::~LanqiMagic_CouponAction() { m_delegate = nullptr; }

void LanqiMagic_CouponAction::startMagic_CouponActionWithStatus(const std::optional<QString> &cartKey) {
    // Same cart_key field and model as the cart coupon list; only the path differs.
    setRequestID(startLoad(urlWithPath("promo_cards/magic_box_list.json"), LQFormFields{{"cart_key", value(cartKey)}}));
}

void LanqiMagic_CouponAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CouponListData data(responseData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiMagic_CouponActionDelegate>()) d->onMagic_CouponActionSuccessWithData(data);
}

// ---- LanqiUseCouponAction --------------------------------------------------------------

LanqiUseCouponAction::LanqiUseCouponAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiUseCouponAction::~LanqiUseCouponAction() { m_delegate = nullptr; }

void LanqiUseCouponAction::startUseCouponActionWithCardNO(const std::optional<QString> &cardNO,
                                                          const std::optional<QString> &cartKey) {
    // Both fields are always sent here, unlike cancel, which needs both to be present.
    const LQFormFields fields{{"cardno", value(cardNO)}, {"cart_key", value(cartKey)}};
    setRequestID(startLoad(urlWithPath("cart/use_promo_card.json"), fields));
}

void LanqiUseCouponAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // No answer data is passed on; the delegate only learns that the request succeeded.
    if (auto *d = m_delegate.as<LanqiUseCouponActionDelegate>()) d->onUseCouponActionSuccess();
}

// ---- LanqiCancelCouponAction -----------------------------------------------------------

LanqiCancelCouponAction::LanqiCancelCouponAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCancelCouponAction::~LanqiCancelCouponAction() { m_delegate = nullptr; }

void LanqiCancelCouponAction::startCancelCouponActionWithCardNO(const std::optional<QString> &cardNO,
                                                                const std::optional<QString> &cartKey) {
    // When either value is missing the method returns before startLoad, so no request id is set
    // and no delegate is ever called for this attempt.
    if (!cardNO || !cartKey) return;
    // Past the guard both optionals hold text, so they are read directly rather than through
    // value().
    const LQFormFields fields{{"cardno", *cardNO}, {"cart_key", *cartKey}};
    setRequestID(startLoad(urlWithPath("cart/cancel_promo_card.json"), fields));
}

void LanqiCancelCouponAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCancelCouponActionDelegate>()) d->onCancelCouponActionSuccess();
}
