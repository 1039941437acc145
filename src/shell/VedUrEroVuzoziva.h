#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "api/LanqiBaseAction.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/SidePanelController.h"
#include "ui/ViewController.h"

class NavigationController;
class DeepLinkRouter;
class LanQiFrontCoverViewController;
class LQWelcomePageViewController;
class LanQiPositionViewController;
class LQ_DealProductData;
class LQ_MallProductDetailData;
class LQ_HomeDealItemData;
class QImage;
class PartnerReturnRouter;
class AppLifecycle;

// The application delegate: prepares the user defaults at launch, starts the process-wide
// services, builds the window's root (the side-panel container around the five-tab bar) and
// stays for the life of the process as the object through which screens reach the tab bar,
// the container, the window and a few app-wide flags.
//
// Made with the window it fills; everything else comes from the current Environment, so a
// test can run a launch on a fresh container without an event loop of its own.
class VedUrEroVuzoziva : public QObject, public LanqiBaseActionDelegate {
    Q_OBJECT
public:
    explicit VedUrEroVuzoziva(Window *window, QObject *parent = nullptr);
    ~VedUrEroVuzoziva() override;

    // The one delegate of the process (the latest made), as the application object's delegate.
    static VedUrEroVuzoziva *shared();

    // The launch, in its fixed order; answers true.
    bool applicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions = {});
    // The second half: the window to DataWorld, then the cover or the main loop.
    void myapplicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void startMainLoop();
    void createTabBar();
    void launchFrontView();
    void showFrontCoverEnd();
    void backtomain();
    // The first-start flow: the welcome pages fade out, then the province choice.
    void pushLimitBuyViewControllerPage();
    void removeWelcomePage();
    void forInitUserAddressData();
    void registerPushNotification();
    // The wish for remote notifications withdrawn: no device token is held until the next
    // registration.
    void unregisterPushNotification();

    // Deep links and pushes: stored until the main screens exist, then replayed, every one in
    // the order it came.
    void handleOpenURL(const QString &url, const QString &sourceApplication);
    void pushStartDidReceiveRemoteNotification(const QVariantMap &payload);
    // Every incoming URL (deep links and partner returns) enters here.
    bool applicationOpenURL(const QString &url, const QString &sourceApplication);
    // Foreground and background bookkeeping, the launch log and the version check.
    AppLifecycle *lifecycle() const { return m_lifecycle; }

    // WeChat messages the screens send. A deal or mall product (with its picture, or a null
    // image) goes out as a web page of the mobile site; a home-list deal answers WeChat's
    // content request and clears m_getWXmes; a text shares the client's page. Answers whether
    // WeChat took it.
    bool sendAppContent(const LQ_DealProductData &deal, const QImage &image);
    bool sendAppContent(const LQ_MallProductDetailData &product, const QImage &image);
    bool sendAppContent(const LQ_HomeDealItemData &deal, const QImage &image);
    bool sendAppContent(const QString &text, const QImage &image);
    // The welcome pages' slogan picture, to the timeline.
    bool sendImageContent();
    // The retailer's mobile web site (the "mobileWebBase" setting), without a trailing "/".
    static QString mobileWebBase();
    static constexpr const char *DefaultMobileWebBase = "https://m.lanqi.com";

    // Accessors other screens use.
    Window *window() const { return m_window; }
    LanQiFrontCoverViewController *frontCoverVC() const;
    LQWelcomePageViewController *welcomePage() const;
    LanQiPositionViewController *m_position() const;
    DuzIvUduvAdivizerev *mviewController() const { return m_tabBar; }
    SidePanelController *deckController() const { return m_deck; }
    QObject *m_useraddressData() const { return m_addressStore; }
    int m_hadurl() const { return m_hadurlValue; }
    void setM_hadurl(int value) { m_hadurlValue = value; }
    int m_getWXmes() const { return m_getWXmesValue; }
    void setM_getWXmes(int value) { m_getWXmesValue = value; }
    bool isShowMagicBox() const { return m_showMagicBox; }
    void setIsShowMagicBox(bool value) { m_showMagicBox = value; }
    int detailscrollFrom() const { return m_detailscrollFrom; }
    void setDetailscrollFrom(int value) { m_detailscrollFrom = value; }
    QString updateAppURL() const { return m_updateAppURL; }
    void setUpdateAppURL(const QString &url) { m_updateAppURL = url; }
    QString updateMassage() const { return m_updateMassage; }
    void setUpdateMassage(const QString &text) { m_updateMassage = text; }
    QString pushMassage() const { return m_pushMassage; }
    void setPushMassage(const QString &text) { m_pushMassage = text; }
    QString handleOpenURLText() const { return m_handleOpenURL; }
    QString handleSourceApplication() const { return m_handleSourceApplication; }
    QVariantMap pushUserInfo() const { return m_pushUserInfo; }
    QString m_string_deviceToken() const { return m_deviceToken; }
    bool isMainLoopStarted() const { return m_mainLoopStarted; }
    bool pushRegistrationRequested() const { return !m_deviceToken.isEmpty(); }

    // The launch's steps as they ran, by name (for the start-up checks).
    QStringList launchSteps() const { return m_steps; }

    // The bundle version compared with "kVersion" (the application's version by default).
    QString bundleVersion() const { return m_bundleVersion; }
    void setBundleVersion(const QString &version) { m_bundleVersion = version; }
    // The API base URL written at every start: the setting when it is usable, else the default.
    static QString apiBaseURL();
    static bool isUsableApiBase(const QString &url);
    static constexpr const char *DefaultApiBase = "https://api.lanqi.com/msapi/";
    // -1, 0 or 1 as a is older, the same or newer than b, component by component.
    static int compareVersions(const QString &a, const QString &b);
    // The platform's version test of the ignore-appearance notices.
    static bool systemVersionAbove49();
    static int screenHeight();

    // The shop's bar on a navigation controller.
    static void setNavigationShadow(NavigationController *controller);
    // The application icon's badge, shown in the window's title.
    static void setApplicationIconBadgeNumber(int number);
    static int applicationIconBadgeNumber();

    // Made once at launch by the share subsystem (a stand-in until it lands).
    static std::function<void()> &regShareHook();
    // Made one run-loop turn after the main loop starts (the checkout subsystem's store).
    static std::function<QObject *(QObject *parent)> &addressStoreFactory();

