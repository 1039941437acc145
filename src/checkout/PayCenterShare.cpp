/*
 * Posts a text to Tencent Weibo, with a picture when one can be fetched, and then deletes itself.
 * share2Weibo checks the account binding, downloads the picture and writes it to a file. publish
 * signs the post with the stored token key and secret, sends it, and deletes the client when the
 * reply arrives.
 */
#include "checkout/PayCenterShare.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "foundation/LanQiStatusUtility.h"
#include "partners/PartnerKeys.h"
#include "partners/PartnerServices.h"
#include "partners/TencentWeibo.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

bool LanQiShareImageManager::checkUserIsTieTencentWeibo() { return LanQiStatusUtility::checkUserIsTieTencentWeibo(); }

void QTencentClient::share2Weibo() {
    if (!LanQiShareImageManager::checkUserIsTieTencentWeibo()) {
        deleteLater();
        return;
    }
    const QUrl picture(m_jpegUrl);
    // A URL without a scheme is never fetched, so the text is posted alone.
    if (!picture.isValid() || picture.scheme().isEmpty()) {
        publish(QString());
        return;
    }
    // The picture is uploaded from the share-image file, as the Tencent library wants a file.
    PartnerHttpRequest download;
    download.url = picture;
    PartnerServices::httpTransport()->send(download, this, [this](const PartnerHttpReply &reply) {
        QString file;
        if (reply.status == 200 && !reply.body.isEmpty()) {
            AppPaths::ensureDir(AppPaths::documents());
            file = QDir(AppPaths::documents()).filePath(QStringLiteral("myFile.jpeg"));
            QFile out(file);
            // A failed open or a short write clears the path, so publish falls back to the post
            // without a picture rather than sending a partial file.
            if (!out.open(QIODevice::WriteOnly) || out.write(reply.body) != reply.body.size()) file.clear();
        }
        publish(file);
    });
}

void QTencentClient::publish(const QString &pictureFile) {
    TencentWeiboKey key = TencentWeiboKey::fromSettings();
    key.tokenKey = UserDefaults::standard().string(QStringLiteral("QQ_istokenkey"));
    key.tokenSecret = UserDefaults::standard().string(QStringLiteral("QQ_isAppTokenSecret"));
    const QString base = PartnerKeys::tencentApiBase();
    QList<TencentWeiboFile> files;
    if (!pictureFile.isEmpty()) files.append({QStringLiteral("pic"), pictureFile});
    // With a file the request goes to add_pic, otherwise to the text-only add endpoint.
    const QString path = files.isEmpty() ? QStringLiteral("/api/t/add") : QStringLiteral("/api/t/add_pic");
    const OAuth1::Parameters parameters{{QStringLiteral("format"), QStringLiteral("json")},
                                        {QStringLiteral("content"), m_text},
                                        {QStringLiteral("clientip"), QStringLiteral("127.0.0.1")}};
    TencentWeiboRequest::asyncRequest(base + path, "POST", key, parameters, files, this,
                                      [this](const PartnerHttpReply &) { deleteLater(); });
}
