// The SMS reminder screens driven by taps and typing against the shop sandbox: the settings
// (bound and unbound, number checks, binding, the "exist" answer, the hour) and the list
// (rows, the empty list, cancelling, the reload after a binding, pictures on a tap, paging).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>

#include "SettingsTestSupport.h"
#include "support/BadAnswers.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/ShellHooks.h"
#include "platform/UserDefaults.h"
#include "ui/ImageExtensions.h"
#include "platform/NotificationCenter.h"
#include "sandbox/shop/AccountState.h"
#include "sandbox/shop/LoginHandlers.h"
#include "settings/LanQi_SubscribeSetViewController.h"
#include "settings/LanQi_SubscribeViewController.h"
#include "shell/PlaceholderScreens.h"
#include "ui/TableViewCell.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {

// Fixture for both subscription screens on top of the settings shell. It adds a second shopper who
// already holds a number and records the last verification code the sandbox logs. Its helpers open
// either screen and wait until the screen's loading count falls to zero, so each test starts from
// a settled form or list.
class SubscriptionScreensTest : public SettingsTest {
protected:
    // SettingsTest::SetUp has to run first because it creates m_shop and registers the shop
    // handlers. The lock taken next is held to the end of SetUp, so the log hook and the extra
    // account are put into the shared shop state under the same mutex the tests use.
    void SetUp() override {
        SettingsTest::SetUp();
        std::lock_guard lock(m_shop->mutex());
        // Each line the sandbox logs is matched against "code N sent", and the digits are kept.
        // For example, "code 1234 sent" leaves m_lastCode as "1234". A line without a match leaves
        // the previous code in place, so the field holds the latest code sent in the whole test.
        m_shop->accounts.codeLog = [this](const QString &line) {
            const auto match = QRegularExpression(QStringLiteral("code (\\d+) sent")).match(line);
            if (match.hasMatch()) m_lastCode = match.captured(1);
        };
        // Another shopper who holds a number already.
        ShopAccount other;
        other.account = QStringLiteral("other");
        other.uid = QStringLiteral("30001");
        other.phone = QStringLiteral("13912345678");
        m_shop->accounts.byName.insert(other.account, other);
    }

    // The fixtures' shopper, as the sandbox makes it on first use. Call under the state's lock.
    ShopAccount &guest() { return *ShopAccountRoad::accountFor(*m_shop, SandboxRequest{}); }
    // Sets the guest's number and reminder hour in one locked step. An empty phone gives the
    // unbound form. The default hour "9" puts the check mark on row 0 of the time section, while
    // "0" or an empty hour puts it on row 1.
    void setGuestPhone(const QString &phone, const QString &hour = QStringLiteral("9")) {
        std::lock_guard lock(m_shop->mutex());
        guest().phone = phone;
        guest().sendHour = hour;
    }

