#include <QFontMetricsF>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "platform/DeviceInfo.h"
#include "support/BadAnswers.h"
#include "foundation/LanQiDateUtility.h"
#include "platform/Analytics.h"
#include "platform/TextNumbers.h"
#include "platform/UserDefaults.h"
#include "products/DetailSaleState.h"
#include "shell/DataWorld.h"
#include "ui/PickerView.h"
#include "ui/SoundEffects.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"
#include "views/Labels.h"

namespace {

class DetailBuyBarTest : public DetailTest {
protected:
    static Label *countdown(LanQiProductDetailViewController *screen) {
        return qobject_cast<Label *>(View::viewWithTag(screen->detailPage()->timeStrip(), 2003));
    }
    static QList<Button *> chooserButtons(LanQiProductDetailViewController *screen) {
        QList<Button *> buttons;
        if (QWidget *chooser = screen->detailPage()->skuView())
            for (Button *button : chooser->findChildren<Button *>()) buttons << button;
        std::sort(buttons.begin(), buttons.end(),
                  [](Button *a, Button *b) { return View::tag(a) < View::tag(b); });
        return buttons;
    }
};

}  // namespace

// The bar's title and taps follow the sale state, the category and the source.
TEST_F(DetailBuyBarTest, TheBarFollowsStateCategoryAndSource) {
    struct Case {
        const char *name;
        QString id, source;
        int state;
        QString title;
        bool taps;
    };
    const Case cases[] = {
        {"selling deal", "hd1001", "deal", DetailSaleState::Selling, "立刻抢购", true},
        {"deal not started", "hd1910", "deal", DetailSaleState::NotStarted, "未开始", false},
        {"deal sold out", "hd1904", "deal", DetailSaleState::Ended, "开售提醒", true},
        {"closed deal (status 2)", "hd1009", "deal", DetailSaleState::Ended, "开售提醒", true},
        {"ended luxury deal", "hd1905", "Luxury", DetailSaleState::Ended, "抢光了", false},
        {"flash sale before", "hd1902", "deal", DetailSaleState::SecNotStarted, "未开始", false},
        {"flash sale selling", "hd1908", "deal", DetailSaleState::SecSelling, "立刻抢购", true},
        {"flash sale ended", "hd1903", "deal", DetailSaleState::SecEnded, "已结束", false},
        {"prize deal without sizes", "hd1906", "deal", DetailSaleState::Selling, "立刻抢购", true},
        {"mall product", "3001", "mall", 0, "立刻抢购", true},
        {"mall product not sellable", "3902", "mall", 0, "暂时缺货", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanQiProductDetailViewController *screen = open(c.id, c.source);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->detailPage()->m_runningState(), c.state);
        EXPECT_EQ(barTitle(screen), c.title);
        EXPECT_EQ(bar(screen)->buyButton()->isEnabled(), c.taps);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A device clock that differs from the shop's does not decide: "ended" is judged by the
// server's time the detail answer brings.
TEST_F(DetailBuyBarTest, EndedIsJudgedByTheServersTimeNotTheDevicesClock) {
    struct Case {
        const char *name;
        QString id;           // each its own, so no answer comes from the cache
        double deviceOffset;  // the device clock against the server's
        double endOffset;     // the deal's end against the server's time
        int state;
    };
    const Case cases[] = {
        {"device a day behind, ended a minute ago", "hd1001", -86400, -60, DetailSaleState::Ended},
        {"device a day ahead, an hour still to go", "hd1002", 86400, 3600, DetailSaleState::Selling},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_clock = &TestSupport::useVirtualClock(kServerTime + c.deviceOffset);
        QJsonObject answer = QJsonDocument::fromJson(*m_server.fixture("deal/detail.hd1001.json")).object();
        QJsonObject data = answer.value("data").toObject();
        data.insert("server_current_time", QString::number(qint64(kServerTime)));
        data.insert("start_time", QString::number(qint64(kServerTime - 86400 * 2)));
        data.insert("end_time", QString::number(qint64(kServerTime + c.endOffset)));
        answer.insert("data", data);
        m_server.script("deal/detail.json", ScriptedReply{200, QJsonDocument(answer).toJson(QJsonDocument::Compact)});
        LanQiProductDetailViewController *screen = open(c.id, "deal");
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->detailPage()->m_runningState(), c.state);
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(DetailBuyBarTest, PricesWithYuanAndTheReferenceStruckOnlyWhenHigher) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    EXPECT_EQ(bar(screen)->sellPriceLabel()->text(), "89.00元");
    EXPECT_EQ(bar(screen)->mallPriceLabel()->text(), "199.00元");
    EXPECT_TRUE(bar(screen)->mallPriceLabel()->enabled_middleLine());

    LQDetailProductBuyButtonView equal(QRectF(0, 0, 320, 60));
    equal.setDetailDataWithSellPrice("99", "99", "立刻抢购", true);
    EXPECT_EQ(equal.sellPriceLabel()->text(), "99元");
    EXPECT_EQ(equal.mallPriceLabel()->text(), "");
    equal.setDetailDataWithSellPrice("元", "199", "立刻抢购", false);
    EXPECT_EQ(equal.sellPriceLabel()->text(), "99元");
    EXPECT_EQ(equal.mallPriceLabel()->text(), "199元");
    EXPECT_FALSE(equal.buyButton()->isEnabled());
}

// Both prices stand clear of the buy button, four figures too; ordinary prices keep their type.
TEST_F(DetailBuyBarTest, BothPricesStandClearOfTheButton) {
    struct Case {
        const char *sell, *mall;
        bool fullSize;
    };
    for (const Case c : {Case{"89.00", "199.00", true}, Case{"1180.00", "1680.00", false},
                         Case{"12800.00", "16800.00", false}, Case{"1180.00", "", true}}) {
        SCOPED_TRACE(c.sell);
        LQDetailProductBuyButtonView bar(QRectF(0, 0, 320, 60));
        bar.setDetailDataWithSellPrice(c.sell, c.mall, "立刻抢购", true);
        const QRectF sell = View::frame(bar.sellPriceLabel());
        EXPECT_EQ(sell.width(), TextMeasure::sizeWithFont(bar.sellPriceLabel()->text(), bar.sellPriceLabel()->font()).width());
        EXPECT_EQ(bar.sellPriceLabel()->font().pixelSize() == 22, c.fullSize);
        const qreal buttonLeft = View::frame(bar.buyButton()).left();
        qreal right = sell.right();
        if (!bar.mallPriceLabel()->text().isEmpty()) {
            const QRectF mall = View::frame(bar.mallPriceLabel());
            EXPECT_GT(mall.left(), sell.right());
            right = mall.left() + TextMeasure::sizeWithFont(bar.mallPriceLabel()->text(), bar.mallPriceLabel()->font()).width();
        }
        EXPECT_LT(right, buttonLeft);
    }
}

// The magic box's prize shows "奖品" without taps, whatever the state.
TEST_F(DetailBuyBarTest, APrizeFromTheMagicBoxCannotBeBought) {
    for (const auto &[id, source, key] :
         {std::tuple<QString, QString, QString>{"hd1001", "deal", "2001"},
          {"3001", "mall", "3001"}}) {
        SCOPED_TRACE(id.toStdString());
        UserDefaults::standard().setValue("detail_hashLink", key);
        LanQiProductDetailViewController *screen = open(id, source);
        ASSERT_TRUE(screen);
        EXPECT_EQ(barTitle(screen), "奖品");
        EXPECT_FALSE(bar(screen)->buyButton()->isEnabled());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The countdown writes its line every 0.1 s; only a change of state reloads the table.
TEST_F(DetailBuyBarTest, TheCountdownTicksAndReloadsOnlyOnAChange) {
    DetailSaleState::resetTenths();
    // Starts 30 seconds after the shop's time.
    QJsonObject deal = fixtureData("deal/detail.hd1001.json");
    deal.insert("start_time", QString::number(qint64(kServerTime) + 30));
    // Half a tick off the server's whole seconds, so that no tick falls on a second's edge.
    deal.insert("server_current_time", QString::number(qint64(kServerTime)) + ".05");
    answerOnce("deal/detail.json", deal);
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    LanQi_DetailProductPageView *page = screen->detailPage();
    ASSERT_TRUE(page->isTimerRunning());
    ASSERT_TRUE(countdown(screen));
    EXPECT_EQ(barTitle(screen), "未开始");
    const int digit = DetailSaleState::tenthsDigit();
    // Whole seconds: 0.1 s after the shop's time still shows 30 seconds to go.
    m_clock->advance(0.1);
    EXPECT_EQ(countdown(screen)->text(), QString("距开始00:00:30.%1").arg(digit));
    const int reloads = page->tableReloadCount();
    m_clock->advance(1.0);
    EXPECT_TRUE(countdown(screen)->text().startsWith("距开始00:00:29."))
        << countdown(screen)->text().toStdString();
    EXPECT_EQ(page->tableReloadCount(), reloads);
    m_clock->advance(28.0);
    EXPECT_EQ(page->m_runningState(), DetailSaleState::NotStarted);
    m_clock->advance(1.0);
    EXPECT_EQ(page->m_runningState(), DetailSaleState::Selling);
    EXPECT_EQ(page->tableReloadCount(), reloads + 1);
    EXPECT_TRUE(countdown(screen)->text().startsWith("还剩1天"));
    EXPECT_EQ(barTitle(screen), "立刻抢购");
    EXPECT_TRUE(bar(screen)->buyButton()->isEnabled());
    m_clock->advance(0.5);
    EXPECT_EQ(page->tableReloadCount(), reloads + 1);
}

TEST_F(DetailBuyBarTest, AnEndedDealShowsItsEndTime) {
    LanQiProductDetailViewController *screen = open("hd1903", "deal");
    ASSERT_TRUE(screen);
    m_clock->advance(0.1);
    Label *label = countdown(screen);
    // Its end as the answer gives it, an hour or so before the answer's present (the shop dated
    // its sales when it opened, which a busy machine can put a second or more before the answer).
    const std::shared_ptr<LQ_DealProductData> deal = DataWorld::shareData().m_curDealProduct();
    ASSERT_TRUE(deal);
    const double served = TextNumbers::doubleValue(deal->server_current_time());
    const double ended = TextNumbers::doubleValue(deal->end_time());
    EXPECT_LE(ended, served - 3600);
    EXPECT_GT(ended, served - 3600 - 60);
    EXPECT_EQ(label->text(), "结束于" + LanQiDateUtility::timeInterval2DateTime(ended));
    // Date and time whole on one line at a readable size, inside the pink pill behind them.
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_GE(label->font().pixelSize(), 10);
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width());
    EXPECT_LE(label->sizeThatFits(QSizeF(label->width(), 0)).height(), label->height());
    const QRect pill(10, 10, 145, 25);
    EXPECT_TRUE(pill.contains(label->geometry())) << label->geometry().x() << "," << label->geometry().width();
    // The text keeps clear of the pill's rounded ends.
    const qreal textWidth = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    const qreal textLeft = label->x() + (label->width() - textWidth) / 2;
    EXPECT_GE(textLeft, pill.left() + 8);
    EXPECT_LE(textLeft + textWidth, pill.left() + pill.width() - 8);
    const auto pills = label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(std::any_of(pills.begin(), pills.end(), [&](QWidget *w) { return w->geometry() == pill; }));
}

// The red pill's words are never cut, whatever they count: a sale that ends or starts in 2100
// (days of five digits), one that has ended, and one that ends while it is shown; at either
// height, and through the ticks that follow.
TEST_F(DetailBuyBarTest, ThePillHoldsItsLongestWordsWhole) {
    const qint64 now = qint64(kServerTime);
    struct Case {
        const char *what;
        qint64 start, end;
        double wait;  // seconds on the clock before looking
        const char *status;
    };
    const Case cases[] = {
        {"ends in 2100", now - 3600, 4102444800, 0.1, "还剩"},
        {"starts in 2100", 4102444000, 4102444800, 0.1, "距开始"},
        {"ended", now - 7200, now - 3600, 0.1, "结束于"},
        {"ends while shown", now - 3600, now + 2, 3.0, "结束于"},
    };
    const QSize screenSize = DeviceInfo::current().screenSize;
    struct ScreenBack {
        QSize size;
        ~ScreenBack() { DeviceInfo::current().screenSize = size; }
    } screenBack{screenSize};
    const QStringList ids = {"hd1002", "hd1003", "hd1004", "hd1005"};
    for (const int height : {568, 480}) {
        DeviceInfo::current().screenSize = QSize(320, height);
        launch();
        m_window->show();
        TestSupport::processEvents(20);
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        for (int i = 0; i < 4; ++i) {
            const Case &c = cases[i];
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(height));
            QJsonValue body = BadAnswers::fixture("deal/detail.hd1001.json");
            body = BadAnswers::replaced(body, {"data", "start_time"}, QString::number(c.start));
            body = BadAnswers::replaced(body, {"data", "end_time"}, QString::number(c.end));
            body = BadAnswers::replaced(body, {"data", "server_current_time"}, QString::number(now));
            m_clock->setNow(kServerTime);
            m_server.script("deal/detail.json", ScriptedReply{200, BadAnswers::compact(body)});
            LanQiProductDetailViewController *screen = open(ids.at(i) + QString::number(height), "deal");
            ASSERT_TRUE(screen);
            for (double waited = 0; waited < c.wait; waited += 0.1) m_clock->advance(0.1);
            TestSupport::processEvents();
            Label *label = countdown(screen);
            ASSERT_TRUE(label);
            EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(c.status))) << label->text().toStdString();
            // Whole on one line, or on two within the pill's height; at a legible size.
            const QFontMetricsF metrics(label->font());
            if (label->numberOfLines() == 1) {
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
            } else {
                EXPECT_LE(label->sizeThatFits(QSizeF(label->width(), 0)).height(), label->height());
            }
            EXPECT_GE(label->font().pixelSize(), 9);
            const QRect pill(10, 10, 145, 25);
            EXPECT_TRUE(pill.contains(label->geometry()));
            TestSupport::saveScreenshot(m_window.get(), QStringLiteral("detail_pill_%1_%2").arg(i).arg(height));
            tab(0)->popToRootViewController(false);
            TestSupport::processEvents();
        }
    }
}

