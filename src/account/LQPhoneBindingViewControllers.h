#pragma once

#include "account/LQPhoneCheckViewController.h"

// The first binding of a number: typed by the shopper, bound by "cart/try_bind.json"; on
// success the checkout flag is set and the screen pops back to the paying screen.
class LQBindPhoneViewController : public LQPhoneCheckViewController {
    Q_OBJECT
public:
    explicit LQBindPhoneViewController(QWidget *parent = nullptr);
    TextField *phoneField() const { return m_phoneField; }
    bool textFieldShouldChangeCharactersInRange(TextField *, int location, int, const QString &) override {
        return location < 11;
    }

protected:
    QString pageName() const override { return QStringLiteral("余额支付安全验证_LQBindPhoneViewController"); }
    void buildLayout() override;
    QString phoneNumber() const override;
    QString countingTitleFormat() const override { return QStringLiteral("%1秒后重试"); }
    QString idleTitle() const override { return QStringLiteral("获取校验码"); }
    qreal keyboardGap() const override { return 5; }
    void afterSendCodeButton(bool) override { verificationCodeRequest(); }
    bool handleSendCodeAnswerSpecially(const QJsonObject &envelope) override;
    void startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                const QString &verificationCode) override;
    void confirmed(const QJsonObject &envelope, bool dataNull) override;

private:
    TextField *m_phoneField = nullptr;
};

// Step 1 of a change of the bound number: proves the old number, then opens step 2.
class LQChangeBindedPhoneViewController : public LQPhoneCheckViewController {
    Q_OBJECT
public:
    explicit LQChangeBindedPhoneViewController(const QString &phone, QWidget *parent = nullptr);
    QString phone() const { return m_phone; }

protected:
    QString pageName() const override { return QStringLiteral("更换绑定手机_LQChangeBindedPhoneViewController"); }
    void buildLayout() override;
    QString phoneNumber() const override { return m_phone; }
    QString countingTitleFormat() const override { return QStringLiteral("%1秒后重试"); }
    QString idleTitle() const override { return QStringLiteral("获取校验码"); }
    void afterSendCodeButton(bool sent) override {
        if (sent) verificationCodeRequest();
    }
    void startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                const QString &verificationCode) override;
    void confirmed(const QJsonObject &envelope, bool dataNull) override;

private:
    QString m_phone;
};

// Step 2: the new number with its check code only ("cart/try_rebind.json"); on success the
// checkout flag is set and the paying screen, three places below, comes back.
class LQBingNewPhoneViewController : public LQPhoneCheckViewController {
    Q_OBJECT
public:
    explicit LQBingNewPhoneViewController(QWidget *parent = nullptr);
    TextField *phoneField() const { return m_phoneField; }
    bool textFieldShouldChangeCharactersInRange(TextField *, int location, int, const QString &) override {
        return location < 11;
    }
    // Nothing sends it: sets the flag and goes back to the paying screen.
    void handleNavBack() override;

protected:
    QString pageName() const override { return QStringLiteral("更换绑定手机_LQBingNewPhoneViewController"); }
    void buildLayout() override;
    QString phoneNumber() const override;
    QString countingTitleFormat() const override { return QStringLiteral("%1秒后重试"); }
    QString idleTitle() const override { return QStringLiteral("获取校验码"); }
    bool hasCaptcha() const override { return false; }
    qreal keyboardGap() const override { return -1; }
    void startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                const QString &verificationCode) override;
    void confirmed(const QJsonObject &envelope, bool dataNull) override;
    void refused(const QJsonObject &envelope) override;

private:
    TextField *m_phoneField = nullptr;
};
