/*
 * Declares the delegate that receives a loader's result map and the loader, whose setters fill the
 * fields a download reads and whose start methods or main() run it.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "ui/TableViewCell.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

// May also be a QObject, in which case the loader notices when it is destroyed.
class ImageDownDelegate {
public:
    virtual ~ImageDownDelegate() = default;
    // "image", "path", "name", "index" in that order; a missing value ends the map there.
    virtual void imageDidLoad(const QVariantMap &result) = 0;
};

// The older list-picture downloader: one picture per loader, by URL, for a table position.
// Nothing in the shop creates one.
class ImageDownLoader : public QObject {
    Q_OBJECT
public:
    explicit ImageDownLoader(QObject *parent = nullptr);
    ImageDownLoader(const QString &urlPath, const QString &keyString, const std::optional<IndexPath> &indexPath,
                    QObject *parent = nullptr);
    ~ImageDownLoader() override;

    ImageDownDelegate *delegate() const;
    void setDelegate(ImageDownDelegate *delegate);
    QString keyName() const { return m_keyName; }
    void setKeyName(const QString &name) { m_keyName = name; }
    QString urlPath() const { return m_urlPath; }
    void setUrlPath(const QString &path) { m_urlPath = path; }
    std::optional<IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<IndexPath> &path) { m_indexPath = path; }
    std::optional<int> imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index) { m_imageIndex = index; }
    QImage noDataImage() const { return m_noDataImage; }
    void setNoDataImage(const QImage &image) { m_noDataImage = image; }
    bool isCancelled() const { return m_cancelled; }
    // Read only by main(); it does not stop an asynchronous download, which cancelDownload does.
    void cancel() { m_cancelled = true; }

    // Run as an operation: a synchronous download, then imageDidLoad unless cancelled.
    void main();
    void startDownloadWithURLPath(const QString &urlPath, int imageIndex, const std::optional<IndexPath> &indexPath);
    void startDownloadWithURLPath(const QString &urlPath, const QString &keyString,
                                  const std::optional<IndexPath> &indexPath);
    void cancelDownload();
    // Leaves the image index, the no-data image, the cancelled flag and the delegate as they are.
    void clearData();

    static QVariantMap resultMap(const QImage &image, const std::optional<IndexPath> &path,
                                 const std::optional<QString> &name, const std::optional<int> &index);

private:
    void startConnection(const QString &urlPath);
    void deliver(const QImage &image);

    // Tracks a QObject delegate so delegate() can return null after its destruction.
    QPointer<QObject> m_delegateObject;
    ImageDownDelegate *m_delegate = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    // Both the running asynchronous reply and the identity its handlers compare against; null when
    // none runs.
    QPointer<QNetworkReply> m_connection;
    // Bytes of the asynchronous download collected so far.
    QByteArray m_imageData;
    std::optional<IndexPath> m_indexPath;
    QString m_keyName;
    QString m_urlPath;
    std::optional<int> m_imageIndex;
    // Delivered in place of an undecodable picture; if it is itself null, resultMap gives an empty
    // map.
    QImage m_noDataImage;
    bool m_cancelled = false;
};

