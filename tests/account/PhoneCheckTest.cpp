/*
 * Drives the balance-payment phone-check screens through the shop sandbox on a virtual clock. Each
 * test starts from a paying screen pushed onto the first tab with the verify flag cleared. It
 * opens a check screen through Go2PageUtility and waits in shown() for the first captcha. It then
 * taps, types and scripts sandbox answers, and reads back the requests, alerts, button titles and
 * the flag. sendCode() scripts the send-code reply only when it is given a body, so an empty body
 * leaves the sandbox's default answer in place. TearDown clears the flag again and restores the
 * 320×568 screen that some tests shrink.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "AccountTestSupport.h"
#include "account/LQMoneyVerificationViewController.h"
#include "account/LQPhoneBindingViewControllers.h"
#include "platform/DeviceInfo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "views/LanQiPayCenterGlobal.h"

// The balance-payment phone checks against the shop sandbox, on a virtual clock: the check code
// and its countdown, the captcha, the confirming answers and the roads back to the paying screen.
namespace {

const QString kBound = QStringLiteral("13800138000");  // the sandbox shopper's bound number

// Wraps data in the reply envelope the check screens read: result, an empty error, message and
// data, as compact JSON. The result defaults to "1", so only a refusal needs to pass "0".
QByteArray envelopePhoneCheck(const QJsonValue &data, const QString &result = "1", const QString &message = {}) {
    return QJsonDocument(QJsonObject{{"result", result}, {"error", ""}, {"message", message}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Fixture shared by every phone-check test. It adds helpers that tap, type, script the sandbox and
// read back alerts and the verify flag.
class PhoneCheckTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Cleared before each test, so a flag left at 1 elsewhere cannot make a flag check pass.
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        // The paying screen the checks come back to.
        m_paying = ScreenRegistry::make("LanQiPayCenterViewController");
        tab(0)->pushViewController(m_paying, false);
        TestSupport::processEvents();
    }
    void TearDown() override {
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        // Restored because several tests shrink the screen to 480 points high to make the keyboard
        // lift the view.
        DeviceInfo::current().screenSize = QSize(320, 568);
        AccountTest::TearDown();
    }

    template <class Screen>
    Screen *topScreen() const {
        // Null when the top of the first tab is not a Screen, so each caller can assert on the
        // result.
        return dynamic_cast<Screen *>(tab(0)->topViewController());
    }
    // The screen on top once its first captcha is in.
    template <class Screen>
    Screen *shown() {
        auto *screen = topScreen<Screen>();
        if (screen) {
            EXPECT_TRUE(waitIdle(screen));
            // Done once the picture has loaded, the captcha area has turned grey, or the screen
            // has no image view. A failed wait is recorded, but the screen is still returned.
            EXPECT_TRUE(TestSupport::waitUntil([screen] {
                return !screen->imageView() || !screen->imageView()->image().isNull() || screen->isCaptchaGrey();
            }));
        }
        TestSupport::processEvents();
        return screen;
    }
    static void tap(QWidget *widget) {
        // A gtest ASSERT in a void helper returns only from this helper; the calling test goes on
        // running.
        ASSERT_TRUE(widget && widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    static void confirm(ViewController *screen) { tap(screen->navigationItem()->rightBarView()); }
    static void type(TextField *field, const QString &text) {
        // Inserted one character at a time so the field's per-insert handling runs, such as the
        // 11-digit cap checked in the first-binding test.
        for (const QChar c : text) field->insertText(QString(c));
    }
    void script(const QString &path, const QByteArray &body) {
        // Scripts a status-200 reply that carries the given body for that path.
        m_server.script(path, ScriptedReply{200, body, 0, {}, false, 1});
    }
    // A missing fixture gives an empty array, and sendCode() treats an empty array as "leave the
    // default answer".
    QByteArray fixture(const QString &path) const { return m_server.fixture(path).value_or(QByteArray()); }
    QString codeSentTo(const QString &phone) const {
        // Read under the shop's mutex because the sandbox fills its sent codes while it serves
        // requests. Returns an empty string when nothing was sent to that number.
        std::lock_guard lock(m_shop->mutex());
        return m_shop->accounts.sentCodes.value(phone);
    }
    // Alerts up and waiting, oldest first, as "title|message".
    static QStringList alerts() {
        QStringList out;
        // Visible alerts come first, then the waiting ones, so the list keeps the order in which
        // they will be seen.
        for (AlertView *a : AlertView::visibleAlerts() + AlertView::waitingAlerts()) out << a->title() + '|' + a->message();
        return out;
    }
    static void dismissAlerts() {
        // Stops after five answers, so an alert that keeps coming back cannot hang the test.
        for (int i = 0; i < 5 && !AlertView::visibleAlerts().isEmpty(); ++i) answerAlert();
    }
    // Answers a send-code tap with the body and waits for its alert.
    void sendCode(LQPhoneCheckViewController *screen, const QByteArray &body = {}) {
        if (!body.isEmpty()) script("cart/send_confirm_code.json", body);
        tap(screen->getCheckCodeButton());
        // The alert comes from the answer, so the request must finish before the alert is awaited.
        ASSERT_TRUE(waitIdle(screen));
        ASSERT_TRUE(waitForAlert());
    }
    // The verify flag that the check screens set on success and that the tests compare against 0
    // or 1.
    int flag() const { return LanQiPayCenterGlobal::GetInstance()->isVerifyMobileSucc(); }

    ViewController *m_paying = nullptr;
};

TEST_F(PhoneCheckTest, TheVerificationShowsTheNumberAndLoadsACaptcha) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(requestsTo("cart/get_verify_code.json").size(), 1);
    EXPECT_FALSE(screen->imageView()->image().isNull());
    EXPECT_EQ(screen->currentBindedPhoneLabel()->text(), "当前绑定手机：13800138000");
    // Same left edge as the phone label, and equal margins on the 320-wide screen: x·2 + width ≈
    // 320.
    EXPECT_EQ(screen->warningLabel()->x(), screen->currentBindedPhoneLabel()->x());
    EXPECT_NEAR(screen->warningLabel()->x() * 2 + screen->warningLabel()->width(), 320, 1);
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "点击获取校验码");
    EXPECT_EQ(View::tag(screen->checkCodeField()), 3);
    EXPECT_EQ(View::tag(screen->verificationCodeField()), 2);
    EXPECT_EQ(screen->checkCodeField()->keyboardType(), KeyboardType::NumberPad);
    // The underline is exactly as wide as the measured button text, truncated to whole points.
    EXPECT_EQ(screen->changeBindedPhoneUnderline()->width(),
              int(TextMeasure::sizeWithFont("更换手机", screen->changeBindedPhoneButton()->titleLabel()->font()).width()));
}

TEST_F(PhoneCheckTest, ASentCodeCountsDownOnePerSecondAndGivesTheButtonBack) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    // This fixture answers with a 45-second wait instead of the sandbox's default 60.
    sendCode(screen, fixture("cart/send_confirm_code.time.json"));
    ASSERT_EQ(requestsTo("cart/send_confirm_code.json").size(), 1);
    EXPECT_EQ(requestsTo("cart/send_confirm_code.json").first().field("mobile"), kBound);
    EXPECT_EQ(alerts(), QStringList{"小琪提示|验证码已发送，请45秒后再试"});
    dismissAlerts();
    EXPECT_FALSE(screen->getCheckCodeButton()->isEnabled());
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "点击获取校验码");  // until the first tick
    QStringList titles;
    // After tick n the title reads 46 - n, so tick 1 gives 45 and tick 44 gives 2.
    for (int second = 1; second <= 44; ++second) {
        m_clock->advance(1);
        titles << screen->getCheckCodeButtonTitle();
    }
    EXPECT_EQ(titles.first(), "45秒后重新发送");
    EXPECT_EQ(titles.last(), "2秒后重新发送");
    EXPECT_FALSE(screen->getCheckCodeButton()->isEnabled());
    // Tick 45 ends the countdown, returns the idle title and enables the button again.
    m_clock->advance(1);
    EXPECT_TRUE(screen->getCheckCodeButton()->isEnabled());
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "点击获取校验码");
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(PhoneCheckTest, ASecondAnswerDuringACountdownSetsTheCountAgainWithOneTimer) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    sendCode(screen);  // the sandbox answers "success": 60 seconds
    dismissAlerts();
    m_clock->advance(10);
    // Tick n of a 60-second count reads 61 - n, so ten ticks give 51.
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "51秒后重新发送");
    const int timers = m_clock->pendingTimers();
    // The 45-second answer is fed directly, while the first countdown is still running.
    screen->requestSuccess(QJsonDocument::fromJson(fixture("cart/send_confirm_code.time.json")).object());
    dismissAlerts();
    // The count is set again on the running timer; no second timer is queued.
    EXPECT_EQ(m_clock->pendingTimers(), timers);
    m_clock->advance(1);
    // The next tick starts the new count at 45, as a fresh 45-second count would.
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "45秒后重新发送");
    m_clock->advance(1);
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "44秒后重新发送");
}

TEST_F(PhoneCheckTest, TimeInTheBackgroundIsTakenOffTheCountdown) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    sendCode(screen);
    dismissAlerts();
    m_clock->advance(3);
    // A timer that ticked through the time away has counted it already.
    const int counted = screen->time();
    // Twenty virtual seconds fire twenty ticks. The foreground notice with a 20-second gap then
    // leaves the count at counted - 20 rather than counted - 40.
    m_clock->advance(20);
    UserDefaults::standard().setValue("enterBackground", qint64(m_clock->now()) - 20);
    UserDefaults::standard().setValue("enterForeground", qint64(m_clock->now()));
    NotificationCenter::defaultCenter().post("YK_ENTER_FOREGROUND");
    EXPECT_EQ(screen->time(), counted - 20);
    // A timer that stopped while away has the time away taken off.
    m_clock->setNow(m_clock->now() + 100);
    UserDefaults::standard().setValue("enterBackground", qint64(m_clock->now()) - 100);
    UserDefaults::standard().setValue("enterForeground", qint64(m_clock->now()));
    NotificationCenter::defaultCenter().post("YK_ENTER_FOREGROUND");
    // The 100 seconds taken off exceed the seconds left, so the next tick ends the countdown.
    m_clock->advance(1);
    EXPECT_TRUE(screen->getCheckCodeButton()->isEnabled());
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "点击获取校验码");
}

TEST_F(PhoneCheckTest, SendCodeRefusalsAndWrongNumbers) {
    // Not 11 characters: an alert without title, nothing sent.
    for (const QString &phone : {QStringLiteral("1380013800"), QStringLiteral("138001380001")}) {
        SCOPED_TRACE(phone.toStdString());
        // Back to the paying screen each round, so every number gets a freshly opened verification
        // screen.
        tab(0)->popToViewController(m_paying, false);
        TestSupport::processEvents();
        Go2PageUtility::go2MoneyVerificationViewController(m_paying, phone);
        auto *screen = shown<LQMoneyVerificationViewController>();
        ASSERT_TRUE(screen);
        tap(screen->getCheckCodeButton());
        EXPECT_EQ(alerts(), QStringList{"|请输入11位手机号"});
        // The length check runs before any request, so the sandbox sees no send.
        EXPECT_TRUE(requestsTo("cart/send_confirm_code.json").isEmpty());
        dismissAlerts();
    }
    // A refusal: the error first, then the answer's message; a new captcha, no countdown.
    tab(0)->popToViewController(m_paying, false);
    TestSupport::processEvents();
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    // Counted first so the test can see the refusal fetch exactly one more captcha.
    const qsizetype captchas = requestsTo("cart/get_verify_code.json").size();
    sendCode(screen, envelopePhoneCheck(QJsonValue::Null, "0", "发送太频繁"));
    EXPECT_EQ(alerts(), (QStringList{"小琪提示|发送太频繁", "小琪提示|发送太频繁"}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/get_verify_code.json").size() == captchas + 1; }));
    // A refused send leaves the button enabled with no countdown.
    EXPECT_TRUE(screen->getCheckCodeButton()->isEnabled());
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(PhoneCheckTest, VerificationChecksItsFieldsThenConfirmsOrRefuses) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    // With both fields empty, the check code is asked for first.
    confirm(screen);
    EXPECT_EQ(alerts(), QStringList{"小琪提示|请输入校验码"});
    dismissAlerts();
    type(screen->checkCodeField(), "123456");
    confirm(screen);
    // Once the check code is present, the missing captcha is the next refusal.
    EXPECT_EQ(alerts(), QStringList{"小琪提示|请输入验证码"});
    dismissAlerts();
    // Neither field refusal reaches the server.
    EXPECT_TRUE(requestsTo("cart/verify.json").isEmpty());

    // Refused with a message: a new captcha, the codes stay, the flag too.
    type(screen->verificationCodeField(), "4729");
    script("cart/verify.json", fixture("cart/verify.refused.json"));
    const qsizetype captchas = requestsTo("cart/get_verify_code.json").size();
    confirm(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alerts(), QStringList{"小琪提示|校验码已过期，请重新获取"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/get_verify_code.json").size() == captchas + 1; }));
    EXPECT_EQ(screen->checkCodeField()->text(), "123456");
    EXPECT_EQ(flag(), 0);
    // The verify request carries both codes but no mobile; the screen sends the number nowhere on
    // this road.
    const SandboxRequest sent = requestsTo("cart/verify.json").first();
    EXPECT_EQ(sent.field("confirm_code"), "123456");
    EXPECT_EQ(sent.field("verify_code"), "4729");
    EXPECT_FALSE(sent.hasField("mobile"));
    dismissAlerts();

    // The code the sandbox sent by SMS proves the number: flag 1, the paying screen is back.
    sendCode(screen);
    dismissAlerts();
    // Cleared first; otherwise the sent code would be typed after the 123456 still in the field.
    screen->checkCodeField()->clearText();
    type(screen->checkCodeField(), codeSentTo(kBound));
    confirm(screen);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->topViewController() == m_paying; }));
    EXPECT_EQ(flag(), 1);
}

TEST_F(PhoneCheckTest, TheCaptchaAreaTurnsGreyWithoutAPictureAndATouchOnItAsksAgain) {
    // An answer with null data gives no picture, so the area turns grey.
    script("cart/get_verify_code.json", envelopePhoneCheck(QJsonValue::Null));
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCaptchaGrey(); }));
    // Feeding real picture data turns the area back from grey.
    screen->requestSuccessWithUrl(QJsonDocument::fromJson(fixture("cart/get_verify_code.json")).object().value("data"));
    EXPECT_FALSE(screen->isCaptchaGrey());
    screen->requestSuccessWithUrl(QString("bm90IGEgcGljdHVyZQ=="));  // Base64 of text, not of a picture
    EXPECT_TRUE(screen->isCaptchaGrey());

    // Editing is started so the test can see a touch on the picture end it.
    screen->checkCodeField()->becomeFirstResponder();
    const qsizetype captchas = requestsTo("cart/get_verify_code.json").size();
    Finger(screen).tap(screen->imageView()->geometry().center());
    TestSupport::processEvents();
    EXPECT_FALSE(screen->checkCodeField()->isFirstResponder());
    // The same touch asks for a new captcha.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/get_verify_code.json").size() == captchas + 1; }));
}

TEST_F(PhoneCheckTest, TheKeyboardLiftsTheViewOnASmallScreenOnly) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *screen = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(screen);
    const QPoint resting = screen->pos();
    Keyboard::postShow(216);
    EXPECT_EQ(screen->pos(), resting);  // 568 high: room enough
    Keyboard::postHide(216);
    // 480 points high leaves too little room above a 216-point keyboard, so this time the view
    // must move.
    DeviceInfo::current().screenSize = QSize(320, 480);
    Keyboard::postShow(216);
    TestSupport::processEvents();
    EXPECT_EQ(screen->pos(), resting - QPoint(0, 50));  // 216 + 230 + 20 - 416
    Keyboard::postHide(216);
    TestSupport::processEvents();
    // Hiding the keyboard puts the view back exactly where it rested.
    EXPECT_EQ(screen->pos(), resting);
}

TEST_F(PhoneCheckTest, TheFirstBindingTakesATypedNumber) {
    Go2PageUtility::go2BindPhoneViewController(m_paying);
    auto *screen = shown<LQBindPhoneViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(View::tag(screen->phoneField()), 4);
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "获取校验码");
    // A short number: the alert, nothing sent, and still a new captcha.
    type(screen->phoneField(), "1390000000");
    qsizetype captchas = requestsTo("cart/get_verify_code.json").size();
    tap(screen->getCheckCodeButton());
    EXPECT_EQ(alerts(), QStringList{"|请输入11位手机号"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/get_verify_code.json").size() == captchas + 1; }));
    dismissAlerts();
    // Eleven digits at most.
    type(screen->phoneField(), "12");
    // The 1 fills the eleventh place and the 2 is dropped.
    EXPECT_EQ(screen->phoneField()->text(), "13900000001");

    // The send answer without data: only "获取验证码失败", the button stays.
    sendCode(screen, envelopePhoneCheck(QJsonValue::Null, "1", "已发送"));
    EXPECT_EQ(alerts(), QStringList{"小琪提示|获取验证码失败"});
    EXPECT_TRUE(screen->getCheckCodeButton()->isEnabled());
    dismissAlerts();

    // Sent without a script, so the sandbox's default 60-second answer applies.
    sendCode(screen);
    dismissAlerts();
    m_clock->advance(1);
    // This screen's countdown wording differs from the verification screen's, and tick 1 of a
    // 60-second count reads 60.
    EXPECT_EQ(screen->getCheckCodeButtonTitle(), "60秒后重试");
    type(screen->checkCodeField(), codeSentTo("13900000001"));
    type(screen->verificationCodeField(), "4729");
    confirm(screen);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->topViewController() == m_paying; }));
    EXPECT_EQ(flag(), 1);
    // The first binding confirms through try_bind, once.
    EXPECT_EQ(requestsTo("cart/try_bind.json").size(), 1);
}

TEST_F(PhoneCheckTest, AChangeOfNumberGoesThroughBothStepsBackToThePayingScreen) {
    Go2PageUtility::go2MoneyVerificationViewController(m_paying, kBound);
    auto *verification = shown<LQMoneyVerificationViewController>();
    ASSERT_TRUE(verification);
    // The change button opens step 1 carrying the bound number.
    tap(verification->changeBindedPhoneButton());
    auto *step1 = shown<LQChangeBindedPhoneViewController>();
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->phone(), kBound);
    EXPECT_EQ(step1->getCheckCodeButtonTitle(), "点击获取校验码");
    const qsizetype captchas = requestsTo("cart/get_verify_code.json").size();
    sendCode(step1);
    // A send on step 1 also fetches a new captcha.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/get_verify_code.json").size() == captchas + 1; }));
    dismissAlerts();
    // Sixty ticks run out the default count. The idle title afterwards differs from the one the
    // screen opened with.
    m_clock->advance(60);
    EXPECT_EQ(step1->getCheckCodeButtonTitle(), "获取校验码");

    // The old number proved with data null: step 2, the flag untouched.
    type(step1->checkCodeField(), "111111");
    type(step1->verificationCodeField(), "4729");
    script("cart/verify.json", envelopePhoneCheck(QJsonValue::Null, "1", "验证成功"));
    confirm(step1);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topScreen<LQBingNewPhoneViewController>() != nullptr; }));
    auto *step2 = shown<LQBingNewPhoneViewController>();
    EXPECT_EQ(flag(), 0);
    // The stack holds the root, paying, verification, step 1 and step 2.
    EXPECT_EQ(tab(0)->viewControllers().size(), 5);
    // Step 2 has no captcha field, so its confirm needs only the check code.
    EXPECT_EQ(step2->verificationCodeField(), nullptr);

    confirm(step2);
    EXPECT_EQ(alerts(), QStringList{"小琪提示|请输入校验码"});
    dismissAlerts();
    type(step2->phoneField(), "13911112222");
    sendCode(step2);
    dismissAlerts();
    type(step2->checkCodeField(), codeSentTo("13911112222"));
    confirm(step2);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tab(0)->topViewController() == m_paying; }));
    EXPECT_EQ(flag(), 1);
    // The rebind carries the check code but no captcha.
    const SandboxRequest rebind = requestsTo("cart/try_rebind.json").first();
    EXPECT_TRUE(rebind.hasField("confirm_code"));
    EXPECT_FALSE(rebind.hasField("verify_code"));
}

TEST_F(PhoneCheckTest, StepTwoOnAShortStackGoesBackToTheRoot) {
    Go2PageUtility::go2BingNewPhoneViewController(m_paying);
    auto *step2 = shown<LQBingNewPhoneViewController>();
    ASSERT_TRUE(step2);
    step2->handleNavBack();  // three screens only: the root comes back
    TestSupport::processEvents();
    // Only the root is left, and this back road sets the flag to 1.
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    EXPECT_EQ(flag(), 1);
}

}  // namespace

namespace {

TEST_F(PhoneCheckTest, EachScreenLiftsItsViewByItsOwnGapAboveTheKeyboard) {
    struct Case {
        const char *name;
        std::function<void(ViewController *)> open;
        int keyboard;
        int lift;
    };
    // Expected lifts per screen. The bind screen's 0 at 216 and 26 at 252 mean 36 more points of
    // keyboard give only 26 more lift, so a negative lift is held at zero.
    const QList<Case> cases = {
        {"verification", [](ViewController *from) { Go2PageUtility::go2MoneyVerificationViewController(from, kBound); }, 216, 50},
        {"bind, 5 points", [](ViewController *from) { Go2PageUtility::go2BindPhoneViewController(from); }, 216, 0},
        {"bind, tall keyboard", [](ViewController *from) { Go2PageUtility::go2BindPhoneViewController(from); }, 252, 26},
        {"step 1", [](ViewController *from) { Go2PageUtility::go2ChangeBindedPhoneViewController(from, kBound); }, 216, 85},
        {"step 2 stays", [](ViewController *from) { Go2PageUtility::go2BingNewPhoneViewController(from); }, 252, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The resting position is measured on the tall screen; the screen shrinks only before the
        // keyboard shows.
        DeviceInfo::current().screenSize = QSize(320, 568);
        tab(0)->popToViewController(m_paying, false);
        TestSupport::processEvents();
        c.open(m_paying);
        auto *screen = shown<LQPhoneCheckViewController>();
        ASSERT_TRUE(screen);
        const QPoint resting = screen->pos();
        DeviceInfo::current().screenSize = QSize(320, 480);
        Keyboard::postShow(c.keyboard);
        TestSupport::processEvents();
        EXPECT_EQ(resting.y() - screen->pos().y(), c.lift);
        Keyboard::postHide(c.keyboard);
        TestSupport::processEvents();
        EXPECT_EQ(screen->pos(), resting);
    }
}

TEST_F(PhoneCheckTest, StepOneSetsTheFlagOnlyForAStatusSuccessStepTwosBackButtonLeavesIt) {
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        // Reset each round, so the first round's result cannot carry into the second.
        LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(0);
        tab(0)->popToViewController(m_paying, false);
        TestSupport::processEvents();
        Go2PageUtility::go2ChangeBindedPhoneViewController(m_paying, kBound);
        auto *step1 = shown<LQChangeBindedPhoneViewController>();
        ASSERT_TRUE(step1);
        type(step1->checkCodeField(), "111111");
        type(step1->verificationCodeField(), "4729");
        // Only data of the form {"status": "success"} should set the flag; null data still opens
        // step 2.
        script("cart/verify.json",
               envelopePhoneCheck(success ? QJsonValue(QJsonObject{{"status", "success"}}) : QJsonValue(QJsonValue::Null)));
        confirm(step1);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return topScreen<LQBingNewPhoneViewController>() != nullptr; }));
        EXPECT_EQ(flag(), success ? 1 : 0);
        auto *step2 = shown<LQBingNewPhoneViewController>();
        ASSERT_TRUE(step2);
        // Step 2's left bar button goes back to step 1. The flag must stay as step 1 left it.
        tap(step2->navigationItem()->leftBarView());
        ASSERT_TRUE(TestSupport::waitUntil([this, step1] { return tab(0)->topViewController() == step1; }));
        EXPECT_EQ(flag(), success ? 1 : 0);
    }
}

}  // namespace
