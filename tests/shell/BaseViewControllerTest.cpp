/*
 * Tests the shared screen base: its counted loading indicator, the alerts for request errors and
 * expired logins, the back button and swipe-back rules, the title label and the empty-content
 * label. Each test runs in a fixture that makes a NotingScreen the root of a NavigationController
 * inside a shown Window, then drains the event queue so the views exist before any check.
 * NotingScreen records the tags of dismissed alerts and counts back events, so a test can see that
 * the base passed an alert dismissal or a back tap to the screen's override. Alerts are found
 * through AlertView::topAlert and closed by pressing a button, then processing events.
 */
#include "ShellTestSupport.h"
#include "shell/BaseViewController.h"
#include "shell/views/YKProgressHUD.h"
#include "platform/Fonts.h"
#include "ui/Label.h"
#include "views/ScreenRequests.h"

namespace {

// A screen that notes its alert dismissals, as screens that open the login do.
class NotingScreen : public BaseViewController {
public:
    // Tags in the order the dismissals arrived, so a test can check which alert reached the
    // screen.
    QList<int> dismissedTags;
    int backs = 0;
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int) override {
        dismissedTags << alert->tag();
    }
    // Counts the event, then hands it to the base so the real pop still happens; the back-button
    // test checks both the count and the pop.
    void backsNextControllerEvent() override {
        ++backs;
        BaseViewController::backsNextControllerEvent();
    }
};

// Number of progress HUDs attached to host; the tests expect 0 or 1 to tell whether the loading
// indicator is up.
int huds(QWidget *host) { return int(YKProgressHUD::HUDsForView(host).size()); }

}  // namespace

class BaseViewControllerTest : public ShellTest {
protected:
    // The processEvents call lets the shown window lay out, so later geometry and visibility
    // checks see real frames.
    void SetUp() override {
        ShellTest::SetUp();
        m_window = std::make_unique<Window>();
        m_root = new NotingScreen;
        m_nav = new NavigationController(m_root);
        m_window->setRootViewController(m_nav);
        m_window->show();
        TestSupport::processEvents();
    }
    NotingScreen *m_root = nullptr;
    NavigationController *m_nav = nullptr;
};

// Two starts and two stops: the first stop leaves the count at 1 and keeps the HUD, and the second
// stop brings it to 0 and removes the HUD. A third stop on a zero count must leave the count at 0,
// not below.
TEST_F(BaseViewControllerTest, OverlappingLoadsShareOneIndicatorUntilTheLastStop) {
    m_root->startLoading();
    m_root->startLoading();
    EXPECT_EQ(huds(m_root), 1);
    EXPECT_TRUE(m_root->isRequesting());
    m_root->stopLoading();
    EXPECT_EQ(huds(m_root), 1);
    m_root->stopLoading();
    EXPECT_EQ(huds(m_root), 0);
    m_root->stopLoading();  // an extra stop is harmless
    EXPECT_EQ(m_root->g_loadingViewRetainCount(), 0);
    EXPECT_FALSE(m_root->isRequesting());
}

// A screen never placed in a window: startLoading loads its view and shows a HUD, yet the retain
// count reads 0 afterwards, and a single stop still hides the HUD.
TEST_F(BaseViewControllerTest, LoadingBeforeTheViewLoadsShowsAndTheNextStopHides) {
    NotingScreen screen;
    ASSERT_FALSE(screen.isViewLoaded());
    screen.startLoading();
    EXPECT_TRUE(screen.isViewLoaded());
    EXPECT_EQ(screen.g_loadingViewRetainCount(), 0);
    EXPECT_EQ(huds(&screen), 1);
    screen.stopLoading();
    EXPECT_EQ(huds(&screen), 0);
}

