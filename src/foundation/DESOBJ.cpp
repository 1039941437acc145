#include "foundation/DESOBJ.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <QByteArray>
#include <QStringDecoder>
#include <QUrl>
#include <mutex>

#include "platform/Settings.h"

namespace {

// DES lives in OpenSSL 3's legacy provider. Loading any provider by hand stops the default
// one from loading on its own, so both are loaded.
EVP_CIPHER *desCipher() {
    static EVP_CIPHER *cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

std::optional<QString> fail(Error *error, int code, const char *description) {
    if (error)
        *error = Error{DESOBJ::ErrorDomain, code, QString::fromLatin1(description)};
    return std::nullopt;
}

std::optional<QString> strictUtf8(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

}  // namespace

std::unique_ptr<DESOBJ> DESOBJ::DefalutDES() {
    return std::make_unique<DESOBJ>();
}

QString DESOBJ::applicationKey() {
    // No built-in key: deployment (or scripts/run and the tests) sets it.
    return Settings::current().value(Settings::DesKey);
}

bool DESOBJ::hasApplicationKey() { return applicationKey().toUtf8().size() >= 8; }

std::optional<QString> DESOBJ::TripleDES(const QString &text, unsigned operation,
                                         const QString &key, Error *error) const {
    const QByteArray keyBytes = key.toUtf8();
    if (keyBytes.size() < 8)
        return fail(error, -4300, "PARAM ERROR");
    if (operation != Encrypt && operation != Decrypt)
        return fail(error, -4300, "PARAM ERROR");

    QByteArray input;
    if (operation == Decrypt) {
        auto decoded = QByteArray::fromBase64Encoding(text.toUtf8(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(error, -4304, "DECODE ERROR");
        input = *decoded;
        if (input.size() % 8 != 0)
            return fail(error, -4303, "ALIGNMENT");
    } else {
        input = text.toUtf8();
    }

    EVP_CIPHER *cipher = desCipher();
    if (!cipher)
        return fail(error, -4305, "UNIMPLEMENTED");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           EVP_CIPHER_CTX_free);
    if (!context)
        return fail(error, -4302, "MEMORY FAILURE");
    const auto *keyData = reinterpret_cast<const unsigned char *>(keyBytes.constData());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyData, nullptr,
                          operation == Encrypt ? 1 : 0) != 1)
        return fail(error, -4300, "PARAM ERROR");
    EVP_CIPHER_CTX_set_padding(context.get(), 1);

    // Room for the input plus one block of padding: (n + 8) with the low three bits cleared.
    QByteArray output((input.size() + 8) & ~qsizetype(7), '\0');
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int produced = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), out, &produced,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         int(input.size())) != 1)
        return fail(error, -4300, "PARAM ERROR");
    if (EVP_CipherFinal_ex(context.get(), out + produced, &last) != 1)
        return fail(error, -4304, "DECODE ERROR");
    output.truncate(produced + last);

    if (operation == Encrypt)
        return QString::fromLatin1(output.toBase64());
    auto plain = strictUtf8(output);
    if (!plain)
        return fail(error, -4304, "DECODE ERROR");
    return plain;
}

namespace NSStringDESOBJ {

QString urlEncodedString(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), "~"));
}

std::optional<QString> urlDecodedString(const QString &text) {
    return strictUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

}  // namespace NSStringDESOBJ
