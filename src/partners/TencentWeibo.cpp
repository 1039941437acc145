/*
 * Builds OAuth 1.0 signed Tencent Weibo requests and sends them through the partner HTTP
 * transport. prepare is the one place signing happens: the oauth values from OAuth1::sign are
 * added to the caller's form, and file contents are attached afterwards, so uploads never enter
 * the signature. syncRequest and asyncRequest both use prepare and differ only in how the reply
 * returns.
 */
#include "partners/TencentWeibo.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "partners/PartnerKeys.h"

TencentWeiboKey TencentWeiboKey::fromSettings() {
    TencentWeiboKey key;
    key.consumerKey = PartnerKeys::tencentConsumerKey();
    key.consumerSecret = PartnerKeys::tencentConsumerSecret();
    key.callbackUrl = PartnerKeys::tencentCallbackUrl();
    return key;
}

PartnerHttpRequest TencentWeiboRequest::prepare(const QString &url, const QByteArray &method,
                                                const TencentWeiboKey &key,
                                                const OAuth1::Parameters &parameters,
                                                const QList<TencentWeiboFile> &files,
                                                const QString &nonce, qint64 timestamp) {
    OAuth1::SigningInput input;
    // Upper-cased before signing so the request goes out with exactly the method that was signed.
    input.method = method.toUpper();
    input.url = QUrl(url);
    input.parameters = parameters;
    input.consumer = {key.consumerKey, key.consumerSecret};
    input.token = {key.tokenKey, key.tokenSecret, key.verify};
    input.callback = key.callbackUrl;
    input.nonce = nonce;
    input.timestamp = timestamp;

    PartnerHttpRequest request;
    request.method = input.method;
    request.url = input.url;
    // The caller's parameters, followed by the oauth values that sign returns.
    request.form = parameters + OAuth1::sign(input);
    for (const TencentWeiboFile &file : files) {
        QFile source(file.path);
        // A file that cannot be opened is skipped without any report. Files are not in the signing
        // input, so the signature is unaffected.
        if (!source.open(QIODevice::ReadOnly)) continue;
        // Carries the bare file name, so "/tmp/a.jpg" goes as "a.jpg", and a MIME type looked up
        // from the path.
        request.uploads.append({file.name, QFileInfo(file.path).fileName(),
                                QMimeDatabase().mimeTypeForFile(file.path).name(),
                                source.readAll()});
    }
    return request;
}

QString TencentWeiboRequest::syncRequest(const QString &url, const QByteArray &method,
                                         const TencentWeiboKey &key,
                                         const OAuth1::Parameters &parameters,
                                         const QList<TencentWeiboFile> &files, Error *error) {
    const PartnerHttpReply reply =
        PartnerServices::httpTransport()->sendSync(prepare(url, method, key, parameters, files));
    // A transport error takes precedence. Otherwise a status of 400 or more becomes, for example,
    // ("TencentWeibo", 404, "HTTP 404"). An empty body on success also returns "", so callers must
    // check error.
    if (reply.error || reply.status >= 400) {
        if (error)
            *error = reply.error.value_or(
                Error{"TencentWeibo", reply.status, QString("HTTP %1").arg(reply.status)});
        return {};
    }
    return QString::fromUtf8(reply.body);
}

void TencentWeiboRequest::asyncRequest(const QString &url, const QByteArray &method,
                                       const TencentWeiboKey &key,
                                       const OAuth1::Parameters &parameters,
                                       const QList<TencentWeiboFile> &files, QObject *context,
                                       Done done) {
    PartnerServices::httpTransport()->send(prepare(url, method, key, parameters, files), context,
                                           std::move(done));
}

QMap<QString, QString> TencentWeiboRequest::parseQueryString(const QString &text) {
    QMap<QString, QString> values;
    // One value per name: for "a=1&a=2" the later "2" wins.
    for (const auto &[name, value] : OAuth1::parseQueryString(text)) values.insert(name, value);
    return values;
}
