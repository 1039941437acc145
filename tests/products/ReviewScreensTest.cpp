/*
 * Drives the screens reached from a product page against the sandbox server and a virtual clock:
 * the three-tab list (two web tabs and the report table), the review detail, and the plain product
 * web page. The `ReviewScreensTest` fixture opens screens, taps and swipes, and reads back what
 * the sandbox was asked, through `pagesAsked`, plus the visible toasts. A fake login screen is
 * registered under the login screen's name for the length of each test. Most tests follow the same
 * order: open the product, open a tab of the list, wait for its requests to settle, act, then pop
 * back to the root. The shared buy bar moves between these screens, and its parent and delegate
 * are checked at each step.
 */
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Animations.h"
#include "platform/DeviceInfo.h"
#include "ui/Color.h"
#include "platform/UserDefaults.h"
#include "products/LQCommentStarView.h"
#include "products/LanQiCommentaryDetailViewController.h"
#include "products/LanQiCommentaryListViewController.h"
#include "products/LanQiFunctionWebViewController.h"
#include "shell/LQGlobal.h"
#include "shell/LoginGate.h"
#include <QApplication>
#include "ui/ViewExtensions.h"

namespace {

// The login screen as the gate sees it: a success logs in, closes and resumes what waited.
class FakeLoginScreen : public ViewController, public LoginGateScreen {
public:
    // The gate's setters are accepted and ignored. Only the resume action is kept.
    void setCurrentLoginAndRegistType(bool) override {}
    void setControllerFromSource(int) override {}
    void setTarget(const GateAction &resume) override { m_resume = resume; }
    void setFromController(ViewController *, ViewController *) override {}
    // Stores login data as a real login would, then leaves and runs what waited for the login.
    void succeed() {
        auto *record = YKUserInfoUtility::shareData()->m_userDataInfo();
        record->setMaccount("shopper_token");
        record->setMtk("token");
        record->setMuserstatus(true);
        // The action is copied to a local before the pop, so running it does not rely on this
        // screen's member once the screen has left the stack.
        GateAction resume = m_resume;
        navigationController()->popViewController(false);
        resume.runOnce();
    }

private:
    GateAction m_resume;
};

// Adds list-specific helpers on top of the product-detail fixture: waiting for screens, swiping
// the report table, reading requests and toasts.
class ReviewScreensTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        // Each push of the login screen's name now builds a `FakeLoginScreen`, which the reminder
        // test can drive.
        ScreenRegistry::registerScreen("LQLoginAndRegisterViewController",
                                       [](const QVariantMap &) { return new FakeLoginScreen; });
    }
    void TearDown() override {
        // Puts the network status back to 2, because the traffic-warning test switches it to 1 and
        // later tests would otherwise see cellular.
        LQGlobal::sharedGlobal().setCurrentNetworkStatus(2);
        ScreenRegistry::unregisterScreen("LQLoginAndRegisterViewController");
        DetailTest::TearDown();
    }

    // True when any analytics entry carries `name` as its second, space-separated word.
    static bool recorded(const QString &name) {
        for (const QString &entry : Analytics::current().recorded())
            if (entry.split(' ').value(1) == name) return true;
        return false;
    }
    template <class Screen>
    Screen *waitFor() const {
        Screen *screen = nullptr;
        // Polls until the top screen is of type `Screen`. It returns nullptr if the wait runs out.
        TestSupport::waitUntil([&] {
            screen = dynamic_cast<Screen *>(top());
            return screen != nullptr;
        });
        return screen;
    }
    // The product's page, then the finger on its link of that tab.
    LanQiCommentaryListViewController *openList(const QString &id, const QString &source, int tag) {
        LanQiProductDetailViewController *screen = open(id, source);
        return screen ? openListFrom(screen, tag) : nullptr;
    }
    // Taps every direct child button of detail row 3 whose tag matches, then waits for the list to
    // settle.
    LanQiCommentaryListViewController *openListFrom(LanQiProductDetailViewController *screen, int tag) {
        TableViewCell *cell = row(screen, 3);
        if (!cell) return nullptr;
        for (Button *button : cell->contentView()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
            if (View::tag(button) == tag) tap(button);
        return waitForList();
    }
    // Waits for the list to appear and then for its first load to end.
    LanQiCommentaryListViewController *waitForList() const {
        auto *list = waitFor<LanQiCommentaryListViewController>();
        if (list)
            TestSupport::waitUntil([list] {
                // A web tab (tag other than 2) is settled once no request runs. The report tab
                // must also show rows, the no-content label or the retry button, so failed and
                // empty first pages also end the wait.
                return !list->m_isRequesting() &&
                       (list->tag() != 2 || !list->m_mutarray_reportList().isEmpty() ||
                        (list->m_label_Nocontent() && list->m_label_Nocontent()->isVisible()) ||
                        (list->retryButton() && list->retryButton()->isVisible()));
            });
        return list;
    }
    // A finger pushing the list up by a screen's worth, the virtual clock running the glide out.
    void swipeUp(TableView *table) {
        // Drags from 30 points above the table's bottom to 30 points below its top, in 8 moves 16
        // ms apart on the virtual clock, so the table sees a fast flick.
        Finger finger(table);
        const QPoint from(160, table->height() - 30), to(160, 30);
        finger.press(from);
        for (int i = 1; i <= 8; ++i) {
            m_clock->advance(0.016);
            finger.move(from + (to - from) * i / 8);
        }
        finger.release(to);
        // Three seconds of virtual time let the deceleration run out before events are processed.
        m_clock->advance(3);
        TestSupport::processEvents(20);
    }
    // The same flick in the other direction, which pulls the list back from its end.
    void swipeDown(TableView *table) {
        Finger finger(table);
        const QPoint from(160, 30), to(160, table->height() - 30);
        finger.press(from);
        for (int i = 1; i <= 8; ++i) {
            m_clock->advance(0.016);
            finger.move(from + (to - from) * i / 8);
        }
        finger.release(to);
        m_clock->advance(3);
        TestSupport::processEvents(20);
    }
    // Stops as soon as the offset reaches its maximum, or after 20 swipes, so a table that cannot
    // reach its end does not loop forever.
    void swipeToEnd(TableView *table) {
        for (int i = 0; i < 20 && table->contentOffset().y() < table->maximumContentOffset().y(); ++i)
            swipeUp(table);
    }
    // Formats each review request as product/page/rows/rate. For example "2001/2/10/0" is page 2
    // of product 2001, 10 rows a page, rate 0.
    QStringList pagesAsked() const {
        QStringList pages;
        for (const SandboxRequest &r : requestsTo("ajax/reports_aggregate.json"))
            pages << r.field("product_id") + '/' + r.field("page") + '/' + r.field("rows_per_page") + '/' +
                         r.field("rate");
        return pages;
    }
    // The texts of the toasts on screen: their labels over the window.
    static QList<Label *> toastLabels() {
        QList<Label *> shown;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *label = qobject_cast<Label *>(widget))
                if (label->isVisible() && label->parentWidget() &&
                    QString(label->parentWidget()->metaObject()->className()) != "LanQiCommentaryListTableCell")
                    shown << label;
        return shown;
    }
    static QStringList toasts() {
        QStringList texts;
        for (Label *label : toastLabels()) texts << label->text();
        return texts;
    }
    // Hides the cart and traffic toasts that are still showing, so a later check sees only toasts
    // raised after this call.
    static void dropToasts() {
        for (Label *label : toastLabels())
            if (label->text() == "已加入购物车" || label->text().startsWith("该页面图文较多"))
                label->parentWidget()->hide();
        TestSupport::processEvents();
    }
    // Fixture URLs carry a `{{origin}}` placeholder. Replacing it with the sandbox origin gives
    // the address the web view should load.
    QString expand(QString text) const { return text.replace("{{origin}}", m_server.origin()); }
};

}  // namespace

