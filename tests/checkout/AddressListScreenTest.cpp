// The delivery-address list against the sandbox, driven through the window.
#include "AddressTestSupport.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "platform/Analytics.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// Drives the delivery-address list through the window against a scripted server. Each test logs in
// as a sandbox account and opens the list either as source 0, which edits with arrows, or as
// source 1, which chooses with check boxes and takes an opener's address id. It then taps,
// swipe-deletes, toggles edit mode or posts a notice. Checks cover the rows' labels and geometry,
// the check boxes, the chosen-address defaults keys, the user's stored row and what the opener
// heard. The fixture's helpers find a row's cell by address id, serve a custom address book and
// report which shown row is ticked.
class AddressListTest : public AddressShellTest {
protected:
    QString topClass() const { return ScreenRegistry::classNameOf(tab(0)->topViewController()); }
    LQAddressTableCell *rowOf(const QString &id) {
        // Each address is its own one-row section, so the id decides only the section.
        const IndexPath path{sectionOf(id), 0};
        // Scrolling the row to the middle first makes the table create a cell for it, since cells
        // exist only for rows in view.
        list()->diliveryAddressTableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return qobject_cast<LQAddressTableCell *>(list()->diliveryAddressTableView()->cellForRowAtIndexPath(path));
    }
    // An address of the book account with the mobile number 13800000009.
    static QJsonObject bookAddress(const QString &id, const QString &receiver, const QString &address) {
        // The uid is the book account's, whose stored row the tests read as 30002. The fixed
        // mobile number lets the long-name test strip a known suffix.
        return QJsonObject{{"address_id", id},      {"uid", "30002"},         {"receiver_name", receiver},
                           {"address", address},    {"mobile", "13800000009"}, {"phone", ""}};
    }
    // The shop answers the address list with this book every time it is asked.
    void serveBook(const QJsonArray &book) {
        // The list is wrapped in the result "1" envelope that the other scripted replies also use.
        ScriptedReply reply{200, QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""}, {"data", book}})
                                     .toJson(QJsonDocument::Compact)};
        reply.times = -1;
        m_server.script("address/addresses.json", reply);
    }
    // Returns the first shown id whose cell is both checked and showing its check image, or an
    // empty string if none is. A checked row whose image is hidden, as in edit mode, does not
    // count.
    QString tickedShown() {
        for (const QString &id : shownIds()) {
            LQAddressTableCell *cell = rowOf(id);
            if (cell && cell->isChecked() && cell->selectImageView()->isVisible()) return id;
        }
        return {};
    }
};

TEST_F(AddressListTest, AnAccountWithoutAddressesShowsTheAddRowAndTheFooter) {
    loginAs(ShopAddressBook::kEmptyAccount);
    DiliveryAddressViewController *screen = openList(0);
    ASSERT_TRUE(screen);
    TableView *table = screen->diliveryAddressTableView();
    // The one section is the add row, 44 high, and the empty-book message sits in the footer.
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 44);
    ASSERT_TRUE(table->tableFooterView());
    const auto labels = table->tableFooterView()->findChildren<Label *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), "您还没有地址");
    TestSupport::saveScreenshot(m_window.get(), "address_list_empty");
}

