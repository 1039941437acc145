/*
 * Implements the order and address request actions. Each start method builds an LQFormFields set
 * from its optional arguments, hands it to startLoad with one endpoint path, and stores the
 * returned id through setRequestID. When the answer comes, onRequestFinish runs the base handling
 * first and stops unless succeeded() holds. Only then does it call the success method of the weak
 * delegate, if as<>() finds one. The order detail, logistics, address list and address detail
 * finishers build their model before the success check, and the order list builds it only inside
 * the call. Cancelling also posts a balance notification, and a refused new address raises an
 * alert.
 */
#include "api/requests/order/OrderRequests.h"

#include "api/requests/LQRequestSupport.h"
#include "api/requests/payment/PaymentRequests.h"
#include "platform/NotificationCenter.h"
#include "ui/ViewExtensions.h"

using LQRequestSupport::value;
using LQRequestSupport::succeeded;

namespace {

// "Set on its own only when the id is not none; otherwise no fields."
LQFormFields orderIDField(const LQOptionalText &orderID) {
    // Starts empty, so an absent id gives a form with no order_id key at all.
    LQFormFields fields;
    // Only the detail and logistics starts use this helper. Cancel, by contrast, always puts an
    // order_id entry in through value().
    if (orderID) fields.set("order_id", *orderID);
    return fields;
}
}  // namespace

// ---- LanqiOrderListAction --------------------------------------------------------------

LanqiOrderListAction::LanqiOrderListAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

// Clears the weak delegate in the destructor body, before the members and then the LanqiBaseAction
// base are destroyed. Every action in this file does the same.
LanqiOrderListAction::~LanqiOrderListAction() { m_delegate = nullptr; }

void LanqiOrderListAction::startOrderListActionWithStatus(const LQOptionalText &status, const LQOptionalText &page,
                                                          const LQOptionalText &rowsPerPage) {
    // All three keys are always present, each through value(), whether or not the optional holds
    // text.
    const LQFormFields fields{{"status", value(status)}, {"page", value(page)}, {"rows_per_page", value(rowsPerPage)}};
    // Every start in this file ends this way: the path goes through urlWithPath, the form through
    // startLoad, and startLoad's result into setRequestID.
    setRequestID(startLoad(urlWithPath("order/orders.json"), fields));
}

void LanqiOrderListAction::onRequestFinish(const QString &responseText) {
    // Base handling comes first; every read of retData(), responseData() or the success state
    // below follows it.
    LanqiBaseAction::onRequestFinish(responseText);
    // On a failed answer the list screen hears nothing from this action.
    if (!succeeded(*this)) return;
    // The list model is constructed inside the call, so when as<>() yields no delegate it is never
    // built.
    if (auto *d = m_delegate.as<LanqiOrderListActionDelegate>())
        d->onOrderListActionSuccessWithData(LQ_OrderListData(retData()));
}

// ---- LanqiOrderDetailAction ------------------------------------------------------------

LanqiOrderDetailAction::LanqiOrderDetailAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiOrderDetailAction::~LanqiOrderDetailAction() { m_delegate = nullptr; }

void LanqiOrderDetailAction::startOrderDetailActionWithID(const LQOptionalText &orderID) {
    setRequestID(startLoad(urlWithPath("order/order.json"), orderIDField(orderID)));
}

void LanqiOrderDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built from retData() before the success check, so a failed answer is parsed too, though only
    // a successful one is handed over.
    const LQ_OrderDetailData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiOrderDetailActionDelegate>()) d->onOrderDetailActionSuccessWithData(data);
}

// ---- LanqiCancelOrderAction ------------------------------------------------------------

LanqiCancelOrderAction::LanqiCancelOrderAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCancelOrderAction::~LanqiCancelOrderAction() { m_delegate = nullptr; }

void LanqiCancelOrderAction::startCancelOrderActionWithOrderID(const LQOptionalText &orderID) {
    // order_id is always sent here, unlike the detail and logistics starts, which leave it out
    // when the id is absent.
    setRequestID(startLoad(urlWithPath("order/cancel.json"), LQFormFields{{"order_id", value(orderID)}}));
}

void LanqiCancelOrderAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A failed cancel returns here, so it posts no balance notification.
    if (!succeeded(*this)) return;
    // A cancelled order gives back the balance share it held; whether the cancelling screen is
    // still there does not matter.
    NotificationCenter::defaultCenter().post(kBalanceSpentNotification);
    // The notification above goes out before this lookup, so it is posted even when no delegate
    // remains.
    if (auto *d = m_delegate.as<LanqiCacelOrderActionDelegate>()) d->onCancelOrderActionSuccess();
}

// ---- LanqiCommentOrderAction -----------------------------------------------------------

LanqiCommentOrderAction::LanqiCommentOrderAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCommentOrderAction::~LanqiCommentOrderAction() { m_delegate = nullptr; }

void LanqiCommentOrderAction::startCommentActionWithOrderID(
    const LQOptionalText &orderID, const LQOptionalText &hashID, const LQOptionalText &comments,
    const LQOptionalText &ratingOverAll, const LQOptionalText &ratingProduct, const LQOptionalText &ratingLogistic,
    const LQOptionalText &ratingService, const LQOptionalText &productID, const LQOptionalText &shortName) {
    // Nine keys, each always sent: the order, the product line as hash_id, product_id and
    // short_name, the text, and four ratings as text.
    const LQFormFields fields{{"order_id", value(orderID)},
                              {"hash_id", value(hashID)},
                              {"comments", value(comments)},
                              {"rating_overall", value(ratingOverAll)},
                              {"rating_product", value(ratingProduct)},
                              {"rating_logistic", value(ratingLogistic)},
                              {"rating_service", value(ratingService)},
                              {"product_id", value(productID)},
                              {"short_name", value(shortName)}};
    setRequestID(startLoad(urlWithPath("order/comment_order.json"), fields));
}

void LanqiCommentOrderAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A failed comment returns here with no callback and no alert.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiCommentOrderActionDelegate>()) d->onCommentOrderActionSuccess();
}

// ---- LanqiLogisticsAction --------------------------------------------------------------

LanqiLogisticsAction::LanqiLogisticsAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiLogisticsAction::~LanqiLogisticsAction() { m_delegate = nullptr; }

void LanqiLogisticsAction::startLogisticsActionWithOrderID(const LQOptionalText &orderID) {
    // Uses the same id rule as the detail request: no order_id key when the id is absent.
    setRequestID(startLoad(urlWithPath("order/logistics.json"), orderIDField(orderID)));
}

void LanqiLogisticsAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built from responseData(), the whole answer, where the detail finishers here use retData();
    // it is also built before the success check.
    const LQ_LogisticsData data(responseData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiLogisticsActionDelegate>()) d->onLogisticsActionSuccessWithData(data);
}

// ---- LanqiAddressListAction ------------------------------------------------------------

LanqiAddressListAction::LanqiAddressListAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiAddressListAction::~LanqiAddressListAction() { m_delegate = nullptr; }

void LanqiAddressListAction::startAddressListAction() {
    // Passes std::nullopt where the other starts pass fields, so the request carries no form.
    setRequestID(startLoad(urlWithPath("address/addresses.json"), std::nullopt));
}

void LanqiAddressListAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Like logistics, it is built from responseData() and before the success check.
    const LQ_AddressListData data(responseData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiAddressListActionDelegate>()) d->onAddressListActionSuccessWithData(data);
}

// ---- LanqiAddressDetailAction ----------------------------------------------------------

LanqiAddressDetailAction::LanqiAddressDetailAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiAddressDetailAction::~LanqiAddressDetailAction() { m_delegate = nullptr; }

void LanqiAddressDetailAction::startAddressDetailActionWithID(const LQOptionalText &addressID) {
    // address_id is always present, through value().
    setRequestID(startLoad(urlWithPath("address/address.json"), LQFormFields{{"address_id", value(addressID)}}));
}

void LanqiAddressDetailAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Built from retData() before the success check, as for the order detail.
    const LQ_AddressItemData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiAddressDetailActionDelegate>()) d->onAddressDetailActionSuccessWithData(data);
}

// ---- LanqiAddAddressAction -------------------------------------------------------------

LanqiAddAddressAction::LanqiAddAddressAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiAddAddressAction::~LanqiAddAddressAction() { m_delegate = nullptr; }

void LanqiAddAddressAction::startAddAddressActionWithName(const LQOptionalText &receiverName,
                                                          const LQOptionalText &address, const LQOptionalText &mobile,
                                                          const LQOptionalText &phone) {
    // Four keys, each always sent; the update request sends these same four plus address_id.
    const LQFormFields fields{{"receiver_name", value(receiverName)},
                              {"address", value(address)},
                              {"mobile", value(mobile)},
                              {"phone", value(phone)}};
    setRequestID(startLoad(urlWithPath("address/add.json"), fields));
}

void LanqiAddAddressAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The only finisher in this file that acts on failure. It shows retMessage() in an alert and
    // gives the delegate no failure callback.
    if (!succeeded(*this)) {
        // Raised before any delegate lookup, so it appears whether or not a delegate is still
        // attached.
        NSObjectExtend::Alert(retMessage());
        return;
    }
    if (auto *d = m_delegate.as<LanqiAddAddressActionDelegate>()) d->onAddAddressActionSuccess();
}

// ---- LanqiDeleteAddressAction ----------------------------------------------------------

LanqiDeleteAddressAction::LanqiDeleteAddressAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiDeleteAddressAction::~LanqiDeleteAddressAction() { m_delegate = nullptr; }

void LanqiDeleteAddressAction::startDeleteAddressActionWithID(const LQOptionalText &addressID) {
    // address_id is always sent, through value().
    setRequestID(startLoad(urlWithPath("address/remove.json"), LQFormFields{{"address_id", value(addressID)}}));
}

void LanqiDeleteAddressAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A failed removal returns here, so onDeleteAddressActionSuccess is reached only after
    // succeeded() holds.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiDeleteAddressActionDelegate>()) d->onDeleteAddressActionSuccess();
}

// ---- LanqiUpdateAddressAction ----------------------------------------------------------

LanqiUpdateAddressAction::LanqiUpdateAddressAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiUpdateAddressAction::~LanqiUpdateAddressAction() { m_delegate = nullptr; }

void LanqiUpdateAddressAction::startUpdateAddressActionWithID(const LQOptionalText &addressID,
                                                              const LQOptionalText &receiverName,
                                                              const LQOptionalText &address,
                                                              const LQOptionalText &mobile,
                                                              const LQOptionalText &phone) {
    // address_id picks the entry, and the other four keys are the same ones the add request sends.
    const LQFormFields fields{{"address_id", value(addressID)},
                              {"receiver_name", value(receiverName)},
                              {"address", value(address)},
                              {"mobile", value(mobile)},
                              {"phone", value(phone)}};
    setRequestID(startLoad(urlWithPath("address/update.json"), fields));
}

void LanqiUpdateAddressAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A failed update returns silently; unlike the add request, it raises no alert.
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiUpdateAddressActionDelegate>()) d->onUpdateAddressActionSuccess();
}
