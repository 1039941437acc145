/*
 * Tests for the browsing-history screen that opens from a row of the user tab, plus one standalone
 * test of the struck-through price label. Each test writes history entries straight into the store
 * through LanQiStatusUtility, then opens the screen and reads its table, its footer note, its
 * alerts or the screens it pushes. The fixture's helpers build on one another: view seeds an
 * entry, openHistory shows the list, and shownNames and footerText read from it. Seeding comes
 * before openHistory in every test, so the list shows what the store held when the screen opened.
 */
#include <gtest/gtest.h>

#include "UserCentreTestSupport.h"
#include "account/BrowsingHistroyViewController.h"
#include "account/LQLineLabel.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/ShellHooks.h"
#include "shell/LQGlobal.h"
#include "support/BadAnswers.h"
#include "platform/Fonts.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"

namespace {

class UserCentreHistoryTest : public UserCentreTest {
protected:
    // Saves one history entry with a fixed sale price of 59, a market price of 99, 120 buyers and
    // a discount of 6.0. When no hash ID is given it is "h" plus the product ID, so tests can tell
    // which of the two IDs a pushed detail received.
    static void view(const QString &productID, const QString &pageSource = "deal", const QString &hashID = {}) {
        LanQiStatusUtility::save2BrowserDataWithProductId(
            productID, hashID.isEmpty() ? "h" + productID : hashID, QString(), "商品" + productID, "59", "99",
            "4", "ignored", pageSource, "product", "120", "6.0");
    }
    BrowsingHistroyViewController *history() const {
        return dynamic_cast<BrowsingHistroyViewController *>(tab(4)->topViewController());
    }
    void openHistory() {
        openUserTab();
        tapMoreRow("浏览记录");
        ASSERT_TRUE(history());
    }
    // Reads every title in section 0, from top to bottom. Each row is scrolled into view before
    // its cell is read, so rows beyond the first screen can be read too. The cast is dereferenced
    // without a check, so a cell of another class would crash the test.
    QStringList shownNames() const {
        QStringList names;
        TableView *table = history()->browsingHistroyTableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Middle, false);
            names << qobject_cast<BrowsingHistroyTabelCell *>(table->cellForRowAtIndexPath({0, row}))
                         ->goodsTitleLabel()
                         ->text();
        }
        return names;
    }
    // Gives the text of the footer's first label, or an empty string when there is no footer or
    // the footer has no label.
    QString footerText() const {
        QWidget *footer = history()->browsingHistroyTableView()->tableFooterView();
        const auto labels = footer ? footer->findChildren<Label *>() : QList<Label *>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
};

// After 51 views, 1010 is viewed again: it moves to the top and appears once, 1051 comes next,
// 1001 (the oldest) is dropped and 1002 is last of the 50 kept.
TEST_F(UserCentreHistoryTest, FiftyOneViewsKeepTheLastFiftyNewestFirstAndAReviewMovesUp) {
    for (int i = 1; i <= 51; ++i) view(QString::number(1000 + i));
    view("1010");
    openHistory();
    const QStringList names = shownNames();
    ASSERT_EQ(names.size(), 50);
    EXPECT_EQ(names.first(), "商品1010");
    EXPECT_EQ(names.at(1), "商品1051");
    EXPECT_FALSE(names.contains("商品1001"));
    EXPECT_EQ(names.count("商品1010"), 1);
    EXPECT_EQ(names.last(), "商品1002");
    EXPECT_TRUE(footerText().isEmpty());
    // With rows the footer takes no room: the list ends with its last row.
    TableView *table = history()->browsingHistroyTableView();
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->size(), QSize(320, 0));
    EXPECT_EQ(table->contentSize().height(), table->rectForRowAtIndexPath({0, 49}).bottom());
    TestSupport::saveScreenshot(m_window.get(), "usercentre_history");
}

