/*
 * Checks OAuth 1.0 signing against the specification's worked examples, token parsing from answer
 * bodies, and the fetcher's handling of answers and transport errors. It also checks the Tencent
 * Weibo request builder that sits on that signing. The signing tests call OAuth1 functions
 * directly on fixed inputs. The fetcher and Weibo sync tests route requests through FakePartners,
 * whose transport answer callback picks a reply per request and whose requests list keeps what was
 * sent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "partners/OAuth1.h"
#include "partners/PartnerFakes.h"
#include "partners/TencentWeibo.h"

namespace {

// The "Photos" example of RFC 5849 (OAuth 1.0).
OAuth1::SigningInput photosExample() {
    OAuth1::SigningInput input;
    input.method = "GET";
    input.url = QUrl("http://photos.example.net/photos?file=vacation.jpg&size=original");
    input.consumer = {"dpf43f3p2l4k3l03", "kd94hf93k423kf44"};
    input.token = {"nnpp935s01sl7vtp", "pfkkdhi9sl3r4s00", {}};
    // The fixed nonce and timestamp make the signature deterministic, so an exact value can be
    // expected.
    input.nonce = "kllo9940pd9333jh";
    input.timestamp = 1191242096;
    return input;
}

QString value(const OAuth1::Parameters &parameters, const QString &name) {
    // Parameters is a list of pairs, so names may repeat; the first match wins and a missing name
    // gives an empty string.
    for (const auto &[key, v] : parameters)
        if (key == name) return v;
    return {};
}

TEST(OAuth1Test, PhotosExampleSignatureMatchesTheSpecification) {
    const OAuth1::Parameters oauth = OAuth1::sign(photosExample());
    // sign adds oauth_version 1.0 itself, since the input does not carry it.
    EXPECT_EQ(value(oauth, "oauth_signature"), "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
    EXPECT_EQ(value(oauth, "oauth_version"), "1.0");
}

TEST(OAuth1Test, BaseStringsOfTheSpecificationExamples) {
    struct Case {
        QByteArray method;
        QUrl url;
        OAuth1::Parameters parameters;
        QString expected;
    } cases[] = {
        {"GET",
         QUrl("http://photos.example.net/photos?file=vacation.jpg&size=original"),
         {{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
          {"oauth_token", "nnpp935s01sl7vtp"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "1191242096"},
          {"oauth_nonce", "kllo9940pd9333jh"},
          {"oauth_version", "1.0"}},
         "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
         "3Ddpf43f3p2l4k3l03%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-"
         "SHA1%26oauth_timestamp%3D1191242096%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%"
         "3D1.0%26size%3Doriginal"},
        // RFC 5849 section 3.4.1.1: repeated names, encoded query values, a form body.
        {"post",
         QUrl("HTTP://EXAMPLE.COM:80/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b"),
         {{"c2", ""},
          {"a3", "2 q"},
          {"oauth_consumer_key", "9djdj82h48djs9d2"},
          {"oauth_token", "kkg2d1bg8f75shh5"},
          {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131201"},
          {"oauth_nonce", "7d8f3e4a"}},
         "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%"
         "253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%"
         "3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_"
         "token%3Dkkg2d1bg8f75shh5"},
    };
    // Per these cases the base string is the method upper-cased and the URL without its query,
    // with scheme and host lower-cased and port 80 dropped. Then come all query and given pairs,
    // sorted by name and then by value and encoded twice, so a space becomes %20 and then %2520.
    for (const Case &c : cases)
        EXPECT_EQ(OAuth1::signatureBaseString(c.method, c.url, c.parameters), c.expected)
            << c.url.toString().toStdString();
}

TEST(OAuth1Test, TokenFromAnAnswerBody) {
    const auto token = OAuth1::Token::fromHttpBody(
        "oauth_token=ab%2Bc&oauth_token_secret=s3cr%3Dt&name=lanqi&oauth_verifier=v1");
    // Values are percent-decoded, so ab%2Bc becomes ab+c; the name pair is ignored.
    EXPECT_EQ(token.key, "ab+c");
    EXPECT_EQ(token.secret, "s3cr=t");
    EXPECT_EQ(token.verifier, "v1");
    // A body without oauth_token yields a token that reports isEmpty.
    EXPECT_TRUE(OAuth1::Token::fromHttpBody("error=1").isEmpty());
}

TEST(OAuth1Test, FetcherSendsTheHeaderAndTicketsTheAnswer) {
    FakePartners partners;
    partners.transport->answer = [](const PartnerHttpRequest &request) {
        // The fake answers by path: success, a 401 failure, or an unreachable transport.
        if (request.url.path() == "/ok") return FakePartnerTransport::ok("oauth_token=x");
        if (request.url.path() == "/denied") return FakePartnerTransport::failure(401, "denied");
        return FakePartnerTransport::unreachable();
    };
    struct Case {
        const char *path;
        QString outcome;
    } cases[] = {
        {"/ok", "answer 200 succeeded oauth_token=x"},
        {"/denied", "answer 401 failed denied"},
        {"/down", "error PartnerTransport"},
    };
    for (const Case &c : cases) {
        auto input = photosExample();
        input.url = QUrl(QString("https://api.example") + c.path);
        QString outcome;
        // Any HTTP answer, the 401 included, reaches the first callback with ticket.succeeded set
        // accordingly; only the transport failure reaches the error callback.
        OAuth1::Fetcher::fetchSync(
            input,
            [&](const OAuth1::Ticket &ticket, const QByteArray &data) {
                outcome = QString("answer %1 %2 %3")
                              .arg(ticket.status)
                              .arg(ticket.succeeded ? "succeeded" : "failed", QString(data));
            },
            [&](const OAuth1::Ticket &, const Error &error) { outcome = "error " + error.domain; });
        EXPECT_EQ(outcome, c.outcome) << c.path;  // complete when fetchSync returns
    }
    // Each case signs the same photos example, so checking the first request is enough: a single
    // Authorization header opening with an empty realm and the consumer key.
    const auto &headers = partners.transport->requests.first().headers;
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().first, "Authorization");
    EXPECT_TRUE(headers.first().second.startsWith(
        "OAuth realm=\"\", oauth_consumer_key=\"dpf43f3p2l4k3l03\""));
}

TEST(TencentWeiboTest, SignedPostCarriesTheOAuthValuesAndTheFilePart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("myFile.jpeg");
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // prepare is given this file by path and reports its name and image/jpeg type in the upload.
    ASSERT_TRUE(picture.save(path, "JPEG"));

    TencentWeiboKey key;
    key.consumerKey = "ck";
    key.consumerSecret = "cs";
    key.tokenKey = "tk";
    key.tokenSecret = "ts";
    // Non-ASCII text, a space and ! exercise the encoding of the signed values.
    const OAuth1::Parameters parameters{{"content", "买到了 好物!"}, {"clientip", "10.0.0.2"}};
    const PartnerHttpRequest request =
        TencentWeiboRequest::prepare("https://open.t.qq.com/api/t/add_pic", "POST", key, parameters,
                                     {{"pic", path}}, "n0nce", 1300000000);

    EXPECT_EQ(value(request.form, "content"), "买到了 好物!");
    EXPECT_EQ(value(request.form, "oauth_consumer_key"), "ck");
    EXPECT_EQ(value(request.form, "oauth_token"), "tk");
    ASSERT_EQ(request.uploads.size(), 1);
    EXPECT_EQ(request.uploads.first().name, "pic");
    EXPECT_EQ(request.uploads.first().fileName, "myFile.jpeg");
    EXPECT_EQ(request.uploads.first().contentType, "image/jpeg");

    // The signature covers the text parameters and the oauth_* values, not the file.
    OAuth1::Parameters signedValues;
    // Rebuilding the base string from every form pair except oauth_signature and signing it with
    // the consumer and token secrets must reproduce the sent signature.
    for (const auto &pair : request.form)
        if (pair.first != "oauth_signature") signedValues.append(pair);
    const QString base = OAuth1::signatureBaseString(
        "POST", QUrl("https://open.t.qq.com/api/t/add_pic"), signedValues);
    EXPECT_EQ(value(request.form, "oauth_signature"), OAuth1::hmacSha1Signature(base, "cs", "ts"));
}

TEST(TencentWeiboTest, SyncRequestAnswersTheBodyOrNothing) {
    FakePartners partners;
    partners.transport->answer = [](const PartnerHttpRequest &) {
        return FakePartnerTransport::ok("oauth_token=rt&oauth_token_secret=rs&name=lanqi");
    };
    // The key from settings supplies the callback URL that the request form must carry as
    // oauth_callback.
    auto key = TencentWeiboKey::fromSettings();
    const QString body = TencentWeiboRequest::syncRequest(
        "https://open.t.qq.com/cgi-bin/request_token", "GET", key, {});
    // The answer body is read as a query string, so name=lanqi gives name with value lanqi.
    const auto values = TencentWeiboRequest::parseQueryString(body);
    EXPECT_EQ(values.value("oauth_token"), "rt");
    EXPECT_EQ(values.value("name"), "lanqi");
    EXPECT_EQ(value(partners.transport->requests.first().form, "oauth_callback"), key.callbackUrl);

    partners.transport->answer = [](const PartnerHttpRequest &) {
        return FakePartnerTransport::unreachable();
    };
    Error error;
    // On a transport failure the body is empty and the optional error out-parameter takes the
    // transport's domain.
    EXPECT_TRUE(TencentWeiboRequest::syncRequest("https://open.t.qq.com/cgi-bin/request_token",
                                                 "GET", key, {}, {}, &error)
                    .isEmpty());
    EXPECT_EQ(error.domain, "PartnerTransport");
}

}  // namespace
