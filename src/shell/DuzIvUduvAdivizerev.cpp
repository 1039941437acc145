/*
 * Runs the main tab bar controller. It keeps a badge view on the tab bar in step with the
 * application icon badge. On each tab tap it decides whether to pop that tab's stack to its root,
 * refreshes the visible screen and logs a usage event. For the first three tabs it installs or
 * enables the side panel's right-hand search screen. Tab stacks are reached by index through
 * navigationControllerAt, and the side panel controller through the shared application object.
 * While the right panel opens, a plain widget is laid over this controller, and it is removed when
 * the panel closes.
 */
#include "shell/DuzIvUduvAdivizerev.h"


#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "shell/BaseViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/Labels.h"

void DuzIvUduvAdivizerev::viewDidLoad() {
    // The base setup runs first, ahead of the badge, which is parented to tabBar().
    KestrelTabBarController::viewDidLoad();
    // m_badge is a QPointer, so it reads null both before the badge is first made and after the
    // widget is destroyed elsewhere; either case builds a new one.
    if (!m_badge) {
        m_badge = new BadgeView(QRectF(225, 1, 100, 30), tabBar());
        // A count of 0 hides the badge (it is below 1) and also resets the application icon badge
        // to 0.
        setBadgeNumber(0);
        // Raised so the badge draws above the tab bar's other children.
        m_badge->raise();
    }
    // This object also implements KestrelTabBarControllerDelegate and registers itself as that
    // delegate.
    setDelegate(this);
}

void DuzIvUduvAdivizerev::setBadgeNumber(int number) {
    // The badge is made lazily here as well, so a count set before viewDidLoad, or after the badge
    // was destroyed, still has a view to show it.
    if (!m_badge) {
        m_badge = new BadgeView(QRectF(225, 1, 100, 30), tabBar());
        m_badge->raise();
    }
    m_badge->setBadgeValue(number);
    // For example, 3 with the bar shown makes the badge visible; 0 or a negative count hides it; 5
    // with the bar hidden stays hidden until hidesTabBar(false, ...) shows it.
    m_badge->setVisible(number >= 1 && !tabBarHidden());
    m_badge->update();
    // The icon gets the raw number, including 0 and negative values.
    VedUrEroVuzoziva::setApplicationIconBadgeNumber(number);
}

void DuzIvUduvAdivizerev::hidesTabBar(bool hide, bool animated) {
    // Showing needs badgeValue() above 0, which is the same rule setBadgeNumber applies, so
    // un-hiding the bar never reveals an empty badge.
    if (m_badge) {
        if (hide)
            m_badge->hide();
        else if (m_badge->badgeValue() > 0)
            m_badge->show();
    }
    KestrelTabBarController::hidesTabBar(hide, animated);
    // Transparency is switched off every time the bar comes back.
    if (!hide)
        setTabBarTransparent(false);
    refreshCurrentViewController();
}

NavigationController *DuzIvUduvAdivizerev::navigationControllerAt(int index) const {
    // value(index, nullptr) gives null for an out-of-range index, and qobject_cast gives null when
    // that tab is not a NavigationController, so callers only need one null check.
    return qobject_cast<NavigationController *>(viewControllers().value(index, nullptr));
}

SidePanelController *DuzIvUduvAdivizerev::deck() const {
    auto *app = VedUrEroVuzoziva::shared();
    // Null when there is no shared application object; every caller checks it.
    return app ? app->deckController() : nullptr;
}

void DuzIvUduvAdivizerev::tabBarDidSelectIndex(int index) {
    // Tabs 3 and 4 always pop to root on a tap. Tabs 0 to 2 pop only when tapped while already
    // selected: tapping 1 while on 1 pops, but tapping 1 from 0 keeps tab 1's stack. The check
    // runs before the base handles the tap.
    if (index == 3 || index == 4 || (index >= 0 && index <= 2 && index == selectedIndex()))
        viewControllerBackRoot(index);
    KestrelTabBarController::tabBarDidSelectIndex(index);
    // Refreshes the tapped tab's visible screen, but only when that screen is a
    // BaseViewController.
    callViewControllerFresh(index);
}

