// The settings screen driven by taps: its list by login state, the switches, the cache row and
// the logout, against the shop sandbox.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>

#include "SettingsTestSupport.h"
#include "support/BadAnswers.h"
#include "api/LQURLCache.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/LanQi_setViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/PlaceholderScreens.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"
#include "ui/WebView.h"
#include "views/Controls.h"

namespace {

// Creates the parent folders first, then writes size bytes of 'x'. The ASSERT only leaves this
// helper if the file cannot be opened, and the calling test goes on.
void writeBytes(const QString &path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

}  // namespace

class SettingsScreenTest : public SettingsTest {
protected:
    LanQi_setViewController *openSettings() {
        // open hands back the pushed controller; a failed cast is reported and gives null to the
        // caller.
        auto *screen = qobject_cast<LanQi_setViewController *>(open(QStringLiteral("LanQi_setViewController")));
        EXPECT_TRUE(screen);
        return screen;
    }
    TableViewCell *cellAt(LanQi_setViewController *screen, const IndexPath &at) {
        TableView *table = screen->settingTableView();
        // Scrolls the row to the middle without animation before asking for its cell, so the row
        // is on screen and its cell exists when asked.
        table->scrollToRowAtIndexPath(at, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(at);
    }
    void tapRow(LanQi_setViewController *screen, const IndexPath &at) {
        TableViewCell *cell = cellAt(screen, at);
        ASSERT_TRUE(cell);
        tap(cell);
        TestSupport::processEvents();
    }
    // Empties the image folder, the bundle folder and the URL cache. Pending writes are awaited
    // first, so a late write cannot fill the cache again after it was emptied.
    static void emptyCaches() {
        QDir(AppPaths::caches() + "/imgcache").removeRecursively();
        QDir(LanQi_setViewController::bundleCacheFolder()).removeRecursively();
        if (LQURLCache *cache = LQURLCache::sharedURLCache()) {
            cache->waitForPendingWrites();
            cache->removeAllCachedResponses();
        }
    }
    // The row's detail reads the text, and its label is wide enough and inside the row to show it.
    static void expectShownWhole(TableViewCell *row, const QString &text) {
        ASSERT_TRUE(row && row->isVisible());
        Label *detail = row->detailTextLabel();
        EXPECT_EQ(detail->text(), text);
        EXPECT_TRUE(detail->isVisible());
        // The label must be at least as wide as the text's measured width, rounded up. A width of
        // 41.2 needs 42.
        EXPECT_GE(detail->width(), std::ceil(TextMeasure::sizeWithFont(text, detail->font()).width()));
        // Maps the label's origin into the row's coordinates and checks that the whole label lies
        // inside the row's rect.
        const QRect inRow(detail->mapTo(row, QPoint(0, 0)), detail->size());
        EXPECT_TRUE(row->rect().contains(inRow));
    }
    // A tap on the half the knob should go to, as a shopper flips it.
    LQCustomSwitch *flip(LanQi_setViewController *screen, const IndexPath &at) {
        cellAt(screen, at);
        LQCustomSwitch *control = screen->switchAt(at);
        EXPECT_TRUE(control);
        if (!control) return nullptr;
        // The tap goes on the side the knob should move to: a quarter of the width when the switch
        // is on, three quarters when it is off. On a 60-wide switch that is x = 15 or x = 45.
        const int x = control->isOn() ? control->width() / 4 : control->width() * 3 / 4;
        Finger(control).tap(QPoint(x, control->height() / 2));
        TestSupport::processEvents();
        return control;
    }
    static int alertTag() {
        const auto alerts = AlertView::visibleAlerts();
        // Gives -1 when no alert is showing, so it never equals a real tag.
        return alerts.isEmpty() ? -1 : alerts.last()->tag();
    }
    static QStringList eventsSince(qsizetype before) {
        QStringList names;
        // Keeps the events recorded after index before and drops the "page" entries, so only taps
        // and events are counted.
        for (const QString &entry : Analytics::current().recorded().mid(before))
            if (!entry.startsWith(QLatin1String("page"))) names << entry;
        return names;
    }
    static QString classOf(ViewController *screen) {
        // Placeholder screens report the class name they were made with, and real screens their
        // meta-object's name. Null gives an empty string.
        if (auto *placeholder = qobject_cast<PlaceholderViewController *>(screen)) return placeholder->className();
        return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
    }
    static YKUserDataInfo *record() { return YKUserInfoUtility::shareData()->m_userDataInfo(); }
    static QString headerText(QWidget *view) {
        // Section headers and footers carry their words in a child label named "titleLabel"; a
        // view without one reads as empty.
        auto *label = view ? view->findChild<Label *>(QStringLiteral("titleLabel")) : nullptr;
        return label ? label->text() : QString();
    }
    // The app started on a screen `height` high, the shopper logged in, the settings opened.
    LanQi_setViewController *openSettingsLoggedInAt(int height) {
        // The screen size is set before launchShown, so the app is laid out at that height from
        // the start.
        DeviceInfo::current().screenSize = QSize(320, height);
        launchShown();
        logIn();
        return openSettings();
    }
    // Drags up stroke after stroke until the list moves no further.
    void dragToTheEnd(TableView *table) {
        Finger finger(table);
        // before starts at -1, which no offset equals, so the first stroke always runs. The loop
        // ends after 10 strokes or after a stroke that moved nothing.
        qreal before = -1;
        for (int stroke = 0; stroke < 10 && table->contentOffset().y() != before; ++stroke) {
            before = table->contentOffset().y();
            const QPoint start(160, table->height() - 30);
            finger.press(start);
            // Ten moves of 15 points each, 150 upward in all, released at the last point.
            for (int step = 1; step <= 10; ++step) finger.move(start - QPoint(0, step * 15));
            finger.release(start - QPoint(0, 150));
            // The coast runs on the screen's virtual clock.
            ASSERT_TRUE(TestSupport::waitUntil([this, table] {
                m_clock->advance(0.1);
                return !table->isDecelerating() && !table->isDragging();
            }));
        }
    }
    // Leaves the screen for the region chooser and comes back, as a shopper would.
    void visitRegionChooser(LanQi_setViewController *screen) {
        // Row 1 of section 0 is the region row, and tapping it opens the region chooser.
        tapRow(screen, {0, 1});
        settle();
        ASSERT_TRUE(qobject_cast<LanQiPositionViewController *>(top()));
        tab(0)->popViewController(false);
        settle();
        ASSERT_EQ(top(), screen);
    }
};

TEST_F(SettingsScreenTest, TheListHasFourSectionsLoggedOutAndFiveLoggedIn) {
    struct Case {
        bool loggedIn;
        QString city;
        int sections;
        QString shownCity;
    };
    // Logged out gives 4 sections and the default city "北京". Logged in, with "startcityname" set
    // to "上海", gives 5 sections and shows that city.
    for (const Case &c : {Case{false, {}, 4, QStringLiteral("北京")}, Case{true, QStringLiteral("上海"), 5, QStringLiteral("上海")}}) {
        if (c.loggedIn) logIn();
        if (!c.city.isEmpty()) UserDefaults::standard().setValue("startcityname", c.city);
        LanQi_setViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        TableView *table = screen->settingTableView();
        EXPECT_EQ(titleOf(screen), "设置");
        EXPECT_EQ(screen->numberOfSectionsInTableView(table), c.sections);
        EXPECT_EQ(cellAt(screen, {0, 0})->textLabel()->text(), "收货地址管理");
        EXPECT_EQ(cellAt(screen, {0, 1})->detailTextLabel()->text(), c.shownCity);
        EXPECT_EQ(headerText(screen->viewForHeaderInSection(table, 1)), "分享设置");
        EXPECT_EQ(headerText(screen->viewForFooterInSection(table, 2)), "打开通知第一时间接受宝贝信息，不与它擦肩而过");
        // Section 3 has no header view, and section 1's footer takes no height.
        EXPECT_EQ(screen->viewForHeaderInSection(table, 3), nullptr);
        EXPECT_EQ(screen->heightForFooterInSection(table, 1), 0);
        // Switch tags 0-4 in list order.
        const QList<IndexPath> switches{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};
        // The switches' tags are their places in list order, starting at 0.
        for (int tag = 0; tag < switches.size(); ++tag) {
            cellAt(screen, switches[tag]);
            ASSERT_TRUE(screen->switchAt(switches[tag]));
            EXPECT_EQ(View::tag(screen->switchAt(switches[tag])), tag);
        }
        // The fifth section, the logout row, exists only when logged in.
        if (c.loggedIn) {
            EXPECT_EQ(cellAt(screen, {4, 0})->textLabel()->text(), "登出账号");
        }
        // Pops back to the root between cases, so the next opening builds a new settings screen.
        tab(0)->popToRootViewController(false);
        settle();
    }
}

TEST_F(SettingsScreenTest, TheAddressRowOpensTheListForALoggedInShopperAndTheLoginOtherwise) {
    logIn();
    LanQi_setViewController *screen = openSettings();
    tapRow(screen, {0, 0});
    settle();
    ASSERT_NE(top(), screen);
    EXPECT_EQ(classOf(top()), "DiliveryAddressViewController");
    if (auto *placeholder = qobject_cast<PlaceholderViewController *>(top())) {
        // The address list is opened with "pageFromSource" set to 0 when the top screen is a
        // placeholder.
        EXPECT_EQ(placeholder->values().value("pageFromSource").toInt(), 0);
    }

    tab(0)->popViewController(false);
    settle();
    // Clearing the token logs the shopper out, so the same row now leads to the login gate.
    record()->setMtk(QString());
    tapRow(screen, {0, 0});
    settle();
    // The login gate comes first: the address list is not pushed.
    EXPECT_EQ(top(), screen);
}

TEST_F(SettingsScreenTest, AChangedRegionShowsWhenTheScreenAppearsAgainUnlessSearchOrderSkipsOnce) {
    LanQi_setViewController *screen = openSettings();
    EXPECT_EQ(cellAt(screen, {0, 1})->detailTextLabel()->text(), "北京");
    UserDefaults::standard().setValue("startcityname", QStringLiteral("杭州"));
    // With "searchOrder" set, the first return skips the refresh and clears the flag. Only the
    // second return shows "杭州".
    UserDefaults::standard().setValue("searchOrder", true);
    visitRegionChooser(screen);
    EXPECT_EQ(cellAt(screen, {0, 1})->detailTextLabel()->text(), "北京");
    EXPECT_FALSE(UserDefaults::standard().boolean("searchOrder"));
    visitRegionChooser(screen);
    EXPECT_EQ(cellAt(screen, {0, 1})->detailTextLabel()->text(), "杭州");
}

TEST_F(SettingsScreenTest, AutoShareAndPictureSwitchesStoreTheirChoice) {
    // Auto-share starts off, so the first flip turns it on and stores true in the record.
    record()->setMautoshare(false);
    LanQi_setViewController *screen = openSettings();
    LQCustomSwitch *share = flip(screen, {1, 2});
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isOn());
    EXPECT_TRUE(record()->mautoshare());
    EXPECT_TRUE(screen->isAutoSharePay());
    flip(screen, {1, 2});
    EXPECT_FALSE(record()->mautoshare());