TEST_F(AddressListTest, RowsShowTheServersAddressesAsStored) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(0);
    ASSERT_EQ(shownIds(), QStringList({"6201", "6202", "6203", "6204"}));
    // The footer appears only when the book is empty.
    EXPECT_FALSE(screen->diliveryAddressTableView()->tableFooterView());
    struct Row {
        const char *id;
        const char *region;
        const char *street;
        const char *namePhone;
    };
    const Row rows[] = {
        {"6201", "上海-上海市-徐汇区", "漕溪北路'88'号", "O'Brien 小琪    13800000001"},
        {"6202", "广东省-深圳市", "深南大道6号", "周舟    13800000002"},
        {"6203", "浙江省-杭州市-西湖区", "文三路90号3幢", "吴越    13800000003"}  // blanks dropped,
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.id);
        LQAddressTableCell *cell = rowOf(r.id);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->userAddressLabel()->text(), QString::fromUtf8(r.region));
        EXPECT_EQ(cell->userDetailAddressLabel()->text(), QString::fromUtf8(r.street));
        // The receiver and the mobile number are joined by four spaces, the same separator the
        // long-name test strips.
        EXPECT_EQ(cell->userNamePhoneLabel()->text(), QString::fromUtf8(r.namePhone));
        // Source 0 edits: the arrow, never a check box.
        EXPECT_TRUE(cell->arrowImageview()->isVisible());
        EXPECT_FALSE(cell->selectImageView()->isVisible());
        // Each address in deliveryArray sits one section below its index because of the add row,
        // hence the minus one.
        const qreal h = DiliveryAddressViewController::streetHeight(
            screen->deliveryArray().at(sectionOf(r.id) - 1).address());
        // The row is the street's height plus 62, and the name line starts 35 below the top: a
        // street 20 high gives a row of 82 and a label top of 55.
        EXPECT_EQ(screen->diliveryAddressTableView()->rectForRowAtIndexPath({sectionOf(r.id), 0}).height(), h + 62);
        EXPECT_EQ(cell->userNamePhoneLabel()->geometry().top(), qRound(h + 35));
    }
}

TEST_F(AddressListTest, ChoosingFromASourceOneListStoresFirstAndTellsTheOpenerAfterLeaving) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1, "6202");
    ASSERT_TRUE(screen);
    // Opened with only an opener's id, nothing has been chosen yet.
    EXPECT_FALSE(screen->isHadChooseAddress());
    EXPECT_EQ(tickedShown(), "6202");  // the opener's id without a stored choice

    tapRow(screen->diliveryAddressTableView(), {sectionOf("6203"), 0});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !heard.isEmpty(); }));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().toJsonObject().value("address_id").toString(), "6203");
    // False means the opener was told only after the list had left the top of the stack.
    EXPECT_FALSE(heardWithListOnTop.first());
    EXPECT_EQ(heardKeyId.first(), "6203");
    const auto row = store()->rowForUid(30002);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("address_id").toString(), "6203");
    // The stored row carries the user's nickname under tk, and it must not be empty.
    EXPECT_EQ(row->value("tk").toString(), YKUserInfoUtility::shareData()->m_userDataInfo()->mnickname());
    EXPECT_FALSE(row->value("tk").toString().isEmpty());
    // The stored key keeps spaces inside the street that the row's street label does not show.
    EXPECT_EQ(UserDefaults::standard().string("dilivery_address_address"), "浙江省-杭州市-西湖区 文三路 90号 3幢");

    // The stored row now wins over the opener's id.
    DiliveryAddressViewController *again = openList(1, "6201");
    EXPECT_TRUE(again->isHadChooseAddress());
    EXPECT_EQ(tickedShown(), "6203");
}

TEST_F(AddressListTest, DeletingTheTickedAddressHandsOverTheFirstRemaining) {
    loginAs(ShopAddressBook::kBookAccount);
    // Opening from source 1 and tapping 6201 makes it the stored choice before the delete.
    DiliveryAddressViewController *screen = openList(1, "6201");
    // Chosen earlier: keys and the user's row hold 6201.
    tapRow(screen->diliveryAddressTableView(), {sectionOf("6201"), 0});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return heard.size() == 1; }));
    screen = openList(1, "6201");
    ASSERT_EQ(tickedShown(), "6201");

    swipeDelete(screen->diliveryAddressTableView(), {sectionOf("6201"), 0});
    ASSERT_TRUE(idle(screen));
    // The second hand-over is the replacement for the deleted ticked address.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return heard.size() == 2; }));
    EXPECT_EQ(shownIds(), QStringList({"6202", "6203", "6204"}));
    EXPECT_EQ(heard.last().toJsonObject().value("address_id").toString(), "6202");
    EXPECT_EQ(tickedShown(), "6202");
    // The store forgot the deleted address: keys and row.
    EXPECT_FALSE(UserDefaults::standard().contains("dilivery_address_address_id"));
    EXPECT_FALSE(store()->rowForUid(30002));
    // The add row plus the three remaining addresses gives 4 sections.
    EXPECT_EQ(screen->diliveryAddressTableView()->numberOfSections(), 4);
    // Exactly one remove request is sent, and it carries the deleted id.
    ASSERT_EQ(requestsTo("address/remove.json").size(), 1);
    EXPECT_EQ(requestsTo("address/remove.json").first().field("address_id"), "6201");
}

