#pragma once

#include <QPointer>
#include <QWidget>

#include "api/LanqiBaseAction.h"
#include "models/LQ_UserAccountInfoData.h"

class Button;
class ImageView;
class Label;

class LQUserAccoutHeadViewDelegate {
public:
    virtual ~LQUserAccoutHeadViewDelegate() = default;
    virtual void pushUserGradeView() = 0;
    virtual void pushUserLoginView() = 0;
    virtual void pushUserRegisterView() = 0;
};

// The head of the user centre: a 50-point strip with "登录" and "注册" for a guest, a
// 110-point panel with avatar, nickname, balance, UID, member badge and upgrade hint for a
// shopper. Parts are made once and afterwards only hidden or shown.
class LQUserAccoutHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQUserAccoutHeadView(const QRectF &frame, QWidget *parent = nullptr);

    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate.object(); }

    // true: the logged-in arrangement; false: the guest strip.
    void setSubViewForType(bool loggedIn);
    void setViewData(const LQ_UserAccountInfoData &data);

    void userGradeButtonEvent();
    void loginButtonEvent();
    void registerButtonEvent();

    // The badge picture of a member group name; empty for a name without one.
    static QString badgeImageName(const QString &groupName);

    ImageView *userImageView() const { return m_userImageView; }
    Label *nameLabel() const { return m_nameLabel; }
    Label *priceAndUidLabel() const { return m_priceAndUidLabel; }
    Button *userGradeButton() const { return m_userGradeButton; }
    Label *inforMationLabel() const { return m_inforMationLabel; }
    Button *loginButton() const { return m_loginButton; }
    Button *registerButton() const { return m_registerButton; }
    // The badge shown now (empty before the first known group).
    QString badgeName() const { return m_badgeName; }

private:
    Button *makeNavButton(const QString &title, qreal x);

    ImageView *m_userImageView;
    Label *m_nameLabel;
    Label *m_priceAndUidLabel = nullptr;
    Button *m_userGradeButton = nullptr;
    Label *m_inforMationLabel = nullptr;
    Button *m_loginButton = nullptr;
    Button *m_registerButton = nullptr;
    QString m_badgeName;
    LQWeakDelegate m_delegate;
};
