#pragma once

#include "account/LQPhoneCheckViewController.h"

class Button;
class Label;
class QWidget;

// "余额支付安全验证": proves the bound number before a balance payment. On success it sets the
// checkout flag and pops itself; "更换手机" leads to the change of the bound number.
class LQMoneyVerificationViewController : public LQPhoneCheckViewController {
    Q_OBJECT
public:
    explicit LQMoneyVerificationViewController(const QString &phone, QWidget *parent = nullptr);

    QString phone() const { return m_phone; }
    Button *changeBindedPhoneButton() const { return m_changeBindedPhoneButton; }
    QWidget *changeBindedPhoneUnderline() const { return m_underline; }
    Label *warningLabel() const { return m_warningLabel; }
    Label *currentBindedPhoneLabel() const { return m_currentBindedPhoneLabel; }
    void changeBindedPhoneButtonClicked();

protected:
    QString pageName() const override { return QStringLiteral("余额支付安全验证_LQMoneyVerificationViewController"); }
    void buildLayout() override;
    QString phoneNumber() const override { return m_phone; }
    void startConfirmingRequest(LQMoneyVerificationRequest *request, const QString &checkCode,
                                const QString &verificationCode) override;
    void confirmed(const QJsonObject &envelope, bool dataNull) override;

private:
    QString m_phone;
    Button *m_changeBindedPhoneButton = nullptr;
    QWidget *m_underline = nullptr;
    Label *m_warningLabel = nullptr;
    Label *m_currentBindedPhoneLabel = nullptr;
};
