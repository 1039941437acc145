#pragma once

#include <QObject>
#include <QString>

// The parts of the client whose libraries the first frame does not need (the web engine, the
// sounds, the camera and code reader, the cryptography, the positioning) live in modules of their
// own, each loaded when first used, so that a start maps only what it shows.
namespace Modules {

// The module's root object, loaded once a run; null, with a warning naming what was tried,
// when it cannot be loaded. Looks beside the program first, then in the build's module folder.
QObject *load(const QString &name);

template <class Interface>
Interface *load(const QString &name) {
    return qobject_cast<Interface *>(load(name));
}

}  // namespace Modules
