/*
 * Checks what the cart screen draws from cart/show.json answers: the table's sections, row kinds
 * and heights, the line cells' texts and tags, the empty view, the total and count labels, and
 * which answers are refused with an alert while the cart drawn before stays. Each test starts from
 * CartShellTest, so the shop is launched with the sample cart and nothing is asked until the cart
 * tab is tapped. A test reshapes the fixture's data, answers the next show with it, and revisits
 * the cart to have it drawn. Refusals are matched by the stored text LanqiRequestError gives for a
 * code.
 */
#include <gtest/gtest.h>

#include "CartShellTest.h"
#include "api/LanqiBaseAction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include "checkout/ShopCarTable.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

namespace {

// Adds nothing to CartShellTest and only names the suite.
class CartScreenTest : public CartShellTest {};

// A cart whose amounts are not amounts is refused with the shared message; the cart drawn
// before stays, its total untouched.
TEST_F(CartScreenTest, ACartWithAmountsThatAreNotAmountsIsRefusedAndTheLastOneStays) {
    // The good cart is drawn first, so each bad case can be compared with its total and its line
    // count.
    const QJsonObject good = cartData();
    answerShowOnce(good);
    openCart();
    LanQiShopCarViewController *screen = cart();
    const QString total = screen->labelTotalAmount()->text();
    const int lines = int(screen->cartProducts().size());
    ASSERT_GT(lines, 0);
    // Copies the good data and sets one field on the first line only, leaving every other field
    // valid.
    const auto withLine = [&](const char *key, const QJsonValue &value) {
        QJsonObject data = good;
        QJsonArray carts = data.value("cart").toArray();
        QJsonObject first = carts.first().toObject();
        first.insert(QLatin1String(key), value);
        carts.replace(0, first);
        data.insert("cart", carts);
        return data;
    };
    const auto withTotal = [&](const QJsonValue &value) {
        QJsonObject data = good;
        data.insert("total_items_amount", value);
        return data;
    };
    const struct {
        const char *name;
        QJsonObject data;
    } cases[] = {
        {"total letters", withTotal("abc")},
        {"total negative", withTotal("-12.35")},
        {"total beyond sixty-four bits", withTotal("92233720368547758.07")},
        {"total null", withTotal(QJsonValue(QJsonValue::Null))},
        {"price nan", withLine("item_price", "nan")},
        {"price huge", withLine("item_price", 1e17)},
        {"line total letters", withLine("item_total_amount", "abc")},
    };
    // Each bad answer is drawn by a revisit and must leave the good cart's total, lines and table
    // as they were.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerShowOnce(c.data);
        revisitCart();
        ASSERT_TRUE(TestSupport::waitUntil([] { return topAlert() != nullptr; }));
        // The refusal shows the text stored for code 30001.
        EXPECT_EQ(topAlert()->message(), LanqiRequestError::storedText(30001));
        answerAlert("确定");
        EXPECT_EQ(screen->labelTotalAmount()->text(), total);
        EXPECT_EQ(int(screen->cartProducts().size()), lines);
        EXPECT_TRUE(screen->m_tableView()->isVisible());
    }
}

}  // namespace

