/*
 * Plays the signing side of an Alipay payment. The constructor generates an RSA key held behind
 * the private Key struct, and installPublicKey puts its PEM into the settings under
 * PartnerKeys::AlipayPublicKey. answer, returnUrl, signedResult and sign form a chain: answer
 * reads the scheme from a hand-over URL, signedResult appends the Base64 signature, and
 * AlipayResultParser::returnUrl builds the URL.
 */
#include "fakes/AlipayTestSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "partners/Alipay.h"
#include "partners/PartnerKeys.h"
#include "platform/Settings.h"

struct AlipayTestSigner::Key {
    EVP_PKEY *pkey = nullptr;
};

AlipayTestSigner::AlipayTestSigner() : m_key(std::make_unique<Key>()) {
    m_key->pkey = EVP_RSA_gen(1024);
}

AlipayTestSigner::~AlipayTestSigner() { EVP_PKEY_free(m_key->pkey); }

QString AlipayTestSigner::publicKeyPem() const {
    // The PEM is written into a memory BIO and copied out as Latin-1, which holds because PEM text
    // is ASCII. The copy is made before BIO_free releases the buffer.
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
    // The first EVP_DigestSign call passes no buffer and only reports an upper bound on the
    // length; the second call fills the buffer and may shrink length. Any failure leaves signature
    // empty, so the Base64 answer is empty too.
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
    // Only the UTF-8 of content is signed, not the appended fields: content a=1 becomes
    // a=1&sign_type="RSA"&sign="<Base64>".
    return content + "&sign_type=\"RSA\"&sign=\"" + QString::fromLatin1(sign(content.toUtf8())) +
           "\"";
}

QUrl AlipayTestSigner::returnUrl(const QString &scheme, int status, const QString &message,
                                 const QString &content) const {
    return AlipayResultParser::returnUrl(scheme, status, message, signedResult(content));
}

QUrl AlipayTestSigner::answer(const QUrl &handOver, int status, const QString &message,
                              const QString &content) const {
    // The query is percent-decoded and read as a JSON object. If it is not JSON, the object is
    // empty and an empty scheme is passed on.
    const QJsonObject payload =
        QJsonDocument::fromJson(
            QByteArray::fromPercentEncoding(handOver.query(QUrl::FullyEncoded).toLatin1()))
            .object();
    return returnUrl(payload.value("fromAppUrlScheme").toString(), status, message, content);
}
