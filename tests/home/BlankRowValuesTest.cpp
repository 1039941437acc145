/*
 * Feeds the home list, the period sale and the past sales screens answers whose rows leave out a
 * discount, a buyer count or an end time, or give values that mean none. It then checks that rows
 * draw no words for these while other values stay as served. Answers are built from fixtures with
 * BadAnswers::replaced at a slash path and scripted on the local server. Each case refreshes or
 * pushes a screen, waits for the new request and for the screen to go idle, dismisses any alert,
 * and returns to the root. The last two tests cover end times: where the home list places ended
 * deals, and the cart button on a row that gives no end.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "HomeListsTestSupport.h"
#include "foundation/LanQiStatusUtility.h"
#include "home/LanQiForeActivityViewController.h"
#include "home/LanQiPeriodSaleViewController.h"
#include "platform/DeviceInfo.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "shell/Go2PageUtility.h"
#include "support/BadAnswers.h"
#include "views/ProductListCells.h"

namespace {

// These fixture names double as the server paths the screens request.
const QString kHomeDeals = QStringLiteral("deal/home_deals_v2.json");
const QString kPeriodSale = QStringLiteral("activity/deal.json");
const QString kPastSales = QStringLiteral("deal/history.json");

// How a row's discount and count of buyers may be left out, and a discount no shop means (on
// the scale of ten, 55 is none; a rate of 0 names none): each must draw nothing at all.
struct RowValues {
    QString what;
    QJsonValue discount, buyers;
};
// Every blank value from BadAnswers is tried for both fields at once. Two more cases follow: a
// discount of 55 and a discount of 0, each with a real count of 3200 buyers.
QList<RowValues> rowValueCases() {
    QList<RowValues> cases;
    for (const auto &[what, value] : BadAnswers::blankValues()) cases.append({what, value, value});
    cases.append({"discount beyond ten", "55", "3200"});
    cases.append({"discount zero", "0", "3200"});
    return cases;
}

// rows names the array inside the answer, for example "data/rows". Only its first row is changed,
// the discount first and then buyer_number.
QJsonValue withRow(QJsonValue data, const QString &rows, const RowValues &c) {
    data = BadAnswers::replaced(data, (rows + "/0/discount").split('/'), c.discount);
    return BadAnswers::replaced(data, (rows + "/0/buyer_number").split('/'), c.buyers);
}

class BlankRowValuesTest : public HomeListsTest {
protected:
    // What the first row shows, in view: its discount and buyers, and every word of the window
    // about a value the answer left out.
    void expectNothingDrawn(LanQi_ProductListTabelCell *row) {
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isVisible());
        // Only an empty string counts as nothing drawn for the discount.
        EXPECT_EQ(row->m_label_discountTxt()->text(), "");
        // wordsAboutNothing collects any window text about a missing value, so the list must come
        // back empty.
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
    }
    static LanQi_ProductListTabelCell *rowAt(TableView *table, const IndexPath &path) {
        // Scrolls the row into view without animation before its cell is requested from the table.
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LanQi_ProductListTabelCell *>(table->cellForRowAtIndexPath(path));
    }
    // A discount beyond ten may be refused whole by the answer's check; either way none is drawn.
    static void dismissAlerts() {
        TestSupport::processEvents(20);
        // Dismisses with button 0 and no animation so no alert lingers into the checks.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    }
};

}  // namespace

TEST_F(BlankRowValuesTest, AHomeRowWithoutADiscountOrBuyersDrawsNeither) {
    const QJsonObject good = BadAnswers::fixture(kHomeDeals);
    for (const RowValues &c : rowValueCases()) {
        SCOPED_TRACE(c.what.toStdString());
        m_server.script(kHomeDeals, ScriptedReply{200, BadAnswers::compact(withRow(good, "data/rows", c))});
        // Requests are counted before the refresh, so the wait needs a new request and cannot pass
        // on an earlier one.
        const int asked = int(requestsTo(kHomeDeals).size());
        home()->doRefreshAndShowBottomAd();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return int(requestsTo(kHomeDeals).size()) > asked && !home()->isRequestingHome(); }));
        dismissAlerts();
        // Left out, they are taken; a discount beyond ten may be refused with the whole answer.
        if (c.what != "discount beyond ten") {
            ASSERT_FALSE(home()->m_homeDealArray().isEmpty());
        }
        // A refused answer leaves no rows to check. Every other case was required above to have
        // rows.
        if (home()->m_homeDealArray().isEmpty()) continue;
        // The first deal row comes after the bar ad rows, so its row index equals m_barAdsNumber.
        LanQi_ProductListTabelCell *row = rowAt(home()->m_tableView(), IndexPath{0, home()->m_barAdsNumber()});
        expectNothingDrawn(row);
        // Buyers are drawn only for a non-blank string, as the count followed by "人已经购买". For
        // example "3200" draws "3200人已经购买", while a blank value draws nothing.
        const bool counted = c.buyers.isString() && !c.buyers.toString().trimmed().isEmpty();
        EXPECT_EQ(row->m_label_buycount()->text(), counted ? c.buyers.toString() + "人已经购买" : QString());
        // The row's other values are drawn as given.
        EXPECT_EQ(row->m_label_marketprice()->text(), "199元");
    }
}

TEST_F(BlankRowValuesTest, APeriodSaleRowWithoutADiscountOrBuyersDrawsNeither) {
    const QJsonObject good = BadAnswers::fixture(kPeriodSale);
    for (const RowValues &c : rowValueCases()) {
        SCOPED_TRACE(c.what.toStdString());
        m_server.script(kPeriodSale, ScriptedReply{200, BadAnswers::compact(withRow(good, "data/deals", c))});
        // Pushes the period sale screen. The wait ends on the fixture's 5 rows, or on an alert if
        // the answer was refused.
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *screen = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->rowCount() == 5 || !AlertView::visibleAlerts().isEmpty(); }));
        ASSERT_TRUE(waitIdle(screen));
        dismissAlerts();
        if (c.what != "discount beyond ten") {
            EXPECT_EQ(screen->rowCount(), 5);
        }
        if (screen->rowCount() == 5) {
            LanQi_ProductListTabelCell *row = rowAt(screen->m_tableView(), IndexPath{0, 0});
            expectNothingDrawn(row);
            EXPECT_EQ(row->m_label_buycount()->text(), c.buyers == "3200" ? "3200人已经购买" : "");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(BlankRowValuesTest, APastSaleRowWithoutADiscountOrBuyersDrawsNeither) {
    // The past sales screen is served from a numbered fixture file, unlike the path it requests.
    const QJsonObject good = BadAnswers::fixture("deal/history.1.json");
    for (const RowValues &c : rowValueCases()) {
        SCOPED_TRACE(c.what.toStdString());
        m_server.script(kPastSales, ScriptedReply{200, BadAnswers::compact(withRow(good, "data/rows", c))});
        home()->clickForeActivityBtn();
        auto *screen = pushed<LanQiForeActivityViewController>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->isRequestingPage(); }));
        ASSERT_TRUE(waitIdle(screen));
        dismissAlerts();
        if (c.what != "discount beyond ten") {
            EXPECT_GT(screen->m_table_foreActivity()->numberOfRowsInSection(0), 0);
        }
        if (screen->m_table_foreActivity()->numberOfRowsInSection(0) > 0) {
            LanQi_ProductListTabelCell *row = rowAt(screen->m_table_foreActivity(), IndexPath{0, 0});
            expectNothingDrawn(row);
            EXPECT_EQ(row->m_label_buycount()->text(), c.buyers == "3200" ? "3200人已经购买" : "");
        }
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// At either height the home list and a period sale draw their rows without words for the
// values a row left out.
TEST_F(BlankRowValuesTest, AtEitherHeightRowsWithValuesLeftOutDrawNoWordsForThem) {
    const QSize screen = DeviceInfo::current().screenSize;
    // ScreenBack restores the original screen size when the test leaves, even after a failed
    // ASSERT.
    struct ScreenBack {
        QSize size;
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screen};
    QJsonValue homeAnswer = BadAnswers::fixture(kHomeDeals);
    // Home row 0 gets an empty discount and no buyer count, and row 1 gets a one-space discount.
    // The period sale's first deal gets a null discount and one-space buyers.
    homeAnswer = BadAnswers::replaced(homeAnswer, {"data", "rows", "0", "discount"}, "");
    homeAnswer = BadAnswers::replaced(homeAnswer, {"data", "rows", "0", "buyer_number"}, QJsonValue::Undefined);
    homeAnswer = BadAnswers::replaced(homeAnswer, {"data", "rows", "1", "discount"}, " ");
    QJsonValue period = BadAnswers::fixture(kPeriodSale);
    period = BadAnswers::replaced(period, {"data", "deals", "0", "discount"}, QJsonValue::Null);
    period = BadAnswers::replaced(period, {"data", "deals", "0", "buyer_number"}, " ");
    for (const int height : {480, 568}) {
        SCOPED_TRACE(height);
        DeviceInfo::current().screenSize = QSize(320, height);
        // handle answers every home request with this body, including those made while launch()
        // starts the app at the new height.
        m_server.handle(kHomeDeals, [homeAnswer](const SandboxRequest &) { return SandboxReply{200, BadAnswers::compact(homeAnswer)}; });
        launch();
        m_window->show();
        // The wait also requires home to exist, since it may be recreated by launch().
        ASSERT_TRUE(TestSupport::waitUntil([this] { return home() && home()->isRequestSuccess() && !home()->isRequestingHome(); }));
        dismissAlerts();
        LanQi_ProductListTabelCell *row = rowAt(home()->m_tableView(), IndexPath{0, home()->m_barAdsNumber()});
        expectNothingDrawn(row);
        EXPECT_EQ(row->m_label_buycount()->text(), "");
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("home_rows_left_out_%1").arg(height));

        m_server.script(kPeriodSale, ScriptedReply{200, BadAnswers::compact(period)});
        Go2PageUtility::go2HomeProductListViewController(home(), 0, QStringLiteral("mask_week"));
        auto *sale = pushed<LanQiPeriodSaleViewController>();
        ASSERT_TRUE(sale);
        ASSERT_TRUE(TestSupport::waitUntil([sale] { return sale->rowCount() == 5; }));
        ASSERT_TRUE(waitIdle(sale));
        expectNothingDrawn(rowAt(sale->m_tableView(), IndexPath{0, 0}));
        TestSupport::saveScreenshot(m_window.get(), QStringLiteral("period_rows_left_out_%1").arg(height));
    }
}

// A home answer that leaves its server time out is read at the client's server clock (now plus
// the kept offset), never at 1970: a deal whose end has passed shows as ended (no cart button,
// listed after those on sale) and the first-open day starts now. A time the answer gives is kept.
TEST_F(BlankRowValuesTest, AHomeAnswerWithoutItsServerTimeEndsADealByTheClientsClock) {
    const qint64 now = qint64(LanQiStatusUtility::getNowTime());
    QJsonValue good = BadAnswers::fixture(kHomeDeals);
    const QJsonArray rows = good.toObject().value("data").toObject().value("rows").toArray();
    for (int i = 0; i < rows.size(); ++i) {
        // Only hd1002 ends in the past, one hour ago. Every other deal ends a day from now.
        const bool past = rows.at(i).toObject().value("hash_id") == "hd1002";
        good = BadAnswers::replaced(good, {"data", "rows", QString::number(i), "end_time"},
                                    QString::number(past ? now - 3600 : now + 86400));
    }
    struct Case {
        QString what;
        QJsonValue serverTime;
        bool ended;
    };
    QList<Case> cases;
    // Every blank server time must be read as absent, so hd1002 must show as ended.
    for (const auto &[what, value] : BadAnswers::blankValues(BadAnswers::NumberKind::Time)) cases.append({what, value, true});
    cases.append({"one space", " ", true});
    // A moment of 1970 is no server time the client reads.
    cases.append({"one second after 1970", "1", true});
    // hd1002 ends at now - 3600. A server time of now - 7200 lies an hour before that end, so the
    // deal is still on sale.
    cases.append({"a time before the end", QString::number(now - 7200), false});
    UserDefaults &defaults = UserDefaults::standard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // Removing the key lets each case set the first-open time afresh.
        defaults.remove("is_first_open_time");
        m_server.script(kHomeDeals, ScriptedReply{200, BadAnswers::compact(BadAnswers::replaced(
                                                           good, {"data", "server_current_time"}, c.serverTime))});
        const int asked = int(requestsTo(kHomeDeals).size());
        home()->doRefreshAndShowBottomAd();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return int(requestsTo(kHomeDeals).size()) > asked && !home()->isRequestingHome(); }));
        TestSupport::processEvents(20);
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());

        QStringList shown;
        for (const LQ_HomeDealItemData &deal : home()->m_homeDealArray()) shown << deal.hash_id();
        const int index = int(shown.indexOf("hd1002"));
        ASSERT_GE(index, 0);
        QStringList soldOut;
        for (const LQ_HomeDealItemData &deal : home()->groups().saleOut) soldOut << deal.hash_id();
        soldOut.sort();
        // Ended deals follow every deal on sale (hd1009 is sold out by its status).
        EXPECT_EQ(soldOut, c.ended ? QStringList({"hd1002", "hd1009"}) : QStringList({"hd1009"}));
        // Sold-out and ended deals fill the tail of the list, so hd1002 is ended exactly when its
        // index falls within the last soldOut.size() places. With 10 deals and 2 sold out, that
        // means indexes 8 and 9.
        EXPECT_EQ(index >= shown.size() - int(soldOut.size()), c.ended) << shown.join(' ').toStdString();
        LanQi_ProductListTabelCell *row = rowAt(home()->m_tableView(), IndexPath{0, home()->m_barAdsNumber() + index});
        ASSERT_TRUE(row);
        // An ended row hides its button and carries the sold-out title. A row on sale shows its
        // button with another title.
        EXPECT_EQ(row->m_btn_remind()->isVisible(), !c.ended);
        EXPECT_EQ(row->m_btn_remind()->title() == QStringLiteral("抢光了"), c.ended);
        if (c.what == "absent") TestSupport::saveScreenshot(m_window.get(), QStringLiteral("home_ended_without_server_time"));

        // The first-open time is stored as text. With no usable server time it must lie within a
        // minute of now. Otherwise it must equal the given server time exactly.
        const double firstOpen = TextNumbers::doubleValue(defaults.string("is_first_open_time"));
        if (c.ended) {
            EXPECT_NEAR(firstOpen, double(now), 60.0);
        } else {
            EXPECT_EQ(defaults.string("is_first_open_time"), c.serverTime.toString());
        }
    }
}

// A home row that gives no end (left out, null, blank or "0") has not ended: it stays with the
// deals on sale, draws its cart button and a press on it puts the deal in the cart, as its
// detail sells it.
TEST_F(BlankRowValuesTest, AHomeRowWithoutAnEndIsOnSaleAndItsButtonBuys) {
    const QJsonValue good = BadAnswers::fixture(kHomeDeals);
    const QJsonArray rows = good.toObject().value("data").toObject().value("rows").toArray();
    int index = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).toObject().value("hash_id") == "hd1002") index = i;
    ASSERT_GE(index, 0);
    for (const auto &[what, value] : BadAnswers::blankValues(BadAnswers::NumberKind::Time)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script(kHomeDeals, ScriptedReply{200, BadAnswers::compact(BadAnswers::replaced(
                                                           good, {"data", "rows", QString::number(index), "end_time"}, value))});
        const int asked = int(requestsTo(kHomeDeals).size());
        home()->doRefreshAndShowBottomAd();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return int(requestsTo(kHomeDeals).size()) > asked && !home()->isRequestingHome(); }));
        TestSupport::processEvents(20);
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
        QStringList soldOut;
        for (const LQ_HomeDealItemData &deal : home()->groups().saleOut) soldOut << deal.hash_id();
        EXPECT_EQ(soldOut, QStringList({"hd1009"}));  // sold out by its status alone
        int row = -1;
        const QList<LQ_HomeDealItemData> shown = home()->m_homeDealArray();
        for (int i = 0; i < shown.size(); ++i)
            if (shown.at(i).hash_id() == "hd1002") row = i;
        ASSERT_GE(row, 0);
        LanQi_ProductListTabelCell *cell = rowAt(home()->m_tableView(), IndexPath{0, home()->m_barAdsNumber() + row});
        ASSERT_TRUE(cell);
        Button *button = cell->m_btn_remind();
        EXPECT_TRUE(button->isVisible());
        EXPECT_NE(button->title(), QStringLiteral("抢光了"));
        // Cart requests are counted before the tap, so the wait needs a new one.
        const int carted = int(requestsTo("cart/add.json").size());
        tap(button);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(requestsTo("cart/add.json").size()) > carted; }));
        // The cart request's items field must name hd1002 with its SKU, as its detail sells it.
        EXPECT_EQ(requestsTo("cart/add.json").last().field("items"), "SKU2002,hd1002,1");
        EXPECT_TRUE(waitIdle(home()));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    }
}
