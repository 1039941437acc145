/*
 * NavigationBar lays out the top screen's item: a left view or a back button, then a right view,
 * then the title centred in the room that is left. When the item changes it hands the views back
 * to their screens. NavigationController keeps its stack as weak pointers inside a content area,
 * with the bar above it. Each push, pop or replace first calls finishRunning to complete any slide
 * in progress. It then changes m_stack and calls transition, which stores the completion in
 * m_pendingFinish. That completion runs at once when nothing slides, or when the incoming screen's
 * slide ends.
 */
#include "ui/NavigationController.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

#include "platform/Animations.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"

namespace {
// Duration of each slide, in seconds, for both screens.
constexpr double PushSeconds = 0.35;
}

// ---- NavigationBar ----

NavigationBar::NavigationBar(QWidget *parent) : QWidget(parent), m_tint(228, 56, 125) {
    setObjectName("navigationBar");
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName("navigationTitle");
    m_titleLabel->setFont(Fonts::boldSystem(18));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet("color: white; background: transparent;");
    m_backButton = new QPushButton(this);
    m_backButton->setObjectName("navigationBackButton");
    m_backButton->setFont(Fonts::boldSystem(12));
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setStyleSheet(
        "QPushButton { color: white; background: rgba(255,255,255,38);"
        " border: 1px solid rgba(255,255,255,150); border-radius: 5px; padding: 0 8px 0 8px; }"
        "QPushButton:pressed { background: rgba(0,0,0,40); }");
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this, &NavigationBar::backPressed);
}

void NavigationBar::setBackgroundImage(const QPixmap &image) {
    m_background = image;
    update();
}

void NavigationBar::setTintColor(const QColor &color) {
    m_tint = color;
    update();
}

// Only views this bar currently parents are touched. A view that matches neither item stays hidden
// under the bar.
void NavigationBar::release(QWidget *view) {
    if (!view || view->parentWidget() != this)
        return;
    view->hide();
    // Back to the screen the item belongs to, so it lives and dies with it.
    if (m_item && (view == m_item->titleView() || view == m_item->leftBarView() ||
                   view == m_item->rightBarView()))
        view->setParent(m_item->owner());
    else if (m_backItem && (view == m_backItem->titleView() || view == m_backItem->leftBarView() ||
                            view == m_backItem->rightBarView()))
        view->setParent(m_backItem->owner());
}

void NavigationBar::showItem(NavigationItem *item, NavigationItem *backItem) {
    // Edits to a screen that is no longer shown must not relayout the bar.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    for (const auto &view : m_shown)
        release(view);
    m_shown.clear();
    m_item = item;
    m_backItem = backItem;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::layoutItem);
    layoutItem();
}

