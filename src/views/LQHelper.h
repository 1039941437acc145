#pragma once

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QString>
#include <optional>

#include "models/LQ_MallNewData.h"
#include "models/LQ_OrderItemProductData.h"
#include "ui/KeyframeAnimation.h"

class ViewController;
class QWidget;

// Class operations the screens share: the element router, the two add-to-cart animations,
// date, address and file-size texts, the one-button alert and the order-line filter.
class LQHelper {
public:
    LQHelper() = delete;

    // Opens the screen for a mall-home element's type through the shell's page router.
    static void judgmentDataTypePushViewController(const LQ_MallNewData &data, ViewController *from);

    // The flight of an image view to the cart tab, under the key "savingAnimation" (its scale
    // under "savingAnimationScale"); the target hears the start and the stop and reads the
    // values "imageViewBeingAnimated" (QObject *) and "parabolaRect" (QRectF). The end state stays.
    static void goodsAddToCartAnimation(QWidget *view, AnimationDelegate *target);
    // The cart button's bounce, under the key "animatePlacardViewToCenter".
    static void tabBarBuyButtonAnimation(QWidget *view, AnimationDelegate *target);
    // The shell's cart tab button (null when the shell has none registered).
    static QWidget *cartTabButton();

    // The flight's geometry: end point (224, H - 72) and the rectangle from the start to it.
    static QPointF flightEndPoint(qreal screenHeight);
    static QRectF parabolaRect(const QPointF &start, qreal screenHeight);
    // The bounce's key frames (after the start point) and its duration in seconds.
    struct Bounce {
        QList<QPointF> points;
        double duration = 0;
    };
    static Bounce bounceFrames(const QPointF &center);

    // Dates in the device's locale and time zone.
    static QString formatDateWithDate(const QDateTime &date, const QString &format);
    static QString formatDateWithTimeInterval(double secondsSince1970, const QString &format);
    // Yes when the moment lies less than 3 whole days in the past (or in the future).
    static bool nowDateTimeIntervalDifference(double secondsSince1970);

    // Address parts around a location found by indexOf(' ') (-1: not found).
    static QString stringProvinceCityAreaAddress(const QString &address, qsizetype location);
    static QString stringDetailAddress(const QString &address, qsizetype location);

    // Folder sizes: the sum of every item's size below the folder, as a 32-bit count.
    static qint32 sizeOfFolder(const QString &path);
    static QString stringFromFileSize(qint32 size);
    // The caches folder, followed by the name; none for a name that would leave the folder.
    static std::optional<QString> getPathWithinCacheDir(const std::optional<QString> &name);

    // A one-button ("确定") alert without a callback.
    static void alertWithTitle(const QString &title, const QString &message);
    // A WeChat image message to a chat: the thumbnail is image (or the bundle's
    // "com_load_200x125.png") at 150 x 150, the picture "weixinshare.jpg". Answers whether
    // WeChat took it. The first argument is not used.
    static bool QQWeiXinShare(QObject *sender, const QPixmap &shareImage);
    // The lines whose sub_status is "0", in order; none when there is none.
    static std::optional<QList<LQ_OrderItemProductData>> filterOrderConfirmGoods(
        const QList<LQ_OrderItemProductData> &lines);
};
