/*
 * Tests for the settings support pages: the about and terms help pages, the
 * frequently-asked-questions page loaded from help_center/get_page.json, the recommended-apps list
 * loaded from poster/friend_link.json, and the member rules view and screen. Each test opens a
 * controller by class name through the fixture's open(), lets the scripted server answer, then
 * checks titles, web view HTML, recorded requests, alerts and frames. A reply must be scripted
 * with answerOnce or m_server.script before the page is opened. Looping tests pop back to the root
 * and settle between cases so each case starts from a fresh controller.
 */
#include <QJsonArray>

#include "SettingsTestSupport.h"
#include "partners/PartnerFakes.h"
#include "settings/LQUserRulesViewController.h"
#include "settings/LanQiSoftViewController.h"
#include "settings/SupportPages.h"
#include "support/BadAnswers.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"

namespace {
using SupportPageTest = SettingsTest;

// Returns whatever waitForPage returns, so true only once the web view has stopped loading and
// holds non-empty HTML; callers ASSERT on it so later checks never read a half-loaded page.
bool waitShown(WebView *web) {
    return TestSupport::waitForPage([web] { return !web->isLoading() && !web->html().isEmpty(); });
}
}  // namespace

// ---- About and terms

TEST_F(SupportPageTest, AboutAndTermsKeepTheirOwnTitleAndShowTheHandedPage) {
    // Each class keeps its own fixed title, which must differ from the m_title value handed in.
    struct Case {
        const char *className;
        const char *title;
    };
    for (const Case &c : {Case{"LanQi_AboutViewController", "关于蓝琪"},
                          Case{"LanQi_ServeItemViewController", "服务条款"}}) {
        SCOPED_TRACE(c.className);
        const QString html = QStringLiteral("<p>页面</p><img src=\"logo.png\">");
        // The page is given its title and content as properties, so it must show them without
        // fetching anything.
        auto *page = dynamic_cast<LQStaticHelpPageViewController *>(
            open(c.className, {{"m_title", QStringLiteral("服务器标题")}, {"m_content", html}}));
        ASSERT_TRUE(page);
        EXPECT_EQ(titleOf(page), c.title);
        EXPECT_EQ(page->m_title(), "服务器标题");
        ASSERT_TRUE(waitShown(page->m_questwebview()));
        EXPECT_EQ(page->m_questwebview()->html(), html);
        // The relative picture is the bundle's own.
        const QUrl picture = page->m_questwebview()->url().resolved(QUrl("logo.png"));
        EXPECT_EQ(picture, QUrl("qrc:/bundle/logo.png"));
        EXPECT_TRUE(Bundle::exists("logo.png"));
        // With content handed in, the help-center endpoint must not be called at all.
        EXPECT_TRUE(requestsTo("help_center/get_page.json").isEmpty());

        // The back button pops.
        tap(page->navigationItem()->leftBarView());
        // settle lets the pop finish before top() is compared with the root.
        settle();
        EXPECT_EQ(top(), root());
    }
}

TEST_F(SupportPageTest, TheRouterOpensABlankAboutPageAndRequestsNothing) {
    // The router opens the about page without content, so after 50 ms of events its web view is
    // still empty and no request was made.
    Go2PageUtility::go2AboutViewController(root());
    settle();
    auto *about = dynamic_cast<LanQi_AboutViewController *>(top());
    ASSERT_TRUE(about);
    EXPECT_EQ(titleOf(about), "关于蓝琪");
    TestSupport::processEvents(50);
    EXPECT_TRUE(about->m_questwebview()->html().isEmpty());
    EXPECT_TRUE(requestsTo("help_center/get_page.json").isEmpty());

    // The terms page is opened from the about page, checking the router also works from a non-root
    // controller.
    Go2PageUtility::go2ServeItemViewController(about);
    settle();
    auto *terms = dynamic_cast<LanQi_ServeItemViewController *>(top());
    ASSERT_TRUE(terms);
    EXPECT_EQ(titleOf(terms), "服务条款");
}

// Null strings and strings of spaces, LF and CRLF all count as empty; any visible character makes
// the text non-empty.
TEST_F(SupportPageTest, OnlyBlanksAndLineBreaksCountAsAnEmptyText) {
    EXPECT_TRUE(LanQi_AboutViewController::stringIsEmpty(QString()));
    EXPECT_TRUE(LanQi_AboutViewController::stringIsEmpty(" \n \r\n"));
    EXPECT_FALSE(LanQi_AboutViewController::stringIsEmpty(" a "));
}

