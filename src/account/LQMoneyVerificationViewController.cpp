/*
 * Lays out the balance-payment check for a phone number fixed at construction and plugs that
 * number into the shared phone-check flow. buildLayout places the content at fixed positions.
 * First comes a centred warning, then the bound-number line below it with a pink underlined change
 * button at its right. The send button, code rows and help text follow. The confirm button in the
 * navigation bar runs moneyVerificationRequest. The startConfirmingRequest override fills the
 * request with m_phone and the two codes, and confirmed marks the check done and pops the screen.
 */
#include "account/LQMoneyVerificationViewController.h"

#include "platform/Fonts.h"
#include "shell/Go2PageUtility.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

LQMoneyVerificationViewController::LQMoneyVerificationViewController(const QString &phone, QWidget *parent)
    : LQPhoneCheckViewController(parent), m_phone(phone) {}

void LQMoneyVerificationViewController::buildLayout() {
    setTitle(QStringLiteral("余额支付安全验证"));
    navigationItem()->setRightBarView(UIBarButtonItem_Additionals::barButtonItemWithTitle(
        QStringLiteral("确认"), this, [this] { moneyVerificationRequest(); }));

    const QFont helvetica = Fonts::named(QStringLiteral("Helvetica"), 14);
    const QString warning = QStringLiteral("为保证您的余额资金安全，请先进行手机验证");
    const QSizeF size = TextMeasure::sizeWithFont(warning, helvetica);
    // Centred on a 320-wide screen: a 200-wide text gets x = (320 - 200) / 2 = 60.
    m_warningLabel = addLabel(warning, QRectF((320 - size.width()) / 2, 25, size.width(), size.height()), helvetica,
                              Color::black(), int(TextAlignment::Center));
    const QRectF warningFrame = View::frame(m_warningLabel);
    // Starts at the warning's x, 15 below its bottom, with the same height, so the two lines stay
    // aligned whatever the warning measures.
    m_currentBindedPhoneLabel =
        addLabel(QStringLiteral("当前绑定手机：%1").arg(m_phone),
                 QRectF(warningFrame.x(), warningFrame.bottom() + 15, 200, warningFrame.height()), helvetica,
                 Color::black(), int(TextAlignment::Left));
    const QRectF phoneFrame = View::frame(m_currentBindedPhoneLabel);

    const QColor pink = Color::rgb(237, 20, 91);
    m_changeBindedPhoneButton = new Button(Button::Type::Custom, this);
    // Shares the phone label's top so the button sits on the same line, at a fixed x of 230.
    View::setFrame(m_changeBindedPhoneButton, QRectF(230, phoneFrame.y(), 80, 18));
    m_changeBindedPhoneButton->setTitle(QStringLiteral("更换手机"));
    m_changeBindedPhoneButton->setTitleColor(pink);
    m_changeBindedPhoneButton->titleLabel()->setFont(helvetica);
    m_changeBindedPhoneButton->addTarget(this, ControlEvent::TouchUpInside,
                                         [this](Control *, const TouchEvent &) { changeBindedPhoneButtonClicked(); });
    const qreal underlineWidth = TextMeasure::sizeWithFont(QStringLiteral("更换手机"), helvetica).width();
    m_underline = new QWidget(m_changeBindedPhoneButton);
    View::setBackgroundColor(m_underline, pink);
    // As wide as the title text and centred in the 80-wide button; y = 18 - 1 - 1 = 16 puts the
    // 1-high line one point above the bottom of the 18-high button.
    View::setFrame(m_underline, QRectF((80 - underlineWidth) / 2, 18 - 1 - 1, underlineWidth, 1));
    // Lets a tap on the underline reach the button beneath it.
    m_underline->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Placed 20 below the phone label, so it follows the label if the warning's height changes.
    addMediumSendButton(QRectF(100, phoneFrame.bottom() + 20, 120, 34));
    addCodeAndCaptchaRows(145);
    addHelpText(275, Fonts::named(QStringLiteral("Helvetica"), 10));
}

void LQMoneyVerificationViewController::startConfirmingRequest(LQMoneyVerificationRequest *request,
                                                               const QString &checkCode,
                                                               const QString &verificationCode) {
    request->startMoneyVerificationRequestWithPhone(m_phone, checkCode, verificationCode);
}

void LQMoneyVerificationViewController::confirmed(const QJsonObject &, bool) {
    markVerified();
    // Without a navigation controller only the mark is kept and the screen stays.
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}

void LQMoneyVerificationViewController::changeBindedPhoneButtonClicked() {
    Go2PageUtility::go2ChangeBindedPhoneViewController(this, m_phone);
}
