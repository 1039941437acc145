/*
 * Reads the ending of a partner API call into an Outcome: the parsed JSON, whether it is an error,
 * whether it is an authentication error, and a title and detail for the error. answer handles a
 * status and body, failure a transport error; ShareApiClient copies either outcome onto the
 * client. The address escaping and query building the clients use to form requests, and their
 * shared posting alert, sit here too.
 */
#include "share/ShareApiAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ui/AlertView.h"

namespace ShareApiAnswer {

Outcome answer(int status, const std::optional<QString> &text, const QString &serverErrorTitle) {
    Outcome outcome;
    // These three bodies are read as JSON; an "error" member marks even a 200 as an error, and a
    // 400 or 403 body without one is not an error.
    if (status == 200 || status == 400 || status == 403) {
        // No text parses as an empty string, giving a null document and no result.
        const QJsonDocument document = QJsonDocument::fromJson(text.value_or(QString()).toUtf8());
        QJsonValue value;
        if (document.isObject())
            value = document.object();
        else if (document.isArray())
            value = document.array();
        if (!document.isNull()) outcome.result = value;
        if (value.isObject() && value.toObject().contains(QLatin1String("error"))) {
            const QJsonValue error = value.toObject().value(QLatin1String("error"));
            outcome.hasError = true;
            outcome.errorMessage = serverErrorTitle;
            if (error.isString())
                outcome.errorDetail = error.toString();
            else if (error.isDouble())
                outcome.errorDetail = QString::number(error.toDouble(), 'g', 17);
            else  // a list or a dictionary, as its JSON text
                outcome.errorDetail = QString::fromUtf8(
                    QJsonDocument(QJsonArray{error}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
        }
        return outcome;
    }
    // 304 gives an empty outcome: no error and no result.
    if (status == 304) return outcome;
    outcome.hasError = true;
    // authError makes ShareApiClient call its authError instead of reporting the result.
    if (status == 401) {
        outcome.authError = true;
        outcome.errorMessage = QString::fromLatin1(AuthFailedTitle);
        outcome.errorDetail = QString::fromLatin1(AuthFailedDetail);
        return outcome;
    }
    // Any other status, for example 500, gives this title with detail "internal server error"; the
    // body is not read.
    outcome.errorMessage = QStringLiteral("Server responded with an error");
    outcome.errorDetail = localizedStringForStatusCode(status);
    return outcome;
}

Outcome failure(const Error &error) {
    Outcome outcome;
    outcome.hasError = true;
    // A cancelled authentication from the transport is reported like a 401.
    if (error.code == UserCancelledAuthentication) {
        outcome.authError = true;
        outcome.errorMessage = QString::fromLatin1(AuthFailedTitle);
        outcome.errorDetail = QString::fromLatin1(AuthFailedDetail);
        return outcome;
    }
    outcome.errorMessage = QStringLiteral("Connection Failed");
    outcome.errorDetail = error.description;
    return outcome;
}

// Exact codes first, then ranges: 418 gives "client error" and 100 "informational".
QString localizedStringForStatusCode(int status) {
    switch (status) {
    case 201: return QStringLiteral("created");
    case 202: return QStringLiteral("accepted");
    case 204: return QStringLiteral("no content");
    case 301: return QStringLiteral("moved permanently");
    case 302: return QStringLiteral("found");
    case 307: return QStringLiteral("temporarily redirected");
    case 402: return QStringLiteral("payment required");
    case 404: return QStringLiteral("not found");
    case 405: return QStringLiteral("method not allowed");
    case 408: return QStringLiteral("request timed out");
    case 409: return QStringLiteral("conflict");
    case 410: return QStringLiteral("no longer exists");
    case 413: return QStringLiteral("request too large");
    case 429: return QStringLiteral("too many requests");
    case 500: return QStringLiteral("internal server error");
    case 501: return QStringLiteral("unimplemented");
    case 502: return QStringLiteral("bad gateway");
    case 503: return QStringLiteral("service unavailable");
    case 504: return QStringLiteral("gateway timed out");
    default: break;
    }
    if (status >= 500) return QStringLiteral("server error");
    if (status >= 400) return QStringLiteral("client error");
    if (status >= 300) return QStringLiteral("redirected");
    if (status >= 200) return QStringLiteral("success");
    // Anything below 200, 0 and negative codes included, ends here.
    return QStringLiteral("informational");
}

QString encodeString(const QString &text) {
    // Letters, digits and "-._~!*'()" only: a value never ends or splits the query.
    static const QByteArray kept = "-._~!*'()";
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Each UTF-8 byte is tested, so "é" becomes "%C3%A9" and a space "%20".
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || kept.contains(c)) {
            out += QChar(byte);
        } else {
            out += QChar('%');
            // High half then low half of the byte, in upper-case hex.
            out += QChar(hex[byte >> 4]);
            out += QChar(hex[byte & 0xF]);
        }
    }
    return out;
}

QString queryStringWithBase(const QString &base, const QList<QPair<QString, QString>> &parameters,
                            bool prefixed) {
    QString out = base;
    // Example: base "x", pairs (a, "1 2") and (b, "3"), prefixed, give "x?a=1%202&b=3"; names are
    // not escaped, and an empty list returns base unchanged without "?".
    bool first = true;
    for (const auto &[name, value] : parameters) {
        if (first) {
            if (prefixed) out += QChar('?');
        } else {
            out += QChar('&');
        }
        first = false;
        out += QStringLiteral("%1=%2").arg(name, encodeString(value));
    }
    return out;
}

void showPostTooFastAlert(const QString &title) {
    auto *alert = new AlertView(title, QStringLiteral("微博发表不要太快哦，请稍后再发吧!"), nullptr,
                                QStringLiteral("关闭"));
    alert->show();
}

}  // namespace ShareApiAnswer
