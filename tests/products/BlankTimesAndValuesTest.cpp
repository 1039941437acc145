#include <gtest/gtest.h>

#include <QJsonArray>

#include "DetailTestSupport.h"
#include "products/DetailSaleState.h"
#include "products/LanQiProductListViewController.h"
#include "ui/AlertView.h"
#include "support/BadAnswers.h"
#include "views/ProductListCells.h"

namespace {

// The detail of hd1001 as the sandbox answers it, with one value replaced (or left out).
QJsonObject dealWith(const QString &key, const QJsonValue &value) {
    return BadAnswers::replaced(BadAnswers::fixture("deal/detail.hd1001.json"), {"data", key}, value).toObject();
}

class BlankTimesAndValuesTest : public DetailTest {
protected:
    static Label *countdown(LanQiProductDetailViewController *screen) {
        return qobject_cast<Label *>(View::viewWithTag(screen->detailPage()->timeStrip(), 2003));
    }
    // Opens a deal (each case its own id, so no answer comes from the cache) answered with body.
    LanQiProductDetailViewController *openAnswered(const QString &id, const QJsonObject &body) {
        m_server.script("deal/detail.json", ScriptedReply{200, BadAnswers::compact(body)});
        return open(id, "deal", "product", false);
    }
    void back() {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
};

}  // namespace

// A detail without the server's time (left out, blank or "0") leaves the
// client's clock as the last one set it: the deal selling now still sells and counts its
// hours left, and every later countdown counts from the same clock.
TEST_F(BlankTimesAndValuesTest, ADetailWithoutTheServersTimeLeavesTheClockAsItWas) {
    // (A value that is no time is refused with the answer; the clock's own rule is tested alone.)
    const auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    const QStringList ids = {"hd1002", "hd1003", "hd1004", "hd1005", "hd1006"};
    ASSERT_LE(values.size(), ids.size());
    for (int i = 0; i < values.size(); ++i) {
        const auto &[what, value] = values.at(i);
        SCOPED_TRACE(what.toStdString());
        LanQiProductDetailViewController *screen =
            openAnswered(ids.at(i), dealWith("server_current_time", value));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitLoadedPage(screen));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        EXPECT_NEAR(LanQiStatusUtility::getNowTime(), m_clock->now(), 0.5);
        EXPECT_EQ(screen->detailPage()->m_runningState(), DetailSaleState::Selling);
        EXPECT_EQ(barTitle(screen), "立刻抢购");
        ASSERT_TRUE(countdown(screen));
        // hd1001 ends 30 hours after the shop's time: 1 day 6 hours left.
        EXPECT_TRUE(countdown(screen)->text().startsWith("还剩1天")) << countdown(screen)->text().toStdString();
        back();
    }
    // A detail that gives the server's time still sets the clock.
    LanQiProductDetailViewController *screen =
        openAnswered("hd1009", dealWith("server_current_time", QString::number(qint64(kServerTime) + 3600)));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitLoadedPage(screen));
    EXPECT_NEAR(LanQiStatusUtility::getNowTime(), m_clock->now() + 3600, 0.5);
}

// A deal's end "0" is no end: whether the page takes it or refuses the answer, no day of 1970
// is drawn.
TEST_F(BlankTimesAndValuesTest, ADealWhoseEndIsNoneDrawsNoDayOf1970) {
    const QStringList ids = {"hd1002", "hd1003", "hd1004", "hd1005", "hd1006"};
    const auto values = BadAnswers::blankValues(BadAnswers::NumberKind::Time);
    for (int i = 0; i < values.size(); ++i) {
        const auto &[what, value] = values.at(i);
        SCOPED_TRACE(what.toStdString());
        LanQiProductDetailViewController *screen = openAnswered(ids.at(i), dealWith("end_time", value));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return !AlertView::visibleAlerts().isEmpty() || screen->detailPage()->m_tableView()->isVisible();
        }));
        TestSupport::processEvents(150);  // a tick of the countdown at least
        if (what == "zero") TestSupport::saveScreenshot(m_window.get(), QStringLiteral("deal_ending_at_none"));
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
        if (Label *line = countdown(screen)) {
            EXPECT_FALSE(line->text().contains("结束于")) << line->text().toStdString();
        }
        back();
    }
}

// A deal whose start is "0" has begun: it sells and counts the time to its end.
TEST_F(BlankTimesAndValuesTest, ADealWhoseStartIsNoneHasBegun) {
    LanQiProductDetailViewController *screen = openAnswered("hd1002", dealWith("start_time", "0"));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitLoadedPage(screen));
    EXPECT_EQ(screen->detailPage()->m_runningState(), DetailSaleState::Selling);
    EXPECT_EQ(barTitle(screen), "立刻抢购");
    EXPECT_TRUE(countdown(screen)->text().startsWith("还剩1天")) << countdown(screen)->text().toStdString();
}

