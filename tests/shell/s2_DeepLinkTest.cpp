// Deep links, push payloads and the device-token upload.
#include <QApplication>

#include "ShellTestSupport.h"
#include "shell/DeepLinks.h"
#include "shell/ScreenRegistry.h"
#include "ui/Label.h"

namespace {

bool toastShown(const QString &text) {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<Label *>(widget); label && label->text() == text)
            return true;
    return false;
}

// The toast expected for every link that parses to Page::Invalid, compared character for character
// by toastShown.
const QString kInvalid = QStringLiteral("此链接无效，或当前的客户端版本过低，请升级蓝琪客户端到最新版。");

}  // namespace

TEST(S2DeepLinkGrammar, PathsValuesAndPlatform) {
    using DeepLinks::Page;
    // One row per URL: the page the parser must pick and the value it must extract, empty for
    // pages without a parameter and for every rejected link.
    struct Case {
        const char *url;
        Page page;
        QString value;
    };
    const Case cases[] = {
        {"riziduriv://page/dealdetail?platform=iphone&hashid=abc123", Page::DealDetail, "abc123"},
        {"riziduriv://page/dealdetail?hashid=abc123", Page::DealDetail, "abc123"},
        {"riziduriv://page/deallist?platform=iphone&label=summer", Page::DealList, "summer"},
        {"riziduriv://page/deallist?label=summer", Page::DealList, "summer"},
        {"riziduriv://page/malldetail?platform=iphone&productid=77", Page::MallDetail, "77"},
        {"riziduriv://page/malldetail?productid=77", Page::MallDetail, "77"},
        {"riziduriv://page/malllist?platform=iphone&label=new", Page::MallList, "new"},
        {"riziduriv://page/malllist?label=new", Page::MallList, "new"},
        {"riziduriv://page/homepage?platform=iphone", Page::Homepage, ""},
        {"riziduriv://page/homepage", Page::Homepage, ""},
        {"riziduriv://page/magic?platform=iphone", Page::Magic, ""},
        {"riziduriv://page/magic", Page::Magic, ""},
        {"riziduriv://page/mallbrand?platform=iphone&brandid=9", Page::MallBrand, "9"},
        {"riziduriv://page/mallbrand?brandid=9", Page::MallBrand, "9"},
        {"riziduriv://page/search?platform=iphone&search=%E9%9D%A2%20%E8%86%9C&x=1", Page::Search,
         QStringLiteral("面 膜")},
        {"riziduriv://page/search?search=lip", Page::Search, "lip"},
        {"riziduriv://page/dealdetail?platform=android&hashid=1", Page::Android, ""},
        {"riziduriv://page/dealdetail?platform=ipad&hashid=1", Page::Ipad, ""},
        {"riziduriv://page/dealdetail?platform=&hashid=1", Page::Invalid, ""},
        {"riziduriv://page/", Page::Invalid, ""},
        {"riziduriv://page/unknown?platform=iphone", Page::Invalid, ""},
        {"riziduriv://page/dealdetail?platform=iphone&hashid=", Page::Invalid, ""},
        {"http://example.com/", Page::Invalid, ""},
        {"wx123://resp/sendmessage?errCode=0", Page::Ignored, ""},
        {"sinaweibosso.123://x", Page::Ignored, ""},
    };
    for (const Case &c : cases) {
        // Each expectation streams the URL, so a failure names its row.
        const DeepLinks::Route route = DeepLinks::parse(QString::fromUtf8(c.url));
        EXPECT_EQ(route.page, c.page) << c.url;
        EXPECT_EQ(route.value, c.value) << c.url;
    }
    // Android and Ipad carry their own toast texts, distinct from kInvalid, and the router test
    // below expects exactly these on screen.
    EXPECT_EQ(DeepLinks::toastText(DeepLinks::Page::Android),
              QStringLiteral("您的iPhone设备暂不支持本次Android活动"));
    EXPECT_EQ(DeepLinks::toastText(DeepLinks::Page::Ipad),
              QStringLiteral("您的iPhone设备暂不支持本次ipad活动"));
    // The key is passed with its '=' as it appears in the URL; a key absent from the query yields
    // no value at all rather than an empty string.
    EXPECT_FALSE(DeepLinks::getStringFromUrl("a?b=1", "c=").has_value());
}

