#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "foundation/Money.h"
#include "checkout/ShopCarTable.h"
#include "shell/views/YKProgressHUD.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"

namespace {

class CartEditingTest : public CartShellTest {
protected:
    void SetUp() override {
        CartShellTest::SetUp();
        openCart();
    }
    QList<SandboxRequest> updates() const { return requestsTo("cart/update.json"); }
    bool waitUpdates(int count) const {
        return TestSupport::waitUntil([&] { return int(updates().size()) >= count; });
    }
    QString quantityOf(const QString &key) const {
        for (const auto &item : cart()->cartProducts())
            if (item.item_key() == key) return item.quantity();
        return {};
    }
    // The server's total and what a change adds, to compare with the strip's amount in cents:
    // shown from the local sum or, once the answer is in, from the server's.
    static QString shownAmount(const QString &serverTotal, const QString &added) {
        return (Money::fromText(serverTotal).value_or(Money()) + Money::fromText(added).value_or(Money())).text();
    }
    QString stripAmount() const {
        const auto shown = Money::fromText(cart()->labelTotalAmount()->text());
        return shown ? shown->text() : QStringLiteral("<none>");
    }
    LanqiCommonPickerView *openPicker(const QString &key) {
        tap(row(rowOfKey(key))->quantityButton());
        return cart()->visiblePicker(LanQiShopCarViewController::kQuantityPickerTag);
    }
    // The wheel one row further, then a tap on the dimmed screen above the picker; back when
    // the picker has gone.
    void turnAndLeave(LanqiCommonPickerView *picker) {
        ASSERT_TRUE(picker);
        turnWheel(picker, 1);
        QPointer<LanqiCommonPickerView> open(picker);
        Finger(picker).tap(QPoint(160, 60));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !open || !open->isVisible(); }));
    }
    // A finger drawn to the left over the right half of a row.
    static void swipeLeft(QWidget *cell) {
        const QPoint from(300, cell->height() / 2);
        Finger finger(cell);
        finger.press(from);
        for (int dx = 10; dx <= 120; dx += 10) finger.move(from - QPoint(dx, 0));
        finger.release(from - QPoint(120, 0));
        TestSupport::processEvents();
    }
};

}  // namespace

TEST_F(CartEditingTest, MinusAtOneAsksBeforeRemoving) {
    // The mall line holds one piece.
    tap(row(rowOfKey("k_3002"))->minus_button());
    ASSERT_TRUE(waitAlert("确定删除此商品?"));
    EXPECT_EQ(topAlert()->tag(), 1000);
    TestSupport::saveScreenshot(m_window.get(), "cart_removal_alert");
    answerAlert("取消");
    TestSupport::processEvents();
    EXPECT_TRUE(updates().isEmpty());

    ScriptedReply removed{200, [&] {
                              QJsonObject data = cartData();
                              QJsonArray lines = data.value("cart").toArray();
                              lines.removeAt(2);
                              data.insert("cart", lines);
                              data.insert("total_items_amount", "237.00");
                              data.insert("total_quantity", "4");
                              return envelope(data);
                          }()};
    removed.gate = std::make_shared<SandboxGate>();  // the alert's own event pass must not see the answer
    m_server.script("cart/update.json", removed);
    tap(row(rowOfKey("k_3002"))->minus_button());
    ASSERT_TRUE(waitAlert("确定删除此商品?"));
    answerAlert("确定");
    EXPECT_EQ(cart()->g_loadingViewRetainCount(), 1);  // a removal shows the indicator
    removed.gate->open();
    ASSERT_TRUE(waitUpdates(1));
    EXPECT_EQ(updates().first().field("item_key"), "k_3002");
    EXPECT_EQ(updates().first().field("quantity"), "0");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(rowOfKey("k_3002"), -1);
    EXPECT_TRUE(recorded("event shopCar_edit_delete"));
    // The badge and the strip follow the answer.
    EXPECT_EQ(cart()->labelTotalAmount()->text(), "237");
    EXPECT_EQ(badge(), 4);
}

