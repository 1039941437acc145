// The roads of a start: the cover of a returning user, the first start's welcome pages with
// their share sheet, and the WeChat messages the screens send through the delegate.
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "ShellTestSupport.h"
#include "models/LQ_DealProductData.h"
#include "models/LQ_HomeDealItemData.h"
#include "models/LQ_MallProductDetailData.h"
#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/WeChat.h"
#include "platform/Clock.h"
#include "shell/DeepLinks.h"
#include "shell/InstanceMessages.h"
#include "shell/ScreenRegistry.h"
#include "ui/ActionSheet.h"

namespace {

// Returns an empty string for a null navigation controller, so a comparison fails instead of
// crashing when no main screens exist yet.
QString topOf(NavigationController *nav) {
    return nav ? ScreenRegistry::classNameOf(nav->topViewController()) : QString();
}

// The JSON a WeChat hand-over URL carries.
QJsonObject payloadOf(const QUrl &url) {
    // Percent-decodes the fully encoded query and parses it as JSON; a query that is not a JSON
    // object yields an empty object.
    return QJsonDocument::fromJson(
               QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1()))
        .object();
}

}  // namespace

// SetUp runs a full first start, so each test's next launchRaw on the same container is a
// returning user's start, with the cover and no welcome pages.
class StartRoadsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        useSandbox();
        launch();  // the first start, so the next one is a returning user's
    }
};

// Timeline on the virtual clock: at 2.9 s the main screens are still missing; by 3.1 s the cover
// is gone and the deck is the window's root. The link held since the cover opens 0.1 s later on
// tab 0.
TEST_F(StartRoadsTest, AReturningUserSeesTheCoverForThreeSecondsThenTheMainScreens) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    launchRaw();
    ASSERT_NE(m_app->frontCoverVC(), nullptr);
    EXPECT_TRUE(m_app->frontCoverVC()->isVisible());  // the window shows the cover
    EXPECT_EQ(m_app->mviewController(), nullptr);
    EXPECT_FALSE(m_app->isMainLoopStarted());
    // A link that arrives during the cover waits for the main screens.
    m_app->applicationOpenURL("riziduriv://page/dealdetail?platform=iphone&hashid=hd1001", "lanqi");
    clock.advance(2.9);
    EXPECT_EQ(m_app->mviewController(), nullptr);
    clock.advance(0.2);
    TestSupport::processEvents();
    EXPECT_EQ(m_app->frontCoverVC(), nullptr);
    ASSERT_NE(m_app->mviewController(), nullptr);
    EXPECT_EQ(m_window->rootViewController(), m_app->deckController());
    clock.advance(0.1);
    TestSupport::processEvents();
    EXPECT_EQ(topOf(tab(0)), "LanQiProductDetailViewController");
}