TEST_F(DetailBuyBarTest, AMallPageShowsTheSavingAndRunsNoTimer) {
    LanQiProductDetailViewController *screen = open("3001", "mall");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->detailPage()->isTimerRunning());
    EXPECT_EQ(countdown(screen)->text(), "节省30.00元");
}

// Several sizes: the buy tap asks for a choice first; the chosen size goes into the cart.
TEST_F(DetailBuyBarTest, SeveralSizesAskForAChoiceFirst) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    LanQi_DetailProductPageView *page = screen->detailPage();
    EXPECT_EQ(page->m_sku(), "请选择种类");
    EXPECT_EQ(screen->m_curSku(), "请选择种类");
    pressBuy(screen);
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("cart/add.json").isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // The table scrolled towards the chooser.
    EXPECT_GT(page->m_tableView()->contentOffset().y(), 0);

    ASSERT_TRUE(row(screen, 1));
    const QList<Button *> buttons = chooserButtons(screen);
    // Only the sizes in stock are offered: "象牙白" (has_stock "0") is left out.
    ASSERT_EQ(buttons.size(), 3);
    for (Button *button : buttons) EXPECT_NE(button->title(), QStringLiteral("象牙白"));
    tap(buttons[1]);
    EXPECT_EQ(page->m_sku(), "SKU2901B");
    EXPECT_EQ(screen->m_curSku(), "SKU2901B");
    EXPECT_EQ(buttons[1]->titleColor(), QColor(255, 255, 255));
    EXPECT_NE(buttons[0]->titleColor(), QColor(255, 255, 255));
    pressBuy(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2901B,hd1901,1"});
}

