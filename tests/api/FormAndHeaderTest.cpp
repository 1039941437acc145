/*
 * Checks how form bodies and request headers are built: the escaping and ordering rules of the
 * form field list, then the URL, fixed headers and cookie text of requests from the shared client,
 * then the common header values from the helper. Requests started through a probe action go to a
 * scripted sandbox server, which records method, path, body and cookies for the assertions.
 * Several tests change user defaults, the user record or the device info and then build a request
 * at once, so they rely on each change being read when the next request is built.
 */
#include "ApiTestSupport.h"

#include "api/YKHttpAPIHelper.h"
#include "foundation/YKStringUtility.h"
#include "platform/DeviceInfo.h"

namespace {

// One row of the escaping table: the raw UTF-8 text and the exact bytes percentEscape must return
// for it.
struct EncodingCase {
    const char *value;
    const char *encoded;
};

class FormEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormEncodingTest, EscapesValueAsTheServerExpects) {
    EXPECT_EQ(LQFormFields::percentEscape(QString::fromUtf8(GetParam().value)), QByteArray(GetParam().encoded));
}

// The table fixes which characters are kept: '-', '_', '*', apostrophe, comma and square brackets
// stay as they are, while '.', '~', '+' and space are escaped, space as %20 rather than '+'. '%'
// itself becomes %25, so "100%" is not read back as an escape, and "中文" becomes its six UTF-8
// bytes as %XX each.
INSTANTIATE_TEST_SUITE_P(
    Values, FormEncodingTest,
    ::testing::Values(EncodingCase{"a+b", "a%2Bb"}, EncodingCase{"a b", "a%20b"},
                      EncodingCase{"中文", "%E4%B8%AD%E6%96%87"},
                      EncodingCase{":/.?&=;+!@$()~", "%3A%2F%2E%3F%26%3D%3B%2B%21%40%24%28%29%7E"},
                      EncodingCase{"100%", "100%25"}, EncodingCase{"a-b_c*'d,[e]", "a-b_c*'d,[e]"},
                      EncodingCase{"line\nbreak", "line%0Abreak"}, EncodingCase{"", ""}));

// A null QVariant or an undefined JSON value inside an initializer list stops the encoding there,
// so "c" after it is dropped, while set with the same null value only skips that one field.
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
    // A double with no fraction prints without a point (3.0 as "3"), 12.5 has its dot escaped,
    // true is "1", a JSON null is the escaped text "<null>", a map expands to key[sub]=value and a
    // list repeats key[]= per element, all in the order set.
    EXPECT_EQ(fields.encoded(), "n=3&f=12%2E5&t=1&z=%3Cnull%3E&m[k]=v&l[]=x&l[]=y");
}

class RequestBuildingTest : public ApiTest {};

