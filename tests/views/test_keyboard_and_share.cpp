// The text field that hands its keyboard changes on, and the WeChat picture share.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/WeChat.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"
#include "ui/ViewController.h"
#include "views/KBCustomTextField.h"
#include "views/LQHelper.h"

namespace {

// Records every delegate callback as "show <name>" or "hide <name>" in one list. Both fields share
// a single log, so the test can check the exact order in which they hand the keyboard over.
struct KeyboardLog : QObject, KBCustomTextFieldDelegate {
    void keyboardShow(KBCustomTextField *field) override { calls << "show " + field->objectName(); }
    void keyboardHide(KBCustomTextField *field) override { calls << "hide " + field->objectName(); }
    QStringList calls;
};

// Clicks the centre of a widget the way a real click arrives. It sends a press and then a release
// to the top-level window's handle, using window-local and global coordinates. The event therefore
// passes through the window's own routing rather than going straight to the widget.
void tap(QWidget *on) {
    QWidget *window = on->window();
    const QPointF at = on->mapTo(window, on->rect().center());
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On the press, the held-buttons set is LeftButton. On the release it is NoButton, because
        // the button has just come up.
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
}

TEST(KBCustomTextField, HandsKeyboardChangesToItsDelegate) {
    Window window;
    auto *screen = new ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto *amount = new KBCustomTextField(screen);
    amount->setObjectName("amount");
    amount->setGeometry(20, 100, 200, 30);
    auto *other = new KBCustomTextField(screen);
    other->setObjectName("other");
    other->setGeometry(20, 150, 200, 30);
    amount->show();
    other->show();
    KeyboardLog log;
    amount->setKbDelegate(&log);
    other->setKbDelegate(&log);

    // Only this first call should produce "show amount". The repeated call on the next line must
    // leave the log unchanged.
    EXPECT_TRUE(amount->becomeFirstResponder());
    EXPECT_TRUE(amount->becomeFirstResponder());  // already has it: no second show
    tap(other);                                    // the keyboard moves on by a tap
    EXPECT_TRUE(other->resignFirstResponder());
    // The tap alone must first hide amount and then show other. Resigning adds the final "hide
    // other", giving exactly four entries in this order.
    EXPECT_EQ(log.calls, QStringList({"show amount", "hide amount", "show other", "hide other"}));

    // Without a delegate the number pad has no key view here: nothing happens, nothing breaks.
    amount->setKbDelegate(nullptr);
    EXPECT_TRUE(amount->becomeFirstResponder());
    EXPECT_EQ(amount->findKeyView("NumberPad-Empty"), nullptr);
    // The count stays at 4 because amount no longer has a delegate to call.
    EXPECT_EQ(log.calls.size(), 4);
}

// The installed flag is forced on through a settings override before the app is registered. Both a
// null pixmap and a 400x300 one must each open one request URL. That request is a picture message
// to the chat scene, with a 150x150 thumbnail and image data that decodes.
TEST(LQHelper, WeChatPictureShareGoesToAChatWithA150Thumbnail) {
    FakePartners partners;
    Settings::current().setOverride(PartnerKeys::WeChatInstalled, "1");
    ASSERT_TRUE(WeChatApi::registerApp("wx5b2e0c61d9a4f873"));
    for (const QPixmap &given : {QPixmap(), QPixmap(400, 300)}) {
        // Clearing the opener each round ensures the single URL counted belongs to this share
        // alone.
        partners.opener->opened.clear();
        ASSERT_TRUE(LQHelper::QQWeiXinShare(nullptr, given));
        ASSERT_EQ(partners.opener->opened.size(), 1);
        const auto request = WeChatApi::decodeRequestUrl(partners.opener->opened.first());
        ASSERT_TRUE(request);
        EXPECT_FALSE(request->bText);
        EXPECT_EQ(request->scene, int(WeChatSceneSession));
        EXPECT_EQ(QImage::fromData(request->message.thumbData).size(), QSize(150, 150));
        ASSERT_TRUE(std::holds_alternative<WeChatImageObject>(request->message.mediaObject));
        EXPECT_FALSE(QImage::fromData(std::get<WeChatImageObject>(request->message.mediaObject).imageData).isNull());
    }
}

}  // namespace
