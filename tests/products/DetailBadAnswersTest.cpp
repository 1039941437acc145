/*
 * Checks how the deal and mall product detail screens handle server answers whose numbers are
 * blank or impossible. Each case scripts one reply on the test server, opens the detail screen,
 * and checks four things: the alert, the page's data members, the texts drawn in the window, and
 * the browsing history rows kept by LanQiStatusUtility. It then pops the first tab back to its
 * root and processes events, so the next case starts with no screen open. Some tests delete every
 * history row before each case, so that a count of one proves that this one open wrote a row.
 */
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "products/ProductDetailCells.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;

// A detail answer with a number the page shows that the answer cannot mean.
struct DetailBadAnswer {
    // path names the scripted reply, and id with source name the screen to open; what labels the
    // case in the trace, and body is the exact reply sent.
    QString path, id, source;
    QString what;
    QByteArray body;
};

// Crosses each listed field with every impossible answer BadAnswers gives for its kind, placed at
// data/<key> in that path's fixture, and passes the optional flag on with the kind.
QList<DetailBadAnswer> detailBadAnswers() {
    struct Field {
        const char *path, *id, *source, *key;
        NumberKind kind;
        bool optional = false;  // drawn only when given
    };
    const Field fields[] = {
        {"deal/detail.json", "hd1001", "deal", "discounted_price", NumberKind::Amount},
        {"deal/detail.json", "hd1001", "deal", "original_price", NumberKind::Amount, true},
        {"deal/detail.json", "hd1001", "deal", "buyer_number", NumberKind::Count, true},
        {"deal/detail.json", "hd1001", "deal", "start_time", NumberKind::Time, true},
        {"deal/detail.json", "hd1001", "deal", "end_time", NumberKind::Time},
        {"mall/detail.json", "3002", "mall", "sale_price", NumberKind::Amount},
        {"mall/detail.json", "3002", "mall", "market_price", NumberKind::Amount, true},
        {"mall/detail.json", "3002", "mall", "buyer_number", NumberKind::Count, true},
    };
    QList<DetailBadAnswer> answers;
    for (const Field &f : fields)
        for (const auto &[what, body] :
             BadAnswers::impossibleAnswers(f.path, QStringLiteral("data/") + f.key, f.kind, f.optional))
            answers.append({f.path, f.id, f.source, QString::fromLatin1(f.path) + " " + what, body});
    return answers;
}

// Adds nothing to DetailTest, whose server, window and open, tab and row helpers every test here
// relies on.
class DetailBadAnswersTest : public DetailTest {};

}  // namespace

