/*
 * Tests the cart's exchange strip (RedemptionpageView) in a 320x300 window, the two-column gift
 * card that the strip's table shows, and the cart product and recommendation rows. Each StripTest
 * fills a recording Owner and hands its groups and tab titles to the strip. buildTitleScrollview
 * then lays out the tabs and the card table, so build must run before any tab or card is read or
 * tapped. Taps are Finger gestures followed by event processing, and the assertions check frames,
 * colours and texts, and the Owner's adds and opened lists.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <memory>

#include "checkout/ShopCarCells.h"
#include "ui/ViewController.h"
#include "views/Buttons.h"
#include "views/Labels.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/ViewExtensions.h"

// The cart's exchange strip on its own, with an owner that records the adds.
namespace {

// The owner serves giftGroups straight from the public groups field. It records each add as
// "sku,hashId" and each opened product as its hash id, so tests compare plain string lists.
class Owner : public QObject, public RedemptionpageOwner {
public:
    QList<QList<LanQiGiftDataItem>> giftGroups() const override { return groups; }
    void requestAddToShoppingCart(const QString &sku, const QString &hashId) override {
        adds << sku + "," + hashId;
    }
    void openGiftProduct(const QString &hashId) override { opened << hashId; }
    QList<QList<LanQiGiftDataItem>> groups;
    QStringList adds, opened;
};

// Every offer gets the same prices, 9.90 discounted and 59 original. Its name and hash are derived
// from the sku, so item("G1B") has hash_id "hG1B", which is why an add of it reads "G1B,hG1B".
LanQiGiftDataItem item(const QString &sku) {
    return LanQiGiftDataItem(
        QJsonValue(QJsonObject{{"short_name", QStringLiteral("换购商品") + sku},
                               {"discounted_price", "9.90"},
                               {"original_price", "59"},
                               {"hash_id", "h" + sku},
                               {"sku_no", sku}}));
}

// Each group holds exactly two offers, "G<g>A" then "G<g>B", so every tab's card table is expected
// to show two rows.
QList<QList<LanQiGiftDataItem>> groupsOf(int count) {
    QList<QList<LanQiGiftDataItem>> groups;
    for (int g = 0; g < count; ++g)
        groups.append({item(QStringLiteral("G%1A").arg(g)), item(QStringLiteral("G%1B").arg(g))});
    return groups;
}

// Titles are numbered from 1, while group indexes start at 0.
QStringList titlesOf(int count) {
    QStringList titles;
    for (int g = 0; g < count; ++g) titles << QStringLiteral("换购%1").arg(g + 1);
    return titles;
}

class StripTest : public testing::Test {
protected:
    // The strip sits 20 points down in the window. Its owner is set before the window is shown.
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 300);
        m_strip = new RedemptionpageView(QRectF(0, 20, 320, 205), m_window.get());
        m_strip->setFromViewController(&m_owner);
        m_window->show();
    }
    // The groups go to both the owner and the strip so that the owner's giftGroups and the strip's
    // cards agree. Data and titles must be set before buildTitleScrollview lays them out.
    void build(int groups) {
        m_owner.groups = groupsOf(groups);
        m_strip->setDataarray(m_owner.groups);
        m_strip->setKeyArray(titlesOf(groups));
        m_strip->buildTitleScrollview();
        TestSupport::processEvents();
    }
    // A null point means the widget's centre. Because QPoint(0,0) is also null, a tap at the exact
    // origin falls back to the centre too.
    static void tap(QWidget *widget, QPoint at = {}) {
        Finger(widget).tap(at.isNull() ? widget->rect().center() : at);
        TestSupport::processEvents();
    }
    Owner m_owner;
    std::unique_ptr<QWidget> m_window;
    RedemptionpageView *m_strip = nullptr;
};

TEST_F(StripTest, TheTabStripTakesTheWidthOfItsTabsUpToTheScreen) {
    const struct {
        int groups;
        qreal width;
    } cases[] = {{1, 106}, {3, 318}, {4, 320}, {6, 320}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        build(c.groups);
        ScrollView *tabs = m_strip->m_titleScrollview();
        ASSERT_TRUE(tabs);
        EXPECT_EQ(View::frame(tabs), QRectF(0, 0, c.width, 25));
        EXPECT_EQ(tabs->contentSize(), QSizeF(c.groups * 106, 25));
        EXPECT_EQ(m_strip->tabButtons().size(), c.groups);
        // The card table sits under the 25-high tab strip and stays 320x165 whatever the group
        // count.
        EXPECT_EQ(View::frame(m_strip->m_tableview()), QRectF(0, 25, 320, 165));
    }
}

TEST_F(StripTest, ATabChangeRecoloursAndShowsThatGroupsCards) {
    build(3);
    const QList<Button *> tabs = m_strip->tabButtons();
    // The selected tab's title is this pink, and every other tab's title is white.
    const QColor pink = NSObjectExtend::colorWithHexString("#ec145b");
    EXPECT_EQ(tabs[0]->titleColor(), pink);
    EXPECT_EQ(tabs[1]->titleColor(), Color::whiteColor());
    // Tapping the tab that is already selected must leave m_curpos at 0.
    tap(tabs[0]);  // the current tab: nothing changes
    EXPECT_EQ(m_strip->m_curpos(), 0);
    tap(tabs[1]);
    EXPECT_EQ(m_strip->m_curpos(), 1);
    EXPECT_EQ(tabs[1]->titleColor(), pink);
    EXPECT_EQ(tabs[0]->titleColor(), Color::whiteColor());
    TableView *cards = m_strip->m_tableview();
    ASSERT_EQ(cards->numberOfRowsInSection(0), 2);
    // Card rows are 130 wide.
    EXPECT_EQ(cards->rectForRowAtIndexPath({0, 1}).width(), 130);
    auto *card = qobject_cast<LanQiGiftCell *>(cards->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->productname1()->text(), QStringLiteral("换购商品G1B"));
    EXPECT_EQ(card->discoundpriceLabel1()->text(), QStringLiteral("¥9.90"));
    // Row 1 of the table is bound to offer index 1 of a two-offer group.
    EXPECT_EQ(card->m_curentFirst, 1);
    EXPECT_EQ(card->m_totalCount, 2);
    // Tapping the second card of the second tab adds that group's second product.
    const QPointF centre = cards->rectForRowAtIndexPath({0, 1}).center() - cards->contentOffset();
    // rectForRowAtIndexPath is in content coordinates, so the content offset is subtracted to get
    // a point inside the table's visible area for the finger.
    tap(cards, centre.toPoint());
    EXPECT_EQ(m_owner.adds, QStringList{"G1B,hG1B"});
    TestSupport::saveScreenshot(m_window.get(), "exchange_strip");
}

TEST_F(StripTest, FewerGroupsFallBackToTheFirstTab) {
    build(3);
    tap(m_strip->tabButtons()[2]);
    ASSERT_EQ(m_strip->m_curpos(), 2);
    // Rebuilding with fewer groups than the selected index (2) sends the selection back to tab 0.
    build(1);
    EXPECT_EQ(m_strip->m_curpos(), 0);
    ASSERT_EQ(m_strip->tabButtons().size(), 1);
    EXPECT_TRUE(m_strip->tabButtons()[0]->isVisible());
    EXPECT_EQ(m_strip->m_tableview()->numberOfRowsInSection(0), 2);
    build(0);
    EXPECT_FALSE(m_strip->m_tableview()->isVisible());
    // With no groups, an add request for index 0 must not reach the owner.
    m_strip->tapgiftLeftadd(0);
    EXPECT_TRUE(m_owner.adds.isEmpty());
}

// A group without offers shows a short note over the card row; a group with offers shows none.
TEST_F(StripTest, AnEmptyGroupSaysSoInsteadOfABlankBand) {
    // This is filled by hand rather than by build, because groupsOf never makes an empty group.
    // The second tab's group has no offers.
    m_owner.groups = {{item("A1")}, {}};
    m_strip->setDataarray(m_owner.groups);
    m_strip->setKeyArray(titlesOf(2));
    m_strip->buildTitleScrollview();
    TestSupport::processEvents();
    // The note may not exist before an empty group is shown, so either a missing note or a hidden
    // one passes.
    EXPECT_TRUE(!m_strip->emptyNote() || !m_strip->emptyNote()->isVisible());
    tap(m_strip->tabButtons()[1]);
    ASSERT_TRUE(m_strip->emptyNote());
    EXPECT_TRUE(m_strip->emptyNote()->isVisible());
    EXPECT_FALSE(m_strip->emptyNote()->text().isEmpty());
    // The note is placed inside the card table's frame, over the card row.
    EXPECT_TRUE(View::frame(m_strip->m_tableview()).contains(View::frame(m_strip->emptyNote())));
    tap(m_strip->tabButtons()[0]);
    EXPECT_FALSE(m_strip->emptyNote()->isVisible());
}

TEST_F(StripTest, ACardsSecondColumnOpensAndAddsTheNextProduct) {
    build(2);
    // The card is built directly, with the strip as its delegate, so its taps reach the owner
    // through the strip. It starts at offer 0 of a two-offer group, so its second column shows
    // offer 1.
    auto *card = new LanQiGiftCell(QStringLiteral("LanQiGiftCellIdentifier"), m_window.get());
    View::setFrame(card, QRectF(0, 0, 260, 200));
    card->setDelegate(m_strip);
    card->m_curentFirst = 0;
    card->m_totalCount = 2;
    card->BuildCell(m_owner.groups[0][0]);
    card->BuildSecondCell(m_owner.groups[0][1]);
    card->show();
    TestSupport::processEvents();

    // The second column starts at x 147, with a 95-point square image.
    EXPECT_EQ(View::frame(card->imageview2()), QRectF(147, 10, 95, 95));
    EXPECT_EQ(card->productname2()->text(), QStringLiteral("换购商品G0B"));
    EXPECT_EQ(View::frame(card->discoundpriceLabel2()), QRectF(147, 135, 35, 20));
    EXPECT_EQ(card->discoundpriceLabel2()->text(), QStringLiteral("¥9.90"));
    EXPECT_EQ(View::frame(card->origipriceLabel2()), QRectF(202, 135, 40, 20));
    // The struck line: 5 points wider than the price, ending at x 244.
    const QRectF line = View::frame(card->origipriceLine2());
    // The line ends 2 points past the original-price label, whose frame runs from 202 to 242. It
    // is drawn at y 145, inside the label's 135..155 band.
    EXPECT_DOUBLE_EQ(line.right(), 244);
    EXPECT_DOUBLE_EQ(line.y(), 145);
    EXPECT_DOUBLE_EQ(line.width(), TextMeasure::sizeWithFont("59", card->origipriceLabel2()->font()).width() + 5);
    EXPECT_EQ(View::frame(card->rightAddshop()), QRectF(157, 155, 78, 28));
    EXPECT_EQ(card->rightAddshop()->title(), QStringLiteral("加入购物车"));

    // A finger on the second column lights it while it is down and opens the next product.
    Finger finger(card->m_btnright());
    // The press point is in m_btnright's own coordinates.
    finger.press(QPoint(40, 40));
    TestSupport::processEvents();
    EXPECT_EQ(View::backgroundColor(card->bg_view2()), Color::rgb(245, 245, 245));
    finger.release(QPoint(40, 40));
    TestSupport::processEvents();
    // After release the highlight is cleared to a fully transparent background.
    EXPECT_EQ(View::backgroundColor(card->bg_view2()).alpha(), 0);
    EXPECT_EQ(m_owner.opened, QStringList{"hG0B"});
    // Opening a product must not also add it.
    EXPECT_TRUE(m_owner.adds.isEmpty());

    // Its add button adds the next product of the current group.
    tap(card->rightAddshop());
    EXPECT_EQ(m_owner.adds, QStringList{"G0B,hG0B"});
    TestSupport::saveScreenshot(m_window.get(), "exchange_card_two_columns");

    // A product past the group's end is neither opened nor added.
    card->m_curentFirst = 1;
    tap(card->rightAddshop());
    tap(card->m_btnright());
    EXPECT_EQ(m_owner.adds.size(), 1);
    EXPECT_EQ(m_owner.opened.size(), 1);
}

// An exchange without a struck-through price draws none in either column: no text and no
// strike line.
TEST_F(StripTest, ACardWithoutAStruckThroughPriceDrawsNoneInEitherColumn) {
    build(1);
    // The original price is removed, set to null, set empty, and set to whitespace; each must
    // count as having no struck price.
    for (const auto &[what, value] : QList<QPair<const char *, QJsonValue>>{
             {"absent", QJsonValue::Undefined}, {"null", QJsonValue::Null}, {"empty", ""}, {"blank", "  "}}) {
        SCOPED_TRACE(what);
        // This starts from a copy of the first offer's fields, so only original_price differs
        // between cases.
        QJsonObject fields = m_owner.groups[0][0].m_Dictionary();
        if (value.isUndefined()) fields.remove("original_price");
        else fields.insert("original_price", value);
        const LanQiGiftDataItem offer{QJsonValue(fields)};
        auto *card = new LanQiGiftCell(QStringLiteral("LanQiGiftCellIdentifier"), m_window.get());
        View::setFrame(card, QRectF(0, 0, 260, 200));
        card->BuildCell(offer);
        card->BuildSecondCell(offer);
        card->show();
        TestSupport::processEvents();
        EXPECT_EQ(card->discoundpriceLabel1()->text(), QStringLiteral("¥9.90"));
        EXPECT_EQ(card->discoundpriceLabel2()->text(), QStringLiteral("¥9.90"));
        EXPECT_EQ(card->origipriceLabel1()->text(), QString());
        EXPECT_EQ(card->origipriceLabel2()->text(), QString());
        // The first column strikes its price through a flag on its label type, while the second
        // column uses a separate line view, which must be null here.
        auto *struck = qobject_cast<YKCustomMiddleLineLable *>(card->origipriceLabel1());
        ASSERT_TRUE(struck);
        EXPECT_FALSE(struck->enabled_middleLine());
        EXPECT_FALSE(card->origipriceLine2());
        if (value.isUndefined()) TestSupport::saveScreenshot(card, "exchange_card_without_struck_price");
        // Each card is deleted so that cards from earlier cases do not stack in the window.
        delete card;
    }
}

}  // namespace

namespace {

using CartRowsMadeInCode = StripTest;

TEST_F(CartRowsMadeInCode, ALineMadeInCodeAndTheRecommendationRow) {
    // A row built in code starts with m_buttonnuber 1 and a hidden orange label at (123,10). A row
    // loaded from the layout starts at 0 with no orange label, and its subviews carry the tags
    // checked below.
    auto *line = new LanQiCartProductCell(TableViewCell::Style::Default, "ShopcarCellIdentifier", m_window.get());
    EXPECT_EQ(View::frame(line->imageViewProduct()), QRectF(13, 10, 100, 100));
    EXPECT_EQ(line->m_buttonnuber, 1);
    ASSERT_TRUE(line->orangeLabel());
    // isVisibleTo judges visibility relative to the row itself, so this holds whether or not the
    // row has been shown.
    EXPECT_FALSE(line->orangeLabel()->isVisibleTo(line));
    EXPECT_EQ(View::frame(line->orangeLabel()).topLeft(), QPointF(123, 10));
    EXPECT_EQ(line->reuseIdentifier(), "ShopcarCellIdentifier");
    // As the layout holds it, the count waits for the screen.
    std::unique_ptr<QWidget> fromLayout(LayoutResource::loadObject("LanQiShopCarCell", 0));
    auto *laid = qobject_cast<LanQiCartProductCell *>(fromLayout.get());
    ASSERT_TRUE(laid);
    EXPECT_EQ(laid->m_buttonnuber, 0);
    EXPECT_FALSE(laid->orangeLabel());
    EXPECT_EQ(View::tag(laid->textfieldQuantity()), 1002);
    EXPECT_EQ(View::tag(laid->quantityButton()), 6001);
    EXPECT_EQ(View::tag(laid->separatorLine()), 123123);

    std::unique_ptr<LQShopCartRecommendationProductCell> recommendation(
        createCell<LQShopCartRecommendationProductCell>(QStringLiteral("LQShopCartRecommendationProductCell")));
    // The recommendation row is created at a fixed 300x95 with a 75-point image.
    EXPECT_EQ(View::frame(recommendation.get()), QRectF(0, 0, 300, 95));
    EXPECT_EQ(View::frame(recommendation->productImage()), QRectF(20, 10, 75, 75));
}

}  // namespace