private:
    void step(const QString &name) { m_steps << name; }
    void prepareUserDefaults();
    void showMainScreens();
    void installShellHooks();
    void placeOnWindow(ViewController *screen);
    void replayHandedEarly();

    QPointer<Window> m_window;
    QPointer<DuzIvUduvAdivizerev> m_tabBar;
    QPointer<SidePanelController> m_deck;
    QPointer<QObject> m_addressStore;
    QPointer<LanQiFrontCoverViewController> m_frontCoverVC;
    QPointer<LQWelcomePageViewController> m_welcomePage;
    QPointer<LanQiPositionViewController> m_positionVC;
    DeepLinkRouter *m_links = nullptr;
    PartnerReturnRouter *m_returns = nullptr;
    AppLifecycle *m_lifecycle = nullptr;
    QVariantMap m_launchOptions;
    QStringList m_steps;
    QString m_bundleVersion;
    QString m_updateAppURL, m_updateMassage, m_pushMassage, m_handleOpenURL,
        m_handleSourceApplication, m_deviceToken;
    QVariantMap m_pushUserInfo;
    // What came before the main screens existed: each was acknowledged to its sender, so each
    // opens once they do.
    struct Handed {
        bool push = false;
        QString url, source;
        QVariantMap payload;
    };
    QList<Handed> m_handedEarly;
    int m_hadurlValue = 0;
    int m_getWXmesValue = 0;
    int m_detailscrollFrom = 0;
    bool m_showMagicBox = false;
    bool m_mainLoopStarted = false;
};
