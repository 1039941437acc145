/*
 * Provides the screen base class and the window that hosts it. A ViewController builds its view
 * lazily, on first use or show. It tracks an appearance state that begin and end calls move
 * through the appearing or disappearing stages, and it passes each step down to
 * childrenForAppearance(). It keeps two kinds of links: m_parentController for containment, and
 * m_presenting/m_presented for modal screens, which slide in and out through ContainerAnimation. A
 * Window holds the root controller in a content area below a painted status strip, and keeps a
 * process-wide list plus a key window for overlays. LayoutResource maps names to widget factories.
 */
#include "ui/ViewController.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "platform/Animations.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NetworkActivity.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/TabBarController.h"
#include "ui/UpdatesKeeper.h"
#include "ui/ViewExtensions.h"

// ---- NavigationItem ----

void NavigationItem::setTitle(const QString &title) {
    m_title = title;
    emit changed();
}

void NavigationItem::adopt(QPointer<QWidget> &slot, QWidget *view) {
    // A replaced view is not deleted: it is hidden and kept under the owner widget, so whoever
    // holds it can still use it.
    if (slot && slot != view && m_owner) {
        slot->hide();
        slot->setParent(m_owner);
    }
    slot = view;
    // A new view without a parent is taken by the owner and stays hidden until a bar places it;
    // one already parented elsewhere stays where it is. Passing null just empties the slot.
    if (view && !view->parentWidget() && m_owner) {
        view->setParent(m_owner);
        view->hide();
    }
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view) { adopt(m_titleView, view); }
void NavigationItem::setLeftBarView(QWidget *view) { adopt(m_leftView, view); }
void NavigationItem::setRightBarView(QWidget *view) { adopt(m_rightView, view); }

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    emit changed();
}

void NavigationItem::setBackTitle(const QString &title) {
    m_backTitle = title;
    emit changed();
}

// ---- swipe back ----

// One process-wide filter: a press anywhere inside a screen that allows swipe back starts a
// pan; the release decides. The press travels up the parents, so the first sighting wins.
class SwipeBackFilter : public QObject {
public:
    // Created the first time swipe back is enabled and never parented, so it lasts for the life of
    // the process.
    static SwipeBackFilter &instance() {
        static SwipeBackFilter *filter = [] {
            auto *f = new SwipeBackFilter;
            qApp->installEventFilter(f);
            return f;
        }();
        return *filter;
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            // A pan already started by this press's earlier sighting on a child is kept, so the
            // innermost screen owns it.
            if (m_screen)
                return false;
            // The walk follows widget parents, so the nearest enclosing controller with swipe back
            // enabled is chosen.
            for (QWidget *w = widget; w; w = w->parentWidget()) {
                auto *vc = qobject_cast<ViewController *>(w);
                if (vc && vc->m_swipeBack) {
                    m_screen = vc;
                    m_start = mouse->globalPosition();
                    break;
                }
            }
            return false;
        }
        // Any release ends the gesture, and only horizontal travel counts: a press at x 20
        // released at x 200 moves 180, which is above 160, so the screen goes back.
        QPointer<ViewController> screen = m_screen;
        m_screen = nullptr;
        if (screen && mouse->globalPosition().x() - m_start.x() > 160)
            screen->swipedBack();
        return false;
    }

private:
    QPointer<ViewController> m_screen;
    QPointF m_start;
};

// ---- ViewController ----

