/*
 * Tests for the button factories, the image switch, the check box, the image-and-text button, view
 * transitions, notification tips and page-view tracking. Timed behaviour runs on the virtual
 * clock, and views that remove themselves are checked through QPointer after DeferredDelete events
 * are flushed. The analytics test resets the shared singleton's settings first, so it does not
 * depend on the order in which tests run.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ViewsTestSupport.h"
#include "platform/Animations.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/PropertyList.h"
#include "support/TestSupport.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Buttons.h"
#include "views/LQGoogleAnalytics.h"
#include "views/Transitions.h"

namespace {

// A titled button view is bounded by width: a one-character title gives 48, and a very long one is
// capped at 120.
TEST(ButtonFactory, TitledButtonWidthsAreBounded) {
    const QFont bold = Fonts::boldSystem(14);
    QWidget *small = YK_ButtonUtility::customButtonViewWithImageName("navigationBackButton.png",
                                                                     "navigationBackButton_SEL.png", "返", bold,
                                                                     nullptr, {});
    EXPECT_EQ(small->width(), 48);
    ASSERT_NE(View::viewWithTag(small, YK_ButtonUtility::kTitledButtonTag), nullptr);
    QWidget *large = YK_ButtonUtility::customButtonViewWithImageName(
        "navigationBackButton.png", "navigationBackButton_SEL.png", "一个非常非常长的返回按钮标题", bold, nullptr, {});
    EXPECT_EQ(large->width(), 120);
    // A plain button whose images are missing is 40 wide and as tall as its title text.
    Button *plain = YK_ButtonUtility::customButtonWithImageName("missing.png", "missing.png", "好", bold, nullptr, {});
    EXPECT_EQ(plain->width(), 40);
    EXPECT_EQ(plain->height(), qRound(TextMeasure::sizeWithFont("好", bold).height()));  // as high as its title
    // A frame given with zero height keeps zero height.
    Button *simple = YKButtonUtility::initSimpleButton(QRectF(10, 10, 100, 0), "确定", "missing.png", "missing.png");
    EXPECT_EQ(simple->height(), 0);
    // An empty frame still gives a 40-wide back button.
    Button *back = YKButtonUtility::initLeftBackButtonWithCapWidth(QRectF(), "返", bold, "a.png", "b.png", 5,
                                                                   nullptr, {});
    EXPECT_EQ(back->width(), 40);
    delete small;
    delete large;
    delete plain;
    delete simple;
    delete back;
}

class SwitchRecorder : public UISwitchCustomDelegate {
public:
    void valueChangedInView(UISwitchCustom *) override { ++changes; }
    int changes = 0;
};

TEST(ImageSwitch, TapsDuringTheSlideAreDroppedAndSettersAreSilent) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    SwitchRecorder recorder;
    UISwitchCustom control(QRectF(0, 0, 80, 30));
    control.setDelegate(&recorder);
    EXPECT_TRUE(control.isOn());
    // The control starts on, with the off image waiting 50 to the right of the 80-wide control.
    EXPECT_EQ(View::frame(control.offImageView()), QRectF(50, 0, 80, 30));
    // Animations are switched on so the slide takes time; they are switched off again after the
    // slide so later tests snap at once.
    Animations::setEnabled(true);
    control.buttonPressed();
    clock.advance(0.1);
    // Pressed at 0.1 s into the 0.2-second slide, so the press is dropped. After 0.3 s the switch
    // is off, the delegate has been told once, and the on image sits at −50.
    control.buttonPressed();  // within the 0.2-second slide
    clock.advance(0.2);
    Animations::setEnabled(false);
    EXPECT_FALSE(control.isAnimating());
    EXPECT_FALSE(control.isOn());
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(View::frame(control.onImageView()), QRectF(-50, 0, 80, 30));
    // Setting the state directly does not notify the delegate, and it hides the off image.
    control.setOn(true, false);
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_TRUE(control.offImageView()->isHidden());
}

TEST(CheckBox, ClickFlipsAndAnswersTheNewState) {
    YKCheckBox box;
    // The box starts unchecked, so each click returns the new state: true, then false.
    EXPECT_TRUE(box.checkBoxClicked());
    EXPECT_FALSE(box.checkBoxClicked());
}

TEST(ImageAndTextButton, FitTestCountsEqualityAsNotFitting) {
    const QFont font = Fonts::system(15);
    const qreal tw = TextMeasure::sizeWithFont("全部分类", font).width();
    QPixmap arrow(10, 10);
    arrow.fill(Qt::black);
    // Text + 4 gap + 20 image exactly fills the width; this counts as not fitting, so the text
    // starts at 0 and the picture is pushed to the right edge at tw + 4.
    SakuraImageAndTextButton exact(QRectF(0, 0, tw + 4 + 20, 30), arrow, QSizeF(20, 20), "全部分类", font, false, 4);
    EXPECT_EQ(View::frame(exact.imageLayer()).x(), qRound(tw + 4));  // picture at the right edge
    EXPECT_EQ(View::frame(exact.textLabel()).x(), 0);
    // With 60 to spare, x 20 matches centring the tw + 24 block in tw + 64: (64 − 24) / 2 = 20,
    // with the picture first.
    SakuraImageAndTextButton roomy(QRectF(0, 0, tw + 4 + 60, 30), arrow, QSizeF(20, 20), "全部分类", font, true, 4);
    EXPECT_EQ(View::frame(roomy.imageLayer()).x(), 20);
    exact.rotateImage();
    EXPECT_FALSE(exact.isUpsideDown());  // no automatic turning
    // Turning upside down twice still leaves the image upside down, so the call sets the state
    // rather than toggling it.
    exact.rotateImageUpsideDown();
    exact.rotateImageUpsideDown();
    EXPECT_TRUE(exact.isUpsideDown());
}

TEST(Transitions, FadeOutRemovesTheViewAndBringingInKeepsIt) {
    QWidget host;
    auto *gone = new QWidget(&host);
    auto *kept = new QWidget(&host);
    QPointer<QWidget> guard(gone);
    // Fading out ends with a deferred delete of the view; the push-in keeps the view under its
    // host.
    YKAnimationCenter::AnimationFadeOut(gone);
    YKAnimationCenter::AnimationPush(kept, 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(kept->parent(), &host);
}

class CartRecorder : public YKAddShopCartAnimationDelegate {
public:
    void AddShopCartAnimationDidStop(YKAddShopCartAnimationView *) override { ++stops; }
    int stops = 0;
};

TEST(Transitions, CartFlightWithFixedStartTakesItselfOut) {
    TestWindow window;
    CartRecorder recorder;
    QPointer<YKAddShopCartAnimationView> view =
        YKAddShopCartAnimationView::animationViewWithStartPoint(QPointF(10, 10), QPointF(105, 300), QPixmap());
    view->setDelegate(&recorder);
    // The flight completes during showAnimation: the delegate is told once, the given start point
    // is kept, and the view schedules its own deletion.
    view->showAnimation();
    EXPECT_EQ(view->startPoint(), QPointF(10, 10));
    EXPECT_EQ(recorder.stops, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

TEST(Tips, PlacesOnA480Window) {
    const QSizeF window(320, 480);
    // On a 480-high window with a 20-point top bar: place 0 sits just under the bar, place 1 at
    // the bottom (480 − 46 = 434), and places 4 and 5 are inset 32 on each side (320 − 64 = 256).
    // An unknown place such as 9 gives a null rect.
    EXPECT_EQ(YKNotificationView::frameForPlace(0, window, 20), QRectF(0, 20, 320, 46));
    EXPECT_EQ(YKNotificationView::frameForPlace(1, window, 20), QRectF(0, 434, 320, 46));
    EXPECT_EQ(YKNotificationView::frameForPlace(4, window, 20), QRectF(32, 92, 256, 46));
    EXPECT_EQ(YKNotificationView::frameForPlace(5, window, 20), QRectF(32, 322, 256, 46));
    EXPECT_TRUE(YKNotificationView::frameForPlace(9, window, 20).isNull());
}

TEST(Tips, StaysThreeSecondsThenLeaves) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    TestWindow window;
    // Type 0 gives a 3-second tip that comes in from the bottom.
    QPointer<YKNotificationView> tip = YKNotificationCenter::pushTipsViewWithMessage("已加入购物车", 0);
    EXPECT_EQ(tip->m_tipsTime(), 3.0f);
    EXPECT_EQ(tip->m_kcaFromType(), "fromBottom");
    tip->show(false);
    EXPECT_TRUE(tip->isVisible());
    clock.advance(2.9);
    EXPECT_TRUE(tip->isVisible());
    // At exactly 3.0 seconds the tip leaves and schedules its own deletion.
    clock.advance(0.1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tip.isNull());
}

class RecordingTracker : public PageViewTracker {
public:
    void start(const QString &id, int period) override { started = id + "/" + QString::number(period); }
    void trackPageview(const QString &path) override { pages << path; }
    void addItem(const QString &order, const QString &sku, double price, double count, const QString &,
                 const QString &) override {
        // Price and count arrive as strings and are recorded as numbers, so "12.5" and "3" show as
        // 12.5 and 3.
        items << QStringLiteral("%1|%2|%3|%4").arg(order, sku).arg(price).arg(count);
    }
    QString started;
    QStringList pages, items;
};

TEST(PageViews, NamesFromTheSettingsFileAndEmptyWithoutIt) {
    LQGoogleAnalytics &analytics = LQGoogleAnalytics::sharedGoogleAnalytics();
    // The shared instance is the same object on every call.
    EXPECT_EQ(&analytics, &LQGoogleAnalytics::sharedGoogleAnalytics());
    RecordingTracker tracker;
    analytics.setTracker(&tracker);
    // A missing settings file and cleared fields reset whatever state earlier tests left; with no
    // file the tracking ID stays empty.
    analytics.setSettingsPath("/nonexistent/LQGoogleAnalytics.plist");
    analytics.setPlist_({});
    analytics.setTrackingID_({});
    analytics.setPrefix_({});
    analytics.setPages_({});
    EXPECT_TRUE(analytics.trackingID_().isEmpty());

    QTemporaryDir dir;
    const QString path = dir.path() + "/ga.plist";
    QVariantMap pages{{"home", QVariantMap{{"value", "home"}}}};
    // The settings hold the tracking ID, a path prefix and a map from page key to a dict whose
    // "value" is the page name. The page path is the prefix plus that value, "/app/" + "home", and
    // tracking starts with a period of 10.
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"trackingID", "UA-1"}, {"prefix", "/app/"}, {"pages", pages}}));
    analytics.setSettingsPath(path);
    analytics.startWithTrackingId();
    analytics.showPage("home");
    analytics.orderWithOrderId("O1", "S2", "12.5", "3", "面霜", "护肤");
    EXPECT_EQ(tracker.started, "UA-1/10");
    EXPECT_EQ(tracker.pages, QStringList{"/app/home"});
    EXPECT_EQ(tracker.items, QStringList{"O1|S2|12.5|3"});
    // Unset so the singleton keeps no pointer to this stack object.
    analytics.setTracker(nullptr);
}

}  // namespace