TEST(S2DeepLinkGrammar, PushPageCodes) {
    // A code is two letters for the page, then, for pages with a value, the fixed 001 and the
    // value: md00177 gives productid=77 and dd001abc gives hashid=abc. hp and mg carry no value;
    // an unknown prefix or an empty code yields an empty URL.
    const std::pair<const char *, const char *> cases[] = {
        {"hp", "riziduriv://page/homepage?platform=iphone"},
        {"dd001abc", "riziduriv://page/dealdetail?platform=iphone&hashid=abc"},
        {"dl001summer", "riziduriv://page/deallist?platform=iphone&label=summer"},
        {"md00177", "riziduriv://page/malldetail?platform=iphone&productid=77"},
        {"ml001new", "riziduriv://page/malllist?platform=iphone&label=new"},
        {"mg", "riziduriv://page/magic?platform=iphone"},
        {"mb0019", "riziduriv://page/mallbrand?platform=iphone&brandid=9"},
        // An argument is escaped once, so it cannot add parameters of its own.
        {"sr001a&hashid=1", "riziduriv://page/search?platform=iphone&search=a%26hashid%3D1"},
        {"sr001a%20b", "riziduriv://page/search?platform=iphone&search=a%20b"},
        {"zz001x", ""},
        {"", ""},
    };
    for (const auto &[code, link] : cases)
        EXPECT_EQ(DeepLinks::creatUrlString(QString::fromUtf8(code)), QString::fromUtf8(link))
            << code;
    // Round trip: reading search= back from the built URL restores the escaped text a&hashid=1 as
    // one value, not as a second parameter.
    EXPECT_EQ(DeepLinks::getStringFromUrl(DeepLinks::creatUrlString("sr001a&hashid=1"), "search="),
              QStringLiteral("a&hashid=1"));
}

class S2DeepLinkRouterTest : public ShellTest {
protected:
    // launch() runs before the router is built, so the callback hands back the launched shell's
    // tabs.
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        router = new DeepLinkRouter(m_app.get(), [this] { return tabs(); });
    }
    // Every route in these tests lands on tab 0, so its top screen's registered class name is what
    // gets checked.
    QString topClass() const {
        return ScreenRegistry::classNameOf(tab(0)->topViewController());
    }
    DeepLinkRouter *router = nullptr;
};

TEST_F(S2DeepLinkRouterTest, EveryPageOpensOnTabZeroOnBothRoads) {
    const std::pair<const char *, const char *> cases[] = {
        {"riziduriv://page/dealdetail?platform=iphone&hashid=abc", "LanQiProductDetailViewController"},
        {"riziduriv://page/deallist?label=x", "LanQiPeriodSaleViewController"},
        {"riziduriv://page/malldetail?productid=7", "LanQiProductDetailViewController"},
        {"riziduriv://page/malllist?platform=iphone&label=x", "LanQiPeriodSaleViewController"},
        {"riziduriv://page/mallbrand?brandid=9", "LanQiProductListViewController"},
        {"riziduriv://page/search?platform=iphone&search=lip", "LQSearchListViewController"},
    };
    // Each URL is sent twice. With source lanqi the router selects tab 0 and pops it to its root
    // before pushing, so the stack is root plus page (2). With an empty source the page is pushed
    // onto tab 0 as it stands and the selection stays, so the stack grows to 3 and the index stays
    // 2.
    for (const auto &[url, className] : cases) {
        // With a source: tab 0 is selected and popped to its root, then the page is pushed.
        tabs()->setSelectedIndex(2);
        router->handle(QString::fromUtf8(url), QStringLiteral("lanqi"));
        TestSupport::processEvents();
        EXPECT_EQ(tabs()->selectedIndex(), 0) << url;
        EXPECT_EQ(tab(0)->viewControllers().size(), 2) << url;
        EXPECT_EQ(topClass(), QString::fromLatin1(className)) << url;
        // Without a source: pushed at once, the tab stays.
        tabs()->setSelectedIndex(2);
        router->handle(QString::fromUtf8(url), QString());
        TestSupport::processEvents();
        EXPECT_EQ(tabs()->selectedIndex(), 2) << url;
        EXPECT_EQ(tab(0)->viewControllers().size(), 3) << url;
        EXPECT_EQ(topClass(), QString::fromLatin1(className)) << url;
        // Back to a one-screen stack so the next URL starts from the same state.
        tab(0)->popToRootViewController(false);
        TestSupport::processEvents();
    }
    // Homepage has no screen of its own: it selects tab 0 and leaves only the root there.
    tabs()->setSelectedIndex(3);
    router->handle("riziduriv://page/homepage", QStringLiteral("lanqi"));
    TestSupport::processEvents();
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
}

TEST_F(S2DeepLinkRouterTest, InvalidLinksShowTheirToastAndOpenNothing) {
    const std::pair<const char *, QString> cases[] = {
        {"riziduriv://page/", kInvalid},
        {"riziduriv://page/dealdetail?hashid=", kInvalid},
        {"riziduriv://page/dealdetail?platform=android&hashid=1",
         QStringLiteral("您的iPhone设备暂不支持本次Android活动")},
        {"riziduriv://page/dealdetail?platform=ipad&hashid=1",
         QStringLiteral("您的iPhone设备暂不支持本次ipad活动")},
    };
    // Both rejected links and the android and ipad pages show their toast and leave tab 0 at its
    // root.
    for (const auto &[url, toast] : cases) {
        router->handle(QString::fromUtf8(url), QStringLiteral("lanqi"));
        TestSupport::processEvents();
        EXPECT_TRUE(toastShown(toast)) << url;
        EXPECT_EQ(tab(0)->viewControllers().size(), 1) << url;
    }
}