TEST_F(AddressListTest, DeletingAnUntickedAddressHandsNothingOver) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1, "6201");
    swipeDelete(screen->diliveryAddressTableView(), {sectionOf("6203"), 0});
    ASSERT_TRUE(idle(screen));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !shownIds().contains("6203"); }));
    // Extra event processing gives a late hand-over time to show up before the check that none
    // came.
    TestSupport::processEvents(50);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(tickedShown(), "6201");
}

TEST_F(AddressListTest, ARefusedDeleteChangesNothingAndShowsTheMessage) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1, ShopAddressBook::kRefusedAddressID);
    // Index 3 is the fourth address, 6204, shown in section 4; writing its keys makes it the
    // ticked row that the swipe then deletes.
    Lanqi_userAddressData::writeChosenAddressKeys(screen->deliveryArray().at(3));
    swipeDelete(screen->diliveryAddressTableView(), {4, 0});
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    // After the server refuses, the rows, the tick, the keys and the opener stay as they were.
    EXPECT_EQ(alertMessage(), "该地址有未完成的订单，暂不能删除");
    EXPECT_EQ(shownIds(), QStringList({"6201", "6202", "6203", "6204"}));
    EXPECT_EQ(tickedShown(), "6204");
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(UserDefaults::standard().string("dilivery_address_address_id"), "6204");
    dismissAlert();
    // Dismissing the alert brings the loading count back to zero.
    EXPECT_EQ(screen->g_loadingViewRetainCount(), 0);
}

TEST_F(AddressListTest, EditModeTogglesTheButtonAndTheCheckBoxes) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1, "6202");
    // The edit button is the navigation item's right bar view, and its title flips between the two
    // texts on each tap.
    auto *button = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "编辑");
    tap(button);
    EXPECT_EQ(button->currentTitle(), "完成");
    EXPECT_TRUE(screen->diliveryAddressTableView()->isEditing());
    // In edit mode no row shows its check image, and after leaving edit mode every row shows it
    // again.
    for (const QString &id : shownIds()) EXPECT_FALSE(rowOf(id)->selectImageView()->isVisible()) << id.toStdString();
    TestSupport::saveScreenshot(m_window.get(), "address_list_editing");
    tap(button);
    EXPECT_EQ(button->currentTitle(), "编辑");
    EXPECT_FALSE(screen->diliveryAddressTableView()->isEditing());
    for (const QString &id : shownIds()) EXPECT_TRUE(rowOf(id)->selectImageView()->isVisible()) << id.toStdString();
    // The add row can never be deleted.
    EXPECT_FALSE(screen->canEditRowAtIndexPath(screen->diliveryAddressTableView(), {0, 0}));
}

