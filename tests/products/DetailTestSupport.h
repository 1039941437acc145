/*
 * Sets up the shared fixture for the product-detail tests. DetailTest starts the shell against a
 * local shop sandbox and points the API base and review host at it. It puts the virtual clock and
 * the server time at kServerTime, launches, and clears the launch's alerts and requests. After
 * that it offers helpers: open a detail screen through the router, wait for it to load, filter
 * recorded requests, answer alerts, script replies, and drive taps and scrolls. Tests derive from
 * it and use m_server, m_shop and m_clock. The waiting helpers rely on TestSupport::waitUntil and
 * return whatever they found when the wait ends.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "foundation/LanQiStatusUtility.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "products/LanQiProductDetailViewController.h"
#include "products/ProductScreens.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/Go2PageUtility.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"

// The shop's fixed server time: every countdown of the sandbox's deals counts from it.
inline constexpr double kServerTime = 1797062400;

// The shell launched against the shop sandbox (the review host too), the product screens
// registered, a virtual clock at the shop's time; detail screens open on the home tab.
class DetailTest : public ShellTest {
protected:
    // The order matters here. The base shell comes up first, the product screens are registered
    // before launch, the handlers are in place before the server starts, and the overrides are set
    // before launch, so the app's first requests reach the sandbox.
    void SetUp() override {
        ShellTest::SetUp();
        ProductScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        // The update check is answered with has_update "0".
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        // A zero from start() ends the setup with a fatal failure.
        ASSERT_NE(m_server.start(), 0);
        Settings::current().setOverride(Settings::ApiBase, m_server.baseUrl());
        Settings::current().setOverride(Settings::ReviewHost, m_server.origin());
        m_clock = &TestSupport::useVirtualClock(kServerTime);
        // The app's server timestamp gets the same value as the virtual clock, so countdowns
        // computed either way agree.
        LanQiStatusUtility::setServerTimeStamp(QJsonValue(kServerTime));
        launch();
        m_window->show();
        TestSupport::processEvents(50);
        // Alerts raised by the launch are closed, so waitForAlert in a test sees only its own.
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // After the launch traffic settles, the request log is cleared, so a test's requestsTo()
        // lists only the requests the test caused.
        ASSERT_TRUE(waitForQuietNetwork());
        TestSupport::processEvents();
        m_server.clearRequests();
    }
    void TearDown() override {
        // The screens are unregistered after the base teardown, so the next SetUp registers them
        // again from nothing.
        ShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiProductDetailViewController");
        ScreenRegistry::unregisterScreen("LanQiDetailAboutViewController");
        for (const char *name : {"LanQiCommentaryListViewController", "LanQiCommentaryDetailViewController",
                                 "LanQiFunctionWebViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    ViewController *top() const { return tab(0)->topViewController(); }
    // The first screen on the home tab's stack; open() routes from it.
    ViewController *root() const { return tab(0)->viewControllers().first(); }

    // The detail of the product as the router opens it from the home tab, loaded.
    LanQiProductDetailViewController *open(const QString &id, const QString &source,
                                           const QString &category = QStringLiteral("product"),
                                           bool waitLoaded = true) {
        // The app's own router call pushes the detail; onTop then waits for it on the home tab.
        Go2PageUtility::go2ProductDetailController(root(), id, source, category, false, QString());
        return onTop(waitLoaded);
    }
    LanQiProductDetailViewController *onTop(bool waitLoaded = true) {
        LanQiProductDetailViewController *screen = nullptr;
        // The screen counts as there once the top is a detail screen with its page built.
        TestSupport::waitUntil([&] {
            screen = dynamic_cast<LanQiProductDetailViewController *>(top());
            return screen && screen->detailPage();
        });
        // The result of waitLoadedPage is not checked here: a screen that never loads is still
        // returned, and callers check the load themselves when it matters.
        if (screen && waitLoaded) waitLoadedPage(screen);
        return screen;
    }
    static bool waitLoadedPage(LanQiProductDetailViewController *screen) {
        return TestSupport::waitUntil([screen] {
            LanQi_DetailProductPageView *page = screen->detailPage();
            // Loaded means the page holds deal or mall data, its table is visible, and no reports
            // request is running.
            return page && (page->m_DealProductData() || page->m_MallProductData()) &&
                   page->m_tableView()->isVisible() && !page->isRequestingReports();
        });
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        // Only exact path matches are kept, in the order the sandbox recorded them.
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    int badge() const { return tabs()->m_badgeView()->badgeValue(); }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        // The newest visible alert's message, or an empty string when no alert is up.
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static bool waitForAlert() {
        return TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    }
    static void answerAlert(int button) {
        ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
        // Presses the button on the newest alert, then lets its handler run.
        AlertView::visibleAlerts().last()->pressButton(button);
        TestSupport::processEvents();
    }
    static QByteArray envelope(const QJsonValue &data, const QString &message = {},
                               const QString &result = QStringLiteral("1")) {
        // Builds a compact JSON body with result, error, message and data; result defaults to "1".
        return QJsonDocument(
                   QJsonObject{
                       {"result", result}, {"error", ""}, {"message", message}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }
    void answerOnce(const QString &path, const QJsonValue &data, const QString &message = {},
                    const QString &result = QStringLiteral("1")) {
        // Queues the reply for the next request to path.
        m_server.script(path, ScriptedReply{200, envelope(data, message, result)});
    }
    QJsonObject fixtureData(const QString &path) const { return m_shop->fixtureData(path); }

    // A finger on a control shown on screen.
    static void tap(QWidget *control) { Finger(control).tap(control->rect().center()); }
    static LQDetailProductBuyButtonView *bar(LanQiProductDetailViewController *screen) {
        return screen->detailPage()->createDetailProductBuyButtonView();
    }
    static QString barTitle(LanQiProductDetailViewController *screen) {
        return bar(screen)->buyButton()->title();
    }
    // The shopper's finger on the bar's button.
    static void pressBuy(LanQiProductDetailViewController *screen) {
        TableView *table = screen->detailPage()->m_tableView();
        // The table goes back to the top before the tap.
        table->setContentOffset(QPointF(0, 0));
        TestSupport::processEvents();
        tap(bar(screen)->buyButton());
    }
    static TableViewCell *row(LanQiProductDetailViewController *screen, int index) {
        TableView *table = screen->detailPage()->m_tableView();
        // The row's top just below the pinned bar.
        const qreal top = table->rectForRowAtIndexPath(IndexPath{0, index}).top() - 60;
        table->setContentOffset(
            QPointF(0, qBound<qreal>(0, top, table->maximumContentOffset().y())));
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(IndexPath{0, index});
    }
    // Scrolls the page until the control inside a row stands a little below the pinned bar.
    static void scrollToShow(LanQiProductDetailViewController *screen, QWidget *control) {
        TableView *table = screen->detailPage()->m_tableView();
        // The control's position in the table is added to the current offset, less 120. For
        // example, offset 100 with the control at 300 gives 280, clamped like row().
        const qreal y = table->contentOffset().y() + control->mapTo(table, QPoint(0, 0)).y() - 120;
        table->setContentOffset(QPointF(0, qBound<qreal>(0, y, table->maximumContentOffset().y())));
        TestSupport::processEvents();
    }
    QStringList cartItemsSent() const {
        QStringList items;
        for (const SandboxRequest &request : requestsTo("cart/add.json"))
            items << request.field("items");
        return items;
    }
    void knowAccount(const QString &token, const QString &phone) {
        // The shop's mutex is held while both account maps change, since the sandbox's handlers
        // read them too.
        std::lock_guard lock(m_shop->mutex());
        ShopAccount account;
        account.account = QStringLiteral("shopper_") + token;
        account.uid = QStringLiteral("20088");
        account.phone = phone;
        // Two entries: the account under its name, and the token mapped to that name.
        m_shop->accounts.byName.insert(account.account, account);
        m_shop->accounts.tokens.insert(token, account.account);
    }

    // The same ShopState is handed to registerShopHandlers, so fixtures read here match what the
    // sandbox serves.
    std::shared_ptr<ShopState> m_shop;
    VirtualClock *m_clock = nullptr;
};