// ---- Frequently asked questions

TEST_F(SupportPageTest, TheQuestionsPageAsksOnceAndTakesTheServerTitle) {
    auto *faq = dynamic_cast<LanqiQuestionViewController *>(open("LanqiQuestionViewController"));
    ASSERT_TRUE(faq);
    ASSERT_TRUE(waitShown(faq->questWebview()));
    // Exactly one request, carrying the label field mobile_app_questions.
    ASSERT_EQ(requestsTo("help_center/get_page.json").size(), 1);
    EXPECT_EQ(requestsTo("help_center/get_page.json").first().field("label"), "mobile_app_questions");
    EXPECT_TRUE(faq->questWebview()->html().contains("如何下单"));
    // The HTML is loaded against the bundle base URL, so relative resources in the server's page
    // resolve to bundled files.
    EXPECT_EQ(faq->questWebview()->url(), SupportPages::bundleBaseUrl());
    EXPECT_EQ(titleOf(faq), "常见问题");
    EXPECT_EQ(faq->g_loadingViewRetainCount(), 0);
}

TEST_F(SupportPageTest, AnEmptyPageStillRenamesTheQuestionsScreen) {
    // A successful answer with empty content still applies the server's title, and the web view is
    // left idle rather than loading.
    answerOnce("help_center/get_page.json", QJsonObject{{"title", "帮助中心"}, {"content", ""}});
    auto *faq = dynamic_cast<LanqiQuestionViewController *>(open("LanqiQuestionViewController"));
    ASSERT_TRUE(faq);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return titleOf(faq) == "帮助中心"; }));
    EXPECT_TRUE(faq->questWebview()->html().isEmpty());
    EXPECT_FALSE(faq->questWebview()->isLoading());
}

TEST_F(SupportPageTest, AFailedQuestionsRequestAlertsAndKeepsTheTitle) {
    // Result "0" with a message is the failure envelope: the message becomes the alert text and
    // the default title stays.
    answerOnce("help_center/get_page.json", QJsonValue::Null, "0", "页面不存在");
    auto *faq = dynamic_cast<LanqiQuestionViewController *>(open("LanqiQuestionViewController"));
    ASSERT_TRUE(faq);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "页面不存在");
    EXPECT_EQ(titleOf(faq), "常见问题");
    EXPECT_TRUE(faq->questWebview()->html().isEmpty());
    EXPECT_EQ(faq->g_loadingViewRetainCount(), 0);
}

// Every answer the questions page cannot use ends in words; the page stays blank.
TEST_F(SupportPageTest, UnusableQuestionsPagesEndInWords) {
    const QString path = QStringLiteral("help_center/get_page.json");
    // unusableEnvelopes yields label and body pairs; each body is served with HTTP 200, and
    // takeAlert must return non-blank alert text for every one.
    for (const auto &[what, body] : BadAnswers::unusableEnvelopes(path)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        auto *faq = dynamic_cast<LanqiQuestionViewController *>(open("LanqiQuestionViewController"));
        ASSERT_TRUE(faq);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(faq->questWebview()->html().isEmpty());
        EXPECT_EQ(titleOf(faq), "常见问题");
        // Popping without animation to the root discards this case's page so the next open()
        // builds a new one.
        tab(0)->popToRootViewController(false);
        settle();
    }
}

TEST_F(SupportPageTest, LeavingTheQuestionsPageWhileItLoadsCancelsTheRequest) {
    // The reply is delayed by 300 ms. The test leaves once the request is seen, waits for the
    // controller to be destroyed through the QPointer, then runs 400 ms of events past the delay:
    // no alert may appear and the stack stays at the root.
    m_server.script("help_center/get_page.json",
                    ScriptedReply{200, envelope(QJsonObject{{"title", "迟到"}, {"content", "<p>x</p>"}}), 300});
    QPointer<LanqiQuestionViewController> faq =
        dynamic_cast<LanqiQuestionViewController *>(open("LanqiQuestionViewController"));
    ASSERT_TRUE(faq);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("help_center/get_page.json").isEmpty(); }));
    tap(faq->navigationItem()->leftBarView());
    settle();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return faq.isNull(); }));
    TestSupport::processEvents(400);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(top(), root());
}

// ---- Recommended apps