    // The picture switch starts on here: turning it off stores "0" under "picopen", and turning it
    // back on stores "1".
    LQCustomSwitch *pictures = flip(screen, {2, 0});
    ASSERT_TRUE(pictures);
    EXPECT_FALSE(pictures->isOn());
    EXPECT_EQ(UserDefaults::standard().string("picopen"), "0");
    flip(screen, {2, 0});
    EXPECT_EQ(UserDefaults::standard().string("picopen"), "1");
}

TEST_F(SettingsScreenTest, TurningNotificationsOffAsksAndOnRegistersAtOnce) {
    // Notifications start on, so the first flip asks for confirmation before turning them off.
    record()->setMautoinceptmessage(true);
    LanQi_setViewController *screen = openSettings();
    const qsizetype before = Analytics::current().recorded().size();

    flip(screen, {2, 1});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_setViewController::kNotificationAlertTag);
    EXPECT_EQ(alertMessage(), "关闭之后可能错过最新宝贝信息，确认关闭吗？");
    EXPECT_TRUE(record()->mautoinceptmessage());
    // Cancelling leaves both the switch and the record on.
    pressAlertButton(0);  // "取消"
    EXPECT_TRUE(screen->switchAt({2, 1})->isOn());
    EXPECT_TRUE(record()->mautoinceptmessage());

