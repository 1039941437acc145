/*
 * The application delegate's launch runs in a fixed order, and each stage is logged by name in
 * m_steps. The defaults are prepared first, then the process-wide services start, then control
 * passes to the second half. There, a stored "firststart" key leads to the front cover and then
 * the main loop. Without it, the main loop shows the welcome pages, their fade-out, the province
 * choice and finally the side-panel deck around the tab bar. Deep links and pushes that arrive
 * before the tab bar exists are queued in m_handedEarly, and showMainScreens replays them. The
 * function-local statics hold the one shared delegate and the badge number.
 */
#include "shell/VedUrEroVuzoziva.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QVersionNumber>
#include <utility>

#include "api/LQURLCache.h"
#include "foundation/ShellHooks.h"
#include "foundation/YKUserDataInfo.h"
#include "partners/PartnerKeys.h"
#include "partners/SinaWeibo.h"
#include "partners/WeChat.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/StoreTemporaries.h"
#include "platform/UserDefaults.h"
#include "shell/DataWorld.h"
#include "shell/DeepLinks.h"
#include "shell/PartnerReturns.h"
#include "shell/Lifecycle.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "shell/RegionDatabase.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/LQGlobal.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "shell/views/ShellArt.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/SidePanelController.h"
#include "ui/ViewAnimation.h"

namespace {

// A QPointer reads null once the delegate's QObject is gone, so shared() answers null rather than
// a stale pointer.
QPointer<VedUrEroVuzoziva> &current() {
    static QPointer<VedUrEroVuzoziva> delegate;
    return delegate;
}

// The badge lives outside any delegate, so it is stored even when no delegate or window exists
// yet.
int &iconBadge() {
    static int number = 0;
    return number;
}

const QString kChannel = QStringLiteral("AppstoreI1");

// Tab roots and their bar items, in tab order.
struct TabItem {
    const char *rootClass;
    const char *title;
    const char *normal;
    const char *selected;
};
// A row's position is its tab index. createTabBar gives five x positions for these five rows, and
// the search panel is attached to the first row's navigation controller.
const TabItem kTabs[] = {
    {"LanQiLimitBuyViewController", "今日团购", "TabToday.png", "TabTodaySelected.png"},
    {"LanQi_MarketPlaceViewController", "美妆商城", "TabShop.png", "TabShopSelected.png"},
    {"LQPopDiscountViewController", "名品特卖", "TabBrand.png", "TabBrandSelected.png"},
    {"LanQiShopCarViewController", "购物车", "TabCart.png", "TabCartSelected.png"},
    {"MoreViewController", "我的蓝琪", "TabUser.png", "TabUserSelected.png"},
};

}  // namespace

// The delegate registers as shared before the routers exist. The router reads the tab bar through
// a getter, so it sees null until createTabBar runs.
VedUrEroVuzoziva::VedUrEroVuzoziva(Window *window, QObject *parent)
    : QObject(parent), m_window(window), m_bundleVersion(QCoreApplication::applicationVersion()) {
    current() = this;
    m_links = new DeepLinkRouter(this, [this] { return m_tabBar.data(); });
    // Opens that come from the router go back through handleOpenURL, so they queue like external
    // ones until the tab bar exists.
    m_links->openURL = [this](const QString &url, const QString &source) { handleOpenURL(url, source); };
    m_returns = new PartnerReturnRouter(this);
    m_lifecycle = new AppLifecycle(this);
    m_lifecycle->watchApplicationState();
    // This is set after m_lifecycle is made, because the lambda dereferences it when an error
    // arrives.
    m_links->requestError = [this](const Error &error) { m_lifecycle->onRequestError(error); };
}

// Only the registered delegate unregisters, so destroying an older delegate leaves a newer one
// shared.
VedUrEroVuzoziva::~VedUrEroVuzoziva() {
    if (current() == this)
        current() = nullptr;
}

