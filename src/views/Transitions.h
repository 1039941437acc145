#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "ui/KeyframeAnimation.h"
#include "ui/ViewExtensions.h"

class ImageView;

class YKAnimationDelegate {
public:
    virtual ~YKAnimationDelegate() = default;
    virtual void YKAnimationDidStop(QWidget *view) = 0;
};

// Finishes a taking-out transition: removes the view, or tells the delegate.
class YKAnimationHelper : public QObject {
    Q_OBJECT
public:
    YKAnimationHelper(QWidget *view, YKAnimationDelegate *delegate, bool removeOnCompletion);
    void animationDidStop(bool finished);
    QWidget *m_view() const { return m_viewPtr; }

private:
    QPointer<QWidget> m_viewPtr;
    WeakDelegate<YKAnimationDelegate> m_delegate;
    bool m_isRemoveOnCompletion;
};

// Ready-made transitions. Type codes: 0 reveal, 1 push, 2 move in, 3 fade; direction codes:
// 1 from the bottom, 2 from the top, 3 from the left, 4 from the right, others none.
class YKAnimationCenter {
public:
    enum FillMode { FillForwards, FillBackwards };
    static constexpr double kDuration = 0.6;

    // The helper (may be null) is kept until the transition stops, then told.
    static void transition(QWidget *view, int animationType, int direction, bool removedOnCompletion,
                           FillMode fillMode, YKAnimationHelper *delegate, double duration = kDuration);
    static void AnimationPush(QWidget *view, int direction, double duration = kDuration);
    static void AnimationPop(QWidget *view, int direction, double duration = kDuration);
    static void AnimationMoveIn(QWidget *view, int direction, double duration = kDuration);
    static void AnimationMoveOut(QWidget *view, int direction, double duration = kDuration);
    static void AnimationRevealIn(QWidget *view, double duration = kDuration);
    static void AnimationRevealOut(QWidget *view, double duration = kDuration);
    static void AnimationFadeIn(QWidget *view, double duration = kDuration);
    static void AnimationFadeOut(QWidget *view, double duration = kDuration);
};

class YKAddShopCartAnimationView;
class YKAddShopCartAnimationDelegate {
public:
    virtual ~YKAddShopCartAnimationDelegate() = default;
    virtual void AddShopCartAnimationDidStop(YKAddShopCartAnimationView *view) = 0;
};

// A product picture that flies on a curve toward the cart, shrinking and spinning, and then
// takes itself out of the window. Points are in the view's own coordinates (origin 120, 40).
class YKAddShopCartAnimationView : public QWidget, public AnimationDelegate {
    Q_OBJECT
public:
    static YKAddShopCartAnimationView *animationView();
    static YKAddShopCartAnimationView *animationViewWithEndPoint(const QPointF &end);
    static YKAddShopCartAnimationView *animationViewWithEndPoint(const QPointF &end, const QPixmap &image);
    static YKAddShopCartAnimationView *animationViewWithStartPoint(const QPointF &start, const QPointF &end,
                                                                   const QPixmap &image);

    ImageView *iv_goods() const { return m_goods; }
    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }
    bool isFixStartPoint() const { return m_isFixStartPoint; }
    void setDelegate(YKAddShopCartAnimationDelegate *delegate) { m_delegate = delegate; }

    void showAnimation();
    void shopCartMoveIn();
    void animationDidStop(KeyframeAnimation *animation, bool finished) override;
    void releaseSelf();

private:
    YKAddShopCartAnimationView();
    ImageView *m_goods;
    QPointF m_startPoint;
    QPointF m_endPoint{105, 400};
    bool m_isFixStartPoint = false;
    WeakDelegate<YKAddShopCartAnimationDelegate> m_delegate;
};

// Transient tips at one of eight places of the key window, shown for a few seconds.
class YKNotificationView : public QWidget {
    Q_OBJECT
public:
    YKNotificationView(const QString &message, int pos, float delay);
    YKNotificationView(QWidget *content, int pos, float delay);

    int m_pos() const { return m_place; }
    float m_tipsTime() const { return m_stay; }
    QString m_kcaFromType() const { return m_from; }
    QString m_kcaToType() const { return m_to; }
    QString m_kcaAnimationType() const { return m_type; }
    static QRectF frameForPlace(int pos, const QSizeF &window, qreal statusBarHeight);

    void show(bool animated);
    void showOnView(QWidget *host, bool animated);
    void onShowMessageFinish();

private:
    void initUIElements(int pos, float delay);
    QPointer<QWidget> m_host;
    int m_place = -1;
    float m_stay = 0;
    QString m_from, m_to, m_type;
    bool m_hasWindow = false;
};

class YKNotificationCenter {
public:
    static YKNotificationView *pushTipsViewWithMessage(const QString &message, int pos);
    static YKNotificationView *pushTipsViewWithView(QWidget *view, int pos);
};
