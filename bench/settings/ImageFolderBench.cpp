// The cache row's measure of the image folder: 10,000 picture files in 100 subfolders, sized
// by the helper the settings screen uses, beside a bare QDirIterator size sum of the same
// folder. Both run in turns in one loop, so they see the same file-system cache; the figure is
// the ratio of the two (target: at most 1.2).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "support/BenchQuick.h"
#include "platform/ScratchFolder.h"
#include "views/LQHelper.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

void fillFolder(const QString &root) {
    const QByteArray bytes(2048, 'p');
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString dir = root + QStringLiteral("/%1").arg(folder, 2, 16, QLatin1Char('0'));
        QDir().mkpath(dir);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            QFile file(dir + QStringLiteral("/%1.png").arg(folder * kFilesPerFolder + i, 32, 16, QLatin1Char('0')));
            if (file.open(QIODevice::WriteOnly)) file.write(bytes.left(512 + (i * 37) % 1536));
        }
    }
}

qint64 bareSize(const QString &root) {
    qint64 total = 0;
    // The same items the helper counts: the subfolders' own entries as well as the files.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString g_ratioLine;

void ImageFolderSizeAgainstBareIterator(benchmark::State &state) {
    QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/Library/Caches/imgcache/ready");
    fillFolder(root);
    QElapsedTimer clock;
    qint64 helper = 0, bare = 0;
    qint64 sizes[2] = {0, 0};
    for (auto _ : state) {
        clock.start();
        sizes[0] = LQHelper::sizeOfFolder(root);
        helper += clock.nsecsElapsed();
        benchmark::DoNotOptimize(sizes[0]);

        clock.start();
        sizes[1] = bareSize(root);
        bare += clock.nsecsElapsed();
        benchmark::DoNotOptimize(sizes[1]);
    }
    const double n = double(state.iterations());
    state.counters["helper_ms"] = double(helper) / n / 1e6;
    state.counters["bare_ms"] = double(bare) / n / 1e6;
    state.counters["ratio_to_bare"] = bare > 0 ? double(helper) / double(bare) : 0;
    state.counters["same_sum"] = sizes[0] == sizes[1] ? 1 : 0;
    g_ratioLine = QStringLiteral("image folder of %1 files: the helper takes %2 times a bare QDirIterator sum (target at most 1.2)")
                      .arg(kFolders * kFilesPerFolder)
                      .arg(bare > 0 ? double(helper) / double(bare) : 0, 0, 'f', 2);
}
BENCHMARK(ImageFolderSizeAgainstBareIterator)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchQuick::iterations(20));

}  // namespace

int main(int argc, char **argv) {
    ScratchFolder scratch;  // the run's temporary files, gone with it
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_ratioLine.isEmpty()) std::printf("%s\n", qPrintable(g_ratioLine));
    return 0;
}
