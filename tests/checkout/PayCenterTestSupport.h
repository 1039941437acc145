/*
 * Builds the shop's confirmation replies as JSON and provides a test fixture that launches the
 * logged-in shell with the pay centre pushed onto the first tab. Confirmation::data assembles the
 * carts, a summary keyed by each cart_key, the gateway list and an optional address. envelope
 * wraps that data in the result/error/message/data shape. answerConfirmation scripts the sandbox
 * to return it for cart/confirmation.json, so it has to run before the screen is pushed. Helpers
 * find the pay centre as tab 0's top controller and drive it with simulated finger taps and drags.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "checkout/LanQiPayCenterViewController.h"
#include "checkout/PayCenterScreens.h"
#include "partners/PartnerFakes.h"
#include "platform/UserDefaults.h"
#include "sandbox/SandboxServer.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellTestSupport.h"
#include "ui/AlertView.h"
#include "ui/PickerView.h"

// Confirmations as the shop answers them, built per test.
namespace PayCenterFixtures {

// Only the name and attribute vary; every item is priced 59.00 with quantity 1 and a total of
// 59.00.
inline QJsonObject item(const QString &name, const QString &attribute = QString()) {
    return QJsonObject{{"item_short_name", name},
                       {"attribute", attribute},
                       {"item_price", "59.00"},
                       {"quantity", "1"},
                       {"item_total_amount", "59.00"}};
}

// One cart entry in Confirmation::data. Its total goes into cart_summary under the cart's key, not
// into the cart entry itself.
struct Order {
    Order(const char *cartKey = "deal_1") : key(QString::fromUtf8(cartKey)) {}
    QString key;
    QString group = QStringLiteral("product");
    QString discount = QStringLiteral("0.00");
    QString coupon = QStringLiteral("0");
    QString cardno;
    QString deliveryFee = QStringLiteral("0.00");
    QString reduction = QStringLiteral("0.00");
    QString total = QStringLiteral("99.00");
    QJsonArray items = QJsonArray{item(QStringLiteral("水漾玻尿酸补水面膜"))};
};

// Only the address text and id vary. The uid, receiver, mobile and empty phone are the same for
// every address.
inline QJsonObject address(const QString &text, const QString &id = QStringLiteral("6001")) {
    return QJsonObject{{"address_id", id},          {"uid", "10086"},        {"receiver_name", "王小琪"},
                       {"address", text},            {"mobile", "13800138000"}, {"phone", ""}};
}

// Keeps the order of the ids and any duplicates. "COD" and "AlipayMobileApp" get their own names,
// and any other id gets the web-pay name. Each description is the name plus a fixed suffix.
inline QJsonArray gateways(const QStringList &ids) {
    QJsonArray list;
    for (const QString &id : ids) {
        const QString name = id == "COD" ? QStringLiteral("货到付款")
                             : id == "AlipayMobileApp" ? QStringLiteral("支付宝客户端支付")
                                                       : QStringLiteral("支付宝网页支付");
        list.append(QJsonObject{{"id", id}, {"name", name}, {"description", name + QStringLiteral("说明")}});
    }
    return list;
}

// The default has one "deal_1" order, all three gateways and an address. Set address to nullopt to
// send a reply with no address key.
struct Confirmation {
    QList<Order> orders{Order{"deal_1"}};
    QString total = QStringLiteral("99.00");
    QString balance = QStringLiteral("0.00");
    QString showCod = QStringLiteral("1");
    std::optional<QJsonObject> address = PayCenterFixtures::address(QStringLiteral("上海-上海市-浦东新区 世纪大道100号"));
    QStringList gateways{QStringLiteral("COD"), QStringLiteral("AlipayMobileApp"), QStringLiteral("AlipayMobileWap")};

    QJsonObject data() const {
        QJsonArray carts;
        QJsonObject summary{{"total_amount", total},        {"total_delivery_fee", "0.00"},
                            {"delivery_fee_reduction", "0.00"}, {"balance", balance},
                            {"show_cod", showCod}};
        for (const Order &o : orders) {
            carts.append(QJsonObject{{"cart_key", o.key},
                                     {"group", o.group},
                                     {"order_discount_price", o.discount},
                                     {"promo_card_effect_params", o.coupon},
                                     {"promo_cardno", o.cardno},
                                     {"delivery_fee", o.deliveryFee},
                                     {"delivery_fee_reduction", o.reduction},
                                     {"shipping_system_name", "蓝琪自营"},
                                     {"item_details", o.items}});
            // Summary entries are keyed by cart key. Two orders with the same key give two cart
            // entries but only one summary entry, holding the last order's total. A key such as
            // "balance" would overwrite that summary field.
            summary.insert(o.key, QJsonObject{{"total_amount", o.total}});
        }
        QJsonObject out{{"cart", carts}, {"cart_summary", summary}, {"payment_gateway_list", PayCenterFixtures::gateways(gateways)}};
        // With no address, the "address" key is left out of the reply entirely rather than sent as
        // null.
        if (address) out.insert("address", *address);
        return out;
    }
};

// The result defaults to "1". Pass another value to send a reply whose result is not "1". The
// error and message fields are always empty strings.
inline QByteArray envelope(const QJsonValue &data, const QString &result = QStringLiteral("1")) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace PayCenterFixtures

// The launched shop with the pay centre opened over the first tab, as the cart opens it.
class PayCenterTest : public ShellTest {
protected:
    void SetUp() override {
        // The order matters. Screens are registered before anything makes them, and the sandbox is
        // in place before launch so that launch and login requests reach it.
        ShellTest::SetUp();
        PayCenterScreens::registerScreens();
        useSandbox();
        launchShown();
        logIn();
        // Each test starts as a first visit: a city list the home screen asked for is dropped
        // once stored. (Waiting for a request that does not come was 3 idle seconds a test.)
        if (!requestsTo("config/enable_cod.json").isEmpty())
            TestSupport::waitUntil([] { return UserDefaults::standard().contains("codcities"); });
        // Removed whether or not a request was seen, so no test inherits a stored city list.
        UserDefaults::standard().remove("codcities");
    }
    // An Alipay client is there, so its road is the one preselected where it comes first.
    FakePartners m_partners;

    void TearDown() override {
        // The picker is deleted while payCenter() can still reach it through m_app, that is,
        // before ShellTest::TearDown.
        if (LanQiPayCenterViewController *screen = payCenter())
            if (screen->pickerView()) delete screen->pickerView();
        ShellTest::TearDown();
        ScreenRegistry::unregisterScreen("LanQiPayCenterViewController");
    }

    // Every confirmation request answers this one.
    void answerConfirmation(const PayCenterFixtures::Confirmation &c) {
        // Answers with HTTP status 200 and the enveloped body of this confirmation.
        m_server.script("cart/confirmation.json", ScriptedReply{200, PayCenterFixtures::envelope(c.data()), 0, {}, false, -1});
    }
    // Opens the pay centre with the given confirmation answered; waits until its table shows.
    LanQiPayCenterViewController *open(const PayCenterFixtures::Confirmation &c, bool waitShown = true) {
        answerConfirmation(c);
        return openAsScripted(waitShown);
    }
    // Uses whatever confirmation is already scripted. The screen is pushed without animation.
    LanQiPayCenterViewController *openAsScripted(bool waitShown = true) {
        ViewController *screen = ScreenRegistry::make("LanQiPayCenterViewController", {});
        tab(0)->pushViewController(screen, false);
        TestSupport::processEvents();
        if (waitShown) {
            // EXPECT rather than ASSERT, so a timeout is reported but the current payCenter() is
            // still returned. It may not be shown yet.
            EXPECT_TRUE(TestSupport::waitUntil([this] { return payCenter() && payCenter()->isTableShown() && idle(); }));
            TestSupport::processEvents();
        }
        return payCenter();
    }
    LanQiPayCenterViewController *payCenter() const {
        // Returns nullptr when there is no app or when the top controller of tab 0 is some other
        // screen.
        return m_app ? dynamic_cast<LanQiPayCenterViewController *>(tab(0)->topViewController()) : nullptr;
    }
    // Idle means the pay centre is on top and its loading count is zero. With no pay centre this
    // is false.
    bool idle() const { return payCenter() && payCenter()->g_loadingViewRetainCount() == 0; }
    bool waitIdle() const { return TestSupport::waitUntil([this] { return idle(); }); }

    // Exact path match, kept in the order the sandbox recorded the requests.
    QList<SandboxRequest> requestsTo(const QString &path) const {
        QList<SandboxRequest> out;
        for (const SandboxRequest &r : m_server.requests())
            if (r.path == path) out << r;
        return out;
    }

    // A finger on the row, scrolled into view first.
    void tapRow(const IndexPath &path) {
        TableView *table = payCenter()->m_tableView();
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        // Row rects are in content coordinates. Subtracting the scroll offset gives view
        // coordinates: a row centred at y=900 with an offset of 700 is tapped at y=200.
        const QPointF centre = table->rectForRowAtIndexPath(path).center() - table->contentOffset();
        Finger(table).tap(centre.toPoint());
        TestSupport::processEvents();
    }
    TableViewCell *cellAt(const IndexPath &path) const {
        TableView *table = payCenter()->m_tableView();
        // Scrolled first so that the row is laid out before its cell is asked for.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }
    static void tap(QWidget *widget) {
        // An ASSERT failure here returns only from tap, so the caller goes on after the reported
        // failure.
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    // The open picker's wheel turned by rows, then "确定".
    static void choose(LanqiCommonPickerView *picker, int rows) {
        PickerView *wheel = picker->m_pickerView();
        // With rows of 0 or less there is no drag, and the current selection is confirmed.
        // Otherwise the finger moves up 22 px per row midway and releases 44 px per row above the
        // centre, so 2 rows ends 88 px up.
        if (rows > 0) {
            const QPoint centre(wheel->componentRect(0).center().x(), wheel->height() / 2);
            Finger finger(wheel);
            finger.press(centre);
            finger.move(centre - QPoint(0, 22 * rows));
            finger.release(centre - QPoint(0, 44 * rows));
            TestSupport::processEvents();
        }
        tap(picker->okButton());
    }
    QString topClassName() const { return ScreenRegistry::classNameOf(tab(0)->topViewController()); }
};
