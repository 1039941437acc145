// The feedback screen driven by taps and typing: the type chooser and its hints, the checks
// before sending, the form sent to the sandbox, the answers and the keyboard.
#include <functional>

#include "SettingsTestSupport.h"
#include "settings/LanQi_UserFeedbackViewController.h"
#include "settings/SupportPages.h"
#include "support/BadAnswers.h"
#include "ui/Keyboard.h"
#include "ui/TextView.h"
#include "ui/TextField.h"
#include "views/SmallViews.h"

class FeedbackScreenTest : public SettingsTest {
protected:
    LanQi_UserFeedbackViewController *openFeedback() {
        logIn();
        open(QStringLiteral("LanQi_UserFeedbackViewController"));
        auto *screen = qobject_cast<LanQi_UserFeedbackViewController *>(top());
        EXPECT_TRUE(screen);
        if (screen) {
            // Both editors exist once their rows have been shown.
            screen->contentTableView()->cellForRowAtIndexPath({0, 0});
            screen->contentTableView()->cellForRowAtIndexPath({1, 0});
        }
        return screen;
    }
    void chooseType(LanQi_UserFeedbackViewController *screen, int type) {
        LQFeedButtonView *toggle = screen->feedBackHeadView()->feedButtonViews().value(type - 1);
        ASSERT_TRUE(toggle);
        tap(toggle);
        TestSupport::processEvents();
    }
    void send(LanQi_UserFeedbackViewController *screen) {
        tap(screen->sendButton());
        TestSupport::processEvents();
    }
    static void typeRemark(LanQi_UserFeedbackViewController *screen, const QString &text) {
        screen->feedbackTextView()->becomeFirstResponder();
        screen->feedbackTextView()->insertText(text);
    }
};

// Checks the starting state first, with no tap made: type 1 is chosen, its toggle is the one
// selected, and the remark view shows the hint for type 1.
TEST_F(FeedbackScreenTest, TypeOneIsChosenFirstAndEachTypeShowsItsHintAndSendsItsCode) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    ASSERT_TRUE(screen);
    EXPECT_EQ(titleOf(screen), "意见反馈");
    LQFeedBackHeadView *head = screen->feedBackHeadView();
    EXPECT_EQ(head->tpye(), 1);
    EXPECT_TRUE(head->feedButtonViews().first()->isSelect());
    EXPECT_EQ(screen->feedbackTextView()->placeholder(), LanQi_UserFeedbackViewController::hintForType(1));

    struct Case {
        int type;
        QString code;
    };
    // The types are visited out of order (4, then 2, then 5), so each tap has to move the
    // selection away from a toggle that is not next to it. After each tap exactly one toggle is
    // selected, the hint follows the type, and the type maps to its server code.
    for (const Case &c : {Case{4, "app_returns"}, Case{2, "app_logistics"}, Case{5, "app_other"}}) {
        chooseType(screen, c.type);
        EXPECT_EQ(head->tpye(), c.type);
        EXPECT_EQ(screen->feedbackTextView()->placeholder(), LanQi_UserFeedbackViewController::hintForType(c.type));
        int chosen = 0;
        // Counts the selected toggles across the whole row, so a tap that selects the new toggle
        // without clearing the old one gives 2 and fails.
        for (LQFeedButtonView *toggle : head->feedButtonViews()) chosen += toggle->isSelect() ? 1 : 0;
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(LanQi_UserFeedbackViewController::codeForType(c.type), c.code);
    }
    // Type 2 is chosen again before typing, so the request must carry the code for type 2,
    // "app_logistics", even though type 5 was the last type visited in the loop.
    chooseType(screen, 2);
    typeRemark(screen, "物流太慢");
    // The recorded requests are cleared after the screen was opened and typed into, so only the
    // send's own request is counted below.
    m_server.clearRequests();
    send(screen);
    ASSERT_TRUE(waitIdle(screen));
    const auto sent = requestsTo("account/feedback.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().field("type"), "app_logistics");
    EXPECT_EQ(sent.first().field("comments"), "物流太慢");
    // The contact field is sent even when the shopper typed nothing; it arrives present but empty.
    EXPECT_TRUE(sent.first().hasField("contact"));
    EXPECT_EQ(sent.first().field("contact"), "");
}