VedUrEroVuzoziva *VedUrEroVuzoziva::shared() { return current(); }

LanQiFrontCoverViewController *VedUrEroVuzoziva::frontCoverVC() const { return m_frontCoverVC; }
LQWelcomePageViewController *VedUrEroVuzoziva::welcomePage() const { return m_welcomePage; }
LanQiPositionViewController *VedUrEroVuzoziva::m_position() const { return m_positionVC; }

// This is empty until something assigns it, and the launch checks it before calling, so an unset
// hook only skips the call.
std::function<void()> &VedUrEroVuzoziva::regShareHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<QObject *(QObject *)> &VedUrEroVuzoziva::addressStoreFactory() {
    static std::function<QObject *(QObject *)> factory;
    return factory;
}

bool VedUrEroVuzoziva::isUsableApiBase(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain HTTP only to this machine (the sandbox).
    const QString host = url.host();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
            host == QLatin1String("::1"));
}

QString VedUrEroVuzoziva::apiBaseURL() {
    const QString fallback = QString::fromLatin1(DefaultApiBase);
    QString value = Settings::current().value(Settings::ApiBase, fallback);
    if (!isUsableApiBase(value))
        return fallback;
    if (!value.endsWith('/'))
        value += '/';
    return value;
}

// Normalizing drops trailing zeros, so "1.0" equals "1". For "1.10" against "1.9", the components
// [1,10] and [1,9] are neither lower nor equal, so the answer is 1.
int VedUrEroVuzoziva::compareVersions(const QString &a, const QString &b) {
    return QVersionNumber::compare(QVersionNumber::fromString(a).normalized(),
                                   QVersionNumber::fromString(b).normalized()) < 0
               ? -1
               : (QVersionNumber::fromString(a).normalized() ==
                          QVersionNumber::fromString(b).normalized()
                      ? 0
                      : 1);
}

// The regex keeps at most one dot. "6.1.2" yields 6.1, which is above 4.9. "4.9" itself yields
// false, and so does a version that does not start with a digit.
bool VedUrEroVuzoziva::systemVersionAbove49() {
    const QString version = DeviceInfo::current().systemVersion;
    // Read as a number, like the phone's floatValue of "6.1.2".
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)"));
    const auto match = leading.match(version);
    return match.hasMatch() && match.captured(1).toDouble() > 4.9;
}

int VedUrEroVuzoziva::screenHeight() { return DeviceInfo::current().screenSize.height(); }

void VedUrEroVuzoziva::setNavigationShadow(NavigationController *controller) {
    if (controller)
        UINavigationBar_Additionals::setDefaultBackground(controller->navigationBar());
}

// For example, 3 gives "lanqi (3)", while 0 or a negative number gives the bare title.
void VedUrEroVuzoziva::setApplicationIconBadgeNumber(int number) {
    iconBadge() = number;
    auto *app = shared();
    if (!app || !app->m_window)
        return;
    // A desktop has no icon badge: the window's title carries it.
    app->m_window->setWindowTitle(number > 0 ? QStringLiteral("lanqi (%1)").arg(number)
                                             : QStringLiteral("lanqi"));
}

int VedUrEroVuzoziva::applicationIconBadgeNumber() { return iconBadge(); }

// Each hook looks up shared() when it is called. Before the tab bar exists, they answer 49 for the
// bar height and 0 for the view height.
void VedUrEroVuzoziva::installShellHooks() {
    ShellHooks::tabBarHeight = [] {
        auto *app = shared();
        return app && app->m_tabBar ? double(app->m_tabBar->tabBarHeight()) : 49.0;
    };
    ShellHooks::viewShowHeight = [] {
        auto *app = shared();
        return app && app->m_tabBar ? double(app->m_tabBar->getViewShowHeight()) : 0.0;
    };
    ShellHooks::showAlert = [](const QString &title, const QString &message,
                               const QStringList &buttons, std::function<void(int)> onButton) {
        // The first button comes from value(0), which gives an empty string for an empty list, and
        // the remaining buttons are the others. The alert is the connection's context, so the
        // callback goes away with it.
        auto *alert = new AlertView(title, message, nullptr, buttons.value(0),
                                    buttons.mid(1));
        if (onButton)
            QObject::connect(alert, &AlertView::clicked, alert, onButton);
        alert->show();
    };
}