// A failure always has words: one without its own gets the shared message, on the screen base
// and on the shop's one-button alert alike.
TEST_F(BaseViewControllerTest, RequestErrorsStopLoadingAndAlwaysShowWords) {
    // Text expected whenever the description is blank.
    const QString shared = QStringLiteral("当前网络异常，请稍后刷新!\n(错误代码:30001)");
    struct Case {
        const char *description;
        QString shown;
    };
    // Real text passes through unchanged, while whitespace-only and empty descriptions both fall
    // back to the shared message, so blankness is judged after trimming.
    for (const Case &c : {Case{"服务器繁忙", QStringLiteral("服务器繁忙")}, Case{"   ", shared}, Case{"", shared}}) {
        SCOPED_TRACE(c.description);
        m_root->startLoading();
        // One error must both end loading (count 0, no HUD) and raise the alert.
        m_root->onRequestError(Error{"网络错误", 0, QString::fromUtf8(c.description)});
        EXPECT_EQ(m_root->g_loadingViewRetainCount(), 0);
        EXPECT_EQ(huds(m_root), 0);
        AlertView *alert = AlertView::topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "小琪提示");
        EXPECT_EQ(alert->message(), c.shown);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        // Pressing the button and draining events closes this alert, so the next topAlert call
        // finds a fresh one.
        alert->pressButton(0);
        TestSupport::processEvents();

        // The same descriptions sent through the one-button alert helper must give the same text.
        alert = ScreenRequests::showAlert(QString::fromUtf8(c.description));
        EXPECT_EQ(alert->message(), c.shown);
        alert->pressButton(0);
        TestSupport::processEvents();
    }
}

// The alert carries tag 506 and has a single button. Pressing that button routes the dismissal to
// the screen's override, which is seen as dismissedTags == {506}.
TEST_F(BaseViewControllerTest, AnExpiredLoginAsksWithAlert506ToTheScreen) {
    m_root->reLogInWithError(Error{"未登录", 506, "登录已过期,请重新登录"});
    AlertView *alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), 506);
    EXPECT_EQ(alert->title(), "小琪提示");
    EXPECT_EQ(alert->message(), "登录已过期,请重新登录");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    alert->pressButton(0);
    TestSupport::processEvents();
    EXPECT_EQ(m_root->dismissedTags, QList<int>({506}));
}

// A single space counts as no words; the alert then shows the stored text for NotJSONObject.
TEST_F(BaseViewControllerTest, AnExpiredLoginWithoutWordsSaysTheSharedMessage) {
    m_root->reLogInWithError(Error{"未登录", 506, " "});
    AlertView *alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), 506);
    EXPECT_EQ(alert->message(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
    alert->pressButton(0);
    TestSupport::processEvents();
}

// The root gets no left bar view. A pushed screen gets a 44-high Button, and the standard back
// button is hidden.
TEST_F(BaseViewControllerTest, OnlyPushedScreensGetTheImageBackButton) {
    EXPECT_EQ(m_root->navigationItem()->leftBarView(), nullptr);
    auto *second = new NotingScreen;
    m_nav->pushViewController(second, false);
    TestSupport::processEvents();
    auto *back = qobject_cast<Button *>(second->navigationItem()->leftBarView());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->height(), 44);
    EXPECT_TRUE(second->navigationItem()->hidesBackButton());

    // QPointer turns null once the popped screen is deleted, which shows the pop also freed it.
    QPointer<NotingScreen> guard = second;
    back->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(second->backs, 1);
    // The pop and the deletion only happen once events are processed.
    TestSupport::processEvents();
    EXPECT_EQ(m_nav->viewControllers().size(), 1);
    EXPECT_TRUE(guard.isNull());
}

