/*
 * Gathers screen metrics, price and number text, a server-time offset, device queries, dialling
 * alerts, address joining and browsing-history storage. Each optional ShellHooks function is
 * tested before use; when the shell has not set it, a fixed value is used or nothing happens. The
 * offset lives in process values: setServerTimeStamp writes it from a valid server moment, and
 * getNowTime adds it to the Clock. getCurrTime and the date helpers use the unadjusted local
 * clock.
 */
#include "foundation/LanQiStatusUtility.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QUrl>
#include <atomic>
#include <cmath>
#include <optional>

#include "foundation/CFormat.h"
#include "foundation/DateFormat.h"
#include "foundation/LQ_BrowserData.h"
#include "foundation/ShellHooks.h"
#include "foundation/YKStringHelper.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/PropertyList.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"

namespace {

// The server-time offset lives in the environment's process values.
const QString kServerOffset = QStringLiteral("LanQiStatusUtility.serverTimeOffset");

// Reads 0 until setServerTimeStamp has stored a value.
double serverOffset() { return ProcessValues::current().value(kServerOffset, 0.0).toDouble(); }

float floatReading(const QJsonValue &value) {
    // Numbers and booleans are read directly, with true as 1. Any other value passes its
    // toString() text to TextNumbers.
    if (value.isDouble())
        return float(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1.0f : 0.0f;
    return TextNumbers::floatValue(value.toString());
}

int intReading(const QJsonValue &value) {
    // int() truncates toward zero: 12.9 reads as 12 and -1.5 as -1.
    if (value.isDouble())
        return int(value.toDouble());
    return TextNumbers::intValue(value.toString());
}

const QString defaultDatePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

double LanQiStatusUtility::getNavigationBarHeight() {
    return 44.0;
}

double LanQiStatusUtility::getTabBarHeight() {
    return ShellHooks::tabBarHeight ? ShellHooks::tabBarHeight() : 49.0;
}

double LanQiStatusUtility::getShowViewHeight() {
    const double content = ShellHooks::viewShowHeight
                               ? ShellHooks::viewShowHeight()
                               : DeviceInfo::current().screenSize.height() - 20.0 - getTabBarHeight();
    // Without hooks, a 568-point screen gives 568 - 20 - 49 - 44 = 455.
    return content - getNavigationBarHeight();
}

double LanQiStatusUtility::getScreenScale() {
    const double scale = DeviceInfo::current().scale;
    // A missing or non-positive scale falls back to 1, so getScreenScaleForString then gives
    // "1.0".
    return scale > 0 ? scale : 1.0;
}

QString LanQiStatusUtility::getScreenScaleForString() {
    return cformat("%0.1f", getScreenScale());
}

double LanQiStatusUtility::getStringWidth(const QString &text, const QFont *font, double height) {
    if (height <= 0 || text.isNull() || !font)
        return 0;
    const QFontMetricsF metrics(*font);
    // The text is wrapped inside a 99999-wide box of the given height, and the width actually used
    // comes back. Null text, no font, or a height of 0 or less answers 0; an empty non-null string
    // is still measured.
    return metrics.boundingRect(QRectF(0, 0, 99999, height), Qt::TextWordWrap, text).width();
}

QString LanQiStatusUtility::getPriceString(const QJsonValue &value) {
    // The value passes through float before %.2f, and cformat rounds exact ties to even: 0.125
    // gives "¥0.12" and 12.5 gives "¥12.50".
    return cformat("¥%.2f", double(floatReading(value)));
}

QString LanQiStatusUtility::getIntegerPrice(const QJsonValue &value) {
    return QString::asprintf("¥%d", intReading(value));
}

QString LanQiStatusUtility::checkoutIsInteger(const QJsonValue &value) {
    const float x = floatReading(value);
    // 3.25 has fraction 0.25 and prints "3.2", an exact tie rounded to even, while 3.05 prints
    // "3". A negative value has a negative fraction, so -2.5 prints "-2".
    const float whole = std::trunc(x);
    const float fraction = x - whole;
    if (fraction >= 0.1f)
        return cformat("%.1f", double(x));
    return QString::asprintf("%d", int(whole));
}

// The server's clock as an answer gives it: seconds since 1970 as plain decimal text or a number,
// from 2000 up to 2100, the years the client reads dates in. Anything else (absent, blank, "0", a
// moment of 1970, not a time) names no moment.
std::optional<double> LanQiStatusUtility::serverMoment(const QJsonValue &serverSeconds) {
    // kFirst and kLast are the first seconds of 2000 and of 2100 in UTC.
    constexpr double kFirst = 946'684'800;
    constexpr double kLast = 4'102'444'800;
    double seconds = 0;
    if (serverSeconds.isDouble()) {
        seconds = serverSeconds.toDouble();
    } else {
        const QString text = serverSeconds.toString().trimmed();
        // After trimming, text must be plain digits with an optional fraction: " 1.5 " passes the
        // pattern, but "-5", "+1" and "1e9" do not. Booleans and null read as empty text and fail.
        // A JSON number skips the pattern and meets only the range test.
        static const QRegularExpression plain(QStringLiteral("^[0-9]{1,18}(\\.[0-9]{1,9})?$"));
        if (!plain.match(text).hasMatch()) return std::nullopt;
        seconds = text.toDouble();
    }
    if (!std::isfinite(seconds) || seconds < kFirst || seconds > kLast) return std::nullopt;
    return seconds;
}

void LanQiStatusUtility::setServerTimeStamp(const QJsonValue &serverSeconds) {
    // An answer without the server's time keeps the offset as it was: read as 0 it would put
    // every countdown of the client back in 1970.
    const std::optional<double> moment = serverMoment(serverSeconds);
    if (!moment) return;
    // The offset is the server moment minus the local clock: a server 120 s ahead stores 120, and
    // getNowTime then adds it to every reading.
    ProcessValues::current().setValue(kServerOffset, *moment - Clock::current().now());
}

double LanQiStatusUtility::answerServerTime(const QString &serverSeconds) {
    // Read as 0, a list's missing time would leave every deal on sale for ever.
    if (serverMoment(QJsonValue(serverSeconds))) return TextNumbers::doubleValue(serverSeconds);
    return getNowTime();
}

double LanQiStatusUtility::serverTimeOffset() {
    return serverOffset();
}

double LanQiStatusUtility::getNowTime() {
    return Clock::current().now() + serverOffset();
}

QString LanQiStatusUtility::getNowTimeStamp() {
    return QString::asprintf("%d", int(getNowTime()));
}

std::optional<QDateTime> LanQiStatusUtility::getDateFromStr(const std::optional<QString> &text,
                                                            const std::optional<QString> &format) {
    if (!text)
        return std::nullopt;
    return DateFormat::parse(*text, format.value_or(defaultDatePattern));
}

double LanQiStatusUtility::getTimeIntervalFromStr(const std::optional<QString> &text,
                                                  const std::optional<QString> &format) {
    const auto date = getDateFromStr(text, format);
    // Text that is absent or does not parse answers 0 rather than none.
    return date ? double(date->toMSecsSinceEpoch()) / 1000.0 : 0.0;
}

QString LanQiStatusUtility::getCurrTime() {
    // Uses the device clock without the server offset.
    const QDateTime now = DateFormat::now();
    return QString::asprintf("%d-%02d-%02d %02d:%02d", now.date().year(), now.date().month(),
                             now.date().day(), now.time().hour(), now.time().minute());
}

std::optional<QString> LanQiStatusUtility::getCarrierName() {
    const QString carrier = DeviceInfo::current().carrier;
    if (carrier.isEmpty())
        return std::nullopt;
    return carrier;
}

bool LanQiStatusUtility::isNetworkReachable() {
    return NetworkStatus::currentNetworkStatus() != NetworkStatus::NotReachable;
}

bool LanQiStatusUtility::checkDevice(const QString &text) {
    const QString model = DeviceInfo::current().model;
    // An empty model passes every check. Otherwise the test is a case-sensitive substring match
    // against the model.
    return model.isEmpty() || model.contains(text);
}

std::optional<QString> LanQiStatusUtility::getDeviceToken() {
    return std::nullopt;
}

void LanQiStatusUtility::updateApp() {
    if (ShellHooks::startVersionCheck)
        ShellHooks::startVersionCheck();
}

void LanQiStatusUtility::makeCall(const QString &number) {
    if (!ShellHooks::showAlert)
        return;
    // The dial dialog needs a model that passes the check and a non-empty number. The callback's
    // button index 1 is the second button, the one that dials.
    if (checkDevice("iPhone") && !number.isEmpty()) {
        ShellHooks::showAlert(QStringLiteral("是否拨打热线电话?"), number,
                              {QStringLiteral("取消"), QStringLiteral("拨打")},
                              [number](int index) { alertView(number, index); });
    } else {
        ShellHooks::showAlert(QStringLiteral("小琪提示"), QStringLiteral("本设备不支持拨号功能"),
                              {QStringLiteral("确定")}, {});
    }
}

void LanQiStatusUtility::alertView(const QString &message, int buttonIndex) {
    // Index 0, the cancel button, does nothing.
    if (buttonIndex == 1)
        QDesktopServices::openUrl(QUrl(QStringLiteral("tel://") + message));
}

QString LanQiStatusUtility::comminuteAddress(const QString &address) {
    const QStringList pieces = address.split(u' ');
    QJsonValue province, city, area, street;
    const QString region = pieces.value(0);
    // The street is taken only when the text splits into exactly two pieces; extra spaces leave it
    // unset.
    if (pieces.size() == 2)
        street = pieces.at(1);
    if (!region.isEmpty() && region != QLatin1String(" ")) {
        const QStringList parts = region.split(u'-');
        province = parts.at(0);
        // "A-B-C D" joins to "ABCD". A region with four or more dash-separated parts keeps only
        // the province.
        if (parts.size() == 2) {
            city = parts.at(1);
        } else if (parts.size() == 3) {
            city = parts.at(1);
            area = parts.at(2);
        }
    }
    return YKStringHelper::strOrEmpty(province) + YKStringHelper::strOrEmpty(city) +
           YKStringHelper::strOrEmpty(area) + YKStringHelper::strOrEmpty(street);
}

bool LanQiStatusUtility::checkUserIsTieSinaWeibo() {
    const UserDefaults &defaults = UserDefaults::standard();
    // The account counts as linked only when both keys are present; their values are not checked.
    return defaults.contains("SinaAuthData") && defaults.contains("Sina_uid");
}

bool LanQiStatusUtility::checkUserIsTieTencentWeibo() {
    const UserDefaults &defaults = UserDefaults::standard();
    return defaults.contains("QQ_istokenkey") && defaults.contains("QQ_isAppTokenSecret");
}

bool LanQiStatusUtility::writeData2Native(const QVariantMap &dictionary) {
    return PropertyList::writeFile(AppPaths::documents() + "/headinfo.plist", dictionary);
}

std::optional<QVariantMap> LanQiStatusUtility::readDataFromeNative() {
    const auto root = PropertyList::readFile(AppPaths::documents() + "/headinfo.plist");
    // When readFile answers none, or the root is not a dictionary, the answer is none.
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

void LanQiStatusUtility::save2BrowserDataWithProductId(
    const QString &productId, const QString &hashId, const QString &imageUrl,
    const QString &productName, const QString &sellPrice, const QString &marketPrice,
    const QString &rating, const QString & /*time: the moment of saving is stored instead*/,
    const QString &pageSource, const QString &categoryType, const QString &buyNumber,
    const QString &goodsDiscount) {
    // Every view of a product detail lands here: the old row of the product and the rows past
    // the limit go and the new row is added in one step, without reading the history back.
    LQ_BrowserData row;
    row.setMproductid(productId);
    row.setMhashid(hashId);
    row.setMimage(imageUrl);
    row.setMproductname(productName);
    row.setMsellprice(sellPrice);
    row.setMmarketprice(marketPrice);
    row.setMrating(rating);
    row.setMpagesource(pageSource);
    row.setMcategorytype(categoryType);
    row.setBuyNumber(buyNumber);
    row.setGoodsDiscount(goodsDiscount);
    // The stored time is in the device's time zone, with unpadded month and day and no seconds.
    row.setMtime(DateFormat::format(DateFormat::now(), QStringLiteral("yyyy.M.d HH:mm")));
    // Unlike save(), this call is given the key column and the row limit, MaxBrowserData.
    row.saveAsNewest(QStringLiteral("mproductid"), MaxBrowserData);
}

QList<std::shared_ptr<LQ_BrowserData>> LanQiStatusUtility::getAllBrowserData() {
    return YK_BaseData::allObjects<LQ_BrowserData>();
}

void LanQiStatusUtility::deleteBrowserData(const std::shared_ptr<LQ_BrowserData> &row) {
    // A null pointer is ignored.
    if (row)
        row->deleteObject();
}
