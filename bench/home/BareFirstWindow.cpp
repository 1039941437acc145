// The floor of a first frame: a bare Qt Widgets window of the phone's size with one text, which
// reports its first paint as the client under bench_home_start does ("frame <ns>", on
// CLOCK_MONOTONIC), then quits.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    qint64 frameNs = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !frameNs) {
            frameNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
            if (qEnvironmentVariableIsSet("LANQI_EXIT_AT_FIRST_PAINT")) {  // a profiler's run
                std::printf("frame %lld\n", frameNs);
                std::fflush(stdout);
                std::_Exit(0);
            }
            QTimer::singleShot(0, qApp, [this] {
                std::printf("frame %lld\n", frameNs);
                std::fflush(stdout);
                qApp->quit();
            });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    FirstPaint watch;
    app.installEventFilter(&watch);
    QLabel window(QStringLiteral("今日特卖"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(320, 568);
    window.show();
    QTimer::singleShot(30000, &app, [] { qApp->exit(3); });
    return app.exec();
}