    // The cast fails, and null is returned, if the registry makes some other class. EXPECT is used
    // instead of ASSERT because gtest's ASSERT macros can only be used in functions returning
    // void. Callers therefore ASSERT on the result themselves.
    LanQi_SubscribeSetViewController *openSettings() {
        auto *screen = qobject_cast<LanQi_SubscribeSetViewController *>(open(QStringLiteral("LanQi_SubscribeSetViewController")));
        EXPECT_TRUE(screen);
        if (screen) {
            EXPECT_TRUE(waitIdle(screen));
        }
        TestSupport::processEvents();
        return screen;
    }
    // Same steps as openSettings for the list screen. waitIdle gives the list's first request up
    // to 15 seconds to finish before the rows are read.
    LanQi_SubscribeViewController *openList() {
        auto *screen = qobject_cast<LanQi_SubscribeViewController *>(open(QStringLiteral("LanQi_SubscribeViewController")));
        EXPECT_TRUE(screen);
        if (screen) {
            EXPECT_TRUE(waitIdle(screen));
        }
        TestSupport::processEvents();
        return screen;
    }
    // Scrolls the row to the middle without animation and lets the events run before asking for
    // the cell. Without the scroll, a row below the visible part may have no cell yet. Tests also
    // call this only to make a row's text field exist before they read or type into it.
    static TableViewCell *cellAt(TableView *table, const IndexPath &at) {
        table->scrollToRowAtIndexPath(at, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(at);
    }
    // Taps at x = 30, halfway down the row, so the tap reaches the row itself and not a button or
    // field inside it. Fails the test when the row has no cell.
    static void tapRow(TableView *table, const IndexPath &at) {
        TableViewCell *cell = cellAt(table, at);
        ASSERT_TRUE(cell);
        // The left part of the row: no control lies there.
        Finger(cell).tap(QPoint(30, cell->height() / 2));
        TestSupport::processEvents();
    }
    // Taps to focus the field, then selects all of its text before inserting. Typing therefore
    // replaces whatever an earlier loop case left in the same field instead of adding to it.
    static void typeInto(TextField *field, const QString &text) {
        tap(field);
        field->selectAll();
        field->insertText(text);
        TestSupport::processEvents();
    }
    // A row counts as checked only when its accessory view exists and is named "checkMark". A
    // missing cell or a missing accessory reads as unchecked.
    static bool checkMarkOn(TableView *table, int row) {
        TableViewCell *cell = cellAt(table, {0, row});
        return cell && cell->accessoryView() && cell->accessoryView()->objectName() == QLatin1String("checkMark");
    }
    // Returns -1 when no alert is shown. Otherwise it returns the tag of the newest visible alert,
    // which tells apart alerts that carry the same kind of text.
    static int alertTag() {
        const auto alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? -1 : alerts.last()->tag();
    }
    // Taps the screen's complete button. Callers wait for an alert or call settle themselves,
    // because the bind requests answer asynchronously.
    void complete(LanQi_SubscribeSetViewController *screen) {
        tap(screen->completeButton());
        TestSupport::processEvents();
    }

    // Empty until the sandbox logs a first code. It is not cleared between loop rounds, so every
    // round that asks for a code overwrites it.
    QString m_lastCode;
};

// Each case opens a fresh settings screen for a guest in a given state, checks the form the screen
// builds from the bind info, and pops back to the root.
TEST_F(SubscriptionScreensTest, ABoundNumberShowsWithItsHourAndAnUnboundOneAsksForAnumber) {
    // checked is the row of the time section expected to carry the check mark. 1 - checked is the
    // other row, which must not carry it.
    struct Case {
        const char *name;
        const char *phone;
        const char *hour;
        bool bound;
        int checked;
    };
    // Hours "9" and "12" both check row 0, while "0" and an empty hour check row 1. So row 1
    // stands for hour 0 and row 0 for any other hour. A bound guest's second section has one row
    // (the number); an unbound guest's has two (number and code).
    const Case cases[] = {
        {"bound, morning", "13800138000", "9", true, 0},
        {"bound, midnight", "13800138000", "0", true, 1},
        {"bound, another hour", "13800138000", "12", true, 0},
        {"bound, an empty hour reads 0", "13800138000", "", true, 1},
        {"unbound", "", "0", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setGuestPhone(c.phone, c.hour);
        // Requests are cleared before each case, so the check that no hour change is sent only
        // sees what this case's screen sent.
        m_server.clearRequests();
        LanQi_SubscribeSetViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        TableView *table = screen->subscribeSetTableView();
        EXPECT_FALSE(table->isHidden());
        EXPECT_TRUE(screen->completeButton()->isEnabled());
        EXPECT_EQ(screen->isVerified(), c.bound);
        // The second section has one row when bound and two when unbound. For example, the
        // "unbound" case expects 2.
        EXPECT_EQ(screen->numberOfRowsInSection(table, 1), c.bound ? 1 : 2);
        EXPECT_EQ(checkMarkOn(table, c.checked), true);
        EXPECT_EQ(checkMarkOn(table, 1 - c.checked), false);
        // Scrolling row {1, 0} into view makes its cell, and with it the phone field, exist before
        // the field's text is read.
        cellAt(table, {1, 0});
        EXPECT_EQ(screen->phoneTextField()->text(), c.bound ? QStringLiteral("13800138000") : QString());
        EXPECT_EQ(screen->rebindAndGetCodeButton()->title(), c.bound ? QStringLiteral("重新绑定") : QStringLiteral("获取验证码"));
        // "完成" without a change leaves without a request when bound.
        if (c.bound) {
            complete(screen);
            settle();
            EXPECT_NE(top(), screen);
            EXPECT_TRUE(requestsTo("subscription/change_send_time.json").isEmpty());
        }
        // Pops without animation and settles, so the next case pushes onto a clean stack and top()
        // refers to the new screen.
        tab(0)->popToRootViewController(false);
        settle();
    }
}

// Runs every number check on one unbound screen, then checks that completing without a code is
// refused. The field is retyped each round, and each round's alert is dismissed before the next
// round starts.
TEST_F(SubscriptionScreensTest, NumberChecksComeBeforeAnyCodeRequest) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    struct Case {
        const char *typed;
        const char *alert;  // none: a code request with the number
    };
    // An empty field, ten digits, and eleven digits starting with 12 each get an alert and send no
    // code request. The two eleven-digit numbers starting with 13 and 18 each send exactly one
    // request carrying the typed number.
    const Case cases[] = {
        {"", "请输入手机号！"},
        {"1380013800", "请您输入正确的手机号！"},
        {"12800138000", "请您输入正确的手机号！"},
        {"13800138001", nullptr},
        {"18800138001", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        m_server.clearRequests();
        // Brings the number row into view so that phoneTextField() returns a field that exists.
        cellAt(screen->subscribeSetTableView(), {1, 0});
        typeInto(screen->phoneTextField(), QString::fromUtf8(c.typed));
        tap(screen->rebindAndGetCodeButton());
        // Both waits are needed. For a valid number the alert only comes after the sandbox
        // answers, and waitIdle makes sure the request has ended before the request log is read.
        ASSERT_TRUE(waitForAlert());
        ASSERT_TRUE(waitIdle(screen));
        if (c.alert) {
            EXPECT_EQ(alertMessage(), QString::fromUtf8(c.alert));
            EXPECT_TRUE(requestsTo("subscription/send_confirm_code.json").isEmpty());
        } else {
            EXPECT_EQ(alertMessage(), QStringLiteral("验证码已发送，请注意查收短信"));
            const auto sent = requestsTo("subscription/send_confirm_code.json");
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first().field("mobile"), QString::fromUtf8(c.typed));
        }
        // Dismissing here, and waiting for the alert to go, keeps the next round's waitForAlert
        // from matching this round's alert.
        pressAlertButton(0);
    }
    // "完成" without a code asks for it.
    m_server.clearRequests();
    // At this point the field holds the last valid number, but the code field is still empty.
    // Completing must ask for the code and send no bind request.
    complete(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("请输入验证码！"));
    EXPECT_TRUE(requestsTo("subscription/bind_mobile.json").isEmpty());
    pressAlertButton(0);
}

TEST_F(SubscriptionScreensTest, BindingWithTheSentCodeAndTheChosenHourTellsTheListAndLeaves) {
    setGuestPhone("");
    // Counts posts of the notice the list screen reloads on. The observer object lives on this
    // test's stack for the whole test.
    int notices = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_SUBSCRIBESET_SUCCESS",
                                                    [&notices](const Notification &) { ++notices; });
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeSetTableView();
    // Row 1 of the time section stands for hour 0. The bind request below is therefore expected to
    // carry send_hour "0" instead of the default "9".
    tapRow(table, {0, 1});
    EXPECT_TRUE(checkMarkOn(table, 1));
    EXPECT_FALSE(checkMarkOn(table, 0));
    cellAt(table, {1, 0});
    typeInto(screen->phoneTextField(), "13700001111");
    // Asking for a code shows a "sent" alert, and pressAlertButton waits for that alert to go. By
    // then the log hook has stored the code sent.
    tap(screen->rebindAndGetCodeButton());
    pressAlertButton(0);
    ASSERT_FALSE(m_lastCode.isEmpty());
    cellAt(table, {1, 1});
    typeInto(screen->identifyingCodeTextField(), m_lastCode);
    complete(screen);
    ASSERT_TRUE(waitForAlert());
    // The success alert is identified by the screen's own tag constant, and not only by its text.
    EXPECT_EQ(alertTag(), LanQi_SubscribeSetViewController::kBindSuccessAlertTag);
    EXPECT_EQ(alertMessage(), QStringLiteral("手机绑定成功"));
    const auto bound = requestsTo("subscription/bind_mobile.json");
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound.first().field("confirm_code"), m_lastCode);
    EXPECT_EQ(bound.first().field("send_hour"), "0");
    // The bind request carries the code and the hour, but no mobile field at all.
    EXPECT_FALSE(bound.first().fieldMap.contains("mobile"));
    // The notice is posted only when the success alert is dismissed, not when the bind answer
    // arrives. So the count is 0 before the button press and 1 after it.
    EXPECT_EQ(notices, 0);
    pressAlertButton(0);
    EXPECT_EQ(notices, 1);
    settle();
    EXPECT_NE(top(), screen);
    // The lock is held to the end of the test while reading the guest account, which the bind
    // updated.
    std::lock_guard lock(m_shop->mutex());
    EXPECT_EQ(guest().phone, "13700001111");
    EXPECT_EQ(guest().sendHour, "0");
}

