#include <gtest/gtest.h>

#include "LotteryTestSupport.h"
#include "support/BadAnswers.h"
#include "account/LQUserAccoutHeadView.h"
#include "account/MoreViewController.h"
#include "account/UserCentreScreens.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/LanQiPayStatusViewController.h"
#include "views/Buttons.h"
#include "lottery/purchase/LQSpecialDealBuyViewController.h"
#include "lottery/LotteryShare.h"
#include "lottery/magicbox/LanQiMagicBoxBasicView.h"
#include "lottery/magicbox/LanQiMagicBoxBottomView.h"
#include "lottery/magicbox/LanQiMagicBoxViewController.h"
#include "lottery/magicbox/POAAudio.h"
#include "partners/PartnerFakes.h"
#include "platform/Animations.h"
#include "platform/DeviceInfo.h"
#include "platform/MotionSource.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace {

bool flagIsSet() { return UserDefaults::standard().boolean(QStringLiteral("isRequestMagicBoxSuccess")); }

Label *labelWithText(QWidget *root, const QString &text) {
    for (Label *label : root->findChildren<Label *>())
        if (label->text() == text && label->isVisible()) return label;
    return nullptr;
}

}  // namespace

// Drives a magic box screen: shakes, draws, looks at its view.
class MagicBoxDriverTest : public LotteryTest {
protected:
    LanQiMagicBoxBasicView *view() const { return box->m_baseView(); }
    void shake() { MotionSource::shared().post(MotionSource::Motion::Shake); }
    // A shake whose answer is in, shown at the 35th tick.
    void draw() {
        shake();
        ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
        TestSupport::processEvents();
        m_clock->advance(3.45);  // the 35th tick comes 3.4 s after the first
        TestSupport::processEvents();
    }
    bool cardShown() const { return view()->baseView()->isVisible(); }

    LanQiMagicBoxViewController *box = nullptr;
};

// The magic box opened over the first tab.
class MagicBoxTest : public MagicBoxDriverTest {
protected:
    void SetUp() override {
        MagicBoxDriverTest::SetUp();
        Settings::current().setOverride(QStringLiteral("appDownloadUrl"), QStringLiteral("https://shop.example/app"));
        box = push<LanQiMagicBoxViewController>(
            QStringLiteral("LanQiMagicBoxViewController"),
            {{"moment", "normal"}, {"bottomArray", QStringList{"a 抽中了 面膜", "b 抽中了 口红", "c 抽中了 现金券"}}});
        ASSERT_TRUE(box);
    }
};

TEST_F(MagicBoxTest, TheShakeEndsOnThe35thTickWhenTheAnswerCameEarly) {
    const int vibrations = Vibration::count();
    shake();
    EXPECT_FALSE(flagIsSet());
    EXPECT_TRUE(view()->isShaking());
    ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
    m_clock->advance(3.35);  // 34 ticks: still shaking, the answer waits
    EXPECT_EQ(view()->motionNum(), 35);
    EXPECT_TRUE(view()->isShaking());
    EXPECT_FALSE(cardShown());
    m_clock->advance(0.1);
    EXPECT_FALSE(view()->isShaking());
    EXPECT_TRUE(cardShown());
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("恭喜摇到现金券")));
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("20元现金券")));
    EXPECT_EQ(view()->audio()->playedSounds(), (QStringList{"shake_phone", "shake_good"}));
    EXPECT_EQ(Vibration::count() - vibrations, 2);
    const auto draws = requestsTo("magic_box/play.json");
    ASSERT_EQ(draws.size(), 1);
    EXPECT_TRUE(draws.first().hasField("key"));
    EXPECT_EQ(draws.first().field("key"), QString());
    EXPECT_FALSE(box->isquesting());
    EXPECT_FALSE(box->m_bottomView()->isVisible());  // the card takes the ticker's place
}

TEST_F(MagicBoxTest, ALateAnswerEndsTheShakeOnTheFirstTickAfterIt) {
    auto late = std::make_shared<SandboxGate>();
    answer("magic_box/play.json", QJsonObject{{"status", "none"}, {"msg", QStringLiteral("差一点")}}, "1", {}, {}, late);
    shake();
    m_clock->advance(6.0);  // 61 ticks without an answer
    EXPECT_TRUE(view()->isShaking());
    late->open();
    ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
    EXPECT_TRUE(view()->isShaking());
    m_clock->advance(0.1);
    EXPECT_FALSE(view()->isShaking());
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("差一点")));
}

TEST_F(MagicBoxTest, OnlyAShakeDrawsAndOnlyOneDrawRunsAtATime) {
    const QString used = QStringLiteral("event magic_used");
    const int before = recordedCount(used);
    MotionSource::shared().post(MotionSource::Motion::None);
    EXPECT_EQ(recordedCount(used), before + 1);
    EXPECT_FALSE(box->isquesting());
    shake();
    box->m_bottomView()->hide();
    shake();  // while the first draw runs
    EXPECT_TRUE(box->m_bottomView()->isVisible());
    EXPECT_EQ(recordedCount(used), before + 3);
    ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
    TestSupport::processEvents(50);
    EXPECT_EQ(requestsTo("magic_box/play.json").size(), 1);
}

