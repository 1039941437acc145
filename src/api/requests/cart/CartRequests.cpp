/*
 * Each cart action builds form fields, starts one request on a cart or config path and keeps the
 * id that startLoad returns with setRequestID. When the answer arrives, the action's
 * onRequestFinish first calls LanqiBaseAction::onRequestFinish, before reading retData or
 * retMessage. It then builds its model and checks the outcome with succeeded. Only after that does
 * it call its delegate through the weak m_delegate. The delegate is reached only when
 * m_delegate.as<...>() yields an object implementing that action's interface, so a delegate of
 * another kind is passed over without a call.
 */
#include "api/requests/cart/CartRequests.h"

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "foundation/YKStringHelper.h"
#include "platform/Analytics.h"
#include "ui/ViewExtensions.h"

using LQRequestSupport::given;
using LQRequestSupport::value;
using LQRequestSupport::succeeded;


// ---- LanqiCartAddAction ----------------------------------------------------------------

LanqiCartAddAction::LanqiCartAddAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

// Clears the delegate as the action goes away; every action in this file ends the same way.
LanqiCartAddAction::~LanqiCartAddAction() { m_delegate = nullptr; }

void LanqiCartAddAction::startCartAddActionWithItems(const std::optional<QString> &items,
                                                     const std::optional<QString> &from) {
    // The buy-button timing event is closed when the add request starts, not when its answer
    // arrives.
    Analytics::current().endEvent(QStringLiteral("buyButtonClickTime"));
    // Both fields go out on every call, each run through value() whether or not the optional holds
    // text.
    const LQFormFields fields{{"items", value(items)}, {"from", value(from)}};
    // The id that startLoad returns is kept with setRequestID, the same two-step start every
    // action here uses.
    setRequestID(startLoad(urlWithPath("cart/add.json"), fields));
}

void LanqiCartAddAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CartAddData data(retData());
    // Nothing is shown and no delegate is called when succeeded reports a failure, even though
    // data was already built above.
    if (!succeeded(*this)) return;
    const bool cartScreen = dynamic_cast<LanQiShopCarViewControllerMarker *>(m_delegate.object()) != nullptr;
    // The message is shown at most once per answer. On the cart screen with result "failed", the
    // alert here shows retMessage and the branch below is skipped. On any other screen, "success"
    // shows nothing and calls the delegate, while "failed" shows the message through the branch
    // below.
    if (cartScreen) NSObjectExtend::Alert(retMessage());
    // Only the exact text "success" reaches the delegate; any other result, an empty one included,
    // gives no callback.
    if (data.result() == QLatin1String("success")) {
        if (auto *d = m_delegate.as<LanqiCartAddActionDelegate>()) d->onCartAddActionSuccessWithData(data);
    } else if (data.result() == QLatin1String("failed") && !cartScreen) {
        NSObjectExtend::Alert(retMessage());
    }
}

// ---- LanqiCartShowAction ---------------------------------------------------------------

LanqiCartShowAction::LanqiCartShowAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCartShowAction::~LanqiCartShowAction() { m_delegate = nullptr; }

// Show sends no form fields at all.
void LanqiCartShowAction::startCartShowAction() { setRequestID(startLoad(urlWithPath("cart/show.json"), std::nullopt)); }

LanqiBaseAction::AnswerUse LanqiCartShowAction::judgeAnswer() const {
    // Only a cart answer may empty the cart and its badge: an object whose lines are a list or
    // none (an empty cart).
    const QJsonValue data = retData();
    // An answer that AnswerChecks::object refuses is refused outright, before the cart key is
    // read.
    if (AnswerChecks::object(data) == AnswerUse::Refuse) return AnswerUse::Refuse;
    const QJsonValue lines = data.toObject().value(QLatin1String("cart"));
    // Example: {"cart": [...]} passes this step, and so does a cart value that isBlank accepts,
    // while {"cart": {}} or {"cart": "x"} is refused.
    if (!lines.isArray() && !AnswerChecks::isBlank(lines)) return AnswerUse::Refuse;
    // The verdict is not simply Keep: withNumbers gets the whole data and decides what is
    // returned.
    return AnswerChecks::withNumbers(AnswerUse::Keep, data);
}

void LanqiCartShowAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CartData data(retData());
    if (succeeded(*this)) {
        if (auto *d = m_delegate.as<LanqiCartShowActionDelegate>()) d->onCartShowActionSuccessWithData(data);
    } else if (auto *d = m_delegate.as<LanqiBaseActionDelegate>()) {
        d->onRequestError(Error{});
    }
}

// ---- LanqiCartUpdateAction -------------------------------------------------------------

LanqiCartUpdateAction::LanqiCartUpdateAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCartUpdateAction::~LanqiCartUpdateAction() { m_delegate = nullptr; }

void LanqiCartUpdateAction::startCartUpdateActionWithItemKey(const QJsonValue &itemKey, const QJsonValue &quantity) {
    const LQFormFields fields{{"item_key", YKStringHelper::strOrEmpty(itemKey)},
                              {"quantity", YKStringHelper::strOrEmpty(quantity)}};
    setRequestID(startLoad(urlWithPath("cart/update.json"), fields));
}

void LanqiCartUpdateAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CartData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCartUpdateActionDelegate>()) d->onCartUpdateActionSuccessWithData(data);
}

// ---- LanqiCartClearAction --------------------------------------------------------------

LanqiCartClearAction::LanqiCartClearAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCartClearAction::~LanqiCartClearAction() { m_delegate = nullptr; }

void LanqiCartClearAction::startCartClearAction() {
    setRequestID(startLoad(urlWithPath("cart/clear.json"), std::nullopt));
}

void LanqiCartClearAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Clearing builds no model; on success the delegate learns only that it worked.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCartClearActionDelegate>()) d->onCartClearActionSuccess();
}

// ---- LanqiCartConfirmationAction -------------------------------------------------------

LanqiCartConfirmationAction::LanqiCartConfirmationAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCartConfirmationAction::~LanqiCartConfirmationAction() { m_delegate = nullptr; }

void LanqiCartConfirmationAction::startCartConfirmationActionWithOrderID(const std::optional<QString> &orderID) {
    LQFormFields fields;
    // order_id is added only when given() accepts orderID; otherwise the request goes out with an
    // empty field set rather than a blank order_id.
    if (given(orderID)) fields.set("order_id", *orderID);
    setRequestID(startLoad(urlWithPath("cart/confirmation.json"), fields));
}

void LanqiCartConfirmationAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_CartConfirmData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCartConfirmationActionDelegate>()) d->onCartConfirmationActionSuccessWithData(data);
}

// ---- LanQiUpdateDeliveryAction ---------------------------------------------------------

LanQiUpdateDeliveryAction::LanQiUpdateDeliveryAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanQiUpdateDeliveryAction::~LanQiUpdateDeliveryAction() { m_delegate = nullptr; }

void LanQiUpdateDeliveryAction::startUpdateDeliveryActionWithCartKey(const std::optional<QString> &cartKey,
                                                                     const std::optional<QString> &express) {
    // Both cart_key and express are always sent, even when either optional is empty.
    const LQFormFields fields{{"cart_key", value(cartKey)}, {"express", value(express)}};
    setRequestID(startLoad(urlWithPath("cart/update_delivery.json"), fields));
}

void LanQiUpdateDeliveryAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    if (!succeeded(*this)) return;
    // Like clear, this callback carries no data.
    if (auto *d = m_delegate.as<LanqiUpdateDeliveryActionDelegate>()) d->onUpdateDeliverySuccess();
}

// ---- LanqiCodCityAction ----------------------------------------------------------------

LanqiCodCityAction::LanqiCodCityAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCodCityAction::~LanqiCodCityAction() { m_delegate = nullptr; }

void LanqiCodCityAction::startCodCity() {
    // This is the only cart action on a config path, and it passes two extra arguments, 0 and 0,
    // to startLoad.
    setRequestID(startLoad(urlWithPath("config/enable_cod.json"), std::nullopt, 0, 0));
}

void LanqiCodCityAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const QJsonValue data = retData();
    // An answer that succeeded but whose data is not an array, such as an object or null, is
    // dropped with no callback.
    if (!succeeded(*this) || !data.isArray()) return;
    // The array is handed over as it is; its entries are not checked here.
    if (auto *d = m_delegate.as<LanqiStartCodCityActionDelegate>()) d->onStartCodCityActionSuccessWithData(data.toArray());
}
