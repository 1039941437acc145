/*
 * Drives the pay-centre screen against the sandbox server and checks what the shopper sees and
 * what is sent. The table has one section for the address, one per order, then payment, then
 * submit, so it holds orders + 3 sections. The delivery region, the city list for cash on
 * delivery, the offered gateways and the balance together decide the preselected payment road. EMS
 * choices, coupons and the balance switch then change the fees, totals and road, and some tests
 * force the order of replies by holding one behind a gate. Stored defaults such as the city list,
 * delivery time and last address carry state from one screen to the next.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

#include "PayCenterTestSupport.h"
#include "checkout/PayCenterCells.h"
#include "platform/Analytics.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Controls.h"
#include "views/FormCells.h"
#include "views/Labels.h"
#include "views/SmallViews.h"

namespace {

using PayCenterFixtures::Confirmation;
using PayCenterFixtures::Order;
using Row = LanQiPayCenterViewController::OrderRow;

// Shanghai allows express or EMS (region 3) and is in the sandbox's cash-on-delivery list.
const QString kShanghai = QStringLiteral("上海-上海市-浦东新区 世纪大道100号");
// Beijing ships by express only (region 1).
const QString kBeijing = QStringLiteral("北京市-市辖区-朝阳区 建国路1号");
// Xinjiang ships by EMS only (region 2).
const QString kXinjiang = QStringLiteral("新疆维吾尔自治区-乌鲁木齐市-天山区 解放路3号");
// Wuhan is a cash-on-delivery city only where a test stores it in the list itself.
const QString kWuhan = QStringLiteral("湖北-武汉市-江汉区 解放大道1号");

// Returns an empty text for any other cell type, so a wrong row fails the comparison instead of
// crashing.
QString rightText(TableViewCell *cell) {
    auto *row = qobject_cast<LanQiDoubleTextViewCell *>(cell);
    return row ? row->mRightLabel()->text() : QString();
}
QString subtitle(TableViewCell *cell) {
    auto *row = qobject_cast<LQDoubleTextTableViewCell *>(cell);
    return row ? row->subTitleLabel()->text() : QString();
}

// A stored list that differs from the sandbox's forces a rebuild of the table after it is shown;
// the address row and its header must survive that rebuild.
TEST_F(PayCenterTest, ARebuildOnTheCityListKeepsTheAddressSectionShown) {
    UserDefaults::standard().setValue("codcities", QStringList{QStringLiteral("上海")});
    m_server.clearScripts();
    // No scripts: the sandbox answers with its own confirmation and city list.
    LanQiPayCenterViewController *screen = openAsScripted();
    ASSERT_TRUE(screen);
    // The sandbox's list (it starts with 北京) replaces the stored one and rebuilds the table.
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return UserDefaults::standard().stringArray("codcities").value(0) == QStringLiteral("北京"); }));
    TestSupport::processEvents();
    TestSupport::saveScreenshot(m_window.get(), "paycenter_twice");
    TableViewCell *address = screen->m_tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->isVisible());
    QWidget *header = screen->m_tableView()->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isVisible());
}

TEST_F(PayCenterTest, TheSandboxConfirmationShowsItsOrdersAndAdoptsItsAddress) {
    m_server.clearScripts();
    LanQiPayCenterViewController *screen = openAsScripted();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QString());  // the base screen shows the title in its own label
    EXPECT_EQ(requestsTo("cart/confirmation.json").size(), 1);
    // The first confirmation is asked for without an order_id.
    EXPECT_FALSE(requestsTo("cart/confirmation.json").first().hasField("order_id"));
    EXPECT_EQ(requestsTo("config/enable_cod.json").size(), 1);
    const int orders = int(screen->numberOrders());
    ASSERT_GE(orders, 1);
    // One section per order plus address, payment and submit.
    EXPECT_EQ(screen->m_tableView()->numberOfSections(), orders + 3);
    // The answer's address is adopted and stored for the other screens.
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.string("dilivery_address_address_id"), "6001");
    EXPECT_EQ(defaults.string("dilivery_address_receiver_name"), QStringLiteral("王小琪"));
    EXPECT_TRUE(screen->addressSelected());
    // Region 3 allows both roads, and with a cash-on-delivery city this leads to cash on delivery
    // being preselected.
    EXPECT_EQ(screen->emsstate(), 3);  // Shanghai: express or EMS
    EXPECT_TRUE(screen->isCodCity());  // "上海" is in the sandbox's city list
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("货到付款"));
    EXPECT_TRUE(screen->paymentTypeImageView()->isVisible());
    EXPECT_EQ(defaults.stringArray("codcities").first(), QStringLiteral("北京"));
    EXPECT_TRUE(Analytics::current().recorded().contains("event goto_paycenter"));
    auto *submit = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->title(), QStringLiteral("提交订单"));
    TestSupport::saveScreenshot(m_window.get(), "paycenter_sandbox");
}

TEST_F(PayCenterTest, AConfirmationBeforeTheCityListWaitsForIt) {
    // The list is held until the test has looked: a delay alone can run out first on a busy machine.
    ScriptedReply cities{200, PayCenterFixtures::envelope(QJsonArray{"上海"})};
    // The gate holds the city-list reply until opened, so the confirmation surely arrives first.
    cities.gate = std::make_shared<SandboxGate>();
    m_server.script("config/enable_cod.json", cities);
    Confirmation c;
    LanQiPayCenterViewController *screen = open(c, false);
    // Both requests are out and the rest is idle while the list is still held back.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return requestsTo("cart/confirmation.json").size() == 1 && !requestsTo("config/enable_cod.json").isEmpty() &&
               idle();
    }));
    // Extra event time in which a table shown too early would show up.
    TestSupport::processEvents(50);
    EXPECT_FALSE(screen->isTableShown());
    EXPECT_FALSE(screen->m_tableView()->isVisible());
    // Only the list's arrival lets the held confirmation show, with "上海" making cash on delivery
    // the road.
    cities.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->isTableShown(); }));
    EXPECT_TRUE(screen->isCodCity());
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
}

// On a later visit the stored list shows the confirmation at once; the renewed list, when it is
// the same, leaves the road the shopper picked meanwhile (it used to put cash on delivery back).
TEST_F(PayCenterTest, ARenewedCityListThatIsTheSameKeepsTheShoppersRoad) {
    // The stored list equals the one the sandbox will send, so the confirmation shows at once from
    // the stored list.
    UserDefaults::standard().setValue("codcities", QStringList{QStringLiteral("上海")});
    ScriptedReply cities{200, PayCenterFixtures::envelope(QJsonArray{"上海"})};
    cities.gate = std::make_shared<SandboxGate>();
    m_server.script("config/enable_cod.json", cities);
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen && screen->isTableShown());
    ASSERT_TRUE(screen->isCodCity());
    ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    // Payment rows are 1 cash on delivery, 2 Alipay client, 3 Alipay web; this picks the client
    // while the renewed list is still held.
    tapRow({2, 2});
    ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    // The city-list request is still pending behind its closed gate when the road is changed.
    auto *request = screen->findChild<LanqiCodCityAction *>();
    ASSERT_TRUE(request && request->isRequesting());
    cities.gate->open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !request->isRequesting(); }));
    TestSupport::processEvents();
    // The renewed list, equal to the stored one, leaves the shopper's pick in place.
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("支付宝客户端支付"));
}

// A list that never comes counts as an empty one: the held confirmation shows, online paid.
TEST_F(PayCenterTest, AFailedCityListShowsTheConfirmationWithoutCashOnDelivery) {
    // The city list fails with no stored list to fall back on.
    m_server.script("config/enable_cod.json", ScriptedReply{500, "{}"});
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen && screen->isTableShown());
    EXPECT_FALSE(screen->isCodCity());
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    // The cash-on-delivery row is kept with zero height rather than removed, so row indexes stay
    // the same.
    EXPECT_EQ(screen->m_tableView()->rectForRowAtIndexPath({2, 1}).height(), 0);  // no cash-on-delivery row
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// The stored list covers Wuhan, and the failed renewal leaves it in use.
TEST_F(PayCenterTest, AStoredCityListFailingToRenewStaysInUse) {
    UserDefaults::standard().setValue("codcities", QStringList{QStringLiteral("湖北-武汉市")});
    m_server.script("config/enable_cod.json", ScriptedReply{500, "{}"});
    Confirmation c;
    c.address = PayCenterFixtures::address(kWuhan);
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isCodCity());
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
}

// Expected payment road per address, gateway list and the server's show-cod flag: 1 cash on
// delivery, 2 Alipay web, 3 Alipay client. firstAlipay is the stored name of the Alipay gateway.
struct StyleCase {
    const char *name;
    QString address;
    QStringList gateways;
    QString showCod;
    int paystyle;
    QString firstAlipay;
};

class PayCenterStyleTest : public PayCenterTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(PayCenterStyleTest, DefaultPaymentStyle) {
    Confirmation c;
    c.address = PayCenterFixtures::address(GetParam().address);
    c.gateways = GetParam().gateways;
    c.showCod = GetParam().showCod;
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->paystyle(), GetParam().paystyle);
    EXPECT_EQ(UserDefaults::standard().string("firstAlipay"), GetParam().firstAlipay);
    // The client's road name is stored only when its gateway is offered.
    EXPECT_EQ(UserDefaults::standard().string("alipayAppName"),
              c.gateways.contains("AlipayMobileApp") ? QStringLiteral("支付宝客户端支付") : QString());
}

// Cash on delivery first, then the Alipay client, then the web.
const QStringList kCodAppWap{"COD", "AlipayMobileApp", "AlipayMobileWap"};
// Cash on delivery is taken only in a listed city with show-cod "1"; otherwise the first Alipay
// gateway in the list decides. With cash on delivery the only gateway, the web road is chosen.
INSTANTIATE_TEST_SUITE_P(
    Roads, PayCenterStyleTest,
    testing::Values(StyleCase{"CodCity", kShanghai, kCodAppWap, "1", 1, "AlipayMobileApp"},
                    StyleCase{"CodCityButServerSaysNo", kShanghai, kCodAppWap, "0", 3, "AlipayMobileApp"},
                    StyleCase{"OtherCity", kWuhan, kCodAppWap, "1", 3, "AlipayMobileApp"},
                    StyleCase{"WebSecond", kWuhan, {"COD", "AlipayMobileWap", "AlipayMobileApp"}, "1", 2, "AlipayMobileWap"},
                    StyleCase{"SingleGateway", kWuhan, {"COD"}, "1", 2, "AlipayMobileApp"}),
    [](const auto &info) { return std::string(info.param.name); });

// Without an Alipay client its road is not preselected where it comes first: the web road is,
// as on every screen that preselects a road.
TEST_F(PayCenterTest, WithoutAnAlipayClientTheWebRoadIsPreselected) {
    // The opener refuses the alipay scheme, as if no Alipay client were installed.
    m_partners.opener->refusedSchemes = {QStringLiteral("alipay")};
    Confirmation c;
    c.address = PayCenterFixtures::address(kWuhan);
    c.gateways = kCodAppWap;
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayWap);
    // The stored first Alipay gateway still names the client even though the web road is taken.
    EXPECT_EQ(UserDefaults::standard().string("firstAlipay"), "AlipayMobileApp");
}

// Four orders and their row counts: a has a discount row (5 rows), b is media with a discount and
// no coupon (4), c is a single product whose zero discount draws no row (4), and d is media with
// no discount (3).
TEST_F(PayCenterTest, TheFourOrderLayouts) {
    Confirmation c;
    Order a{"a"}, b{"b"}, cc{"c"}, d{"d"};
    a.discount = "30.00";
    b.group = "media";
    b.discount = "5";
    cc.group = "product_single";
    cc.discount = "0.00";
    d.group = "media";
    d.discount = "";
    d.deliveryFee = "10.00";
    d.reduction = "10.00";
    c.orders = {a, b, cc, d};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    ASSERT_EQ(table->numberOfSections(), 7);
    EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(table->numberOfRowsInSection(2), 4);
    EXPECT_EQ(table->numberOfRowsInSection(3), 4);
    EXPECT_EQ(table->numberOfRowsInSection(4), 3);
    EXPECT_EQ(table->numberOfRowsInSection(5), 4);  // payment
    EXPECT_EQ(table->numberOfRowsInSection(6), 1);  // submit
    const auto orders = screen->cartConfirmData()->carts();
    // orderRowKind maps an order and a row index to the row's kind, so rows shift when a discount
    // row or coupon row is present or absent.
    EXPECT_EQ(LanQiPayCenterViewController::orderRowKind(orders[1], 2), Row::Delivery);
    EXPECT_EQ(LanQiPayCenterViewController::orderRowKind(orders[1], 3), Row::Total);
    EXPECT_EQ(LanQiPayCenterViewController::orderRowKind(orders[2], 2), Row::Coupon);

    // With a discount, row 1 is the 累计满减金额 row and the order total moves down to row 4.
    EXPECT_EQ(subtitle(cellAt({1, 1})), QStringLiteral("30元"));
    EXPECT_EQ(qobject_cast<LQDoubleTextTableViewCell *>(cellAt({1, 1}))->titleLabel()->text(), QStringLiteral("累计满减金额"));
    EXPECT_EQ(subtitle(cellAt({1, 4})), QStringLiteral("99元"));
    EXPECT_EQ(qobject_cast<LQDoubleTextTableViewCell *>(cellAt({1, 4}))->titleLabel()->text(), QStringLiteral("订单总计"));
    // Heights: item line 39, other rows 39, the submit row 35; headers 40 / 45 / 45.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 39);
    EXPECT_EQ(table->rectForRowAtIndexPath({4, 2}).height(), 39);
    EXPECT_EQ(table->rectForRowAtIndexPath({6, 0}).height(), 35);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 40);
    EXPECT_EQ(table->rectForHeaderInSection(2).height(), 45);
    // The payment header is 45 high without a balance and 120 with one.
    EXPECT_EQ(table->rectForHeaderInSection(5).height(), 45);  // no balance
    // A media order whose fee equals its reduction ships free.
    auto *header = table->headerViewForSection(4)->findChild<LQOrderSectionHeaderView *>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("订单4"));
    EXPECT_EQ(header->subTitleLabel()->text(), QStringLiteral("蓝琪自营发货(包邮)"));
    EXPECT_EQ(table->headerViewForSection(1)->findChild<LQOrderSectionHeaderView *>()->subTitleLabel()->text(),
              QStringLiteral("蓝琪自营发货(包邮)"));
    EXPECT_EQ(rightText(cellAt({4, 1})), QStringLiteral("快递：0元（已减免10元）"));
}

// WCAG's relative luminance of a colour, for the contrast of a text on what lies under it.
double payCentreLuminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The shipper line beside "订单N" reads on the section bar it stands on.
TEST_F(PayCenterTest, TheOrderHeadersShipperLineReadsOnItsBar) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    auto *header = table->headerViewForSection(1)->findChild<LQOrderSectionHeaderView *>();
    ASSERT_TRUE(header);
    Label *line = header->subTitleLabel();
    ASSERT_FALSE(line->text().isEmpty());
    ASSERT_GT(line->width(), 4);
    // The bar under the line, drawn without the line.
    line->hide();
    const QImage bar = header->grab().toImage();
    line->show();
    // Sampled 2 pixels into the label at half its height, where text would otherwise be drawn.
    const QRgb under = bar.pixel(line->x() + 2, line->y() + line->height() / 2);
    const double text = payCentreLuminance(line->textColor().rgb());
    const double back = payCentreLuminance(under);
    // Contrast ratio (lighter + 0.05) / (darker + 0.05); 3.0 is the least accepted.
    const double contrast = (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
    EXPECT_GE(contrast, 3.0) << QColor(under).name().toStdString() << " under " << line->textColor().name().toStdString();
}

// A short item line stays 39 high and a long one with its spec passes 160 points to 46, so the
// product row is 39 + 46 = 85.
TEST_F(PayCenterTest, LongItemLinesMakeTallerProductRows) {
    Confirmation c;
    Order o{"deal_1"};
    o.items = QJsonArray{PayCenterFixtures::item(QStringLiteral("面膜"), QString()),
                         PayCenterFixtures::item(QStringLiteral("水漾玻尿酸深层补水保湿修护面膜"), QStringLiteral("10片装 加量版"))};
    c.orders = {o};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->m_tableView()->rectForRowAtIndexPath({1, 0}).height(), 39 + 46);
    auto *products = cellAt({1, 0})->findChild<LanQiProductView *>();
    ASSERT_TRUE(products);
    EXPECT_EQ(products->height(), 85);
    ASSERT_EQ(products->nameLabels().size(), 2);
    EXPECT_EQ(products->nameLabels().at(1)->text(), QStringLiteral("水漾玻尿酸深层补水保湿修护面膜(10片装 加量版)"));
}

// Delivery row text per address and reduction, and plusfee, the amount added above the express
// fee.
struct DeliveryCase {
    const char *name;
    QString address;
    QString reduction;
    QString text;
    int plusfee;
};

class PayCenterDeliveryTest : public PayCenterTest, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(PayCenterDeliveryTest, DeliveryTextByRegionAndReduction) {
    Confirmation c;
    c.orders.first().reduction = GetParam().reduction;
    // An empty address case sends the confirmation without an address.
    c.address = GetParam().address.isEmpty() ? std::nullopt : std::optional(PayCenterFixtures::address(GetParam().address));
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_EQ(rightText(cellAt({1, 1})), GetParam().text);
    EXPECT_EQ(screen->m_total_plusfee(), GetParam().plusfee);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, PayCenterDeliveryTest,
    testing::Values(DeliveryCase{"ExpressOnlyReduced", kBeijing, "5.00", QStringLiteral("快递：0元（已减免5元）"), 0},
                    DeliveryCase{"ExpressOnlyPartly", kBeijing, "2.00", QStringLiteral("快递：3元（已减免2元）"), 0},
                    DeliveryCase{"ExpressOnly", kBeijing, "0.00", QStringLiteral("快递：5元"), 0},
                    DeliveryCase{"EmsOnlyReduced", kXinjiang, "5.00", QStringLiteral("快递：10元（已减免5元）"), 10},
                    DeliveryCase{"EmsOnly", kXinjiang, "0.00", QStringLiteral("快递：15元"), 10},
                    DeliveryCase{"Either", kShanghai, "0.00", QStringLiteral("快递：5元"), 0},
                    DeliveryCase{"NoAddress", QString(), "0.00", QStringLiteral("请输入收货地址"), 0}),
    [](const auto &info) { return std::string(info.param.name); });

// In an EMS-only region each of the two non-media orders adds 10 and the media order adds nothing,
// so 20. The total becomes 300 + 20 = 320, and with no express, cash on delivery is not offered.
TEST_F(PayCenterTest, EmsOnlyRegionChargesEachShippedOrderOnceAndPaysOnline) {
    Confirmation c;
    Order media{"m"};
    media.group = "media";
    c.orders = {Order{"p1"}, Order{"p2"}, media};
    c.total = "300.00";
    c.address = PayCenterFixtures::address(kXinjiang);
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->emsstate(), 2);
    EXPECT_EQ(screen->m_total_plusfee(), 20);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), QStringLiteral("320元"));
    // Scrolling every row through changes nothing.
    for (int s = 1; s <= 3; ++s) cellAt({s, 1});
    EXPECT_EQ(screen->m_total_plusfee(), 20);
    EXPECT_TRUE(screen->m_isChooseEmsDic().value("p1"));
    // Only one road: the delivery row opens nothing.
    tapRow({1, 1});
    EXPECT_FALSE(screen->pickerView());
}

TEST_F(PayCenterTest, ChoosingEmsOnAnOrderChargesItAndHidesCashOnDelivery) {
    Confirmation c;
    Order first{"a"}, second{"b"}, media{"m"};
    first.total = "99.00";
    media.group = "media";
    c.orders = {first, second, media};
    c.total = "199.00";
    // A balance that covers part of the amount, which the switch test below relies on.
    c.balance = "50.00";  // some balance, not enough for the whole
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);

    // The media order's delivery row opens nothing.
    tapRow({3, 1});
    EXPECT_FALSE(screen->pickerView()) << (screen->pickerView() ? View::tag(screen->pickerView()) : 0);

    tapRow({1, 1});
    LanqiCommonPickerView *picker = screen->pickerView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(View::tag(picker), LanQiPayCenterViewController::kPostTypePickerTag);
    EXPECT_EQ(picker->m_pickerView()->tag(), LanQiPayCenterViewController::kPostTypeWheelTag);
    // Two roads: express in row 0 and EMS in row 1.
    ASSERT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 2);
    auto *label = picker->m_pickerView()->viewForRow(1, 0)->findChild<Label *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("EMS：15元"));
    TestSupport::saveScreenshot(m_window.get(), "paycenter_post_type_picker");
    choose(picker, 1);

    // EMS on order a adds 10: its total reads 99 + 10 = 109, order b stays 99, and the notice
    // reads 199 + 10 = 209.
    EXPECT_EQ(screen->m_total_plusfee(), 10);
    EXPECT_TRUE(screen->m_isChooseEmsDic().value("a"));
    EXPECT_FALSE(screen->m_isChooseEmsDic().value("b"));
    // An order going by EMS hides cash on delivery, so the road moves to the Alipay client and the
    // cash-on-delivery row in payment section 4 drops to zero height.
    EXPECT_TRUE(screen->isHideEms());
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(rightText(cellAt({1, 1})), QStringLiteral("快递：15元"));
    EXPECT_EQ(subtitle(cellAt({1, 3})), QStringLiteral("109元"));
    EXPECT_EQ(subtitle(cellAt({2, 3})), QStringLiteral("99元"));
    EXPECT_EQ(screen->m_tableView()->rectForRowAtIndexPath({4, 1}).height(), 0);
    // The notice bar: 199 + 10, its label as wide as its text.
    Label *total = screen->totoalPayAmountLabel();
    EXPECT_EQ(total->text(), QStringLiteral("209元"));
    // The total label is sized to its text, rounded up to whole pixels.
    EXPECT_EQ(total->width(), int(std::ceil(QFontMetricsF(total->font()).horizontalAdvance(total->text()))));
    // Without the cash-on-delivery icon the road label ends at x 305.
    EXPECT_EQ(View::frame(screen->paymentTypeLabel()).right(), 305);
    EXPECT_FALSE(screen->paymentTypeImageView()->isVisible());

    // The balance switched on and off again keeps the online road while an order goes by EMS
    // (read from the radio alone, cash on delivery would come back with its row hidden).
    screen->m_tableView()->scrollToRowAtIndexPath({4, 0}, TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    tap(screen->userMoneyBoxButton());
    ASSERT_TRUE(screen->isUseMoney());
    tap(screen->userMoneyBoxButton());
    ASSERT_FALSE(screen->isUseMoney());
    // The road is still decided by the EMS order, not by the radio's last state.
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(screen->m_tableView()->rectForRowAtIndexPath({4, 1}).height(), 0);

    // Back to express: cash on delivery again.
    tapRow({1, 1});
    ASSERT_TRUE(screen->pickerView());
    // Express again clears the added fee, brings back cash on delivery, and puts its icon 8 pixels
    // left of the label.
    choose(screen->pickerView(), 0);
    EXPECT_EQ(screen->m_total_plusfee(), 0);
    EXPECT_FALSE(screen->isHideEms());
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), QStringLiteral("199元"));
    EXPECT_TRUE(screen->paymentTypeImageView()->isVisible());
    EXPECT_EQ(View::frame(screen->paymentTypeImageView()).right() + 8, View::frame(screen->paymentTypeLabel()).x());
}

TEST_F(PayCenterTest, CancellingThePickerChangesNothing) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    tapRow({1, 1});
    ASSERT_TRUE(screen->pickerView());
    // Over the whole window, the navigation bar included, as the kit's pickers are everywhere.
    EXPECT_EQ(screen->pickerView()->parentWidget(), screen->window());
    EXPECT_EQ(screen->pickerView()->geometry(), screen->window()->rect());
    tap(screen->pickerView()->cancelButton());
    // The wait's result is not asserted; the checks that follow show that nothing changed.
    TestSupport::waitUntil([&] { return !screen->pickerView(); });
    EXPECT_EQ(screen->m_total_plusfee(), 0);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
}

// The delivery-day text is stored under delivery_time and read again by the next pay centre.
TEST_F(PayCenterTest, TheDeliveryDayIsChosenAndRemembered) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    EXPECT_EQ(qobject_cast<LanQiDoubleTextViewCell *>(cellAt({0, 1}))->mLeftLabel()->text(),
              QStringLiteral("工作日、双休日与假日均可送货"));
    tapRow({0, 1});
    LanqiCommonPickerView *picker = screen->pickerView();
    ASSERT_TRUE(picker);
    // The day picker uses the list tag, not the delivery-road tag, and offers three days.
    EXPECT_EQ(picker->m_pickerView()->tag(), LanQiPayCenterViewController::kListPickerTag);
    EXPECT_EQ(picker->m_pickerView()->numberOfRowsInComponent(0), 3);
    TestSupport::saveScreenshot(m_window.get(), "paycenter_day_picker");
    choose(picker, 1);
    const QString weekdays = QStringLiteral("只有工作日送货(双休日假日不送)");
    EXPECT_EQ(screen->deliveryTime(), weekdays);
    EXPECT_EQ(UserDefaults::standard().string("delivery_time"), weekdays);
    EXPECT_EQ(qobject_cast<LanQiDoubleTextViewCell *>(cellAt({0, 1}))->mLeftLabel()->text(), weekdays);
    EXPECT_TRUE(Analytics::current().recorded().contains("event paycenter_deliver_time_click"));
    // The next pay centre starts with it.
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    LanQiPayCenterViewController *next = openAsScripted();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->deliveryTime(), weekdays);
}

// Balance and total as text, the expected sentence, and whether the balance covers the total.
struct BalanceCase {
    const char *name;
    QString balance;
    QString total;
    QString sentence;
    bool enough;
};

class PayCenterBalanceTest : public PayCenterTest, public testing::WithParamInterface<BalanceCase> {};

TEST_P(PayCenterBalanceTest, BalanceSentence) {
    Confirmation c;
    c.balance = GetParam().balance;
    c.total = GetParam().total;
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hasBalance());
    EXPECT_EQ(screen->hasEnoughBalance(), GetParam().enough);
    EXPECT_EQ(screen->userMoneyLabel()->text(), GetParam().sentence);
    // With a balance the payment header grows to 120 to hold the balance box.
    EXPECT_EQ(screen->m_tableView()->rectForHeaderInSection(2).height(), 120);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, PayCenterBalanceTest,
    testing::Values(BalanceCase{"Below", "50.00", "80.00", QStringLiteral("使用蓝琪余额支付50.00元,剩余30.00元用以下方式支付"), false},
                    BalanceCase{"At", "80.10", "80.10", QStringLiteral("使用蓝琪余额支付全部80.10元"), true},
                    BalanceCase{"Above", "100.00", "80.00", QStringLiteral("使用蓝琪余额支付全部80.00元"), true}),
    [](const auto &info) { return std::string(info.param.name); });

// A balance of 100 over a total of 80 pays everything: the payment section loses all its rows
// while the header keeps its 120.
TEST_F(PayCenterTest, TheBalancePayingAllLeavesNoRoadToChoose) {
    Confirmation c;
    c.balance = "100.00";
    c.total = "80.00";
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    TableView *table = screen->m_tableView();
    // Scrolled so the money box button lies on screen before it is tapped.
    table->scrollToRowAtIndexPath({2, 3}, TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    tap(screen->userMoneyBoxButton());
    EXPECT_TRUE(screen->isUseMoney());
    EXPECT_TRUE(screen->useLanqiMoneySwith()->isOn());
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    EXPECT_EQ(table->rectForHeaderInSection(2).height(), 120);
    // The road value moves to the Alipay client while the bar names the balance as paying all.
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("蓝琪余额全部支付"));
    EXPECT_FALSE(screen->paymentTypeImageView()->isVisible());
    TestSupport::saveScreenshot(m_window.get(), "paycenter_balance_all");
    // Off again in a cash-on-delivery city with express: back to cash on delivery.
    tap(screen->userMoneyBoxButton());
    EXPECT_FALSE(screen->isUseMoney());
    // Off again, the four payment rows come back and the Shanghai express order returns to cash on
    // delivery.
    EXPECT_EQ(table->numberOfRowsInSection(2), 4);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("货到付款"));
}

// With the balance switched on, the notice bar at the top keeps the orders' whole amount, and
// says so, while the payment section's "应付总额" row shows what is left after the balance.
struct BalanceOnCase {
    const char *name;
    QString balance;
    // A true ems makes the first order go by EMS, which adds 10 to the amounts.
    bool ems;               // the first order goes by EMS (10 more)
    QString noticeTotal;    // the bar at the top
    // Expected amount row text; an empty value means the row is hidden and the balance box shows
    // instead.
    QString sectionAmount;  // the payment section's amount row; empty: no row shown
    QString road;           // the bar's road text
};

class PayCenterBalanceOnTest : public PayCenterTest, public testing::WithParamInterface<BalanceOnCase> {};

TEST_P(PayCenterBalanceOnTest, TheBarKeepsTheWholeAmountAndTheSectionShowsTheRest) {
    const BalanceOnCase &k = GetParam();
    Confirmation c;
    c.balance = k.balance;
    c.total = "80.00";
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    // Row 1 of the delivery picker is EMS, which adds 10.
    if (k.ems) {
        tapRow({1, 1});
        ASSERT_TRUE(screen->pickerView());
        choose(screen->pickerView(), 1);
        ASSERT_EQ(screen->m_total_plusfee(), 10);
    }
    TableView *table = screen->m_tableView();
    table->scrollToRowAtIndexPath({2, 3}, TableView::ScrollPosition::Bottom, false);
    TestSupport::processEvents();
    // The switch itself this time (the box's button is the other road): a tap on the half the
    // knob should go to.
    LQCustomSwitch *toggle = screen->useLanqiMoneySwith();
    // A tap on the right quarter turns the switch on; the left quarter, further down, turns it
    // off.
    Finger(toggle).tap(QPoint(toggle->width() * 3 / 4, toggle->height() / 2));
    TestSupport::processEvents();
    ASSERT_TRUE(screen->isUseMoney());

    // The bar keeps the orders' whole amount (80 or 90) while the section row shows that amount
    // less the balance of 50 (30 or 40).
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), k.noticeTotal);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), k.road);
    // Two different sums never go by the same name.
    QStringList barCaptions;
    // Captions end with a full-width colon; the bar must hold exactly one, 订单总额.
    for (Label *label : screen->payNoticeBar()->findChildren<Label *>())
        if (label->text().endsWith(QStringLiteral("："))) barCaptions << label->text();
    EXPECT_EQ(barCaptions, QStringList{QStringLiteral("订单总额：")});
    QWidget *header = table->headerViewForSection(2);
    ASSERT_TRUE(header);
    LQModuleHeadView *head = nullptr;
    // The 应付总额 head is found by its title among the header's heads.
    for (LQModuleHeadView *candidate : header->findChildren<LQModuleHeadView *>())
        if (candidate->titleLabel()->text() == QStringLiteral("应付总额")) head = candidate;
    ASSERT_TRUE(head);
    if (k.sectionAmount.isEmpty()) {
        EXPECT_FALSE(head->isVisible());
        EXPECT_TRUE(screen->userMoneyView()->isVisible());
        return;
    }
    ASSERT_TRUE(head->isVisible());
    // The amount row sits 90 into the header, and its amount ends at x 300.
    EXPECT_EQ(View::frame(head).y(), 90);
    Label *amount = nullptr;
    for (Label *label : head->findChildren<Label *>())
        if (label != head->titleLabel() && label->text().endsWith(QStringLiteral("元"))) amount = label;
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->text(), k.sectionAmount);
    EXPECT_EQ(View::frame(amount).right(), 300);

    // Off again: both read the whole amount.
    Finger(toggle).tap(QPoint(toggle->width() / 4, toggle->height() / 2));
    TestSupport::processEvents();
    ASSERT_FALSE(screen->isUseMoney());
    EXPECT_EQ(screen->totoalPayAmountLabel()->text(), k.noticeTotal);
    // Switched off, the section's amount reads the whole amount again, the same as the bar.
    EXPECT_EQ(amount->text(), k.noticeTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PayCenterBalanceOnTest,
    testing::Values(BalanceOnCase{"PartBalance", "50.00", false, QStringLiteral("80元"), QStringLiteral("30元"),
                                  QStringLiteral("支付宝客户端支付")},
                    BalanceOnCase{"PartBalanceWithEms", "50.00", true, QStringLiteral("90元"), QStringLiteral("40元"),
                                  QStringLiteral("支付宝客户端支付")},
                    BalanceOnCase{"WholeBalance", "100.00", false, QStringLiteral("80元"), QString(),
                                  QStringLiteral("蓝琪余额全部支付")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PayCenterTest, NoBalanceShowsOnlyTheAmountRow) {
    Confirmation c;
    c.balance = "0.00";
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->hasBalance());
    // Without a balance the payment header keeps its plain 45 height and shows no balance box.
    EXPECT_EQ(screen->m_tableView()->rectForHeaderInSection(2).height(), 45);
    EXPECT_FALSE(screen->userMoneyView()->isVisible());
}

TEST_F(PayCenterTest, APaymentRowTapLeavesOneCheckMarkAndNamesTheRoad) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    tapRow({2, 2});
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_EQ(screen->paymentTypeLabel()->text(), QStringLiteral("支付宝客户端支付"));
    EXPECT_EQ(View::frame(screen->paymentTypeLabel()).right(), 305);
    EXPECT_FALSE(screen->paymentTypeImageView()->isVisible());
    EXPECT_TRUE(Analytics::current().recorded().contains("event paycenter_alipayApp_click"));
    // A row counts as checked when its image equals the checked box image, read fresh rather than
    // from a cache.
    const QImage checked = Extend::noCacheImageNamed("CheckBoxChecked.png").toImage();
    int marks = 0;
    // Payment rows 1 to 3 are compared, and exactly one must be checked.
    for (int row = 1; row < 4; ++row)
        if (auto *cell = qobject_cast<LanQiPayStyleCell *>(cellAt({2, row})))
            marks += cell->imageview()->image().toImage() == checked ? 1 : 0;
    EXPECT_EQ(marks, 1);
    tapRow({2, 3});
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayWap);
    tapRow({2, 1});
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    // Cash on delivery brings its icon back beside the road label.
    EXPECT_TRUE(screen->paymentTypeImageView()->isVisible());
}

TEST_F(PayCenterTest, WithOneGatewayTheOtherRowsOnlyClearTheMarks) {
    Confirmation c;
    c.gateways = {"COD"};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    // With cash on delivery the only gateway, the Alipay row clears marks but the road stays cash
    // on delivery.
    tapRow({2, 2});
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);
    auto *row = qobject_cast<LanQiPayStyleCell *>(cellAt({2, 2}));
    ASSERT_TRUE(row);
    // The row carries no description label.
    EXPECT_FALSE(row->findChild<Label *>(QString(), Qt::FindDirectChildrenOnly) &&
                 View::viewWithTag(row, 4));  // no description
}

TEST_F(PayCenterTest, CancellingACouponKeepsTheChosenRoad) {
    Confirmation c;
    Order single{"mall_2"};
    single.group = "product_single";
    single.coupon = "20";
    single.cardno = "LQ20261201";
    c.orders = {Order{"deal_1"}, single};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    // Two orders put payment in section 3; row 2 there is the Alipay client.
    tapRow({3, 2});  // the Alipay client
    ASSERT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);

    auto *coupon = qobject_cast<LanQiPayCenterCouponCell *>(cellAt({2, 2}));
    ASSERT_TRUE(coupon);
    // The coupon in use shows its value as a cash coupon.
    EXPECT_EQ(qobject_cast<Label *>(View::viewWithTag(coupon, LanQiPayCenterCouponCell::kValueTag))->text(),
              QStringLiteral("20元现金券"));
    // A tap on the row of a coupon in use opens nothing.
    tapRow({2, 2});
    EXPECT_EQ(topClassName(), "LanQiPayCenterViewController");

    // The cancellation's reply has null data and is followed by a new confirmation.
    m_server.script("cart/cancel_promo_card.json", ScriptedReply{200, PayCenterFixtures::envelope(QJsonValue::Null)});
    const int confirmations = int(requestsTo("cart/confirmation.json").size());
    tap(coupon->useOrCancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() > confirmations && idle(); }));
    // The cancellation names the coupon's card number and the order's cart_key.
    const SandboxRequest sent = requestsTo("cart/cancel_promo_card.json").first();
    EXPECT_EQ(sent.field("cardno"), "LQ20261201");
    EXPECT_EQ(sent.field("cart_key"), "mall_2");
    TestSupport::processEvents();
    // The road picked before the cancellation survives the reload.
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayAlipayApp);
    EXPECT_FALSE(screen->isChooseCoupon());
}

TEST_F(PayCenterTest, AFailedCouponCancellationAlertsAndAsksNothingMore) {
    Confirmation c;
    c.orders.first().coupon = "20";
    c.orders.first().cardno = "LQ1";
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    const int confirmations = int(requestsTo("cart/confirmation.json").size());
    // The cancellation fails with a 500, which must alert and not reload the confirmation.
    m_server.script("cart/cancel_promo_card.json", ScriptedReply{500, "{}"});
    tap(qobject_cast<LanQiPayCenterCouponCell *>(cellAt({1, 2}))->useOrCancelButton());
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().last()->title(), QStringLiteral("小琪提示"));
    EXPECT_EQ(int(requestsTo("cart/confirmation.json").size()), confirmations);
    EXPECT_TRUE(waitIdle());
}

TEST_F(PayCenterTest, TheCouponRowOpensTheCouponScreenAndRemembersTheAddress) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    tapRow({1, 2});
    EXPECT_EQ(topClassName(), "LanQiUseCouponViewController");
    // Opening the coupon screen stores the current address text under m_lastaddressID.
    EXPECT_EQ(UserDefaults::standard().string("m_lastaddressID"), kShanghai);
    EXPECT_TRUE(screen->isChooseCoupon());
    EXPECT_TRUE(Analytics::current().recorded().contains("event use_coupon_click"));
}

TEST_F(PayCenterTest, TheAddressRowOpensTheListOrTheNewAddressForm) {
    LanQiPayCenterViewController *screen = open(Confirmation{});
    ASSERT_TRUE(screen);
    tapRow({0, 0});
    EXPECT_EQ(topClassName(), "DiliveryAddressViewController");
    EXPECT_EQ(UserDefaults::standard().string("m_lastaddressID"), kShanghai);
    // The list hands back a Beijing address; the screen shows it after the next confirmation.
    screen->addressSelectDelegate(LQ_AddressItemData(QJsonValue(PayCenterFixtures::address(kBeijing, "6002"))));
    tab(0)->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("cart/confirmation.json").size() == 2 && idle(); }));
    TestSupport::processEvents();
    EXPECT_EQ(screen->addressstr(), kBeijing);
    // After the reload the Beijing address gives region 1, express only, and the Beijing entry in
    // the list keeps cash on delivery.
    EXPECT_EQ(screen->emsstate(), 1);
    EXPECT_EQ(screen->paystyle(), LanQiPayCenterViewController::PayCOD);  // "北京" is a cash-on-delivery city
}

TEST_F(PayCenterTest, WithoutAnAddressTheRowAsksForOne) {
    Confirmation c;
    c.address.reset();
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    // Without an address the region is 0 and the row asks for receiver details at a height of 50.
    EXPECT_TRUE(screen->isempyAddress());
    EXPECT_EQ(screen->emsstate(), 0);
    auto *cell = qobject_cast<LanQiPayCenterAddressCell *>(cellAt({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->addressTB()->text(), QStringLiteral("请先填写收货人信息"));
    EXPECT_EQ(screen->m_tableView()->rectForRowAtIndexPath({0, 0}).height(), 50);
    TestSupport::saveScreenshot(m_window.get(), "paycenter_no_address");
    tapRow({0, 0});
    // With no address to choose from, the row opens the new-address form instead of the list.
    EXPECT_EQ(topClassName(), "AddAddressViewController");
}

TEST_F(PayCenterTest, TheNoticeBarScrollsToTheSubmitRow) {
    Confirmation c;
    c.orders = {Order{"a"}, Order{"b"}, Order{"c"}};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    // Three orders make the content taller than the view, so there is somewhere to scroll to.
    ASSERT_GT(table->contentSize().height(), table->height());
    tap(screen->payNoticeBarButton());
    // The bar's button scrolls to the end of the content, within a pixel.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return std::abs(table->contentOffset().y() - (table->contentSize().height() - table->height())) < 1;
    }));
    // Three orders put the submit row in section 5.
    EXPECT_TRUE(table->indexPathsForVisibleRows().contains(IndexPath{5, 0}));
}

// The table stops at the tab bar: scrolled to its end, the submit button lies wholly above it.
TEST_F(PayCenterTest, TheTableEndsAtTheTabBarAndTheSubmitButtonShowsWhole) {
    Confirmation c;
    c.orders = {Order{"a"}, Order{"b"}, Order{"c"}};
    LanQiPayCenterViewController *screen = open(c);
    ASSERT_TRUE(screen);
    TableView *table = screen->m_tableView();
    QWidget *bar = tabs()->tabBar();
    ASSERT_TRUE(bar && bar->isVisible());
    // A widget's rectangle in window coordinates, so the table, the tab bar and the button can be
    // compared.
    const auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(m_window.get(), QPoint(0, 0)), w->size()); };
    const int barTop = inWindow(bar).top();
    // The table's last pixel row lies directly above the tab bar.
    EXPECT_EQ(inWindow(table).bottom() + 1, barTop);
    tap(screen->payNoticeBarButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return std::abs(table->contentOffset().y() - (table->contentSize().height() - table->height())) < 1;
    }));
    auto *submit = qobject_cast<LanQiPaySubmitCell *>(table->cellForRowAtIndexPath(IndexPath{5, 0}));
    ASSERT_TRUE(submit);
    const QRect button = inWindow(submit->submitButton());
    EXPECT_GT(button.height(), 20);
    // Scrolled to the end, the submit button is at least 21 pixels high and ends at or above the
    // tab bar's top.
    EXPECT_LE(button.bottom() + 1, barTop);
}

}  // namespace
