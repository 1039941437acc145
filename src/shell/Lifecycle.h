#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "api/LanqiBaseAction.h"
#include "api/requests/support/SupportRequests.h"
#include "ui/AlertView.h"

class VedUrEroVuzoziva;
class LQ_UpdateData;
class QUrl;

// A version-check receiver (the home and help screens). Both operations are optional.
class LQ_UpdateDelegate {
public:
    virtual ~LQ_UpdateDelegate() = default;
    // Answers false when the receiver leaves the answer to the delegate.
    virtual bool CallbackUpdate(const LQ_UpdateData &, const QString &) { return false; }
    virtual bool CallbackUpdateFailed(const Error &) { return false; }
    // The check ended with no answer for the receiver (error 402): a waiting indicator can go.
    virtual void versionCheckEnded() {}
};

// Foreground and background bookkeeping in the user defaults, the launch log and the version
// check with its alerts. The application delegate keeps one and forwards to it:
//     m_lifecycle = new AppLifecycle(this);  m_lifecycle->watchApplicationState();
// On the desktop the application's activation and deactivation stand in for the phone's
// lifecycle events.
class AppLifecycle : public QObject,
                     public LanqiBaseActionDelegate,
                     public LanqiStartLogActionDelegate,
                     public LanqiUpdateActionDelegate,
                     public AlertViewDelegate {
    Q_OBJECT
public:
    explicit AppLifecycle(VedUrEroVuzoziva *app);

    // Follows QGuiApplication's state: inactive = resign + background, active = foreground
    // (after a background) + active.
    void watchApplicationState();

    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();

    void sendserverlog();
    // receiver may be null or answer LQ_UpdateDelegate; it is held without ownership.
    void startVersionCheck(QObject *receiver, int tag);
    void dealWithUpdate(const LQ_UpdateData &data, const QString &message);

    LanqiLogAction *logAction() const { return m_logAction; }
    LanqiUpdateAction *updateAction() const { return m_updateAction; }

    // The Sina Weibo client's becoming-active call (installed by the share subsystem).
    static std::function<void()> &sinaBecameActive();
    // Ends the process after the compulsory-update alert; tests replace it.
    std::function<void()> exitProcess;

    void onStartLogActionSuccessWithData(const LQ_ResBaseData &data) override;
    void onUpdateActionSuccessWithData(const LQ_UpdateData &data, const QString &message) override;
    // Failures of the launch log, the device-token upload and the magic-box request.
    void onRequestError(const Error &error) override;
    // Failures of the version check: its receiver's, or the alert. Kept apart so that another
    // request's failure never reaches the receiver waiting for the check.
    void onUpdateRequestError(const Error &error);
    void alertViewDidDismissWithButtonIndex(AlertView *alert, int buttonIndex) override;

    static constexpr int CompulsoryUpdateTag = 8;
    static constexpr int OptionalUpdateTag = 4;
    static constexpr int RequestErrorTag = 10215;

private:
    void openUpdateURL();

    QPointer<VedUrEroVuzoziva> m_app;
    QPointer<LanqiLogAction> m_logAction;
    QPointer<LanqiUpdateAction> m_updateAction;
    QPointer<QObject> m_updateDelegate;
    QPointer<QObject> m_updateErrors;
    bool m_inBackground = false;
};
