/*
 * Downloads one picture per loader and hands it to a delegate as a result map. main() runs a
 * blocking download on a local manager inside a nested event loop; startDownloadWithURLPath starts
 * an asynchronous reply on the loader's own manager, gathering bytes on readyRead and delivering
 * on finished. Both fall back to the no-data image when the reply fails or the bytes do not
 * decode. clearData then empties URL, key, table position and buffer, so each download must be
 * given them again.
 */
#include "api/ImageDownLoader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "api/LQHTTPClient.h"
#include "platform/TransferDeadline.h"

namespace {

QNetworkRequest pictureRequest(const QString &urlPath) {
    QNetworkRequest request{QUrl(urlPath)};
    request.setRawHeader("Accept", "image/*");
    return request;
}

// Bounded as every picture load is: a picture that trickles in ends without one.
QNetworkReply *startPicture(QNetworkAccessManager &manager, const QString &urlPath) {
    QNetworkReply *reply = manager.get(pictureRequest(urlPath));
    TransferDeadline::bound(reply, LQHTTPClient::imageClient().timeoutInterval());
    return reply;
}

}  // namespace

ImageDownLoader::ImageDownLoader(QObject *parent) : QObject(parent) {}

ImageDownLoader::ImageDownLoader(const QString &urlPath, const QString &keyString,
                                 const std::optional<IndexPath> &indexPath, QObject *parent)
    : QObject(parent), m_indexPath(indexPath), m_keyName(keyString), m_urlPath(urlPath.trimmed()) {}

// Aborts a running asynchronous reply so it never delivers for a destroyed loader.
ImageDownLoader::~ImageDownLoader() { cancelDownload(); }

ImageDownDelegate *ImageDownLoader::delegate() const {
    // A QObject delegate that has been destroyed clears the QPointer, so null is returned instead
    // of a dangling pointer; a plain delegate is returned as set and must outlive the loader.
    if (dynamic_cast<QObject *>(m_delegate) && !m_delegateObject) return nullptr;
    return m_delegate;
}

void ImageDownLoader::setDelegate(ImageDownDelegate *delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

QVariantMap ImageDownLoader::resultMap(const QImage &image, const std::optional<IndexPath> &path,
                                       const std::optional<QString> &name, const std::optional<int> &index) {
    // Built in order; the first missing value ends it.
    QVariantMap result;
    if (image.isNull()) return result;
    result.insert(QStringLiteral("image"), image);
    // Example: an image with no path gives a map holding only "image", even when a name and index
    // are known.
    if (!path) return result;
    result.insert(QStringLiteral("path"), QVariant::fromValue(*path));
    if (!name) return result;
    result.insert(QStringLiteral("name"), *name);
    if (!index) return result;
    result.insert(QStringLiteral("index"), *index);
    return result;
}

void ImageDownLoader::main() {
    QNetworkAccessManager manager;
    // No cookies are sent or stored for pictures.
    manager.setCookieJar(nullptr);
    QNetworkReply *reply = startPicture(manager, m_urlPath);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // ExcludeUserInputEvents keeps clicks and keys queued while the nested loop waits.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QImage image = QImage::fromData(reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
    reply->deleteLater();
    // cancel() only suppresses delivery here; the transfer itself has already run to its end.
    if (!m_cancelled) {
        const QImage delivered = image.isNull() ? m_noDataImage : image;
        if (ImageDownDelegate *d = delegate())
            d->imageDidLoad(resultMap(delivered, m_indexPath, m_keyName, m_imageIndex));
    }
    clearData();
}

void ImageDownLoader::startDownloadWithURLPath(const QString &urlPath, int imageIndex,
                                               const std::optional<IndexPath> &indexPath) {
    // Cancelling first clears the old fields, so the values set next survive; the int overload
    // leaves the key empty, while the key overload keeps any earlier image index, which clearData
    // never resets.
    cancelDownload();
    m_imageIndex = imageIndex;
    m_indexPath = indexPath;
    startConnection(urlPath);
}

void ImageDownLoader::startDownloadWithURLPath(const QString &urlPath, const QString &keyString,
                                               const std::optional<IndexPath> &indexPath) {
    cancelDownload();
    m_keyName = keyString;
    m_indexPath = indexPath;
    startConnection(urlPath);
}

void ImageDownLoader::startConnection(const QString &urlPath) {
    m_urlPath = urlPath.trimmed();
    // One manager per loader, created on first use and owned by the loader.
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setCookieJar(nullptr);
    }
    m_connection = startPicture(*m_manager, m_urlPath);
    QNetworkReply *reply = m_connection;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Bytes from a reply that was replaced or cancelled no longer match m_connection and are
        // dropped.
        if (reply == m_connection) m_imageData += reply->readAll();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Freed before the identity check, so stale replies are deleted too.
        reply->deleteLater();
        if (reply != m_connection) return;
        m_imageData += reply->readAll();
        const QImage image = reply->error() == QNetworkReply::NoError ? QImage::fromData(m_imageData) : QImage();
        deliver(image.isNull() ? m_noDataImage : image);
    });
}

void ImageDownLoader::deliver(const QImage &image) {
    // The map is built before clearData wipes path and key, and clearData runs before the delegate
    // call so a delegate may start a new download from imageDidLoad without having it wiped.
    const QVariantMap result = resultMap(image, m_indexPath, m_keyName, m_imageIndex);
    clearData();
    if (ImageDownDelegate *d = delegate()) d->imageDidLoad(result);
}

void ImageDownLoader::cancelDownload() {
    if (m_connection) {
        QNetworkReply *reply = m_connection;
        // Cleared before abort: the finished handler abort triggers then sees a mismatch and
        // delivers nothing.
        m_connection = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    clearData();
}

void ImageDownLoader::clearData() {
    m_connection = nullptr;
    m_imageData.clear();
    m_indexPath.reset();
    m_keyName.clear();
    m_urlPath.clear();
}
