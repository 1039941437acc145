/*
 * Turns Qt's application state changes into four foreground and background steps, recording the
 * start, use and transition times in user defaults. It also sends the launch log and runs the
 * version check. The check's answer goes first to the receiver passed to startVersionCheck and
 * otherwise to dealWithUpdate. Each alert shown here carries a tag. On dismissal,
 * alertViewDidDismissWithButtonIndex uses that tag to open the update link, exit the process or
 * launch the front view.
 */
#include "shell/Lifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>
#include <cmath>

#include "foundation/UpdateLink.h"
#include "models/LQ_UpdateData.h"
#include "partners/PartnerServices.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/ViewExtensions.h"

AppLifecycle::AppLifecycle(VedUrEroVuzoziva *app) : QObject(app), m_app(app) {
    // exitProcess is a replaceable member; by default it ends the event loop with code 0.
    exitProcess = [] { QCoreApplication::exit(0); };
}

// A process-wide hook that is empty unless assigned; applicationDidBecomeActive calls it only when
// it is set.
std::function<void()> &AppLifecycle::sinaBecameActive() {
    static std::function<void()> hook;
    return hook;
}

void AppLifecycle::watchApplicationState() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Trace: leaving the active state runs resign and background, which sets
                // m_inBackground. A further inactive or hidden state then does nothing. Returning
                // to active runs the foreground step before applicationDidBecomeActive.
                if (state == Qt::ApplicationActive) {
                    if (m_inBackground)
                        applicationWillEnterForeground();
                    applicationDidBecomeActive();
                } else if (!m_inBackground) {
                    applicationWillResignActive();
                    applicationDidEnterBackground();
                }
            });
}

void AppLifecycle::applicationWillResignActive() {
    DuzIvUduvAdivizerev *tabs = m_app ? m_app->mviewController() : nullptr;
    const int badge = tabs && tabs->m_badgeView() ? tabs->m_badgeView()->badgeValue() : 0;
    // A negative badge value is shown as 0.
    VedUrEroVuzoziva::setApplicationIconBadgeNumber(badge < 0 ? 0 : badge);
}

void AppLifecycle::applicationDidEnterBackground() {
    m_inBackground = true;
    auto &defaults = UserDefaults::standard();
    const double now = Clock::current().now();
    // Stored as whole seconds, floored from the clock's fractional value.
    defaults.setValue("enterBackground", static_cast<qint64>(std::floor(now)));
    defaults.synchronize();
    if (m_app)
        m_app->setM_getWXmes(0);
    // Use time accumulates across sessions: with 30 stored, a start at 100.0 and now at 160.5, it
    // becomes 90.5.
    const double used = defaults.real("appUseTime") + (now - defaults.real("appStartTime"));
    defaults.setValue("appUseTime", used);
    defaults.synchronize();
}

void AppLifecycle::applicationWillEnterForeground() {
    m_inBackground = false;
    auto &defaults = UserDefaults::standard();
    defaults.setValue("malldatafreshen", 1);
    defaults.setValue("enterForeground", static_cast<qint64>(std::floor(Clock::current().now())));
    defaults.synchronize();
    // The table load is limited only while m_getWXmes is 0, which applicationDidEnterBackground
    // set.
    if (m_app && !m_app->m_getWXmes()) {
        if (DuzIvUduvAdivizerev *tabs = m_app->mviewController())
            tabs->LimitTableLoad();
    }
    NotificationCenter::defaultCenter().post("YK_ENTER_FOREGROUND");
}

void AppLifecycle::applicationDidBecomeActive() {
    m_inBackground = false;
    if (sinaBecameActive())
        sinaBecameActive()();
    Analytics::current().event("allpushclick");
    auto &defaults = UserDefaults::standard();
    // The start time for the next use-time sum in applicationDidEnterBackground.
    defaults.setValue("appStartTime", Clock::current().now());
    defaults.synchronize();
}

void AppLifecycle::sendserverlog() {
    // A new request object every time; the previous one goes when it is done.
    auto *action = new LanqiLogAction(this);
    action->setParent(this);
    m_logAction = action;
    // m_logAction always points at the newest request.
    action->startLog(LanqiLogAction::nextLaunchNumber());
}

void AppLifecycle::onStartLogActionSuccessWithData(const LQ_ResBaseData &) {
    LanqiLogAction::recordAcceptedLaunch();
}

