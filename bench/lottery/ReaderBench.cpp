// A photo-sized picture (1280 x 960, grey) holding one QR code, decoded through the scanner's
// reader beside bare zbar on the same grey bytes with the same symbologies.
#include <benchmark/benchmark.h>
#include <zbar.h>

#include <QGuiApplication>
#include <QPainter>

#include "lottery/scanner/ZbarReader.h"
#include "platform/ScratchFolder.h"
#include "support/Ratios.h"
#include "sandbox/shop/CodePictures.h"

namespace {

// Built once on first call (a function-local static) and shared by both benchmarks, so the reader
// and bare zbar decode the very same bytes.
const QImage &photo() {
    static const QImage picture = [] {
        // One byte per pixel, which is what zbar's Y800 format expects.
        QImage grey(1280, 960, QImage::Format_Grayscale8);
        // A soft gradient with a little grain, like a desk under a lamp.
        for (int y = 0; y < grey.height(); ++y) {
            uchar *row = grey.scanLine(y);
            // Values stay within 150 to 219 (150 + at most 59 + at most 10), so the grain never
            // wraps past 255.
            for (int x = 0; x < grey.width(); ++x) row[x] = uchar(150 + (x + y) % 60 + ((x * 7 + y * 13) % 11));
        }
        QPainter painter(&grey);
        const QImage code = ShopCodePictures::qrPicture(QStringLiteral("LQ-SCAN-SPECIAL"), 9);
        // Centred: for a code w pixels wide its left edge is at (1280 - w) / 2.
        painter.drawImage(QPoint((grey.width() - code.width()) / 2, (grey.height() - code.height()) / 2), code);
        return grey;
    }();
    return picture;
}

void BM_BareZbar(benchmark::State &state) {
    const QImage &grey = photo();
    zbar::zbar_image_scanner_t *scanner = zbar::zbar_image_scanner_create();
    // Only Interleaved 2 of 5 is switched off; every other symbology stays as zbar sets it.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);
    for (auto _ : Instructions::counted(state)) {
        // A fresh zbar image each iteration, so wrapping the bytes is counted along with the scan.
        zbar::zbar_image_t *image = zbar::zbar_image_create();
        zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
        // With 1280 one-byte pixels a line is already a multiple of 4, so the rows carry no
        // padding and the data is exactly 1280 x 960 = 1,228,800 bytes; the null cleanup leaves
        // the buffer to Qt.
        zbar::zbar_image_set_data(image, grey.constBits(), unsigned(grey.sizeInBytes()), nullptr);
        const int found = zbar::zbar_scan_image(scanner, image);
        if (found <= 0) state.SkipWithError("bare zbar read nothing");
        benchmark::DoNotOptimize(zbar::zbar_symbol_get_data(zbar::zbar_image_first_symbol(image)));
        zbar::zbar_image_destroy(image);
    }
    zbar::zbar_image_scanner_destroy(scanner);
}
BENCHMARK(BM_BareZbar)->Unit(benchmark::kMillisecond);

void BM_Reader(benchmark::State &state) {
    const QImage &grey = photo();
    for (auto _ : Instructions::counted(state)) {
        const std::optional<QString> text = ZbarReader::decodeImage(grey);
        if (!text) state.SkipWithError("the reader read nothing");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    // Offscreen, so the QGuiApplication below starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;  // the run's temporary and runtime files, gone with it
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Pairs BM_Reader with BM_BareZbar under one label.
    Ratios::runAndPrint({{"BM_Reader", "BM_BareZbar", "scanner reader"}});
    benchmark::Shutdown();
    return 0;
}