// Lines are pushed over tab 0's root in the order they were handed. The "l" field of a push is
// stored under pushMassage, even for a push with an empty aps. In the first case no push is
// handed, so the stored label is empty. In the second case four lines leave three screens.
TEST_F(StartRoadsTest, EveryLinkAndPushHandedDuringTheCoverOpensInTheOrderHanded) {
    const QString detail = "url:riziduriv://page/dealdetail?platform=iphone&hashid=hd1001";
    const QString sale = "url:riziduriv://page/deallist?platform=iphone&label=summer";
    const QString search = "url:riziduriv://page/search?platform=iphone&search=lip";
    const QString pushedSale = R"(push:{"l":"上新","p":"dl001summer","aps":{"alert":"上新"}})";
    const QString silentPush = R"(push:{"l":"静默","p":"dd001hd1001","aps":{}})";
    const struct {
        QStringList lines;
        QStringList pages;  // tab 0's stack above its root, bottom first
        QString label;      // the last push's label
    } cases[] = {
        {{detail, sale, search},
         {"LanQiProductDetailViewController", "LanQiPeriodSaleViewController",
          "LQSearchListViewController"},
         ""},
        {{search, pushedSale, silentPush, detail},
         {"LQSearchListViewController", "LanQiPeriodSaleViewController",
          "LanQiProductDetailViewController"},
         "静默"},
    };
    for (const auto &c : cases) {
        VirtualClock &clock = TestSupport::useVirtualClock();
        launchRaw();
        ASSERT_NE(m_app->frontCoverVC(), nullptr);
        // As the single-instance channel hands each second start's line over.
        for (const QString &line : c.lines)
            InstanceMessages::deliver(InstanceMessages::parse(line), *m_app);
        // 3.1 s passes the cover's three-second end, so the main screens exist before the queued
        // openings run.
        clock.advance(3.1);
        ASSERT_NE(m_app->mviewController(), nullptr);
        clock.advance(0.1);
        QStringList expected{"LanQiLimitBuyViewController"};
        expected << c.pages;
        const auto stack = [this] {
            QStringList names;
            for (ViewController *screen : tab(0)->viewControllers())
                names << ScreenRegistry::classNameOf(screen);
            return names;
        };
        // The openings may finish over several event-loop turns, so the stack is polled. On
        // failure the message shows the handed lines and the stack actually reached.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return stack() == expected; }))
            << c.lines.join(' ').toStdString() << " -> " << stack().join(' ').toStdString();
        EXPECT_EQ(tabs()->selectedIndex(), 0);
        EXPECT_EQ(UserDefaults::standard().string("pushMassage"), c.label);
    }
}

// Unlike the earlier test, which uses applicationOpenURL with a source, this link goes through
// handleOpenURL with an empty source. After the cover, tab 0 still shows only its root.
TEST_F(StartRoadsTest, ALinkWithoutASourceDuringTheCoverIsNotReplayed) {
    VirtualClock &clock = TestSupport::useVirtualClock();
    launchRaw();
    m_app->handleOpenURL("riziduriv://page/dealdetail?platform=iphone&hashid=hd1001", QString());
    clock.advance(3.1);
    clock.advance(0.1);
    TestSupport::processEvents();
    ASSERT_NE(m_app->mviewController(), nullptr);
    EXPECT_EQ(topOf(tab(0)), "LanQiLimitBuyViewController");
}

class WelcomeShareTest : public ShellTest {
protected:
    // The WeChat app id is set before the launch. This is the process's first start, so the
    // welcome pages come up, and the assertion makes every test stop if they do not.
    void SetUp() override {
        ShellTest::SetUp();
        Settings::current().setOverride(PartnerKeys::WeChatAppId, "wx0123456789abcdef");
        launchRaw();
        ASSERT_NE(m_app->welcomePage(), nullptr);
        welcome = m_app->welcomePage();
    }
    // The eighth page's share button, then a row of the sheet.
    void share(int row) {
        welcome->pageView(7)->weixinShareButton()->sendActionsForControlEvents(
            ControlEvent::TouchUpInside);
        ActionSheet *sheet = ActionSheet::topSheet();
        ASSERT_NE(sheet, nullptr);
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) titles << sheet->buttonTitleAtIndex(i);
        EXPECT_EQ(titles, QStringList({"微信", "新浪微博", "取消"}));
        sheet->pressButton(row);
        TestSupport::processEvents();
    }

    // Catches every URL the app opens and every partner HTTP request, so no real partner is
    // contacted.
    FakePartners partners;
    LQWelcomePageViewController *welcome = nullptr;
};

// With WeChat marked installed, row 0 sets m_hadurl to 2 and opens exactly one URL. Decoded, it is
// a timeline message with the slogan title, non-empty image data and a thumbnail.
TEST_F(WelcomeShareTest, WeChatGetsTheSloganPictureOnTheTimeline) {
    Settings::current().setOverride(PartnerKeys::WeChatInstalled, "1");
    share(0);
    EXPECT_EQ(m_app->m_hadurl(), 2);
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const std::optional<WeChatSendMessageRequest> sent =
        WeChatApi::decodeRequestUrl(partners.opener->opened.first());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->scene, int(WeChatSceneTimeline));
    EXPECT_EQ(sent->message.title, QStringLiteral("保持平庸，还是活的漂亮，我选择后者，你呢？"));
    ASSERT_TRUE(std::holds_alternative<WeChatImageObject>(sent->message.mediaObject));
    EXPECT_FALSE(std::get<WeChatImageObject>(sent->message.mediaObject).imageData.isEmpty());
    EXPECT_FALSE(sent->message.thumbData.isEmpty());
}

