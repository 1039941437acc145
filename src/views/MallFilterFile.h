#pragma once

#include <QJsonValue>
#include <QVariantMap>

// "filter.txt" in the documents folder: the "filter" object of the latest mall product list
// answer, as an XML property list. The mall product list and the screening chooser write it,
// the screening panel reads it.
namespace MallFilterFile {

// The file's path in the app container.
QString path();
// Stores the answer's "filter" as it came: an object, or an array (the server's empty "filter" is
// []), which readers take as a file without lists. No "filter", a text, a number, or a value a
// property list cannot hold (a null anywhere) leaves the previous file. Written whole or not at
// all (WholeFile), so a reader never sees half a file. Answers whether the file was written.
bool writeFilter(const QJsonValue &filter);
// The stored dictionary; empty when the file is missing, unreadable or holds no dictionary.
QVariantMap readFilter();

}  // namespace MallFilterFile
