// The account requests' own rules: the login flag, refused partner arguments, the password
// reset's and the captcha's answers.

#include "Part2Support.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Settings.h"

namespace Part2Test {
namespace {

// Fixture with nothing of its own: every test in this file relies on the MemberRequestTest base
// for the sandbox server, the stored user record and the script, finish, countOf and fieldsOf
// helpers.
class AccountRulesTest : public MemberRequestTest {};

// One row of the login-flag table: which request runs, the result string the scripted answer
// carries, the stored flag seeded before the call, the flag expected afterwards, and whether the
// success callback is expected.
struct LoginFlagCase {
    const char *name;
    bool registration;
    QString result;
    bool flagBefore;
    bool flagAfter;
    bool callsBack;
};

class LoginFlagTest : public MemberRequestTest, public ::testing::WithParamInterface<LoginFlagCase> {};

// Runs either the register or the login request against a scripted answer and checks the stored
// flag, the tk cookie, the callback, the error count and the saved record against the row.
TEST_P(LoginFlagTest, ResultMovesTheFlagAndTheRecordIsSaved) {
    const LoginFlagCase &c = GetParam();
    // Register and login post to different paths, so the script has to land on the path the chosen
    // request uses; otherwise that path's default answer would come back.
    const QString path = c.registration ? "account/register.json" : "account/login.json";
    // The answer sets three cookies; the check on mtk below expects the record to take its tk
    // value, "t0k", from these cookies.
    script(path, envelope(c.result, QJsonValue::Null, "m"), 200,
           {"tk=t0k; path=/", "account=xiaoqi; path=/", "uid=10086; path=/"});
    // Seeding the flag before the call is what lets the two result "2" rows show that "2" keeps
    // whatever was there, set or clear.
    record()->setMuserstatus(c.flagBefore);
    Screen screen;
    // Held through the base class so that finish and every later check are written once for both
    // branches.
    std::unique_ptr<LanqiBaseAction> request;
    if (c.registration) {
        auto r = std::make_unique<LanqiUserRegisterAction>(&screen);
        // Checked on the fresh object before start, and expected to be 1 for both register and
        // login.
        EXPECT_EQ(r->isSynchronous(), 1);
        r->startRegisterActionWithEmail(QString("e"), QString("u"), QString("p"));
        request = std::move(r);
    } else {
        auto r = std::make_unique<LanqiUserLoginAction>(&screen);
        EXPECT_EQ(r->isSynchronous(), 1);
        r->startLoginActionWithname(QString("u"), QString("p"));
        request = std::move(r);
    }
    ASSERT_TRUE(finish(*request));

    // The flag follows the result: "1" sets it, "0" clears it, and "2" leaves the seeded value in
    // place.
    EXPECT_EQ(record()->muserstatus(), c.flagAfter);
    // The cookies were stored before the flag: a passed login is complete at once.
    EXPECT_EQ(record()->mtk(), "t0k");
    EXPECT_EQ(record()->isUserLogin(), c.flagAfter);
    const QString callback = c.registration ? "registerSuccessWithUserInfo" : "loginSuccessWithUserInfo";
    EXPECT_EQ(screen.called(callback), c.callsBack);
    // Any result other than "1" is expected to give exactly one error, including "2", which keeps
    // the flag as it was.
    EXPECT_EQ(screen.errors.size(), c.result == "1" ? 0 : 1);

    // Saved: a record read back from the store has the same flag.
    const auto stored = YK_BaseData::allObjects<YKUserDataInfo>();
    // The check reads the store rather than the live record; the last stored object is taken as
    // the one this request saved.
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.last()->muserstatus(), c.flagAfter);
}

// Each row's name becomes the gtest parameter name, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Results, LoginFlagTest,
    ::testing::Values(LoginFlagCase{"loginOne", false, "1", false, true, true},
                      LoginFlagCase{"loginZero", false, "0", true, false, false},
                      LoginFlagCase{"loginTwoKeepsSet", false, "2", true, true, false},
                      LoginFlagCase{"loginTwoKeepsClear", false, "2", false, false, false},
                      LoginFlagCase{"registerOne", true, "1", false, true, true},
                      LoginFlagCase{"registerZero", true, "0", true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A nullopt user name is expected to send the post with no fields at all: the email and password
// given are dropped as well, not just the name.
TEST_F(AccountRulesTest, RegistrationWithoutUserNameSendsNoFields) {
    Screen screen;
    LanqiUserRegisterAction request(&screen);
    request.startRegisterActionWithEmail(QString("e"), std::nullopt, QString("p"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(countOf("account/register.json"), 1);
    EXPECT_TRUE(fieldsOf("account/register.json").isEmpty());
}

TEST_F(AccountRulesTest, CredentialsAreEncipheredUnderTheKeySetting) {
    // The same plain text enciphered under the default key and then under an overridden key must
    // differ, so the key setting is read on each call.
    const auto before = LanqiCredentials::encipher("secret");
    Settings::current().setOverride(Settings::DesKey, "another-key");
    const auto after = LanqiCredentials::encipher("secret");
    ASSERT_TRUE(before && after);
    EXPECT_NE(*before, *after);
    // Decrypting the second text with TripleDES under the override key has to give back the plain
    // text.
    EXPECT_EQ(DESOBJ::DefalutDES()->TripleDES(*after, DESOBJ::Decrypt, "another-key"), "secret");
    // A key too short for DES gives no text at all, never a status text to send.
    Settings::current().setOverride(Settings::DesKey, "short");
    EXPECT_FALSE(LanqiCredentials::encipher("secret"));
}

// Six starts, each given an empty or absent argument; each is expected to answer with stopLoading
// alone and send nothing to the server.
TEST_F(AccountRulesTest, PartnerRequestsRefuseEmptyArgumentsWithStopLoading) {
    Screen screen;
    LanqiSinaAction sina(&screen);
    sina.startSinaBindActinWithOrderID(LQFormFields{});
    sina.startSinaBindActinWithOrderID(std::nullopt);
    sina.startSinaBindActinWithString(QString(""));
    LanqiLoginBindSinaAction bind(&screen);
    bind.startBindLQUserActinWithCode(QString("qq"), QString(""), QString("u"), QString("p"));
    bind.startBindLQUserActinWithCode(std::nullopt, QString("c"), QString("u"), QString("p"));
    LanqiCancelBindAction unbind(&screen);
    unbind.startUnbind(std::nullopt);
    // The calls can arrive later than the starts return, so the test waits until all six have
    // come.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.calls.size() >= 6; }));
    TestSupport::processEvents(50);  // time for a request or a call that must not come
    // QStringList(6, "stopLoading") is six copies of one string, one for each refused start.
    EXPECT_EQ(screen.calls, QStringList(6, "stopLoading"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountRulesTest, WithoutTheApplicationKeyNoCredentialIsSent) {
    // A container whose settings name no key, and no key on the command line.
    Environment::current().settings = std::make_shared<Settings>(AppPaths::preferences() + "/settings.plist");
    ASSERT_FALSE(DESOBJ::hasApplicationKey());
    // With no application key, encipher gives an empty optional instead of text.
    EXPECT_FALSE(LanqiCredentials::encipher("secret"));

    Screen screen;
    LanqiUserLoginAction login(&screen);
    login.startLoginActionWithname(QString("u"), QString("p"));
    LanqiUserRegisterAction registration(&screen);
    registration.startRegisterActionWithEmail(QString("e"), QString("u"), QString("p"));
    LanqiLoginBindSinaAction bind(&screen);
    bind.startBindLQUserActinWithCode(QString("qq"), QString("c"), QString("u"), QString("p"));
    // Each of the three credential requests is expected to give two calls, onRequestError then
    // stopLoading, hence waiting for six.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.calls.size() >= 6; }));
    TestSupport::processEvents(50);  // time for a request or a call that must not come

    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(screen.calls, QStringList({"onRequestError", "stopLoading", "onRequestError", "stopLoading",
                                         "onRequestError", "stopLoading"}));
    // Every error carries MissingKeyCode and names desKey in its text; the description is streamed
    // on failure.
    for (const Error &error : screen.errors) {
        EXPECT_EQ(error.code, LanqiCredentials::MissingKeyCode);
        EXPECT_TRUE(error.description.contains("desKey")) << error.description.toStdString();
    }
    // Requests that carry no credentials still go.
    LanqiUserInfoAction info(&screen);
    info.startUserInfoAction();
    ASSERT_TRUE(finish(info));
    EXPECT_EQ(countOf("account/account_info.json"), 1);
}

TEST_F(AccountRulesTest, PartnerPageFormPostsThePage) {
    // The answer's data is an object whose status is need_bind; the callback's summary is expected
    // to be that status.
    script("account/ext_connect_v3.json", envelope("1", QJsonObject{{"status", "need_bind"}}));
    Screen screen;
    LanqiSinaAction sina(&screen);
    // A string argument sends a single page field to ext_connect_v3, not to the ext_connect_v2
    // path that the form-fields start uses.
    sina.startSinaBindActinWithString(QString("2"));
    ASSERT_TRUE(finish(sina));
    EXPECT_EQ(fieldsOf("account/ext_connect_v3.json"), (Fields{{"page", "2"}}));
    EXPECT_EQ(screen.summaryOf("onSinaBindActionSuccessWithData"), "need_bind");
}

TEST_F(AccountRulesTest, PartnerBindKeepsTheLoadingIndicatorToTheScreen) {
    Screen screen;
    LanqiLoginBindSinaAction bind(&screen);
    bind.startBindLQUserActinWithCode(QString("qq"), QString("c"), QString("u"), QString("p"));
    ASSERT_TRUE(finish(bind));
    // Only the success callback is expected, with no stopLoading, which leaves hiding the loading
    // indicator to the screen.
    EXPECT_EQ(screen.calls, QStringList{"onSinaActionSuccessWithData"});
}

// The summary is message and result joined by "|"; an absent message reads "none", an absent
// result reads 0, a numeric result such as 3 is read as is, and only result "1" gives no error.
TEST_F(AccountRulesTest, PasswordResetAnswersEveryResultWithMessageAndCode) {
    struct Case {
        QByteArray body;
        QString summary;
        int errors;
    };
    const QList<Case> cases{
        {envelope("0", QJsonValue::Null, "邮箱不存在"), "邮箱不存在|0", 1},
        {R"({"message":"m","data":null})", "m|0", 1},
        {R"({"result":"1","data":null})", "none|1", 0},
        {R"({"result":3,"message":"x"})", "x|3", 1},
    };
    for (const Case &c : cases) {
        script("account/reset_password.json", c.body);
        Screen screen;
        LQRetrievePasswordRequest request(&screen);
        EXPECT_EQ(request.isSynchronous(), 1);
        request.startRegisterActionWithEmail(QString("a@b.c"), QString("x1"));
        ASSERT_TRUE(finish(request));
        // The callback is expected on failures too, so every case reads its summary; the body is
        // streamed to show which case failed.
        EXPECT_EQ(screen.summaryOf("registerSuccessWithUserInfo:withResult"), c.summary) << c.body.constData();
        EXPECT_EQ(screen.errors.size(), c.errors) << c.body.constData();
    }
}

// The reset posts verify_code before email, and a nullopt ends the list: with the email absent
// only verify_code goes, with the code absent nothing goes.
TEST_F(AccountRulesTest, PasswordResetFieldListEndsAtTheFirstNone) {
    Screen screen;
    LQRetrievePasswordRequest request(&screen);
    request.startRegisterActionWithEmail(std::nullopt, QString("x1"));
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(fieldsOf("account/reset_password.json"), (Fields{{"verify_code", "x1"}}));
    request.startRegisterActionWithEmail(QString("a@b.c"), std::nullopt);
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(fieldsOf("account/reset_password.json").isEmpty());
}

TEST_F(AccountRulesTest, CaptchaWithoutDataGivesNoneAndFailuresReachNobody) {
    // A result "1" answer with no data key.
    script("account/get_verify_code.json", R"({"result":"1"})");
    Screen screen;
    LQVerificationCodeRequest request(&screen);
    request.startRegisterActionWithUrl(std::nullopt, false);
    ASSERT_TRUE(finish(request));
    // stopLoading comes before the success callback, and the absent data reads as "none".
    EXPECT_EQ(screen.calls, (QStringList{"stopLoading", "requestSuccessWithUrl"}));
    EXPECT_EQ(screen.summaryOf("requestSuccessWithUrl"), "none");

    // A 500 with a body that is not JSON: only stopLoading is expected, with neither the success
    // callback nor onRequestError.
    script("account/get_verify_code.json", "oops", 500);
    Screen failed;
    LQVerificationCodeRequest second(&failed);
    second.startRegisterActionWithUrl(std::nullopt, false);
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(failed.calls, QStringList{"stopLoading"});
}

// The data is an array where the request reads fields; the callback still comes, and its summary
// is empty.
TEST_F(AccountRulesTest, UserInfoWithArrayDataStillCallsBackWithEmptyGetters) {
    script("account/account_info.json", envelope("1", QJsonArray{1, 2}));
    Screen screen;
    LanqiUserInfoAction request(&screen);
    request.startUserInfoAction();
    ASSERT_TRUE(finish(request));
    EXPECT_EQ(screen.summaryOf("successWithUserInfo"), "");
}

}  // namespace
}  // namespace Part2Test