// Nothing is asked for the cart until its tab is tapped, and the first tap sends one show and
// records goto_shopcart. The drawn cart has two sections: section 0 holds the notice row, the
// lines and the exchange strip; section 1 holds the recommendations.
TEST_F(CartScreenTest, NothingIsAskedAtStartAndTheFirstTapLoads) {
    EXPECT_TRUE(requestsTo("cart/show.json").isEmpty());
    EXPECT_FALSE(recorded("event goto_shopcart"));
    openCart();
    LanQiShopCarViewController *screen = cart();
    EXPECT_EQ(requestsTo("cart/show.json").size(), 1);
    EXPECT_TRUE(recorded("event goto_shopcart"));
    auto *title = qobject_cast<Label *>(screen->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "购物车");

    // The notice, the lines (the shop's free gift among them), the exchange strip; then the
    // recommendations.
    const QJsonObject served = cartData();
    EXPECT_TRUE(screen->m_tableView()->isVisible());
    EXPECT_FALSE(screen->m_EmptyView()->isVisible());
    EXPECT_TRUE(screen->showActivityContent());
    EXPECT_GE(rowOfKey("k_free_gift"), 1);
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), 2);
    // One notice row, plus the lines, plus one exchange strip: five lines would give seven rows.
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(0), 1 + screen->cartProducts().size() + 1);
    EXPECT_EQ(screen->m_tableView()->numberOfRowsInSection(1), served.value("recommendation_product").toArray().size());
    // The badge and the count label both show the parsed total_quantity.
    const int pieces = screen->parsedCartData()->total_quantity().toInt();
    EXPECT_GT(pieces, 0);
    EXPECT_EQ(badge(), pieces);
    EXPECT_EQ(screen->labelProductCount()->text(), QString::number(pieces));
    EXPECT_DOUBLE_EQ(View::frame(screen->labelTotalAmount()).right(), 303);
    EXPECT_TRUE(screen->labelTotalAmountTitle()->isVisible());
    EXPECT_EQ(barTitle(leftBarButton()), "编辑");
    EXPECT_EQ(barTitle(rightBarButton()), "去结算");
    QStringList titles;
    for (const QJsonValue &group : served.value("gift_items").toArray()) titles << group.toObject().value("title").toString();
    EXPECT_GE(titles.size(), 2);
    // giftKeyArray keeps the gift groups' titles in the answer's order.
    EXPECT_EQ(screen->giftKeyArray(), titles);
    TestSupport::saveScreenshot(m_window.get(), "cart_loaded");

    // Leaving cancels only the show request; the next visit asks again.
    revisitCart();
    EXPECT_EQ(requestsTo("cart/show.json").size(), 2);
    EXPECT_TRUE(recorded("event out_shopcart"));
}

// The notice row's height is its text's height at width 304 in a 14-point system font, plus 10. A
// line with a size to show is 97 high, and one without is 80.
TEST_F(CartScreenTest, RowsKindsAndHeightsFollowTheAnswer) {
    openCart();
    LanQiShopCarViewController *screen = cart();
    TableView *table = screen->m_tableView();
    const QString notice = screen->parsedCartData()->activity_content();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).height(),
                     NSObjectExtend::labelHeightWithNSString(Fonts::system(14), notice, 304) + 10);
    const int strip = table->numberOfRowsInSection(0) - 1;
    EXPECT_EQ(screen->cellPos(0), ShopCarTable::Notice);
    EXPECT_EQ(screen->cellType(1), ShopCarTable::Product);
    EXPECT_EQ(screen->cellPos(strip), ShopCarTable::Exchange);
    EXPECT_EQ(screen->cellType(strip), ShopCarTable::Exchange);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, rowOfKey("k_hd1001")}).height(), 97);  // a size to show
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, rowOfKey("k_free_gift")}).height(), 80);  // the gift has none
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, strip}).height(), 205);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 95);
    EXPECT_DOUBLE_EQ(table->rectForFooterInSection(0).height(), 155);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).height(), 40);
    // With the notice shown the first line sits at row 1, since rowOfKey adds one for the notice.
    ASSERT_EQ(rowOfKey("k_hd1001"), 1);
    LanQiCartProductCell *first = row(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->labelName()->text(), "水漾玻尿酸补水面膜");
    EXPECT_EQ(first->labelItemPrice()->text(), "89元");
    EXPECT_EQ(first->labelTotalPrice()->text(), "¥178.00");
    EXPECT_EQ(first->labelCategory()->text(), "10片装");
    EXPECT_EQ(first->quantityButton()->title(), "2");
    // Tags are the row added to 60000 and to 10000, so row 1 gives 60001 and 10001.
    EXPECT_EQ(View::tag(first->quantityButton()), 60001);
    EXPECT_EQ(View::tag(first->textfieldQuantity()), 10001);

    // Without notice and without gift groups: the lines start at row 0, the footer is short,
    // and the last line's separator is drawn.
    QJsonObject data = cartData();
    // Emptying the notice, the gift groups and the recommendations removes the notice row, section
    // 1 and the strip. Section 0 is then the lines alone, and its footer drops from 155 to 75.
    data.insert("activity_content", "");
    data.insert("gift_items", QJsonArray());
    data.insert("recommendation_product", QJsonArray());
    answerShowOnce(data);
    revisitCart();
    EXPECT_FALSE(screen->showActivityContent());
    EXPECT_EQ(table->numberOfSections(), 1);
    const QJsonArray lines = data.value("cart").toArray();
    const int lastRow = int(lines.size()) - 1;
    EXPECT_EQ(table->numberOfRowsInSection(0), lines.size());
    EXPECT_DOUBLE_EQ(table->rectForFooterInSection(0).height(), 75);
    LanQiCartProductCell *last = row(lastRow);
    ASSERT_TRUE(last);
    EXPECT_EQ(View::tag(last->quantityButton()), 60000 + lastRow);  // reused cells take the row's tags
    EXPECT_EQ(View::tag(last->textfieldQuantity()), 10000 + lastRow);
    // With no gift groups, the last line's separator is drawn with non-zero alpha.
    EXPECT_NE(View::backgroundColor(last->separatorLine()).alpha(), 0);
    EXPECT_EQ(last->labelName()->text(), lines.last().toObject().value("item_short_name").toString());
}

