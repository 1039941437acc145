/*
 * Drives the coupon-choosing screen against a scripted server. The fixture scripts the cart and
 * magic-box coupon lists, pushes the screen with the cart key "deal_1", and waits until the lists
 * have arrived and no request is pending before anything is checked. Table-driven cases map the
 * two lists to sections, row heights and expiry badges. The entry-row tests type into the screen's
 * text field and watch the requests to the use endpoint and the alerts that follow. The badge and
 * sort rules are also checked as static functions without a screen, and looping tests pop the
 * screen and clear the scripts after each pass.
 */
#include <gtest/gtest.h>

#include "CheckoutRowsTestSupport.h"
#include "checkout/LanQiUseCouponViewController.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "support/BadAnswers.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "views/Labels.h"

namespace {

using CheckoutRowsFixtures::coupon;
using CheckoutRowsFixtures::envelope;
using CheckoutRowsFixtures::reply;

// Each path serves two roles: it keys the scripted replies, and requestsTo uses it to count what
// the screen actually sent.
const QString kCartList = QStringLiteral("promo_cards/list_for_cart.json");
const QString kMagicList = QStringLiteral("promo_cards/magic_box_list.json");
const QString kUse = QStringLiteral("cart/use_promo_card.json");
// This title is long enough to wrap. The sort test gives it to the expired coupon, which sorts
// first, so row {1, 0} takes the taller height of 93 instead of 75.
const QString kLongTitle =
    QStringLiteral("全场化妆品满299元立减50元现金券（限护肤彩妆类商品使用）");

// The fixture adds opening helpers on top of CheckoutRowsTest, whose server, push, tab and alert
// helpers every test here shares.
class UseCouponTest : public CheckoutRowsTest {
protected:
    // Both lists must be scripted before the push, because the screen asks for them as it appears.
    LanQiUseCouponViewController *open(const QJsonArray &cart, const QJsonArray &magic) {
        m_server.script(kCartList, reply(envelope(cart)));
        m_server.script(kMagicList, reply(envelope(magic)));
        return openAsScripted();
    }
    // Pass false when the magic list is scripted to fail: couponMagicCards may then never hold a
    // value, so only the pending-request wait applies. EXPECT is used instead of ASSERT because
    // gtest's ASSERT macros only compile in functions returning void.
    LanQiUseCouponViewController *openAsScripted(bool waitMagic = true) {
        auto *screen = push<LanQiUseCouponViewController>("LanQiUseCouponViewController",
                                                          {{"useCouponCartKey", "deal_1"}});
        EXPECT_TRUE(screen);
        if (waitMagic) {
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return screen->couponMagicCards().has_value(); }));
        }
        // The result of this wait is not checked. processEvents then lets the table lay out the
        // rows the replies produced.
        TestSupport::waitUntil([&] { return !screen->isRequesting(); });
        TestSupport::processEvents();
        return screen;
    }
    // The fixture clock's seconds are truncated to an integer, so expiry offsets built from them
    // compare exactly. The 864000 seconds added below is ten days, well outside the two-day badge
    // window.
    static qint64 now() { return qint64(Clock::current().now()); }
};

