/*
 * Wraps a cipher module loaded at run time. TripleDES checks the key and operation, Base64-decodes
 * and block-checks input when deciphering, hands the bytes to CryptoKit::des, and maps each
 * failure to a code in the DESOBJ domain through fail. Deciphered bytes must pass strictUtf8
 * before they count as text; the same check backs urlDecodedString.
 */
#include "foundation/DESOBJ.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QUrl>

#include "platform/CryptoKit.h"
#include "platform/Modules.h"
#include "platform/Settings.h"

namespace {

// The error is written only when the caller passed a place for it. The answer is always none, so
// callers can return it directly.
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

// Counts UTF-8 bytes, not characters: four Chinese characters take 12 bytes and pass.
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
        // Cipher text comes in whole 8-byte blocks, so a 12-byte input fails here with -4303
        // before the module is loaded.
        if (input.size() % 8 != 0)
            return fail(error, -4303, "ALIGNMENT");
    } else {
        input = text.toUtf8();
    }

    // The module is looked up on every call. When it cannot be loaded the answer is -4305, the
    // same code as the module's own Unavailable failure.
    CryptoKit *crypto = Modules::load<CryptoKit>(QStringLiteral("lanqi_crypto"));
    if (!crypto)
        return fail(error, -4305, "UNIMPLEMENTED");
    CryptoKit::Failure failure = CryptoKit::Failure::None;
    const std::optional<QByteArray> output = crypto->des(input, keyBytes, operation == Encrypt, &failure);
    if (!output) {
        switch (failure) {
        case CryptoKit::Failure::Decode: return fail(error, -4304, "DECODE ERROR");
        case CryptoKit::Failure::Unavailable: return fail(error, -4305, "UNIMPLEMENTED");
        case CryptoKit::Failure::Memory: return fail(error, -4302, "MEMORY FAILURE");
        default: return fail(error, -4300, "PARAM ERROR");
        }
    }

    if (operation == Encrypt)
        return QString::fromLatin1(output->toBase64());
    auto plain = strictUtf8(*output);
    if (!plain)
        return fail(error, -4304, "DECODE ERROR");
    return plain;
}

namespace NSStringDESOBJ {

QString urlEncodedString(const QString &text) {
    // With no exclusions and "~" forced in, a tilde is escaped too: "a b~" becomes "a%20b%7E".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), "~"));
}

std::optional<QString> urlDecodedString(const QString &text) {
    return strictUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

}  // namespace NSStringDESOBJ
