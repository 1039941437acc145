/*
 * Tests LQLoginInfoCell on its own, hosted in a bare window, in both of its layouts. Logged in, it
 * shows the account fields from kInfo and reports logout and the privilege hint. Logged out, it
 * reports register and login. CellListener records each delegate callback by name so the order of
 * taps can be compared, and a cleared delegate must swallow taps.
 */
#include <gtest/gtest.h>

#include "account/LQLoginInfoCell.h"
#include "shell/ShellTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

// Implements each delegate hook by appending its tag to reports, so a test reads the callbacks in
// the order they came.
class CellListener : public QObject, public LQLoginInfoCellDelegate {
public:
    QStringList reports;
    void registerButton(LQLoginInfoCell *) override { reports << "register"; }
    void loginButton(LQLoginInfoCell *) override { reports << "login"; }
    void logoutButton(LQLoginInfoCell *) override { reports << "logout"; }
    void privilegeDESCBtn(LQLoginInfoCell *) override { reports << "privilege"; }
};

// Shared account answer: result "1" and a data object whose fields the logged-in layout formats,
// for example balance "52.50" shown as 余额:52.50元 and uid "20001" as UID:20001.
const LQ_UserAccountInfoData kInfo(QJsonObject{
    {"result", "1"},
    {"data", QJsonObject{{"nickname", "蓝琪小美"},
                         {"balance", "52.50"},
                         {"uid", "20001"},
                         {"privilege_group_name", "黄金会员"},
                         {"upgrade_info", "再消费613.00元即可升级为钻石会员"}}}});

// The cell shown in a window of its own, tapped as a finger would.
struct HostedCell {
    // The cell is parented to window. The constructor sizes the window and the cell, attaches the
    // listener and shows the window, then processes events so geometry is final before tests read
    // frames.
    explicit HostedCell(bool login) : cell(new LQLoginInfoCell(TableViewCell::Style::Default, "info", login, kInfo, &window)) {
        window.resize(320, 100);
        cell->setGeometry(0, 0, 320, 90);
        cell->setDelegate(&listener);
        window.show();
        TestSupport::processEvents();
    }
    void tap(QWidget *widget) {
        // Taps the widget's centre, then flushes events so any delegate call has landed before
        // reports is read.
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    QWidget window;
    LQLoginInfoCell *cell;
    CellListener listener;
};

TEST(UserCentreLoginInfoCellTest, TheShoppersLayoutShowsTheAccountAndReportsLogoutAndTheHint) {
    HostedCell hosted(true);
    LQLoginInfoCell *cell = hosted.cell;
    EXPECT_TRUE(cell->islogin());
    EXPECT_EQ(cell->userNameLable()->text(), "蓝琪小美");
    EXPECT_EQ(cell->moneyLable()->text(), "余额:52.50元");
    EXPECT_EQ(cell->privilege()->text(), "黄金会员");
    EXPECT_EQ(cell->privilege()->textColor(), QColor("#ec145b"));
    EXPECT_EQ(cell->userUID()->text(), "UID:20001");
    // Fixed frames in the 320-wide cell; the UID label and the hint button sit in the lower part
    // of the 90-high row.
    EXPECT_EQ(View::frame(cell->userUID()), QRectF(178, 48, 200, 15));
    EXPECT_EQ(View::frame(cell->privilegeDESCBtn()), QRectF(78, 61, 242, 24));
    // The logged-in layout has no register button at all, and the guest layout likewise has no
    // logout button.
    EXPECT_EQ(cell->registerButton(), nullptr);
    hosted.tap(cell->logoutButton());
    hosted.tap(cell->privilegeDESCBtn());
    EXPECT_EQ(hosted.listener.reports, QStringList({"logout", "privilege"}));
    TestSupport::saveScreenshot(&hosted.window, "usercentre_logininfo_shopper");
}

TEST(UserCentreLoginInfoCellTest, TheGuestLayoutReportsRegisterAndLogin) {
    HostedCell hosted(false);
    LQLoginInfoCell *cell = hosted.cell;
    EXPECT_EQ(cell->userNameLable()->text(), "尚未登录");
    EXPECT_EQ(View::frame(cell->loginButton()), QRectF(190, 10, 45, 28));
    EXPECT_EQ(View::frame(cell->registerButton()), QRectF(245, 10, 45, 28));
    EXPECT_EQ(cell->logoutButton(), nullptr);
    hosted.tap(cell->registerButton());
    hosted.tap(cell->loginButton());
    EXPECT_EQ(hosted.listener.reports, QStringList({"register", "login"}));
    // With the delegate cleared, a tap reaches nobody and reports stays at its two entries.
    cell->setDelegate(nullptr);
    hosted.tap(cell->loginButton());
    EXPECT_EQ(hosted.listener.reports.size(), 2);
}

}  // namespace
