// The address forms against the sandbox, typed into and tapped through the window.
#include "AddressTestSupport.h"

#include <QPainter>

#include "platform/DeviceInfo.h"
#include "platform/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "platform/Analytics.h"
#include "ui/PickerView.h"

namespace {

// Each case gives province, city, area and the expected text. The first two cases check that a
// city repeating the province is written only once, and the last two check that empty parts add
// nothing.
TEST(AddressFormRules, RegionTextOfRowZero) {
    struct Case {
        const char *p, *c, *a, *shown;
    };
    const Case cases[] = {
        {"上海", "上海市", "浦东新区", "上海市浦东新区"},  // the city is the province + 市
        {"北京市", "北京市", "朝阳区", "北京市朝阳区"},    // the same name once
        {"广东省", "深圳市", "南山区", "广东省深圳市南山区"},
        {"广东省", "深圳市", "", "广东省深圳市"},
        {"", "", "", ""},
    };
    // The expected text is streamed into the failure message to name the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(AddressViewController::regionText(c.p, c.c, c.a), QString::fromUtf8(c.shown)) << c.shown;
}

// addressText joins province, city and area with '-' and adds the detail after one blank. With
// only the detail set, the result is "--" followed by a blank and the detail. With no area,
// "浙江省-杭州市-" is followed by an empty area, the separating blank and the detail's own leading
// blank, which gives two blanks in a row.
TEST(AddressFormRules, AddressTextWritesMissingPartsAsEmpty) {
    addressData d;
    d.maddressdetail = " 文三路 90号 ";
    EXPECT_EQ(AddressViewController::addressText(d), "-- " + d.maddressdetail);
    d.mprovince = "浙江省";
    d.mcity = "杭州市";
    EXPECT_EQ(AddressViewController::addressText(d), "浙江省-杭州市-  文三路 90号 ");
    d.marea = "西湖区";
    EXPECT_EQ(AddressViewController::addressText(d), "浙江省-杭州市-西湖区  文三路 90号 ");
}

// comminuteAddress splits a stored text into parts. The cases fix its results: three '-' pieces
// fill province, city and area; fewer or more pieces leave the area as it was; a trailing single
// blank gives an empty street; two trailing blanks leave the street as it was; and text with no
// blank goes wholly into the street.
TEST(AddressFormRules, StoredTextsSplitBackIntoTheirParts) {
    struct Case {
        const char *text, *p, *c, *a, *street;
    };
    const Case cases[] = {
        {"浙江省-杭州市-西湖区 文三路 90号 3幢", "浙江省", "杭州市", "西湖区", "文三路 90号 3幢"},
        {"广东省-深圳市 深南大道6号", "广东省", "深圳市", "<kept>", "深南大道6号"},
        {"广东省 深南大道6号", "广东省", "", "<kept>", "深南大道6号"},
        {"a-b-c-d 街", "a", "b", "<kept>", "街"},  // four pieces: the district is not taken
        {"-- 街", "", "", "", "街"},
        {"江苏省-南京市-鼓楼区 ", "江苏省", "南京市", "鼓楼区", ""},
        {"江苏省-南京市-鼓楼区  ", "江苏省", "南京市", "鼓楼区", "<kept>"},  // a street of one blank
        {"只有街道", "", "", "", "只有街道"},                              // no blank at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AddressDetailViewController form;
        // Both fields are preset to "<kept>" so each case shows which parts comminuteAddress
        // leaves untouched.
        form.addAddressData().marea = "<kept>";
        form.addAddressData().maddressdetail = "<kept>";
        form.comminuteAddress(QString::fromUtf8(c.text));
        const addressData &d = form.addAddressData();
        EXPECT_EQ(d.mprovince, QString::fromUtf8(c.p));
        EXPECT_EQ(d.mcity, QString::fromUtf8(c.c));
        EXPECT_EQ(d.marea, QString::fromUtf8(c.a));
        EXPECT_EQ(d.maddressdetail, QString::fromUtf8(c.street));
    }
}

class AddressFormTest : public AddressShellTest {
protected:
    AddAddressViewController *openNewForm() {
        Go2PageUtility::go2AddNewAddressViewController(tab(0)->topViewController(), false);
        TestSupport::processEvents();
        return top<AddAddressViewController>();
    }
    // Uses EXPECT so a missing field fails the test without stopping it. The row is streamed into
    // the message, and callers may get null back.
    static TextField *field(AddressViewController *form, int row) {
        TextField *f = form->textFieldAtRow(row);
        EXPECT_TRUE(f) << row;
        return f;
    }
    // Taps the field and types into it as the keyboard would.
    static void type(AddressViewController *form, int row, const QString &text) {
        TextField *f = field(form, row);
        tap(f);
        // Text is inserted one character at a time so per-keystroke limits, such as the phone
        // field's length cap, apply as they would on a keyboard.
        for (const QChar ch : text) f->insertText(QString(ch));
    }
    // The region lives in row 0 of section 0. The other rows used here are 1 for the street, 2 for
    // the name and 3 for the phone.
    static void tapRegionRow(AddressViewController *form) { tapRow(form->addressTableView(), {0, 0}); }
    static void save(AddressViewController *form) { tap(form->rightButton()); }
};

// Each step changes one field or taps the region row, then saves and expects the alert of the
// first check still failing. The checks run in order: name, region, street, empty phone, invalid
// phone.
TEST_F(AddressFormTest, ChecksRunInOrderAndSendNothing) {
    loginAs(ShopAddressBook::kEmptyAccount);
    AddAddressViewController *form = openNewForm();
    ASSERT_TRUE(form);
    // A freshly opened form holds a default-constructed addressData.
    EXPECT_EQ(form->addAddressData(), addressData());
    struct Step {
        int row;
        const char *text;
        bool tapRegion;
        const char *message;
    };
    // A name of blanks counts as missing, and so does a phone of blanks. Eleven characters
    // starting with 2, eleven starting with a blank and ten digits are all rejected as invalid.
    const Step steps[] = {
        {2, "   ", false, "请您填写收货人姓名."},
        {2, "王小琪", false, "请您选择省市区."},
        {-1, "", true, "请您填写收货人详细地址."},
        {1, "世纪大道1号", false, "请您填写收货人的手机号码."},
        {3, "   ", false, "请您填写收货人的手机号码."},
        {3, "23800138000", false, "您输入的手机号码有误."},
        {3, " 3800138000", false, "您输入的手机号码有误."},  // 11 characters, a blank first
        {3, "1380013800", false, "您输入的手机号码有误."},   // 10 characters
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.message);
        if (s.row >= 0) {
            // Clearing first makes each step replace the field's text instead of appending to it.
            field(form, s.row)->clearText();
            type(form, s.row, QString::fromUtf8(s.text));
        }
        if (s.tapRegion) tapRegionRow(form);
        save(form);
        EXPECT_EQ(alertMessage(), QString::fromUtf8(s.message));
        dismissAlert();
    }
    // Eight failed saves send nothing, leave the form on top and keep the typed name.
    EXPECT_TRUE(requestsTo("address/add.json").isEmpty());
    EXPECT_TRUE(top<AddAddressViewController>());
    EXPECT_EQ(form->addAddressData().mname, "王小琪");  // the input stays
}