bool VedUrEroVuzoziva::applicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions) {
    // Clearing the list makes a repeated launch record only its own steps.
    m_steps.clear();
    installShellHooks();
    // Temporaries of stores whose writing a kill cut short.
    StoreTemporaries::removeStale();
    // 1. The network status holder.
    LQGlobal::sharedGlobal();
    step("LQGlobal");
    // 2. The response cache, installed for the whole process.
    {
        // The policy is set before the cache is moved into the shared slot, because after the move
        // the local pointer no longer holds it.
        auto cache = LQURLCache::initWithCurrentDevice();
        cache->setIgnoreMemoryOnlyStoragePolicy(true);
        LQURLCache::setSharedURLCache(std::move(cache));
    }
    step("LQURLCache");
    // 3. The region database.
    StatusUtility::buildDBDataFile();
    step("buildDBDataFile");
    // 4 to 9. The user defaults and the user record.
    prepareUserDefaults();
    // 10. The share facade's Sina Weibo client.
    if (regShareHook())
        regShareHook()();
    step("regShare");
    // 11. The launch cover's folder.
    AppPaths::ensureDir(AppPaths::caches() + "/imgcache/fontcover");
    step("fontcover");
    // 12. Foreground and background times.
    auto &defaults = UserDefaults::standard();
    // Both times restart from zero at every launch.
    defaults.setValue("enterForeground", 0);
    defaults.setValue("enterBackground", 0);
    defaults.synchronize();
    step("enterForeground");
    // 13.
    m_mainLoopStarted = false;
    m_launchOptions = launchOptions;
    // 14. Usage reports with the distribution channel.
    Analytics::current().start(Settings::current().value("umengAppKey"), kChannel);
    step("analytics");
    // 15. The crash report's handler.
    NdUncaughtExceptionHandler::setDefaultHandler();
    // 16. WeChat.
    WeChatApi::registerApp(PartnerKeys::weChatAppId());
    step("wechat");
    // 17.
    myapplicationDidFinishLaunchingWithOptions(launchOptions);
    // 18. A launch caused by a push keeps its payload for the replay.
    pushStartDidReceiveRemoteNotification(
        launchOptions.value("UIApplicationLaunchOptionsRemoteNotificationKey").toMap());
    return true;
}

