#pragma once

// The cart on the server: add, show, change a quantity, empty it, the order confirmation,
// the delivery kind of one cart (shipping group) and the cities with cash on delivery.

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_CartAddData.h"
#include "models/LQ_CartConfirmData.h"
#include "models/LQ_CartData.h"

// Implemented by the cart screen alone: add-to-cart then shows the server's message itself,
// because the cart screen has no other way to tell the shopper what happened.
class LanQiShopCarViewControllerMarker {
public:
    virtual ~LanQiShopCarViewControllerMarker() = default;
};

class LanqiCartAddActionDelegate {
public:
    virtual ~LanqiCartAddActionDelegate() = default;
    virtual void onCartAddActionSuccessWithData(const LQ_CartAddData &data) = 0;
};

// "cart/add.json". The items text is "<sku>,<deal hash id or empty>,<quantity>".
class LanqiCartAddAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartAddAction(QObject *delegate);
    ~LanqiCartAddAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCartAddActionWithItems(const std::optional<QString> &items, const std::optional<QString> &from);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCartShowActionDelegate {
public:
    virtual ~LanqiCartShowActionDelegate() = default;
    virtual void onCartShowActionSuccessWithData(const LQ_CartData &data) = 0;
};

// "cart/show.json". A refused answer also sends onRequestError with an empty Error (no
// domain, code 0), after whatever the base reported.
class LanqiCartShowAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartShowAction(QObject *delegate);
    ~LanqiCartShowAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCartShowAction();

protected:
    QJsonValue keptData(const QJsonValue &data) const override;
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCartUpdateActionDelegate {
public:
    virtual ~LanqiCartUpdateActionDelegate() = default;
    virtual void onCartUpdateActionSuccessWithData(const LQ_CartData &data) = 0;
};

// "cart/update.json": a new quantity for one cart line; answers the whole cart.
class LanqiCartUpdateAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartUpdateAction(QObject *delegate);
    ~LanqiCartUpdateAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Both fields are always sent: none as the empty text, a number as its decimal text.
    void startCartUpdateActionWithItemKey(const QJsonValue &itemKey, const QJsonValue &quantity);

protected:
    QJsonValue keptData(const QJsonValue &data) const override;
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCartClearActionDelegate {
public:
    virtual ~LanqiCartClearActionDelegate() = default;
    virtual void onCartClearActionSuccess() = 0;
};

// "cart/clear.json".
class LanqiCartClearAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartClearAction(QObject *delegate);
    ~LanqiCartClearAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCartClearAction();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCartConfirmationActionDelegate {
public:
    virtual ~LanqiCartConfirmationActionDelegate() = default;
    virtual void onCartConfirmationActionSuccessWithData(const LQ_CartConfirmData &data) = 0;
};

// "cart/confirmation.json": what the pay centre is built from.
class LanqiCartConfirmationAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartConfirmationAction(QObject *delegate);
    ~LanqiCartConfirmationAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCartConfirmationActionWithOrderID(const std::optional<QString> &orderID);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiUpdateDeliveryActionDelegate {
public:
    virtual ~LanqiUpdateDeliveryActionDelegate() = default;
    virtual void onUpdateDeliverySuccess() = 0;
};

// "cart/update_delivery.json": "EMS" or "Express" for one cart.
class LanQiUpdateDeliveryAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanQiUpdateDeliveryAction(QObject *delegate);
    ~LanQiUpdateDeliveryAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startUpdateDeliveryActionWithCartKey(const std::optional<QString> &cartKey,
                                              const std::optional<QString> &express);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiStartCodCityActionDelegate {
public:
    virtual ~LanqiStartCodCityActionDelegate() = default;
    virtual void onStartCodCityActionSuccessWithData(const QJsonArray &cities) = 0;
};

// "config/enable_cod.json": the cities with cash on delivery; no failure reaches anyone.
class LanqiCodCityAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCodCityAction(QObject *delegate);
    ~LanqiCodCityAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCodCity();

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