TEST_F(AddressFormTest, ThePhoneFieldTakesElevenCharacters) {
    loginAs(ShopAddressBook::kEmptyAccount);
    AddAddressViewController *form = openNewForm();
    // Fifteen typed characters leave the first eleven: 138001380001234 becomes 13800138000.
    type(form, 3, "138001380001234");
    EXPECT_EQ(field(form, 3)->text(), "13800138000");
    type(form, 2, "张三");  // other fields take everything
    EXPECT_EQ(field(form, 2)->text(), "张三");
    EXPECT_EQ(form->addAddressData().mphone, "13800138000");  // stored when its editing ended
}

// A region too long for its row shows its first characters and ends in "…"; a plain line edit
// scrolls to the text's end, hiding the start behind the row's left edge.
TEST_F(AddressFormTest, ALongRegionShowsItsStartAndEndsInAnEllipsis) {
    loginAs(ShopAddressBook::kEmptyAccount);
    AddAddressViewController *form = openNewForm();
    ASSERT_TRUE(form);
    form->addAddressData().mprovince = QStringLiteral("新疆维吾尔自治区");
    form->addAddressData().mcity = QStringLiteral("伊犁哈萨克自治州");
    form->addAddressData().marea = QStringLiteral("霍城县清水河镇开发区");
    // The data is written directly and the table reloaded, so row 0 shows the joined region text
    // without using the picker.
    form->addressTableView()->reloadData();
    TestSupport::processEvents();
    TextField *region = field(form, 0);
    ASSERT_TRUE(region);
    const QString whole = QStringLiteral("新疆维吾尔自治区伊犁哈萨克自治州霍城县清水河镇开发区");
    EXPECT_EQ(region->text(), whole);  // what the form keeps stays whole
    // displayedText is the elided form that is painted. It must keep the start, end in U+2026 and
    // fit within the field's width.
    const QString shown = region->displayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("新疆"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(region->fontMetrics().horizontalAdvance(shown), region->width());

    // The first character is painted where the row's text starts, whole.
    const QImage picture = region->grab().toImage();
    // The reference is the first character drawn alone on a transparent image, left-aligned and
    // vertically centred in the contents rect inset 2 pixels on each side.
    QImage first(picture.size(), QImage::Format_ARGB32);
    first.fill(Qt::transparent);
    {
        QPainter p(&first);
        p.setFont(region->font());
        p.setPen(Qt::black);
        p.drawText(QRect(region->contentsRect()).adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   whole.left(1));
    }
    // Only the columns up to the glyph's advance plus 2 are compared, which is where an unscrolled
    // first character would be.
    const int glyphWidth = region->fontMetrics().horizontalAdvance(whole.left(1)) + 2;
    int inked = 0, differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < glyphWidth; ++x) {
            // A reference pixel counts as ink above alpha 128, and a screenshot pixel counts as
            // ink below lightness 128.
            const bool expected = qAlpha(first.pixel(x, y)) > 128;
            const bool painted = picture.pixelColor(x, y).lightness() < 128;
            inked += expected;
            differing += expected != painted;
        }
    // At least 11 inked pixels are required, and up to a tenth of them may differ. For example,
    // 200 inked pixels allow 20 differing ones for anti-aliasing.
    EXPECT_GT(inked, 10);
    EXPECT_LE(differing, inked / 10);
}

