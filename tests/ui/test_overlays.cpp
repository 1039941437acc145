/*
 * Tests the overlays that show above a screen: alerts and their queue, action sheets, the picker,
 * the progress HUD, toasts, popovers and the alert overlay window, plus keyboard focus and
 * keyboard notifications. The Shown fixture sets a ViewController as the root of a Window and
 * makes the window key and visible. Recorder structs implement the delegate interfaces and collect
 * calls as strings or lists for comparison. Touches go through Fingertip, keys go through the
 * window's handle, and timed behaviour runs on a virtual clock that each test advances by hand.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "a_LifeCycleRecorder.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "support/TestSupport.h"
#include "ui/ActionSheet.h"
#include "ui/AlertOverlayWindow.h"
#include "ui/AlertView.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/PickerView.h"
#include "ui/Popover.h"
#include "ui/ProgressHUD.h"
#include "ui/Toast.h"

namespace {

struct Shown : testing::Test {
    Window window;
    // The screen is created with new and handed to the window as its root; the test never deletes
    // it.
    ViewController *screen = new ViewController;
    void SetUp() override {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
};

struct AlertRecorder : QObject, AlertViewDelegate {
    QStringList calls;
    // Records the index together with the alert's tag, which proves the delegate was given the
    // right alert.
    void alertViewClickedButtonAtIndex(AlertView *a, int i) override { calls << QString("clicked %1 tag %2").arg(i).arg(a->tag()); }
    void alertViewWillDismissWithButtonIndex(AlertView *, int i) override { calls << QString("will %1").arg(i); }
    void alertViewDidDismissWithButtonIndex(AlertView *, int i) override { calls << QString("did %1").arg(i); }
};

TEST_F(Shown, AlertIsAnsweredByIndexWithoutBlocking) {
    struct Case {
        QString cancel;
        QStringList others;
        int press;
        QString pressedTitle;
    };
    // When there is a cancel button it has index 0 and the other buttons follow. With an empty
    // cancel title the first other button is 0, and in the last case index 2 is the second of the
    // other buttons.
    for (const Case &c : {Case{"取消", {"确定"}, 1, "确定"}, Case{"取消", {"确定"}, 0, "取消"},
                          Case{"", {"确定"}, 0, "确定"}, Case{"以后再说", {"立即升级", "详情"}, 2, "详情"}}) {
        AlertRecorder delegate;
        auto *alert = new AlertView("小琪提示", "您尚未选择种类！", &delegate, c.cancel, c.others);
        alert->setTag(506);
        alert->show();
        ASSERT_EQ(AlertView::visibleAlerts(), QList<AlertView *>({alert}));
        EXPECT_EQ(alert->parentWidget(), &window);
        // An empty cancel title gives a cancel index of -1.
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancel.isEmpty() ? -1 : 0);
        EXPECT_EQ(alert->buttonTitleAtIndex(c.press), c.pressedTitle);
        // A finger on the button.
        Fingertip::tap(alert->buttonAtIndex(c.press));
        // A finger press reports clicked, then will-dismiss, then did-dismiss, all with the
        // pressed index.
        EXPECT_EQ(delegate.calls, QStringList({QString("clicked %1 tag 506").arg(c.press),
                                               QString("will %1").arg(c.press), QString("did %1").arg(c.press)}));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        // Events run so that the closed alert is gone before the next case.
        TestSupport::processEvents();
    }
}

TEST_F(Shown, AlertDismissedInCodeSkipsTheClickAndAGoneDelegateIsNotCalled) {
    auto delegate = std::make_unique<AlertRecorder>();
    auto *alert = new AlertView("", "网络不给力", delegate.get(), "确定");
    alert->show();
    // A dismissal in code gives only will and did; no click is reported.
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(delegate->calls, QStringList({"will 0", "did 0"}));

    auto *second = new AlertView("t", "m", delegate.get(), "确定");
    second->show();
    // The recorder is destroyed while the second alert still names it as delegate. The press must
    // still close that alert.
    delegate.reset();
    AlertView::topAlert()->pressButton(0);  // must not reach the dead delegate
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(Shown, AlertsShownTogetherComeOneAfterTheOtherUnderOneDimLayer) {
    AlertRecorder delegate;
    auto *first = new AlertView("", "网络不给力", &delegate, "确定");
    auto *second = new AlertView("", "服务器开小差了", &delegate, "确定");
    auto *third = new AlertView("", "请稍后再试", &delegate, "确定");
    first->show();
    second->show();
    third->show();
    // Only the first alert shows; the other two wait in the order they were shown.
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView *>({first}));
    EXPECT_EQ(AlertView::waitingAlerts(), QList<AlertView *>({second, third}));
    EXPECT_FALSE(second->isVisible() || third->isVisible());

    Fingertip::tap(first->buttonAtIndex(0));
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView *>({second}));
    EXPECT_TRUE(second->isVisible());
    // One given up while it waits never comes.
    third->dismissWithClickedButtonIndex(0, false);
    Fingertip::tap(second->buttonAtIndex(0));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(AlertView::waitingAlerts().isEmpty());
    TestSupport::processEvents();
}

// An alert the delegate shows as the previous one goes still waits behind those in line.
TEST_F(Shown, AnAlertShownOnDismissalQueuesBehindTheWaitingOnes) {
    struct Chain : AlertViewDelegate {
        AlertView *late = nullptr;
        void alertViewDidDismissWithButtonIndex(AlertView *, int) override {
            // The guard keeps it to one late alert, even if this delegate were called again.
            if (late) return;
            late = new AlertView("", "late", nullptr, "确定");
            late->show();
        }
    } chain;
    auto *first = new AlertView("", "first", &chain, "确定");
    auto *second = new AlertView("", "second", nullptr, "确定");
    first->show();
    second->show();
    first->pressButton(0);
    // The late alert, shown during first's dismissal, waits behind second, which was already in
    // line.
    EXPECT_EQ(AlertView::topAlert(), second);
    EXPECT_EQ(AlertView::waitingAlerts(), QList<AlertView *>({chain.late}));
    second->pressButton(0);
    EXPECT_EQ(AlertView::topAlert(), chain.late);
    chain.late->pressButton(0);
    TestSupport::processEvents();
}

struct SheetRecorder : ActionSheetDelegate {
    QList<int> clicked;
    void actionSheetClickedButtonAtIndex(ActionSheet *, int i) override { clicked << i; }
};

TEST_F(Shown, ActionSheetPutsCancelLast) {
    SheetRecorder delegate;
    auto *sheet = new ActionSheet("", &delegate, "取消", "", {"微信", "新浪微博", "腾讯微博", "短信", "邮件"});
    sheet->showInView(screen);
    ASSERT_EQ(ActionSheet::topSheet(), sheet);
    // With five other titles placed first, the cancel button comes last, at index 5.
    EXPECT_EQ(sheet->cancelButtonIndex(), 5);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "微信");
    Fingertip::tap(sheet->buttonAtIndex(3));
    EXPECT_EQ(delegate.clicked, QList<int>({3}));
    EXPECT_TRUE(ActionSheet::visibleSheets().isEmpty());
}

struct Sizes : PickerViewDataSource, PickerViewDelegate {
    QStringList rows{"S", "M", "L", "XL"};
    QList<QPair<int, int>> chosen;
    // Two columns: sizes from rows, and counts 1 to 3.
    int numberOfComponentsInPickerView(PickerView *) override { return 2; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int component) override {
        return component == 0 ? int(rows.size()) : 3;
    }
    QString pickerViewTitleForRow(PickerView *, int row, int component) override {
        return component == 0 ? rows[row] : QString::number(row + 1);
    }
    QWidget *pickerViewViewForRow(PickerView *, int row, int component, QWidget *) override {
        // Column 0 gets nullptr here; only column 1 has custom row views.
        if (component != 1)
            return nullptr;
        auto *label = new QLabel(QString("%1 件").arg(row + 1));
        label->resize(100, 44);
        return label;
    }
    void pickerViewDidSelectRow(PickerView *, int row, int component) override { chosen << qMakePair(row, component); }
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }
};

TEST_F(Shown, PickerTurnsByFingerAndKeepsItsRowAcrossReloads) {
    Sizes sizes;
    auto *picker = new PickerView(screen);
    picker->setGeometry(0, 300, 320, 216);
    picker->setDataSource(&sizes);
    picker->setDelegate(&sizes);
    picker->reloadAllComponents();
    picker->show();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Row 2 of column 1 shows row + 1, that is "3 件".
    EXPECT_EQ(qobject_cast<QLabel *>(picker->viewForRow(2, 1))->text(), "3 件");  // custom row view

    picker->selectRow(2, 0, false);  // in code: the delegate is not told
    EXPECT_TRUE(sizes.chosen.isEmpty());
    // A tap one row below the band turns column 0 to the next row.
    const QRect column = picker->componentRect(0);
    // The selection band is at y = 108 with 44-point rows, so a tap at 108 + 44 lands one row
    // below and turns the column from row 2 to row 3.
    Fingertip::tap(picker, QPoint(column.center().x(), 108 + 44));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    // A drag of two rows downwards turns it back two rows.
    Fingertip::drag(picker, QPoint(column.center().x(), 60), QPoint(column.center().x(), 60 + 88));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    // Only the two finger moves reached the delegate, each as a (row, component) pair.
    EXPECT_EQ(sizes.chosen, (QList<QPair<int, int>>{{3, 0}, {1, 0}}));

    picker->selectRow(3, 0);
    sizes.rows = {"均码", "大码"};
    // With two rows left, the selected row 3 becomes 1, the last row.
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);  // back in range
    sizes.rows.clear();
    picker->reloadComponent(0);
    // An empty column reports -1, and so does component 7, which does not exist.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
}

// A thousand regions: the rows' views are counted as the picker asks for them.
struct ManyRegions : PickerViewDataSource, PickerViewDelegate {
    int made = 0;
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override { return 1000; }
    QWidget *pickerViewViewForRow(PickerView *, int row, int, QWidget *) override {
        ++made;
        return new QLabel(QString("区%1").arg(row));
    }
};

TEST_F(Shown, PickerMakesOnlyTheRowsThatComeIntoView) {
    ManyRegions regions;
    auto *picker = new PickerView(screen);
    picker->setGeometry(0, 300, 320, 216);
    picker->setDataSource(&regions);
    picker->setDelegate(&regions);
    picker->reloadAllComponents();
    picker->show();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 1000);
    // Row 0 sits in the band at 108: rows 0 to 3 reach into the 216 points.
    EXPECT_EQ(regions.made, 4);
    const auto shownRows = [picker] {
        QStringList shown;
        for (auto *label : picker->findChildren<QLabel *>())
            if (label->isVisible() && label->geometry().intersects(picker->rect()))
                shown << label->text();
        shown.sort();
        return shown;
    };
    EXPECT_EQ(shownRows(), QStringList({"区0", "区1", "区2", "区3"}));

    // A drag of five rows upwards turns the wheel to row 5: rows 2 to 8 are in view, each made once.
    const int x = picker->componentRect(0).center().x();
    // The drag runs 200 points up, from y = 200 to y = 0.
    Fingertip::drag(picker, QPoint(x, 200), QPoint(x, 0));
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    EXPECT_EQ(shownRows(), QStringList({"区2", "区3", "区4", "区5", "区6", "区7", "区8"}));
    // Rows 0 to 3 were made before. Rows 4 to 8 are made as they come into view, 4 + 5 = 9, and
    // rows 0 and 1, now out of view, are not made again.
    EXPECT_EQ(regions.made, 9);
    // Asking for row 5, which is already made, returns that view without making another.
    EXPECT_EQ(qobject_cast<QLabel *>(picker->viewForRow(5, 0))->text(), "区5");
    EXPECT_EQ(regions.made, 9);

    // A row far out of view is made when asked for, and stays out of sight.
    QWidget *far = picker->viewForRow(900, 0);
    ASSERT_TRUE(far);
    EXPECT_EQ(qobject_cast<QLabel *>(far)->text(), "区900");
    EXPECT_FALSE(far->isVisible());
    // Row 900 is made only on request, so the count goes to 10.
    EXPECT_EQ(regions.made, 10);
    // Row 1000 is past the last row, 999, so the answer is nullptr.
    EXPECT_EQ(picker->viewForRow(1000, 0), nullptr);

    // A reload drops the made rows; the column's new rows are made as they show again.
    picker->reloadAllComponents();
    // The reload makes the seven rows in view, 2 to 8, again: 10 + 7 = 17.
    EXPECT_EQ(regions.made, 17);
    EXPECT_EQ(shownRows(), QStringList({"区2", "区3", "区4", "区5", "区6", "区7", "区8"}));
}

TEST_F(Shown, CountedHudBlocksTouchesUntilTheLastStop) {
    int taps = 0;
    auto *button = new QPushButton("buy", screen);
    button->setGeometry(100, 100, 100, 40);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });

    // Each start returns how many starts are open on that screen. Two starts share a single HUD.
    EXPECT_EQ(ProgressHUD::startLoading(screen, "加载中..."), 1);
    EXPECT_EQ(ProgressHUD::startLoading(screen, "加载中..."), 2);
    ASSERT_EQ(ProgressHUD::allHUDsForView(screen).size(), 1);
    EXPECT_EQ(ProgressHUD::HUDForView(screen)->labelText(), "加载中...");
    // While the HUD is up, the tap never reaches the button.
    Fingertip::tap(button);
    EXPECT_EQ(taps, 0);

    // Each stop returns how many starts are still open. At 1 the HUD stays; at 0 it is removed.
    EXPECT_EQ(ProgressHUD::stopLoading(screen), 1);
    EXPECT_NE(ProgressHUD::HUDForView(screen), nullptr);
    EXPECT_EQ(ProgressHUD::stopLoading(screen), 0);
    EXPECT_EQ(ProgressHUD::stopLoading(screen), 0);  // extra stops are harmless
    EXPECT_EQ(ProgressHUD::HUDForView(screen), nullptr);
    Fingertip::tap(button);
    EXPECT_EQ(taps, 1);
}

// The loading box reads the same over any screen: nothing of the rows under it shows through.
TEST_F(Shown, TheLoadingBoxHidesWhatIsUnderIt) {
    ProgressHUD::startLoading(screen, "加载中...");
    ProgressHUD *hud = ProgressHUD::HUDForView(screen);
    ASSERT_TRUE(hud);
    const QRect box = hud->boxRect();
    // Inside the rounded box, clear of its spinner and its text.
    const QList<QPoint> spots{box.topLeft() + QPoint(12, box.height() / 2), box.bottomRight() - QPoint(12, 14),
                              QPoint(box.center().x(), box.bottom() - 6)};
    QList<QList<QRgb>> seen;
    // The screen is grabbed on a white, a pink and a black window colour. Equal pixels at the
    // spots in all three grabs mean that the box alone decides those pixels.
    for (const QColor ground : {QColor(Qt::white), QColor(0xe4, 0x38, 0x7d), QColor(Qt::black)}) {
        QPalette palette = screen->palette();
        palette.setColor(QPalette::Window, ground);
        screen->setPalette(palette);
        screen->setAutoFillBackground(true);
        const QImage shot = screen->grab().toImage();
        QList<QRgb> colours;
        for (const QPoint &spot : spots) colours << shot.pixel(spot);
        seen << colours;
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], seen[2]);
}

TEST_F(Shown, TextHudHidesItselfAfterTheDelayOnTheClock) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    auto *hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->setMode(ProgressHUD::Text);
    hud->setLabelText("搜索内容不能为空");
    hud->setMargin(10);
    hud->setYOffset(150);
    // The hide is asked for 2.0 seconds later on the clock, which the test then advances by hand.
    hud->hide(true, 2.0);
    const QRect box = hud->boxRect();
    // The y offset moves the box centre 150 points below the middle of the screen.
    EXPECT_NEAR(box.center().y(), screen->height() / 2 + 150, 1);
    clock.advance(1.9);
    EXPECT_TRUE(hud->isShowing());
    // At 2.1 seconds the delay has passed: the HUD is no longer showing and has left the screen,
    // so hideHUDForView finds none and returns false.
    clock.advance(0.2);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(ProgressHUD::HUDForView(screen), nullptr);
    EXPECT_FALSE(ProgressHUD::hideHUDForView(screen, true));
}

TEST_F(Shown, ToastStaysItsDurationThenFadesAndGoes) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    auto *toast = Toast::makeText("已加入购物车");
    toast->setPosition(Toast::Bottom);
    toast->setDurationMs(4000);
    toast->show();
    ASSERT_EQ(Toast::visibleToasts().size(), 1);
    // The bottom position puts the toast in the lower half of the window.
    EXPECT_GT(toast->y(), window.height() / 2);
    clock.advance(2.9);
    EXPECT_FALSE(toast->isFading());
    clock.advance(0.2);  // 4000 ms: fades after 3 s
    EXPECT_TRUE(toast->isFading());
    // By 4.1 seconds the fade has ended and the toast is gone.
    clock.advance(1.0);
    EXPECT_TRUE(Toast::visibleToasts().isEmpty());
}

struct PopoverRecorder : PopoverDelegate {
    int dismissed = 0;
    void popoverViewDidDismiss(Popover *) override { ++dismissed; }
};

TEST_F(Shown, PopoverPointsAtItsPointAndATapOutsideDismissesIt) {
    PopoverRecorder delegate;
    auto *content = new QLabel("按价格");
    content->resize(120, 80);
    auto *popover = new Popover;
    popover->setDelegate(&delegate);
    popover->showAtPoint(QPoint(260, 10), screen, "排序", content);
    ASSERT_EQ(Popover::visiblePopovers().size(), 1);
    // The point is mapped into window coordinates, where the bubble is checked.
    const QPoint tip = screen->mapTo(&window, QPoint(260, 10));
    // The bubble opens below the point and ends at or before the window's right edge.
    EXPECT_GT(popover->bubbleRect().top(), tip.y());
    EXPECT_LE(popover->bubbleRect().right(), window.width());
    Fingertip::tap(content);  // inside: stays
    EXPECT_EQ(delegate.dismissed, 0);
    // A tap at (20, 500), outside the bubble, dismisses it and tells the delegate once.
    Fingertip::tap(&window, QPoint(20, 500));
    EXPECT_EQ(delegate.dismissed, 1);
    EXPECT_TRUE(Popover::visiblePopovers().isEmpty());
}

// The sort choosers point at the screen's right edge and mark rows with a near-black bar and
// white names: the bubble stays clear of the edge and its ground is dark enough for that marking.
TEST_F(Shown, PopoverAtTheEdgeStaysInsideOnADarkGround) {
    auto *content = new QWidget;
    content->resize(150, 200);
    auto *popover = new Popover;
    // The point is at the screen's right edge and 10 points above its top.
    popover->showAtPoint(QPoint(screen->width(), -10), screen, QString(), content);
    const QRect bubble = popover->bubbleRect();
    // The bubble keeps at least 8 points from each side of the window.
    EXPECT_GE(bubble.left(), 8);
    EXPECT_LE(bubble.right(), window.width() - 8);
    const QImage shot = popover->grab().toImage();
    // The ground is sampled 3 points in from the bubble's left edge, halfway down.
    const QColor ground = shot.pixelColor(bubble.x() + 3, bubble.center().y());
    EXPECT_LT(qGray(ground.rgb()), 100);
    // The ground's gray value must be below 100 and more than 20 above the gray of the near-black
    // marking colour, so that the bar can still be seen on it.
    EXPECT_GT(qGray(ground.rgb()), qGray(QColor(24, 26, 30).rgb()) + 20);
    popover->dismiss(false);
}

TEST_F(Shown, AlertOverlayShowsWhileItHoldsViews) {
    AlertOverlayWindow *overlay = AlertOverlayWindow::sharedInstance();
    auto *prompt = new QLabel("rate us");
    // Adding a view shows the overlay over the whole window, starting fully transparent.
    overlay->addView(prompt);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(overlay->alpha(), 0.0);
    overlay->setAlpha(1);
    // With prompt as its only view, the overlay fades back to alpha 0.
    overlay->fadeOutIfOnlyView(prompt);
    EXPECT_EQ(overlay->alpha(), 0.0);
    // Removing the last view hides the overlay.
    overlay->removeView(prompt);
    EXPECT_FALSE(overlay->isVisible());
}

// Keys as the desktop keyboard sends them: to the window, which hands them to its focus.
void typeOnKeyboard(QWidget *window, const QString &text) {
    for (const QChar c : text) {
        // Return is sent for '\r' with empty text. Other characters use their uppercase code
        // point, which for digits and Latin letters is the Qt key code, as with 'x' and Qt::Key_X.
        const int key = c == '\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        const QString typed = c == '\r' ? QString() : QString(c);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, typed);
        // Sending to the window's QWindow handle lets Qt deliver the key to the focus widget, as a
        // real keyboard does, and not straight to the field.
        QCoreApplication::sendEvent(window->windowHandle(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(window->windowHandle(), &up);
    }
}

struct ReturnCounter : TextFieldDelegate {
    int returns = 0;
    bool textFieldShouldReturn(TextField *) override {
        ++returns;
        // Returning true accepts the Return; the count shows whether a Return reached the field.
        return true;
    }
};

// A prompt over a screen takes the keyboard with it: what is typed while it shows reaches
// nothing under it, and the field typed into before has its keys back once it goes.
TEST_F(Shown, KeysTypedWhileAPromptShowsDoNotReachTheFieldUnderIt) {
    struct Case {
        const char *name;
        std::function<void()> show;
        std::function<void()> dismiss;
    };
    const QList<Case> cases = {
        {"alert",
         [] { (new AlertView("小琪提示", "确定要退出登录吗？", nullptr, "取消", {"确定"}))->show(); },
         [] { Fingertip::tap(AlertView::topAlert()->buttonAtIndex(0)); }},
        {"action sheet",
         [this] { (new ActionSheet("", nullptr, "取消", "", {"微信", "短信"}))->showInView(screen); },
         [] {
             ActionSheet *sheet = ActionSheet::topSheet();
             // The sheet is closed through its cancel button.
             Fingertip::tap(sheet->buttonAtIndex(sheet->cancelButtonIndex()));
         }},
        {"overlay prompt",
         [] { AlertOverlayWindow::sharedInstance()->addView(new QLabel("rate us")); },
         [] {
             AlertOverlayWindow *overlay = AlertOverlayWindow::sharedInstance();
             // value(0) gives null if the overlay holds no view; otherwise the first view is
             // removed.
             overlay->removeView(overlay->views().value(0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReturnCounter counter;
        auto *field = new TextField(screen);
        field->setGeometry(20, 100, 280, 31);
        field->setDelegate(&counter);
        field->show();
        // A tap gives the field the focus, and "13" typed next reaches it.
        Fingertip::tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        typeOnKeyboard(&window, "13");
        ASSERT_EQ(field->text(), "13");

        c.show();
        // While the prompt shows, neither the digits, the letter nor the Return reach the field,
        // yet it stays first responder.
        typeOnKeyboard(&window, "99x\r");
        EXPECT_EQ(field->text(), "13");
        EXPECT_EQ(counter.returns, 0);
        EXPECT_TRUE(field->isFirstResponder());

        c.dismiss();
        // Once the prompt is gone, "5" and Return reach the field: the text becomes "135" and one
        // Return is counted.
        typeOnKeyboard(&window, "5\r");
        EXPECT_EQ(field->text(), "135");
        EXPECT_EQ(counter.returns, 1);
        EXPECT_TRUE(field->isFirstResponder());
        // The field gives up focus and is deleted, and events run so the next case starts with a
        // fresh field.
        field->resignFirstResponder();
        delete field;
        TestSupport::processEvents();
    }
}

TEST(Keyboard, NotificationsCarryTheFrame) {
    QObject observer;
    QStringList seen;
    QRect end;
    for (const QString &name : {Keyboard::WillShowNotification, Keyboard::DidHideNotification})
        NotificationCenter::defaultCenter().addObserver(&observer, name, [&](const Notification &n) {
            seen << n.name;
            end = n.userInfo.value(Keyboard::FrameEndUserInfoKey).toRect();
        });
    Keyboard::postShow(216);
    // A 216-point keyboard ends at the bottom of the 568-point screen: y = 568 - 216 = 352, full
    // width.
    EXPECT_EQ(end, QRect(0, 568 - 216, 320, 216));
    Keyboard::postHide(216);
    // Both notifications arrive, show before hide, in the order they were posted.
    EXPECT_EQ(seen, QStringList({Keyboard::WillShowNotification, Keyboard::DidHideNotification}));
}

}  // namespace