// Rows made or reused while scrolling a long book take the check box of the mode the list is
// in, also right after a switch into or out of edit mode.
TEST_F(AddressListTest, RowsMadeOrReusedAcrossEditSwitchesShowTheRightCheckBox) {
    loginAs(ShopAddressBook::kBookAccount);
    QJsonArray book;
    // Twelve addresses, ids 6500 to 6511, make the table longer than the window.
    for (int i = 0; i < 12; ++i)
        book.append(bookAddress(QString::number(6500 + i), QStringLiteral("收货人%1").arg(i),
                                QStringLiteral("浙江省-杭州市-西湖区 文三路%1号").arg(i)));
    serveBook(book);
    DiliveryAddressViewController *screen = openList(1, "6500");
    ASSERT_EQ(shownIds().size(), 12);
    TableView *table = screen->diliveryAddressTableView();
    ASSERT_LT(table->visibleCells().size(), 13);  // long enough to scroll and reuse rows
    auto *button = qobject_cast<Button *>(screen->navigationItem()->rightBarView());
    ASSERT_TRUE(button);
    struct Pass {
        bool editing;
        bool bottomFirst;  // where the switch happens: the rows seen after it are made or reused
    };
    // The list starts out of edit mode, so the taps go into edit mode, out, in and out again.
    // bottomFirst alternates the end the walk starts from, so both fresh and reused cells are
    // checked right after a switch.
    for (const Pass pass : {Pass{true, false}, Pass{false, true}, Pass{true, true}, Pass{false, false}}) {
        SCOPED_TRACE(pass.editing ? "editing" : "not editing");
        tap(button);
        ASSERT_EQ(table->isEditing(), pass.editing);
        QStringList ids = shownIds();
        if (pass.bottomFirst) std::reverse(ids.begin(), ids.end());
        for (const QString &id : ids) {
            LQAddressTableCell *cell = rowOf(id);
            ASSERT_TRUE(cell) << id.toStdString();
            EXPECT_EQ(cell->selectImageView()->isVisible(), !pass.editing) << id.toStdString();
        }
    }
}

// The receiver and the mobile number share a line: a receiver too long for it is cut with "…"
// and the whole number stays in view, in the list that edits and in the one that chooses.
TEST_F(AddressListTest, ALongReceiverIsCutBeforeTheMobileNumber) {
    loginAs(ShopAddressBook::kBookAccount);
    struct Row {
        const char *id;
        QString name;
        bool cut;
    };
    // A 60-character name of wide characters and one of Latin letters must both be cut; the short
    // name must be shown whole.
    const Row rows[] = {{"6601", QString(60, QChar(u'王')), true},
                        {"6602", QString(60, QLatin1Char('W')), true},
                        {"6603", QStringLiteral("周舟"), false}};
    QJsonArray book;
    for (const Row &r : rows)
        book.append(bookAddress(QString::fromLatin1(r.id), r.name, QStringLiteral("浙江省-杭州市-西湖区 文三路90号")));
    serveBook(book);
    // Each book is checked in the editing list and in the choosing list.
    for (const int source : {0, 1}) {
        SCOPED_TRACE(source);
        openList(source);
        for (const Row &r : rows) {
            SCOPED_TRACE(r.id);
            LQAddressTableCell *cell = rowOf(QString::fromLatin1(r.id));
            ASSERT_TRUE(cell);
            Label *line = cell->userNamePhoneLabel();
            const QString text = line->text();
            ASSERT_TRUE(text.endsWith(QStringLiteral("    13800000009"))) << text.toStdString();
            // Removing the separator and number leaves just the receiver as shown.
            const QString shownName = text.chopped(QStringLiteral("    13800000009").size());
            if (r.cut) {
                // A cut name ends in U+2026, and what comes before it must be the start of the
                // real name.
                ASSERT_TRUE(shownName.endsWith(QChar(0x2026))) << shownName.toStdString();
                EXPECT_TRUE(r.name.startsWith(shownName.chopped(1)));
                EXPECT_GT(shownName.size(), 3);  // the name's start still reads
            } else {
                EXPECT_EQ(shownName, r.name);
            }
            // The whole line fits the label, which ends before the arrow or the check panel.
            EXPECT_LE(QFontMetricsF(line->font()).horizontalAdvance(text), line->width());
            // At 245 or less, the label stays left of the arrow or check panel.
            EXPECT_LE(line->geometry().right(), 245);
        }
        // The list is popped without animation, so the next source opens on a clean stack.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(AddressListTest, TheNewAddressNoticeAsksForTheListAgain) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(0);
    // The request count before the notice proves that the notice alone asks for the list once
    // more.
    const qsizetype before = requestsTo("address/addresses.json").size();
    m_server.script("address/addresses.json",
                    ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "1"}, {"error", ""}, {"message", ""},
                                                                 {"data", QJsonArray{QJsonObject{{"address_id", "7001"},
                                                                                                 {"address", "a-b-c d"}}}}})
                                           .toJson(QJsonDocument::Compact),
                                  200});
    // The reply above now serves a one-address book that the refetch must show.
    NotificationCenter::defaultCenter().post("YK_NEWADDRESS_SUCCESS");
    // Emptied at once: no stale row to tap while the list is on its way.
    EXPECT_EQ(screen->diliveryAddressTableView()->numberOfSections(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownIds() == QStringList{"7001"}; }));
    EXPECT_EQ(requestsTo("address/addresses.json").size(), before + 1);
    // The add row plus the one new address gives 2 sections.
    EXPECT_EQ(screen->diliveryAddressTableView()->numberOfSections(), 2);
}