TEST_F(AddressFormTest, ANewAddressIsSentAndTheListHearsOfIt) {
    loginAs(ShopAddressBook::kEmptyAccount);
    DiliveryAddressViewController *listScreen = openList(0);
    // On the empty account, row 0 of the list opens the add form, which records its pageBegin
    // event.
    tapRow(listScreen->diliveryAddressTableView(), {0, 0});
    auto *form = top<AddAddressViewController>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(Analytics::current().recorded().contains("pageBegin 新增地址"));

    // The region row opens the picker over the window, on its first province.
    tapRegionRow(form);
    QPointer<YKCityPickerView> picker = form->cityPickerView();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->parentWidget(), Window::overlayHost());
    const int screenHeight = DeviceInfo::current().screenSize.height();
    // The picker is 320 wide and 216 tall, with its top at screenHeight - 216, so its bottom edge
    // meets the screen's bottom.
    EXPECT_EQ(picker->geometry(), QRect(0, screenHeight - 216, 320, 216));
    // Opening the picker fills row 0 with its first selection straight away.
    EXPECT_EQ(field(form, 0)->text(), "北京市东城区");
    // One province down on the wheel.
    PickerView *wheel = picker->pickerView();
    // A tap 40 pixels below the middle of component 0 moves the wheel by one row.
    Finger(wheel).tap(QPoint(wheel->componentRect(0).center().x(), wheel->height() / 2 + 40));
    TestSupport::processEvents();
    EXPECT_EQ(field(form, 0)->text(), "天津市和平区");
    TestSupport::saveScreenshot(m_window.get(), "address_new_picker");

    type(form, 1, " 南京路 1号 ");
    EXPECT_FALSE(picker->isVisible());  // editing hides it
    type(form, 2, "O'Neil");
    type(form, 3, "13912345678");
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), "添加成功");
    const auto sent = requestsTo("address/add.json");
    ASSERT_EQ(sent.size(), 1);
    // The shown region "天津市和平区" is sent as province-city-area with the city repeated. The street's
    // own blanks are kept, which gives two blanks after the area.
    EXPECT_EQ(sent.first().field("address"), "天津市-天津市-和平区  南京路 1号 ");
    EXPECT_EQ(sent.first().field("receiver_name"), "O'Neil");
    EXPECT_EQ(sent.first().field("mobile"), "13912345678");
    // The one typed number is sent both as mobile and as phone.
    EXPECT_EQ(sent.first().field("phone"), "13912345678");
    EXPECT_TRUE(Analytics::current().recorded().contains("event address_new_add"));
    EXPECT_TRUE(top<AddAddressViewController>());  // it leaves only with the alert

    dismissAlert();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return list() && list()->deliveryArray().size() == 1; }));
    // The QPointer becomes null once the picker is deleted together with the form.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !picker; }));  // it left the window with its form
    EXPECT_EQ(list()->deliveryArray().first().receiver_name(), "O'Neil");
}

