/*
 * Drives the login form inside the login container with taps and typing, and checks its validation
 * order, how typed values reach the sandbox server, the mail-domain drop-down under the account
 * field, Return-key focus moves, the forgotten-password round trip, how the table moves for the
 * keyboard and how long that takes, the page-end report and the look of an input row. SetUp opens
 * the container with the fixture's waiter and keeps the container and its login form, and the
 * helpers field, fill and pressLogin act on that form. Alerts, recorded requests, deciphering and
 * idle waits come from the AccountTest base.
 */
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "account/LQRetrievePasswordViewController.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "ui/Keyboard.h"
#include "views/LQLableAndTextFieldCell.h"

namespace {

// Fixture whose tests each start on a freshly opened login container with the login form selected.
class LoginFormTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // A fatal failure in the base set-up leaves the fixture unusable, so nothing is opened on
        // top of it.
        if (HasFatalFailure()) return;
        // Opens the login with an empty payload and source 0, which LoginGateTest shows is
        // presented modally rather than pushed.
        Go2PageUtility::showloginViewController(&m_waiter, m_waiter.action(), {}, 0, home());
        // Lets the opening run so that container() can find the shown container.
        TestSupport::processEvents();
        // A fatal assertion here skips the test body, so the tests never act on a null container
        // or form.
        ASSERT_TRUE(container());
        m_container = container();
        m_form = m_container->loginViewController();
    }
    // Row 0 is the account field and row 1 the password field.
    TextField *field(int row) const { return m_form->fieldAt(row); }
    // Both fields are emptied first because LoginDriver::type adds to what a field already holds,
    // so in a loop each case would otherwise be typed after the last case's text.
    void fill(const QString &account, const QString &password) {
        field(0)->setText(QString());
        field(1)->setText(QString());
        LoginDriver::type(field(0), account);
        LoginDriver::type(field(1), password);
    }
    void pressLogin() { LoginDriver::tap(m_form->loginFootView()->loginButton()); }

    Waiter m_waiter;
    // QPointer turns null if the container is destroyed, so a test can tell whether it is still
    // there.
    QPointer<LQLoginAndRegisterViewController> m_container;
    // Plain pointer, only meaningful while m_container is alive.
    LanQiLoginViewController *m_form = nullptr;
};

// Only the first failing check gives its message, and the lengths are counted after trimming: "
// abcdefghijkl " is 14 characters as typed but 12 once trimmed, so it passes the 4 to 12 rule.
TEST_F(LoginFormTest, TheChecksRunInOrderAndOnlyTheFirstFailureShows) {
    struct Case {
        const char *name;
        QString account;
        QString password;
        QString message;  // empty: the login is sent
    };
    // Fifty characters is the longest account that passes; one more gives 51 and the length
    // message.
    const QString fifty(50, 'a');
    const Case cases[] = {
        {"empty account first", "", "", "请您输入用户名."},
        {"blank account", " \n ", "secret", "请您输入用户名."},
        {"51 characters", fifty + 'a', "secret", "请您输入长度50以下的用户名."},
        {"empty password", "shopper", "", "请您输入密码."},
        {"blank password", "shopper", "     ", "请您输入密码."},
        {"3 characters", "shopper", "abc", "密码长度需为4-12位."},
        {"13 characters", "shopper", "abcdefghijklm", "密码长度需为4-12位."},
        {"50 and 4 pass", fifty, "abcd", ""},
        {"trimmed lengths pass", "  shopper  ", " abcdefghijkl ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded requests so that this case's request check sees only its own login.
        m_server.clearRequests();
        fill(c.account, c.password);
        pressLogin();
        // An empty message means every check passed, so the form must send a login request before
        // any alert appears.
        if (c.message.isEmpty()) {
            ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/login.json").isEmpty(); }));
            ASSERT_TRUE(waitForAlert());  // the sandbox refuses these shoppers
            EXPECT_EQ(alertTitle(), "小琪提示");
        } else {
            // A failed check shows its message as the alert title with an empty body and a single
            // button.
            ASSERT_TRUE(waitForAlert());
            EXPECT_EQ(alertTitle(), c.message);
            EXPECT_TRUE(alertMessage().isEmpty());
            EXPECT_EQ(AlertView::topAlert()->buttonTitleAtIndex(0), "确定");
            // Lets more events run before asserting that no login request went out, so a late
            // request would still be seen.
            TestSupport::processEvents(20);
            EXPECT_TRUE(requestsTo("account/login.json").isEmpty());
        }
        // The alert is answered and the form allowed to settle, so the next case starts without an
        // alert or request pending.
        answerAlert();
        EXPECT_TRUE(waitIdle(m_form));
    }
}

// The values are sent exactly as typed, spaces included, even though the checks trim them. A
// refused login keeps the typed text and the open container, and a later correct login closes the
// container and resumes the waiter once.
TEST_F(LoginFormTest, ValuesTravelEncipheredAsTypedAndARefusalKeepsTheFields) {
    fill("  lanqi_demo ", "wrong pass");
    pressLogin();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/login.json").isEmpty(); }));
    const SandboxRequest sent = requestsTo("account/login.json").first();
    // The raw field differs from the typed text, which shows it is enciphered, while deciphering
    // gives back the text with its spaces.
    EXPECT_NE(sent.field("username"), "  lanqi_demo ");
    EXPECT_EQ(decipher(sent.field("username")), "  lanqi_demo ");
    EXPECT_EQ(decipher(sent.field("password")), "wrong pass");

    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "用户名或密码错误");
    EXPECT_TRUE(waitIdle(m_form));
    EXPECT_EQ(field(0)->text(), "  lanqi_demo ");
    EXPECT_EQ(field(1)->text(), "wrong pass");
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(container(), LoginDriver::shownContainer());
    // The record never holds the password.
    EXPECT_TRUE(YKUserInfoUtility::shareData()->m_userDataInfo()->mpassword().isEmpty());

    // The fields are emptied because LoginDriver::logIn types after their current text.
    answerAlert();
    field(0)->setText(QString());
    field(1)->setText(QString());
    LoginDriver::logIn(container());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    EXPECT_TRUE(loggedIn());
    // 0.8 seconds is past the resume delay, which LoginGateTest places between 0.7 and 0.9 seconds
    // after the login.
    m_clock->advance(0.8);
    EXPECT_EQ(m_waiter.resumed.size(), 1);
}

