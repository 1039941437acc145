// The microblog login form: its two sections, driven through the window.
#include <gtest/gtest.h>

#include "ShareTestSupport.h"
#include "share/Microblogging.h"
#include "ui/TableViewCell.h"
#include "views/Controls.h"

namespace {

// Also removes the Microblogging screen registration after each test.
class LoginFormTest : public ShareTest {
protected:
    void TearDown() override {
        ScreenRegistry::unregisterScreen(QStringLiteral("Microblogging"));
        ShareTest::TearDown();
    }
};

TEST_F(LoginFormTest, TwoSectionsAMaskedPasswordAndASwitchThatIsOn) {
    // The title passed under mlableTitle becomes the navigation title.
    auto *form = pushCompose<Microblogging>("Microblogging", {{"mlableTitle", "新浪微博登录"}});
    ASSERT_TRUE(form);
    TableView *table = form->mtableMicroblogging();
    ASSERT_TRUE(table);
    EXPECT_EQ(form->navigationItem()->title(), "新浪微博登录");
    EXPECT_EQ(table->numberOfSections(), 2);
    // Section 0 has a header and two rows; section 1 has no header and one row.
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(form->titleForHeaderInSection(table, 0), "用户登录");
    EXPECT_EQ(form->titleForHeaderInSection(table, 1), QString());
    // Each of the three rows is 50 high, uses the reuse identifier Cell and shows no selection.
    for (const IndexPath &path : {IndexPath{0, 0}, IndexPath{0, 1}, IndexPath{1, 0}}) {
        EXPECT_EQ(table->rectForRowAtIndexPath(path).height(), 50);
        TableViewCell *cell = table->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::None);
    }

    auto *account = table->findChild<TextField *>("accountField");
    auto *password = table->findChild<TextField *>("passwordField");
    ASSERT_TRUE(account && password);
    EXPECT_EQ(account->placeholderText(), "请输入账号");
    EXPECT_EQ(password->placeholderText(), "请输入账号密码");
    EXPECT_FALSE(account->isSecureTextEntry());
    // Only the password field masks its text.
    EXPECT_TRUE(password->isSecureTextEntry());

    tap(password);
    password->insertText("secret");
    EXPECT_EQ(password->text(), "secret");
    // The typed text is kept as entered but displayed masked.
    EXPECT_NE(password->displayText(), "secret");

    auto *bind = table->findChild<LQCustomSwitch *>("bindSwitch");
    ASSERT_TRUE(bind);
    // The bind switch starts on and visible.
    EXPECT_TRUE(bind->isOn());
    EXPECT_TRUE(bind->isVisible());
    // The screenshot of the filled form is saved under share_microblogging.
    TestSupport::saveScreenshot(form, "share_microblogging");
}

}  // namespace
