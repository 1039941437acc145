#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/ViewExtensions.h"

class NavigationController;
class TabBarController;
class SidePanelController;
class ViewController;

// What a screen shows in the navigation bar while it is on top of a navigation stack.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    // Views handed over are kept (hidden) under owner while no bar shows them.
    explicit NavigationItem(QWidget *owner) : m_owner(owner) {}
    QWidget *owner() const { return m_owner; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Views handed over here belong to the bar while they are shown, to the item otherwise.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);
    QWidget *leftBarView() const { return m_leftView; }
    void setLeftBarView(QWidget *view);
    QWidget *rightBarView() const { return m_rightView; }
    void setRightBarView(QWidget *view);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    // The text of the back button that the next screen shows; the title when empty.
    QString backTitle() const { return m_backTitle; }
    void setBackTitle(const QString &title);

signals:
    void changed();

private:
    void adopt(QPointer<QWidget> &slot, QWidget *view);

    QWidget *m_owner;
    QString m_title;
    QString m_backTitle;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    bool m_hidesBackButton = false;
};

// A screen: a widget with the phone's view life cycle. The view is the widget itself; it is
// "loaded" (loadView, viewDidLoad) the first time view() is asked for or the screen is shown.
// Children are placed with absolute frames in points.
//
// Appearance is counted as on the phone: each time the screen comes on screen it gets one
// viewWillAppear and one viewDidAppear, and each time it leaves one viewWillDisappear and one
// viewDidDisappear; a repeated request in the same state is ignored. Containers (navigation,
// tab bar, side panel) forward appearance to the children they show, so when a modal screen
// closes, the selected tab's top screen appears again.
class ViewController : public QWidget {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    QWidget *view();  // loads the view when needed; answers this
    bool isViewLoaded() const { return m_loaded; }
    void loadViewIfNeeded();
    // Drops the view's children and calls viewDidUnload; the next view() loads again. Only
    // done while the screen is not on screen.
    void unloadView();
    // A memory warning: by default unloads the view of a screen that is not on screen.
    virtual void didReceiveMemoryWarning();

    NavigationItem *navigationItem() { return &m_navigationItem; }
    QString title() const { return m_navigationItem.title(); }
    void setTitle(const QString &title) { m_navigationItem.setTitle(title); }
    int tag() const { return View::tag(this); }
    void setTag(int tag) { View::setTag(this, tag); }
    // The name of the layout a Part builds this screen from; kept as a label only.
    QString nibName() const { return m_nibName; }
    void setNibName(const QString &name) { m_nibName = name; }

    ViewController *parentViewController() const { return m_parentController; }
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    SidePanelController *sidePanelController() const;

    // Modal presentation. The screen is shown over the whole content of the window (the
    // presenting hierarchy's root), framed (0, 0, 320, H - 20) below the status strip.
    void presentModal(ViewController *controller, bool animated = true,
                      std::function<void()> completion = {});
    // Dismisses the modal screen this screen presents, or the presentation it is in.
    void dismissModal(bool animated = true, std::function<void()> completion = {});
    ViewController *modalViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }

    Appearance appearance() const { return m_appearance; }
    bool isOnScreen() const { return m_appearance == Appearance::Appeared; }
    // Drives appearance the way the containers do; tests and custom containers use these
    // rather than calling the virtual hooks themselves.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Swipe back: a press that is released more than 160 points to the right of where it
    // began, anywhere on this screen, calls swipedBack().
    void setSwipeBackEnabled(bool enabled);
    bool isSwipeBackEnabled() const { return m_swipeBack; }

    // Shows the direct children added while the screen was already on screen and not hidden
    // on purpose (done after viewDidLoad and viewWillAppear; call it after adding views later).
    void showAddedSubviews();

    // The screen's own children that a container shows (appearance goes to them).
    virtual QList<ViewController *> childrenForAppearance() const { return {}; }

signals:
    void appearanceChanged(ViewController::Appearance appearance);

protected:
    virtual void loadView() {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewDidUnload() {}
    // Default: pops the navigation stack, animated.
    virtual void swipedBack();

    // Containers adopt and release their children through these.
    void adoptChild(ViewController *child);
    void releaseChild(ViewController *child);

    void showEvent(QShowEvent *event) override;

private:
    friend class SwipeBackFilter;
    friend class NavigationController;
    friend class TabBarController;
    friend class SidePanelController;

    ViewController *rootController();
    QWidget *modalHost(ViewController *presenter) const;

    NavigationItem m_navigationItem{this};
    QPointer<ViewController> m_parentController;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    bool m_presenterHidByModal = false;
    bool m_appearedBeforeModal = false;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_swipeBack = false;
    QString m_nibName;
};

// The phone's window: 320 x H points with the 20-point status strip on top and the root
// controller below it. Overlays (alerts, sheets, pickers, toasts) are placed in the key window,
// in window coordinates (the status strip included).
class Window : public QWidget {
    Q_OBJECT
public:
    // The size comes from DeviceInfo::current().screenSize.
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    static constexpr int StatusBarHeight = 20;

    void setRootViewController(ViewController *controller);
    ViewController *rootViewController() const { return m_root; }
    // The area below the status strip that holds the root controller and modal screens.
    QWidget *contentView() const { return m_content; }

    void makeKeyAndVisible();
    void makeKey();
    bool isKeyWindow() const { return keyWindow() == this; }
    // The key window: the last one made key that still exists, else the last one created.
    static Window *keyWindow();
    static QList<Window *> windows();

    // Where overlays go: the key window when there is one.
    static QWidget *overlayHost();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QPointer<ViewController> m_root;
    QWidget *m_networkActivity = nullptr;  // the status strip's spinner while transfers run
};

// The containers' own moves: over `seconds` when animations are on, at once otherwise; `done`
// runs after the move (at once when off), unless the view has gone.
namespace ContainerAnimation {
void moveTo(QWidget *view, const QRect &frame, double seconds, std::function<void()> done = {});
// Jumps the view's running moves to their end, so that their `done` runs now.
void finish(QWidget *view);
}

// Named layouts. The Parts load screens and cells from layout resources by name and take the
// top-level objects by index ("LanQiPayCenterCell" object 2); here each layout is built in code
// by a registered factory that makes those objects in the same order and fills the owner's
// outlets (the owner is what the resource calls its "file's owner").
namespace LayoutResource {
using Factory = std::function<QList<QWidget *>(QObject *owner)>;

bool registerLayout(const QString &name, Factory factory);
bool contains(const QString &name);
// All top-level objects of the layout, in order (none for an unknown name); the caller owns them.
QList<QWidget *> load(const QString &name, QObject *owner = nullptr);
// Object index of the layout (the others are dropped), or none.
QWidget *loadObject(const QString &name, int index, QObject *owner = nullptr);
}  // namespace LayoutResource

// LANQI_LAYOUT_RESOURCE("LanQiShopCarCell", [](QObject *owner) { return QList<QWidget *>{...}; });
// Put it in the source of the class that uses the layout, so that it is linked with it.
#define LANQI_LAYOUT_CONCAT2(a, b) a##b
#define LANQI_LAYOUT_CONCAT(a, b) LANQI_LAYOUT_CONCAT2(a, b)
#define LANQI_LAYOUT_RESOURCE(name, ...)                                                  \
    static const bool LANQI_LAYOUT_CONCAT(layoutResource_, __COUNTER__) [[maybe_unused]] = \
        LayoutResource::registerLayout(name, __VA_ARGS__)