// Round 0 cancels the "exist" question and round 1 confirms it, on the same screen. Each round
// asks for a fresh code for the other shopper's number.
TEST_F(SubscriptionScreensTest, ANumberBoundElsewhereAsksAndForcesOnlyWhenConfirmed) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeSetTableView();
    // The cancelled round continues before any forced bind, so the confirmed round's request log
    // only holds its own requests.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer ? "confirmed" : "cancelled");
        m_server.clearRequests();
        cellAt(table, {1, 0});
        typeInto(screen->phoneTextField(), "13912345678");
        tap(screen->rebindAndGetCodeButton());
        pressAlertButton(0);
        cellAt(table, {1, 1});
        typeInto(screen->identifyingCodeTextField(), m_lastCode);
        complete(screen);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertTag(), LanQi_SubscribeSetViewController::kExistAlertTag);
        EXPECT_EQ(alertMessage(), QStringLiteral("该手机号已绑定其他账号，是否继续绑定？"));
        pressAlertButton(answer);
        if (answer == 0) {
            // Gives any stray force request 50 ms to appear before the check that none was sent.
            TestSupport::processEvents(50);
            EXPECT_TRUE(requestsTo("subscription/force_bind_mobile.json").isEmpty());
            EXPECT_EQ(top(), screen);
            continue;
        }
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertTag(), LanQi_SubscribeSetViewController::kForceBindAlertTag);
        const auto forced = requestsTo("subscription/force_bind_mobile.json");
        ASSERT_EQ(forced.size(), 1);
        EXPECT_EQ(forced.first().field("confirm_code"), m_lastCode);
        // The hour is still the default "9", because no time row was tapped in this test.
        EXPECT_EQ(forced.first().field("send_hour"), "9");
        pressAlertButton(0);
        settle();
        EXPECT_NE(top(), screen);
    }
    std::lock_guard lock(m_shop->mutex());
    EXPECT_EQ(guest().phone, "13912345678");
    // After the forced bind, the number belongs to the guest and the other shopper's phone is
    // empty.
    EXPECT_EQ(m_shop->accounts.byName.value("other").phone, "");
}

// A number bound elsewhere whose answer brings no words still asks in words: the shared
// message, with the question's two buttons; "取消" forces nothing.
TEST_F(SubscriptionScreensTest, ANumberBoundElsewhereWithoutWordsAsksInTheSharedMessage) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    const QString path = QStringLiteral("subscription/bind_mobile.json");
    // The bind answer is scripted as "exist" with an empty message. The screen then has no words
    // of its own to show.
    m_server.script(path, ScriptedReply{200, BadAnswers::with(path, "data", QJsonObject{{"result", "exist"}, {"message", ""}})});
    cellAt(screen->subscribeSetTableView(), {1, 1});
    typeInto(screen->identifyingCodeTextField(), "1234");
    complete(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_SubscribeSetViewController::kExistAlertTag);
    // With no message in the answer, the alert shows the stored text for NotJSONObject. It keeps
    // the tag of the exist question.
    EXPECT_EQ(alertMessage(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
    // Button 0 is the cancel button. As in the confirmed-or-cancelled test, cancelling sends no
    // force request and the screen stays on top.
    pressAlertButton(0);
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("subscription/force_bind_mobile.json").isEmpty());
    EXPECT_EQ(top(), screen);
}

// No code was ever asked for, so the sandbox refuses "1". The server's message is shown, exactly
// one bind request went out, and the screen stays after dismissal.
TEST_F(SubscriptionScreensTest, AWrongCodeShowsTheServersMessageAndTheScreenStays) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    cellAt(screen->subscribeSetTableView(), {1, 1});
    typeInto(screen->identifyingCodeTextField(), "1");
    complete(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("验证码错误"));
    EXPECT_EQ(requestsTo("subscription/bind_mobile.json").size(), 1);
    pressAlertButton(0);
    EXPECT_EQ(top(), screen);
}

// Answers of a result the screen does not know: the code answer shows its message when it has
// one; the bind answer always alerts and the screen stays.
TEST_F(SubscriptionScreensTest, UnexpectedAnswersShowWhatTheServerSaid) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    // Builds an outer envelope whose own result is "1". The data object then carries the result
    // and message the screen has to interpret, for example {"result":"busy","message":""}.
    const auto answer = [](const char *result, const QString &message) {
        return ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "1"},
                                                            {"error", ""},
                                                            {"message", ""},
                                                            {"data", QJsonObject{{"result", result}, {"message", message}}}})
                                      .toJson(QJsonDocument::Compact)};
    };
    cellAt(screen->subscribeSetTableView(), {1, 0});
    typeInto(screen->phoneTextField(), "13800138001");
    // A code answer with an unknown result and a message shows that message as the alert.
    m_server.script("subscription/send_confirm_code.json", answer("busy", QStringLiteral("请求过于频繁")));
    tap(screen->rebindAndGetCodeButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("请求过于频繁"));
    pressAlertButton(0);
    // Without a message there is nothing to show: the next request's answer comes first.
    m_server.script("subscription/send_confirm_code.json", answer("busy", QString()));
    tap(screen->rebindAndGetCodeButton());
    // No alert comes for this answer, so the test waits for the second request in the log. It then
    // waits for the screen to go idle before it checks that no alert is visible.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestsTo("subscription/send_confirm_code.json").size() == 2; }));
    ASSERT_TRUE(waitIdle(screen));
    TestSupport::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    cellAt(screen->subscribeSetTableView(), {1, 1});
    typeInto(screen->identifyingCodeTextField(), "1234");
    m_server.script("subscription/bind_mobile.json", answer("locked", QString()));
    // confirmationButtonEvent is called directly instead of tapping the complete button. The code
    // typed just before goes out as confirm_code "1234".
    screen->confirmationButtonEvent();
    ASSERT_TRUE(waitForAlert());
    // Only that some non-blank text is shown is checked, since the answer brings no message of its
    // own.
    EXPECT_FALSE(alertMessage().trimmed().isEmpty());
    EXPECT_EQ(requestsTo("subscription/bind_mobile.json").size(), 1);
    EXPECT_EQ(requestsTo("subscription/bind_mobile.json").first().field("confirm_code"), "1234");
    pressAlertButton(0);
    EXPECT_EQ(top(), screen);
}