void NavigationBar::layoutItem() {
    // Views that still belong to the current item stay, because place and the title branch
    // re-parent and show them again below.
    for (const auto &view : m_shown)
        if (view && m_item && view != m_item->titleView() && view != m_item->leftBarView() &&
            view != m_item->rightBarView())
            release(view);
    m_shown.clear();
    if (!m_item) {
        m_titleLabel->clear();
        m_backButton->hide();
        return;
    }
    const int w = width();
    int leftEdge = 5;
    int rightEdge = w - 5;
    // Uses the view's own size unless it is empty, then its sizeHint. For a 320-wide bar and a
    // 60x30 right view: x = 320-5-60 = 255, y = (44-30)/2 = 7, rightEdge = 251.
    auto place = [&](QWidget *view, bool left) {
        view->setParent(this);
        QSize s = view->size().isEmpty() ? view->sizeHint() : view->size();
        int x = left ? 5 : w - 5 - s.width();
        view->setGeometry(x, (Height - s.height()) / 2, s.width(), s.height());
        view->show();
        view->raise();
        m_shown.append(view);
        if (left)
            leftEdge = qMax(leftEdge, x + s.width() + 4);
        else
            rightEdge = qMin(rightEdge, x - 4);
    };
    // A left view takes the place of the back button.
    if (QWidget *left = m_item->leftBarView()) {
        m_backButton->hide();
        place(left, true);
    } else if (m_backItem && !m_item->hidesBackButton()) {
        // The back text is the lower item's backTitle, else its title, else a fixed fallback
        // label.
        QString text = !m_backItem->backTitle().isEmpty() ? m_backItem->backTitle()
                       : !m_backItem->title().isEmpty()   ? m_backItem->title()
                                                          : QStringLiteral("返回");
        text = QFontMetrics(m_backButton->font()).elidedText(text, Qt::ElideRight, 80);
        m_backButton->setText(QStringLiteral("‹ ") + text);
        // The button width is the text advance plus 20, bounded to 48..110. A 50-pixel advance
        // gives 70, so leftEdge becomes 5+70+4 = 79.
        const int bw = qBound(48, QFontMetrics(m_backButton->font()).horizontalAdvance(m_backButton->text()) + 20, 110);
        m_backButton->setGeometry(5, 7, bw, 30);
        m_backButton->show();
        leftEdge = 5 + bw + 4;
    } else {
        m_backButton->hide();
    }
    if (QWidget *right = m_item->rightBarView())
        place(right, false);

    // The title goes between the items: centred on the bar where there is room, else pushed
    // away from the item it would cover, and never wider than the room (elided with "…").
    const int room = qMax(0, rightEdge - leftEdge);
    // Example with w = 320, leftEdge = 79, rightEdge = 251, so room = 172. A wanted width of 200
    // is cut to 172, and the centred x of 74 is pushed to 79. A wanted width of 100 centres at
    // 110, which is within 79..151, so it stays.
    auto fit = [&](int wanted) {
        const int width = qMin(wanted, room);
        const int x = qBound(leftEdge, (w - width) / 2, rightEdge - width);
        return std::pair{x, width};
    };
    if (QWidget *titleView = m_item->titleView()) {
        m_titleLabel->hide();
        titleView->setParent(this);
        QSize s = titleView->size().isEmpty() ? titleView->sizeHint() : titleView->size();
        // A view this bar narrowed keeps asking for its own width at the next layout.
        if (titleView->property("lanqi_fittedWidth").toInt() == s.width())
            s.setWidth(titleView->property("lanqi_wantedWidth").toInt());
        const auto [x, width] = fit(s.width());
        titleView->setGeometry(x, (Height - s.height()) / 2, width, s.height());
        // Recording both widths lets the next layout tell a width this bar imposed from one the
        // view chose.
        titleView->setProperty("lanqi_wantedWidth", s.width());
        titleView->setProperty("lanqi_fittedWidth", width);
        titleView->show();
        m_shown.append(titleView);
    } else {
        const QFontMetrics metrics(m_titleLabel->font());
        // The plain title label spans the full bar height and is elided to the room fit gives it.
        const auto [x, width] = fit(metrics.horizontalAdvance(m_item->title()) + 2);
        m_titleLabel->setText(metrics.elidedText(m_item->title(), Qt::ElideRight, width));
        m_titleLabel->setGeometry(x, 0, width, Height);
        m_titleLabel->show();
    }
}

void NavigationBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // A background image is stretched over the whole bar and replaces the gradient.
    if (!m_background.isNull()) {
        p.drawPixmap(rect(), m_background);
        return;
    }
    // The shop's pink: lighter at the top, with a thin highlight and a darker bottom edge.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_tint.lighter(118));
    g.setColorAt(1, m_tint.darker(106));
    p.fillRect(rect(), g);
    // One-pixel translucent white line along the top edge.
    p.fillRect(0, 0, width(), 1, QColor(255, 255, 255, 70));
    p.fillRect(0, height() - 1, width(), 1, m_tint.darker(135));
}

void NavigationBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The edges and the title room depend on the width, so every resize lays the item out again.
    layoutItem();
}

// ---- NavigationController ----

NavigationController::NavigationController(ViewController *root, QWidget *parent)
    : ViewController(parent) {
    // The bar is created after the content area as its sibling, so it is drawn above the screens.
    m_area = new QWidget(this);
    m_area->setObjectName("navigationContent");
    m_bar = new NavigationBar(this);
    m_bar->setGeometry(0, 0, width(), NavigationBar::Height);
    connect(m_bar, &NavigationBar::backPressed, this, [this] { popViewController(true); });
    if (root)
        setViewControllers({root}, false);
}

NavigationController::~NavigationController() {
    // Runs any pending completion while the members are still valid, so screens that left the
    // stack get their queued deletion.
    finishRunning();
}

// Screens deleted while on the stack are null through QPointer and are skipped, here and in
// topViewController.
QList<ViewController *> NavigationController::viewControllers() const {
    QList<ViewController *> out;
    for (const auto &c : m_stack)
        if (c)
            out.append(c);
    return out;
}

ViewController *NavigationController::topViewController() const {
    for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
        if (m_stack[i])
            return m_stack[i];
    return nullptr;
}

// The controller's own modal screen wins over the top screen's modal.
ViewController *NavigationController::visibleViewController() const {
    if (modalViewController())
        return modalViewController();
    ViewController *top = topViewController();
    return top && top->modalViewController() ? top->modalViewController() : top;
}

QRect NavigationController::contentFrame() const {
    // For a 320x480 controller with the bar shown, the frame is (0, 44, 320, 436).
    return m_barHidden ? QRect(0, 0, width(), height())
                       : QRect(0, NavigationBar::Height, width(), height() - NavigationBar::Height);
}