// Trace for version "1.2". On the first run, "everLaunched" is absent, so "is_first_open" is set.
// "kVersion" reads as "0" and differs from "1.2", so "kVersion" becomes "1.2", "everLaunched" is
// reset and "firststart" is removed. Then "firstLaunch" becomes true. A second run of "1.2"
// compares equal, so "firstLaunch" is false. An upgrade to "1.10" compares as 1 and repeats the
// reset, which brings back the first-launch defaults and, without "firststart", the welcome flow.
void VedUrEroVuzoziva::prepareUserDefaults() {
    auto &defaults = UserDefaults::standard();
    defaults.setValue("changeDevelopmentEnvironment", apiBaseURL());
    defaults.synchronize();
    step("changeDevelopmentEnvironment");

    defaults.setValue("show_bottomAd", true);
    defaults.synchronize();
    defaults.setValue("kCancelCart", false);
    step("show_bottomAd");

    if (!defaults.contains("everLaunched")) {
        defaults.setValue("is_first_open", QStringLiteral("1"));
        step("is_first_open");
    }

    // Versions compare component by component, so "1.10" is newer than "1.9".
    const QString stored = defaults.contains("kVersion") ? defaults.string("kVersion") : "0";
    // An empty bundle version counts as "0", so against a stored "0" nothing is reset.
    if (compareVersions(m_bundleVersion.isEmpty() ? "0" : m_bundleVersion, stored) != 0) {
        defaults.setValue("kVersion", m_bundleVersion.isEmpty() ? "0" : m_bundleVersion);
        defaults.setValue("everLaunched", false);
        defaults.remove("firststart");
        defaults.synchronize();
        step("kVersion");
    }

    if (defaults.boolean("everLaunched")) {
        defaults.setValue("firstLaunch", false);
    } else {
        defaults.setValue("everLaunched", true);
        defaults.setValue("firstLaunch", true);
    }
    step("firstLaunch");

    if (defaults.boolean("firstLaunch")) {
        defaults.setValue("show_detail_toast", QStringLiteral("0"));
        defaults.synchronize();
        // Without a user record, only the defaults change on the first launch.
        if (auto *record = YKUserInfoUtility::shareData()->m_userDataInfo()) {
            record->setMautoinceptmessage(true);
            record->setMautoshare(false);
            record->save();
        }
        // Stored Sina Weibo logins of an earlier installation are dropped.
        for (const char *slot : {"logIn", "setting"}) {
            SinaWeiboEngine engine(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                   QString::fromLatin1(slot));
            engine.setRedirectURI(PartnerKeys::sinaRedirectUri());
            engine.setIsUserExclusive(false);
            engine.logOut();
        }
        step("firstLaunchDefaults");
    }
}

// DataWorld receives the window before either branch. On the cover branch, showFrontCoverEnd later
// starts the main loop and schedules the address store. On this branch, the store is made one turn
// after the main loop starts.
void VedUrEroVuzoziva::myapplicationDidFinishLaunchingWithOptions(const QVariantMap &) {
    DataWorld::shareData().setMainWindow(m_window);
    if (UserDefaults::standard().contains("firststart")) {
        launchFrontView();
        return;
    }
    if (!m_mainLoopStarted)
        startMainLoop();
    performAfterDelay(0, this, [this] { forInitUserAddressData(); });
}

// shown is taken before the launch call. So the step and the window's show happen only when a
// cover exists after the call and was not visible before it.
void VedUrEroVuzoziva::launchFrontView() {
    const bool shown = m_frontCoverVC && !m_frontCoverVC->isHidden();
    FrontCover::launch(m_window, m_mainLoopStarted, m_frontCoverVC, [this] { showFrontCoverEnd(); });
    if (shown || !m_frontCoverVC)
        return;
    step("frontCover");
    // A desktop shows no launch picture of its own: the window carries the cover.
    if (m_window)
        m_window->show();
}

void VedUrEroVuzoziva::showFrontCoverEnd() {
    if (m_frontCoverVC) {
        m_frontCoverVC->hide();
        m_frontCoverVC->deleteLater();  // its own timer may be calling
        m_frontCoverVC = nullptr;
    }
    // The flag keeps the main loop from starting twice when the cover ends after startMainLoop has
    // already run.
    if (!m_mainLoopStarted)
        startMainLoop();
    performAfterDelay(0, this, [this] { forInitUserAddressData(); });
}

void VedUrEroVuzoziva::startMainLoop() {
    // The flag is set first, so a call that re-enters from the screens made here does not start
    // the loop again.
    m_mainLoopStarted = true;
    if (UserDefaults::standard().contains("firststart")) {
        showMainScreens();
        step("mainScreens");
    } else if (m_window && !m_welcomePage) {
        auto *welcome = new LQWelcomePageViewController;
        welcome->setDelegate([this] { pushLimitBuyViewControllerPage(); });
        placeOnWindow(welcome);
        m_welcomePage = welcome;
        step("welcomePages");
    }
    if (m_window)
        m_window->makeKeyAndVisible();
    // Push registration waits for a user record that accepts messages, which the first-launch
    // defaults switch on.
    if (auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record && record->mautoinceptmessage())
        registerPushNotification();
}

