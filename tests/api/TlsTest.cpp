// An https API whose certificate does not verify: the call fails with the connection error
// and the form never leaves the client.
#include "ApiTestSupport.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

// A throw-away self-signed certificate for 127.0.0.1, made for this run only.
std::pair<QSslCertificate, QSslKey> selfSigned() {
    // Makes a fresh P-256 elliptic-curve key. The same key is the certificate's public key and its
    // signer, and it is handed to Qt below as QSsl::Ec.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *certificate = X509_new();
    // X.509 versions are counted from zero, so 2 gives a version 3 certificate.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from one minute ago to one hour ahead, so a small difference between the two time
    // calls cannot make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME *name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed and unknown to
    // any trust store.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());

    // Memory BIOs collect the PEM text of the certificate and the key so Qt can parse them.
    BIO *certificatePem = BIO_new(BIO_s_mem());
    BIO *keyPem = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certificatePem, certificate);
    PEM_write_bio_PrivateKey(keyPem, key, nullptr, nullptr, 0, nullptr, nullptr);
    // QByteArray copies the BIO's bytes, so the pair built from them stays valid after the BIOs
    // are freed below.
    const auto text = [](BIO *bio) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        return QByteArray(data, int(size));
    };
    std::pair<QSslCertificate, QSslKey> out{QSslCertificate(text(certificatePem)), QSslKey(text(keyPem), QSsl::Ec)};
    BIO_free(certificatePem);
    BIO_free(keyPem);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return out;
}

class TlsTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // Skipping here leaves the server unstarted and the test body unrun.
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
        const auto [certificate, key] = selfSigned();
        ASSERT_FALSE(certificate.isNull());
        ASSERT_FALSE(key.isNull());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        tls.setSslConfiguration(configuration);
        // Drains every pending connection. Each decrypted read is appended to received, so any
        // byte of a request would show up there.
        QObject::connect(&tls, &QSslServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket *socket = tls.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { received += socket->readAll(); });
            }
        });
        // Counts connections whose handshake or socket failed on the server side.
        QObject::connect(&tls, &QSslServer::errorOccurred, [this](QSslSocket *, QAbstractSocket::SocketError) {
            ++handshakeFailures;
        });
        // Listens on loopback on a port the system picks; serverPort() gives that port to the
        // test.
        ASSERT_TRUE(tls.listen(QHostAddress::LocalHost));
    }

    QSslServer tls;
    QByteArray received;  // what arrived decrypted: a request line, headers, the form
    int connections = 0;
    int handshakeFailures = 0;
};

TEST_F(TlsTest, UnverifiedCertificateFailsWithTheConnectionErrorAndSendsNoForm) {
    // Points the API base at this server over https, so the client's request meets the self-signed
    // certificate.
    UserDefaults::standard().setValue("changeDevelopmentEnvironment",
                                      QStringLiteral("https://127.0.0.1:%1/msapi/").arg(tls.serverPort()));
    LQHTTPClient::resetSharedClient();
    // A token and a password field that would appear in received if anything got through.
    record()->setMtk("secret-token");
    RecordingDelegate delegate;
    ProbeAction action(&delegate);
    action.start(LQFormFields{{"password", "secret"}});
    ASSERT_TRUE(finish(action));

    ASSERT_EQ(delegate.errors.size(), 1);
    EXPECT_EQ(delegate.errors[0].domain, LQURLError::Domain);
    EXPECT_EQ(delegate.errors[0].code, LanqiRequestError::TransferFailed);
    EXPECT_EQ(action.finished, 0);
    // Either the server saw the refused handshake or the client never connected. In both cases
    // received must stay empty.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return handshakeFailures > 0 || connections == 0; }));
    EXPECT_TRUE(received.isEmpty()) << received.constData();

    // The server does see what a client that skipped the check would send.
    QSslSocket careless;
    // With verification off the handshake completes. This shows the server records plaintext when
    // a client does get through, so the empty result above means something.
    careless.setPeerVerifyMode(QSslSocket::VerifyNone);
    careless.connectToHostEncrypted("127.0.0.1", tls.serverPort());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return careless.isEncrypted(); }));
    careless.write("POST /msapi/test/probe.json");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return received.contains("POST"); }));
}

}  // namespace
