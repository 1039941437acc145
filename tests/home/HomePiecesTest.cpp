// The older rating view and the menu base, driven through a shown window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QWindow>

#include "home/HomeViews.h"
#include "home/LQAppEvaluateView.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

namespace {

// Delivers a press and then a release at the widget's centre, mapped into its top-level window,
// straight to that window's QWindow so the click goes through the same dispatch as a real one. The
// press reports the left button held and the release reports none. The widget must sit in a shown
// window, since windowHandle() has to exist.
void tap(QWidget *on) {
    QWidget *window = on->window();
    const QPointF at = on->mapTo(window, on->rect().center());
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
}

// Receives the review page the upper button opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL the handler was given, in the order it arrived.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

TEST(LQAppEvaluateView, UpperButtonOpensTheReviewPageLowerOneCallsTheBlock) {
    Settings::current().setOverride("legacyAppStoreID", "123456");
    Window window;
    auto *screen = new ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto *prompt = new LQAppEvaluateView(QRectF(0, 0, 320, 480), screen);
    prompt->show();
    EXPECT_EQ(prompt->bgImageView()->geometry(), QRect(12, 64, 295, 317));
    EXPECT_EQ(prompt->evaluateButton()->geometry(), QRect(72, 259, 172, 42));
    EXPECT_EQ(prompt->cancelEvaluateButton()->geometry(), QRect(72, 313, 172, 34));

    UrlCatcher catcher;
    // Routes itms-apps URLs to the catcher's open slot instead of the desktop. The handler is
    // unset right after the tap, so no later test reaches this catcher, which lives only as long
    // as this test.
    QDesktopServices::setUrlHandler("itms-apps", &catcher, "open");
    int removals = 0;
    prompt->setBlockButtonClickCallBack([&] { ++removals; });
    tap(prompt->evaluateButton());
    QDesktopServices::unsetUrlHandler("itms-apps");
    ASSERT_EQ(catcher.opened.size(), 1);
    // The store ID comes from the legacyAppStoreID override set at the start of the test.
    EXPECT_TRUE(catcher.opened.first().toString().endsWith("id=123456"));
    EXPECT_EQ(removals, 0);  // the upper button closes nothing
    tap(prompt->cancelEvaluateButton());
    EXPECT_EQ(removals, 1);
    TestSupport::saveScreenshot(&window, "home_app_evaluate_view");
}

struct MenuChoice : QObject, MenuItemSelectedViewDelegate {
    void menuItemBeSelected(int item) override { chosen << item; }
    QList<int> chosen;
};

TEST(MenuItemSelectedView, IsTheBaseOfTheMagicMenuAndHoldsItsDelegateWeakly) {
    MagicMenuItemSelectView menu(QRectF(0, 0, 120, 90), true);
    MenuItemSelectedView *base = &menu;
    EXPECT_TRUE(menu.isShowMagicBox());
    {
        MenuChoice choice;
        base->setDelegate(&choice);
        EXPECT_EQ(base->delegate(), &choice);
        menu.qrCodeTapped();
        menu.magicboxTapped();
        // The QR code entry reports 2 and the magic box entry 1, each in the order it was tapped.
        EXPECT_EQ(choice.chosen, QList<int>({2, 1}));
    }
    EXPECT_EQ(base->delegate(), nullptr);  // a gone delegate is never called
    // This tap runs with no delegate left and must simply do nothing.
    menu.qrCodeTapped();
}

}  // namespace

#include "HomePiecesTest.moc"
