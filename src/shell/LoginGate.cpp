#include "shell/LoginGate.h"

#include <QCoreApplication>

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/VedUrEroVuzoziva.h"
#include "ui/NavigationController.h"

void GateAction::runOnce() {
    auto run = std::exchange(action, nullptr);
    if (run && target)
        run(object);
}

void LoginResume::finish(ViewController *loginScreen, bool success, bool wasLogin) {
    if (VedUrEroVuzoziva::systemVersionAbove49())
        NotificationCenter::defaultCenter().post("IgnoreViewAppearOnce");
    UserDefaults::standard().setValue("malldatafreshen", 0);
    if (success && wasLogin)
        NotificationCenter::defaultCenter().post("kFreshenLoginAndLogoutNotitfication");

    NavigationController *nav = loginScreen ? loginScreen->navigationController() : nullptr;
    switch (source) {
    case 0:
        if (auto *app = VedUrEroVuzoziva::shared(); app && app->mviewController())
            app->mviewController()->dismissModal(true);
        break;
    case 1:
        if (nav)
            nav->popViewController(true);
        break;
    default:
        if (nav && nav->presentingViewController())
            nav->dismissModal(true);
        else if (loginScreen)
            loginScreen->dismissModal(true);
        break;
    }
    if (!success)
        return;

    // The screens that may have gone by then are held weakly; the wait outlives the login
    // screen, so it hangs on the application object.
    GateAction pending = std::exchange(resume, GateAction{});
    QPointer<ViewController> waitingFrom = from;
    QPointer<ViewController> waitingTo = to;
    from = nullptr;
    to = nullptr;
    performAfterDelay(kResumeDelay, QCoreApplication::instance(),
                      [pending, waitingFrom, waitingTo]() mutable {
                          if (waitingTo) {
                              if (waitingFrom && waitingFrom->navigationController())
                                  waitingFrom->navigationController()->pushViewController(waitingTo,
                                                                                          true);
                              return;
                          }
                          pending.runOnce();
                      });
}