// The sandbox's day of draws: a coupon, a free product, a special-price product, a miss, then
// no chance left.
TEST_F(MagicBoxTest, EachOutcomeShowsItsCardBubbleOrNote) {
    struct Case {
        int card;
        QString shown;
        QString sound;
    };
    const Case cases[] = {
        {1, QStringLiteral("恭喜摇到现金券"), "shake_good"},
        {2, QStringLiteral("恭喜摇到化妆品"), "shake_good"},
        {3, QStringLiteral("恭喜摇到特价商品"), "shake_good"},
        {0, QStringLiteral("差一点点就中了，再摇一次试试？"), "shake_nogood"},
        {0, LanQiMagicBoxBasicView::kNoChanceText, "shake_nogood"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        draw();
        EXPECT_EQ(cardShown(), c.card != 0);
        if (c.card) {
            EXPECT_EQ(view()->m_card(), c.card);
        }
        EXPECT_TRUE(labelWithText(view(), c.shown));
        EXPECT_EQ(view()->audio()->playedSounds().last(), c.sound);
        EXPECT_DOUBLE_EQ(View::frame(view()->boximage()).y(), view()->bottomY());
    }
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("免费领取")) == nullptr);
}

TEST_F(MagicBoxTest, AFailedDrawShowsTheErrorNoteAndTheNextShakeDrawsAgain) {
    answer("magic_box/play.json", QJsonValue::Null, "0", {}, QStringLiteral("系统繁忙"));
    shake();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !box->isquesting(); }));
    EXPECT_TRUE(flagIsSet());
    EXPECT_FALSE(view()->isShaking());
    EXPECT_EQ(view()->m_topnoteLabel()->text(), LanQiMagicBoxBasicView::kErrorText);
    EXPECT_TRUE(view()->m_topnoteView()->isVisible());
    // Leaving and coming back cancels the request; the next draw still reports its failure.
    tab(0)->pushViewController(ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController")), false);
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    view()->m_topnoteView()->hide();
    shake();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !box->isquesting(); }));
    EXPECT_TRUE(view()->m_topnoteView()->isVisible());
    EXPECT_EQ(requestsTo("magic_box/play.json").size(), 2);
}

TEST_F(MagicBoxTest, AnExpiredLoginEndsTheDrawBeforeTheLoginAlert) {
    answer("magic_box/play.json", QJsonValue::Null, "0", "506", QStringLiteral("登录已过期，请重新登录"));
    shake();
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->tag(), BaseViewController::kReLoginAlertTag);
    EXPECT_FALSE(box->isquesting());
    EXPECT_FALSE(view()->isShaking());
    EXPECT_TRUE(flagIsSet());
    EXPECT_DOUBLE_EQ(View::frame(view()->boximage()).y(), view()->bottomY());
}

// Leaving for the prize list between a shake and its answer cancels the draw; on return the box
// rests at the bottom and the next shake draws again.
TEST_F(MagicBoxTest, ADrawLeftWhileItRunsEndsAndTheNextShakeDrawsAgain) {
    auto held = std::make_shared<SandboxGate>();
    answer("magic_box/play.json", QJsonObject{{"status", "none"}, {"msg", QStringLiteral("差一点")}}, "1", {}, {}, held);
    shake();
    m_clock->advance(1.0);
    ASSERT_TRUE(view()->isShaking());
    ASSERT_TRUE(box->isquesting());
    tap(box->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMyPrizeListViewController" && top()->isOnScreen(); }));
    held->open();
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    m_clock->advance(5.0);
    EXPECT_FALSE(view()->isShaking());
    EXPECT_FALSE(box->isquesting());
    EXPECT_TRUE(box->shakeButton()->isVisible());
    EXPECT_TRUE(flagIsSet());
    m_clock->advance(1.0);
    TestSupport::processEvents();
    EXPECT_DOUBLE_EQ(View::frame(view()->boximage()).y(), view()->bottomY());

    answer("magic_box/play.json", QJsonObject{{"status", "none"}, {"msg", QStringLiteral("再试一次")}});
    const qsizetype before = requestsTo("magic_box/play.json").size();  // the cut one may not count
    draw();
    EXPECT_FALSE(view()->isShaking());
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("再试一次")));
    EXPECT_EQ(requestsTo("magic_box/play.json").size(), before + 1);
}

