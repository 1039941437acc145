/*
 * Exercises the prize list screen against scripted history answers. Each test builds rows with
 * entry and passes them to open, which pushes the list and waits until either the table or the
 * empty note appears. Cells are then read through cellAt, which scrolls a row to the top first so
 * the cell is laid out. The tests check each row's button, height and text for every type and
 * status, and where each tap leads. They also cover how blank times, discounts, scopes and
 * unusable answers are drawn or refused, and how the help screen asks only for the chosen page.
 * Navigation tests pop back and wait for the table to show again before the next tap, because each
 * appearance reloads the history.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "LotteryTestSupport.h"
#include "lottery/prizes/LanQiMagicAboutViewController.h"
#include "lottery/purchase/LQSpecialDealBuyViewController.h"
#include "lottery/prizes/LanQiMyPrizeListViewController.h"
#include "lottery/prizes/LanQiPrizeDetailViewController.h"
#include "ui/WebView.h"
#include "shell/PlaceholderScreens.h"
#include "ui/ImageView.h"
#include "support/BadAnswers.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Builds one history row with fixed times, prices, card number and discount, so tests only pass
// what differs. The hash is "h-" plus the name, so rows with the same name share a hash. The scope
// defaults to JSON null and the category to "magic_box". Callers change other keys afterwards with
// insert or remove.
QJsonObject entry(const char *type, const char *status, const char *name, const QJsonValue &scope = QJsonValue::Null,
                  const char *category = "magic_box") {
    return QJsonObject{{"type", type},          {"status", status},           {"category", category},
                       {"prize_name", name},    {"create_time", "1797051600"}, {"expire_time", "1797235200"},
                       {"hash", QStringLiteral("h-%1").arg(name)}, {"card_no", "LQ20261201"}, {"scope_id", scope},
                       {"mall_price", "120.00"}, {"surpries_price", "29.00"},  {"discount", "2.4"}};
}

}  // namespace

class PrizeListTest : public LotteryTest {
protected:
    // The answer is scripted before the push so the list's first load already gets these rows. The
    // wait accepts either the visible table or an empty label, so an empty answer does not time
    // out. EXPECT is used instead of ASSERT because gtest's ASSERT macros need a void function.
    LanQiMyPrizeListViewController *open(const QJsonArray &rows) {
        answer("magic_box/history.json", rows);
        auto *list = push<LanQiMyPrizeListViewController>(QStringLiteral("LanQiMyPrizeListViewController"));
        EXPECT_TRUE(list);
        // The last processEvents lets layout finish, so row heights and cells are final when the
        // caller reads them.
        EXPECT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->isVisible() || list->emptyLabel(); }));
        TestSupport::processEvents();
        return list;
    }
    // Scrolls without animation and processes events before asking for the cell, so the row has a
    // laid-out cell. The qobject_cast yields null if that cell is another class, and callers
    // assert against this.
    static MyPrizeListCell *cellAt(LanQiMyPrizeListViewController *list, int row) {
        list->m_tableview()->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
        TestSupport::processEvents();
        return qobject_cast<MyPrizeListCell *>(list->m_tableview()->cellForRowAtIndexPath({0, row}));
    }
};

// Every row has the same name, so row i is case i. The expected row height is nameHeight of that
// row's data plus the case's fixed extra. For example, a promo_card row adds 92 to its name height
// where the other types add 81.
TEST_F(PrizeListTest, EachRowsButtonTellsThePrizesState) {
    struct Case {
        const char *type;
        const char *status;
        QString title;
        bool enabled;
        bool arrow;
        int extraHeight;
    };
    // The case table gives the title, enabled state, arrow and extra height per type and status.
    // Product rows that are "used" or "sent" share a disabled title with an arrow. A "used"
    // promo_card still has an enabled button, while an "expired" one does not.
    const Case cases[] = {
        {"product", "new", "领取", true, false, 81},          {"product", "expired", "已过期", false, false, 81},
        {"product", "used", "已领取", false, true, 81},       {"product", "sent", "已领取", false, true, 81},
        {"promo_card", "used", "使用", true, false, 92},      {"promo_card", "expired", "使用", false, false, 92},
        {"discount_product", "new", "购买", true, false, 81}, {"discount_product", "expired", "已过期", false, false, 81},
        {"discount_product", "used", "已购买", false, false, 81},
    };
    QJsonArray rows;
    for (const Case &c : cases) rows.append(entry(c.type, c.status, "丝绒口红"));
    LanQiMyPrizeListViewController *list = open(rows);
    // The size check guards the index loop below, which reads m_dataArray at each case index.
    ASSERT_EQ(list->m_dataArray().size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(std::string(c.type) + " " + c.status);
        MyPrizeListCell *cell = cellAt(list, i);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->m_down_btn());
        EXPECT_EQ(cell->m_down_btn()->title(), c.title);
        EXPECT_EQ(cell->m_down_btn()->isEnabled(), c.enabled);
        // The arrow counts as shown when any ImageView in the content view has a frame 8 points
        // wide.
        bool arrow = false;
        for (ImageView *image : cell->contentView()->findChildren<ImageView *>())
            arrow = arrow || View::frame(image).width() == 8;
        EXPECT_EQ(arrow, c.arrow);
        // The name height comes from the row's own data, so the test does not hard-code text
        // measurement.
        const int h = MyPrizeListCell::nameHeight(list->m_dataArray().at(i));
        EXPECT_DOUBLE_EQ(list->m_tableview()->rectForRowAtIndexPath({0, i}).height(), h + c.extraHeight);
    }
    // wonAtText formats the seconds in local time as "yyyy-M-d HH:mm", and a blank time gives an
    // empty string.
    EXPECT_EQ(MyPrizeListCell::wonAtText("1797051600"), QDateTime::fromSecsSinceEpoch(1797051600).toString("yyyy-M-d HH:mm"));
    EXPECT_EQ(MyPrizeListCell::wonAtText(""), QString());
}

// A prize without an expiry (blank or "0") has no expiry line, never one on the first of 1970.
TEST_F(PrizeListTest, APrizeWithoutAnExpiryShowsNoExpiryLine) {
    // Six rows, one per type and expiry: blank, "0" and a real expiry time.
    QJsonArray rows;
    for (const char *type : {"product", "promo_card"})
        for (const char *expiry : {"", "0", "1797235200"}) {
            QJsonObject row = entry(type, "new", "面膜");
            row.insert("expire_time", expiry);
            rows.append(row);
        }
    LanQiMyPrizeListViewController *list = open(rows);
    ASSERT_EQ(list->m_dataArray().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        const QString expiry = row["expire_time"].toString();
        SCOPED_TRACE(row["type"].toString().toStdString() + " " + expiry.toStdString());
        MyPrizeListCell *cell = cellAt(list, i);
        ASSERT_TRUE(cell);
        QStringList lines;
        // Collects every label starting with the expiry prefix, so a doubled expiry line would
        // fail as surely as a missing one.
        for (Label *label : cell->contentView()->findChildren<Label *>())
            if (label->text().startsWith(QStringLiteral("过期时间"))) lines << label->text();
        // Only the real expiry gives exactly one line, whose text is the prefix plus expiryText of
        // the same value.
        EXPECT_EQ(lines, expiry == "1797235200"
                             ? QStringList{QStringLiteral("过期时间:") + MyPrizeListCell::expiryText(expiry)}
                             : QStringList{});
    }
}

// A prize won at no time the list can name (left out, blank, "0") or without a discount shows no
// day and no lone "折": never a day of 1970.
TEST_F(PrizeListTest, APrizeWithoutItsTimeOrDiscountDrawsNeither) {
    QJsonArray rows;
    // Each blank value comes with a name for the trace. An undefined value stands for a missing
    // key, which is removed instead of inserted.
    const auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    for (const auto &[what, value] : values) {
        QJsonObject row = entry("discount_product", "new", "面膜");
        // create_time and discount get the same blank value in the same row, so each row lacks
        // both at once.
        for (const char *key : {"create_time", "discount"}) {
            if (value.isUndefined()) row.remove(key);
            else row.insert(key, value);
        }
        rows.append(row);
    }
    // A discount over ten cannot be meant: the answer holding one is refused before it is drawn.
    LanQiMyPrizeListViewController *list = open(rows);
    ASSERT_EQ(list->m_dataArray().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(values.at(i).first.toStdString());
        MyPrizeListCell *cell = cellAt(list, i);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isVisible());
        if (i < values.size()) {
            EXPECT_EQ(cell->m_time_label()->text(), "");
        }
        // Both the cell and the whole window are checked, so stray words drawn outside the cell
        // are caught too.
        EXPECT_EQ(BadAnswers::wordsAboutNothing(cell), QStringList());
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
    }
    // Scrolls back to the first row so the saved screenshot starts at the top of the list.
    list->m_tableview()->setContentOffset(QPointF(0, 0));
    TestSupport::saveScreenshot(m_window.get(), "prizes_without_time_or_discount");
}

// An empty array gives no rows: the empty label shows kEmptyText and the table stays hidden.
TEST_F(PrizeListTest, NoPrizesShowOnlyTheEmptyNote) {
    LanQiMyPrizeListViewController *list = open(QJsonArray());
    ASSERT_TRUE(list->emptyLabel());
    EXPECT_TRUE(list->emptyLabel()->isVisible());
    EXPECT_EQ(list->emptyLabel()->text(), LanQiMyPrizeListViewController::kEmptyText);
    EXPECT_FALSE(list->m_tableview()->isVisible());
}

// Row 0 is a new product and row 1 a coupon scoped to "15". Row 2 is an unscoped coupon, row 3 a
// discount product and row 4 a used product. The unscoped coupon is tapped last because it leaves
// the list for the root of tab 0.
TEST_F(PrizeListTest, TheButtonsLeadToTheClaimTheCouponsProductsAndThePurchase) {
    LanQiMyPrizeListViewController *list =
        open(QJsonArray{entry("product", "new", "面膜"), entry("promo_card", "new", "券", "15"),
                        entry("promo_card", "new", "全场券", QJsonValue::Null), entry("discount_product", "new", "口红"),
                        entry("product", "used", "已领面膜")});
    // The event count is read first, so the check after the tap sees exactly one new event.
    const int before = recordedCount(QStringLiteral("event magic_prizeList_used"));
    tap(cellAt(list, 0)->m_down_btn());
    TestSupport::processEvents();
    ASSERT_EQ(topClass(), "LanQiPrizeDetailViewController");
    auto *claim = dynamic_cast<LanQiPrizeDetailViewController *>(top());
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->momentType(), "QRCode");
    EXPECT_FALSE(claim->navigationItem()->rightBarView());  // opened from the list: no way back to it
    EXPECT_EQ(recordedCount(QStringLiteral("event magic_prizeList_used")), before + 1);
    // Each road pops back and waits for the reloaded table before the next tap, so cellAt never
    // reads a table still being rebuilt.
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->isVisible(); }));
    TestSupport::processEvents();

    tap(cellAt(list, 1)->m_down_btn());
    TestSupport::processEvents();
    ASSERT_EQ(topClass(), "LQSearchListViewController");
    // A scoped coupon opens the search screen with the scope id as its keyWords value.
    EXPECT_EQ(dynamic_cast<PlaceholderViewController *>(top())->values().value("keyWords").toString(), "15");
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->isVisible(); }));
    TestSupport::processEvents();

    tap(cellAt(list, 3)->m_down_btn());
    // The purchase screen is waited for because it does not appear in the same event turn as the
    // tap.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LQSpecialDealBuyViewController"; }));
    auto *buy = dynamic_cast<LQSpecialDealBuyViewController *>(top());
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->fromeList());
    EXPECT_FLOAT_EQ(buy->userBalance(), 52.5f);
    // The list's loading view count must be back to zero once the purchase screen is up.
    EXPECT_EQ(list->g_loadingViewRetainCount(), 0);
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->isVisible(); }));
    TestSupport::processEvents();

    // A claimed product's row opens the orders.
    list->m_tableview()->tapRowAtIndexPath({0, 4});
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQi_MyOrdersViewController");
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->isVisible(); }));
    TestSupport::processEvents();

    // A coupon for every product leads to today's deals.
    tap(cellAt(list, 2)->m_down_btn());
    TestSupport::processEvents();
    // Tab 0 is selected and holds only its root, so the coupon replaced the whole stack instead of
    // pushing onto it.
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    EXPECT_GE(requestsTo("magic_box/history.json").size(), 5);  // every appearance reloads
}

// The sandbox's own prizes: a product claimed from the list comes back "已领取", and a finger
// on its row opens my orders.
TEST_F(PrizeListTest, AProductClaimedFromTheListOpensMyOrdersFromItsRow) {
    // No history answer is scripted, so the list shows the sandbox's own prizes. The test waits
    // until the row with hash "mx00a001" is present.
    auto *list = push<LanQiMyPrizeListViewController>(QStringLiteral("LanQiMyPrizeListViewController"));
    ASSERT_TRUE(list);
    // Looks rows up by hash because the server's order is not fixed by the test. It returns -1
    // when the hash is absent.
    const auto rowOf = [list](const QString &hash) {
        const auto rows = list->m_dataArray();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).hash_link() == hash) return i;
        return -1;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->m_tableview()->isVisible() && rowOf("mx00a001") >= 0; }));
    TestSupport::processEvents();
    {
        // The claim sends the chosen address: one of the shopper's own.
        std::lock_guard lock(m_shop->mutex());
        const ShopAccount guest = m_shop->accounts.byName.value(QString::fromLatin1(ShopAccountRoad::kGuest));
        ASSERT_FALSE(guest.addresses.isEmpty());
        UserDefaults::standard().setValue("dilivery_address_address_id", guest.addresses.first()["address_id"].toString());
        UserDefaults::standard().setValue("dilivery_address_receiver_name", guest.addresses.first()["receiver_name"].toString());
    }
    MyPrizeListCell *cell = cellAt(list, rowOf("mx00a001"));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->m_down_btn()->title(), "领取");
    tap(cell->m_down_btn());
    // The claim screen's button is tapped and the test waits for its success view before going
    // back.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiPrizeDetailViewController"; }));
    auto *claim = dynamic_cast<LanQiPrizeDetailViewController *>(top());
    ASSERT_TRUE(claim);
    tap(claim->getprize_btn());
    ASSERT_TRUE(TestSupport::waitUntil([claim] { return claim->isSuccessShown(); }));

    // Requests are cleared so the wait below only passes on the history reload caused by popping
    // back to the list.
    m_server.clearRequests();
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !requestsTo("magic_box/history.json").isEmpty() && list->m_tableview()->isVisible() && rowOf("mx00a001") >= 0;
    }));
    TestSupport::processEvents();
    // The row is looked up again after the reload instead of reusing the earlier index.
    const int row = rowOf("mx00a001");
    cell = cellAt(list, row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->m_down_btn()->title(), "已领取");
    TableView *table = list->m_tableview();
    // The row's centre is turned into viewport coordinates by subtracting the content offset, so
    // the finger lands on the row where it is drawn now.
    const QPointF middle = table->rectForRowAtIndexPath({0, row}).center() - table->contentOffset();
    // Left of the button, which takes its own touches.
    Finger(table).tap(QPoint(60, int(middle.y())));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQi_MyOrdersViewController"; }));
}

// A coupon whose answer names no scope (missing, null or blank) is good for every product: its
// "使用" leads to today's deals, never to a search for nothing.
TEST_F(PrizeListTest, ACouponWithoutAScopeLeadsToTodaysDeals) {
    // A missing scope is an empty optional, so the key is removed. A null or blank scope is
    // written into the row.
    struct Case {
        const char *name;
        std::optional<QJsonValue> scope;  // none: the key is missing
    };
    const Case cases[] = {{"missing", std::nullopt}, {"null", QJsonValue::Null}, {"blank", QJsonValue("")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject coupon = entry("promo_card", "new", "全场券");
        if (c.scope) coupon["scope_id"] = *c.scope;
        else coupon.remove("scope_id");
        open(QJsonArray{coupon});
        // The freshly opened list is on top, and its only row is the coupon.
        tap(cellAt(dynamic_cast<LanQiMyPrizeListViewController *>(top()), 0)->m_down_btn());
        TestSupport::processEvents();
        // Each case must end on tab 0 with only its root, and not on the search screen.
        EXPECT_EQ(tabs()->selectedIndex(), 0);
        EXPECT_EQ(tab(0)->viewControllers().size(), 1);
        EXPECT_NE(topClass(), "LQSearchListViewController");
        // Popping to the root resets the stack before the next case pushes another list.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The help screen is opened from the list's right bar button. Each tab or segment choice should
// send one page request, and choosing the current one again sends nothing.
TEST_F(PrizeListTest, TheHelpTabsAskOnlyForTheChosenPage) {
    LanQiMyPrizeListViewController *list = open(QJsonArray{entry("product", "new", "面膜")});
    tap(list->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMagicAboutViewController"; }));
    auto *help = dynamic_cast<LanQiMagicAboutViewController *>(top());
    ASSERT_TRUE(help);
    // Collects the "label" field of every help page request in the order sent, so the checks can
    // read both counts and order.
    const auto labels = [this] {
        QStringList out;
        for (const SandboxRequest &r : requestsTo("help_center/get_page.json")) out << r.field("label");
        return out;
    };
    // Waiting for the loading view count to reach zero makes sure the first page request has been
    // answered before counting.
    ASSERT_TRUE(TestSupport::waitUntil([help] { return help->g_loadingViewRetainCount() == 0; }));
    EXPECT_EQ(labels(), QStringList{"iphone_mohehelp"});
    EXPECT_TRUE(help->magicBoxButton()->isSelected());
    // The text reaches the view once the page engine is there, which may come after the answer.
    EXPECT_TRUE(TestSupport::waitUntil([help] { return help->m_questwebview()->html() == help->m_content(); }));
    EXPECT_TRUE(help->m_content().contains(QStringLiteral("魔盒")));

    // The scan-help event is counted once even though the tab is tapped twice. The second tap
    // finds the tab already chosen.
    const int zxing = recordedCount(QStringLiteral("event magic_prizeList_about_zxing"));
    tap(help->qrCodeBoxButton());
    tap(help->qrCodeBoxButton());  // already chosen: nothing more
    ASSERT_TRUE(TestSupport::waitUntil([help] { return help->g_loadingViewRetainCount() == 0; }));
    // Two taps add only one label, so the list grows from one entry to two.
    EXPECT_EQ(labels(), (QStringList{"iphone_mohehelp", "iphone_saomahelp"}));
    EXPECT_EQ(recordedCount(QStringLiteral("event magic_prizeList_about_zxing")), zxing + 1);
    EXPECT_TRUE(help->qrCodeBoxButton()->isSelected());
    EXPECT_FALSE(help->magicBoxButton()->isSelected());
    EXPECT_EQ(help->selectedindex(), 1);

    tap(help->magicBoxButton());
    ASSERT_TRUE(TestSupport::waitUntil([help] { return help->g_loadingViewRetainCount() == 0; }));
    EXPECT_EQ(labels().last(), "iphone_mohehelp");
    // By this point exactly one event for the about page has been recorded.
    EXPECT_EQ(recordedCount(QStringLiteral("event magic_prizeList_about")), 1);

    // The image segment control is shown nowhere; a touch of it asks as the tabs do and re-skins it.
    LSSegmentController *segments = help->segmentedControl();
    ASSERT_TRUE(segments);
    EXPECT_FALSE(segments->isVisible());
    // The count before the hidden segment control is used, so the next check needs exactly one new
    // request.
    const qsizetype asked = labels().size();
    segments->setSelectedindex(1);
    ASSERT_TRUE(TestSupport::waitUntil([help] { return help->g_loadingViewRetainCount() == 0; }));
    EXPECT_EQ(labels().size(), asked + 1);
    EXPECT_EQ(labels().last(), "iphone_saomahelp");
    EXPECT_EQ(help->selectedindex(), 1);
    // The chosen segment is re-skinned with the "magicAbout_selected_r" image, compared pixel for
    // pixel.
    EXPECT_EQ(segments->segments().at(1)->backgroundImage().image.toImage(),
              Bundle::imageNamed(QStringLiteral("magicAbout_selected_r")).toImage());
    segments->setSelectedindex(1);  // the same segment: nothing asked
    // Thirty event turns give a stray request time to appear before the count is checked again.
    TestSupport::processEvents(30);
    EXPECT_EQ(labels().size(), asked + 1);
}

// A prize whose discount is no sane number is listed: the discount draws nothing.
TEST_F(PrizeListTest, APrizeWhoseDiscountCannotBeMeantIsListedWithoutIt) {
    // Each discount is tried on a fresh list. The row must still be listed with no alert, no
    // impossible text and no "折" after the bad value. The list is then popped before the next
    // case.
    for (const char *discount : {"-12.3456789", "abc", "55"}) {
        SCOPED_TRACE(discount);
        answer("magic_box/history.json",
               BadAnswers::replaced(QJsonArray{entry("discount_product", "new", "口红")}, {"0", "discount"}, discount));
        auto *list = push<LanQiMyPrizeListViewController>(QStringLiteral("LanQiMyPrizeListViewController"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(TestSupport::waitUntil([list] { return list->m_tableview()->numberOfRowsInSection(0) == 1; }));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        EXPECT_FALSE(BadAnswers::visibleTexts(list).join(u'|').contains(QString::fromLatin1(discount) + QStringLiteral("折")));
        list->navigationController()->popViewController(false);
        TestSupport::processEvents();
    }
}

// Prizes whose amounts are no sane number are refused in words: the list draws none of them.
TEST_F(PrizeListTest, UnusableAnswersEndInWordsAndDrawNothingImpossible) {
    // Three rows carry an unreadable, negative or overflowing price, and the last answer is an
    // object where rows are expected.
    const QList<QPair<QString, QJsonValue>> answers = {
        {"price abc", BadAnswers::replaced(QJsonArray{entry("discount_product", "new", "口红")}, {"0", "surpries_price"}, "abc")},
        {"price negative", BadAnswers::replaced(QJsonArray{entry("discount_product", "new", "口红")}, {"0", "mall_price"}, "-12.34")},
        {"price huge", BadAnswers::replaced(QJsonArray{entry("discount_product", "new", "口红")}, {"0", "mall_price"}, "1e+308")},
        {"data {}", QJsonObject{}},
    };
    for (const auto &[what, data] : answers) {
        SCOPED_TRACE(what.toStdString());
        answer("magic_box/history.json", data);
        auto *list = push<LanQiMyPrizeListViewController>(QStringLiteral("LanQiMyPrizeListViewController"));
        ASSERT_TRUE(list);
        // Each answer must leave an alert with non-blank words and no rows in the table.
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_EQ(list->m_tableview()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(BadAnswers::impossibleTexts(list), QStringList());
        list->navigationController()->popViewController(false);
        TestSupport::processEvents();
    }
}

// Every page answer the help cannot use ends in words, on the first tab and on the other; the
// web view keeps what it showed.
TEST_F(PrizeListTest, UnusableHelpPagesEndInWords) {
    // Each unusable envelope for the help page path is tried on a freshly pushed help screen.
    const QString path = QStringLiteral("help_center/get_page.json");
    for (const auto &[what, body] : BadAnswers::unusableEnvelopes(path)) {
        SCOPED_TRACE(what.toStdString());
        // Scripts are cleared first, so only this case's body answers the page request.
        m_server.clearScripts();
        m_server.script(path, ScriptedReply{200, body, 0, {}, false, -1});
        auto *help = push<LanQiMagicAboutViewController>(QStringLiteral("LanQiMagicAboutViewController"));
        ASSERT_TRUE(help);
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        // The other tab asks again with the same bad body and must show its own alert.
        tap(help->qrCodeBoxButton());
        EXPECT_FALSE(BadAnswers::takeAlert().trimmed().isEmpty());
        EXPECT_TRUE(TestSupport::waitUntil([help] { return help->g_loadingViewRetainCount() == 0; }));
        // Since no page could be used, the web view's html stays empty.
        EXPECT_TRUE(help->m_questwebview()->html().isEmpty());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
