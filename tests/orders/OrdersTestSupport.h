/*
 * Gives order-screen tests a launched shell that talks to the sandbox shop. SetUp registers the
 * order screens and installs the shop handlers plus a fixed update-check answer, then launches. It
 * then dismisses whatever alerts the launch raised, logs the demonstration shopper in and clears
 * the request log, so each test sees only its own traffic. Tests push screens with open, which
 * waits until the screen's loading count drops to zero, then inspect requests, alerts and
 * analytics events through the helpers. recordScreen swaps a class's factory for one that logs its
 * construction values, and TearDown unregisters those classes together with the order screens.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "api/requests/account/AccountRequests.h"
#include "orders/LanQi_MyOrdersViewController.h"
#include "orders/OrderScreens.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/LoginHandlers.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

// Hears the answer of a login.
class OrdersLoginWaiter : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    // Both flags start false; logInDemo waits until either one turns true.
    void loginSuccessWithUserInfo(const LQ_UserData &) override { succeeded = true; }
    void onRequestError(const Error &) override { failed = true; }
    bool succeeded = false;
    bool failed = false;
};

// The launched shop on the sandbox with the demonstration shopper logged in and the order
// screens registered; order screens are pushed on the first tab as the router pushes them.
class OrdersTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        OrderScreens::registerScreens();
        // The shop state is bound to the fixture's server and kept in m_shop, where tests reach it
        // after SetUp.
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        // Fixed answer for the update check, with has_update given as the string "0" inside the
        // shop envelope.
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        launchShown();
        // Closes each alert showing after launch by pressing its first button without animation,
        // so waitForAlert and alertMessage later only see alerts the test body causes.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        logInDemo();
        // Login traffic is logged too, so clearing here leaves requestsTo counting only requests
        // made by the test body.
        m_server.clearRequests();
    }
    void TearDown() override {
        ShellTest::TearDown();
        // Unregisters the five order screen classes by name after the shell has torn down, then
        // each class replaced through recordScreen.
        for (const char *name : {"LanQi_MyOrdersViewController", "LanQi_OrderDetailViewController",
                                 "LanQi_TransportInfoViewController", "LanQi_ConfirmReiceptViewController",
                                 "LanQi_OrderInstructionViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        for (const QString &name : m_recorded) ScreenRegistry::unregisterScreen(name);
    }

    void logInDemo() {
        OrdersLoginWaiter waiter;
        LanqiUserLoginAction login(&waiter);
        // The waiter is both the login delegate and the base error delegate, so either a success
        // or a request error ends the wait below.
        login.setBaseActionDelegate(&waiter);
        login.startLoginActionWithname(LanqiCredentials::encipher(QString::fromLatin1(ShopLoginRoad::kDemoAccount)),
                                       LanqiCredentials::encipher(QString::fromLatin1(ShopLoginRoad::kDemoPassword)));
        // A failed ASSERT here returns only from logInDemo, not from SetUp.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.succeeded || waiter.failed; }));
        ASSERT_TRUE(waiter.succeeded);
    }

    // Records the values each screen of that class is made with, while the test runs.
    std::shared_ptr<QList<QVariantMap>> recordScreen(const QString &className) {
        // The list is shared between the caller and the factory lambda, so it keeps filling after
        // this returns and lives as long as either one holds it.
        auto made = std::make_shared<QList<QVariantMap>>();
        // Each make of this class appends its values and returns a placeholder screen for the
        // class in place of the real one.
        ScreenRegistry::registerScreen(className, [className, made](const QVariantMap &values) {
            *made << values;
            return PlaceholderScreens::make(className, values);
        });
        m_recorded << className;
        return made;
    }

    // Order screens go on the first tab; top and topClass read whichever screen was pushed there
    // last.
    NavigationController *nav() const { return tab(0); }
    ViewController *top() const { return nav()->topViewController(); }
    QString topClass() const { return ScreenRegistry::classNameOf(top()); }
    template <class T>
    T *topAs() const {
        // Null when the top screen is not a T.
        return dynamic_cast<T *>(top());
    }
    // Pushes a screen of the class as the router would and waits for its first load.
    template <class T>
    T *open(const QString &className, const QVariantMap &values = {}) {
        // Built through the registry, so a class replaced by recordScreen yields its placeholder
        // here.
        ViewController *screen = ScreenRegistry::make(className, values);
        nav()->pushViewController(screen, false);
        TestSupport::processEvents();
        auto *typed = dynamic_cast<T *>(screen);
        // When the screen is not a T it stays pushed, nothing is awaited and null comes back; the
        // result of idle is ignored.
        if (typed) idle(typed);
        return typed;
    }
    static bool idle(BaseViewController *screen) {
        // True once the loading view retain count reaches zero within the time limit of
        // TestSupport::waitUntil.
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        // Exact path match, kept in the order the server logged them.
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    static bool waitForAlert() {
        return TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); });
    }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        // The newest visible alert's message, or an empty string when none shows.
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static void answerAlert(int button = 0) {
        ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
        // Presses the given button, 0 by default, on the newest alert and lets the resulting
        // events run.
        AlertView::visibleAlerts().last()->pressButton(button);
        TestSupport::processEvents();
    }
    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        // Null or hidden widgets fail the test; otherwise the tap lands at the widget's own
        // centre.
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    // Brings the row into view and taps it at x (table coordinates).
    static void tapRow(TableView *table, const IndexPath &row, qreal x = 160) {
        table->scrollToRowAtIndexPath(row, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        // The row rect is in content coordinates, so subtracting contentOffset gives a point in
        // the visible area: a row spanning y 800 to 844 with offset 600 is tapped at y 222.
        const QRectF rect = table->rectForRowAtIndexPath(row).translated(-table->contentOffset());
        Finger(table).tap(QPoint(int(x), int(rect.center().y())));
        TestSupport::processEvents();
    }
    QStringList eventsSince(qsizetype before) const {
        QStringList names;
        // Takes only the analytics entries recorded from index before onward and keeps those
        // starting "event ", dropping that six-character prefix: "event open" becomes "open".
        for (const QString &entry : Analytics::current().recorded().mid(before))
            if (entry.startsWith(QLatin1String("event "))) names << entry.mid(6);
        return names;
    }

    std::shared_ptr<ShopState> m_shop;
    QStringList m_recorded;
};

// A scripted answer in the shop's envelope.
inline ScriptedReply orderReply(const QJsonValue &data, int delayMs = 0, const QString &result = "1",
                                const QString &message = {}, const QString &error = {}) {
    // error is empty for result "1" and "4001" otherwise, unless one is passed: orderReply(data,
    // 0, "0") gives result "0", error "4001".
    QJsonObject envelope{{"result", result},
                         {"error", !error.isEmpty() ? error : result == "1" ? "" : "4001"},
                         {"message", message}};
    // data is inserted separately, so any JSON value, an array included, can be the payload.
    envelope.insert("data", data);
    ScriptedReply reply;
    reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

