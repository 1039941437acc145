#include "ui/PageEngine.h"

#include <QString>

// Compiled alone, with the build's module folder (src/ui/CMakeLists.txt).
QString pageEngineModuleFolder() { return QStringLiteral(LANQI_MODULE_DIR); }
