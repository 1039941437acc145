/*
 * Provides the shared base for the phone-check screens, which send an SMS check code, show a
 * Base64 captcha picture and confirm both with a money-verification request. viewDidLoad registers
 * the keyboard and foreground observers, calls the subclass's buildLayout, which uses the add…
 * building blocks, and fetches the first captcha. A successful send answer sets m_time and starts
 * one repeating one-second timer; autoUpdateTime counts it down on the send button. The confirming
 * request's answer is routed to the subclass's confirmed hook or to refused, and a refusal or
 * error fetches a new captcha.
 */
#include "account/LQPhoneCheckViewController.h"

#include <QMouseEvent>

#include "platform/Analytics.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ViewAnimation.h"
#include "views/Buttons.h"
#include "views/LanQiPayCenterGlobal.h"
#include "views/ScreenRequests.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// Both greys are derived from the 0–255 scale: 135/255 and 177/255 of full white.
const QColor kFieldTitleGrey = Color::white(135 / 255.0);
const QColor kHintGrey = Color::white(177 / 255.0);
const QString kTip = QStringLiteral("小琪提示");

}  // namespace

LQPhoneCheckViewController::LQPhoneCheckViewController(QWidget *parent) : BaseViewController(parent) {}

// The timer is stopped first so it cannot fire into a controller being destroyed.
LQPhoneCheckViewController::~LQPhoneCheckViewController() {
    cancelTimer();
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_getCheckCodeRequest) {
        // Both delegates are cleared before each request is cancelled, so no answer delivered
        // through them afterwards reaches this object.
        m_getCheckCodeRequest->setActionDelegate(nullptr);
        m_getCheckCodeRequest->setBaseActionDelegate(nullptr);
        m_getCheckCodeRequest->cancelRequest();
    }
    if (m_verificationCodeRequest) {
        m_verificationCodeRequest->setActionDelegate(nullptr);
        m_verificationCodeRequest->setBaseActionDelegate(nullptr);
        m_verificationCodeRequest->cancelRequest();
    }
    ScreenRequests::cancelRequest(m_moneyVerificationRequest.data());
}

void LQPhoneCheckViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    View::setBackgroundColor(this, Color::whiteColor());
    // m_time restarts at 60 on every load, whatever the member initialiser held.
    m_time = 60;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // A negative keyboardGap() means the view never moves, so the keyboard notifications are not
    // even observed.
    if (keyboardGap() >= 0) {
        center.addObserver(this, Keyboard::WillShowNotification, [this](const Notification &note) {
            keyboardWillShow(note.userInfo.value(Keyboard::FrameEndUserInfoKey).toRect());
        });
        center.addObserver(this, Keyboard::WillHideNotification, [this](const Notification &) { keyboardWillHide(); });
    }
    center.addObserver(this, QStringLiteral("YK_ENTER_FOREGROUND"), [this](const Notification &) { onEnterForeground(); });
    buildLayout();
    // Screens without a captcha skip the picture request entirely.
    if (hasCaptcha()) verificationCodeRequest();
}

void LQPhoneCheckViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(pageName());
}

void LQPhoneCheckViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(pageName());
}

QString LQPhoneCheckViewController::getCheckCodeButtonTitle() const {
    // Returns an empty string until a send button has been wired.
    return m_getCheckCodeButton ? m_getCheckCodeButton->title() : QString();
}

// ---- building blocks

Label *LQPhoneCheckViewController::addLabel(const QString &text, const QRectF &frame, const QFont &font,
                                            const QColor &color, int alignment) {
    auto *label = new Label(text, this);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment(alignment));
    View::setFrame(label, frame);
    return label;
}

Label *LQPhoneCheckViewController::addFieldTitle(const QString &text, const QRectF &frame) {
    // Field titles are always 14-point system text in kFieldTitleGrey, right-aligned so they end
    // next to their field.
    return addLabel(text, frame, Fonts::system(14), kFieldTitleGrey, int(TextAlignment::Right));
}

TextField *LQPhoneCheckViewController::addField(int tag, const QRectF &frame) {
    auto *field = new TextField(this);
    View::setFrame(field, frame);
    View::setTag(field, tag);
    field->setPlaceholderText(QStringLiteral("请输入"));
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setTextColor(Color::black());
    field->setFont(Fonts::system(14));
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setDelegate(this);
    // Tag 3 marks the check-code field, which is remembered so moneyVerificationRequest can read
    // it; tag 2 is used for the captcha field by addCaptcha.
    if (tag == 3) m_checkCodeField = field;
    return field;
}