namespace {
// Adds FakePartners to the settings fixture; its opener records every URL the apps list asks to
// open.
class SoftListTest : public SettingsTest {
protected:
    LanQiSoftViewController *openApps() {
        auto *apps = dynamic_cast<LanQiSoftViewController *>(open("LanQiSoftViewController"));
        // Waits for the controller to go idle before returning it; returns null when the opened
        // controller is not an apps list.
        if (apps) waitIdle(apps);
        return apps;
    }
    static LQSoftCellTableCell *cellAt(LanQiSoftViewController *apps, int row) {
        TableView *table = apps->softListTableView();
        // Scrolls the row into view and processes events before asking for the cell, so rows
        // beyond the first screen can be inspected; returns null if the cell is not an
        // LQSoftCellTableCell.
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQSoftCellTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    FakePartners m_partners;
};
}  // namespace

TEST_F(SoftListTest, AppsListInServerOrderWithCentredTextAndOneRequest) {
    LanQiSoftViewController *apps = openApps();
    ASSERT_TRUE(apps);
    EXPECT_EQ(titleOf(apps), "精品软件");
    ASSERT_EQ(requestsTo("poster/friend_link.json").size(), 1);
    // The list is asked for in a single page of 200 rows.
    EXPECT_EQ(requestsTo("poster/friend_link.json").first().field("rows_per_page"), "200");
    EXPECT_TRUE(apps->softListTableView()->isVisible());
    ASSERT_EQ(apps->softListArray().size(), 6);
    // Rows are 81 points tall; the centring check below relies on this height.
    EXPECT_EQ(apps->softListTableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 81);

    LQSoftCellTableCell *first = cellAt(apps, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->appNameLabel()->text(), "美妆日报");
    EXPECT_EQ(first->appDescriptionLabel()->text(), "每天一款精选美妆好物");
    const QRectF name = View::frame(first->appNameLabel());
    const QRectF description = View::frame(first->appDescriptionLabel());
    EXPECT_EQ(name.x(), 70);
    EXPECT_EQ(name.width(), 160);
    // The description sits 4 points under the name, and the name's top gap must match the gap
    // below the description within 1 point, so the two-line block is vertically centred in the
    // 81-point row.
    EXPECT_DOUBLE_EQ(description.top(), name.bottom() + 4);
    // The block's space above equals the space below.
    // (frames are whole points)
    EXPECT_NEAR(name.top(), 81 - description.bottom(), 1.0);
    EXPECT_EQ(first->appDownButton()->title(), "下载");

    // The shop's six apps in its order, each icon drawn with its own name.
    const QStringList names{"美妆日报", "护肤笔记", "彩妆课堂", "香氛指南", "肌肤测试", "敬请期待"};
    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        LQSoftCellTableCell *cell = cellAt(apps, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->appNameLabel()->text(), names.at(row));
        // The icon's file name is the last path segment of the row's image URL; the fake server
        // maps it back to the caption drawn on that icon, proving each row shows its own picture.
        const QString icon = apps->softListArray().at(row).image().section('/', -1);
        EXPECT_EQ(m_server.captionFor(icon), names.at(row));
    }
}

TEST_F(SoftListTest, DownloadOpensTheLinkOfItsOwnRowOnlyForWebAddresses) {
    const QString origin = m_server.origin();
    // Four rows: two with links on the test server, one empty and one with a file scheme.
    answerOnce("poster/friend_link.json",
               QJsonObject{{"rows", QJsonArray{
                                        QJsonObject{{"app_name", "甲"}, {"app_link", origin + "/apps/a.html"}},
                                        QJsonObject{{"app_name", "乙"}, {"app_link", ""}},
                                        QJsonObject{{"app_name", "丙"}, {"app_link", "file:///etc/passwd"}},
                                        QJsonObject{{"app_name", "丁"}, {"app_link", origin + "/apps/d.html"}},
                                    }}});
    LanQiSoftViewController *apps = openApps();
    ASSERT_TRUE(apps);
    ASSERT_EQ(apps->softListArray().size(), 4);
    // Rows are tapped out of order (3, 1, 2, 0); only rows 3 and 0 may open, in tap order, so the
    // expected list is d then a.
    for (int row : {3, 1, 2, 0}) {
        LQSoftCellTableCell *cell = cellAt(apps, row);
        ASSERT_TRUE(cell);
        tap(cell->appDownButton());
        TestSupport::processEvents();
    }
    EXPECT_EQ(m_partners.opener->opened,
              (QList<QUrl>{QUrl(origin + "/apps/d.html"), QUrl(origin + "/apps/a.html")}));
}

