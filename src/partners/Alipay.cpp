/*
 * Builds the order text the server signs, hands a signed order string to the Alipay client through
 * a URL, and reads the client's return URL back into a result. AlipayClient::pay records the
 * return scheme in the shared instance, and isAlipayReturn compares incoming URLs against it, so a
 * return is recognised only on the scheme last handed over or on the configured default. parse
 * routes the URL, decodes the JSON memo, splits the signed content from its signature and checks
 * it with an RSA module loaded at run time. returnUrl builds the same URL shape.
 */
#include "partners/Alipay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "platform/CryptoKit.h"
#include "platform/Modules.h"
#include "platform/Settings.h"

namespace {

constexpr const char *ReturnHost = "safepay";
const QString Domain = QStringLiteral("AlipayResult");

// key="value" pairs joined by "&"; an "&" inside quotes belongs to the value.
QMap<QString, QString> splitFields(const QString &text) {
    QMap<QString, QString> fields;
    QStringList pieces;
    QString current;
    bool quoted = false;
    // A quote toggles quoting, so a="x&y"&b=2 splits into two pieces and yields a→x&y and b→2; the
    // quotes stay in the piece until the value is unwrapped below.
    for (const QChar c : text) {
        if (c == '"') quoted = !quoted;
        if (c == '&' && !quoted) {
            pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    pieces << current;
    for (const QString &piece : pieces) {
        const int eq = piece.indexOf('=');
        // Pieces without "=" or with an empty name are dropped, and a repeated name keeps its last
        // value because QMap::insert replaces.
        if (eq <= 0) continue;
        QString value = piece.mid(eq + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        fields.insert(piece.left(eq), value);
    }
    return fields;
}

std::optional<AlipayResult> refuse(Error *error, int code, const QString &why) {
    // Fills error only when the caller asked for one; the answer is always empty.
    if (error) *error = Error{Domain, code, why};
    return std::nullopt;
}

}  // namespace

QString AlipayOrder::description() const {
    const std::pair<const char *, const QString *> parts[] = {
        {"partner", &partner},      {"seller", &seller},           {"out_trade_no", &tradeNO},
        {"subject", &productName},  {"body", &productDescription}, {"total_fee", &amount},
        {"notify_url", &notifyURL},
    };
    QStringList pairs;
    // Fields go out in this fixed order, each value in quotes; with only partner "p" and amount
    // "0.01" set, the text is partner="p"&total_fee="0.01".
    for (const auto &[name, value] : parts)
        if (!value->isEmpty()) pairs << QString("%1=\"%2\"").arg(QLatin1String(name), *value);
    return pairs.join('&');
}

AlipayClient &AlipayClient::shared() {
    static AlipayClient client;
    return client;
}

namespace {
// The scheme is read from settings on each call, so a changed setting takes effect on the next
// hand-over or install check.
QString clientScheme() { return Settings::current().value(PartnerKeys::AlipayClientScheme, QStringLiteral("alipay")); }
}  // namespace

bool AlipayClient::isInstalled() { return PartnerServices::urlOpener()->canOpen(clientScheme()); }

QUrl AlipayClient::handOverUrl(const QString &orderString, const QString &appScheme) {
    const QJsonObject payload{
        {"requestType", "SafePay"}, {"fromAppUrlScheme", appScheme}, {"dataString", orderString}};
    const QString scheme = clientScheme();
    // The whole JSON is percent-encoded into the query, so its quotes and braces and the order
    // string's "&" and "=" survive as one query text.
    const QByteArray json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    return QUrl(scheme + "://alipayclient/?" + QString::fromLatin1(QUrl::toPercentEncoding(json)),
                QUrl::StrictMode);
}

int AlipayClient::pay(const QString &orderString, const QString &appScheme) {
    // An empty appScheme keeps the scheme remembered before; the stored copy is lower-cased so it
    // matches the lower-cased comparison in isAlipayReturn.
    if (!appScheme.isEmpty()) m_returnScheme = appScheme.toLower();
    return PartnerServices::urlOpener()->open(handOverUrl(orderString, appScheme)) ? 0 : 1;
}

QString AlipayClient::returnScheme() const {
    return m_returnScheme.isEmpty() ? PartnerKeys::alipayReturnScheme().toLower() : m_returnScheme;
}

void AlipayClient::reset() { m_returnScheme.clear(); }

QString AlipayResult::field(const QString &name) const { return fields.value(name); }

bool AlipayResultParser::isAlipayReturn(const QUrl &url) {
    return url.isValid() && url.scheme().toLower() == AlipayClient::shared().returnScheme() &&
           url.host().toLower() == QLatin1String(ReturnHost);
}

bool AlipayResultParser::verifySignature(const QByteArray &data, const QByteArray &signatureBase64,
                                         const QString &publicKey) {
    const auto signature =
        QByteArray::fromBase64Encoding(signatureBase64, QByteArray::AbortOnBase64DecodingErrors);
    // Strict decoding rejects malformed Base64 instead of skipping bad characters, and an empty
    // signature never reaches the crypto module.
    if (!signature || signature.decoded.isEmpty()) return false;
    // Without the crypto module the check answers false, and so every signed result is then
    // refused.
    CryptoKit *crypto = Modules::load<CryptoKit>(QStringLiteral("lanqi_crypto"));
    return crypto && crypto->verifyRsaSha1(data, signature.decoded, publicKey);
}

std::optional<AlipayResult> AlipayResultParser::parse(const QUrl &url, Error *error) {
    if (!isAlipayReturn(url)) return refuse(error, 1, "not an Alipay return");
    // The fully encoded query is decoded once to get the JSON text back; JSON that does not parse
    // gives an empty object and so no status.
    const QByteArray payload =
        QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    const QJsonObject memo = document.object().value("memo").toObject();
    const QJsonValue statusValue = memo.value("ResultStatus");
    bool numeric = false;
    // ResultStatus may be text or a JSON number: "9000" and 9000 both give 9000, while "abc", a
    // missing value or a negative JSON number is refused as unreadable.
    const int status =
        statusValue.isString() ? statusValue.toString().toInt(&numeric) : statusValue.toInt(-1);
    if (!(numeric || (statusValue.isDouble() && status >= 0)))
        return refuse(error, 2, "unreadable Alipay return");

    AlipayResult result;
    result.statusCode = status;
    result.statusMessage = memo.value("memo").toString();
    result.resultText = memo.value("result").toString();

    if (!result.resultText.isEmpty()) {
        const int signTypeAt = result.resultText.indexOf(QLatin1String("&sign_type="));
        const int signAt = result.resultText.indexOf(QLatin1String("&sign="));
        int cut = signTypeAt;
        // The cut is the earlier of the two markers, so in …&sign="s"&sign_type="RSA" it falls at
        // "&sign=" and both markers land in the tail.
        if (cut < 0 || (signAt >= 0 && signAt < cut)) cut = signAt;
        if (cut < 0) return refuse(error, 3, "Alipay result without signature");
        // Values are read from the signed part only; after it come the signature and its
        // type and nothing else, so nothing unsigned can pose as a result field.
        result.signedContent = result.resultText.left(cut);
        result.fields = splitFields(result.signedContent);
        // The tail starts after the "&" at the cut; taking sign and sign_type out leaves any other
        // field behind, and that is refused below.
        QMap<QString, QString> tail = splitFields(result.resultText.mid(cut + 1));
        result.signature = tail.take("sign");
        result.signatureType = tail.take("sign_type");
        if (result.signature.isEmpty())
            return refuse(error, 3, "Alipay result without signature");
        if (result.signatureType != QLatin1String("RSA") || !tail.isEmpty())
            return refuse(error, 4, "Alipay result with an unknown signature form");
        if (!verifySignature(result.signedContent.toUtf8(), result.signature.toLatin1(),
                             PartnerKeys::alipayPublicKey()))
            return refuse(error, 5, "Alipay result signature does not verify");
        result.verified = true;
    }
    // A 9000 with an empty result text has nothing verified and is refused, while other statuses
    // without a text, such as a cancel, pass unverified.
    if (status == 9000 && !result.verified)
        return refuse(error, 3, "Alipay result without signature");
    return result;
}

QUrl AlipayResultParser::returnUrl(const QString &scheme, int statusCode,
                                   const QString &statusMessage, const QString &resultText) {
    // The status goes in as text, and parse reads it in that form as well as a number.
    const QJsonObject memo{{"ResultStatus", QString::number(statusCode)},
                           {"memo", statusMessage},
                           {"result", resultText}};
    const QJsonObject payload{{"requestType", "safepay"}, {"memo", memo}};
    const QByteArray json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    return QUrl(scheme + "://safepay/?" + QString::fromLatin1(QUrl::toPercentEncoding(json)),
                QUrl::StrictMode);
}
