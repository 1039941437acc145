#include <gtest/gtest.h>

#include "CartShellTest.h"
#include <QFontMetricsF>
#include "checkout/ShopCarTable.h"
#include "platform/Fonts.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewExtensions.h"

// The exchange strip in its row of the cart: after the last line while the cart has exchange
// groups, one tab per group, and a tapped card goes into the cart as one piece.
namespace {

class CartExchangeStripTest : public CartShellTest {
protected:
    // The strip's row brought into view, or -1 when the cart has none.
    int stripRow() const {
        TableView *table = cart()->m_tableView();
        const int rows = table->numberOfRowsInSection(0);
        for (int r = 0; r < rows; ++r)
            if (cart()->cellPos(r) == ShopCarTable::Exchange) {
                table->scrollToRowAtIndexPath(IndexPath{0, r}, TableView::ScrollPosition::Middle, false);
                TestSupport::processEvents();
                return r;
            }
        return -1;
    }
    // The groups the sandbox serves: titles and, per group, the offers' sku and hash id.
    struct Group {
        QString title;
        QList<QPair<QString, QString>> offers;
    };
    QList<Group> servedGroups() const {
        QList<Group> groups;
        for (const QJsonValue &value : cartData().value("gift_items").toArray()) {
            Group group{value.toObject().value("title").toString(), {}};
            for (const QJsonValue &deal : value.toObject().value("deals").toArray())
                group.offers << qMakePair(deal.toObject().value("sku_no").toString(),
                                          deal.toObject().value("hash_id").toString());
            groups << group;
        }
        return groups;
    }
    static QStringList titlesOf(const QList<Button *> &tabs) {
        QStringList titles;
        for (Button *tab : tabs) titles << tab->title();
        return titles;
    }
};

}  // namespace

TEST_F(CartExchangeStripTest, TheStripFollowsTheLinesAndAddsTheTappedCard) {
    openCart();
    const QList<Group> groups = servedGroups();
    ASSERT_GE(groups.size(), 2);
    // The second group with an offer to tap.
    int second = -1;
    for (int g = 1; g < groups.size() && second < 0; ++g)
        if (!groups[g].offers.isEmpty()) second = g;
    ASSERT_GE(second, 1);

    const int r = stripRow();
    ASSERT_EQ(r, cart()->m_tableView()->numberOfRowsInSection(0) - 1);  // after the last line
    TableViewCell *cell = cart()->m_tableView()->cellForRowAtIndexPath({0, r});
    ASSERT_TRUE(cell);
    RedemptionpageView *strip = cart()->m_giftView();
    ASSERT_TRUE(strip->isVisible());
    EXPECT_TRUE(cell->isAncestorOf(strip));
    EXPECT_EQ(View::tag(strip), ShopCarTable::kExchangePanelTag);
    EXPECT_EQ(View::frame(strip), QRectF(0, 20, 320, 205));
    QStringList titles;
    for (const Group &group : groups) titles << group.title;
    EXPECT_EQ(titlesOf(strip->tabButtons()), titles);
    // Each tab holds its whole title at 13 points, 106 wide at the least, side by side.
    qreal tabsWidth = 0;
    for (Button *tab : strip->tabButtons()) {
        EXPECT_EQ(View::frame(tab).x(), tabsWidth);
        EXPECT_GE(View::frame(tab).width(), 106);
        EXPECT_LE(QFontMetricsF(Fonts::system(13)).horizontalAdvance(tab->title()), View::frame(tab).width() - 8)
            << tab->title().toStdString();
        tabsWidth += View::frame(tab).width();
    }
    EXPECT_EQ(View::frame(strip->m_titleScrollview()).width(), std::min<qreal>(320, tabsWidth));
    TestSupport::saveScreenshot(m_window.get(), "cart_exchange_strip");

    // A finger on another tab shows that group's cards.
    tap(strip->tabButtons().at(second));
    EXPECT_EQ(strip->m_curpos(), second);
    TableView *cards = strip->m_tableview();
    ASSERT_EQ(cards->numberOfRowsInSection(0), groups[second].offers.size());
    auto *card = qobject_cast<LanQiGiftCell *>(cards->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(card && card->isVisible());
    // The chosen tab carries the pink edge, and a card is a white card with the grey field around it.
    const QRectF chosen = View::frame(strip->tabButtons().at(second));
    ASSERT_TRUE(strip->tabMark() && strip->tabMark()->isVisible());
    EXPECT_EQ(View::frame(strip->tabMark()), QRectF(chosen.x(), 0, chosen.width(), 2));
    ASSERT_TRUE(card->backgroundView());
    QWidget *ground = card->backgroundView()->findChild<QWidget *>("exchangeCard");
    ASSERT_TRUE(ground && ground->isVisible());
    const QRect cardGround(ground->mapTo(card, QPoint()), ground->size());
    EXPECT_TRUE(card->rect().adjusted(4, 4, -4, -4).contains(cardGround));
    EXPECT_TRUE(cardGround.contains(QRect(card->imageview1()->mapTo(card, QPoint()), card->imageview1()->size())));

    // A finger on its first card: one piece of that offer goes into the cart, which loads
    // again and shows the exchange line.
    const int shows = int(requestsTo("cart/show.json").size());
    const QPointF centre = cards->rectForRowAtIndexPath({0, 0}).center() - cards->contentOffset();
    Finger(cards).tap(centre.toPoint());
    TestSupport::processEvents();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    const auto &[sku, hash] = groups[second].offers.first();
    EXPECT_EQ(requestsTo("cart/add.json").last().field("items"), sku + "," + hash + ",1");
    EXPECT_TRUE(requestsTo("cart/add.json").last().field("from").isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&, hash = hash] {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        return int(requestsTo("cart/show.json").size()) > shows && rowOfKey("k_" + hash) >= 0;
    }));
    ASSERT_TRUE(waitIdle());
    LanQiCartProductCell *line = row(rowOfKey("k_" + hash));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->orangeLabel()->isVisible());
    // The strip keeps its place after the redraw, still on the chosen group.
    EXPECT_EQ(stripRow(), cart()->m_tableView()->numberOfRowsInSection(0) - 1);
    EXPECT_EQ(strip->m_curpos(), second);
    EXPECT_TRUE(strip->isVisible());
}

TEST_F(CartExchangeStripTest, WithoutGroupsThereIsNoStripRow) {
    QJsonObject data = cartData();
    data.insert("gift_items", QJsonArray());
    answerShowOnce(data);
    openCart();
    EXPECT_EQ(stripRow(), -1);
    EXPECT_FALSE(cart()->m_giftView()->isVisible());
    // The last line is last in the section and keeps its separator.
    const int last = cart()->m_tableView()->numberOfRowsInSection(0) - 1;
    EXPECT_EQ(cart()->cellPos(last), ShopCarTable::Product);
    EXPECT_NE(View::backgroundColor(row(last)->separatorLine()).alpha(), 0);

    // Groups coming back bring the strip back with them.
    revisitCart();
    EXPECT_GE(stripRow(), 0);
    EXPECT_TRUE(cart()->m_giftView()->isVisible());
}
