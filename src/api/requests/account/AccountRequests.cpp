/*
 * Account requests on LanqiBaseAction: each start method sends one form POST through startLoad to
 * a path from urlWithPath and stores the returned request ID. On onRequestFinish the base handles
 * the answer first, then the action builds a model and calls its delegate, held weakly in an
 * LQWeakDelegate and cast to the matching delegate interface. Registration, login and partner
 * binding first check the application key through refuseWithoutKey; starts with required arguments
 * use refuse, which only stops the loading indicator. Register and login also move the stored
 * login flag. Success is judged either by the model's result() or by the envelope's "ret".
 */
#include "api/requests/account/AccountRequests.h"

#include <QJsonObject>

#include "api/AnswerChecks.h"
#include "api/requests/LQRequestSupport.h"
#include "foundation/DESOBJ.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/TextNumbers.h"

using LQRequestSupport::given;
using LQRequestSupport::value;
using LQRequestSupport::refuse;
using LQRequestSupport::succeeded;

namespace {


// Login and registration move the login flag themselves: "1" logs in, "0" logs out, anything
// else leaves it; the record is saved after every answer.
void applyLoginResult(const LQ_UserData &data) {
    // With no shared record there is nothing to change and nothing is saved.
    YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    if (!record) return;
    if (data.result() == QLatin1String("1"))
        record->setMuserstatus(true);
    else if (data.result() == QLatin1String("0"))
        record->setMuserstatus(false);
    // Saved even when the result is neither "1" nor "0", for example "2", which leaves the flag as
    // it was.
    record->save();
}

// No key, no credentials on the wire: whatever the caller passes was not enciphered under
// the key the server shares.
bool refuseWithoutKey(const LQWeakDelegate &delegate) {
    if (DESOBJ::hasApplicationKey()) return false;
    // A missing delegate, or one that is not a LanqiBaseActionDelegate, hears nothing, yet the
    // request is still refused.
    if (auto *d = delegate.as<LanqiBaseActionDelegate>()) {
        // The error goes first and stopLoading after it, so the indicator stops once the error has
        // been handed over.
        d->onRequestError(LanqiCredentials::missingKeyError());
        d->stopLoading();
    }
    return true;
}

}  // namespace

std::optional<QString> LanqiCredentials::encipher(const QString &plain) {
    // Without a key this gives none rather than enciphering under a missing key.
    if (!DESOBJ::hasApplicationKey()) return std::nullopt;
    // Encrypt mode under the application key; the output is returned as TripleDES gives it.
    return DESOBJ::DefalutDES()->TripleDES(plain, DESOBJ::Encrypt, DESOBJ::applicationKey());
}

Error LanqiCredentials::missingKeyError() {
    return Error{QStringLiteral("LanqiCredentials"), MissingKeyCode,
                 QStringLiteral("未设置应用密钥（desKey），无法发送账号和密码")};
}

// ---- LanqiUserRegisterAction -----------------------------------------------------------

LanqiUserRegisterAction::LanqiUserRegisterAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    // Login, password reset and captcha set the same flag at construction; the other actions do
    // not.
    setIsSynchronous(1);
}

LanqiUserRegisterAction::~LanqiUserRegisterAction() { m_actionDelegate = nullptr; }

void LanqiUserRegisterAction::startRegisterActionWithEmail(const std::optional<QString> &email,
                                                           const std::optional<QString> &userName,
                                                           const std::optional<QString> &password) {
    // The key check comes before any field is built, so a refused registration sends nothing at
    // all.
    if (refuseWithoutKey(m_actionDelegate)) return;
    // Values go into the form as passed, not enciphered here; value() turns none into a null
    // QVariant.
    const LQFormFields fields{{"username", value(userName)}, {"password", value(password)}, {"email", value(email)}};
    setRequestID(startLoad(urlWithPath("account/register.json"), fields));
}

void LanqiUserRegisterAction::onRequestFinish(const QString &responseText) {
    // The base runs first, so responseData is read only after it has handled this answer.
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_UserData data(responseData());
    // This runs before the success check, so an answer with result "0" logs the user out even
    // though the delegate is not told.
    applyLoginResult(data);
    // Only result "1" reaches the delegate; any other answer ends here in silence.
    if (data.result() != QLatin1String("1")) return;
    if (auto *d = m_actionDelegate.as<LanqiUserRegisterActionDelegate>()) d->registerSuccessWithUserInfo(data);
}

