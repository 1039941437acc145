#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "api/LanqiBaseAction.h"
#include "api/requests/lottery/LotteryRequests.h"
#include "api/requests/support/SupportRequests.h"

class DuzIvUduvAdivizerev;

// The "riziduriv://page/<path>?<query>" grammar: pure functions, no screens.
namespace DeepLinks {

inline constexpr int PrefixLength = 17;  // "riziduriv://page/"

enum class Page {
    DealDetail,
    DealList,
    MallDetail,
    MallList,
    Homepage,
    Magic,
    MallBrand,
    Search,
    Ignored,      // a WeChat or Sina return: no page, no toast
    Invalid,      // the invalid-link toast
    Android,      // "platform=android"
    Ipad,         // "platform=ipad"
};

struct Route {
    Page page = Page::Invalid;
    QString value;  // the path's argument (empty for homepage and magic)
    QString path;   // the text after the prefix
};

// The value after the first "name=" anywhere in text, up to the next "&", percent escapes
// replaced as UTF-8; nothing when needle does not occur.
std::optional<QString> getStringFromUrl(const QString &text, const QString &needle);
// The deep link of a push page code ("dd", "dl", ...; the argument starts after the first five
// characters); empty for an unknown or missing code.
QString creatUrlString(const QString &pageCode);
// Reads a link the way the router does (platform test, path table, values).
Route parse(const QString &url);
// The toast of a refused link; empty for pages that open and for ignored returns.
QString toastText(Page page);
// The page opened by a path (text after the prefix), with its value read from path itself.
Route parsePath(const QString &path);

}  // namespace DeepLinks

// Opens the pages of deep links and push payloads on tab 0 and uploads the push device token.
// The application delegate keeps one, stores links and payloads itself while the main loop has
// not started, and hands them over once it has:
//     m_links->handle(url, source);            // after storing, when the main loop runs
//     m_pushMassage = m_links->handlePush(payload);
class DeepLinkRouter : public QObject,
                       public LanqiBaseActionDelegate,
                       public LanqiStartMagicPrizeActionDelegate,
                       public LanqiDeviceTokenActionDelegate {
    Q_OBJECT
public:
    using TabBarSource = std::function<DuzIvUduvAdivizerev *()>;
    // tabBar answers the tab bar controller (null before the main screens exist).
    DeepLinkRouter(QObject *parent, TabBarSource tabBar);

    // The route of a link; source empty stands for no source application.
    void handle(const QString &url, const QString &source);
    // Pushes the page of path onto tab 0's navigation stack (the replay road).
    void gotoView(const QString &path);
    // Steps 2 to 5 of a push: label stored, badge, link built and opened when there is an
    // alert. Answers the link built from "p" (the delegate's pushMassage).
    QString handlePush(const QVariantMap &payload);
    // Where handlePush sends its link; the delegate points it at its own handleOpenURL so the
    // link is stored like any other. Default: handle().
    std::function<void(const QString &url, const QString &source)> openURL;
    // Receives request errors (the delegate's onRequestError).
    std::function<void(const Error &)> requestError;

    // The push token text of raw token bytes: lower-case hexadecimal digits.
    static QString deviceTokenText(const QByteArray &token);
    // Registration: icon badge 0, the container's token, its upload. Answers the token text.
    QString registerPushNotification();
    // Uploads token when it is set and "changeDevelopmentEnvironment" exists.
    void requestSubmitDeviceToken(const QString &token);
    LanqiDeviceTokenAction *deviceTokenAction() const { return m_action_deviceToken; }

    void GotoMagicBox();
    static void showToast(int position, const QString &text);

    // LanqiStartMagicPrizeActionDelegate
    void onStartMagicPrizeActionSuccessWithData(const std::optional<QStringList> &winners,
                                                const QJsonValue &moment) override;
    void onStartMagicPrizeActionFailWithData() override {}
    // LanqiDeviceTokenActionDelegate
    void onDeviceTokenActionSuccess() override {}
    // LanqiBaseActionDelegate
    void onRequestError(const Error &error) override;

private:
    void openNow(const DeepLinks::Route &route);
    void runMagicGate();

    TabBarSource m_tabBar;
    QPointer<LanqiMagicPrizeAction> m_magicPrizeAction;
    QPointer<LanqiDeviceTokenAction> m_action_deviceToken;
};

// The desktop's push device token: 32 random bytes made once and kept owner-only in the
// container's preferences folder.
namespace PushNotifications {
QByteArray deviceToken();
}