TEST_F(UserCentreHistoryTest, ARowShowsBothPricesAndStrikesOnlyTheMarketPrice) {
    view("2001");
    openHistory();
    auto *cell = qobject_cast<BrowsingHistroyTabelCell *>(history()->browsingHistroyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->goodsSalePriceLabel()->text(), "59元");
    // The market-price line starts 10 points right of the sale price, and only "99元" is struck
    // through, not the discount that follows it.
    EXPECT_EQ(View::frame(cell->goodsSalePriceLabel()).topLeft(), QPointF(117, 59));
    EXPECT_EQ(cell->costPriceLineLabel()->text(), "99元   6.0折");
    EXPECT_DOUBLE_EQ(View::frame(cell->costPriceLineLabel()).x(), View::frame(cell->goodsSalePriceLabel()).right() + 10);
    const qreal priceWidth = QFontMetricsF(cell->costPriceLineLabel()->font()).horizontalAdvance("99元");
    EXPECT_DOUBLE_EQ(cell->costPriceLineLabel()->struckWidth(), priceWidth);
    EXPECT_EQ(cell->goodsNumberBuyLabel()->text(), "120人已经购买");
    EXPECT_EQ(history()->browsingHistroyTableView()->rectForRowAtIndexPath({0, 0}).height(), 121);
}

