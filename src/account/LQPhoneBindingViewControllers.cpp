/*
 * Three phone-check screens built on LQPhoneCheckViewController, differing in layout, in the
 * number they check and in what follows success. The binding screen reads the number from its own
 * field, sends the bind request and pops. The change screen checks the stored old number and then
 * opens the new-number screen. The new-number screen reads its field, sends the new-number request
 * and returns to the paying screen. Each navigation-bar button runs moneyVerificationRequest, and
 * each startConfirmingRequest override chooses which request method gets the number and the two
 * codes.
 */
#include "account/LQPhoneBindingViewControllers.h"

#include "platform/Fonts.h"
#include "shell/Go2PageUtility.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"

namespace {

// Puts a titled button on the right of the navigation bar that runs action when tapped.
void rightButton(LQPhoneCheckViewController *screen, const QString &title, std::function<void()> action) {
    screen->navigationItem()->setRightBarView(
        UIBarButtonItem_Additionals::barButtonItemWithTitle(title, screen, std::move(action)));
}

}  // namespace

// ---- LQBindPhoneViewController

LQBindPhoneViewController::LQBindPhoneViewController(QWidget *parent) : LQPhoneCheckViewController(parent) {}

// Before buildLayout has made the field this gives an empty string.
QString LQBindPhoneViewController::phoneNumber() const { return m_phoneField ? m_phoneField->text() : QString(); }

void LQBindPhoneViewController::buildLayout() {
    setTitle(QStringLiteral("余额支付安全验证"));
    rightButton(this, QStringLiteral("绑定手机"), [this] { moneyVerificationRequest(); });
    addLabel(QStringLiteral("为保证您的余额资金安全，请先绑定手机"), QRectF(10, 20, 300, 20), Fonts::system(14),
             Color::black(), int(TextAlignment::Center));
    // The rows stack without gaps: 55 + 44 = 99 and 99 + 44 = 143, and the last row is 55 high.
    addRowBackground(QStringLiteral("TableCellTop"), QRectF(10, 55, 300, 44), 95, 9);
    addRowBackground(QStringLiteral("TableCellMedium"), QRectF(10, 99, 300, 44), 95, 2);
    addRowBackground(QStringLiteral("TableCellBottom"), QRectF(10, 143, 300, 55), 95, 2);
    addFieldTitle(QStringLiteral("手机号"), QRectF(10, 68, 80, 20));
    m_phoneField = addField(4, QRectF(105, 63, 120, 30));
    addFieldTitle(QStringLiteral("手机校验码"), QRectF(10, 111, 80, 20));
    addField(3, QRectF(105, 106, 120, 30));
    addFieldTitle(QStringLiteral("验证码"), QRectF(10, 160, 80, 20));
    addSmallSendButton(QRectF(230, 65, 75, 29));
    // Captcha picture and its field share the third row.
    addCaptcha(QRectF(240, 150, 57, 30), QRectF(105, 155, 120, 30));
    addHelpText(220, Fonts::named(QStringLiteral("Helvetica"), 10));
}

bool LQBindPhoneViewController::handleSendCodeAnswerSpecially(const QJsonObject &envelope) {
    // Only an explicit null "data" counts here; a missing key reads as undefined, which is not
    // null, so that answer takes the normal path.
    if (!envelope.value(QStringLiteral("data")).isNull()) return false;
    ScreenRequests::showAlert(QStringLiteral("获取验证码失败"));
    return true;
}

void LQBindPhoneViewController::startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                                       const QString &verificationCode) {
    // The number is read from the field when the request starts.
    request->startBindVerificationRequestWithPhone(phoneNumber(), checkCode, verificationCode);
}