TEST_F(CartEditingTest, PlusStopsAtTheLimitOrTwenty) {
    // The lipstick (59) is limited to 3 and holds 1.
    const int pieces = cart()->labelProductCount()->text().toInt();
    const QString amount = cart()->parsedCartData()->total_items_amount();
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    EXPECT_EQ(row(rowOfKey("k_hd1007"))->quantityButton()->title(), "2");
    // At once, from the shown quantities.
    EXPECT_EQ(cart()->labelProductCount()->text(), QString::number(pieces + 1));
    EXPECT_EQ(stripAmount(), shownAmount(amount, "59"));
    ASSERT_TRUE(waitIdle());
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(quantityOf("k_hd1007"), "3");
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    ASSERT_TRUE(waitAlert("超过限购数量"));
    answerAlert("确定");
    EXPECT_EQ(updates().size(), 2);
    EXPECT_EQ(updates().last().field("quantity"), "3");

    // Without a limit the picker offers 20 and plus stops there.
    LanqiCommonPickerView *picker = openPicker("k_3002");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 20);
    EXPECT_EQ(picker->m_pickerView()->tag(), LanQiShopCarViewController::kQuantityWheelTag);
    tap(picker->cancelButton());
    TestSupport::processEvents();
    m_server.script("cart/update.json", ScriptedReply{200, [&] {
                                                          QJsonObject data = cartData();
                                                          QJsonArray lines = data.value("cart").toArray();
                                                          QJsonObject mall = lines.at(2).toObject();
                                                          mall.insert("quantity", "20");
                                                          lines.replace(2, mall);
                                                          data.insert("cart", lines);
                                                          return envelope(data);
                                                      }()});
    picker = openPicker("k_3002");
    turnWheel(picker, 2);
    picker->m_pickerView()->selectRow(19, 0);  // the wheel spun to its end
    tap(picker->okButton());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(updates().last().field("quantity"), "20");
    EXPECT_EQ(quantityOf("k_3002"), "20");
    const int sent = int(updates().size());
    tap(row(rowOfKey("k_3002"))->plus_button());
    ASSERT_TRUE(waitAlert("超过限购数量"));
    EXPECT_EQ(int(updates().size()), sent);
}

TEST_F(CartEditingTest, ThePickerOffersTheLimitAndSendsOnlyAChange) {
    LanqiCommonPickerView *picker = openPicker("k_hd1001");  // limit 5, holds 2
    ASSERT_TRUE(picker);
    EXPECT_EQ(View::tag(picker), LanQiShopCarViewController::kQuantityPickerTag);
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 5);
    EXPECT_EQ(picker->m_pickerView()->selectedRowInComponent(0), 1);
    TestSupport::saveScreenshot(m_window.get(), "cart_quantity_picker");
    tap(picker->okButton());
    TestSupport::processEvents();
    EXPECT_TRUE(updates().isEmpty());

    const int pieces = cart()->labelProductCount()->text().toInt();
    const QString amount = cart()->parsedCartData()->total_items_amount();
    picker = openPicker("k_hd1001");
    turnWheel(picker, 2);
    EXPECT_EQ(picker->m_pickerView()->selectedRowInComponent(0), 3);
    tap(picker->okButton());
    ASSERT_TRUE(waitUpdates(1));
    EXPECT_EQ(updates().first().field("quantity"), "4");
    EXPECT_EQ(cart()->labelProductCount()->text(), QString::number(pieces + 2));
    EXPECT_EQ(stripAmount(), shownAmount(amount, "178"));  // two more at 89
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(quantityOf("k_hd1001"), "4");
}

TEST_F(CartEditingTest, TwoQuickStepsLeaveOneUpdate) {
    QJsonObject three = cartData();
    QJsonArray lines = three.value("cart").toArray();
    QJsonObject lipstick = lines.at(1).toObject();
    lipstick.insert("quantity", "3");
    lines.replace(1, lipstick);
    three.insert("cart", lines);
    ScriptedReply slow{200, envelope(three)};
    slow.gate = std::make_shared<SandboxGate>();  // no answer before both taps were looked at
    slow.times = -1;
    m_server.script("cart/update.json", slow);
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    QPointer<LanqiCartUpdateAction> first = cart()->cartUpdateAction();
    ASSERT_TRUE(first && first->isRequesting());
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    // The first is cancelled on the client before its answer comes.
    EXPECT_NE(cart()->cartUpdateAction(), first.data());
    EXPECT_TRUE(!first || !first->isRequesting());
    EXPECT_EQ(row(rowOfKey("k_hd1007"))->quantityButton()->title(), "3");
    slow.gate->open();
    ASSERT_TRUE(waitIdle());
    // The cancelled first step may still reach the server, even after the second: two
    // connections keep no order between them.
    const auto sent = updates();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto &update) { return update.field("quantity") == "3"; }));
    EXPECT_EQ(quantityOf("k_hd1007"), "3");
}