// Section 0 always holds the single entry row under a 40-point header. Cart coupons add a section
// with one row each. Magic coupons add a third section, and if the cart is empty, an empty cart
// section with a zero-height header stays between them, as in "magic only": rows 1, 0, 1 and
// headers 40, 0, 40.
TEST_F(UseCouponTest, SectionsFollowWhichListsHoldCoupons) {
    struct Case {
        const char *name;
        int cart, magic, sections;
        QList<int> rows;
        QList<qreal> headers;
    } cases[] = {
        {"both empty", 0, 0, 1, {1}, {40}},
        {"cart only", 2, 0, 2, {1, 2}, {40, 40}},
        {"magic only", 0, 1, 3, {1, 0, 1}, {40, 0, 40}},
        {"both", 1, 2, 3, {1, 1, 2}, {40, 40, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray cart, magic;
        for (int i = 0; i < c.cart; ++i)
            cart.append(coupon(QStringLiteral("C%1").arg(i), QStringLiteral("券%1").arg(i),
                               now() + 864000));
        for (int i = 0; i < c.magic; ++i)
            magic.append(coupon(QStringLiteral("M%1").arg(i), QStringLiteral("魔盒券%1").arg(i),
                                now() + 864000));
        // Each pass gets fresh scripts, because the previous pass cleared its own at the end.
        LanQiUseCouponViewController *screen = open(cart, magic);
        ASSERT_TRUE(screen);
        TableView *table = screen->m_tableView();
        ASSERT_EQ(table->numberOfSections(), c.sections);
        for (int s = 0; s < c.sections; ++s) {
            EXPECT_EQ(table->numberOfRowsInSection(s), c.rows[s]) << s;
            EXPECT_EQ(table->rectForHeaderInSection(s).height(), c.headers[s]) << s;
        }
        // The entry header is read on every pass, since section 0 is present whatever the lists
        // hold.
        auto *header = table->headerViewForSection(0);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->findChild<Label *>()->text(), QStringLiteral("手动添加现金券"));
        // Popping without animation and clearing the scripts returns the tab to its root, so the
        // next case pushes a new screen instead of reusing this one's lists.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
}

// Each appearance asks both lists again, the cart's first, with the cart key.
TEST_F(UseCouponTest, ListsAreAskedInChainOnEveryAppearance) {
    LanQiUseCouponViewController *screen = open({}, {});
    ASSERT_TRUE(screen);
    // The count is asserted to be 1 before first() is read, so an empty request list cannot be
    // dereferenced.
    ASSERT_EQ(requestsTo(kCartList).size(), 1);
    EXPECT_EQ(requestsTo(kCartList).first().field("cart_key"), "deal_1");
    EXPECT_EQ(requestsTo(kMagicList).size(), 1);
    // Appearing records an analytics event whose text contains the screen's title.
    EXPECT_TRUE(Analytics::current().recorded().join('\n').contains(QStringLiteral("使用现金券")));
    // Pushing another screen on top and popping it makes the coupon screen appear again. Waiting
    // for the second magic-list request covers the whole chain, because that list is asked after
    // the cart's.
    auto *other = ScreenRegistry::make("LanQiPayStatusViewController");
    tab(0)->pushViewController(other, false);
    TestSupport::processEvents();
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo(kMagicList).size() == 2; }));
}