QList<ViewController *> NavigationController::childrenForAppearance() const {
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

bool NavigationController::onScreen() const {
    // Appearing counts as on screen, so a transition started during appearance still forwards
    // appearance callbacks.
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

void NavigationController::finishRunning() {
    // Jump any running slide to its end so that its completion runs now.
    for (QObject *child : m_area->children())
        for (auto *animation : child->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
            animation->setCurrentTime(animation->totalDuration());
    if (m_pendingFinish) {
        // The completion is moved out and cleared before it is called, so a nested finishRunning
        // or done cannot run it twice.
        auto finish = std::move(m_pendingFinish);
        m_pendingFinish = nullptr;
        finish();
    }
}

void NavigationController::discard(ViewController *controller) {
    if (!controller)
        return;
    // It leaves the stack and the screen at once; deletion waits one event-loop turn.
    releaseChild(controller);
    controller->hide();
    QMetaObject::invokeMethod(controller, [controller] {
        // A screen adopted by another container or presented again in the meantime has a parent or
        // presenter, and survives. The queued call is dropped if the controller is deleted first,
        // because it is the call's context object.
        if (!controller->parentViewController() && !controller->presentingViewController())
            delete controller;
    }, Qt::QueuedConnection);
}

void NavigationController::updateBar() {
    ViewController *top = topViewController();
    const auto list = viewControllers();
    // The second-to-last live screen supplies the back button's title.
    ViewController *below = list.size() > 1 ? list[list.size() - 2] : nullptr;
    m_bar->setGeometry(0, 0, width(), NavigationBar::Height);
    m_bar->showItem(top ? top->navigationItem() : nullptr, below ? below->navigationItem() : nullptr);
    m_bar->setVisible(!m_barHidden);
    // Keeps the bar above a screen that was just raised.
    m_bar->raise();
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated,
                                      bool forward, QList<ViewController *> removed) {
    // Appearance transitions begin only when this controller is on screen. The completion checks
    // the same flag, so begin and end calls stay paired.
    const bool visible = onScreen();
    if (m_delegate && to)
        m_delegate->willShowViewController(this, to, animated);
    if (to)
        to->loadViewIfNeeded();
    if (visible) {
        if (from && from != to)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    const QRect frame = contentFrame();
    const bool moving = animated && Animations::enabled() && from && to && from != to;
    if (to) {
        // On a 320-wide frame a push starts the new screen at x=320, and a pop starts the revealed
        // screen at x=-106 (a third of the width).
        to->setGeometry(moving ? frame.translated(forward ? frame.width() : -frame.width() / 3, 0) : frame);
        to->show();
        if (forward || !from)
            to->raise();
        else
            to->stackUnder(from);
    }
    updateBar();

    // The completion may run after an animation, so it holds weak pointers to screens that may be
    // deleted by then.
    QPointer<ViewController> fromGuard = from;
    QPointer<ViewController> toGuard = to;
    QList<QPointer<ViewController>> removedGuard;
    for (ViewController *c : removed)
        removedGuard.append(c);
    // While the screens slide, neither takes a touch: a second tap on the target that started
    // a push would open its screen twice.
    if (moving) {
        from->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        to->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    m_pendingFinish = [this, fromGuard, toGuard, removedGuard, visible, animated, frame, moving] {
        if (moving) {
            if (fromGuard) fromGuard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            if (toGuard) toGuard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
        if (fromGuard && fromGuard != toGuard) {
            fromGuard->hide();
            // The hidden screen's geometry is reset from its slid-off position, so it sits at the
            // frame when it is shown again.
            fromGuard->setGeometry(frame);
            if (visible)
                fromGuard->endAppearanceTransition();
        }
        if (toGuard && visible)
            toGuard->endAppearanceTransition();
        // A removed screen that the new stack contains again, such as one re-listed by
        // setViewControllers, is not deleted.
        for (const auto &c : removedGuard)
            if (c && !m_stack.contains(c))
                discard(c);
        if (m_delegate && toGuard)
            m_delegate->didShowViewController(this, toGuard, animated);
    };
    auto done = [this] {
        if (m_pendingFinish) {
            auto finish = std::move(m_pendingFinish);
            m_pendingFinish = nullptr;
            finish();
        }
    };
    // Without a slide the completion runs before transition returns.
    if (!moving) {
        done();
        return;
    }
    // Only the incoming screen's animation carries the completion. The outgoing one moves at the
    // same speed and ends together with it.
    ContainerAnimation::moveTo(from, frame.translated(forward ? -frame.width() / 3 : frame.width(), 0),
                               PushSeconds);
    ContainerAnimation::moveTo(to, frame, PushSeconds, done);
}

void NavigationController::pushViewController(ViewController *controller, bool animated) {
    // Rejects null, a screen already stacked, one that is a child of another controller, and one
    // that is presented.
    if (!controller || m_stack.contains(controller) ||
        (controller->parentViewController() && controller->parentViewController() != this) ||
        controller->presentingViewController())
        return;
    // Any running slide is settled first, so the top screen read next is the one really shown.
    finishRunning();
    ViewController *from = topViewController();
    controller->setParent(m_area);
    adoptChild(controller);
    m_stack.append(controller);
    transition(from, controller, animated, true, {});
}

void NavigationController::pushViewControllerLater(ViewController *controller, bool animated) {
    if (!controller)
        return;
    // Held by the stack's area until the push runs.
    if (!controller->parentWidget()) {
        // A screen with no parent widget is parked hidden in the area, so the stack owns it while
        // it waits.
        controller->setParent(m_area);
        controller->hide();
    }
    QPointer<ViewController> guard = controller;
    // The guard drops the push if the screen is deleted before it runs.
    performOnMainThread(this, [this, guard, animated] {
        if (guard)
            pushViewController(guard, animated);
    });
}

ViewController *NavigationController::popViewController(bool animated) {
    finishRunning();
    const auto list = viewControllers();
    // The root screen alone is never popped.
    if (list.size() < 2)
        return nullptr;
    ViewController *popped = list.last();
    // The popped screen is removed before the transition and passed as removed, so the completion
    // queues its deletion. The returned pointer is only valid until then, unless the screen is
    // adopted elsewhere.
    m_stack.removeAll(popped);
    releaseChild(popped);
    transition(popped, list[list.size() - 2], animated, false, {popped});
    return popped;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller,
                                                                   bool animated) {
    finishRunning();
    const auto list = viewControllers();
    const qsizetype index = list.indexOf(controller);
    // A screen that is not on the stack, or that is already the top, pops nothing.
    if (index < 0 || index == list.size() - 1)
        return {};
    // With stack A, B, C, D and controller B, popped is [C, D]. The slide goes from D straight to
    // B, and C is never shown.
    QList<ViewController *> popped = list.mid(index + 1);
    for (ViewController *c : popped) {
        m_stack.removeAll(c);
        releaseChild(c);
    }
    transition(popped.last(), controller, animated, false, popped);
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated) {
    const auto list = viewControllers();
    if (list.isEmpty())
        return {};
    return popToViewController(list.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers,
                                              bool animated) {
    finishRunning();
    ViewController *from = topViewController();
    QList<ViewController *> removed;
    for (ViewController *c : viewControllers())
        if (!controllers.contains(c)) {
            removed.append(c);
            releaseChild(c);
        }
    // The new list is taken as given, skipping nulls and duplicates. Each entry is hidden until
    // the transition shows the top.
    m_stack.clear();
    for (ViewController *c : controllers) {
        if (!c || m_stack.contains(c))
            continue;
        c->setParent(m_area);
        adoptChild(c);
        c->hide();
        m_stack.append(c);
    }
    ViewController *to = topViewController();
    // With the top unchanged there is no transition. The removed screens are just discarded, and
    // the bar updates for the new screen below.
    if (from && from == to) {
        to->show();
        updateBar();
        for (ViewController *c : removed)
            discard(c);
        return;
    }
    if (from && !m_stack.contains(from))
        from->show();  // still on screen until the transition hides it
    // Replacement always slides forward, as a push does.
    transition(from, to, animated, true, removed);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // A slide still running ends first: it would carry the top screen to the old frame.
    finishRunning();
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
    // Only the top screen is re-framed; the others get the frame when a transition shows them.
    if (ViewController *top = topViewController())
        top->setGeometry(contentFrame());
}

void NavigationController::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    // The content area covers the whole controller. Screen frames inside it leave room for the bar
    // through contentFrame.
    m_area->setGeometry(rect());
    m_bar->setGeometry(0, 0, width(), NavigationBar::Height);
    const QRect frame = contentFrame();
    // A slide still running (a tab bar hidden just after a push) goes on to frames of the new
    // size; left alone, it would end its screens at the old one.
    bool sliding = false;
    for (QObject *child : m_area->children())
        for (auto *animation : child->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running && animation->propertyName() == "geometry") {
                const QRect end = animation->endValue().toRect();
                // The end keeps its x, which is the slide's destination, and takes the new top,
                // width and height.
                animation->setEndValue(QRect(end.x(), frame.y(), frame.width(), frame.height()));
                sliding = true;
            }
    if (ViewController *top = topViewController(); top && !sliding)
        top->setGeometry(frame);
}
