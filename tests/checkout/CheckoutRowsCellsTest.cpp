/*
 * Tests the checkout row widgets on their own: the address, delivery and balance-payment rows, the
 * coupon, cart line and gift stack, the pay-centre item list and section header, and the layout
 * resources that create them. Host parents each cell to a shown 320×480 window and processes
 * events, so layout has run before frames are read. Rows are driven by simulated taps and direct
 * calls. Delegates record what they are told as text lines, which are compared whole.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "checkout/PayCenterCells.h"
#include "checkout/ShopCarCells.h"
#include "platform/Fonts.h"
#include "shell/ShellTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "views/Labels.h"

// The checkout rows on their own, driven through a shown window.
namespace {

class Host : public testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        m_window->show();
    }
    template <class Cell>
    Cell *place(Cell *cell) {
        cell->setParent(m_window.get());
        cell->show();
        TestSupport::processEvents();
        return cell;
    }
    static void tap(QWidget *widget) {
        // Fails the test rather than tapping a hidden widget, which would silently do nothing.
        ASSERT_TRUE(widget->isVisible());
        Finger(widget).tap(widget->rect().center());
        TestSupport::processEvents();
    }
    std::unique_ptr<QWidget> m_window;
};

using AddressRow = Host;

TEST_F(AddressRow, BlocksAddTheirHeightAndGiveBack25PastThirty) {
    // line is one Helvetica 13 line. The asserts below make two blocks exceed 30 and one block
    // not, so the 25 is given back only in the third case.
    const qreal line = std::ceil(
        TextMeasure::sizeWithFont(QStringLiteral("上海"), Fonts::named("Helvetica", 13)).height());
    const struct {
        const char *name;
        QString address, mobile;
        qreal height;
    } cases[] = {
        {"both empty", "", "", 40},
        {"address alone", QStringLiteral("上海-上海市-浦东新区 世纪大道100号"), "", 40 + line + 3},
        {"address and mobile", QStringLiteral("上海-上海市-浦东新区 世纪大道100号"),
         QStringLiteral("王小琪 13800138000"), 40 + line + 3 + line - 25},
    };
    ASSERT_GT(2 * line + 3, 30);
    ASSERT_LE(line + 3, 30);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *cell = place(new LanQiPayCenterAddressCell);
        cell->receiverNameTB()->setText(QStringLiteral("王小琪"));
        cell->addressTB()->setText(c.address);
        cell->mobileTB()->setText(c.mobile);
        cell->updateUI();
        EXPECT_NEAR(cell->height(), c.height, 0.5);
        // The background starts at (10,5), is 296 wide and spans the cell's full height, and the
        // indicator is centred vertically.
        EXPECT_EQ(View::frame(cell->backgroundV()), QRectF(10, 5, 296, cell->height()));
        EXPECT_NEAR(View::frame(cell->indicatorImageV()).center().y(), cell->height() / 2, 0.5);
        EXPECT_FALSE(cell->receiverNameTB()->isVisibleTo(cell));  // the name never shows alone
        EXPECT_EQ(View::frame(cell->receiverNameTB()), QRectF());
        // Deleted each round so the next case starts with a new cell rather than stacking them in
        // the window.
        delete cell;
    }
}

// Selection lasts only between press and release.
TEST_F(AddressRow, SelectedOnlyWhileTouched) {
    auto *cell = place(new LanQiPayCenterAddressCell);
    cell->addressTB()->setText(QStringLiteral("北京"));
    cell->updateUI();
    Finger finger(cell);
    finger.press(cell->rect().center());
    EXPECT_TRUE(cell->isSelected());
    finger.release(cell->rect().center());
    EXPECT_FALSE(cell->isSelected());
}

// Records both delegate calls in order, with the fee and the index path given to the cell.
class Delivery : public QObject, public deleverySelect {
public:
    void setCurrentbtn(int button) override { log << QStringLiteral("button %1").arg(button); }
    void deleveryChoosed(float fee, const IndexPath &path) override {
        log << QStringLiteral("fee %1 at %2.%3").arg(double(fee)).arg(path.section).arg(path.row);
    }
    QStringList log;
};

// Buttons are found by tags 1, 2, 5 and 6. Tapping tag 2 reports button 1, then fee 10 at path
// 3.2, enabling 5 and disabling 6. Tapping 5 reverses the enabling and reports button 0 with fee
// 0.
TEST_F(AddressRow, TheEmsRowReportsEachChoiceAndTogglesItsControls) {
    Delivery delivery;
    auto *cell = place(new LanQiEmsCell);
    cell->setDelegate(&delivery);
    cell->setIndexpath({3, 2});
    auto *ordinary = qobject_cast<Button *>(View::viewWithTag(cell, 1));
    auto *ems = qobject_cast<Button *>(View::viewWithTag(cell, 2));
    auto *five = qobject_cast<Button *>(View::viewWithTag(cell, 5));
    auto *six = qobject_cast<Button *>(View::viewWithTag(cell, 6));
    ASSERT_TRUE(ordinary && ems && five && six);
    tap(ems);
    EXPECT_EQ(delivery.log, (QStringList{"button 1", "fee 10 at 3.2"}));
    EXPECT_TRUE(five->isEnabled());
    EXPECT_FALSE(six->isEnabled());
    delivery.log.clear();
    tap(five);
    EXPECT_EQ(delivery.log, (QStringList{"button 0", "fee 0 at 3.2"}));
    EXPECT_FALSE(five->isEnabled());
    EXPECT_TRUE(six->isEnabled());
}

using PaymentRows = Host;

class Submit : public QObject, public LanQi_BlancePayCellDelegate {
public:
    void onBtnPaySumbit(bool useBalance, bool enough, bool web, bool app) override {
        // Each flag prints as 1 or 0 in argument order. For example, "1101" means balance used,
        // balance enough, no web, app.
        reports << QStringLiteral("%1%2%3%4").arg(useBalance).arg(enough).arg(web).arg(app);
    }
    QStringList reports;
};

TEST_F(PaymentRows, TheBalanceRowSetsUpFromBalanceAndTotal) {
    const struct {
        const char *name;
        float balance, total;
        bool balanceShown, payTypeShown;
        QString text;
        qreal submitLift;
        QString report;
    } cases[] = {
        {"no balance", 0.0f, 100.0f, false, true, QString(), 37, "0001"},
        {"enough", 100.0f, 100.0f, true, false, QStringLiteral("使用蓝琪余额支付全部100.00元"), 105,
         "1101"},
        {"too little", 30.0f, 100.0f, true, true,
         QStringLiteral("使用余额支付30.00元,剩余70.00元用下列方式支付"), 0, "1001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Submit submit;
        auto *cell = place(new LanQi_BlancePayCell);
        // Read before setInfo, so each lift is measured from the unconfigured layout.
        const qreal submitTop = LSAdditional::top(cell->m_btnPaySumbit());
        cell->setActionDelegate(&submit);
        cell->setInfo(true, false, true, c.balance, c.total);
        EXPECT_EQ(cell->m_vBalance()->isVisibleTo(cell), c.balanceShown);
        EXPECT_EQ(cell->m_vPayType()->isVisibleTo(cell), c.payTypeShown);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(cell->m_balanceinfo()->text(), c.text);
        }
        EXPECT_EQ(LSAdditional::top(cell->m_btnPaySumbit()), submitTop - c.submitLift);
        tap(cell->m_btnPaySumbit());
        EXPECT_EQ(submit.reports, QStringList{c.report});
        delete cell;
    }
}

TEST_F(PaymentRows, TogglingTheBalanceTwiceReturnsTheButton) {
    auto *cell = place(new LanQi_BlancePayCell);
    // A balance of 200 covers 100, so the balance starts in use. Each tap toggles it, moving
    // submit down 105 and back again.
    cell->setInfo(true, true, false, 200, 100);
    const qreal first = LSAdditional::top(cell->m_btnPaySumbit());
    tap(cell->m_btnUseBalance());
    EXPECT_FALSE(cell->isUseBalance());
    EXPECT_TRUE(cell->m_vPayType()->isVisibleTo(cell));
    EXPECT_EQ(LSAdditional::top(cell->m_btnPaySumbit()), first + 105);
    tap(cell->m_btnUseBalance());
    EXPECT_EQ(LSAdditional::top(cell->m_btnPaySumbit()), first);
    // Choosing the client road clears the web road.
    cell->btnAct_PayTypeAliApp();
    EXPECT_TRUE(cell->isPayTypeAliApp());
    EXPECT_FALSE(cell->isPayTypeAliWeb());
    // The radio images are compared as pixels, so the on state is checked by what is drawn.
    const QImage on = Extend::noCacheImageNamed("radio_button_on.png").toImage();
    EXPECT_EQ(cell->m_imgPayAliApp()->image().toImage(), on);
    EXPECT_NE(cell->m_imgPayAliWeb()->image().toImage(), on);
}

TEST_F(PaymentRows, ASelectedCouponRowShowsItsHighlight) {
    auto *cell = place(new LanQiPayCenterCouponCell);
    cell->setSelected(true);
    EXPECT_TRUE(cell->selectedBackgroundV()->isVisibleTo(cell));
    cell->setSelected(false);
    EXPECT_FALSE(cell->selectedBackgroundV()->isVisibleTo(cell));
}

using CartRows = Host;

// One cell switches between the exchange style and the product style. Each switch must restore the
// visibility and frames the other style changed.
TEST_F(CartRows, AReusedLineSwitchesBetweenItsStyles) {
    auto *cell = place(new LanQiCartProductCell);
    cell->createOrangeCornerRadiusLabel();
    cell->createClickArearButton();
    EXPECT_EQ(View::frame(cell->clickArearButton()), QRectF(0, 0, 150, 110));
    // The orange label sits 10 to the right of the product image and 10 from the top.
    EXPECT_EQ(View::frame(cell->orangeLabel()).topLeft(),
              QPointF(LSAdditional::right(cell->imageViewProduct()) + 10, 10));
    cell->updateRedemUIStyle();
    EXPECT_TRUE(cell->orangeLabel()->isVisibleTo(cell));
    EXPECT_TRUE(cell->productNumLabel()->isVisibleTo(cell));
    EXPECT_FALSE(cell->minus_button()->isVisibleTo(cell));
    EXPECT_EQ(View::frame(cell->labelName()), QRectF(68, 29, 232, 22));
    EXPECT_EQ(View::frame(cell->xLabel()), QRectF(130, 57, 7, 13));
    // Price, count and line total of an exchange line stand on one line.
    EXPECT_EQ(View::frame(cell->labelTotalPrice()).y(), View::frame(cell->labelItemPrice()).y());
    EXPECT_EQ(View::frame(cell->productNumLabel()).y(), View::frame(cell->labelItemPrice()).y());
    cell->updateProductUIStyle();
    EXPECT_EQ(View::frame(cell->labelTotalPrice()).y(), View::frame(cell->labelItemPrice()).y());
    EXPECT_FALSE(cell->orangeLabel()->isVisibleTo(cell));
    EXPECT_FALSE(cell->productNumLabel()->isVisibleTo(cell));
    EXPECT_FALSE(cell->markLabel()->isVisibleTo(cell));
    EXPECT_TRUE(cell->minus_button()->isVisibleTo(cell));
    EXPECT_TRUE(cell->plus_button()->isVisibleTo(cell));
    EXPECT_EQ(View::frame(cell->labelName()), QRectF(68, 15, 232, 22));
    EXPECT_EQ(View::frame(cell->labelItemPrice()), QRectF(68, 45, 74, 21));
}

// An empty stack is 0 high. Two views get 13 above, between and below: 40 + 60 + 39. Both are
// centred on x = 160 (60 + 200/2 and 110 + 100/2), and the second starts at 13 + 40 + 13 = 66.
TEST_F(CartRows, TheGiftStackSpacesItsViewsBy13) {
    auto *cell = place(new LanQiCartGiftsCell);
    cell->reloadUI();
    EXPECT_EQ(cell->height(), 0);
    auto *first = new QWidget;
    first->resize(200, 40);
    auto *second = new QWidget;
    second->resize(100, 60);
    cell->addSubviewToList(first);
    cell->addSubviewToList(second);
    EXPECT_EQ(cell->height(), 40 + 60 + 3 * 13);
    EXPECT_EQ(View::frame(first), QRectF(60, 13, 200, 40));
    EXPECT_EQ(View::frame(second), QRectF(110, 66, 100, 60));
    // Created without a parent, so it is deleted here.
    auto *control = new LanQiGiftControl(QRectF(0, 0, 10, 10));
    control->setLink("riziduriv://page/home");
    EXPECT_EQ(control->link(), "riziduriv://page/home");
    delete control;
}

}  // namespace

namespace {

using PayCentreList = Host;

// A non-empty attribute goes in parentheses after the name; an empty one leaves the name alone.
// "178.00" loses its zero decimals while "59.50" keeps them, and each total gets the currency
// suffix. Each row is 39 high.
TEST_F(PayCentreList, ItemRowsShowNameAttributeQuantityAndTotal) {
    const QJsonArray items{QJsonObject{{"item_short_name", QStringLiteral("面膜")},
                                       {"attribute", QStringLiteral("10片装")},
                                       {"quantity", "2"},
                                       {"item_total_amount", "178.00"}},
                           QJsonObject{{"item_short_name", QStringLiteral("口红")},
                                       {"attribute", ""},
                                       {"quantity", "1"},
                                       {"item_total_amount", "59.50"}}};
    const LQ_CartDetailData order(QJsonValue(QJsonObject{{"item_details", items}}));
    auto *view = new LanQiProductView(QRectF(10, 0, 300, LanQiProductView::heightForOrder(order)),
                                      m_window.get());
    view->buildView(order);
    ASSERT_EQ(view->nameLabels().size(), 2);
    EXPECT_EQ(view->nameLabels()[0]->text(), QStringLiteral("面膜(10片装)"));
    EXPECT_EQ(view->nameLabels()[1]->text(), QStringLiteral("口红"));
    // The quantity as the answer gives it, with nothing put before it.
    EXPECT_EQ(view->quantityLabels()[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(view->quantityLabels()[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(view->totalLabels()[0]->text(), QStringLiteral("178元"));
    EXPECT_EQ(view->totalLabels()[1]->text(), QStringLiteral("59.50元"));
    EXPECT_EQ(LSAdditional::bottom(view->nameLabels()[1]),
              view->height());  // the rows fill the view
    EXPECT_EQ(view->height(), 39 + 39);

    // Rebuilding with an empty order removes the earlier labels rather than keeping the two rows.
    const LQ_CartDetailData empty(QJsonValue(QJsonObject{}));
    EXPECT_EQ(LanQiProductView::heightForOrder(empty), 0);
    view->buildView(empty);
    EXPECT_TRUE(view->nameLabels().isEmpty());
}

// The subtitle starts 10 right of the title's right edge and moves when a longer title widens it.
// Its height matches the 30-high bar, and an empty subtitle has width 0.
TEST_F(PayCentreList, TheSubtitleFollowsTheTitle) {
    auto *bar = new LQOrderSectionHeaderView(QRectF(10, 15, 300, 30), m_window.get());
    bar->setTitleLabelText(QStringLiteral("订单1"));
    bar->setSubTitleLabelText(QStringLiteral("蓝琪自营发货(包邮)"));
    const qreal shortEnd = LSAdditional::right(bar->titleLabel());
    EXPECT_EQ(LSAdditional::left(bar->subTitleLabel()), shortEnd + 10);
    bar->setTitleLabelText(QStringLiteral("订单12345"));
    bar->setSubTitleLabelText(QStringLiteral("蓝琪自营发货"));
    EXPECT_GT(LSAdditional::right(bar->titleLabel()), shortEnd);
    EXPECT_EQ(LSAdditional::left(bar->subTitleLabel()),
              LSAdditional::right(bar->titleLabel()) + 10);
    EXPECT_EQ(LSAdditional::height(bar->subTitleLabel()), 30);
    bar->setSubTitleLabelText(QString());
    EXPECT_EQ(LSAdditional::width(bar->subTitleLabel()), 0);
}

}  // namespace

namespace {

// loadObject picks a row type by layout name and index. unique_ptr owns each returned widget,
// since none has a parent.
TEST(CheckoutLayouts, ThePayCentreLayoutAnswersItsRowsByIndex) {
    std::unique_ptr<QWidget> product(LayoutResource::loadObject("LanQiPayCenterCell", 1));
    EXPECT_TRUE(qobject_cast<LanQiCartProductCell *>(product.get()));
    std::unique_ptr<QWidget> coupon(LayoutResource::loadObject("LanQiPayCenterCell", 3));
    EXPECT_TRUE(qobject_cast<LanQiPayCenterCouponCell *>(coupon.get()));
    std::unique_ptr<QWidget> style(LayoutResource::loadObject("LanQiPayCenterCell", 6));
    EXPECT_TRUE(qobject_cast<LanQiPayStyleCell *>(style.get()));
    std::unique_ptr<QWidget> line(LayoutResource::loadObject("LanQiShopCarCell", 0));
    EXPECT_TRUE(qobject_cast<LanQiCartProductCell *>(line.get()));
}

}  // namespace
