#pragma once

#include <QObject>
#include <QString>

// The pieces of the share subsystem the pay centre's automatic share needs, kept small until
// that subsystem is built: the Tencent binding check and the background Tencent poster.
class LanQiShareImageManager {
public:
    // A Tencent Weibo account is bound: both stored Tencent tokens are present.
    static bool checkUserIsTieTencentWeibo();
};

// Posts a text with a picture to Tencent Weibo in the background with the stored tokens; no
// result reaches the caller. It deletes itself when done.
class QTencentClient : public QObject {
    Q_OBJECT
public:
    QTencentClient() = default;
    void setMdes(const QString &text) { m_text = text; }
    void setJpegUrl(const QString &url) { m_jpegUrl = url; }
    void share2Weibo();

private:
    void publish(const QString &pictureFile);

    QString m_text;
    QString m_jpegUrl;
};
