/*
 * Tests for the prize-claim screen, run on the LotteryTest fixture. The open helper pushes that
 * screen by its registry name with fixed values. Each test then scripts the sandbox's answer to
 * magic_box/receive.json, taps through the window, and checks the request sent and the alert,
 * toast or success panel that follows. State carries between cases: a stored address, sandbox
 * scripts, ScreenRegistry entries and the tab's screen stack. Loops therefore pop screens, clear
 * scripts or toasts, and order their cases so each pass starts from a known state.
 */
#include <gtest/gtest.h>

#include "support/BadAnswers.h"

#include <QDateTime>

#include "LotteryTestSupport.h"
#include "lottery/LotteryShare.h"
#include "lottery/magicbox/LanQiMagicBoxViewController.h"
#include "partners/PartnerFakes.h"
#include "ui/ActionSheet.h"
#include "lottery/prizes/LanQiPrizeDetailViewController.h"
#include "ui/PickerView.h"
#include "views/Controls.h"

namespace {

// Walks every Label under root and returns the first one that is both visible and has exactly this
// text, otherwise nullptr. Tests use the result as a boolean, so a hidden label with the same text
// does not count as shown.
Label *shownLabel(QWidget *root, const QString &text) {
    for (Label *label : root->findChildren<Label *>())
        if (label->isVisible() && label->text() == text) return label;
    return nullptr;
}

}  // namespace

class ClaimTest : public LotteryTest {
protected:
    // Pushes the claim screen with hash "mx000001", which later tests expect back as the request's
    // "hash" field. The optional box is passed as upviewcontroller so a test can read the box's
    // isGetPrize after a claim. The default null pushes the screen with no box behind it.
    LanQiPrizeDetailViewController *open(QObject *box = nullptr) {
        return push<LanQiPrizeDetailViewController>(QStringLiteral("LanQiPrizeDetailViewController"),
                                                    {{"fromeMyPrizeListView", false},
                                                     {"moment", "normal"},
                                                     {"m_fromSource", 1},
                                                     {"prizename", QStringLiteral("水漾玻尿酸补水面膜 单片")},
                                                     {"hashlink", "mx000001"},
                                                     {"upviewcontroller", QVariant::fromValue(box)}});
    }
};

// No address is stored here, so the placeholder text shows and the claim stops at its own alert.
TEST_F(ClaimTest, WithoutAnAddressTheClaimOnlyAsksForOne) {
    LanQiPrizeDetailViewController *claim = open();
    ASSERT_TRUE(claim);
    EXPECT_TRUE(shownLabel(claim, LanQiPrizeDetailViewController::kNoAddressText));
    EXPECT_TRUE(claim->navigationItem()->rightBarView());
    tap(claim->getprize_btn());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("地址不能为空！"));
    // Runs the event loop for 50 ms so that a request sent asynchronously would already have
    // reached the sandbox before the emptiness check.
    TestSupport::processEvents(50);
    EXPECT_TRUE(requestsTo("magic_box/receive.json").isEmpty());
}