// Callers check m_window before calling, because contentView() is taken without a check. The
// screen is 320 wide and as tall as screenHeight() minus Window::StatusBarHeight.
void VedUrEroVuzoziva::placeOnWindow(ViewController *screen) {
    // A first-start screen stands on the window itself, below the status strip, not as a root.
    screen->setParent(m_window->contentView());
    screen->setGeometry(0, 0, 320, screenHeight() - Window::StatusBarHeight);
    screen->loadViewIfNeeded();
    screen->show();
    screen->raise();
}

void VedUrEroVuzoziva::pushLimitBuyViewControllerPage() {
    if (!m_welcomePage)
        return;
    // The animation holds a QPointer copy, so a welcome page deleted during the 0.3 s fade is not
    // touched. The completion ignores its finished flag and always removes the page.
    QPointer<LQWelcomePageViewController> welcome = m_welcomePage;
    ViewAnimation::animate(
        0.3, [welcome](ViewAnimation::Changes &changes) { changes.setAlpha(welcome, 0); },
        [this](bool) { removeWelcomePage(); });
}

void VedUrEroVuzoziva::removeWelcomePage() {
    if (m_welcomePage) {
        m_welcomePage->hide();
        m_welcomePage->deleteLater();
        m_welcomePage = nullptr;
    }
    // A province screen is made only when neither it nor the tab bar exists, so a repeated
    // completion stacks nothing.
    if (!m_window || m_positionVC || m_tabBar)
        return;
    auto *position = new LanQiPositionViewController(false);
    position->setDelegate([this] { backtomain(); });
    placeOnWindow(position);
    m_positionVC = position;
    step("provinceChoice");
    m_window->makeKeyAndVisible();
}

void VedUrEroVuzoziva::backtomain() {
    // The province screen may be the caller: it goes once this turn is over.
    if (m_positionVC)
        m_positionVC->hide();
    // The screen is hidden before the main screens appear and deleted only after them. deleteLater
    // spares the province screen if it is the caller.
    showMainScreens();
    step("backtomain");
    if (m_positionVC) {
        m_positionVC->deleteLater();
        m_positionVC = nullptr;
    }
}

void VedUrEroVuzoziva::showMainScreens() {
    // The tab bar is built at most once, and later calls only set the root and replay the queue.
    if (!m_tabBar)
        createTabBar();
    if (systemVersionAbove49()) {
        NotificationCenter::defaultCenter().post("IgnoreViewAppearOnce");
        NotificationCenter::defaultCenter().post("IGNORE_VIEW_APPEAR_ONCE_NEXT");
    }
    if (m_window)
        m_window->setRootViewController(m_deck);
    replayHandedEarly();
}

void VedUrEroVuzoziva::replayHandedEarly() {
    // In one turn: the source road pops tab 0 and pushes on the next turn, so the pages stack
    // in the order handed, the last on top.
    const QList<Handed> handed = std::exchange(m_handedEarly, {});
    bool pushed = false;
    for (const Handed &entry : handed) {
        if (entry.push) {
            pushStartDidReceiveRemoteNotification(entry.payload);
            pushed = true;
        } else if (!entry.source.isEmpty()) {
            handleOpenURL(entry.url, entry.source);
        }
    }
    // When no push was queued, the last stored payload is passed on, which may be the empty one
    // from the launch.
    if (!pushed)
        pushStartDidReceiveRemoteNotification(m_pushUserInfo);
}