// Answers the settings cannot use end in words, whichever request they answer: the bind
// info keeps the table hidden, the others leave the screen as it was.
TEST_F(SubscriptionScreensTest, UnusableAnswersOfEveryRequestEndInWords) {
    // The first part opens a fresh screen for each unusable bind info answer. The second part
    // walks each of the other requests on one screen per road.
    setGuestPhone("13800138000", "9");
    const QString info = QStringLiteral("subscription/bind_info.json");
    auto infoAnswers = BadAnswers::unusableEnvelopes(info);
    // Adds hour values that are not usable as an hour: a non-number, a negative, a huge float, and
    // a value past the 32-bit integer range. Each is put into the otherwise well-formed bind info.
    for (const char *hour : {"abc", "-1", "1e+308", "99999999999"})
        infoAnswers.append({QStringLiteral("send_hour %1").arg(hour), BadAnswers::with(info, "data/send_hour", hour)});
    // Each answer is scripted once and answers the bind info request made by the screen opened
    // next. The table has to stay hidden and some words have to reach the shopper.
    for (const auto &[what, body] : infoAnswers) {
        SCOPED_TRACE("bind info: " + what.toStdString());
        m_server.script(info, ScriptedReply{200, body});
        LanQi_SubscribeSetViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_FALSE(screen->subscribeSetTableView()->isVisible());
        tab(0)->popToRootViewController(false);
        settle();
    }

    // The roads to the other requests, each as the shopper takes it.
    struct Road {
        const char *path;
        bool bound;
        bool readsData;
        std::function<void(LanQi_SubscribeSetViewController *)> take;
    };
    // Makes the number field exist, types a valid number, and asks for a code.
    const auto askCode = [](LanQi_SubscribeSetViewController *screen) {
        cellAt(screen->subscribeSetTableView(), {1, 0});
        typeInto(screen->phoneTextField(), "13800138001");
        tap(screen->rebindAndGetCodeButton());
    };
    const auto bind = [this](LanQi_SubscribeSetViewController *screen) {
        cellAt(screen->subscribeSetTableView(), {1, 1});
        typeInto(screen->identifyingCodeTextField(), "1234");
        complete(screen);
    };
    // A code refused without its reason.
    setGuestPhone(QString());
    // "time" and "none" with empty messages are code refusals without a reason. Each still has to
    // end in some words shown to the shopper.
    for (const char *result : {"time", "none"}) {
        SCOPED_TRACE(result);
        LanQi_SubscribeSetViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        const QString path = QStringLiteral("subscription/send_confirm_code.json");
        m_server.script(path, ScriptedReply{200, BadAnswers::with(path, "data",
                                                                  QJsonObject{{"result", result}, {"message", ""}})});
        askCode(screen);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        tab(0)->popToRootViewController(false);
        settle();
    }

    const QList<Road> roads = {
        {"subscription/send_confirm_code.json", false, true, askCode},
        {"subscription/bind_mobile.json", false, true, bind},
        {"subscription/force_bind_mobile.json", false, true,
         [this, bind](LanQi_SubscribeSetViewController *screen) {
             m_server.script("subscription/bind_mobile.json",
                             ScriptedReply{200, BadAnswers::with("subscription/bind_mobile.json", "data/result", "exist")});
             bind(screen);
             pressAlertButton(1);
         }},
        {"subscription/change_send_time.json", true, false,
         [this](LanQi_SubscribeSetViewController *screen) {
             tapRow(screen->subscribeSetTableView(), {0, 1});
             complete(screen);
         }},
    };
    // One screen serves every bad answer of a road. After each answer the screen must go idle and
    // still be on top, so the next answer is tested from the same form.
    for (const Road &road : roads) {
        setGuestPhone(road.bound ? QStringLiteral("13800138000") : QString());
        LanQi_SubscribeSetViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        for (const auto &[what, body] : BadAnswers::unusableEnvelopes(road.path, road.readsData)) {
            SCOPED_TRACE(std::string(road.path) + ": " + what.toStdString());
            m_server.script(road.path, ScriptedReply{200, body});
            road.take(screen);
            EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
            ASSERT_TRUE(waitIdle(screen));
            EXPECT_EQ(top(), screen);
        }
        tab(0)->popToRootViewController(false);
        settle();
    }
}

// Only the hour the screen shows changes here. The guest stays bound throughout.
TEST_F(SubscriptionScreensTest, ChangingTheHourSendsItOnlyWhenItDiffers) {
    setGuestPhone("13800138000", "9");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeSetTableView();
    // There and back again: nothing to send.
    tapRow(table, {0, 1});
    tapRow(table, {0, 0});
    EXPECT_EQ(screen->timeSelectRow(), 0);
    tapRow(table, {0, 1});
    // The second round still sends send_hour "0", so a change that has been sent does not become
    // the value later completions compare against. After each alert the screen stays and
    // isChangeTimeSeting is back to 0.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_server.clearRequests();
        complete(screen);
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertMessage(), QStringLiteral("提醒时间已修改"));
        const auto changed = requestsTo("subscription/change_send_time.json");
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed.first().field("send_hour"), "0");
        pressAlertButton(0);
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(screen->isChangeTimeSeting(), 0);
    }
    std::lock_guard lock(m_shop->mutex());
    EXPECT_EQ(guest().sendHour, "0");
}

// Covers both answers to the rebind question. Button 0 keeps the bound form, and button 1 turns
// the form into the unbound one on the device only.
TEST_F(SubscriptionScreensTest, RebindingAsksThenShowsTheUnboundFormWithoutTouchingTheServer) {
    setGuestPhone("13800138000");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeSetTableView();
    cellAt(table, {1, 0});
    tap(screen->rebindAndGetCodeButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_SubscribeSetViewController::kRebindAlertTag);
    pressAlertButton(0);
    EXPECT_TRUE(screen->isVerified());
    // Only analytics entries recorded after this count are searched. That way the rebind event
    // found below comes from the confirming tap.
    const qsizetype before = Analytics::current().recorded().size();
    tap(screen->rebindAndGetCodeButton());
    pressAlertButton(1);
    EXPECT_FALSE(screen->isVerified());
    EXPECT_TRUE(Analytics::current().recorded().mid(before).contains("event chongxinbangding"));
    // After the rebind, section 1 has two rows again. The number field is empty, the button offers
    // to ask for a code, and the code field sits in row {1, 1}'s content view.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 2);
    cellAt(table, {1, 0});
    EXPECT_EQ(screen->phoneTextField()->text(), QString());
    EXPECT_EQ(screen->rebindAndGetCodeButton()->title(), QStringLiteral("获取验证码"));
    ASSERT_TRUE(cellAt(table, {1, 1}));
    EXPECT_EQ(screen->identifyingCodeTextField()->parentWidget(), cellAt(table, {1, 1})->contentView());
    // Back: nothing sent, the old binding stays.
    m_server.clearRequests();
    // Leaving through the back handler sends no request. The guest's stored number is still the
    // old one.
    screen->backsNextControllerEvent();
    settle();
    EXPECT_TRUE(m_server.requests().isEmpty());
    std::lock_guard lock(m_shop->mutex());
    EXPECT_EQ(guest().phone, "13800138000");
}

