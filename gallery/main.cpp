// lanqi-gallery: renders every screen that has a gallery entry into
// OUT/<name>-568.png and OUT/<name>-480.png.
//   lanqi-gallery --out DIR [--api-base URL] [--only TEXT] [--list]
#include <QApplication>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>

#include "Gallery.h"
#include "api/FilterDataManager.h"
#include "api/LQNetworkingImageView.h"
#include "platform/Animations.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ScratchFolder.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    WebView::prepareEngineEnvironment();
    // Everything the run puts in the temporary folder (each picture's app container, the web
    // engine's read-only profile files) lands here and goes once the application is gone.
    ScratchFolder scratch(QStringLiteral("lanqi-gallery"));
    QApplication app(argc, argv);
    app.setApplicationName("lanqi");
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"out", "Folder for the pictures.", "DIR", "screens"});
    parser.addOption({"api-base", "The sandbox's API base URL.", "URL"});
    parser.addOption({"only", "Only entries whose name contains TEXT.", "TEXT"});
    parser.addOption({"list", "List the entries and exit."});
    parser.process(app);

    Fonts::install();
    Animations::setEnabled(false);
    const QString out = parser.value("out");
    QDir().mkpath(out);
    const QUrl apiBase(parser.value("api-base"));

    int written = 0;
    int failed = 0;
    // The entries of each picture, by height and then by the checksum of the file written: two
    // entries of one picture show the same thing, and one of them not what it names.
    QMap<int, QMap<QByteArray, QStringList>> pictures;
    for (const GalleryEntry &entry : Gallery::entries()) {
        if (parser.isSet("only") && !entry.name.contains(parser.value("only")))
            continue;
        if (parser.isSet("list")) {
            std::printf("%s\n", qPrintable(entry.name));
            continue;
        }
        for (const bool small : {false, true}) {
            // Each picture starts from an empty app container, no pictures in memory and no filter
            // choices, as a first start would: an earlier entry's fetched picture must not show in
            // a later one, nor its list's brand narrow a later filter screen.
            LQNetworking::ImageMemoryCache::clear();
            FilterDataManager::sharedFilterDataManager().reset();
            QTemporaryDir home;
            AppPaths::setRoot(home.path() + "/home");
            Environment::replace(Environment::makeStandard(small));
            Gallery::useFixedClock();
            // scripts/screens hands the sandbox and the gallery the same demo key.
            if (const QByteArray key = qgetenv("LANQI_DES_KEY"); !key.isEmpty())
                Settings::current().setOverride(Settings::DesKey, QString::fromUtf8(key));
            if (!apiBase.isEmpty()) {
                Settings::current().setOverride(Settings::ApiBase, apiBase.toString());
                UserDefaults::standard().setValue("changeDevelopmentEnvironment", apiBase.toString());
            }
            const GalleryContext context{apiBase, DeviceInfo::current().screenSize};
            {
                Window window;
                window.makeKeyAndVisible();
                entry.build(window, context);
                // The pictures asked for have come: none is still loading when the picture is
                // taken, nor saved after its app container is gone.
                Gallery::waitForPictures(context, &window, 10000);
                context.waitUntil([] { return false; }, 150);  // let queued work and layouts settle
                const QString path = QStringLiteral("%1/%2-%3.png").arg(out, entry.name).arg(context.screenSize.height());
                if (window.grab().save(path)) {
                    ++written;
                    QFile file(path);
                    if (file.open(QIODevice::ReadOnly))
                        pictures[context.screenSize.height()][QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)]
                            << entry.name;
                } else {
                    std::fprintf(stderr, "lanqi-gallery: cannot write %s\n", qPrintable(path));
                    ++failed;
                }
                // Written all the same, to be looked at.
                if (const QStringList reasons = Gallery::takeFailures(); !reasons.isEmpty()) {
                    std::fprintf(stderr, "lanqi-gallery: %s failed: %s\n", qPrintable(path),
                                 qPrintable(reasons.join(QStringLiteral("; "))));
                    ++failed;
                }
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Environment::replace(Environment{});
        }
    }
    if (parser.isSet("list")) return 0;
    QStringList counts;
    const QList<int> heights = pictures.keys();
    for (auto height = heights.crbegin(); height != heights.crend(); ++height) {
        const QMap<QByteArray, QStringList> &byChecksum = pictures[*height];
        qsizetype count = 0;
        for (const QStringList &names : byChecksum) {
            count += names.size();
            if (names.size() < 2) continue;
            std::fprintf(stderr, "lanqi-gallery: the same picture at %d: %s\n", *height,
                         qPrintable(names.join(QStringLiteral(", "))));
            failed += int(names.size()) - 1;
        }
        counts << QStringLiteral("at %1: %2 pictures, %3 distinct checksums").arg(*height).arg(count).arg(byChecksum.size());
    }
    std::printf("lanqi-gallery: %d pictures in %s, %d failed; %s\n", written, qPrintable(out), failed,
                qPrintable(counts.join(QStringLiteral("; "))));
    return failed ? 1 : 0;
}
