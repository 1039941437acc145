#include "views/share/ShareImageFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/AppPaths.h"

namespace ShareImageFile {

QString GetImageFromLocal() {
    return QDir(AppPaths::documents()).filePath(QStringLiteral("myFile.jpeg"));
}

bool SaveImageToLocal(const QImage &image) {
    if (image.isNull()) return false;
    AppPaths::ensureDir(AppPaths::documents());
    QSaveFile file(GetImageFromLocal());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "JPEG", 100)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void deleteImage(const QString &path) {
    if (QFile::exists(path)) QFile::remove(path);
}

}  // namespace ShareImageFile
