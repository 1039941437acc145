/*
 * Tests the lottery join form end to end against scripted sandbox answers. Each test scripts the
 * stage answer, pushes the form onto the first tab and waits for its loading to end, then works
 * its table rows: row 0 is the address card, row 1 the phone number and code, and row 2 the join
 * button. Alerts are read and answered through answerAlert, and the requests the form sent are
 * checked afterwards with requestsTo. Each test ends by checking whether the form is still on top,
 * which tells whether it was kept or left.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "LotteryTestSupport.h"
#include "foundation/YKUserDataInfo.h"
#include "lottery/purchase/LanQiLotteryPayCenterViewController.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"

namespace {

// Address answer shared by the tests; its address_id "6001" is the value the join request must
// carry.
const QJsonObject kAddress{{"address_id", "6001"},
                           {"receiver_name", QStringLiteral("王小琪")},
                           {"address", QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼")},
                           {"mobile", "13800138000"}};

// Tapping first focuses the field so insertText goes into it; the text is inserted exactly as
// given, spaces included.
void typeInto(TextField *field, const QString &text) {
    Finger(field).tap(field->rect().center());
    field->insertText(text);
}

}  // namespace

class JoinFormTest : public LotteryTest {
protected:
    void SetUp() override {
        LotteryTest::SetUp();
        // Every test starts logged in, before any form is opened.
        logIn();
    }
    // The form after its stage answer.
    LanQiLotteryPayCenterViewController *open(const QJsonObject &stage) {
        // answer() drops earlier scripts, so the stage must be scripted before the push, and any
        // later answer() replaces this one once the stage has loaded.
        answer("lottery/user_lottery_stage.json", stage);
        auto *form = push<LanQiLotteryPayCenterViewController>(QStringLiteral("LanQiLotteryPayCenterViewController"),
                                                               {{"hash_id", "hd2048"}});
        EXPECT_TRUE(form);
        // A zero retain count means the stage answer has been handled. These are EXPECTs rather
        // than ASSERTs, so the form is still returned on a timeout and the caller's own checks
        // fail instead.
        EXPECT_TRUE(TestSupport::waitUntil([form] { return form->g_loadingViewRetainCount() == 0; }));
        TestSupport::processEvents();
        return form;
    }
    template <class Cell>
    Cell *row(LanQiLotteryPayCenterViewController *form, int index) {
        // Gives null when the row holds another cell type or none, so callers assert on the
        // result.
        return qobject_cast<Cell *>(form->m_table_LotteryPayCenter()->cellForRowAtIndexPath({0, index}));
    }
    qreal height(LanQiLotteryPayCenterViewController *form, int index) {
        return form->m_table_LotteryPayCenter()->rectForRowAtIndexPath({0, index}).height();
    }
    // The one alert shown: its message, answered with button.
    QString answerAlert(int button = 0) {
        if (!TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); })) return QStringLiteral("<none>");
        AlertView *alert = AlertView::visibleAlerts().first();
        const QString message = alert->message();
        alert->pressButton(button);
        // Lets the dismissal's action, such as leaving the form, run before the caller checks
        // top().
        TestSupport::processEvents();
        return message;
    }
    Button *joinButton(LanQiLotteryPayCenterViewController *form) {
        return row<LanQigo2LotteryPaybuttonTableCell>(form, 2)->m_button_goLottery();
    }
};

TEST_F(JoinFormTest, ARefusedStageExplainsAndLeaves) {
    const std::pair<const char *, QString> cases[] = {{"participated", QStringLiteral("已经参加过了")},
                                                      {"expired", QStringLiteral("抽奖已经结束")},
                                                      {"error", QStringLiteral("系统错误,请重试")}};
    // Each refusal (allow_join "0") must alert its own message and leave the form once the alert
    // is answered.
    for (const auto &[result, message] : cases) {
        // The form leaves once the alert is answered and may be gone by the time it is looked at.
        QPointer<LanQiLotteryPayCenterViewController> form = open(QJsonObject{{"allow_join", "0"}, {"result", result}});
        ASSERT_TRUE(form);
        ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), LanQiLotteryPayCenterViewController::kStageAlertTag);
        // A refused form keeps its table hidden behind the alert.
        EXPECT_FALSE(form->m_table_LotteryPayCenter()->isVisible());
        EXPECT_EQ(answerAlert(), message);
        EXPECT_NE(top(), form.data());
    }
}

TEST_F(JoinFormTest, AKnownNumberJoinsWithTheAddressAlone) {
    LanQiLotteryPayCenterViewController *form = open(QJsonObject{
        {"allow_join", "1"}, {"result", "ever_validated"}, {"mobile", "13800138000"}, {"address", kAddress}});
    ASSERT_TRUE(form->m_table_LotteryPayCenter()->isVisible());
    // With a known number and an address, the number row is 40 high and the button row 558.
    EXPECT_DOUBLE_EQ(height(form, 1), 40);
    EXPECT_DOUBLE_EQ(height(form, 2), 558);
    auto *address = row<LanQiLotteryAddressTableCell>(form, 0);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->m_label_userName()->text(), QStringLiteral("王小琪（姓名）"));
    // The address row takes its height from the card's frame.
    EXPECT_DOUBLE_EQ(height(form, 0), View::frame(address).height());
    // The answer's message is empty, so the success words come from the form itself.
    answer("lottery/join.json", QJsonObject{{"result", "success"}, {"message", ""}});
    tap(joinButton(form));
    EXPECT_EQ(answerAlert(), QStringLiteral("参与成功"));
    const SandboxRequest sent = requestsTo("lottery/join.json").last();
    // A known number sends no verify_code; only the stage's hash_id and the address go.
    EXPECT_EQ(sent.fields, (QList<QPair<QString, QString>>{{"hash_id", "hd2048"}, {"address_id", "6001"}}));
    EXPECT_NE(top(), form);  // joined: the form is left
}

// The address card grows with its address, and what it shows grows with it: its rounded mask
// was cut at the card's first height, so the phone line and the card's foot were lost.
TEST_F(JoinFormTest, TheAddressCardShowsItsWholeAddress) {
    const QString addresses[] = {kAddress.value("address").toString(),
                                 QStringLiteral("新疆-乌鲁木齐市-天山区 解放南路12号幸福小区8号楼2单元1502室东侧")};
    for (const QString &text : addresses) {
        SCOPED_TRACE(text.toStdString());
        QJsonObject address = kAddress;
        address.insert("address", text);
        LanQiLotteryPayCenterViewController *form =
            open(QJsonObject{{"allow_join", "1"}, {"result", "ever_validated"}, {"mobile", "13800138000"}, {"address", address}});
        auto *cell = row<LanQiLotteryAddressTableCell>(form, 0);
        ASSERT_TRUE(cell);
        Label *phone = cell->m_label_phoneNum();
        QWidget *card = phone->parentWidget();
        ASSERT_TRUE(card);
        // An empty mask means nothing is clipped, so the whole rect counts as shown.
        const QRegion shown = card->mask().isEmpty() ? QRegion(card->rect()) : card->mask();
        EXPECT_EQ(shown.intersected(phone->geometry()), QRegion(phone->geometry()));
        // The shown area must reach within 2 px of the card's foot.
        EXPECT_GE(shown.boundingRect().bottom(), card->height() - 2);
        // geometry().bottom() is one less than y + height, so adding 1 compares the card's real
        // bottom edge with the row height.
        EXPECT_LE(card->geometry().bottom() + 1, int(height(form, 0)));
        // Popped without animation so the next address opens on a fresh form.
        form->navigationController()->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(JoinFormTest, ANewNumberNeedsAValidNumberAndAFourDigitCodeChecksInOrder) {
    LanQiLotteryPayCenterViewController *form =
        open(QJsonObject{{"allow_join", "1"}, {"result", "ever_validated"}, {"mobile", "13800138000"}});
    // No address comes first, whatever else is missing.
    tap(row<LanQiLotteryPayCenterTableCell>(form, 1)->m_button_change());
    EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), LanQiLotteryPayCenterViewController::kChangeAlertTag);
    // Button 1 confirms the change. The row then grows to 120 for the number and code fields, and
    // the empty address card shrinks to 70.
    EXPECT_EQ(answerAlert(1), QStringLiteral("是否确定要修改绑定的手机?"));
    EXPECT_DOUBLE_EQ(height(form, 1), 120);
    EXPECT_DOUBLE_EQ(height(form, 0), 70);
    tap(joinButton(form));
    // The address is checked before the number or the code.
    EXPECT_EQ(answerAlert(), QStringLiteral("收货地址不能为空."));

    // Called as the address picker would call it, to set the address without opening the picker.
    form->addressSelectDelegate(LQ_AddressItemData(QJsonValue(kAddress)));
    TestSupport::processEvents();
    auto *phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    ASSERT_TRUE(phone && phone->m_textfield_phoneNum());
    tap(joinButton(form));
    // The number field is still empty here, so the number check fails next.
    EXPECT_EQ(answerAlert(), QStringLiteral("请输入有效手机号."));
    typeInto(phone->m_textfield_phoneNum(), "13900139000");
    // Each tap on the code button with a valid number asks again.
    answer("lottery/send_verify_code.json", QJsonObject{{"result", "success"}, {"message", QStringLiteral("验证码已发送")}});
    // The script stays for every following request, so both taps are answered and both send a
    // request.
    for (int i = 0; i < 2; ++i) {
        tap(row<LanQiLotteryPayCenterTableCell>(form, 1)->m_button_verifyCode());
        EXPECT_EQ(answerAlert(), QStringLiteral("验证码已发送"));
    }
    EXPECT_EQ(requestsTo("lottery/send_verify_code.json").size(), 2);
    EXPECT_EQ(requestsTo("lottery/send_verify_code.json").last().field("mobile"), "13900139000");

    // The row is looked up again rather than reusing the earlier pointer.
    phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    // After trimming, " 12 " has two digits, so it is refused before any join request goes out.
    typeInto(phone->codeField(), " 12 ");
    tap(joinButton(form));
    EXPECT_EQ(answerAlert(), QStringLiteral("请输入4位有效验证码."));
    EXPECT_TRUE(requestsTo("lottery/join.json").isEmpty());

    phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    phone->codeField()->clear();
    // The spaces are trimmed away: "1234" is what the join request carries.
    typeInto(phone->codeField(), " 1234 ");
    // A "verify_code" result alerts a wrong code and keeps the form on top.
    answer("lottery/join.json", QJsonObject{{"result", "verify_code"}, {"message", ""}});
    tap(joinButton(form));
    EXPECT_EQ(answerAlert(), QStringLiteral("验证码不正确"));
    EXPECT_EQ(top(), form);  // kept for another try
    const SandboxRequest sent = requestsTo("lottery/join.json").last();
    EXPECT_EQ(sent.fields,
              (QList<QPair<QString, QString>>{{"hash_id", "hd2048"}, {"address_id", "6001"}, {"verify_code", "1234"}}));
}

// Answers the form does not know, or that bring no words, still alert with the tags whose
// dismissal acts: an unknown stage refusal leaves, an unknown join result keeps the form; a code
// answer always alerts. Each says the shared message, never nothing.
TEST_F(JoinFormTest, UnknownAnswersAlertTheSharedMessageWithTheirTags) {
    // Text the form falls back to when an answer brings no usable words of its own.
    const QString shared = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    // "paused" is no known refusal, yet it still gets the stage tag, and answering the alert
    // leaves the form.
    QPointer<LanQiLotteryPayCenterViewController> form = open(QJsonObject{{"allow_join", "0"}, {"result", "paused"}});
    ASSERT_TRUE(form);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), LanQiLotteryPayCenterViewController::kStageAlertTag);
    // The form stays on top until the alert is answered.
    EXPECT_EQ(top(), form.data());
    EXPECT_EQ(answerAlert(), shared);
    EXPECT_NE(top(), form.data());

    // "need_validation" with an empty mobile shows an editable number field.
    form = open(QJsonObject{{"allow_join", "1"}, {"result", "need_validation"}, {"mobile", ""}, {"address", kAddress}});
    ASSERT_TRUE(form);
    auto *phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    ASSERT_TRUE(phone && phone->m_textfield_phoneNum());
    typeInto(phone->m_textfield_phoneNum(), "13900139000");
    // A code success with an empty message still alerts, using the shared text.
    answer("lottery/send_verify_code.json", QJsonObject{{"result", "success"}, {"message", ""}});
    tap(phone->m_button_verifyCode());
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(answerAlert(), shared);

    phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    typeInto(phone->codeField(), "1234");
    // An unknown join result alerts with the join tag and keeps the form.
    answer("lottery/join.json", QJsonObject{{"result", "paused"}, {"message", ""}});
    tap(joinButton(form));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), LanQiLotteryPayCenterViewController::kJoinAlertTag);
    EXPECT_EQ(answerAlert(), shared);
    EXPECT_EQ(top(), form.data());
}

// The known number shows alone in its row.
TEST_F(JoinFormTest, TheKnownNumberShowsAlone) {
    LanQiLotteryPayCenterViewController *form = open(QJsonObject{
        {"allow_join", "1"}, {"result", "ever_validated"}, {"mobile", "13800138000"}, {"address", kAddress}});
    auto *number = row<LanQiLotteryPayCenterTableCell>(form, 1);
    ASSERT_TRUE(number && number->m_label_mobile());
    // The known number shows exactly as the stage gave it.
    EXPECT_EQ(number->m_label_mobile()->text(), "13800138000");
}

// The form lifts itself for a keyboard that covers it; this platform's covers nothing, and a
// click aimed at a field's neighbour must land there.
TEST_F(JoinFormTest, TheFormMovesOnlyForAKeyboardThatCoversIt) {
    LanQiLotteryPayCenterViewController *form =
        open(QJsonObject{{"allow_join", "1"}, {"result", "ever_validated"}, {"mobile", "13800138000"}});
    form->addressSelectDelegate(LQ_AddressItemData(QJsonValue(kAddress)));
    TestSupport::processEvents();
    tap(row<LanQiLotteryPayCenterTableCell>(form, 1)->m_button_change());
    answerAlert(1);
    TableView *table = form->m_table_LotteryPayCenter();
    auto *phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    ASSERT_TRUE(phone && phone->m_textfield_phoneNum());
    // No keyboard has been posted yet, so focusing the number field must leave the table's offset
    // at 0.
    Finger(phone->m_textfield_phoneNum()).tap(phone->m_textfield_phoneNum()->rect().center());
    ASSERT_TRUE(phone->m_textfield_phoneNum()->isFirstResponder());
    TestSupport::processEvents();
    EXPECT_EQ(table->contentOffset().y(), 0);
    phone->m_textfield_phoneNum()->resignFirstResponder();

    // Posts a keyboard 216 high; tapping the code field then lifts the table, and waitUntil allows
    // time for that lift.
    Keyboard::postShow(216);
    phone = row<LanQiLotteryPayCenterTableCell>(form, 1);
    Finger(phone->codeField()).tap(phone->codeField()->rect().center());
    EXPECT_TRUE(TestSupport::waitUntil([table] { return table->contentOffset().y() == 147; }));
    // Hides the keyboard again so it does not stay posted after the test.
    Keyboard::postHide(216);
}
