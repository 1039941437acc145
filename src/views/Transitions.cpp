/*
 * Runs view transitions and two self-removing overlays. Integer type and direction codes are
 * mapped onto Transition types. For taking-out transitions, YKAnimationHelper removes the view
 * once the transition ends or tells its delegate. YKAddShopCartAnimationView flies a picture along
 * a Bézier curve and takes itself out when that flight stops. YKNotificationView places a tip at
 * one of eight places of the key window, and a timer later slides it out and deletes it.
 */
#include "views/Transitions.h"

#include <QPainterPath>

#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Transition.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"

namespace {

// Unparents and defers deletion, so a caller still on the stack can keep using the pointer until
// control returns to the event loop. Null is ignored.
void takeOut(QWidget *view) {
    if (!view) return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

Transition::Subtype subtypeFor(int direction) {
    switch (direction) {
    case 1: return Transition::Subtype::FromBottom;
    case 2: return Transition::Subtype::FromTop;
    case 3: return Transition::Subtype::FromLeft;
    case 4: return Transition::Subtype::FromRight;
    // Direction 0, used by reveal and fade, lands here.
    default: return Transition::Subtype::FromLeft;  // no direction: the platform's default side
    }
}

Transition::Type typeFor(int type) {
    switch (type) {
    case 0: return Transition::Type::Reveal;
    case 1: return Transition::Type::Push;
    case 2: return Transition::Type::MoveIn;
    // Code 3 and any unknown code become a fade.
    default: return Transition::Type::Fade;
    }
}

}  // namespace

// ---- YKAnimationHelper

YKAnimationHelper::YKAnimationHelper(QWidget *view, YKAnimationDelegate *delegate, bool removeOnCompletion)
    : m_viewPtr(view), m_delegate(delegate), m_isRemoveOnCompletion(removeOnCompletion) {}

// Each helper serves a single transition and deletes itself afterward. m_viewPtr is a QPointer, so
// a view destroyed in the meantime reaches takeOut as null and nothing happens.
void YKAnimationHelper::animationDidStop(bool) {
    if (m_isRemoveOnCompletion)
        takeOut(m_viewPtr);
    else if (auto *delegate = m_delegate.get())
        delegate->YKAnimationDidStop(m_viewPtr);
    deleteLater();
}

// ---- YKAnimationCenter

void YKAnimationCenter::transition(QWidget *view, int animationType, int direction, bool, FillMode,
                                   YKAnimationHelper *delegate, double duration) {
    if (!view) return;
    // The helper may be deleted before the transition ends, and the QPointer turns the completion
    // call into a no-op then. A null helper gives the same result.
    QPointer<YKAnimationHelper> helper(delegate);
    Transition::apply(view, typeFor(animationType), subtypeFor(direction), duration,
                      [helper] {
                          if (helper) helper->animationDidStop(true);
                      },
                      AnimationCurve::EaseInOut);
}

void YKAnimationCenter::AnimationPush(QWidget *view, int direction, double duration) {
    transition(view, 1, direction, true, FillForwards, nullptr, duration);
}

void YKAnimationCenter::AnimationPop(QWidget *view, int direction, double duration) {
    if (!view) return;
    // The out-variants hide the view before the transition starts, and the helper removes the view
    // when it ends.
    view->hide();
    transition(view, 1, direction, true, FillForwards, new YKAnimationHelper(view, nullptr, true), duration);
}

void YKAnimationCenter::AnimationMoveIn(QWidget *view, int direction, double duration) {
    transition(view, 2, direction, true, FillForwards, nullptr, duration);
}

void YKAnimationCenter::AnimationMoveOut(QWidget *view, int direction, double duration) {
    if (!view) return;
    view->hide();
    transition(view, 2, direction, true, FillBackwards, new YKAnimationHelper(view, nullptr, true), duration);
}

void YKAnimationCenter::AnimationRevealIn(QWidget *view, double duration) {
    transition(view, 0, 0, true, FillForwards, nullptr, duration);
}

void YKAnimationCenter::AnimationRevealOut(QWidget *view, double duration) {
    if (!view) return;
    view->hide();
    transition(view, 0, 0, true, FillForwards, new YKAnimationHelper(view, nullptr, true), duration);
}

void YKAnimationCenter::AnimationFadeIn(QWidget *view, double duration) {
    transition(view, 3, 0, true, FillForwards, nullptr, duration);
}

void YKAnimationCenter::AnimationFadeOut(QWidget *view, double duration) {
    if (!view) return;
    view->hide();
    transition(view, 3, 0, true, FillForwards, new YKAnimationHelper(view, nullptr, true), duration);
}

// ---- YKAddShopCartAnimationView

YKAddShopCartAnimationView::YKAddShopCartAnimationView() {
    // No size of its own on the phone; here it spans the window from its origin so that its
    // content, placed around that point, is not clipped.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Falls back to 320×480 when there is no key window.
    const QSize window = Window::keyWindow() ? Window::keyWindow()->size() : QSize(320, 480);
    View::setFrame(this, QRectF(120, 40, window.width(), window.height()));
    // Placeholder picture; the image overloads replace it.
    m_goods = new ImageView(Extend::noCacheImageNamed(QStringLiteral("avatar.png")), this);
    View::setFrame(m_goods, QRectF(20, 0, 52, 53));
    View::setBorder(m_goods, 2, Color::darkGray());
    View::setCornerRadius(m_goods, 10, true);
}

YKAddShopCartAnimationView *YKAddShopCartAnimationView::animationView() { return new YKAddShopCartAnimationView; }

// Start point stays unset here; shopCartMoveIn derives it unless a factory fixed it.
YKAddShopCartAnimationView *YKAddShopCartAnimationView::animationViewWithEndPoint(const QPointF &end) {
    auto *view = new YKAddShopCartAnimationView;
    view->m_endPoint = end;
    return view;
}

YKAddShopCartAnimationView *YKAddShopCartAnimationView::animationViewWithEndPoint(const QPointF &end,
                                                                                 const QPixmap &image) {
    auto *view = animationViewWithEndPoint(end);
    view->m_goods->setImage(image);
    return view;
}

YKAddShopCartAnimationView *YKAddShopCartAnimationView::animationViewWithStartPoint(const QPointF &start,
                                                                                   const QPointF &end,
                                                                                   const QPixmap &image) {
    auto *view = animationViewWithEndPoint(end, image);
    view->m_startPoint = start;
    view->m_isFixStartPoint = true;
    return view;
}

void YKAddShopCartAnimationView::showAnimation() {
    // Without an overlay host the view keeps no parent.
    if (QWidget *host = Window::overlayHost()) setParent(host);
    show();
    raise();
    shopCartMoveIn();
}

void YKAddShopCartAnimationView::shopCartMoveIn() {
    // Defaults to the picture's centre. The (20, 0, 52, 53) frame gives (46, 26.5).
    if (!m_isFixStartPoint) m_startPoint = View::frame(m_goods).center();
    const QPointF s = m_startPoint, e = m_endPoint;
    QPainterPath path(s);
    // Both control points bow the path left of the start. With start (46, 26.5) and the default
    // end (105, 400), they are (−54, 350) and (−5, 300).
    path.cubicTo(QPointF(s.x() - 100, e.y() - 50), QPointF(s.x() - 51, e.y() - 100), e);
    auto *flight = new KeyframeAnimation;
    flight->setPath(path);
    flight->setDuration(0.5);
    flight->setCurve(AnimationCurve::EaseOut);
    flight->setRemovedOnCompletion(false);
    flight->setDelegate(this);
    // This tag is how animationDidStop tells the flight apart from any other animation that
    // reports to this view.
    flight->setValue(QStringLiteral("name"), QStringLiteral("goodsPath"));
    // Shrinking and the spin run with the flight; the view goes when the flight ends.
    flight->setScale(1.0, 0.4);
    flight->setRotation(0, 3.1);
    KeyframeAnimation::add(m_goods, flight, QStringLiteral("animatePlacardViewToCenter"));
}

// The delegate may delete this view. The QPointer prevents releaseSelf from running on a destroyed
// object.
void YKAddShopCartAnimationView::animationDidStop(KeyframeAnimation *animation, bool) {
    m_goods->hide();
    QPointer<YKAddShopCartAnimationView> self(this);
    if (auto *delegate = m_delegate.get()) delegate->AddShopCartAnimationDidStop(this);
    if (self && animation->value(QStringLiteral("name")).toString() == u"goodsPath") releaseSelf();
}

void YKAddShopCartAnimationView::releaseSelf() {
    hide();
    // Animations are removed before takeOut, while the picture still exists.
    KeyframeAnimation::removeAllAnimations(m_goods);
    takeOut(this);
}

// ---- YKNotificationView

QRectF YKNotificationView::frameForPlace(int pos, const QSizeF &window, qreal statusBar) {
    // Status bar and every fraction are truncated to whole points. For 320×480 with s = 20: a =
    // 460, tenthA = 46, eightA = 368, tenthW = 32, eightW = 256.
    const qreal w = window.width(), h = window.height(), s = qreal(int(statusBar)), a = h - s;
    const qreal tenthA = int(0.1 * a), eightA = int(0.8 * a), tenthW = int(0.1 * w), eightW = int(0.8 * w);
    switch (pos) {
    // Full-width band 46 high, just below the status bar. Place 1 is the same band at the bottom,
    // y = 434.
    case 0: return {0, s, w, tenthA};
    case 1: return {0, s + a - tenthA, w, tenthA};
    // Left strip 32 wide and 368 high at y = 46; place 3 is its mirror at x = 288.
    case 2: return {0, (a - eightA) / 2, tenthW, eightA};
    case 3: return {w - tenthW, (a - eightA) / 2, tenthW, eightA};
    case 4:
    // Middle bar 256 wide at x = 32, a quarter of a above centre: 207 − 115 = 92. Places 5 and 7
    // sit a quarter below it, at 322.
    case 6: return {(w - eightW) / 2, (a - tenthA) / 2 - a / 4, eightW, tenthA};
    case 5:
    case 7: return {(w - eightW) / 2, (a - tenthA) / 2 + a / 4, eightW, tenthA};
    // Any place outside 0–7 gives a null rect, which initUIElements treats as unplaceable.
    default: return {};
    }
}

YKNotificationView::YKNotificationView(const QString &message, int pos, float delay) {
    // Runs first so the label below can fill the frame that was set.
    initUIElements(pos, delay);
    auto *label = new Label(message, this);
    View::setFrame(label, QRectF(0, 0, width(), height()));
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Fonts::system(18));
    label->setTextColor(Color::darkGray());
    // Allows as many lines as there are characters, so the line limit never cuts a wrapped message
    // short.
    label->setNumberOfLines(int(message.size()));
    label->setLineBreakMode(LineBreakMode::WordWrap);
}