TEST_F(UseCouponTest, CouponsSortByExpiryAndRowsTakeTheirHeightsAndBadges) {
    // The virtual clock pins now to 1.8e9 seconds, so every offset below is exact.
    VirtualClock &clock = TestSupport::useVirtualClock(1.8e9);
    const qint64 t = qint64(clock.now());
    // Differ by one second only: a float would read them as equal.
    const QJsonArray cart{coupon("LATE", QStringLiteral("三天后过期"), t + 2 * 86400 + 1),
                          coupon("EXPIRED", kLongTitle, t - 60),
                          coupon("TWODAYS", QStringLiteral("正好两天"), t + 2 * 86400)};
    LanQiUseCouponViewController *screen = open(cart, {});
    ASSERT_TRUE(screen);
    // The sort is ascending by expiry: EXPIRED at t-60, then TWODAYS at t+172800, then LATE at
    // t+172801.
    const QList<LQ_CouponItemData> sorted = *screen->couponCards();
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted[0].cardno(), "EXPIRED");
    EXPECT_EQ(sorted[1].cardno(), "TWODAYS");
    EXPECT_EQ(sorted[2].cardno(), "LATE");

    TableView *table = screen->m_tableView();
    // The entry row is 44 high. Cart rows are 75 high, or 93 when the title wraps.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 44);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 93);  // the long title
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}).height(), 75);
    // Expired and exactly-two-days coupons show the badge, while the coupon one second later does
    // not. The expiry line sits 18 points lower under the wrapped title (69 against 51, matching
    // 93 minus 75), and the badge shares that line at x 135.
    const struct {
        int row;
        bool badge;
        qreal expiryTop;
    } rows[] = {{0, true, 69}, {1, true, 51}, {2, false, 51}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        auto *cell = qobject_cast<LanQiCouponListCell *>(cellAt(table, {1, r.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->outOfDateAlertLabel()->isVisibleTo(cell), r.badge);
        // The badge text is set even on rows where the badge is hidden, so this check holds for
        // every row.
        EXPECT_EQ(cell->outOfDateAlertLabel()->text(), QStringLiteral("即将过期"));
        EXPECT_EQ(View::frame(cell->expire_timeLabel()).top(), r.expiryTop);
        EXPECT_EQ(View::frame(cell->outOfDateAlertLabel()).topLeft(), QPointF(135, r.expiryTop));
        EXPECT_TRUE(cell->cardNOLabel()->text().startsWith(QStringLiteral("号码：")));
        EXPECT_TRUE(cell->expire_timeLabel()->text().startsWith(QStringLiteral("过期时间：")));
        EXPECT_FALSE(cell->indicatorImageV()->isVisibleTo(cell));
    }
    // The screenshot is saved for visual inspection only and asserts nothing.
    TestSupport::saveScreenshot(m_window.get(), "usecoupon_badges");
}

TEST_F(UseCouponTest, AnEmptyEntryAlertsAndSendsNothing) {
    LanQiUseCouponViewController *screen = open({}, {});
    ASSERT_TRUE(screen);
    TableViewCell *entry = cellAt(screen->m_tableView(), {0, 0});
    ASSERT_TRUE(entry);
    // This relies on the entry cell's Button child, as returned by findChild, being its use
    // button.
    Button *use = entry->findChild<Button *>();
    tap(use);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->message(), QStringLiteral("未输入现金券"));
    EXPECT_EQ(alert()->tag(), LanQiUseCouponViewController::kNoCardAlertTag);
    dismissAlert();
    // After the alert is dismissed the screen stays on top, and no use request has been sent.
    EXPECT_EQ(topClassName(), "LanQiUseCouponViewController");
    EXPECT_TRUE(requestsTo(kUse).isEmpty());
}

// Characters go in until the text is wider than 200 points; deleting always works.
TEST_F(UseCouponTest, TheEntryFieldStopsGrowingAtItsWidthButStillDeletes) {
    LanQiUseCouponViewController *screen = open({}, {});
    ASSERT_TRUE(screen);
    // The entry row is asked for first so that its cell, which the field appears on, is built
    // before inputCardTF is read.
    cellAt(screen->m_tableView(), {0, 0});
    TextField *field = screen->inputCardTF();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    // Sixty eights are more than fit. Insertion stops at the first character that takes the width
    // past 200, so the text ends shorter than 60 characters, wider than 200, and at most 200 wide
    // without its last character.
    for (int i = 0; i < 60; ++i) field->insertText(QStringLiteral("8"));
    const QString full = field->text();
    EXPECT_LT(full.size(), 60);
    EXPECT_GT(QFontMetricsF(field->font()).horizontalAdvance(full), 200);
    EXPECT_LE(QFontMetricsF(field->font()).horizontalAdvance(full.chopped(1)), 200);
    // Deleting is still accepted at the limit and removes exactly one character.
    field->deleteBackward();
    EXPECT_EQ(field->text(), full.chopped(1));
}

