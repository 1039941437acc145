// lanqi: the shopper's client. `lanqi [--home DIR] [--small] [--api-base URL] [--set key=value]`
// starts it; `lanqi URL` and `lanqi --push FILE.json` hand a deep link or a push payload to the
// running instance of the same container.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

#include "app/AllScreens.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "shell/InstanceMessages.h"
#include "shell/ShellViewHooks.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

namespace {

void describe(QCommandLineParser &parser) {
    parser.setApplicationDescription("The shopper's client.");
    parser.addHelpOption();
    parser.addOption({"home", "App container folder.", "DIR"});
    parser.addOption({"small", "The 320 x 480 screen."});
    parser.addOption({"api-base", "API base URL.", "URL"});
    parser.addOption({"set", "A setting for this run.", "key=value"});
    parser.addOption({"push", "Hand a push payload to the running client.", "FILE"});
    parser.addPositionalArgument("url", "A deep link to open.", "[url]");
}

// What the start settles before it needs the window system: the command line's settings, the
// container, and who runs it. exitCode >= 0 ends the start there.
struct Start {
    int exitCode = -1;
    QString handOver;
    std::unique_ptr<SingleInstance> instance;
};

Start prepare(const QCommandLineParser &parser, const QStringList &arguments) {
    Start start;
    // A refused value stops here: never a silent fall-back to another host.
    const QString refused = Settings::checkArguments(arguments);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "lanqi: %s\n", qPrintable(refused));
        start.exitCode = 2;
        return start;
    }

    AppPaths::setRoot(AppPaths::resolveRoot(parser.value("home")));
    // The container's layout, owner-only, from the first start on.
    for (const QString &folder : {AppPaths::documents(), AppPaths::caches(), AppPaths::preferences(), AppPaths::tmp()}) {
        if (!QFileInfo(folder).isDir()) {
            std::fprintf(stderr, "lanqi: cannot make %s\n", qPrintable(folder));
            start.exitCode = 1;
            return start;
        }
    }

    if (parser.isSet("push")) {
        QFile file(parser.value("push"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value("push")));
            start.exitCode = 2;
            return start;
        }
        start.handOver = "push:" + QString::fromUtf8(file.readAll());
    } else if (!parser.positionalArguments().isEmpty()) {
        start.handOver = "url:" + parser.positionalArguments().first();
    }

    // The container's holder runs it; any other start hands its link or payload over.
    start.instance = std::make_unique<SingleInstance>(AppPaths::root());
    switch (start.instance->claim(start.handOver)) {
        case SingleInstance::Claim::Holder:
            break;
        case SingleInstance::Claim::HandedOver:
            start.exitCode = 0;
            break;
        case SingleInstance::Claim::Running:
            std::fprintf(stderr, "lanqi is already running for %s\n", qPrintable(AppPaths::root()));
            start.exitCode = 1;
            break;
        case SingleInstance::Claim::Failed:
            std::fprintf(stderr, "lanqi: %s\n", qPrintable(start.instance->errorString()));
            start.exitCode = 1;
            break;
    }
    return start;
}

}  // namespace

int main(int argc, char **argv) {
    WebView::prepareEngineEnvironment();
    QCommandLineParser parser;
    describe(parser);
    // Read before the application object, so that a start that only hands a link or a payload
    // over needs no display. Help, a mistake, or Qt's own options (which only the application
    // object takes out) are read once it exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const bool early = parser.parse(arguments) && !parser.isSet("help");
    Start start;
    if (early) {
        start = prepare(parser, arguments);
        if (start.exitCode >= 0) return start.exitCode;
    }

    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    app.setApplicationVersion("2.0");
    if (!early) {
        parser.process(app);
        start = prepare(parser, app.arguments());
        if (start.exitCode >= 0) return start.exitCode;
    }
    const QString &handOver = start.handOver;
    if (!start.instance->listen()) {
        std::fprintf(stderr, "lanqi: %s\n", qPrintable(start.instance->errorString()));
        return 1;
    }

    Environment::replace(Environment::makeStandard(parser.isSet("small")));
    Environment::current().settings->applyArguments(app.arguments());
    Fonts::install();

    registerAllScreens();
    ShellViewHooks::install();

    Window window;
    window.setWindowTitle("lanqi");
    QWidget *launchPicture = FrontCover::showLaunchPicture(&window);
    VedUrEroVuzoziva delegate(&window);
    // A first start with a link or a payload launches with it, as the phone does.
    QVariantMap launchOptions;
    const InstanceMessages::Message first = InstanceMessages::parse(handOver);
    if (first.kind == InstanceMessages::Message::Kind::Url)
        InstanceMessages::deliver(first, delegate);
    else if (first.kind == InstanceMessages::Message::Kind::Push)
        launchOptions.insert("UIApplicationLaunchOptionsRemoteNotificationKey", first.payload);
    delegate.applicationDidFinishLaunchingWithOptions(launchOptions);
    delete launchPicture;

    // Links and payloads handed over by a second start.
    QObject::connect(start.instance.get(), &SingleInstance::messageReceived, &delegate,
                     [&delegate](const QString &message) {
                         InstanceMessages::deliver(InstanceMessages::parse(message), delegate);
                     });
    const int exitCode = app.exec();
    start.instance.reset();  // the channel goes before the application object
    return exitCode;
}
