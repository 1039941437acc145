#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

#include "platform/Error.h"

// The Alipay client-payment library, as the paying screens and the application delegate use
// it: an order object with its text form, the hand-over of a signed order string to the Alipay
// client, and the parser of the client's return URL.
//
// Hand-over (we open it; the Alipay client's scheme is the setting "alipayClientScheme",
// default "alipay"):
//     alipay://alipayclient/?<percent-encoded JSON>
//     JSON: {"requestType": "SafePay", "fromAppUrlScheme": "<our scheme>",
//            "dataString": "<order string>"}
//
// Return (the client opens it on the scheme we handed over, e.g. "LanQi"; schemes compare
// without case):
//     lanqi://safepay/?<percent-encoded JSON>
//     JSON: {"requestType": "safepay",
//            "memo": {"ResultStatus": "9000", "memo": "<status message>",
//                     "result": "<result text>"}}
//     result text: <signed content>&sign_type="RSA"&sign="<Base64 signature>"
//     signed content: the order's key="value" pairs joined by "&", e.g.
//                     partner="..."&out_trade_no="..."&success="true"
//
// The signature is RSA with SHA-1 over the signed content's UTF-8 bytes, checked against the
// public key of the setting "alipayPublicKey" (PEM, or the Base64 text of the X.509 key).

// The order object; its text form is what the server signs.
struct AlipayOrder {
    QString partner;
    QString seller;
    QString tradeNO;
    QString productName;
    QString productDescription;
    QString amount;
    QString notifyURL;

    // partner="..."&seller="..."&out_trade_no="..."&subject="..."&body="..."&total_fee="..."
    // &notify_url="..." (empty fields left out).
    QString description() const;
};

class AlipayClient {
public:
    static AlipayClient &shared();

    // Hands the order string to the Alipay client and remembers appScheme as the scheme of
    // the return. Answers 0 when the client took it, 1 when no Alipay client is there.
    int pay(const QString &orderString, const QString &appScheme);
    // Whether the desktop names a program for the Alipay client's scheme.
    static bool isInstalled();
    // The one rule of every screen that preselects a payment road: the client's road only when
    // it comes first and a client can take it, else the web road, which every machine can take.
    static bool preselectsClient(bool clientFirst) { return clientFirst && isInstalled(); }

    // The scheme the return is expected on: the last one handed over, else the setting
    // "alipayReturnScheme" ("LanQi"). Lower case.
    QString returnScheme() const;
    // Tests and new sessions: forget the remembered scheme.
    void reset();

    static QUrl handOverUrl(const QString &orderString, const QString &appScheme);

private:
    QString m_returnScheme;
};

struct AlipayResult {
    int statusCode = 0;     // 9000 paid, 6001 cancelled by the user, 4000 failed, ...
    QString statusMessage;  // shown to the user
    QString resultText;     // the whole signed result ("" for a cancel)
    QString signedContent;  // the part of resultText the signature covers
    QString signature;      // Base64
    QString signatureType;  // "RSA"
    bool verified = false;  // the signature checked out against the configured key

    // A value of the signed content, e.g. field("out_trade_no"); "" when absent.
    QString field(const QString &name) const;
    QMap<QString, QString> fields;
};

class AlipayResultParser {
public:
    // Answers the result of a return URL, or nothing:
    // - for a URL that is not an Alipay return (other scheme or host, unreadable payload);
    // - for a result text whose signature is missing, not RSA or does not verify;
    // - for status 9000 without a verified result text.
    // Other statuses without a result text (a cancel) come back unverified.
    static std::optional<AlipayResult> parse(const QUrl &url, Error *error = nullptr);

    // Whether url is on the Alipay return scheme and host (routing only; no verification).
    static bool isAlipayReturn(const QUrl &url);

    // RSA/SHA-1 check of data against a PEM or Base64 X.509 public key.
    static bool verifySignature(const QByteArray &data, const QByteArray &signatureBase64,
                                const QString &publicKey);

    // The return URL for a result (the shape above); used by the test helpers.
    static QUrl returnUrl(const QString &scheme, int statusCode, const QString &statusMessage,
                          const QString &resultText);
};
