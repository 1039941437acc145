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

int main(int argc, char **argv) {
    WebView::prepareEngineEnvironment();
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    app.setApplicationVersion("2.0");

    QCommandLineParser parser;
    parser.setApplicationDescription("The shopper's client.");
    parser.addHelpOption();
    parser.addOption({"home", "App container folder.", "DIR"});
    parser.addOption({"small", "The 320 x 480 screen."});
    parser.addOption({"api-base", "API base URL.", "URL"});
    parser.addOption({"set", "A setting for this run.", "key=value"});
    parser.addOption({"push", "Hand a push payload to the running client.", "FILE"});
    parser.addPositionalArgument("url", "A deep link to open.", "[url]");
    parser.process(app);

    // A refused value stops here: never a silent fall-back to another host.
    const QString refused = Settings::checkArguments(app.arguments());
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "lanqi: %s\n", qPrintable(refused));
        return 2;
    }

    AppPaths::setRoot(AppPaths::resolveRoot(parser.value("home")));
    // The container's layout, owner-only, from the first start on.
    for (const QString &folder : {AppPaths::documents(), AppPaths::caches(), AppPaths::preferences(), AppPaths::tmp()}) {
        if (!QFileInfo(folder).isDir()) {
            std::fprintf(stderr, "lanqi: cannot make %s\n", qPrintable(folder));
            return 1;
        }
    }

    // A link or payload goes to the running instance when there is one.
    QString handOver;
    if (parser.isSet("push")) {
        QFile file(parser.value("push"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value("push")));
            return 2;
        }
        handOver = "push:" + QString::fromUtf8(file.readAll());
    } else if (!parser.positionalArguments().isEmpty()) {
        handOver = "url:" + parser.positionalArguments().first();
    }
    if (!handOver.isEmpty() && SingleInstance::send(AppPaths::root(), handOver)) return 0;

    SingleInstance instance(AppPaths::root());
    if (!instance.listen()) {
        std::fprintf(stderr, "lanqi is already running for %s\n", qPrintable(AppPaths::root()));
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
    QObject::connect(&instance, &SingleInstance::messageReceived, &delegate,
                     [&delegate](const QString &message) {
                         InstanceMessages::deliver(InstanceMessages::parse(message), delegate);
                     });
    return app.exec();
}
