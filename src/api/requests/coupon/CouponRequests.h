/*
 * Each action pairs with a delegate interface of one callback, which the matching source calls
 * only after the answer succeeds. The caller creates the action with its delegate object, may swap
 * that object with setDelegate, then calls the start method. The result arrives later through that
 * interface, reached only when the held object implements it.
 */
#pragma once

// Cash coupons (promo cards): the shopper's coupons, those usable for one cart, those won in
// the magic box, and applying a coupon to a cart or taking it off.

#include <optional>

#include "api/LanqiBaseAction.h"
#include "models/LQ_CouponData.h"
#include "models/LQ_CouponListData.h"

class LanqiCouponListActionDelegate {
public:
    virtual ~LanqiCouponListActionDelegate() = default;
    // Receives the parsed coupon page; not called for a failed answer.
    virtual void onCouponListActionSuccessWithData(const LQ_CouponData &data) = 0;
};

// "promo_cards/list.json": status "activated", "used", "expired" or "unactivated".
class LanqiCouponListAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCouponListAction(QObject *delegate);
    ~LanqiCouponListAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    // A replacement delegate gets callbacks only if it implements LanqiCouponListActionDelegate;
    // otherwise finished answers reach no one.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Each optional goes through value(), so an empty one still sends its field.
    void startCouponListActionWithStatus(const std::optional<QString> &status, const std::optional<QString> &page,
                                         const std::optional<QString> &rowsPerPage);

protected:
    // Checks every coupon's expire, used and enable times before the answer is used.
    AnswerUse judgeAnswer() const override;
    void onRequestFinish(const QString &responseText) override;

private:
    // Cleared in the destructor, and replaced by setDelegate.
    LQWeakDelegate m_delegate;
};

class LanqiCartCouponActionDelegate {
public:
    virtual ~LanqiCartCouponActionDelegate() = default;
    // Gets the model built from the whole response, not only its data part.
    virtual void onCartCouponActionSuccessWithData(const LQ_CouponListData &data) = 0;
};

// "promo_cards/list_for_cart.json": the model reads the whole envelope.
class LanqiCartCouponAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCartCouponAction(QObject *delegate);
    ~LanqiCartCouponAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCartCouponActionWithCartKey(const std::optional<QString> &cartKey);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiMagic_CouponActionDelegate {
public:
    virtual ~LanqiMagic_CouponActionDelegate() = default;
    // Same model type as the cart coupon list.
    virtual void onMagic_CouponActionSuccessWithData(const LQ_CouponListData &data) = 0;
};

// "promo_cards/magic_box_list.json": the argument is the cart key.
class LanqiMagic_CouponAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiMagic_CouponAction(QObject *delegate);
    ~LanqiMagic_CouponAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startMagic_CouponActionWithStatus(const std::optional<QString> &cartKey);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiUseCouponActionDelegate {
public:
    virtual ~LanqiUseCouponActionDelegate() = default;
    // Called with no data once applying the coupon succeeded.
    virtual void onUseCouponActionSuccess() = 0;
};

// "cart/use_promo_card.json": applies a coupon to one cart.
class LanqiUseCouponAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiUseCouponAction(QObject *delegate);
    ~LanqiUseCouponAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Both values are always sent, even when empty.
    void startUseCouponActionWithCardNO(const std::optional<QString> &cardNO, const std::optional<QString> &cartKey);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};

class LanqiCancelCouponActionDelegate {
public:
    virtual ~LanqiCancelCouponActionDelegate() = default;
    // Never called for an attempt where the start method returned early.
    virtual void onCancelCouponActionSuccess() = 0;
};

// "cart/cancel_promo_card.json": takes a coupon off a cart; needs both values or does nothing.
class LanqiCancelCouponAction : public LanqiBaseAction {
    Q_OBJECT
public:
    explicit LanqiCancelCouponAction(QObject *delegate);
    ~LanqiCancelCouponAction() override;
    QObject *delegate() const { return m_delegate.object(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    void startCancelCouponActionWithCardNO(const std::optional<QString> &cardNO, const std::optional<QString> &cartKey);

protected:
    void onRequestFinish(const QString &responseText) override;

private:
    LQWeakDelegate m_delegate;
};