// The magic box's grounds show the box on their stage, behind the form; the scanner's has no stage.
TEST_F(ClaimTest, TheMagicBoxsGroundShowsTheGiftOnItsStage) {
    // moment is the value handed to the screen; gift says whether a "stageGift" image is expected
    // in its background view.
    struct Case {
        const char *moment;
        bool gift;
    };
    storeAddress();
    for (const Case &c : {Case{"normal", true}, Case{"night", true}, Case{"magic", true}, Case{"QRCode", false}}) {
        SCOPED_TRACE(c.moment);
        auto *claim = push<LanQiPrizeDetailViewController>(
            QStringLiteral("LanQiPrizeDetailViewController"),
            {{"fromeMyPrizeListView", false}, {"moment", c.moment}, {"prizename", QStringLiteral("水漾玻尿酸补水面膜 单片")}});
        ASSERT_TRUE(claim);
        auto *gift = claim->backgroundView()->findChild<ImageView *>("stageGift");
        // Comparing presence with the expectation catches both a missing gift and an unexpected
        // one. The ASSERT ends the test before a null gift could be dereferenced.
        ASSERT_EQ(gift != nullptr, c.gift);
        if (gift) {
            EXPECT_TRUE(gift->isVisible());
            EXPECT_FALSE(gift->image().isNull());
            // Maps the gift's origin into the claim's coordinates so its rectangle can be checked
            // against the claim's own rect.
            const QRect shown(gift->mapTo(claim, QPoint()), gift->size());
            EXPECT_TRUE(claim->rect().contains(shown));
            // Under the claim button, so the form in front of it stays whole.
            EXPECT_GE(shown.top(), claim->getprize_btn()->geometry().bottom());
        }
        // Pops without animation and drains events so the next case is pushed onto a stack holding
        // only the tab's root.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(ClaimTest, TheStoredAddressAndTheChosenDayGoWithTheClaim) {
    storeAddress();
    LanQiPrizeDetailViewController *claim = open();
    ASSERT_TRUE(claim);
    EXPECT_FALSE(shownLabel(claim, LanQiPrizeDetailViewController::kNoAddressText));
    EXPECT_TRUE(shownLabel(claim, QStringLiteral("王小琪")));
    // "6001" is the address id the test expects storeAddress to have saved, read back through the
    // screen.
    EXPECT_EQ(claim->sqlSelectAdressid(), "6001");
    // The claim button's top sits 15 below the bottom of m_bottomview.
    EXPECT_DOUBLE_EQ(View::frame(claim->getprize_btn()).y(), LSAdditional::bottom(claim->m_bottomview()) + 15);
    // The address lines and the time end before their arrows, which stand at x 252.
    for (Label *line : claim->addadddressbtn()->findChildren<Label *>())
        EXPECT_LE(LSAdditional::right(line), 246) << line->text().toStdString();
    EXPECT_LE(LSAdditional::right(claim->sendtimeLabel()), 246);

    struct Case {
        int row;
        QString day;
    };
    // Each row is paired with the prefer_delivery_day value it should send. Row 0 sends an empty
    // string, so the field is present but blank.
    const Case cases[] = {{2, "weekend"}, {1, "weekday"}, {0, ""}};
    // Scripted once before the loop, so every one of the three taps gets the same refusal and the
    // form stays open for the next row.
    answer("magic_box/receive.json", "error");
    for (const Case &c : cases) {
        ASSERT_NO_FATAL_FAILURE(chooseOnWheel(claim->sendtime_btn(), c.row));
        EXPECT_EQ(claim->sendtimeLabel()->text(), LanQiPrizeDetailViewController::kPickerSource.at(c.row));
        // Counting first lets the wait tell this tap's request apart from those of earlier rows.
        const int before = int(requestsTo("magic_box/receive.json").size());
        tap(claim->getprize_btn());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsTo("magic_box/receive.json").size() > before; }));
        ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
        // Dismissing the alert is needed because the next row's wait only checks that some alert
        // is visible. A leftover alert would satisfy it at once.
        AlertView::visibleAlerts().first()->pressButton(0);
        const SandboxRequest sent = requestsTo("magic_box/receive.json").last();
        // Compares the whole ordered list, so an extra, missing or reordered field fails as well
        // as a wrong value.
        EXPECT_EQ(sent.fields, (QList<QPair<QString, QString>>{
                                   {"hash", "mx000001"}, {"address_id", "6001"}, {"prefer_delivery_day", c.day},
                                   {"gateway", ""}, {"use_balance", "0"}}));
        EXPECT_FALSE(claim->isSuccessShown());  // refused: the form stays for another try
        TestSupport::processEvents();
    }
}

