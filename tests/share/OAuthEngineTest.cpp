// Both partners' OAuth 1.0 engines against the sandbox, whose every token request checks the
// signature.
#include <QUrlQuery>

#include "OAuthTestSupport.h"
#include "platform/UserDefaults.h"

namespace {

using KaixinEngineTest = PartnerOAuthTest;
using SinaEngineTest = PartnerOAuthTest;

TEST_F(KaixinEngineTest, TheWholeExchangeSignsGetRequestsAndStoresTheTokenWithThePin) {
    KaixinRecorder recorder;
    // The scope keeps its trailing space, which is encoded into the request-token address as %20.
    OAuthEngine engine(&recorder, "create_records user_intro ");
    EXPECT_EQ(engine.requestTokenURL().toString(QUrl::FullyEncoded).toStdString(),
              (m_server.origin() + "/kaixin/oauth/request_token?scope=create_records%20user_intro%20")
                  .toStdString());
    EXPECT_EQ(engine.authorizeURL().toString(), m_server.origin() + "/kaixin/oauth/authorize");
    EXPECT_EQ(engine.accessTokenURL().toString(), m_server.origin() + "/kaixin/oauth/access_token");
    // OAuthSetup turns true only after the whole exchange.
    EXPECT_FALSE(engine.OAuthSetup());
    authorize(engine);
    EXPECT_TRUE(engine.OAuthSetup());

    const SandboxRequest requestStep = lastRequest("kaixin/oauth/request_token");
    EXPECT_EQ(requestStep.method, "GET");
    EXPECT_EQ(requestStep.field("scope"), "create_records user_intro ");
    const SandboxRequest page = lastRequest("kaixin/oauth/authorize");
    EXPECT_EQ(page.field("oauth_client"), "1");
    EXPECT_FALSE(page.header("authorization").size());  // the page is not signed
    const SandboxRequest accessStep = lastRequest("kaixin/oauth/access_token");
    EXPECT_EQ(accessStep.method, "GET");
    // The access-token step is signed with an oauth_verifier equal to the engine's pin.
    EXPECT_TRUE(accessStep.header("authorization").contains("oauth_verifier=\"" + engine.pin().toUtf8()));

    // The answer carried no verifier: the pin is appended; the user id names the user.
    ASSERT_EQ(recorder.stored.size(), 1);
    EXPECT_TRUE(recorder.stored[0].first.endsWith("&user_id=88012345&oauth_verifier=" + engine.pin()));
    EXPECT_EQ(recorder.stored[0].second, "88012345");
    EXPECT_EQ(engine.username(), "88012345");
    // The stored token's verifier is the pin.
    EXPECT_EQ(engine.accessToken().verifier, engine.pin());
    EXPECT_TRUE(recorder.failures.isEmpty());
}

TEST_F(KaixinEngineTest, AnEmptyScopeLeavesTheAddressWithoutQuery) {
    OAuthEngine engine(nullptr, QString());
    EXPECT_EQ(engine.requestTokenURL().toString(), m_server.origin() + "/kaixin/oauth/request_token");
}

// Rows give a non-2xx status, an empty body and a body that is not valid UTF-8. Each answer is
// ignored without storing anything, setting a token or reporting a failure.
TEST_F(KaixinEngineTest, AnswersThatCannotBeUsedChangeNothing) {
    struct Case {
        const char *name;
        int status;
        QByteArray body;
    } cases[] = {
        {"refused", 401, "oauth_token=a&oauth_token_secret=b&user_id=1"},
        {"empty", 200, ""},
        {"not utf-8", 200, "oauth_token=\xff\xfe&oauth_token_secret=b"},
    };
    for (const Case &c : cases) {
        KaixinRecorder recorder;
        OAuthEngine engine(&recorder, QString());
        m_server.script("kaixin/oauth/access_token", {.status = c.status, .body = c.body});
        engine.requestAccessToken();
        EXPECT_TRUE(recorder.stored.isEmpty()) << c.name;
        EXPECT_TRUE(engine.accessToken().key.isEmpty()) << c.name;
        EXPECT_TRUE(recorder.failures.isEmpty()) << c.name;
        // Scripts are cleared so the next row starts from the sandbox's default answer.
        m_server.clearScripts();
    }
}

TEST_F(KaixinEngineTest, AnAnswerWithoutAUserIsStoredWithNoName) {
    KaixinRecorder recorder;
    OAuthEngine engine(&recorder, QString());
    // A name set beforehand is replaced by a null one when the answer names no user.
    engine.setUsername("earlier");
    m_server.script("kaixin/oauth/access_token", {.body = "oauth_token=k&oauth_token_secret=s"});
    engine.requestAccessToken();
    ASSERT_EQ(recorder.stored.size(), 1);
    EXPECT_EQ(recorder.stored[0].first, "oauth_token=k&oauth_token_secret=s");
    EXPECT_TRUE(recorder.stored[0].second.isNull());
    EXPECT_TRUE(engine.username().isNull());
    // The token alone is enough for isAuthorized, even with no name.
    EXPECT_TRUE(engine.isAuthorized());
}

TEST_F(KaixinEngineTest, ATransportFailureReachesTheDelegateOnly) {
    KaixinRecorder recorder;
    // Nothing is expected to listen on port 1 of the loopback address. The transport failure
    // reaches the delegate exactly once and leaves the request token empty.
    Settings::current().setOverride(PartnerKeys::KaixinApiBase, "http://127.0.0.1:1/kaixin/");
    OAuthEngine engine(&recorder, QString());
    engine.requestRequestToken();
    EXPECT_EQ(recorder.failures.size(), 1);
    EXPECT_TRUE(engine.requestToken().key.isEmpty());
    // A delegate that answers nothing hears nothing, and nothing breaks.
    QObject silent;
    OAuthEngine quiet(&silent, QString());
    quiet.setCurrentOAuthEngine(nullptr);
    quiet.requestRequestToken();
    EXPECT_FALSE(quiet.isAuthorized());
}

TEST_F(KaixinEngineTest, TheCacheDelegateAuthorisesAndClearingForgetsEverything) {
    KaixinRecorder recorder;
    OAuthEngine engine(&recorder, QString());
    engine.setConsumerKey("key");
    engine.setConsumerSecret("secret");
    recorder.cache = "oauth_token=ck&oauth_token_secret=cs&screen_name=xiaomei";
    // isAuthorized asks the cache delegate once, with a null name. It parses the cached text into
    // the token key and secret and takes screen_name as the username.
    EXPECT_TRUE(engine.isAuthorized());
    EXPECT_EQ(recorder.askedFor, QStringList{QString()});
    EXPECT_EQ(engine.username(), "xiaomei");
    EXPECT_EQ(engine.accessToken().key, "ck");
    EXPECT_TRUE(engine.isAuthorized());
    EXPECT_EQ(recorder.askedFor.size(), 1);  // the token in memory answers now

    const OAuth1::Consumer first = engine.consumer();
    engine.setPin("123456");
    // clearAccessToken hands the delegate an empty token text under the current username, empties
    // the pin and makes OAuthSetup false. The consumer key and secret stay.
    engine.clearAccessToken();
    ASSERT_EQ(recorder.stored.size(), 1);
    EXPECT_EQ(recorder.stored[0], qMakePair(QString(""), QString("xiaomei")));
    EXPECT_FALSE(engine.OAuthSetup());
    EXPECT_TRUE(engine.pin().isEmpty());
    EXPECT_EQ(engine.consumer().key, first.key);
    EXPECT_EQ(engine.consumer().secret, first.secret);
    EXPECT_FALSE(engine.isAuthorized());

    // A cached text without a secret leaves an empty token.
    recorder.cache = "oauth_token=only";
    EXPECT_FALSE(engine.isAuthorized());
    EXPECT_TRUE(engine.accessToken().key.isEmpty());
    // No cache delegate: not authorised.
    QObject silent;
    OAuthEngine bare(&silent, QString());
    EXPECT_FALSE(bare.isAuthorized());
}

TEST_F(KaixinEngineTest, TheAuthorisationPageCarriesTheTokenAndTheClient) {
    OAuthEngine engine(nullptr, QString());
    m_server.script("kaixin/oauth/request_token", {.body = "oauth_token=r%2B1&oauth_token_secret=s"});
    engine.requestRequestToken();
    const auto page = engine.authorizeURLRequest();
    ASSERT_TRUE(page);
    const QUrlQuery query(*page);
    // The token is percent-decoded from the answer, so r%2B1 becomes r+1. It goes on the page with
    // oauth_client=1 as the only other item.
    EXPECT_EQ(query.queryItemValue("oauth_token", QUrl::FullyDecoded), "r+1");
    EXPECT_EQ(query.queryItemValue("oauth_client"), "1");
    EXPECT_EQ(query.queryItems().size(), 2);

    // With no oauth_token in the answer there is no page to offer.
    m_server.script("kaixin/oauth/request_token", {.body = "oauth_token_secret=s"});
    engine.requestRequestToken();
    EXPECT_FALSE(engine.authorizeURLRequest());
}

TEST(OAuthEngineNames, TheFirstPlainPairThatNamesAUserWins) {
    struct Case {
        QString body;
        QString expected;
    } cases[] = {
        {"a=b=c&screen_name=mei&user_id=7", "mei"},
        {"screen_name=x=y&user_id=7", "7"},
        {"oauth_token=k&oauth_token_secret=s", QString()},
        {QString(), QString()},
    };
    // A pair counts only with exactly one '=', and the first counted pair that names a user gives
    // the name. In row one, a=b=c is skipped and screen_name=mei wins. In row two, screen_name=x=y
    // is skipped, so user_id=7 wins.
    for (const Case &c : cases)
        EXPECT_EQ(OAuthEngineCore::extractUsernameFromHTTPBody(c.body), c.expected) << c.body.toStdString();
}

TEST(OAuthEngineNames, TheCurrentKaixinEngineIsWhatWasSet) {
    // No engine is current until one is set.
    EXPECT_EQ(OAuthEngine::currentOAuthEngine(), nullptr);
    auto engine = std::make_shared<OAuthEngine>(nullptr, QString());
    OAuthEngine::setCurrentOAuthEngine(engine);
    EXPECT_EQ(OAuthEngine::currentOAuthEngine(), engine);
    OAuthEngine::setCurrentOAuthEngine(nullptr);
}

TEST_F(SinaEngineTest, TheWholeExchangePostsAndWritesTheDefaults) {
    SinaRecorder recorder;
    auto engine = SinaOAuthEngine::OAuthEngineWithDelegate(&recorder);
    EXPECT_EQ(engine->requestTokenURL().toString(), m_server.origin() + "/sina1/oauth/request_token");
    EXPECT_EQ(engine->authorizeURL().toString(), m_server.origin() + "/sina1/oauth/authorize");
    authorize(*engine);
    // Both token steps go out as POST, and the authorize page carries no oauth_client.
    EXPECT_EQ(lastRequest("sina1/oauth/request_token").method, "POST");
    EXPECT_EQ(lastRequest("sina1/oauth/access_token").method, "POST");
    EXPECT_FALSE(lastRequest("sina1/oauth/authorize").hasField("oauth_client"));

    // The exchange also writes the token, the secret, a marker default equal to its own key, and
    // the verifier into the defaults.
    UserDefaults &defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.string("oauth_token").isEmpty());
    EXPECT_FALSE(defaults.string("oauth_token_secret").isEmpty());
    EXPECT_EQ(defaults.string("sina_weibo"), "sina_weibo");
    EXPECT_EQ(defaults.string("oauth_verifier"), engine->pin());
    ASSERT_EQ(recorder.stored.size(), 1);
    EXPECT_TRUE(recorder.stored[0].first.endsWith("&oauth_verifier=" + engine->pin()));
    EXPECT_EQ(recorder.stored[0].second, "1904178193");
    EXPECT_EQ(engine->username(), "1904178193");
}

