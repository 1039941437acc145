/*
 * Builds the password-reset screen: an account form with an e-mail row and a captcha row, whose
 * captcha picture is fetched on load and again on each tap. retrievePassword reads both fields,
 * checkUserInput validates them in order, and sendRetrievePasswordRequest asks the server to mail
 * a reset link. A success answer of result 1 shows an alert tagged kResetSentAlertTag, and
 * dismissing it pops the screen. The loading indicator is started before each request and stopped
 * in the success and error callbacks.
 */
#include "account/LQRetrievePasswordViewController.h"

#include <QImage>

#include "account/LQAccountFormViews.h"
#include "foundation/YKStringUtility.h"
#include "platform/Fonts.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/LQLableAndTextFieldCell.h"
#include "views/ScreenRequests.h"

namespace {
constexpr int kResetSentAlertTag = 1;
}

LQRetrievePasswordViewController::LQRetrievePasswordViewController(QWidget *parent)
    : LQAccountFormViewController(parent) {}

LQRetrievePasswordViewController::~LQRetrievePasswordViewController() {
    if (m_verificationCodeRequest) m_verificationCodeRequest->setActionDelegate(nullptr);
    if (m_retrievePasswordRequest) m_retrievePasswordRequest->setActionDelegate(nullptr);
    // The action delegates are cleared before the requests are handed to dropRequest, so no answer
    // reaches the destroyed screen through them.
    dropRequest(m_verificationCodeRequest);
    dropRequest(m_retrievePasswordRequest);
}

void LQRetrievePasswordViewController::viewDidLoad() {
    LQAccountFormViewController::viewDidLoad();
    setTitle(QStringLiteral("重设密码"));
    // The default back button is replaced by one that pops through backsNextControllerEvent.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(
        UIBarButtonItem_Additionals::backbarButtonItemWithTarget(this, [this] { backsNextControllerEvent(); }));
    View::setBackgroundColor(this, QColor(255, 255, 255));
    Button *button = nullptr;
    // The footer returns its button through the pointer argument; that button starts the reset.
    QWidget *footer = accountFormButtonFooter(QStringLiteral("重设密码"), &button);
    m_retrieveButton = button;
    m_retrieveButton->setObjectName(QStringLiteral("retrieveButton"));
    m_retrieveButton->addTarget(this, ControlEvent::TouchUpInside,
                                [this](Control *, const TouchEvent &) { retrievePassword(); });
    buildForm(footer, false);
    // The first captcha is requested immediately, so the picture arrives while the user types.
    sendVerificationCodeRequest();
}

QList<AccountFormRow> LQRetrievePasswordViewController::rows() const {
    // Row 0 takes the e-mail with an e-mail keyboard and a Next return key; row 1 is the captcha
    // row, whose extra arguments include its own frame.
    return {{QStringLiteral("Email"), QStringLiteral("你用来登录的Email地址"), KeyboardType::EmailAddress,
             ReturnKeyType::Next},
            {QStringLiteral("验证码"), QStringLiteral("验证码"), KeyboardType::Default, ReturnKeyType::Default, false,
             false, QRectF(100, 7, 100, 30)}};
}

QRectF LQRetrievePasswordViewController::tableFrame(TablePlace, int) const {
    // The frame ignores both the place and the keyboard height: it is always 15 from the top and
    // 112 shorter than the screen height.
    return QRectF(0, 15, kFormWidth, VedUrEroVuzoziva::screenHeight() - 112);
}

TableViewCell *LQRetrievePasswordViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    TableViewCell *cell = LQAccountFormViewController::cellForRowAtIndexPath(table, indexPath);
    // Only the captcha row, row 1, gets the picture button.
    if (indexPath.row != 1) return cell;
    // The button is created once and moved into whichever cell is built for row 1, so a rebuilt
    // cell still carries it.
    if (!m_verificationCodeButton) {
        m_verificationCodeButton = new Button(Button::Type::Custom);
        m_verificationCodeButton->setObjectName(QStringLiteral("verificationCodeButton"));
        m_verificationCodeButton->setBackgroundColor(QColor(204, 204, 204));
        m_verificationCodeButton->addTarget(this, ControlEvent::TouchUpInside,
                                            [this](Control *, const TouchEvent &) { sendVerificationCodeRequest(); });
        auto *hint = new Label(QStringLiteral("点击更换"), m_verificationCodeButton);
        hint->setObjectName(QStringLiteral("changeCodeHint"));
        hint->setFont(Fonts::system(10));
        hint->setTextColor(QColor(128, 128, 128));
        hint->setTextAlignment(TextAlignment::Center);
        hint->hide();
    }
    m_verificationCodeButton->setParent(cell->contentView());
    View::setFrame(m_verificationCodeButton, QRectF(242, 6, 46, 20));
    // The cached picture is applied again, so a rebuilt cell shows the last captcha without a new
    // request.
    if (!m_codeImage.isNull()) m_verificationCodeButton->setBackgroundImage(m_codeImage);
    m_verificationCodeButton->show();
    // The hint sits under the picture, in the cell rather than in the button.
    if (auto *hint = m_verificationCodeButton->findChild<Label *>(QStringLiteral("changeCodeHint"))) {
        hint->setParent(cell->contentView());
        View::setFrame(hint, QRectF(242, 30, 46, 10));
        hint->show();
    }
    return cell;
}