TEST_F(CartEditingTest, AFailedUpdateBringsBackTheServersQuantities) {
    ScriptedReply refused{200, envelope(QJsonValue::Null, "每人限购3件", "0")};
    refused.gate = std::make_shared<SandboxGate>();
    m_server.script("cart/update.json", refused);
    const QString pieces = cart()->labelProductCount()->text();
    const QString amount = cart()->labelTotalAmount()->text();
    tap(row(rowOfKey("k_hd1001"))->plus_button());
    EXPECT_EQ(row(rowOfKey("k_hd1001"))->quantityButton()->title(), "3");
    EXPECT_NE(cart()->labelTotalAmount()->text(), amount);
    refused.gate->open();
    ASSERT_TRUE(waitAlert("每人限购3件"));
    answerAlert("确定");
    EXPECT_EQ(row(rowOfKey("k_hd1001"))->quantityButton()->title(), "2");
    EXPECT_EQ(cart()->labelProductCount()->text(), pieces);
    EXPECT_EQ(cart()->labelTotalAmount()->text(), amount);
}

TEST_F(CartEditingTest, EditModeButtonsSwipeAndPendingPicks) {
    // Only product rows can be deleted; a finger swiping a line to the left offers "删除",
    // which asks first.
    TableView *table = cart()->m_tableView();
    EXPECT_FALSE(cart()->canEditRowAtIndexPath(table, {0, 0}));
    EXPECT_FALSE(cart()->canEditRowAtIndexPath(table, {1, 0}));
    LanQiCartProductCell *lipstick = row(rowOfKey("k_hd1007"));
    ASSERT_TRUE(lipstick);
    swipeLeft(lipstick);
    ASSERT_TRUE(lipstick->showingDeleteConfirmation());
    EXPECT_EQ(lipstick->deleteConfirmationButton()->currentTitle(), "删除");
    tap(lipstick->deleteConfirmationButton());
    ASSERT_TRUE(waitAlert("确定删除此商品?"));
    answerAlert("取消");
    EXPECT_TRUE(updates().isEmpty());

    tap(leftBarButton());
    EXPECT_TRUE(cart()->m_IsEditMode());
    EXPECT_EQ(barTitle(leftBarButton()), "返回");
    EXPECT_EQ(barTitle(rightBarButton()), "完成");
    EXPECT_TRUE(cart()->m_tableView()->isEditing());
    EXPECT_TRUE(recorded("event shopCar_edit_click"));
    // The delete controls push the lines right; the total and the keys stay whole beside them.
    LanQiCartProductCell *mask = row(rowOfKey("k_hd1001"));
    EXPECT_LT(mask->contentView()->width(), 320);
    EXPECT_LE(View::frame(mask->labelTotalPrice()).right(), mask->contentView()->width());
    EXPECT_LE(View::frame(mask->plus_button()).right(), View::frame(mask->labelTotalPrice()).x());
    EXPECT_LE(View::frame(mask->labelName()).right(), mask->contentView()->width());
    TestSupport::saveScreenshot(m_window.get(), "cart_edit_mode");

    // A wheel turned and left with a tap beside the picker is a pick not sent yet: "返回"
    // drops it.
    turnAndLeave(openPicker("k_hd1001"));
    tap(leftBarButton());
    TestSupport::processEvents();
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_FALSE(cart()->m_IsEditMode());
    EXPECT_TRUE(recorded("event shopCar_edit_back"));
    EXPECT_EQ(barTitle(rightBarButton()), "去结算");
    EXPECT_TRUE(cart()->m_button_submit()->isVisibleTo(cart()->m_TitleView()));
    mask = row(rowOfKey("k_hd1001"));
    EXPECT_EQ(View::frame(mask->labelTotalPrice()), QRectF(240, 45, 72, 21));
    EXPECT_EQ(View::frame(mask->labelName()).width(), 232);

    // "完成" does not send a wheel left with a tap beside it either: only "确定" picks.
    tap(leftBarButton());
    turnAndLeave(openPicker("k_hd1001"));
    tap(rightBarButton());
    TestSupport::processEvents();
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_EQ(quantityOf("k_hd1001"), "2");
    EXPECT_EQ(row(rowOfKey("k_hd1001"))->quantityButton()->title(), "2");
    EXPECT_FALSE(cart()->m_IsEditMode());
    EXPECT_TRUE(recorded("event shopCar_edit_done"));
    EXPECT_FALSE(cart()->m_button_submit()->isVisibleTo(cart()->m_TitleView()));

    // A wheel turned and confirmed in edit mode is sent at once. It is the first update the
    // shop hears: neither "返回" nor "完成" above sent the wheels left with a tap (those read 3).
    tap(leftBarButton());
    QPointer<LanqiCommonPickerView> confirmed = openPicker("k_hd1001");
    ASSERT_TRUE(confirmed);
    turnWheel(confirmed, 2);
    tap(confirmed->okButton());
    ASSERT_TRUE(waitUpdates(1));
    EXPECT_TRUE(cart()->m_IsEditMode());
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(updates().size(), 1);
    EXPECT_EQ(updates().first().field("item_key"), "k_hd1001");
    EXPECT_EQ(updates().first().field("quantity"), "4");
    EXPECT_EQ(quantityOf("k_hd1001"), "4");
    tap(rightBarButton());
    EXPECT_FALSE(cart()->m_IsEditMode());

    // "取消" drops a turned wheel, in edit mode too.
    tap(leftBarButton());
    QPointer<LanqiCommonPickerView> picker = openPicker("k_hd1001");
    ASSERT_TRUE(picker);
    turnWheel(picker, 1);
    tap(picker->cancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !picker || !picker->isVisible(); }));
    tap(rightBarButton());
    TestSupport::processEvents();
    EXPECT_EQ(updates().size(), 1);
    // The next update that must come is the plus button's: nothing went before it.
    tap(row(rowOfKey("k_hd1001"))->plus_button());
    ASSERT_TRUE(waitUpdates(2));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(updates().size(), 2);
    EXPECT_EQ(updates().last().field("quantity"), "5");
}