// A shopper who rebinds from the list's settings gets the code the form asks for and, as the
// form warns, comes back to a list without the old number's reminders.
TEST_F(SubscriptionScreensTest, RebindingTakesTheFourDigitCodeAndTheListComesBackEmpty) {
    // The fixtures' guest has subscriptions. That is checked first so the empty list at the end
    // can only come from the rebind.
    setGuestPhone("13800138000");
    {
        std::lock_guard lock(m_shop->mutex());
        ASSERT_FALSE(guest().subscriptions.isEmpty());
    }
    LanQi_SubscribeViewController *list = openList();
    ASSERT_TRUE(list);
    ASSERT_GT(list->numberOfRowsInSection(list->subscribeTableView(), 0), 0);
    // The list's set button pushes the settings screen, which then has to load before the form is
    // used.
    tap(list->setButton());
    settle();
    auto *screen = qobject_cast<LanQi_SubscribeSetViewController *>(top());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitIdle(screen));
    TableView *table = screen->subscribeSetTableView();
    cellAt(table, {1, 0});
    tap(screen->rebindAndGetCodeButton());
    ASSERT_TRUE(waitForAlert());
    // Button 1 confirms the rebind, which shows the unbound form in which a new number can be
    // typed.
    pressAlertButton(1);
    cellAt(table, {1, 0});
    typeInto(screen->phoneTextField(), "13700001111");
    tap(screen->rebindAndGetCodeButton());
    ASSERT_TRUE(waitForAlert());
    pressAlertButton(0);
    ASSERT_TRUE(cellAt(table, {1, 1}));
    EXPECT_EQ(screen->identifyingCodeTextField()->placeholderText().trimmed(), QStringLiteral("请输入4位验证码"));
    // The code the sandbox logged has four digits, which matches the code field's placeholder.
    EXPECT_EQ(m_lastCode.size(), 4) << m_lastCode.toStdString();
    typeInto(screen->identifyingCodeTextField(), m_lastCode);
    complete(screen);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("手机绑定成功"));
    pressAlertButton(0);
    settle();
    // Dismissing the success alert returns to the list. The list reloads and comes back with no
    // rows and its empty footer visible.
    ASSERT_EQ(top(), list);
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(list->numberOfRowsInSection(list->subscribeTableView(), 0), 0);
    EXPECT_TRUE(list->noGoodstableFootView() && list->noGoodstableFootView()->isVisible());
}

// The shopper one logs in with on the sandbox starts with a bound number and the fixtures'
// subscriptions, so both screens show the shop's data to a walk through the program.
TEST_F(SubscriptionScreensTest, TheDemoShopperHasABoundNumberAndTheFixturesSubscriptions) {
    {
        std::lock_guard lock(m_shop->mutex());
        // Maps the login token to the demo account, so logIn makes the sandbox treat requests as
        // coming from that shopper.
        m_shop->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopLoginRoad::kDemoAccount));
    }
    logIn();
    LanQi_SubscribeViewController *list = openList();
    ASSERT_TRUE(list);
    TableView *table = list->subscribeTableView();
    EXPECT_FALSE(table->isHidden());
    // The demo shopper starts with eight subscriptions. The first row's title comes from the
    // shop's fixtures.
    ASSERT_EQ(list->numberOfRowsInSection(table, 0), 8);
    auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->goodTitleLabel()->text(), QStringLiteral("玉容堂人参紧致面霜 50g"));

    tab(0)->popViewController(false);
    settle();
    LanQi_SubscribeSetViewController *settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVerified());
    cellAt(settings->subscribeSetTableView(), {1, 0});
    QString phone;
    {
        std::lock_guard lock(m_shop->mutex());
        // The number is read from the shop state under its lock. The form must show exactly that
        // number together with the rebind title.
        phone = m_shop->accounts.byName.value(QString::fromLatin1(ShopLoginRoad::kDemoAccount)).phone;
    }
    EXPECT_FALSE(phone.isEmpty());
    EXPECT_EQ(settings->phoneTextField()->text(), phone);
    EXPECT_EQ(settings->rebindAndGetCodeButton()->title(), QStringLiteral("重新绑定"));
}

TEST_F(SubscriptionScreensTest, TheListShowsTheRowsUnderTheMemberLine) {
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    EXPECT_FALSE(table->isHidden());
    ASSERT_EQ(screen->numberOfRowsInSection(table, 0), 8);
    const auto listed = requestsTo("subscription/list.json");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().field("page"), "1");
    // A single request with page 1 and rows_per_page 1000000 asks for everything at once. The drag
    // at the end of the test must therefore not ask again.
    EXPECT_EQ(listed.first().field("rows_per_page"), "1000000");
    LQSubscribeRichTextView *tip = screen->subscribeHeadView()->tipLabel();
    ASSERT_TRUE(tip);
    // The member group as the account answers name it.
    EXPECT_EQ(tip->plainText(), QStringLiteral("您是黄金会员,最多可以订阅 20 种商品的短信提醒"));
    // Only the number is red.
    const int number = int(tip->plainText().indexOf("20"));
    EXPECT_EQ(tip->formatAt(number).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(tip->formatAt(0).foreground().color(), QColor(Qt::white));
    auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->goodTitleLabel()->text(), QStringLiteral("玉容堂人参紧致面霜 50g"));
    EXPECT_FALSE(cell->subscribeTimeLabel()->text().isEmpty());
    // The subscription time is shown as four digits, two digits and two digits separated by dots.
    EXPECT_TRUE(cell->subscribeTimeLabel()->text().contains(QRegularExpression("^\\d{4}\\.\\d{2}\\.\\d{2}$")));
    // Drags reach the end without a further request: one page holds them all.
    Finger finger(table);
    // Drags up from y = 300 to y = 20 in steps of 20 points, processing events after each step so
    // the table scrolls toward its end.
    finger.press(QPoint(160, 300));
    for (int y = 280; y >= 20; y -= 20) {
        finger.move(QPoint(160, y));
        TestSupport::processEvents();
    }
    finger.release(QPoint(160, 20));
    TestSupport::processEvents();
    EXPECT_EQ(requestsTo("subscription/list.json").size(), 1);
}