namespace {
// The version check's own failure handler.
class UpdateErrors : public QObject, public LanqiBaseActionDelegate {
public:
    // Sends version-check failures to onUpdateRequestError, keeping them apart from
    // onRequestError.
    explicit UpdateErrors(AppLifecycle *lifecycle) : QObject(lifecycle), m_lifecycle(lifecycle) {}
    void onRequestError(const Error &error) override { m_lifecycle->onUpdateRequestError(error); }

private:
    AppLifecycle *m_lifecycle;
};
}  // namespace

void AppLifecycle::startVersionCheck(QObject *receiver, int tag) {
    // The update action and its error handler are made once and reused for later checks.
    if (!m_updateAction) {
        m_updateAction = new LanqiUpdateAction(this);
        m_updateAction->setParent(this);
        m_updateErrors = new UpdateErrors(this);
        m_updateAction->setBaseActionDelegate(m_updateErrors);
    }
    // A later call replaces the waiting receiver, so only the latest one gets the answer.
    m_updateDelegate = receiver;
    m_updateAction->startUpdateAction(tag);
}

void AppLifecycle::onUpdateActionSuccessWithData(const LQ_UpdateData &data,
                                                 const QString &message) {
    auto *receiver = dynamic_cast<LQ_UpdateDelegate *>(m_updateDelegate.data());
    // The default handling runs when there is no receiver, the receiver is not an
    // LQ_UpdateDelegate, or it returns false.
    if (!receiver || !receiver->CallbackUpdate(data, message))
        dealWithUpdate(data, message);
    m_updateDelegate = nullptr;
}

void AppLifecycle::dealWithUpdate(const LQ_UpdateData &data, const QString &message) {
    // Anything other than exactly "1" counts as no update.
    if (data.has_update() != QLatin1String("1")) {
        if (m_app)
            m_app->launchFrontView();
        return;
    }
    if (m_app)
        m_app->setUpdateAppURL(data.url());
    AlertView *alert = nullptr;
    // A forced update uses a fixed title with the message as its body; an optional one uses the
    // message as its title and data.text() as its body.
    if (data.force_update() == QLatin1String("1")) {
        alert = new AlertView(QStringLiteral("小琪提示"), message, this, QStringLiteral("取消"),
                              {QStringLiteral("确定")});
        alert->setTag(CompulsoryUpdateTag);
    } else {
        alert = new AlertView(message, data.text(), this, QStringLiteral("取消"),
                              {QStringLiteral("确定")});
        alert->setTag(OptionalUpdateTag);
    }
    alert->show();
}

void AppLifecycle::onRequestError(const Error &error) {
    // Errors with code 402 or an empty description are not shown.
    if (error.code == 402 || error.description.isEmpty())
        return;
    auto *alert = new AlertView(QStringLiteral("小琪提示"), error.description, this,
                                QStringLiteral("确定"));
    alert->setTag(RequestErrorTag);
    alert->show();
}

void AppLifecycle::onUpdateRequestError(const Error &error) {
    if (error.code == 402) {
        // Nothing to show, but a receiver waiting with its indicator up must not stay blocked.
        if (auto *receiver = dynamic_cast<LQ_UpdateDelegate *>(m_updateDelegate.data())) {
            // The receiver is cleared before its callback, so a new check started inside the
            // callback keeps its own receiver.
            m_updateDelegate = nullptr;
            receiver->versionCheckEnded();
        }
        return;
    }
    if (auto *receiver = dynamic_cast<LQ_UpdateDelegate *>(m_updateDelegate.data())) {
        const bool handled = receiver->CallbackUpdateFailed(error);
        m_updateDelegate = nullptr;
        if (handled)
            return;
    }
    // Unhandled errors get the generic alert, whose dismissal launches the front view.
    onRequestError(error);
}

void AppLifecycle::openUpdateURL() {
    const QUrl url(m_app ? m_app->updateAppURL() : QString());
    // The link is opened only when UpdateLink::mayOpen accepts it.
    if (UpdateLink::mayOpen(url))
        PartnerServices::urlOpener()->open(url);
}

void AppLifecycle::alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) {
    switch (View::tag(alert)) {
    case CompulsoryUpdateTag:
        // Button index 1 opens the link; a compulsory update then exits the process whichever
        // button was pressed.
        if (buttonIndex == 1)
            openUpdateURL();
        if (exitProcess)
            exitProcess();
        break;
    case OptionalUpdateTag:
        if (buttonIndex == 1)
            openUpdateURL();
        // An optional update goes on to the front view whichever button was pressed.
        if (m_app)
            m_app->launchFrontView();
        break;
    case RequestErrorTag:
        if (m_app)
            m_app->launchFrontView();
        break;
    default:
        break;
    }
}
