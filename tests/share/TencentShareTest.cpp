/*
 * Tests for the Tencent microblog client's OAuth 1.0 signing, its publish and wait calls, share
 * picture download limits, client address choice, and authorisation through the verify web view,
 * all against the sandbox server. bind() puts a token pair into the sandbox's shared state under
 * its mutex and the same pair into the defaults, so a publish counts as bound. Screens come from
 * openShare and publish, as in the other share tests. TearDown removes the five Tencent keys and
 * the stored share picture so no login or file leaks between tests.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>

#include "ShareTestSupport.h"
#include "foundation/InterfaceAddresses.h"
#include "partners/OAuth1.h"
#include "share/QVerifyWebViewController.h"
#include "share/TencentShareViewController.h"
#include "views/share/QTencentClient.h"
#include "views/share/QWeiboApi.h"

namespace {

class TencentShareTest : public ShareTest {
protected:
    void TearDown() override {
        for (const char *key : {"QQ_istokenkey", "QQ_isAppTokenSecret", "Tencent_name", "QQ_tokenkey", "QQ_AppTokenSecret"})
            UserDefaults::standard().remove(QString::fromLatin1(key));
        LanQiShareImageManager::deleteImage();
        ShareTest::TearDown();
    }
    // A bound account the sandbox knows.
    void bind() {
        // The sandbox state is shared with the server's thread, so it is changed only under this
        // lock.
        std::lock_guard lock(m_weibo->mutex);
        m_weibo->accessTokens.insert("bound-key", "bound-secret");
        UserDefaults::standard().setValue("QQ_istokenkey", "bound-key");
        UserDefaults::standard().setValue("QQ_isAppTokenSecret", "bound-secret");
    }
    QString picture() const { return m_server.origin() + "/img/deal_hd1001_300x300.png"; }
    TencentShareViewController *openShare(const QString &text, const QString &jpeg = {}) {
        // Without a picture the page source is "magic", otherwise "deal". Both picture properties
        // get the same address.
        return pushCompose<TencentShareViewController>(
            "TencentShareViewController",
            {{"mdes", text}, {"m_pageSource", jpeg.isEmpty() ? "magic" : "deal"}, {"jpegUrl", jpeg}, {"shareImgUrl", jpeg}});
    }
    QVerifyWebViewController *verifyScreen() const {
        // The verify screen is presented modally on the root; the cast gives null when nothing, or
        // some other screen, is shown.
        ViewController *shown = m_window->rootViewController()->modalViewController();
        return qobject_cast<QVerifyWebViewController *>(shown);
    }
    // The link of the authorisation page with this id.
    static QUrl pageLink(WebView *page, const QString &id) {
        const QString html = page->html();
        const int at = html.indexOf("id='" + id + "' href='");
        // The 12 is the length of "id='" (4) plus "' href='" (8). For id "authorize" (9
        // characters) the link begins 21 characters after at.
        const int start = at + int(id.size()) + 12;
        return QUrl(html.mid(start, html.indexOf('\'', start) - start).replace("&amp;", "&"));
    }
};

// The published OAuth 1.0 example (the photos request signed with HMAC-SHA1).
TEST_F(TencentShareTest, TheSignerMatchesThePublishedOAuthExample) {
    // The fixed timestamp and nonce make the base string and the signature deterministic.
    const OAuth1::Parameters fields{{"file", "vacation.jpg"},
                                    {"size", "original"},
                                    {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                    {"oauth_token", "nnpp935s01sl7vtp"},
                                    {"oauth_signature_method", "HMAC-SHA1"},
                                    {"oauth_timestamp", "1191242096"},
                                    {"oauth_nonce", "kllo9940pd9333jh"},
                                    {"oauth_version", "1.0"}};
    const QString expectedBase = QStringLiteral(
        "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03"
        "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096"
        "%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal");
    const QString expected = QStringLiteral("tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
    // In the expected base string the method and the encoded URL come first, then the parameters
    // sorted by name and encoded as one field.
    const QString base = OAuth1::signatureBaseString("GET", QUrl("http://photos.example.net/photos"), fields);
    EXPECT_EQ(base, expectedBase);
    // The key is made from the consumer secret and the token secret.
    EXPECT_EQ(OAuth1::hmacSha1Signature(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"), expected);
    // The sandbox's own signer must give the same value, so its checks agree with the client's
    // signing.
    EXPECT_EQ(WeiboSandboxSigning::signature("GET", "http://photos.example.net/photos", fields, "kd94hf93k423kf44",
                                             "pfsferu6ol9j7j98"),
              expected);
}

TEST_F(TencentShareTest, PublishGoesToAddOrAddPicByThePicture) {
    bind();
    struct Case {
        QString picture;
        const char *path;
        bool file;
    };
    // A blank or whitespace address, a non-image and an oversized JPEG all post text only to add;
    // only the good picture goes to add_pic with a file.
    const QList<Case> cases{{QString(), "tencent/api/t/add", false},
                            {QStringLiteral("   "), "tencent/api/t/add", false},
                            {picture(), "tencent/api/t/add_pic", true},
                            {m_server.origin() + "/img/missing.txt", "tencent/api/t/add", false},
                            {m_server.origin() + "/img/oversized_share.jpg", "tencent/api/t/add", false}};
    // A whole JPEG that decodes, padded past the download cap: it goes without a picture.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray oversized;
    QBuffer buffer(&oversized);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    ASSERT_FALSE(QImage::fromData(oversized).isNull());
    // Padding of kMaxPictureBytes zero bytes after a JPEG that still decodes pushes it past the
    // cap. Its rejection therefore comes from size, not from decoding.
    oversized.append(QByteArray(int(LanQiShareImageManager::kMaxPictureBytes), '\0'));
    m_server.script("img/oversized_share.jpg", {.body = oversized, .contentType = "image/jpeg"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        struct Sink : QObject, QWeiboConnectionDelegate {
            int status = 0;
            bool done = false;
            void connectionDidReceiveResponse(QWeiboConnection *, int s) override { status = s; }
            void connectionDidFinishLoading(QWeiboConnection *) override { done = true; }
        } sink;
        const int before = int(posts().size());
        QWeiboAsyncApi::publishMsg(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(), "bound-key",
                                   "bound-secret", QStringLiteral("内容"), c.picture.trimmed().isEmpty() ? QString() : c.picture, 1,
                                   &sink);
        // This is checked before any waiting, so the picture is fetched and stored inside
        // publishMsg, and only when it is usable.
        EXPECT_EQ(QFile::exists(LanQiShareImageManager::GetImageFromLocal()), c.file);
        if (c.file) {
            QImage stored(LanQiShareImageManager::GetImageFromLocal(), "JPEG");
            EXPECT_FALSE(stored.isNull());
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sink.done; }));
        EXPECT_EQ(sink.status, 200);
        ASSERT_EQ(posts().size(), before + 1);
        const WeiboSandboxState::Post post = posts().last();
        EXPECT_EQ(post.path, QString::fromLatin1(c.path));
        EXPECT_EQ(post.text, QStringLiteral("内容"));
        // The picture part is named "myFile.jpeg" and starts with the JPEG start-of-image marker.
        EXPECT_EQ(post.pictureName, c.file ? QStringLiteral("myFile.jpeg") : QString());
        EXPECT_EQ(post.picture.startsWith("\xFF\xD8"), c.file);
    }
    // The sandbox counts requests whose signature it rejected.
    EXPECT_EQ(signatureFailures(), 0);
}

// A waiting call whose answer never ends gives up with an error, and events keep being
// handled while it waits (the window paints; the shopper's input waits).
TEST_F(TencentShareTest, AWaitingCallWithoutAnAnswerEndsWithAnErrorWhileEventsGoOn) {
    // The sandbox sends headers and then never finishes the body.
    m_server.script("tencent/cgi-bin/request_token", {.body = "oauth_token=rt&oauth_token_secret=rs", .stallBody = true});
    PartnerHttpRequest request;
    request.url = QUrl(m_server.origin() + "/tencent/cgi-bin/request_token");
    bool handled = false;
    // This zero-delay timer can only fire if waitForReply keeps running the event loop while it
    // waits.
    QTimer::singleShot(0, [&handled] { handled = true; });
    // After 300 the wait gives up, returning an error and an empty body.
    const PartnerHttpReply reply = QWeiboSyncApi::waitForReply(request, 300);
    EXPECT_TRUE(handled);
    ASSERT_TRUE(reply.error.has_value());
    EXPECT_TRUE(reply.body.isEmpty());
    // The transfer ends with the wait instead of running on unheard.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // Passes only when no reply to this URL is still running among the application's
        // QNetworkReply children, so the transfer is aborted as well as abandoned.
        for (QNetworkReply *running : QCoreApplication::instance()->findChildren<QNetworkReply *>())
            if (running->url() == request.url && running->isRunning()) return false;
        return true;
    }));
}

// A share picture past 5 MB is stopped while it comes in, announced or not, and goes unused.
TEST_F(TencentShareTest, ASharePicturePastItsBoundIsStoppedAsItComes) {
    // One run announces a Content-Length; the other streams chunked, which a negative
    // generatedBodyBytes requests.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with a length");
        const qint64 sentBefore = m_server.generatedBytesSent();
        const qint64 size = 300 * 1024 * 1024;
        ScriptedReply huge;
        huge.generatedBodyBytes = chunked ? -size : size;
        huge.contentType = "image/jpeg";
        m_server.script("img/huge_share.jpg", huge);
        EXPECT_TRUE(LanQiShareImageManager::downloadPicture(m_server.origin() + "/img/huge_share.jpg").isNull());
        // Of the 300 MB generated, under 64 MB goes out before the download is cut off.
        EXPECT_LT(m_server.generatedBytesSent() - sentBefore, 64 * 1024 * 1024);
    }
}

TEST_F(TencentShareTest, TheClientAddressIsTheSecondInterface) {
    enumerateInterfaceAddresses();
    // The address of interface 1, or an empty string when there are fewer than two interfaces.
    const QString expected = interfaceAddressCount() > 1 ? interfaceAddressAt(1).address : QString();
    EXPECT_EQ(QWeiboAsyncApi::clientIp(), expected);
}

// What each publish call sends as the client's address: the second interface's for the
// asynchronous one, the loopback's for the synchronous one.
TEST_F(TencentShareTest, EachPublishSendsItsClientAddress) {
    bind();
    struct Sink : QObject, QWeiboConnectionDelegate {
        bool done = false;
        void connectionDidFinishLoading(QWeiboConnection *) override { done = true; }
    } sink;
    QWeiboAsyncApi::publishMsg(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(), "bound-key",
                               "bound-secret", QStringLiteral("异步"), QString(), 1, &sink);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sink.done; }));
    const QString answer =
        QWeiboSyncApi::publishMsg(PartnerKeys::tencentConsumerKey(), PartnerKeys::tencentConsumerSecret(), "bound-key",
                                  "bound-secret", QStringLiteral("同步"), QString(), 1);
    // The synchronous call gives back the answer text; "ret":0 marks success.
    EXPECT_TRUE(answer.contains(QStringLiteral("\"ret\":0"))) << answer.toStdString();
    ASSERT_EQ(posts().size(), 2);
    EXPECT_EQ(posts().at(0).text, QStringLiteral("异步"));
    EXPECT_EQ(posts().at(0).clientIp, QWeiboAsyncApi::clientIp());
    EXPECT_EQ(posts().at(1).text, QStringLiteral("同步"));
    EXPECT_EQ(posts().at(1).path, QStringLiteral("tencent/api/t/add"));
    EXPECT_EQ(posts().at(1).clientIp, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(signatureFailures(), 0);
}

TEST_F(TencentShareTest, TheSandboxRefusesAWrongSignature) {
    // A key with the wrong consumer secret: the sandbox rejects the signature, the answer is empty
    // and one failure is counted.
    TencentWeiboKey key;
    key.consumerKey = PartnerKeys::tencentConsumerKey();
    key.consumerSecret = QStringLiteral("not-the-secret");
    key.callbackUrl = PartnerKeys::tencentCallbackUrl();
    const QString answer = TencentWeiboRequest::syncRequest(m_server.origin() + "/tencent/cgi-bin/request_token", "GET", key, {});
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_EQ(signatureFailures(), 1);
}

TEST_F(TencentShareTest, AuthorizingStoresTheAccountAndTheNextPublishPosts) {
    // The screen is not bound, so the first publish opens the verify screen instead of posting.
    auto *screen = openShare(QStringLiteral("仅售99元，好物"), picture());
    publish(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verifyScreen() != nullptr; }));
    // While the verify screen is up, the publish button stays enabled.
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    QVerifyWebViewController *verify = verifyScreen();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verify->webView()->html().contains("authorize"); }, 15000));
    EXPECT_EQ(requestsTo("tencent/cgi-bin/request_token").size(), 1);
    const QUrl authorize = pageLink(verify->webView(), "authorize");
    // Following the authorize link brings the callback with a verifier, which the page exchanges
    // at access_token.
    verify->webView()->clickLink(authorize);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requestsTo("tencent/cgi-bin/access_token").isEmpty(); }))
        << authorize.toString().toStdString() << "\n" << verify->webView()->html().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verifyScreen() == nullptr; }));
    const UserDefaults &defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.string("Tencent_name"), QStringLiteral("lanqi_fan"));
    const QString key = defaults.string("QQ_istokenkey");
    const QString secret = defaults.string("QQ_isAppTokenSecret");
    // The sandbox issues access tokens starting "at" and secrets starting "as".
    EXPECT_TRUE(key.startsWith("at"));
    EXPECT_TRUE(secret.startsWith("as"));
    // Authorising alone posts nothing; the second press posts.
    EXPECT_TRUE(posts().isEmpty());

    publish(screen);
    ASSERT_TRUE(waitForAlert(QStringLiteral("分享成功!")));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().path, QStringLiteral("tencent/api/t/add_pic"));
    EXPECT_EQ(posts().first().text, QStringLiteral("仅售99元，好物"));
    EXPECT_EQ(signatureFailures(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return top() != screen; }));
    // The share file goes once the post has finished.
    EXPECT_FALSE(QFile::exists(LanQiShareImageManager::GetImageFromLocal()));
    // Tokens stay in the defaults and the keychain alone.
    EXPECT_EQ(filesHolding(key), QStringList());
    EXPECT_EQ(filesHolding(secret), QStringList());
}

TEST_F(TencentShareTest, RefusingOnThePageAndCancellingRemoveTheKeys) {
    UserDefaults &defaults = UserDefaults::standard();
    // A key with an empty secret is not a usable pair, so publish goes to the verify screen.
    defaults.setValue("QQ_istokenkey", "half");
    defaults.setValue("QQ_isAppTokenSecret", "");
    defaults.setValue("QQ_tokenkey", "rt");
    defaults.setValue("QQ_AppTokenSecret", "rs");
    auto *screen = openShare("text");
    publish(screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verifyScreen() != nullptr; }));
    QVerifyWebViewController *verify = verifyScreen();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verify->webView()->html().contains("refuse"); }, 15000));
    // The refuse link carries an empty verifier: an ordinary load.
    verify->webView()->clickLink(pageLink(verify->webView(), "refuse"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verify->webView()->html().contains(QStringLiteral("未授权")); }));
    // After the refusal the verify screen stays open and no access token is requested.
    EXPECT_EQ(verifyScreen(), verify);
    EXPECT_TRUE(requestsTo("tencent/cgi-bin/access_token").isEmpty());
    // Leaving with back removes both the request token pair and the access token pair.
    tap(verify->backButton());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return verifyScreen() == nullptr; }));
    for (const char *key : {"QQ_tokenkey", "QQ_AppTokenSecret", "QQ_istokenkey", "QQ_isAppTokenSecret"})
        EXPECT_FALSE(defaults.contains(QString::fromLatin1(key))) << key;
}

TEST_F(TencentShareTest, AVerifierOffTheCallbackAddressIsNotTaken) {
    auto *verify = new QVerifyWebViewController;
    verify->setTokenKey("rt");
    // A verifier on a path other than the callback, carrying the matching token.
    WebRequest elsewhere(QUrl(m_server.origin() + "/tencent/evil?oauth_token=rt&oauth_verifier=v1"));
    // The load goes ahead but no exchange happens.
    EXPECT_TRUE(verify->webViewShouldStartLoadWithRequest(nullptr, elsewhere, 0));
    EXPECT_TRUE(requestsTo("tencent/cgi-bin/access_token").isEmpty());
    delete verify;
}

TEST_F(TencentShareTest, StoringNeedsTheNameAndQueriesAreSplitPlainly) {
    // A reply without "name" stores nothing.
    QVerifyWebViewController::saveUserName("oauth_token=a&oauth_token_secret=b");
    EXPECT_FALSE(UserDefaults::standard().contains("QQ_istokenkey"));
    // With a name, the pair and the name are stored; a piece without "=" is ignored.
    QVerifyWebViewController::saveUserName("oauth_token=a&oauth_token_secret=b&name=n&junk");
    EXPECT_EQ(UserDefaults::standard().string("QQ_istokenkey"), "a");
    EXPECT_EQ(UserDefaults::standard().string("Tencent_name"), "n");
    // An empty value reads as a null string, and values are not percent-decoded.
    EXPECT_EQ(QVerifyWebViewController::valueForKeyOfQuery("oauth_verifier", "a=1&oauth_verifier=&x=2"), QString());
    EXPECT_EQ(QVerifyWebViewController::valueForKeyOfQuery("oauth_verifier", "oauth_verifier=a%20b"), "a%20b");
}

TEST_F(TencentShareTest, AnswersOtherThanRetZeroKeepTheScreen) {
    bind();
    struct Case {
        int ret;
        int status;
        QByteArray body;
        QString message;
    };
    // Ret 67 gets its own message. Status 500, even with ret 0, and a body that is not JSON both
    // give the general failure.
    const QList<Case> cases{{67, 200, {}, QStringLiteral("微博发表不要太快哦，请稍后再发吧!")},
                            {0, 500, R"({"ret":0})", QStringLiteral("分享失败")},
                            {0, 200, "not json", QStringLiteral("分享失败")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dismissAlerts();
        // With no body the sandbox answers itself using nextTencentRet; otherwise the scripted
        // reply replaces its answer.
        if (c.body.isEmpty()) {
            std::lock_guard lock(m_weibo->mutex);
            m_weibo->nextTencentRet = c.ret;
        } else {
            ScriptedReply reply;
            reply.status = c.status;
            reply.body = c.body;
            m_server.script("tencent/api/t/add", reply);
        }
        auto *screen = openShare(QStringLiteral("慢一点"));
        publish(screen);
        ASSERT_TRUE(waitForAlert(c.message));
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(screen->mTextView()->text(), QStringLiteral("慢一点"));
        EXPECT_TRUE(screen->publishButton()->isEnabled());
        // Each case pops its screen so the next one starts with a fresh compose screen.
        tab(0)->popViewController(false);
        TestSupport::processEvents();
    }
}

// The profile call stores the account's name; a post that fails on the way says nothing and
// leaves the screen ready for another press.
TEST_F(TencentShareTest, TheProfileStoresTheNameAndAFailedPostLeavesTheScreenReady) {
    bind();
    {
        std::lock_guard lock(m_weibo->mutex);
        m_weibo->tencentName = QStringLiteral("lanqi_profile");
    }
    auto *screen = openShare(QStringLiteral("好物"));
    // The profile call stores the account name the sandbox reports.
    screen->getQQUserInfo();
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return UserDefaults::standard().string("Tencent_name") == QStringLiteral("lanqi_profile"); }));
    EXPECT_EQ(requestsTo("tencent/api/user/info").size(), 1);

    // No server where the post goes: the connection fails without an answer.
    Settings::current().setOverride(PartnerKeys::TencentApiBase, QStringLiteral("http://127.0.0.1:1/tencent"));
    publish(screen);
    // The screen becomes ready again once the failed connection has been dropped.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->publishButton()->isEnabled() && !screen->connection(); }));
    EXPECT_TRUE(requestsTo("tencent/api/t/add").isEmpty());
    EXPECT_EQ(screen->connection(), nullptr);
    EXPECT_FALSE(anyAlert());
    EXPECT_EQ(top(), screen);
}

TEST_F(TencentShareTest, TheNibInitialiserSetsTheText) {
    std::unique_ptr<TencentShareViewController> screen(
        TencentShareViewController::initWithNibName(QStringLiteral("TencentShareViewController"), QStringLiteral("带上文字")));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->mdes(), QStringLiteral("带上文字"));
}

TEST_F(TencentShareTest, BlankTextSendsNothingAndLeavesTheScreenReady) {
    bind();
    // Text made only of spaces and a newline counts as blank.
    auto *screen = openShare(QStringLiteral("  \n "));
    publish(screen);
    // A pause long enough for a request, if one were sent.
    TestSupport::processEvents(200);
    EXPECT_TRUE(requestsTo("tencent/api/t/add").isEmpty());
    EXPECT_TRUE(screen->publishButton()->isEnabled());
    EXPECT_FALSE(screen->isRequesting());
}

TEST_F(TencentShareTest, TheBackgroundPosterWithAnIncompletePairOnlyFetchesARequestToken) {
    UserDefaults::standard().setValue("QQ_istokenkey", "bound-key");
    UserDefaults::standard().setValue("QQ_isAppTokenSecret", "");
    // The check passes with only the key set, yet the poster below still lacks a secret.
    EXPECT_TRUE(LanQiShareImageManager::checkUserIsTieTencentWeibo());
    QPointer<QTencentClient> client = new QTencentClient;
    client->setMdes(QStringLiteral("刚在 @蓝琪优选 看到"));
    client->setJpegUrl(picture());
    client->share2Weibo();
    // The client deletes itself when done, which the QPointer shows by going null.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.isNull(); }));
    // With the pair incomplete the client only asks for a request token and posts nothing.
    EXPECT_EQ(requestsTo("tencent/cgi-bin/request_token").size(), 1);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_FALSE(anyAlert());
}

TEST_F(TencentShareTest, TheBackgroundPosterPostsSilently) {
    bind();
    {
        std::lock_guard lock(m_weibo->mutex);
        // Ret 67 would bring a message on the share screen; the background poster shows none.
        m_weibo->nextTencentRet = 67;
    }
    QPointer<QTencentClient> client = new QTencentClient;
    client->setMdes(QStringLiteral("刚在 @蓝琪优选 看到"));
    client->setJpegUrl(picture());
    client->share2Weibo();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.isNull(); }));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().path, QStringLiteral("tencent/api/t/add_pic"));
    EXPECT_FALSE(anyAlert());
    // The file stays until the next publish.
    EXPECT_TRUE(QFile::exists(LanQiShareImageManager::GetImageFromLocal()));
}

}  // namespace
