/*
 * Declares the order and address request actions, each with a delegate interface of its own. Each
 * action class derives from LanqiBaseAction and overrides only onRequestFinish. It keeps its
 * receiver in an LQWeakDelegate field that can be read through delegate() and replaced through
 * setDelegate(). A start method sends one request, and the matching interface's single pure
 * callback runs when that request succeeds. Arguments are LQOptionalText, so any value may be
 * absent; each start method decides whether an absent value still sends its key.
 */
#pragma once

// The shopper's orders (list by status, detail, cancel, comment with ratings, logistics) and
// delivery addresses (list, detail, add, remove, update).

#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_AddressItemData.h"
#include "models/LQ_AddressListData.h"
#include "models/LQ_LogisticsData.h"
#include "models/LQ_OrderDetailData.h"
#include "models/LQ_OrderListData.h"

using LQOptionalText = std::optional<QString>;

// The order list answer reaches its receiver parsed into LQ_OrderListData.
class LanqiOrderListActionDelegate {
public:
    // Virtual, so a receiver deleted through this interface still runs its own destructor.
    virtual ~LanqiOrderListActionDelegate() = default;
    virtual void onOrderListActionSuccessWithData(const LQ_OrderListData &data) = 0;
};

// "order/orders.json": status "" (valid), "1" unpaid, "2" paid, "4" done, "5" invalid.
class LanqiOrderListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    // explicit stops a QObject pointer from becoming an action by implicit conversion. The pointer
    // is given both to the base and to m_delegate.
    explicit LanqiOrderListAction(QObject *delegate);
    ~LanqiOrderListAction() override;
    // Reads the receiver back through the weak field.
    QObject *delegate() const { return m_delegate.object(); }
    // Only the field changes. Every finisher looks the delegate up when the answer arrives, so a
    // swap made before then redirects the callback.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // All three values are sent even when absent; status takes one of the codes listed above the
    // class.
    void startOrderListActionWithStatus(const LQOptionalText &status, const LQOptionalText &page,
                                        const LQOptionalText &rowsPerPage);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    // Weak hold on the receiver, cleared in the destructor body.
    LQWeakDelegate m_delegate;
};

class LanqiOrderDetailActionDelegate {
public:
    virtual ~LanqiOrderDetailActionDelegate() = default;
    // Receives a model that was parsed before the success check, but only when the answer
    // succeeded.
    virtual void onOrderDetailActionSuccessWithData(const LQ_OrderDetailData &data) = 0;
};

