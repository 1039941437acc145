#pragma once

#include <QJsonDocument>
#include <QFontMetrics>
#include <QJsonObject>
#include <QLabel>

#include "lottery/LotteryScreens.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "shell/views/iToast.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "views/Controls.h"

// The launched shop on the sandbox's stateful handlers (the guest shopper draws and scans),
// with the lottery screens registered and a virtual clock that the tests advance.
class LotteryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_clock = &TestSupport::useVirtualClock();
        LotteryScreens::registerScreens();
        m_shop = std::make_shared<ShopState>(m_server);
        registerShopHandlers(m_server, m_shop);
        m_server.handle("account/check_for_update.json", [](const SandboxRequest &) {
            return SandboxReply::envelope(QJsonObject{{"has_update", "0"}});
        });
        useSandbox();
        beforeLaunch();
        launchShown();
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        TestSupport::processEvents();
        m_server.clearRequests();
    }
    void TearDown() override {
        ShellTest::TearDown();
        for (const char *name : {"LanQiMagicBoxViewController", "LQZxingViewController", "DiliveryAddressViewController"})
            ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }

    // What a fixture sets up that the launch reads.
    virtual void beforeLaunch() {}

    ViewController *top() const { return tab(0)->topViewController(); }
    QString topClass() const { return ScreenRegistry::classNameOf(top()); }
    template <class Screen>
    Screen *push(const QString &className, const QVariantMap &values = {}) {
        tab(0)->pushViewController(ScreenRegistry::make(className, values), false);
        TestSupport::processEvents();
        return dynamic_cast<Screen *>(top());
    }
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }
    // Every following request to the path answers this envelope (once the gate, if any, is
    // open); earlier scripts go.
    void answer(const QString &path, const QJsonValue &data, const QString &result = "1",
                const QString &error = {}, const QString &message = {},
                std::shared_ptr<SandboxGate> gate = {}) {
        m_server.clearScripts();
        QJsonObject envelope{{"result", result}, {"error", error}, {"message", message}, {"data", data}};
        ScriptedReply reply{200, QJsonDocument(envelope).toJson(QJsonDocument::Compact), 0, {}, false, -1};
        reply.gate = std::move(gate);
        m_server.script(path, reply);
    }
    // The delivery address chosen last, one of the fixtures' shopper's.
    static void storeAddress() {
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setValue("dilivery_address_address_id", "6001");
        defaults.setValue("dilivery_address_receiver_name", QStringLiteral("王小琪"));
        defaults.setValue("dilivery_address_address", QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼"));
        defaults.setValue("dilivery_address_mobile", "13800138000");
    }
    // The words of the toasts on screen.
    QStringList shownToasts() const {
        QStringList words;
        for (iToast *toast : m_window->findChildren<iToast *>())
            if (toast->view() && toast->view()->isVisible()) words << toast->toastText();
        return words;
    }
    // Takes the toasts off the window at once, grounds and all.
    void clearToasts() {
        for (iToast *toast : m_window->findChildren<iToast *>()) delete toast->view();
    }
    static int recordedCount(const QString &entry) {
        return int(Analytics::current().recorded().count(entry));
    }
    static void tap(QWidget *widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
    }
    // Taps the row that opens a one-column wheel, turns it to the row and confirms.
    static void chooseOnWheel(QWidget *row, int choice) {
        tap(row);
        LanqiCommonPickerView *picker = row->window()->findChild<LanqiCommonPickerView *>();
        ASSERT_TRUE(picker);
        picker->m_pickerView()->selectRow(choice, 0, false);
        picker->pickerViewDidSelectRow(picker->m_pickerView(), choice, 0);
        tap(picker->okButton());
        TestSupport::processEvents();
    }

    VirtualClock *m_clock = nullptr;
    std::shared_ptr<ShopState> m_shop;
};

// Every row of a delivery-day wheel shows its whole words inside the wheel's column.
inline void expectDeliveryDaysFitTheWheel(LanqiCommonPickerView *picker, const QStringList &days) {
    ASSERT_TRUE(picker);
    PickerView *wheel = picker->m_pickerView();
    ASSERT_TRUE(wheel);
    ASSERT_EQ(wheel->numberOfRowsInComponent(0), days.size());
    const QRect column = wheel->componentRect(0);
    for (int row = 0; row < days.size(); ++row) {
        wheel->selectRow(row, 0, false);
        auto *label = qobject_cast<QLabel *>(wheel->viewForRow(row, 0));
        ASSERT_TRUE(label) << row;
        EXPECT_EQ(label->text(), days.at(row));
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), column.width())
            << label->text().toStdString();
        EXPECT_GE(label->x(), column.x()) << row;
        EXPECT_LE(label->x() + label->width(), column.x() + column.width()) << row;
    }
}
