#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <optional>
#include <thread>

// One zbar reader of picture frames (camera frames, or an opened image). Frames are decoded on
// the reader's own thread, newest first: a frame that comes while another is being decoded
// replaces any frame still waiting. Each read comes back to the main thread by a queued call.
// The decoder keeps zbar's default symbologies but Interleaved 2 of 5, which misreads too easily.
class ZbarReader : public QObject {
    Q_OBJECT
public:
    explicit ZbarReader(QObject *parent = nullptr);
    ~ZbarReader() override;

    // The first symbol's text of an 8-bit grey picture (rows of width bytes), decoded here.
    static std::optional<QString> decodeGrey(const uchar *grey, int width, int height);
    // The same for any picture, turned grey first.
    static std::optional<QString> decodeImage(const QImage &image);

    // While running, fed frames are decoded and reads reported; a read stops nothing.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    void feed(const QImage &frame);
    // Frames decoded so far (tests wait on it).
    int decodedFrames() const;

signals:
    void didRead(const QString &text);

private:
    void run();

    bool m_running = false;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::optional<QImage> m_pending;
    bool m_quit = false;
    int m_decoded = 0;
    std::thread m_thread;
};