TEST_F(AddressListTest, SessionErrorRemovesTheKeysButLeavesTheRow) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1);
    // Choosing 6202 first stores keys and a row for the session error to act on.
    tapRow(screen->diliveryAddressTableView(), {sectionOf("6202"), 0});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return heard.size() == 1; }));
    // This failed reply is what the list gets on the next open.
    m_server.script("address/addresses.json",
                    ScriptedReply{200, QJsonDocument(QJsonObject{{"result", "0"}, {"error", "506"}, {"message", "登录已过期"},
                                                                 {"data", QJsonValue::Null}})
                                           .toJson(QJsonDocument::Compact)});
    openList(1);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !UserDefaults::standard().contains("dilivery_address_address_id"); }));
    // Every chosen-address key is gone, but the stored row for uid 30002 still holds 6202.
    for (const QString &key : Lanqi_userAddressData::chosenAddressKeys())
        EXPECT_FALSE(UserDefaults::standard().contains(key)) << key.toStdString();
    EXPECT_EQ(store()->rowForUid(30002).value_or(QVariantMap()).value("address_id").toString(), "6202");
}

TEST_F(AddressListTest, TheAddRowOpensTheNewAddressForm) {
    loginAs(ShopAddressBook::kEmptyAccount);
    DiliveryAddressViewController *screen = openList(0);
    tapRow(screen->diliveryAddressTableView(), {0, 0});
    ASSERT_TRUE(TestSupport::waitUntil([this] { return top<AddAddressViewController>() != nullptr; }));
    // Tapping the add row also records the address_add analytics event.
    EXPECT_TRUE(Analytics::current().recorded().contains("event address_add"));
}

}  // namespace

namespace {
// In choose mode the grey check panel reaches past the card; the card's right edge and its
// rounded corners must still be drawn over it, in the window as the shopper sees it.
TEST_F(AddressListTest, ChoosePanelStaysInsideTheCardsRoundedOutline) {
    loginAs(ShopAddressBook::kBookAccount);
    DiliveryAddressViewController *screen = openList(1, "6202");
    ASSERT_TRUE(screen);
    // The check panel's grey, compared against the card's edge pixels.
    const QColor panel = Color::rgb(252, 252, 252);
    for (const QString &id : shownIds()) {
        SCOPED_TRACE(id.toStdString());
        LQAddressTableCell *cell = rowOf(id);
        ASSERT_TRUE(cell);
        // The window is grabbed after rowOf has scrolled the row into view, so its pixels are on
        // screen.
        const QImage shot = m_window->grab().toImage();
        const QRect card(cell->mapTo(m_window.get(), QPoint(0, 0)), cell->size());
        const int middle = card.center().y();
        // The right edge is the card's border, not the panel running past it.
        const QColor edge = shot.pixelColor(card.right(), middle);
        EXPECT_NE(edge, panel);
        // A lightness under 240 means a border is drawn there, not the near-white panel.
        EXPECT_LT(edge.lightness(), 240);
        // Right of the card only the list's ground shows.
        EXPECT_EQ(shot.pixelColor(card.right() + 2, middle), Color::whiteColor());
        // The rounded corners stay round: their outer pixel is the ground, never the panel.
        EXPECT_EQ(shot.pixelColor(card.right(), card.top()), Color::whiteColor());
        EXPECT_EQ(shot.pixelColor(card.right(), card.bottom()), Color::whiteColor());
    }
}
}  // namespace
