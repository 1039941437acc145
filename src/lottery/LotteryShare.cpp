/*
 * Builds the share texts for a won prize and carries out the button the user picks on the share
 * sheet. Every text comes from body(), which joins a lead chosen by origin and topic, a measure
 * word chosen by card, the prize name, a fixed recommendation and the download address; WeChat,
 * Weibo and message texts differ only in that topic flag and a mention prefix. showSheet puts up
 * the sheet, and the caller passes the chosen index to perform, which sends WeChat through the
 * application singleton, pushes a compose screen for either Weibo service, and hands SMS and mail
 * to ShareComposer. The tab bar is hidden whenever a compose screen is pushed or an SMS is handed
 * off.
 */
#include "lottery/LotteryShare.h"

#include <QImage>
#include <QUrl>

#include "partners/PartnerServices.h"
#include "partners/WeChat.h"
#include "platform/Settings.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/ScreenRegistry.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "views/ScreenRequests.h"
#include "views/share/ShareComposer.h"

namespace LotteryShare {

QString downloadAddress() {
    // The stored "appDownloadUrl" setting wins; only when it is absent is the mobile web base
    // joined with the client path.
    return Settings::current().value(QStringLiteral("appDownloadUrl"),
                                     VedUrEroVuzoziva::mobileWebBase() + QStringLiteral("/i/MobileWap/client"));
}

namespace {

QString body(Origin origin, int card, const QString &prizeName, bool topic) {
    // Card 1 takes one measure word and every other value (0, 2, 3 or negative) takes the other.
    const QString count = card == 1 ? QStringLiteral("一张") : QStringLiteral("一个");
    // The topic flag matters only for the magic box: a scanner origin gets the same lead either
    // way, so its WeChat and message texts are identical.
    const QString lead = origin == Origin::Scanner ? QStringLiteral("刚用蓝琪客户端扫描二维码得到")
                         : topic                   ? QStringLiteral("刚在#蓝琪魔盒#摇到")
                                                   : QStringLiteral("刚在蓝琪魔盒摇到");
    return lead + count + prizeName +
           QStringLiteral(",推荐你也下载蓝琪客户端获取更多优惠，赶紧试试吧.下载地址:") + downloadAddress();
}

void hideTabBar() {
    // With no main tab bar there is nothing to hide and the call does nothing.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(true, true);
}

void pushCompose(ViewController *screen, const QString &className, const QString &text) {
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    // With no screen or no navigation controller nothing is pushed and the tab bar stays as it is.
    if (!nav) return;
    nav->pushViewController(
        ScreenRegistry::make(className, {{QStringLiteral("mdes"), text}, {QStringLiteral("m_pageSource"), QStringLiteral("magic")}}),
        true);
    hideTabBar();
}

}  // namespace

QString weChatText(Origin origin, int card, const QString &prizeName) { return body(origin, card, prizeName, false); }

QString messageText(Origin origin, int card, const QString &prizeName) { return body(origin, card, prizeName, true); }

QString weiboText(Origin origin, int card, const QString &prizeName) {
    // The mention goes in front of the topic form of the text, so the Weibo text for the magic box
    // also carries the hash marks.
    return QStringLiteral("@蓝琪优选 ") + messageText(origin, card, prizeName);
}

void showSheet(ActionSheetDelegate *delegate, QWidget *fallbackHost) {
    // The order of the five titles is the index order perform switches on: 0 WeChat through 4
    // mail.
    auto *sheet = new ActionSheet(QString(), delegate, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("微信"), QStringLiteral("新浪微博"), QStringLiteral("腾讯微博"),
                                   QStringLiteral("短信"), QStringLiteral("邮件")});
    DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar();
    // The sheet sits in the main tab bar when there is one, otherwise in the host the caller
    // gives.
    sheet->showInView(tabs ? static_cast<QWidget *>(tabs) : fallbackHost);
}

Texts prizeTexts(Origin origin, int card, const QString &prizeName) {
    return {weChatText(origin, card, prizeName), weiboText(origin, card, prizeName), messageText(origin, card, prizeName)};
}

void perform(ViewController *screen, AlertViewDelegate *alerts, int index, Origin origin, int card,
             const QString &prizeName) {
    perform(screen, alerts, index, prizeTexts(origin, card, prizeName));
}

void perform(ViewController *screen, AlertViewDelegate *alerts, int index, const Texts &texts) {
    // WeChat sends the weChat text, both Weibo services the weibo text, and SMS and mail the
    // message text.
    const QString &text = texts.weChat;
    const QString &composed = texts.message;
    switch (index) {
    case 0: {
        // Without the WeChat client nothing is sent; the alert carries kWeChatMissingTag so the
        // given delegate can tell it apart and call openWeChatStore on "确定".
        if (!WeChatApi::isWXAppInstalled()) {
            auto *alert = new AlertView(QStringLiteral("小琪提示"), QStringLiteral("您尚未安装微信客户端， 现在去安装吗？"),
                                        alerts, QStringLiteral("取消"), {QStringLiteral("确定")});
            alert->setTag(kWeChatMissingTag);
            alert->show();
            return;
        }
        // With no shared application object the WeChat case returns without sending or alerting.
        if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared()) {
            app->setM_hadurl(2);
            app->sendAppContent(text, QImage());
        }
        return;
    }
    case 1: pushCompose(screen, QStringLiteral("SinaShareViewController"), texts.weibo); return;
    case 2: pushCompose(screen, QStringLiteral("TencentShareViewController"), texts.weibo); return;
    case 3:
        // The desktop's messaging program stands in for the compose sheet.
        if (ShareComposer::send(QStringLiteral("sms"), {{QStringLiteral("body"), composed}}))
            hideTabBar();
        else
            ScreenRequests::showAlert(QStringLiteral("此设备不支持发送短信!"));
        return;
    case 4:
        // The mail result is not checked and the tab bar is left shown.
        ShareComposer::sendMail({{QStringLiteral("subject"), QStringLiteral("蓝琪分享")}, {QStringLiteral("body"), composed}});
        return;
    // Any index outside 0 to 4 does nothing.
    default: return;
    }
}

void openWeChatStore() {
    // The stored "wechatStoreUrl" setting wins over the public WeChat site.
    PartnerServices::urlOpener()->open(
        QUrl(Settings::current().value(QStringLiteral("wechatStoreUrl"), QStringLiteral("https://weixin.qq.com/"))));
}

}  // namespace LotteryShare