// A refused answer must show the stored NotJSONObject words, keep the table hidden, leave both the
// deal and the mall data empty, draw none of the impossible values and write no history row.
TEST_F(DetailBadAnswersTest, ImpossibleNumbersEndInWordsFillNothingAndLeaveNoHistory) {
    const QString words = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    for (const DetailBadAnswer &answer : detailBadAnswers()) {
        SCOPED_TRACE(answer.what.toStdString());
        m_server.script(answer.path, ScriptedReply{200, answer.body});
        LanQiProductDetailViewController *screen = open(answer.id, answer.source, "product", false);
        ASSERT_TRUE(screen);
        EXPECT_EQ(BadAnswers::takeAlert(), words);
        LanQi_DetailProductPageView *page = screen->detailPage();
        EXPECT_FALSE(page->m_tableView()->isVisible());
        EXPECT_FALSE(page->m_DealProductData());
        EXPECT_FALSE(page->m_MallProductData());
        EXPECT_EQ(BadAnswers::impossibleValueTexts(m_window.get()), QStringList());
        EXPECT_TRUE(LanQiStatusUtility::getAllBrowserData().isEmpty());
        // Popping without animation and then processing events closes this screen before the next
        // case opens another, so each check sees only its own screen.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // The same products answered well fill their pages and the history.
    ASSERT_TRUE(open("hd1001", "deal"));
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(open("3002", "mall"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // Two rows, one for each product, because none of the refused opens in the loop wrote a row.
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 2);
}

// A detail without a discount or a count of buyers, or with a discount no answer can mean, opens
// and fills, deal and mall alike: the title goes without its discount, the buyers' label stays
// empty, and the history keeps a row.
TEST_F(DetailBadAnswersTest, ABlankDiscountOrBuyerCountOpensAndFillsThePage) {
    // Every product is tried with each blank form of discount and of buyer_number. Discount also
    // gets its impossible values and the value 12, each as its own labelled case.
    struct Product {
        const char *path, *id, *source;
    };
    for (const Product &product : {Product{"deal/detail.json", "hd1001", "deal"}, Product{"mall/detail.json", "3002", "mall"}}) {
        for (const char *key : {"discount", "buyer_number"}) {
            auto answers = BadAnswers::blankAnswers(product.path, QStringLiteral("data/") + key);
            if (QLatin1String(key) == "discount") {
                answers += BadAnswers::impossibleAnswers(product.path, "data/discount", NumberKind::Discount, true);
                answers += {{"discount 12", BadAnswers::with(product.path, "data/discount", "12")}};
            }
            for (const auto &[what, body] : answers) {
                SCOPED_TRACE((QString::fromLatin1(product.path) + " " + what).toStdString());
                // History is cleared first so that the count of one below belongs to this open
                // alone.
                for (const auto &row : LanQiStatusUtility::getAllBrowserData()) LanQiStatusUtility::deleteBrowserData(row);
                m_server.script(product.path, ScriptedReply{200, body});
                LanQiProductDetailViewController *screen = open(product.id, product.source);
                ASSERT_TRUE(screen);
                LanQi_DetailProductPageView *page = screen->detailPage();
                EXPECT_TRUE(page->m_tableView()->isVisible());
                EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
                const QStringList texts = BadAnswers::visibleTexts(m_window.get());
                // "折/" is the piece of text the title draws for a discount and "人已经购买" the buyers'
                // label text, so finding neither shows that the field was dropped rather than
                // drawn.
                const QString drawn = QString::fromUtf8(QLatin1String(key) == "discount" ? "折/" : "人已经购买");
                // The texts are joined with '|' and streamed so that a failure prints everything
                // that was visible.
                EXPECT_FALSE(texts.join('|').contains(drawn)) << texts.join('|').toStdString();
                EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 1);
                tab(0)->popToRootViewController(false);
                TestSupport::processEvents();
            }
        }
    }
}

// A 大家还买了 product without a usable price is left out, deal and mall alike: the detail and
// its other related products are shown, and the history keeps a row.
TEST_F(DetailBadAnswersTest, ARelatedProductWithoutAPriceIsLeftOutAndTheDetailIsShown) {
    // The deal's answer with a second related product, so one is left to show.
    QJsonObject deal = BadAnswers::fixture("deal/detail.json");
    // The fixture's only related product is copied with new ids and a new price and then appended,
    // so that one product is still left when the first one's price is broken.
    QJsonArray related = QJsonValue(deal)["data"]["category_hot_products"].toArray();
    // Exactly one is required here, because the expected survivor list {"2004"} assumes the copy
    // is the second entry.
    ASSERT_EQ(related.size(), 1);
    QJsonObject second = related.first().toObject();
    second.insert("product_id", "2004");
    second.insert("hash_id", "hd1004");
    second.insert("sale_price", "89.00");
    related.append(second);
    // replaced returns a QJsonValue, which is turned back into the object that holds the grown
    // array.
    deal = BadAnswers::replaced(deal, {"data", "category_hot_products"}, related).toObject();
    const QJsonObject mall = BadAnswers::fixture("mall/detail.json");
    struct Product {
        const char *path, *id, *source, *list;
        QJsonObject good;
        QStringList shown;  // the related products shown with the first left out
    };
    // The mall fixture is used unchanged, so its expected survivor {"3003"} relies on that fixture
    // already listing a second related product.
    const Product products[] = {{"deal/detail.json", "hd1001", "deal", "category_hot_products", deal, {"2004"}},
                                {"mall/detail.json", "3002", "mall", "function_hot_products", mall, {"3003"}}};
    for (const Product &product : products) {
        // For example, "data/category_hot_products/0/sale_price", the price of the first related
        // product, which is the one expected to be left out.
        const QString price = QStringLiteral("data/%1/0/sale_price").arg(QLatin1String(product.list));
        auto answers = BadAnswers::impossibleAnswersOf(product.good, price, NumberKind::Amount);
        for (const auto &[what, value] : BadAnswers::blankValues())
            answers.append({price + " " + what, BadAnswers::compact(BadAnswers::replaced(product.good, price.split('/'), value))});
        for (const auto &[what, body] : answers) {
            SCOPED_TRACE((QString::fromLatin1(product.path) + " " + what).toStdString());
            for (const auto &row : LanQiStatusUtility::getAllBrowserData()) LanQiStatusUtility::deleteBrowserData(row);
            m_server.script(product.path, ScriptedReply{200, body});
            LanQiProductDetailViewController *screen = open(product.id, product.source);
            ASSERT_TRUE(screen);
            LanQi_DetailProductPageView *page = screen->detailPage();
            EXPECT_TRUE(page->m_tableView()->isVisible());
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            ASSERT_TRUE(page->m_DealProductData() || page->m_MallProductData());
            QStringList shown;
            // Both branches read function_hot_products, so the deal's category_hot_products are
            // expected to end up in the deal data under that name.
            const QList<LQ_MallRecommendGroupData> kept = page->m_DealProductData()
                                                              ? page->m_DealProductData()->function_hot_products()
                                                              : page->m_MallProductData()->function_hot_products();
            for (const LQ_MallRecommendGroupData &item : kept) shown << item.product_id();
            EXPECT_EQ(shown, product.shown);
            EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 1);
            tab(0)->popToRootViewController(false);
            TestSupport::processEvents();
        }
    }
}