void LQBindPhoneViewController::confirmed(const QJsonObject &, bool) {
    markVerified();
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

// ---- LQChangeBindedPhoneViewController

LQChangeBindedPhoneViewController::LQChangeBindedPhoneViewController(const QString &phone, QWidget *parent)
    : LQPhoneCheckViewController(parent), m_phone(phone) {}

void LQChangeBindedPhoneViewController::buildLayout() {
    setTitle(QStringLiteral("更换绑定手机"));
    rightButton(this, QStringLiteral("下一步"), [this] { moneyVerificationRequest(); });
    addStepImage(QStringLiteral("change_bind_phone_step1"));
    addLabel(QStringLiteral("绑定新手机号之前需要先验证老手机号"), QRectF(0, 65, 320, 20), Fonts::system(14),
             Color::black(), int(TextAlignment::Center));
    addLabel(QStringLiteral("老手机号： %1").arg(m_phone), QRectF(0, 93, 320, 20), Fonts::system(14), Color::black(),
             int(TextAlignment::Center));
    addMediumSendButton(QRectF(95, 125, 130, 30));
    addCodeAndCaptchaRows(180);
    addHelpText(300, Fonts::named(QStringLiteral("Helvetica"), 10));
}

void LQChangeBindedPhoneViewController::startConfirmingRequest(LQMoneyVerificationRequest *request,
                                                               const QString &checkCode,
                                                               const QString &verificationCode) {
    request->startMoneyVerificationRequestWithPhone(m_phone, checkCode, verificationCode);
}

void LQChangeBindedPhoneViewController::confirmed(const QJsonObject &, bool dataNull) {
    // The flag is set only when data is present; the next step opens either way.
    if (!dataNull) markVerified();
    Go2PageUtility::go2BingNewPhoneViewController(this);
}

// ---- LQBingNewPhoneViewController

LQBingNewPhoneViewController::LQBingNewPhoneViewController(QWidget *parent) : LQPhoneCheckViewController(parent) {}

// Empty until buildLayout has made the field.
QString LQBingNewPhoneViewController::phoneNumber() const { return m_phoneField ? m_phoneField->text() : QString(); }

void LQBingNewPhoneViewController::buildLayout() {
    setTitle(QStringLiteral("更换绑定手机"));
    rightButton(this, QStringLiteral("绑定"), [this] { moneyVerificationRequest(); });
    addStepImage(QStringLiteral("change_bind_phone_step2"));
    addLabel(QStringLiteral("为保证您的余额资金安全，请先进行手机验证"), QRectF(0, 65, 320, 20), Fonts::system(14),
             Color::black(), int(TextAlignment::Center));
    // Only two rows here, as this step has no captcha.
    addRowBackground(QStringLiteral("TableCellTop"), QRectF(10, 100, 300, 44), 95, 9);
    addRowBackground(QStringLiteral("TableCellBottom"), QRectF(10, 144, 300, 55), 95, 2);
    addFieldTitle(QStringLiteral("手机号"), QRectF(10, 113, 80, 20));
    m_phoneField = addField(1, QRectF(105, 108, 120, 30));
    addFieldTitle(QStringLiteral("手机校验码"), QRectF(10, 160, 80, 20));
    addField(3, QRectF(105, 155, 120, 30));
    addSmallSendButton(QRectF(230, 110, 75, 29));
    addHelpText(220, Fonts::system(10));
}

void LQBingNewPhoneViewController::startConfirmingRequest(LQMoneyVerificationRequest *request,
                                                          const QString &checkCode, const QString &verificationCode) {
    request->startNewMoneyVerificationRequestWithPhone(phoneNumber(), checkCode, verificationCode);
}

void LQBingNewPhoneViewController::confirmed(const QJsonObject &, bool) {
    markVerified();
    popToPayingScreen();
}

void LQBingNewPhoneViewController::refused(const QJsonObject &envelope) {
    // A refusal shows the server's message.
    ScreenRequests::showAlert(envelope.value(QStringLiteral("message")).toString());
}

void LQBingNewPhoneViewController::handleNavBack() {
    // Leaving this step also sets the flag and returns to the paying screen rather than to the
    // first step.
    markVerified();
    popToPayingScreen();
}
