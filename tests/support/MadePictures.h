#pragma once

#include <QByteArray>
#include <QtEndian>
#include <zlib.h>

// PNG files made in a test, small on the wire whatever the size they claim (link ZLIB::ZLIB).
namespace MadePictures {

inline void appendPngChunk(QByteArray &png, const QByteArray &type, const QByteArray &data) {
    char number[4];
    qToBigEndian<quint32>(quint32(data.size()), number);
    png.append(number, 4);
    const QByteArray body = type + data;
    png.append(body);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          number);
    png.append(number, 4);
}

// An RGB PNG of width x height in one colour, its rows compressed as they are made: a few dozen
// kilobytes that decode whole to width x height x 4 bytes. With no pixels, the header alone
// claims the size, before an empty data chunk.
inline QByteArray oneColourPng(int width, int height, bool withPixels = true) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;  // bits a sample
    header[9] = 2;  // RGB
    appendPngChunk(png, "IHDR", header);
    QByteArray compressed;
    if (withPixels) {
        QByteArray row(1 + 3 * qsizetype(width), '\0');  // the filter byte, then the pixels
        for (int x = 0; x < width; ++x) {
            row[1 + 3 * x] = char(0xe4);
            row[2 + 3 * x] = char(0x38);
            row[3 + 3 * x] = char(0x7d);
        }
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        char out[64 * 1024];
        for (int y = 0; y < height; ++y) {
            stream.next_in = reinterpret_cast<Bytef *>(row.data());
            stream.avail_in = uInt(row.size());
            const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
            do {
                stream.next_out = reinterpret_cast<Bytef *>(out);
                stream.avail_out = sizeof out;
                deflate(&stream, flush);
                compressed.append(out, qsizetype(sizeof out - stream.avail_out));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
    }
    appendPngChunk(png, "IDAT", compressed);
    appendPngChunk(png, "IEND", {});
    return png;
}

}  // namespace MadePictures
