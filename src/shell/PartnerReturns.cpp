/*
 * Routes incoming URLs and partner callbacks. Sina Weibo returns go to an installable handler,
 * Alipay returns during a payment are parsed into notifications or an alert, and everything else
 * reaches the application's deep-link router and then WeChat. WeChat answers come back through
 * onReq and onResp, and the failure alert's answer is judged through the status kept in
 * m_cacelpay.
 */
#include "shell/PartnerReturns.h"

#include <QUrl>

#include "partners/Alipay.h"
#include "platform/NotificationCenter.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/iToast.h"
#include "ui/ViewExtensions.h"
#include "views/ScreenRequests.h"

namespace {
constexpr int kAlipayFailureTag = 1111;
}

PartnerReturnRouter::PartnerReturnRouter(VedUrEroVuzoziva *app) : QObject(app), m_app(app) {}

std::function<bool(const QUrl &)> &PartnerReturnRouter::sinaHandler() {
    static std::function<bool(const QUrl &)> handler;
    return handler;
}

bool PartnerReturnRouter::openURL(const QString &url, const QString &sourceApplication) {
    const QUrl parsed(url);
    // The prefix is checked on the raw string. True is returned even when no handler is installed,
    // so such a URL counts as handled and is dropped.
    if (url.startsWith(QLatin1String("sinaweibosso"))) {
        if (sinaHandler())
            sinaHandler()(parsed);
        return true;
    }
    if (AlipayResultParser::isAlipayReturn(parsed)) {
        // A return ends the payment road whatever it says, so later links route normally.
        const bool paying = m_app && m_app->m_hadurl() == 1;
        if (m_app && paying)
            m_app->setM_hadurl(0);
        if (paying)
            parseURL(parsed);
        return true;
    }
    if (m_app)
        m_app->handleOpenURL(url, sourceApplication);
    // The deep-link router always runs first; the caller gets WeChat's answer.
    return WeChatApi::handleOpenURL(parsed, this);
}

void PartnerReturnRouter::parseURL(const QUrl &url) {
    const std::optional<AlipayResult> result = AlipayResultParser::parse(url);
    if (!result)
        return;  // not a return, or a result whose signature does not hold
    // A status-9000 result whose signature is not verified is dropped silently, with no alert.
    if (result->statusCode == 9000) {
        if (!result->verified)
            return;
        auto &center = NotificationCenter::defaultCenter();
        center.post("resetpayshow");
        // The paying screen matches the verified trade against the order it handed over.
        center.post("gotoorderwebview_alipay", {},
                    {{QStringLiteral("out_trade_no"), result->field(QStringLiteral("out_trade_no"))}});
        center.post("paydone");
        return;
    }
    // Kept so that the alert's button handler can tell, after the tap, which failure was shown.
    m_cacelpay = result->statusCode;
    auto *alert = new AlertView(QStringLiteral("小琪提示"), ScreenRequests::failureWords(result->statusMessage), this,
                                QStringLiteral("确定"));
    alert->setTag(kAlipayFailureTag);
    alert->show();
}

void PartnerReturnRouter::alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) {
    // Only status 6001 posts the cancel-order notification, and only for the first button of this
    // alert.
    if (alert && View::tag(alert) == kAlipayFailureTag && buttonIndex == 0 && m_cacelpay == 6001)
        NotificationCenter::defaultCenter().post("cacelpayorder_alipay");
}

void PartnerReturnRouter::onReq(const WeChatRequest &request) {
    // Only a get-message request counts: it sets the application's flag and limits the tab
    // screen's table loading.
    if (!dynamic_cast<const WeChatGetMessageRequest *>(&request) || !m_app)
        return;
    m_app->setM_getWXmes(1);
    if (DuzIvUduvAdivizerev *tabs = m_app->mviewController())
        tabs->LimitTableLoad();
}

void PartnerReturnRouter::onResp(const WeChatResponse &response) {
    if (!dynamic_cast<const WeChatSendMessageResponse *>(&response) &&
        !dynamic_cast<const WeChatAuthResponse *>(&response))
        return;
    // errCode 0 chooses the success text; any other code chooses the failure text.
    iToast *toast = iToast::makeToast(response.errCode == 0 ? QStringLiteral("分享成功")
                                                            : QStringLiteral("分享失败"));
    toast->setToastPosition(1);
    toast->show();
}
