/*
 * Exercises the user centre tab, tab 4 with MoreViewController, through the UserCentreTest
 * fixture. Its head switches between a 50-high guest strip and a 110-high shopper head. The tests
 * cover the section rows gated by login, the account info request and how bad or expired answers
 * leave the head and the stored record, the badge with its level request, and the telephone,
 * settings and magic box rows. Most tests call openUserTab, and logInFromHead when a shopper is
 * needed. Server answers are scripted on m_server before the tap that asks, and time moves only
 * through m_clock. UserCentreHeadViewTest at the end builds the head view alone.
 */
#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"

#include <QJsonDocument>
#include "ui/ImageView.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "partners/PartnerFakes.h"
#include "views/FormCells.h"
#include "orders/OrderScreens.h"
#include "support/BadAnswers.h"

namespace {


// The screen keeps one head instance, which logout and login switch in place rather than replace.
LQUserAccoutHeadView *headOf(MoreViewController *screen) { return screen->accoutHeadView(); }

// Before login the head is the 50-high guest strip set as the table header, with login and
// register visible, no price label, and no account request made.
TEST_F(UserCentreTest, TabFourIsTheUserCentreWithTheGuestHead) {
    openUserTab();
    MoreViewController *screen = more();
    ASSERT_TRUE(screen);
    EXPECT_EQ(classOf(screen), "MoreViewController");
    EXPECT_EQ(screen->contentTableView()->tableHeaderView(), headOf(screen));
    EXPECT_EQ(headOf(screen)->height(), 50);
    EXPECT_EQ(headOf(screen)->nameLabel()->text(), "尚未登录");
    EXPECT_TRUE(headOf(screen)->loginButton()->isVisible());
    EXPECT_TRUE(headOf(screen)->registerButton()->isVisible());
    // The guest's text stands on the buttons' centre line.
    EXPECT_EQ(headOf(screen)->nameLabel()->geometry().center().y(), headOf(screen)->loginButton()->geometry().center().y());
    EXPECT_EQ(headOf(screen)->priceAndUidLabel(), nullptr);
    EXPECT_TRUE(requestsTo("account/account_info.json").isEmpty());
    EXPECT_FALSE(VedUrEroVuzoziva::shared()->deckController()->isEnabled());
    TestSupport::saveScreenshot(m_window.get(), "usercentre_guest");
    // Each visible cell must have updates enabled once the tab has laid out.
    for (TableViewCell *cell : screen->contentTableView()->visibleCells()) EXPECT_TRUE(cell->updatesEnabled());
}

// The magic box flag is read each time section 1 is counted: off gives two rows; on gives three,
// with the box first, after leaving and re-entering the tab.
TEST_F(UserCentreTest, SectionOneFollowsTheMagicBoxFlagEachTimeItIsCounted) {
    openUserTab();
    TableView *table = more()->contentTableView();
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(more()->rowTitles(1), QStringList({"我的订阅", "浏览记录"}));
    // The last row of a section is rounded at the bottom when selected.
    table->scrollToRowAtIndexPath({1, 1}, TableView::ScrollPosition::Middle, false);
    auto *last = qobject_cast<LQTableGroupedBackgroundView *>(table->cellForRowAtIndexPath({1, 1})->selectedBackgroundView());
    ASSERT_TRUE(last);
    // corners is a mask; the last row's mask must be 4 | 8.
    EXPECT_EQ(last->corners(), 4 | 8);

    VedUrEroVuzoziva::shared()->setIsShowMagicBox(true);
    // Leaving for tab 0 and coming back makes the table count section 1 again with the flag now
    // on.
    tapTab(0);
    tapTab(4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(more()->rowTitles(1), QStringList({"蓝琪魔盒", "我的订阅", "浏览记录"}));
    table->scrollToRowAtIndexPath({1, 0}, TableView::ScrollPosition::Middle, false);
    auto *first = qobject_cast<LQTableGroupedBackgroundView *>(table->cellForRowAtIndexPath({1, 0})->selectedBackgroundView());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->corners(), 1 | 2);
    auto *middle = qobject_cast<LQTableGroupedBackgroundView *>(table->cellForRowAtIndexPath({1, 1})->selectedBackgroundView());
    ASSERT_TRUE(middle);
    // With three rows, the first row gets 1 | 2 and the middle row gets no corner bits at all.
    EXPECT_EQ(middle->corners(), 0);
}

TEST_F(UserCentreTest, AGatedRowLoggedOutOpensTheLoginAndPushesItsScreenOnceAfterIt) {
    // Logged out, a gated row opens the login container and leaves MoreViewController on top;
    // nothing is pushed yet.
    openUserTab();
    tapMoreRow("我的订阅");
    ASSERT_TRUE(container());
    EXPECT_EQ(topClass(), "MoreViewController");
    ASSERT_TRUE(LoginDriver::logInOnShownScreen());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    // The login notice already switched the head to the shopper's and asked for the info.
    ASSERT_TRUE(more());
    ASSERT_TRUE(headOf(more()));
    EXPECT_EQ(headOf(more())->height(), 110);
    EXPECT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/account_info.json").isEmpty(); }));
    // Only after the clock advances is the subscribe screen pushed, once: three more seconds still
    // leave exactly two controllers on the tab.
    m_clock->advance(0.9);
    settle();
    EXPECT_EQ(topClass(), "LanQi_SubscribeViewController");
    m_clock->advance(3);
    EXPECT_EQ(tab(4)->viewControllers().size(), 2);
}

TEST_F(UserCentreTest, LoggedInEachButtonAndGatedRowPushesAtOnceWithItsEvent) {
    openUserTab();
    logInFromHead();
    struct Case {
        const char *what;
        const char *screen;
        const char *event;
    };
    // Each entry holds the button's object name or the row title to tap, the screen expected on
    // top, and the analytics event, or nullptr where none is checked.
    const Case cases[] = {{"orderButton", "LanQi_MyOrdersViewController", "more_order"},
                          {"ticketButton", "LanQi_CashCouponViewController", "more_cashcoupon"},
                          {"favoriteButton", "LQMyLikeListViewController", "more_myLike"},
                          {"我的订阅", "LanQi_SubscribeViewController", nullptr},
                          {"意见反馈", "LanQi_UserFeedbackViewController", nullptr},
                          {"浏览记录", "BrowsingHistroyViewController", nullptr},
                          {"关于蓝琪", "LQHelpViewController", "helpButtonClicked"},
                          {"精品推荐", "LanQiSoftViewController", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counts recorded events before the tap so eventsSince sees only this tap's events.
        const qsizetype before = Analytics::current().recorded().size();
        const QString what = QString::fromUtf8(c.what);
        // Names ending in "Button" are buttons reached by scrolling the table to its top;
        // everything else is tapped by its row title.
        if (what.endsWith("Button")) {
            more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
            tap(more()->contentTableView()->findChild<Button *>(what));
        } else {
            tapMoreRow(what);
        }
        EXPECT_EQ(topClass(), c.screen);
        EXPECT_EQ(tab(4)->viewControllers().size(), 2);
        if (c.event) {
            EXPECT_TRUE(eventsSince(before).contains(c.event));
        }
        // Logged in, no login container appears; popping to the root resets the tab for the next
        // case.
        EXPECT_EQ(container(), nullptr);
        tab(4)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The history row is not gated: it pushes without any login container.
TEST_F(UserCentreTest, HistoryOpensWithoutLogin) {
    openUserTab();
    tapMoreRow("浏览记录");
    EXPECT_EQ(container(), nullptr);
    EXPECT_EQ(topClass(), "BrowsingHistroyViewController");
}

// Login asks account_info with the login's tk cookie; the answer fills the shared YKUserDataInfo
// record, is saved to the store, and drives the 110-high head.
TEST_F(UserCentreTest, TheShoppersInfoIsSavedIntoTheRecordAndShown) {
    openUserTab();
    logInFromHead();
    ASSERT_FALSE(requestsTo("account/account_info.json").isEmpty());
    const SandboxRequest info = requestsTo("account/account_info.json").last();
    EXPECT_FALSE(info.cookie("tk").isEmpty());  // asked with the login's cookies
    YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    QString uid;
    {
        std::lock_guard lock(m_shop->mutex());
        // The expected uid is read from the fake shop under its mutex rather than written out
        // here.
        uid = m_shop->accounts.byName.value(ShopLoginRoad::kDemoAccount).uid;
    }
    EXPECT_EQ(record->mid(), uid);
    EXPECT_EQ(record->mbalance(), "52.50");
    EXPECT_EQ(record->mprivilege(), "黄金会员");
    EXPECT_EQ(record->mavatar(), m_server.origin() + "/img/avatar_10086_300x300.png");
    // Saved: a new record read from the store has them.
    EXPECT_EQ(YK_BaseData::allObjects<YKUserDataInfo>().value(0)->mbalance(), "52.50");

    LQUserAccoutHeadView *head = headOf(more());
    EXPECT_EQ(head->height(), 110);
    EXPECT_EQ(head->nameLabel()->text(), "蓝琪小美");
    // The head joins balance and uid into one label, for example "52.50" and uid 1001 give
    // 余额52.50元  UID1001.
    EXPECT_EQ(head->priceAndUidLabel()->text(), QStringLiteral("余额52.50元  UID%1").arg(uid));
    EXPECT_EQ(head->badgeName(), "huangjinmember");
    EXPECT_EQ(head->inforMationLabel()->text(), "再消费613.00元即可升级为钻石会员");
    EXPECT_FALSE(head->loginButton()->isVisible());
    // The avatar loads asynchronously, so the test waits until the image view holds a picture.
    EXPECT_TRUE(TestSupport::waitUntil([head] { return !head->userImageView()->image().isNull(); }));
    TestSupport::saveScreenshot(m_window.get(), "usercentre_shopper");

    // Later appearances ask nothing.
    const qsizetype asked = requestsTo("account/account_info.json").size();
    tapTab(0);
    tapTab(4);
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_EQ(requestsTo("account/account_info.json").size(), asked);
}

// A 500 on account_info raises the alert once, while the head is already the 110-high shopper head
// with an empty name.
TEST_F(UserCentreTest, AFailedUserInfoAlertsAndIsAskedAgainAtTheNextAppearance) {
    openUserTab();
    m_server.script("account/account_info.json", ScriptedReply{500, "oops"});
    logInFromHead();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTitle(), "小琪提示");
    answerAlert();
    EXPECT_EQ(MoreViewController::appearanceCount(), 1);
    EXPECT_EQ(headOf(more())->height(), 110);
    EXPECT_TRUE(headOf(more())->nameLabel()->text().isEmpty());
    // The next appearance asks exactly once more and fills the name; the appearance after that
    // asks nothing.
    const qsizetype asked = requestsTo("account/account_info.json").size();

    tapTab(0);
    tapTab(4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("account/account_info.json").size() == asked + 1; }));
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_EQ(headOf(more())->nameLabel()->text(), "蓝琪小美");
    tapTab(0);
    tapTab(4);
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_EQ(requestsTo("account/account_info.json").size(), asked + 1);
}

// The head shows the balance and the uid as the shop means them. An account answer the head
// cannot use (no account, a balance that is no amount, twelve decimals included: never rounded,
// a uid that is no id) ends in the shared message; the head keeps what it showed and the record
// stores nothing of it.
TEST_F(UserCentreTest, ImpossibleAccountsEndInWordsAndNothingOfThemIsShownOrStored) {
    using BadAnswers::NumberKind;
    // Bad answers: the unusable envelopes, impossible balance amounts and uid counts, plus three
    // explicit ones: "nan", "0.005" with three decimals, and uid "0".
    const QString path = QStringLiteral("account/account_info.json");
    QList<QPair<QString, QByteArray>> answers = BadAnswers::unusableEnvelopes(path);
    answers += BadAnswers::impossibleAnswers(path, "data/balance", NumberKind::Amount);
    answers += BadAnswers::impossibleAnswers(path, "data/uid", NumberKind::Count);
    answers += {{"balance nan", BadAnswers::with(path, "data/balance", "nan")},
                {"balance three decimals", BadAnswers::with(path, "data/balance", "0.005")},
                {"uid zero", BadAnswers::with(path, "data/uid", "0")}};
    openUserTab();
    logInFromHead();
    YKUserDataInfo *record = YKUserInfoUtility::shareData()->m_userDataInfo();
    const QString shown = headOf(more())->priceAndUidLabel()->text();
    // The baseline is captured after a good login; each bad answer must leave the head text, the
    // balance and the uid exactly as they are.
    const QString balance = record->mbalance(), uid = record->mid();
    ASSERT_EQ(shown, QStringLiteral("余额52.50元  UID%1").arg(uid));
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        // Clears earlier scripts so that only this answer is served.
        m_server.clearScripts();
        m_server.script(path, ScriptedReply{200, body});
        // The login notice asks for the account again.
        NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
        // Every bad case ends in the stored NotJSONObject text, whichever field was wrong.
        EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
        ASSERT_TRUE(waitIdle(more()));
        EXPECT_EQ(headOf(more())->priceAndUidLabel()->text(), shown);
        EXPECT_EQ(record->mbalance(), balance);
        EXPECT_EQ(record->mid(), uid);
    }
    m_server.clearScripts();
    // A final good answer with uid "1001" shows the path still works: no alert, and both head and
    // record are updated.
    m_server.script(path, ScriptedReply{200, BadAnswers::with(path, "data/uid", "1001")});
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    ASSERT_TRUE(waitIdle(more()));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(headOf(more())->priceAndUidLabel()->text(), QStringLiteral("余额52.50元  UID1001"));
    EXPECT_EQ(record->mid(), "1001");
}