void VedUrEroVuzoziva::createTabBar() {
    QList<ViewController *> tabs;
    QList<QVariantMap> items;
    for (const TabItem &tab : kTabs) {
        ViewController *root = ScreenRegistry::make(QString::fromLatin1(tab.rootClass));
        auto *nav = new NavigationController(root);
        setNavigationShadow(nav);
        tabs << nav;
        const QPixmap selected = ShellArt::picture(QString::fromLatin1(tab.selected));
        // The selected picture fills both "Highlighted" and "Seleted". The key names stay as the
        // tab bar reads them.
        items << QVariantMap{{"Default", ShellArt::picture(QString::fromLatin1(tab.normal))},
                             {"Highlighted", selected},
                             {"Seleted", selected},
                             {"Title", QString::fromUtf8(tab.title)}};
    }
    const QPixmap background = ShellArt::picture("TabBarBg.png");
    // When the background picture is missing, the bar's height is 49. Otherwise it is the
    // picture's height in points.
    const qreal height = background.isNull() ? 49 : pointSize(background).height();
    auto *tabBar = new DuzIvUduvAdivizerev(tabs, items, height, 10);
    tabBar->tabBar()->setBackgroundImage(background);
    tabBar->setTabBarArrowImage(ShellArt::picture("TabBarSelectBackground.png"));
    tabBar->tabBar()->setTextColors(QColor(106, 106, 106), QColor(227, 16, 87));
    tabBar->setArray_tabBarX({-4, 60, 124, 188, 252});
    tabBar->setTabBarTransparent(false);
    tabBar->setTabBarTransOffset(0);
    m_tabBar = tabBar;

    ViewController *panel = ScreenRegistry::make("DealsSearchViewController");
    // The search panel is tied to the first tab's navigation controller, but only if it is a
    // SearchPanelScreen.
    if (auto *search = dynamic_cast<SearchPanelScreen *>(panel))
        search->setParentController(tabs.first());
    // The tab bar becomes the deck's main view and its delegate. The deck starts disabled, with no
    // panning.
    auto *deck = new SidePanelController(tabBar, panel);
    deck->setEnabled(false);
    deck->setPanningMode(SidePanelController::NoPanning);
    deck->setDelegate(tabBar);
    deck->setRightLedge(40);
    m_deck = deck;
    tabBar->loadViewIfNeeded();
}

void VedUrEroVuzoziva::forInitUserAddressData() {
    // The store is made at most once while it lives, and nothing is made when no factory is set.
    // The QPointer lets a later call remake a store that was destroyed.
    if (!m_addressStore && addressStoreFactory())
        m_addressStore = addressStoreFactory()(this);
}

void VedUrEroVuzoziva::registerPushNotification() {
    // pushRegistrationRequested answers true only while this token is non-empty.
    m_deviceToken = m_links->registerPushNotification();
}

void VedUrEroVuzoziva::unregisterPushNotification() { m_deviceToken.clear(); }

void VedUrEroVuzoziva::handleOpenURL(const QString &url, const QString &sourceApplication) {
    // The last URL and source are recorded on every call. With a tab bar but no main loop started,
    // the URL is only recorded.
    m_handleOpenURL = url;
    m_handleSourceApplication = sourceApplication;
    if (!m_tabBar)
        m_handedEarly.append({false, url, sourceApplication, {}});
    else if (m_mainLoopStarted)
        m_links->handle(url, sourceApplication);
}

bool VedUrEroVuzoziva::applicationOpenURL(const QString &url, const QString &sourceApplication) {
    // Partner returns go to m_returns; this path does not use handleOpenURL.
    return m_returns->openURL(url, sourceApplication);
}

void VedUrEroVuzoziva::pushStartDidReceiveRemoteNotification(const QVariantMap &payload) {
    // The payload is kept even when it is not queued. Once the main loop runs with a tab bar, the
    // router's answer replaces m_pushMassage.
    m_pushUserInfo = payload;
    if (!m_tabBar) {
        if (!payload.isEmpty())
            m_handedEarly.append({true, {}, {}, payload});
    } else if (m_mainLoopStarted) {
        m_pushMassage = m_links->handlePush(payload);
    }
}
