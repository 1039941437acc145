/*
 * Tests the login form's email drop-down, partner-account row and footer, each built as a child of
 * a shown 320x568 root so the root deletes it. Every test taps through Finger, then checks frames,
 * titles and which delegate or target callbacks fire. Recorder implements both delegate interfaces
 * and logs every call in order.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "account/LQAccountFormViews.h"
#include "shell/ShellTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

// Each callback appends one entry, so the test can compare both the calls made and their order.
class Recorder : public QObject, public LQArrangeViewDelegate, public LQLoginFootViewDelegate {
public:
    QStringList heard;
    void loginUseOtherAccountEvent(int index) override { heard << QStringLiteral("partner %1").arg(index); }
    void pushLoginButtonPage() override { heard << "login"; }
    void pushForgetPasswdPage() override { heard << "forget"; }
};

class AccountWidgetsTest : public testing::Test {
protected:
    void SetUp() override {
        m_root.resize(320, 568);
        m_root.show();
        // Events are processed after show so that children added later get real geometry before
        // they are tapped.
        TestSupport::processEvents();
    }
    static void tap(QWidget *widget) { Finger(widget).tap(widget->rect().center()); }
    QWidget m_root;
};

TEST_F(AccountWidgetsTest, TheDropDownReportsAChosenRowOnlyToALiveTarget) {
    auto *dropDown = new LQLoginEmailView(QRectF(10, 69, 300, 100), {"@qq.com", "@163.com"}, "mei", &m_root);
    dropDown->show();
    TestSupport::processEvents();
    TableView *table = dropDown->emailTablewView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    auto *row = qobject_cast<LQLoginEmailTableCell *>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->loginEmailLable()->text(), "mei@163.com");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 50);

    QStringList chosen;
    // With no target set, the tap must add nothing to chosen.
    tap(row);  // no target yet: nothing
    auto target = std::make_unique<QObject>();
    dropDown->setTargetAndAction(target.get(), [&chosen](const QString &text) { chosen << text; });
    tap(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(chosen, QStringList({"mei@qq.com"}));
    // Once the target is destroyed, later taps are not reported, so chosen keeps its single entry.
    target.reset();
    tap(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(chosen.size(), 1);

    // Resetting with an empty suffix list empties the table.
    dropDown->setEmailArray({}, "mei");
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

TEST_F(AccountWidgetsTest, ThePartnerRowLaysOutFourButtonsAndIgnoresTapsWithoutADelegate) {
    auto *row = new LQArrangeView(QRectF(0, 120, 320, 150), &m_root);
    row->show();
    TestSupport::processEvents();
    EXPECT_EQ(row->arraylength(), 4);
    EXPECT_EQ(row->row(), 2);
    EXPECT_EQ(row->headTitleLabel()->text(), "或使用合作账号登录");
    const QStringList titles = {"新浪微博账号", "QQ账号", "人人网账号", "支付宝账号"};
    for (int index = 0; index < 4; ++index) {
        Button *button = row->buttonAt(index);
        EXPECT_EQ(View::tag(button), index);
        EXPECT_EQ(button->title(), titles.at(index));
        // The buttons form two columns 160 apart and two rows 51 apart. For example, index 3 gives
        // x 1+160 = 161 and y 44+51 = 95, with a size of 158x50.
        EXPECT_EQ(View::frame(button), QRectF(1 + 160 * (index % 2), 44 + 51 * (index / 2), 158, 50));
        // Laid out from the left: the icon 15 in, every title at one x after it.
        EXPECT_EQ(button->imageRect().left(), 15);
        EXPECT_EQ(button->titleRect().left(), 55);
        EXPECT_LE(button->titleRect().right(), 158);
    }
    tap(row->buttonAt(1));  // no delegate: nothing happens

    Recorder recorder;
    row->setDelegate(&recorder);
    tap(row->buttonAt(3));
    tap(row->buttonAt(0));
    EXPECT_EQ(recorder.heard, QStringList({"partner 3", "partner 0"}));

    const QImage picture = row->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    // The middle line, anti-aliased over the pixel at x 160; the buttons' white beside it.
    EXPECT_LT(picture.pixelColor(QPoint(160, 93) * scale).red(), 250);
    EXPECT_EQ(picture.pixelColor(QPoint(100, 93) * scale).red(), 255);
}

TEST_F(AccountWidgetsTest, TheFooterTellsOnlyADelegateThatAnswers) {
    auto *footer = new LQLoginFootView(QRectF(0, 0, 320, 270), &m_root);
    footer->show();
    TestSupport::processEvents();
    EXPECT_EQ(View::frame(footer->loginButton()), QRectF(10, 35, 300, 44));
    EXPECT_EQ(footer->loginButton()->title(), "立即登录");
    EXPECT_EQ(View::frame(footer->arrangeView()), QRectF(0, 120, 320, 150));

    // A plain QObject implements neither delegate interface, so these taps must be ignored; the
    // later check would show any stray entry.
    QObject deaf;  // answers neither operation
    footer->setDelegate(&deaf);
    tap(footer->loginButton());
    tap(footer->forgetPasswdButton());

    Recorder recorder;
    footer->setDelegate(&recorder);
    tap(footer->forgetPasswdButton());
    tap(footer->loginButton());
    EXPECT_EQ(recorder.heard, QStringList({"forget", "login"}));
}

}  // namespace