TEST_F(SoftListTest, AnAnswerWithoutAListShowsAnEmptyTable) {
    // A successful answer with no rows array shows the table, visible but with zero rows.
    answerOnce("poster/friend_link.json", QJsonObject{{"rowCount", "0"}});
    LanQiSoftViewController *apps = openApps();
    ASSERT_TRUE(apps);
    EXPECT_TRUE(apps->softListTableView()->isVisible());
    EXPECT_EQ(apps->softListTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(SoftListTest, AFailedListAlertsAndLeavesTheTableHidden) {
    // A failure envelope alerts under the fixed title 小琪提示 with the server's message and keeps the
    // table hidden.
    answerOnce("poster/friend_link.json", QJsonValue::Null, "0", "服务器忙");
    LanQiSoftViewController *apps = openApps();
    ASSERT_TRUE(apps);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
    EXPECT_EQ(alertMessage(), "服务器忙");
    EXPECT_FALSE(apps->softListTableView()->isVisible());
}

// Every answer the apps list cannot use ends in words, a list that is no list too; the
// table stays hidden.
TEST_F(SoftListTest, UnusableAnswersEndInWords) {
    const QString path = QStringLiteral("poster/friend_link.json");
    auto answers = BadAnswers::unusableEnvelopes(path);
    // Besides the shared bad envelopes, a rows value that is a string and a first row that is a
    // string must also alert.
    answers.append({"rows abc", BadAnswers::with(path, "data/rows", "abc")});
    answers.append({"a row abc", BadAnswers::with(path, "data/rows/0", "abc")});
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(path, ScriptedReply{200, body});
        LanQiSoftViewController *apps = openApps();
        ASSERT_TRUE(apps);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_FALSE(apps->softListTableView()->isVisible());
        // The list stays empty after any unusable answer.
        EXPECT_TRUE(apps->softListArray().isEmpty());
        tab(0)->popToRootViewController(false);
        settle();
    }
}

// ---- Member rules

TEST(UserRulesProgress, PercentageOfTheTargetCutTowardsZero) {
    struct Case {
        const char *amount;
        const char *target;
        int percent;
    };
    // Worked cases: 2999.5/3000 is 99.98, cut to 99; 1387/2000 is 69.35, cut to 69; an empty or
    // negative target with an amount gives 100; 50元 reads as 50; abc and 0/0 give 0.
    for (const Case &c : {Case{"3000", "3000", 100}, Case{"2999.5", "3000", 99}, Case{"", "", 0},
                          Case{"120", "", 100}, Case{"0", "0", 0}, Case{"1387.00", "2000.00", 69},
                          Case{"50元", "100", 50}, Case{"10", "-5", 100}, Case{"abc", "100", 0}}) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.target);
        EXPECT_EQ(LQUserRulesView::progressPercent(c.amount, c.target), c.percent);
    }
}

namespace {
// Wraps account data in a success envelope with result "1" and an empty message.
QJsonObject levelAnswer(QJsonObject data) {
    return QJsonObject{{"result", "1"}, {"message", ""}, {"data", data}};
}
}  // namespace

TEST(UserRulesView, BarBadgeAndTextsFollowTheAnswer) {
    struct Case {
        const char *level;
        const char *badge;  // empty: none
        const char *amount;
        const char *target;
        qreal fill;
    };
    // Fill widths scale with the percent: 100% gives 165 and 99% gives 163.35. The level name with
    // a trailing space gets no badge, so badge matching is exact, and its empty amount and target
    // give a zero-width fill.
    for (const Case &c : {Case{"钻石会员", "zuanshimember", "3000", "3000", 165},
                          Case{"普通会员", "putongmember", "2999.5", "3000", 99 * 165.0 / 100},
                          Case{"钻石会员 ", "", "", "", 0}, Case{"黄金会员", "huangjinmember", "120", "", 165}}) {
        SCOPED_TRACE(c.level);
        LQUserRulesView view(QRectF(0, 0, 300, 200));
        view.setViewData(LQ_UserAccountInfoData(levelAnswer(
            {{"privilege_group_name", c.level}, {"order_amount", c.amount}, {"target_amount", c.target},
             {"upgrade_info", "再消费1元"}, {"tips", ""}, {"nickname", "小琪"}})));
        const QRectF fill = View::frame(view.userProgessImageView());
        EXPECT_NEAR(fill.width(), c.fill, 0.5);  // whole points
        EXPECT_EQ(fill.height(), 8);
        // The bar's height and position stay the same whatever the data.
        EXPECT_EQ(fill.topLeft(), QPointF(62, 71));
        if (*c.badge)
            EXPECT_EQ(view.privilegeImageView()->image().toImage(), Bundle::imageNamed(c.badge).toImage());
        else
            EXPECT_TRUE(view.privilegeImageView()->image().isNull());
        // The detail text is the accumulated amount line, then upgrade_info, each followed by a
        // line break.
        EXPECT_EQ(view.detailLable()->text(), QStringLiteral("累计购物 %1元\n再消费1元\n").arg(c.amount));
        EXPECT_EQ(view.userNameLable()->text(), "小琪");
    }
}

