#pragma once

#include <QString>

class ActionSheetDelegate;
class AlertView;
class AlertViewDelegate;
class QWidget;
class ViewController;

// The share sheet of a won prize (magic box, scanner, claim): the texts and what each of the
// five buttons does.
namespace LotteryShare {

constexpr int kWeChatMissingTag = 101;
enum class Origin { MagicBox, Scanner };

// The address of the application's download page that ends every text ("appDownloadUrl"
// setting, else the mobile site's client page).
QString downloadAddress();
// The WeChat text ("一张" for a cash coupon, card 1; "一个" otherwise).
QString weChatText(Origin origin, int card, const QString &prizeName);
// The SMS and mail text: the magic box's names its topic ("#蓝琪魔盒#").
QString messageText(Origin origin, int card, const QString &prizeName);
// The Weibo text: the message text after "@蓝琪优选 ".
QString weiboText(Origin origin, int card, const QString &prizeName);

// "微信", "新浪微博", "腾讯微博", "短信", "邮件" and "取消", in the tab bar's view.
void showSheet(ActionSheetDelegate *delegate, QWidget *fallbackHost);

// What each service of the sheet sends.
struct Texts {
    QString weChat;
    QString weibo;    // Sina and Tencent
    QString message;  // SMS and mail
};
// The texts of a drawn or scanned prize.
Texts prizeTexts(Origin origin, int card, const QString &prizeName);

// Button index of the sheet: 0 WeChat, 1 Sina, 2 Tencent, 3 SMS, 4 mail; the screen pushes the
// compose screens and shows alerts (WeChat missing: tag 101, delegate alerts).
void perform(ViewController *screen, AlertViewDelegate *alerts, int index, const Texts &texts);
void perform(ViewController *screen, AlertViewDelegate *alerts, int index, Origin origin, int card,
             const QString &prizeName);
// Alert 101 answered with "确定": the WeChat client's store page.
void openWeChatStore();

}  // namespace LotteryShare