// A deal's time before 2000 names no moment, as the server's clock before 2000 does: an end
// there is refused with words as a missing end is, and the pill never reads a day of 1970; a
// start there is none, so the deal has begun and counts the time to its end.
TEST_F(BlankTimesAndValuesTest, ADealTimeBefore2000NamesNoMoment) {
    const QString words = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    struct TimeCase {
        const char *key;
        QJsonValue value;
        const char *id;
    };
    const TimeCase cases[] = {{"end_time", "1", "hd1002"},          {"end_time", "946684799", "hd1003"},
                              {"end_time", 1, "hd1004"},            {"start_time", "1", "hd1005"},
                              {"start_time", "946684799", "hd1006"}};
    for (const TimeCase &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.toVariant().toString().toStdString());
        LanQiProductDetailViewController *screen = openAnswered(c.id, dealWith(c.key, c.value));
        ASSERT_TRUE(screen);
        if (QLatin1String(c.key) == QLatin1String("end_time")) {
            EXPECT_EQ(BadAnswers::takeAlert(), words);
            EXPECT_FALSE(screen->detailPage()->m_DealProductData());
        } else {
            ASSERT_TRUE(waitLoadedPage(screen));
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            EXPECT_EQ(screen->detailPage()->m_runningState(), DetailSaleState::Selling);
            ASSERT_TRUE(countdown(screen));
            EXPECT_TRUE(countdown(screen)->text().startsWith("还剩1天")) << countdown(screen)->text().toStdString();
        }
        TestSupport::processEvents(150);  // a tick of the countdown at least
        if (Label *line = countdown(screen)) {
            EXPECT_FALSE(line->text().contains("结束于")) << line->text().toStdString();
        }
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
        back();
    }
}

// A mall brand's row without a former price, a discount or buyers draws none of them: no
// struck "0元", no lone "折", no "0人已经购买"; a discount beyond ten or of 0 is not drawn either.
TEST_F(BlankTimesAndValuesTest, AMallBrandRowDrawsNothingForAValueLeftOut) {
    const QJsonObject good{{"product_id", "4001"}, {"product_name", QStringLiteral("商城商品")},
                           {"sale_price", "59.00"}, {"market_price", "89.00"},
                           {"discount", "6.6"},     {"buyer_number", "12"},
                           {"is_sellable", "1"},    {"status", "1"},
                           {"img", ""}};
    struct Case {
        QString what;
        const char *key;
        QJsonValue value;
        const char *drawnKey;  // the row's label that must stay empty
    };
    QList<Case> cases;
    for (const char *key : {"market_price", "discount", "buyer_number"})
        for (const auto &[what, value] : BadAnswers::blankValues()) cases.append({what, key, value, key});
    cases.append({"beyond ten", "discount", "55", "discount"});
    cases.append({"zero", "discount", "0", "discount"});
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.key) + " " + c.what).toStdString());
        const QJsonObject row = BadAnswers::replaced(good, {c.key}, c.value).toObject();
        const QJsonObject page{{"rows", QJsonArray{row, good}}, {"rowCount", "2"},         {"rowPerPage", "20"},
                               {"pageCount", "1"},              {"pageNumber", "1"},       {"filter", QJsonObject{}},
                               {"recommend_products", QJsonArray{}}};
        answerOnce("mall/filter.json", page);
        Go2PageUtility::go2ProductListViewController(root(), QString(), QString::number(102 + n++), QString(), QString(),
                                                     QStringLiteral("花间集"));
        LanQiProductListViewController *list = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (list = dynamic_cast<LanQiProductListViewController *>(top())); }));
        ASSERT_TRUE(TestSupport::waitUntil([list] {
            return list->Mall_ProductList() && !list->Mall_ProductList()->isRequesting() && !list->isRequesting();
        }));
        TestSupport::processEvents(20);
        // A discount or buyers left out are taken; a former price left out or a discount beyond
        // ten may be refused with the whole answer, which then draws nothing of it.
        if (QLatin1String(c.key) == "market_price" || c.what == "beyond ten") {
            if (!AlertView::visibleAlerts().isEmpty() || list->m_mutarray_productList().isEmpty()) {
                back();
                continue;
            }
        }
        ASSERT_TRUE(AlertView::visibleAlerts().isEmpty());
        ASSERT_FALSE(list->m_mutarray_productList().isEmpty());
        auto *cell = qobject_cast<LanQi_ProductListTabelCell *>(list->m_tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->isVisible());
        const QString key = QString::fromLatin1(c.drawnKey);
        Label *label = key == "market_price" ? cell->m_label_marketprice()
                       : key == "discount"   ? cell->m_label_discountTxt()
                                             : cell->m_label_buycount();
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(BadAnswers::wordsAboutNothing(m_window.get()), QStringList());
        // The row's own price stays.
        EXPECT_EQ(cell->m_label_sellprice()->text(), "59");
        if (c.what == "absent") TestSupport::saveScreenshot(m_window.get(), QStringLiteral("mall_row_without_%1").arg(c.key));
        back();
    }
}