ViewController::ViewController(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

ViewController::~ViewController() {
    // A modal screen hosted by this screen's parent is a sibling, so it is deleted here; one
    // hosted by this screen is deleted along with its children.
    if (m_presented && m_presented->parentWidget() != this)
        delete m_presented.data();
    // The presenter loses its link to this modal and is shown again if this modal had hidden it.
    if (m_presenting) {
        m_presenting->m_presented = nullptr;
        if (m_presenting->m_presenterHidByModal)
            m_presenting->show();
    }
}

QWidget *ViewController::view() {
    loadViewIfNeeded();
    return this;
}

void ViewController::loadViewIfNeeded() {
    // m_loading stops a view() call made from inside loadView() from starting a second load.
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    loadView();
    // Marked loaded before viewDidLoad(), so code there that asks for view() does not load again.
    m_loaded = true;
    m_loading = false;
    viewDidLoad();
    showAddedSubviews();
}

void ViewController::showAddedSubviews() {
    // On the phone a subview shows as soon as it is added; Qt leaves a child added to a shown
    // parent hidden until told, so do that for the ones nobody hid on purpose.
    if (!isVisible())
        return;
    // Only direct children are handled; child controllers are left to their containers, and
    // WA_WState_ExplicitShowHide marks widgets that someone showed or hid explicitly.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && !qobject_cast<ViewController *>(widget) &&
            !widget->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
    }
}

void ViewController::unloadView() {
    // Only a loaded view that has fully disappeared is unloaded; the next view() call or show
    // builds it again through loadViewIfNeeded().
    if (!m_loaded || m_appearance != Appearance::Disappeared)
        return;
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Child screens and navigation-item views are not part of this view's layout.
        if (qobject_cast<ViewController *>(child))
            continue;
        if (child == m_navigationItem.titleView() || child == m_navigationItem.leftBarView() ||
            child == m_navigationItem.rightBarView())
            continue;
        delete child;
    }
    m_loaded = false;
    viewDidUnload();
}

void ViewController::didReceiveMemoryWarning() { unloadView(); }

