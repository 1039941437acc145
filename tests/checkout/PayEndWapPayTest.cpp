/*
 * Drives the web payment screen against pages served by a scripted loader that replaces the
 * default one, so every page load is recorded and counted. The fixture installs the loader before
 * the shop launches, restores the previous loader after teardown, and resets the screen's static
 * return state to 0 so each test starts from the same back road. Tests open the screen through the
 * navigation helper and wait for the web view to stop loading. They then check the toolbar items,
 * the history buttons, the pushed status screen, where back leads and the layout with the tab bar
 * hidden. Two standalone checks cover the address filter and the URL encoder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPropertyAnimation>

#include "PayEndTestSupport.h"
#include "checkout/LanQiWapPayViewController.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "platform/DeviceInfo.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/Button.h"

// Alipay's web payment inside the shop, its pages from a scripted loader: the toolbar follows
// the page's loading and history, "完成支付" opens the status, the back road by opener.
namespace {

using PayEndWapPayScreen = LanQiWapPayViewController;

// The payment page links to "done.htm", which resolves against this URL to kDone, so following it
// gives the web view a two-entry history.
const QUrl kPayEndWapPayPay("https://pay.example.com/wap.htm?out_trade_no=T9");
const QUrl kDone("https://pay.example.com/done.htm");

// Any visible Label anywhere in the application with exactly this text counts, not only a toast;
// hidden labels and near matches do not.
bool toastShowsPayEndWapPay(const QString &text) {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget))
            if (label->isVisible() && label->text() == text) return true;
    return false;
}

class WapPayTest : public PayEndTest {
protected:
    // The loader is installed and filled before PayEndTest::SetUp launches the shop, so any web
    // view made from launch onwards reads these scripted pages.
    void SetUp() override {
        m_previousLoader = WebView::defaultLoader();
        WebView::setDefaultLoader(m_pages);
        m_pages->addPage(kPayEndWapPayPay, "<html><body><p>应付金额 386.00</p><a href=\"done.htm\">确认付款</a></body></html>");
        m_pages->addPage(kDone, "<html><body><p>付款完成</p></body></html>");
        PayEndTest::SetUp();
        // The return state is static and outlives a single screen, so it is reset in every test to
        // keep one test's value from reaching the next.
        PayEndWapPayScreen::setreturnstate(0);
    }
    void TearDown() override {
        PayEndTest::TearDown();
        // Puts back the loader saved in SetUp, after the base teardown has run.
        WebView::setDefaultLoader(m_previousLoader);
    }

    // Pushes the web payment screen over `from` for trade "T9". It returns the top of from's
    // navigation stack, or null when that top is not a web payment screen.
    PayEndWapPayScreen *open(ViewController *from, const QString &url = kPayEndWapPayPay.toString()) {
        Go2PageUtility::go2WapPayViewController(from, url, "T9");
        TestSupport::processEvents();
        return dynamic_cast<PayEndWapPayScreen *>(from->navigationController()->topViewController());
    }
    // True once the web view reports no load in progress within the wait helper's limit; false on
    // timeout, which the tests turn into a fatal assertion.
    static bool settled(PayEndWapPayScreen *screen) {
        return TestSupport::waitForPage([screen] { return !screen->webView()->isLoading(); });
    }
    // Each recorded request whose URL equals `url` adds 1 through the bool-to-int sum, so a reload
    // of the same page raises the count.
    int loadsOf(const QUrl &url) const {
        int count = 0;
        for (const WebRequest &r : m_pages->requests()) count += r.url == url;
        return count;
    }

    // Shared with WebView as its default loader, so the test reads back every request the screen's
    // web view made.
    std::shared_ptr<ScriptedWebPageLoader> m_pages = std::make_shared<ScriptedWebPageLoader>();
    std::shared_ptr<WebPageLoader> m_previousLoader;
};

TEST_F(WapPayTest, TheToolbarFollowsLoadingAndHistory) {
    PayEndWapPayScreen *screen = open(top(0));
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownTitle(screen), "支付宝网页支付");
    EXPECT_TRUE(toastShowsPayEndWapPay("加载时间较长，请耐心等候..."));
    EXPECT_TRUE(screen->webView()->isLoading());
    // While the first load runs, the reload slot shows the stop item; after it settles, the slot
    // shows the refresh item.
    EXPECT_EQ(screen->shownReloadItem(), screen->stopBarButtonItem());
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->shownReloadItem(), screen->refreshBarButtonItem());
    EXPECT_FALSE(screen->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(screen->forwardBarButtonItem()->isEnabled());
    // Exactly one load of the payment page, so opening the screen fetches it only once.
    EXPECT_EQ(loadsOf(kPayEndWapPayPay), 1);

    // Following the relative link lands on kDone and enables back; going back then disables back
    // and enables forward.
    screen->webView()->clickLink(QUrl("done.htm"));
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(screen->backBarButtonItem()->isEnabled());
    tap(screen->backBarButtonItem());
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->webView()->url(), kPayEndWapPayPay);
    EXPECT_FALSE(screen->backBarButtonItem()->isEnabled());
    EXPECT_TRUE(screen->forwardBarButtonItem()->isEnabled());
    tap(screen->forwardBarButtonItem());
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->webView()->url(), kDone);

    // Stop while a reload is under way gives the refresh item back.
    tap(screen->refreshBarButtonItem());
    // Tapping refresh swaps in the stop item at once, before the reload finishes.
    EXPECT_EQ(screen->shownReloadItem(), screen->stopBarButtonItem());
    tap(screen->stopBarButtonItem());
    EXPECT_FALSE(screen->webView()->isLoading());
    EXPECT_EQ(screen->shownReloadItem(), screen->refreshBarButtonItem());
}

TEST_F(WapPayTest, PayFinishedOpensTheStatusAndComingBackLoadsThePaymentAgain) {
    PayEndWapPayScreen *screen = open(top(0));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));
    auto *finish = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->title(), "完成支付");
    // The finish button records the analytics event and pushes the status screen for the trade the
    // web screen was opened with.
    tap(finish);
    TestSupport::processEvents();
    EXPECT_TRUE(Analytics::current().recorded().contains("event payFinished_click"));
    ASSERT_EQ(topClass(0), "LanQiPayStatusViewController");
    EXPECT_EQ(dynamic_cast<LanQiPayStatusViewController *>(top(0))->currentOrderID(), "T9");

    // Popping back to the web screen loads the payment page again, so its load count goes from 1
    // to 2.
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(loadsOf(kPayEndWapPayPay), 2);
}

TEST_F(WapPayTest, TheBackRoadDependsOnTheOpener) {
    // Opened by the pay centre: the order list on tab 4 instead of the pay centre.
    ViewController *payCenter = ScreenRegistry::make("LanQiPayCenterViewController");
    // The pay centre is pushed first so that it is the screen the web payment is opened from.
    tab(0)->pushViewController(payCenter, false);
    TestSupport::processEvents();
    PayEndWapPayScreen *screen = open(payCenter);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isFromPayCenter());
    // From the pay centre, back switches to tab 4 with the order list on top instead of popping to
    // the pay centre.
    tap(screen->navigationItem()->leftBarView());
    EXPECT_EQ(tabs()->selectedIndex(), 4);
    TestSupport::processEvents();
    EXPECT_EQ(topClass(4), "LanQi_MyOrdersViewController");

    // Opened by another screen: back pops to it.
    tabs()->setSelectedIndex(0);
    // Tab 0 is reset to its root so the second opener sits directly above home.
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    ViewController *repay = ScreenRegistry::make("LanqiOrderRepayViewController");
    tab(0)->pushViewController(repay, false);
    TestSupport::processEvents();
    PayEndWapPayScreen *other = open(repay);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isFromPayCenter());
    tap(other->navigationItem()->leftBarView());
    TestSupport::processEvents();
    EXPECT_EQ(top(0), repay);
}

TEST_F(WapPayTest, HandleNavBackActsOnTheLatestOpenersReturnState) {
    struct Case {
        int state;
        int selectedTab;
        int tab0Screens;  // home, opener, web payment
        QString tab4Top;
        bool searchOrder;
    };
    // State 2 leaves only home on tab 0 and state 1 leaves the opener; state 0 keeps all three
    // screens, switches to tab 4 with my orders on top and sets the searchOrder flag.
    const QList<Case> cases = {
        {2, 0, 1, "", false},
        {1, 0, 2, "", false},
        {0, 4, 3, "LanQi_MyOrdersViewController", true},
    };
    // Each case resets both tabs, the selected tab and the flag, so a case's result never rests on
    // the one before it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        tabs()->setSelectedIndex(0);
        tab(0)->popToRootViewController(false);
        tab(4)->popToRootViewController(false);
        UserDefaults::standard().remove("searchOrder");
        TestSupport::processEvents();
        ViewController *opener = ScreenRegistry::make("LQSpecialDealBuyViewController");
        tab(0)->pushViewController(opener, false);
        TestSupport::processEvents();
        PayEndWapPayScreen *screen = open(opener);
        ASSERT_TRUE(screen);
        // The state is set after the screen is open, so handleNavBack must read the value current
        // when back is pressed.
        PayEndWapPayScreen::setreturnstate(c.state);
        screen->handleNavBack();
        TestSupport::processEvents();
        EXPECT_EQ(tabs()->selectedIndex(), c.selectedTab);
        EXPECT_EQ(tab(0)->viewControllers().size(), c.tab0Screens);
        // An empty tab4Top means the case does not check tab 4.
        if (!c.tab4Top.isEmpty()) {
            EXPECT_EQ(topClass(4), c.tab4Top);
        }
        EXPECT_EQ(UserDefaults::standard().boolean("searchOrder"), c.searchOrder);
    }
}

// Pushed with its slide, the screen hides the tab bar: the page runs from under the title bar
// down to the toolbar, and the toolbar ends on the window's bottom edge, with nothing of the
// tab bar's place left below it, on either screen.
TEST_F(WapPayTest, ThePageAndToolbarReachTheWindowsBottomEdgeWithTheTabBarHidden) {
    // A view counts as still when none of its direct-child property animations is running; this
    // covers the push slide and the tab bar's hiding.
    const auto still = [](QWidget *view) {
        for (auto *animation : view->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running) return false;
        return true;
    };
    // The widget's rectangle in the window's coordinates, from its top-left corner and size.
    const auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(m_window.get(), QPoint(0, 0)), w->size()); };
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        // Both the device's screen size and the window are set, so the layout and the window agree
        // on the height.
        DeviceInfo::current().screenSize = QSize(320, height);
        m_window->setFixedSize(320, height);
        TestSupport::processEvents();
        // Animations are on only for the push, so the real slide and tab bar hiding run. They are
        // switched off before the assertion, so a failure does not leave them on for later tests.
        Animations::setEnabled(true);
        Go2PageUtility::go2WapPayViewController(top(0), kPayEndWapPayPay.toString(), "T9");
        auto *screen = dynamic_cast<PayEndWapPayScreen *>(top(0));
        ASSERT_TRUE(screen);
        const bool settledDown = TestSupport::waitUntil(
            [&] { return screen->isOnScreen() && still(screen) && still(tabs()->tabBar()); });
        Animations::setEnabled(false);
        ASSERT_TRUE(settledDown);
        TestSupport::processEvents();
        // QRect::bottom() is inclusive: at height 568, a screen reaching the edge spans rows 0 to
        // 567, and 567 + 1 = 568.
        EXPECT_EQ(inWindow(screen).bottom() + 1, height);
        const QRect bar = inWindow(screen->toolbar());
        // The 44-high toolbar sits on the bottom edge: at height 480 it spans rows 436 to 479.
        EXPECT_EQ(bar, QRect(0, height - 44, 320, 44));
        const QRect page = inWindow(screen->webView());
        // The page begins below the 20-point status bar and the 44-point title bar, at 64, and
        // ends where the toolbar begins.
        EXPECT_EQ(page.top(), 20 + 44);
        EXPECT_EQ(page.bottom() + 1, bar.top());
        // Every row where the tab bar was shows the screen's own toolbar or page.
        QList<int> foreign;
        // Scans the centre column (x 160 of 320) from 4 rows above the tab bar's height down to
        // the last row. Each row whose widget is missing or outside the screen is collected, so
        // the expected list is empty.
        for (int y = height - tabs()->tabBarHeight() - 4; y < height; ++y) {
            QWidget *shown = m_window->childAt(160, y);
            if (!shown || (shown != screen && !screen->isAncestorOf(shown))) foreign << y;
        }
        EXPECT_EQ(foreign, QList<int>());
        // The screen is popped and the tab bar shown again, so the next height starts from the
        // same state.
        tab(0)->popViewController(false);
        tabs()->hidesTabBar(false, false);
        TestSupport::processEvents();
    }
    // Restores the default screen size used by the other tests.
    DeviceInfo::current().screenSize = QSize(320, 568);
}

TEST_F(WapPayTest, OnlySafePaymentAddressesAreLoaded) {
    // https addresses and the local loopback http address pass unchanged. Plain http elsewhere,
    // script schemes, quoted fragments and the empty string all give an empty URL.
    EXPECT_EQ(PayEndWapPayScreen::safePaymentURL("https://pay.example.com/x?a=1"), QUrl("https://pay.example.com/x?a=1"));
    EXPECT_EQ(PayEndWapPayScreen::safePaymentURL("http://127.0.0.1:8080/alipay/wap.html"), QUrl("http://127.0.0.1:8080/alipay/wap.html"));
    EXPECT_TRUE(PayEndWapPayScreen::safePaymentURL("http://pay.example.com/x").isEmpty());
    EXPECT_TRUE(PayEndWapPayScreen::safePaymentURL("javascript:alert(1)").isEmpty());
    EXPECT_TRUE(PayEndWapPayScreen::safePaymentURL("';alert(1);'").isEmpty());
    EXPECT_TRUE(PayEndWapPayScreen::safePaymentURL("").isEmpty());

    // A refused address leaves the page blank; the buttons still work.
    PayEndWapPayScreen *screen = open(top(0), "http://pay.example.com/x");
    ASSERT_TRUE(screen);
    TestSupport::processEvents(50);
    EXPECT_TRUE(m_pages->requests().isEmpty());
    EXPECT_EQ(screen->shownReloadItem(), screen->refreshBarButtonItem());
    EXPECT_TRUE(qobject_cast<Button *>(screen->navigationItem()->rightBarView())->isEnabled());
}

TEST(WapPayEncoding, BlanksBecomePlusThenUtf8Escapes) {
    // The space becomes '+', '&' and '=' are percent-escaped, and each of the two Chinese
    // characters becomes its three UTF-8 bytes as %XX; the empty string stays empty.
    EXPECT_EQ(LanQiWapPayViewController::URLEncodeString("蓝琪 a&b=c"), "%E8%93%9D%E7%90%AA+a%26b%3Dc");
    EXPECT_EQ(LanQiWapPayViewController::URLEncodeString(""), "");
}

}  // namespace
