#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "support/BadAnswers.h"

namespace {

using BadAnswers::NumberKind;

// A detail answer with a number the page shows that the answer cannot mean.
struct DetailBadAnswer {
    QString path, id, source;
    QString what;
    QByteArray body;
};

QList<DetailBadAnswer> detailBadAnswers() {
    struct Field {
        const char *path, *id, *source, *key;
        NumberKind kind;
    };
    const Field fields[] = {
        {"deal/detail.json", "hd1001", "deal", "discounted_price", NumberKind::Amount},
        {"deal/detail.json", "hd1001", "deal", "original_price", NumberKind::Amount},
        {"deal/detail.json", "hd1001", "deal", "discount", NumberKind::Discount},
        {"deal/detail.json", "hd1001", "deal", "buyer_number", NumberKind::Count},
        {"deal/detail.json", "hd1001", "deal", "start_time", NumberKind::Time},
        {"deal/detail.json", "hd1001", "deal", "end_time", NumberKind::Time},
        {"mall/detail.json", "3002", "mall", "sale_price", NumberKind::Amount},
        {"mall/detail.json", "3002", "mall", "market_price", NumberKind::Amount},
        {"mall/detail.json", "3002", "mall", "discount", NumberKind::Discount},
        {"mall/detail.json", "3002", "mall", "buyer_number", NumberKind::Count},
    };
    QList<DetailBadAnswer> answers;
    for (const Field &f : fields)
        for (const auto &[what, body] :
             BadAnswers::impossibleAnswers(f.path, QStringLiteral("data/") + f.key, f.kind))
            answers.append({f.path, f.id, f.source, QString::fromLatin1(f.path) + " " + what, body});
    return answers;
}

class DetailBadAnswersTest : public DetailTest {};

}  // namespace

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
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // The same products answered well fill their pages and the history.
    ASSERT_TRUE(open("hd1001", "deal"));
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    ASSERT_TRUE(open("3002", "mall"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(LanQiStatusUtility::getAllBrowserData().size(), 2);
}
