#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "partners/WeChat.h"
#include "ui/AlertView.h"

class VedUrEroVuzoziva;
class QUrl;

// Every URL that reaches the client (deep links and the returns of the Alipay client, WeChat
// and Sina Weibo) enters here and goes on to its receiver. The application delegate keeps one:
//     bool VedUrEroVuzoziva::applicationOpenURL(url, source)
//         { return m_returns->openURL(url, source); }
class PartnerReturnRouter : public QObject, public WeChatDelegate, public AlertViewDelegate {
    Q_OBJECT
public:
    explicit PartnerReturnRouter(VedUrEroVuzoziva *app);

    // The URL entry: Sina returns to the share facade's client, Alipay returns (only on the
    // payment client's scheme, while a payment is under way) to the result handler, anything
    // else to the delegate's deep-link router and then to WeChat's URL handling.
    bool openURL(const QString &url, const QString &sourceApplication);

    // The Alipay result: notifications only for a verified success; an alert otherwise.
    void parseURL(const QUrl &url);
    int cacelpay() const { return m_cacelpay; }

    // The share facade's Sina Weibo client takes "sinaweibosso..." URLs; until the share
    // subsystem installs it, those URLs are dropped.
    static std::function<bool(const QUrl &)> &sinaHandler();

    // WeChatDelegate
    void onReq(const WeChatRequest &request) override;
    void onResp(const WeChatResponse &response) override;
    // AlertViewDelegate
    void alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) override;

private:
    QPointer<VedUrEroVuzoziva> m_app;
    int m_cacelpay = 0;
};
