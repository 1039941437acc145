#pragma once

#include "api/LanqiBaseAction.h"
#include "models/LQ_UserAccountInfoData.h"
#include "ui/TableViewCell.h"

class Button;
class ImageView;
class Label;
class LQLoginInfoCell;

class LQLoginInfoCellDelegate {
public:
    virtual ~LQLoginInfoCellDelegate() = default;
    virtual void registerButton(LQLoginInfoCell *cell) = 0;
    virtual void loginButton(LQLoginInfoCell *cell) = 0;
    virtual void logoutButton(LQLoginInfoCell *cell) = 0;
    virtual void privilegeDESCBtn(LQLoginInfoCell *cell) = 0;
};

// The account at the head of a table: avatar, nickname, balance, member level, UID and
// upgrade hint with "退出" for a shopper; "尚未登录" with "注册" and "登录" for a guest. Laid
// out once, for the state it was made for; it only reports its buttons.
class LQLoginInfoCell : public TableViewCell {
    Q_OBJECT
public:
    LQLoginInfoCell(Style style, const QString &reuseIdentifier, bool login, const LQ_UserAccountInfoData &info,
                    QWidget *parent = nullptr);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate.object(); }
    bool islogin() const { return m_islogin; }

    ImageView *loginImageView() const { return m_loginImageView; }
    Label *userNameLable() const { return m_userNameLable; }
    Label *moneyLable() const { return m_moneyLable; }
    Label *privilege() const { return m_privilege; }
    Label *userUID() const { return m_userUID; }
    Label *privilegeDESC() const { return m_privilegeDESC; }
    Button *privilegeDESCBtn() const { return m_privilegeDESCBtn; }
    Button *logoutButton() const { return m_logoutButton; }
    Button *registerButton() const { return m_registerButton; }
    Button *loginButton() const { return m_loginButton; }

    void registerButtonClicked();
    void loginButtonClicked();
    void logoutButtonClicked();
    void privilegeDESCBtnClicked();

private:
    void layoutLoggedIn(const LQ_UserAccountInfoData &info);
    void layoutGuest();
    Button *smallButton(const QString &title, const QRectF &frame);

    bool m_islogin;
    ImageView *m_loginImageView = nullptr;
    Label *m_userNameLable = nullptr;
    Label *m_moneyLable = nullptr;
    Label *m_privilege = nullptr;
    Label *m_userUID = nullptr;
    Label *m_privilegeDESC = nullptr;
    Button *m_privilegeDESCBtn = nullptr;
    Button *m_logoutButton = nullptr;
    Button *m_registerButton = nullptr;
    Button *m_loginButton = nullptr;
    LQWeakDelegate m_delegate;
};
