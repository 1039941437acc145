/*
 * Exercises WeChatApi's registration, parsing of URLs coming back from WeChat, and encoding of
 * hand-overs to it, against fake partners. RecordingDelegate keeps a copy of every request or
 * response it is given, sorted by dynamic type, so a test can check which object a URL turned
 * into. SetUp registers the app id before each test, and the tests expect URLs under other ids to
 * be left alone. Outgoing requests and responses are checked through the URL the fake opener
 * recorded, decoded back with decodeRequestUrl.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "partners/PartnerFakes.h"
#include "partners/PartnerKeys.h"
#include "partners/WeChat.h"
#include "platform/Settings.h"

namespace {

const QString AppId = "wx5b2e0c61d9a4f873";

// Copies are kept so the parsed objects can be inspected after handleOpenURL returns.
struct RecordingDelegate : WeChatDelegate {
    void onReq(const WeChatRequest &request) override {
        if (auto *get = dynamic_cast<const WeChatGetMessageRequest *>(&request))
            getMessage = std::make_unique<WeChatGetMessageRequest>(*get);
        else if (auto *show = dynamic_cast<const WeChatShowMessageRequest *>(&request))
            showMessage = std::make_unique<WeChatShowMessageRequest>(*show);
    }
    void onResp(const WeChatResponse &response) override {
        if (auto *send = dynamic_cast<const WeChatSendMessageResponse *>(&response))
            sendResponse = std::make_unique<WeChatSendMessageResponse>(*send);
        else if (auto *auth = dynamic_cast<const WeChatAuthResponse *>(&response))
            authResponse = std::make_unique<WeChatAuthResponse>(*auth);
    }
    std::unique_ptr<WeChatGetMessageRequest> getMessage;
    std::unique_ptr<WeChatShowMessageRequest> showMessage;
    std::unique_ptr<WeChatSendMessageResponse> sendResponse;
    std::unique_ptr<WeChatAuthResponse> authResponse;
};

class WeChatTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WeChatApi::registerApp(AppId)); }
    FakePartners partners;
    RecordingDelegate delegate;
};

TEST_F(WeChatTest, InstalledOnlyWhenTheSettingSaysSo) {
    // Without the settings override WeChat counts as not installed.
    EXPECT_FALSE(WeChatApi::isWXAppInstalled());
    Settings::current().setOverride(PartnerKeys::WeChatInstalled, "1");
    EXPECT_TRUE(WeChatApi::isWXAppInstalled());
    // A blank id is refused and the id registered in SetUp stays in place.
    EXPECT_FALSE(WeChatApi::registerApp("  "));
    EXPECT_EQ(WeChatApi::registeredAppId(), AppId);
}

TEST_F(WeChatTest, SendMessageResponsesCarryTheirErrorCode) {
    struct Case {
        QUrl url;
        int errCode;
    } cases[] = {
        {PartnerReturns::weChatSendMessageResponse(AppId, 0), 0},
        {PartnerReturns::weChatSendMessageResponse(AppId, -3), -3},
        {QUrl("wx5b2e0c61d9a4f873://resp/sendmessage?errCode=0"), 0},
        {QUrl("WX5B2E0C61D9A4F873://resp/sendmessage?errCode=-2&errStr=%E5%8F%96%E6%B6%88"), -2},
        {QUrl("wx5b2e0c61d9a4f873://resp/sendmessage"), -1},
    };
    for (const Case &c : cases) {
        // A fresh delegate per case keeps an earlier case's response from satisfying the
        // assertion.
        RecordingDelegate fresh;
        const std::string name = c.url.toString().toStdString();
        EXPECT_TRUE(WeChatApi::handleOpenURL(c.url, &fresh)) << name;
        ASSERT_TRUE(fresh.sendResponse) << name;
        EXPECT_EQ(fresh.sendResponse->errCode, c.errCode) << name;
    }
}

TEST_F(WeChatTest, AuthResponseAndRequestsFromWeChatParseIntoTheirObjects) {
    ASSERT_TRUE(WeChatApi::handleOpenURL(
        QUrl("wx5b2e0c61d9a4f873://resp/auth?errCode=0&code=C0DE&state=lanqi"), &delegate));
    ASSERT_TRUE(delegate.authResponse);
    EXPECT_EQ(delegate.authResponse->code, "C0DE");
    EXPECT_EQ(delegate.authResponse->state, "lanqi");

    ASSERT_TRUE(WeChatApi::handleOpenURL(
        QUrl("wx5b2e0c61d9a4f873://req/getmessage?openId=o1&lang=zh_CN&country=CN"), &delegate));
    ASSERT_TRUE(delegate.getMessage);
    EXPECT_EQ(delegate.getMessage->openID, "o1");
    EXPECT_EQ(delegate.getMessage->lang, "zh_CN");

    ASSERT_TRUE(WeChatApi::handleOpenURL(
        QUrl("wx5b2e0c61d9a4f873://req/showmessage?title=%E6%A0%87%E9%A2%98"
             "&webpageUrl=http%3A%2F%2Fm.example%2Fi%3Fa%3D1%26b%3D2"),
        &delegate));
    ASSERT_TRUE(delegate.showMessage);
    EXPECT_EQ(delegate.showMessage->message.title, "标题");
    // The percent-decoded webpageUrl must keep its own query, including the ampersand, intact.
    const auto *page = std::get_if<WeChatWebPageObject>(&delegate.showMessage->message.mediaObject);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->webpageUrl, "http://m.example/i?a=1&b=2");
}

TEST_F(WeChatTest, UrlsThatAreNotOurWeChatReturnsAreLeftAlone) {
    // Refused: another app id, another scheme, an unknown response kind and an unknown host part.
    for (const char *url :
         {"wx0000000000000000://resp/sendmessage?errCode=0", "riziduriv://page/homepage",
          "wx5b2e0c61d9a4f873://resp/unknown", "wx5b2e0c61d9a4f873://other/sendmessage"}) {
        RecordingDelegate fresh;
        EXPECT_FALSE(WeChatApi::handleOpenURL(QUrl(url), &fresh)) << url;
        EXPECT_FALSE(fresh.sendResponse || fresh.getMessage) << url;
    }
}

TEST_F(WeChatTest, SendRequestOpensWeChatWithTheWholeMessage) {
    WeChatSendMessageRequest request;
    request.scene = WeChatSceneTimeline;
    request.message.title = "保持平庸";
    request.message.description = "描述 & 更多";
    QImage thumb(150, 150, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    request.message.setThumbImage(thumb);
    // The explicit length keeps the bytes after the embedded NUL in the image data.
    request.message.mediaObject = WeChatImageObject{QByteArray("\x89PNG\0raw", 8)};

    ASSERT_TRUE(WeChatApi::sendReq(request));
    ASSERT_EQ(partners.opener->opened.size(), 1);
    const QUrl url = partners.opener->opened.first();
    EXPECT_EQ(url.scheme(), "weixin");
    EXPECT_EQ(url.path(), "/" + AppId + "/sendreq/");
    const auto decoded = WeChatApi::decodeRequestUrl(url);
    ASSERT_TRUE(decoded);
    // The timeline scene decodes as 1, and a message with a media object is not sent as text.
    EXPECT_EQ(decoded->scene, 1);
    EXPECT_FALSE(decoded->bText);
    EXPECT_EQ(decoded->message.title, "保持平庸");
    EXPECT_EQ(decoded->message.description, "描述 & 更多");
    EXPECT_FALSE(QImage::fromData(decoded->message.thumbData).isNull());
    const auto *image = std::get_if<WeChatImageObject>(&decoded->message.mediaObject);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageData, QByteArray("\x89PNG\0raw", 8));
}

TEST_F(WeChatTest, AnswerToAContentRequestAndARefusedHandOver) {
    WeChatGetMessageResponse answer;
    answer.message.title = "仅售9.9";
    answer.message.mediaObject = WeChatWebPageObject{"http://m.example/i/MobileWap/deal_view"};
    EXPECT_TRUE(WeChatApi::sendResp(answer));
    ASSERT_EQ(partners.opener->opened.size(), 1);
    // Responses travel under the sendresp path instead of sendreq.
    EXPECT_TRUE(partners.opener->opened.first().path().endsWith("/sendresp/"));

    // When the opener refuses, sendReq reports false.
    partners.opener->accepts = false;
    EXPECT_FALSE(WeChatApi::sendReq(WeChatSendMessageRequest{}));
}

}  // namespace
