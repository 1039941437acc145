#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// The scan codes the sandbox answers, each with what its answer shows, and pictures of them
// for the scanner's "open image" road and the tests.
namespace ShopCodePictures {

// Code text and a file-name stem, one per scan answer the sandbox knows.
QList<QPair<QString, QString>> codes();
// A QR picture of the text: black modules of moduleSize pixels with a 4-module quiet zone.
QImage qrPicture(const QString &text, int moduleSize = 8);
// Writes "<stem>.png" for every code into the folder; false when one could not be written.
bool writeAll(const QString &folder);

}  // namespace ShopCodePictures
