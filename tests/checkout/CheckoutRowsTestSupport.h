/*
 * Shared fixtures for checkout row screen tests. CheckoutRowsFixtures builds sandbox reply bodies:
 * a result envelope, a coupon object and a 200 reply. CheckoutRowsTest launches the logged-in
 * shell with the row screens registered. Its helpers push screens onto the first tab, read the top
 * screen, filter recorded sandbox requests by path, wait for and dismiss alerts, and tap visible
 * views or table rows.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/CheckoutRowScreens.h"
#include "sandbox/SandboxServer.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

namespace CheckoutRowsFixtures {

// The body is a compact JSON object with result (default "1"), an empty error, a message and the
// given data.
inline QByteArray envelope(const QJsonValue &data, const QString &result = QStringLiteral("1"),
                           const QString &message = QString()) {
    return QJsonDocument(
               QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Every coupon is unused, worth "10" with a "0" minimum and a null scope_id. The expiry is sent as
// a decimal string, not as a number.
inline QJsonObject coupon(const QString &cardno, const QString &desc, qint64 expire) {
    return QJsonObject{{"cardno", cardno},
                       {"desc", desc},
                       {"status", "unused"},
                       {"amount", "10"},
                       {"minimal_order_amount", "0"},
                       {"expire_time", QString::number(expire)},
                       {"scope_id", QJsonValue::Null}};
}

// The body is served with status 200. times defaults to -1 and the other fields are fixed.
inline ScriptedReply reply(const QByteArray &body, int times = -1) {
    return ScriptedReply{200, body, 0, {}, false, times};
}

}  // namespace CheckoutRowsFixtures

// The launched shop, logged in, with the checkout row screens registered; screens are pushed
// over the first tab as their openers push them.
class CheckoutRowsTest : public ShellTest {
protected:
    // Screens are registered and the sandbox is selected before launch, and logging in happens
    // only after the shell is shown.
    void SetUp() override {
        ShellTest::SetUp();
        CheckoutRowScreens::registerScreens();
        useSandbox();
        launchShown();
        logIn();
    }
    // The three screen names registered in SetUp are unregistered once the base teardown has run.
    void TearDown() override {
        ShellTest::TearDown();
        for (const char *name : {"LanQiUseCouponViewController", "LanqiOrderRepayViewController",
                                 "ShopCartGiftItemsViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    template <class Screen>
    Screen *push(const QString &className, const QVariantMap &values) {
        // The screen is pushed without animation. The cast result is null if the made screen is
        // not of type Screen.
        ViewController *screen = ScreenRegistry::make(className, values);
        tab(0)->pushViewController(screen, false);
        TestSupport::processEvents();
        return dynamic_cast<Screen *>(screen);
    }
    template <class Screen>
    Screen *top() const {
        return dynamic_cast<Screen *>(tab(0)->topViewController());
    }
    QString topClassName() const {
        return ScreenRegistry::classNameOf(tab(0)->topViewController());
    }

    // Only requests whose path matches exactly are kept, in the order the server recorded them.
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    static AlertView *alert() { return AlertView::topAlert(); }
    // Returns false if no alert appears before waitUntil stops waiting.
    static bool waitAlert() {
        return TestSupport::waitUntil([] { return AlertView::topAlert() != nullptr; });
    }
    static void dismissAlert() {
        // Button index 0 is clicked without animation. When no alert is up, this only processes
        // events.
        if (AlertView *a = AlertView::topAlert()) a->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    static void tap(QWidget *widget) {
        // A failed ASSERT here returns from this helper only; the test goes on, with the failure
        // recorded.
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    static void tapRow(TableView *table, const IndexPath &path) {
        // The row is scrolled to the middle first so its centre lies inside the table. The offset
        // is then subtracted to turn content coordinates into a tap point in the visible area.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        const QPointF centre = table->rectForRowAtIndexPath(path).center() - table->contentOffset();
        Finger(table).tap(centre.toPoint());
        TestSupport::processEvents();
    }
    static TableViewCell *cellAt(TableView *table, const IndexPath &path) {
        // Like tapRow, this scrolls the row to the middle before asking the table for its cell.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }
};