    // Push registration is requested first, so the check below proves that confirming the
    // switch-off withdraws it.
    VedUrEroVuzoziva::shared()->registerPushNotification();
    flip(screen, {2, 1});
    pressAlertButton(1);  // "确定"
    EXPECT_FALSE(record()->mautoinceptmessage());
    EXPECT_FALSE(screen->isAutoInceptMessage());
    EXPECT_FALSE(VedUrEroVuzoziva::shared()->pushRegistrationRequested());

    // Turning notifications on shows no alert and requests push registration at once.
    flip(screen, {2, 1});
    TestSupport::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(record()->mautoinceptmessage());
    EXPECT_TRUE(VedUrEroVuzoziva::shared()->pushRegistrationRequested());
    // All three flips record the click event, whether they were cancelled, confirmed or not asked
    // at all.
    EXPECT_EQ(eventsSince(before).count("end autoMessage_click"), 3);
}

TEST_F(SettingsScreenTest, CacheSizeTextsAtUnitBoundaries) {
    struct Case {
        qint64 images;
        qint64 bundle;
        QString text;
    };
    // The byte text holds up to 1022 bytes in all; 1023 bytes is 0.999 KB, which rounds to "1.00
    // KB". 1023 * 1024 - 1 = 1047551 bytes is 1022.999 KB, which stays in KB as "1023.00 KB".
    const QList<Case> cases{{0, 0, "0 bytes"},
                            {1000, 22, "1022 bytes"},
                            {1000, 23, "1.00 KB"},
                            {1024 * 1024, 0, "1.00 MB"},
                            {1023 * 1024 - 1, 0, "1023.00 KB"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        emptyCaches();
        // Files straight in the folders: a subfolder's own entry would count too.
        if (c.images) writeBytes(LanQi_setViewController::imageCacheFolder() + "/b.png", c.images);
        if (c.bundle) writeBytes(LanQi_setViewController::bundleCacheFolder() + "/c", c.bundle);
        LanQi_setViewController *screen = openSettings();
        // The cache size is the fourth section's first row.
        EXPECT_EQ(cellAt(screen, {3, 0})->detailTextLabel()->text(), c.text);
        tab(0)->popToRootViewController(false);
        settle();
    }
}

TEST_F(SettingsScreenTest, ClearingTwiceEmptiesTheFoldersAndShowsTheClearedText) {
    // The URL cache is emptied so that only the two files below count: 1023 + 1024 = 2047 bytes,
    // which is 1.999 KB, shown as "2.00 KB".
    if (LQURLCache *cache = LQURLCache::sharedURLCache()) {
        cache->waitForPendingWrites();
        cache->removeAllCachedResponses();
    }
    writeBytes(LanQi_setViewController::imageCacheFolder() + "/x.png", 1023);
    writeBytes(LanQi_setViewController::bundleCacheFolder() + "/y", 1024);
    LanQi_setViewController *screen = openSettings();
    EXPECT_EQ(screen->cacheSizeString(), "2.00 KB");
    const qsizetype before = Analytics::current().recorded().size();

    // The first tap reports the 2.00 KB it cleared. The second tap, with the folders already
    // empty, reports "0.00M".
    for (const QString &shown : {QStringLiteral("2.00 KB"), QStringLiteral("0.00M")}) {
        tapRow(screen, {3, 0});
        ProgressHUD *hud = ProgressHUD::HUDForView(screen);
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->labelText(), "已清空缓存" + shown);
        // The progress HUD sits 150 below the centre of the screen.
        EXPECT_EQ(hud->yOffset(), 150);
        EXPECT_EQ(cellAt(screen, {3, 0})->detailTextLabel()->text(), "0.00M");
        // The HUD hides itself after 2.5 seconds of the virtual clock.
        m_clock->advance(2.5);
        TestSupport::processEvents();
        EXPECT_TRUE(TestSupport::waitUntil([screen] { return !ProgressHUD::HUDForView(screen); }));
    }
    // Clearing keeps the image folder but leaves it empty, and removes the bundle folder entirely.
    EXPECT_TRUE(QDir(LanQi_setViewController::imageCacheFolder()).exists());
    EXPECT_TRUE(QDir(LanQi_setViewController::imageCacheFolder()).isEmpty());
    EXPECT_FALSE(QDir(LanQi_setViewController::bundleCacheFolder()).exists());
    EXPECT_EQ(eventsSince(before).count("end clearimagememry_click"), 2);
    // Rebuilt by a reload, the row keeps the cleared text rather than the "0 bytes" that a fresh
    // opening with empty caches shows.
    screen->settingTableView()->reloadData();
    EXPECT_EQ(cellAt(screen, {3, 0})->detailTextLabel()->text(), "0.00M");
}