TEST_F(UseCouponTest, ATypedNumberIsAppliedOnReturnAndOnlySuccessGoesBack) {
    m_server.script(
        kUse, reply(envelope(QJsonValue::Null, "0", QStringLiteral("现金券不存在或不可用")), 1));
    LanQiUseCouponViewController *screen = open({}, {});
    ASSERT_TRUE(screen);
    cellAt(screen->m_tableView(), {0, 0});
    TextField *field = screen->inputCardTF();
    field->becomeFirstResponder();
    field->insertText(QStringLiteral("NOPE01"));
    // Return sends the typed number together with the cart key. A failing reply (result "0") shows
    // kErrorAlertTag with the server's own message.
    field->pressReturn();
    ASSERT_TRUE(waitAlert());
    ASSERT_EQ(requestsTo(kUse).size(), 1);
    EXPECT_EQ(requestsTo(kUse).first().field("cardno"), "NOPE01");
    EXPECT_EQ(requestsTo(kUse).first().field("cart_key"), "deal_1");
    EXPECT_EQ(alert()->tag(), LanQiUseCouponViewController::kErrorAlertTag);
    EXPECT_EQ(alert()->message(), QStringLiteral("现金券不存在或不可用"));
    // Searching by a typed number records an analytics event distinct from the row button's.
    EXPECT_TRUE(Analytics::current().recorded().join('\n').contains("userdCoupon_used_search"));
    dismissAlert();
    EXPECT_EQ(topClassName(), "LanQiUseCouponViewController");

    // The second try goes through the entry row's button, and the reply is rescripted with result
    // "1".
    m_server.script(kUse,
                    reply(envelope(QJsonValue::Null, "1", QStringLiteral("现金券使用成功")), 1));
    tap(cellAt(screen->m_tableView(), {0, 0})->findChild<Button *>());
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->message(), QStringLiteral("现金券添加成功"));
    EXPECT_EQ(alert()->tag(), LanQiUseCouponViewController::kAddedAlertTag);
    // While the success alert stands, the screen stays on top. It leaves only after the alert is
    // dismissed, which the wait below covers.
    EXPECT_EQ(topClassName(), "LanQiUseCouponViewController");
    dismissAlert();
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return topClassName() != "LanQiUseCouponViewController"; }));
}

// Section 2 holds the magic-box coupons, so tapping its first row's button sends MAGIC1. The
// screen keeps that row as its selected index path.
TEST_F(UseCouponTest, ARowsUseButtonAppliesItsCoupon) {
    m_server.script(kUse, reply(envelope(QJsonValue::Null), 1));
    LanQiUseCouponViewController *screen =
        open(QJsonArray{coupon("CART1", QStringLiteral("满100减20"), now() + 864000)},
             QJsonArray{coupon("MAGIC1", QStringLiteral("魔盒10元"), now() + 864000)});
    ASSERT_TRUE(screen);
    auto *cell = qobject_cast<LanQiCouponListCell *>(cellAt(screen->m_tableView(), {2, 0}));
    ASSERT_TRUE(cell);
    tap(cell->useCouponBtn());
    ASSERT_TRUE(waitAlert());
    ASSERT_EQ(requestsTo(kUse).size(), 1);
    EXPECT_EQ(requestsTo(kUse).first().field("cardno"), "MAGIC1");
    EXPECT_EQ(screen->selectedCellIndexPath(), (IndexPath{2, 0}));
    EXPECT_TRUE(Analytics::current().recorded().join('\n').contains("userdCoupon_used"));
}

// A failing magic-box list leaves the cart's coupons in view behind the error alert.
TEST_F(UseCouponTest, AFailingMagicListStillShowsTheCartCoupons) {
    m_server.script(
        kCartList,
        reply(envelope(QJsonArray{coupon("CART1", QStringLiteral("满100减20"), now() + 864000)})));
    // The magic list answers with status 500.
    m_server.script(kMagicList, ScriptedReply{500, "{}", 0, {}, false, -1});
    // false is passed because after the failure the magic cards may never be set, so only the
    // pending-request wait can end.
    LanQiUseCouponViewController *screen = openAsScripted(false);
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(alert()->tag(), LanQiUseCouponViewController::kErrorAlertTag);
    TestSupport::processEvents();
    // With only the cart list read, there are two sections: the entry row and one cart coupon.
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(1), 1);
    dismissAlert();
    EXPECT_EQ(topClassName(), "LanQiUseCouponViewController");
}