TEST_F(SinaEngineTest, AnAnswersOwnVerifierWinsAndAnAnswerWithoutAUserIsNotStored) {
    SinaRecorder recorder;
    auto engine = SinaOAuthEngine::initOAuthWithDelegate(&recorder);
    engine->setUsername("before");
    engine->setPin("111111");
    m_server.script("sina1/oauth/access_token",
                    {.body = "oauth_token=k&oauth_token_secret=s&oauth_verifier=222222"});
    engine->requestAccessToken();
    // The answer's verifier 222222 replaces the pin 111111 in the defaults.
    EXPECT_EQ(UserDefaults::standard().string("oauth_verifier"), "222222");
    // With no user in the answer, nothing is handed to the delegate and the earlier name stays,
    // unlike the plain OAuthEngine, which stores with a null name.
    EXPECT_TRUE(recorder.stored.isEmpty());
    EXPECT_EQ(engine->username(), "before");
    EXPECT_EQ(engine->accessToken().key, "k");

    // A refused answer leaves tokens and defaults as they were.
    m_server.script("sina1/oauth/request_token", {.status = 403, .body = "oauth_token=x&oauth_token_secret=y"});
    engine->requestRequestToken();
    EXPECT_TRUE(engine->requestToken().key.isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("oauth_token"));
}

