/*
 * Static helpers for the shop screens: routing a mall item by its type through the shell's hooks,
 * the add-to-cart flight and tab-bar bounce animations, date and address formatting, cache-folder
 * sizing and paths, a one-button alert, order-line filtering and a WeChat image share. Navigation
 * and the cart button come from ViewShellHooks::current(). When that is null, the calls that need
 * it do nothing or return null.
 */
#include "views/LQHelper.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <cmath>

#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "partners/WeChat.h"
#include "ui/AlertView.h"
#include "ui/ImageExtensions.h"
#include "ui/ViewAnimation.h"
#include <QPainterPath>
#include "views/ViewShellHooks.h"

namespace {

// Turns an empty id into nullopt, so routes receive no value rather than an empty string.
std::optional<QString> noneIfEmpty(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

void LQHelper::judgmentDataTypePushViewController(const LQ_MallNewData &data, ViewController *from) {
    ViewShellHooks *router = ViewShellHooks::current();
    const QString type = data.type();
    // Every branch except product, deal and the two image types ends the mall-list scan event. It
    // does so even when no router exists, and unknown types do nothing at all.
    auto endScan = [] { Analytics::current().endEvent(QStringLiteral("malllistscan")); };
    if (type == u"product" || type == u"deal") {
        if (router)
            router->go2ProductDetailController(from, data.product_id(), QStringLiteral("mall"),
                                               QStringLiteral("product"), false, std::nullopt);
    } else if (type == u"category") {
        endScan();
        if (router)
            router->go2MallListController(from, noneIfEmpty(data.brand_id()), noneIfEmpty(data.category_id()),
                                          noneIfEmpty(data.function_id()), data.name());
    } else if (type == u"store_domain" || type == u"store_domain_with_brand") {
        endScan();
        if (router) router->showFlagshipStoreViewController(data.storedomain(), noneIfEmpty(data.brand_id()), from);
    } else if (type == u"activity") {
        endScan();
        if (router) router->go2HomeProductListViewController(from, 1, data.link());
    } else if (type == u"brand_with_keywords") {
        endScan();
        if (router)
            router->go2MallListController(from, noneIfEmpty(data.brand_id()), std::nullopt, std::nullopt,
                                          data.search());
    } else if (type == u"img_url") {
        if (router) router->showAdTypeImgUrlViewController(data.url(), from);
    } else if (type == u"img") {
        if (router) router->showAdTypeImgViewController(data.img(), from);
    }
}

QPointF LQHelper::flightEndPoint(qreal screenHeight) {
    // 20 points of status bar and 52 of tab bar above the bottom.
    return {224, screenHeight - 72};
}

QRectF LQHelper::parabolaRect(const QPointF &start, qreal screenHeight) {
    const QPointF end = flightEndPoint(screenHeight);
    // Width and height run from start to the fixed end point. From (100, 200) on a 480-high window
    // the end is (224, 408), giving the rect (100, 200, 124, 208).
    return {start.x(), start.y(), end.x() - start.x(), end.y() - start.y()};
}

void LQHelper::goodsAddToCartAnimation(QWidget *view, AnimationDelegate *target) {
    if (!view) return;
    KeyframeAnimation::removeAllAnimations(view);
    const QPointF start = View::frame(view).center();
    // Without a window, the height defaults to 480.
    const qreal screenHeight = view->window() ? view->window()->height() : 480;
    const QPointF end = flightEndPoint(screenHeight);

    // The scale runs 0.6 seconds inside the one-second group and stays at its end.
    auto *scale = new KeyframeAnimation;
    scale->setScale(1.0, 0.3);
    scale->setDuration(double(0.6f));
    scale->setRemovedOnCompletion(false);

    auto *flight = new KeyframeAnimation;
    QPainterPath path(start);
    // A quadratic path bending toward the fixed control point (150, 30), so the item arcs upward
    // before coming down onto the end point.
    path.quadTo(QPointF(150, 30), end);
    flight->setPath(path);
    flight->setDuration(1.0);
    flight->setCurve(AnimationCurve::EaseInOut);
    flight->setRemovedOnCompletion(false);
    // Only the flight carries the delegate and the values, so callbacks come from it and not from
    // the scale.
    flight->setDelegate(target);
    flight->setValue(QStringLiteral("imageViewBeingAnimated"), QVariant::fromValue<QObject *>(view));
    flight->setValue(QStringLiteral("parabolaRect"), parabolaRect(start, screenHeight));

    KeyframeAnimation::add(view, scale, QStringLiteral("savingAnimationScale"));
    KeyframeAnimation::add(view, flight, QStringLiteral("savingAnimation"));
}

LQHelper::Bounce LQHelper::bounceFrames(const QPointF &c) {
    Bounce bounce;
    bounce.points.append(QPointF(c.x(), c.y() + 12));
    double duration = 0.25;
    for (int divider = 2;; ) {
        // Integer division: dividers 2 and 4 add dips of 6 and 3 points, then 12 / 6 = 2 stops the
        // loop. The points run +12, +6, centre, +3, centre, and the duration is 0.25 + 1/4 + 1/6 ≈
        // 0.667 seconds.
        if (int(12 / divider) < 3) break;
        bounce.points.append(QPointF(c.x(), c.y() + 12.0 / divider));
        bounce.points.append(c);
        divider += 2;
        duration += 1.0 / divider;
    }
    bounce.duration = duration;
    return bounce;
}

void LQHelper::tabBarBuyButtonAnimation(QWidget *view, AnimationDelegate *target) {
    if (!view) return;
    KeyframeAnimation::removeAllAnimations(view);
    const QPointF start = View::frame(view).center();
    const Bounce bounce = bounceFrames(start);
    // Six key frames: the start followed by the five bounce points.
    QList<QPointF> frames{start};
    frames.append(bounce.points);

    auto *animation = new KeyframeAnimation;
    animation->setPositionValues(frames);
    animation->setDuration(bounce.duration);
    animation->setCurve(AnimationCurve::EaseIn);
    animation->setRemovedOnCompletion(false);
    animation->setDelegate(target);
    animation->setValue(QStringLiteral("imageViewBeingAnimated"), QVariant::fromValue<QObject *>(view));
    // The model values: the button rests where it began, untransformed.
    View::setTransform(view, QTransform());
    KeyframeAnimation::add(view, animation, QStringLiteral("animatePlacardViewToCenter"));
}

QWidget *LQHelper::cartTabButton() {
    ViewShellHooks *hooks = ViewShellHooks::current();
    return hooks ? hooks->cartTabButton() : nullptr;
}

QString LQHelper::formatDateWithDate(const QDateTime &date, const QString &format) {
    return QLocale::system().toString(date.toLocalTime(), format);
}

QString LQHelper::formatDateWithTimeInterval(double seconds, const QString &format) {
    // Seconds since the epoch are rounded to whole milliseconds; 1.2345 becomes 1235.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)));
    return formatDateWithDate(date, format);
}

bool LQHelper::nowDateTimeIntervalDifference(double seconds) {
    const double elapsed = Clock::current().now() - seconds;
    // Whole days since the timestamp, truncated toward zero. 2.9 days gives 2 and returns true; a
    // future time gives a non-positive count, which is also true.
    const long long days = static_cast<long long>(std::trunc(elapsed / 86400.0));
    return days < 3;
}

QString LQHelper::stringProvinceCityAreaAddress(const QString &address, qsizetype location) {
    // A negative location yields a fixed message rather than a slice.
    if (location < 0) return QStringLiteral("暂不支持省市区地址");
    return address.left(location);
}

QString LQHelper::stringDetailAddress(const QString &address, qsizetype location) {
    if (location < 0) return address;
    // Everything from location on, with every space removed; "AB CD E" at 2 gives "CDE".
    return address.mid(location).remove(QLatin1Char(' '));
}

qint32 LQHelper::sizeOfFolder(const QString &path) {
    quint32 total = 0;
    // Counts hidden and system entries and walks into subdirectories, adding whatever size
    // QFileInfo reports for each entry, directories included.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.exists()) total += quint32(quint64(info.size()));
    }
    return qint32(total);
}

QString LQHelper::stringFromFileSize(qint32 size) {
    // Thresholds are 1023, not 1024. 1500 bytes gives 1500 / 1024 ≈ 1.46 KB, and a value of 1023
    // or more in one unit moves on to the next.
    if (size < 1023) return QString::asprintf("%i bytes", size);
    float value = float(size) / 1024.0f;
    if (value < 1023) return QString::asprintf("%1.2f KB", double(value));
    value = value / 1024.0f;
    if (value < 1023) return QString::asprintf("%1.2f MB", double(value));
    value = value / 1024.0f;
    return QString::asprintf("%1.2f GB", double(value));
}

std::optional<QString> LQHelper::getPathWithinCacheDir(const std::optional<QString> &name) {
    const QString caches = AppPaths::caches();
    if (caches.isEmpty()) return std::nullopt;
    // No name, or an empty one, returns the cache folder itself.
    if (!name || name->isEmpty()) return caches;
    // Only a plain name (or a relative path inside the folder) may be joined.
    const QString cleaned = QDir::cleanPath(*name);
    // cleanPath collapses inner "..", so "a/../b" joins as "b". Absolute names, and anything still
    // climbing above the folder, return nullopt.
    if (QDir::isAbsolutePath(cleaned) || cleaned == u".." || cleaned.startsWith(u"../"))
        return std::nullopt;
    return caches + QLatin1Char('/') + cleaned;
}

void LQHelper::alertWithTitle(const QString &title, const QString &message) {
    // One button with a fixed label and no delegate.
    auto *alert = new AlertView(title, message, nullptr, QStringLiteral("确定"));
    alert->show();
}

std::optional<QList<LQ_OrderItemProductData>> LQHelper::filterOrderConfirmGoods(
    const QList<LQ_OrderItemProductData> &lines) {
    QList<LQ_OrderItemProductData> waiting;
    // Keeps lines whose sub_status is exactly "0", returning nullopt rather than an empty list
    // when none match.
    for (const auto &line : lines)
        if (line.sub_status() == u"0") waiting.append(line);
    if (waiting.isEmpty()) return std::nullopt;
    return waiting;
}

bool LQHelper::QQWeiXinShare(QObject *, const QPixmap &shareImage) {
    WeChatSendMessageRequest request;
    request.bText = false;
    request.scene = WeChatSceneSession;
    // A null image falls back to a bundled placeholder, which is then scaled to 150 by 150 for the
    // thumbnail.
    const QPixmap source = shareImage.isNull() ? Extend::noCacheImageNamed(QStringLiteral("com_load_200x125.png")) : shareImage;
    request.message.setThumbImage(UIImage_Additions::imageWithImageSimpleScaledSize(source, QSizeF(150, 150)).toImage());
    QFile file(Bundle::resourcePath(QStringLiteral("weixinshare.jpg")));
    // The shared picture is the bundled JPEG; if it can't be opened, the media data is empty.
    request.message.mediaObject = WeChatImageObject{file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
    // Returns whatever WeChatApi::sendReq reports.
    return WeChatApi::sendReq(request);
}
