#pragma once

#include <QImage>
#include <QString>

// The share picture's one file, "myFile.jpeg" in the documents folder, which the share screens
// write and read.
namespace ShareImageFile {

// The file's path (whether or not it exists).
QString GetImageFromLocal();
// Writes the picture there as JPEG at full quality, replacing the file whole or not at all.
bool SaveImageToLocal(const QImage &image);
// Removes the file at path when it exists.
void deleteImage(const QString &path);

}  // namespace ShareImageFile