TEST_F(SubscriptionScreensTest, RowsOpenTheDetailByTheirType) {
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    struct Case {
        int row;
        const char *id;
        const char *source;
    };
    // Row 0 is a "deal" and row 7 is a "mall" item. Each must open a detail carrying its own hash
    // id and page source.
    for (const Case &c : {Case{0, "hd1005", "deal"}, Case{7, "3001", "mall"}}) {
        SCOPED_TRACE(c.row);
        // Below the name, left of the cancel button.
        TableViewCell *cell = cellAt(table, {0, c.row});
        ASSERT_TRUE(cell);
        // This tap point lies below the product name and left of the cancel button, so it reaches
        // the row's action and not the button.
        Finger(cell).tap(QPoint(170, 112));
        TestSupport::processEvents();
        settle();
        ViewController *detail = top();
        ASSERT_NE(detail, screen);
        auto *placeholder = qobject_cast<PlaceholderViewController *>(detail);
        // The id and source are only checked when the pushed screen is a placeholder. Any other
        // detail screen only has to be pushed.
        if (placeholder) {
            EXPECT_EQ(placeholder->values().value("hashId").toString(), QString::fromLatin1(c.id));
            EXPECT_EQ(placeholder->values().value("pageSource").toString(), QString::fromLatin1(c.source));
        }
        tab(0)->popViewController(false);
        settle();
    }
}

TEST_F(SubscriptionScreensTest, CancellingAsksAndTheRowGoesOnlyAfterTheAnswerIsDismissed) {
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 1}));
    ASSERT_TRUE(cell);
    tap(cell->cancelButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), QStringLiteral("确认取消订阅?"));
    // Button 0 declines the question. After a 50 ms wait no cancel request has gone out.
    pressAlertButton(0);
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("subscription/cancel.json").isEmpty());

    cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 1}));
    tap(cell->cancelButton());
    // Button 1 confirms, which sends the cancel request for row 1's product "2006" and shows the
    // result alert.
    pressAlertButton(1);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_SubscribeViewController::kCancelResultAlertTag);
    EXPECT_EQ(alertMessage(), QStringLiteral("已取消订阅"));
    const auto cancelled = requestsTo("subscription/cancel.json");
    ASSERT_EQ(cancelled.size(), 1);
    EXPECT_EQ(cancelled.first().field("product_id"), "2006");
    // While the result alert is up the list still holds all eight rows. Only its dismissal removes
    // one, after which row 1 holds "2007". The list is not fetched again.
    EXPECT_EQ(screen->subscribeArray().size(), 8);
    pressAlertButton(0);
    ASSERT_EQ(screen->subscribeArray().size(), 7);
    EXPECT_EQ(screen->subscribeArray().at(1).product_id(), "2007");
    EXPECT_EQ(requestsTo("subscription/list.json").size(), 1);
}

TEST_F(SubscriptionScreensTest, AnEmptyListOffersBrowsingAndABindingReloadsFromTheFirstPage) {
    {
        std::lock_guard lock(m_shop->mutex());
        guest().subscriptions.clear();
    }
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->subscribeTableView(), 0), 0);
    QWidget *empty = screen->noGoodstableFootView();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    // The tip text is kept so the reload can be shown to leave it as it was.
    const QString head = screen->subscribeHeadView()->tipLabel()->plainText();

    {
        std::lock_guard lock(m_shop->mutex());
        guest().subscriptions << "2001";
    }
    m_server.clearRequests();
    // The binding notice makes the list fetch page 1 again. It now holds the one subscription
    // added just before.
    NotificationCenter::defaultCenter().post("YK_SUBSCRIBESET_SUCCESS");
    ASSERT_TRUE(waitIdle(screen));
    const auto listed = requestsTo("subscription/list.json");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().field("page"), "1");
    EXPECT_EQ(screen->subscribeArray().size(), 1);
    EXPECT_EQ(screen->subscribeHeadView()->tipLabel()->plainText(), head);

    {
        std::lock_guard lock(m_shop->mutex());
        guest().subscriptions.clear();
    }
    NotificationCenter::defaultCenter().post("YK_SUBSCRIBESET_SUCCESS");
    ASSERT_TRUE(waitIdle(screen));
    // The empty footer's browse button is found by object name. Tapping it must leave the tab bar
    // on tab 0.
    auto *browse = screen->noGoodstableFootView()->findChild<Button *>(QStringLiteral("goBrowseButton"));
    ASSERT_TRUE(browse);
    tap(browse);
    settle();
    EXPECT_EQ(tabs()->selectedIndex(), 0);
}

TEST_F(SubscriptionScreensTest, TheSetButtonOpensTheSettings) {
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    // Only analytics entries recorded after this count are searched, so the set event must come
    // from this tap.
    const qsizetype before = Analytics::current().recorded().size();
    tap(screen->setButton());
    settle();
    EXPECT_TRUE(qobject_cast<LanQi_SubscribeSetViewController *>(top()));
    EXPECT_TRUE(Analytics::current().recorded().mid(before).contains("event subscribe_set"));
}

}  // namespace

namespace {

TEST_F(SubscriptionScreensTest, TheKeyboardLiftsTheFormAndTheReturnKeyWalksToTheCode) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeSetTableView();
    const qreal resting = table->height();
    // This platform's keyboard covers nothing: the form stays where it is.
    Keyboard::postShow(0);
    settle();
    EXPECT_EQ(table->height(), resting);
    EXPECT_EQ(table->contentOffset().y(), 0);
    Keyboard::postHide(0);
    // A 216-point-high keyboard shrinks the table to the screen height minus 64 and minus 216. It
    // also scrolls the table to offset 100.
    NotificationCenter::defaultCenter().post(Keyboard::WillShowNotification, {},
                                             {{Keyboard::BoundsUserInfoKey, QRect(0, 0, 320, 216)}});
    settle();
    EXPECT_EQ(table->height(), VedUrEroVuzoziva::screenHeight() - 64 - 216);
    EXPECT_EQ(table->contentOffset().y(), 100);
    // A notice without its details changes nothing.
    NotificationCenter::defaultCenter().post(Keyboard::WillShowNotification);
    settle();
    EXPECT_EQ(table->height(), VedUrEroVuzoziva::screenHeight() - 64 - 216);
    // Only the hide notice puts the table back to its resting height.
    NotificationCenter::defaultCenter().post(Keyboard::DidHideNotification);
    settle();
    EXPECT_EQ(table->height(), resting);

