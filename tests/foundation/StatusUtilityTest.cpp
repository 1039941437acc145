/*
 * Exercises LanQiStatusUtility's static helpers through the test platform's seams. A virtual clock
 * drives the server-time offset and date text; DeviceInfo fields and ShellHooks callbacks drive
 * metrics, device checks, version checks and alerts; UserDefaults and the documents folder hold
 * partner bindings and the stored head plist. Tests change process-wide state such as the clock,
 * hooks, device model, network status and defaults, and put hooks back to nullptr where they set
 * them so later tests see no shell. The last test shows YKUserInfoUtility posting a login or
 * logout notification only when the login state agrees with it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "foundation/LanQiStatusUtility.h"
#include "foundation/ShellHooks.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

// The offset is the server stamp minus the clock when it was set: with the clock at 1700000000 and
// a stamp of "1700000120" it is 120. It stays 120 after the clock moves 30 s, so the stamp text
// reads 1700000150, and a numeric stamp equal to the clock brings it back to 0.
TEST(StatusUtility, ServerTimeOffset) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(QString::number(1.7e9, 'f', 0)));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now());

    LanQiStatusUtility::setServerTimeStamp(QJsonValue("1700000120"));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 120);
    clock.advance(30);
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 120);
    EXPECT_EQ(LanQiStatusUtility::getNowTimeStamp(), "1700000150");
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(clock.now()));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::serverTimeOffset(), 0);
}

// A value that names no moment of the server's clock leaves the offset as the last time set it:
// read as 0 it would put every countdown back in 1970.
TEST(StatusUtility, AServerTimeThatIsNoTimeLeavesTheOffset) {
    auto &clock = TestSupport::useVirtualClock(1.7e9);
    // 946684799 and 4102444801 sit one second outside the accepted bounds 946684800 and
    // 4102444800, and 946684799.5 shows that a fraction just below the lower bound is still
    // refused.
    const QJsonValue none[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null), QJsonValue(""),
                               QJsonValue("  "), QJsonValue("0"), QJsonValue(0.0), QJsonValue("abc"),
                               QJsonValue("-5"), QJsonValue(-5.0), QJsonValue("1e9"), QJsonValue("99999999999"),
                               // Before 2000 or after 2100: years the client reads no date in.
                               QJsonValue("1"), QJsonValue(1.0), QJsonValue("946684799"),
                               QJsonValue(946684799.5), QJsonValue("4102444801")};
    for (const QJsonValue &value : none) {
        // A QJsonDocument holds only an array or object, so the value is wrapped in an array to
        // print it; the trace names which refused value moved the offset.
        SCOPED_TRACE(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString());
        // Setting a good offset of 120 before every case shows the refused value neither zeroes
        // nor shifts what was there.
        LanQiStatusUtility::setServerTimeStamp(QJsonValue("1700000120"));
        LanQiStatusUtility::setServerTimeStamp(value);
        EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 120);
    }
    // Blanks around a time, a fraction of a second and a number are a time.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(" 1700000060 "));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 60);
    LanQiStatusUtility::setServerTimeStamp(QJsonValue("1700000030.5"));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 30.5);
    // The first moment of 2000 and the last of the years read are moments.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue("946684800"));
    // With the clock at 1700000000, accepting 946684800 gives a large negative offset, 946684800 −
    // 1700000000; the check proves the lower bound is inclusive.
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 946684800 - 1.7e9);
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(4102444800.0));
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::getNowTime(), clock.now() + 4102444800 - 1.7e9);
    // A list's own server time of 1970 is no present: the client's server clock stands in.
    LanQiStatusUtility::setServerTimeStamp(QJsonValue(clock.now()));
    // A list time of "1" is refused, so the answer falls back to the client's server clock, here
    // the plain clock because the offset was just set to 0; the next check shows the refused value
    // did not touch the offset.
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::answerServerTime(QStringLiteral("1")), clock.now());
    EXPECT_DOUBLE_EQ(LanQiStatusUtility::serverTimeOffset(), 0);
}

// A table of formatter pointers and inputs lets one loop cover three formatters. getPriceString
// gives "0.125" as ¥0.12, not ¥0.13, and always two decimals; getIntegerPrice drops the fraction
// of 12.9 and takes a JSON number as well as a string.
TEST(StatusUtility, PriceTexts) {
    const struct {
        QString (*format)(const QJsonValue &);
        QJsonValue in;
        const char *out;
    } cases[] = {
        {LanQiStatusUtility::checkoutIsInteger, QJsonValue("3.00"), "3"},
        {LanQiStatusUtility::checkoutIsInteger, QJsonValue("3.50"), "3.5"},
        {LanQiStatusUtility::checkoutIsInteger, QJsonValue("3.10"), "3"},
        {LanQiStatusUtility::checkoutIsInteger, QJsonValue("12.05"), "12"},
        {LanQiStatusUtility::checkoutIsInteger, QJsonValue("3.2"), "3.2"},
        {LanQiStatusUtility::getPriceString, QJsonValue("12"), "¥12.00"},
        {LanQiStatusUtility::getPriceString, QJsonValue("0.125"), "¥0.12"},
        {LanQiStatusUtility::getIntegerPrice, QJsonValue("12.9"), "¥12"},
        {LanQiStatusUtility::getIntegerPrice, QJsonValue(7), "¥7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.format(c.in), QString::fromUtf8(c.out)) << c.in.toVariant().toString().toStdString();
}

// Without a format, getDateFromStr reads dash dates with a time and refuses slash dates, and no
// input gives no date. getTimeIntervalFromStr answers 0 for text it cannot read rather than
// failing.
TEST(StatusUtility, Dates) {
    EXPECT_EQ(LanQiStatusUtility::getDateFromStr(QString("2013-06-01 10:00:00")),
              QDateTime(QDate(2013, 6, 1), QTime(10, 0)));
    EXPECT_FALSE(LanQiStatusUtility::getDateFromStr(QString("2013/06/01")).has_value());
    EXPECT_FALSE(LanQiStatusUtility::getDateFromStr(std::nullopt).has_value());
    EXPECT_EQ(LanQiStatusUtility::getDateFromStr(QString("2013/06/01"), QString("yyyy/MM/dd")),
              QDateTime(QDate(2013, 6, 1), QTime(0, 0)));
    EXPECT_EQ(LanQiStatusUtility::getTimeIntervalFromStr(QString("bad")), 0);
    EXPECT_EQ(LanQiStatusUtility::getTimeIntervalFromStr(QString("2013-06-01 10:00:00")),
              QDateTime(QDate(2013, 6, 1), QTime(10, 0)).toSecsSinceEpoch());

    // The clock is set from a local QDateTime, so the expected text holds in any time zone;
    // getCurrTime shows minutes and drops the seconds.
    TestSupport::useVirtualClock(QDateTime(QDate(2014, 2, 3), QTime(4, 5, 6)).toSecsSinceEpoch());
    EXPECT_EQ(LanQiStatusUtility::getCurrTime(), "2014-02-03 04:05");
}

// Dash-joined region parts are glued together with the one space-separated street part; a second
// street part keeps only the region, and a four-part region keeps only its first part, so "a-b-c-d
// x" becomes "ax".
TEST(StatusUtility, AddressNormaliser) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"广东-深圳-南山 科技园", "广东深圳南山科技园"},
                 {"北京-北京 朝阳路1号", "北京北京朝阳路1号"},
                 {"北京", "北京"},
                 {"", ""},
                 {"广东-深圳-南山 科技园 一路", "广东深圳南山"},
                 {"a-b-c-d x", "ax"}};
    for (const auto &c : cases)
        EXPECT_EQ(LanQiStatusUtility::comminuteAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

TEST(StatusUtility, MetricsAndDevice) {
    // getShowViewHeight is the hook's view height less the 44-point navigation bar: 500 − 44 =
    // 456.
    EXPECT_EQ(LanQiStatusUtility::getNavigationBarHeight(), 44.0);
    DeviceInfo::current().scale = 2.0;
    EXPECT_EQ(LanQiStatusUtility::getScreenScaleForString(), "2.0");
    ShellHooks::tabBarHeight = [] { return 50.0; };
    ShellHooks::viewShowHeight = [] { return 500.0; };
    EXPECT_EQ(LanQiStatusUtility::getTabBarHeight(), 50.0);
    EXPECT_EQ(LanQiStatusUtility::getShowViewHeight(), 456.0);
    ShellHooks::tabBarHeight = nullptr;
    ShellHooks::viewShowHeight = nullptr;

    DeviceInfo::current().model = "iPhone";
    EXPECT_TRUE(LanQiStatusUtility::checkDevice("iPhone"));
    EXPECT_FALSE(LanQiStatusUtility::checkDevice("iPad"));
    DeviceInfo::current().model.clear();
    // An empty model matches any name asked for, so "iPad" passes once the model is cleared.
    EXPECT_TRUE(LanQiStatusUtility::checkDevice("iPad"));
    EXPECT_FALSE(LanQiStatusUtility::getDeviceToken().has_value());

    // isNetworkReachable follows whatever NetworkStatus currently holds.
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::NotReachable);
    EXPECT_FALSE(LanQiStatusUtility::isNetworkReachable());
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi);
    EXPECT_TRUE(LanQiStatusUtility::isNetworkReachable());
}

// updateApp calls the version-check hook once per call and does nothing while the hook is null.
TEST(StatusUtility, HooksReachTheShell) {
    int checks = 0;
    ShellHooks::startVersionCheck = [&] { ++checks; };
    LanQiStatusUtility::updateApp();
    EXPECT_EQ(checks, 1);
    ShellHooks::startVersionCheck = nullptr;
    LanQiStatusUtility::updateApp();  // no shell: nothing happens

    QStringList titles;
    // Each alert is kept as title and joined buttons, so one list comparison checks both calls,
    // their order and their buttons; the result callback is dropped, so no button is ever pressed.
    ShellHooks::showAlert = [&](const QString &title, const QString &, const QStringList &buttons,
                                std::function<void(int)>) { titles << title + "|" + buttons.join(","); };
    DeviceInfo::current().model = "iPhone";
    LanQiStatusUtility::makeCall("4008800000");
    // An empty number gives a one-button notice instead of the two-button call prompt.
    LanQiStatusUtility::makeCall("");
    ShellHooks::showAlert = nullptr;
    EXPECT_EQ(titles, QStringList({"是否拨打热线电话?|取消,拨打", "小琪提示|确定"}));
}

TEST(StatusUtility, PartnerBindingsAndLocalPlist) {
    auto &defaults = UserDefaults::standard();
    // The Tencent binding counts only when both the token key and the secret are stored; an empty
    // Sina auth map does not count as bound.
    EXPECT_FALSE(LanQiStatusUtility::checkUserIsTieTencentWeibo());
    defaults.setValue("QQ_istokenkey", "k");
    EXPECT_FALSE(LanQiStatusUtility::checkUserIsTieTencentWeibo());
    defaults.setValue("QQ_isAppTokenSecret", "s");
    EXPECT_TRUE(LanQiStatusUtility::checkUserIsTieTencentWeibo());
    defaults.setValue("SinaAuthData", QVariantMap{});
    EXPECT_FALSE(LanQiStatusUtility::checkUserIsTieSinaWeibo());

    // Before any write there is no headinfo.plist to read, so no map comes back.
    EXPECT_FALSE(LanQiStatusUtility::readDataFromeNative().has_value());
    const QVariantMap head{{"a", "1"}, {"b", QVariantList{1, "二"}}};
    ASSERT_TRUE(LanQiStatusUtility::writeData2Native(head));
    EXPECT_EQ(LanQiStatusUtility::readDataFromeNative(), head);
    // Overwriting the file with bytes that are no plist makes the read give no value rather than a
    // partial map.
    QFile file(AppPaths::documents() + "/headinfo.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    EXPECT_FALSE(LanQiStatusUtility::readDataFromeNative().has_value());
}

#include <QFont>

#include "foundation/YKUserDataInfo.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"

TEST(StatusUtility, StringWidth) {
    const QFont font = Fonts::named("Helvetica", 14);
    // Width is 0 when the last argument is 0 or the font is null; otherwise longer text measures
    // wider.
    EXPECT_EQ(LanQiStatusUtility::getStringWidth("text", &font, 0), 0);
    EXPECT_EQ(LanQiStatusUtility::getStringWidth("text", nullptr, 20), 0);
    EXPECT_GT(LanQiStatusUtility::getStringWidth("longer text", &font, 20),
              LanQiStatusUtility::getStringWidth("text", &font, 20));
}

// NotifyLogin posts only while logged in and NotifyLogout only while logged out; logged in needs
// an account, a token and a true status, so of the four calls only the first logout and the second
// login reach the observers.
TEST(UserRecord, LoginNotificationsFollowTheLoginTest) {
    QObject observer;
    QStringList seen;
    for (const char *name : {"YK_LOGIN_SUCCESS", "YK_LOGIN_OUT"})
        NotificationCenter::defaultCenter().addObserver(
            &observer, name, [&seen, name](const auto &) { seen << name; });
    const auto utility = YKUserInfoUtility::shareData();
    utility->NotifyLogin();   // logged out: nothing
    utility->NotifyLogout();
    utility->m_userDataInfo()->setMaccount("amy");
    utility->m_userDataInfo()->setMtk("t");
    utility->m_userDataInfo()->setMuserstatus(true);
    EXPECT_TRUE(YKUserInfoUtility::isUserLogin());
    utility->NotifyLogin();
    utility->NotifyLogout();  // logged in: nothing
    EXPECT_EQ(seen, QStringList({"YK_LOGIN_OUT", "YK_LOGIN_SUCCESS"}));
}