// Two lines copied from the first are added with category redeem, one at 9.90 and one at 0. Both
// show the orange label instead of any quantity control, and each gets its own label text.
TEST_F(CartScreenTest, ExchangeLinesShowNoQuantityControls) {
    QJsonObject data = cartData();
    QJsonArray lines = data.value("cart").toArray();
    QJsonObject exchange = lines.at(0).toObject();
    exchange.insert("item_category", "redeem");
    exchange.insert("item_price", "9.90");
    exchange.insert("item_key", "k_exchange");
    exchange.insert("quantity", "1");
    exchange.insert("attribute", "");
    // The gift differs from the exchange line only in price and key, yet the two get different
    // labels.
    QJsonObject gift = exchange;
    gift.insert("item_price", "0");
    gift.insert("item_key", "k_free");
    lines.append(exchange);
    lines.append(gift);
    data.insert("cart", lines);
    answerShowOnce(data);
    openCart();
    ASSERT_EQ(cart()->cartProducts().size(), lines.size());

    struct Case {
        const char *key;
        QString label;
    } cases[] = {{"k_exchange", "满换"}, {"k_free", "赠品"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        LanQiCartProductCell *cell = row(rowOfKey(c.key));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->minus_button()->isVisible());
        EXPECT_FALSE(cell->plus_button()->isVisible());
        EXPECT_FALSE(cell->quantityButton()->isVisible());
        EXPECT_TRUE(cell->orangeLabel()->isVisible());
        EXPECT_EQ(cell->orangeLabel()->text(), c.label);
    }
    // The last line's separator is clear while the cart has gift groups.
    LanQiCartProductCell *last = row(rowOfKey("k_free"));
    // Clear, because this cart still has gift groups.
    EXPECT_EQ(View::backgroundColor(last->separatorLine()).alpha(), 0);

    // An exchange line's picture opens nothing; a deal line's opens its detail.
    const int before = int(tab(3)->viewControllers().size());
    tap(row(rowOfKey("k_exchange"))->clickArearButton());
    EXPECT_EQ(tab(3)->viewControllers().size(), before);
    tap(row(rowOfKey("k_hd1001"))->clickArearButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tab(3)->viewControllers().size() == before + 1; }));
    auto *detail = dynamic_cast<PlaceholderViewController *>(tab(3)->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->className(), "LanQiProductDetailViewController");
    EXPECT_TRUE(recorded("event shopCar_deal_detail"));
    TestSupport::saveScreenshot(m_window.get(), "cart_exchange_lines");
}