// A desktop cannot be shaken: the box offers its own shake button (with the shortcut as its
// tip), only while no card is up, and no context menu of the window offers a shake.
// The opening note grows in, stays about three seconds and fades out over one.
TEST_F(MagicBoxTest, TheOpeningNoteShowsThenFadesOut) {
    // A box opened with animations on, on its own clock.
    tab(0)->popToRootViewController(false);
    TestSupport::processEvents();
    struct AnimationsOn {
        AnimationsOn() { Animations::setEnabled(true); }
        ~AnimationsOn() { Animations::setEnabled(false); }
    } on;
    box = push<LanQiMagicBoxViewController>(QStringLiteral("LanQiMagicBoxViewController"), {{"moment", "normal"}});
    ASSERT_TRUE(box);
    QWidget *note = view()->m_topnoteView();
    EXPECT_TRUE(note->isVisible());
    m_clock->advance(2.05);  // grown in
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(View::frame(note), QRectF(5, 20, 300, 90));
    EXPECT_EQ(view()->m_topnoteLabel()->text(), QStringLiteral("摇一摇，魔盒会自动打开"));
    EXPECT_TRUE(labelWithText(view(), QStringLiteral("手气好的话，能摇到化妆品和现金券呦")));
    m_clock->advance(2.9);  // still there near the end of its three seconds
    EXPECT_TRUE(note->isVisible());
    EXPECT_DOUBLE_EQ(View::alpha(note), 1.0);
    m_clock->advance(0.6);  // fading
    EXPECT_TRUE(note->isVisible());
    EXPECT_GT(View::alpha(note), 0.0);
    EXPECT_LT(View::alpha(note), 1.0);
    m_clock->advance(1.0);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(MagicBoxTest, TheShakeIsOfferedOnTheBoxAndNowhereElse) {
    EXPECT_NE(m_window.get()->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (QWidget *widget : m_window.get()->findChildren<QWidget *>())
        EXPECT_NE(widget->contextMenuPolicy(), Qt::ActionsContextMenu) << widget->metaObject()->className();
    Button *button = box->shakeButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->title(), QStringLiteral("摇一摇"));
    EXPECT_TRUE(button->toolTip().contains('Z'));
    tap(button);
    EXPECT_TRUE(box->isquesting());
    EXPECT_FALSE(button->isVisible());  // the box comes up to where it is
    ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
    m_clock->advance(3.45);
    TestSupport::processEvents();
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(requestsTo("magic_box/play.json").size(), 1);
    EXPECT_FALSE(button->isVisible());
    tap(view()->closeButton());
    TestSupport::processEvents();
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(button->isVisible());
}

// Whenever the "摇一摇" button shows, it stands clear of the gift box, on the tall screen and on
// the short one, with the box's moves animated as on the phone: while the box comes back down
// after a miss, while it bounces after a failed draw, and once a card has been closed.
TEST_F(MagicBoxTest, TheShakeButtonNeverCoversTheGiftBox) {
    struct AnimationsOn {
        AnimationsOn() { Animations::setEnabled(true); }
        ~AnimationsOn() { Animations::setEnabled(false); }
    };
    const QJsonObject outcomes[] = {
        QJsonObject{{"status", "failed"}, {"msg", QStringLiteral("再试一次")}},
        QJsonObject{{"status", "none"}, {"msg", QStringLiteral("差一点")}},
        QJsonObject{{"status", "success"}, {"type", "promo_card"}, {"prize_name", QStringLiteral("满100减20元现金券")},
                    {"off_amount", "20"}, {"expire_time", "1797235200"}, {"hash", "mx000001"}},
    };
    for (const int height : {568, 480}) {
        for (const QJsonObject &outcome : outcomes) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(height).arg(outcome["status"].toString()).toStdString());
            tab(0)->popToRootViewController(false);
            TestSupport::processEvents();
            DeviceInfo::current().screenSize = QSize(320, height);
            AnimationsOn on;
            box = push<LanQiMagicBoxViewController>(QStringLiteral("LanQiMagicBoxViewController"), {{"moment", "normal"}});
            ASSERT_TRUE(box);
            m_clock->advance(7.0);  // the opening note has come and gone
            TestSupport::processEvents();
            answer("magic_box/play.json", outcome);
            Button *button = box->shakeButton();
            tap(button);
            ASSERT_TRUE(TestSupport::waitUntil([] { return flagIsSet(); }));
            ImageView *gift = view()->boximage();
            QStringList covered;
            for (int tick = 0; tick < 160; ++tick) {
                m_clock->advance(0.05);
                TestSupport::processEvents();
                if (cardShown() && tick % 40 == 39) tap(view()->closeButton());
                const QRect shownButton(button->mapTo(box, QPoint()), button->size());
                const QRect shownGift(gift->mapTo(box, QPoint()), gift->size());
                if (button->isVisible() && shownButton.intersects(shownGift))
                    covered << QStringLiteral("%1 s: box %2-%3").arg(tick * 0.05).arg(shownGift.top()).arg(shownGift.bottom());
            }
            EXPECT_FALSE(cardShown());
            EXPECT_TRUE(button->isVisible());  // back once the box rests
            // Nor does it cover the miss bubble, its tail pointing down to the box included.
            if (auto *bubble = qobject_cast<ImageView *>(
                    LSAdditional::subViewWithTag(view(), LanQiMagicBoxBasicView::kBubbleImageTag))) {
                const QImage picture = bubble->image().toImage().scaled(bubble->size());
                const QPoint offset = button->mapTo(box, QPoint()) - bubble->mapTo(box, QPoint());
                const QRect under = QRect(offset, button->size()) & picture.rect();
                int drawn = 0;
                for (int y = under.top(); y <= under.bottom(); ++y)
                    for (int x = under.left(); x <= under.right(); ++x) drawn += qAlpha(picture.pixel(x, y)) > 20;
                EXPECT_EQ(drawn, 0);
            }
            EXPECT_TRUE(covered.isEmpty()) << "button " << button->mapTo(box, QPoint()).y() << "-"
                                           << button->mapTo(box, QPoint()).y() + button->height() << "; "
                                           << covered.join(", ").toStdString();
        }
    }
}

