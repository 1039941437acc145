/*
 * Drives the register form and the retrieve-password screen of the login container against the
 * shop sandbox. RegisterFormTest opens the container from the home screen with a Waiter to resume
 * afterwards, switches to the register tab, and fills its three rows (e-mail, name, password)
 * before pressing register. RetrievePasswordTest taps forget-password and waits in SetUp until the
 * retrieve screen is on top with its captcha loaded. The tests check rule order, what requests
 * carry, the alerts, where navigation ends and the frames of fields beside their buttons.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "AccountTestSupport.h"
#include "account/LQRetrievePasswordViewController.h"
#include "account/LanQiRegisterViewController.h"
#include "views/LQLableAndTextFieldCell.h"

namespace {

// The same reply envelope as the sandbox's: result, an empty error, message and data, as compact
// JSON.
QByteArray envelope(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

class RegisterFormTest : public AccountTest {
protected:
    void open(int source) {
        // The Waiter's action is resumed with "after" once registration closes the container.
        Go2PageUtility::showloginViewController(&m_waiter, m_waiter.action(), "after", source, home());
        TestSupport::processEvents();
        m_container = container();
        ASSERT_TRUE(m_container);
        LoginDriver::tap(m_container->registerButton());
        m_form = m_container->registerViewController();
        ASSERT_EQ(m_container->selectedViewController(), m_form);
    }
    TextField *field(int row) const { return m_form->fieldAt(row); }
    void fill(const QString &mail, const QString &name, const QString &password) {
        // All three rows are emptied first, so values from an earlier case cannot leak into the
        // next.
        for (int row = 0; row < 3; ++row) field(row)->setText(QString());
        LoginDriver::type(field(0), mail);
        LoginDriver::tapEmptySpace(m_form);
        LoginDriver::type(field(1), name);
        LoginDriver::type(field(2), password);
    }
    void pressRegister() { LoginDriver::tap(m_form->registerButton()); }

    Waiter m_waiter;
    QPointer<LQLoginAndRegisterViewController> m_container;
    LanQiRegisterViewController *m_form = nullptr;
};

TEST_F(RegisterFormTest, TheSixRulesRunInOrderOnTrimmedValues) {
    open(0);
    struct Case {
        const char *name;
        QString mail, user, password, message;
    };
    // Rule order is: name empty, name length, the TY_/ty_ prefix, e-mail, password empty, password
    // length. Values are trimmed, so "  " counts as an empty e-mail and " " as an empty password.
    const Case cases[] = {
        {"empty name first", "bad", "", "", "请输入用户名"},
        {"name before e-mail", "bad", "abc", "secret12", "用户名长度需为4-12位"},
        {"13 characters", "mei@qq.com", "abcdefghijklm", "secret12", "用户名长度需为4-12位"},
        {"TY_", "mei@qq.com", "TY_mei", "secret12", "用户名不可以TY_或ty_开头"},
        {"ty_", "mei@qq.com", "ty_mei", "secret12", "用户名不可以TY_或ty_开头"},
        {"Ty_ passes that rule", "", "Ty_mei", "secret12", "您的邮箱输入有误，请输入合法的邮箱"},
        {"empty e-mail", "  ", "meimei", "secret12", "您的邮箱输入有误，请输入合法的邮箱"},
        {"empty password", "mei@qq.com", "meimei", " ", "请您输入密码"},
        {"3-character password", "mei@qq.com", "meimei", "abc", "密码长度需为4-12位"},
        {"13-character password", "mei@qq.com", "meimei", "abcdefghijklm", "密码长度需为4-12位"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.mail, c.user, c.password);
        pressRegister();
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertTitle(), c.message);
        // Each rule puts its text in the alert title and leaves the message empty.
        EXPECT_TRUE(alertMessage().isEmpty());
        answerAlert();
    }
    // Extra event passes give any late request a chance to show up before the check that none was
    // sent.
    TestSupport::processEvents(20);
    EXPECT_TRUE(requestsTo("account/register.json").isEmpty());
}

TEST_F(RegisterFormTest, ANewShopperIsWelcomedThenTheContainerClosesAndResumes) {
    open(1);
    UserDefaults::standard().setValue("malldatafreshen", 1);
    // Records only these two notices, each as "name/count".
    NoticeLog notices({"IgnoreViewAppearOnce", "kFreshenLoginAndLogoutNotitfication"});
    fill("mei@qq.com", " mei4 ", "secret12");
    pressRegister();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/register.json").isEmpty(); }));
    const SandboxRequest sent = requestsTo("account/register.json").first();
    // Validation trims, but the request carries the name exactly as typed.
    EXPECT_EQ(decipher(sent.field("username")), " mei4 ");  // sent with its blanks
    EXPECT_EQ(decipher(sent.field("email")), "mei@qq.com");
    EXPECT_EQ(decipher(sent.field("password")), "secret12");

    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "恭喜，您已经成功注册为蓝琪优选会员");
    EXPECT_TRUE(loggedIn());
    // Nothing is posted while the welcome alert is still up.
    EXPECT_TRUE(notices.entries.isEmpty());
    EXPECT_EQ(tab(0)->topViewController(), m_container);
    answerAlert(0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->viewControllers().size() == 1; }));
    // Only the login notice; the mall flag stays as it was.
    EXPECT_EQ(notices.entries, QStringList({"kFreshenLoginAndLogoutNotitfication/1"}));
    // Resume fires after more than 0.79 and no more than 0.81 virtual seconds after the container
    // closes.
    m_clock->advance(0.79);
    EXPECT_TRUE(m_waiter.resumed.isEmpty());
    m_clock->advance(0.02);
    EXPECT_EQ(m_waiter.resumed, QVariantList({"after"}));
}

TEST_F(RegisterFormTest, ATakenNameShowsTheServersMessageAndKeepsTheInput) {
    open(0);
    // The sandbox treats the demo account name as already taken.
    fill("mei@qq.com", QLatin1String(ShopLoginRoad::kDemoAccount), "secret12");
    pressRegister();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "该用户名已被注册");
    EXPECT_TRUE(waitIdle(m_form));
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(field(1)->text(), QLatin1String(ShopLoginRoad::kDemoAccount));
    EXPECT_EQ(field(2)->text(), "secret12");
}

TEST_F(RegisterFormTest, TheToggleShowsAndHidesThePassword) {
    open(0);
    Button *toggle = m_form->showPasswdButton();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->title(), "显示密码");
    EXPECT_TRUE(field(2)->isSecureTextEntry());
    LoginDriver::type(field(2), "abcd");
    LoginDriver::tap(toggle);
    EXPECT_FALSE(field(2)->isSecureTextEntry());
    EXPECT_TRUE(toggle->isSelected());
    // Tapping the toggle also ends editing of the password row.
    EXPECT_FALSE(field(2)->isEditing());
    LoginDriver::tap(toggle);
    EXPECT_TRUE(field(2)->isSecureTextEntry());
    EXPECT_FALSE(toggle->isSelected());
}

TEST_F(RegisterFormTest, ThePasswordFieldKeepsItsFrameBesideTheToggleThroughLayouts) {
    open(0);
    auto *cell = qobject_cast<LQLableAndTextFieldCell *>(field(2)->parentWidget()->parentWidget());
    ASSERT_TRUE(cell);
    // The password field sits at x 100 and is 128 wide, clear of the toggle to its right.
    const QRect expected(100, 7, 128, 30);
    EXPECT_EQ(field(2)->geometry(), expected);
    // A cell laid out again (resized, shown after a scroll) used to put the field under the toggle.
    cell->resize(cell->width(), cell->height() + 1);
    cell->resize(cell->width(), cell->height() - 1);
    TestSupport::processEvents();
    EXPECT_EQ(field(2)->geometry(), expected);
    EXPECT_FALSE(field(2)->geometry().intersects(m_form->showPasswdButton()->geometry()));
    // Rows without a frame of their own still fill the space right of the title.
    EXPECT_EQ(field(0)->geometry(), QRect(100, 0, cell->width() - 110, cell->height()));
}

class RetrievePasswordTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Skips the screen setup when the base setup has already failed fatally.
        if (HasFatalFailure()) return;
        Go2PageUtility::showloginViewController(0);
        TestSupport::processEvents();
        m_container = container();
        ASSERT_TRUE(m_container);
        m_nav = m_container->navigationController();
        LoginDriver::tap(m_container->loginViewController()->loginFootView()->forgetPasswdButton());
        // Stores the screen while polling, so m_screen is set as soon as the retrieve screen is on
        // top.
        ASSERT_TRUE(TestSupport::waitUntil([this] {
            m_screen = qobject_cast<LQRetrievePasswordViewController *>(m_nav->topViewController());
            return m_screen != nullptr;
        }));
        // Ready only once the first captcha picture is in.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_screen->codeImage().isNull(); }));
        ASSERT_TRUE(waitIdle(m_screen));
    }
    TextField *field(int row) const { return m_screen->fieldAt(row); }
    void fill(const QString &mail, const QString &code) {
        field(0)->setText(QString());
        field(1)->setText(QString());
        LoginDriver::type(field(0), mail);
        LoginDriver::tapEmptySpace(m_screen);
        LoginDriver::type(field(1), code);
    }

    QPointer<LQLoginAndRegisterViewController> m_container;
    NavigationController *m_nav = nullptr;
    LQRetrievePasswordViewController *m_screen = nullptr;
};

TEST_F(RetrievePasswordTest, TheCaptchaArrivesOnOpeningAndEveryTapFetchesANewOne) {
    EXPECT_EQ(m_screen->title(), QString());  // the bold title view carries it
    EXPECT_EQ(requestsTo("account/get_verify_code.json").size(), 1);
    EXPECT_FALSE(m_screen->verificationCodeButton()->backgroundImage().image.isNull());
    LoginDriver::type(field(1), "12");
    LoginDriver::tap(m_screen->verificationCodeButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("account/get_verify_code.json").size() == 2; }));
    EXPECT_TRUE(waitIdle(m_screen));
    // Fetching a new picture keeps the typed code.
    EXPECT_EQ(field(1)->text(), "12");

    // An answer without a picture keeps the one shown.
    const QImage before = m_screen->codeImage().toImage();
    m_server.script("account/get_verify_code.json", ScriptedReply{200, envelope(QJsonValue::Null)});
    LoginDriver::tap(m_screen->verificationCodeButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("account/get_verify_code.json").size() == 3; }));
    EXPECT_TRUE(waitIdle(m_screen));
    EXPECT_EQ(m_screen->codeImage().toImage(), before);
}

TEST_F(RetrievePasswordTest, TheCaptchaFieldStopsShortOfThePicture) {
    auto *cell = qobject_cast<LQLableAndTextFieldCell *>(field(1)->parentWidget()->parentWidget());
    ASSERT_TRUE(cell);
    cell->resize(cell->width(), cell->height() + 1);
    cell->resize(cell->width(), cell->height() - 1);
    TestSupport::processEvents();
    // The code field is 100 wide and stops before the picture button.
    EXPECT_EQ(field(1)->geometry(), QRect(100, 7, 100, 30));
    EXPECT_FALSE(field(1)->geometry().intersects(m_screen->verificationCodeButton()->geometry()));
}

TEST_F(RetrievePasswordTest, TheThreeRulesRunInOrder) {
    struct Case {
        QString mail, code, message;
    };
    // Values are trimmed: " " is an empty e-mail, "mei@" is malformed, and "  " is an empty code.
    for (const Case &c : {Case{"", "", "请您输入邮箱"}, Case{" ", "1234", "请您输入邮箱"},
                          Case{"mei@", "1234", "您的邮箱输入有误，请输入合法的邮箱"},
                          Case{"mei@qq.com", "  ", "请您输入验证码"}}) {
        SCOPED_TRACE(c.message.toStdString());
        fill(c.mail, c.code);
        LoginDriver::tap(m_screen->retrieveButton());
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertTitle(), c.message);
        answerAlert();
    }
    EXPECT_TRUE(requestsTo("account/reset_password.json").isEmpty());
}

TEST_F(RetrievePasswordTest, AWrongCaptchaIsRefusedAndTheScreenStays) {
    fill("mei@qq.com", "abcd");
    LoginDriver::tap(m_screen->retrieveButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "验证码错误，请点击图片换一张");
    answerAlert();
    EXPECT_EQ(m_nav->topViewController(), m_screen);
    // A refusal does not fetch a new picture by itself; only a tap on the picture does.
    EXPECT_EQ(requestsTo("account/get_verify_code.json").size(), 1);  // no new picture by itself
}

TEST_F(RetrievePasswordTest, TheResetTravelsPlainAndItsAlertLeadsBackToTheLogin) {
    m_server.script("account/reset_password.json",
                    ScriptedReply{200, envelope(QJsonValue::Null, "1", "重置密码的邮件已发送到您的邮箱")});
    // The trailing blank is kept in both the request and the alert text.
    fill("mei@qq.com ", "4821");
    LoginDriver::tap(m_screen->retrieveButton());
    ASSERT_TRUE(waitForAlert());
    const SandboxRequest sent = requestsTo("account/reset_password.json").first();
    EXPECT_EQ(sent.field("email"), "mei@qq.com ");
    EXPECT_EQ(sent.field("verify_code"), "4821");
    EXPECT_EQ(alertTitle(), "小琪提示");
    EXPECT_EQ(alertMessage(), "请到mei@qq.com 查阅来自蓝琪优选的邮件,点击邮件中的链接重置您的密码");
    // Tag 1 marks the alert whose answer leads back to the login container.
    EXPECT_EQ(AlertView::topAlert()->tag(), 1);
    answerAlert();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_nav->topViewController() == m_container; }));
}

}  // namespace
