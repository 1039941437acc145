/*
 * Drives the activity description screen and the two ad screens through Go2PageUtility on the
 * HomeListsTest fixture, whose local server provides the pages and pictures. Each case pushes a
 * screen on the first tab and waits for its loads to settle. It then checks title, layout and
 * content, and pops back to the root so the next case starts on the home screen. Further tests
 * check that returning to the activity screen loads its text once more, and that a reply arriving
 * after its screen is deleted raises nothing.
 */
#include <gtest/gtest.h>

#include "HomeListsTestSupport.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "home/LQAdPageViewControllers.h"
#include "home/LanQiActivityDetialViewController.h"
#include "platform/DeviceInfo.h"
#include "shell/Go2PageUtility.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace {
// The title is read from a Label set as the navigation title view. Any other title view gives an
// empty string.
QString titleOf(ViewController *screen) {
    auto *label = qobject_cast<Label *>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}
}  // namespace

using ActivityPageTest = HomeListsTest;

TEST_F(ActivityPageTest, ThePictureStandsAboveTheTextOrTheTextTakesThePage) {
    const QString content = QStringLiteral("<h3>说明</h3><p>满199减30</p>");
    // The height the web view may fill is the screen height less 20, 44 and the tab bar height.
    const qreal page =
        DeviceInfo::current().screenSize.height() - 20 - 44 - LanQiStatusUtility::getTabBarHeight();
    struct Case {
        const char *name;
        QString image;
        bool picture;
        QRectF web;
    };
    // With a picture, the web view starts at y 154 and is as high as the smaller of 284 and the
    // page height less 154. Without a picture it fills the whole page from the top.
    const Case cases[] = {
        {"with picture", m_server.origin() + "/img/activity_mask_week_640x268.png", true,
         QRectF(0, 154, 320, std::min(284.0, page - 154))},
        {"without picture", "", false, QRectF(0, 0, 320, page)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Go2PageUtility::go2ActivityDetialViewController(home(), content, c.image, false);
        auto *screen = pushed<LanQiActivityDetialViewController>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(titleOf(screen), "活动说明");
        EXPECT_EQ(screen->m_imageview_active()->isVisible(), c.picture);
        EXPECT_EQ(View::frame(screen->m_webview_content()), c.web);
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return screen->m_webview_content()->html() == content; }));
        EXPECT_EQ(screen->m_webview_content()->url(), QUrl("about:blank"));  // no base address
        if (c.picture) {
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return screen->m_imageview_active()->image().size() == QSize(640, 268); }));
            // Gives the picture 700 ms to be drawn before the screenshot.
            TestSupport::processEvents(700);
            TestSupport::saveScreenshot(m_window.get(), "activity_description");
        }
        // Pops without animation so the next case pushes onto the home screen again.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(ActivityPageTest, AnEmptyTextLoadsNothing) {
    Go2PageUtility::go2ActivityDetialViewController(home(), QString(), QString(), false);
    auto *screen = pushed<LanQiActivityDetialViewController>();
    ASSERT_TRUE(screen);
    TestSupport::processEvents(100);
    // An empty text is never handed to the web view: it has no URL and no load in progress.
    EXPECT_TRUE(screen->m_webview_content()->url().isEmpty());
    EXPECT_FALSE(screen->m_webview_content()->isLoading());
}

TEST_F(ActivityPageTest, ComingBackToThePageLoadsTheTextAgain) {
    Go2PageUtility::go2ActivityDetialViewController(home(), "<p>一</p>", QString(), false);
    auto *screen = pushed<LanQiActivityDetialViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return !screen->m_webview_content()->html().isEmpty(); }));
    // Loads are counted only from here on, after the first load has finished.
    int loads = 0;
    QObject::connect(screen->m_webview_content(), &WebView::loadStarted, screen,
                     [&loads] { ++loads; });
    // Pushing the product detail and popping back makes the activity screen reappear, and that
    // must start exactly one new load.
    Go2PageUtility::go2ProductDetailController(screen, "hd1001", "deal", "normal", false,
                                               QString());
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return placeholderOnTop("LanQiProductDetailViewController"); }));
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == screen; }));
    EXPECT_EQ(loads, 1);
}