YKNotificationView::YKNotificationView(QWidget *content, int pos, float delay) {
    initUIElements(pos, delay);
    if (content) content->setParent(this);
}

void YKNotificationView::initUIElements(int pos, float delay) {
    Window *window = Window::keyWindow();
    if (!window) return;
    // Set before the place is checked. An unknown place therefore still shows on the window, but
    // with zero stay and no frame, background or border.
    m_hasWindow = true;
    const QRectF frame = frameForPlace(pos, window->size(), Window::StatusBarHeight);
    if (frame.isNull()) return;
    // Indexed by pos only after frameForPlace accepted it, so pos is within 0–7 here.
    static const char *const fromTypes[] = {"fromBottom", "fromTop", "fromLeft", "fromRight",
                                            "fromRight",  "fromLeft", "fade",    "fade"};
    static const char *const toTypes[] = {"fromTop",   "fromBottom", "fromRight", "fromLeft",
                                          "fromRight", "fromLeft",   "fade",      "fade"};
    static const char *const types[] = {"push", "push", "push", "push", "moveIn", "moveIn", "reveal", "reveal"};
    m_place = pos;
    m_stay = delay;
    m_from = QString::fromLatin1(fromTypes[pos]);
    m_to = QString::fromLatin1(toTypes[pos]);
    m_type = QString::fromLatin1(types[pos]);
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::lightGray());
    setAutoFillBackground(true);
    View::setBorder(this, 1.3, Color::white(0.4));
    View::setCornerRadius(this, 8, true);
}