// ---- The reviews screen

TEST_F(ReviewScreensTest, EachTabOpensItsPageUnderTheBorrowedBar) {
    // Tag 0 opens the details page, tag 1 the pictures page and tag 2 the report table. The URL
    // for each web tab is read from the key named in its fixture.
    struct Case {
        QString id, source;
        int tag;
        QString fixture, urlKey;
    };
    const Case cases[] = {{"hd1001", "deal", 0, "deal/detail.hd1001.json", "detail_url"},
                          {"3001", "mall", 1, "mall/detail.3001.json", "pictures_url"},
                          {"hd1001", "deal", 2, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.source).arg(c.tag).toStdString());
        // The request log is cleared per case, so `pagesAsked().last()` belongs to this case only.
        m_server.clearRequests();
        LanQiCommentaryListViewController *list = openList(c.id, c.source, c.tag);
        ASSERT_TRUE(list);
        // The switch: three tabs, the opening one marked.
        for (int tag : {1, 2, 3}) {
            ASSERT_TRUE(list->titleButton(tag)) << tag;
            // Title button tags start at 1, so list tag 0 marks button 1 and list tag 2 marks
            // button 3.
            EXPECT_EQ(list->titleButton(tag)->isSelected(), tag == c.tag + 1) << tag;
        }
        EXPECT_EQ(list->titleButton(1)->title(), "详情");
        EXPECT_EQ(list->titleButton(3)->title(), "口碑");
        // The product page's bar sits at the bottom of this screen, answering to it.
        LQDetailProductBuyButtonView *bar = list->detailProductBuyButtonView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->parentWidget(), list);
        // On the list the bar carries tag 1 and answers to the list, while the tab bar hides so
        // the bar is not covered.
        EXPECT_EQ(View::tag(bar), 1);
        EXPECT_EQ(bar->delegate(), static_cast<LQDetailProductBuyButtonViewDelegate *>(list));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(tabs()->isTabBarHidden());
        if (c.tag == 2) {
            EXPECT_TRUE(list->m_table_reportList()->isVisible());
            // The first report page holds 10 rows and is asked as page 1 of product 2001 with rate
            // 0.
            EXPECT_EQ(list->m_mutarray_reportList().size(), 10);
            EXPECT_EQ(pagesAsked().last(), "2001/1/10/0");
        } else {
            ASSERT_TRUE(list->webView());
            EXPECT_TRUE(list->webView()->isVisible());
            EXPECT_FALSE(list->m_table_reportList()->isVisible());
            // The URL is taken from the fixture before the wait, so the comparison does not depend
            // on what the screen has done yet.
            const QString url = expand(fixtureData(c.fixture).value(c.urlKey).toString());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->webView()->url().isEmpty(); }));
            EXPECT_EQ(list->webView()->url().toString(), url);
        }
        // Back to the product list's root with no animation, so the next case starts from a clean
        // navigation stack.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A brand-sale ("media") product opened with tag 2 gets no third title button, yet its report
// table is shown and filled.
TEST_F(ReviewScreensTest, ABrandSaleHasNoReportTabButItsReportsStillLoad) {
    LanQiProductDetailViewController *screen = open("hp5011", "media");
    ASSERT_TRUE(screen);
    // The list is pushed directly through the router with empty web addresses, the product's bar
    // and tag 2.
    Go2PageUtility::go2CommentaryListViewController(screen, "media", "", "", bar(screen), {}, QString(), 2);
    LanQiCommentaryListViewController *list = waitForList();
    ASSERT_TRUE(list);
    // No button 3 exists, and neither of the two remaining buttons is marked, because the open tab
    // has no button.
    EXPECT_EQ(list->titleButton(3), nullptr);
    EXPECT_FALSE(list->titleButton(1)->isSelected());
    EXPECT_FALSE(list->titleButton(2)->isSelected());
    EXPECT_FALSE(list->m_mutarray_reportList().isEmpty());
    EXPECT_TRUE(list->m_table_reportList()->isVisible());
}

