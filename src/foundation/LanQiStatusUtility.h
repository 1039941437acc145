#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QFont;
class LQ_BrowserData;

// The app-wide status helper: layout metrics, the server-time offset every countdown runs
// on, date parsing, device and network queries, the address normaliser and the browsing
// history. Class operations only.
class LanQiStatusUtility {
public:
    static double getNavigationBarHeight();  // 44
    // The shell's tab bar height (49 until the shell registers its hook).
    static double getTabBarHeight();
    static double getShowViewHeight();
    static double getScreenScale();
    static QString getScreenScaleForString();  // "%0.1f"
    static double getStringWidth(const QString &text, const QFont *font, double height);

    static QString getPriceString(const QJsonValue &value);    // "¥%.2f" of the float reading
    static QString getIntegerPrice(const QJsonValue &value);   // "¥%d"
    static QString checkoutIsInteger(const QJsonValue &value);  // "%.1f" or "%d"

    // Server time: offset = value - local now. Process-wide, in memory only.
    // An answer's server time that names no moment (absent, blank, "0", before 2000, not a
    // time) keeps it.
    static void setServerTimeStamp(const QJsonValue &serverSeconds);
    // The seconds a server time names: plain decimal seconds (text or number) from 2000 up to
    // 2100; none for anything else.
    static std::optional<double> serverMoment(const QJsonValue &serverSeconds);
    // The present of an answer that gives its own server time (a list's "server_current_time"):
    // that time when it names one, else the client's server clock (getNowTime), never 1970.
    static double answerServerTime(const QString &serverSeconds);
    static double getNowTime();        // local now + offset
    static QString getNowTimeStamp();  // "%d" of getNowTime
    static double serverTimeOffset();

    // Parses in the device's time zone; format none means "yyyy-MM-dd HH:mm:ss".
    static std::optional<QDateTime> getDateFromStr(const std::optional<QString> &text,
                                                   const std::optional<QString> &format = {});
    static double getTimeIntervalFromStr(const std::optional<QString> &text,
                                         const std::optional<QString> &format = {});
    static QString getCurrTime();  // "%d-%02d-%02d %02d:%02d", local, no offset

    static std::optional<QString> getCarrierName();
    static bool isNetworkReachable();
    static bool checkDevice(const QString &text);
    static std::optional<QString> getDeviceToken();  // always none
    static void updateApp();

    // Dial prompt through the shell's alert; button 1 opens "tel://<number>".
    static void makeCall(const QString &number);
    static void alertView(const QString &message, int buttonIndex);

    // "广东-深圳-南山 科技园" -> "广东深圳南山科技园".
    static QString comminuteAddress(const QString &address);

    static bool checkUserIsTieSinaWeibo();
    static bool checkUserIsTieTencentWeibo();

    // "headinfo.plist" in the documents folder.
    static bool writeData2Native(const QVariantMap &dictionary);
    static std::optional<QVariantMap> readDataFromeNative();

    // Browsing history: at most 50 products, one row each, newest last.
    static void save2BrowserDataWithProductId(
        const QString &productId, const QString &hashId, const QString &imageUrl,
        const QString &productName, const QString &sellPrice, const QString &marketPrice,
        const QString &rating, const QString &time, const QString &pageSource,
        const QString &categoryType, const QString &buyNumber, const QString &goodsDiscount);
    static QList<std::shared_ptr<LQ_BrowserData>> getAllBrowserData();
    static void deleteBrowserData(const std::shared_ptr<LQ_BrowserData> &row);

    static constexpr int MaxBrowserData = 50;
};