namespace {
Transition::Subtype subtypeNamed(const QString &name) {
    if (name == u"fromBottom") return Transition::Subtype::FromBottom;
    if (name == u"fromTop") return Transition::Subtype::FromTop;
    if (name == u"fromLeft") return Transition::Subtype::FromLeft;
    // Places 6 and 7 name no direction: they slide from the right like the phone's default push.
    return Transition::Subtype::FromRight;
}
}  // namespace

void YKNotificationView::show(bool animated) {
    // Without a key window at construction, the host is null: nothing is shown, and the timer
    // still removes the view.
    showOnView(m_hasWindow ? static_cast<QWidget *>(Window::keyWindow()) : nullptr, animated);
}

void YKNotificationView::showOnView(QWidget *host, bool animated) {
    m_host = host;
    if (host) {
        setParent(host);
        QWidget::show();
        raise();
        if (animated) Transition::apply(this, Transition::Type::Push, subtypeNamed(m_from), 0.6);
    }
    // Scheduled with or without a host, so every tip is eventually taken out.
    Timer::scheduled(double(m_stay), false, this, [this] { onShowMessageFinish(); });
}

void YKNotificationView::onShowMessageFinish() {
    QPointer<YKNotificationView> self(this);
    auto remove = [self] { takeOut(self); };
    // A host that was never set, or has since been destroyed (the QPointer is null), skips the
    // outgoing transition.
    if (!m_host) return remove();
    // The slide-out runs first and then the view hides; deletion follows in the transition's
    // completion.
    Transition::apply(this, Transition::Type::Push, subtypeNamed(m_to), 0.6, remove);
    if (self) hide();
}

YKNotificationView *YKNotificationCenter::pushTipsViewWithMessage(const QString &message, int pos) {
    // Only constructs the tip with a 3-second stay; the caller still has to call show or
    // showOnView.
    return new YKNotificationView(message, pos, 3.0f);
}

YKNotificationView *YKNotificationCenter::pushTipsViewWithView(QWidget *view, int pos) {
    return new YKNotificationView(view, pos, 3.0f);
}