TEST_F(SinaEngineTest, FailuresAndTheCurrentEngine) {
    SinaRecorder recorder;
    Settings::current().setOverride(PartnerKeys::SinaV1ApiBase, "http://127.0.0.1:1");
    auto engine = SinaOAuthEngine::initOAuthWithDelegate(&recorder);
    engine->requestAccessToken();
    EXPECT_EQ(recorder.failures.size(), 1);
    EXPECT_FALSE(engine->isAuthorized());  // no cache delegate

    // With none set, currentOAuthEngine makes an engine and keeps returning that same one; its
    // request-token address is empty.
    SinaOAuthEngine::setCurrentOAuthEngine(nullptr);
    const auto made = SinaOAuthEngine::currentOAuthEngine();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SinaOAuthEngine::currentOAuthEngine(), made);
    EXPECT_TRUE(made->requestTokenURL().isEmpty());
    SinaOAuthEngine::setCurrentOAuthEngine(engine);
    EXPECT_EQ(SinaOAuthEngine::currentOAuthEngine(), engine);
    SinaOAuthEngine::setCurrentOAuthEngine(nullptr);
}

TEST(SinaEngineHosts, AHostOffThisMachineIsReachedOverHttps) {
    Settings::current().setOverride(PartnerKeys::SinaV1ApiBase, "http://api.example.net");
    // A base off this machine switches from http to https, while a localhost base keeps http and
    // its port.
    EXPECT_EQ(SinaOAuthEngine::initOAuthWithDelegate(nullptr)->accessTokenURL().toString(),
              "https://api.example.net/oauth/access_token");
    Settings::current().setOverride(PartnerKeys::KaixinApiBase, "http://localhost:8080/kx/");
    EXPECT_EQ(OAuthEngine(nullptr, {}).authorizeURL().toString(), "http://localhost:8080/kx/oauth/authorize");
}

}  // namespace
