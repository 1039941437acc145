#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

#include "platform/Animations.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"

// What a screen benchmark stands on: a headless application over a fresh container, the shop's
// fonts, animations off. `prepare` runs before the benchmarks.
inline int runScreenBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QTemporaryDir home;
    AppPaths::setRoot(home.path() + "/home");
    Environment::replace(Environment::makeStandard());
    Fonts::install();
    Animations::setEnabled(false);
    if (prepare) prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Environment::replace(Environment{});
    return 0;
}