    // The offset is reset so the number row can be brought into view and tapped.
    table->setContentOffset(QPointF(0, 0));
    cellAt(table, {1, 0});
    tap(screen->phoneTextField());
    ASSERT_TRUE(screen->phoneTextField()->isFirstResponder());
    // Return in the number field moves focus to the code field. Return in the code field takes
    // focus away, which closes the keyboard.
    screen->phoneTextField()->pressReturn();
    EXPECT_TRUE(screen->identifyingCodeTextField()->isFirstResponder());
    screen->identifyingCodeTextField()->pressReturn();
    EXPECT_FALSE(screen->identifyingCodeTextField()->isFirstResponder());
    // A tap on the empty area below the list closes the keyboard.
    tap(screen->phoneTextField());
    ASSERT_TRUE(screen->phoneTextField()->isFirstResponder());
    // Taps 10 points above the bottom of the view, below the rows. That tap has to take focus from
    // the number field.
    Finger(screen->view()).tap(QPoint(160, int(screen->view()->height()) - 10));
    TestSupport::processEvents();
    EXPECT_FALSE(screen->phoneTextField()->isFirstResponder());
}

}  // namespace

namespace {

// × empties the number and the field keeps the caret: the digits typed next go in.
TEST_F(SubscriptionScreensTest, TheClearButtonEmptiesTheNumberAndKeepsTheCaret) {
    setGuestPhone("");
    LanQi_SubscribeSetViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    cellAt(screen->subscribeSetTableView(), {1, 0});
    TextField *phone = screen->phoneTextField();
    typeInto(phone, "139");
    ASSERT_TRUE(phone->isFirstResponder());
    // The clear button is taken to be the only QToolButton child of the field. The test requires
    // it to be visible once digits are typed.
    auto *clear = phone->findChild<QToolButton *>();
    ASSERT_TRUE(clear && clear->isVisible());
    Finger(phone).tap(clear->geometry().center());
    TestSupport::processEvents();
    EXPECT_EQ(phone->text(), "");
    EXPECT_TRUE(phone->isFirstResponder());
    EXPECT_TRUE(phone->hasFocus());
    // A real key press is sent after clearing, to show that the field still has focus and takes
    // the digit. The field ends up holding exactly "5".
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(phone, &five);
    EXPECT_EQ(phone->text(), "5");
}

TEST_F(SubscriptionScreensTest, TheCancelledRowIsFoundByItsProductAfterAReload) {
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    // Row 2's product is the one the sandbox drops on cancel, "2007".
    auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 2}));
    ASSERT_TRUE(cell);
    tap(cell->cancelButton());
    pressAlertButton(1);
    ASSERT_TRUE(waitForAlert());
    // A binding elsewhere reloads the list while the answer is up: the first row is gone.
    {
        std::lock_guard lock(m_shop->mutex());
        // Removes "2005" on the shop side while the result alert is up. The reload below then also
        // lacks the row the cancel already dropped, leaving 6 of 8.
        guest().subscriptions.removeAll("2005");
    }
    NotificationCenter::defaultCenter().post("YK_SUBSCRIBESET_SUCCESS");
    ASSERT_TRUE(waitIdle(screen));
    ASSERT_EQ(screen->subscribeArray().size(), 6);  // the sandbox dropped "2007" already
    pressAlertButton(0);
    // Dismissing the alert after the reload leaves all six rows. The cancelled row is removed by
    // product id, so a row that now sits at the cancelled index is not removed.
    ASSERT_EQ(screen->subscribeArray().size(), 6);
    for (const LQ_SubscribeItemData &item : screen->subscribeArray()) EXPECT_NE(item.product_id(), "2007");
}

}  // namespace

namespace {

// The list's pictures and its paging while dragging, as a shop that pages the list would answer.
class SubscriptionListPagingTest : public SubscriptionScreensTest {
protected:
    // `count` deals from `first` on, as page `number` of `pages`.
    static ScriptedReply subscriptionPage(int first, int count, int number, int pages) {
        // Each row gets hash id "hp" plus its index, product id 5000 plus its index, and the same
        // subscribe time. For example, subscriptionPage(40, 5, 3, 3) yields hp40 to hp44 as page 3
        // of 3.
        QJsonArray rows;
        for (int i = first; i < first + count; ++i)
            rows.append(QJsonObject{{"type", "deal"},
                                    {"hash_id", QStringLiteral("hp%1").arg(i)},
                                    {"product_id", QString::number(5000 + i)},
                                    {"name", QStringLiteral("订阅商品%1").arg(i)},
                                    {"img", ""},
                                    {"subscribe_time", "1797062400"}});
        // Page number and page count are sent as strings, like the other numbers in these answers.
        const QJsonObject data{{"rows", rows},
                               {"pageNumber", QString::number(number)},
                               {"pageCount", QString::number(pages)},
                               {"privilege_group_name", QStringLiteral("黄金会员")},
                               {"allow_subscribe_number", "20"}};
        return ScriptedReply{200, envelope(data)};
    }
    // Drags the list with a finger, stroke after stroke in small steps, until its offset passes
    // `to` (upwards when `to` lies above the offset shown).
    static void dragListTo(TableView *table, qreal to) {
        // A finger moving up scrolls the content down. A downward drag therefore starts 40 points
        // above the table's bottom and an upward one 40 points below its top.
        Finger finger(table);
        const bool down = to > table->contentOffset().y();
        auto reached = [&] { return down ? table->contentOffset().y() >= to : table->contentOffset().y() <= to; };
        const int from = down ? int(table->height()) - 40 : 40;
        // At most 200 strokes are made, each released before the finger reaches the edge margin.
        // The loop stops as soon as the offset has passed the target in the drag's direction.
        for (int stroke = 0; stroke < 200 && !reached(); ++stroke) {
            finger.press(QPoint(160, from));
            int y = from;
            while (!reached() && (down ? y > 40 : y < int(table->height()) - 40)) {
                // Short steps near the goal, so it is passed by less than a point.
                const int step = std::clamp(int(std::ceil(std::abs(to - table->contentOffset().y()))), 1, 10);
                y += down ? -step : step;
                finger.move(QPoint(160, y));
                TestSupport::processEvents();
            }
            finger.release(QPoint(160, y));
            TestSupport::processEvents();
        }
    }
    // Past the end of the rows the table shows.
    static void dragPastTheEnd(TableView *table) {
        // The largest offset is the content height minus the table height. One point more asks to
        // scroll past the last row.
        dragListTo(table, table->contentSize().height() - table->height() + 1);
    }
};

TEST_F(SubscriptionListPagingTest, WithPicturesOffARowsPictureWaitsForATapAndTheTapLoadsIt) {
    LQNetworking::ImageMemoryCache::clear();
    // With the picture setting at "0" and the network switched to cellular, pictures are off. Rows
    // then show the bundled placeholder and request no image.
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    // The guard puts Wi-Fi back when the test ends, including on an early return from a failed
    // ASSERT.
    struct WiFiAgain {
        ~WiFiAgain() { NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi); }
    } wifiAgain;
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(screen->subscribeTableView(), {0, 0}));
    ASSERT_TRUE(cell);
    LQTouchImageView *picture = cell->goodImageView();
    // Until the picture is tapped, the row's picture view reports its taps to the list screen.
    EXPECT_EQ(picture->delegate(), static_cast<LQTouchImageViewDelegate *>(screen));
    TestSupport::processEvents(50);
    EXPECT_EQ(picture->image().toImage(), Bundle::imageNamed("detailapp100x100").toImage());
    EXPECT_TRUE(requestsTo("img/deal_hd1005_300x300.png").isEmpty());

    Finger(picture).tap(picture->rect().center());
    // The tap loads the picture and clears the delegate. From then on one request is logged and
    // the 300 by 300 image is shown.
    ASSERT_TRUE(TestSupport::waitUntil([picture] { return picture->delegate() == nullptr; }));
    EXPECT_EQ(requestsTo("img/deal_hd1005_300x300.png").size(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([picture] { return picture->image().size() == QSize(300, 300); }));
    // Loaded once: a further tap asks nothing again.
    Finger(picture).tap(picture->rect().center());
    TestSupport::processEvents(50);
    EXPECT_EQ(requestsTo("img/deal_hd1005_300x300.png").size(), 1);
}