TEST_F(SettingsTest, TheRulesRowTakesThePageHeightOnceLoaded) {
    // Fixture account data is wrapped as a success answer and handed to the screen as
    // userAccountInfo.
    const QJsonObject data = m_shop->fixtureData("account/account_level.json");
    auto *rules = dynamic_cast<LQUserRulesViewController *>(
        open("LQUserRulesViewController", {{"userAccountInfo", levelAnswer(data).toVariantMap()}}));
    ASSERT_TRUE(rules);
    EXPECT_EQ(titleOf(rules), "会员说明");
    TableView *table = rules->userRulesTableView();
    ASSERT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(rules->userRulesView());
    EXPECT_EQ(rules->userRulesView()->currentPrivilegeLable()->text(), "黄金会员");
    EXPECT_EQ(rules->userRulesView()->nextPrivilegeLable()->text(), "钻石会员");
    // The first section's single row is 165 points tall.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 165);
    // Before the rules page loads, the second section's row is the screen height plus 5; the test
    // waits up to 20 s for it to change.
    const qreal screenRow = VedUrEroVuzoziva::screenHeight() + 5;
    ASSERT_TRUE(waitShown(rules->webView()));
    EXPECT_TRUE(rules->webView()->html().contains("会员等级规则"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return table->rectForRowAtIndexPath(IndexPath{1, 0}).height() != screenRow; }, 20000));
    const qreal row = table->rectForRowAtIndexPath(IndexPath{1, 0}).height();
    // Once loaded, the row is the web view's height plus 5, larger than 5 but smaller than the
    // initial height.
    EXPECT_EQ(row, View::frame(rules->webView()).height() + 5);
    EXPECT_GT(row, 5);
    EXPECT_LT(row, screenRow);
}

TEST_F(SettingsTest, NoUpgradeInformationLeavesTheRulesUnloaded) {
    QJsonObject data = m_shop->fixtureData("account/account_level.json");
    // With empty upgrade_info the rules page is never loaded, so after 100 ms the web view is
    // empty and the row keeps its initial height.
    data["upgrade_info"] = "";
    auto *rules = dynamic_cast<LQUserRulesViewController *>(
        open("LQUserRulesViewController", {{"userAccountInfo", levelAnswer(data).toVariantMap()}}));
    ASSERT_TRUE(rules);
    TestSupport::processEvents(100);
    EXPECT_TRUE(rules->webView()->html().isEmpty());
    EXPECT_EQ(rules->userRulesTableView()->rectForRowAtIndexPath(IndexPath{1, 0}).height(),
              VedUrEroVuzoziva::screenHeight() + 5);
}

// The lists span the window: a wider table pushes the grouped card's right edge and the scroll
// indicator out of sight.
TEST_F(SoftListTest, TheAppsAndRulesListsAreAsWideAsTheWindow) {
    LanQiSoftViewController *apps = openApps();
    ASSERT_TRUE(apps);
    // Both tables must match the window width, and the first card's right edge, mapped into window
    // coordinates, must not pass the window's right edge.
    const int window = m_window->width();
    EXPECT_EQ(apps->softListTableView()->width(), window);
    const QJsonObject data = m_shop->fixtureData("account/account_level.json");
    auto *rules = dynamic_cast<LQUserRulesViewController *>(
        open("LQUserRulesViewController", {{"userAccountInfo", levelAnswer(data).toVariantMap()}}));
    ASSERT_TRUE(rules);
    TableView *table = rules->userRulesTableView();
    EXPECT_EQ(table->width(), window);
    TableViewCell *card = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_TRUE(card);
    EXPECT_LE(card->mapTo(m_window.get(), QPoint(card->width(), 0)).x(), window);
}