TEST_F(UserCentreTest, TheLogoutNoticeTurnsTheHeadIntoTheGuestStripAtOnce) {
    openUserTab();
    logInFromHead();
    LQUserAccoutHeadView *head = headOf(more());
    // Clearing the record and then posting the notice turns the same head object into the 50-high
    // guest strip, with the shopper parts hidden.
    YKUserInfoUtility::shareData()->m_userDataInfo()->clearForLogout();
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    TestSupport::processEvents();
    EXPECT_EQ(headOf(more()), head);
    EXPECT_EQ(head->height(), 50);
    EXPECT_EQ(head->nameLabel()->text(), "尚未登录");
    EXPECT_FALSE(head->priceAndUidLabel()->isVisible());
    EXPECT_FALSE(head->userGradeButton()->isVisible());
    EXPECT_TRUE(head->loginButton()->isVisible());
}

// The server's expired login logs the shopper out under the head: the head turns into the guest
// strip with its login button, instead of staying the shopper's head with nothing in it.
TEST_F(UserCentreTest, AnExpiredLoginTurnsTheHeadIntoTheGuestStripWithItsLoginButton) {
    openUserTab();
    logInFromHead();
    // An answer with result "0" and error "506" shows its message; once it is answered the user is
    // logged out, and the head becomes the guest strip whose login button opens the login
    // container.
    m_server.script("account/account_info.json",
                    ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "0"}, {"error", "506"},
                                                                 {"message", "登录已过期，请重新登录"}, {"data", ""}})
                                           .toJson(QJsonDocument::Compact)});
    NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "登录已过期，请重新登录");
    answerAlert();
    EXPECT_FALSE(loggedIn());
    LQUserAccoutHeadView *head = headOf(more());
    EXPECT_EQ(head->height(), 50);
    EXPECT_EQ(head->nameLabel()->text(), "尚未登录");
    EXPECT_FALSE(head->userGradeButton()->isVisible());
    ASSERT_TRUE(head->loginButton()->isVisible());
    tap(head->loginButton());
    EXPECT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() != nullptr; }));
}

