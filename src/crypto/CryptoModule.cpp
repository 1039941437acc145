// DES and RSA over OpenSSL's libcrypto: the module behind platform/CryptoKit.h.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <QObject>
#include <memory>

#include "platform/CryptoKit.h"

namespace {

// DES lives in OpenSSL 3's legacy provider. Loading any provider by hand stops the default
// one from loading on its own, so both are loaded.
EVP_CIPHER *desCipher() {
    // The lambda runs once. Its result, including a null when DES cannot be fetched, is reused by
    // every later call.
    static EVP_CIPHER *cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

// These deleters let unique_ptr release the OpenSSL objects on every early return.
struct PkeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> loadPublicKey(const QString &text) {
    const QByteArray trimmed = text.trimmed().toLatin1();
    if (trimmed.isEmpty()) return nullptr;
    EVP_PKEY *key = nullptr;
    // Text with a PEM header is read as PEM. Any other text is treated as base64 DER after its
    // line breaks and spaces are removed.
    if (trimmed.contains("-----BEGIN")) {
        std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(trimmed.constData(), int(trimmed.size())));
        if (bio) key = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    } else {
        QByteArray compact = trimmed;
        compact.replace('\n', "").replace('\r', "").replace(' ', "");
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            const auto *cursor = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
            key = d2i_PUBKEY(nullptr, &cursor, long(decoded.decoded.size()));
        }
    }
    std::unique_ptr<EVP_PKEY, PkeyFree> owned(key);
    // A key of any type other than RSA is rejected, so callers get null.
    if (owned && !EVP_PKEY_is_a(owned.get(), "RSA")) return nullptr;
    return owned;
}

// The helper stores the reason and returns an empty result, so each failure is a single return
// statement.
std::optional<QByteArray> fail(CryptoKit::Failure *failure, CryptoKit::Failure why) {
    if (failure) *failure = why;
    return std::nullopt;
}

}  // namespace

class OpenSslCryptoKit : public QObject, public CryptoKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CryptoKit_iid)
    Q_INTERFACES(CryptoKit)
public:
    std::optional<QByteArray> des(const QByteArray &input, const QByteArray &key, bool encrypt,
                                  Failure *failure) override {
        // The reason is reset first, so a success always leaves None.
        if (failure) *failure = Failure::None;
        // DES takes an 8-byte key. Keys shorter than 8 bytes are refused here.
        if (key.size() < 8) return fail(failure, Failure::Parameters);
        EVP_CIPHER *cipher = desCipher();
        if (!cipher) return fail(failure, Failure::Unavailable);
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                               EVP_CIPHER_CTX_free);
        if (!context) return fail(failure, Failure::Memory);
        const auto *keyData = reinterpret_cast<const unsigned char *>(key.constData());
        // A null IV suits ECB, which uses none. The last argument chooses encryption or
        // decryption.
        if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyData, nullptr, encrypt ? 1 : 0) != 1)
            return fail(failure, Failure::Parameters);
        // With padding on, encryption always adds 1 to 8 bytes, and decryption checks and removes
        // them.
        EVP_CIPHER_CTX_set_padding(context.get(), 1);

        // Room for the input plus one block of padding: (n + 8) with the low three bits cleared.
        QByteArray output((input.size() + 8) & ~qsizetype(7), '\0');
        // For 13 input bytes the buffer holds 16. For 16 bytes it holds 24, because input that
        // fills whole blocks gets a full block of padding.
        auto *out = reinterpret_cast<unsigned char *>(output.data());
        int produced = 0;
        int last = 0;
        if (EVP_CipherUpdate(context.get(), out, &produced, reinterpret_cast<const unsigned char *>(input.constData()),
                             int(input.size())) != 1)
            return fail(failure, Failure::Parameters);
        // When decrypting, bad padding (a wrong key or damaged data) fails here.
        if (EVP_CipherFinal_ex(context.get(), out + produced, &last) != 1) return fail(failure, Failure::Decode);
        // The buffer is cut to the bytes actually produced.
        output.truncate(produced + last);
        return output;
    }

    // It returns false for an unreadable key, a setup failure or a mismatch, with no way to tell
    // these apart.
    bool verifyRsaSha1(const QByteArray &data, const QByteArray &signature, const QString &publicKey) override {
        const auto key = loadPublicKey(publicKey);
        if (!key) return false;
        std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
        if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
        // The data is hashed with SHA-1 and checked against the signature with the RSA key's
        // default padding.
        return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                                size_t(data.size())) == 1;
    }
};

#include "CryptoModule.moc"