// A brand-sale product's "详情" page shows; a "实拍" page the server answers with its JSON error
// is a failed load, and nothing of that answer reaches the screen.
TEST_F(ReviewScreensTest, ASaleProductsPagesShowAndAnErrorAnswerShowsNothing) {
    // The two web addresses come from the brand-sale fixture. The pictures page is scripted to
    // answer 404 with a JSON error body.
    LanQiProductDetailViewController *screen = open("hp50305", "media");
    ASSERT_TRUE(screen);
    const QJsonObject detail = fixtureData("pop/detail.hp50305.json");
    const QString detailUrl = expand(detail.value("detail_url").toString());
    const QString picturesUrl = expand(detail.value("pictures_url").toString());
    // A 404 carrying the server's JSON error envelope, so the test can check that none of its
    // words appear on screen.
    m_server.script("m/deal/hp50305/pictures.html",
                    ScriptedReply{404, R"({"result":"0","error":"10404","message":"接口不存在","data":null})"});
    struct Case {
        int tag;
        bool shows;
    } cases[] = {{0, true}, {1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        Go2PageUtility::go2CommentaryListViewController(screen, "media", detailUrl, picturesUrl, bar(screen), {},
                                                        QString(), c.tag);
        LanQiCommentaryListViewController *list = waitFor<LanQiCommentaryListViewController>();
        ASSERT_TRUE(list);
        WebView *web = list->webView();
        // Waits until the page for this tag has been asked for and the web view has stopped
        // loading, so both the shown page and the error page are checked after the fact.
        ASSERT_TRUE(TestSupport::waitForPage([&] { return web && !requestsTo(QString(c.tag ? "m/deal/hp50305/pictures.html" : "m/deal/hp50305/detail.html")).isEmpty() && !web->isLoading(); }));
        if (c.shows) {
            EXPECT_EQ(web->url().toString(), detailUrl);
            EXPECT_TRUE(web->text().contains(detail.value("product_name").toString()));
        } else {
            // Neither the error code nor the message may appear in the page's source or text.
            EXPECT_FALSE(web->html().contains("10404"));
            EXPECT_FALSE(web->text().contains(QStringLiteral("接口不存在")));
        }
        // Only the list is popped. The product screen stays for the next case.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// The reviews list takes the product's category for its buy road from a deal only; the review
// detail takes it for brand-sale products too.
TEST_F(ReviewScreensTest, TheCategoryOfTheBuyRoadByPageSource) {
    // `category` is what the product screen is opened with. `listCategory` is what the list must
    // keep: the deal keeps it, and the brand sale gets an empty string.
    struct Case {
        const char *id, *source, *category;
        const char *listCategory;
    } cases[] = {{"hd1906", "deal", "lottery_custom", "lottery_custom"}, {"hp5011", "media", "media", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        LanQiProductDetailViewController *screen = open(c.id, c.source, c.category);
        ASSERT_TRUE(screen);
        Go2PageUtility::go2CommentaryListViewController(screen, c.source, "", "", bar(screen), {}, QString(), 2);
        LanQiCommentaryListViewController *list = waitForList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->m_category(), QString::fromUtf8(c.listCategory));
        // Only the brand sale goes on to the review detail, which must still carry "media"
        // although its list carried none.
        if (QLatin1String(c.source) == QLatin1String("media")) {
            ASSERT_FALSE(list->m_mutarray_reportList().isEmpty());
            Go2PageUtility::go2CommentaryDetialViewController(list, list->m_mutarray_reportList().first().report_id(),
                                                              c.source, bar(screen), {}, QString());
            auto *detail = waitFor<LanQiCommentaryDetailViewController>();
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->m_category(), "media");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A web tab follows the finger, and dragged to its end, the page's last line stands above the
// borrowed buy bar, at either height.
TEST_F(ReviewScreensTest, AWebTabFollowsTheFingerAndEndsAboveTheBar) {
    // The test changes the device screen height. `ScreenBack` restores the old size in its
    // destructor, which runs even when an ASSERT leaves the test early.
    const QSize screen = DeviceInfo::current().screenSize;
    struct ScreenBack {
        QSize size;
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screen};
    QByteArray page = "<html><body style=\"margin:0\">";
    // Forty 30-pixel lines plus a final one with the id `last`: 1230 pixels, taller than either
    // screen, so the page must scroll.
    for (int i = 0; i < 40; ++i) page += "<p style=\"height:30px;margin:0\">第" + QByteArray::number(i) + "行</p>";
    page += "<p id=last style=\"height:30px;margin:0\">最后一行</p></body></html>";
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        // Each height relaunches the app and reshows the window, so the layout is built for that
        // size.
        DeviceInfo::current().screenSize = QSize(320, height);
        launch();
        m_window->show();
        TestSupport::processEvents(20);
        // Alerts raised at launch are dismissed first so the drags reach the web view.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        ScriptedReply reply{200, page};
        reply.contentType = "text/html; charset=utf-8";
        m_server.script("m/deal/hd1001/detail.html", reply);
        LanQiCommentaryListViewController *list = openList("hd1001", "deal", 0);
        ASSERT_TRUE(list);
        WebView *web = list->webView();
        ASSERT_TRUE(TestSupport::waitForPage([&] { return web->engineView() && !web->isLoading(); }));
        // Runs a script in the page and waits for its reply. It returns the result as a number, or
        // 0 if no value comes.
        const auto ask = [web](const QString &script) {
            std::optional<QVariant> answer;
            web->evaluateJavaScript(script, [&](const QVariant &value) { answer = value; });
            TestSupport::waitForPage([&] { return answer.has_value(); });
            return answer.value_or(QVariant()).toDouble();
        };
        ASSERT_EQ(ask("window.scrollY"), 0);
        // The bar's top and the web view's top are both mapped into window coordinates, so the
        // page's rectangle can be compared with them.
        const int barTop = list->detailProductBuyButtonView()->mapTo(m_window.get(), QPoint(0, 0)).y();
        const int webTop = web->mapTo(m_window.get(), QPoint(0, 0)).y();
        const qreal zoom = web->engineView()->property("zoomFactor").toReal();
        // Converts the last line's bottom from page pixels to window points with the engine's
        // zoom, measured from the web view's top.
        const auto lastBottom = [&] {
            return webTop + ask("document.getElementById('last').getBoundingClientRect().bottom") * zoom;
        };
        // Twelve drags of 300 points each, 3600 in all, well past the page's length, so the page
        // is pushed to its end.
        for (int i = 0; i < 12; ++i) {
            Finger finger(web);
            finger.press(QPoint(160, web->height() - 40));
            for (int step = 1; step <= 6; ++step) finger.move(QPoint(160, web->height() - 40 - 50 * step));
            finger.release(QPoint(160, web->height() - 340));
            TestSupport::processEvents(5);
        }
        // At the end the last line's bottom must be at or above the bar's top, up to 15 s of
        // waiting.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return ask("window.scrollY") > 0 && lastBottom() <= barTop; }, 15000))
            << lastBottom() << " / " << barTop;
        // It must also be within 40 points of the bar, so the page ends just above the bar rather
        // than leaving a large gap.
        EXPECT_GT(lastBottom(), barTop - 40);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Checks the first three report rows against the fixture rows: text, colours, the badge, the
// stars, and a tap into the detail.
TEST_F(ReviewScreensTest, RowsShowBadgeStarsAndColoursAndOpenTheReport) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    const QJsonArray rows = fixtureData("ajax/reports_aggregate.2001.json").value("rows").toArray();
    TableView *table = list->m_table_reportList();
    int longAbstracts = 0;
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        const QJsonObject report = rows.at(i).toObject();
        auto *cell = static_cast<LanQiCommentaryListTableCell *>(table->cellForRowAtIndexPath(IndexPath{0, i}));
        ASSERT_TRUE(cell);
        // Each report row is 110 points tall.
        EXPECT_EQ(View::frame(cell).height(), 110);
        EXPECT_EQ(cell->m_label_title()->text(), report.value("title").toString());
        EXPECT_EQ(cell->m_label_title()->textColor(), QColor("#ED145B"));
        EXPECT_EQ(cell->m_label_userName()->text(), report.value("nickname").toString());
        EXPECT_EQ(cell->m_label_data()->text(), report.value("content_abstract_300").toString());
        // Three lines at most, the last ending in "…" when the abstract goes on.
        EXPECT_EQ(cell->m_label_data()->numberOfLines(), 3);
        EXPECT_EQ(cell->m_label_data()->lineBreakMode(), LineBreakMode::TailTruncation);
        // A row counts as long when its abstract, measured with no line limit, is taller than with
        // the three-line limit.
        if (cell->m_label_data()->textRectForBounds(QRectF(0, 0, 300, 1e6), 0).height() >
            cell->m_label_data()->textRectForBounds(QRectF(0, 0, 300, 1e6), 3).height())
            ++longAbstracts;
        // The badge view with tag 1122 always exists and shows only when `is_valuable` is "1".
        QWidget *badge = View::viewWithTag(cell->contentView(), 1122);
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->isVisible(), report.value("is_valuable").toString() == "1");
        auto *stars = qobject_cast<LQCommentStarView *>(View::viewWithTag(cell->contentView(), 201));
        ASSERT_TRUE(stars);
        EXPECT_FLOAT_EQ(stars->score(), report.value("rating").toString().toFloat());
        // The stars take the same 64 × 12 frame as in the star test, at the row's right.
        EXPECT_EQ(View::frame(stars), QRectF(246, 30, 64, 12));
    }
    EXPECT_GT(longAbstracts, 0);  // the shop's long abstracts are cut
    tap(table->cellForRowAtIndexPath(IndexPath{0, 1}));
    auto *detail = waitFor<LanQiCommentaryDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_str_reportId(), rows.at(1).toObject().value("report_id").toString());
}

// Page 2's reply is held behind a gate, so the test can watch the list while that request is open.
TEST_F(ReviewScreensTest, PagingRunsToTheLastPageOneRequestAtATime) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    m_server.clearRequests();
    TableView *table = list->m_table_reportList();
    // Page 2 takes its time: the footer says so and the list asks for nothing more meanwhile.
    const QJsonObject second = fixtureData("ajax/reports_aggregate.2001.p2.json");
    // The page-2 fixture is wrapped in the server's reply envelope and answered only once the gate
    // opens.
    ScriptedReply page{200, envelope(second)};
    page.gate = std::make_shared<SandboxGate>();
    m_server.script("ajax/reports_aggregate.json", page);
    swipeToEnd(table);
    // Swiping to the end asks for exactly one page: page 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pagesAsked().size() == 1; }));
    EXPECT_TRUE(list->m_isRequesting());
    EXPECT_TRUE(list->isFooterLoading());
    // While loading, the footer is 56 points tall and shows its loading state.
    EXPECT_EQ(View::frame(list->m_footerview()).height(), 56);
    swipeDown(table);
    swipeToEnd(table);
    // A second pull to the end while page 2 is pending must not send another request.
    EXPECT_EQ(pagesAsked().size(), 1);
    page.gate->open();
    // Opening the gate lets page 2 arrive: 10 + 10 rows, with the current page now 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->m_mutarray_reportList().size() == 20; }, 10000));
    EXPECT_FALSE(list->isFooterLoading());
    EXPECT_EQ(list->m_int_currpage(), 2);

    // Page 3 brings 5 rows, 25 in all, and is the last page.
    swipeToEnd(table);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->m_mutarray_reportList().size() == 25; }));
    // The last page: nothing more is asked, the footer stays empty.
    swipeDown(table);
    swipeToEnd(table);
    TestSupport::processEvents(50);
    // Only pages 2 and 3 were asked after the log was cleared. Nothing past the last page was
    // asked.
    EXPECT_EQ(pagesAsked(), QStringList({"2001/2/10/0", "2001/3/10/0"}));
    EXPECT_FALSE(list->isFooterLoading());
    // On the last page the footer is 0 points tall.
    EXPECT_EQ(View::frame(list->m_footerview()).height(), 0);
}

