// The help screen driven by taps: its header, the two help-centre pages and the version check
// with each answer the server can give, against the shop sandbox.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "SettingsTestSupport.h"
#include "partners/PartnerServices.h"
#include "platform/UserDefaults.h"
#include "sandbox/shop/AccountState.h"
#include "settings/LQHelpViewController.h"
#include "settings/SupportPages.h"
#include "shell/Lifecycle.h"
#include "ui/TableViewCell.h"
#include "ui/WebView.h"

namespace {

// Records every URL it is given and reports each open as done, so tests can see what the screen
// tried to open without anything leaving the test.
struct RecordingOpener : UrlOpener {
    QList<QUrl> opened;
    bool open(const QUrl &url) override {
        opened << url;
        return true;
    }
};

}  // namespace

class HelpScreenTest : public SettingsTest {
protected:
    // Saves the current partner services before the recording opener is swapped in, so TearDown
    // can put them back. exitProcess is replaced by a counter, so a compulsory update's exit is
    // counted instead of ending the test run.
    void SetUp() override {
        SettingsTest::SetUp();
        m_opener = std::make_shared<RecordingOpener>();
        PartnerServices services = PartnerServices::current();
        m_saved = services;
        services.opener = m_opener;
        PartnerServices::replace(services);
        m_app->lifecycle()->exitProcess = [this] { ++m_exits; };
    }
    void TearDown() override {
        // The services are put back before the base teardown runs, so later tests start with the
        // saved opener again.
        PartnerServices::replace(m_saved);
        SettingsTest::TearDown();
    }

    // Reaches the help screen the way the app does, from the root, and settles so the push has
    // finished before the top screen is read.
    LQHelpViewController *openHelp() {
        Go2PageUtility::go2HelpController(root());
        settle();
        auto *help = qobject_cast<LQHelpViewController *>(top());
        EXPECT_TRUE(help);
        return help;
    }
    // As these tests use them: row 0 opens the terms, row 1 checks the version, and row 2 opens
    // the about page.
    void tapRow(LQHelpViewController *help, int row) {
        TableViewCell *cell = help->helpTableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        tap(cell);
        TestSupport::processEvents();
    }
    // Scripts a single answer to the version check with result "1" and the title "发现新版本". The two
    // flags go as strings, and the url and text are the same on every call.
    void scriptUpdate(const QString &hasUpdate, const QString &force) {
        answerOnce("account/check_for_update.json",
                   QJsonObject{{"has_update", hasUpdate},
                               {"force_update", force},
                               {"url", "https://127.0.0.1/download/lanqi"},
                               {"text", "新版本修复了若干问题"}},
                   "1", "发现新版本");
    }

    std::shared_ptr<RecordingOpener> m_opener;
    PartnerServices m_saved;
    int m_exits = 0;
};

TEST_F(HelpScreenTest, TheHeaderShowsTheVersionAndTheRowsOpenTheTwoPages) {
    LQHelpViewController *help = openHelp();
    ASSERT_TRUE(help);
    EXPECT_EQ(titleOf(help), "关于蓝琪");
    EXPECT_EQ(help->versionLabel()->text(), "iPhone V2.0");
    // The header's height follows the screen: on a 568 screen it is 568 - 272 = 296.
    EXPECT_EQ(help->helpTableView()->tableHeaderView()->height(), VedUrEroVuzoziva::screenHeight() - 272);
    // The logo sits centred near the header's top, the version right under it.
    auto *logo = help->helpTableView()->tableHeaderView()->findChild<QWidget *>("logoImageView");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->y(), 20);
    // x * 2 + width == 320 means the logo has equal margins on a 320-wide header. For example, a
    // logo 100 wide must sit at x = 110.
    EXPECT_EQ(logo->x() * 2 + logo->width(), 320);
    EXPECT_GT(help->versionLabel()->y(), logo->y() + logo->height());

    struct Case {
        int row;
        QString label;
        QString title;
    };
    // Row 1 is left out of this loop: it runs the version check and opens no page.
    for (const Case &c : {Case{0, "mobile_app_user_terms", "服务条款"}, Case{2, "mobile_app_about_us", "关于蓝琪"}}) {
        m_server.clearRequests();
        tapRow(help, c.row);
        // waitIdle waits for the page request to finish, and settle lets the push animation end
        // before the top screen is read.
        ASSERT_TRUE(waitIdle(help));
        settle();
        ASSERT_EQ(requestsTo("help_center/get_page.json").size(), 1);
        EXPECT_EQ(requestsTo("help_center/get_page.json").first().field("label"), c.label);
        auto *page = dynamic_cast<LQStaticHelpPageViewController *>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(titleOf(page), c.title);
        EXPECT_FALSE(page->m_content().isEmpty());
        // Pops without animation, so the next case taps its row from the help screen again.
        tab(0)->popViewController(false);
        settle();
    }
}