// A payment leaves "searchOrder" set, so the next opening of the settings skips the reload of
// its list: the cache row it shows is the one made while the list was set up. Its size, and
// the cleared text after a tap, must be there whole at either height, from empty caches too.
TEST_F(SettingsScreenTest, TheCacheRowShowsItsWholeSizeAlsoOnAnOpeningThatSkipsTheReload) {
    struct Case {
        int height;
        bool passThrough;
        qint64 bytes;
        QString text;
    };
    // The cases cover both heights, a set or unset "searchOrder", and empty or filled caches.
    const QList<Case> cases{{568, true, 2048, "2.00 KB"}, {568, false, 2048, "2.00 KB"},
                            {480, true, 2048, "2.00 KB"}, {568, true, 0, "0 bytes"},
                            {568, false, 0, "0 bytes"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.height).arg(c.passThrough).arg(c.text).toStdString());
        DeviceInfo::current().screenSize = QSize(320, c.height);
        launchShown();
        emptyCaches();
        if (c.bytes) writeBytes(LanQi_setViewController::imageCacheFolder() + "/x.png", c.bytes);
        // "searchOrder" is set to this case's value just before opening the screen.
        UserDefaults::standard().setValue(QStringLiteral("searchOrder"), c.passThrough);
        LanQi_setViewController *screen = openSettings();
        expectShownWhole(cellAt(screen, {3, 0}), c.text);
        tapRow(screen, {3, 0});
        expectShownWhole(cellAt(screen, {3, 0}), "0.00M");
        // After the opening, "searchOrder" is false whether or not it was set beforehand.
        EXPECT_FALSE(UserDefaults::standard().boolean(QStringLiteral("searchOrder")));
        tab(0)->popToRootViewController(false);
        settle();
    }
}