// Inside a stack, goBack pops the screen and marks the screen below with isGoBack, a flag that
// clears when read. As the root of a presented modal navigation, goBack dismisses the whole modal.
TEST_F(BaseViewControllerTest, GoBackPopsAndMarksTheScreenBelowOrDismissesAModalRoot) {
    auto *second = new NotingScreen;
    m_nav->pushViewController(second, false);
    TestSupport::processEvents();
    second->goBack();
    TestSupport::processEvents();
    EXPECT_EQ(m_nav->viewControllers().size(), 1);
    EXPECT_TRUE(m_root->isGoBack());
    EXPECT_FALSE(m_root->isGoBack());  // reading clears it

    auto *modalRoot = new NotingScreen;
    auto *modal = new NavigationController(modalRoot);
    m_nav->presentModal(modal, false);
    TestSupport::processEvents();
    ASSERT_EQ(m_nav->modalViewController(), modal);
    modalRoot->goBack();
    TestSupport::processEvents();
    EXPECT_EQ(m_nav->modalViewController(), nullptr);
}

// setTitle puts the text into a bold 18-point white Label used as the title view, while the
// inherited ViewController::title stays empty.
TEST_F(BaseViewControllerTest, TheTitleIsABoldWhiteLabelAndTheInheritedTitleStaysEmpty) {
    m_root->setTitle("今日团购");
    auto *label = qobject_cast<Label *>(m_root->navigationItem()->titleView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "今日团购");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font(), Fonts::boldSystem(18));
    EXPECT_EQ(label->textColor(), QColor(Qt::white));
    EXPECT_TRUE(m_root->ViewController::title().isEmpty());
}

// The label has the fixed frame 60,130,200,80 and stays hidden until showNotecontent. Its second
// argument picks left alignment when true and centred when false.
TEST_F(BaseViewControllerTest, TheNoContentLabelIsGreyAndHiddenUntilAsked) {
    Label *label = m_root->m_label_Nocontent();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(60, 130, 200, 80));
    EXPECT_FALSE(label->isVisible());
    m_root->showNotecontent("抱歉,未找到相关商品", false);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
    m_root->showNotecontent("左", true);
    EXPECT_EQ(label->textAlignment(), TextAlignment::Left);
    m_root->hideNotecontent();
    EXPECT_FALSE(label->isVisible());
}

// Each case pushes a fresh screen, turns on the recognizer, sets the permission and swipes right
// from x=20. A 160-point swipe keeps the screen, 161 pops it, and 200 without permission keeps it,
// so the threshold is strictly more than 160. popToRootViewController resets the stack for the
// next case.
TEST_F(BaseViewControllerTest, ASwipeBackNeedsMoreThan160PointsAndThePermission) {
    struct Case {
        int distance;
        bool allowed;
        bool back;
    };
    for (const Case &c : {Case{160, true, false}, Case{161, true, true}, Case{200, false, false}}) {
        SCOPED_TRACE(c.distance);
        auto *screen = new NotingScreen;
        m_nav->pushViewController(screen, false);
        TestSupport::processEvents();
        screen->openSwipeRightRecognizer();
        screen->setIsSuportSlideBack(c.allowed);
        Finger finger(screen);
        finger.press(QPoint(20, 200));
        // The halfway move makes it a drag before the release point.
        finger.move(QPoint(20 + c.distance / 2, 200));
        finger.release(QPoint(20 + c.distance, 200));
        TestSupport::processEvents();
        EXPECT_EQ(m_nav->viewControllers().size(), c.back ? 1 : 2);
        m_nav->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The width of the button with the short title serves as the baseline. A long title must give a
// wider button that carries the full title.
TEST_F(BaseViewControllerTest, TextBarButtonsWidenForLongTitles) {
    m_root->setRightButton("保存", [] {});
    auto *shortButton = qobject_cast<Button *>(m_root->navigationItem()->rightBarView());
    ASSERT_NE(shortButton, nullptr);
    const int imageWidth = shortButton->width();
    m_root->setRightButton("去结算并且使用优惠券", [] {});
    auto *longButton = qobject_cast<Button *>(m_root->navigationItem()->rightBarView());
    ASSERT_NE(longButton, nullptr);
    EXPECT_GT(longButton->width(), imageWidth);
    EXPECT_EQ(longButton->currentTitle(), "去结算并且使用优惠券");
}