void LQRetrievePasswordViewController::sendVerificationCodeRequest() {
    if (!m_verificationCodeRequest) m_verificationCodeRequest = new LQVerificationCodeRequest(this);
    startLoading();
    // The picture arrives through requestSuccessWithUrl, which also stops the loading indicator.
    m_verificationCodeRequest->startRegisterActionWithUrl(std::nullopt, false);
}

void LQRetrievePasswordViewController::requestSuccessWithUrl(const QJsonValue &data) {
    stopLoading();
    // A non-string or empty answer leaves the current picture in place.
    if (!data.isString() || data.toString().isEmpty()) return;
    // Decoding uses Qt's default lenient Base64 mode here, unlike the phone-check screens.
    const QImage image = QImage::fromData(QByteArray::fromBase64(data.toString().toLatin1()));
    // A picture that does not decode keeps the one shown.
    if (image.isNull()) return;
    m_codeImage = QPixmap::fromImage(image);
    if (m_verificationCodeButton) m_verificationCodeButton->setBackgroundImage(m_codeImage);
}

void LQRetrievePasswordViewController::retrievePassword() {
    // Editing is ended in every field before the texts are read.
    endEditingAll();
    m_mailString = fieldAt(0) ? fieldAt(0)->text() : QString();
    m_verificationCodeString = fieldAt(1) ? fieldAt(1)->text() : QString();
    // Validation works on stripped copies; the members keep the text as typed, and those are what
    // sendRetrievePasswordRequest sends.
    if (checkUserInput()) sendRetrievePasswordRequest();
}

bool LQRetrievePasswordViewController::checkUserInput() {
    const QString mail = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(m_mailString);
    const QString code = YKStringUtility::stripWhiteSpaceAndNewLineCharacter(m_verificationCodeString);
    QString message;
    // Checks run in order and only the first failure is shown: an empty e-mail, then a malformed
    // one, then an empty captcha.
    if (mail.isEmpty())
        message = QStringLiteral("请您输入邮箱");
    else if (!YKStringUtility::isEmail(mail))
        message = QStringLiteral("您的邮箱输入有误，请输入合法的邮箱");
    else if (code.isEmpty())
        message = QStringLiteral("请您输入验证码");
    if (message.isEmpty()) return true;
    LQHelper::alertWithTitle(message, QString());
    return false;
}

void LQRetrievePasswordViewController::sendRetrievePasswordRequest() {
    if (!m_retrievePasswordRequest) m_retrievePasswordRequest = new LQRetrievePasswordRequest(this);
    startLoading();
    // The success answer comes back through registerSuccessWithUserInfo.
    m_retrievePasswordRequest->startRegisterActionWithEmail(m_mailString, m_verificationCodeString);
}

void LQRetrievePasswordViewController::registerSuccessWithUserInfo(const QJsonValue &, int result) {
    stopLoading();
    // Results other than 1 stop the loading indicator and show nothing.
    if (result != 1) return;
    auto *alert = new AlertView(QStringLiteral("小琪提示"),
                                QStringLiteral("请到%1查阅来自蓝琪优选的邮件,点击邮件中的链接重置您的密码").arg(m_mailString),
                                this, QStringLiteral("确定"));
    // The tag lets the dismissal callback tell this alert apart from any other with this screen as
    // delegate.
    alert->setTag(kResetSentAlertTag);
    alert->show();
}

void LQRetrievePasswordViewController::onRequestError(const Error &error) {
    stopLoading();
    ScreenRequests::showAlert(error.description);
}

void LQRetrievePasswordViewController::alertViewDidDismissWithButtonIndex(AlertView *alert, int) {
    // Only the reset-sent alert pops the screen; other alerts leave it in place.
    if (alert && alert->tag() == kResetSentAlertTag) backsNextControllerEvent();
}

void LQRetrievePasswordViewController::backsNextControllerEvent() {
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}
