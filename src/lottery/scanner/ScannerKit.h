#pragma once

#include <QImage>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <optional>

class QObject;

// The scanner's camera (Qt Multimedia) and code reader (zbar) live in a module of their own
// (lanqi_scanner), loaded when the scanner first needs them, so that a start does not map
// their libraries. These are all the scanner and the module know of each other.

class CodeCamera {
public:
    virtual ~CodeCamera() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

class ScannerKit {
public:
    virtual ~ScannerKit() = default;
    virtual int cameraCount() = 0;
    // The first listed camera (one that gives nothing when none is listed), owned by parent:
    // frame gets each picture it gives, failed each error it reports (busy, refused, unsupported).
    virtual CodeCamera *openFirstCamera(QObject *parent, std::function<void(const QImage &)> frame,
                                        std::function<void()> failed) = 0;
    // The first symbol's text of an 8-bit grey picture (rows of width bytes), with zbar's
    // default symbologies but Interleaved 2 of 5, which misreads too easily.
    virtual std::optional<QString> decodeGrey(const uchar *grey, int width, int height) = 0;
};

#define ScannerKit_iid "lanqi.ScannerKit/1"
Q_DECLARE_INTERFACE(ScannerKit, ScannerKit_iid)

// The module, loaded on first use; null when it cannot be loaded (then there is no camera and
// nothing is read).
ScannerKit *scannerKit();
