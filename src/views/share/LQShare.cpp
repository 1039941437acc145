#include "views/share/LQShare.h"

#include <QCoreApplication>
#include <QUrl>

#include "partners/PartnerKeys.h"

LQShare::LQShare() = default;

LQShare &LQShare::Share() {
    static LQShare *share = [] {
        auto *made = new LQShare;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *share;
}

SinaWeiboSsoClient *LQShare::sinaWeiBo() {
    if (!m_sinaWeiBo)
        m_sinaWeiBo = new SinaWeiboSsoClient(PartnerKeys::sinaAppKey(), PartnerKeys::sinaAppSecret(),
                                          PartnerKeys::sinaRedirectUri(), this, this);
    return m_sinaWeiBo;
}

void LQShare::setTarget(QObject *target, std::function<void()> action) {
    m_target = target;
    m_action = std::move(action);
}

LQShareSinaBindingReceiver *LQShare::receiver() const {
    return m_isBinding ? dynamic_cast<LQShareSinaBindingReceiver *>(m_parentVc.data()) : nullptr;
}

void LQShare::didLogIn(SinaWeiboSsoClient *client) {
    if (auto *parent = receiver()) parent->sinaWeiboDidLogIn(client);
}

void LQShare::didLogOut(SinaWeiboSsoClient *client) {
    if (auto *parent = receiver()) parent->sinaWeiboDidLogOut(client);
}

void LQShare::logInDidFail(SinaWeiboSsoClient *client, const Error &) {
    if (auto *parent = receiver()) parent->sinaWeiboLogInDidFail(client);
}

void LQShare::ssoCannotStart(SinaWeiboSsoClient *) {
    if (m_target && m_action) m_action();
}