using AdPagesTest = HomeListsTest;

TEST_F(AdPagesTest, TheWebPageShowsItsAddressAndNothingForAnEmptyOrFailingOne) {
    struct Case {
        const char *name;
        QString url;
        bool shows;
    };
    // A served page shows its text. An empty address, a closed port and a file address show
    // nothing and raise no alert.
    const Case cases[] = {
        {"page", m_server.origin() + "/m/poster.html", true},
        {"empty", "", false},
        {"failing", "http://127.0.0.1:1/closed.html", false},
        {"not a web address", "file:///etc/passwd", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Go2PageUtility::showAdTypeImgUrlViewController(c.url, home());
        auto *screen = pushed<LQAdTypeImgUrlViewController>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(titleOf(screen), "蓝琪商城");
        // The loading indicator is retained once for any non-empty address, including the failing
        // and file ones, and never for an empty one.
        EXPECT_EQ(screen->g_loadingViewRetainCount(), c.url.isEmpty() ? 0 : 1);
        EXPECT_TRUE(waitIdle(screen));
        if (c.shows)
            EXPECT_TRUE(TestSupport::waitForPage([screen] {
                return !screen->webView()->isLoading() && screen->webView()->text().contains(QStringLiteral("冬季护肤"));
            }));
        else
            TestSupport::processEvents(100);  // time for an alert or a page that must not come
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_FALSE(screen->webView()->isLoading());
        EXPECT_EQ(screen->webView()->text().contains(QStringLiteral("冬季护肤")), c.shows);
        if (c.shows) TestSupport::saveScreenshot(m_window.get(), "ad_web_page");
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(AdPagesTest, LeavingTheWebPageWhileItLoadsCallsNothingBack) {
    // The page comes only once its screen has gone, however slow the machine.
    ScriptedReply late{200, "<p>late</p>", 0, {}, false, 1, "text/html; charset=utf-8"};
    // The gate holds the reply until it is opened, so the page cannot arrive before the screen is
    // gone.
    late.gate = std::make_shared<SandboxGate>();
    m_server.script("m/poster.html", late);
    Go2PageUtility::showAdTypeImgUrlViewController(m_server.origin() + "/m/poster.html", home());
    // QPointer turns null if the pop has already freed the screen, and deleting null then does
    // nothing.
    QPointer<LQAdTypeImgUrlViewController> screen = pushed<LQAdTypeImgUrlViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->webView()->isLoading());
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    // The screen is deleted before the reply is released, so the late answer finds no screen to
    // call back into.
    delete screen.data();
    late.gate->open();
    // Allows 500 ms for the released reply to arrive and be handled before checking that home is
    // on top with no alert.
    TestSupport::processEvents(500);
    EXPECT_EQ(top(), home());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(AdPagesTest, ThePicturePageShowsItsPictureOrStaysEmpty) {
    struct Case {
        const char *name;
        QString url;
        QSize picture;  // 0 x 0: none
    };
    const Case cases[] = {
        {"picture", m_server.origin() + "/img/ad_winter_care_640x900.png", QSize(640, 900)},
        {"failing", m_server.origin() + "/img/missing.gif", QSize(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Go2PageUtility::showAdTypeImgViewController(c.url, home());
        auto *screen = pushed<LQAdImageViewController>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(titleOf(screen), "蓝琪商城");
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !LQNetworking::hasPendingLoad(screen->bgImageView()); }));
        EXPECT_EQ(screen->bgImageView()->image().size(), c.picture);
        EXPECT_EQ(screen->bgImageView()->image().isNull(), c.picture.isEmpty());
        if (!c.picture.isEmpty()) {
            TestSupport::processEvents(700);
            TestSupport::saveScreenshot(m_window.get(), "ad_picture_page");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
