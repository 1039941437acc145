// A screen of 40 pictures opening, as the search list and the mall tab open theirs: the
// window's longest stall and the process's peak memory until every picture is shown (or has
// failed), for ordinary product photos and for small PNGs that stand for huge pictures
// (4000 x 4000, 5000 x 5000 and 6000 x 5000 of one colour, some 50 to 100 KB each).
//
// Each screen opens in a fresh process (this program again, with --screen FILE), so that its
// peak memory is its own: 40 picture views in a 320 x 568 window, each loading its own address
// through the shop's picture loader from a server on loopback that runs on a thread of its own.
// A 1 ms timer on the window's thread measures the longest gap between its ticks. The huge
// pictures' figures are reported beside the ordinary ones', as ratios, on the last lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "api/LQNetworkingImageView.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/ScratchFolder.h"
#include "support/BenchQuick.h"
#include "support/ChildReport.h"
#include "ui/ImageView.h"

namespace {

constexpr int kPictures = 40;

// ---- The screen, in its own process

// Answers every GET with the same picture, on the thread it is moved to.
class PictureServer : public QTcpServer {
public:
    explicit PictureServer(QByteArray picture) : m_picture(std::move(picture)) {}

protected:
    void incomingConnection(qintptr handle) override {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_heads[socket] += socket->readAll();
            if (!m_heads[socket].contains("\r\n\r\n")) return;
            m_heads.remove(socket);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          QByteArray::number(m_picture.size()) + "\r\nConnection: close\r\n\r\n" + m_picture);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray m_picture;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

// Opens the screen and prints "stall_us <µs> peak_kb <kB> shown <n> failed <n> open_us <µs>".
int runScreen(int argc, char **argv, const QString &pictureFile) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;
    QApplication app(argc, argv);
    QTemporaryDir home;
    AppPaths::setRoot(home.path() + "/home");
    Environment::replace(Environment::makeStandard());
    QFile file(pictureFile);
    if (!file.open(QIODevice::ReadOnly)) return 2;

    QThread serving;
    auto *server = new PictureServer(file.readAll());
    if (!server->listen(QHostAddress::LocalHost)) return 2;
    const quint16 port = server->serverPort();
    server->moveToThread(&serving);
    QObject::connect(&serving, &QThread::finished, server, &QObject::deleteLater);
    serving.start();

    QWidget window;
    window.resize(320, 568);
    QList<ImageView *> views;
    int failed = 0;
    for (int i = 0; i < kPictures; ++i) {
        auto *view = new ImageView(&window);
        view->setGeometry(8 + (i % 4) * 78, 8 + (i / 4) * 55, 72, 50);
        view->setContentMode(ContentMode::ScaleAspectFill);
        views << view;
    }
    window.show();
    // The loader's network access is made on its first use: one picture first, off the count.
    {
        ImageView warm;
        warm.resize(10, 10);
        LQNetworking::setImageWithURLString(&warm, QStringLiteral("http://127.0.0.1:%1/warm.png").arg(port));
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!LQNetworking::hasPendingLoad(&warm)) loop.quit();
        });
        check.start(5);
        loop.exec();
        LQNetworking::ImageMemoryCache::clear();
    }

    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticks.start(1);
    for (int i = 0; i < kPictures; ++i)
        LQNetworking::setImageWithURLString(views[i], QStringLiteral("http://127.0.0.1:%1/p/%2.png").arg(port).arg(i),
                                            QImage(), LQImageAnimation::fade(0.3), {},
                                            [&failed](const auto &, const auto &, const auto &) { ++failed; });
    qint64 openNs = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (openNs) return;
        const bool done = std::none_of(views.begin(), views.end(), LQNetworking::hasPendingLoad);
        if (!done) return;
        openNs = clock.nsecsElapsed();
        // The pictures' fade and paints, then the figures.
        QTimer::singleShot(500, &app, [&] { app.quit(); });
    });
    poll.start(5);
    QTimer::singleShot(120000, &app, [&] { app.exit(3); });
    const int status = app.exec();
    serving.quit();
    serving.wait();
    if (status != 0) return status;
    const auto shown = std::count_if(views.begin(), views.end(), [](ImageView *v) { return !v->image().isNull(); });
    std::printf("stall_us %lld peak_kb %lld shown %lld failed %d open_us %lld\n", longest / 1000,
                ChildReport::statusKb("VmHWM"), static_cast<long long>(shown), failed, openNs / 1000);
    return 0;
}

// ---- The benchmark

