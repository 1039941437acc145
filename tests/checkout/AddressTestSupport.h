/*
 * Sets up address-screen tests: it launches the shop shell against a sandbox server with the shop
 * handlers and address screens registered, and offers helpers to log in, push the address list,
 * touch rows, buttons and alerts, and list the requests the server got. openList's callback fills
 * the three fields at the bottom, one entry each per call. Each entry records what was heard,
 * whether the list was still on top, and the chosen id in the defaults at that moment. TearDown
 * runs the base teardown, unregisters three address screens and empties the store factory.
 */
#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include "api/requests/account/AccountRequests.h"
#include "checkout/AddressScreens.h"
#include "checkout/AddressViewController.h"
#include "checkout/DiliveryAddressViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/AddressBook.h"
#include "sandbox/shop/ShopHandlers.h"
#include "shell/Go2PageUtility.h"
#include "shell/Lanqi_userAddressData.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "views/LQLableAndTextFieldCell.h"

// Hears the answer of a login.
class AddressLoginWaiter : public QObject, public LanqiUserLoginActionDelegate, public LanqiBaseActionDelegate {
public:
    // Either callback ends the wait in loginAs; only succeeded lets it pass.
    void loginSuccessWithUserInfo(const LQ_UserData &) override { succeeded = true; }
    void onRequestError(const Error &) override { failed = true; }
    bool succeeded = false;
    bool failed = false;
};

// The launched shop on the sandbox, logged in as one of its address accounts, with the address
// screens opened over the first tab.
class AddressShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AddressScreens::registerScreens();
        registerShopHandlers(m_server);
        useSandbox();
        launchShown();
        // The test stops here if launch left no shared address store.
        ASSERT_TRUE(store());
    }
    void TearDown() override {
        ShellTest::TearDown();
        for (const char *name : {"DiliveryAddressViewController", "AddAddressViewController", "AddressDetailViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
        VedUrEroVuzoziva::addressStoreFactory() = {};
    }

    // Logs in through "account/login.json", so requests carry the shop's cookies.
    void loginAs(const char *account) {
        // The waiter and the action live on this frame, which waitUntil keeps alive until one of
        // the flags is set.
        AddressLoginWaiter waiter;
        LanqiUserLoginAction login(&waiter);
        login.setBaseActionDelegate(&waiter);
        // Both the account name and the sandbox's shared password are passed through encipher
        // before the login starts.
        login.startLoginActionWithname(LanqiCredentials::encipher(QString::fromLatin1(account)),
                                       LanqiCredentials::encipher(QString::fromLatin1(ShopAddressBook::kPassword)));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return waiter.succeeded || waiter.failed; }));
        ASSERT_TRUE(waiter.succeeded);
        // Besides the callback, the shared user info must now report a login.
        ASSERT_TRUE(YKUserInfoUtility::isUserLogin());
    }

    static Lanqi_userAddressData *store() { return Lanqi_userAddressData::shared(); }
    static qint64 uid() { return Lanqi_userAddressData::currentUid(); }

    // The list pushed as its openers push it; source 1 records what the opener hears.
    DiliveryAddressViewController *openList(int source, const QString &selectedId = {}) {
        ViewController *from = tab(0)->topViewController();
        Go2PageUtility::pushAddressManagementController(
            from,
            [this](const QVariant &address) {
                // The three lists grow together, so index i of each describes the same call.
                heard.append(address);
                // What the opener finds when it hears: the list has gone, the choice is stored.
                heardWithListOnTop.append(list() != nullptr);
                heardKeyId.append(UserDefaults::standard().string("dilivery_address_address_id"));
            },
            source, selectedId);
        TestSupport::processEvents();
        EXPECT_TRUE(list());
        // The list counts as loaded once its loading count is back to zero; one more event pass
        // follows before it is returned.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return list() && list()->g_loadingViewRetainCount() == 0; }));
        TestSupport::processEvents();
        return list();
    }
    DiliveryAddressViewController *list() const {
        // Null when the app is not up or another screen is on top of the first tab.
        return m_app ? dynamic_cast<DiliveryAddressViewController *>(tab(0)->topViewController()) : nullptr;
    }
    template <class T>
    T *top() const {
        return m_app ? dynamic_cast<T *>(tab(0)->topViewController()) : nullptr;
    }
    static bool idle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen && screen->g_loadingViewRetainCount() == 0; });
    }

    QStringList shownIds() const {
        QStringList ids;
        for (const LQ_AddressItemData &a : list()->deliveryArray()) ids << a.address_id();
        return ids;
    }
    // The id's place in the shown list plus one: the first address is section 1, and an id not
    // shown gives 0 (-1 + 1).
    int sectionOf(const QString &id) const { return int(shownIds().indexOf(id)) + 1; }

    // A finger on a row, scrolled into view first.
    static void tapRow(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        // The row's rect is in content coordinates; subtracting the content offset gives the point
        // inside the table where the finger lands.
        const QPointF centre = table->rectForRowAtIndexPath(path).center() - table->contentOffset();
        Finger(table).tap(centre.toPoint());
        TestSupport::processEvents();
    }
    // Swipes a row to the left and taps its "删除".
    static void swipeDelete(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        const QRectF row = table->rectForRowAtIndexPath(path).translated(-table->contentOffset());
        // The press starts 30 points inside the row's right edge and is dragged 40, then 120
        // points to the left.
        const QPoint start(int(row.right()) - 30, int(row.center().y()));
        Finger finger(table);
        finger.press(start);
        finger.move(start - QPoint(40, 0));
        finger.move(start - QPoint(120, 0));
        finger.release(start - QPoint(120, 0));
        TestSupport::processEvents();
        // The cell is looked up after the swipe. A failed ASSERT in a void helper returns only
        // from the helper, so the calling test carries on unless it checks for the failure.
        TableViewCell *cell = table->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell);
        Button *button = cell->deleteConfirmationButton();
        ASSERT_TRUE(button);
        ASSERT_EQ(button->title(), QStringLiteral("删除"));
        tap(button);
    }
    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    static QString alertMessage() {
        const auto alerts = AlertView::visibleAlerts();
        // The message of the newest visible alert, or empty text when none shows.
        return alerts.isEmpty() ? QString() : alerts.last()->message();
    }
    static void dismissAlert() {
        const auto alerts = AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.isEmpty());
        // Dismisses with button index 0, without animation.
        alerts.last()->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        // Every recorded request whose path matches exactly, in the server's order.
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }

    QVariantList heard;
    QList<bool> heardWithListOnTop;
    QStringList heardKeyId;
};