TEST_F(AddressFormTest, TheEditFormLoadsSavesAndReplacesTheAddress) {
    loginAs(ShopAddressBook::kBookAccount);
    // 6202 is the chosen address: keys and row go when it is replaced.
    DiliveryAddressViewController *listScreen = openList(1);
    tapRow(listScreen->diliveryAddressTableView(), {2, 0});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return heard.size() == 1; }));
    ASSERT_EQ(UserDefaults::standard().string("dilivery_address_address_id"), "6202");
    listScreen = openList(0);
    tapRow(listScreen->diliveryAddressTableView(), {2, 0});
    auto *form = top<AddressDetailViewController>();
    ASSERT_TRUE(form);
    // Fields are read only after the form has finished loading the address.
    ASSERT_TRUE(idle(form));
    EXPECT_EQ(form->addressIdString(), "6202");
    EXPECT_TRUE(form->isChosePickDataType());
    EXPECT_EQ(field(form, 0)->text(), "广东省深圳市");
    EXPECT_EQ(field(form, 1)->text(), "深南大道6号");
    EXPECT_EQ(field(form, 2)->text(), "周舟");
    EXPECT_EQ(field(form, 3)->text(), "13800000002");
    TestSupport::saveScreenshot(m_window.get(), "address_edit_loaded");

    // Saving the unchanged form sends an add and then a removal of 6202. That clears the stored
    // key and the sandbox row.
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), "编辑成功");
    EXPECT_EQ(AlertView::visibleAlerts().last()->tag(), AddressViewController::kSuccessAlertTag);
    // The new one first, then the old one goes.
    const auto sent = requestsTo("address/add.json");
    ASSERT_EQ(sent.size(), 1);
    // The area is empty, so the second '-' is followed directly by the separating blank.
    EXPECT_EQ(sent.first().field("address"), "广东省-深圳市- 深南大道6号");
    ASSERT_EQ(requestsTo("address/remove.json").size(), 1);
    EXPECT_EQ(requestsTo("address/remove.json").first().field("address_id"), "6202");
    EXPECT_FALSE(UserDefaults::standard().contains("dilivery_address_address_id"));
    EXPECT_FALSE(store()->rowForUid(30002));

    int notices = 0;
    QObject observer;
    // The observer is added after the save, so the one notice counted comes from dismissing the
    // success alert.
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_NEWADDRESS_SUCCESS",
                                                    [&](const Notification &) { ++notices; });
    dismissAlert();
    EXPECT_EQ(notices, 1);
    // The list reloads with four entries, none of them 6202.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return list() && list()->deliveryArray().size() == 4; }));
    QStringList ids;
    for (const auto &a : list()->deliveryArray()) ids << a.address_id();
    EXPECT_FALSE(ids.contains("6202"));
}