TEST_F(SubscriptionListPagingTest, DraggingAsksEachFollowingPageOnceAtRowTwoOfThePageShown) {
    // The three scripted answers are used in order: 20 rows on page 1, 20 on page 2, and 5 on page
    // 3.
    m_server.script("subscription/list.json", subscriptionPage(0, 20, 1, 3));
    m_server.script("subscription/list.json", subscriptionPage(20, 20, 2, 3));
    m_server.script("subscription/list.json", subscriptionPage(40, 5, 3, 3));
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 20);
    EXPECT_EQ(table->tableFooterView(), screen->tableFootView());
    auto listed = [this] { return requestsTo("subscription/list.json"); };

    struct Step {
        int row;       // the row whose reaching asks the page
        int page;      // the page asked
        int held;      // rows held once it came
    };
    // The second row of the page last loaded asks for the next page. Row 2 asks for page 2, and
    // row 22 (20 + 2) asks for page 3. Afterwards 40 and then 45 rows are held.
    for (const Step &step : {Step{2, 2, 40}, Step{22, 3, 45}}) {
        SCOPED_TRACE(step.page);
        // Stopping one point short of that row's top sends nothing. Reaching it exactly sends the
        // next page request.
        dragListTo(table, step.row * LanQi_SubscribeViewController::kRowHeight - 1);
        TestSupport::processEvents(20);
        EXPECT_EQ(listed().size(), step.page - 1);  // one row short of it: nothing asked yet
        dragListTo(table, step.row * LanQi_SubscribeViewController::kRowHeight);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return listed().size() == step.page; }));
        ASSERT_TRUE(waitIdle(screen));
        EXPECT_EQ(listed().last().field("page"), QString::number(step.page));
        EXPECT_EQ(listed().last().field("rows_per_page"), "1000000");
        EXPECT_EQ(screen->subscribeArray().size(), step.held);
        EXPECT_EQ(screen->currentPage(), step.page);
    }
    // Every row held is in the table by the time the shopper drags past its end.
    dragPastTheEnd(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 45);
    // Once the last page is in, the footer shrinks to zero height and all 45 rows sit in the
    // table.
    EXPECT_EQ(table->tableFooterView()->height(), 0);
    auto *last = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, 44}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->goodTitleLabel()->text(), QStringLiteral("订阅商品44"));

    // Back to the top and down again: no page is asked twice.
    dragListTo(table, 0);
    dragListTo(table, 23 * LanQi_SubscribeViewController::kRowHeight);
    TestSupport::processEvents(50);
    EXPECT_EQ(listed().size(), 3);
}

}  // namespace

// A deal subscribed at no time the list can name (left out, blank or "0") shows no day, never
// the first of 1970.
TEST_F(SubscriptionListPagingTest, ARowSubscribedAtNoTimeShowsNoDay) {
    // Each pair names a blank kind of time value. An undefined value means the row leaves out
    // subscribe_time altogether.
    const auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    QJsonArray rows;
    for (int i = 0; i < values.size(); ++i) {
        QJsonObject row{{"type", "deal"}, {"hash_id", QStringLiteral("hp%1").arg(i)}, {"product_id", QString::number(5000 + i)},
                        {"name", QStringLiteral("订阅商品%1").arg(i)}, {"img", ""}};
        if (!values.at(i).second.isUndefined()) row.insert("subscribe_time", values.at(i).second);
        rows.append(row);
    }
    const QJsonObject data{{"rows", rows}, {"pageNumber", "1"}, {"pageCount", "1"},
                           {"privilege_group_name", QStringLiteral("黄金会员")}, {"allow_subscribe_number", "20"}};
    m_server.script("subscription/list.json", ScriptedReply{200, envelope(data)});
    LanQi_SubscribeViewController *screen = openList();
    ASSERT_TRUE(screen);
    TableView *table = screen->subscribeTableView();
    ASSERT_EQ(screen->numberOfRowsInSection(table, 0), values.size());
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values.at(i).first.toStdString());
        auto *cell = qobject_cast<LQSubscribeViewCell *>(cellAt(table, {0, i}));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->subscribeTimeLabel()->isVisible());
        EXPECT_EQ(cell->subscribeTimeLabel()->text(), "");
        // For every row, the time label is visible but empty, and the window shows no text about
        // the missing value.
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
    }
}
