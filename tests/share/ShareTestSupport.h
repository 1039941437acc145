/*
 * A shell test fixture for the share screens, with helpers that tests use to inspect side effects.
 * SetUp registers the shop and Weibo sandbox handlers and points the partner settings at the
 * server. It then installs a URL opener and a network transport for the test, and clears
 * launch-time alerts and requests only after launch, so tests see their own traffic alone. Other
 * helpers handle alerts, seed a saved engine log-in, push compose screens, copy the Weibo
 * sandbox's recorded posts under its mutex, and scan the app container for text. TearDown releases
 * the partner scope before the shell and unregisters three share screens by name.
 */
#pragma once

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <memory>

#include <QTimer>

#include "partners/Keychain.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/SinaWeibo.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "sandbox/shop/WeiboShareHandlers.h"
#include "share/ShareScreens.h"
#include "share/WeiboShareViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "views/share/LQShare.h"

// The shell launched on the shop sandbox, whose Weibo partner APIs the partner settings point
// at; the share screens are registered. The partner transport is the real network one.
class ShareTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ShareScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_weibo = std::make_shared<WeiboSandboxState>();
        registerWeiboShareHandlers(m_server, m_weibo);
        useSandbox();
        Settings &settings = Settings::current();
        settings.setOverride(PartnerKeys::SinaApiBase, m_server.origin() + "/sina/2/");
        settings.setOverride(PartnerKeys::SinaAuthorizeUrl, m_server.origin() + "/sina/oauth2/authorize");
        settings.setOverride(PartnerKeys::SinaRedirectUri, m_server.origin() + "/sina/callback");
        settings.setOverride(PartnerKeys::TencentApiBase, m_server.origin() + "/tencent");
        settings.setOverride(PartnerKeys::TencentCallbackUrl, m_server.origin() + "/tencent/callback");
        // The scope installs the recording opener and a real network transport for this test;
        // TearDown resets it before the shell's own teardown.
        m_partners = std::make_unique<PartnerServicesScope>(
            PartnerServices{m_opener, std::make_shared<NetworkPartnerTransport>()});
        // Opening sinaweibo URLs is refused, so the code under test behaves as if the Weibo app
        // were absent.
        m_opener->refusedSchemes << "sinaweibo";
        launchShown();
        dismissAlerts();
        m_server.clearRequests();
    }
    void TearDown() override {
        dismissAlerts();
        m_partners.reset();
        ShellTest::TearDown();
        for (const char *name : {"SinaShareViewController", "TencentShareViewController", "QVerifyWebViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    static void dismissAlerts() {
        // Each visible alert is dismissed with button 0, then events are processed so the
        // dismissals take effect.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    // This waits up to 15 s for an alert whose message and title both match exactly.
    static bool waitForAlert(const QString &message) {
        return TestSupport::waitUntil([message] {
            for (AlertView *alert : AlertView::visibleAlerts())
                if (alert->message() == message && alert->title() == QStringLiteral("小琪提示")) return true;
            return false;
        }, 15000);
    }
    static bool anyAlert() { return !AlertView::visibleAlerts().isEmpty(); }
    // The Sina engine's saved log-in (slot "setting"), a day from now.
    static void savedEngineLogin() {
        // The entry is stored under the Sina engine's keychain service for the app key, with an
        // expiry 86400 s after Clock's current time.
        Keychain::setItem(SinaWeiboEngine::keychainService(PartnerKeys::sinaAppKey()), QStringLiteral("setting"),
                          {{"accessToken", "engine-token"},
                           {"userID", "5001"},
                           {"expireTime", QDateTime::fromSecsSinceEpoch(qint64(Clock::current().now()) + 86400, Qt::UTC)}});
    }

    template <typename Screen>
    Screen *pushCompose(const QString &className, const QVariantMap &values) {
        // The screen is made by class name and pushed onto the first tab. qobject_cast returns
        // null if the made screen is not a Screen.
        ViewController *made = ScreenRegistry::make(className, values);
        tab(0)->pushViewController(made, false);
        TestSupport::processEvents();
        return qobject_cast<Screen *>(made);
    }
    static void tap(QWidget *widget) { Finger(widget).tap(widget->rect().center()); }
    static void publish(WeiboShareViewController *screen) { tap(screen->publishButton()); }
    ViewController *top() const { return tab(0)->topViewController(); }

    QList<WeiboSandboxState::Post> posts() const {
        // The posts are copied while the sandbox state's mutex is held, so the caller gets a
        // snapshot.
        std::lock_guard lock(m_weibo->mutex);
        return m_weibo->posts;
    }
    int signatureFailures() const {
        std::lock_guard lock(m_weibo->mutex);
        return m_weibo->signatureFailures;
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    // Every file of the app container that holds text, but the defaults and the keychain.
    static QStringList filesHolding(const QString &text) {
        QStringList found;
        QDirIterator it(AppPaths::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The prefix check skips everything under the preferences directory, as well as the
            // keychain file.
            if (path.startsWith(AppPaths::preferences()) || path == Keychain::filePath()) continue;
            QFile file(path);
            // Files that cannot be opened are skipped. The search is a byte match on the text's
            // UTF-8 encoding.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) found << path;
        }
        return found;
    }

    std::shared_ptr<ShopState> m_shop;
    std::shared_ptr<WeiboSandboxState> m_weibo;
    // The opener is created at member initialisation so that SetUp can hand it to PartnerServices
    // and add refused schemes.
    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<PartnerServicesScope> m_partners;
};