// A refused page 2 must leave the 10 rows in place, and paging must carry on once the finger moves
// the list again.
TEST_F(ReviewScreensTest, AFailedPageLetsPagingGoOn) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    m_server.clearRequests();
    TableView *table = list->m_table_reportList();
    // The refusal comes once the finger is off the list.
    ScriptedReply refusal{200, envelope(QJsonValue::Null, "系统繁忙", "0")};
    // The gate keeps the refusal back until the swipe is over, so the failure lands with the list
    // at rest.
    refusal.gate = std::make_shared<SandboxGate>();
    m_server.script("ajax/reports_aggregate.json", refusal);
    swipeToEnd(table);
    refusal.gate->open();
    // Waits for both the single request and the end of the request state.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pagesAsked().size() == 1 && !list->m_isRequesting(); }));
    // The footer goes; the failed page is not asked again until the finger moves the list.
    TestSupport::processEvents(50);
    EXPECT_EQ(pagesAsked().size(), 1);
    EXPECT_FALSE(list->isFooterLoading());
    EXPECT_EQ(list->m_mutarray_reportList().size(), 10);
    swipeDown(table);
    swipeToEnd(table);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->m_mutarray_reportList().size() >= 20; }));
    // The failed page is asked again as page 2, not page 3, so the page counter did not advance on
    // the failure.
    EXPECT_EQ(pagesAsked().mid(0, 2), QStringList({"2001/2/10/0", "2001/2/10/0"}));
}

// Whatever the failure of the first page, the tab shows its failed state and a way to try again.
TEST_F(ReviewScreensTest, AFirstPageThatFailsOffersAnotherTry) {
    // Four first-page failures: truncated JSON, a 500 HTML page, a 10 MiB body of one repeated
    // byte, and an envelope with result "0" and no data.
    const ScriptedReply failures[] = {
        ScriptedReply{200, "{\"result\":\"1\",\"data\":"},
        ScriptedReply{500, "<html><body>500 Internal Server Error</body></html>"},
        ScriptedReply{200, QByteArray(10 * 1024 * 1024, 'x')},
        ScriptedReply{200, envelope(QJsonValue::Null, "", "0")},
    };
    for (ScriptedReply failure : failures) {
        SCOPED_TRACE(failure.body.left(40).toStdString());
        failure.times = 2;  // the product page's review block asks first
        m_server.script("ajax/reports_aggregate.json", failure);
        LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
        ASSERT_TRUE(list);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list->retryButton() && list->retryButton()->isVisible(); }));
        // Each failure ends on the same retry button and title, with no rows kept.
        EXPECT_EQ(list->retryButton()->title(), "加载口碑失败,请点击重试!");
        EXPECT_TRUE(list->m_mutarray_reportList().isEmpty());
        // The finger on it asks again, and the reports come.
        tap(list->retryButton());
        // Once the scripted failures are used up, the retry gets the fixture's first page of 10
        // rows.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list->m_mutarray_reportList().size() == 10; }));
        EXPECT_FALSE(list->retryButton()->isVisible());
        EXPECT_TRUE(list->m_table_reportList()->isVisible());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A later page that comes back empty ends the paging under the rows; one without its page
// number or with no size goes on from the page asked, with the size in use.
TEST_F(ReviewScreensTest, ALaterPageEmptyOrWithoutNumbersKeepsThePaging) {
    // Page 2's answer is altered per case: the rows are emptied, keys are removed, or values are
    // replaced.
    struct Case {
        const char *name;
        bool emptyRows;
        QStringList dropped;   // keys left out of page 2's answer
        QJsonObject replaced;  // values put in their place
        QStringList asked;     // the pages asked after page 1
        int rows;
    };
    // An empty page 2 stops paging at 10 rows. A page 2 with no numbers or a size of 0 still leads
    // to page 3 with size 10, ending at 25 rows.
    const QList<Case> cases = {
        {"empty", true, {}, {}, {"2001/2/10/0"}, 10},
        {"no numbers", false, {"pageNumber", "rowsPerPage"}, {}, {"2001/2/10/0", "2001/3/10/0"}, 25},
        {"zero size", false, {}, {{"rowsPerPage", "0"}}, {"2001/2/10/0", "2001/3/10/0"}, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
        ASSERT_TRUE(list);
        m_server.clearRequests();
        TableView *table = list->m_table_reportList();
        QJsonObject second = fixtureData("ajax/reports_aggregate.2001.p2.json");
        // Only the `rows` array is emptied. The other page fields of the fixture stay.
        if (c.emptyRows) second.insert("rows", QJsonArray{});
        for (const QString &key : c.dropped) second.remove(key);
        for (auto it = c.replaced.begin(); it != c.replaced.end(); ++it) second.insert(it.key(), it.value());
        m_server.script("ajax/reports_aggregate.json", ScriptedReply{200, envelope(second)});
        swipeToEnd(table);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !pagesAsked().isEmpty() && !list->m_isRequesting(); }));
        // Three more pulls to the end prove that nothing past the expected pages is asked.
        for (int i = 0; i < 3; ++i) {
            swipeDown(table);
            swipeToEnd(table);
            TestSupport::waitUntil([&] { return !list->m_isRequesting(); });
        }
        TestSupport::processEvents(50);
        // The exact list of pages asked, so both extra requests and missing ones fail.
        EXPECT_EQ(pagesAsked(), c.asked);
        EXPECT_EQ(list->m_mutarray_reportList().size(), c.rows);
        EXPECT_TRUE(table->isVisible());
        // Even when a later page is empty, the no-content label stays hidden and the table stays
        // shown.
        EXPECT_FALSE(list->m_label_Nocontent() && list->m_label_Nocontent()->isVisible());
        EXPECT_FALSE(list->isFooterLoading());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Product "hd1003" has no reports, so the list shows the no-content label instead of the table.
