#pragma once

#include <QPointer>
#include <QVariant>
#include <functional>

class ViewController;

// An action that waits behind the login gate: run on target with object, once, and only
// while target lives.
struct GateAction {
    QPointer<QObject> target;
    std::function<void(const QVariant &object)> action;
    QVariant object;

    bool isRunnable() const { return target && action; }
    // Runs at most once; later calls do nothing.
    void runOnce();
};

// What the login and registration container offers the gate. The container keeps how it was
// opened and what waits; after a success it closes the same way and resumes 0.8 s later.
class LoginGateScreen {
public:
    virtual ~LoginGateScreen() = default;
    // YES the login page, NO the registration page.
    virtual void setCurrentLoginAndRegistType(bool login) = 0;
    // 0 presented by the tab bar controller, 1 pushed on the caller's stack, 2 presented by
    // the caller.
    virtual void setControllerFromSource(int source) = 0;
    virtual void setTarget(const GateAction &resume) = 0;
    // The waiting screen: pushed on from's stack after the login, in place of the resume.
    virtual void setFromController(ViewController *from, ViewController *to) = 0;
};