void LQPhoneCheckViewController::addRowBackground(const QString &picture, const QRectF &frame, int leftCap,
                                                  int topCap) {
    auto *image = new ImageView(this);
    image->setImage(stretchableImage(Bundle::imageNamed(picture), leftCap, topCap));
    View::setFrame(image, frame);
    // lower() sends the picture to the bottom of the sibling stack, so fields and titles added
    // earlier still draw above it.
    image->lower();
}

void LQPhoneCheckViewController::addCaptcha(const QRectF &pictureFrame, const QRectF &fieldFrame) {
    // The captcha field is created through addField with tag 2; the picture view carries tag 1.
    m_verificationCodeField = addField(2, fieldFrame);
    m_imageView = new ImageView(this);
    View::setTag(m_imageView, 1);
    View::setFrame(m_imageView, pictureFrame);
    m_imageView->setBackgroundColor(Color::clear());
    const QString hint = QStringLiteral("点击更换");
    const QFont font = Fonts::system(10);
    const QSizeF size = TextMeasure::sizeWithFont(hint, font);
    // The hint is centred under the picture, 2 points below it: for a picture at x 215 and width
    // 57, the centre is 243.5, so a hint 40 wide starts at 223.5.
    addLabel(hint,
             QRectF(pictureFrame.center().x() - size.width() / 2, pictureFrame.bottom() + 2, size.width(), size.height()),
             font, kHintGrey, int(TextAlignment::Center));
}

void LQPhoneCheckViewController::addCodeAndCaptchaRows(qreal top) {
    // The two backgrounds stack into one card: a 44-high top piece and a 55-high bottom piece
    // starting 44 points lower.
    addRowBackground(QStringLiteral("TableCellTop"), QRectF(40, top, 240, 44), 95, 9);
    addRowBackground(QStringLiteral("TableCellBottom"), QRectF(40, top + 44, 240, 55), 95, 2);
    addFieldTitle(QStringLiteral("手机校验码"), QRectF(40, top + 13, 80, 20));
    addField(3, QRectF(140, top + 8, 95, 30));
    addFieldTitle(QStringLiteral("验证码"), QRectF(40, top + 60, 80, 20));
    addCaptcha(QRectF(215, top + 50, 57, 30), QRectF(140, top + 55, 70, 30));
}

void LQPhoneCheckViewController::addHelpText(qreal y, const QFont &font) {
    Label *help = addLabel(kHelpLine1 + u'\n' + kHelpLine2, QRectF(0, y, 320, 40), font, kHintGrey,
                           int(TextAlignment::Center));
    // Zero lines lets the two help lines joined by the newline both show.
    help->setNumberOfLines(0);
}

void LQPhoneCheckViewController::wireSendButton(Button *button) {
    m_getCheckCodeButton = button;
    // Both send-button variants share this wiring, so either one drives the countdown through
    // m_getCheckCodeButton.
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { getCheckCodeButtonClicked(); });
}

LQGreyMediumButton *LQPhoneCheckViewController::addMediumSendButton(const QRectF &frame) {
    auto *button = new LQGreyMediumButton(frame, this);
    // The starting title is this literal rather than idleTitle(); idleTitle() only takes over once
    // a countdown ends.
    button->setTitle(QStringLiteral("点击获取校验码"));
    wireSendButton(button);
    return button;
}

Button *LQPhoneCheckViewController::addSmallSendButton(const QRectF &frame) {
    auto *button = new Button(Button::Type::Custom, this);
    View::setFrame(button, frame);
    button->setBackgroundImage(stretchableImage(Extend::noCacheImageNamed(QStringLiteral("ButtonGreySmall.png")), 14, 0));
    // This variant starts with idleTitle(), so a subclass override shows from the first moment.
    button->setTitle(idleTitle());
    button->setTitleColor(kHintGrey);
    button->titleLabel()->setFont(Fonts::boldSystem(12));
    wireSendButton(button);
    return button;
}

ImageView *LQPhoneCheckViewController::addStepImage(const QString &name) {
    auto *image = new ImageView(Bundle::imageNamed(name), this);
    View::setFrame(image, QRectF(0, 0, 320, 44));
    return image;
}

// findChildren searches all descendants, not just direct children, so fields nested in sub-views
// are included.
QList<TextField *> LQPhoneCheckViewController::textFields() const { return findChildren<TextField *>(); }

void LQPhoneCheckViewController::showPlainAlert(const QString &title, const QString &message) {
    (new AlertView(title, message, nullptr, QStringLiteral("确定")))->show();
}

// ---- the check code and its countdown