TEST_F(ReviewScreensTest, AProductWithoutReportsSaysSo) {
    LanQiCommentaryListViewController *list = openList("hd1003", "deal", 2);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->m_label_Nocontent());
    EXPECT_TRUE(list->m_label_Nocontent()->isVisible());
    EXPECT_EQ(list->m_label_Nocontent()->text(), "该商品没有口碑信息");
    EXPECT_FALSE(list->m_table_reportList()->isVisible());
}

// Leaving the report tab and coming back must drop the loaded pages and ask for page 1 again.
TEST_F(ReviewScreensTest, BackOnTheReportTabTheListStartsAgainAtPageOne) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    swipeToEnd(list->m_table_reportList());
    // Every page the swipe asked for is in (the rows of page 2 can ask for page 3), so none
    // reaches the sandbox after its log is cleared.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list->m_mutarray_reportList().size() >= 20 && !list->m_isRequesting(); }));
    // Switching to the details tab shows the web view and hides the table.
    tap(list->titleButton(1));
    EXPECT_TRUE(list->titleButton(1)->isSelected());
    EXPECT_FALSE(list->titleButton(3)->isSelected());
    EXPECT_TRUE(list->webView()->isVisible());
    EXPECT_FALSE(list->m_table_reportList()->isVisible());
    m_server.clearRequests();
    // Button 3 is the report tab. The log was cleared just before, so only the reload's requests
    // are counted.
    tap(list->titleButton(3));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return list->m_table_reportList()->isVisible() && list->m_mutarray_reportList().size() == 10 &&
               !list->m_isRequesting();
    }));
    // A single request for page 1, with 10 rows and the current page back to 1.
    EXPECT_EQ(pagesAsked(), QStringList{"2001/1/10/0"});
    EXPECT_EQ(list->m_mutarray_reportList().size(), 10);
    EXPECT_EQ(list->m_int_currpage(), 1);
}

// The warning depends on the network status and the stored flag `show_detail_toast`.
TEST_F(ReviewScreensTest, TheTrafficWarningShowsOnceAndOnlyOnCellular) {
    // Starts with the flag at "0" so the warning has not yet been shown.
    UserDefaults::standard().setValue("show_detail_toast", QStringLiteral("0"));
    const QString warning = QStringLiteral("该页面图文较多,可能比较耗费流量");
    ASSERT_TRUE(openList("hd1001", "deal", 0));
    EXPECT_FALSE(toasts().contains(warning));
    EXPECT_EQ(UserDefaults::standard().string("show_detail_toast"), "0");
    tab(0)->popToRootViewController(false);

    // Network status 1 makes the warning show on the next details tab, and the flag is stored as
    // "1".
    LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
    ASSERT_TRUE(openList("hd1001", "deal", 0));
    EXPECT_TRUE(toasts().contains(warning));
    EXPECT_EQ(UserDefaults::standard().string("show_detail_toast"), "1");
    tab(0)->popToRootViewController(false);
    dropToasts();

    // With the flag at "1", a third open shows no warning even on cellular.
    ASSERT_TRUE(openList("hd1001", "deal", 0));
    EXPECT_FALSE(toasts().contains(warning));
}

// One bar object is passed along the stack. Its parent and delegate follow whichever screen is on
// top.
TEST_F(ReviewScreensTest, TheBarMovesToEachScreenOnTopAndBack) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LQDetailProductBuyButtonView *shared = bar(screen);
    TableView *pageTable = screen->detailPage()->m_tableView();
    // On the product page the bar lives inside the page's table.
    EXPECT_EQ(shared->parentWidget(), pageTable);
    LanQiCommentaryListViewController *list = openListFrom(screen, 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->detailProductBuyButtonView(), shared);
    EXPECT_EQ(shared->parentWidget(), list);

    tap(list->m_table_reportList()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto *detail = waitFor<LanQiCommentaryDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(shared->parentWidget(), detail);
    EXPECT_EQ(shared->delegate(), static_cast<LQDetailProductBuyButtonViewDelegate *>(detail));
    // On the review detail the bar's top is 120 points above the screen's bottom.
    EXPECT_EQ(View::frame(shared).top(), DeviceInfo::current().screenSize.height() - 120);

    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_EQ(shared->parentWidget(), list);
    EXPECT_EQ(shared->delegate(), static_cast<LQDetailProductBuyButtonViewDelegate *>(list));
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    // After two pops the product screen is on top again.
    ASSERT_EQ(top(), screen);
    // The page takes its bar and its taps back as its table asks for the header again.
    EXPECT_EQ(shared->parentWidget(), pageTable);
    EXPECT_TRUE(shared->isVisible());
    EXPECT_EQ(shared->delegate(),
              static_cast<LQDetailProductBuyButtonViewDelegate *>(screen->detailPage()));
    EXPECT_FALSE(tabs()->isTabBarHidden());
}

