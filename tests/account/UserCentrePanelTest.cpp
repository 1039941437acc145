/*
 * Tests the login web panel: which addresses it reports to its delegate and refuses to load, how
 * the back button reaches the delegate, and that its page fills the screen under the title bar on
 * both screen heights. It also covers the fade-out on hide and the relayout done once per
 * orientation notice. Each test gets a fresh panel from showPanel, wired to m_listener. TearDown
 * hides every shown panel and restores orientation 1 and disabled animations, so a test that
 * changes them does not leak into the next.
 */
#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"
#include "account/LQLoginWebViewController.h"
#include "platform/Animations.h"
#include "platform/DeviceInfo.h"
#include "ui/ViewExtensions.h"

namespace {

// Takes what the panel reports.
class PanelListener : public QObject, public LQLoginWebViewControllerDelegate {
public:
    // Statuses keeps each reported status string in order; hides counts hideWebView calls.
    QStringList statuses;
    int hides = 0;
    void onSinaBindActionSuccessWithString(const QString &status) override { statuses << status; }
    void hideWebView() override { ++hides; }
};

class UserCentrePanelTest : public AccountTest {
protected:
    void TearDown() override {
        for (LQLoginWebViewController *shown : LQLoginWebViewController::shownPanels()) shown->hide(false);
        TestSupport::processEvents();
        DeviceOrientation::setCurrent(1);
        Animations::setEnabled(false);
        AccountTest::TearDown();
    }
    QPointer<LQLoginWebViewController> showPanel() {
        // The panel is made without a parent and shown animated; the returned QPointer lets tests
        // notice when hiding deletes it.
        auto *panel = new LQLoginWebViewController;
        panel->setDelegate(&m_listener);
        panel->show(true);
        TestSupport::processEvents();
        return panel;
    }
    static bool starts(LQLoginWebViewController *panel, const QString &url) {
        // Calls the panel's load hook directly with navigation type 0; true means the page may
        // load.
        return panel->webViewShouldStartLoadWithRequest(panel->webView(), WebRequest(QUrl(url)), 0);
    }
    PanelListener m_listener;
};

TEST_F(UserCentrePanelTest, OnlyTheWebHostsStatusAddressIsReportedAndItsPageNeverLoads) {
    QPointer<LQLoginWebViewController> panel = showPanel();
    const QString status = m_server.origin() + "/i/MobileWap/ext_connect_status/?";
    struct Case {
        QString url;
        bool reported;
        QString text;
    };
    // Only the server's own origin with exactly the ext_connect_status path is reported, with its
    // query, or an empty string, as the status. Another path, another host, localhost on the same
    // port, or an extra path segment all load unreported.
    const Case cases[] = {
        {status + "status=success&account=a&tk=t", true, "status=success&account=a&tk=t"},
        {status, true, ""},
        {m_server.origin() + "/i/MobileWap/ext_connect?platform=phone&site_name=qq", false, {}},
        {"http://elsewhere.example/i/MobileWap/ext_connect_status/?status=success", false, {}},
        {QString("http://localhost:%1/i/MobileWap/ext_connect_status/?status=success").arg(m_server.port()), false, {}},
        {m_server.origin() + "/i/MobileWap/ext_connect_status/x?status=success", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        m_listener.statuses.clear();
        // A reported address is refused as a load, so the return value is the inverse of reported.
        EXPECT_EQ(starts(panel, c.url), !c.reported);
        EXPECT_EQ(m_listener.statuses, c.reported ? QStringList{c.text} : QStringList{});
    }
}

TEST_F(UserCentrePanelTest, TheBackButtonAsksTheDelegateOnlyWhenThereIsOne) {
    QPointer<LQLoginWebViewController> panel = showPanel();
    EXPECT_EQ(View::frame(panel), QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight()));
    UserDefaults::standard().setValue("sinaBind_log", true);
    // Without a delegate, the back button leaves the stored flag at true.
    panel->setDelegate(nullptr);
    LoginDriver::tap(panel->backButton());
    EXPECT_TRUE(UserDefaults::standard().boolean("sinaBind_log"));
    panel->setDelegate(&m_listener);
    // With a delegate, the tap calls hideWebView once and clears the flag.
    LoginDriver::tap(panel->backButton());
    EXPECT_EQ(m_listener.hides, 1);
    EXPECT_FALSE(UserDefaults::standard().boolean("sinaBind_log"));
    // The panel stays until its delegate hides it.
    EXPECT_TRUE(panel && panel->isVisible());
}

// What of a widget its ancestors leave uncut, in the window's coordinates.
QRect uncutInWindow(QWidget *widget) {
    // Starts from the widget's own rectangle and intersects it with each ancestor's, all mapped
    // into window coordinates, so a widget clipped by a smaller parent yields only its visible
    // part.
    QRect seen(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
        seen &= QRect(above->mapTo(above->window(), QPoint(0, 0)), above->size());
    return seen;
}

// On either screen the partner's page is seen from under the title bar to the screen's foot,
// and nothing of the login screen beneath shows below it.
TEST_F(UserCentrePanelTest, ThePageReachesTheFootOfEitherScreen) {
    // Runs once per screen height, resizing both the device's screen size and the window before a
    // fresh panel is shown.
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        DeviceInfo::current().screenSize = QSize(320, height);
        m_window->setFixedSize(320, height);
        QPointer<LQLoginWebViewController> panel = showPanel();
        ASSERT_TRUE(panel && panel->window() == m_window.get());
        const QRect page = uncutInWindow(panel->webView());
        // The top must sit at 20 + 44; bottom() + 1 is QRect's exclusive bottom edge, so it must
        // equal the screen height.
        EXPECT_EQ(page.top(), 20 + 44);
        EXPECT_EQ(page.bottom() + 1, height);
        EXPECT_EQ(page.width(), 320);
        // Samples three points two pixels above the foot; each must hit the panel or one of its
        // descendants rather than the login screen beneath.
        for (const QPoint foot : {QPoint(5, height - 2), QPoint(160, height - 2), QPoint(315, height - 2)}) {
            QWidget *shown = m_window->childAt(foot);
            EXPECT_TRUE(shown && (shown == panel || panel->isAncestorOf(shown))) << foot.x();
        }
        panel->hide(false);
        TestSupport::processEvents();
    }
}

TEST_F(UserCentrePanelTest, HidingFadesForAThirdOfASecondThenRemovesThePanel) {
    QPointer<LQLoginWebViewController> panel = showPanel();
    // Animations are on only for this hide. At 0.29 seconds the panel still exists and is visible
    // with alpha under 0.2; by 0.34 seconds, past a third of a second, it is deleted or detached.
    Animations::setEnabled(true);
    panel->hide(true);
    m_clock->advance(0.29);
    TestSupport::processEvents();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LT(View::alpha(panel), 0.2);
    m_clock->advance(0.05);
    TestSupport::processEvents();
    Animations::setEnabled(false);
    EXPECT_TRUE(panel.isNull() || !panel->parentWidget());

    // An unanimated hide removes the panel at once, and shownPanels ends empty.
    QPointer<LQLoginWebViewController> second = showPanel();
    second->hide(false);
    TestSupport::processEvents();
    EXPECT_TRUE(second.isNull() || !second->parentWidget());
    EXPECT_TRUE(LQLoginWebViewController::shownPanels().isEmpty());
}

TEST_F(UserCentrePanelTest, TheOrientationNoticeLaysThePanelOutOncePerOrientation) {
    QPointer<LQLoginWebViewController> panel = showPanel();
    // Orientation 1: the panel is 320 by 480, panelView starts at y 20, containerView starts 20
    // below that, the web view fills the container, and no transform is applied.
    DeviceOrientation::setCurrent(1);
    NotificationCenter::defaultCenter().post(LQLoginWebViewController::kOrientationNotification);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    EXPECT_EQ(panel->previousOrientation(), 1);
    EXPECT_EQ(View::frame(panel).size(), QSizeF(320, 480));
    EXPECT_EQ(View::frame(panel->panelView()), QRectF(0, 20, 320, 440));
    EXPECT_EQ(View::frame(panel->containerView()), QRectF(0, 40, 320, 420));
    EXPECT_EQ(View::frame(panel->webView()), QRectF(0, 0, 320, 420));
    EXPECT_TRUE(View::transform(panel).isIdentity());

    // The same orientation again changes nothing.
    View::setFrame(panel->panelView(), QRectF(0, 0, 10, 10));
    NotificationCenter::defaultCenter().post(LQLoginWebViewController::kOrientationNotification);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    EXPECT_EQ(View::frame(panel->panelView()), QRectF(0, 0, 10, 10));

    // Orientation 3 swaps the container to 420 by 320 and rotates the panel by 90 degrees;
    // orientation 5 is refused.
    DeviceOrientation::setCurrent(3);
    NotificationCenter::defaultCenter().post(LQLoginWebViewController::kOrientationNotification);
    m_clock->advance(0.5);
    TestSupport::processEvents();
    EXPECT_EQ(panel->previousOrientation(), 3);
    EXPECT_EQ(View::frame(panel->containerView()), QRectF(0, 0, 420, 320));
    EXPECT_EQ(View::frame(panel->webView()), QRectF(0, 0, 440, 260));
    QTransform quarter;
    quarter.rotate(90);
    EXPECT_EQ(View::transform(panel), quarter);
    EXPECT_FALSE(panel->shouldRotateToOrientation(5));
}

}  // namespace