TEST_F(S2DeepLinkRouterTest, ALinkBeforeTheMainScreensOpensNothingUntilReplayed) {
    bool screensBuilt = false;
    // No app and a callback that returns null until screensBuilt is set, standing for a link that
    // arrives before the main screens exist.
    DeepLinkRouter early(nullptr, [&]() -> DuzIvUduvAdivizerev * {
        return screensBuilt ? tabs() : nullptr;
    });
    const QString url = "riziduriv://page/dealdetail?platform=iphone&hashid=abc";
    early.handle(url, QStringLiteral("lanqi"));
    TestSupport::processEvents();
    // Without tabs the first handle pushes nothing; handling the same URL again once tabs exist
    // opens the detail page.
    EXPECT_EQ(tab(0)->viewControllers().size(), 1);
    screensBuilt = true;
    early.handle(url, QStringLiteral("lanqi"));
    TestSupport::processEvents();
    EXPECT_EQ(topClass(), QStringLiteral("LanQiProductDetailViewController"));
}

TEST_F(S2DeepLinkRouterTest, PushPayloadStoresItsLabelAndOpensOnlyWithAnAlert) {
    QStringList opened;
    // Replaces the opener so each link the router decides to open is recorded with its source,
    // then forwarded to handle so the page still opens.
    router->openURL = [&](const QString &url, const QString &source) {
        opened << source + " " + url;
        router->handle(url, source);
    };
    // aps without an alert: handlePush still returns the link built from p and stores l under
    // pushMassage, but opens nothing.
    const QVariantMap silent{{"l", "label-1"}, {"p", "dd001abc"}, {"aps", QVariantMap{}}};
    EXPECT_EQ(router->handlePush(silent),
              QStringLiteral("riziduriv://page/dealdetail?platform=iphone&hashid=abc"));
    EXPECT_EQ(UserDefaults::standard().string("pushMassage"), QStringLiteral("label-1"));
    EXPECT_TRUE(opened.isEmpty());

    const QVariantMap alerting{{"l", "label-2"},
                               {"p", "dd001abc"},
                               {"aps", QVariantMap{{"alert", "新品上架"}}}};
    // With an alert the same link is opened exactly once, with source push.
    router->handlePush(alerting);
    TestSupport::processEvents();
    EXPECT_EQ(opened,
              QStringList{"push riziduriv://page/dealdetail?platform=iphone&hashid=abc"});
    EXPECT_EQ(topClass(), QStringLiteral("LanQiProductDetailViewController"));

    opened.clear();
    // An unknown code builds an empty URL, so even an alerting payload opens nothing.
    router->handlePush({{"p", "zz001x"}, {"aps", QVariantMap{{"alert", "x"}}}});
    EXPECT_TRUE(opened.isEmpty());
}

TEST(S2PushToken, TokenTextAndPersistence) {
    // Each byte becomes two lowercase hex digits with leading zeros kept: bytes 00 ff 10 ab give
    // 00ff10ab.
    EXPECT_EQ(DeepLinkRouter::deviceTokenText(QByteArray::fromHex("00ff10ab")),
              QStringLiteral("00ff10ab"));
    // The token is 32 bytes and identical on a second call, so its text is 64 characters.
    const QByteArray first = PushNotifications::deviceToken();
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(PushNotifications::deviceToken(), first);
    EXPECT_EQ(DeepLinkRouter::deviceTokenText(first).size(), 64);
}

class S2DeviceTokenTest : public ShellTest {};

TEST_F(S2DeviceTokenTest, TheLaunchRegistersAndUploadsTheToken) {
    useSandbox();
    // Counts sandbox requests to the token-saving endpoint whose device_token field equals this
    // token.
    const auto tokenUploads = [this](const QString &token) {
        int count = 0;
        for (const SandboxRequest &request : m_server.requests())
            count += request.path == "account/save_device_token.json" &&
                     request.field("device_token") == token;
        return count;
    };
    launch();
    const QString token = DeepLinkRouter::deviceTokenText(PushNotifications::deviceToken());
    EXPECT_EQ(m_app->m_string_deviceToken(), token);
    // The launch alone uploads the token once; the wait fails the test if that upload never
    // arrives.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tokenUploads(token) == 1; }));

    // Nothing is sent without a token.
    DeepLinkRouter router(nullptr, [this] { return tabs(); });
    // A router asked to submit an empty token sends nothing, and the real token's count stays at
    // one, so the launch's upload is not repeated.
    router.requestSubmitDeviceToken(QString());
    TestSupport::processEvents(50);
    EXPECT_EQ(tokenUploads(QString()), 0);
    EXPECT_EQ(tokenUploads(token), 1);
}