// Without the installed setting, m_hadurl stays 0 and an alert tagged WeChatMissingTag appears.
// Nothing is opened until button 1 is pressed, and the URL it opens is not a weixin URL.
TEST_F(WelcomeShareTest, WithoutWeChatTheAlertOffersItsStorePage) {
    share(0);
    EXPECT_EQ(m_app->m_hadurl(), 0);
    AlertView *alert = AlertView::visibleAlerts().value(0);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), LQWelcomePageViewController::WeChatMissingTag);
    EXPECT_EQ(alert->message(), QStringLiteral("您尚未安装微信客户端， 现在去安装吗？"));
    EXPECT_TRUE(partners.opener->opened.isEmpty());
    alert->pressButton(1);
    TestSupport::processEvents();
    ASSERT_EQ(partners.opener->opened.size(), 1);
    EXPECT_NE(partners.opener->opened.first().scheme(), "weixin");
}

TEST_F(WelcomeShareTest, SinaWithoutALoginOpensTheWebLoginThenFetchesTheNameAndPosts) {
    share(1);
    // No share facade: no single sign-on, so the engine's web login opens.
    ASSERT_EQ(partners.opener->opened.size(), 1);
    // The query is removed before the comparison, so only the authorize endpoint is checked.
    EXPECT_EQ(partners.opener->opened.first().toString(QUrl::RemoveQuery),
              PartnerKeys::sinaAuthorizeUrl());
    // The profile call answers with a screen name; every other request gets a plain success body.
    partners.transport->answer = [](const PartnerHttpRequest &request) {
        return request.url.path().endsWith("users/show.json")
                   ? FakePartnerTransport::ok(R"({"screen_name":"小琪"})")
                   : FakePartnerTransport::ok(R"({"id":1})");
    };
    // Feeding the redirect with the token in its fragment finishes the web login, which then
    // fetches the name and posts: two requests, profile first and upload second.
    ASSERT_TRUE(welcome->sinaEngine()->handleRedirectURL(
        QUrl(PartnerKeys::sinaRedirectUri() + "#access_token=t&expires_in=3600&uid=42")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return partners.transport->requests.size() == 2; }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(UserDefaults::standard().string("screen_name"), QStringLiteral("小琪"));
    EXPECT_TRUE(partners.transport->requests[1].url.path().endsWith("statuses/upload.json"));
    EXPECT_EQ(AlertView::visibleAlerts().last()->message(), QStringLiteral("分享成功"));
    EXPECT_FALSE(welcome->isRequestingSinaUserName());
}

// The app id and the mobile web base are set before launch. startcityid is written after launch
// and read at send time as the page's postcode.
class WeChatContentTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Settings::current().setOverride(PartnerKeys::WeChatAppId, "wx0123456789abcdef");
        Settings::current().setOverride("mobileWebBase", "https://m.example.com/");
        launch();
        UserDefaults::standard().setValue("startcityid", "310000");
    }
    // The first URL the app opened, or an empty QUrl if none was opened.
    QUrl sent() const { return partners.opener->opened.value(0); }

    FakePartners partners;
};