// The window is inclusive: an expiry exactly two days ahead shows the badge, one second later does
// not, and a past expiry does.
TEST(UseCouponRules, TheBadgeShowsFromTwoDaysBeforeExpiryOn) {
    const double now = 1.8e9;
    EXPECT_TRUE(LanQiUseCouponViewController::isExpiringSoon(
        QString::number(qint64(now) + 2 * 86400), now));
    EXPECT_FALSE(LanQiUseCouponViewController::isExpiringSoon(
        QString::number(qint64(now) + 2 * 86400 + 1), now));
    EXPECT_TRUE(
        LanQiUseCouponViewController::isExpiringSoon(QString::number(qint64(now) - 1), now));
}

// An expiry that is no time is never cast into an integer: such coupons sort last in the order
// sent, carry no badge and show no date.
TEST(UseCouponRules, AnUnreadableExpiryComesLastWithoutABadge) {
    const double now = 1.8e9;
    // None of these reads as a usable time. This includes 1e300, which is a finite number but lies
    // far outside any 64-bit integer.
    for (const char *text : {"nan", "-nan", "inf", "-inf", "abc", "", "1e300", "-1e300"})
        EXPECT_FALSE(LanQiUseCouponViewController::isExpiringSoon(QString::fromLatin1(text), now)) << text;
    // Half a second after now falls inside two days, so fractional seconds are accepted.
    EXPECT_TRUE(LanQiUseCouponViewController::isExpiringSoon(QStringLiteral("1800000000.5"), now));
    QList<LQ_CouponItemData> coupons;
    // Each cardno copies its expiry text so the order can be read back. Readable times come first
    // in ascending order, followed by the unreadable ones in the order sent: nan, inf, abc.
    for (const char *expiry : {"nan", "1800009000", "inf", "1800000000", "abc"})
        coupons << LQ_CouponItemData(QJsonObject{{"cardno", expiry}, {"expire_time", expiry}});
    LanQiUseCouponViewController::sortCouponsByExpireTime(coupons);
    QStringList order;
    for (const LQ_CouponItemData &c : coupons) order << c.cardno();
    EXPECT_EQ(order.join(' '), "1800000000 1800009000 nan inf abc");
}

}  // namespace

