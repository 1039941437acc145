// The scanner's camera over Qt Multimedia and its code reader over zbar: the module behind
// lottery/scanner/ScannerKit.h.
#include <zbar.h>

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "lottery/scanner/ScannerKit.h"

namespace {

// Wraps the first video input as a CodeCamera, passing each frame that converts to an image to
// frame and any camera error to failed.
class MultimediaCamera : public QObject, public CodeCamera {
public:
    MultimediaCamera(QObject *parent, std::function<void(const QImage &)> frame, std::function<void()> failed)
        : QObject(parent), m_camera(QMediaDevices::videoInputs().value(0), this) {
        // The session links the camera to the sink, whose videoFrameChanged signal then delivers
        // the frames.
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [frame = std::move(frame)](const QVideoFrame &videoFrame) {
            const QImage image = videoFrame.toImage();
            // Frames that do not convert to an image are dropped.
            if (!image.isNull()) frame(image);
        });
        connect(&m_camera, &QCamera::errorOccurred, this, [failed = std::move(failed)](QCamera::Error error, const QString &) {
            // NoError is filtered out; every other error code calls failed.
            if (error != QCamera::NoError) failed();
        });
    }
    void start() override { m_camera.start(); }
    void stop() override { m_camera.stop(); }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};

// These deleters let unique_ptr destroy the zbar scanner and image on every return path.
struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t *scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t *image) const { zbar::zbar_image_destroy(image); }
};

}  // namespace

class MultimediaZbarKit : public QObject, public ScannerKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ScannerKit_iid)
    Q_INTERFACES(ScannerKit)
public:
    int cameraCount() override { return int(QMediaDevices::videoInputs().size()); }
    CodeCamera *openFirstCamera(QObject *parent, std::function<void(const QImage &)> frame,
                                std::function<void()> failed) override {
        return new MultimediaCamera(parent, std::move(frame), std::move(failed));
    }
    std::optional<QString> decodeGrey(const uchar *grey, int width, int height) override {
        // Null data or a non-positive size is rejected before zbar is touched.
        if (!grey || width <= 0 || height <= 0) return std::nullopt;
        std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
        // Interleaved 2 of 5 is turned off; the other symbologies keep zbar's defaults.
        zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
        std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
        // Y800 is 8-bit greyscale, one byte per pixel, so a 640 by 480 frame must supply 307200
        // bytes.
        zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
        // zbar only reads the bytes; the caller keeps them alive for the scan.
        zbar::zbar_image_set_data(image.get(), grey, unsigned(width) * unsigned(height), nullptr);
        // zbar returns the count of symbols found, 0 for none and a negative value on error.
        if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return std::nullopt;
        const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(image.get());
        if (!symbol) return std::nullopt;
        // Only the first symbol is returned, read with its explicit length.
        return QString::fromUtf8(zbar::zbar_symbol_get_data(symbol), qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
    }
};

#include "ScannerModule.moc"