// The red "删除" at a row's right end: the row slides aside, so the line total stays whole
// and left of the button on screen, in edit mode (the minus) and from a swipe; once the
// button goes the total is back in its place.
TEST_F(CartEditingTest, TheDeleteButtonPushesTheLineAsideInsteadOfCoveringItsTotal) {
    struct Case {
        const char *name;
        bool editMode;
    };
    for (const Case &c : {Case{"the minus in edit mode", true}, Case{"a swipe outside edit mode", false}}) {
        SCOPED_TRACE(c.name);
        const QRect restingTotal = row(rowOfKey("k_hd1001"))->labelTotalPrice()->geometry();
        if (c.editMode) tap(leftBarButton());
        ASSERT_EQ(cart()->m_IsEditMode(), c.editMode);
        LanQiCartProductCell *line = row(rowOfKey("k_hd1001"));
        ASSERT_TRUE(line);
        if (c.editMode) {
            auto *minus = line->findChild<QWidget *>("lanqi_editingControl");
            ASSERT_TRUE(minus && minus->isVisible());
            tap(minus);
        } else {
            swipeLeft(line);
        }
        ASSERT_TRUE(line->showingDeleteConfirmation());
        Button *remove = line->deleteConfirmationButton();
        const auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(m_window.get(), QPoint(0, 0)), w->size()); };
        const QRect button = inWindow(remove);
        const QRect total = inWindow(line->labelTotalPrice());
        EXPECT_LE(total.right(), button.left() - 1) << "total " << total.x() << "+" << total.width() << ", button at " << button.x();
        EXPECT_GE(total.left(), 0);
        // What the shopper sees there is the total's own text, not the button.
        EXPECT_EQ(m_window->childAt(total.center()), line->labelTotalPrice());
        EXPECT_TRUE(remove == m_window->childAt(button.center()) ||
                    remove->isAncestorOf(m_window->childAt(button.center())));
        TestSupport::saveScreenshot(m_window.get(), c.editMode ? "cart_edit_delete_button" : "cart_swipe_delete_button");

        if (c.editMode) {
            tap(leftBarButton());  // "返回"
        } else {
            // A tap on another line only takes the button away.
            Finger(cart()->m_tableView()).tap(QPoint(160, 5));
        }
        TestSupport::processEvents();
        EXPECT_FALSE(line->showingDeleteConfirmation());
        EXPECT_EQ(line->labelTotalPrice()->geometry(), restingTotal);
        EXPECT_EQ(line->contentView()->x(), 0);
    }
    EXPECT_TRUE(updates().isEmpty());
}

TEST_F(CartEditingTest, EditWaitsWhileAnUpdateRuns) {
    ScriptedReply held{200, envelope(cartData())};
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("cart/update.json", held);
    tap(row(rowOfKey("k_hd1007"))->plus_button());
    tap(leftBarButton());
    EXPECT_FALSE(cart()->m_IsEditMode());
    ProgressHUD *hud = ProgressHUD::HUDForView(cart());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "请稍候");
    EXPECT_EQ(hud->mode(), ProgressHUD::Text);
    TestSupport::saveScreenshot(m_window.get(), "cart_please_wait");
    held.gate->open();
    ASSERT_TRUE(waitIdle());
}