// Each day chosen shows whole before its arrow, with and without an address: drawn as the same
// text at the largest size that fits, not cut short.
TEST_F(ClaimTest, EachChosenDayShowsWholeBeforeItsArrow) {
    // Renders the label and its children onto a transparent ARGB image, so two labels can be
    // compared pixel for pixel.
    const auto drawn = [](Label *label) {
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // The pass without an address must run first, because storeAddress is never undone inside this
    // test.
    for (const bool withAddress : {false, true}) {
        SCOPED_TRACE(withAddress ? "with an address" : "without an address");
        if (withAddress) storeAddress();
        LanQiPrizeDetailViewController *claim = open();
        ASSERT_TRUE(claim);
        for (int row = 0; row < LanQiPrizeDetailViewController::kPickerSource.size(); ++row) {
            SCOPED_TRACE(row);
            ASSERT_NO_FATAL_FAILURE(chooseOnWheel(claim->sendtime_btn(), row));
            Label *day = claim->sendtimeLabel();
            ASSERT_EQ(day->text(), LanQiPrizeDetailViewController::kPickerSource.at(row));
            EXPECT_LE(LSAdditional::right(day), 246);
            // Shrinks a copy of the font one pixel at a time until the text's advance fits the
            // label's width. For example, text 110 wide at 14 px in a 100-wide label steps down
            // until it is 100 or less. The loop stops at 1 px. If the font was set in points,
            // pixelSize is -1, the loop never runs and the check below fails.
            QFont whole = day->font();
            while (whole.pixelSize() > 1 && QFontMetricsF(whole).horizontalAdvance(day->text()) > day->width())
                whole.setPixelSize(whole.pixelSize() - 1);
            EXPECT_GE(whole.pixelSize(), 10);
            // A fresh label with the same size, colour, text and the fitted font. Equal images
            // mean the screen drew the whole text at that size rather than eliding it.
            Label reference;
            reference.resize(day->size());
            reference.setFont(whole);
            reference.setTextColor(day->textColor());
            reference.setText(day->text());
            EXPECT_TRUE(drawn(day) == drawn(&reference));
        }
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// At 480 high the claim's wheel shows the longest day whole, not cut at both ends.
TEST_F(ClaimTest, TheDeliveryDayWheelShowsEachDayWhole) {
    storeAddress();
    LanQiPrizeDetailViewController *claim = open();
    ASSERT_TRUE(claim);
    // Tapping the day button opens the picker. The shared helper then checks every entry of
    // kPickerSource against that picker.
    tap(claim->sendtime_btn());
    expectDeliveryDaysFitTheWheel(claim->window()->findChild<LanqiCommonPickerView *>(),
                                  LanQiPrizeDetailViewController::kPickerSource);
}

TEST_F(ClaimTest, TheAnswerShowsTheOrderOrItsRefusal) {
    storeAddress();
    struct Case {
        QJsonValue data;
        QString alert;
        QString order;
    };
    // A number or a string that is taken as an order gives an order label. "error" and "expired"
    // give the listed alert instead.
    const Case cases[] = {{9000123, "", "订单号: 9000123"},
                          {"T2026120001", "", "订单号: T2026120001"},
                          {"error", "参数错误!", ""},
                          {"expired", "超过有效期!", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toVariant().toString().toStdString());
        // A magic box sits under the claim with isGetPrize set to 0. A success must turn it to 1,
        // and a refusal must leave it at 0.
        auto *box = push<LanQiMagicBoxViewController>(QStringLiteral("LanQiMagicBoxViewController"), {{"moment", "normal"}});
        box->setIsGetPrize(0);
        LanQiPrizeDetailViewController *claim = open(box);
        // Clears earlier scripts so this tap gets only this case's answer.
        m_server.clearScripts();
        answer("magic_box/receive.json", c.data);
        tap(claim->getprize_btn());
        // Waits for whichever outcome comes first. The branch below then decides which one was
        // expected.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return claim->isSuccessShown() || !AlertView::visibleAlerts().isEmpty(); }));
        if (c.order.isEmpty()) {
            EXPECT_EQ(AlertView::visibleAlerts().first()->message(), c.alert);
            AlertView::visibleAlerts().first()->pressButton(0);
            EXPECT_EQ(box->isGetPrize(), 0);
            EXPECT_TRUE(claim->getprize_btn()->isVisible());
        } else {
            EXPECT_TRUE(shownLabel(claim->successView(), c.order));
            EXPECT_FALSE(claim->getprize_btn()->isVisible());
            EXPECT_EQ(box->isGetPrize(), 1);
        }
        // Pops back to the root, which removes both the claim and the box pushed in this case.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// A refused claim says why in its toast; one whose answer has no words says the shared message
// rather than showing an empty toast.
TEST_F(ClaimTest, ARefusedClaimToastsItsWordsOrTheSharedMessage) {
    storeAddress();
    // The fallback text that a refusal carrying no words must show.
    const QString shared = LanqiRequestError::storedText(LanqiRequestError::NotJSONObject);
    struct Case {
        const char *name;
        QJsonValue data;
        QString message;
        QString shown;
    };
    // The third case's message is a single space. It must be treated as no words and fall back to
    // the shared text.
    const Case cases[] = {{"refused with words", QJsonValue::Null, QStringLiteral("奖品已领取"), QStringLiteral("奖品已领取")},
                          {"refused without words", QJsonValue::Null, QString(), shared},
                          {"phone check without words", "verify_mobile", QStringLiteral(" "), shared}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LanQiPrizeDetailViewController *claim = open();
        ASSERT_TRUE(claim);
        answer("magic_box/receive.json", c.data, "0", {}, c.message);
        tap(claim->getprize_btn());
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !shownToasts().isEmpty(); }));
        // Exactly one toast is expected, carrying the case's text.
        EXPECT_EQ(shownToasts(), QStringList{c.shown});
        EXPECT_FALSE(claim->isSuccessShown());
        // Clears toasts so the next case's wait does not pass on this case's toast.
        clearToasts();
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

TEST_F(ClaimTest, TheCashCouponPanelNamesTheCouponAndItsLastDay) {
    LanQiPrizeDetailViewController *claim = open();
    ASSERT_TRUE(claim);
    // The expiry is given as seconds since the epoch, in string form.
    claim->setExpire_time("1797062400");
    claim->showCashSuccess(QStringLiteral("满100减20元现金券"));
    TestSupport::processEvents();
    EXPECT_TRUE(claim->isSuccessShown());
    EXPECT_FALSE(claim->getprize_btn()->isVisible());
    EXPECT_TRUE(shownLabel(claim, QStringLiteral("恭喜，领取成功！")));
    EXPECT_TRUE(shownLabel(claim, QStringLiteral("满100减20元现金券")));
    EXPECT_TRUE(shownLabel(claim, QStringLiteral("已成功领取")));
    // Builds the expected day the same way, in local time with the "M.dd" pattern.
    const QString day = QDateTime::fromSecsSinceEpoch(1797062400).toString("M.dd");
    EXPECT_TRUE(shownLabel(claim, QStringLiteral("有效期截止至%1日,请及时使用").arg(day)));
    // The view with tag 152 is the one the cash coupon button must sit 15 below.
    QWidget *box = View::viewWithTag(claim, 152);
    ASSERT_TRUE(box);
    Button *cash = nullptr;
    // If several visible buttons carry this title, the last one found is used.
    for (Button *button : claim->findChildren<Button *>())
        if (button->isVisible() && button->title() == QStringLiteral("查看现金券")) cash = button;
    ASSERT_TRUE(cash);
    EXPECT_DOUBLE_EQ(View::frame(cash).y(), LSAdditional::bottom(box) + 15);
    tap(cash);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMyPrizeListViewController"; }));
}

// A coupon claimed without an expiry (blank or "0") names no last day, never one in 1970.
TEST_F(ClaimTest, TheCashCouponPanelOfACouponWithoutAnExpiryNamesNoLastDay) {
    // A blank, a whitespace-only and a "0" expiry must all be treated as having no expiry.
    for (const char *expiry : {"", " ", "0"}) {
        SCOPED_TRACE(expiry);
        LanQiPrizeDetailViewController *claim = open();
        ASSERT_TRUE(claim);
        claim->setExpire_time(QString::fromLatin1(expiry));
        claim->showCashSuccess(QStringLiteral("满100减20元现金券"));
        TestSupport::processEvents();
        EXPECT_TRUE(shownLabel(claim, QStringLiteral("已成功领取")));
        // No visible text may carry the expiry sentence's opening words.
        for (const QString &text : BadAnswers::visibleTexts(claim)) {
            EXPECT_FALSE(text.contains(QStringLiteral("有效期截止至"))) << text.toStdString();
        }
        EXPECT_EQ(BadAnswers::wordsAboutNothing(claim), QStringList());
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}

// The success panel's share sends the claim's own text through the lottery's one share helper.
TEST_F(ClaimTest, TheSuccessPanelSharesTheClaimsText) {
    // Records the URLs opened through its opener, which the text-message share is checked against
    // below.
    FakePartners partners;
    LanQiPrizeDetailViewController *claim = open();
    ASSERT_TRUE(claim);
    claim->showSuccessView(QStringLiteral("9000123"));
    const QString text = QStringLiteral("我刚通过蓝琪魔盒摇到一个水漾玻尿酸补水面膜 单片，太爽了！还有很多其它奖品，你也赶快下载个蓝琪优选客户端试试吧,地址：") +
                         LotteryShare::downloadAddress();
    QVariantMap made;
    // Replaces the share screen's registration to capture the values it is given. It returns a
    // prize list screen so that a screen is still pushed. The registration is removed right after
    // the press.
    ScreenRegistry::registerScreen("SinaShareViewController", [&made](const QVariantMap &values) {
        made = values;
        return ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController"));
    });
    claim->GotoShare();
    ASSERT_TRUE(ActionSheet::topSheet());
    // Button 1 of the sheet leads to the registered share screen.
    ActionSheet::topSheet()->pressButton(1);
    TestSupport::processEvents();
    ScreenRegistry::unregisterScreen("SinaShareViewController");
    EXPECT_EQ(made.value("mdes").toString(), QStringLiteral("#蓝琪魔盒# ") + text);
    EXPECT_EQ(made.value("m_pageSource").toString(), "magic");
    tab(0)->popViewController(false);
    TestSupport::processEvents();

    claim->GotoShare();
    // Button 3 opens an "sms" URL through the partner opener.
    ActionSheet::topSheet()->pressButton(3);
    TestSupport::processEvents();
    ASSERT_FALSE(partners.opener->opened.isEmpty());
    EXPECT_EQ(partners.opener->opened.last().scheme(), "sms");
    // The message body is the bare text, percent-encoded, without the "#蓝琪魔盒# " prefix that the
    // other share adds.
    EXPECT_EQ(partners.opener->opened.last().query(QUrl::FullyEncoded),
              "body=" + QString::fromLatin1(QUrl::toPercentEncoding(text)));
}

// The address row stays a working button after an address is shown in it: a press lays out
// the button's own title, which showing an address must leave alone. Both roads to a shown
// address (stored, and chosen in the list after the placeholder), tapped twice through the window.
TEST_F(ClaimTest, TheAddressRowAnswersAfterAnAddressIsShown) {
    // choose holds the callback handed to the address list, and listsOpened counts every time the
    // list is made.
    std::function<void(const QVariant &)> choose;
    int listsOpened = 0;
    ScreenRegistry::registerScreen("DiliveryAddressViewController", [&](const QVariantMap &values) {
        ++listsOpened;
        choose = values.value("action").value<std::function<void(const QVariant &)>>();
        return ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController"));
    });
    const QJsonObject chosen{{"address_id", "6002"},
                             {"receiver_name", QStringLiteral("李明")},
                             {"address", QStringLiteral("北京-北京市-海淀区 中关村大街1号")},
                             {"mobile", "13900139000"}};
    // The chosen pass removes the four stored keys so the placeholder shows. This undoes what the
    // stored pass saved before it.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "chosen");
        if (stored) storeAddress();
        else
            for (const char *key : {"dilivery_address_address_id", "dilivery_address_receiver_name",
                                    "dilivery_address_address", "dilivery_address_mobile"})
                UserDefaults::standard().remove(key);
        LanQiPrizeDetailViewController *claim = open();
        ASSERT_TRUE(claim);
        const int before = listsOpened;
        if (!stored) {
            EXPECT_TRUE(shownLabel(claim, LanQiPrizeDetailViewController::kNoAddressText));
            tap(claim->addadddressbtn());
            // Waits both for the list's count to rise and for the claim to leave the top of the
            // stack.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return listsOpened == before + 1 && top() != claim; }));
            ASSERT_TRUE(choose);
            // Calls the callback as the list would, with the chosen address, then pops back to the
            // claim.
            choose(QVariant(chosen));
            tab(0)->popViewController(false);
            TestSupport::processEvents();
            EXPECT_FALSE(shownLabel(claim, LanQiPrizeDetailViewController::kNoAddressText));
            EXPECT_TRUE(shownLabel(claim, QStringLiteral("李明")));
            EXPECT_EQ(claim->sqlSelectAdressid(), "6002");
        }
        // The button's own title stays its own (a press lays it out).
        Button *row = claim->addadddressbtn();
        // The row's title label must still be a child of the row after an address is shown in it.
        const QObject *title = row->titleLabel();
        ASSERT_TRUE(row->children().contains(title));
        // Two more taps, each of which must open the list again and then pop back to the claim.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(top(), claim);
            tap(claim->addadddressbtn());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return top() != claim; }));
            tab(0)->popViewController(false);
            TestSupport::processEvents();
        }
        // Stored opens the list twice. Chosen opens it once more for the choice, giving 3.
        EXPECT_EQ(listsOpened, before + (stored ? 2 : 3));
        EXPECT_TRUE(shownLabel(claim, stored ? QStringLiteral("王小琪") : QStringLiteral("李明")));
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
}