// The price goes into the title and the product name into the description. With an empty image, a
// deal sends no thumbnail. The page query has exactly three items, and hash_id "hd 1001&x" decodes
// intact in both its own item and the dealdetail callback.
TEST_F(WeChatContentTest, ADealGoesOutAsItsPageWithTheLinkBackAndOnlyAGivenThumbnail) {
    const LQ_DealProductData deal(QJsonObject{
        {"hash_id", "hd 1001&x"}, {"discounted_price", "99.00"}, {"product_name", "玫瑰面膜"}});
    ASSERT_TRUE(m_app->sendAppContent(deal, QImage()));
    const std::optional<WeChatSendMessageRequest> request = WeChatApi::decodeRequestUrl(sent());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->scene, int(WeChatSceneSession));
    EXPECT_EQ(request->message.title, QStringLiteral("仅售99.00,这个超赞的→_→ "));
    EXPECT_EQ(request->message.description, QStringLiteral("玫瑰面膜"));
    EXPECT_TRUE(request->message.thumbData.isEmpty());
    const QUrl page(std::get<WeChatWebPageObject>(request->message.mediaObject).webpageUrl);
    EXPECT_EQ(page.toString(QUrl::RemoveQuery), "https://m.example.com/i/MobileWap/deal_view");
    const QUrlQuery query(page);
    EXPECT_EQ(query.queryItemValue("postcode"), "310000");
    EXPECT_EQ(query.queryItemValue("hash_id", QUrl::FullyDecoded), "hd 1001&x");
    EXPECT_EQ(query.queryItemValue("callback", QUrl::FullyDecoded),
              "riziduriv://page/dealdetail?hashid=hd 1001&x");
    EXPECT_EQ(query.queryItems().size(), 3);
}

// Unlike a deal, a mall product given an empty image still carries a 150×150 placeholder
// thumbnail, and its callback points at malldetail with the product id.
TEST_F(WeChatContentTest, AMallProductWithoutAPictureCarriesThePlaceholder) {
    const LQ_MallProductDetailData product(
        QJsonObject{{"product_id", "p77"}, {"sale_price", "59"}, {"product_name", "唇膏"}});
    ASSERT_TRUE(m_app->sendAppContent(product, QImage()));
    const auto request = WeChatApi::decodeRequestUrl(sent());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.title, QStringLiteral("仅售59,这个超赞的→_→ "));
    EXPECT_EQ(QImage::fromData(request->message.thumbData).size(), QSize(150, 150));
    const QUrlQuery query(
        QUrl(std::get<WeChatWebPageObject>(request->message.mediaObject).webpageUrl));
    EXPECT_EQ(query.queryItemValue("product_id"), "p77");
    EXPECT_EQ(query.queryItemValue("callback", QUrl::FullyDecoded),
              "riziduriv://page/malldetail?productid=p77");
}

// With m_getWXmes at 1, the content goes out as an answer on the app id's sendresp path rather
// than as a new request, and the flag drops back to 0. The message is read from the JSON in the
// URL's query.
TEST_F(WeChatContentTest, AHomeDealAnswersWeChatsContentRequestAndClearsTheFlag) {
    m_app->setM_getWXmes(1);
    const LQ_HomeDealItemData deal(QJsonObject{
        {"hash_id", "hd1002"}, {"discounted_price", "9.9"}, {"product_name", "洁面乳"}});
    ASSERT_TRUE(m_app->sendAppContent(deal, QImage()));
    EXPECT_EQ(m_app->m_getWXmes(), 0);
    EXPECT_EQ(sent().path(), QStringLiteral("/wx0123456789abcdef/sendresp/"));
    const QJsonObject message = payloadOf(sent()).value("message").toObject();
    EXPECT_EQ(message.value("title").toString(), QStringLiteral("仅售9.9,这个超赞的→_→ "));
    EXPECT_FALSE(message.value("thumbData").toString().isEmpty());
    EXPECT_TRUE(message.value("webpageUrl").toString().contains("hash_id=hd1002"));
}

// Plain text gets a fixed title and the text as description, and links to the client page under
// the mobile web base.
TEST_F(WeChatContentTest, ATextSharesTheClientPage) {
    ASSERT_TRUE(m_app->sendAppContent(QStringLiteral("好物推荐"), QImage()));
    const auto request = WeChatApi::decodeRequestUrl(sent());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message.title, QStringLiteral("分享个惊喜给你"));
    EXPECT_EQ(request->message.description, QStringLiteral("好物推荐"));
    EXPECT_EQ(std::get<WeChatWebPageObject>(request->message.mediaObject).webpageUrl,
              "https://m.example.com/i/MobileWap/client");
}
