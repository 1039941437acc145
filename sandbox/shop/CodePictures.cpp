/*
 * Pairs each scan-code text the sandbox answers with a file-name stem, draws each text as a
 * black-on-white QR image through libqrencode, and saves the images as PNG files. writeAll walks
 * codes() and calls qrPicture once per pair.
 */
#include "sandbox/shop/CodePictures.h"

#include <qrencode.h>

#include <QDir>
#include <QPainter>
#include <memory>

namespace ShopCodePictures {

QList<QPair<QString, QString>> codes() {
    return {{QStringLiteral("LQ-SCAN-COUPON"), QStringLiteral("scan-coupon")},
            {QStringLiteral("LQ-SCAN-PRODUCT"), QStringLiteral("scan-free-product")},
            {QStringLiteral("LQ-SCAN-SPECIAL"), QStringLiteral("scan-special-price")},
            {QStringLiteral("LQ-SCAN-DEAL"), QStringLiteral("scan-deal-to-cart")},
            {QStringLiteral("LQ-SCAN-NONE"), QStringLiteral("scan-nothing")},
            {QStringLiteral("LQ-SCAN-FAILED"), QStringLiteral("scan-failed")},
            {QStringLiteral("LQ-SCAN-TIMEOUT"), QStringLiteral("scan-timeout")},
            {QStringLiteral("LQ-SCAN-TIMESLIMIT"), QStringLiteral("scan-timeslimit")},
            {QStringLiteral("LQ-SCAN-ODD"), QStringLiteral("scan-unknown-status")}};
}

QImage qrPicture(const QString &text, int moduleSize) {
    const QByteArray utf8 = text.toUtf8();
    // Encodes the UTF-8 bytes with automatic version (0), medium error correction and 8-bit mode.
    // The unique_ptr frees the code with QRcode_free on every return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                          &QRcode_free);
    if (!code) return {};
    const int quiet = 4;
    // For example, a 21-module code at size 8 gives (21 + 8) * 8 = 232 pixels a side.
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize, moduleSize, Qt::black);
    return picture;
}

bool writeAll(const QString &folder) {
    if (!QDir().mkpath(folder)) return false;
    bool ok = true;
    for (const auto &[text, stem] : codes())
        ok = qrPicture(text).save(QDir(folder).filePath(stem + QStringLiteral(".png"))) && ok;
    return ok;
}

}  // namespace ShopCodePictures