// The winners ticker comes back with the box once a card has gone, and keeps scrolling.
TEST_F(MagicBoxTest, TheTickerComesBackWithTheBoxAfterACard) {
    draw();
    ASSERT_TRUE(cardShown());
    EXPECT_FALSE(box->m_bottomView()->isVisible());
    tap(view()->closeButton());
    TestSupport::processEvents();
    EXPECT_TRUE(box->m_bottomView()->isVisible());
    EXPECT_TRUE(box->m_bottomView()->isStepping());
    // And after a card left for the prize list.
    draw();
    ASSERT_TRUE(cardShown());
    tap(box->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass() == "LanQiMyPrizeListViewController" && top()->isOnScreen(); }));
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(box->m_bottomView()->isVisible());
    EXPECT_TRUE(box->m_bottomView()->isStepping());
}

TEST_F(MagicBoxTest, ClaimingOrTheListClearsTheResultOnReturnButTheProductKeepsIt) {
    draw();  // coupon
    draw();  // free product
    ASSERT_EQ(view()->m_card(), 2);
    Button *claim = view()->cardButton(QStringLiteral("免费领取"));
    tap(claim);
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQiPrizeDetailViewController");
    EXPECT_EQ(box->isGetPrize(), 1);
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_FALSE(cardShown());

    draw();  // special price
    ASSERT_EQ(view()->m_card(), 3);
    EXPECT_EQ(box->isGetPrize(), 0);
    tap(view()->cardButton(QStringLiteral("商品介绍")));
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQiProductDetailViewController");
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("detail_hashLink")), QStringLiteral("2007"));
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("detail_hashLink")), QString());

    // An accepted special-price order counts as taken.
    NotificationCenter::defaultCenter().post(QStringLiteral("StartMagicGetPrizeActionSuccess"));
    EXPECT_EQ(box->isGetPrize(), 1);
    tap(box->navigationItem()->rightBarView());
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), "LanQiMyPrizeListViewController");
    tab(0)->popViewController(false);
    TestSupport::processEvents();
    EXPECT_FALSE(cardShown());
}

TEST_F(MagicBoxTest, ShareTextsEndInTheDownloadAddress) {
    using LotteryShare::Origin;
    const QString tail = QStringLiteral(",推荐你也下载蓝琪客户端获取更多优惠，赶紧试试吧.下载地址:https://shop.example/app");
    struct Case {
        QString got;
        QString want;
    };
    const Case cases[] = {
        {LotteryShare::weChatText(Origin::MagicBox, 1, "券"), "刚在蓝琪魔盒摇到一张券" + tail},
        {LotteryShare::messageText(Origin::MagicBox, 1, "券"), "刚在#蓝琪魔盒#摇到一张券" + tail},
        {LotteryShare::weiboText(Origin::MagicBox, 2, "面膜"), "@蓝琪优选 刚在#蓝琪魔盒#摇到一个面膜" + tail},
        {LotteryShare::messageText(Origin::Scanner, 1, "券"), "刚用蓝琪客户端扫描二维码得到一张券" + tail},
        {LotteryShare::weiboText(Origin::Scanner, 3, "口红"), "@蓝琪优选 刚用蓝琪客户端扫描二维码得到一个口红" + tail},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(MagicBoxTest, TheCouponCardSharesByMessageAndMailThroughTheDesktopComposer) {
    FakePartners partners;
    draw();
    ASSERT_EQ(view()->m_card(), 1);
    const QString text = LotteryShare::messageText(LotteryShare::Origin::MagicBox, 1, QStringLiteral("满100减20元现金券"));
    struct Case {
        int button;
        QString scheme;
        QString query;
    };
    const Case cases[] = {
        {3, "sms", "body=" + QString::fromLatin1(QUrl::toPercentEncoding(text))},
        {4, "mailto", "subject=" + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("蓝琪分享"))) + "&body=" +
                          QString::fromLatin1(QUrl::toPercentEncoding(text))},
    };
    for (const Case &c : cases) {
        tap(view()->cardButton(QStringLiteral("分享")));
        ActionSheet *sheet = ActionSheet::topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->buttonTitleAtIndex(c.button), c.button == 3 ? QStringLiteral("短信") : QStringLiteral("邮件"));
        sheet->pressButton(c.button);
        TestSupport::processEvents();
        ASSERT_FALSE(partners.opener->opened.isEmpty());
        const QUrl sent = partners.opener->opened.last();
        EXPECT_EQ(sent.scheme(), c.scheme);
        EXPECT_EQ(sent.query(QUrl::FullyEncoded), c.query);
    }
    EXPECT_EQ(box->isGetPrize(), 1);

    // No messaging program: the device cannot send.
    partners.opener->refusedSchemes << QStringLiteral("sms");
    tap(view()->cardButton(QStringLiteral("分享")));
    ActionSheet::topSheet()->pressButton(3);
    ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("此设备不支持发送短信!"));
    AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    // Nor a mail program: the shopper is told the same way.
    partners.opener->refusedSchemes << QStringLiteral("mailto");
    tap(view()->cardButton(QStringLiteral("分享")));
    ActionSheet::topSheet()->pressButton(4);
    ASSERT_FALSE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("此设备不支持发送邮件!"));
}