// A product seen without a discount, a count of buyers or a market price (the detail left them
// out) draws none of them: no lone "折", no bare "人已经购买"; a discount beyond ten neither.
TEST_F(UserCentreHistoryTest, ARowDrawsNothingForAValueTheProductLeftOut) {
    struct Case {
        const char *what, *market, *discount, *buyers, *priceLine, *buyersLine;
    };
    // Each case gives the market price, discount and buyers saved, then the expected price line
    // and buyer line. Whitespace-only values count as left out, and a discount of 55 (over ten)
    // drops the "折" part while the market price stays. With no market price the three spaces
    // before the discount remain.
    const Case cases[] = {
        {"empty", "", "", "", "", ""},
        {"blank", " ", "  ", " ", "", ""},
        {"no discount", "99", "", "120", "99元", "120人已经购买"},
        {"discount beyond ten", "99", "55", "120", "99元", "120人已经购买"},
        {"no market price", "", "6.0", "120", "   6.0折", "120人已经购买"},
    };
    int n = 0;
    // Each case uses a new ID (2100, 2101, …), so its entry is the newest and shows in row 0.
    // Going back to the root and reopening the screen makes the list read the store again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString::number(2100 + n++);
        LanQiStatusUtility::save2BrowserDataWithProductId(id, "h" + id, QString(), "商品" + id, "59",
                                                          QString::fromUtf8(c.market), "4", "ignored", "deal", "product",
                                                          QString::fromUtf8(c.buyers), QString::fromUtf8(c.discount));
        openHistory();
        auto *cell = qobject_cast<BrowsingHistroyTabelCell *>(history()->browsingHistroyTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->costPriceLineLabel()->isVisible());
        EXPECT_EQ(cell->goodsSalePriceLabel()->text(), "59元");
        EXPECT_EQ(cell->costPriceLineLabel()->text(), QString::fromUtf8(c.priceLine));
        EXPECT_EQ(cell->goodsNumberBuyLabel()->text(), QString::fromUtf8(c.buyersLine));
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
        // n has already been incremented, so this saves a screenshot of the first case only.
        if (n == 1) TestSupport::saveScreenshot(m_window.get(), "history_row_left_out");
        tab(4)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(UserCentreHistoryTest, ARowOpensTheDetailByItsPageSource) {
    const auto details = recordScreen("LanQiProductDetailViewController");
    view("3001", "mall");
    view("3002", "deal");
    view("3003", "media");
    view("3004", "Luxury");
    openHistory();
    // Rows run newest first, so row 0 is 3004. The mall entry's detail gets the product ID, while
    // the others get the hash ID.
    const QList<QPair<QString, QString>> expected = {
        {"h3004", "Luxury"}, {"h3003", "media"}, {"h3002", "deal"}, {"3001", "mall"}};
    for (int row = 0; row < 4; ++row) {
        tapRow(history()->browsingHistroyTableView(), {0, row});
        ASSERT_EQ(details->size(), row + 1);
        EXPECT_EQ(details->last().value("hashId").toString(), expected.at(row).first);
        EXPECT_EQ(details->last().value("pageSource").toString(), expected.at(row).second);
        EXPECT_EQ(details->last().value("categoryType").toString(), "product");
        tab(4)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(UserCentreHistoryTest, ClearingAsksFirstAndEmptiesStoreAndList) {
    view("4001");
    view("4002");
    openHistory();
    tap(history()->clearButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "确定清空浏览记录?");
    // Cancelling must leave both the store and the list untouched, with two entries each.
    answerAlert(0);  // 取消
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 2);
    EXPECT_EQ(history()->browsingHistroyTableView()->numberOfRowsInSection(0), 2);

    const qsizetype before = Analytics::current().recorded().size();
    tap(history()->clearButton());
    ASSERT_TRUE(waitForAlert());
    answerAlert(1);  // 确定
    EXPECT_TRUE(LanQiStatusUtility::getAllBrowserData().isEmpty());
    EXPECT_EQ(history()->browsingHistroyTableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(footerText(), "您还没有浏览任何商品");
    EXPECT_TRUE(eventsSince(before).contains("ClearBrowhistroy_done"));

    // Once the history is empty, the clear button no longer asks for confirmation: it shows a
    // notice with a single button.
    tap(history()->clearButton());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), "亲，还没有浏览商品记录哦");
    EXPECT_EQ(AlertView::visibleAlerts().last()->numberOfButtons(), 1);
}

TEST_F(UserCentreHistoryTest, AnEmptyHistoryShowsItsNote) {
    openHistory();
    EXPECT_EQ(footerText(), "您还没有浏览任何商品");
    TestSupport::saveScreenshot(m_window.get(), "usercentre_history_empty");
}

// These preference and network-status values are the ones the test name calls pictures off on
// cellular. The cell then shows the bundled placeholder and sends no image request.
TEST_F(UserCentreHistoryTest, PicturesOffOnCellularShowThePlaceholderAndLoadOnceOnTouch) {
    UserDefaults::standard().setValue("picopen", "0");
    LQGlobal::sharedGlobal().setCurrentNetworkStatus(1);
    LanQiStatusUtility::save2BrowserDataWithProductId("5001", "h5001", m_server.origin() + "/img/deal_hd1003_300x300.png",
                                                      "商品5001", "59", "99", "4", "", "deal", "product", "1", "6");
    openHistory();
    auto *cell = qobject_cast<BrowsingHistroyTabelCell *>(history()->browsingHistroyTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    LQTouchImageView *picture = cell->goodsImageView();
    EXPECT_EQ(picture->delegate(), history());
    EXPECT_EQ(picture->image().toImage(), Bundle::imageNamed("detailapp100x100").toImage());
    EXPECT_TRUE(requestsTo("img/deal_hd1003_300x300.png").isEmpty());

    // The first tap fetches the picture once and clears the view's delegate. A second tap
    // therefore asks for nothing more, and the request count stays at 1.
    Finger(picture).tap(picture->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([picture] { return picture->delegate() == nullptr; }));
    EXPECT_EQ(requestsTo("img/deal_hd1003_300x300.png").size(), 1);
    Finger(picture).tap(picture->rect().center());
    TestSupport::processEvents(50);
    EXPECT_EQ(requestsTo("img/deal_hd1003_300x300.png").size(), 1);
}

TEST(UserCentreLineLabelTest, TheLineSpansTheTextUnlessAShorterWidthIsSet) {
    LQLineLabel label;
    label.setFont(Fonts::system(12));
    View::setFrame(&label, QRectF(0, 0, 200, 21));
    label.setText("123456789元");
    const qreal text = QFontMetricsF(label.font()).horizontalAdvance(label.text());
    // The default line width of -99 makes the strike span the whole text. A set width is used only
    // when it is shorter than the text; text + 50 is capped back to the text's width.
    EXPECT_EQ(label.lineWidth(), -99);
    EXPECT_DOUBLE_EQ(label.struckWidth(), text);
    label.setLineWidth(30);
    EXPECT_DOUBLE_EQ(label.struckWidth(), 30);
    label.setLineWidth(text + 50);
    EXPECT_DOUBLE_EQ(label.struckWidth(), text);
    // The colour is the text's once drawn.
    label.setTextColor(QColor(10, 20, 30));
    // Grabbing draws the label, and only after a draw does the line colour match the text colour.
    label.grab();
    EXPECT_EQ(label.lineColor(), QColor(10, 20, 30));
}

}  // namespace
