#include "partners/PartnerFakes.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"

bool RecordingUrlOpener::open(const QUrl &url) {
    opened.append(url);
    if (accepts && onOpen) onOpen(url);
    return accepts;
}

void FakePartnerTransport::send(const PartnerHttpRequest &request, QObject *context,
                                Callback done) {
    requests.append(request);
    const PartnerHttpReply reply = answer ? answer(request) : ok();
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, guarded, done, reply] {
            if (guarded && guard.isNull()) return;
            done(reply);
        },
        Qt::QueuedConnection);
}

PartnerHttpReply FakePartnerTransport::sendSync(const PartnerHttpRequest &request) {
    requests.append(request);
    return answer ? answer(request) : ok();
}

PartnerHttpReply FakePartnerTransport::ok(const QByteArray &body) { return {200, body, {}}; }

PartnerHttpReply FakePartnerTransport::failure(int status, const QByteArray &body) {
    return {status, body, {}};
}

PartnerHttpReply FakePartnerTransport::unreachable() {
    return {0, {}, Error{"PartnerTransport", 3, "Host not found"}};
}

FakePartners::FakePartners()
    : opener(std::make_shared<RecordingUrlOpener>()),
      transport(std::make_shared<FakePartnerTransport>()),
      m_scope(PartnerServices{opener, transport}) {}

struct AlipayTestSigner::Key {
    EVP_PKEY *pkey = nullptr;
};

AlipayTestSigner::AlipayTestSigner() : m_key(std::make_unique<Key>()) {
    m_key->pkey = EVP_RSA_gen(1024);
}

AlipayTestSigner::~AlipayTestSigner() { EVP_PKEY_free(m_key->pkey); }

QString AlipayTestSigner::publicKeyPem() const {
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key->pkey);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QString pem = QString::fromLatin1(data, int(size));
    BIO_free(bio);
    return pem;
}

void AlipayTestSigner::installPublicKey() const {
    Settings::current().setOverride(PartnerKeys::AlipayPublicKey, publicKeyPem());
}

QByteArray AlipayTestSigner::sign(const QByteArray &content) const {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t length = 0;
    QByteArray signature;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, m_key->pkey) == 1 &&
        EVP_DigestSign(ctx, nullptr, &length,
                       reinterpret_cast<const unsigned char *>(content.constData()),
                       size_t(content.size())) == 1) {
        signature.resize(qsizetype(length));
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                           reinterpret_cast<const unsigned char *>(content.constData()),
                           size_t(content.size())) == 1)
            signature.resize(qsizetype(length));
        else
            signature.clear();
    }
    EVP_MD_CTX_free(ctx);
    return signature.toBase64();
}

QString AlipayTestSigner::signedResult(const QString &content) const {
    return content + "&sign_type=\"RSA\"&sign=\"" + QString::fromLatin1(sign(content.toUtf8())) +
           "\"";
}

QUrl AlipayTestSigner::returnUrl(const QString &scheme, int status, const QString &message,
                                 const QString &content) const {
    return AlipayResultParser::returnUrl(scheme, status, message, signedResult(content));
}

QUrl AlipayTestSigner::answer(const QUrl &handOver, int status, const QString &message,
                              const QString &content) const {
    const QJsonObject payload =
        QJsonDocument::fromJson(
            QByteArray::fromPercentEncoding(handOver.query(QUrl::FullyEncoded).toLatin1()))
            .object();
    return returnUrl(payload.value("fromAppUrlScheme").toString(), status, message, content);
}

namespace PartnerReturns {

namespace {
QUrl make(const QString &text, const QList<QPair<QString, QString>> &items) {
    QUrl url(text);
    QUrlQuery query;
    for (const auto &[name, value] : items)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}
}  // namespace

QUrl weChatSendMessageResponse(const QString &appId, int errCode) {
    return make(appId + "://resp/sendmessage", {{"errCode", QString::number(errCode)}});
}

QUrl weChatAuthResponse(const QString &appId, int errCode, const QString &code) {
    return make(appId + "://resp/auth", {{"errCode", QString::number(errCode)}, {"code", code}});
}

QUrl weChatGetMessageRequest(const QString &appId) {
    return make(appId + "://req/getmessage", {{"lang", "zh_CN"}, {"country", "CN"}});
}

QUrl sinaLogIn(const QString &appKey, const QString &accessToken, qint64 expiresIn,
               const QString &userID) {
    return make("sinaweibosso." + appKey + "://", {{"access_token", accessToken},
                                                   {"expires_in", QString::number(expiresIn)},
                                                   {"uid", userID}});
}

QUrl sinaCancel(const QString &appKey) {
    return make("sinaweibosso." + appKey + "://",
                {{"error", "access_denied"}, {"error_code", "21330"}});
}

}  // namespace PartnerReturns