TEST_F(MagicBoxTest, TheSinaAndTencentChoicesPushTheirComposeScreensWithTheText) {
    draw();
    for (const auto &[button, className] : {std::pair{1, "SinaShareViewController"}, std::pair{2, "TencentShareViewController"}}) {
        QVariantMap made;
        ScreenRegistry::registerScreen(className, [&made, name = QString::fromLatin1(className)](const QVariantMap &values) {
            made = values;
            return ScreenRegistry::make(QStringLiteral("LanQiMyPrizeListViewController"));  // a placeholder
        });
        if (cardShown())
            tap(view()->cardButton(QStringLiteral("分享")));
        else
            box->share(1);  // a share clears the card on return: the second one asks as the card would
        ActionSheet::topSheet()->pressButton(button);
        TestSupport::processEvents();
        ScreenRegistry::unregisterScreen(className);
        EXPECT_EQ(made.value("m_pageSource").toString(), "magic");
        EXPECT_EQ(made.value("mdes").toString(),
                  LotteryShare::weiboText(LotteryShare::Origin::MagicBox, 1, QStringLiteral("满100减20元现金券")));
        tab(0)->popViewController(false);
        TestSupport::processEvents();
        EXPECT_FALSE(cardShown());
    }
}

TEST(MagicBoxCountdown, TimeStrings) {
    const std::pair<int, const char *> cases[] = {{900, "15:00"}, {605, "10:05"}, {60, "1:00"}, {59, "59"}, {0, "0"}, {610, "10:10"}};
    for (const auto &[seconds, text] : cases) EXPECT_EQ(LanQiMagicBoxBasicView::getTimeString(seconds), text) << seconds;
}

TEST_F(MagicBoxTest, ThePurchaseWindowCountsDown901TicksAndThenClosesTheCard) {
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    Button *buy = view()->buyButton();
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->title(), QString());  // no title before the first tick
    m_clock->advance(1.0);
    EXPECT_EQ(buy->title(), "15:00");
    m_clock->advance(299.0);
    EXPECT_EQ(buy->title(), "10:01");
    m_clock->advance(600.0);
    EXPECT_EQ(buy->title(), "1");
    EXPECT_TRUE(cardShown());
    box->m_bottomView()->hide();
    m_clock->advance(1.0);
    EXPECT_EQ(buy->title(), "0");
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(view()->isCounting());
    EXPECT_TRUE(box->m_bottomView()->isVisible());  // closed
}

// Time away comes off the window only where the countdown did not tick through it: a phone stops
// its timers in the background, a desktop keeps them running.
TEST_F(MagicBoxTest, TimeAwayComesOffThePurchaseWindowOnlyOnce) {
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    m_clock->advance(180.0);
    ASSERT_EQ(view()->time(), 720);
    UserDefaults &defaults = UserDefaults::standard();
    auto away = [&](double seconds, bool timerRuns) {
        const qint64 left = qint64(m_clock->now());
        if (timerRuns)
            m_clock->advance(seconds);
        else
            m_clock->setNow(m_clock->now() + seconds);
        defaults.setValue(QStringLiteral("enterBackground"), left);
        defaults.setValue(QStringLiteral("enterForeground"), left + qint64(seconds));
        NotificationCenter::defaultCenter().post(QStringLiteral("YK_ENTER_FOREGROUND"));
        m_clock->advance(1.0);
    };
    away(300.0, true);  // five minutes, ticking all along: counted once
    EXPECT_EQ(view()->buyButton()->title(), "7:00");
    away(60.0, false);  // a minute without ticks: taken off on return
    EXPECT_EQ(view()->buyButton()->title(), "5:59");
}

TEST_F(MagicBoxTest, TheSpecialPriceCardAsksBeforeClosing) {
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    tap(view()->closeButton());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), LanQiMagicBoxBasicView::kCloseWarning);
    AlertView::visibleAlerts().first()->pressButton(0);  // 取消
    TestSupport::processEvents();
    EXPECT_TRUE(cardShown());
    EXPECT_TRUE(view()->isCounting());
    tap(view()->closeButton());
    AlertView::visibleAlerts().first()->pressButton(1);  // 确定
    TestSupport::processEvents();
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(view()->isCounting());
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("detail_hashLink")), QString());
}

// ---- The view alone

class MagicBoxViewTest : public testing::Test {
protected:
    void SetUp() override { TestSupport::useVirtualClock(); }
    static LQ_GetLottryData prize(const char *type) {
        return LQ_GetLottryData(QJsonObject{{"status", "success"},
                                            {"type", type},
                                            {"prize_name", QStringLiteral("木兰丝绒哑光口红")},
                                            {"off_amount", "10"},
                                            {"expire_time", "1373000000"},
                                            {"mall_price", "120.00"},
                                            {"surpries_price", "29.00"},
                                            {"discount", "2.4"}});
    }
};