TEST_F(HelpScreenTest, AFailedPageRequestShowsItsErrorAndOpensNothing) {
    LQHelpViewController *help = openHelp();
    // A failed page answer has result "0", no data and a message, and that message is what the
    // alert shows.
    answerOnce("help_center/get_page.json", QJsonValue(), "0", "页面暂时无法打开");
    tapRow(help, 2);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "页面暂时无法打开");
    EXPECT_EQ(top(), help);
    EXPECT_EQ(help->g_loadingViewRetainCount(), 0);
}

TEST_F(HelpScreenTest, NoNewerVersionSaysSoAndChangesNothing) {
    LQHelpViewController *help = openHelp();
    // An old update address is stored first, to show that a "no update" answer leaves it
    // untouched.
    m_app->setUpdateAppURL("https://127.0.0.1/old");
    scriptUpdate("0", "0");
    tapRow(help, 1);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "当前已经是最新版本");
    EXPECT_EQ(m_app->updateAppURL(), "https://127.0.0.1/old");
    EXPECT_EQ(help->g_loadingViewRetainCount(), 0);
}

// An answer that leaves has_update out (absent, null or blank) offers no update: the latest.
TEST_F(HelpScreenTest, AnAnswerWithoutHasUpdateSaysTheVersionIsTheLatest) {
    LQHelpViewController *help = openHelp();
    // Undefined stands for the key being left out: the branch below inserts only the null and the
    // blank values.
    for (const QJsonValue &hasUpdate : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null), QJsonValue(" ")}) {
        QJsonObject data{{"force_update", "0"}, {"url", "https://127.0.0.1/download/lanqi"}, {"text", "t"}};
        if (!hasUpdate.isUndefined()) data.insert("has_update", hasUpdate);
        SCOPED_TRACE(QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString());
        answerOnce("account/check_for_update.json", data, "1", "发现新版本");
        tapRow(help, 1);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), "当前已经是最新版本");
        EXPECT_EQ(help->g_loadingViewRetainCount(), 0);
        pressAlertButton(0);
    }
    // None of the three answers opens anything.
    EXPECT_TRUE(m_opener->opened.isEmpty());
}

TEST_F(HelpScreenTest, AnOptionalUpdateOffersLaterOrNow) {
    LQHelpViewController *help = openHelp();
    // A fixed time with a fractional part. Choosing later stores that time under "upverdate" as
    // text with six decimals: 1700000000.5 becomes "1700000000.500000".
    m_clock->setNow(1700000000.5);
    scriptUpdate("1", "0");
    tapRow(help, 1);
    ASSERT_TRUE(waitForAlert());
    AlertView *alert = AlertView::visibleAlerts().last();
    EXPECT_EQ(alert->tag(), LQHelpViewController::kOptionalUpdateTag);
    EXPECT_EQ(alert->title(), "发现新版本");
    EXPECT_EQ(alert->message(), "新版本修复了若干问题");
    pressAlertButton(0);  // "以后再说"
    EXPECT_EQ(UserDefaults::standard().string("upverdate"), "1700000000.500000");
    EXPECT_TRUE(m_opener->opened.isEmpty());

    // The key is removed, so the second round can show that choosing to upgrade now does not write
    // it.
    UserDefaults::standard().remove("upverdate");
    scriptUpdate("1", "0");
    tapRow(help, 1);
    pressAlertButton(1);  // "立即升级"
    EXPECT_EQ(m_opener->opened, QList<QUrl>{QUrl("https://127.0.0.1/download/lanqi")});
    EXPECT_FALSE(UserDefaults::standard().contains("upverdate"));
    // An optional update opens the address but never ends the process.
    EXPECT_EQ(m_exits, 0);
}

TEST_F(HelpScreenTest, ACompulsoryUpdateOpensTheAddressThenEnds) {
    LQHelpViewController *help = openHelp();
    scriptUpdate("1", "1");
    tapRow(help, 1);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), LQHelpViewController::kCompulsoryUpdateTag);
    // A compulsory update offers a single button, "升级", at index 0.
    EXPECT_EQ(AlertView::visibleAlerts().last()->buttonAtIndex(0)->text(), "升级");
    pressAlertButton(0);
    EXPECT_EQ(m_opener->opened, QList<QUrl>{QUrl("https://127.0.0.1/download/lanqi")});
    // Pressing that button opens the address and then ends the process exactly once.
    EXPECT_EQ(m_exits, 1);
}

TEST_F(HelpScreenTest, OnlyWebUpdateAddressesAreOpened) {
    LQHelpViewController *help = openHelp();
    const struct {
        const char *url;
        bool opened;
    } cases[] = {{"file:///etc/passwd", false},
                 {"lanqi-update://install", false},
                 {"http://example.com/lanqi", false},
                 {"http://127.0.0.1/download/lanqi", true},
                 {"https://example.com/lanqi", true}};
    // m_exits keeps growing across cases, so each case compares it with a running count of its
    // own.
    int exits = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        m_opener->opened.clear();
        answerOnce("account/check_for_update.json",
                   QJsonObject{{"has_update", "1"}, {"force_update", "1"}, {"url", c.url}, {"text", "必须升级"}}, "1",
                   "发现新版本");
        tapRow(help, 1);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), "必须升级");
        pressAlertButton(0);
        EXPECT_EQ(m_opener->opened.size(), c.opened ? 1 : 0);
        // A refused address still ends the old version.
        EXPECT_EQ(m_exits, ++exits);
    }
}

