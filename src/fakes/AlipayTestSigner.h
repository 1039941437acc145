#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <memory>

// Plays the Alipay client's side: an RSA key pair made at run time, whose public key it puts
// into the settings ("alipayPublicKey"), and signed return URLs.
class AlipayTestSigner {
public:
    AlipayTestSigner();  // a fresh 1024-bit key pair
    ~AlipayTestSigner();
    AlipayTestSigner(const AlipayTestSigner &) = delete;
    AlipayTestSigner &operator=(const AlipayTestSigner &) = delete;

    QString publicKeyPem() const;
    // Sets the public key as the current settings' "alipayPublicKey".
    void installPublicKey() const;
    // Base64 RSA/SHA-1 signature of content.
    QByteArray sign(const QByteArray &content) const;
    // content&sign_type="RSA"&sign="<signature>"
    QString signedResult(const QString &content) const;
    // The client's return URL for a signed result.
    QUrl returnUrl(const QString &scheme, int status, const QString &message,
                   const QString &content) const;
    // The fake Alipay client's answer to a hand-over URL (AlipayClient::handOverUrl): a signed
    // return on the scheme the hand-over named.
    QUrl answer(const QUrl &handOver, int status, const QString &message,
                const QString &content) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
