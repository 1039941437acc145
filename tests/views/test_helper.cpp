/*
 * Exercises LQHelper's static helpers: element routing through recorded shell hooks and analytics,
 * file and folder size text, cache paths, date checks on a virtual clock, address splitting, order
 * filtering, a one-button alert and the cart animations. Routing tests read the hook call strings
 * and look only at analytics events recorded after a snapshot of the event count, so earlier
 * events cannot disturb them. Animation tests pass a recording delegate and read the values the
 * animation carries when it stops.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/TestSupport.h"
#include "ViewsTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "views/LQHelper.h"

namespace {

// Wraps a JSON object in the element type that the router takes.
LQ_MallNewData element(const QJsonObject &json) { return LQ_MallNewData(QJsonValue(json)); }

TEST(LQHelperRouting, EachTypeOpensItsRoute) {
    const QJsonObject base{{"product_id", "P7"}, {"brand_id", "B2"}, {"category_id", "C3"},
                           {"function_id", "F4"}, {"name", "面霜"},   {"store_domain", "shop1"},
                           {"link", "summer"},    {"search", "玫瑰"}, {"url", "http://x/page"},
                           {"img", "http://x/a.jpg"}};
    struct Case {
        QString type;
        QString call;
        bool endsScan;
    };
    // Each expected call names the route and its arguments. Product and deal open the same detail;
    // only the list, store and activity routes also record the list-scan event.
    const Case cases[] = {
        {"product", "detail|P7|mall|product|no|<none>", false},
        {"deal", "detail|P7|mall|product|no|<none>", false},
        {"category", "malllist|B2|C3|F4|面霜", true},
        {"store_domain", "store|shop1|B2", true},
        {"store_domain_with_brand", "store|shop1|B2", true},
        {"activity", "activity|1|summer", true},
        {"brand_with_keywords", "malllist|B2|<none>|<none>|玫瑰", true},
        {"img_url", "imgurl|http://x/page", false},
        {"img", "img|http://x/a.jpg", false},
    };
    for (const Case &c : cases) {
        RecordingShellHooks hooks;
        QJsonObject json = base;
        json["type"] = c.type;
        // The event count is taken before the call, so only this call's events are inspected.
        const qsizetype before = Analytics::current().recorded().size();
        LQHelper::judgmentDataTypePushViewController(element(json), nullptr);
        EXPECT_EQ(hooks.calls, QStringList{c.call}) << c.type.toStdString();
        const QStringList events = Analytics::current().recorded().mid(before);
        EXPECT_EQ(events.join(',').contains("malllistscan"), c.endsScan) << c.type.toStdString();
    }
}

TEST(LQHelperRouting, UnknownOrMissingTypeOpensNothing) {
    RecordingShellHooks hooks;
    const qsizetype before = Analytics::current().recorded().size();
    // An unknown type and a missing type both open no route and record no event.
    LQHelper::judgmentDataTypePushViewController(element({{"type", "video"}, {"product_id", "1"}}), nullptr);
    LQHelper::judgmentDataTypePushViewController(element({{"product_id", "1"}}), nullptr);
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(Analytics::current().recorded().size(), before);
}

TEST(LQHelperRouting, WithoutShellNothingHappens) {
    // With no shell hooks registered, routing opens nothing and no cart button is found.
    ViewShellHooks::registerHooks(nullptr);
    LQHelper::judgmentDataTypePushViewController(element({{"type", "product"}}), nullptr);
    EXPECT_EQ(LQHelper::cartTabButton(), nullptr);
}

TEST(LQHelperFiles, FileSizeTexts) {
    // Units switch at 1023 of the smaller unit, not 1024. 1023 bytes already shows as 1.00 KB,
    // 1023*1024 - 1 bytes shows as 1023.00 KB, 1022 MB stays in MB, and 1023 MB (1072693248) shows
    // as 1.00 GB.
    const std::pair<qint32, const char *> cases[] = {
        {0, "0 bytes"},           {1022, "1022 bytes"},       {1023, "1.00 KB"},
        {1047551, "1023.00 KB"},  {1048576, "1.00 MB"},       {1071644672, "1022.00 MB"},
        {1072693248, "1.00 GB"},
    };
    for (auto [size, text] : cases) EXPECT_EQ(LQHelper::stringFromFileSize(size), text) << size;
}

TEST(LQHelperFiles, FolderSizeCountsEveryItemAtAnyDepth) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/b");
    auto write = [&](const QString &name, int bytes) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write("one.bin", 100);
    write("a/two.bin", 200);
    write("a/b/three.bin", 300);
    // The directories' own entry sizes count too, so the expected total is the 600 file bytes plus
    // the sizes of a and a/b.
    const qint32 folders = qint32(QFileInfo(dir.path() + "/a").size() + QFileInfo(dir.path() + "/a/b").size());
    EXPECT_EQ(LQHelper::sizeOfFolder(dir.path()), 600 + folders);
    // A folder that does not exist counts as 0.
    EXPECT_EQ(LQHelper::sizeOfFolder(dir.path() + "/missing"), 0);
}

TEST(LQHelperFiles, CachePathOnlyForNamesInsideTheFolder) {
    // No name and an empty name both give the cache folder. A name that escapes it through .. or
    // an absolute path gives no path.
    const auto caches = LQHelper::getPathWithinCacheDir(std::nullopt);
    ASSERT_TRUE(caches);
    EXPECT_EQ(LQHelper::getPathWithinCacheDir(QString()), caches);
    EXPECT_EQ(LQHelper::getPathWithinCacheDir(QString("imgcache")), *caches + "/imgcache");
    EXPECT_EQ(LQHelper::getPathWithinCacheDir(QString("../Documents")), std::nullopt);
    EXPECT_EQ(LQHelper::getPathWithinCacheDir(QString("/etc")), std::nullopt);
}

TEST(LQHelperDates, WithinThreeWholeDays) {
    // The clock is fixed at 1.7e9 seconds, so the day boundaries below are exact.
    VirtualClock &clock = TestSupport::useVirtualClock(1.7e9);
    const double now = clock.now();
    EXPECT_TRUE(LQHelper::nowDateTimeIntervalDifference(now - 3600));
    EXPECT_TRUE(LQHelper::nowDateTimeIntervalDifference(now + 86400));
    // 259200 is 3*86400. One second less is still within range, while exactly three days back is
    // not. A time one day ahead also counts as within.
    EXPECT_TRUE(LQHelper::nowDateTimeIntervalDifference(now - 259199));
    EXPECT_FALSE(LQHelper::nowDateTimeIntervalDifference(now - 259200));
    EXPECT_FALSE(LQHelper::nowDateTimeIntervalDifference(now - 4 * 86400));
}

TEST(LQHelperDates, FormatsInLocalTime) {
    // The date is built in local time, so the formatted text shows its fields unchanged.
    const QDateTime date(QDate(2013, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(LQHelper::formatDateWithDate(date, "yyyy-MM-dd HH:mm:ss"), "2013-01-02 03:04:05");
    EXPECT_EQ(LQHelper::formatDateWithTimeInterval(date.toSecsSinceEpoch(), "yyyy.MM.dd"), "2013.01.02");
}

TEST(LQHelperAddresses, SplitAtTheFirstBlank) {
    const QString address = "北京市朝阳区 建国路 1号";
    const qsizetype at = address.indexOf(' ');
    // Text before the first blank is the region part; the rest, with its blanks removed, is the
    // detail. An index of -1 gives a fixed placeholder for the region and the whole text as the
    // detail.
    EXPECT_EQ(LQHelper::stringProvinceCityAreaAddress(address, at), "北京市朝阳区");
    EXPECT_EQ(LQHelper::stringDetailAddress(address, at), "建国路1号");
    EXPECT_EQ(LQHelper::stringProvinceCityAreaAddress("无空格", -1), "暂不支持省市区地址");
    EXPECT_EQ(LQHelper::stringDetailAddress("无空格", -1), "无空格");
}

TEST(LQHelperOrders, FilterKeepsLinesAwaitingReceipt) {
    const QList<LQ_OrderItemProductData> lines{
        LQ_OrderItemProductData(QJsonObject{{"sub_status", "1"}, {"product_id", "a"}}),
        LQ_OrderItemProductData(QJsonObject{{"sub_status", "0"}, {"product_id", "b"}}),
        LQ_OrderItemProductData(QJsonObject{{"sub_status", "0"}, {"product_id", "c"}}),
    };
    // Lines with sub_status 0 are kept in their order. Input with no such line, or no lines at
    // all, gives nullopt.
    const auto waiting = LQHelper::filterOrderConfirmGoods(lines);
    ASSERT_TRUE(waiting);
    ASSERT_EQ(waiting->size(), 2);
    EXPECT_EQ(waiting->at(0).m_Dictionary().value("product_id").toString(), "b");
    EXPECT_EQ(LQHelper::filterOrderConfirmGoods({}), std::nullopt);
    EXPECT_EQ(LQHelper::filterOrderConfirmGoods(lines.mid(0, 1)), std::nullopt);
}

TEST(LQHelperAlert, OneButtonAlert) {
    TestWindow window;
    // The alert has no delegate and becomes the top alert.
    LQHelper::alertWithTitle("标题", "内容");
    AlertView *alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "标题");
    EXPECT_EQ(alert->message(), "内容");
    EXPECT_EQ(alert->delegate(), nullptr);
}

class RecordingTarget : public AnimationDelegate {
public:
    void animationDidStart(KeyframeAnimation *) override { ++starts; }
    void animationDidStop(KeyframeAnimation *animation, bool finished) override {
        ++stops;
        lastFinished = finished;
        // Keeps the values the stopped animation carries under its keys, so tests can check which
        // view moved and along what path.
        animated = animation->value("imageViewBeingAnimated").value<QObject *>();
        parabola = animation->value("parabolaRect").toRectF();
    }
    int starts = 0, stops = 0;
    bool lastFinished = false;
    QObject *animated = nullptr;
    QRectF parabola;
};

TEST(LQHelperAnimations, FlightEndsAtTheCartTabForEachScreenHeight) {
    // The flight ends at x 224 and at y 408 on a 480-high screen or y 496 on a 568-high screen, 72
    // above the bottom in both cases.
    for (auto [height, endY] : {std::pair{480, 408.0}, {568, 496.0}}) {
        TestWindow window(height);
        auto *image = new ImageView(window.host());
        View::setFrame(image, QRectF(40, 100, 60, 60));
        image->show();
        RecordingTarget target;
        LQHelper::goodsAddToCartAnimation(image, &target);
        EXPECT_EQ(target.stops, 1);
        EXPECT_TRUE(target.lastFinished);
        EXPECT_EQ(target.animated, image);
        // The parabola rect spans from the image centre (70, 130) to the end point.
        EXPECT_EQ(target.parabola, QRectF(70, 130, 224 - 70, endY - 130));
        EXPECT_EQ(target.parabola.bottomRight(), QPointF(224, endY));
        // The end state stays: at the end point, scaled to 0.3.
        EXPECT_EQ(View::frame(image).center(), QPointF(224, endY));
        EXPECT_NEAR(View::transform(image).m11(), 0.3, 1e-6);
    }
}

TEST(LQHelperAnimations, BounceFramesHalveAndShrink) {
    const LQHelper::Bounce bounce = LQHelper::bounceFrames(QPointF(250, 24));
    // From y 24 the frames drop 12, then 6, return, drop 3 and return, so each dip halves. The
    // segment durations add to 0.25 + 0.25 + 1/6.
    EXPECT_EQ(bounce.points, (QList<QPointF>{{250, 36}, {250, 30}, {250, 24}, {250, 27}, {250, 24}}));
    EXPECT_NEAR(bounce.duration, 0.25 + 0.25 + 1.0 / 6, 1e-9);
}

TEST(LQHelperAnimations, BounceEndsWhereItStartedAndUsesTheShellsButton) {
    TestWindow window;
    RecordingShellHooks hooks;
    auto *button = new QWidget(window.host());
    View::setFrame(button, QRectF(220, 430, 60, 50));
    hooks.cartButton = button;
    RecordingTarget target;
    LQHelper::tabBarBuyButtonAnimation(LQHelper::cartTabButton(), &target);
    EXPECT_EQ(target.stops, 1);
    EXPECT_EQ(target.animated, button);
    // After the bounce the button is back at its centre (250, 455), with no transform left.
    EXPECT_EQ(View::frame(button).center(), QPointF(250, 455));
    EXPECT_TRUE(View::transform(button).isIdentity());
}

}  // namespace