// What changes the product page while the list is on top (its sale ends, its reports arrive
// late) leaves the bar with the list, brought up to date; the page takes it back when it shows.
TEST_F(ReviewScreensTest, TheBarStaysOnTheListWhileThePageUnderItChanges) {
    // Two cases: the deal's sale ends while the list is on top, or the page's review request is
    // answered late.
    for (const bool saleEnds : {true, false}) {
        SCOPED_TRACE(saleEnds ? "the sale ends" : "the reports arrive");
        auto gate = std::make_shared<SandboxGate>();
        if (saleEnds) {
            QJsonObject deal = fixtureData("deal/detail.hd1001.json");
            // The server time is the virtual clock plus ".05" and the end is 30 s later, so the
            // sale ends during the test.
            deal.insert("server_current_time", QString::number(qint64(m_clock->now())) + ".05");
            deal.insert("end_time", QString::number(qint64(m_clock->now()) + 30));
            answerOnce("deal/detail.json", deal);
        } else {
            // The review request is held until `gate` opens, so the reports arrive after the list
            // is already on top.
            m_server.hold("ajax/reports_aggregate.json", gate);
        }
        LanQiProductDetailViewController *screen = open("hd1001", "deal", "product", saleEnds);
        ASSERT_TRUE(screen);
        LanQi_DetailProductPageView *page = screen->detailPage();
        ASSERT_TRUE(TestSupport::waitUntil([page] { return page->m_tableView()->isVisible(); }));
        LanQiCommentaryListViewController *list = openListFrom(screen, 0);
        ASSERT_TRUE(list);
        LQDetailProductBuyButtonView *shared = list->detailProductBuyButtonView();
        ASSERT_EQ(shared->parentWidget(), list);
        if (saleEnds) {
            EXPECT_EQ(shared->buyButton()->title(), "立刻抢购");
            // Advancing 31 s passes the 30-second end, and the bar's button then turns into the
            // reminder.
            m_clock->advance(31);
            TestSupport::processEvents();
            // An ended deal offers the sale reminder.
            EXPECT_EQ(shared->buyButton()->title(), "开售提醒");
        } else {
            gate->open();
            ASSERT_TRUE(TestSupport::waitUntil([page] { return !page->isRequestingReports(); }));
            TestSupport::processEvents();
        }
        EXPECT_EQ(shared->parentWidget(), list);
        EXPECT_TRUE(shared->isVisible());
        EXPECT_EQ(View::frame(shared).top(), DeviceInfo::current().screenSize.height() - 120);
        EXPECT_EQ(shared->delegate(), static_cast<LQDetailProductBuyButtonViewDelegate *>(list));

        tab(0)->popViewController(false);
        TestSupport::processEvents();
        ASSERT_EQ(top(), screen);
        EXPECT_EQ(shared->parentWidget(), page->m_tableView());
        EXPECT_TRUE(shared->isVisible());
        EXPECT_EQ(shared->delegate(), static_cast<LQDetailProductBuyButtonViewDelegate *>(page));
        // Releases the hold on the review request so the next case and the next tests are answered
        // at once.
        m_server.hold("ajax/reports_aggregate.json", nullptr);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// Tapping the bar's buy button on a list records the event for that source and tag. A single size
// is added at once, while several sizes open a picker first.
TEST_F(ReviewScreensTest, BuyingAddsOneSizeOffersSeveralAndIgnoresNone) {
    struct Case {
        QString id, source;
        int tag;
        QString event;
        bool picker;
        QString items;
    };
    // Items read as size id, deal id, count. The mall product has no deal id, hence the empty
    // middle field.
    const Case cases[] = {{"hd1001", "deal", 2, "deal_detail_detail_buy_3", false, "SKU2001,hd1001,1"},
                          {"3901", "mall", 0, "mall_detail_detail_buy_1", true, "SKU3901B,,1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        m_server.clearRequests();
        LanQiCommentaryListViewController *list = openList(c.id, c.source, c.tag);
        ASSERT_TRUE(list);
        tap(list->detailProductBuyButtonView()->buyButton());
        EXPECT_TRUE(recorded(c.event));
        if (c.picker) {
            QList<LanqiCommonPickerView *> pickers;
            // Only pickers with tag 19880704 count, matching the other picker searches in this
            // file.
            for (auto *picker : list->window()->findChildren<LanqiCommonPickerView *>())
                if (View::tag(picker) == 19880704) pickers << picker;
            ASSERT_EQ(pickers.size(), 1);
            list->AddShopingCar();  // the overlay covers the bar; never a second picker anyway
            TestSupport::processEvents();
            EXPECT_EQ(list->window()->findChildren<LanqiCommonPickerView *>().size(), 1);
            PickerView *wheel = pickers.first()->m_pickerView();
            // The size wheel carries tag 1000. Selecting row 1 picks the second size, "SKU3901B".
            EXPECT_EQ(wheel->tag(), 1000);
            wheel->selectRow(1, 0, false);
            tap(pickers.first()->okButton());
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
        EXPECT_EQ(cartItemsSent(), QStringList{c.items});
        ASSERT_TRUE(TestSupport::waitUntil([&] { return toasts().contains("已加入购物车"); }));
        EXPECT_GT(badge(), 0);
        tab(0)->popToRootViewController(false);
        dropToasts();
    }
    // A sold-out product: no size to add, no picker, nothing sent.
    m_server.clearRequests();
    // "hd1009" is sold out: its list has no sizes.
    LanQiCommentaryListViewController *list = openList("hd1009", "deal", 0);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->m_array_size().isEmpty());
    // Called directly, since there is nothing to tap. It must neither send nor open anything.
    list->AddShopingCar();
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    EXPECT_TRUE(list->window()->findChildren<LanqiCommonPickerView *>().isEmpty());
}

// A reminder with no logged-in user must go through login before any subscription is sent.
TEST_F(ReviewScreensTest, AReminderLogsInFirstThenAsksForTheMobileNumber) {
    // An account token with an empty mobile number, so the reminder must still ask for the number
    // after the login.
    knowAccount("token", QString());
    LanQiCommentaryListViewController *list = openList("hd1904", "deal", 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->detailProductBuyButtonView()->buyButton()->title(), "开售提醒");
    tap(list->detailProductBuyButtonView()->buyButton());
    auto *login = waitFor<FakeLoginScreen>();
    ASSERT_TRUE(login);
    // Nothing is subscribed before the login succeeds.
    EXPECT_TRUE(requestsTo("subscription/subscribe.json").isEmpty());
    login->succeed();
    ASSERT_TRUE(waitForAlert());
    // The resumed action subscribes with the product id "2904" and then raises an alert with tag
    // 99999.
    EXPECT_EQ(requestsTo("subscription/subscribe.json").first().field("product_id"), "2904");
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), 99999);
    EXPECT_FALSE(alertMessage().isEmpty());
    // Answering the alert with button 0 opens the subscription settings screen.
    answerAlert(0);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LanQi_SubscribeSetViewController"; }));
}

// The age text uses whole seconds under 60, whole minutes under an hour, whole hours under a day,
// then days, always rounding down.
TEST_F(ReviewScreensTest, TheAgeOfAReportInSecondsMinutesHoursAndDays) {
    const double now = Clock::current().now();
    struct Case {
        double ago;
        const char *text;
    };
    // Boundary pairs: 59/60 s, 3599/3600 s and 86399/86400 s each switch unit. 3599 s reads as 59
    // minutes, not 60.
    const Case cases[] = {{0, "0秒前"},        {59, "59秒前"},       {60, "1分钟前"},
                          {3599, "59分钟前"},  {3600, "1小时前"},    {86399, "23小时前"},
                          {86400, "1天前"},    {86400 * 30, "30天前"}};
    // The time is passed as a string of whole seconds counted back from the virtual clock's now.
    for (const Case &c : cases)
        EXPECT_EQ(CommentaryBuyScreen::conversionTimeFormat(QString::number(qint64(now - c.ago))),
                  QString::fromUtf8(c.text))
            << c.ago;
}

// The pictures tab must run its page's scripts and accept only https addresses.
TEST_F(ReviewScreensTest, AWebTabRunsItsPageAndRefusesOtherAddresses) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 1);
    ASSERT_TRUE(list);
    WebView *web = list->webView();
    ASSERT_TRUE(TestSupport::waitForPage([&] { return web->engineView() && !web->isLoading(); }));
    std::optional<QVariant> ready;
    // The page sets `data-ready` on its body, which shows that its script ran.
    web->evaluateJavaScript("document.body.dataset.ready", [&](const QVariant &value) { ready = value; });
    ASSERT_TRUE(TestSupport::waitForPage([&] { return ready.has_value(); }));
    EXPECT_EQ(ready->toString(), "1");
    // File, ftp, plain http and javascript addresses are all refused.
    for (const char *address : {"file:///etc/passwd", "ftp://shop.example.com/a", "http://shop.example.com/a",
                                "javascript:alert(1)"})
        EXPECT_FALSE(list->webViewShouldStartLoadWithRequest(web, WebRequest(QUrl(address)), 0)) << address;
    // Only the https address is accepted.
    EXPECT_TRUE(list->webViewShouldStartLoadWithRequest(web, WebRequest(QUrl("https://shop.example.com/a")), 0));
}