TEST_F(MagicBoxViewTest, CardsSitHigherOnTheShortScreenAndNameTheScanInCardOnlyMode) {
    struct Case {
        const char *type;
        int height;
        qreal y;
    };
    const Case cases[] = {{"promo_card", 568, 108}, {"promo_card", 480, 90}, {"product", 568, 108},
                          {"product", 480, 90},     {"discount_product", 568, 78}, {"discount_product", 480, 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.height));
        DeviceInfo::current().screenSize = QSize(320, c.height);
        for (bool magicBox : {true, false}) {
            QWidget host;
            auto *view = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, c.height - 104), &host);
            view->buildViewToMagicBox(magicBox);
            view->dealwithData(prize(c.type));
            EXPECT_DOUBLE_EQ(View::frame(view->baseView()).y(), c.y);
            const QString verb = magicBox ? QStringLiteral("摇") : QStringLiteral("扫");
            bool titled = false;
            for (Label *label : view->baseView()->findChildren<Label *>())
                titled = titled || label->text().startsWith(QStringLiteral("恭喜") + verb);
            EXPECT_TRUE(titled);
            if (QString(c.type) == "discount_product") {
                bool priced = false;
                for (Label *label : view->baseView()->findChildren<Label *>())
                    priced = priced || label->text() == (magicBox ? QStringLiteral("魔盒价:") : QStringLiteral("魔法价:"));
                EXPECT_TRUE(priced);
            }
            if (QString(c.type) == "promo_card") {
                bool dated = false;
                for (Label *label : view->baseView()->findChildren<Label *>())
                    dated = dated || label->text() == QStringLiteral("过期时间:2013.07.05");
                EXPECT_TRUE(dated);
            }
        }
    }
}

// A coupon drawn without an expiry has no expiry line at all, never a day of 1970.
TEST_F(MagicBoxViewTest, ACouponWithoutAnExpiryShowsNoDay) {
    for (const char *expiry : {"", " ", "0", "1373000000"}) {
        SCOPED_TRACE(expiry);
        QJsonObject data = prize("promo_card").m_Dictionary();
        data.insert("expire_time", expiry);
        QWidget host;
        auto *view = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, 464), &host);
        view->buildViewToMagicBox(true);
        view->dealwithData(LQ_GetLottryData(data));
        QString line;
        for (Label *label : view->baseView()->findChildren<Label *>())
            if (label->text().startsWith(QStringLiteral("过期时间:"))) line = label->text();
        EXPECT_EQ(line, QString(expiry) == "1373000000" ? QStringLiteral("过期时间:2013.07.05") : QString());
    }
}

// Each card's ground is white from its middle down to its closing rule, whatever top cap
// stretches the picture: no band of another colour under the card's last button.
TEST_F(MagicBoxViewTest, EachCardsGroundStaysWhiteDownToItsRule) {
    for (const char *type : {"promo_card", "product", "discount_product"}) {
        SCOPED_TRACE(type);
        QWidget host;
        auto *view = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, 464), &host);
        view->buildViewToMagicBox(true);
        view->dealwithData(prize(type));
        auto *ground = qobject_cast<ImageView *>(View::subviews(view->baseView()).value(0));
        ASSERT_TRUE(ground);
        const QImage drawn = ground->grab().toImage();
        QStringList others;
        for (int y = drawn.height() / 2; y < drawn.height() - 3; ++y)
            if (QColor(drawn.pixel(2, y)) != QColor(Qt::white))
                others << QStringLiteral("%1: %2").arg(y).arg(QColor(drawn.pixel(2, y)).name());
        EXPECT_TRUE(others.isEmpty()) << drawn.height() << " high; " << others.size() << " rows, first "
                                      << others.value(0).toStdString();
    }
}

TEST_F(MagicBoxViewTest, ANewCardOrAResetEndsTheRunningPurchaseWindow) {
    QWidget host;
    auto *view = new LanQiMagicBoxBasicView(QRectF(0, 0, 320, 464), &host);
    view->buildViewToMagicBox(true);
    view->dealwithData(prize("discount_product"));
    EXPECT_TRUE(view->isCounting());
    view->dealwithData(prize("promo_card"));
    EXPECT_FALSE(view->isCounting());
    view->dealwithData(prize("discount_product"));
    view->setDefaultBg();
    EXPECT_FALSE(view->isCounting());
}

TEST(MagicBoxTicker, StepsEveryThreeSecondsAndComesRoundFromBelow) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    QWidget host;
    auto *ticker = new LanQiMagicBoxBottomView(QRectF(0, 404, 320, 60), &host);
    ticker->buildView();
    ticker->setM_textArray({"一", "二", "三"});
    ticker->startScroll();
    ASSERT_EQ(ticker->lines().size(), 3);
    const int expected[] = {50, 100, 0, 50};
    for (int offset : expected) {
        clock.advance(3.0);
        EXPECT_EQ(ticker->offSet(), offset);
        EXPECT_DOUBLE_EQ(ticker->m_textSrollview()->contentOffset().y(), offset);
    }

    auto *empty = new LanQiMagicBoxBottomView(QRectF(0, 404, 320, 60), &host);
    empty->buildView();
    empty->startScroll();
    ASSERT_EQ(empty->lines().size(), 1);
    EXPECT_EQ(empty->lines().first()->text(), LanQiMagicBoxBottomView::kNobodyText);
    EXPECT_FALSE(empty->isStepping());
    EXPECT_TRUE(ticker->isStepping());
    ticker->stopScroll();
    EXPECT_FALSE(ticker->isStepping());
}