void LQPhoneCheckViewController::getCheckCodeButtonClicked() {
    // Only the length is checked: any 11 characters pass, digits or not.
    const QString phone = phoneNumber();
    if (phone.size() != 11) {
        showPlainAlert(QString(), QStringLiteral("请输入11位手机号"));
        // The hook also runs on rejection, with false, so a screen can react whether or not a
        // request went out.
        afterSendCodeButton(false);
        return;
    }
    startLoading();
    // The request object is created once and reused; parenting it to this lets Qt delete it with
    // the controller.
    if (!m_getCheckCodeRequest) {
        m_getCheckCodeRequest = new LQGetCheckCodeRequest(this);
        m_getCheckCodeRequest->setParent(this);
    }
    // The delegates are set again on every click because the destructor clears them.
    m_getCheckCodeRequest->setActionDelegate(this);
    m_getCheckCodeRequest->setBaseActionDelegate(this);
    m_getCheckCodeRequest->startGetCheckCodeRequestWithPhone(phone);
    // The hook runs as soon as the request starts, before any answer arrives.
    afterSendCodeButton(true);
}

void LQPhoneCheckViewController::requestSuccess(const QJsonObject &envelope) {
    // A subclass that handles the answer itself skips the countdown and the message alert.
    if (handleSendCodeAnswerSpecially(envelope)) return;
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    // A missing or non-object data gives an empty status, which starts no countdown.
    const QString status = data.isObject() ? data.toObject().value(QStringLiteral("status")).toString() : QString();
    bool counting = true;
    if (status == QLatin1String("time")) {
        const QJsonValue left = data.toObject().value(QStringLiteral("left_time"));
        // left_time may come as a string or a number: "42" and 42 both set m_time to 42.
        m_time = left.isString() ? left.toString().toInt() : left.toInt();
    } else if (status == QLatin1String("success")) {
        m_time = 60;
    } else {
        counting = false;
    }
    if (counting) {
        // The tick is recorded before the timer starts, so the first second is measured from this
        // answer.
        m_ticks.ticked();
        m_getCheckCodeButton->setEnabled(false);
        // A second answer during a countdown sets the count again; one timer is enough.
        if (!m_updateTime.isValid()) m_updateTime = Timer::scheduled(1.0, true, this, [this] { autoUpdateTime(); });
    }
    // The server's message is shown for every answer that reaches this point, counting or not.
    ScreenRequests::showAlert(envelope.value(QStringLiteral("message")).toString());
}

void LQPhoneCheckViewController::autoUpdateTime() {
    m_ticks.ticked();
    // The title shows the value before it is decreased: from 60 it reads 60, 59, … down to 1, and
    // when 1 drops to 0 the timer stops, so a full count lasts 60 ticks.
    m_getCheckCodeButton->setTitle(countingTitleFormat().arg(m_time));
    m_time -= 1;
    if (m_time > 0) return;
    cancelTimer();
    m_getCheckCodeButton->setEnabled(true);
    // m_time is pinned to 0 so an overshoot cannot leave a negative count.
    m_time = 0;
    m_getCheckCodeButton->setTitle(idleTitle());
}

void LQPhoneCheckViewController::cancelTimer() {
    if (m_updateTime.isValid()) m_updateTime.invalidate();
    // Resetting to a default Timer makes isValid() false, which isCountingDown() reports and which
    // lets the next send answer schedule a fresh timer.
    m_updateTime = Timer();
}

void LQPhoneCheckViewController::onEnterForeground() {
    const UserDefaults &defaults = UserDefaults::standard();
    // The two stored values are subtracted to get the time away, which m_ticks converts into the
    // seconds taken off the count.
    const qint64 away = defaults.integer(QStringLiteral("enterForeground")) - defaults.integer(QStringLiteral("enterBackground"));
    m_time -= m_ticks.missedSeconds(away);
}

// ---- the captcha

void LQPhoneCheckViewController::verificationCodeRequest() {
    if (!m_verificationCodeRequest) {
        m_verificationCodeRequest = new LQVerificationCodeRequest(this);
        m_verificationCodeRequest->setParent(this);
    }
    m_verificationCodeRequest->setActionDelegate(this);
    m_verificationCodeRequest->setBaseActionDelegate(this);
    // The answer arrives through requestSuccessWithUrl, or through onRequestError on failure.
    m_verificationCodeRequest->startRegisterActionWithUrl(std::nullopt, true);
}

