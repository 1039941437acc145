#pragma once

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/LanQiShopCarViewController.h"
#include "checkout/ShopCarCells.h"
#include "platform/Analytics.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/KestrelTabBarController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ShellTestSupport.h"
#include "support/GuestInstallation.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"
#include "views/Buttons.h"

// The launched shop with the cart tab's screen registered, and what a shopper does on it:
// tapping the cart tab, buttons of rows and the navigation bar, answering alerts and turning
// the quantity wheel.
class CartShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ShopCarScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        // The token ShellTest::logIn() hands the client ("token") is the fixtures' shopper's: its
        // orders and addresses are the fixtures'.
        m_shop->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopAccountRoad::kGuest));
        useSandbox();
        // The client is an installation the shop knows: its guest cart is the one filled here.
        ShopSeed::beTheInstallation();
        // These screens are tried on the fixtures' filled cart, the guest's and the logged-in
        // shopper's alike (its pictures on the running server); a new shopper's is empty.
        if (startsWithSampleCart()) {
            ShopSeed::sampleCart(*m_shop);
            ShopSeed::sampleCart(*m_shop, QStringLiteral("tk:token"));
        }
        launchShown();
    }
    virtual bool startsWithSampleCart() const { return true; }
    void TearDown() override {
        ShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiShopCarViewController");
    }

    LanQiShopCarViewController *cart() const {
        return dynamic_cast<LanQiShopCarViewController *>(tab(3)->viewControllers().value(0));
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    int badge() const { return tabs()->m_badgeView()->badgeValue(); }
    bool badgeShown() const { return tabs()->m_badgeView()->isVisible(); }

    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    void tapTab(int index) { tap(tabs()->tabBar()->buttons().at(index)); }
    // The screen is idle: no request of its own is loading.
    bool waitIdle() const {
        return TestSupport::waitUntil([this] {
            return cart() && cart()->g_loadingViewRetainCount() == 0 &&
                   !(cart()->cartUpdateAction() && cart()->cartUpdateAction()->isRequesting());
        });
    }
    // Taps the cart tab and waits for the answer to be drawn.
    void openCart() {
        const int before = int(requestsTo("cart/show.json").size());
        tapTab(3);
        ASSERT_TRUE(cart());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/show.json").size()) > before; }));
        ASSERT_TRUE(waitIdle());
        TestSupport::processEvents();
    }
    // Leaves the cart for the first tab and comes back.
    void revisitCart() {
        tapTab(0);
        openCart();
    }

    QWidget *leftBarButton() const { return cart()->navigationItem()->leftBarView(); }
    QWidget *rightBarButton() const { return cart()->navigationItem()->rightBarView(); }
    static QString barTitle(QWidget *view) {
        auto *button = qobject_cast<Button *>(view);
        return button ? button->title() : QString();
    }

    // A product row in view (scrolled to).
    LanQiCartProductCell *row(int r) const {
        cart()->m_tableView()->scrollToRowAtIndexPath(IndexPath{0, r}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return cart()->productCellAtRow(r);
    }
    LQShopCartRecommendationProductCell *recommendationRow(int r) const {
        cart()->m_tableView()->scrollToRowAtIndexPath(IndexPath{1, r}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQShopCartRecommendationProductCell *>(
            cart()->m_tableView()->cellForRowAtIndexPath(IndexPath{1, r}));
    }
    // The row of a line by its item key.
    int rowOfKey(const QString &key) const {
        const auto &items = cart()->cartProducts();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].item_key() == key) return i + (cart()->showActivityContent() ? 1 : 0);
        return -1;
    }

    static AlertView *topAlert() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    static bool waitAlert(const QString &message) {
        return TestSupport::waitUntil([&] { return topAlert() && topAlert()->message() == message; });
    }
    // A finger on the alert's button with that title.
    static void answerAlert(const QString &button) {
        AlertView *alert = topAlert();
        ASSERT_TRUE(alert);
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonTitleAtIndex(i) == button) {
                tap(alert->buttonAtIndex(i));
                TestSupport::processEvents();
                return;
            }
        FAIL() << "no button " << button.toStdString();
    }

    // The wheel of an open picker turned by a drag of rows (positive: further down the list).
    static void turnWheel(LanqiCommonPickerView *picker, int rows) {
        PickerView *wheel = picker->m_pickerView();
        const QPoint centre(wheel->componentRect(0).center().x(), wheel->height() / 2);
        Finger finger(wheel);
        finger.press(centre);
        finger.move(centre - QPoint(0, 24 * rows));
        finger.release(centre - QPoint(0, 48 * rows));
        TestSupport::processEvents();
    }

    static QByteArray envelope(const QJsonValue &data, const QString &message = {}, const QString &result = "1") {
        return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }
    // The sandbox's cart answer, for a test to change and answer with.
    QJsonObject cartData() const {
        return QJsonDocument::fromJson(*m_server.fixture("cart/show.json")).object().value("data").toObject();
    }
    void answerShowOnce(const QJsonObject &data) {
        m_server.script("cart/show.json", ScriptedReply{200, envelope(data)});
    }
    static bool recorded(const QString &entry) { return Analytics::current().recorded().contains(entry); }

    std::shared_ptr<ShopState> m_shop;
};