// "order/order.json".
class LanqiOrderDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiOrderDetailAction(QObject *delegate);
    ~LanqiOrderDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // An absent orderID leaves order_id out of the request.
    void startOrderDetailActionWithID(const LQOptionalText &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

// The interface is spelled Cacel, but its callback inside is spelled Cancel; receivers must use
// both spellings exactly.
class LanqiCacelOrderActionDelegate {
public:
    virtual ~LanqiCacelOrderActionDelegate() = default;
    // Runs only after the balance notification has gone out for the same answer.
    virtual void onCancelOrderActionSuccess() = 0;
};

// "order/cancel.json"; the screen reads the message from retMessage() after the callback.
class LanqiCancelOrderAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCancelOrderAction(QObject *delegate);
    ~LanqiCancelOrderAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // orderID is sent under order_id even when absent.
    void startCancelOrderActionWithOrderID(const LQOptionalText &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCommentOrderActionDelegate {
public:
    virtual ~LanqiCommentOrderActionDelegate() = default;
    // Nothing is passed back; the callback only reports that the comment succeeded.
    virtual void onCommentOrderActionSuccess() = 0;
};

// "order/comment_order.json": one product line of a received order, with the four ratings.
class LanqiCommentOrderAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCommentOrderAction(QObject *delegate);
    ~LanqiCommentOrderAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Nine values, all sent; the four rating arguments are text, not numbers.
    void startCommentActionWithOrderID(const LQOptionalText &orderID, const LQOptionalText &hashID,
                                       const LQOptionalText &comments, const LQOptionalText &ratingOverAll,
                                       const LQOptionalText &ratingProduct, const LQOptionalText &ratingLogistic,
                                       const LQOptionalText &ratingService, const LQOptionalText &productID,
                                       const LQOptionalText &shortName);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiLogisticsActionDelegate {
public:
    virtual ~LanqiLogisticsActionDelegate() = default;
    // The model is built before the success check but delivered only on success.
    virtual void onLogisticsActionSuccessWithData(const LQ_LogisticsData &data) = 0;
};

// "order/logistics.json"; the model reads the whole envelope.
class LanqiLogisticsAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiLogisticsAction(QObject *delegate);
    ~LanqiLogisticsAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // An absent orderID leaves order_id out, as for the detail request.
    void startLogisticsActionWithOrderID(const LQOptionalText &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiAddressListActionDelegate {
public:
    virtual ~LanqiAddressListActionDelegate() = default;
    // The model is built from the whole answer before the success check.
    virtual void onAddressListActionSuccessWithData(const LQ_AddressListData &data) = 0;
};

// "address/addresses.json"; the model reads the whole envelope.
class LanqiAddressListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiAddressListAction(QObject *delegate);
    ~LanqiAddressListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Takes no argument, and the request carries no form.
    void startAddressListAction();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiAddressDetailActionDelegate {
public:
    virtual ~LanqiAddressDetailActionDelegate() = default;
    // The address model comes from retData(), not the whole answer as for the list.
    virtual void onAddressDetailActionSuccessWithData(const LQ_AddressItemData &data) = 0;
};

// "address/address.json".
class LanqiAddressDetailAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiAddressDetailAction(QObject *delegate);
    ~LanqiAddressDetailAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // addressID is sent under address_id even when absent.
    void startAddressDetailActionWithID(const LQOptionalText &addressID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiAddAddressActionDelegate {
public:
    virtual ~LanqiAddAddressActionDelegate() = default;
    // Reached only on success; a failure goes to an alert instead and never to this delegate.
    virtual void onAddAddressActionSuccess() = 0;
};

// "address/add.json". A refused address shows the server's message in an alert of its own.
class LanqiAddAddressAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiAddAddressAction(QObject *delegate);
    ~LanqiAddAddressAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Every value is sent, even when absent.
    void startAddAddressActionWithName(const LQOptionalText &receiverName, const LQOptionalText &address,
                                       const LQOptionalText &mobile, const LQOptionalText &phone);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiDeleteAddressActionDelegate {
public:
    virtual ~LanqiDeleteAddressActionDelegate() = default;
    // Carries no data back.
    virtual void onDeleteAddressActionSuccess() = 0;
};

// "address/remove.json". Success only on result "1": a screen that adds the changed address
// from this callback must never add it after a failed removal.
class LanqiDeleteAddressAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiDeleteAddressAction(QObject *delegate);
    ~LanqiDeleteAddressAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // addressID is sent under address_id even when absent.
    void startDeleteAddressActionWithID(const LQOptionalText &addressID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiUpdateAddressActionDelegate {
public:
    virtual ~LanqiUpdateAddressActionDelegate() = default;
    // Like the delete callback, this is reached only after succeeded() holds.
    virtual void onUpdateAddressActionSuccess() = 0;
};

// "address/update.json": changes an address in place. Success only on result "1".
class LanqiUpdateAddressAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUpdateAddressAction(QObject *delegate);
    ~LanqiUpdateAddressAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // addressID selects the entry; the other four values are the same set the add request takes.
    void startUpdateAddressActionWithID(const LQOptionalText &addressID, const LQOptionalText &receiverName,
                                        const LQOptionalText &address, const LQOptionalText &mobile,
                                        const LQOptionalText &phone);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