TEST_F(SettingsScreenTest, LogoutAsksFirstAndCancelChangesNothing) {
    logIn();
    LanQi_setViewController *screen = openSettings();
    const qsizetype before = Analytics::current().recorded().size();
    // Tapping the logout row only asks first; the alert's button 0 cancels.
    tapRow(screen, {4, 0});
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertTag(), LanQi_setViewController::kLogoutAlertTag);
    EXPECT_EQ(alertMessage(), "确定要退出登录吗？");
    // After cancelling, the shopper is still logged in, the list keeps 5 sections, and only the
    // logout button event was recorded.
    pressAlertButton(0);
    EXPECT_TRUE(YKUserInfoUtility::isUserLogin());
    EXPECT_EQ(screen->numberOfSectionsInTableView(screen->settingTableView()), 5);
    EXPECT_EQ(eventsSince(before), QStringList{"event logoutButton"});
}

TEST_F(SettingsScreenTest, LogoutClearsTheLoginWithTheCartClearSucceedingOrFailing) {
    // Two passes with the same setup: the cart clear succeeds on the first pass and fails on the
    // second.
    for (const bool cartFails : {false, true}) {
        SCOPED_TRACE(cartFails ? "cart clear fails" : "cart clear succeeds");
        logIn();
        YKUserDataInfo *r = record();
        r->setMnickname("琪琪");
        r->setMphpsessid("session");
        r->setMjhc("jhc");
        r->setMaccount("qiqi");
        r->setMavatar("avatar.png");
        r->setMbalance("52.50");
        r->setMemail("qiqi@example.com");
        r->setMname("王琪");
        r->setMprivilege("黄金会员");
        r->setMid("10086");
        r->setMuserstatus(true);
        r->setMautoshare(true);
        r->setMautoinceptmessage(false);
        r->save();
        UserDefaults &defaults = UserDefaults::standard();
        // These keys must be gone after the logout, while the kept keys and the region must
        // remain.
        const char *removedKeys[] = {"dilivery_address_address", "dilivery_address_address_id",
                                     "dilivery_address_mobile",  "dilivery_address_phone",
                                     "dilivery_address_receiver_name", "dilivery_address_uid",
                                     "SinaAuthData", "Sina_uid", "Sina_name"};
        // The Sina binding's screen name, the Tencent keys and the region are not the login's.
        const char *keptKeys[] = {"screen_name", "QQ_istokenkey", "QQ_isAppTokenSecret"};
        for (const char *key : removedKeys) defaults.setValue(key, "x");
        for (const char *key : keptKeys) defaults.setValue(key, "kept");
        defaults.setValue("startcityname", QStringLiteral("上海"));
        // The favourites file in the documents folder must be deleted by the logout.
        writeBytes(AppPaths::documents() + "/isFav.txt", 3);
        // A badge of 3 is set so the logout can be seen to reset it to 0.
        tabs()->setBadgeNumber(3);
        // On the failing pass, the cart clear answers result "0" with a message.
        if (cartFails) answerOnce("cart/clear.json", QJsonValue(), "0", QStringLiteral("购物车清空失败"));
        int notices = 0;
        QObject observer;
        // Counts the login/logout notices; the logout must post exactly one.
        NotificationCenter::defaultCenter().addObserver(&observer, "kFreshenLoginAndLogoutNotitfication",
                                                        [&notices](const Notification &) { ++notices; });

        LanQi_setViewController *screen = openSettings();
        const qsizetype before = Analytics::current().recorded().size();
        m_server.clearRequests();
        tapRow(screen, {4, 0});
        // Button 1 confirms the logout.
        pressAlertButton(1);

        EXPECT_FALSE(YKUserInfoUtility::isUserLogin());
        const QList<QPair<const char *, QString>> cleared{
            {"account", record()->maccount()}, {"nickname", record()->mnickname()}, {"tk", record()->mtk()},
            {"avatar", record()->mavatar()},   {"balance", record()->mbalance()},   {"email", record()->memail()},
            {"name", record()->mname()},       {"privilege", record()->mprivilege()}, {"id", record()->mid()},
            {"jhc", record()->mjhc()}};
        for (const auto &[field, value] : cleared) EXPECT_EQ(value, "") << field;
        // The session id, the user status, the auto-share choice and the notification choice all
        // outlive the logout.
        EXPECT_EQ(record()->mphpsessid(), "session");
        EXPECT_TRUE(record()->muserstatus());
        EXPECT_TRUE(record()->mautoshare());
        EXPECT_FALSE(record()->mautoinceptmessage());
        for (const char *key : removedKeys) EXPECT_FALSE(defaults.contains(key)) << key;
        for (const char *key : keptKeys) EXPECT_EQ(defaults.string(key), "kept") << key;
        EXPECT_EQ(defaults.string("startcityname"), "上海");
        EXPECT_FALSE(QFile::exists(AppPaths::documents() + "/isFav.txt"));
        EXPECT_EQ(VedUrEroVuzoziva::applicationIconBadgeNumber(), 0);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(screen->numberOfSectionsInTableView(screen->settingTableView()), 4);
        EXPECT_EQ(eventsSince(before), QStringList({"event logoutButton", "event moreView_logout"}));

        // The cart clear is sent after the login has been cleared, so its tk, account and JHC
        // cookies are empty.
        ASSERT_TRUE(waitIdle(screen));
        const auto clears = requestsTo("cart/clear.json");
        ASSERT_EQ(clears.size(), 1);
        EXPECT_EQ(clears.first().cookie("tk"), "");
        EXPECT_EQ(clears.first().cookie("account"), "");
        EXPECT_EQ(clears.first().cookie("JHC"), "");
        // A failed clear shows the server's message and sets "kCancelCart", so the cart is still
        // to be cleared. A successful clear leaves the flag false.
        if (cartFails) {
            ASSERT_TRUE(waitForAlert());
            EXPECT_EQ(alertMessage(), "购物车清空失败");
            EXPECT_TRUE(defaults.boolean("kCancelCart"));
            pressAlertButton(0);
        } else {
            EXPECT_FALSE(defaults.boolean("kCancelCart"));
        }
        tab(0)->popToRootViewController(false);
        settle();
    }
}

