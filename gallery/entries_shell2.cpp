// Gallery entries of the shell's first-start screens: the launch cover, the welcome pages and
// the province choice.
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>

#include "Gallery.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

namespace {

void showCover(Window &window) {
    // The cover's pointer and the empty finish callback are not used afterwards: the entry only
    // needs the cover on screen.
    QPointer<LanQiFrontCoverViewController> cover;
    FrontCover::launch(&window, false, cover, [] {});
}

void showWelcomePage(Window &window, int index) {
    // The welcome pages become the window's root, replacing whatever an earlier entry left.
    auto *welcome = new LQWelcomePageViewController;
    window.setRootViewController(welcome);
    // The view is loaded first so the scroll view exists before its offset is set.
    welcome->loadViewIfNeeded();
    // Each page is taken as 320 wide, so index 6 scrolls to x 1920 and shows the seventh page.
    welcome->contentScrollView()->setContentOffset(QPointF(320.0 * index, 0));
}

}  // namespace

LANQI_GALLERY_ENTRY("shell2_front_cover", [](Window &window, const GalleryContext &) {
    showCover(window);
});

// The cover the home list named and the home screen stored: the sandbox's picture, fetched
// and stored as the home screen keeps it, so the next start shows it.
LANQI_GALLERY_ENTRY("shell2_front_cover_served", [](Window &window, const GalleryContext &context) {
    // Without a sandbox address there is no picture to fetch, and the entry returns without
    // drawing or failing.
    if (context.apiBase.isEmpty()) return;
    QUrl address = context.apiBase;
    // Only the path is replaced, so the host and port of the API base stay: the picture is asked
    // for at the sandbox's root.
    address.setPath(QStringLiteral("/img/front_cover_640x1136.png"));
    // The reply is a child of this manager, so it is freed when the manager leaves scope at the
    // end of the entry.
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(address));
    // Waits up to 10000 ms; an unfinished reply is read as a failure below.
    context.waitUntil([reply] { return reply->isFinished(); }, 10000);
    QPixmap cover;
    // Fails when the download did not finish in time or its bytes are not a picture QPixmap can
    // load.
    if (!reply->isFinished() || !cover.loadFromData(reply->readAll())) {
        Gallery::fail(QStringLiteral("the sandbox's cover did not come"));
        return;
    }
    const QString file = LanQiFrontCoverViewController::coverFile();
    // The cover file's folder may not exist yet; mkpath creates it, and does nothing when it is
    // already there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!cover.save(file, "PNG")) {
        Gallery::fail(QStringLiteral("the cover could not be stored"));
        return;
    }
    // The flag is raised only around showCover, and both the flag and the stored file are undone
    // after it, so later entries start with no stored cover.
    UserDefaults::standard().setValue("FrontCoverSave", true);
    showCover(window);
    UserDefaults::standard().setValue("FrontCoverSave", false);
    QFile::remove(file);
});

namespace {
// Fails the picture unless the welcome pages stand at page index.
void expectWelcomePage(Window &window, int index) {
    auto *welcome = dynamic_cast<LQWelcomePageViewController *>(window.rootViewController());
    // Fails unless the root is the welcome pages, their scroll view is in sight, and its x offset
    // is exactly that page's: index 2 needs x 640, and the message names it page 3.
    if (!welcome || !Gallery::inSight(welcome->contentScrollView(), &window) ||
        welcome->contentScrollView()->contentOffset().x() != 320.0 * index)
        Gallery::fail(QStringLiteral("the welcome page %1 is not on screen").arg(index + 1));
}
}  // namespace

// #n turns the number into part of the entry name, such as "shell2_welcome_page_3", while n - 1
// turns it into the zero-based page index.
#define LANQI_WELCOME_ENTRY(n)                                                                \
    LANQI_GALLERY_ENTRY("shell2_welcome_page_" #n, [](Window &window, const GalleryContext &) { \
        showWelcomePage(window, n - 1);                                                       \
        expectWelcomePage(window, n - 1);                                                     \
    })
// One entry per welcome page, pages 1 to 8, each showing its page and checking its offset.
LANQI_WELCOME_ENTRY(1);
LANQI_WELCOME_ENTRY(2);
LANQI_WELCOME_ENTRY(3);
LANQI_WELCOME_ENTRY(4);
LANQI_WELCOME_ENTRY(5);
LANQI_WELCOME_ENTRY(6);
LANQI_WELCOME_ENTRY(7);
LANQI_WELCOME_ENTRY(8);

// The seventh page after "保持平庸": its words over the page.
LANQI_GALLERY_ENTRY("shell2_welcome_keep_ordinary", [](Window &window, const GalleryContext &) {
    // Index 6 is the seventh page, the one with the button whose event is fired next.
    showWelcomePage(window, 6);
    auto *welcome = dynamic_cast<LQWelcomePageViewController *>(window.rootViewController());
    // If the root is not the welcome pages, no button event fires and the text check fails.
    if (welcome) welcome->keepButtonDelegateEvent();
    Gallery::expectText(&window, QStringLiteral("你真的甘愿平庸嘛"), QStringLiteral("the toast"));
});

LANQI_GALLERY_ENTRY("shell2_province_choice_first_start", [](Window &window, const GalleryContext &) {
    // The false form is the one the first start shows, set straight as the window's root.
    auto *choice = new LanQiPositionViewController(false);
    window.setRootViewController(choice);
    Gallery::expectText(&window, QStringLiteral("为了提高收货速度"), QStringLiteral("the province choice's words"));
});

LANQI_GALLERY_ENTRY("shell2_province_choice_from_settings", [](Window &window, const GalleryContext &) {
    auto *choice = new LanQiPositionViewController(true);
    // The true form is shown inside a navigation stack, as from settings.
    window.setRootViewController(new NavigationController(choice));
    Gallery::expectText(&window, QStringLiteral("选择所在省市"), QStringLiteral("the province choice"));
});

// A deep link handed to the running client, as `lanqi "riziduriv://page/dealdetail?..."` does.
LANQI_GALLERY_ENTRY("shell2_deep_link_product", [](Window &window, const GalleryContext &context) {
    VedUrEroVuzoziva *app = Gallery::launchShop(window, context.apiBase.toString());
    // Waits only for the tab controller, not the home list, since the link is handled by the app
    // itself.
    context.waitUntil([app] { return app->mviewController() != nullptr; });
    // The link names the deal hd1001 for the iphone platform; the second argument is the name of
    // the opening program.
    app->applicationOpenURL("riziduriv://page/dealdetail?platform=iphone&hashid=hd1001", "lanqi");
    // The link counts as handled once the first tab's stack holds more than its root screen.
    context.waitUntil([app] {
        NavigationController *nav = app->mviewController()->navigationControllerAt(0);
        return nav && nav->viewControllers().size() > 1;
    });
    context.waitUntil([] { return false; }, 600);  // the push animation
    Gallery::expectText(&window, QStringLiteral("人已经购买"), QStringLiteral("the product's buyers"));
});
