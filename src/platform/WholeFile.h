#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

class QIODevice;

// Every store of the container is replaced whole or not at all. The bytes go to a temporary
// beside the file, which is renamed over it only when every byte was written, flushed and
// synced; after any failure (a full disk, a file-size limit) the temporary is dropped and the
// old file stays as it was. QSaveFile alone does not hold this: it buffers the writes, and its
// commit() renames after its final flush failed, putting an empty or cut file in the old one's
// place. A failure is logged here, once; the answer tells the caller, who adds no log of its own.
namespace WholeFile {

// ownerOnly makes the file mode 0600; otherwise it keeps the old file's mode.
bool save(const QString &path, QByteArrayView bytes, bool ownerOnly = true);
// For writers that stream into a device (a QDataStream, QImage::save): writer answers whether
// everything it wrote was taken. Nothing is copied into a buffer of its own on the way.
bool saveWith(const QString &path, const std::function<bool(QIODevice &)> &writer, bool ownerOnly = true);
// The file at source, copied block by block.
bool copy(const QString &source, const QString &path, bool ownerOnly = true);

}  // namespace WholeFile
