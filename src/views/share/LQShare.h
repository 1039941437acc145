#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "partners/SinaWeibo.h"

// What a screen binding a Sina login hears from the share facade.
class LQShareSinaBindingReceiver {
public:
    virtual ~LQShareSinaBindingReceiver() = default;
    virtual void sinaWeiboDidLogIn(SinaWeiboSsoClient *client) = 0;
    virtual void sinaWeiboLogInDidFail(SinaWeiboSsoClient *client) = 0;
    virtual void sinaWeiboDidLogOut(SinaWeiboSsoClient *client) = 0;
};

// The share facade as far as the partner login needs it: its Sina Weibo single-sign-on client,
// whose completed login goes to the parent screen while binding.
class LQShare : public QObject, public SinaWeiboDelegate {
    Q_OBJECT
public:
    static LQShare &Share();

    SinaWeiboSsoClient *sinaWeiBo();
    void setIsBinding(bool binding) { m_isBinding = binding; }
    bool isBinding() const { return m_isBinding; }
    void setParentVc(QObject *screen) { m_parentVc = screen; }
    // Performed while target lives when single sign-on cannot start.
    void setTarget(QObject *target, std::function<void()> action);

    // SinaWeiboDelegate
    void didLogIn(SinaWeiboSsoClient *client) override;
    void didLogOut(SinaWeiboSsoClient *client) override;
    void logInDidFail(SinaWeiboSsoClient *client, const Error &error) override;
    void ssoCannotStart(SinaWeiboSsoClient *client) override;

private:
    LQShare();
    LQShareSinaBindingReceiver *receiver() const;

    QPointer<SinaWeiboSsoClient> m_sinaWeiBo;
    QPointer<QObject> m_parentVc;
    QPointer<QObject> m_target;
    std::function<void()> m_action;
    bool m_isBinding = false;
};