// An answer with no lines shows the empty view with cart_tips as its message and hides the table,
// the title view and both bar buttons. It zeroes the badge and records shopCar_edit_done.
TEST_F(CartScreenTest, AnEmptyAnswerShowsTheEmptyViewAndStaysTheCart) {
    openCart();
    QJsonObject empty = cartData();
    empty.insert("cart", QJsonArray());
    empty.insert("cart_tips", "您的购物车还是空的");
    answerShowOnce(empty);
    revisitCart();
    LanQiShopCarViewController *screen = cart();
    EXPECT_TRUE(screen->m_EmptyView()->isVisible());
    EXPECT_FALSE(screen->m_tableView()->isVisible());
    EXPECT_FALSE(screen->m_TitleView()->isVisible());
    EXPECT_EQ(screen->emptyCartMessageLabel()->text(), "您的购物车还是空的");
    EXPECT_FALSE(leftBarButton());
    EXPECT_FALSE(rightBarButton());
    EXPECT_EQ(badge(), 0);
    EXPECT_TRUE(recorded("event shopCar_edit_done"));
    TestSupport::saveScreenshot(m_window.get(), "cart_empty");

    // A refused show reports twice; only the first carries a text, and the lines that are
    // gone stay gone.
    m_server.script("cart/show.json", ScriptedReply{200, envelope(QJsonValue::Null, "服务器忙", "0")});
    revisitCart();
    ASSERT_TRUE(waitAlert("服务器忙"));
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(topAlert()->tag(), 123);
    answerAlert("确定");
    EXPECT_TRUE(screen->m_EmptyView()->isVisible());
    EXPECT_TRUE(screen->cartProducts().isEmpty());

    // Lines again bring the table and the buttons back; the empty view's button leads to the
    // first tab.
    revisitCart();
    EXPECT_TRUE(screen->m_tableView()->isVisible());
    EXPECT_EQ(barTitle(leftBarButton()), "编辑");
    answerShowOnce(empty);
    revisitCart();
    // The empty view's button switches the tab bar to index 0.
    tap(screen->gotoDealButton());
    EXPECT_EQ(tabs()->selectedIndex(), 0);
}

// Section 0's header takes no height; its grey backdrop fills what a pull down bares above the
// first row, edge to edge.
TEST_F(CartScreenTest, APullDownShowsTheGreyBackdropAboveTheFirstRow) {
    openCart();
    TableView *table = cart()->m_tableView();
    auto *backdrop = table->findChild<QWidget *>(QStringLiteral("sectionZeroBackdrop"));
    ASSERT_TRUE(backdrop);
    // The backdrop is 200 high, from y -200 up to row 0's top at 0, across the 320-wide table.
    EXPECT_EQ(View::frame(backdrop), QRectF(0, -200, 320, 200));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).top(), 0);
    // A 60-point pull bares the top of the backdrop, and y 30 lies inside that bared band.
    table->setContentOffset(QPointF(0, -60));
    TestSupport::processEvents();
    const QImage shot = table->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    // Samples across the width, edges included, with coordinates scaled by the device pixel ratio,
    // so a high-DPI grab is read at the same logical points.
    for (const int x : {1, 20, 160, 315, 319})
        EXPECT_EQ(QColor(shot.pixel(int(x * scale), int(30 * scale))), QColor(245, 245, 245)) << x;
    // Reset so the pulled offset does not carry into what follows.
    table->setContentOffset(QPointF(0, 0));
}

// For results "0" and "2" with an empty message, the shared not-a-JSON-object text is shown once,
// and the lines drawn before stay.
TEST_F(CartScreenTest, ARefusalWithoutWordsShowsTheSharedMessageOnce) {
    openCart();
    const int lines = int(cart()->cartProducts().size());
    for (const char *result : {"0", "2"}) {
        SCOPED_TRACE(result);
        m_server.script("cart/show.json", ScriptedReply{200, envelope(QJsonValue::Null, "", result)});
        revisitCart();
        ASSERT_TRUE(waitAlert(LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)));
        TestSupport::processEvents();
        // The show request's second, empty report adds nothing.
        EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
        answerAlert("确定");
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_EQ(int(cart()->cartProducts().size()), lines);
    }
}

// An accepted answer without a cart in it neither empties the cart nor drops its badge.
TEST_F(CartScreenTest, AnAnswerWithoutACartKeepsTheCartAndItsBadgeWithWords) {
    openCart();
    const int lines = int(cart()->cartProducts().size());
    ASSERT_GT(lines, 0);
    const int pieces = badge();
    // Null, an empty object and a string, each sent as data with result "1", are refused with the
    // shared text.
    for (const QJsonValue &data : {QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject{}), QJsonValue("abc")}) {
        // Wrapping the value in an array lets even null and a bare string print as JSON in the
        // trace.
        SCOPED_TRACE(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).toStdString());
        m_server.script("cart/show.json", ScriptedReply{200, envelope(data, "", "1")});
        revisitCart();
        ASSERT_TRUE(waitAlert(LanqiRequestError::storedText(LanqiRequestError::NotJSONObject)));
        answerAlert("确定");
        EXPECT_EQ(int(cart()->cartProducts().size()), lines);
        EXPECT_TRUE(cart()->m_tableView()->isVisible());
        EXPECT_EQ(badge(), pieces);
    }
}