// "1" offers an update and "0" or none says the version is the latest: an answer that cannot
// mean either is no answer.
TEST_F(HelpScreenTest, AnUnusableVersionAnswerIsNeverUpToDate) {
    LQHelpViewController *help = openHelp();
    QJsonObject missing{{"force_update", "0"}, {"url", "https://127.0.0.1/download/lanqi"}, {"text", "t"}};
    // Builds the data with has_update set to the given value and every other field as in a normal
    // answer.
    const auto with = [&](const QJsonValue &hasUpdate) {
        QJsonObject data = missing;
        data.insert("has_update", hasUpdate);
        return data;
    };
    // The unusable answers are: null data, a string in place of an object, has_update "abc", a
    // huge number as text and as a number, and -1 as text and as a number.
    const QJsonValue answers[] = {QJsonValue::Null, QJsonValue("abc"), with("abc"), with("1e+308"),
                                  with(1e308),      with("-1"),        with(-1)};
    for (const QJsonValue &data : answers) {
        // Each value is wrapped in an array so that null and plain strings can also be printed as
        // JSON in the trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).toStdString());
        answerOnce("account/check_for_update.json", data, "1", "发现新版本");
        tapRow(help, 1);
        ASSERT_TRUE(waitForAlert());
        // Every one of these ends in the shared network error with code 30001. None of them ends
        // in "the latest" or in an update offer.
        EXPECT_EQ(alertMessage(), "当前网络异常，请稍后刷新!\n(错误代码:30001)");
        EXPECT_EQ(help->g_loadingViewRetainCount(), 0);
        pressAlertButton(0);
    }
    EXPECT_TRUE(m_opener->opened.isEmpty());
}

TEST_F(HelpScreenTest, AFailedCheckShowsItsErrorOrTheSharedMessage) {
    struct Case {
        QString message;
        QString shown;
    };
    LQHelpViewController *help = openHelp();
    // A failed check with a message shows that message as it is; an empty message falls back to
    // the shared network error.
    for (const Case &c :
         {Case{"服务器繁忙", "服务器繁忙"}, Case{"", "当前网络异常，请稍后刷新!\n(错误代码:30001)"}}) {
        answerOnce("account/check_for_update.json", QJsonValue(), "0", c.message);
        tapRow(help, 1);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), c.shown);
        EXPECT_EQ(help->g_loadingViewRetainCount(), 0);
        pressAlertButton(0);
    }
}

TEST_F(HelpScreenTest, ACheckEndingWith402LeavesTheScreenUsable) {
    LQHelpViewController *help = openHelp();
    // A result of "402" with no data and no message: the request ends, and the screen shows no
    // alert of its own.
    answerOnce("account/check_for_update.json", QJsonValue(), "402", "");
    tapRow(help, 1);
    ASSERT_TRUE(waitIdle(help));
    TestSupport::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(HelpScreenTest, TheSandboxAnswersNoneOptionalAndForcedUpdates) {
    registerSupportHandlers(m_server, m_shop);  // the shop's own answer, not the fixture's default
    LQHelpViewController *help = openHelp();
    struct Case {
        QString answer;
        int tag;
        QString message;
    };
    for (const Case &c : {Case{"", 0, "当前已经是最新版本"},
                          Case{"optional", LQHelpViewController::kOptionalUpdateTag, {}},
                          Case{"forced", LQHelpViewController::kCompulsoryUpdateTag, {}}}) {
        SCOPED_TRACE(c.answer.toStdString());
        {
            // Holds the shop's mutex while changing the answer, so the handlers registered above
            // never read it half-written.
            std::lock_guard lock(m_shop->mutex());
            m_shop->accounts.updateAnswer = c.answer;
        }
        tapRow(help, 1);
        ASSERT_TRUE(waitForAlert());
        AlertView *alert = AlertView::visibleAlerts().last();
        EXPECT_EQ(alert->tag(), c.tag);
        // An update answer carries the "发现新版本" title and leaves an update address ending in
        // "/download/lanqi.html". With no update, only the message is checked.
        if (c.tag) {
            EXPECT_EQ(alert->title(), "发现新版本");
            EXPECT_TRUE(m_app->updateAppURL().endsWith("/download/lanqi.html"));
        } else {
            EXPECT_EQ(alert->message(), c.message);
        }
        // Index 0 is the first button of each alert; on the forced case that is the only button,
        // "升级".
        pressAlertButton(0);
    }
}