// ---- The review detail

TEST_F(ReviewScreensTest, TheReviewDetailShowsItsHeaderBadgeAndText) {
    // Row 0 carries the valuable badge and row 1 does not, so both header layouts get checked.
    struct Case {
        int row;
        bool badge;
    };
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    const QJsonArray rows = fixtureData("ajax/reports_aggregate.2001.json").value("rows").toArray();
    // Each case opens the detail from the same list and pops back, with the request log cleared
    // per case.
    for (const Case &c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.row);
        m_server.clearRequests();
        const QString id = rows.at(c.row).toObject().value("report_id").toString();
        const QJsonObject report = fixtureData("ajax/report_info." + id + ".json");
        tap(list->m_table_reportList()->cellForRowAtIndexPath(IndexPath{0, c.row}));
        auto *detail = waitFor<LanQiCommentaryDetailViewController>();
        ASSERT_TRUE(detail);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->m_data_reportDetail().has_value(); }));
        auto *shownTitle = qobject_cast<Label *>(detail->navigationItem()->titleView());
        ASSERT_TRUE(shownTitle);
        EXPECT_EQ(shownTitle->text(), "口碑详情");
        QWidget *header = detail->titleView();
        auto *title = header->findChild<Label *>("reportTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), report.value("title").toString());
        // The title colour is checked as RGB 224, 50, 76.
        EXPECT_EQ(title->textColor(), Color::rgb(224, 50, 76));
        auto *author = header->findChild<Label *>("reportAuthor");
        auto *age = header->findChild<Label *>("reportAge");
        EXPECT_EQ(author->text(), report.value("nickname").toString());
        EXPECT_EQ(age->text(), report.value("write_time_tonow").toString());
        // The age label starts 30 points to the right of the author label's width.
        EXPECT_EQ(View::frame(age).left(), View::frame(author).width() + 30);
        // The badge view with tag 1122 exists only for the valuable report.
        EXPECT_EQ(View::viewWithTag(header, 1122) != nullptr, c.badge);
        EXPECT_FLOAT_EQ(detail->starView()->score(), report.value("rating").toString().toFloat());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->m_web_content()->html().isEmpty(); }));
        // The page's HTML ends with the report's content, so the content is appended after
        // whatever the page adds before it.
        EXPECT_TRUE(detail->m_web_content()->html().endsWith(report.value("content").toString()));
        // The report's link opens nothing, so it reads as the text around it: the same colour,
        // no underline, no hand.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->m_web_content()->isLoading(); }, 30000));
        std::optional<QVariant> link;
        // Reports the first link's text, and whether its colour matches its parent's, its
        // underline and its cursor, joined by "|". If the page has no link, it returns "no link".
        detail->m_web_content()->evaluateJavaScript(
            "(function(){var a=document.querySelector('a');if(!a)return 'no link';var s=getComputedStyle(a);"
            "var p=getComputedStyle(a.parentElement);"
            "return [a.textContent,s.color==p.color?'same colour':s.color+' in '+p.color,s.textDecorationLine,"
            "s.cursor].join('|');})()",
            [&](const QVariant &value) { link = value; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return link.has_value(); }, 30000));
        EXPECT_EQ(link->toString().toStdString(), "商品详情|same colour|none|text");
        // Opening one report asks for its details exactly once.
        EXPECT_EQ(requestsTo("ajax/report_info.json").size(), 1);
        EXPECT_EQ(requestsTo("ajax/report_info.json").first().field("report_id"), id);
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// A refused report raises an alert and ends the request state, while buying from that screen still
// adds the single size.
TEST_F(ReviewScreensTest, AFailedReportSaysSoAndBuyingThereAddsAtOnce) {
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    // Only the next report request is refused, with result "0" and the message that the alert must
    // show.
    answerOnce("ajax/report_info.json", QJsonValue::Null, "系统繁忙", "0");
    tap(list->m_table_reportList()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto *detail = waitFor<LanQiCommentaryDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), "小琪提示");
    EXPECT_EQ(alertMessage(), "系统繁忙");
    EXPECT_FALSE(detail->isRequesting());
    answerAlert(0);

    // The bar still works on the failed detail: one size, so it adds at once.
    tap(detail->detailProductBuyButtonView()->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toasts().contains("已加入购物车"); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});
    EXPECT_GT(badge(), 0);
    // The list's buy event is not recorded when buying from the detail.
    EXPECT_FALSE(recorded("deal_detail_detail_buy_3"));
}

// The review detail's right button sits in the navigation bar and buys as the bar does; its
// picture flies from the button to the cart's corner in 0.75 s and is gone after.
TEST_F(ReviewScreensTest, TheReviewDetailsRightButtonBuysAndItsPictureFlies) {
    // The right button buys as the bar does. The picture animation is then checked under the
    // virtual clock.
    LanQiCommentaryListViewController *list = openList("hd1001", "deal", 2);
    ASSERT_TRUE(list);
    tap(list->m_table_reportList()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto *detail = waitFor<LanQiCommentaryDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->m_data_reportDetail().has_value(); }));
    Button *right = detail->m_button_right();
    ASSERT_TRUE(right);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return right->isVisible(); }));
    EXPECT_EQ(detail->navigationItem()->rightBarView(), right);
    EXPECT_EQ(right->title(), "抢购");
    // The right button is 60 points wide.
    EXPECT_EQ(right->width(), 60);

    tap(right);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toasts().contains("已加入购物车"); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});

    // Animations are turned on for this part only. `AnimationsOff` turns them off again in its
    // destructor, even on an early ASSERT exit.
    Animations::setEnabled(true);
    struct AnimationsOff {
        ~AnimationsOff() { Animations::setEnabled(false); }
    } animationsOff;
    detail->startAddToCartAnimation();
    // `QPointer` clears itself when the flying view is deleted, which the last wait relies on.
    QPointer<QWidget> flight = View::viewWithTag(detail, LanQiCommentaryDetailViewController::kFlightTag);
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->parentWidget(), detail);
    // The flight starts from the right button's frame values, although its parent is the detail
    // screen.
    EXPECT_EQ(View::frame(flight), View::frame(right));  // the button's frame values
    // The target corner sits at y = 420 on screens taller than 500 points, else at y = 360.
    const QRectF target(290, DeviceInfo::current().screenSize.height() > 500 ? 420 : 360, 0, 0);
    // Just before the 0.75 s end, the picture must be nearer the target than the button is.
    m_clock->advance(0.74);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return flight && QLineF(View::frame(flight).topLeft(), target.topLeft()).length() <
                             QLineF(View::frame(right).topLeft(), target.topLeft()).length();
    }));
    ASSERT_TRUE(flight);
    EXPECT_LT(QLineF(View::frame(flight).topLeft(), target.topLeft()).length(),
              QLineF(View::frame(right).topLeft(), target.topLeft()).length());
    // 0.74 + 0.1 = 0.84 s, past the end, so the view has been scheduled for deletion.
    m_clock->advance(0.1);
    // Removed at the end (its deletion runs with the posted deletions).
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // Deferred deletions run only when posted events are delivered, so they are flushed on
        // each poll.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !flight;
    }));
}

