/*
 * Checks the shell's progress HUD and toast views inside a window that SetUp has shown and let
 * settle. The HUD tests use its static show, hide and lookup calls on one host widget. The toast
 * tests build a toast and set its position, duration and style. They then read the toast's ground
 * view for size, place and alpha, and move time forward with the virtual clock.
 */
#include "ShellTestSupport.h"
#include <QLabel>

#include "platform/Clock.h"
#include "shell/views/YKProgressHUD.h"
#include "shell/views/iToast.h"
#include "ui/ProgressHUD.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

class ViewsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_window = std::make_unique<Window>();
        m_window->show();
        TestSupport::processEvents();
    }
};

TEST_F(ViewsTest, AHostHoldsAtMostOneIndicator) {
    QWidget host(m_window->contentView());
    host.setGeometry(0, 0, 320, 400);
    // A null host yields no HUD, and hiding on a host that has none reports false.
    EXPECT_EQ(YKProgressHUD::showHUDAddedTo(nullptr, true, "加载中..."), nullptr);
    EXPECT_FALSE(YKProgressHUD::hideHUDForView(&host, true));

    YKProgressHUD *first = YKProgressHUD::showHUDAddedTo(&host, true, "加载中...");
    YKProgressHUD *second = YKProgressHUD::showHUDAddedTo(&host, true, "加载中...");
    ASSERT_NE(second, nullptr);
    TestSupport::processEvents();
    // Showing again on the same host leaves only the newest HUD, so the first is no longer among
    // the host's HUDs once events have run.
    EXPECT_EQ(YKProgressHUD::HUDsForView(&host), QList<YKProgressHUD *>({second}));
    Q_UNUSED(first);
    EXPECT_EQ(second->geometry(), host.rect());
    // A dark box at the host's centre with the text in it, so it reads over rows and pictures.
    ASSERT_TRUE(second->box()->isShowing());
    EXPECT_EQ(second->labelText(), QStringLiteral("加载中..."));
    const QRect box = second->box()->boxRect();
    EXPECT_EQ(box.center(), host.rect().center());
    const QImage shot = second->grab().toImage();
    // Six pixels inside the box's left edge must be dark, under 80 of 255 in gray. The corner at
    // 4,4, outside the box, must stay fully transparent.
    EXPECT_LT(qGray(shot.pixel(box.x() + 6, box.center().y())), 80);
    EXPECT_EQ(shot.pixelColor(4, 4).alpha(), 0);
    // By default the HUD takes the clicks meant for the host, and passing false as the fourth
    // argument lets them through.
    EXPECT_FALSE(second->testAttribute(Qt::WA_TransparentForMouseEvents));

    EXPECT_TRUE(YKProgressHUD::hideHUDForView(&host, true));
    EXPECT_TRUE(YKProgressHUD::HUDsForView(&host).isEmpty());

    YKProgressHUD *passing = YKProgressHUD::showHUDAddedTo(&host, true, {}, false);
    EXPECT_TRUE(passing->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ViewsTest, ToastTimesFollowTheDuration) {
    struct Case {
        int ms, seconds;
    };
    // Durations up to 2000 ms all give a one-second hide delay, 3500 ms gives 2 and 4000 ms gives
    // 3.
    for (const Case &c : {Case{500, 1}, Case{1000, 1}, Case{2000, 1}, Case{3500, 2}, Case{4000, 3}})
        EXPECT_EQ(iToast::hideDelaySeconds(c.ms), c.seconds) << c.ms;
}

TEST_F(ViewsTest, AToastStandsFadesAndGoes) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    iToast *toast = iToast::makeToast("已加入购物车");
    toast->setToastPosition(2);
    // By the table above, 4000 ms gives a three-second delay, so the ground is still opaque at 2.9
    // s and faded out at 3.1 s.
    toast->setToastDuration(4000);
    toast->showByStyle(1);
    QPointer<QWidget> ground = toast->view();
    ASSERT_FALSE(ground.isNull());
    EXPECT_EQ(ground->parentWidget(), m_window.get());
    const int b = ground->height();
    // Position 2 puts the ground's centre 35 plus its own height above the window's bottom. A
    // 40-high ground in a 600-high window is centred at y 525.
    EXPECT_EQ(QRectF(ground->geometry()).center().y(), m_window->height() - 35 - b);
    clock.advance(2.9);
    EXPECT_DOUBLE_EQ(View::alpha(ground), 1.0);
    clock.advance(0.2);
    EXPECT_DOUBLE_EQ(View::alpha(ground), 0.0);
    clock.advance(1.0);
    // Deferred deletes run only when posted events are processed, so without this call the
    // QPointer would still hold the ground.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ground.isNull());
}

// A toast never lies over an alert: it comes up once the shopper has answered the alert.
TEST_F(ViewsTest, AToastWaitsForTheAlertOnScreen) {
    auto *alert = new AlertView("小琪提示", "订单提交成功", nullptr, "确定");
    alert->show();
    ASSERT_EQ(AlertView::topAlert(), alert);
    QPointer<iToast> toast = iToast::makeToast("加载时间较长，请耐心等候...");
    toast->setToastDuration(2000);
    toast->showByStyle(1);
    TestSupport::processEvents();
    ASSERT_FALSE(toast.isNull());
    // While the alert is topmost, the toast stays alive but has built no ground yet.
    EXPECT_EQ(toast->view(), nullptr);

    alert->pressButton(0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toast && toast->view() && toast->view()->isVisible(); }));
    EXPECT_EQ(toast->view()->parentWidget(), m_window.get());
}

TEST_F(ViewsTest, ToastGroundsFollowTheirStyle) {
    // No text: a ground of twice the button padding.
    iToast *empty = iToast::makeToast({});
    empty->show();
    EXPECT_EQ(empty->view()->size(), QSize(80, 80));
    EXPECT_EQ(QRectF(empty->view()->geometry()).center(), QRectF(m_window->rect()).center());

    // A long text is cut to what fits: one line of 220 x 30 in style 1, 280 x 60 in style 0.
    const QString text = QString("今日团购限时抢购").repeated(6);
    iToast *narrow = iToast::makeToast(text);
    narrow->setToastPosition(5);
    narrow->showByStyle(1);
    // The bounds add the 80 of padding to style 1's 220 x 30 text area.
    EXPECT_LE(narrow->view()->width(), 220 + 80);
    EXPECT_LE(narrow->view()->height(), 30 + 80);
    EXPECT_EQ(QRectF(narrow->view()->geometry()).center(), QRectF(m_window->rect()).center());
    iToast *wide = iToast::makeToast(text);
    wide->show();
    EXPECT_GT(wide->view()->height(), narrow->view()->height());
    EXPECT_LE(wide->view()->height(), 60 + 80);
    TestSupport::saveScreenshot(m_window.get(), "shell_toasts");
}
