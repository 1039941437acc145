#include "ApiTestSupport.h"

#include "api/YKHttpAPIHelper.h"
#include "foundation/YKStringUtility.h"
#include "platform/DeviceInfo.h"

namespace {

struct EncodingCase {
    const char *value;
    const char *encoded;
};

class FormEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncodingTest, EscapesValueAsTheServerExpects) {
    EXPECT_EQ(LQFormFields::percentEscape(QString::fromUtf8(GetParam().value)), QByteArray(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormEncodingTest,
    ::testing::Values(EncodingCase{"a+b", "a%2Bb"}, EncodingCase{"a b", "a%20b"},
                      EncodingCase{"中文", "%E4%B8%AD%E6%96%87"},
                      EncodingCase{":/.?&=;+!@$()~", "%3A%2F%2E%3F%26%3D%3B%2B%21%40%24%28%29%7E"},
                      EncodingCase{"100%", "100%25"}, EncodingCase{"a-b_c*'d,[e]", "a-b_c*'d,[e]"},
                      EncodingCase{"line\nbreak", "line%0Abreak"}, EncodingCase{"", ""}));

TEST(FormFieldsTest, NoneEndsAnOrderedListButOnlySkipsASingleField) {
    const LQFormFields listed{{"a", "1"}, {"b", QVariant()}, {"c", "3"}};
    EXPECT_EQ(listed.encoded(), "a=1");
    const LQFormFields undefinedEnds{{"a", "1"}, {"b", QVariant::fromValue(QJsonValue(QJsonValue::Undefined))}, {"c", "3"}};
    EXPECT_EQ(undefinedEnds.encoded(), "a=1");

    LQFormFields oneByOne;
    oneByOne.set("a", "1").set("b", QVariant()).set("c", "3");
    EXPECT_EQ(oneByOne.encoded(), "a=1&c=3");
}

TEST(FormFieldsTest, NumbersNullsMapsAndListsAsTheBodyCarriesThem) {
    LQFormFields fields;
    fields.set("n", 3.0).set("f", 12.5).set("t", true).set("z", QVariant::fromValue(QJsonValue(QJsonValue::Null)));
    fields.set("m", QVariantMap{{"k", "v"}}).set("l", QVariantList{"x", "y"});
    EXPECT_EQ(fields.encoded(), "n=3&f=12%2E5&t=1&z=%3Cnull%3E&m[k]=v&l[]=x&l[]=y");
}

class RequestBuildingTest : public ApiTest {};

TEST_F(RequestBuildingTest, PostsTheExactBodyToThePathBelowTheBase) {
    RecordingDelegate delegate;
    ProbeAction action(&delegate, "deal/detail.json");
    server.script("deal/detail.json", ScriptedReply{200, envelope("1")});
    action.start(LQFormFields{{"hash_id", "a b"}, {"q", "x+y"}, {"name", QStringLiteral("中文")}});
    ASSERT_TRUE(finish(action));

    ASSERT_EQ(server.requests().size(), 1);
    const SandboxRequest sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "deal/detail.json");
    EXPECT_EQ(sent.body, "hash_id=a%20b&q=x%2By&name=%E4%B8%AD%E6%96%87");
    EXPECT_EQ(sent.field("q"), "x+y");
    EXPECT_EQ(sent.field("name"), QStringLiteral("中文"));
}

TEST_F(RequestBuildingTest, ClientKeepsItsFirstBaseUrlAndSendsTheFixedHeaders) {
    LQHTTPClient &client = LQHTTPClient::sharedClient();
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", "http://127.0.0.1:1/other/");
    EXPECT_EQ(client.baseURL().toString(), server.baseUrl());

    const LQURLRequest request = client.requestWithPath("deal/detail.json", LQFormFields{{"a", "1"}},
                                                        LQCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(request.url.toString(), server.baseUrl() + "deal/detail.json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(request.timeoutInterval, 20.0);
    EXPECT_FALSE(request.header("Cookie").isEmpty());

    const LQURLRequest bare = client.requestWithPath("https://review.example/ajax/report_info.json", std::nullopt,
                                                     LQCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(bare.url.host(), "review.example");
    EXPECT_FALSE(bare.hasBody);
    EXPECT_TRUE(bare.header("Content-Type").isEmpty());
}

TEST_F(RequestBuildingTest, CookieHeaderCarriesLoginCookiesOnlyWhenLoggedIn) {
    UserDefaults::standard().setValue("startcityid", "310100");
    RecordingDelegate delegate;
    {
        ProbeAction loggedOut(&delegate);
        loggedOut.start();
        ASSERT_TRUE(finish(loggedOut));
    }
    record()->setMphpsessid("sess1");
    record()->setMjhc("jhc1");
    record()->setMnickname("nick");
    record()->setMaccount("acc");
    record()->setMtk("tok");
    {
        ProbeAction loggedIn(&delegate);
        loggedIn.start();
        ASSERT_TRUE(finish(loggedIn));
    }
    ASSERT_EQ(server.requests().size(), 2);
    const SandboxRequest out = server.requests().at(0);
    const SandboxRequest in = server.requests().at(1);
    for (const char *name : {"PHPSESSID", "JHC", "nickname", "account", "tk"}) {
        EXPECT_FALSE(out.cookieHeader.contains(QByteArray(name) + "=")) << name;
    }
    EXPECT_EQ(in.cookie("PHPSESSID"), "sess1");
    EXPECT_EQ(in.cookie("JHC"), "jhc1");
    EXPECT_EQ(in.cookie("nickname"), "nick");
    EXPECT_EQ(in.cookie("account"), "acc");
    EXPECT_EQ(in.cookie("tk"), "tok");
    for (const SandboxRequest &sent : {out, in}) {
        EXPECT_TRUE(sent.cookieHeader.startsWith("platform=iphone; client_v=2.0; model="));
        EXPECT_EQ(sent.cookie("product"), "lanqi");
        EXPECT_EQ(sent.cookie("source"), "AppstoreI1");
        EXPECT_EQ(sent.cookie("postcode"), "310100");
        EXPECT_TRUE(sent.cookieHeader.contains("last_use_duration=;"));
    }
}

TEST_F(RequestBuildingTest, ValuesThatWouldSplitTheHeaderAreNotSent) {
    record()->setMnickname("evil\r\nX-Injected: 1");
    record()->setMaccount("a;b=c");
    const QString text = LQHTTPClient::sharedClient().cookieHeader();
    EXPECT_FALSE(text.contains("nickname"));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_TRUE(text.contains("account=a;b=c"));  // written unchanged, as the server reads it
}

TEST(CommonValuesTest, PostcodeOnlyWithTheDefaultAndDeviceIdentifierIsTheAddressDigest) {
    DeviceInfo::current().macAddress = "aa:bb:cc:dd:ee:ff";
    const YKHttpHeadValues values = YKHttpAPIHelper::getHttpHeadDic();
    EXPECT_EQ(YKHttpAPIHelper::valueOf(values, "imei"), YKStringUtility::YKMD5("AA:BB:CC:DD:EE:FF"));
    bool hasPostcode = false;
    for (const auto &pair : values) hasPostcode |= pair.first == "postcode";
    EXPECT_FALSE(hasPostcode);
    EXPECT_EQ(UserDefaults::standard().string("subsourceid"), "AppstoreI1");
}

TEST(CommonValuesTest, ChannelIdsAreFilledOnlyWhereMissing) {
    UserDefaults::standard().setValue("subsourceid", "partner7");
    const YKHttpHeadValues values = YKHttpAPIHelper::getHttpHeadDic();
    EXPECT_EQ(YKHttpAPIHelper::valueOf(values, "source"), "AppstoreI1");
    EXPECT_EQ(UserDefaults::standard().string("sourceid"), "AppstoreI1");
    EXPECT_EQ(UserDefaults::standard().string("subsourceid"), "partner7");
}

struct ResolutionCase {
    double scale;
    int height;
    const char *resolution;
};

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, FollowsScaleAndScreenHeight) {
    DeviceInfo::current().scale = GetParam().scale;
    DeviceInfo::current().screenSize = QSize(320, GetParam().height);
    EXPECT_EQ(YKHttpAPIHelper::valueOf(YKHttpAPIHelper::getHttpHeadDic(), "resolution"), GetParam().resolution);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionTest,
                         ::testing::Values(ResolutionCase{2.0, 568, "640*1136"}, ResolutionCase{2.0, 480, "640*960"},
                                           ResolutionCase{1.0, 480, "320*480"}));

}  // namespace