// The chooser lays the names out left to right from x 17 and wraps at 266; a name longer
// than a line gets a full-width button.
TEST_F(DetailBuyBarTest, TheChooserWrapsAndGivesALongNameItsOwnRow) {
    LanQiProductDetailViewController *screen = open("hd1901", "deal");
    ASSERT_TRUE(screen);
    const QList<Button *> buttons = chooserButtons(screen);
    ASSERT_EQ(buttons.size(), 3);
    const QRectF pink = View::frame(buttons[0]);
    const QRectF natural = View::frame(buttons[1]);
    const QRectF longName = View::frame(buttons[2]);
    EXPECT_EQ(pink.topLeft(), QPointF(17, 15));
    EXPECT_EQ(pink.width(), 45);  // a short name gets the minimum width
    EXPECT_EQ(natural.top(), 15);
    EXPECT_EQ(natural.left(), 17 + 45 + 10);
    EXPECT_EQ(longName.left(), 17);
    EXPECT_EQ(longName.width(), 266);
    EXPECT_GT(longName.top(), natural.top());
    EXPECT_GT(longName.height(), 30);
    for (Button *button : buttons) EXPECT_LE(View::frame(button).right(), 300);
    // The long name's lines are broken inside its chip, clear of the rounded ends.
    Label *title = buttons[2]->titleLabel();
    const QRectF text = QRectF(title->mapTo(buttons[2], QPoint(0, 0)), title->size());
    EXPECT_GE(text.left(), 10);
    EXPECT_LE(text.right(), 266 - 10);
    EXPECT_LE(title->sizeThatFits(QSizeF(title->width(), 0)).height(), title->height());
    EXPECT_LE(title->sizeThatFits(QSizeF(title->width(), 0)).width(), title->width());
    const QRectF chooser = View::frame(screen->detailPage()->skuView());
    // The long name's row ends 20 points below its text, and the chooser 75 below that.
    EXPECT_EQ(chooser.height(), longName.bottom() + 10 + 75);
}

// One size: no chooser, that size is taken at once and added with the deal's hash id.
TEST_F(DetailBuyBarTest, OneSizeIsChosenAtOnce) {
    LanQiProductDetailViewController *screen = open("hd1001", "deal");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->detailPage()->skuView());
    EXPECT_EQ(screen->m_curSku(), "SKU2001");
    pressBuy(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU2001,hd1001,1"});
}

TEST_F(DetailBuyBarTest, ThePickerChoosesAndAddsTheSize) {
    LanQiProductDetailViewController *screen = open("3901", "mall");
    ASSERT_TRUE(screen);
    LanQi_DetailProductPageView *page = screen->detailPage();
    page->action_selectSize(false);
    ASSERT_TRUE(page->sizePicker());
    EXPECT_EQ(View::tag(page->sizePicker()), 2020);
    PickerView *wheel = page->sizePicker()->m_pickerView();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 3);
    wheel->selectRow(2, 0, false);
    tap(page->sizePicker()->okButton());
    EXPECT_EQ(page->m_sku(), "SKU3901C");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("cart/add.json").isEmpty(); }));
    // A mall product goes in with an empty hash part.
    EXPECT_EQ(cartItemsSent(), QStringList{"SKU3901C,,1"});
}