void DuzIvUduvAdivizerev::onSelectedTabBar(int index) {
    // Every selection first disables the side panel and its panning; for tabs 0 to 2 the
    // changeTo...RightDectView calls below can enable it again.
    if (SidePanelController *container = deck()) {
        container->setEnabled(false);
        container->setPanningMode(SidePanelController::NoPanning);
    }
    auto &analytics = Analytics::current();
    // One usage event per tab; tabs 3 and 4 get no side panel, and any other index logs nothing.
    switch (index) {
    case 0:
        analytics.event("deal_tab_click");
        changeToDealRightDectView();
        break;
    case 1:
        analytics.event("mall_tab_click");
        changeToMallRightDectView();
        break;
    case 2:
        analytics.event("pop_tab_click");
        changeToPopRightDectView();
        break;
    case 3:
        analytics.event("shoppingcart_tab_click");
        break;
    case 4:
        analytics.event("myLanqi_tab_click");
        break;
    default:
        break;
    }
    auto &defaults = UserDefaults::standard();
    // changeCity1 and changeCity2 are one-shot flags for tabs 0 and 1: when set, the tab pops to
    // root without animation, the flag is cleared and the defaults are written out, so the next
    // tap does not pop again.
    if (defaults.boolean("changeCity1") && index == 0) {
        viewControllerBackRoot(0, false);
        defaults.setValue("changeCity1", false);
        defaults.synchronize();
    }
    if (defaults.boolean("changeCity2") && index == 1) {
        viewControllerBackRoot(1, false);
        defaults.setValue("changeCity2", false);
        defaults.synchronize();
    }
    // On tab 0, a LanQiLotteryPayCenterViewController left on top while the user is logged out is
    // popped away, with animation.
    if (index == 0) {
        NavigationController *nav = navigationControllerAt(0);
        if (nav && ScreenRegistry::classNameOf(nav->topViewController()) ==
                       QLatin1String("LanQiLotteryPayCenterViewController") &&
            !YKUserInfoUtility::isUserLogin())
            nav->popToRootViewController(true);
    }
}

// Does nothing unless the tab's stack exists, its bottom screen has class rootClass and the side
// panel controller exists. The right controller is replaced only when its class differs from
// panelClass, so repeated taps keep the existing panel.
void DuzIvUduvAdivizerev::changeToRightPanel(int index, const QString &rootClass,
                                             const QString &panelClass) {
    NavigationController *nav = navigationControllerAt(index);
    if (!nav || nav->viewControllers().isEmpty())
        return;
    ViewController *root = nav->viewControllers().first();
    if (ScreenRegistry::classNameOf(root) != rootClass)
        return;
    SidePanelController *container = deck();
    if (!container)
        return;
    if (ScreenRegistry::classNameOf(container->rightController()) != panelClass) {
        ViewController *panel = ScreenRegistry::make(panelClass);
        // A search panel gets the tab's root screen as its parent controller.
        if (auto *search = dynamic_cast<SearchPanelScreen *>(panel))
            search->setParentController(root);
        container->setRightController(panel);
        container->setEnabled(true);
        container->setPanningMode(SidePanelController::FullViewPanning);
        container->setRightLedge(40);
    }
    // The final state depends on stack depth: a stack of one enables full-view panning, while a
    // stack of three leaves the panel disabled with no panning.
    const bool atRoot = nav->viewControllers().size() == 1;
    container->setEnabled(atRoot);
    container->setPanningMode(atRoot ? SidePanelController::FullViewPanning
                                     : SidePanelController::NoPanning);
}

// Each of the three wrappers pairs a tab index with the class required at the bottom of its stack
// and the search panel class to install.
void DuzIvUduvAdivizerev::changeToDealRightDectView() {
    changeToRightPanel(0, "LanQiLimitBuyViewController", "DealsSearchViewController");
}

void DuzIvUduvAdivizerev::changeToMallRightDectView() {
    changeToRightPanel(1, "LanQi_MarketPlaceViewController", "MallSearchViewController");
}

void DuzIvUduvAdivizerev::changeToPopRightDectView() {
    changeToRightPanel(2, "LQPopDiscountViewController", "PopDiscountSearchViewController");
}

// animated defaults to true; an index with no navigation controller does nothing.
void DuzIvUduvAdivizerev::viewControllerBackRoot(int index, bool animated) {
    if (NavigationController *nav = navigationControllerAt(index))
        nav->popToRootViewController(animated);
}

// Reloads tab 0's root table without a new request, only when that root implements
// TableReloadScreen.
void DuzIvUduvAdivizerev::LimitTableLoad() {
    NavigationController *nav = navigationControllerAt(0);
    if (!nav || nav->viewControllers().isEmpty())
        return;
    if (auto *home = dynamic_cast<TableReloadScreen *>(nav->viewControllers().first()))
        home->reloadTableWithoutRequest();
}

void DuzIvUduvAdivizerev::callViewControllerFresh(int index) {
    NavigationController *nav = navigationControllerAt(index);
    if (!nav)
        return;
    if (auto *screen = qobject_cast<BaseViewController *>(nav->visibleViewController()))
        screen->refreshVCWhenTabBarClick();
}

void DuzIvUduvAdivizerev::sidePanelWillOpenRight(SidePanelController *) {
    // A second will-open while a shield already exists adds nothing.
    if (m_shield)
        return;
    // A child of this controller with a fixed geometry, raised over its siblings so it sits above
    // the content while the panel is open.
    m_shield = new QWidget(this);
    m_shield->setGeometry(0, 44, 320, 600);
    m_shield->raise();
    m_shield->show();
}

void DuzIvUduvAdivizerev::sidePanelDidCloseRight(SidePanelController *) {
    // deleteLater defers the deletion to the event loop. The pointer is cleared at once, so the
    // next open builds a fresh shield.
    if (m_shield)
        m_shield->deleteLater();
    m_shield = nullptr;
}