TEST_F(AddressFormTest, AFailedRemovalKeepsTheFormAndItsInput) {
    loginAs(ShopAddressBook::kBookAccount);
    Go2PageUtility::go2AddressDetailViewController(tab(0)->topViewController(), ShopAddressBook::kRefusedAddressID);
    TestSupport::processEvents();
    auto *form = top<AddressDetailViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(idle(form));
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), "该地址有未完成的订单，暂不能删除");
    // The add went through before the removal was refused, so one add is recorded.
    EXPECT_EQ(requestsTo("address/add.json").size(), 1);
    dismissAlert();
    EXPECT_EQ(top<AddressDetailViewController>(), form);
    // After the refusal the form stays on top with its button enabled and its input intact.
    EXPECT_TRUE(form->rightButton()->isEnabled());
    EXPECT_EQ(field(form, 2)->text(), "郑和");
    // Saving again only retries the removal: the new address is already kept.
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(requestsTo("address/add.json").size(), 1);
    EXPECT_EQ(requestsTo("address/remove.json").size(), 2);
}

// The edit is sent as an add, then a removal of the old address. When the removal is refused
// the list still learns of the added copy, and corrections made afterwards are sent as another
// add: never "编辑成功" for fields the server has not seen.
TEST_F(AddressFormTest, CorrectionsAfterARefusedRemovalAreSentAndTheListShowsEveryCopy) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *listScreen = openList(0);
    const qsizetype before = listScreen->deliveryArray().size();
    int notices = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "YK_NEWADDRESS_SUCCESS",
                                                    [&](const Notification &) { ++notices; });
    Go2PageUtility::go2AddressDetailViewController(listScreen, ShopAddressBook::kRefusedAddressID);
    TestSupport::processEvents();
    auto *form = top<AddressDetailViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(idle(form));
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessage(), "该地址有未完成的订单，暂不能删除");
    // The list already hears of the added copy once, even though the removal was refused.
    EXPECT_EQ(notices, 1);
    dismissAlert();

    // Typing appends to the loaded name.
    type(form, 2, "平");  // the name becomes 郑和平
    // From here the removal is answered with this scripted reply.
    m_server.script("address/remove.json",
                    ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""},
                                                                 {"data", QJsonValue::Null}})
                                           .toJson(QJsonDocument::Compact)});
    save(form);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    const auto adds = requestsTo("address/add.json");
    // The correction goes out as a second add, and the removal is sent again. The alert says an
    // earlier copy is still in the list.
    ASSERT_EQ(adds.size(), 2);
    EXPECT_EQ(adds.at(0).field("receiver_name"), "郑和");
    EXPECT_EQ(adds.at(1).field("receiver_name"), "郑和平");
    EXPECT_EQ(requestsTo("address/remove.json").size(), 2);
    EXPECT_EQ(alertMessage(), "编辑成功，之前保存的一份地址仍在地址列表中");
    dismissAlert();
    EXPECT_EQ(notices, 2);
    // The list grows by two, one for each added copy.
    ASSERT_TRUE(TestSupport::waitUntil([this, before] { return list() && list()->deliveryArray().size() == before + 2; }));
    QStringList names;
    for (const auto &a : list()->deliveryArray()) names << a.receiver_name();
    EXPECT_EQ(names.count("郑和"), 2);  // the old address (the script kept it) and the first copy
    EXPECT_EQ(names.count("郑和平"), 1);
}