// A sale that ends on the last second a time may name (the mark of a sale without an end)
// opens and writes its history row.
TEST_F(DetailBadAnswersTest, ADealEndingAtTheLastTimeOpensAndKeepsItsHistory) {
    // Only end_time is replaced, so the rest of the deal fixture stays as it is answered well.
    m_server.script("deal/detail.json",
                    ScriptedReply{200, BadAnswers::with("deal/detail.json", "data/end_time", "4102444800")});
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->detailPage()->m_DealProductData());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // History is not cleared here, so this count relies on the test starting with no rows.
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 1);
}

// The page draws the struck-through price only when given, and a deal without a start has begun:
// a product without them opens, fills its page and offers its buy button, not a sale to come.
TEST_F(DetailBadAnswersTest, AProductWithoutAReferencePriceOrAStartOpensAndFillsThePage) {
    struct Left {
        const char *path, *id, *source, *key;
        NumberKind kind;
    };
    const Left keys[] = {
        {"deal/detail.json", "hd1001", "deal", "original_price", NumberKind::Amount},
        {"deal/detail.json", "hd1001", "deal", "start_time", NumberKind::Time},
        {"mall/detail.json", "3002", "mall", "market_price", NumberKind::Amount},
    };
    for (const Left &left : keys) {
        // Each blank form of the field is tried; the kind tells BadAnswers which kind of number
        // the blank stands in for.
        for (const auto &[what, body] : BadAnswers::blankAnswers(left.path, QStringLiteral("data/") + left.key, left.kind)) {
            SCOPED_TRACE((QString::fromLatin1(left.path) + " " + what).toStdString());
            m_server.script(left.path, ScriptedReply{200, body});
            LanQiProductDetailViewController *screen = open(left.id, left.source);
            ASSERT_TRUE(screen);
            LanQi_DetailProductPageView *page = screen->detailPage();
            EXPECT_TRUE(page->m_tableView()->isVisible());
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            EXPECT_TRUE(page->m_DealProductData() || page->m_MallProductData());
            const QString texts = BadAnswers::visibleTexts(m_window.get()).join('|');
            // No "未开始" means the deal is not drawn as a sale to come, and no "1970" means a
            // missing time was not drawn as the zero epoch.
            EXPECT_FALSE(texts.contains(QStringLiteral("未开始"))) << texts.toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral("1970"))) << texts.toStdString();
            if (QLatin1String(left.key) == "market_price") {
                // No reference price, no saving: neither words nor their empty red pill.
                EXPECT_FALSE(texts.contains(QStringLiteral("节省"))) << texts.toStdString();
                ASSERT_TRUE(page->timeStrip());
                int pills = 0;
                // Direct children that are not Labels are the strip's pills; only the visible ones
                // are counted.
                for (QWidget *child : page->timeStrip()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (!qobject_cast<Label *>(child) && child->isVisible()) ++pills;
                // Exactly one visible pill means the saving pill is hidden rather than shown red
                // and empty.
                EXPECT_EQ(pills, 1);  // the buyers' pill
                // Only the absent case saves a screenshot, so the name stays unique.
                if (what.endsWith("absent")) TestSupport::saveScreenshot(m_window.get(), "mall_detail_without_reference_price");
            }
            tab(0)->popToRootViewController(false);
            TestSupport::processEvents();
        }
    }
}

