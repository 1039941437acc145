/*
 * Loads the scanner module once and decodes pictures with it on a worker thread that each reader
 * owns. feed keeps only the newest frame under the mutex and wakes the thread. run takes that
 * frame, makes it unpadded grey, decodes it, counts it and posts any text back to the reader's own
 * thread by a queued call, which checks m_running again. start and stop only flip the running
 * flag, and stop also drops a waiting frame. The destructor sets the quit flag, wakes the thread
 * and joins it.
 */
#include "lottery/scanner/ZbarReader.h"

#include <QMetaObject>
#include <QPointer>

#include "lottery/scanner/ScannerKit.h"
#include "platform/Modules.h"

ScannerKit *scannerKit() {
    // A function-local static, so the module is loaded on the first call only, and that result
    // (null included) is returned to every later caller; C++ makes this first initialisation
    // thread-safe.
    static ScannerKit *kit = Modules::load<ScannerKit>(QStringLiteral("lanqi_scanner"));
    return kit;
}

std::optional<QString> ZbarReader::decodeGrey(const uchar *grey, int width, int height) {
    ScannerKit *kit = scannerKit();
    return kit ? kit->decodeGrey(grey, width, height) : std::nullopt;
}

std::optional<QString> ZbarReader::decodeImage(const QImage &image) {
    if (image.isNull()) return std::nullopt;
    // A picture already in 8-bit grey is used as it is; any other format is converted first.
    QImage grey = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads rows to 32-bit boundaries, so only widths that are a multiple of 4 pass here. A
    // 3-pixel-wide picture has 4 bytes per line and takes the copy below.
    if (grey.bytesPerLine() == grey.width()) return decodeGrey(grey.constBits(), grey.width(), grey.height());
    // zbar wants rows without padding.
    QByteArray rows(qsizetype(grey.width()) * grey.height(), Qt::Uninitialized);
    for (int y = 0; y < grey.height(); ++y)
        memcpy(rows.data() + qsizetype(y) * grey.width(), grey.constScanLine(y), size_t(grey.width()));
    return decodeGrey(reinterpret_cast<const uchar *>(rows.constData()), grey.width(), grey.height());
}

ZbarReader::ZbarReader(QObject *parent) : QObject(parent) {
    scannerKit();  // loaded here, on the main thread, before the decoding thread asks for it
    m_thread = std::thread([this] { run(); });
}

ZbarReader::~ZbarReader() {
    {
        QMutexLocker lock(&m_mutex);
        m_quit = true;
        // Dropping a waiting frame lets run return at once instead of decoding it first.
        m_pending.reset();
    }
    m_wake.wakeAll();
    // join waits for any decode in progress, so the thread never touches members after they are
    // destroyed.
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
        // Overwrites any frame not yet taken: only the newest waits.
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
            // The frame is taken out under the lock and decoded outside it, so feed never waits
            // for a decode.
            frame = *m_pending;
            m_pending.reset();
        }
        const std::optional<QString> text = decodeImage(frame);
        {
            QMutexLocker lock(&m_mutex);
            // Counted whether or not a symbol was found.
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