// ---- LanqiUserLoginAction --------------------------------------------------------------

LanqiUserLoginAction::LanqiUserLoginAction(QObject *delegate) : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    setIsSynchronous(1);
}

LanqiUserLoginAction::~LanqiUserLoginAction() { m_actionDelegate = nullptr; }

void LanqiUserLoginAction::startLoginActionWithname(const std::optional<QString> &userName,
                                                    const std::optional<QString> &password) {
    if (refuseWithoutKey(m_actionDelegate)) return;
    const LQFormFields fields{{"username", value(userName)}, {"password", value(password)}};
    setRequestID(startLoad(urlWithPath("account/login.json"), fields));
}

void LanqiUserLoginAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_UserData data(responseData());
    applyLoginResult(data);
    if (data.result() != QLatin1String("1")) return;
    if (auto *d = m_actionDelegate.as<LanqiUserLoginActionDelegate>()) d->loginSuccessWithUserInfo(data);
}

// ---- LanqiUserInfoAction ---------------------------------------------------------------

LanqiUserInfoAction::LanqiUserInfoAction(QObject *delegate) : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LanqiUserInfoAction::~LanqiUserInfoAction() { m_actionDelegate = nullptr; }

void LanqiUserInfoAction::startUserInfoAction() {
    // No form fields are sent.
    setRequestID(startLoad(urlWithPath("account/account_info.json"), std::nullopt));
}

void LanqiUserInfoAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_UserAccountInfoData data(responseData());
    // Success is the account model's result() of "1", not the envelope's "ret".
    if (data.result() != QLatin1String("1")) return;
    if (auto *d = m_actionDelegate.as<LanqiUserInfoActionDelegate>()) d->successWithUserInfo(data);
}

// ---- LanqiUserLevelInfoAction ----------------------------------------------------------

LanqiUserLevelInfoAction::LanqiUserLevelInfoAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {}

LanqiUserLevelInfoAction::~LanqiUserLevelInfoAction() { m_actionDelegate = nullptr; }

void LanqiUserLevelInfoAction::startUserLevelInfoAction() {
    setRequestID(startLoad(urlWithPath("account/account_level.json"), std::nullopt));
}

LanqiBaseAction::AnswerUse LanqiUserLevelInfoAction::judgeAnswer() const {
    // The member page writes what was bought (累计购物) and measures the bar by the target.
    return AnswerChecks::withNumbers(AnswerUse::Keep, retData());
}

void LanqiUserLevelInfoAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_UserAccountInfoData data(responseData());
    // The same success rule as the account information.
    if (data.result() != QLatin1String("1")) return;
    if (auto *d = m_actionDelegate.as<LanqiUserLevelInfoActionDelegate>()) d->successWithUserLevelInfo(data);
}

// ---- LanqiSinaAction -------------------------------------------------------------------

LanqiSinaAction::LanqiSinaAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiSinaAction::~LanqiSinaAction() { m_delegate = nullptr; }

void LanqiSinaAction::startSinaBindActinWithOrderID(const std::optional<LQFormFields> &fields) {
    // Both none and an empty field set refuse: stopLoading only, with no error passed.
    if (!fields || fields->isEmpty()) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath("account/ext_connect_v2.json"), *fields));
}

void LanqiSinaAction::startSinaBindActinWithString(const std::optional<QString> &page) {
    if (!given(page)) return refuse(m_delegate);
    // The page must be given, not just present: an empty text is refused too.
    setRequestID(startLoad(urlWithPath("account/ext_connect_v3.json"), LQFormFields{{"page", *page}}));
}

void LanqiSinaAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // The model is built from retData before the success check and is unused when "ret" is not
    // "1".
    const LQ_SinaBindData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiSinaActionDelegate>()) d->onSinaBindActionSuccessWithData(data);
}

// ---- LanqiLoginBindSinaAction ----------------------------------------------------------

LanqiLoginBindSinaAction::LanqiLoginBindSinaAction(QObject *delegate)
    : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiLoginBindSinaAction::~LanqiLoginBindSinaAction() { m_delegate = nullptr; }