void LQPhoneCheckViewController::requestSuccessWithUrl(const QJsonValue &data) {
    // Without a picture view, on a screen that never called addCaptcha, the answer is dropped.
    if (!m_imageView) return;
    QPixmap picture;
    if (data.isString())
        picture.loadFromData(QByteArray::fromBase64(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
    // Text that is no picture counts as no picture: the area turns grey.
    m_captchaGrey = picture.isNull();
    if (m_captchaGrey) {
        m_imageView->setBackgroundColor(Color::gray());
        // On a grey result the previous image is not replaced.
        return;
    }
    m_imageView->setBackgroundColor(Color::clear());
    m_imageView->setImage(picture);
}

// ---- confirming

void LQPhoneCheckViewController::moneyVerificationRequest() {
    const QString checkCode = m_checkCodeField ? m_checkCodeField->text() : QString();
    // The check code is required on every screen; the captcha is required only where hasCaptcha()
    // is true.
    if (checkCode.isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("请输入校验码"));
        return;
    }
    const QString captcha = m_verificationCodeField ? m_verificationCodeField->text() : QString();
    if (hasCaptcha() && captcha.isEmpty()) {
        ScreenRequests::showAlert(QStringLiteral("请输入验证码"));
        return;
    }
    // The request object is held in m_moneyVerificationRequest and obtained through
    // ScreenRequests::requestFor; the subclass decides what is sent.
    LQMoneyVerificationRequest *request = ScreenRequests::requestFor(m_moneyVerificationRequest, this);
    startLoading();
    startConfirmingRequest(request, checkCode, captcha);
}

void LQPhoneCheckViewController::onMoneyVerificationRequestSuccess(const QJsonObject &envelope) {
    stopLoading();
    const QJsonValue data = envelope.value(QStringLiteral("data"));
    // A data key that is absent gives an undefined value, not null, so such an answer goes to
    // refused.
    const bool dataNull = data.isNull();
    const bool success =
        data.isObject() && data.toObject().value(QStringLiteral("status")).toString() == QLatin1String("success");
    if (dataNull || success)
        confirmed(envelope, dataNull);
    else
        refused(envelope);
}

void LQPhoneCheckViewController::refused(const QJsonObject &envelope) {
    ScreenRequests::showAlert(envelope.value(QStringLiteral("message")).toString());
    // After a refusal a new captcha picture is fetched.
    if (hasCaptcha()) verificationCodeRequest();
}

void LQPhoneCheckViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
    // Errors follow the same path as a refusal: the description is shown and a new captcha is
    // fetched.
    if (hasCaptcha()) verificationCodeRequest();
}

// The flag is set on the shared LanQiPayCenterGlobal instance as the value 1.
void LQPhoneCheckViewController::markVerified() { LanQiPayCenterGlobal::GetInstance()->setIsVerifyMobileSucc(1); }

void LQPhoneCheckViewController::popToPayingScreen() {
    NavigationController *nav = navigationController();
    if (!nav) return;
    const QList<ViewController *> stack = nav->viewControllers();
    // The paying screen stands three places below; a shorter stack goes back to its root.
    if (stack.size() >= 4)
        nav->popToViewController(stack.at(stack.size() - 4), true);
    else
        nav->popToRootViewController(true);
}

// ---- keyboard and touches

void LQPhoneCheckViewController::keyboardWillShow(const QRect &keyboardEndFrame) {
    if (keyboardGap() < 0 || !m_verificationCodeField) return;
    // The resting position is captured only while unshifted, so a second keyboard notification
    // still measures from the original place.
    if (!m_shifted) m_restingPosition = pos();
    const qreal k = keyboardEndFrame.height();
    // v is the height the keyboard and the captcha field share: the value of
    // VedUrEroVuzoziva::screenHeight() minus 20 and 44.
    const qreal v = VedUrEroVuzoziva::screenHeight() - 20 - 44;
    const qreal b = View::frame(m_verificationCodeField).bottom() + keyboardGap();
    // The view shifts only when the field's bottom plus the gap would fall under the keyboard. If
    // screenHeight() returns 480, then v is 416; with a 216-high keyboard and a field bottom of
    // 185 plus the 20 gap, 216 + 205 = 421 exceeds 416, so the view moves up 5 points.
    if (k + b <= v) return;
    m_shifted = true;
    const QRectF target(m_restingPosition.x(), m_restingPosition.y() + v - (k + b), width(), height());
    ViewAnimation::animate(0.4, [this, target](ViewAnimation::Changes &c) { c.setFrame(this, target); });
}

void LQPhoneCheckViewController::keyboardWillHide() {
    // Only a shifted view is moved back, so a hide without a prior shift does nothing.
    if (!m_shifted) return;
    m_shifted = false;
    const QRectF target(m_restingPosition, QSizeF(size()));
    // The return animation takes 0.2 seconds, against 0.4 for the shift.
    ViewAnimation::animate(0.2, [this, target](ViewAnimation::Changes &c) { c.setFrame(this, target); });
}

void LQPhoneCheckViewController::mousePressEvent(QMouseEvent *event) {
    // Any touch on the background ends editing in every field.
    for (TextField *field : textFields())
        if (field->isFirstResponder()) field->resignFirstResponder();
    // A touch inside the captcha picture's frame fetches a new picture.
    if (m_imageView && View::frame(m_imageView).contains(event->position())) verificationCodeRequest();
    BaseViewController::mousePressEvent(event);
}