TEST_F(MagicBoxTest, ATapOnTheIdleBoxHintsOnceUntilItsNoteIsGone) {
    QWidget *note = view()->m_topnoteView();
    EXPECT_TRUE(note->isVisible());  // the opening note, for its three seconds
    m_clock->advance(3.1);
    EXPECT_FALSE(note->isVisible());
    tap(view()->boximage());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(view()->m_topnoteLabel()->text(), LanQiMagicBoxBasicView::kHintText);
    EXPECT_EQ(view()->isMoving(), 1);
    EXPECT_DOUBLE_EQ(View::frame(view()->boximage()).y(), view()->bottomY());  // bounced back
    m_clock->advance(3.1);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(view()->isMoving(), 0);

    draw();  // a coupon: no more hints while a result is shown
    tap(view()->boximage());
    EXPECT_FALSE(note->isVisible());
}

// An expired login met while buying leaves the card with no loading indicator over it, so the
// buy button answers again once the shopper has logged in.
TEST_F(MagicBoxTest, AnExpiredLoginWhileBuyingLeavesNoLoadingIndicator) {
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    Button *buy = view()->buyButton();
    ASSERT_TRUE(buy);
    m_server.script("account/account_info.json",
                    ScriptedReply{200, QByteArray(R"({"result":"0","error":"506","message":"登录已过期，请重新登录","data":{}})"), 0, {}, false, 1});
    tap(buy);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->tag(), BaseViewController::kReLoginAlertTag);
    EXPECT_EQ(box->g_loadingViewRetainCount(), 0);
}

// A drawn prize whose card would show an amount, a discount or an expiry no answer can mean,
// and an answer that is no draw answer at all, end the draw with the box's own note and no
// card, for each of the three cards; the next shake draws again.
TEST_F(MagicBoxTest, UnusableDrawAnswersEndInTheBoxsOwnNoteWithoutACard) {
    using BadAnswers::NumberKind;
    const QJsonObject special = BadAnswers::fixture("magic_box/play.json");
    const QJsonObject product = BadAnswers::replaced(special, {"data", "type"}, "product").toObject();
    const QJsonObject coupon = BadAnswers::replaced(special, {"data", "type"}, "promo_card").toObject();
    QList<QPair<QString, QByteArray>> answers;
    for (const char *price : {"data/mall_price", "data/surpries_price"})
        answers += BadAnswers::impossibleAnswers("magic_box/play.json", price, NumberKind::Amount);
    answers += BadAnswers::impossibleAnswers("magic_box/play.json", "data/discount", NumberKind::Discount);
    for (const char *price : {"data/mall_price", "data/market_price"})
        answers += BadAnswers::impossibleAnswersOf(product, price, NumberKind::Amount);
    // The draw is made: a coupon without an expiry is still shown, only a given one must be a date.
    answers += BadAnswers::impossibleAnswersOf(coupon, "data/expire_time", NumberKind::Time, true);
    // A coupon without an amount is a plain "现金券": only a present amount must be one.
    for (const auto &answer : BadAnswers::impossibleAnswersOf(coupon, "data/off_amount", NumberKind::Amount))
        if (!answer.first.endsWith(QLatin1String(" null"))) answers << answer;
    answers += BadAnswers::unusableEnvelopes("magic_box/play.json");
    for (const auto &[what, body] : answers) {
        SCOPED_TRACE(what.toStdString());
        m_server.clearScripts();
        m_server.script("magic_box/play.json", ScriptedReply{200, body, 0, {}, false, -1});
        shake();
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !box->isquesting(); }));
        EXPECT_FALSE(view()->isShaking());
        EXPECT_FALSE(cardShown());
        EXPECT_TRUE(view()->m_topnoteView()->isVisible());
        EXPECT_EQ(view()->m_topnoteLabel()->text(), QStringLiteral("好像出问题了呦，等会再试试吧"));
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        m_clock->advance(6.0);  // the note has its seconds; the box rests again
    }
    // The good answer still shows its card.
    m_server.clearScripts();
    m_server.script("magic_box/play.json", ScriptedReply{200, BadAnswers::compact(special), 0, {}, false, -1});
    draw();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(view()->m_card(), 3);
}

// The account asked before a purchase fails without words of its own: the alert still says
// something, and the card stays.
TEST_F(MagicBoxTest, AnAccountFailureWithoutWordsAlertsTheSharedMessage) {
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    auto held = std::make_shared<SandboxGate>();
    m_server.hold("account/account_info.json", held);
    tap(view()->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requestsTo("account/account_info.json").isEmpty(); }));
    box->onRequestError(Error{LanqiRequestError::NetworkDomain, 0, QString()});
    EXPECT_EQ(BadAnswers::takeAlert(), LanqiRequestError::storedText(LanqiRequestError::NotJSONObject));
    EXPECT_TRUE(cardShown());
}