// A cart clear the server did not confirm ends in words after the logout, and the cart is
// still to be cleared.
TEST_F(SettingsScreenTest, UnusableCartClearAnswersEndInWords) {
    // For each unusable answer, the logout still completes, words are shown, and "kCancelCart" is
    // set.
    for (const auto &[what, body] : BadAnswers::unusableEnvelopes("cart/clear.json", false)) {
        SCOPED_TRACE(what.toStdString());
        logIn();
        m_server.script("cart/clear.json", ScriptedReply{200, body});
        LanQi_setViewController *screen = openSettings();
        ASSERT_TRUE(screen);
        tapRow(screen, {4, 0});
        pressAlertButton(1);
        EXPECT_FALSE(YKUserInfoUtility::isUserLogin());
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(UserDefaults::standard().boolean("kCancelCart"));
        tab(0)->popToRootViewController(false);
        settle();
    }
}

// The web engine keeps its own cookies for the shop's pages: after the logout a page that was
// shown before sends the shop no login of its own.
TEST_F(SettingsScreenTest, AfterTheLogoutAPageShownBeforeSendsNoLogin) {
    logIn();
    LanQi_setViewController *screen = openSettings();
    WebView web;
    // The web view loads a shop page from the sandbox through the network loader. Its wait
    // advances the virtual clock until loading ends.
    web.setLoader(std::make_shared<NetworkWebPageLoader>());
    web.resize(320, 400);
    web.loadUrl(QUrl(m_server.origin() + "/m/deal/hd1001.html"));
    ASSERT_TRUE(TestSupport::waitForPage([&] {
        m_clock->advance(0.1);
        return !web.isLoading();
    }));
    // What the page's own request to the shop carries, as the shop saw it.
    int asked = 0;
    // Runs a fetch from the page, with n making each request distinct. It waits until the script
    // has returned and the sandbox has recorded one more request, then gives back the last one, or
    // nullopt on a timeout.
    auto pageAsks = [&]() -> std::optional<SandboxRequest> {
        const QString path = QStringLiteral("account/account_info.json");
        const qsizetype before = requestsTo(path).size();
        bool answered = false;
        web.evaluateJavaScript(QStringLiteral("fetch('/msapi/%1?n=%2').then(r => r.text()); 0").arg(path).arg(++asked),
                               [&answered](const QVariant &) { answered = true; });
        if (!TestSupport::waitForPage([&] { return answered && requestsTo(path).size() > before; }))
            return std::nullopt;
        return requestsTo(path).last();
    };
    const auto loggedIn = pageAsks();
    ASSERT_TRUE(loggedIn);
    // Before the logout, the page's own request carries the login's token.
    ASSERT_EQ(loggedIn->cookie("tk"), "token");

    // The logout is confirmed with button 1.
    tapRow(screen, {4, 0});
    pressAlertButton(1);
    ASSERT_FALSE(YKUserInfoUtility::isUserLogin());
    // The store lets go as it goes; each request is seen whole before the next is asked.
    std::optional<SandboxRequest> after;
    // Each poll sends a new request from the page, and the wait passes once tk and account are
    // both empty. On failure, the message prints the last tk seen.
    EXPECT_TRUE(TestSupport::waitForPage([&] {
        after = pageAsks();
        return after && after->cookie("tk").isEmpty() && after->cookie("account").isEmpty();
    })) << (after ? after->cookie("tk").toStdString() : std::string("no request"));
    // Lets the logout's cart clear finish before the test ends.
    ASSERT_TRUE(waitIdle(screen));
}