QByteArray png(const QImage &image, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

// A product photo's worth of detail: gradients and a pattern, so it compresses as photos do.
QByteArray ordinaryPicture() {
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 400, 400);
    gradient.setColorAt(0, QColor(0xfd, 0xee, 0xf4));
    gradient.setColorAt(1, QColor(0xe4, 0x38, 0x7d));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(i * 6 % 360, 120, 230));
        painter.drawEllipse(QPoint(i * 37 % 400, i * 53 % 400), 20 + i % 30, 15 + i % 25);
    }
    painter.end();
    return png(image);
}

// One colour over width x height: a few dozen kilobytes of PNG.
QByteArray hugePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xe4, 0x38, 0x7d));
    return png(image, 9);
}

struct Opening {
    bool ok = false;
    double stallMs = 0, peakMB = 0, openMs = 0;
    int shown = 0, failed = 0;
};

Opening openScreen(const QString &pictureFile) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--screen", pictureFile});
    child.start();
    Opening opening;
    const auto report = ChildReport::read(child, "the screen", 180000);
    if (!report) return opening;
    opening.ok = report->contains("stall_us");
    opening.stallMs = report->value("stall_us") / 1000.0;
    opening.peakMB = report->value("peak_kb") / 1024.0;
    opening.openMs = report->value("open_us") / 1000.0;
    opening.shown = int(report->value("shown"));
    opening.failed = int(report->value("failed"));
    return opening;
}

struct Kind {
    const char *name;
    QByteArray (*make)();
};
const Kind kKinds[] = {
    {"ordinary 400x400", [] { return ordinaryPicture(); }},
    {"4000x4000", [] { return hugePicture(4000, 4000); }},
    {"5000x5000", [] { return hugePicture(5000, 5000); }},
    {"6000x5000", [] { return hugePicture(6000, 5000); }},
};

QTemporaryDir *g_pictures = nullptr;
// The worst of each kind's openings: longest stall, peak memory, opening time.
QHash<int, Opening> g_worst;

void BM_PictureScreenOpens(benchmark::State &state) {
    const int kind = int(state.range(0));
    const QString path = g_pictures->filePath(QStringLiteral("picture%1").arg(kind));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kKinds[kind].make()) < 0)
            return state.SkipWithError("the picture cannot be written");
    }
    state.SetLabel(kKinds[kind].name);
    Opening worst;
    for (auto _ : state) {
        const Opening opening = openScreen(path);
        if (!opening.ok) return state.SkipWithError("the screen failed");
        state.SetIterationTime(opening.openMs / 1000);
        worst.ok = true;
        worst.stallMs = std::max(worst.stallMs, opening.stallMs);
        worst.peakMB = std::max(worst.peakMB, opening.peakMB);
        worst.openMs = std::max(worst.openMs, opening.openMs);
        worst.shown = opening.shown;
        worst.failed = opening.failed;
    }
    state.counters["stall_ms"] = worst.stallMs;
    state.counters["peak_MB"] = worst.peakMB;
    state.counters["shown"] = worst.shown;
    state.counters["failed"] = worst.failed;
    g_worst[kind] = worst;
}
BENCHMARK(BM_PictureScreenOpens)
    ->DenseRange(0, int(std::size(kKinds)) - 1)
    ->UseManualTime()
    ->Iterations(BenchQuick::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--screen") return runScreen(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchFolder scratch;
    QApplication app(argc, argv);
    QTemporaryDir pictures;
    g_pictures = &pictures;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Opening base = g_worst.value(0);
    if (base.ok) {
        std::printf("a screen of %d pictures opening (worst of its runs): %s: longest stall %.1f ms, peak %.0f MB, "
                    "all shown in %.0f ms\n",
                    kPictures, kKinds[0].name, base.stallMs, base.peakMB, base.openMs);
        for (int kind = 1; kind < int(std::size(kKinds)); ++kind) {
            const Opening huge = g_worst.value(kind);
            if (!huge.ok) continue;
            std::printf("  %s PNG: longest stall %.1f ms (%.1f times), peak %.0f MB (%.1f times), %d shown, %d "
                        "failed, done in %.0f ms\n",
                        kKinds[kind].name, huge.stallMs, base.stallMs > 0 ? huge.stallMs / base.stallMs : 0,
                        huge.peakMB, base.peakMB > 0 ? huge.peakMB / base.peakMB : 0, huge.shown, huge.failed,
                        huge.openMs);
        }
    }
    return 0;
}