TEST_F(FeedbackScreenTest, AnEmptyRemarkIsRefusedAndBlanksAreSentUnchanged) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    m_server.clearRequests();
    // With nothing typed, the screen refuses the send itself and shows an alert. The check after
    // the alert is pressed proves that no request reached the server.
    send(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "请输入反馈信息");
    pressAlertButton(0);
    EXPECT_TRUE(requestsTo("account/feedback.json").isEmpty());

    // Three spaces are not refused by the screen: they go to the server exactly as typed, together
    // with the contact number.
    typeRemark(screen, "   ");
    screen->contactTextField()->becomeFirstResponder();
    screen->contactTextField()->insertText("13800000000");
    // The sandbox refuses a blank remark: the screen shows why and lets the shopper send again.
    send(screen);
    ASSERT_TRUE(waitForAlert());
    ASSERT_EQ(requestsTo("account/feedback.json").size(), 1);
    EXPECT_EQ(requestsTo("account/feedback.json").first().field("comments"), "   ");
    EXPECT_EQ(requestsTo("account/feedback.json").first().field("contact"), "13800000000");
    EXPECT_EQ(alertMessage(), "请填写反馈内容");
    pressAlertButton(0);
    // After the server's refusal the send button is enabled again and the screen is still on top,
    // so the shopper can correct the remark.
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    EXPECT_EQ(top(), screen);
    // The action object is kept so the second send can be shown to reuse it rather than build a
    // new one.
    LanQiUserFeedBackAction *first = screen->userFeedBackAction();
    send(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(screen->userFeedBackAction(), first);
}

TEST_F(FeedbackScreenTest, SendingDisablesTheButtonAndTheSuccessAlertLeaves) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    typeRemark(screen, "很好用");
    // The reply is held behind a gate, so the request stays in flight until the test opens it and
    // the button can be checked meanwhile.
    ScriptedReply held{200, envelope(QJsonValue::Null)};
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("account/feedback.json", held);
    send(screen);
    // While the request waits, the button is disabled, which stops a second send.
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    held.gate->open();
    ASSERT_TRUE(waitForAlert());
    // The button comes back as soon as the answer has arrived, before the alert is dismissed.
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    AlertView *alert = AlertView::visibleAlerts().last();
    EXPECT_EQ(alert->title(), "反馈成功");
    EXPECT_EQ(alert->message(), "感谢您帮我们做的更好！");
    // The success alert carries its own tag, which lets the screen tell it apart from the error
    // alerts when its button is pressed.
    EXPECT_EQ(alert->tag(), LanQi_UserFeedbackViewController::kSuccessAlertTag);
    pressAlertButton(0);
    // Pressing the success alert's only button takes the feedback screen away, back to the root
    // screen.
    settle();
    EXPECT_EQ(top(), root());
}

// Every answer that does not say the feedback arrived ends in words, and it can be sent again.
TEST_F(FeedbackScreenTest, UnusableAnswersEndInWordsAndSendStaysOpen) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    typeRemark(screen, "很好用");
    // Each unusable answer is scripted in turn and the same remark is sent every time. This works
    // only because the button is enabled again after each failure.
    for (const auto &[what, body] : BadAnswers::unusableEnvelopes("account/feedback.json", false)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script("account/feedback.json", ScriptedReply{200, body});
        send(screen);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
        // takeAlert hands back the text of the alert that was shown; it must hold words, not
        // blanks.
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(screen->sendButton()->isEnabled());
        EXPECT_EQ(top(), screen);
    }
}