namespace {

// A coupon the shop gives without an expiry (left out, blank or "0") is listed without an expiry
// line: never one on the first of 1970, never one naming no day.
TEST_F(UseCouponTest, ACouponWithoutAnExpiryDrawsNoExpiryLine) {
    // Each pair's second element is the value to send, and an undefined value means the key is
    // left out of the row.
    const auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    QJsonArray cart;
    for (int i = 0; i < values.size(); ++i) {
        QJsonObject row = coupon(QStringLiteral("N%1").arg(i), QStringLiteral("券%1").arg(i), 0);
        if (values.at(i).second.isUndefined()) row.remove("expire_time");
        else row.insert("expire_time", values.at(i).second);
        cart.append(row);
    }
    // One dated coupon is the control: it is the only row whose expiry line may carry text.
    cart.append(coupon("DATED", QStringLiteral("有期限"), now() + 864000));
    LanQiUseCouponViewController *screen = open(cart, {});
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    ASSERT_EQ(table->numberOfRowsInSection(1), values.size() + 1);
    for (int row = 0; row <= values.size(); ++row) {
        // Each row is scrolled to the middle before cellForRowAtIndexPath is asked for its cell.
        table->scrollToRowAtIndexPath({1, row}, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        auto *cell = qobject_cast<LanQiCouponListCell *>(table->cellForRowAtIndexPath({1, row}));
        ASSERT_TRUE(cell);
        // Only the DATED row's number label ends in "DATED", so every other row must show an empty
        // expiry label.
        const bool dated = cell->cardNOLabel()->text().endsWith("DATED");
        SCOPED_TRACE(cell->cardNOLabel()->text().toStdString());
        EXPECT_EQ(cell->expire_timeLabel()->text().isEmpty(), !dated);
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
    }
}

}  // namespace

// Scrolled by about half a screen, the header "已有现金券" stays on top of its list: it is opaque,
// so no 使用 of the row under it shows through, and a press lands where it is drawn: on the
// header it uses nothing; on the visible part of the row's 使用 just below it, that coupon.
TEST_F(UseCouponTest, AFloatingHeaderIsOpaqueAndTheUseButtonBelowItTakesThePress) {
    // ScreenBack's destructor restores the device's screen size even when an ASSERT leaves the
    // loop early.
    const QSize screenSize = DeviceInfo::current().screenSize;
    struct ScreenBack {
        QSize size;
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screenSize};
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        DeviceInfo::current().screenSize = QSize(320, height);
        // The relaunch picks up the new size. Clearing the requests makes the counts below cover
        // only this pass.
        launchShown();
        m_server.clearRequests();
        m_server.script(kUse, reply(envelope(QJsonValue::Null), 1));
        QJsonArray cart;
        // The expiries are a day apart so the rows stay in the order C0 to C7. Eight rows are
        // enough to scroll by half a screen on both heights.
        for (int i = 0; i < 8; ++i)
            cart.append(coupon(QStringLiteral("C%1").arg(i), QStringLiteral("满100减%1").arg(10 + i),
                               now() + 864000 + 86400 * i));
        LanQiUseCouponViewController *screen = open(cart, {});
        ASSERT_TRUE(screen);
        TableView *table = screen->m_tableView();
        // Row 2's 使用 (23 to 52 below the row's top) runs from 25 to 54 below the table's top:
        // its upper part under the 40-high header, its lower part in view.
        const qreal offset = table->rectForRowAtIndexPath({1, 2}).top() - 2;
        // The offset must be reachable, or the table would clamp it and row 2 would not sit under
        // the header.
        ASSERT_LE(offset, table->maximumContentOffset().y());
        table->setContentOffset(QPointF(0, offset));
        TestSupport::processEvents();
        QWidget *header = table->headerViewForSection(1);
        ASSERT_TRUE(header);
        // At this offset the cart header floats at the table's top, full width and 40 high.
        ASSERT_EQ(header->geometry(), QRect(0, 0, 320, 40));
        auto *row = qobject_cast<LanQiCouponListCell *>(table->cellForRowAtIndexPath({1, 2}));
        ASSERT_TRUE(row);
        // Both points lie in the button column at x 277. y 32 falls in the button's part hidden
        // under the header (25 to 40), and y 47 in its visible part (40 to 54).
        const QPoint hidden(277, 32), shown(277, 47);
        ASSERT_EQ(row->useCouponBtn()->mapTo(table, row->useCouponBtn()->rect().topLeft()).y(), 25);

        const QImage picture = m_window->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        const QPoint at = table->mapTo(m_window.get(), hidden);
        // A white pixel at the hidden point shows that the header is opaque over the button.
        EXPECT_EQ(picture.pixelColor(int(at.x() * scale), int(at.y() * scale)), QColor(Qt::white));
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("usecoupon_floating_header_%1").arg(height));

        // A tap on the header area sends no request and raises no alert.
        Finger(table).tap(hidden);
        TestSupport::processEvents();
        EXPECT_TRUE(requestsTo(kUse).isEmpty());
        EXPECT_EQ(alert(), nullptr);

        Finger(table).tap(shown);
        ASSERT_TRUE(waitAlert());
        ASSERT_EQ(requestsTo(kUse).size(), 1);
        EXPECT_EQ(requestsTo(kUse).first().field("cardno"), "C2");
        dismissAlert();
        // Returning to the root and clearing the scripts prepares the next screen height.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
        m_server.clearScripts();
    }
}
