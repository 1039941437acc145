#include "Gallery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/Settings.h"
#include "shell/LQWelcomePageViewController.h"
#include "shell/LanQiFrontCoverViewController.h"
#include "shell/LanQiPositionViewController.h"
#include "shell/VedUrEroVuzoziva.h"

namespace {
QList<GalleryEntry> &registry() {
    static QList<GalleryEntry> entries;
    return entries;
}
}  // namespace

bool Gallery::add(const GalleryEntry &entry) {
    registry().append(entry);
    return true;
}

QList<GalleryEntry> Gallery::entries() { return registry(); }

bool GalleryContext::waitUntil(const std::function<bool()> &pred, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

VedUrEroVuzoziva *Gallery::launchShop(Window &window, const GalleryContext &context) {
    if (!context.apiBase.isEmpty())
        Settings::current().setOverride(Settings::ApiBase, context.apiBase.toString());
    auto *app = new VedUrEroVuzoziva(&window, &window);
    app->applicationDidFinishLaunchingWithOptions({});
    if (app->frontCoverVC())
        app->showFrontCoverEnd();
    if (app->welcomePage())
        app->welcomePage()->pushlimteBuyDelegateEvent();
    context.waitUntil([app] { return app->m_position() != nullptr || app->mviewController(); });
    if (app->m_position())
        app->m_position()->gomainback();
    return app;
}