// Text after an "@" picks matching mail domains: "abc@q" gives one row and a 50-high list, and
// "abc@1" gives three rows and 150. "abc@@" lists every domain at a height of 160, and "abc@zz"
// leaves the list visible but 0 high. The list always sits at (10, 69) and is 300 wide.
TEST_F(LoginFormTest, TheAccountFieldOffersMailDomainsUnderIt) {
    struct Case {
        const char *typed;
        QStringList shown;
        qreal height;
    };
    // The global domain list, used only to count the rows of the "abc@@" case.
    const QStringList all = LQGlobal::sharedGlobal().emailArray();
    const Case cases[] = {
        {"abc@q", {"abc@qq.com"}, 50},
        {"abc@1", {"abc@163.com", "abc@126.com", "abc@139.com"}, 150},
        {"abc@@", {}, 160},
        {"abc@zz", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        field(0)->setText(QString());
        LoginDriver::type(field(0), QString::fromUtf8(c.typed));
        LQLoginEmailView *dropDown = m_form->loginEmailView();
        ASSERT_TRUE(dropDown);
        EXPECT_TRUE(dropDown->isVisible());
        EXPECT_EQ(View::frame(dropDown), QRectF(10, 69, 300, c.height));
        QStringList shown;
        // Joins keyWord with each row's domain entry to give the full address that the row offers.
        for (int row = 0; row < dropDown->emailTablewView()->numberOfRowsInSection(0); ++row)
            shown << dropDown->keyWord() + dropDown->emailArray().at(row);
        // This case lists every domain, so only the count is compared.
        if (QByteArray(c.typed) == "abc@@") {
            EXPECT_EQ(shown.size(), all.size());
        } else {
            EXPECT_EQ(shown, c.shown);
        }
    }

    // Deleting the "@" hides the list; the password field offers nothing.
    field(0)->setText(QString());
    LoginDriver::type(field(0), "abc@");
    ASSERT_TRUE(m_form->loginEmailView()->isVisible());
    // Removing the "@" with one backspace is enough to hide the list.
    field(0)->deleteBackward();
    EXPECT_FALSE(m_form->loginEmailView()->isVisible());
    // The password field never opens the list, even with an "@" typed.
    LoginDriver::type(field(1), "pass@q");
    EXPECT_FALSE(m_form->loginEmailView()->isVisible());

    // A chosen row fills the account field and the list goes.
    field(0)->setText(QString());
    LoginDriver::type(field(0), "mei@1");
    // Section 0, row 1 is the second match, which for "@1" is the 126 domain, going by the order
    // in the "abc@1" case.
    TableViewCell *second = m_form->loginEmailView()->emailTablewView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(second);
    LoginDriver::tap(second);
    EXPECT_EQ(field(0)->text(), "mei@126.com");
    EXPECT_FALSE(m_form->loginEmailView()->isVisible());
}

TEST_F(LoginFormTest, ATapOnTheFormEndsEditingAndHidesTheList) {
    LoginDriver::type(field(0), "abc@q");
    ASSERT_TRUE(field(0)->isEditing());
    ASSERT_TRUE(m_form->loginEmailView()->isVisible());
    // The point (160, 250) lies in the form's empty space, below the input rows.
    Finger(m_form).tap(QPoint(160, 250));  // empty space of the form
    EXPECT_FALSE(field(0)->isEditing());
    EXPECT_FALSE(m_form->loginEmailView()->isVisible());
}

// Return in the account field moves editing to the password field, and Return there ends editing;
// the bind screen's login mode keeps the keyboard instead.
TEST_F(LoginFormTest, ReturnMovesFromAccountToPasswordThenCloses) {
    LoginDriver::tap(field(0));
    field(0)->pressReturn();
    EXPECT_TRUE(field(1)->isEditing());
    field(1)->pressReturn();
    EXPECT_FALSE(field(1)->isEditing());
}

// The forgotten-password screen is pushed on the container's navigation stack, and going back
// shows the form with both fields still filled.
TEST_F(LoginFormTest, TheForgottenPasswordScreenReturnsToTheFilledForm) {
    fill("mei", "secret");
    LoginDriver::tap(m_form->loginFootView()->forgetPasswdButton());
    NavigationController *nav = m_container->navigationController();
    ASSERT_TRUE(TestSupport::waitUntil(
        [nav] { return qobject_cast<LQRetrievePasswordViewController *>(nav->topViewController()) != nullptr; }));
    auto *retrieve = qobject_cast<LQRetrievePasswordViewController *>(nav->topViewController());
    LoginDriver::tap(retrieve->navigationItem()->leftBarView());
    ASSERT_TRUE(TestSupport::waitUntil([nav, this] { return nav->topViewController() == m_container; }));
    EXPECT_EQ(field(0)->text(), "mei");
    EXPECT_EQ(field(1)->text(), "secret");
}

TEST_F(LoginFormTest, TheTableMakesRoomForTheKeyboard) {
    // Read at run time so the expected frames follow the screen being used.
    const int h = VedUrEroVuzoziva::screenHeight();
    // Before any keyboard notice the table starts at y 15 and is 64 shorter than the screen; with
    // a 568 screen that is 504.
    EXPECT_EQ(View::frame(m_form->formTableView()), QRectF(0, 15, 320, h - 64));
    // This platform's keyboard covers nothing: the form stays where it is.
    Keyboard::postShow(0);
    EXPECT_EQ(View::frame(m_form->formTableView()), QRectF(0, 15, 320, h - 64));
    Keyboard::postHide(0);
    EXPECT_EQ(View::frame(m_form->formTableView()), QRectF(0, 15, 320, h - 64));
    // A 216-high keyboard moves the table to y 0 and makes it 216 shorter, 288 on a 568 screen;
    // hiding the keyboard gives the height back but leaves y at 0.
    Keyboard::postShow(216);
    EXPECT_EQ(View::frame(m_form->formTableView()), QRectF(0, 0, 320, h - 64 - 216));
    Keyboard::postHide(216);
    EXPECT_EQ(View::frame(m_form->formTableView()), QRectF(0, 0, 320, h - 64));
}

// With animations on, a 216-high keyboard moves the table in 0.4 seconds: it has not arrived at
// 0.35 but has at 0.45. Hiding takes 0.2 seconds: not there at 0.15, there at 0.25.
TEST_F(LoginFormTest, TheTableRisesInFourTenthsOfASecondAndFallsInTwo) {
    const int h = VedUrEroVuzoziva::screenHeight();
    TableView *table = m_form->formTableView();
    Animations::setEnabled(true);
    Keyboard::postShow(216);
    m_clock->advance(0.35);
    EXPECT_NE(View::frame(table), QRectF(0, 0, 320, h - 64 - 216));
    m_clock->advance(0.1);
    EXPECT_EQ(View::frame(table), QRectF(0, 0, 320, h - 64 - 216));
    Keyboard::postHide(216);
    m_clock->advance(0.15);
    EXPECT_NE(View::frame(table), QRectF(0, 0, 320, h - 64));
    m_clock->advance(0.1);
    EXPECT_EQ(View::frame(table), QRectF(0, 0, 320, h - 64));
    // Switched off again, as this test turned it on.
    Animations::setEnabled(false);
}

TEST_F(LoginFormTest, ThePageViewEndsWhenTheFormGoes) {
    // Only entries recorded after this count are searched, so earlier tests' reports cannot match.
    const qsizetype before = Analytics::current().recorded().size();
    LoginDriver::tap(m_container->navigationItem()->leftBarView());
    TestSupport::processEvents();
    EXPECT_TRUE(Analytics::current().recorded().mid(before).contains("pageEnd 登录"));
}

// Row 0 shows the account title, the placeholder and a mail keyboard, and row 1 hides its text. At
// x 5 the title strip's fill is 252 grey, against white at x 200.
TEST_F(LoginFormTest, TheInputRowDrawsItsTitleStrip) {
    LQLableAndTextFieldCell *cell = m_form->rowCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLable()->text(), "蓝琪账号");
    EXPECT_EQ(cell->contentTextField()->placeholderText(), "邮箱地址或用户名");
    EXPECT_EQ(cell->contentTextField()->keyboardType(), KeyboardType::EmailAddress);
    EXPECT_TRUE(m_form->rowCell(1)->contentTextField()->isSecureTextEntry());
    const QImage picture = cell->grab().toImage();
    // The logical point is multiplied by the grab's pixel ratio so that the same spot is read on
    // high-density screens.
    const qreal scale = picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(QPoint(5, 40) * scale), QColor(252, 252, 252));
    EXPECT_EQ(picture.pixelColor(QPoint(200, 40) * scale), QColor(255, 255, 255));
}

}  // namespace
