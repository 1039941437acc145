#pragma once

#include <QJsonValue>
#include <QVariantMap>

// "filter.txt" in the documents folder: the "filter" object of the latest mall product list
// answer, as an XML property list. The mall product list and the screening chooser write it,
// the screening panel reads it.
namespace MallFilterFile {

// The file's path in the app container.
QString path();
// Stores the "filter" object; anything but an object, or an object a property list cannot hold
// (a null anywhere), leaves the previous file. Written atomically (QSaveFile), so a reader never
// sees half a file. Answers whether the file was written.
bool writeFilter(const QJsonValue &filter);
// The stored dictionary; empty when the file is missing or unreadable.
QVariantMap readFilter();

}  // namespace MallFilterFile
