/*
 * Answers binding questions from stored settings and performs a whole send in one call. A send
 * builds a compose screen, fills it, forces its view to load, triggers its publish step and then
 * hands the screen's lifetime to releaseWhenIdle(). Both send methods return true once the post
 * has started, whatever its outcome.
 */
#include "share/WeiBoCustomKeyManager.h"

#include "platform/UserDefaults.h"
#include "share/SinaShareViewController.h"
#include "share/TencentShareViewController.h"
#include "views/share/QWeiboApi.h"

bool WeiBoCustomKeyManager::saveSinaAppAccessTokenKey(const QString &key, const QString &secret) const {
    // True only for two non-null strings; an empty but non-null key still passes.
    return !key.isNull() && !secret.isNull();
}

bool WeiBoCustomKeyManager::saveTencentAppAccessTokenKey(const QString &key, const QString &secret) const {
    return !key.isNull() && !secret.isNull();
}

bool WeiBoCustomKeyManager::checkSinaBingding() const {
    const UserDefaults &defaults = UserDefaults::standard();
    // The Sina binding counts only when all three settings exist; their values are not read.
    return defaults.contains(QStringLiteral("SinaAuthData")) && defaults.contains(QStringLiteral("Sina_uid")) &&
           defaults.contains(QStringLiteral("Sina_name"));
}

bool WeiBoCustomKeyManager::checkTencentBingding() const {
    return LanQiShareImageManager::checkUserIsTieTencentWeibo();
}

bool WeiBoCustomKeyManager::sendSinaWeibo(const QString &pictureUrl, const QString &content) const {
    // Never shown: the screen goes once its post has ended.
    auto *screen = new SinaShareViewController;
    // A blank or whitespace-only address skips the download, and a failed or oversized download
    // leaves the screen with no picture; either way the text is still posted.
    if (!pictureUrl.trimmed().isEmpty()) {
        PartnerHttpRequest download;
        download.url = QUrl(pictureUrl);
        download.maxBytes = LanQiShareImageManager::kMaxPictureBytes;
        const PartnerHttpReply reply = QWeiboSyncApi::waitForReply(download);
        if (!reply.error && reply.body.size() <= LanQiShareImageManager::kMaxPictureBytes)
            screen->setJpegUrl(reply.body);
    }
    screen->setMdes(content);
    // Asking for the view runs viewDidLoad, so the screen's widgets exist before share2Weibo runs.
    screen->view();
    screen->share2Weibo();
    screen->releaseWhenIdle();
    return true;
}

bool WeiBoCustomKeyManager::sendTencentWeibo(const QString &pictureUrl, const QString &content) const {
    auto *screen = new TencentShareViewController;
    screen->setJpegUrl(pictureUrl);
    screen->setMdes(content);
    screen->view();
    screen->share2Weibo();
    screen->releaseWhenIdle();
    return true;
}