TEST_F(FeedbackScreenTest, AnExpiredLoginEnablesSendAgain) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    typeRemark(screen, "建议");
    // Result "0" with error "506" asks the shopper to log in again.
    m_server.script("account/feedback.json",
                    ScriptedReply{200, QByteArray(R"({"result":"0","error":"506","message":"请重新登录","data":null})")});
    send(screen);
    ASSERT_TRUE(waitForAlert());
    // The screen still gives the send button back after this answer.
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    // The loading view's retain count drops back to zero, so no spinner is left over the screen.
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
}

TEST_F(FeedbackScreenTest, TheHelpButtonOpensTheQuestionsAndTheKeyboardMovesTheTable) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    TableView *table = screen->contentTableView();
    // This platform's keyboard covers nothing: the table stays where the shopper left it.
    table->setContentOffset(QPointF(0, 30));
    // A keyboard of height 0: the table is the screen height minus 112 whether the keyboard is
    // shown or hidden. The offset set above stays at 30 throughout.
    Keyboard::postShow(0);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    EXPECT_EQ(table->height(), VedUrEroVuzoziva::screenHeight() - 112);
    EXPECT_EQ(table->contentOffset().y(), 30);
    Keyboard::postHide(0);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    EXPECT_EQ(table->contentOffset().y(), 30);
    Keyboard::postShow(216);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    // With a 216-high keyboard the table shrinks by the keyboard's height as well: on a 568
    // screen, 568 - 20 - 44 - 216 = 288.
    EXPECT_EQ(table->height(), VedUrEroVuzoziva::screenHeight() - 20 - 44 - 216);
    Keyboard::postHide(216);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    // Hiding the keyboard gives back the first height, the screen height minus 112.
    EXPECT_EQ(table->height(), VedUrEroVuzoziva::screenHeight() - 112);

    // The chooser's problem button pushes the questions screen on top of the feedback screen.
    tap(screen->feedBackHeadView()->problemButton());
    settle();
    EXPECT_TRUE(qobject_cast<LanqiQuestionViewController *>(top()));
}

// The tap that puts the keyboard away must not take the taps that start editing.
TEST_F(FeedbackScreenTest, TappingAnEditorStartsEditingItAndATapElsewhereEndsIt) {
    LanQi_UserFeedbackViewController *screen = openFeedback();
    ASSERT_TRUE(screen);
    TextView *remark = screen->feedbackTextView();
    TextField *contact = screen->contactTextField();
    struct Case {
        const char *name;
        QWidget *editor;
        std::function<bool()> editing;
    };
    // Each lambda captures its own editor pointer by value, so each case asks only about the
    // editor it tapped.
    const Case cases[] = {{"remark", remark, [remark] { return remark->isFirstResponder(); }},
                          {"contact", contact, [contact] { return contact->isFirstResponder(); }}};
    TableView *table = screen->contentTableView();
    QWidget *head = screen->feedBackHeadView();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Scrolls back to the top first, so the editor is on screen when it is tapped.
        table->setContentOffset(QPointF(0, 0));
        TestSupport::processEvents();
        ASSERT_TRUE(c.editor->isVisible());
        tap(c.editor);
        TestSupport::processEvents();
        EXPECT_TRUE(c.editing());
        // Lets the clock run half a second so the keyboard has come up before the tap that should
        // put it away.
        m_clock->advance(0.5);
        TestSupport::processEvents();
        // The empty strip of the chooser, right of the last toggle.
        table->setContentOffset(QPointF(0, 0));
        TestSupport::processEvents();
        // The point is 30 from the head view's right edge and 20 above its bottom, within the
        // empty strip described above.
        Finger(head).tap(QPoint(head->width() - 30, head->height() - 20));
        TestSupport::processEvents();
        // The tap outside the editors ends editing for whichever editor had it.
        EXPECT_FALSE(c.editing());
        m_clock->advance(0.5);
        TestSupport::processEvents();
    }
}
