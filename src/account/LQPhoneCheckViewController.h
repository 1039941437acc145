#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "api/requests/account/AccountRequests.h"
#include "api/requests/subscription/SubscriptionRequests.h"
#include "platform/Clock.h"
#include "shell/BaseViewController.h"
#include "ui/TextField.h"

class Button;
class ImageView;
class Label;
class LQGreyMediumButton;

// What the four phone-check screens share: sending the SMS check code with its resend
// countdown (a one-second repeating timer of the platform clock, corrected for the time spent
// in the background), the Base64 captcha picture, the confirming request and its answer, the
// error display, the keyboard shift and the background touches. Each screen lays itself out
// and says where it differs through the hooks below.
class LQPhoneCheckViewController : public BaseViewController,
                                   public TextFieldDelegate,
                                   public LQGetCheckCodeRequestDelegate,
                                   public LQVerificationCodeRequestDelegate,
                                   public LQMoneyVerificationRequestDelegate {
    Q_OBJECT
public:
    static inline const QString kHelpLine1 = QStringLiteral("温馨提示:如果手机无法收到校验码，请联系蓝琪客服");
    static inline const QString kHelpLine2 = QStringLiteral("4000-000-000");

    explicit LQPhoneCheckViewController(QWidget *parent = nullptr);
    ~LQPhoneCheckViewController() override;

    int time() const { return m_time; }
    bool isCountingDown() const { return m_updateTime.isValid(); }
    Button *getCheckCodeButton() const { return m_getCheckCodeButton; }
    TextField *checkCodeField() const { return m_checkCodeField; }
    TextField *verificationCodeField() const { return m_verificationCodeField; }
    ImageView *imageView() const { return m_imageView; }
    // The captcha area is grey: the last answer held no picture.
    bool isCaptchaGrey() const { return m_captchaGrey; }
    // The send button's title as shown.
    QString getCheckCodeButtonTitle() const;

    void getCheckCodeButtonClicked();
    void requestSuccess(const QJsonObject &envelope) override;
    void autoUpdateTime();
    void cancelTimer();
    void onEnterForeground();
    void verificationCodeRequest();
    void requestSuccessWithUrl(const QJsonValue &data) override;
    void moneyVerificationRequest();
    void onMoneyVerificationRequestSuccess(const QJsonObject &envelope) override;
    void onRequestError(const Error &error) override;
    void keyboardWillShow(const QRect &keyboardEndFrame);
    void keyboardWillHide();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void mousePressEvent(QMouseEvent *event) override;

    // ---- where the screens differ
    virtual QString pageName() const = 0;
    virtual void buildLayout() = 0;
    // The number the check code goes to.
    virtual QString phoneNumber() const = 0;
    virtual QString countingTitleFormat() const { return QStringLiteral("%1秒后重新发送"); }
    virtual QString idleTitle() const { return QStringLiteral("点击获取校验码"); }
    virtual bool hasCaptcha() const { return true; }
    // Points between the captcha field's bottom and the keyboard; negative: the view stays.
    virtual qreal keyboardGap() const { return 20; }
    // After the send button was handled: sent tells whether a request went out.
    virtual void afterSendCodeButton(bool sent) { Q_UNUSED(sent); }
    // A send-code answer the screen handles alone (answers true when handled).
    virtual bool handleSendCodeAnswerSpecially(const QJsonObject &envelope) { Q_UNUSED(envelope); return false; }
    virtual void startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                        const QString &verificationCode) = 0;
    // A confirming answer of result "1": confirmed is true for data null or status "success".
    virtual void confirmed(const QJsonObject &envelope, bool dataNull) = 0;
    // The refused answer's display; the common one shows the message and a new captcha.
    virtual void refused(const QJsonObject &envelope);
    // Every text field of the screen (touches end their editing).
    virtual QList<TextField *> textFields() const;

    // ---- building blocks of the layouts
    Label *addLabel(const QString &text, const QRectF &frame, const QFont &font, const QColor &color,
                    int alignment);
    Label *addFieldTitle(const QString &text, const QRectF &frame);
    TextField *addField(int tag, const QRectF &frame);
    void addRowBackground(const QString &picture, const QRectF &frame, int leftCap, int topCap);
    void addCaptcha(const QRectF &pictureFrame, const QRectF &fieldFrame);
    void addHelpText(qreal y, const QFont &font);
    // The check-code and captcha rows of the two verification layouts, their card's top at top.
    void addCodeAndCaptchaRows(qreal top);
    LQGreyMediumButton *addMediumSendButton(const QRectF &frame);
    Button *addSmallSendButton(const QRectF &frame);
    ImageView *addStepImage(const QString &name);
    void setCheckCodeField(TextField *field) { m_checkCodeField = field; }
    // Sets the flag the paying screen waits for.
    static void markVerified();
    // Pops to the screen three places below this one (the paying screen), or the root.
    void popToPayingScreen();
    static void showPlainAlert(const QString &title, const QString &message);

    QPointer<LQGetCheckCodeRequest> m_getCheckCodeRequest;
    QPointer<LQMoneyVerificationRequest> m_moneyVerificationRequest;
    QPointer<LQVerificationCodeRequest> m_verificationCodeRequest;

private:
    void wireSendButton(Button *button);

    int m_time = 60;
    Timer m_updateTime;
    CountdownTicks m_ticks;
    Button *m_getCheckCodeButton = nullptr;
    TextField *m_checkCodeField = nullptr;
    TextField *m_verificationCodeField = nullptr;
    ImageView *m_imageView = nullptr;
    QPointF m_restingPosition;
    bool m_shifted = false;
    bool m_captchaGrey = false;
};
