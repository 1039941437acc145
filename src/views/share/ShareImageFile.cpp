/*
 * Keeps the share picture at one fixed path in the documents folder, saved as JPEG and removed on
 * request.
 */
#include "views/share/ShareImageFile.h"

#include <QDir>
#include <QFile>

#include "platform/AppPaths.h"
#include "platform/WholeFile.h"

namespace ShareImageFile {

QString GetImageFromLocal() {
    return QDir(AppPaths::documents()).filePath(QStringLiteral("myFile.jpeg"));
}

// A null image returns false and leaves any old file; the folder is made before saving.
bool SaveImageToLocal(const QImage &image) {
    if (image.isNull()) return false;
    AppPaths::ensureDir(AppPaths::documents());
    return WholeFile::saveWith(GetImageFromLocal(),
                               [&image](QIODevice &out) { return image.save(&out, "JPEG", 100); });
}

void deleteImage(const QString &path) {
    if (QFile::exists(path)) QFile::remove(path);
}

}  // namespace ShareImageFile