TEST_F(RequestBuildingTest, PostsTheExactBodyToThePathBelowTheBase) {
    RecordingDelegate delegate;
    ProbeAction action(&delegate, "deal/detail.json");
    server.script("deal/detail.json", ScriptedReply{200, envelope("1")});
    // The body keeps the fields in insertion order; "q" must reach the server as "x+y", which
    // needs the '+' escaped, since an unescaped '+' in a urlencoded form body decodes to a space.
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
    // The shared client already exists here, so setting the development-environment default does
    // not move it: its base URL stays the one it first took.
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", "http://127.0.0.1:1/other/");
    EXPECT_EQ(client.baseURL().toString(), server.baseUrl());

    const LQURLRequest request = client.requestWithPath("deal/detail.json", LQFormFields{{"a", "1"}},
                                                        LQCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(request.url.toString(), server.baseUrl() + "deal/detail.json");
    // Requests with fields carry a JSON Accept, the urlencoded UTF-8 content type, a 20-second
    // timeout and a non-empty Cookie header.
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(request.timeoutInterval, 20.0);
    EXPECT_FALSE(request.header("Cookie").isEmpty());

    // A full address is used as given instead of being joined to the base, and with std::nullopt
    // the request has no body and no Content-Type header.
    const LQURLRequest bare = client.requestWithPath("https://review.example/ajax/report_info.json", std::nullopt,
                                                     LQCachePolicy::UseProtocolCachePolicy);
    EXPECT_EQ(bare.url.host(), "review.example");
    EXPECT_FALSE(bare.hasBody);
    EXPECT_TRUE(bare.header("Content-Type").isEmpty());
}

TEST_F(RequestBuildingTest, CookieHeaderCarriesLoginCookiesOnlyWhenLoggedIn) {
    // The start city default is what the postcode cookie of both the logged-out and logged-in
    // requests must show.
    UserDefaults::standard().setValue("startcityid", "310100");
    RecordingDelegate delegate;
    {
        ProbeAction loggedOut(&delegate);
        loggedOut.start();
        ASSERT_TRUE(finish(loggedOut));
    }
    // These five record values must reach the logged-in request's cookies as PHPSESSID, JHC,
    // nickname, account and tk.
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
    // Logged out again: the call after must not go with the login's headers.
    record()->clearForSessionError();
    {
        ProbeAction again(&delegate);
        again.start();
        ASSERT_TRUE(finish(again));
    }
    // Three requests in order: logged out, logged in, after the session error.
    ASSERT_EQ(server.requests().size(), 3);
    const SandboxRequest out = server.requests().at(0);
    const SandboxRequest in = server.requests().at(1);
    for (const char *name : {"PHPSESSID", "JHC", "nickname", "account", "tk"})
        EXPECT_FALSE(out.cookieHeader.contains(QByteArray(name) + "=")) << name;
    // The session error keeps the session id and clears the login.
    const SandboxRequest after = server.requests().at(2);
    EXPECT_EQ(after.cookie("PHPSESSID"), "sess1");
    for (const char *name : {"JHC", "nickname", "account", "tk"})
        EXPECT_FALSE(after.cookieHeader.contains(QByteArray(name) + "=")) << name;
    EXPECT_EQ(in.cookie("PHPSESSID"), "sess1");
    EXPECT_EQ(in.cookie("JHC"), "jhc1");
    EXPECT_EQ(in.cookie("nickname"), "nick");
    EXPECT_EQ(in.cookie("account"), "acc");
    EXPECT_EQ(in.cookie("tk"), "tok");
    // Both requests share a fixed start with platform, client version and model, plus the product
    // and source values, the postcode and an empty last_use_duration value.
    for (const SandboxRequest &sent : {out, in}) {
        EXPECT_TRUE(sent.cookieHeader.startsWith("platform=iphone; client_v=2.0; model="));
        EXPECT_EQ(sent.cookie("product"), "lanqi");
        EXPECT_EQ(sent.cookie("source"), "AppstoreI1");
        EXPECT_EQ(sent.cookie("postcode"), "310100");
        EXPECT_TRUE(sent.cookieHeader.contains("last_use_duration=;"));
    }
}

// The header texts are kept between calls: each change of what they are made of (a default,
// the user record, the device) must reach the very next request, and a removal too.
TEST_F(RequestBuildingTest, HeaderTextsFollowEachChangeOfTheirValues) {
    LQHTTPClient &client = LQHTTPClient::sharedClient();
    const auto build = [&] {
        return client.requestWithPath("deal/detail.json", std::nullopt, LQCachePolicy::UseProtocolCachePolicy);
    };
    // Splits the Cookie header on "; " and returns the text after the first "name=" part, or a
    // null string when none matches, so a missing cookie and an empty one both compare equal to
    // "".
    const auto cookie = [](const LQURLRequest &request, const QString &name) {
        for (const QString &part : QString::fromUtf8(request.header("Cookie")).split(QStringLiteral("; ")))
            if (part.startsWith(name + '=')) return part.mid(name.size() + 1);
        return QString();
    };
    const LQURLRequest first = build();
    // No start city is set yet, so the postcode is absent or empty; after the default is removed
    // it must be absent.
    EXPECT_EQ(cookie(first, "postcode"), "");

    UserDefaults::standard().setValue("startcityid", "310100");
    EXPECT_EQ(cookie(build(), "postcode"), "310100");
    UserDefaults::standard().remove("startcityid");
    EXPECT_FALSE(build().header("Cookie").contains("postcode="));

    record()->setMaccount("acc");
    record()->setMtk("tok1");
    EXPECT_EQ(cookie(build(), "tk"), "tok1");
    record()->setMtk("tok2");
    EXPECT_EQ(cookie(build(), "tk"), "tok2");
    record()->clearForSessionError();
    EXPECT_FALSE(build().header("Cookie").contains("tk="));

    // Two preferred languages give an Accept-Language with the second weighted 0.9, and the first
    // one becomes the language cookie.
    UserDefaults::standard().setValue("AppleLanguages", QStringList{"fr", "de"});
    EXPECT_EQ(build().header("Accept-Language"), "fr, de;q=0.9");
    EXPECT_EQ(cookie(build(), "language"), "fr");

    DeviceInfo::current().systemVersion = "99.1";
    const LQURLRequest moved = build();
    EXPECT_TRUE(moved.header("User-Agent").contains("99.1"));
    EXPECT_EQ(cookie(moved, "platform_v"), "99.1");
    DeviceInfo::current().macAddress = "aa:bb:cc:dd:ee:01";
    // The imei cookie is the MD5 of the MAC address in upper case, so the lower-case address set
    // above is hashed in its upper-case form.
    EXPECT_EQ(cookie(build(), "imei"), YKStringUtility::YKMD5("AA:BB:CC:DD:EE:01"));
}

// Plain paths below the base are joined without a parse: every path must land on the URL a
// full parse and resolution gives, with the login values exactly when it is below the base.
TEST_F(RequestBuildingTest, EveryPathResolvesAsAFullParseWould) {
    LQHTTPClient &client = LQHTTPClient::sharedClient();
    record()->setMaccount("acc");
    record()->setMtk("tok");
    const QUrl base(server.baseUrl());
    // The paths cover dot segments, a doubled slash, a trailing slash, a rooted path, a space, a
    // query, a fragment, an existing percent escape, an empty path and a full address on another
    // host.
    for (const QString &path :
         {QStringLiteral("deal/detail.json"), QStringLiteral("a.b/c-d_e~f.json"), QStringLiteral("a//b.json"),
          QStringLiteral("dir/"), QStringLiteral("./x.json"), QStringLiteral("a/../x.json"), QStringLiteral("a/.."),
          QStringLiteral("../up.json"), QStringLiteral("/root.json"), QStringLiteral("a b.json"),
          QStringLiteral("x.json?k=v"), QStringLiteral("x.json#f"), QStringLiteral("%41.json"), QString(),
          QStringLiteral("https://review.example/ajax/x.json")}) {
        const LQURLRequest request = client.requestWithPath(path, std::nullopt, LQCachePolicy::UseProtocolCachePolicy);
        const QUrl relative(path);
        // The expected URL comes from QUrl itself: a relative path resolves against the base, an
        // absolute one stays as it is, and both the decoded and the fully encoded forms must
        // match.
        const QUrl expected = relative.isRelative() ? base.resolved(relative) : relative;
        EXPECT_EQ(request.url, expected) << path.toStdString();
        EXPECT_EQ(request.url.toString(QUrl::FullyEncoded), expected.toString(QUrl::FullyEncoded)) << path.toStdString();
        // A URL counts as below the base when it keeps the base's host and port and its text
        // starts with the base text; only those requests may carry tk=tok, so the full address on
        // another host must not.
        const bool below = expected.host() == base.host() && expected.port() == base.port() &&
                           expected.toString().startsWith(base.toString());
        EXPECT_EQ(request.header("Cookie").contains("tk=tok"), below) << path.toStdString();

        const QString text = server.baseUrl() + path;
        // relativePath must give the same result for the joined text as for a QUrl parsed from it.
        EXPECT_EQ(client.relativePath(text), client.relativePath(QUrl(text))) << path.toStdString();
    }
}

TEST_F(RequestBuildingTest, ValuesThatWouldSplitTheHeaderAreNotSent) {
    // A nickname holding a carriage return and line feed is left out of the cookie header
    // entirely, so no line break reaches the header.
    record()->setMnickname("evil\r\nX-Injected: 1");
    record()->setMaccount("a;b=c");
    const QString text = LQHTTPClient::sharedClient().cookieHeader();
    EXPECT_FALSE(text.contains("nickname"));
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_TRUE(text.contains("account=a;b=c"));  // written unchanged, as the server reads it
}

TEST(CommonValuesTest, PostcodeOnlyWithTheDefaultAndDeviceIdentifierIsTheAddressDigest) {
    DeviceInfo::current().macAddress = "aa:bb:cc:dd:ee:ff";
    // getHttpHeadDic returns name-value pairs: imei is the upper-case MAC address digest, there is
    // no postcode pair without the start city default, and after the call the subsourceid default
    // reads "AppstoreI1".
    const YKHttpHeadValues values = YKHttpAPIHelper::getHttpHeadDic();
    EXPECT_EQ(YKHttpAPIHelper::valueOf(values, "imei"), YKStringUtility::YKMD5("AA:BB:CC:DD:EE:FF"));
    bool hasPostcode = false;
    for (const auto &pair : values) hasPostcode |= pair.first == "postcode";
    EXPECT_FALSE(hasPostcode);
    EXPECT_EQ(UserDefaults::standard().string("subsourceid"), "AppstoreI1");
}

TEST(CommonValuesTest, ChannelIdsAreFilledOnlyWhereMissing) {
    UserDefaults::standard().setValue("subsourceid", "partner7");
    // With subsourceid already set, the call fills sourceid and the source value with "AppstoreI1"
    // but leaves the existing subsourceid as it was.
    const YKHttpHeadValues values = YKHttpAPIHelper::getHttpHeadDic();
    EXPECT_EQ(YKHttpAPIHelper::valueOf(values, "source"), "AppstoreI1");
    EXPECT_EQ(UserDefaults::standard().string("sourceid"), "AppstoreI1");
    EXPECT_EQ(UserDefaults::standard().string("subsourceid"), "partner7");
}

// One screen case: the scale, the screen height in points and the expected "width*height" pixel
// text.
struct ResolutionCase {
    double scale;
    int height;
    const char *resolution;
};

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, FollowsScaleAndScreenHeight) {
    DeviceInfo::current().scale = GetParam().scale;
    DeviceInfo::current().screenSize = QSize(320, GetParam().height);
    // Width is fixed at 320 points and each side is multiplied by the scale: 2.0 with 568 gives
    // 640*1136, 1.0 with 480 gives 320*480.
    EXPECT_EQ(YKHttpAPIHelper::valueOf(YKHttpAPIHelper::getHttpHeadDic(), "resolution"), GetParam().resolution);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionTest,
                         ::testing::Values(ResolutionCase{2.0, 568, "640*1136"}, ResolutionCase{2.0, 480, "640*960"},
                                           ResolutionCase{1.0, 480, "320*480"}));

}  // namespace