// The shop forgets the login while the shopper is on another screen of the tab: the orders
// list meets error 506, and back on the tab the head is the guest strip, not the lost login.
TEST_F(UserCentreTest, ALoginTheShopForgotLeavesTheGuestHeadBehindTheOrders) {
    // Registers the orders screens and adds their names to m_recorded before tapping orderButton.
    OrderScreens::registerScreens();
    m_recorded << "LanQi_MyOrdersViewController" << "LanQi_OrderDetailViewController"
               << "LanQi_TransportInfoViewController" << "LanQi_OrderInstructionViewController"
               << "LanQi_ConfirmReiceptViewController";
    openUserTab();
    logInFromHead();
    LQUserAccoutHeadView *head = headOf(more());
    ASSERT_TRUE(head->priceAndUidLabel());
    // Waits for the info answer so the head is the filled shopper head before the shop forgets the
    // login.
    ASSERT_TRUE(TestSupport::waitUntil([head] { return head->priceAndUidLabel()->text().contains("UID"); }));
    {
        std::lock_guard lock(m_shop->mutex());
        // Expiring the demo account's logins in the fake shop makes the orders request meet the
        // expired-login error.
        m_shop->accounts.expireLogins(QLatin1String(ShopLoginRoad::kDemoAccount));
    }
    more()->contentTableView()->scrollToRowAtIndexPath({0, 0}, TableView::ScrollPosition::Top, false);
    tap(more()->contentTableView()->findChild<Button *>("orderButton"));
    ASSERT_EQ(topClass(), "LanQi_MyOrdersViewController");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "登录已过期，请重新登录");
    tap(AlertView::visibleAlerts().last()->buttonAtIndex(0));
    EXPECT_TRUE(TestSupport::waitUntil([] { return AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_FALSE(loggedIn());

    // Goes back through the left bar view; the head captured earlier must now show the guest
    // layout, with all shopper parts hidden.
    tap(tab(4)->topViewController()->navigationItem()->leftBarView());
    ASSERT_EQ(topClass(), "MoreViewController");
    EXPECT_EQ(head->height(), 50);
    EXPECT_EQ(head->nameLabel()->text(), "尚未登录");
    EXPECT_TRUE(head->loginButton()->isVisible());
    EXPECT_TRUE(head->registerButton()->isVisible());
    EXPECT_FALSE(head->priceAndUidLabel()->isVisible());
    EXPECT_FALSE(head->userGradeButton()->isVisible());
}

// Tapping the badge logs privilegeDESCBtn, asks account_level once, and pushes the rules screen
// with the account info as it was answered.
TEST_F(UserCentreTest, TheBadgeOpensTheMemberRulesWithTheLevelAnswer) {
    const auto rules = recordScreen("LQUserRulesViewController");
    openUserTab();
    logInFromHead();
    const qsizetype before = Analytics::current().recorded().size();
    tap(headOf(more())->userGradeButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQUserRulesViewController"; }));
    EXPECT_TRUE(eventsSince(before).contains("privilegeDESCBtn"));
    ASSERT_EQ(rules->size(), 1);
    EXPECT_EQ(rules->first().value("userAccountInfo").toMap().value("data").toMap().value("privilege_group_name"),
              "黄金会员");
    EXPECT_EQ(requestsTo("account/account_level.json").size(), 1);
}

// A level answer whose sum bought (累计购物) or target no answer can mean opens no rules page:
// the shared words instead, and the user centre stays.
TEST_F(UserCentreTest, ALevelAnswerWithAnImpossibleSumOpensNoRulesPage) {
    const auto rules = recordScreen("LQUserRulesViewController");
    openUserTab();
    logInFromHead();
    // Each case breaks one amount: a non-numeric or negative order_amount, or a non-numeric
    // target_amount; each must alert and push nothing.
    const QList<QPair<QString, QString>> cases = {
        {"order_amount", "abc"}, {"order_amount", "-5"}, {"target_amount", "abc"}};
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE((key + " " + value).toStdString());
        m_server.script("account/account_level.json",
                        ScriptedReply{200, BadAnswers::with("account/account_level.json", "data/" + key, value)});
        tap(headOf(more())->userGradeButton());
        EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
        EXPECT_EQ(topClass(), "MoreViewController");
        EXPECT_TRUE(rules->isEmpty());
    }
}

// Register opens the container with type false and login with type true; the container's left bar
// view closes it between the two taps.
TEST_F(UserCentreTest, TheHeadButtonsOpenLoginAndRegistrationWithTheirEvents) {
    openUserTab();
    qsizetype before = Analytics::current().recorded().size();
    tap(headOf(more())->registerButton());
    ASSERT_TRUE(container());
    EXPECT_FALSE(container()->currentLoginAndRegistType());
    EXPECT_TRUE(eventsSince(before).contains("registerButton"));
    LoginDriver::tap(container()->navigationItem()->leftBarView());
    ASSERT_TRUE(TestSupport::waitUntil([] { return LoginDriver::shownContainer() == nullptr; }));
    before = Analytics::current().recorded().size();
    tap(headOf(more())->loginButton());
    ASSERT_TRUE(container());
    EXPECT_TRUE(container()->currentLoginAndRegistType());
    EXPECT_TRUE(eventsSince(before).contains("loginButton"));
}

TEST_F(UserCentreTest, TheTelephoneRowAsksTheDesktopToCallAndSettingsOpens) {
    openUserTab();
    // FakePartners stands in for the URL opener for this test's scope; the number row hands over
    // tel:4000000000, its digits without dashes, and logs phoneCall.
    FakePartners partners;
    const qsizetype before = Analytics::current().recorded().size();
    tapMoreRow("4000-000-000");
    EXPECT_EQ(partners.opener->opened, QList<QUrl>({QUrl("tel:4000000000")}));
    EXPECT_TRUE(eventsSince(before).contains("phoneCall"));
    // No program that makes calls: the shopper is told, nothing is handed over.
    partners.opener->refusedSchemes << "tel";
    tapMoreRow("4000-000-000");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "本设备不支持拨号功能");
    EXPECT_EQ(partners.opener->opened.size(), 1);
    answerAlert();
    // The settings button pushes the settings screen; eventsSince still counts from before the
    // phone taps.
    tap(more()->settingButton());
    EXPECT_EQ(topClass(), "LanQi_setViewController");
    EXPECT_TRUE(eventsSince(before).contains("settingButtonClicked"));
}

TEST_F(UserCentreTest, TheMagicBoxOpensWithItsWinnersAndASecondTapWhileAskingIsIgnored) {
    // The gate holds the magic_box/show.json answer until it is opened, so the requesting state
    // can be seen and a second GotoMagicBox made during it.
    const auto boxes = recordScreen("LanQiMagicBoxViewController");
    VedUrEroVuzoziva::shared()->setIsShowMagicBox(true);
    openUserTab();
    logInFromHead();
    // The answer waits until the test has seen the asking state.
    ScriptedReply held;
    // The body comes from the server's fixture, or stays empty if the fixture is missing.
    held.body = m_server.fixture("magic_box/show.json").value_or(QByteArray());
    held.gate = std::make_shared<SandboxGate>();
    m_server.script("magic_box/show.json", held);
    const qsizetype before = Analytics::current().recorded().size();
    tapMoreRow("蓝琪魔盒");
    EXPECT_EQ(eventsSince(before).count("magicbox_click"), 1);
    // The indicator covers the list while asking; a second start is ignored as well.
    ASSERT_TRUE(more()->magicPrizeAction()->isRequesting());
    more()->GotoMagicBox();
    held.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMagicBoxViewController"; }));
    // Exactly one request despite the second start; the box gets "normal" as its moment and three
    // winners.
    EXPECT_EQ(requestsTo("magic_box/show.json").size(), 1);
    ASSERT_EQ(boxes->size(), 1);
    EXPECT_EQ(boxes->first().value("moment").toString(), "normal");
    EXPECT_EQ(boxes->first().value("bottomArray").toStringList().size(), 3);
    EXPECT_TRUE(tabs()->isTabBarHidden());
    // The box screen hides the tab bar, and the loading view's retain count is back to 0.
    EXPECT_EQ(more()->g_loadingViewRetainCount(), 0);
}

TEST_F(UserCentreTest, ARefusedMagicBoxAnswerStillOpensTheBoxButAFailedTransferDoesNot) {
    // A refused answer, result "0", still opens the box with an empty winners list; a 500 opens
    // nothing and shows no alert.
    const auto boxes = recordScreen("LanQiMagicBoxViewController");
    VedUrEroVuzoziva::shared()->setIsShowMagicBox(true);
    openUserTab();
    logInFromHead();
    m_server.script("magic_box/show.json", ScriptedReply{200, R"({"result":"0","error":"","message":"no","data":null})"});
    tapMoreRow("蓝琪魔盒");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMagicBoxViewController"; }));
    ASSERT_EQ(boxes->size(), 1);
    EXPECT_EQ(boxes->first().value("moment").toString(), "normal");
    EXPECT_TRUE(boxes->first().value("bottomArray").toStringList().isEmpty());
    tab(4)->popToRootViewController(false);
    TestSupport::processEvents();

    m_server.script("magic_box/show.json", ScriptedReply{500, "down"});
    tapMoreRow("蓝琪魔盒");
    // The failed transfer must clear both the loading view and the requesting state before the top
    // class is checked.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return more()->g_loadingViewRetainCount() == 0 && !more()->magicPrizeAction()->isRequesting(); }));
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "MoreViewController");
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// The head view itself: both arrangements, the badges and the buttons.
class UserCentreHeadViewTest : public testing::Test {};

// Switching layouts repeatedly must not add children: three buttons, three labels and one image
// view in all, moved or hidden between layouts.
TEST_F(UserCentreHeadViewTest, PartsAreMadeOnceAndOnlyHiddenOrShown) {
    LQUserAccoutHeadView head(QRectF(0, 0, 320, 110));
    head.setSubViewForType(true);
    head.setSubViewForType(false);
    head.setSubViewForType(true);
    head.setSubViewForType(false);
    EXPECT_EQ(head.findChildren<Button *>(Qt::FindDirectChildrenOnly).size(), 3);
    EXPECT_EQ(head.findChildren<Label *>(Qt::FindDirectChildrenOnly).size(), 3);
    EXPECT_EQ(head.findChildren<ImageView *>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(View::frame(head.loginButton()).topLeft(), QPointF(194, 18));
    EXPECT_EQ(View::frame(head.registerButton()).topLeft(), QPointF(256, 18));
    EXPECT_EQ(View::frame(head.userImageView()), QRectF(25, 15, 30, 30));
    head.setSubViewForType(true);
    // In the shopper layout the avatar grows to 90 by 90, the name and badge sit to its right, and
    // the login button is hidden.
    EXPECT_EQ(View::frame(head.userImageView()), QRectF(15, 15, 90, 90));
    EXPECT_EQ(View::frame(head.nameLabel()), QRectF(116, 18, 160, 20));
    EXPECT_EQ(View::frame(head.userGradeButton()), QRectF(116, 63, 78, 18));
    EXPECT_TRUE(head.loginButton()->isHidden());
}

TEST_F(UserCentreHeadViewTest, TheBadgeFollowsTheFourGroupsAndKeepsItselfForOthers) {
    LQUserAccoutHeadView head(QRectF(0, 0, 320, 110));
    head.setSubViewForType(true);
    // fill builds an account answer with a fixed balance and uid, so only the group varies between
    // calls.
    const auto fill = [&head](const QString &group) {
        head.setViewData(LQ_UserAccountInfoData(QJsonObject{
            {"result", "1"},
            {"data", QJsonObject{{"privilege_group_name", group}, {"balance", "12.50"}, {"uid", "1001"}}}}));
    };
    // An empty group on a fresh head sets no badge, while the balance and uid still show.
    fill("");
    EXPECT_TRUE(head.badgeName().isEmpty());
    EXPECT_EQ(head.priceAndUidLabel()->text(), "余额12.50元  UID1001");
    // Four groups map to their own badges; an unknown group and then an empty one keep the last
    // badge, zuanshimember, set by the group before them.
    const QList<QPair<QString, QString>> cases = {{"普通会员", "putongmember"},
                                                  {"黄金会员", "huangjinmember"},
                                                  {"白金会员", "baijinmember"},
                                                  {"钻石会员", "zuanshimember"},
                                                  {"金卡会员", "zuanshimember"},
                                                  {"", "zuanshimember"}};
    for (const auto &[group, badge] : cases) {
        fill(group);
        EXPECT_EQ(head.badgeName(), badge) << group.toStdString();
        // The badge button keeps a background image after each fill.
        EXPECT_FALSE(head.userGradeButton()->backgroundImage().isNull());
    }
    // An empty avatar address leaves the picture empty.
    EXPECT_TRUE(head.userImageView()->image().isNull());
}

}  // namespace
