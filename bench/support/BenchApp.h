#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

#include "platform/ScratchFolder.h"
#include "platform/Animations.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "support/Ratios.h"
#include "ui/WebView.h"

// What a screen benchmark stands on: a headless application over a fresh container, the shop's
// fonts, animations off, and what the web engine needs set before the application (a product's
// detail starts the engine ahead once left alone, as in the client). `prepare` runs before the benchmarks, `finish` after them, while the
// application still stands (what a benchmark built must go before it). The ratios are the
// program's last lines.
inline int runScreenBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {},
                               const std::function<void()> &finish = {},
                               const std::vector<Ratios::Pair> &ratios = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WebView::prepareEngineEnvironment();
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QTemporaryDir home;
    AppPaths::setRoot(home.path() + "/home");
    Environment::replace(Environment::makeStandard());
    Fonts::install();
    Animations::setEnabled(false);
    if (prepare) prepare();
    benchmark::Initialize(&argc, argv);
    Ratios::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (finish) finish();
    reporter.printRatios(ratios);
    Environment::replace(Environment{});
    return 0;
}