void LanqiLoginBindSinaAction::startBindLQUserActinWithCode(const std::optional<QString> &siteName,
                                                            const std::optional<QString> &code,
                                                            const std::optional<QString> &userName,
                                                            const std::optional<QString> &password) {
    // Arguments are checked before the key: a missing code gets only stopLoading, while a full set
    // without key gets the key error as well. Example: site "qq" with an empty code is refused at
    // once.
    if (!given(siteName) || !given(code)) return refuse(m_delegate);
    if (refuseWithoutKey(m_delegate)) return;
    // User name and password may be none; they are then sent as null values.
    const LQFormFields fields{{"site_name", *siteName},
                              {"code", *code},
                              {"username", value(userName)},
                              {"password", value(password)}};
    setRequestID(startLoad(urlWithPath("account/ext_connect_bind.json"), fields));
}

void LanqiLoginBindSinaAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ResBaseData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanQiSinaLoginActionDelegate>()) d->onSinaActionSuccessWithData(data);
}

// ---- LanqiCancelBindAction -------------------------------------------------------------

LanqiCancelBindAction::LanqiCancelBindAction(QObject *delegate) : LanqiBaseAction(delegate), m_delegate(delegate) {}

LanqiCancelBindAction::~LanqiCancelBindAction() { m_delegate = nullptr; }

void LanqiCancelBindAction::startUnbind(const std::optional<QString> &siteName) {
    if (!given(siteName)) return refuse(m_delegate);
    setRequestID(startLoad(urlWithPath("account/ext_connect_unbind.json"), LQFormFields{{"site_name", *siteName}}));
}

void LanqiCancelBindAction::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    const LQ_ResBaseData data(retData());
    if (!succeeded(*this)) return;
    if (auto *d = m_delegate.as<LanqiUnbindActionDelegate>()) d->onUnbindActionSuccessWithData(data);
}

// ---- LQRetrievePasswordRequest ---------------------------------------------------------

LQRetrievePasswordRequest::LQRetrievePasswordRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    setIsSynchronous(1);
}

LQRetrievePasswordRequest::~LQRetrievePasswordRequest() { m_actionDelegate = nullptr; }

void LQRetrievePasswordRequest::startRegisterActionWithEmail(const std::optional<QString> &email,
                                                             const std::optional<QString> &verificationCode) {
    // No key check here: e-mail and captcha text are sent as given.
    const LQFormFields fields{{"verify_code", value(verificationCode)}, {"email", value(email)}};
    setRequestID(startLoad(urlWithPath("account/reset_password.json"), fields));
}

void LQRetrievePasswordRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // A non-object envelope reads as an empty object: message Undefined and code 0.
    const QJsonObject envelope = responseData().toObject();
    const QJsonValue message = envelope.value("message");
    const QJsonValue result = envelope.value("result");
    int code = 0;
    // A number is taken as an integer, a text through TextNumbers::intValue: both 1 and "1" give
    // 1; true or null leave 0.
    if (result.isDouble())
        code = result.toInt();
    else if (result.isString())
        code = TextNumbers::intValue(result.toString());
    // Called on every answer, success or not; the delegate reads the code to tell which.
    if (auto *d = m_actionDelegate.as<LQRetrievePasswordRequestDelegate>())
        d->registerSuccessWithUserInfo(message, code);
}

// ---- LQVerificationCodeRequest ---------------------------------------------------------

LQVerificationCodeRequest::LQVerificationCodeRequest(QObject *delegate)
    : LanqiBaseAction(delegate), m_actionDelegate(delegate) {
    setIsSynchronous(1);
}

LQVerificationCodeRequest::~LQVerificationCodeRequest() { m_actionDelegate = nullptr; }

// The URL argument is ignored; only cart picks the path.
void LQVerificationCodeRequest::startRegisterActionWithUrl(const std::optional<QString> &, bool cart) {
    const QString path = cart ? QStringLiteral("cart/get_verify_code.json") : QStringLiteral("account/get_verify_code.json");
    setRequestID(startLoad(urlWithPath(path), std::nullopt, 0, 0));
}

void LQVerificationCodeRequest::onRequestFinish(const QString &responseText) {
    LanqiBaseAction::onRequestFinish(responseText);
    // Called with retData on every answer, whatever its "ret" says.
    if (auto *d = m_actionDelegate.as<LQVerificationCodeRequestDelegate>()) d->requestSuccessWithUrl(retData());
}