// The magic box with the user centre and the paying screens of the launched shop: what the
// special-price purchase takes from the balance is gone from the user centre's head.
class MagicBoxBalanceTest : public MagicBoxDriverTest {
protected:
    void beforeLaunch() override {
        UserCentreScreens::registerScreens();
        CheckoutScreens::registerScreens();
        storeAddress();
        // A shop that pays a received special-price order from the balance when it covers it.
        m_server.handle("magic_box/pay.json", [shop = m_shop](const SandboxRequest &request) {
            std::lock_guard lock(shop->mutex());
            ShopSession &session = shop->session(request);
            ShopOrder *order = session.tradeNamed(request.field("order_id"));
            if (!order || order->paid || session.balanceCents < order->totalCents)
                return ShopReply::refused(QStringLiteral("订单无法支付"));
            session.balanceCents -= order->totalCents;
            order->paid = true;
            order->gateway = QStringLiteral("Balance");
            return ShopReply::ok(QJsonObject{{"order_id", order->tradeID},
                                             {"is_balance_payment", "1"},
                                             {"total_price", ShopMoney::text(order->totalCents)},
                                             {"orders", order->orders},
                                             {"address", order->address}});
        });
    }
    void TearDown() override {
        for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        MagicBoxDriverTest::TearDown();
        UserCentreScreens::unregisterScreens();
        CheckoutScreens::unregisterScreens();
        for (const char *key : {"dilivery_address_address_id", "dilivery_address_receiver_name", "dilivery_address_address",
                                "dilivery_address_mobile"})
            UserDefaults::standard().remove(QString::fromLatin1(key));
    }

    MoreViewController *more() const { return dynamic_cast<MoreViewController *>(tab(4)->viewControllers().value(0)); }
    // Lets pushes, pops and the tab bar's slide end: time is virtual.
    void settle() {
        TestSupport::processEvents();
        m_clock->advance(0.4);
        TestSupport::processEvents();
    }
    void tapTab(int index) {
        tap(tabs()->tabBar()->buttons().at(index));
        settle();
    }
    QString headText() const { return more()->accoutHeadView()->priceAndUidLabel()->text(); }
    QString topClass(int index) const { return ScreenRegistry::classNameOf(tab(index)->topViewController()); }
    // The client's login is the fixtures' shopper's at the shop.
    void logInTheFixturesShopper() {
        logIn();
        std::lock_guard lock(m_shop->mutex());
        m_shop->accounts.tokens.insert(QStringLiteral("token"), QString::fromLatin1(ShopAccountRoad::kGuest));
    }
    qint64 balanceLeft() const {
        std::lock_guard lock(m_shop->mutex());
        return m_shop->session(QStringLiteral("tk:token")).balanceCents;
    }
    static bool idle(BaseViewController *screen) {
        return TestSupport::waitUntil([screen] { return screen->g_loadingViewRetainCount() == 0; });
    }
};

TEST_F(MagicBoxBalanceTest, ASpecialPricePurchasePaidFromTheBalanceLeavesTheHeadShowingWhatIsLeft) {
    // The head as the logged-in shopper first sees it; its "蓝琪魔盒" opens the box.
    logInTheFixturesShopper();
    VedUrEroVuzoziva::shared()->setIsShowMagicBox(true);
    tapTab(4);
    ASSERT_TRUE(more());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return more()->accoutHeadView() && !headText().isEmpty(); }));
    ASSERT_TRUE(idle(more()));
    const qint64 before = balanceLeft();
    const QString beforeText = headText();
    ASSERT_TRUE(beforeText.startsWith(QStringLiteral("余额") + ShopMoney::text(before) + QStringLiteral("元")))
        << beforeText.toStdString();
    const IndexPath boxRow{1, int(more()->rowTitles(1).indexOf(QStringLiteral("蓝琪魔盒")))};
    ASSERT_GE(boxRow.row, 0);
    more()->contentTableView()->scrollToRowAtIndexPath(boxRow, TableView::ScrollPosition::Middle, false);
    TestSupport::processEvents();
    tap(more()->contentTableView()->cellForRowAtIndexPath(boxRow));
    // The box's opening request is answered before the clock moves: moved while the answer is
    // on its way, the clock would reach the request's time-out first on a busy machine.
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return !requestsTo("magic_box/show.json").isEmpty() && more()->g_loadingViewRetainCount() == 0; }));
    settle();
    box = dynamic_cast<LanQiMagicBoxViewController *>(tab(4)->topViewController());
    ASSERT_TRUE(box) << topClass(4).toStdString();
    ASSERT_TRUE(idle(box));

    // The day's third draw is the special-price product, bought and paid.
    draw();
    draw();
    draw();
    ASSERT_EQ(view()->m_card(), 3);
    tap(view()->buyButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(4) == "LQSpecialDealBuyViewController"; }));
    auto *purchase = dynamic_cast<LQSpecialDealBuyViewController *>(tab(4)->topViewController());
    ASSERT_TRUE(purchase);
    ASSERT_TRUE(idle(purchase));
    tap(purchase->navigationItem()->rightBarView());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return topClass(4) == "LanQiPayStatusViewController"; }))
        << topClass(4).toStdString();
    const qint64 left = balanceLeft();
    ASSERT_LT(left, before);
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);

    // "逛逛今日团购", then the user centre's tab: its head asks again and shows what is left.
    auto *status = dynamic_cast<LanQiPayStatusViewController *>(tab(4)->topViewController());
    ASSERT_TRUE(status);
    ASSERT_TRUE(idle(status));
    tap(status->continueButton());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs()->selectedIndex() == 0 && !tabs()->isTabBarHidden(); }));
    tapTab(4);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return headText().startsWith(QStringLiteral("余额") + ShopMoney::text(left) + QStringLiteral("元"));
    })) << headText().toStdString();
    ASSERT_TRUE(idle(more()));
    EXPECT_EQ(headText(), QString(beforeText).replace(ShopMoney::text(before), ShopMoney::text(left)));
}
