#pragma once

// The libFuzzer entry points of one harness: a QApplication on the offscreen platform, a
// temporary app container and the standard environment, then the target for every input.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "support/FuzzTargets.h"

namespace FuzzMain {

inline void prepare() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lanqi-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static QTemporaryDir container;
    AppPaths::setRoot(container.path() + QStringLiteral("/home"));
    Environment::replace(Environment::makeStandard());
}

inline void run(void (*target)(const QByteArray &), const uint8_t *data, size_t size) {
    target(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Objects the target handed to the event loop go now, not at exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace FuzzMain

#define LANQI_FUZZ_TARGET(target)                                            \
    extern "C" int LLVMFuzzerInitialize(int *, char ***) {                  \
        FuzzMain::prepare();                                                 \
        return 0;                                                            \
    }                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { \
        FuzzMain::run(target, data, size);                                   \
        return 0;                                                            \
    }