// Dragged to its end, the list leaves white space between its last row and the tab bar, on
// either screen, and the list itself ends at the bar.
TEST_F(SettingsScreenTest, DraggedToItsEndTheLastRowStandsClearOfTheTabBar) {
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        LanQi_setViewController *screen = openSettingsLoggedInAt(height);
        ASSERT_TRUE(screen);
        TableView *table = screen->settingTableView();
        // The tab bar's top in window coordinates. The list's bottom may lie at most one point
        // below it.
        const int barTop = tabs()->tabBar()->mapTo(m_window.get(), QPoint(0, 0)).y();
        EXPECT_LE(table->mapTo(m_window.get(), QPoint(0, table->height())).y(), barTop + 1);

        dragToTheEnd(table);
        TableViewCell *last = table->cellForRowAtIndexPath({4, 0});
        ASSERT_TRUE(last);
        ASSERT_TRUE(last->isVisible());
        EXPECT_EQ(last->textLabel()->text(), "登出账号");
        const int rowBottom = last->mapTo(m_window.get(), QPoint(0, last->height())).y();
        // After the drag, the gap between the last row and the bar is between 15 and 30 points.
        EXPECT_GE(barTop - rowBottom, 15);
        EXPECT_LE(barTop - rowBottom, 30);
        // Pops the screen; the next height launches the app again through openSettingsLoggedInAt.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// Logged out from the end of the list, the shorter list stands at its own end at once: its
// last row above the list's bottom, no blank left where the logout section was.
TEST_F(SettingsScreenTest, LoggingOutAtTheEndOfTheListLeavesNoBlankBelowTheShorterList) {
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        LanQi_setViewController *screen = openSettingsLoggedInAt(height);
        ASSERT_TRUE(screen);
        TableView *table = screen->settingTableView();
        dragToTheEnd(table);
        TableViewCell *logoutRow = table->cellForRowAtIndexPath({4, 0});
        ASSERT_TRUE(logoutRow && logoutRow->isVisible());
        // Tapped directly rather than through tapRow, which would scroll the row to the middle and
        // move the list away from its end.
        tap(logoutRow);
        pressAlertButton(1);
        ASSERT_FALSE(YKUserInfoUtility::isUserLogin());
        ASSERT_EQ(screen->numberOfSectionsInTableView(table), 4);
        TestSupport::processEvents();

        // The offset must not go past the shorter list's own maximum, so the list has been pulled
        // back after the logout.
        EXPECT_LE(table->contentOffset().y(), table->maximumContentOffset().y());
        const QRectF lastRow = table->rectForRowAtIndexPath({3, 0});
        // The row's rect is in content coordinates; subtracting the offset gives its position in
        // the view.
        const qreal lastRowBottomInView = lastRow.bottom() - table->contentOffset().y();
        EXPECT_LE(lastRowBottomInView, table->height());
        // What shows below the last row is the list's own foot and no more.
        const qreal contentBottomInView = table->contentSize().height() - table->contentOffset().y();
        // The content must reach the view's bottom, or end at its own height when it is shorter
        // than the view, so no blank is left below it.
        EXPECT_GE(contentBottomInView, std::min<qreal>(table->height(), table->contentSize().height()));
        TableViewCell *cacheRow = table->cellForRowAtIndexPath({3, 0});
        ASSERT_TRUE(cacheRow);
        EXPECT_TRUE(cacheRow->isVisible());
        // The cache row, now the last row, ends inside the table.
        EXPECT_LE(cacheRow->mapTo(table, QPoint(0, cacheRow->height())).y(), table->height());

        // Waits for the logout's cart clear before the screen is popped.
        ASSERT_TRUE(waitIdle(screen));
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}