TEST_F(AddressFormTest, AnExpiredLoginLeavesTheSaveButtonUsable) {
    const QByteArray expired = QJsonDocument(QJsonObject{{"result", "0"}, {"error", "506"}, {"message", "登录已过期"},
                                                         {"data", QJsonValue::Null}})
                                   .toJson(QJsonDocument::Compact);
    // The list hears of the new copy when the add went through, however the removal ended.
    struct Case {
        const char *name;
        bool edit;
        const char *path;
        int notices;
    };
    // A notice is expected only when the add succeeded, which happens in the case where the
    // removal gets the expired answer.
    const Case cases[] = {{"new address", false, "address/add.json", 0},
                          {"edit, add refused", true, "address/add.json", 0},
                          {"edit, removal refused", true, "address/remove.json", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no alert over the screen and no answer scripted.
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        m_server.clearScripts();
        int notices = 0;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(&observer, "YK_NEWADDRESS_SUCCESS",
                                                        [&](const Notification &) { ++notices; });
        loginAs(ShopAddressBook::kBookAccount);
        AddressViewController *form = nullptr;
        if (c.edit) {
            Go2PageUtility::go2AddressDetailViewController(tab(0)->topViewController(), "6202");
            TestSupport::processEvents();
            form = top<AddressDetailViewController>();
        } else {
            form = openNewForm();
            // Tapping the region row takes the picker's first selection, so the form passes its
            // region check.
            tapRegionRow(form);
            type(form, 1, "南京路1号");
            type(form, 2, "王小琪");
            type(form, 3, "13912345678");
        }
        ASSERT_TRUE(form);
        ASSERT_TRUE(idle(form));
        m_server.script(c.path, ScriptedReply{200, expired});
        // The count is taken before saving, so the +1 shows that the expired reply came from this
        // path.
        const qsizetype sent = requestsTo(c.path).size();
        save(form);
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        EXPECT_EQ(requestsTo(c.path).size(), sent + 1);  // the expired answer came from this road
        EXPECT_EQ(alertMessage(), "登录已过期");
        dismissAlert();
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(tab(0)->topViewController(), form);
        EXPECT_TRUE(form->rightButton()->isEnabled());
        EXPECT_TRUE(idle(form));
        // Each case goes back to the root so the next one starts from tab 0's first screen.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(AddressFormTest, KeyboardAndBackgroundTaps) {
    loginAs(ShopAddressBook::kEmptyAccount);
    AddAddressViewController *form = openNewForm();
    const int screenHeight = DeviceInfo::current().screenSize.height();
    TableView *table = form->addressTableView();
    // Without a keyboard the table is screenHeight - 112 tall. On a screen 568 high that is 456.
    EXPECT_EQ(table->height(), screenHeight - 112);
    // This platform's keyboard covers nothing: the list keeps its height.
    Keyboard::postShow(0);
    TestSupport::processEvents();
    EXPECT_EQ(table->height(), screenHeight - 112);
    Keyboard::postHide(0);
    // A 216-high keyboard shrinks the table to screenHeight - 280. On a 568-high screen that is
    // 288. A zero-height keyboard changes nothing.
    Keyboard::postShow(216);
    TestSupport::processEvents();
    EXPECT_EQ(table->height(), screenHeight - 20 - 44 - 216);
    Keyboard::postHide(216);
    TestSupport::processEvents();
    EXPECT_EQ(table->height(), screenHeight - 112);

    tapRegionRow(form);
    ASSERT_TRUE(form->isPickerShown());
    // A tap on the empty background closes the picker. A second tap on the same spot ends editing,
    // and the typed name is still stored.
    Finger(table).tap(QPoint(160, 250));  // the empty background between the rows and the picker
    EXPECT_FALSE(form->isPickerShown());
    type(form, 2, "李");
    EXPECT_TRUE(field(form, 2)->isEditing());
    Finger(table).tap(QPoint(160, 250));
    EXPECT_FALSE(field(form, 2)->isEditing());
    EXPECT_EQ(form->addAddressData().mname, "李");
}

}  // namespace
