#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <optional>

// OpenSSL's libcrypto lives in a module of its own (lanqi_crypto), loaded with the first
// credential enciphered or payment result checked, so that a start does not map it. These are all
// the client and the module know of each other.
class CryptoKit {
public:
    enum class Failure { None, Parameters, Decode, Unavailable, Memory };

    virtual ~CryptoKit() = default;
    // Single DES, electronic-codebook mode, PKCS#7 padding, keyed by the first 8 bytes of key
    // (the caller checks there are 8). None on any failure, named in failure.
    virtual std::optional<QByteArray> des(const QByteArray &input, const QByteArray &key, bool encrypt,
                                          Failure *failure) = 0;
    // Whether signature is an RSA signature over the SHA-1 digest of data by publicKey (PEM, or
    // Base64 of DER); false also for a key that is not a readable RSA public key.
    virtual bool verifyRsaSha1(const QByteArray &data, const QByteArray &signature, const QString &publicKey) = 0;
};

#define CryptoKit_iid "lanqi.CryptoKit/1"
Q_DECLARE_INTERFACE(CryptoKit, CryptoKit_iid)