// ---- The product web page

namespace {

// Opens the product's web page through the router and finds its buy pickers.
class FunctionWebPageTest : public ReviewScreensTest {
protected:
    // The page opened over the product's detail screen, as the router pushes it.
    LanQiFunctionWebViewController *openPage(LanQiProductDetailViewController *screen, const QString &source,
                                             bool canBuy) {
        // Always opens the details page of deal "hd1001", whatever the product, so only the buy
        // flag and the product differ between tests.
        const QString url = m_server.origin() + "/m/deal/hd1001/detail.html";
        Go2PageUtility::go2LoadWebViewController(screen, url, "图文详情", source, canBuy);
        auto *page = waitFor<LanQiFunctionWebViewController>();
        if (!page) return nullptr;
        // Waits for a URL and, if a right button exists, for it to show. With no buy button the
        // URL alone ends the wait.
        TestSupport::waitUntil([page] {
            return !page->m_webView()->url().isEmpty() &&
                   (!page->m_button_right() || page->m_button_right()->isVisible());
        });
        TestSupport::processEvents(20);
        return page;
    }
    // Pickers are told apart by tag 19880704, as in the list's buy test.
    static QList<LanqiCommonPickerView *> pickers(QWidget *window) {
        QList<LanqiCommonPickerView *> found;
        for (auto *picker : window->findChildren<LanqiCommonPickerView *>())
            if (View::tag(picker) == 19880704) found << picker;
        return found;
    }
};

}  // namespace

// Without the buy flag the page has no right button, no sizes, and the category "normal".
TEST_F(FunctionWebPageTest, WithoutTheBuyFlagThereIsNoButton) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LanQiFunctionWebViewController *page = openPage(screen, "deal", false);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->rightBarView(), nullptr);
    EXPECT_TRUE(page->m_array_size().isEmpty());
    EXPECT_EQ(page->m_category(), "normal");
    auto *title = qobject_cast<Label *>(page->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "图文详情");
    // A file address is refused here too.
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequest(page->m_webView(), WebRequest(QUrl("file:///etc/hosts")), 0));
}

// The page's buy button adds a single size at once, opens one picker for several sizes, and warns
// when nothing is left.
TEST_F(FunctionWebPageTest, TheBuyButtonAddsOneSizeOffersSeveralAndSaysWhenNoneIsLeft) {
    struct Case {
        QString id, source;
        int sizes;
        QString items;
    };
    // The deal has 1 size and the mall product 3. The mall's second size is the one sent.
    const Case cases[] = {{"hd1001", "deal", 1, "SKU2001,hd1001,1"}, {"3901", "mall", 3, "SKU3901B,,1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        m_server.clearRequests();
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        LanQiFunctionWebViewController *page = openPage(screen, c.source, true);
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->m_button_right());
        EXPECT_EQ(page->m_button_right()->title(), "抢购");
        // The number of sizes the page holds decides whether the tap opens the picker.
        EXPECT_EQ(page->m_array_size().size(), c.sizes);
        tap(page->m_button_right());
        if (c.sizes > 1) {
            TestSupport::processEvents();
            ASSERT_EQ(pickers(page->window()).size(), 1);
            page->AddShopingCar();  // the overlay covers the button; never a second picker anyway
            TestSupport::processEvents();
            EXPECT_EQ(pickers(page->window()).size(), 1);
            // The wheel shows one row per size.
            EXPECT_EQ(pickers(page->window()).first()->m_pickerView()->numberOfRowsInComponent(0), c.sizes);
            pickers(page->window()).first()->m_pickerView()->selectRow(1, 0, false);
            tap(pickers(page->window()).first()->okButton());
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
        EXPECT_EQ(cartItemsSent(), QStringList{c.items});
        ASSERT_TRUE(TestSupport::waitUntil([&] { return badge() > 0; }));
        // Once bought from, the page's loads no longer drive the loading indicator.
        EXPECT_EQ(page->m_webView()->delegate(), nullptr);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // Nothing in stock: the shopper is told, and no picker or add follows.
    m_server.clearRequests();
    // "hd1009" has no stock: the tap shows the sold-out toast and neither opens a picker nor sends
    // a cart request.
    LanQiProductDetailViewController *screen = open("hd1009", "deal");
    ASSERT_TRUE(screen);
    LanQiFunctionWebViewController *page = openPage(screen, "deal", true);
    ASSERT_TRUE(page);
    tap(page->m_button_right());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toasts().contains("该商品已抢光"); }));
    EXPECT_TRUE(pickers(page->window()).isEmpty());
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
}

// A lottery deal's buy button opens the lottery pay center instead of adding to the cart. Coming
// back reloads the page.
TEST_F(FunctionWebPageTest, ALotteryDealGoesToTheLotteryAndComingBackReloads) {
    logIn();
    LanQiProductDetailViewController *screen = open("hd1906", "deal", "lottery_custom");
    ASSERT_TRUE(screen);
    LanQiFunctionWebViewController *page = openPage(screen, "deal", true);
    ASSERT_TRUE(page);
    // The category comes from the product screen, which was opened with "lottery_custom".
    EXPECT_EQ(page->m_category(), "lottery_custom");
    m_server.clearRequests();
    tap(page->m_button_right());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenRegistry::classNameOf(top()) == "LanQiLotteryPayCenterViewController"; }));
    // No cart request is sent on the way to the lottery.
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());

    // Back on the page: loaded again, the button made again and the page's loads followed again.
    Button *before = page->m_button_right();
    // The log is cleared so the reload's request can be seen on its own.
    m_server.clearRequests();
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("m/deal/hd1001/detail.html").isEmpty(); }));
    // After the reload the page is again the web view's delegate, which its purchase had cleared.
    EXPECT_EQ(page->m_webView()->delegate(), static_cast<WebViewDelegate *>(page));
    // The right button is a new object, not the one from before the pop.
    EXPECT_NE(page->m_button_right(), before);
    EXPECT_TRUE(page->m_button_right());
}
