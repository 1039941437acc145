#include "lottery/scanner/ZbarReader.h"

#include <zbar.h>

#include <QMetaObject>
#include <QPointer>
#include <memory>

namespace {

struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t *scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t *image) const { zbar::zbar_image_destroy(image); }
};

std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> makeScanner() {
    std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
    return scanner;
}

}  // namespace

std::optional<QString> ZbarReader::decodeGrey(const uchar *grey, int width, int height) {
    if (!grey || width <= 0 || height <= 0) return std::nullopt;
    const auto scanner = makeScanner();
    std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
    // zbar only reads the bytes; the caller keeps them alive for the scan.
    zbar::zbar_image_set_data(image.get(), grey, unsigned(width) * unsigned(height), nullptr);
    if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return std::nullopt;
    const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(image.get());
    if (!symbol) return std::nullopt;
    const char *data = zbar::zbar_symbol_get_data(symbol);
    const unsigned length = zbar::zbar_symbol_get_data_length(symbol);
    return QString::fromUtf8(data, qsizetype(length));
}

std::optional<QString> ZbarReader::decodeImage(const QImage &image) {
    if (image.isNull()) return std::nullopt;
    QImage grey = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.bytesPerLine() == grey.width()) return decodeGrey(grey.constBits(), grey.width(), grey.height());
    // zbar wants rows without padding.
    QByteArray rows(qsizetype(grey.width()) * grey.height(), Qt::Uninitialized);
    for (int y = 0; y < grey.height(); ++y)
        memcpy(rows.data() + qsizetype(y) * grey.width(), grey.constScanLine(y), size_t(grey.width()));
    return decodeGrey(reinterpret_cast<const uchar *>(rows.constData()), grey.width(), grey.height());
}

ZbarReader::ZbarReader(QObject *parent) : QObject(parent) { m_thread = std::thread([this] { run(); }); }

ZbarReader::~ZbarReader() {
    {
        QMutexLocker lock(&m_mutex);
        m_quit = true;
        m_pending.reset();
    }
    m_wake.wakeAll();
    m_thread.join();
}

void ZbarReader::start() { m_running = true; }

void ZbarReader::stop() {
    m_running = false;
    QMutexLocker lock(&m_mutex);
    m_pending.reset();
}

void ZbarReader::feed(const QImage &frame) {
    if (!m_running || frame.isNull()) return;
    {
        QMutexLocker lock(&m_mutex);
        m_pending = frame;
    }
    m_wake.wakeOne();
}

int ZbarReader::decodedFrames() const {
    QMutexLocker lock(&m_mutex);
    return m_decoded;
}

void ZbarReader::run() {
    for (;;) {
        QImage frame;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_quit && !m_pending) m_wake.wait(&m_mutex);
            if (m_quit) return;
            frame = *m_pending;
            m_pending.reset();
        }
        const std::optional<QString> text = decodeImage(frame);
        {
            QMutexLocker lock(&m_mutex);
            ++m_decoded;
        }
        if (!text) continue;
        // Back on the main thread; a reader stopped meanwhile reports nothing.
        QMetaObject::invokeMethod(
            this,
            [this, read = *text] {
                if (m_running) emit didRead(read);
            },
            Qt::QueuedConnection);
    }
}
