// The client as bench_home_start launches it: the start of src/app/main.cpp, linked as the
// client is, watched for its first frame, its first deal row painted and its peak memory once
// the home tab's pictures are shown, which it prints on one line ("frame <ns> cover <ns> ...",
// times on CLOCK_MONOTONIC, memory in kB) before it quits.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/AllScreens.h"
#include "api/LQNetworkingImageView.h"
#include "home/LanQiLimitBuyViewController.h"
#include "platform/AppPaths.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/ShellViewHooks.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "support/ChildReport.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

namespace {

qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With LANQI_EXIT_AT_FIRST_PAINT set, the client and the bare window end at their first paint,
// so that a profiler run of either counts the work of the start up to its first frame.
void exitIfProfiling(qint64 frameNs) {
    if (!qEnvironmentVariableIsSet("LANQI_EXIT_AT_FIRST_PAINT")) return;
    std::printf("frame %lld\n", frameNs);
    std::fflush(stdout);
    std::_Exit(0);
}

LanQiLimitBuyViewController *homeScreen(VedUrEroVuzoziva &app) {
    DuzIvUduvAdivizerev *tabs = app.mviewController();
    NavigationController *nav = tabs ? tabs->navigationControllerAt(0) : nullptr;
    return nav ? dynamic_cast<LanQiLimitBuyViewController *>(nav->viewControllers().value(0))
               : nullptr;
}

// Catches the first frame and the first paint of a deal row (cells exist only once rows do).
// The cover holds a returning user for three seconds by design, so its end is noted too.
class PaintWatch : public QObject {
public:
    qint64 firstFrameNs = 0, coverEndNs = 0, dealsNs = 0;
    std::function<QWidget *()> homeTable;
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() != QEvent::Paint) return false;
        if (!firstFrameNs) {
            firstFrameNs = monotonicNs();
            exitIfProfiling(firstFrameNs);
        }
        if (!dealsNs && isDealRow(object)) dealsNs = monotonicNs();
        return false;
    }

private:
    bool isDealRow(QObject *object) const {
        auto *widget = qobject_cast<QWidget *>(object);
        QWidget *table = homeTable ? homeTable() : nullptr;
        return widget && table && table->isAncestorOf(widget) &&
               object->inherits("LanQi_ProductListTabelCell");
    }
};

// Every load under way has ended and each deal row in view has its picture.
bool picturesShown(QWidget &window, LanQiLimitBuyViewController &home) {
    const auto views = window.findChildren<ImageView *>();
    if (std::any_of(views.begin(), views.end(), LQNetworking::hasPendingLoad)) return false;
    for (const IndexPath &path : home.m_tableView()->indexPathsForVisibleRows()) {
        if (home.rowKind(path.row) != LanQiLimitBuyViewController::RowKind::Deal) continue;
        const auto &deal = home.m_homeDealArray().at(path.row - home.m_barAdsNumber());
        const auto request = LQNetworking::imageRequest(deal.image());
        if (!LQNetworking::ImageMemoryCache::imageForRequest(request)) return false;
    }
    return true;
}

// The shopper's first start: through the welcome pages, then the first hot city.
void walkFirstStart(VedUrEroVuzoziva &app) {
    if (LQWelcomePageViewController *welcome = app.welcomePage(); welcome && welcome->isVisible())
        welcome->pushlimteBuyDelegateEvent();
    if (LanQiPositionViewController *position = app.m_position(); position && position->isVisible())
        position->selectedBrandItemWithIndexPath(IndexPath{1, 0});
}

}  // namespace

int main(int argc, char **argv) {
    // As src/app/main.cpp, without the hand-over of links and payloads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WebView::prepareEngineEnvironment();
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    app.setApplicationVersion("2.0");
    QCommandLineParser parser;
    parser.addOptions({{"first-start", "Walk the first start."},
                       {"home", "App container folder.", "DIR"},
                       {"api-base", "API base URL.", "URL"}});
    parser.process(app);
    AppPaths::setRoot(AppPaths::resolveRoot(parser.value("home")));
    SingleInstance instance(AppPaths::root());
    if (!instance.listen()) return 1;
    Environment::replace(Environment::makeStandard(false));
    Environment::current().settings->applyArguments(app.arguments());
    Fonts::install();
    registerAllScreens();
    ShellViewHooks::install();

    PaintWatch watch;
    app.installEventFilter(&watch);
    Window window;
    window.setWindowTitle("lanqi");
    QWidget *launchPicture = FrontCover::showLaunchPicture(&window);
    VedUrEroVuzoziva delegate(&window);
    watch.homeTable = [&delegate]() -> QWidget * {
        LanQiLimitBuyViewController *home = homeScreen(delegate);
        return home ? home->m_tableView() : nullptr;
    };
    // Posted right after the main screens are built, that is when the cover has ended.
    QObject coverWatch;
    NotificationCenter::defaultCenter().addObserver(&coverWatch, "IgnoreViewAppearOnce",
                                                    [&watch](const Notification &) {
                                                        if (!watch.coverEndNs)
                                                            watch.coverEndNs = monotonicNs();
                                                    });
    delegate.applicationDidFinishLaunchingWithOptions({});
    delete launchPicture;

    // Then wait for the pictures, let their fade-in paint, and report.
    const bool firstStart = parser.isSet("first-start");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (firstStart) walkFirstStart(delegate);
        LanQiLimitBuyViewController *home = homeScreen(delegate);
        if (!watch.dealsNs || !home || !picturesShown(window, *home)) return;
        poll.stop();
        const qint64 picturesNs = monotonicNs();
        QTimer::singleShot(800, &app, [&, picturesNs] {
            std::printf(
                "frame %lld cover %lld deals %lld pictures %lld hwm %lld anon %lld file %lld\n",
                watch.firstFrameNs, watch.coverEndNs, watch.dealsNs, picturesNs, ChildReport::statusKb("VmHWM"),
                ChildReport::statusKb("RssAnon"), ChildReport::statusKb("RssFile"));
            std::fflush(stdout);
            app.quit();
        });
    });
    poll.start(5);
    QTimer::singleShot(30000, &app, [&] { app.exit(3); });
    return app.exec();
}