NavigationController *ViewController::navigationController() const {
    // Walks the controller links, not the widget parents, starting above this controller.
    for (ViewController *c = m_parentController; c; c = c->m_parentController)
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const {
    for (ViewController *c = m_parentController; c; c = c->m_parentController)
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    // A modal screen asks the hierarchy it was presented from (the window's side panel holds
    // the tab bar as its centre).
    for (const ViewController *c = this; c; c = c->m_parentController) {
        if (!c->m_presenting)
            continue;
        // The first presented controller on the chain decides the answer: its presenter, that
        // presenter's side-panel centre, or whatever the presenter itself finds.
        ViewController *presenter = c->m_presenting;
        if (auto *tabs = qobject_cast<TabBarController *>(presenter))
            return tabs;
        if (auto *side = qobject_cast<SidePanelController *>(presenter))
            if (auto *tabs = qobject_cast<TabBarController *>(side->centerController()))
                return tabs;
        return presenter->tabBarController();
    }
    return nullptr;
}

SidePanelController *ViewController::sidePanelController() const {
    for (ViewController *c = m_parentController; c; c = c->m_parentController)
        if (auto *side = qobject_cast<SidePanelController *>(c))
            return side;
    return nullptr;
}

ViewController *ViewController::rootController() {
    ViewController *c = this;
    while (c->m_parentController)
        c = c->m_parentController;
    return c;
}

QWidget *ViewController::modalHost(ViewController *presenter) const {
    // A presenter without a parent widget hosts the modal as its own child, which is why it is not
    // hidden later.
    return presenter->parentWidget() ? presenter->parentWidget() : presenter;
}

void ViewController::presentModal(ViewController *controller, bool animated,
                                  std::function<void()> completion) {
    // Null, this screen, screens already presented and screens embedded in a container are all
    // refused.
    if (!controller || controller == this || controller->m_presenting ||
        controller->m_parentController)
        return;
    // A presentation or dismissal still sliding ends first: a modal screen on its way out must
    // not become the presenter, and one on its way in must have hidden its presenter.
    for (ViewController *c = rootController(); c; c = c->m_presented)
        ContainerAnimation::finish(c);
    // Modals stack: the new one goes over the last screen presented from the root.
    ViewController *presenter = rootController();
    while (presenter->m_presented)
        presenter = presenter->m_presented;
    QWidget *host = modalHost(presenter);
    const bool presenterShown =
        presenter->m_appearance == Appearance::Appeared || presenter->m_appearance == Appearance::Appearing;
    // In host coordinates, a presenter at (0, 20, 320, 460) gives that frame; an animated modal
    // starts at (0, 480), one height lower, and slides up.
    const QRect frame = host == presenter ? presenter->rect() : presenter->geometry();

    // The links are set before the appearance calls, so lookups made in viewWillAppear() already
    // see the presentation.
    controller->m_presenting = presenter;
    presenter->m_presented = controller;
    controller->setParent(host);
    controller->loadViewIfNeeded();
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    const bool moving = animated && Animations::enabled();
    controller->setGeometry(moving ? frame.translated(0, frame.height()) : frame);
    controller->show();
    controller->raise();

    QPointer<ViewController> presenterGuard = presenter;
    QPointer<ViewController> controllerGuard = controller;
    ContainerAnimation::moveTo(controller, frame, moving ? 0.3 : 0,
                               [presenterGuard, controllerGuard, host, presenterShown, completion] {
        if (presenterGuard) {
            presenterGuard->endAppearanceTransition();
            // Hiding a presenter that hosts the modal would hide the modal as well.
            if (host != presenterGuard.data()) {
                presenterGuard->hide();
                presenterGuard->m_presenterHidByModal = true;
            }
            // Remembered so that dismissal sends viewWillAppear only to a presenter that was on
            // screen.
            presenterGuard->m_appearedBeforeModal = presenterShown;
        }
        if (controllerGuard)
            controllerGuard->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void ViewController::dismissModal(bool animated, std::function<void()> completion) {
    ViewController *presenter = nullptr;
    ViewController *modal = nullptr;
    // Starting here and climbing the controller links, the first screen that has presented one or
    // was itself presented settles the pair. So this can be called on the presenter, on the modal
    // or on a screen inside the modal.
    const auto find = [&] {
        presenter = nullptr;
        modal = nullptr;
        for (ViewController *c = this; c; c = c->m_parentController) {
            if (c->m_presented) {
                presenter = c;
                modal = c->m_presented;
                return;
            }
            if (c->m_presenting) {
                presenter = c->m_presenting;
                modal = c;
                return;
            }
        }
    };
    find();
    if (!presenter || !modal)
        return;
    // A presentation still sliding in ends first, so that its presenter is hidden and comes
    // back; a dismissal already running ends and leaves nothing to dismiss.
    ContainerAnimation::finish(modal);
    // Finishing may have run a dismissal's completion and cleared the links, so the pair is looked
    // up again.
    find();
    if (!presenter || !modal)
        return;
    // A modal stacked on this one is dismissed first, at once.
    if (modal->m_presented)
        modal->dismissModal(false);

    const bool reappear = presenter->m_appearedBeforeModal;
    presenter->m_appearedBeforeModal = false;
    modal->beginAppearanceTransition(false, animated);
    if (presenter->m_presenterHidByModal) {
        presenter->show();
        presenter->m_presenterHidByModal = false;
    }
    if (reappear)
        presenter->beginAppearanceTransition(true, animated);
    // Raised so it slides out above the presenter that was just shown.
    modal->raise();

    const bool moving = animated && Animations::enabled();
    QRect away = modal->geometry().translated(0, modal->height());
    QPointer<ViewController> presenterGuard = presenter;
    QPointer<ViewController> modalGuard = modal;
    // Without motion, the move goes to the current frame in zero time, which runs the completion
    // before this call returns.
    ContainerAnimation::moveTo(modal, moving ? away : modal->geometry(), moving ? 0.3 : 0,
                               [presenterGuard, modalGuard, completion] {
        if (modalGuard) {
            modalGuard->endAppearanceTransition();
            modalGuard->hide();
            modalGuard->m_presenting = nullptr;
        }
        if (presenterGuard) {
            presenterGuard->m_presented = nullptr;
            presenterGuard->endAppearanceTransition();
        }
        // The presentation owned the modal screen: it goes on the next turn unless it was
        // presented or adopted again meanwhile.
        if (modalGuard) {
            ViewController *m = modalGuard;
            QMetaObject::invokeMethod(m, [m] {
                // The check runs on the next turn, after the caller's completion has had its
                // chance to present or adopt the screen again.
                if (!m->m_presenting && !m->m_parentController)
                    delete m;
            }, Qt::QueuedConnection);
        }
        if (completion)
            completion();
    });
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Repeat calls in the same direction are ignored, so nested containers and windows can call
    // this freely.
    if (appearing) {
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
        // Done after viewWillAppear(), so subviews added there are shown too.
        showAddedSubviews();
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    emit appearanceChanged(m_appearance);
    // Children follow only after the parent's own callbacks and signal.
    for (ViewController *child : childrenForAppearance())
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // Only a transition in progress completes; the animated flag comes from the matching begin
    // call.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    emit appearanceChanged(m_appearance);
    for (ViewController *child : childrenForAppearance())
        if (child)
            child->endAppearanceTransition();
}

void ViewController::setSwipeBackEnabled(bool enabled) {
    m_swipeBack = enabled;
    // The shared filter is created on the first enable and kept; disabling only clears the flag.
    if (enabled)
        SwipeBackFilter::instance();
}

void ViewController::swipedBack() {
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// Sets only the controller link; widget parenting is left to the container.
void ViewController::adoptChild(ViewController *child) { child->m_parentController = this; }

void ViewController::releaseChild(ViewController *child) {
    // Cleared only if the child still points at this controller.
    if (child->m_parentController == this)
        child->m_parentController = nullptr;
}

void ViewController::showEvent(QShowEvent *event) {
    // Loads before Qt shows the widget, so loadView() can add its subviews in time.
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

// ---- Window ----

namespace {
QList<QPointer<Window>> &allWindows() {
    // Holds QPointers, so deleted windows read as null and the readers below skip them.
    static QList<QPointer<Window>> windows;
    return windows;
}
QPointer<Window> &keyWindowSlot() {
    static QPointer<Window> key;
    return key;
}
}  // namespace

Window::Window(QWidget *parent) : QWidget(parent) {
    UpdatesKeeper::install();
    resize(DeviceInfo::current().screenSize);
    // Fixed to the device's screen size; the content area starts below the status strip.
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_content = new QWidget(this);
    m_content->setObjectName("windowContent");
    m_content->setGeometry(0, StatusBarHeight, width(), height() - StatusBarHeight);
    auto *spinner = new ActivityIndicatorView(1, this);
    spinner->setObjectName("networkActivityIndicator");
    spinner->setGeometry(100, 3, 14, 14);  // after the carrier, as on the phone
    m_networkActivity = spinner;
    // The current state is applied at once, since the signal only arrives on later changes; the
    // spinner is the connection's context, so the link dies with it.
    const auto showActivity = [spinner](bool busy) {
        if (busy)
            spinner->startAnimating();
        else
            spinner->stopAnimating();
    };
    connect(&NetworkActivity::shared(), &NetworkActivity::busyChanged, spinner, showActivity);
    showActivity(NetworkActivity::shared().isBusy());
    allWindows().append(this);
}

Window::~Window() { allWindows().removeAll(this); }

void Window::setRootViewController(ViewController *controller) {
    if (controller == m_root)
        return;
    // The old root goes through a full disappearance synchronously, then is hidden and deleted on
    // the next turn.
    if (m_root) {
        ViewController *old = m_root;
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
        old->hide();
        old->deleteLater();
    }
    m_root = controller;
    if (!controller)
        return;
    controller->setParent(m_content);
    controller->setGeometry(m_content->rect());
    controller->show();
    // A hidden window leaves the appearance to showEvent().
    if (isVisible()) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void Window::makeKey() { keyWindowSlot() = this; }

void Window::makeKeyAndVisible() {
    makeKey();
    show();
}

Window *Window::keyWindow() {
    // An explicit key window wins; otherwise the most recently created live window is used.
    if (keyWindowSlot())
        return keyWindowSlot();
    for (qsizetype i = allWindows().size() - 1; i >= 0; --i)
        if (allWindows()[i])
            return allWindows()[i];
    return nullptr;
}

QList<Window *> Window::windows() {
    QList<Window *> out;
    for (const auto &w : allWindows())
        if (w)
            out.append(w);
    return out;
}

QWidget *Window::overlayHost() { return keyWindow(); }

void Window::paintEvent(QPaintEvent *) {
    // The status strip: carrier, time and battery, as the phone draws them.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, StatusBarHeight);
    g.setColorAt(0, QColor(40, 40, 40));
    g.setColorAt(1, QColor(10, 10, 10));
    p.fillRect(0, 0, width(), StatusBarHeight, g);
    p.setPen(Qt::white);
    QFont small = Fonts::boldSystem(12);
    p.setFont(small);
    p.drawText(QRect(6, 0, 100, StatusBarHeight), Qt::AlignVCenter | Qt::AlignLeft, "●●●●○ 中国移动");
    p.drawText(QRect(0, 0, width(), StatusBarHeight), Qt::AlignCenter, "12:00");
    QRectF battery(width() - 32, 6, 22, 9);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(battery, 2, 2);
    // The nub sits just right of the outline, and the fill leaves a 2-point gap inside it.
    p.fillRect(QRectF(battery.right() + 1, 8.5, 2, 4), Qt::white);
    p.fillRect(battery.adjusted(2, 2, -2, -2), Qt::white);
}

void Window::resizeEvent(QResizeEvent *event) {
    m_content->setGeometry(0, StatusBarHeight, width(), height() - StatusBarHeight);
    // Every controller placed directly in the content area, the root and any modals hosted there
    // alike, is resized to fill it.
    for (QObject *child : m_content->children())
        if (auto *vc = qobject_cast<ViewController *>(child))
            vc->setGeometry(m_content->rect());
    QWidget::resizeEvent(event);
}

void Window::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Appearance follows the window's own show and hide; the calls do nothing when the root is
    // already in that state.
    if (m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (m_root) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
}

// ---- ContainerAnimation ----

void ContainerAnimation::moveTo(QWidget *view, const QRect &frame, double seconds,
                                std::function<void()> done) {
    if (!view)
        return;
    // A move still running ends first: its completion runs, and it cannot carry the view on
    // past this one (Qt would stop it silently, or let it overwrite a move made at once).
    finish(view);
    // The zero-time path sets the frame and runs done synchronously.
    if (seconds <= 0 || !Animations::enabled()) {
        view->setGeometry(frame);
        if (done)
            done();
        return;
    }
    // The animation is parented to the view so finish() can find it, and it has no start value, so
    // it starts from the geometry of that moment; 0.3 s becomes 300 ms.
    auto *animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(int(seconds * 1000));
    animation->setEndValue(frame);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The view is the connection's context, so done is dropped if the view dies first.
    QObject::connect(animation, &QPropertyAnimation::finished, view, [done] {
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ContainerAnimation::finish(QWidget *view) {
    if (!view)
        return;
    // Jumping to the total duration sets the end geometry and stops the animation, which emits
    // finished and lets DeleteWhenStopped remove it.
    for (auto *animation : view->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
}

// ---- LayoutResource ----

namespace {
QHash<QString, LayoutResource::Factory> &layouts() {
    static QHash<QString, LayoutResource::Factory> registry;
    return registry;
}
}  // namespace

bool LayoutResource::registerLayout(const QString &name, Factory factory) {
    // A second registration under the same name replaces the first; the true result lets a
    // registration initialise a static.
    layouts().insert(name, std::move(factory));
    return true;
}

bool LayoutResource::contains(const QString &name) { return layouts().contains(name); }

QList<QWidget *> LayoutResource::load(const QString &name, QObject *owner) {
    const auto it = layouts().constFind(name);
    // An unknown name yields an empty list.
    if (it == layouts().constEnd())
        return {};
    return (*it)(owner);
}

QWidget *LayoutResource::loadObject(const QString &name, int index, QObject *owner) {
    QList<QWidget *> objects = load(name, owner);
    // Only the chosen object survives: from three objects, index 1 keeps the middle one and
    // deletes the other two; an index out of range deletes all of them and returns null.
    QWidget *chosen = index >= 0 && index < objects.size() ? objects[index] : nullptr;
    for (QWidget *object : objects)
        if (object != chosen)
            delete object;
    return chosen;
}
