#pragma once

#include <QPixmap>
#include <QString>

// The bundle pictures of the shell, with drawn stand-ins for the ones the bundle does not
// hold yet, so the bars look finished either way.
namespace ShellArt {

// Bundle::imageNamed for a base name, Extend::noCacheImageNamed for a name with ".png";
// the drawn stand-in when the file is missing.
QPixmap picture(const QString &name);
// Whether the bundle holds the picture itself.
bool inBundle(const QString &name);

}  // namespace ShellArt