// A 500 on the first show brings an alert with tag 0 and leaves the table, the empty view, the
// title view and the edit button all hidden.
TEST_F(CartScreenTest, AFailedFirstLoadLeavesTheScreenBlank) {
    m_server.script("cart/show.json", ScriptedReply{500, "{}"});
    tapTab(3);
    ASSERT_TRUE(TestSupport::waitUntil([] { return topAlert() != nullptr; }));
    EXPECT_EQ(topAlert()->tag(), 0);
    LanQiShopCarViewController *screen = cart();
    EXPECT_FALSE(screen->m_tableView()->isVisible());
    EXPECT_FALSE(screen->m_EmptyView()->isVisible());
    EXPECT_FALSE(screen->m_TitleView()->isVisible());
    EXPECT_FALSE(leftBarButton());
}

// With kCancelCart set, a visit clears the cart before showing it. A failed clear keeps the flag
// and sends no show. A later clear that succeeds is followed by the show, drops the flag, and
// leaves the cart empty with a zero badge.
TEST_F(CartScreenTest, ALoggedOutCartIsClearedBeforeItIsShown) {
    UserDefaults::standard().setValue("kCancelCart", true);
    // The first clear fails: the flag stays and the next visit clears again.
    m_server.script("cart/clear.json", ScriptedReply{500, "{}"});
    tapTab(3);
    ASSERT_TRUE(TestSupport::waitUntil([] { return topAlert() != nullptr; }));
    answerAlert("确定");
    EXPECT_EQ(requestsTo("cart/clear.json").size(), 1);
    EXPECT_TRUE(requestsTo("cart/show.json").isEmpty());
    EXPECT_TRUE(UserDefaults::standard().boolean("kCancelCart"));

    // Cleared so that only this visit's requests are compared in order.
    m_server.clearRequests();
    revisitCart();
    QStringList cartPaths;
    for (const SandboxRequest &r : m_server.requests())
        if (r.path.startsWith("cart/")) cartPaths << r.path;
    EXPECT_EQ(cartPaths, QStringList({"cart/clear.json", "cart/show.json"}));
    EXPECT_FALSE(UserDefaults::standard().boolean("kCancelCart"));
    EXPECT_TRUE(cart()->m_EmptyView()->isVisible());
    EXPECT_EQ(badge(), 0);
}

// A short amount, "12.00" drawn as "12", ends at 303, with the caption placed right against its
// left edge. The longest amount beside the longest count leaves no room, so the caption is hidden.
TEST_F(CartScreenTest, TheCaptionGivesWayToALongAmount) {
    QJsonObject data = cartData();
    data.insert("total_items_amount", "12.00");
    answerShowOnce(data);
    openCart();
    LanQiShopCarViewController *screen = cart();
    EXPECT_EQ(screen->labelTotalAmount()->text(), "12");
    EXPECT_DOUBLE_EQ(View::frame(screen->labelTotalAmount()).right(), 303);
    EXPECT_TRUE(screen->labelTotalAmountTitle()->isVisible());
    EXPECT_DOUBLE_EQ(View::frame(screen->labelTotalAmountTitle()).right(), View::frame(screen->labelTotalAmount()).x());

    // The largest amount there is, beside the longest count there is.
    data.insert("total_items_amount", "999999999.99");
    data.insert("total_quantity", "999999999");
    answerShowOnce(data);
    revisitCart();
    EXPECT_EQ(screen->labelTotalAmount()->text(), "999999999.99");
    EXPECT_DOUBLE_EQ(View::frame(screen->labelTotalAmount()).right(), 303);
    EXPECT_FALSE(screen->labelTotalAmountTitle()->isVisible());
}