// A discount of 0 names none: the title draws no "0折", deal and mall alike, and the name keeps
// the indent of a product without a discount.
TEST_F(DetailBadAnswersTest, ADiscountOfZeroDrawsNoDiscountInTheTitle) {
    struct Product {
        const char *path, *id, *source, *title;
        int blanks;
    };
    // The deal's title keeps its "今日团购" wording and the mall's is empty, while blanks gives the
    // whitespace expected around each name.
    for (const Product &product : {Product{"deal/detail.json", "hd1001", "deal", "今日团购", 15},
                                   Product{"mall/detail.json", "3002", "mall", "", 0}}) {
        // An integer zero and a decimal zero are both tried, so that neither written form draws
        // "0折".
        for (const char *zero : {"0", "0.0"}) {
            SCOPED_TRACE(std::string(product.path) + " " + zero);
            m_server.script(product.path, ScriptedReply{200, BadAnswers::with(product.path, "data/discount", zero)});
            LanQiProductDetailViewController *screen = open(product.id, product.source);
            ASSERT_TRUE(screen);
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            // The first row of the table must be the image cell that carries the title and the
            // name.
            auto *cell = dynamic_cast<LanQi_ProductDetailImageTableCell *>(row(screen, 0));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->m_label_name_title()->text(), QString::fromUtf8(product.title));
            const QString name = cell->m_label_name()->text();
            // Counts the whitespace trimmed from both ends of the name together; a deal name
            // carries 15 such characters and a mall name none.
            EXPECT_EQ(name.size() - name.trimmed().size(), product.blanks);
            EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
            tab(0)->popToRootViewController(false);
            TestSupport::processEvents();
        }
    }
}

// The countdown always draws a deal's end: none ("0" included) is refused as an absent one is.
TEST_F(DetailBadAnswersTest, ADealWithoutAnEndIsRefusedWithWords) {
    const QString words = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    // Every blank form of end_time must be refused with the same words as the impossible answers
    // in the first test.
    for (const auto &[what, body] : BadAnswers::blankAnswers("deal/detail.json", "data/end_time", NumberKind::Time)) {
        SCOPED_TRACE(what.toStdString());
        m_server.script("deal/detail.json", ScriptedReply{200, body});
        LanQiProductDetailViewController *screen = open("hd1001", "deal", "product", false);
        ASSERT_TRUE(screen);
        EXPECT_EQ(BadAnswers::takeAlert(), words);
        EXPECT_FALSE(screen->detailPage()->m_DealProductData());
        // No "1970" means the refused end was not drawn as a countdown to the zero epoch.
        EXPECT_FALSE(BadAnswers::visibleTexts(m_window.get()).join('|').contains(QStringLiteral("1970")));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
